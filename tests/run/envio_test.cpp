// The send run against real databases: the selection, the authorization lookup, the channel rule,
// the progress texts and the timer. Each test states its own invoices on an empty schema, in
// dates no fixture uses.
#include "run/envio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "services/db/error.h"
#include "tests/run/envio_prueba.h"

namespace fe {
namespace {

using prueba::AutorizacionPrueba;
using prueba::EnvioTest;
using prueba::FacturaPrueba;
using prueba::kMarzo2001;

// The twelve invoices share prefix TA, and authorization 1 covers numbers 1 to 100 and names
// FACTURA1. An invoice missing from the deliveries was therefore dropped by the selection, not by
// the channel lookup.
TEST_F(EnvioTest, SelectsExactlyThePendingInvoicesOfTheRange) {
    std::string sql = prueba::sql_cliente("C-RUN") + prueba::sql_cliente("C-SINCLI", false) +
                      prueba::sql_autorizacion({1, "TA", "1", "100", "", "", "N", "FACTURA1", ""});
    // Invoice 6 has NULL as its void flag and is expected to stay out like the voided invoice 5: a
    // missing flag does not count as "not voided".
    const FacturaPrueba facturas[] = {
        {1, "TA", "1", "2001-03-10"},                          // CUFE null: pending
        {2, "TA", "2", "2001-03-10", "C-RUN", "''"},           // empty CUFE: pending
        {3, "TA", "3", "2001-03-10", "C-RUN", "'   '"},        // blanks only count as empty
        {4, "TA", "4", "2001-03-10", "C-RUN", "'CUFE-4'"},     // sent already
        {5, "TA", "5", "2001-03-10", "C-RUN", "NULL", "'S'"},  // voided
        {6, "TA", "6", "2001-03-10", "C-RUN", "NULL", "NULL"},
        {7, "TA", "7", "2001-03-10", "C-SINCLI"},                    // no clientes row
        {8, "TA", "8", "2001-03-10", "C-RUN", "NULL", "'N'", "02"},  // no branch row
        {9, "TA", "9", "2001-02-28"},                                // before the range
        {10, "TA", "10", "2001-03-01"},                              // first day
        {11, "TA", "11", "2001-03-31"},                              // last day
        {12, "TA", "12", "2001-04-01"},                              // after the range
    };
    for (const auto& f : facturas) {
        sql += prueba::sql_factura(f);
    }
    datos(sql);

    envio.ejecutar(kMarzo2001);

    std::vector<std::string> ids;
    for (const auto& e : canales.entregas) {
        ids.push_back(e.fila.fact_id);
    }
    // fact_id is text, so "10" and "11" sort before "2". Sorting also keeps the test independent
    // of the order in which the run delivers.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "10", "11", "2", "3"}));
}

TEST_F(EnvioTest, AStartAfterTheEndSelectsNothingAndShowsNothing) {
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "TA", "1", "100", "", "", "N", "FACTURA1", ""}) +
          prueba::sql_factura({1, "TA", "1", "2001-03-10"}));

    // The invoice's date lies between these two days, so only their reversed order can keep it
    // out.
    envio.ejecutar(DatosEnvio{Fecha{2001, 3, 31}, Fecha{2001, 3, 1}, "CAJERO"});

    EXPECT_TRUE(canales.entregas.empty());
    EXPECT_TRUE(ui.eventos.empty());
    // A run with nothing to send still goes through its start: the notices are switched to sending
    // and the session takes the user given with the dates.
    EXPECT_TRUE(servicios.avisos.en_envio());
    EXPECT_EQ(sesion.usuario_actual, "CAJERO");
}

