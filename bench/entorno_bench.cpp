#include "bench/entorno_bench.h"

#include <vector>

#include "services/db/resultset.h"
#include "services/text/codigo.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/compania_prueba.h"

namespace fe::bench {
namespace {

namespace fs = std::filesystem;

// The INSERT of every column of the result (names from the database's own description), one
// marker per column, so that each copied value is bound as it was read.
std::string insercion(const std::string& tabla, const db::ResultSet& filas) {
    std::string columnas;
    std::string marcas;
    for (const auto& c : filas.columnas()) {
        columnas += (columnas.empty() ? "" : ", ") + c.nombre;
        marcas += marcas.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + marcas + ")";
}

// The values of the current row, with the named columns replaced.
db::Parametros valores(const db::ResultSet& filas,
                       const std::vector<std::pair<std::string, db::Valor>>& cambios) {
    db::Parametros r;
    for (std::size_t i = 0; i < filas.columnas().size(); ++i) {
        r.push_back(filas.campo(i).valor());
        for (const auto& [nombre, valor] : cambios) {
            if (filas.columnas()[i].nombre == nombre) {
                r.back() = valor;
            }
        }
    }
    return r;
}

}  // namespace

Ajustes ajustes_simulador() {
    Ajustes a;
    a.host_factura1 = "factura1.bench.test";
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    // One invoice at a time: the shares of a run (database, HTTPS, the rest) and the time per
    // invoice add up only when nothing overlaps. BM_Simultaneos sets its own.
    a.envios_simultaneos = 1;
    return a;
}

Entorno::Entorno() : Entorno(ajustes_simulador()) {}

Entorno::Entorno(Ajustes ajustes)
    : servicios(ui, std::move(ajustes), reloj),
      registro_(dir_ / "registro.ini", (dir_ / "erp").string()) {
    fe::prueba::crear_bases(dir_.ruta());
    fs::create_directories(facturacion());
    fe::prueba::abrir_compania(servicios, dir_.ruta());
    fe::prueba::identidad_compania(sesion);
}

void Entorno::copiar_factura(int origen, int id, const std::string& numero, const Fecha& fecha,
                             int lineas) {
    db::ResultSet cabecera;
    cabecera.abrir(servicios.conexiones.compania, "SELECT * FROM FACTURAS WHERE FACT_ID = ?",
                   {db::entero(origen)});
    servicios.conexiones.compania.ejecutar(insercion("FACTURAS", cabecera),
                                           valores(cabecera, {{"FACT_ID", db::entero(id)},
                                                              {"FACT_NUMERO", db::texto(numero)},
                                                              {"FACT_FECHA", db::fecha(fecha)},
                                                              {"FACT_CUFE", db::nulo()}}));

    db::ResultSet detalle;
    detalle.abrir(servicios.conexiones.compania,
                  "SELECT * FROM FACTURAS_DETALLE WHERE FACT_ID = ? ORDER BY FADE_ITEM",
                  {db::entero(origen)});
    const std::string sql = insercion("FACTURAS_DETALLE", detalle);
    for (int item = 1; item <= lineas; ++item) {
        if (detalle.fin()) {
            detalle.primero();
        }
        servicios.conexiones.compania.ejecutar(
            sql, valores(detalle, {{"FACT_ID", db::entero(id)}, {"FADE_ITEM", db::entero(item)}}));
        detalle.siguiente();
    }
}

}  // namespace fe::bench
