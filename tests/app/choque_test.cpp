// The real envio-fe killed (SIGKILL) again and again in the middle of runs of several invoices:
// at growing delays (during the start, the sign-in, an exchange, an update) and right after a
// code reaches the journal, before the invoice's update commits. Whatever the point, the next
// runs leave every invoice with exactly the code the simulator issued for it, a code that
// reached the journal is never asked for again, and no answer file outlives its invoice's code.
// And killed after an HKA invoice's code is committed, before its attachments go: the next run
// sends them, each once.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "run/diario.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/instalacion_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::size_t veces(const std::vector<std::string>& pedidas, const std::string& factura) {
    return static_cast<std::size_t>(std::count(pedidas.begin(), pedidas.end(), factura));
}

// With one invoice in flight at a time and with all of them at once (EnviosSimultaneos 8).
class Choque : public ::testing::TestWithParam<int> {};

TEST_P(Choque, AfterKillsAtAnyPointEveryInvoiceHoldsItsIssuedCodeAndNoJournaledCodeIsAskedAgain) {
    prueba::InstalacionPrograma instalacion("choque-" + std::to_string(GetParam()));
    instalacion.preparar({"FE", "PL"});  // FE101 to FE105 (FACTURA1), PL3001 and PL3002 (PLEMSI)
    instalacion.ajustes("EnviosSimultaneos=" + std::to_string(GetParam()) + "\n");
    // The invoice's update takes a moment: a wide window between the code's arrival (journaled)
    // and its commit, for the kills to land in.
    prueba::ejecutar_isql(prueba::ruta_compania(instalacion.carpeta()),
                          "SET TERM ^ ;\n"
                          "CREATE TRIGGER FACTURAS_LENTA FOR FACTURAS BEFORE UPDATE AS\n"
                          "DECLARE i INTEGER = 0;\n"
                          "BEGIN\n"
                          "  IF (NEW.FACT_CUFE IS DISTINCT FROM OLD.FACT_CUFE) THEN\n"
                          "    WHILE (i < 300000) DO i = i + 1;\n"
                          "END^\n"
                          "SET TERM ; ^\n"
                          "COMMIT;\n");
    const DiarioCufe diario(instalacion.erp() / "DIARIOCUFE.TXT");
    const unsigned semilla = std::random_device{}();
    std::mt19937 azar(semilla);
    RecordProperty("semilla", static_cast<int>(semilla));
    SCOPED_TRACE("semilla " + std::to_string(semilla));

    int muertes = 0;
    int en_el_diario = 0;  // kills that left a code in the journal only
    // Two rounds, each until a run reaches its end by itself: the first kills runs at later and
    // later points (random within each step), the second as soon as a new code is in the journal,
    // before its update commits. Between rounds every invoice is made pending again (the
    // simulator then answers "already accepted" with the same code).
    for (const bool al_anotar : {false, true}) {
        SCOPED_TRACE(al_anotar ? "killed on a new journal entry" : "killed after a delay");
        // Invoice -> the requests it had had when a kill left its code in the journal only.
        std::map<std::string, std::size_t> del_diario;
        int retardo = 150;
        prueba::Resultado ultima;
        for (;;) {
            std::set<std::string> anotadas;
            for (const EntradaDiario& e : diario.leer()) {
                anotadas.insert(e.fact_id);
            }
            auto programa = instalacion.iniciar(instalacion.argumentos(true));
            if (al_anotar) {
                // Polled far faster than the update takes.
                const auto limite = std::chrono::steady_clock::now() + seconds(30);
                bool nueva = false;
                while (!nueva && !programa->termino() &&
                       std::chrono::steady_clock::now() < limite) {
                    std::this_thread::sleep_for(milliseconds(2));
                    for (const EntradaDiario& e : diario.leer()) {
                        nueva = nueva || anotadas.count(e.fact_id) == 0;
                    }
                }
            } else {
                std::this_thread::sleep_for(milliseconds(retardo + static_cast<int>(azar() % 100)));
                retardo += 100;
            }
            if (programa->termino()) {
                ultima = programa->esperar(seconds(1));
                break;
            }
            programa->senal(SIGKILL);
            programa->esperar(seconds(10));
            ++muertes;
            ASSERT_LT(muertes, 60) << "no run reached its end";

            const std::map<std::string, std::string> cufes = instalacion.cufes();
            const std::vector<std::string> pedidas = instalacion.facturas_pedidas();
            for (const EntradaDiario& e : diario.leer()) {
                const std::string factura = e.prefijo + e.numero;
                if (cufes.at(factura) != e.codigo.cufe) {
                    ++en_el_diario;
                    del_diario[factura] = veces(pedidas, factura);
                }
            }
        }
        EXPECT_EQ(ultima.estado, 0) << ultima.error;

        const std::map<std::string, std::string> cufes = instalacion.cufes();
        const std::map<std::string, std::string> emitidas = instalacion.emitidas();
        const std::vector<std::string> pedidas = instalacion.facturas_pedidas();
        ASSERT_EQ(cufes.size(), 7u);
        for (const auto& [factura, cufe] : cufes) {
            EXPECT_EQ(cufe, emitidas.count(factura) ? emitidas.at(factura) : "?") << factura;
        }
        for (const auto& [factura, antes] : del_diario) {
            EXPECT_EQ(veces(pedidas, factura), antes) << factura << " asked again";
        }
        EXPECT_TRUE(diario.leer().empty());
        // An answer file stays only while its invoice has no code.
        for (const auto& [factura, cufe] : cufes) {
            EXPECT_FALSE(fs::exists(instalacion.erp() / "Facturacion" / ("FV" + factura + ".TXT")))
                << factura;
        }

        instalacion.pendientes_otra_vez();
    }
    // The kills did land between answers and updates: the journal brought those codes home.
    EXPECT_GT(en_el_diario, 0) << muertes << " kills";
    RecordProperty("muertes", muertes);
    RecordProperty("en_el_diario", en_el_diario);
}

