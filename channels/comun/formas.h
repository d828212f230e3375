#pragma once

#include <string>

#include "services/db/resultset.h"
#include "services/text/monto.h"
#include "services/text/numeros.h"
#include "services/text/regional.h"

namespace fe {

// The value forms of the documents, in one set of regional formats. Rounding is half away from
// zero.
class FormasValor {
public:
    explicit FormasValor(FormatoRegional regional) : regional_(std::move(regional)) {}

    // "#0.00" (*2d*): two decimals, no grouping.
    std::string dos(Monto valor) const;
    std::string dos(Cociente valor) const;
    // "#,##0.00": two decimals with thousands grouping.
    std::string miles(Monto valor) const;
    // "#0.0000": four decimals.
    std::string cuatro(Monto valor) const;
    std::string cuatro(Cociente valor) const;
    // *plain*: the shortest decimal text (19.00 gives "19").
    std::string plano(Monto valor) const;
    // A date column in the short date format; a null date gives "".
    std::string fecha_corta(const db::Campo& campo) const;
    // *date*: the short date with every "/" turned into "-"; a null date gives "".
    std::string fecha(const db::Campo& campo) const;
    // *time*: a time column in the long time format.
    std::string hora(const db::Campo& campo) const;

    const FormatoRegional& regional() const { return regional_; }

private:
    FormatoRegional regional_;
};

// The formats of the JSON documents: the host's, with "." as the decimal separator whatever the
// host uses, so that every number is a JSON number.
FormatoRegional regional_json(FormatoRegional host);

}  // namespace fe
