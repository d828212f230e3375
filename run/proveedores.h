#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "channels/canal.h"
#include "http/transporte_http.h"

namespace fe {

// Where the messages of a provider's invoices go.
enum class DestinoAvisos {
    errores_fe,      // INSTALL "\ERRORESFE.TXT" and the status line (aviso)
    errores_remesa,  // ERRORESREMESA.TXT beside the program (error_envio)
};

// One provider the program sends invoices to. Adding a provider means an entry in the list and a
// channel in a folder of its own.
struct Proveedor {
    // Its name as AUTO_ARCHFE writes it and the CUFE journal keeps it.
    const char* nombre;
    // Whether it takes the invoice of that authorization row. Comparisons are exact (case and
    // blanks count), and the rules exclude one another: at most one provider takes an invoice.
    bool (*toma)(const Autorizacion& autorizacion);
    DestinoAvisos avisos;
    // Its channel, made once for the program's life with the program's HTTPS transport.
    std::unique_ptr<Canal> (*crear)(TransporteHttp& transporte);
};

// Every provider, in the order the report lists them.
std::span<const Proveedor> proveedores();

// The provider that takes the invoice of that authorization row; null when none does.
const Proveedor* proveedor_de(const Autorizacion& autorizacion);
// The provider of that name; null when there is none.
const Proveedor* proveedor_llamado(std::string_view nombre);

// The channel of each provider by its name. A provider without one (a test that sends through one
// channel only) has its invoices passed over like those that no provider takes.
using Canales = std::map<std::string, Canal*, std::less<>>;

}  // namespace fe