INSTANTIATE_TEST_SUITE_P(EnviosSimultaneos, Choque, ::testing::Values(1, 8));

// The calls the HKA simulator recorded, in order: the function and its texts.
std::vector<std::pair<std::string, std::vector<std::string>>> llamadas_hka(
    const fs::path& grabacion) {
    std::vector<fs::path> archivos;
    for (const auto& e : fs::directory_iterator(grabacion)) {
        if (e.path().filename().string().starts_with("llamada-")) {
            archivos.push_back(e.path());
        }
    }
    std::sort(archivos.begin(), archivos.end());
    std::vector<std::pair<std::string, std::vector<std::string>>> r;
    for (const fs::path& a : archivos) {
        const std::string nombre = a.filename().string();  // llamada-000001-FUNCION.txt
        const std::string texto = prueba::leer_archivo(a);
        std::vector<std::string> textos;
        for (std::size_t pos = 0, dos_puntos = texto.find(':'); dos_puntos != std::string::npos;
             dos_puntos = texto.find(':', pos)) {
            const std::size_t largo = std::stoul(texto.substr(pos, dos_puntos - pos));
            textos.push_back(texto.substr(dos_puntos + 1, largo));
            pos = dos_puntos + 1 + largo + 1;
        }
        r.emplace_back(nombre.substr(15, nombre.size() - 19), std::move(textos));
    }
    return r;
}

// Whether any per-user folder beside the program has its attachments folder yet: the channel
// makes it once an invoice's code is committed.
bool hay_adjuntos(const fs::path& bin) {
    for (const char* vendedor : {"1", "2"}) {
        if (fs::is_directory(bin / vendedor / "SYSDBA" / "adjuntos")) {
            return true;
        }
    }
    return false;
}

