/*
 * Sets up a temporary company database, sends its invoices through the HKA channel into the
 * simulator library, and reads back what came of it. The constructor prepares the databases, the
 * recording folder, the control file and the environment, and ends in ajustes, which builds the
 * services that the other methods work on. A test then adjusts data or settings, calls enviar, and
 * looks at the recorded calls, the invoice's row, the accepted list or the new error lines.
 * Calling ajustes again replaces the services, so references into the old ones must not be kept.
 */
#include "tests/hka/prueba_hka.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "services/db/resultset.h"
#include "services/rutas.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/temporizador_nulo.h"

namespace fe::hka::prueba {
namespace {

namespace fs = std::filesystem;

// A recording is a run of length:text entries, each followed by one separator character, and then
// a bare integer. For "3:abc", newline, "0:", newline, "1", pos goes 0, 6, 9; no colon is left at
// 9, so 1 is the integer.
LlamadaGrabada leer_llamada(const fs::path& archivo) {
    LlamadaGrabada r;
    const std::string nombre = archivo.filename().string();  // llamada-000001-FUNCION.txt
    // The prefix "llamada-000001-" has 15 characters and ".txt" has 4, hence 19. For EnviarCustom
    // the name has 31, which leaves 12.
    r.funcion = nombre.substr(15, nombre.size() - 19);
    const std::string texto = fe::prueba::leer_archivo(archivo);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t dos_puntos = texto.find(':', pos);
        if (dos_puntos == std::string::npos) {
            break;
        }
        const std::size_t largo = std::stoul(texto.substr(pos, dos_puntos - pos));
        r.textos.push_back(texto.substr(dos_puntos + 1, largo));
        // Jumping by the stated length is what lets a text hold colons or line breaks of its own,
        // as the service address does.
        pos = dos_puntos + 1 + largo + 1;
    }
    r.entero = std::stoi(texto.substr(pos));
    return r;
}

}  // namespace

// The process id in the user name keeps test processes that run at the same time out of each
// other's folders beside the program.
CanalHkaPrueba::CanalHkaPrueba()
    : registro_(dir_ / "registro.ini", (dir_ / "erp").string()),
      usuario_unico_("P" + std::to_string(::getpid())),
      usuario_(usuario_unico_),
      log_(carpeta_programa() / "ERRORESREMESA.TXT") {
    fe::prueba::crear_bases(dir_.ruta());
    fs::create_directories(dir_ / "grabacion");
    control("");
    setenv("HKA_SIM_GRABACION", (dir_ / "grabacion").c_str(), 1);
    setenv("HKA_SIM_CONTROL", (dir_ / "control.txt").c_str(), 1);
    std::error_code ec;
    // The log lies in the program's folder and outlives a test, so its size now marks where this
    // test's own lines begin; errores reads from there.
    log_inicial_ = fs::exists(log_) ? fs::file_size(log_, ec) : 0;
    ajustes(FE_SIMULADOR_HKA, 20);
}

CanalHkaPrueba::~CanalHkaPrueba() {
    unsetenv("HKA_SIM_GRABACION");
    unsetenv("HKA_SIM_CONTROL");
    std::error_code ec;
    for (const char* vendedor : {"1", "2"}) {
        fs::remove_all(carpeta_usuario(vendedor), ec);
        // remove refuses a folder that still has content, such as another process's user folder,
        // and the error code keeps that from throwing out of the destructor.
        fs::remove(carpeta_programa() / vendedor, ec);  // only when empty
    }
}

void CanalHkaPrueba::ajustes(const std::string& libreria, int tiempo, int tiempo_parada) {
    // These tests follow the component's calls in their order.
    Ajustes a = fe::prueba::de_a_una(Ajustes{});
    a.libreria_hka = libreria;
    a.tiempo_hka = tiempo;
    a.tiempo_hka_parada = tiempo_parada;
    // Destroys the old services before the new ones are built; the assignment alone would have
    // both alive for a moment.
    servicios_.reset();
    servicios_ = std::make_unique<fe::prueba::ServiciosPrueba>(ui_, a, reloj_);
    fe::prueba::abrir_compania(*servicios_, dir_.ruta());
}

void CanalHkaPrueba::control(const std::string& lineas) {
    fe::prueba::escribir_archivo(dir_ / "control.txt", lineas);
}

void CanalHkaPrueba::ejecutar(const std::string& sql, const db::Parametros& parametros) {
    servicios_->conexiones.compania.ejecutar(sql, parametros);
}

void CanalHkaPrueba::configurar(const std::string& propiedad, const std::string& valor) {
    ejecutar(
        "UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = ? AND "
        "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?",
        {db::texto(valor), db::texto("FACTURACION"), db::texto("FACTURAS"), db::texto(propiedad)});
    // Makes the services read the changed value. The UPDATE adds no row, so a property missing
    // from the table stays missing.
    servicios_->configuracion.cargar();
}

// Sends by date: the two ids are only looked up for FACT_FECHA, so other invoices within those
// dates fall in the range too.
void CanalHkaPrueba::enviar(int desde_id, int hasta_id,
                            const std::function<void(Envio&)>& durante) {
    const auto fecha = [this](int id) {
        db::ResultSet r;
        r.abrir(servicios_->conexiones.compania,
                "SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?", {db::entero(id)});
        return r.campo(0).fecha();
    };
    fe::prueba::TemporizadorNulo repeticion;
    Envio envio(*servicios_, sesion_, ui_, repeticion,
                Canales{{"HKA", &canal_}, {"FACTURA1", &otros_}});
    const DatosEnvio datos{fecha(desde_id), fecha(hasta_id), usuario_};
    std::thread beside;
    if (durante) {
        // Starts before ejecutar does, so durante cannot assume that the run is under way;
        // esperar_llamadas lets it wait for a given call.
        beside = std::thread([&] { durante(envio); });
    }
    envio.ejecutar(datos);
    if (beside.joinable()) {
        // The thread holds a reference to envio, so it has to end before this function returns.
        beside.join();
    }
}

