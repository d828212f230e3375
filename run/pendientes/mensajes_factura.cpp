/*
 * Finds the latest logged message of each invoice asked about. The constructor fixes the set of
 * invoices; leer cuts a log into lines and passes each to tomar, which splits it, asks
 * factura_del_mensaje whose it is and keeps it if that invoice is in the set. Several logs can be
 * read into one index before ultimo is asked for the result.
 */
#include "run/pendientes/mensajes_factura.h"

#include <array>
#include <fstream>
#include <tuple>

#include "run/pendientes/lectura_fechas.h"

namespace fe::pendientes {
namespace {

// The HKA channel's messages name the invoice after this text; the others begin with it.
constexpr std::string_view kErrorHka = "Error enviando la Factura electr\xF3nica ";

// A name is one unbroken token. This turns away messages whose text before the colon is a phrase.
bool es_nombre_factura(std::string_view texto) {
    if (texto.empty()) {
        return false;
    }
    for (const char c : texto) {
        if (c == ' ' || c == ',' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view factura_del_mensaje(std::string_view texto) {
    if (texto.substr(0, kErrorHka.size()) == kErrorHka) {
        texto.remove_prefix(kErrorHka.size());
    }
    // The first colon and blank end the name: "FE101: error: 500" gives "FE101", while "No hay
    // red: 500" gives nothing because "No hay red" has blanks.
    const std::size_t dos_puntos = texto.find(": ");
    if (dos_puntos == std::string_view::npos) {
        return {};
    }
    const std::string_view nombre = texto.substr(0, dos_puntos);
    return es_nombre_factura(nombre) ? nombre : std::string_view();
}

IndiceMensajes::IndiceMensajes(const std::vector<std::string>& facturas, FormatoRegional regional)
    : regional_(std::move(regional)) {
    ultimos_.reserve(facturas.size());
    for (const std::string& f : facturas) {
        // An entry without a message marks the invoice as wanted. tomar fills entries but adds
        // none, so the map does not grow with the log; a name given twice shares one entry.
        ultimos_.emplace(f, std::nullopt);
    }
}

bool IndiceMensajes::leer(const std::filesystem::path& log) {
    std::error_code ec;
    if (log.empty() || !std::filesystem::exists(log, ec)) {
        return true;
    }
    std::ifstream archivo(log, std::ios::binary);
    if (!archivo) {
        return false;
    }
    // Read in blocks: a log of weeks is walked once, never held whole.
    std::array<char, 1 << 16> bloque{};
    // Holds the start of a line cut by the end of a block until a later block brings its line
    // feed. A line that lies within one block is passed on without this copy.
    std::string resto;
    while (archivo) {
        archivo.read(bloque.data(), static_cast<std::streamsize>(bloque.size()));
        const auto leidos = static_cast<std::size_t>(archivo.gcount());
        if (leidos == 0) {
            break;
        }
        std::string_view texto(bloque.data(), leidos);
        for (std::size_t fin = texto.find('\n'); fin != std::string_view::npos;
             fin = texto.find('\n')) {
            if (resto.empty()) {
                tomar(texto.substr(0, fin));
            } else {
                resto.append(texto.substr(0, fin));
                tomar(resto);
                resto.clear();
            }
            texto.remove_prefix(fin + 1);
        }
        resto.append(texto);
    }
    // The last line counts even without a line feed.
    if (!resto.empty()) {
        tomar(resto);
    }
    // Reaching the end of the file sets the fail bit as well, so only bad() tells a read error.
    return !archivo.bad();
}

void IndiceMensajes::tomar(std::string_view linea) {
    if (!linea.empty() && linea.back() == '\r') {
        linea.remove_suffix(1);
    }
    // The message is written unchanged, commas and all: the first two commas split the line.
    const std::size_t coma1 = linea.find(',');
    if (coma1 == std::string_view::npos) {
        return;
    }
    const std::size_t coma2 = linea.find(',', coma1 + 1);
    if (coma2 == std::string_view::npos) {
        return;
    }
    const std::string_view texto = linea.substr(coma2 + 1);
    const std::string_view factura = factura_del_mensaje(texto);
    if (factura.empty()) {
        return;
    }
    const auto it = ultimos_.find(std::string(factura));
    if (it == ultimos_.end()) {
        return;
    }
    MensajeFactura m{std::string(linea.substr(0, coma1)),
                     std::string(linea.substr(coma1 + 1, coma2 - coma1 - 1)), std::string(texto),
                     std::nullopt};
    const std::optional<Fecha> fecha = leer_fecha(m.fecha, regional_);
    const std::optional<Hora> hora = leer_hora(m.hora, regional_);
    if (fecha && hora) {
        m.momento = FechaHora{*fecha, *hora};
    }
    std::optional<MensajeFactura>& actual = it->second;
    // Only a strictly older message is dropped: with equal times the line read later wins, which
    // within a log is the one further down.
    if (actual && actual->momento && m.momento &&
        std::tie(m.momento->fecha, m.momento->hora) <
            std::tie(actual->momento->fecha, actual->momento->hora)) {
        return;
    }
    actual = std::move(m);
}

const MensajeFactura* IndiceMensajes::ultimo(const std::string& factura) const {
    const auto it = ultimos_.find(factura);
    // Null covers both an invoice outside the set and one that no log line named.
    return it != ultimos_.end() && it->second ? &*it->second : nullptr;
}

}  // namespace fe::pendientes