TEST(ChoqueHka, AKillBetweenAnHkaUpdateAndItsFirstAttachmentLeavesThemToTheNextRunOnce) {
    prueba::InstalacionPrograma instalacion("choque-hka");
    instalacion.preparar({"HK"});  // HK 501 (a note file) and HK 0001001
    // Both invoices in flight at once.
    instalacion.ajustes("EnviosSimultaneos=8\n");
    instalacion.usar_hka(FE_AUXILIAR_HKA, FE_SIMULADOR_HKA);
    for (const char* clave : {"ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA",
                              "ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA",
                              "GENERAR REPRESENTACION GRAFICA PERSONALIZADA"}) {
        instalacion.ejecutar("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = ?",
                             {db::texto(clave)});
    }
    // The representation starts by emptying FACT_REPGRA of the invoice that now holds its code:
    // that update takes a while, a window between the commit and the first EnviarArchivo for the
    // kill to land in.
    prueba::ejecutar_isql(prueba::ruta_compania(instalacion.carpeta()),
                          "SET TERM ^ ;\n"
                          "CREATE TRIGGER FACTURAS_REPGRA_LENTA FOR FACTURAS BEFORE UPDATE AS\n"
                          "DECLARE i INTEGER = 0;\n"
                          "BEGIN\n"
                          "  IF (OLD.FACT_CUFE IS NOT NULL AND OLD.FACT_CUFE <> '' AND\n"
                          "      NEW.FACT_CUFE = OLD.FACT_CUFE) THEN\n"
                          "    WHILE (i < 3000000) DO i = i + 1;\n"
                          "END^\n"
                          "SET TERM ; ^\n"
                          "COMMIT;\n");
    const fs::path grabacion = instalacion.carpeta() / "grabacion-hka";
    fs::create_directories(grabacion);
    const std::map<std::string, std::optional<std::string>> entorno = {
        {"HKA_SIM_GRABACION", grabacion.string()}, {"HKA_SIM_CONTROL", std::nullopt}};
    const fs::path bin = instalacion.programa().parent_path();
    const DiarioCufe diario(instalacion.erp() / "DIARIOCUFE.TXT");

    auto programa = instalacion.iniciar(instalacion.argumentos(true), entorno);
    std::optional<EntradaDiario> debida;
    const auto limite = std::chrono::steady_clock::now() + seconds(60);
    while (!programa->termino() && std::chrono::steady_clock::now() < limite &&
           !(debida && hay_adjuntos(bin))) {
        std::this_thread::sleep_for(milliseconds(2));
        for (const EntradaDiario& e : diario.leer()) {
            if (e.seguimiento.adeuda()) {
                debida = e;
            }
        }
    }
    ASSERT_FALSE(programa->termino()) << "the run ended before the kill";
    programa->senal(SIGKILL);
    programa->esperar(seconds(10));
    ASSERT_TRUE(debida) << "no invoice reached its attachments";

    // Where the kill landed: the code committed, the attachments owed, none sent.
    const std::string factura = debida->prefijo + std::to_string(std::stoi(debida->numero));
    const auto enviados_de = [&grabacion](const std::string& f) {
        std::vector<std::string> r;  // the kind (position 8) of each attachment sent
        for (const auto& [funcion, textos] : llamadas_hka(grabacion)) {
            if (funcion == "EnviarArchivo" && textos.at(3) == f) {
                r.push_back(textos.at(7));
            }
        }
        return r;
    };
    const auto custom_de = [&grabacion](const std::string& f) {
        int n = 0;
        for (const auto& [funcion, textos] : llamadas_hka(grabacion)) {
            n += funcion == "EnviarCustom" && textos.at(15) == f + ".txt";
        }
        return n;
    };
    ASSERT_EQ(enviados_de(factura), std::vector<std::string>{});
    ASSERT_EQ(instalacion.cufes().at(debida->prefijo + debida->numero), debida->codigo.cufe);
    ASSERT_EQ(diario.buscar(debida->fact_id), debida);
    const std::string adjuntos = debida->seguimiento.adjuntos;
    ASSERT_EQ(adjuntos.front(), kAdjuntoRepresentacion) << adjuntos;

    const prueba::Resultado r =
        instalacion.iniciar(instalacion.argumentos(true), entorno)->esperar(seconds(120));
    EXPECT_EQ(r.estado, 0) << r.error;

    // Each attachment went once, in its order; the invoice was not sent again.
    std::vector<std::string> esperados = {"1"};
    esperados.insert(esperados.end(), adjuntos.size() - 1, "2");
    EXPECT_EQ(enviados_de(factura), esperados) << factura;
    EXPECT_EQ(custom_de(factura), 1) << factura;
    EXPECT_EQ(instalacion.cufes().at(debida->prefijo + debida->numero), debida->codigo.cufe);
    EXPECT_TRUE(diario.leer().empty());
    const std::string mensajes = prueba::leer_archivo(instalacion.erp() / "ERRORESFE.TXT");
    EXPECT_NE(mensajes.find(debida->prefijo + debida->numero +
                            ": adjuntos pendientes de un env\xEDo anterior enviados: FV" + factura +
                            ".PDF"),
              std::string::npos)
        << mensajes;
    EXPECT_FALSE(fs::exists(bin / "ERRORESREMESA.TXT"))
        << prueba::leer_archivo(bin / "ERRORESREMESA.TXT");
    for (const auto& [f, cufe] : instalacion.cufes()) {
        EXPECT_FALSE(cufe.empty()) << f;
    }
}

}  // namespace
}  // namespace fe