// The new id must not be in use yet. Detail rows get it as well, which ties them to the copied
// invoice.
void CanalHkaPrueba::copiar_501(int fact_id, const std::string& numero) {
    // Every column as it is but the invoice's id and number.
    for (const std::string tabla : {"FACTURAS", "FACTURAS_DETALLE"}) {
        db::ResultSet filas;
        filas.abrir(servicios_->conexiones.compania,
                    "SELECT * FROM " + tabla + " WHERE FACT_ID = 30");
        std::string columnas;
        std::string marcas;
        for (const auto& c : filas.columnas()) {
            columnas += (columnas.empty() ? "" : ", ") + c.nombre;
            // Builds one mark per column in step with the names: three columns give "?, ?, ?".
            marcas += marcas.empty() ? "?" : ", ?";
        }
        for (filas.primero(); !filas.fin(); filas.siguiente()) {
            db::Parametros valores;
            for (std::size_t i = 0; i < filas.columnas().size(); ++i) {
                const std::string& nombre = filas.columnas()[i].nombre;
                valores.push_back(nombre == "FACT_ID"       ? db::entero(fact_id)
                                  : nombre == "FACT_NUMERO" ? db::texto(numero)
                                                            : filas.campo(i).valor());
            }
            servicios_->conexiones.compania.ejecutar(
                "INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + marcas + ")", valores);
        }
    }
}

bool CanalHkaPrueba::esperar_llamadas(const std::string& funcion, std::size_t cuantas,
                                      std::chrono::seconds plazo) const {
    const auto limite = std::chrono::steady_clock::now() + plazo;
    for (;;) {
        std::size_t hechas = 0;
        for (const auto& e : fs::directory_iterator(dir_ / "grabacion")) {
            const std::string nombre = e.path().filename().string();
            // Adds 1 for a matching file name and 0 otherwise.
            hechas += nombre.starts_with("llamada-") && nombre.ends_with("-" + funcion + ".txt");
        }
        if (hechas >= cuantas) {
            return true;
        }
        // Checked after the count, so even a zero wait looks at the folder once.
        if (std::chrono::steady_clock::now() > limite) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> CanalHkaPrueba::mensajes() const {
    std::vector<std::string> r;
    for (const std::string& e : ui_.eventos) {
        if (e.rfind("status:", 0) == 0) {
            r.push_back(e.substr(7));
        }
    }
    return r;
}

EstadoFactura CanalHkaPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(servicios_->conexiones.compania,
            "SELECT FACT_CUFE, FACT_FECHADIAN, FACT_IMPLICA, FACT_ESTADO FROM FACTURAS "
            "WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto(), r.campo(2).texto(),
                         r.campo(3).entero()};
}

std::vector<LlamadaGrabada> CanalHkaPrueba::llamadas() const {
    std::vector<fs::path> archivos;
    for (const auto& e : fs::directory_iterator(dir_ / "grabacion")) {
        if (e.path().filename().string().starts_with("llamada-")) {
            archivos.push_back(e.path());
        }
    }
    // The directory gives no order of its own; the zero-padded number makes the order by name the
    // order of the calls, 000002 before 000010.
    std::sort(archivos.begin(), archivos.end());
    std::vector<LlamadaGrabada> r;
    for (const fs::path& a : archivos) {
        r.push_back(leer_llamada(a));
    }
    return r;
}

// For "HKA", tab, "HK501", tab, CUFE, the tabs are at 3 and 9, so the key is the 5 characters from
// 4. A repeated invoice keeps its last line, and a missing file gives an empty map.
std::map<std::string, std::string> CanalHkaPrueba::aceptadas() const {
    std::map<std::string, std::string> r;
    std::ifstream f(dir_ / "grabacion" / "aceptadas.txt");
    std::string linea;
    while (std::getline(f, linea)) {
        // HKA TAB PREF NUM TAB CUFE
        const auto a = linea.find('\t');
        const auto b = linea.rfind('\t');
        r[linea.substr(a + 1, b - a - 1)] = linea.substr(b + 1);
    }
    return r;
}

std::vector<std::string> CanalHkaPrueba::errores() const {
    std::vector<std::string> r;
    if (!fs::exists(log_)) {
        return r;
    }
    const std::string todo = fe::prueba::leer_archivo(log_);
    // The smaller of the two sizes keeps substr from throwing when the log is now shorter than at
    // the start.
    std::istringstream nuevas(todo.substr(std::min<std::size_t>(log_inicial_, todo.size())));
    std::string linea;
    while (std::getline(nuevas, linea)) {
        // getline takes off only the line feed, so a line written with CR LF still ends in the
        // carriage return.
        EXPECT_TRUE(linea.ends_with('\r')) << linea;
        if (linea.ends_with('\r')) {
            linea.pop_back();
        }
        // date "," time "," text
        const std::size_t primera = linea.find(',');
        const std::size_t segunda = linea.find(',', primera + 1);
        // Cuts at the second comma only, so commas within the message stay: "a,b,c,d" gives "c,d".
        // A line with fewer than two commas comes back whole, because npos + 1 is 0.
        r.push_back(linea.substr(segunda + 1));
    }
    return r;
}

fs::path CanalHkaPrueba::carpeta_usuario(const std::string& vendedor) const {
    return carpeta_programa() / vendedor / usuario_unico_;
}

}  // namespace fe::hka::prueba