TEST_F(EnvioTest, EachInvoiceGoesToTheChannelItsAuthorizationNames) {
    struct Caso {
        const char* prefijo;
        AutorizacionPrueba autorizacion;  // id 0: no authorization row
        const char* canal;                // "" for none
    };
    // With validation "S", both tokens filled and a file name that is empty or exactly HKA, the
    // invoice goes to HKA. The other channels are taken by exact name, whatever the tokens: F1 has
    // none and is delivered, and HG goes to FACTURA1 in spite of its "S". Case and trailing blanks
    // count, so "Plemsi" and "PLEMSI " match nothing, and neither does a lowercase "s".
    const Caso casos[] = {
        {"HA", {1, "HA", "1", "9", "emp", "psw", "S", "", ""}, "HKA"},
        {"HB", {2, "HB", "1", "9", "emp", "psw", "S", "HKA", ""}, "HKA"},
        {"HC", {3, "HC", "1", "9", "emp", "psw", "N", "", ""}, ""},
        {"HD", {4, "HD", "1", "9", "", "psw", "S", "", ""}, ""},
        {"HE", {5, "HE", "1", "9", "emp", "", "S", "HKA", ""}, ""},
        {"HF", {6, "HF", "1", "9", "emp", "psw", "s", "", ""}, ""},
        {"HG", {7, "HG", "1", "9", "emp", "psw", "S", "FACTURA1", "https://f1/"}, "FACTURA1"},
        {"HH", {8, "HH", "1", "9", "emp", "psw", "S", "Hka", ""}, ""},
        {"F1", {9, "F1", "1", "9", "", "", "N", "FACTURA1", "https://f1/"}, "FACTURA1"},
        {"DP", {10, "DP", "1", "9", "e", "p", "N", "DISPAPELES", "https://dp/"}, "DISPAPELES"},
        {"PL", {11, "PL", "1", "9", "e", "p", "N", "PLEMSI", "https://pl/"}, "PLEMSI"},
        {"PX", {12, "PX", "1", "9", "e", "p", "N", "Plemsi", "https://pl/"}, ""},
        {"PY", {13, "PY", "1", "9", "e", "p", "N", "PLEMSI ", "https://pl/"}, ""},
        {"RG", {14, "RG", "2", "4", "e", "p", "N", "PLEMSI", "https://pl/"}, ""},  // 1 is outside
        {"NA", {0, "", "", "", "", "", "", "", ""}, ""},
    };
    std::string sql = prueba::sql_cliente("C-RUN");
    int id = 0;
    for (const Caso& c : casos) {
        // NA gets an invoice but no authorization row, which covers the lookup that finds nothing.
        if (c.autorizacion.id != 0) {
            sql += prueba::sql_autorizacion(c.autorizacion);
        }
        // Each case's invoice has number 1. For RG, whose range is 2 to 4, that is one below the
        // start.
        sql += prueba::sql_factura({++id, c.prefijo, "1", "2001-03-10"});
    }
    // The range bounds are included.
    sql += prueba::sql_factura({++id, "RG", "2", "2001-03-10"});
    sql += prueba::sql_factura({++id, "RG", "4", "2001-03-10"});
    // Number 5 is one past RG's end, so like RG1 it has no entry in the expected map.
    sql += prueba::sql_factura({++id, "RG", "5", "2001-03-10"});
    datos(sql);

    envio.ejecutar(kMarzo2001);

    std::map<std::string, std::string> esperado;
    for (const Caso& c : casos) {
        // Cases without a channel are left out of the expected map. As the whole maps are
        // compared, an unexpected delivery fails the test just as a missing one does.
        if (*c.canal != '\0') {
            // The key is prefix plus number, as canal_por_factura builds it: "HA" and "1" give
            // "HA1".
            esperado[std::string(c.prefijo) + "1"] = c.canal;
        }
    }
    esperado["RG2"] = "PLEMSI";
    esperado["RG4"] = "PLEMSI";
    EXPECT_EQ(canal_por_factura(), esperado);
    for (const auto& e : canales.entregas) {
        EXPECT_EQ(e.usuario_actual, "CAJERO");
    }
}

