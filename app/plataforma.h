#pragma once

namespace fe {

// Before the QApplication exists: with no display to show the window on (neither DISPLAY nor
// WAYLAND_DISPLAY set) and no platform chosen, choose the offscreen one, so that the ERP's command
// line also works on a server, in a service or over SSH.
void elegir_plataforma();

// Qt's notices that say nothing to the user of this program (the offscreen platform's missing
// window-manager hints, the runtime folder of a session-less service) are dropped, so that standard
// error carries the program's own messages. Everything else goes to Qt's handler.
void silenciar_avisos_qt();

// After the QApplication exists: true when no user can see or answer a box (offscreen or minimal
// platform). Boxes are then written to standard error instead of waiting for a click.
bool sin_pantalla();

}  // namespace fe
