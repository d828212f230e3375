#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/text/fecha.h"
#include "services/text/regional.h"

namespace fe::pendientes {

// A line of an error log: date "," time "," message, as the program wrote it (code page WIN1252).
struct MensajeFactura {
    std::string fecha;
    std::string hora;
    std::string texto;
    std::optional<FechaHora> momento;  // the date and time read back; nullopt when unreadable
};

// The invoice a log message is about, as the program names it ("FE101" of "FE101: ...", "HK501"
// of the HKA channel's "Error enviando la Factura electrónica HK501: ..."); empty for a message
// about no single invoice.
std::string_view factura_del_mensaje(std::string_view texto);

// The last message about each of some invoices, from logs read once each, line by line; the
// other lines are not kept.
class IndiceMensajes {
public:
    // facturas: prefix and number, as the messages name them.
    IndiceMensajes(const std::vector<std::string>& facturas, FormatoRegional regional);

    // Reads a log (none when absent); a line replaces an earlier message of its invoice unless
    // both times can be read and it is older. Returns false when it exists but cannot be read.
    bool leer(const std::filesystem::path& log);

    const MensajeFactura* ultimo(const std::string& factura) const;

private:
    void tomar(std::string_view linea);

    FormatoRegional regional_;
    std::unordered_map<std::string, std::optional<MensajeFactura>> ultimos_;
};

}  // namespace fe::pendientes
