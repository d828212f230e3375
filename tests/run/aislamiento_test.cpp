// What one invoice does to the others: an invoice's error, a row another attachment holds, a
// code the journal still holds, a stop request and a provider that stopped answering each touch
// that invoice (or that address) alone, and the run goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <variant>

#include "run/guardar.h"
#include "services/db/error.h"
#include "services/db/transaccion.h"
#include "tests/run/envio_prueba.h"
#include "tests/support/compania_prueba.h"

namespace fe {
namespace {

using prueba::EnvioTest;
using prueba::kMarzo2001;
using Reloj_ = std::chrono::steady_clock;

class Aislamiento : public EnvioTest {
protected:
    // Customer, a FACTURA1 authorization for prefix TA and the invoices TA1..TAn (ids 1..n).
    void facturas(int n) {
        std::string sql = prueba::sql_cliente("C-RUN") +
                          prueba::sql_autorizacion({1, "TA", "1", "100", "", "", "N", "FACTURA1",
                                                    "https://127.0.0.1:1/"});
        for (int i = 1; i <= n; ++i) {
            sql += prueba::sql_factura({i, "TA", std::to_string(i), "2001-03-10"});
        }
        datos(sql);
        prueba::compania_como_sysdba(otra, dir.ruta());
        otra.conectar();
    }

