/*
 * Keeps the table of providers and answers which one takes an authorization row or bears a name.
 * Each entry joins a name, a test on the row, a destination for messages and a factory for the
 * channel, so both lookups are plain searches of the same table.
 */
#include "run/proveedores.h"

#include <algorithm>
#include <array>

#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/hka/canal_hka.h"
#include "channels/plemsi/canal_plemsi.h"

namespace fe {
namespace {

// HKA takes what no other provider is named for, as long as the row carries its credentials and
// asks for the authority's prior check.
bool toma_hka(const Autorizacion& a) {
    return a.AUTO_VALPREVIA == "S" && !a.AUTO_TOKENEMP.empty() && !a.AUTO_TOKENPSW.empty() &&
           (a.AUTO_ARCHFE.empty() || a.AUTO_ARCHFE == "HKA");
}

// The name is a template argument so that each test is a plain function, as the table's pointer
// needs. Such an argument must have static storage, hence the named arrays below instead of
// literals.
template <const char* nombre>
bool nombrado(const Autorizacion& a) {
    return a.AUTO_ARCHFE == nombre;
}

constexpr char kFactura1[] = "FACTURA1";
constexpr char kDispapeles[] = "DISPAPELES";
constexpr char kPlemsi[] = "PLEMSI";

// The lambdas capture nothing, which lets them convert to function pointers; the transport comes
// in as an argument.
const std::array<Proveedor, 4> kProveedores = {{
    {"HKA", toma_hka, DestinoAvisos::errores_remesa,
     [](TransporteHttp&) -> std::unique_ptr<Canal> { return std::make_unique<hka::CanalHka>(); }},
    {kFactura1, nombrado<kFactura1>, DestinoAvisos::errores_fe,
     [](TransporteHttp& t) -> std::unique_ptr<Canal> {
         return std::make_unique<factura1::CanalFactura1>(t);
     }},
    {kDispapeles, nombrado<kDispapeles>, DestinoAvisos::errores_fe,
     [](TransporteHttp& t) -> std::unique_ptr<Canal> {
         return std::make_unique<dispapeles::CanalDispapeles>(t);
     }},
    {kPlemsi, nombrado<kPlemsi>, DestinoAvisos::errores_fe,
     [](TransporteHttp& t) -> std::unique_ptr<Canal> {
         return std::make_unique<plemsi::CanalPlemsi>(t);
     }},
}};

}  // namespace

std::span<const Proveedor> proveedores() {
    return kProveedores;
}

// An empty AUTO_ARCHFE with both credentials and AUTO_VALPREVIA "S" gives HKA; without a
// credential it gives null, as does "Plemsi", whose case differs.
const Proveedor* proveedor_de(const Autorizacion& autorizacion) {
    const auto it = std::find_if(kProveedores.begin(), kProveedores.end(),
                                 [&](const Proveedor& p) { return p.toma(autorizacion); });
    // The pointer leads into the constant table, so it stays valid and callers must not delete it.
    return it != kProveedores.end() ? &*it : nullptr;
}

const Proveedor* proveedor_llamado(std::string_view nombre) {
    const auto it = std::find_if(kProveedores.begin(), kProveedores.end(),
                                 [&](const Proveedor& p) { return nombre == p.nombre; });
    return it != kProveedores.end() ? &*it : nullptr;
}

}  // namespace fe
