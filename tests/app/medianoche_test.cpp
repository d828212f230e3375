// The program left running across midnight, with its clock moved by the test: the window wired
// as the program wires it, against fixture databases, with recording channels. The first run
// after midnight must take both the invoice dated the new day and the one written a few seconds
// before midnight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>
#include <sstream>

#include "app/aplicacion.h"
#include "services/db/conexion.h"
#include "tests/run/canal_grabador.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"

namespace fe {
namespace {

// The program's clock, moved by the test.
class RelojMovible : public Reloj {
public:
    FechaHora momento;
    FechaHora ahora() const override { return momento; }
};

FechaHora en(int anio, int mes, int dia, int hora, int minuto, int segundo) {
    return FechaHora{Fecha{anio, mes, dia}, Hora{hora, minuto, segundo, 0}};
}

class MedianocheTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::crear_bases(dir.ruta());
        prueba::escribir_archivo(dir / "erp/SERVIDORES.cfg", dir.ruta().string() + "\r\n");
        // Only FE invoices count here: FE101 of the 16th and FE102 of the 17th are pending; FE103
        // is written at 23:59:50 of the 16th (fecha_factura).
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2001-01-01'");
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2026-12-16' WHERE FACT_ID = 1");
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2026-12-17' WHERE FACT_ID = 2");
    }

    void registrar(const std::map<std::string, std::string>& ajustes = {}) {
        registro = std::make_unique<prueba::RegistroPrueba>(dir / "registro.ini",
                                                            (dir / "erp").string(), ajustes);
    }

    // A statement on the company database through a connection of its own, as the ERP would.
    void base(const std::string& sql) {
        db::Conexion otra;
        prueba::compania_como_sysdba(otra, dir.ruta());
        otra.ejecutar(sql);
    }

    void escribir_fe103() {
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2026-12-16' WHERE FACT_ID = 3");
    }

    bool abrir(std::vector<std::string> posicionales = {}) {
        Argumentos argumentos;
        argumentos.posicionales = std::move(posicionales);
        app = std::make_unique<Aplicacion>(argumentos, canales.canales(), reloj, errores);
        app->ventana().show();
        return QTest::qWaitForWindowActive(&app->ventana());
    }

