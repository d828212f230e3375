// The report of pending invoices over the fixture databases, with error logs and a CUFE journal
// written as the program writes them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "run/diario.h"
#include "run/pendientes/formato.h"
#include "run/pendientes/informe.h"
#include "run/pendientes/mensajes_factura.h"
#include "services/db/conexion.h"
#include "services/reloj.h"
#include "services/text/codigo.h"
#include "services/text/fechas.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"

namespace fe {
namespace {

using pendientes::EstadoAutorizacion;
using pendientes::FacturaPendiente;
using Problema = EstadoAutorizacion::Problema;

class PendientesTest : public ::testing::Test {
protected:
    // Every test gets fresh databases, so one that stores a CUFE does not disturb the others. The
    // report's today is set from the same value the expected dates are computed from.
    void SetUp() override {
        prueba::crear_bases(dir.ruta());
        prueba::compania_como_sysdba(norvia, dir.ruta());
        fuentes.hoy = hoy;
    }

    // Builds the report from the sources as they stand at the call. A test can change fuentes or
    // the database and call it again to compare the two results.
    pendientes::InformePendientes informe() { return pendientes::armar_informe(norvia, fuentes); }

    // Each invoice's channel, or why none takes it.
    static std::map<std::string, std::string> canales(const pendientes::InformePendientes& i) {
        std::map<std::string, std::string> r;
        for (const FacturaPendiente& f : i.facturas) {
            const std::string motivo = pendientes::texto_motivo(f.motivo);
            // Channel and reason are joined with a bar: "FACTURA1" alone will be sent,
            // "FACTURA1|reason" has a channel but is held back, and "|reason" has no channel at
            // all.
            r[f.prefijo + f.numero] = f.canal + (motivo.empty() ? "" : "|" + motivo);
        }
        return r;
    }

    // The date dias_antes days before today, as text in the default regional format; 0 gives
    // today.
    std::string fecha(int dias_antes) const {
        return formatear_fecha(restar_dias(hoy, dias_antes), FormatoRegional{});
    }

