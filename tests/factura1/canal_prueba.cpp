#include "tests/factura1/canal_prueba.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "services/db/resultset.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"

namespace fe::factura1::prueba {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> opciones(const fs::path& grabacion, const fs::path& control) {
    fe::prueba::escribir_archivo(control, "");
    return {"--record", grabacion.string(), "--control",  control.string(),
            "--user",   kUsuario,           "--password", kClave};
}

Ajustes ajustes_prueba() {
    Ajustes a;
    a.host_factura1 = kHost;
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    return a;
}

// The program's clients, with a short time-out and a small answer limit so that those failures
// come fast in the tests.
AjustesHttp ajustes_cliente(AjustesHttp a) {
    a.tiempo_max = std::chrono::seconds(kTiempoMaximo);
    a.cuerpo_max = kCuerpoMaximo;
    return a;
}

char minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

ProveedorPrueba::ProveedorPrueba(const fs::path& carpeta)
    : grabacion_(carpeta / "grabacion"),
      archivo_control_(carpeta / "control.txt"),
      proceso_(opciones(grabacion_, archivo_control_)) {}

void ProveedorPrueba::control(const std::string& lineas) {
    fe::prueba::escribir_archivo(archivo_control_, lineas);
}

std::vector<PeticionGrabada> ProveedorPrueba::peticiones() const {
    std::vector<fs::path> archivos;
    if (fs::exists(grabacion_)) {
        for (const auto& e : fs::directory_iterator(grabacion_)) {
            if (e.path().filename().string().rfind("peticion-", 0) == 0) {
                archivos.push_back(e.path());
            }
        }
    }
    std::sort(archivos.begin(), archivos.end());
    std::vector<PeticionGrabada> r;
    for (const auto& a : archivos) {
        r.push_back(fe::prueba::partir_peticion(fe::prueba::leer_archivo(a)));
    }
    return r;
}

std::map<std::string, std::string> ProveedorPrueba::aceptadas() const {
    std::map<std::string, std::string> r;
    std::ifstream f(grabacion_ / "aceptadas.txt");
    std::string linea;
    while (std::getline(f, linea)) {
        // provider TAB number TAB CUFE
        const auto a = linea.find('\t');
        const auto b = linea.rfind('\t');
        r[linea.substr(a + 1, b - a - 1)] = linea.substr(b + 1);
    }
    return r;
}

std::string cabecera(const PeticionGrabada& p, const std::string& nombre) {
    for (const auto& l : p.lineas) {
        const auto dos_puntos = l.find(": ");
        if (dos_puntos == nombre.size() &&
            std::equal(nombre.begin(), nombre.end(), l.begin(),
                       [](char a, char b) { return minuscula(a) == minuscula(b); })) {
            return l.substr(dos_puntos + 2);
        }
    }
    return "";
}

std::string miembro_json(const std::string& cuerpo, const std::string& nombre) {
    const auto j = nlohmann::json::parse(cuerpo, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << cuerpo.substr(0, 300);
    if (j.is_discarded() || !j.contains(nombre) || !j[nombre].is_string()) {
        return "";
    }
    return j[nombre].get<std::string>();
}

CanalPrueba::CanalPrueba()
    : instalacion_(dir_ / "erp"),
      registro_(dir_ / "registro.ini", instalacion_.string()),
      proveedor_(dir_ / "sim"),
      fdm_(ui_, ajustes_prueba(), reloj_),
      http_(campos_, cabeceras_programa(fdm_.ajustes()),
            ajustes_cliente(ajustes_HttpRest1(fdm_.ajustes())),
            ajustes_cliente(ajustes_HttpRest2(fdm_.ajustes()))),
      canal_(http_),
      envio_(fdm_, campos_, ui_, Timer1_, Canales{nullptr, &canal_, nullptr, nullptr}) {
    fe::prueba::crear_bases(dir_.ruta());
    fs::create_directories(facturacion());
    fe::prueba::abrir_compania(fdm_, dir_.ruta());
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
             {db::texto(proveedor_.url("/")), db::texto("FE")});
    fe::prueba::identidad_compania(campos_);
}

void CanalPrueba::ejecutar(const std::string& sql, const db::Parametros& parametros) {
    fdm_.Norvia.ejecutar(sql, parametros);
}

void CanalPrueba::configurar(const std::string& propiedad, const std::string& valor) {
    ejecutar(
        "UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = ? AND "
        "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?",
        {db::texto(valor), db::texto("FACTURACION"), db::texto("FACTURAS"), db::texto(propiedad)});
    fdm_.cargue_configuracion();
}

Fecha CanalPrueba::fecha_de(int fact_id) {
    db::ResultSet r;
    r.abrir(fdm_.Norvia, "SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return r.campo(0).fecha();
}

void CanalPrueba::enviar(int desde_id, int hasta_id) {
    envio_.SpeedButton3Click(DatosEnvio{fecha_de(desde_id), fecha_de(hasta_id), "CAJERO"});
}

CanalPrueba::EstadoFactura CanalPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(fdm_.Norvia, "SELECT FACT_CUFE, FACT_IMPLICA FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto()};
}

std::vector<std::string> CanalPrueba::mensajes() const {
    std::vector<std::string> r;
    for (const auto& e : ui_.eventos) {
        if (e.rfind("status:", 0) == 0) {
            r.push_back(e.substr(7));
        }
    }
    return r;
}

std::string CanalPrueba::archivo(const std::string& nombre) const {
    const fs::path ruta = facturacion() / nombre;
    return fs::exists(ruta) ? fe::prueba::leer_archivo(ruta) : std::string();
}

}  // namespace fe::factura1::prueba