    std::vector<std::string> desatendido() const {
        return {dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1"};
    }

    // One tick of the repetition timer; the invoices that its run handed to a channel.
    std::set<std::string> tic() {
        canales.entregas.clear();
        auto* repeticion = app->ventana().findChild<QTimer*>(QStringLiteral("repeticion"));
        EXPECT_NE(repeticion, nullptr);
        if (repeticion != nullptr) {
            QMetaObject::invokeMethod(repeticion, "timeout");
        }
        return entregadas();
    }

    std::set<std::string> entregadas() const {
        std::set<std::string> r;
        for (const auto& e : canales.entregas) {
            r.insert(e.fila.pref_pre + e.fila.fact_numero);
        }
        return r;
    }

    // Both pickers, "yyyy-MM-dd..yyyy-MM-dd".
    std::string fechas() {
        auto* ini = app->ventana().findChild<QDateEdit*>(QStringLiteral("EFecIni"));
        auto* fin = app->ventana().findChild<QDateEdit*>(QStringLiteral("EFecfin"));
        return (ini->date().toString(Qt::ISODate) + ".." + fin->date().toString(Qt::ISODate))
            .toStdString();
    }

    prueba::CarpetaTemporal dir{"fe-medianoche"};
    std::unique_ptr<prueba::RegistroPrueba> registro;
    RelojMovible reloj;
    std::ostringstream errores;
    prueba::CanalesGrabadores canales;
    std::unique_ptr<Aplicacion> app;
};

TEST_F(MedianocheTest, UnattendedTheFirstRunAfterMidnightTakesTheNewDayAndTheLastMinutes) {
    struct Caso {
        const char* dias;  // DiasPendientes; empty: not set
        std::set<std::string> antes;
        std::set<std::string> despues;
        const char* fechas_despues;
    };
    const Caso casos[] = {
        {"", {"FE101"}, {"FE101", "FE102", "FE103"}, "2026-12-16..2026-12-17"},
        {"1", {"FE101"}, {"FE101", "FE102", "FE103"}, "2026-12-16..2026-12-17"},
        // Today only, as chosen: what was written before midnight waits for a person.
        {"0", {"FE101"}, {"FE102"}, "2026-12-17..2026-12-17"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("DiasPendientes=") + c.dias);
        registrar(*c.dias != '\0' ? std::map<std::string, std::string>{{"DiasPendientes", c.dias}}
                                  : std::map<std::string, std::string>{});
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2001-01-01' WHERE FACT_ID = 3");
        canales.entregas.clear();
        reloj.momento = en(2026, 12, 16, 23, 59, 25);
        ASSERT_TRUE(abrir(desatendido()));
        EXPECT_EQ(entregadas(), c.antes);

        reloj.momento = en(2026, 12, 16, 23, 59, 50);
        escribir_fe103();
        reloj.momento = en(2026, 12, 17, 0, 0, 25);
        EXPECT_EQ(tic(), c.despues);
        // The pickers show what the run took.
        EXPECT_EQ(fechas(), c.fechas_despues);

        // The next day goes on the same way, with nobody there.
        reloj.momento = en(2026, 12, 18, 0, 0, 25);
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2026-12-18' WHERE FACT_ID = 4");
        EXPECT_TRUE(tic().count("FE104") == 1);
        base("UPDATE FACTURAS SET FACT_FECHA = DATE '2001-01-01' WHERE FACT_ID = 4");
        EXPECT_FALSE(app->ventana().hubo_error()) << errores.str();
        app.reset();
    }
}

// A program started every morning just after midnight finds what was written at 23:59:50.
TEST_F(MedianocheTest, UnattendedAStartJustAfterMidnightTakesTheInvoiceOfTheLastSeconds) {
    registrar();
    escribir_fe103();
    reloj.momento = en(2026, 12, 17, 0, 0, 10);
    ASSERT_TRUE(abrir(desatendido()));
    EXPECT_EQ(entregadas(), (std::set<std::string>{"FE101", "FE102", "FE103"}));
    EXPECT_EQ(fechas(), "2026-12-16..2026-12-17");
}

TEST_F(MedianocheTest, InTheWindowUntouchedPickersFollowTheCalendarAndTouchedOnesHold) {
    registrar();
    reloj.momento = en(2026, 12, 16, 23, 59, 0);
    ASSERT_TRUE(abrir());
    auto* Tusua = app->ventana().findChild<QLineEdit*>(QStringLiteral("Tusua"));
    auto* TClave = app->ventana().findChild<QLineEdit*>(QStringLiteral("TClave"));
    auto* Cia = app->ventana().findChild<QLineEdit*>(QStringLiteral("Cia"));
    Tusua->setText("SYSDBA");
    TClave->setText("clave-prueba");
    Cia->setText("001");
    Cia->setFocus();
    QTest::keyClick(Cia, Qt::Key_Return);
    QTRY_VERIFY(app->servicios().conexiones.compania.conectada());
    EXPECT_EQ(fechas(), "2026-12-16..2026-12-16");

    // F2 at 23:59:25.
    reloj.momento = en(2026, 12, 16, 23, 59, 25);
    canales.entregas.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(entregadas(), (std::set<std::string>{"FE101"}));

    reloj.momento = en(2026, 12, 16, 23, 59, 50);
    escribir_fe103();

    // The first tick after midnight also covers the minutes before it.
    reloj.momento = en(2026, 12, 17, 0, 0, 25);
    EXPECT_EQ(tic(), (std::set<std::string>{"FE101", "FE102", "FE103"}));
    EXPECT_EQ(fechas(), "2026-12-16..2026-12-17");
    // Later ticks of the day: today only.
    reloj.momento = en(2026, 12, 17, 0, 1, 25);
    EXPECT_EQ(tic(), (std::set<std::string>{"FE102"}));
    EXPECT_EQ(fechas(), "2026-12-17..2026-12-17");

    // A date picked by hand holds, the other picker too, across the next midnight.
    auto* EFecIni = app->ventana().findChild<QDateEdit*>(QStringLiteral("EFecIni"));
    EFecIni->setFocus();
    EFecIni->setDate(QDate(2026, 12, 16));
    reloj.momento = en(2026, 12, 18, 0, 0, 25);
    base("UPDATE FACTURAS SET FACT_FECHA = DATE '2026-12-18' WHERE FACT_ID = 4");
    EXPECT_EQ(tic(), (std::set<std::string>{"FE101", "FE102", "FE103"}));
    EXPECT_EQ(fechas(), "2026-12-16..2026-12-17");

    // The next sign-in sets both to its day, and they follow the calendar again.
    Cia->setFocus();
    QTest::keyClick(Cia, Qt::Key_Return);
    QTRY_COMPARE(fechas(), std::string("2026-12-18..2026-12-18"));
    reloj.momento = en(2026, 12, 19, 0, 0, 5);
    EXPECT_EQ(tic(), (std::set<std::string>{"FE104"}));
    EXPECT_EQ(fechas(), "2026-12-18..2026-12-19");
    EXPECT_FALSE(app->ventana().hubo_error()) << errores.str();
}

}  // namespace
}  // namespace fe
