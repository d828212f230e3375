#pragma once

#include <QString>

namespace fe::report {

// The font family that draws a layout's font: the family itself when the system has it; else the
// first installed family with the same letter widths (Liberation or Nimbus for Helvetica, Arial,
// Times, Times New Roman, Courier, Courier New: layouts are measured for those), so that the
// texts fit where the layout puts them; else the family as given, for which the system's
// sans-serif font (with the Spanish letters) stands in. Needs a QGuiApplication.
QString familia_de_fuente(const QString& familia);

}  // namespace fe::report
