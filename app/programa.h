#pragma once

namespace fe {

// Program entry: the command line, the platform, the application, the data module, the window,
// the message loop. Returns the exit status.
int programa(int argc, char** argv);

}  // namespace fe
