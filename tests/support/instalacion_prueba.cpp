/*
 * Sets up a folder in which the real program can run on its own, starts it there, and reads what
 * it did from the company database and from the simulator's recording. The constructor builds the
 * folders, databases, simulator and registry file; base_servidor, ajustes and usar_hka then alter
 * what the program will find. preparar chooses the invoices and keeps their prefixes and date in
 * prefijos_ and hoy_, which cufes and pendientes_otra_vez use later, so it comes before them. The
 * helpers at the top recover an invoice's prefix and number from a recorded request.
 */
#include "tests/support/instalacion_prueba.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#include "services/archivos.h"
#include "services/db/resultset.h"
#include "tests/http/proveedor_simulado.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/compania_prueba.h"

namespace fe::prueba {
namespace {

namespace fs = std::filesystem;

// The text between `abre` and the next `cierra`; nullopt when either is missing. Plain searches:
// std::regex recurses once per character and overflows the stack on a large document under ASan.
std::optional<std::string> entre(const std::string& texto, const std::string& abre,
                                 const std::string& cierra) {
    std::size_t i = texto.find(abre);
    if (i == std::string::npos) {
        return std::nullopt;
    }
    i += abre.size();
    const std::size_t f = texto.find(cierra, i);
    if (f == std::string::npos) {
        return std::nullopt;
    }
    return texto.substr(i, f - i);
}

// A JSON member's value as written, quoted or not ("nombre": "x" or "nombre": 12).
std::optional<std::string> valor_json(const std::string& cuerpo, const std::string& nombre) {
    // Takes the first place where the name stands in quotes with the colon right after it; blanks
    // are allowed only between the colon and the value.
    const std::string clave = "\"" + nombre + "\":";
    std::size_t i = cuerpo.find(clave);
    if (i == std::string::npos) {
        return std::nullopt;
    }
    i = cuerpo.find_first_not_of(' ', i + clave.size());
    if (i == std::string::npos) {
        return std::nullopt;
    }
    if (cuerpo[i] == '"') {
        const std::size_t f = cuerpo.find('"', i + 1);
        if (f == std::string::npos) {
            return std::nullopt;
        }
        return cuerpo.substr(i + 1, f - i - 1);
    }
    // An unquoted value runs to the next comma, closing brace, quote or white space, or to the end
    // of the text: "number": 12} gives 12.
    const std::size_t f = cuerpo.find_first_of("\",} \t\r\n", i);
    return cuerpo.substr(i, (f == std::string::npos ? cuerpo.size() : f) - i);
}

// The invoice a recorded request carries: FACTURA1's document inside "base64doc", PLEMSI's
// "prefix" and "number"; empty for any other request.
std::string factura_de(const PeticionGrabada& p) {
    const std::string& primera = p.lineas.empty() ? std::string() : p.lineas.front();
    // The blanks on both sides make the path match whole: POST /v2/factura HTTP/1.1 does, while a
    // longer path that starts the same does not.
    if (primera.find(" /v2/factura ") != std::string::npos) {
        const std::optional<std::string> documento = valor_json(p.cuerpo, "base64doc");
        if (!documento) {
            // "?" rather than an empty text, which would mean another kind of request: an invoice
            // that cannot be read still counts in facturas_pedidas.
            return "?";
        }
        const std::string xml = decodificar_base64(*documento);
        const auto pre = entre(xml, "<prefijo>", "</prefijo>");
        const auto num = entre(xml, "<folio>", "</folio>");
        return pre && num ? *pre + *num : "?";
    }
    if (primera.find("billing/invoice ") != std::string::npos) {
        const auto pre = valor_json(p.cuerpo, "prefix");
        const auto num = valor_json(p.cuerpo, "number");
        return pre && num ? *pre + *num : "?";
    }
    return "";
}

}  // namespace

InstalacionPrograma::InstalacionPrograma(const std::string& nombre, Simulador simulador)
    : dir_("fe-" + nombre), programa_(dir_ / "bin/envio-fe") {
    // A copy of the program in its own folder, where it keeps ERRORESREMESA.TXT.
    fs::create_directories(dir_ / "bin");
    // copy_file does not create folders, so bin has to exist first.
    fs::copy_file(FE_ENVIO_FE, programa_);
    fs::create_directories(dir_ / "erp/Facturacion");
    crear_bases(dir_.ruta());
    if (simulador == Simulador::propio) {
        grabacion_ = dir_ / "sim/grabacion";
        archivo_control_ = dir_ / "sim/control.txt";
        escribir_archivo(archivo_control_, "");
        simulador_ = std::make_unique<ProcesoSimulador>(std::vector<std::string>{
            "--record", grabacion_.string(), "--control", archivo_control_.string(), "--user",
            "factura1-usuario", "--password", "factura1-clave", "--token", "plemsi-token-api"});
    }
    ajustes("");
}

// Writes both sections anew on each call, so the lines of an earlier call are gone and usar_hka
// has to come after it. The given lines land in the EnvioFE section because that one is last.
void InstalacionPrograma::ajustes(const std::string& lineas) {
    escribir_archivo(dir_ / "registro.ini",
                     "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nDirectorio=" +
                         (dir_ / "erp").string() +
                         "\n[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]\n"
                         "HostFactura1=factura1.prueba.test\nCertificadosCA=" +
                         (carpeta_certificados() / "ca.pem").string() + "\n" + lineas);
}

// Only stores the values for conectar and argumentos to read later, so it comes before preparar
// and before the command line is built. The password serves the test's own connections; the
// program gets the one passed to argumentos.
void InstalacionPrograma::base_servidor(const std::string& entrada, const std::string& clave) {
    entrada_ = entrada;
    clave_base_ = clave;
}

void InstalacionPrograma::conectar(db::Conexion& base) const {
    if (entrada_.empty()) {
        compania_como_sysdba(base, dir_.ruta());
        return;
    }
    // The entry localhost:/folder gives localhost:/folder/datos/001/norvia.fdb.
    base.parametro("Database", entrada_ + "/datos/001/norvia.fdb");
    base.parametro("Password", clave_base_);
    base.parametro("User_Name", "SYSDBA");
}

void InstalacionPrograma::ejecutar(const std::string& sql, const db::Parametros& parametros) {
    // Detached again at once: the embedded engine keeps the file to one process at a time.
    db::Conexion base;
    conectar(base);
    base.ejecutar(sql, parametros);
}

void InstalacionPrograma::preparar(const std::vector<std::string>& prefijos_de_hoy) {
    prefijos_ = prefijos_de_hoy;
    db::Conexion base;
    conectar(base);
    base.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                  {db::texto(simulador_->url("/")), db::texto("FE")});
    base.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                  {db::texto(simulador_->url("/api/ubl2.1/")), db::texto("PL")});
    // Every invoice leaves today first, whatever its prefix or state, so that the only ones dated
    // today are those the loop below brings back.
    base.ejecutar("UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE - 10");
    // The day they were given, kept: a test that crosses midnight still finds them.
    db::ResultSet hoy;
    hoy.abrir(base, "SELECT CAST(CURRENT_DATE AS VARCHAR(10)) FROM RDB$DATABASE");
    hoy.primero();
    hoy_ = hoy.campo(0).texto();
    for (const std::string& prefijo : prefijos_de_hoy) {
        // Back to today come the invoices that are not voided, have no code yet and whose customer
        // and branch both have a row. One that fails a condition stays ten days back, outside the
        // date that cufes and pendientes_otra_vez look for.
        base.ejecutar(
            "UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE PREF_PRE = ? AND "
            "FACT_ANULADO = 'N' AND (FACT_CUFE IS NULL OR FACT_CUFE = '') AND "
            "EXISTS (SELECT 1 FROM CLIENTES c WHERE c.TERC_NIT = FACTURAS.TERC_NIT) AND "
            "EXISTS (SELECT 1 FROM CLIENTE_SUCURSALES s WHERE s.TERC_NIT = FACTURAS.TERC_NIT "
            "AND s.CLCU_COD = FACTURAS.FACT_SUCURSAL)",
            {db::texto(prefijo)});
    }
}

