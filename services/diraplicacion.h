#pragma once

#include <string>

namespace fe {

class Ui;

// The installation directory: the value "Directorio" of the ERP's registry key, read on every
// call. An absent key shows its message box and gives the empty text; an absent value gives the
// empty text without a message.
std::string diraplicacion(Ui& ui);

}  // namespace fe
