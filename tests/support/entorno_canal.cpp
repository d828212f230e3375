/*
 * Builds a channel test's surroundings in the constructor and gives the test short ways to change
 * the company's rows and read back what a run left. Changes go through the connection the services
 * already hold, so no second one has to attach to the embedded database. The results come from the
 * events ui_ recorded and from the files under the installation folder.
 */
#include "tests/support/entorno_canal.h"

#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/compania_prueba.h"

namespace fe::prueba {

namespace fs = std::filesystem;

// Members are built in the order the class declares them: http_ comes after servicios_ because it
// takes that object's esperas and ajustes.
EntornoCanal::EntornoCanal(const AjustesEntornoCanal& a)
    : dir_(a.carpeta),
      instalacion_(dir_ / "erp"),
      registro_(dir_ / "registro.ini", instalacion_.string()),
      proveedor_(dir_ / "sim", a.simulador),
      servicios_(ui_, de_a_una(a.ajustes), reloj_),
      http_(servicios_.esperas, a.transporte(ajustes_http(servicios_.ajustes))) {
    // The databases have to be there before abrir_compania connects.
    crear_bases(dir_.ruta());
    fs::create_directories(instalacion_ / "Facturacion");
    abrir_compania(servicios_, dir_.ruta());
    identidad_compania(sesion_);
}

void EntornoCanal::ejecutar(const std::string& sql, const db::Parametros& parametros) {
    servicios_.conexiones.compania.ejecutar(sql, parametros);
}

void EntornoCanal::configurar(const std::string& propiedad, const std::string& valor) {
    ejecutar(
        "UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = ? AND "
        "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?",
        {db::texto(valor), db::texto("FACTURACION"), db::texto("FACTURAS"), db::texto(propiedad)});
    // The UPDATE alone would leave the configuration already loaded with the old value.
    servicios_.configuracion.cargar();
}

void EntornoCanal::apuntar(const std::string& prefijo, const std::string& url) {
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
             {db::texto(url), db::texto(prefijo)});
}

Fecha EntornoCanal::fecha_de(int fact_id) {
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania, "SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return r.campo(0).fecha();
}

DatosEnvio EntornoCanal::datos_envio(int desde_id, int hasta_id) {
    return DatosEnvio{fecha_de(desde_id), fecha_de(hasta_id), "CAJERO"};
}

std::vector<std::string> EntornoCanal::estados() const {
    std::vector<std::string> r;
    for (const auto& e : ui_.eventos) {
        if (e.rfind("status:", 0) == 0) {
            // "status:" has 7 characters, so "status:abc" gives "abc".
            r.push_back(e.substr(7));
        }
    }
    return r;
}

std::string EntornoCanal::archivo_instalacion(const fs::path& relativo) const {
    const fs::path ruta = instalacion_ / relativo;
    return fs::exists(ruta) ? leer_archivo(ruta) : std::string();
}

}  // namespace fe::prueba