void InstalacionPrograma::usar_hka(const fs::path& auxiliar, const fs::path& libreria) {
    fs::copy_file(auxiliar, programa_.parent_path() / "envio-fe-hka");
    // The program's own key is the registry file's last section.
    agregar_a_archivo(dir_ / "registro.ini",
                      "LibreriaHKA=" + libreria.string() + "\nTiempoHKA=60\n");
}

void InstalacionPrograma::control(const std::string& lineas) {
    // Written aside and renamed: the simulator reads the file again for every request.
    const fs::path nuevo = archivo_control_.string() + ".nuevo";
    escribir_archivo(nuevo, lineas);
    // Both names are in the same folder, so the rename replaces the control file in one step: a
    // request finds the old lines or the new ones, not half of them.
    fs::rename(nuevo, archivo_control_);
}

std::vector<std::string> InstalacionPrograma::argumentos(bool una_vez,
                                                         const std::string& clave) const {
    std::vector<std::string> r;
    if (una_vez) {
        r.emplace_back("--once");
    }
    const std::string servidor = entrada_.empty() ? dir_.ruta().string() : entrada_;
    r.insert(r.end(), {servidor, "SYSDBA", clave, "001", "1", "x"});
    return r;
}

std::map<std::string, std::optional<std::string>> InstalacionPrograma::entorno(
    const std::map<std::string, std::optional<std::string>>& mas) const {
    std::map<std::string, std::optional<std::string>> r = {
        {"ORDAL_REGISTRO", (dir_ / "registro.ini").string()},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"QT_QPA_PLATFORM", std::nullopt},
        {"ENVIO_FE_CLAVE", std::nullopt},
        {"ENVIO_FE_CLAVE_ARCHIVO", std::nullopt}};
    // Applied last, so a test's value replaces the default: passing ENVIO_FE_CLAVE sets what is
    // removed above. A nullopt takes the variable out of the program's environment.
    for (const auto& [nombre, valor] : mas) {
        r[nombre] = valor;
    }
    return r;
}

