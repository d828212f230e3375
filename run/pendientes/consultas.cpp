/*
 * Turns five SELECT statements on the company database into plain vectors and maps, and leaves any
 * judgement about an invoice or an authorization to the caller. Each function opens its own result
 * set, walks it by column position and returns data that does not depend on the cursor. The column
 * indexes follow the order of the SELECT lists, so a query and its reader must change together.
 * The prefixes found by prefijos_recientes are what ultimos_numeros takes as its input; the other
 * reads stand alone.
 */
#include "run/pendientes/consultas.h"

#include "services/db/resultset.h"
#include "services/text/numeros.h"

namespace fe::pendientes {
namespace {

// Left joins: an invoice that the run never selects (no customer row, no customer branch row)
// is listed all the same, with the reason.
constexpr const char* kPendientes =
    "SELECT f.FACT_ID, f.PREF_PRE, f.FACT_NUMERO, f.FACT_FECHA, f.TERC_NIT, t.TERC_NOM, "
    "f.FACT_TOTAL, c.TERC_NIT, s.CLCU_COD FROM FACTURAS f "
    "LEFT JOIN TERCEROS t ON t.TERC_NIT = f.TERC_NIT "
    "LEFT JOIN CLIENTES c ON c.TERC_NIT = f.TERC_NIT "
    "LEFT JOIN CLIENTE_SUCURSALES s ON s.TERC_NIT = f.TERC_NIT AND s.CLCU_COD = f.FACT_SUCURSAL "
    "WHERE (f.FACT_CUFE IS NULL OR f.FACT_CUFE = '') AND f.FACT_ANULADO = 'N' "
    "AND f.FACT_FECHA >= ? ORDER BY f.FACT_FECHA, f.PREF_PRE, f.FACT_NUMERO";

// No ordering clause, as the run's lookup: the first row the database gives wins there too.
constexpr const char* kAutorizaciones =
    "SELECT PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_VENCE, AUTO_TOKENEMP, "
    "AUTO_TOKENPSW, AUTO_VALPREVIA, AUTO_ARCHFE, AUTO_URL FROM AUTORIZACIONES";

// The CUFE test is the exact opposite of the one in kPendientes: on the same data, an invoice that
// is not voided is pending or sent, never both.
constexpr const char* kEnviadas =
    "SELECT PREF_PRE, FACT_NUMERO FROM FACTURAS WHERE FACT_FECHA = ? "
    "AND FACT_CUFE IS NOT NULL AND FACT_CUFE <> '' AND FACT_ANULADO = 'N'";

// NULL prefixes are left out because kUltimo looks a prefix up with "=", which no NULL satisfies.
constexpr const char* kPrefijos =
    "SELECT DISTINCT PREF_PRE FROM FACTURAS WHERE FACT_FECHA >= ? AND PREF_PRE IS NOT NULL";

// Numbers are texts: padded to one width, the greatest text is the greatest number.
constexpr const char* kUltimo =
    "SELECT MAX(LPAD(TRIM(FACT_NUMERO), 18, '0')) FROM FACTURAS WHERE PREF_PRE = ? "
    "AND TRIM(FACT_NUMERO) SIMILAR TO '[0-9]+'";

}  // namespace

std::vector<FilaPendiente> leer_pendientes(db::Conexion& norvia, const Fecha& desde) {
    db::ResultSet r;
    r.abrir(norvia, kPendientes, {db::fecha(desde)});
    std::vector<FilaPendiente> filas;
    filas.reserve(r.cantidad());
    for (r.primero(); !r.fin(); r.siguiente()) {
        FilaPendiente f;
        f.fact_id = r.campo(0).texto();
        f.prefijo = r.campo(1).texto();
        f.numero = r.campo(2).texto();
        f.fecha = r.campo(3).fecha();
        // The name is null when TERCEROS has no row for the NIT as well as when the row has none;
        // both fall back to the invoice's own NIT.
        f.cliente = r.campo(5).es_nulo() || r.campo(5).texto().empty() ? r.campo(4).texto()
                                                                       : r.campo(5).texto();
        f.total = r.campo(6).monto();
        // Columns 7 and 8 are the joined tables' own keys, so a null means that the join found no
        // row. The branch join does not go through CLIENTES: con_sucursal can be true while
        // con_cliente is false.
        f.con_cliente = !r.campo(7).es_nulo();
        f.con_sucursal = !r.campo(8).es_nulo();
        filas.push_back(std::move(f));
    }
    return filas;
}

TablaAutorizaciones leer_autorizaciones(db::Conexion& norvia) {
    db::ResultSet r;
    r.abrir(norvia, kAutorizaciones);
    std::vector<FilaAutorizacion> filas;
    for (r.primero(); !r.fin(); r.siguiente()) {
        FilaAutorizacion f;
        f.prefijo = r.campo(0).texto();
        f.numero = r.campo(1).texto();
        // A limit that is not a whole number stays empty and the row is kept, since canal_de needs
        // it to tell an incomplete authorization from a missing one.
        f.inicial = a_entero(r.campo(2).texto());
        f.final_ = a_entero(r.campo(3).texto());
        if (!r.campo(4).es_nulo()) {
            f.vence = r.campo(4).fecha();
        }
        // Filled by position: columns 5 to 9 must stay in the order of Autorizacion's fields.
        f.valores = Autorizacion{r.campo(5).texto(), r.campo(6).texto(), r.campo(7).texto(),
                                 r.campo(8).texto(), r.campo(9).texto()};
        filas.push_back(std::move(f));
    }
    // The rows go in as the cursor gave them, because the first one that covers a number wins.
    return TablaAutorizaciones(std::move(filas));
}

std::vector<std::pair<std::string, std::string>> leer_enviadas(db::Conexion& norvia,
                                                               const Fecha& dia) {
    db::ResultSet r;
    r.abrir(norvia, kEnviadas, {db::fecha(dia)});
    std::vector<std::pair<std::string, std::string>> filas;
    filas.reserve(r.cantidad());
    for (r.primero(); !r.fin(); r.siguiente()) {
        filas.emplace_back(r.campo(0).texto(), r.campo(1).texto());
    }
    return filas;
}

std::vector<std::string> prefijos_recientes(db::Conexion& norvia, const Fecha& desde) {
    db::ResultSet r;
    r.abrir(norvia, kPrefijos, {db::fecha(desde)});
    std::vector<std::string> prefijos;
    for (r.primero(); !r.fin(); r.siguiente()) {
        prefijos.push_back(r.campo(0).texto());
    }
    return prefijos;
}

// Each prefix passed in gets an entry, with nullopt when none of its invoice numbers is made of
// digits alone.
std::map<std::string, std::optional<long long>> ultimos_numeros(
    db::Conexion& norvia, const std::vector<std::string>& prefijos) {
    std::map<std::string, std::optional<long long>> r;
    db::ResultSet ultimo;
    for (const std::string& prefijo : prefijos) {
        ultimo.abrir(norvia, kUltimo, {db::texto(prefijo)});
        // MAX without GROUP BY gives one row even when nothing matches, with a null in it, so the
        // column is read without testing fin(). Its 18 digits fit a long long, and the padding
        // goes away in the conversion: "000000000000000123" becomes 123.
        r[prefijo] = ultimo.campo(0).es_nulo() ? std::nullopt : a_entero(ultimo.campo(0).texto());
    }
    return r;
}

}  // namespace fe::pendientes