    prueba::CarpetaTemporal dir{"fe-pendientes"};
    db::Conexion norvia;
    // The fixture is dated from the database's today.
    const Fecha hoy = Reloj().ahora().fecha;
    pendientes::FuentesInforme fuentes;
};

TEST_F(PendientesTest, EveryPendingInvoiceWithItsChannelOrWhyNoRunSendsIt) {
    const pendientes::InformePendientes r = informe();
    const std::string fuera = "|fuera del rango desatendido";
    // The whole map is compared, so an invoice that should not be pending fails the test as well
    // as a missing one. PV9001 is the one entry without a channel, because its authorization is
    // incomplete.
    EXPECT_EQ(canales(r), (std::map<std::string, std::string>{
                              {"FE101", "FACTURA1"},
                              {"FE102", "FACTURA1"},
                              {"FE103", "FACTURA1"},
                              {"FE104", "FACTURA1" + fuera},
                              {"FE105", "FACTURA1" + fuera},
                              {"FE92", "FACTURA1|el cliente no est\u00e1 en CLIENTES"},
                              {"FE93",
                               "FACTURA1|la sucursal del cliente no est\u00e1 en "
                               "CLIENTE_SUCURSALES"},
                              {"HK501", "HKA"},
                              {"HK0001001", "HKA"},
                              {"DP2001", "DISPAPELES"},
                              {"DP0000007", "DISPAPELES"},
                              {"DP2003", "DISPAPELES" + fuera},
                              {"PL3001", "PLEMSI"},
                              {"PL3002", "PLEMSI"},
                              {"PV9001", "|autorizaci\u00f3n incompleta"},
                          }));
    // Oldest first, with the customer's name and the invoice's total.
    EXPECT_EQ(r.facturas.front().prefijo + r.facturas.front().numero, "FE105");
    for (const FacturaPendiente& f : r.facturas) {
        // The order of the list is not relied on: FE102 is looked up by name as an example of an
        // invoice that has nothing to flag.
        if (f.prefijo + f.numero == "FE102") {
            EXPECT_EQ(f.fecha, hoy);
            EXPECT_FALSE(f.cliente.empty());
            EXPECT_FALSE(f.marcada());
        }
    }
    // Without a setting the unattended range is yesterday and today, both included, which is why
    // the older FE104 is reported as out of range above.
    EXPECT_EQ(r.desatendido, (RangoFechas{restar_dias(hoy, 1), hoy}));

    // Two days of unattended range take FE104 in; a CUFE stored today counts as sent today.
    fuentes.dias_pendientes = 2;
    // FACT_ID 1 is FE101. Once it has a CUFE it must leave the pending list and move to its
    // channel's count of sent invoices.
    norvia.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'cufe-101' WHERE FACT_ID = 1");
    const pendientes::InformePendientes despues = informe();
    EXPECT_EQ(canales(despues).count("FE101"), 0u);
    EXPECT_EQ(canales(despues)["FE104"], "FACTURA1");
    std::map<std::string, std::pair<int, int>> por_canal;
    for (const pendientes::ResumenCanal& c : despues.canales) {
        por_canal[c.canal] = {c.pendientes, c.enviadas_hoy};
    }
    // FACTURA1 had seven pending invoices in the first report, FE92, FE93 and FE101 to FE105;
    // without FE101 six are left and one is sent today. Invoices that no run would send are
    // counted too, and the empty channel name collects PV9001.
    EXPECT_EQ(por_canal, (std::map<std::string, std::pair<int, int>>{{"HKA", {2, 0}},
                                                                     {"FACTURA1", {6, 1}},
                                                                     {"DISPAPELES", {3, 0}},
                                                                     {"PLEMSI", {2, 0}},
                                                                     {"", {1, 0}}}));
}

TEST(MensajesFactura, TheInvoiceAMessageIsAbout) {
    // The invoice is the word just before a colon and a blank, at the start or after other text,
    // and it needs both a prefix and a number. "PL: vencida" has the form but no digits, so it
    // names no invoice, and neither does the colon inside a web address. The accents are single
    // Latin-1 bytes, as in the logs.
    const std::pair<const char*, const char*> casos[] = {
        {"FE101: Error, respuesta:500-Error interno", "FE101"},
        {"Error enviando la Factura electr\xF3nica HK0001001: sin respuesta", "HK0001001"},
        {"DP7: la factura est\xE1 en uso en otra conexi\xF3n", "DP7"},
        {"Sin respuesta de https://x:1 (tiempo agotado) en 3 intentos seguidos: las dem\xE1s", ""},
        {"Autorizaci\xF3n 187 del prefijo PL: vencida", ""},
        {"FE101 sin dos puntos", ""},
        {": vac\xEDo", ""},
    };
    for (const auto& [texto, factura] : casos) {
        EXPECT_EQ(pendientes::factura_del_mensaje(texto), factura) << texto;
    }
}

TEST_F(PendientesTest, TheLastMessageOfBothLogsAndWhatTheJournalHolds) {
    const std::filesystem::path fe = dir / "ERRORESFE.TXT";
    const std::filesystem::path remesa = dir / "ERRORESREMESA.TXT";
    // Each line is date, time and message, split at the first two commas only, as the message may
    // hold commas itself ("Rechazada, NIT"). The last line has none and must be skipped. FE90
    // already has its CUFE, so its message has no pending invoice to go to.
    prueba::escribir_archivo(fe,
                             "2026/12/15,10:00:00,FE101: Error, respuesta:500-Error\r\n"
                             "2026/12/16,09:00:00,FE101: Rechazada, NIT inv\xE1lido\r\n"
                             "2026/12/16,09:30:00,Sin respuesta de https://x:1 (...)\r\n"
                             "2026/12/16,09:31:00,FE90: ya tiene CUFE\r\n"
                             "2026/12/16,09:32:00,DP7: la factura est\xE1 en uso\r\n"
                             "sin comas\r\n");
    // The HKA channel's log; a later line about FE101 in it wins, an earlier one does not.
    prueba::escribir_archivo(
        remesa,
        "2026/12/16,08:00:00,Error enviando la Factura electr\xF3nica HK0001001: sin respuesta\r\n"
        "2026/12/16,08:30:00,FE102: antes que nada\r\n"
        "2026/12/16,11:00:00,FE101: despu\xE9s, en el otro log");
    fuentes.errores_fe = fe;
    fuentes.errores_remesa = remesa;

    // The journal: FE90's FACTURA1 code stored (settled) this morning, an HKA code two days ago,
    // and FE102's code received but not stored.
    fuentes.diario = dir / "DIARIOCUFE.TXT";
    // The journal is written through its own class, so the test reads back the real file format
    // instead of a copy of it.
    DiarioCufe diario(fuentes.diario);
    const EntradaDiario guardada{fecha(0) + " 10:15:30",
                                 "20",
                                 "FE",
                                 "90",
                                 "FACTURA1",
                                 CodigoProveedor{"cufe-90", std::nullopt, true, std::nullopt}};
    const EntradaDiario hka{fecha(2) + " 17:45:00",
                            "30",
                            "HK",
                            "501",
                            "HKA",
                            CodigoProveedor{"cufe-hk", std::nullopt, true, std::nullopt}};
    const EntradaDiario sin_guardar{fecha(0) + " 11:00:00",
                                    "2",
                                    "FE",
                                    "102",
                                    "FACTURA1",
                                    CodigoProveedor{"cufe-102", std::nullopt, true, std::nullopt}};
    // All three codes are entered first and two are then removed as settled. Only FE102's entry
    // stays open.
    for (const EntradaDiario& e : {guardada, hka, sin_guardar}) {
        diario.anotar(e);
    }
    // Removing an entry must not erase its trace: the report still finds the time of the last
    // success of each channel from entries that are settled.
    diario.quitar(guardada.fact_id, guardada.codigo.cufe);
    diario.quitar(hka.fact_id, hka.codigo.cufe);

    const pendientes::InformePendientes r = informe();
    std::map<std::string, std::string> mensajes;
    std::map<std::string, bool> en_diario;
    for (const FacturaPendiente& f : r.facturas) {
        // Only invoices with a message enter the map, so the comparison below also proves that no
        // other pending invoice was given one.
        if (f.ultimo_mensaje) {
            mensajes[f.prefijo + f.numero] = f.ultimo_mensaje->fecha + " " +
                                             f.ultimo_mensaje->hora + " " + f.ultimo_mensaje->texto;
        }
        en_diario[f.prefijo + f.numero] = f.en_diario;
    }
    // FE101 has three messages, and the one of 11:00 from the second log is the latest. The
    // message about DP7 belongs to DP0000007, since leading zeros do not count when numbers are
    // matched.
    EXPECT_EQ(mensajes, (std::map<std::string, std::string>{
                            {"FE101", "2026/12/16 11:00:00 FE101: despu\xE9s, en el otro log"},
                            {"FE102", "2026/12/16 08:30:00 FE102: antes que nada"},
                            {"HK0001001",
                             "2026/12/16 08:00:00 Error enviando la Factura "
                             "electr\xF3nica HK0001001: sin respuesta"},
                            {"DP0000007", "2026/12/16 09:32:00 DP7: la factura est\xE1 en uso"},
                        }));
    // FE102 is still pending in the database although its code was received. The flag tells the
    // reader that the code is waiting in the journal.
    EXPECT_TRUE(en_diario["FE102"]);
    EXPECT_FALSE(en_diario["FE101"]);
    std::map<std::string, std::string> exitos;
    for (const pendientes::ResumenCanal& c : r.canales) {
        if (c.ultimo_exito) {
            exitos[c.canal] = formatear_fecha(c.ultimo_exito->fecha, FormatoRegional{}) + " " +
                              formatear_hora(c.ultimo_exito->hora, FormatoRegional{});
        }
    }
    // FACTURA1 shows 10:15:30 and not FE102's later 11:00:00, because a code that is not stored
    // yet is no success. Channels without any settled entry are absent.
    EXPECT_EQ(exitos, (std::map<std::string, std::string>{{"FACTURA1", fecha(0) + " 10:15:30"},
                                                          {"HKA", fecha(2) + " 17:45:00"}}));
    // The log line without commas is ignored silently; it does not become a warning in the report.
    EXPECT_TRUE(r.avisos.empty());
}

TEST_F(PendientesTest, TheTableIsAlignedAndTheCsvQuotesWhatNeedsIt) {
    prueba::escribir_archivo(dir / "ERRORESFE.TXT",
                             "2026/12/16,09:00:00,FE101: Rechazada, \"NIT\" inv\xE1lido\r\n");
    fuentes.errores_fe = dir / "ERRORESFE.TXT";
    const pendientes::InformePendientes r = informe();

    const std::string tabla =
        pendientes::escribir_informe(r, pendientes::Formato::tabla, FormatoRegional{});
    // Every invoice line has its date in the heading's column.
    const std::size_t inicio = tabla.find("  Factura");
    ASSERT_NE(inicio, std::string::npos) << tabla;
    // Start of the heading line. If the heading were the first line, rfind would return npos, and
    // npos + 1 wraps to 0, which is still right.
    const std::size_t linea = tabla.rfind('\n', inicio) + 1;
    // The column is an offset in bytes from the start of the line. It can be applied to the
    // invoice lines as long as the columns before the date hold plain ASCII.
    const std::size_t columna = tabla.find("Fecha", linea) - linea;
    std::size_t vistas = 0;
    // Walks the lines below the heading one by one and stops at the empty line that closes the
    // invoice table.
    for (std::size_t p = tabla.find('\n', inicio) + 1; p < tabla.size() && tabla[p] != '\n';
         p = tabla.find('\n', p) + 1) {
        const std::string fila = tabla.substr(p, tabla.find('\n', p) - p);
        ++vistas;
        // The year starts with "20", so finding these two characters at the heading's offset shows
        // that the date is aligned with it.
        EXPECT_TRUE(fila.substr(columna, 2) == "20") << fila;
        // The flag marks FE101 (a message), PV9001 (no channel) and the out-of-range ones.
        const bool marcada = fila.front() == '!';
        // FE92 and FE93 are flagged too, for their missing customer and branch. The blank after
        // the number ends it, so a longer number with the same start would not match.
        const bool esperada =
            fila.find("FE101") != std::string::npos || fila.find("PV9001") != std::string::npos ||
            fila.find("FE92 ") != std::string::npos || fila.find("FE93 ") != std::string::npos ||
            fila.find("fuera del rango") != std::string::npos;
        EXPECT_EQ(marcada, esperada) << fila;
    }
    // Without this count the loop would also pass on a table with no invoice lines.
    EXPECT_EQ(vistas, r.facturas.size());
    EXPECT_NE(tabla.find("Rechazada, \"NIT\" inv\u00e1lido"), std::string::npos);

    const std::string csv =
        pendientes::escribir_informe(r, pendientes::Formato::csv, FormatoRegional{});
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Aviso,Factura,Fecha,Cliente,Total,Canal o motivo,Diario,Fecha mensaje,\u00daltimo "
              "mensaje");
    const std::size_t fe101 = csv.find("!,FE101,");
    ASSERT_NE(fe101, std::string::npos) << csv;
    const std::string fila = csv.substr(fe101, csv.find("\r\n", fe101) - fe101);
    // The total has a decimal point and no thousands separator. The empty cell after the channel
    // is the journal column. The message has a comma and quotes, so it is enclosed in quotes and
    // its own are doubled.
    EXPECT_NE(fila.find(",825357.36,FACTURA1,,2026/12/16 09:00:00,\"FE101: Rechazada, "
                        "\"\"NIT\"\" inv\u00e1lido\""),
              std::string::npos)
        << fila;
    // The summary by channel follows in the same file as a second table with its own heading, set
    // apart by one empty line.
    EXPECT_NE(csv.find("\r\n\r\nCanal,Pendientes,Enviadas hoy,"), std::string::npos);
}

// A cell that a spreadsheet would compute is shown as text; numbers and plain texts stay as they
// are.
TEST(CeldaCsv, FormulasAreShownNotComputed) {
    // A text that starts with =, +, -, @ or a tab gets an apostrophe in front, unless the whole of
    // it is a number: "-150.25" stays, while "-" alone does not count as one. The apostrophe is
    // added before the quoting, so in the HYPERLINK case it stands inside the outer quotes.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"Ferreter\u00eda La Espa\u00f1ola", "Ferreter\u00eda La Espa\u00f1ola"},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+57 300", "'+57 300"},
        {"-cmd", "'-cmd"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"-150.25", "-150.25"},
        {"825357.36", "825357.36"},
        {"-", "'-"},
        {"a,b", "\"a,b\""},
        {"", ""},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(pendientes::celda_csv(texto), esperado) << texto;
    }
}