// nombre goes into the names of the output files; two programs running at once need different
// ones, or they write over each other's text.
std::unique_ptr<ProgramaEnMarcha> InstalacionPrograma::iniciar(
    const std::vector<std::string>& args,
    const std::map<std::string, std::optional<std::string>>& mas_entorno,
    const std::string& nombre) {
    return std::make_unique<ProgramaEnMarcha>(programa_, args, entorno(mas_entorno), dir_.ruta(),
                                              nombre);
}

Resultado InstalacionPrograma::ejecutar_programa(
    const std::vector<std::string>& args,
    const std::map<std::string, std::optional<std::string>>& mas_entorno) const {
    // The namespace is named because inside the class the plain name finds this method and not the
    // free function.
    return prueba::ejecutar_programa(programa_, args, entorno(mas_entorno), dir_.ruta());
}

std::map<std::string, std::string> InstalacionPrograma::cufes() {
    db::Conexion base;
    conectar(base);
    std::map<std::string, std::string> r;
    for (const std::string& prefijo : prefijos_) {
        db::ResultSet facturas;
        facturas.abrir(base,
                       "SELECT PREF_PRE || FACT_NUMERO, FACT_CUFE FROM FACTURAS WHERE PREF_PRE = ? "
                       "AND FACT_FECHA = CAST(? AS DATE)",
                       {db::texto(prefijo), db::texto(hoy_)});
        for (facturas.primero(); !facturas.fin(); facturas.siguiente()) {
            // The key is the prefix joined to the number, FE and 12 giving FE12, the same form
            // facturas_pedidas returns, so the two can be compared.
            r[facturas.campo(0).texto()] = facturas.campo(1).texto();
        }
    }
    return r;
}

void InstalacionPrograma::pendientes_otra_vez(const std::string& prefijo) {
    db::Conexion base;
    conectar(base);
    for (const std::string& p : prefijos_) {
        // A prefix that preparar was not given matches nothing here, and no row changes.
        if (prefijo.empty() || p == prefijo) {
            base.ejecutar(
                "UPDATE FACTURAS SET FACT_CUFE = NULL WHERE PREF_PRE = ? AND FACT_FECHA = CAST(? "
                "AS DATE)",
                {db::texto(p), db::texto(hoy_)});
        }
    }
}

std::vector<std::string> InstalacionPrograma::facturas_pedidas() const {
    std::vector<std::string> r;
    for (const PeticionGrabada& p : leer_peticiones(grabacion_)) {
        const std::string factura = factura_de(p);
        if (!factura.empty()) {
            r.push_back(factura);
        }
    }
    return r;
}

std::map<std::string, std::string> InstalacionPrograma::documentos_pedidos() const {
    std::map<std::string, std::string> r;
    for (const PeticionGrabada& p : leer_peticiones(grabacion_)) {
        const std::string factura = factura_de(p);
        if (factura.empty()) {
            continue;
        }
        const std::optional<std::string> documento = valor_json(p.cuerpo, "base64doc");
        // A body without base64doc, as PLEMSI's, is kept as it came. Requests whose invoice could
        // not be read share the key "?", so the last of them stays.
        r[factura] = documento ? decodificar_base64(*documento) : p.cuerpo;
    }
    return r;
}

int InstalacionPrograma::simultaneas() const {
    const std::filesystem::path archivo = grabacion_ / "simultaneas.txt";
    return std::filesystem::exists(archivo) ? std::stoi(leer_archivo(archivo)) : 0;
}

// Reads the recording again about every 20 ms. The count is looked at before the clock, so
// requests already there give true even with a time of zero, and more than asked for is also
// enough.
bool InstalacionPrograma::esperar_pedidas(std::size_t cuantas,
                                          std::chrono::milliseconds plazo) const {
    const auto limite = std::chrono::steady_clock::now() + plazo;
    while (facturas_pedidas().size() < cuantas) {
        if (std::chrono::steady_clock::now() > limite) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::map<std::string, std::string> InstalacionPrograma::emitidas() const {
    return leer_aceptadas(grabacion_);
}

}  // namespace fe::prueba
