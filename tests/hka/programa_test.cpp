// The real envio-fe program, started unattended as the ERP starts it, sends the day's HKA invoice
// through the simulator library and stores its CUFE; stopped or killed while the library hangs,
// it waits the stop's grace only and leaves no helper behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/procesos.h"
#include "tests/support/registro_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

TEST(ProgramaHka, TheUnattendedRunSendsTodaysHkaInvoiceThroughTheLibrary) {
    prueba::CarpetaTemporal dir("fe-programa-hka");
    // The program and its helper in a folder of their own: the working folders and
    // ERRORESREMESA.TXT go there.
    fs::create_directories(dir / "bin");
    fs::copy_file(FE_ENVIO_FE, dir / "bin/envio-fe");
    fs::copy_file(FE_AUXILIAR_HKA, dir / "bin/envio-fe-hka");
    fs::create_directories(dir / "grabacion");
    prueba::crear_bases(dir.ruta());
    fs::create_directories(dir / "erp" / "Facturacion");
    const prueba::RegistroPrueba registro(dir / "registro.ini", (dir / "erp").string(),
                                          {{"LibreriaHKA", FE_SIMULADOR_HKA}, {"TiempoHKA", "30"}});

    const prueba::Resultado r = prueba::ejecutar_programa(
        dir / "bin/envio-fe",
        {"--once", dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1", "x"},
        {{"QT_QPA_PLATFORM", "offscreen"},
         {"HKA_SIM_GRABACION", (dir / "grabacion").string()},
         {"HKA_SIM_CONTROL", std::nullopt}},
        dir.ruta());
    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;

    // Today's HKA invoice is HK 501 (seller 1): its CUFE is the one the simulator issued.
    std::string aceptada;
    {
        std::ifstream f(dir / "grabacion" / "aceptadas.txt");
        for (std::string linea; std::getline(f, linea);) {
            if (linea.rfind("HKA\tHK501\t", 0) == 0) {
                aceptada = linea;
            }
        }
    }
    EXPECT_EQ(aceptada.rfind("HKA\tHK501\t", 0), 0u) << aceptada;
    db::Conexion base;
    prueba::compania_como_sysdba(base, dir.ruta());
    db::ResultSet fila;
    fila.abrir(base,
               "SELECT FACT_CUFE, FACT_IMPLICA, FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?",
               {db::entero(30)});
    EXPECT_TRUE(std::regex_match(fila.campo(0).texto(), std::regex("[0-9a-f]{96}")));
    EXPECT_EQ("HKA\tHK501\t" + fila.campo(0).texto(), aceptada);
    EXPECT_EQ(fila.campo(1).texto(), "N");
    EXPECT_TRUE(std::regex_match(
        fila.campo(2).texto(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << fila.campo(2).texto();

    // The component ran in the per-user folder beside the program; its files are gone.
    EXPECT_TRUE(fs::is_directory(dir / "bin/1/SYSDBA/adjuntos"));
    EXPECT_FALSE(fs::exists(dir / "bin/1/SYSDBA/HK501.txt"));
    EXPECT_FALSE(fs::exists(dir / "bin/1/SYSDBA/HK501_QR.txt"));
    EXPECT_FALSE(fs::exists(dir / "bin/ERRORESREMESA.TXT"))
        << prueba::leer_archivo(dir / "bin/ERRORESREMESA.TXT");
    // The provider password reached the component and nothing else.
    for (const std::string& salida : {r.salida, r.error}) {
        EXPECT_EQ(salida.find("hka-clave"), std::string::npos) << salida;
    }
}

TEST(ProgramaHka, WithTheAttachmentKeysTheInvoiceGoesWithItsRepresentationAndItsNote) {
    prueba::CarpetaTemporal dir("fe-programa-hka-adjuntos");
    fs::create_directories(dir / "bin");
    fs::copy_file(FE_ENVIO_FE, dir / "bin/envio-fe");
    fs::copy_file(FE_AUXILIAR_HKA, dir / "bin/envio-fe-hka");
    fs::create_directories(dir / "grabacion");
    prueba::crear_bases(dir.ruta());
    fs::create_directories(dir / "erp" / "Facturacion");
    // Today's invoices only (DiasPendientes 0): HK 501.
    const prueba::RegistroPrueba registro(
        dir / "registro.ini", (dir / "erp").string(),
        {{"LibreriaHKA", FE_SIMULADOR_HKA}, {"TiempoHKA", "30"}, {"DiasPendientes", "0"}});
    db::Conexion base;
    prueba::compania_como_sysdba(base, dir.ruta());
    for (const char* clave : {"ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA",
                              "ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA",
                              "GENERAR REPRESENTACION GRAFICA PERSONALIZADA"}) {
        base.ejecutar("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = ?",
                      {db::texto(clave)});
    }
    base.desconectar();

    const prueba::Resultado r = prueba::ejecutar_programa(
        dir / "bin/envio-fe",
        {"--once", dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1", "x"},
        {{"QT_QPA_PLATFORM", "offscreen"},
         {"HKA_SIM_GRABACION", (dir / "grabacion").string()},
         {"HKA_SIM_CONTROL", std::nullopt}},
        dir.ruta());
    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;

    // The invoice, its graphic representation, then its note file.
    std::vector<std::string> llamadas;
    for (const auto& e : fs::directory_iterator(dir / "grabacion")) {
        if (e.path().filename().string().starts_with("llamada-")) {
            llamadas.push_back(e.path().filename().string());
        }
    }
    std::sort(llamadas.begin(), llamadas.end());
    EXPECT_EQ(llamadas, (std::vector<std::string>{"llamada-000001-EnviarCustom.txt",
                                                  "llamada-000002-EnviarArchivo.txt",
                                                  "llamada-000003-EnviarArchivo.txt"}));
    const fs::path pdf = dir / "erp" / "FVHK501.PDF";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(prueba::leer_archivo(dir / "grabacion" / "adjunto-000002.bin"),
              prueba::leer_archivo(pdf));
    EXPECT_EQ(prueba::leer_archivo(dir / "grabacion" / "adjunto-000003.bin"),
              prueba::leer_archivo(dir / "bin/1/SYSDBA/adjuntos/acta.pdf"));

    db::ResultSet fila;
    fila.abrir(base, "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 30");
    const std::string cufe = fila.campo(0).texto();
    ASSERT_EQ(cufe.size(), 96u);
    const prueba::Salida texto =
        prueba::ejecutar("pdftotext -enc UTF-8 " + prueba::citar_shell(pdf.string()) + " -");
    EXPECT_NE(texto.texto.find("CUFE: " + cufe), std::string::npos) << texto.texto;
    EXPECT_NE(texto.texto.find("Número: 501"), std::string::npos) << texto.texto;
    EXPECT_FALSE(fs::exists(dir / "bin/ERRORESREMESA.TXT"))
        << prueba::leer_archivo(dir / "bin/ERRORESREMESA.TXT");
}

// The helpers started from this program file that are still alive (a process that ended has no
// program file any more).
std::vector<pid_t> auxiliares(const fs::path& programa) {
    std::vector<pid_t> r;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nombre = e.path().filename().string();
        std::error_code ec;
        if (nombre.find_first_not_of("0123456789") == std::string::npos &&
            fs::read_symlink(e.path() / "exe", ec) == programa && !ec) {
            r.push_back(static_cast<pid_t>(std::stol(nombre)));
        }
    }
    return r;
}

// The helpers still alive after the time; none are left running once it returns.
std::vector<pid_t> auxiliares_tras(const fs::path& programa, std::chrono::seconds plazo) {
    const auto limite = std::chrono::steady_clock::now() + plazo;
    std::vector<pid_t> vivos = auxiliares(programa);
    while (!vivos.empty() && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        vivos = auxiliares(programa);
    }
    for (const pid_t pid : vivos) {
        ::kill(pid, SIGKILL);
    }
    return vivos;
}

// The program is stopped or killed while the library hangs in HK 501's EnviarCustom (TiempoHKA
// two minutes).
struct CasoParada {
    const char* nombre;
    const char* tiempo_parada;  // TiempoHKAParada
    std::vector<int> senales;   // sent one after the other
    int estado;                 // the exit status; -1: ended by the signal
    bool cortada;               // the call was cut at the grace: the error line says so
};

void PrintTo(const CasoParada& c, std::ostream* os) {
    *os << c.nombre;
}

class ParadaHka : public ::testing::TestWithParam<CasoParada> {};

TEST_P(ParadaHka, EndsWithinTheGraceAndLeavesNoHelper) {
    const CasoParada& c = GetParam();
    prueba::CarpetaTemporal dir("fe-programa-hka-parada");
    fs::create_directories(dir / "bin");
    fs::copy_file(FE_ENVIO_FE, dir / "bin/envio-fe");
    fs::copy_file(FE_AUXILIAR_HKA, dir / "bin/envio-fe-hka");
    fs::create_directories(dir / "grabacion");
    prueba::escribir_archivo(dir / "control.txt", "escenario=cuelga\n");
    prueba::crear_bases(dir.ruta());
    fs::create_directories(dir / "erp" / "Facturacion");
    const prueba::RegistroPrueba registro(dir / "registro.ini", (dir / "erp").string(),
                                          {{"LibreriaHKA", FE_SIMULADOR_HKA},
                                           {"TiempoHKA", "120"},
                                           {"TiempoHKAParada", c.tiempo_parada}});
    prueba::ProgramaEnMarcha programa(
        dir / "bin/envio-fe",
        {"--once", dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1", "x"},
        {{"QT_QPA_PLATFORM", "offscreen"},
         {"ORDAL_REGISTRO", (dir / "registro.ini").string()},
         {"HKA_SIM_GRABACION", (dir / "grabacion").string()},
         {"HKA_SIM_CONTROL", (dir / "control.txt").string()}},
        dir.ruta());
    const fs::path llamada = dir / "grabacion" / "llamada-000001-EnviarCustom.txt";
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(llamada) && !programa.termino() &&
           std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(llamada)) << "the library was not called";
    // A helper per invoice in flight (both of today's HKA invoices).
    ASSERT_FALSE(auxiliares(dir / "bin/envio-fe-hka").empty());

    const auto inicio = std::chrono::steady_clock::now();
    for (const int senal : c.senales) {
        programa.senal(senal);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const prueba::Resultado r = programa.esperar(std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(15));
    EXPECT_EQ(r.estado, c.estado) << r.error;
    EXPECT_EQ(auxiliares_tras(dir / "bin/envio-fe-hka", std::chrono::seconds(10)),
              std::vector<pid_t>{})
        << "a helper outlived the program";

    const std::string errores = fs::exists(dir / "bin/ERRORESREMESA.TXT")
                                    ? prueba::leer_archivo(dir / "bin/ERRORESREMESA.TXT")
                                    : "";
    EXPECT_EQ(errores.find("se cort\xF3 tras esperarla") != std::string::npos, c.cortada)
        << errores;
    db::Conexion base;
    prueba::compania_como_sysdba(base, dir.ruta());
    db::ResultSet fila;
    fila.abrir(base, "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 30");
    EXPECT_EQ(fila.campo(0).texto(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ParadaHka,
    ::testing::Values(
        // SIGTERM, as systemd stops the service: the call is cut at the grace, the invoice
        // stays pending with an error line, and the run ends (status 3: an invoice failed).
        CasoParada{"UnSigterm", "1", {SIGTERM}, 3, true},
        // A second SIGTERM ends the program at once; kill -9 ends it without a word.
        CasoParada{"DosSigterm", "60", {SIGTERM, SIGTERM}, 128 + SIGTERM, false},
        CasoParada{"Kill", "60", {SIGKILL}, -1, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace fe
