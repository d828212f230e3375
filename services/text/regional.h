#pragma once

#include <string>

namespace fe {

// The host's regional formats. One choice for the whole program, read from the program's settings.
// Date and time patterns use the letters yyyy, yy, MM, M, dd, d, HH, H, mm, ss; any other character
// is written as it stands.
struct FormatoRegional {
    std::string fecha_corta = "yyyy/MM/dd";
    std::string hora_larga = "HH:mm:ss";
    char separador_decimal = '.';
    char separador_miles = ',';
};

}  // namespace fe
