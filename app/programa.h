#pragma once

namespace fe {

// Exit statuses of `--once` other than 0 (nothing that was tried failed).
inline constexpr int kSalidaError = 1;       // an error ended the sign-in or the run
inline constexpr int kSalidaPendientes = 3;  // invoices that were tried remain pending with errors

// Program entry: the command line, the platform, the application, the shared services, the window,
// the message loop. Returns the exit status.
int programa(int argc, char** argv);

}  // namespace fe