    std::vector<std::string> entregadas() const {
        std::vector<std::string> r;
        for (const auto& e : canales.entregas) {
            r.push_back(e.fila.fact_id);
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    std::string cufe(int id) {
        db::ResultSet r;
        r.abrir(otra, "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?", {db::entero(id)});
        return r.campo(0).texto();
    }

    // The messages of the run (status line texts, in order).
    std::vector<std::string> mensajes() const {
        std::vector<std::string> r;
        for (const auto& e : ui.eventos) {
            if (e.rfind("status:", 0) == 0) {
                r.push_back(e.substr(7));
            }
        }
        return r;
    }
    bool hay_mensaje(const std::string& inicio, const std::string& parte) const {
        const auto m = mensajes();
        return std::any_of(m.begin(), m.end(), [&](const std::string& t) {
            return t.rfind(inicio, 0) == 0 && t.find(parte) != std::string::npos;
        });
    }

    DiarioCufe diario() const { return DiarioCufe(ruta_diario(instalacion().string())); }
    static EntradaDiario entrada(int id, const std::string& cufe) {
        return EntradaDiario{"2001/03/10 10:00:00",
                             std::to_string(id),
                             "TA",
                             std::to_string(id),
                             "FACTURA1",
                             CodigoProveedor{cufe, std::nullopt, true, std::nullopt}};
    }

    db::Conexion otra;  // another attachment: the ERP, or another sender
};

TEST_F(Aislamiento, AChannelErrorStaysWithItsInvoiceAndTheRunGoesOn) {
    facturas(4);
    canales.factura1.accion = [](ContextoCanal& c) {
        if (c.fila.fact_id == "2") {
            throw std::runtime_error("el documento no se pudo escribir");
        }
        if (c.fila.fact_id == "3") {
            throw db::Error(db::TipoError::restriccion, "una restricci\xF3n rechaz\xF3 la fila");
        }
    };

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(entregadas(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(hay_mensaje("TA2: ", "el documento no se pudo escribir"));
    EXPECT_TRUE(hay_mensaje("TA3: ", "una restricci\xF3n rechaz\xF3 la fila"));
    const ResumenEnvio& r = envio.resumen();
    EXPECT_TRUE(r.terminada);
    EXPECT_EQ(r.rechazadas, 2);
    EXPECT_EQ(r.pendientes, 4);
    EXPECT_FALSE(r.sin_fallos());
}

// The lock is held while the channel works, its reads go on meanwhile, and it ends with it.
TEST_F(Aislamiento, TheChannelWorksUnderTheInvoicesRowLock) {
    facturas(1);
    std::optional<ReservaFactura::Estado> visto;
    canales.factura1.accion = [&](ContextoCanal& c) {
        visto = ReservaFactura(otra, c.fila.fact_id).estado();
        db::ResultSet propia;
        propia.abrir(c.servicios.conexiones.compania,
                     "SELECT FACT_NUMERO FROM FACTURAS WHERE FACT_ID = ?",
                     {db::texto(c.fila.fact_id)});
        EXPECT_EQ(propia.campo(0).texto(), "1");
    };

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(visto, ReservaFactura::Estado::ocupada);
    EXPECT_EQ(ReservaFactura(otra, "1").estado(), ReservaFactura::Estado::reservada);
}

TEST_F(Aislamiento, AnInvoiceHeldElsewhereOrSentMeanwhileIsPassedOverWithAMessage) {
    facturas(3);
    db::Transaccion erp(otra, std::nullopt);
    erp.ejecutar("UPDATE FACTURAS SET FACT_OBS = 'editando' WHERE FACT_ID = 1");
    // Whichever of 2 and 3 goes first, another sender stores the other's code meanwhile.
    canales.factura1.accion = [&](ContextoCanal& c) {
        const std::string otra_id = c.fila.fact_id == "2" ? "3" : "2";
        db::Conexion tercera;
        prueba::compania_como_sysdba(tercera, dir.ruta());
        tercera.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'DE-OTRO' WHERE FACT_ID = ?",
                         {db::texto(otra_id)});
    };

    const auto inicio = Reloj_::now();
    envio.ejecutar(kMarzo2001);

    EXPECT_LT(Reloj_::now() - inicio, std::chrono::seconds(2));  // no waiting on the held row
    ASSERT_EQ(canales.entregas.size(), 1u);
    const std::string enviada = canales.entregas[0].fila.fact_id;
    const std::string otra_id = enviada == "2" ? "3" : "2";
    EXPECT_TRUE(hay_mensaje("TA1: ", "en uso en otra conexi\xF3n"));
    EXPECT_TRUE(hay_mensaje("TA" + otra_id + ": ", "recibi\xF3 el CUFE DE-OTRO"));
    const ResumenEnvio& r = envio.resumen();
    EXPECT_EQ(r.omitidas, 2);
    EXPECT_EQ(r.rechazadas, 0);
    EXPECT_EQ(r.pendientes, 2);
}

// A code the journal holds is stored before anything is sent, and never asked for again.
TEST_F(Aislamiento, TheRunFirstStoresWhatTheJournalHolds) {
    facturas(4);
    otra.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'GUARDADO' WHERE FACT_ID = 2");
    otra.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'OTRO' WHERE FACT_ID = 3");
    DiarioCufe d = diario();
    d.anotar(entrada(1, "DEL-DIARIO"));
    d.anotar(entrada(2, "GUARDADO"));   // its invoice holds it already
    d.anotar(entrada(3, "DIFERENTE"));  // its invoice holds another one

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(cufe(1), "DEL-DIARIO");
    EXPECT_EQ(cufe(3), "OTRO");
    EXPECT_EQ(entregadas(), std::vector<std::string>{"4"});
    EXPECT_TRUE(d.leer().empty());
    EXPECT_TRUE(hay_mensaje("TA1: ", "recuperado del diario"));
    EXPECT_TRUE(hay_mensaje("TA3: ", "se descarta del diario el CUFE DIFERENTE"));
    EXPECT_EQ(envio.resumen().enviadas, 1);
}

// A code journaled by a sender that stopped before its update (another copy of the program
// sharing the folder) is found under this run's lock and stored instead of sending again.
TEST_F(Aislamiento, ACodeJournaledDuringTheRunIsStoredUnderTheLockWithoutSending) {
    facturas(2);
    canales.factura1.accion = [&](ContextoCanal& c) {
        const int otra_id = c.fila.fact_id == "1" ? 2 : 1;
        diario().anotar(entrada(otra_id, "DE-OTRO-ENVIO"));
    };

    envio.ejecutar(kMarzo2001);

    ASSERT_EQ(canales.entregas.size(), 1u);
    const int otra_id = canales.entregas[0].fila.fact_id == "1" ? 2 : 1;
    EXPECT_EQ(cufe(otra_id), "DE-OTRO-ENVIO");
    EXPECT_TRUE(diario().leer().empty());
    EXPECT_EQ(envio.resumen().enviadas, 1);
    EXPECT_EQ(envio.resumen().pendientes, 1);
}

// A row held for minutes costs the journal's replay the lock time-out on each try, not minutes;
// its code waits in the journal and the next run stores it, without sending the invoice.
TEST_F(Aislamiento, AHeldRowDelaysTheRunByTheLockTimeOutOnlyAndTheNextRunStoresTheCode) {
    facturas(2);
    diario().anotar(entrada(1, "RETENIDO"));
    db::Transaccion erp(otra, std::nullopt);
    erp.ejecutar("UPDATE FACTURAS SET FACT_OBS = 'editando' WHERE FACT_ID = 1");

    const auto inicio = Reloj_::now();
    envio.ejecutar(kMarzo2001);
    const auto tardo = Reloj_::now() - inicio;

    EXPECT_LE(tardo, kEsperaBloqueo * kIntentosGuardado + std::chrono::seconds(3));
    EXPECT_EQ(entregadas(), std::vector<std::string>{"2"});
    EXPECT_TRUE(hay_mensaje("TA1: ", "queda en el diario"));
    EXPECT_EQ(diario().leer().size(), 1u);
    EXPECT_EQ(envio.resumen().rechazadas, 1);

    erp.deshacer();
    canales.entregas.clear();
    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(cufe(1), "RETENIDO");
    EXPECT_EQ(entregadas(), std::vector<std::string>{"2"});
    EXPECT_TRUE(diario().leer().empty());
    EXPECT_TRUE(envio.resumen().sin_fallos());
}

TEST_F(Aislamiento, AStopRequestFinishesTheInvoiceInHandAndStartsNoOther) {
    facturas(3);
    canales.factura1.accion = [&](ContextoCanal&) { envio.pedir_parada(); };

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(canales.entregas.size(), 1u);
    EXPECT_TRUE(envio.resumen().terminada);
    EXPECT_TRUE(envio.resumen().detenida);
    EXPECT_EQ(envio.resumen().omitidas, 2);
    EXPECT_EQ(envio.resumen().pendientes, 3);
}

// The provider's address stopped answering: its remaining invoices are passed over with one
// message, another address of the channel is still tried, and the next run tries again.
TEST_F(Aislamiento, AnAddressThatStoppedAnsweringIsPassedOverForTheRestOfTheRun) {
    VigiaTransporte vigia;
    canales.factura1.vigia = &vigia;
    Envio con_vigia{servicios, sesion, ui, repeticion, canales.canales()};
    std::string sql = prueba::sql_cliente("C-RUN") +
                      prueba::sql_autorizacion({1, "TA", "1", "100", "", "", "N", "FACTURA1",
                                                "https://caido.example/"}) +
                      prueba::sql_autorizacion(
                          {2, "TB", "1", "100", "", "", "N", "FACTURA1", "https://vivo.example/"});
    for (int i = 1; i <= 6; ++i) {
        sql += prueba::sql_factura({i, "TA", std::to_string(i), "2001-03-10"});
        sql += prueba::sql_factura({10 + i, "TB", std::to_string(i), "2001-03-10"});
    }
    datos(sql);
    // As the HTTPS clients record each request: the first address times out, the second answers.
    canales.factura1.accion = [&](ContextoCanal& c) {
        vigia.registrar(c.autorizacion.AUTO_URL + "auth", c.fila.pref_pre == "TA" ? 28 : 0);
    };

    con_vigia.ejecutar(kMarzo2001);

    int ta = 0;
    int tb = 0;
    for (const auto& e : canales.entregas) {
        ++(e.fila.pref_pre == "TA" ? ta : tb);
    }
    EXPECT_EQ(ta, VigiaTransporte::kFallosSeguidos);
    EXPECT_EQ(tb, 6);
    const auto m = mensajes();
    EXPECT_EQ(std::count_if(m.begin(), m.end(),
                            [](const std::string& t) {
                                return t.rfind(
                                           "Sin respuesta de https://caido.example:443 "
                                           "(tiempo agotado) en 3 intentos seguidos",
                                           0) == 0;
                            }),
              1);
    EXPECT_EQ(con_vigia.resumen().omitidas, 6 - VigiaTransporte::kFallosSeguidos);

    canales.entregas.clear();
    con_vigia.ejecutar(kMarzo2001);
    EXPECT_EQ(canales.entregas.size(),
              static_cast<std::size_t>(VigiaTransporte::kFallosSeguidos + 6));
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

// The run deals with what the channel returns: a code is journaled and stored, the provider's
// messages come before or after it as the result says, the follow-up runs after the store (with
// the attachments owed) or after a refusal's message, and each invoice is counted from its
// result alone.
TEST_F(Aislamiento, EachResultIsStoredReportedFollowedAndCountedAsItSays) {
    struct Caso {
        const char* nombre;
        std::function<Resultado()> resultado;
        const char* cufe;                   // what the row holds afterwards
        std::vector<std::string> mensajes;  // in order
        std::vector<std::string> seguido;   // what the follow-up saw
        const char* en_diario;              // the marks of a journal entry left; "-": none
        int enviadas, rechazadas;
    };
    const auto con_codigo = [](const char* cufe, Seguimiento s, std::optional<std::string> previo,
                               std::optional<std::string> aviso) {
        Resultado r;
        r.desenlace = CodigoRecibido{CodigoProveedor{cufe, std::nullopt, true, std::nullopt},
                                     std::move(s), std::move(aviso)};
        r.aviso_previo = std::move(previo);
        return r;
    };
    const Caso casos[] = {
        {"Code",
         [&] { return con_codigo("C-1", {}, "TA1: antes", "TA1: despues"); },
         "C-1",
         {"TA1: antes", "TA1: despues"},
         {"cufe C-1, nada debido"},
         "-",
         1,
         0},
        {"CodeOwingAttachments",
         [&] {
             return con_codigo("C-2", Seguimiento{{}, "dato", "RN"}, std::nullopt, std::nullopt);
         },
         "C-2",
         {},
         {"cufe C-2, debe RN"},
         "RN",
         1,
         0},
        {"Refused",
         [] {
             return Resultado{Rechazada{"TA1: rechazada"}, std::nullopt, nullptr};
         },
         "",
         {"TA1: rechazada"},
         {"sin codigo"},
         "-",
         0,
         1},
        {"NotSendable",
         [] {
             return Resultado{NoEnviable{"TA1: sin documento"}, std::nullopt, nullptr};
         },
         "",
         {"TA1: sin documento"},
         {"sin codigo"},
         "-",
         0,
         1},
        {"NoAnswer",
         [] {
             return Resultado{SinRespuesta{"TA1: sin respuesta"}, std::nullopt, nullptr};
         },
         "",
         {"TA1: sin respuesta"},
         {"sin codigo"},
         "-",
         0,
         1},
        {"NothingSent", [] { return Resultado{}; }, "", {}, {}, "-", 0, 0},
    };
    facturas(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        otra.ejecutar("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 1");
        for (const EntradaDiario& e : diario().leer()) {
            diario().quitar(e.fact_id, e.codigo.cufe);
        }
        ui.eventos.clear();
        std::vector<std::string> seguido;
        canales.factura1.resultado = [&](ContextoCanal&) {
            Resultado r = c.resultado();
            const bool con = std::holds_alternative<CodigoRecibido>(r.desenlace);
            if (con || r.desenlace.index() != 0) {
                r.despues = continuar([&, con](AdjuntosDebidos* debidos) {
                    // After the store: another connection sees the code committed.
                    if (!con) {
                        seguido.push_back("sin codigo");
                    } else {
                        seguido.push_back("cufe " + cufe(1) +
                                          (debidos != nullptr
                                               ? ", debe " + debidos->seguimiento().adjuntos
                                               : ", nada debido"));
                    }
                });
            }
            return r;
        };

        envio.ejecutar(kMarzo2001);

        EXPECT_EQ(cufe(1), c.cufe);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(seguido, c.seguido);
        EXPECT_EQ(envio.resumen().enviadas, c.enviadas);
        EXPECT_EQ(envio.resumen().rechazadas, c.rechazadas);
        // Attachments owed and not sent stay in the journal for the next run.
        const std::vector<EntradaDiario> quedan = diario().leer();
        EXPECT_EQ(quedan.empty() ? "-" : quedan[0].seguimiento.adjuntos, c.en_diario);
    }
    canales.factura1.resultado = nullptr;
}

}  // namespace
}  // namespace fe