// Where each prefix's numbering stands, from rows made here; today is 2026-12-16.
TEST(Autorizaciones, NumbersAndDaysLeftAndWhatIsFlagged) {
    const Fecha hoy{2026, 12, 16};
    // All rows get prefix FE, so a case with two rows describes two ranges of the same numbering.
    const auto fila = [](const char* numero, std::optional<long long> ini,
                         std::optional<long long> fin, std::optional<Fecha> vence) {
        return pendientes::FilaAutorizacion{"FE", numero, ini, fin, vence, {}};
    };
    // 380 days after today: 365 to 2027-12-16 and 15 more to the end of the month.
    const Fecha lejos{2027, 12, 31};
    struct Caso {
        const char* que;
        std::vector<pendientes::FilaAutorizacion> filas;
        std::optional<long long> ultimo;
        std::string numero;
        std::optional<long long> quedan;
        std::optional<long long> dias;
        std::vector<Problema> problemas;
    };
    // Numbers left are the end minus the last one used, 5000 - 101 = 4899, or the whole range when
    // none is used, and never below 0. The alarm needs less than 10 % of the range: 50 of 1000
    // raises it, 100 does not. For days the limit is 30, so 29 raises it. An exhausted range
    // reports only that, and a range without a start gives neither numbers nor days.
    const Caso casos[] = {
        {"plenty left", {fila("A", 1, 5000, lejos)}, 101, "A", 4899, 380, {}},
        {"before the first number", {fila("A", 1, 5000, lejos)}, std::nullopt, "A", 5000, 380, {}},
        {"under 10 %", {fila("A", 1, 1000, lejos)}, 950, "A", 50, 380, {Problema::pocos_numeros}},
        {"exactly 10 %", {fila("A", 1, 1000, lejos)}, 900, "A", 100, 380, {}},
        {"all used", {fila("A", 1, 1000, lejos)}, 1000, "A", 0, 380, {Problema::agotada}},
        {"past the end", {fila("A", 1, 1000, lejos)}, 1200, "A", 0, 380, {Problema::agotada}},
        {"29 days",
         {fila("A", 1, 5000, Fecha{2027, 1, 14})},
         1,
         "A",
         4999,
         29,
         {Problema::pocos_dias}},
        {"30 days", {fila("A", 1, 5000, Fecha{2027, 1, 15})}, 1, "A", 4999, 30, {}},
        {"expired",
         {fila("A", 1, 5000, Fecha{2026, 12, 1})},
         1,
         "A",
         4999,
         -15,
         {Problema::vencida}},
        {"no expiry",
         {fila("A", 1, 5000, std::nullopt)},
         1,
         "A",
         4999,
         std::nullopt,
         {Problema::sin_vencimiento}},
        {"range not numbers",
         {fila("A", std::nullopt, 5000, lejos)},
         1,
         "A",
         std::nullopt,
         std::nullopt,
         {Problema::rango_incompleto}},
        // The numbering goes on in the next range: the first one's end is no alarm.
        {"with a successor",
         {fila("A", 1, 1000, Fecha{2026, 12, 20}), fila("B", 1001, 2000, lejos)},
         990,
         "A",
         10,
         4,
         {}},
        {"in the successor",
         {fila("A", 1, 999, lejos), fila("B", 1000, 1999, lejos)},
         1001,
         "B",
         998,
         380,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const pendientes::TablaAutorizaciones tabla(c.filas);
        // The last number used is given by prefix, and it chooses the range to report: 1001 lies
        // in B (1000 to 1999), which leaves 1999 - 1001 = 998.
        const std::vector<EstadoAutorizacion> r =
            pendientes::estado_autorizaciones(tabla, {{"FE", c.ultimo}}, hoy);
        // One state for each prefix, even where it has two ranges.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].numero, c.numero);
        EXPECT_EQ(r[0].quedan, c.quedan);
        EXPECT_EQ(r[0].dias, c.dias);
        EXPECT_EQ(r[0].problemas, c.problemas);
    }
    const pendientes::TablaAutorizaciones vacia({});
    // A prefix that is in use but has no authorization row is still reported, with that as its
    // only problem.
    EXPECT_EQ(pendientes::estado_autorizaciones(vacia, {{"XX", 5}}, hoy).at(0).problemas,
              std::vector<Problema>{Problema::sin_autorizacion});
}

}  // namespace
}  // namespace fe
