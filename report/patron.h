#pragma once

#include <string>
#include <string_view>

#include "services/text/monto.h"
#include "services/text/regional.h"

namespace fe::report {

// A value written with a layout's number pattern, the way the ERP's report tool reads it: "0" a
// digit always written, "#" a digit written when significant, "," thousands grouping, "." the
// decimal point (at most four decimals); text before the first and after the last of those is
// written as it stands ("$ #,##0" gives "$ 1,500"). Rounding is half away from zero; the
// separators are the regional ones.
std::string aplicar_patron(Monto valor, std::string_view patron, const FormatoRegional& regional);

}  // namespace fe::report
