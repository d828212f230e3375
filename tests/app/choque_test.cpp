// The real envio-fe killed (SIGKILL) again and again in the middle of runs of several invoices:
// at growing delays (during the start, the sign-in, an exchange, an update) and right after a
// code reaches the journal, before the invoice's update commits. Whatever the point, the next
// runs leave every invoice with exactly the code the simulator issued for it, and a code that
// reached the journal is never asked for again.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "channels/comun/diario.h"
#include "tests/app/instalacion_prueba.h"
#include "tests/support/bases_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::size_t veces(const std::vector<std::string>& pedidas, const std::string& factura) {
    return static_cast<std::size_t>(std::count(pedidas.begin(), pedidas.end(), factura));
}

TEST(Choque, AfterKillsAtAnyPointEveryInvoiceHoldsItsIssuedCodeAndNoJournaledCodeIsAskedAgain) {
    prueba::InstalacionPrograma instalacion("choque");
    instalacion.preparar({"FE", "PL"});  // FE101 to FE105 (FACTURA1), PL3001 and PL3002 (PLEMSI)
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

        instalacion.ejecutar(
            "UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_FECHA = CURRENT_DATE");
    }
    // The kills did land between answers and updates: the journal brought those codes home.
    EXPECT_GT(en_el_diario, 0) << muertes << " kills";
    RecordProperty("muertes", muertes);
    RecordProperty("en_el_diario", en_el_diario);
}

}  // namespace
}  // namespace fe