TEST_F(EnvioTest, TheChannelGetsTheSelectionRowAndTheAuthorizationValues) {
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "DP", "100", "200", "cuenta", "secreto", "N", "DISPAPELES",
                                    "https://127.0.0.1:1/enviar"}) +
          prueba::sql_factura(
              {41, "DP", "150", "2001-03-10", "C-RUN", "NULL", "'N'", "01", "3800.55"}));

    envio.ejecutar(kMarzo2001);

    // Must stop the test on failure, since the next line takes the first delivery by index.
    ASSERT_EQ(canales.entregas.size(), 1u);
    const prueba::Entrega& e = canales.entregas[0];
    EXPECT_EQ(e.fila.fact_id, "41");
    EXPECT_EQ(e.fila.pref_pre, "DP");
    EXPECT_EQ(e.fila.fact_numero, "150");
    // Amounts are compared in ten-thousandths: 3800.55 x 10000 = 38005500, with no floating point
    // involved.
    EXPECT_EQ(e.fila.fact_trm, Monto::desde_diezmilesimas(38005500));
    EXPECT_EQ(e.autorizacion.AUTO_TOKENEMP, "cuenta");
    EXPECT_EQ(e.autorizacion.AUTO_TOKENPSW, "secreto");
    EXPECT_EQ(e.autorizacion.AUTO_VALPREVIA, "N");
    EXPECT_EQ(e.autorizacion.AUTO_ARCHFE, "DISPAPELES");
    EXPECT_EQ(e.autorizacion.AUTO_URL, "https://127.0.0.1:1/enviar");
}

TEST_F(EnvioTest, ShowsEachInvoiceWhileItIsHandled) {
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "HK", "1", "9", "emp", "psw", "S", "", ""}) +
          prueba::sql_factura({1, "HK", "7", "2001-03-10"}));
    // The channel writes into the same event list as the window, so one comparison proves that the
    // text is on screen before the channel starts and is hidden only after it returns.
    canales.hka.accion = [this](ContextoCanal&) { ui.eventos.push_back("canal:HKA"); };

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(ui.eventos, (std::vector<std::string>{"progress:Enviando factura HK7 ...", "process:",
                                                    "canal:HKA", "hide_progress:", "process:"}));
    EXPECT_FALSE(ui.progreso_visible);
}

TEST_F(EnvioTest, AnErrorEndsTheRunAtOnceWithTheProgressStillShown) {
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "TA", "1", "9", "", "", "N", "FACTURA1", ""}) +
          prueba::sql_factura({1, "TA", "1", "2001-03-10"}) +
          prueba::sql_factura({2, "TA", "2", "2001-03-10"}));
    // The action throws after the delivery has been recorded, which is why one entry is still
    // expected below.
    canales.factura1.accion = [](ContextoCanal&) {
        throw db::Error(db::TipoError::conexion, "connection lost");
    };

    EXPECT_THROW(envio.ejecutar(kMarzo2001), db::Error);

    // One delivery out of two invoices: the second is not tried after a database error.
    EXPECT_EQ(canales.entregas.size(), 1u);
    EXPECT_TRUE(ui.progreso_visible);
    // Both invoices have the same date, so either may come first. The expected text takes its
    // number from the one that was delivered.
    EXPECT_EQ(ui.progreso, "Enviando factura TA" + canales.entregas[0].fila.fact_numero + " ...");
    EXPECT_TRUE(servicios.avisos.en_envio());
}

