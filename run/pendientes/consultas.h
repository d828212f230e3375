#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "run/pendientes/autorizaciones.h"
#include "services/db/conexion.h"
#include "services/text/fecha.h"
#include "services/text/monto.h"

// The report's reads of the company database: one query for all the pending invoices, one for
// the authorizations, one for the invoices sent on a day, and one per prefix for its highest
// number; never one per invoice.
namespace fe::pendientes {

// An invoice without a CUFE and not voided.
struct FilaPendiente {
    std::string fact_id;
    std::string prefijo;
    std::string numero;  // FACT_NUMERO as stored
    Fecha fecha;
    std::string cliente;        // the third party's name, or its NIT when it has none
    Monto total;                // FACT_TOTAL
    bool con_cliente = false;   // its customer has a CLIENTES row
    bool con_sucursal = false;  // and its customer branch a CLIENTE_SUCURSALES row
};

// Dated on or after `desde`, oldest first.
std::vector<FilaPendiente> leer_pendientes(db::Conexion& norvia, const Fecha& desde);

TablaAutorizaciones leer_autorizaciones(db::Conexion& norvia);

// Prefix and number of each invoice of that day that holds a CUFE and is not voided.
std::vector<std::pair<std::string, std::string>> leer_enviadas(db::Conexion& norvia,
                                                               const Fecha& dia);

// The prefixes of the invoices dated on or after `desde`, sent or not.
std::vector<std::string> prefijos_recientes(db::Conexion& norvia, const Fecha& desde);

// Per prefix, its highest invoice number (voided invoices count: their number is spent).
std::map<std::string, std::optional<long long>> ultimos_numeros(
    db::Conexion& norvia, const std::vector<std::string>& prefijos);

}  // namespace fe::pendientes
