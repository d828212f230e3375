#include "tests/plemsi/canal_prueba.h"

#include <algorithm>
#include <fstream>

#include "services/db/resultset.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"

namespace fe::plemsi::prueba {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> opciones(const fs::path& grabacion, const fs::path& control) {
    fe::prueba::escribir_archivo(control, "");
    return {"--record", grabacion.string(), "--control", control.string(), "--token", kToken};
}

Ajustes ajustes_prueba() {
    Ajustes a;
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    return a;
}

char minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string leer_si_existe(const fs::path& ruta) {
    return fs::exists(ruta) ? win1252_a_utf8(fe::prueba::leer_archivo(ruta)) : std::string();
}

}  // namespace

ProveedorPlemsi::ProveedorPlemsi(const fs::path& carpeta)
    : grabacion_(carpeta / "grabacion"),
      archivo_control_(carpeta / "control.txt"),
      proceso_(opciones(grabacion_, archivo_control_)) {}

void ProveedorPlemsi::control(const std::string& lineas) {
    fe::prueba::escribir_archivo(archivo_control_, lineas);
}

std::vector<PeticionGrabada> ProveedorPlemsi::peticiones() const {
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

std::map<std::string, std::string> ProveedorPlemsi::aceptadas() const {
    std::map<std::string, std::string> r;
    std::ifstream f(grabacion_ / "aceptadas.txt");
    std::string linea;
    while (std::getline(f, linea)) {
        // provider TAB number TAB code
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

CanalPrueba::CanalPrueba()
    : instalacion_(dir_ / "erp"),
      registro_(dir_ / "registro.ini", instalacion_.string()),
      proveedor_(dir_ / "sim"),
      fdm_(ui_, ajustes_prueba(), reloj_),
      http_(campos_, fdm_.ajustes(), cabeceras_programa(fdm_.ajustes())),
      canal_(http_),
      envio_(fdm_, campos_, ui_, Timer1_, Canales{nullptr, nullptr, nullptr, &canal_}) {
    fe::prueba::crear_bases(dir_.ruta());
    fs::create_directories(instalacion_ / "Facturacion");
    fe::prueba::abrir_compania(fdm_, dir_.ruta());
    direccion(proveedor_.url("/api/ubl2.1/"));
    fe::prueba::identidad_compania(campos_);
}

void CanalPrueba::ejecutar(const std::string& sql, const db::Parametros& parametros) {
    fdm_.Norvia.ejecutar(sql, parametros);
}

void CanalPrueba::direccion(const std::string& auto_url) {
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
             {db::texto(auto_url), db::texto("PL")});
}

void CanalPrueba::enviar(int desde_id, int hasta_id) {
    const auto fecha = [this](int id) {
        db::ResultSet r;
        r.abrir(fdm_.Norvia, "SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?", {db::entero(id)});
        return r.campo(0).fecha();
    };
    envio_.SpeedButton3Click(DatosEnvio{fecha(desde_id), fecha(hasta_id), "CAJERO"});
}

CanalPrueba::EstadoFactura CanalPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(fdm_.Norvia,
            "SELECT FACT_CUFE, FACT_IMPLICA, FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto(), r.campo(2).texto()};
}

std::vector<std::string> CanalPrueba::mensajes() const {
    std::vector<std::string> r;
    for (const auto& e : ui_.eventos) {
        if (e.rfind("status:", 0) == 0) {
            r.push_back(win1252_a_utf8(e.substr(7)));
        }
    }
    return r;
}

std::string CanalPrueba::log_rest() const {
    return leer_si_existe(instalacion_ / "Facturacion" / "LOGREST.TXT");
}

std::string CanalPrueba::errores_fe() const {
    return leer_si_existe(instalacion_ / "ERRORESFE.TXT");
}

}  // namespace fe::plemsi::prueba