// The lookup fails for that invoice alone: it is reported with the cause and stays pending, and
// the run goes on to the end.
TEST_F(EnvioTest, ABoundOrNumberThatIsNotAnIntegerIsThatInvoicesOwnError) {
    struct Caso {
        AutorizacionPrueba autorizacion;
        const char* numero;
    };
    // A word as the lower bound, an upper bound with a trailing letter, and an invoice number with
    // a letter O between two ones. The second shows that a leading digit is not enough: the whole
    // text must be a number.
    const Caso casos[] = {
        {{1, "TA", "uno", "9", "", "", "N", "FACTURA1", ""}, "1"},
        {{1, "TA", "1", "9x", "", "", "N", "FACTURA1", ""}, "1"},
        {{1, "TA", "1", "9", "", "", "N", "FACTURA1", ""}, "1O1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.autorizacion.inicial + "-" + c.autorizacion.final_ + " " + c.numero);
        ui.eventos.clear();
        canales.entregas.clear();
        // The connection is closed before its database is created again, and datos() opens it on
        // the new one. Events and deliveries are cleared too, because all three cases share one
        // fixture.
        servicios.conexiones.compania.desconectar();
        prueba::crear_bases(dir.ruta(), prueba::Datos::vacias);
        datos(prueba::sql_cliente("C-RUN") + prueba::sql_autorizacion(c.autorizacion) +
              prueba::sql_autorizacion({2, "TB", "1", "9", "", "", "N", "FACTURA1", ""}) +
              prueba::sql_factura({1, "TA", c.numero, "2001-03-10"}) +
              prueba::sql_factura({2, "TB", "1", "2001-03-10"}));

        envio.ejecutar(kMarzo2001);

        EXPECT_EQ(canal_por_factura(), (std::map<std::string, std::string>{{"TB1", "FACTURA1"}}));
        // rfind from position 0 matches at the start only, so the message must begin with the
        // invoice, as in "TA1: ".
        EXPECT_EQ(ui.estado.rfind(std::string("TA") + c.numero + ": ", 0), 0u) << ui.estado;
        EXPECT_NE(ui.estado.find("la factura queda pendiente"), std::string::npos) << ui.estado;
        EXPECT_EQ(envio.resumen().rechazadas, 1);
        // TB1 reached its channel but counts as pending too, next to the refused TA invoice, which
        // is counted both here and as rejected.
        EXPECT_EQ(envio.resumen().pendientes, 2);
    }
}

TEST_F(EnvioTest, AnotherPrefixsBadBoundsDoNotDisturbTheLookup) {
    // The unreadable bounds belong to TB while the invoice is TA. A lookup that converted the
    // bounds of every row before comparing prefixes would fail here.
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "TB", "uno", "dos", "", "", "N", "FACTURA1", ""}) +
          prueba::sql_autorizacion({2, "TA", "1", "9", "", "", "N", "FACTURA1", ""}) +
          prueba::sql_factura({1, "TA", "1", "2001-03-10"}));

    envio.ejecutar(kMarzo2001);

    EXPECT_EQ(canal_por_factura(), (std::map<std::string, std::string>{{"TA1", "FACTURA1"}}));
}

TEST_F(EnvioTest, ARunWithoutASignedInCompanyFailsAtItsFirstDatabaseAccess) {
    // As before any sign-in: the connection has no database, user or password.
    for (const char* nombre : {"Database", "User_Name", "password"}) {
        // SetUp has already filled these in, so they are emptied again before the run opens its
        // connection.
        servicios.conexiones.compania.parametro(nombre, "");
    }
    EXPECT_THROW(envio.ejecutar(kMarzo2001), db::Error);
    // The failure comes before any progress text is shown, so there is none left on screen, unlike
    // an error inside a channel.
    EXPECT_TRUE(ui.eventos.empty());
    EXPECT_TRUE(servicios.avisos.en_envio());
}

TEST_F(EnvioTest, AChannelThatIsNotBuiltYetPassesItsInvoicesOver) {
    datos(prueba::sql_cliente("C-RUN") +
          prueba::sql_autorizacion({1, "HA", "1", "9", "emp", "psw", "S", "", ""}) +
          prueba::sql_autorizacion({2, "PL", "1", "9", "e", "p", "N", "PLEMSI", ""}) +
          prueba::sql_factura({1, "HA", "1", "2001-03-10"}) +
          prueba::sql_factura({2, "PL", "1", "2001-03-10"}));
    const Canales solo_plemsi{{"PLEMSI", &canales.plemsi}};
    // A second run over the same services and session, whose channel map lacks HKA. HA1 resolves
    // to HKA, finds no channel there and is passed over without an error, and PL1 is still
    // delivered.
    Envio parcial{servicios, sesion, ui, repeticion, solo_plemsi};

    parcial.ejecutar(kMarzo2001);

    EXPECT_EQ(canal_por_factura(), (std::map<std::string, std::string>{{"PL1", "PLEMSI"}}));
}

}  // namespace
}  // namespace fe
