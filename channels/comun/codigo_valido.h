#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "channels/comun/codigo_proveedor.h"

namespace fe {

// The longest texts the invoice row keeps: FACT_CUFE is VARCHAR(100), FACT_FECHADIAN VARCHAR(40).
inline constexpr std::size_t kLargoCufe = 100;
inline constexpr std::size_t kLargoFechaDian = 40;

// Why the invoice row cannot keep what a provider returned as it came (a Spanish sentence in
// WIN1252), or nullopt when it can: a CUFE or a date holding a control character (a NUL, a line
// break, a tab...), or longer than its column. Such a value is no code the authority gave: storing
// it would mark the invoice as sent with a broken code, or end the run on the column's limit.
std::optional<std::string> causa_codigo_no_valido(const CodigoProveedor& codigo);

// What guardar_codigo throws for such a code, with that cause. The channels catch it, report the
// invoice with the cause and the answer, and leave it pending.
class CodigoNoValido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CodigoNoValido when causa_codigo_no_valido gives a cause.
void exigir_codigo_valido(const CodigoProveedor& codigo);

// The text with each control character written as "\xNN" (two hexadecimal digits), for quoting
// the answer that brought such a code in a message: a NUL or a line break would otherwise cut the
// message's line in the log, or the message itself.
std::string controles_visibles(std::string_view texto);

}  // namespace fe
