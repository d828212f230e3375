// The real window under QT_QPA_PLATFORM=offscreen, wired as the program wires it, against fixture
// databases, with recording channels.
#include <gtest/gtest.h>

#include <QtWidgets/qtestsupport_widgets.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <memory>
#include <sstream>

#include "app/aplicacion.h"
#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "services/rutas.h"
#include "tests/run/canal_grabador.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"

namespace fe {
namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::crear_bases(dir.ruta());
        prueba::escribir_archivo(dir / "erp/SERVIDORES.cfg",
                                 dir.ruta().string() + "\r\nsrv2:/otra\r\n");
        registro =
            std::make_unique<prueba::RegistroPrueba>(dir / "registro.ini", (dir / "erp").string());
    }

    // True once the window is active; the unattended start has then run.
    bool abrir(std::vector<std::string> posicionales = {}) {
        Argumentos argumentos;
        argumentos.posicionales = std::move(posicionales);
        app = std::make_unique<Aplicacion>(argumentos, canales.canales(), errores);
        ventana().show();
        return QTest::qWaitForWindowActive(&ventana());
    }

    VentanaEnvio& ventana() { return app->ventana(); }

    template <class T>
    T* control(const char* nombre) {
        T* c = ventana().findChild<T*>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    // A key as the user presses it: to the control that has the focus.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco != nullptr ? foco : &ventana(), k, m);
    }

    std::string foco() const {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName().toStdString() : "";
    }

    std::map<std::string, std::string> canal_por_factura() const {
        std::map<std::string, std::string> r;
        for (const auto& e : canales.entregas) {
            r[e.fila.pref_pre + e.fila.fact_numero] = e.canal;
        }
        return r;
    }

    std::vector<std::string> argumentos_desatendidos(const std::string& compania,
                                                     const std::string& sucursal) const {
        return {dir.ruta().string(), "SYSDBA", "clave-prueba", compania, sucursal};
    }

    prueba::CarpetaTemporal dir{"fe-ventana"};
    std::unique_ptr<prueba::RegistroPrueba> registro;
    std::ostringstream errores;
    prueba::CanalesGrabadores canales;
    std::unique_ptr<Aplicacion> app;
};

TEST_F(VentanaTest, ShowsTheFormWithItsControlsTextsAndTimer) {
    ASSERT_TRUE(abrir());
    EXPECT_EQ(ventana().objectName(), "fremesa");
    EXPECT_EQ(ventana().windowTitle(), u("Envio facturas electrónicas"));
    EXPECT_EQ(ventana().frameGeometry().size(), QSize(432, 344));
    EXPECT_EQ(ventana().palette().color(QPalette::Window), QColor(217, 232, 237));
    EXPECT_EQ(ventana().font().family(), "MS Sans Serif");
    EXPECT_EQ(ventana().font().pointSize(), 8);

    const std::pair<const char*, const char*> etiquetas[] = {
        {"Label5", "Servidor : "},
        {"Label8", "Usuario : "},
        {"Label9", "Clave : "},
        {"Label6", "Compañía:"},
        {"Label4", "Fechas:"},
        {"Label12", "Agencia:"},
        {"Label2",
         "Este programa envia las facturas electrónicas sin CUFE del rango de fechas "
         "indicado al webservice del proveedor tecnológico"},
        {"Panel5", "Generando informe. espere un momento..."},
    };
    for (const auto& [nombre, texto] : etiquetas) {
        EXPECT_EQ(control<QLabel>(nombre)->text(), u(texto)) << nombre;
    }
    EXPECT_EQ(control<QGroupBox>("GroupBox1")->title(), u("Origen:"));
    EXPECT_EQ(control<QGroupBox>("GroupBox2")->title(), u("Parámetros "));
    EXPECT_EQ(control<QToolButton>("SpeedButton3")->text(), u("F2: Imprimir"));
    EXPECT_EQ(control<QToolButton>("SpeedButton2")->text(), u("Esc: Cancelar"));
    EXPECT_TRUE(control<QLabel>("Label2")->wordWrap());
    EXPECT_EQ(control<QLabel>("Label7")->font().family(), "Arial Narrow");
    EXPECT_EQ(control<QWidget>("Panel2")->height(), 57);
    EXPECT_EQ(control<QWidget>("GroupBox1")->height(), 105);
    EXPECT_EQ(control<QWidget>("Panel1")->height(), 52);

    auto* Panel5 = control<QLabel>("Panel5");
    EXPECT_FALSE(Panel5->isVisible());
    EXPECT_EQ(Panel5->size(), QSize(337, 41));
    EXPECT_EQ(Panel5->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(control<QToolButton>("SpeedButton3")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("TClave")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(control<QComboBox>("Servidor")->isEditable());
    EXPECT_EQ(control<QComboBox>("CboAgencia")->maxVisibleItems(), 4);

    // The server list of the installation, first entry chosen.
    auto* Servidor = control<QComboBox>("Servidor");
    ASSERT_EQ(Servidor->count(), 2);
    EXPECT_EQ(Servidor->itemText(0).toStdString(), dir.ruta().string());
    EXPECT_EQ(Servidor->itemText(1), "srv2:/otra");
    EXPECT_EQ(Servidor->currentIndex(), 0);
    EXPECT_EQ(ventana().sesion().agencia, "0");

    auto* repeticion = control<QTimer>("repeticion");
    EXPECT_TRUE(repeticion->isActive());
    EXPECT_EQ(repeticion->interval(), 60000);
    EXPECT_TRUE(errores.str().empty()) << errores.str();
}

TEST_F(VentanaTest, WithoutADisplayBoxesGoToStandardErrorAndTheOpenDialogIsCancelled) {
    ASSERT_TRUE(abrir());
    ventana().message_box("Atenci\xF3n: factura FE101");
    ventana().error_box("No se encontr\xF3 la configuraci\xF3n X");
    EXPECT_EQ(ventana().open_pdf_dialog(), std::nullopt);
    ventana().set_status("Factura rechazada");
    ventana().show_progress("Enviando factura FE101 ...");

    EXPECT_EQ(errores.str(),
              "envio-fe: Atención: factura FE101\n"
              "envio-fe: error: No se encontró la configuración X\n");
    EXPECT_EQ(control<QLabel>("Label7")->text(), "Factura rechazada");
    EXPECT_TRUE(control<QLabel>("Panel5")->isVisible());
    EXPECT_EQ(control<QLabel>("Panel5")->text(), "Enviando factura FE101 ...");
    ventana().hide_progress();
    EXPECT_FALSE(control<QLabel>("Panel5")->isVisible());
}

TEST_F(VentanaTest, TabAndEnterMoveTheFocusInTheFormsOrder) {
    ASSERT_TRUE(abrir());
    const std::vector<std::string> orden = {"Tusua",   "TClave",     "Cia",     "EFecIni",
                                            "EFecfin", "CboAgencia", "Servidor"};
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
        control<QWidget>("Servidor")->setFocus();
        std::vector<std::string> recorrido;
        for (std::size_t i = 0; i < orden.size(); ++i) {
            tecla(k);
            recorrido.push_back(foco());
        }
        EXPECT_EQ(recorrido, orden) << "key " << k;
    }
    // Without user, password and company, leaving Cia signs in to nothing.
    QApplication::processEvents();
    EXPECT_FALSE(app->servicios().conexiones.general.conectada());
}

TEST_F(VentanaTest, F2AndEscActOnlyWithoutShiftCtrlOrAlt) {
    const Qt::KeyboardModifiers modificadores[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                   Qt::ControlModifier, Qt::AltModifier};
    for (Qt::KeyboardModifiers m : modificadores) {
        SCOPED_TRACE(static_cast<int>(m));
        const bool actua = m == Qt::NoModifier;

        // F2 before any sign-in starts a run even though SpeedButton3 is disabled: it fails at its
        // first database access and leaves the timer off.
        errores.str("");
        ASSERT_TRUE(abrir());
        control<QWidget>("Tusua")->setFocus();
        tecla(Qt::Key_F2, m);
        EXPECT_EQ(control<QTimer>("repeticion")->isActive(), !actua);
        EXPECT_EQ(app->servicios().avisos.en_envio(), actua);
        EXPECT_EQ(errores.str().find("envio-fe: error: ") == 0, actua) << errores.str();

        tecla(Qt::Key_Escape, m);
        EXPECT_EQ(ventana().isVisible(), !actua);
        app.reset();
    }
}

TEST_F(VentanaTest, EnterInCiaMovesToEFecIniAndSignsIn) {
    ASSERT_TRUE(abrir());
    control<QLineEdit>("Tusua")->setText("SYSDBA");
    control<QLineEdit>("TClave")->setText("clave-prueba");
    control<QLineEdit>("Cia")->setText("001");
    control<QWidget>("Cia")->setFocus();

    tecla(Qt::Key_Return);

    EXPECT_EQ(foco(), "EFecIni");
    auto* SpeedButton3 = control<QToolButton>("SpeedButton3");
    QTRY_VERIFY(SpeedButton3->isEnabled());
    EXPECT_EQ(foco(), "EFecIni");
    EXPECT_TRUE(app->servicios().conexiones.compania.conectada());
    EXPECT_EQ(ventana().sesion().nombre_compania, "Comercializadora Andina del Caf\xE9 S.A.S.");
    EXPECT_EQ(ventana().sesion().nit_compania, "900555123");
    auto* CboAgencia = control<QComboBox>("CboAgencia");
    ASSERT_EQ(CboAgencia->count(), 3);
    EXPECT_EQ(CboAgencia->itemText(0), "Todas");
    EXPECT_EQ(CboAgencia->itemText(1), u("Principal Bogotá"));
    EXPECT_EQ(CboAgencia->itemText(2), u("Sucursal Medellín"));
    EXPECT_EQ(CboAgencia->currentIndex(), 0);
    EXPECT_EQ(control<QDateEdit>("EFecIni")->date(), QDate::currentDate());
    EXPECT_EQ(control<QDateEdit>("EFecfin")->date(), QDate::currentDate());
    EXPECT_FALSE(control<QWidget>("Panel5")->isVisible());

    // Choosing a branch sets agencia to its id.
    CboAgencia->setFocus();
    tecla(Qt::Key_Down);
    EXPECT_EQ(ventana().sesion().agencia, "1");
    EXPECT_TRUE(errores.str().empty()) << errores.str();
}

TEST_F(VentanaTest, ATimerTickBeforeAnySignInFailsAndLeavesTheTimerOff) {
    const std::filesystem::path log = carpeta_programa() / "ERRORESREMESA.TXT";
    std::error_code ec;
    const auto antes = std::filesystem::file_size(log, ec);
    ASSERT_TRUE(abrir());
    auto* repeticion = control<QTimer>("repeticion");
    repeticion->setInterval(10);

    QTRY_VERIFY(!repeticion->isActive());

    EXPECT_TRUE(app->servicios().avisos.en_envio());
    EXPECT_EQ(errores.str().find("envio-fe: error: "), 0u) << errores.str();
    EXPECT_TRUE(canales.entregas.empty());
    // Without a display, the run's error box is also kept in the run's error log.
    EXPECT_GT(std::filesystem::file_size(log), ec ? 0 : antes);
}

// What the repeat timer does for the user: after a run started with F2 it ticks again and each
// tick sends what is still pending.
TEST_F(VentanaTest, AfterARunTheTimerRepeatsIt) {
    ASSERT_TRUE(abrir());
    control<QLineEdit>("Tusua")->setText("SYSDBA");
    control<QLineEdit>("TClave")->setText("clave-prueba");
    control<QLineEdit>("Cia")->setText("001");
    control<QWidget>("Cia")->setFocus();
    tecla(Qt::Key_Return);
    QTRY_VERIFY(control<QToolButton>("SpeedButton3")->isEnabled());

    tecla(Qt::Key_F2);
    const std::size_t primera = canales.entregas.size();
    ASSERT_GT(primera, 0u);  // the fixture's invoices of today
    auto* repeticion = control<QTimer>("repeticion");
    EXPECT_TRUE(repeticion->isActive());

    // The recording channels store no code: the invoices stay pending and the next runs, started
    // by the timer alone, send them again.
    repeticion->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(canales.entregas.size() >= 3 * primera, 10000);
    EXPECT_TRUE(repeticion->isActive());
    EXPECT_FALSE(ventana().hubo_error());
    EXPECT_TRUE(errores.str().empty()) << errores.str();
}

TEST_F(VentanaTest, TheUnattendedStartSignsInAndSendsTodaysInvoices) {
    ASSERT_TRUE(abrir(argumentos_desatendidos("001", "2")));

    auto* Servidor = control<QComboBox>("Servidor");
    ASSERT_EQ(Servidor->count(), 1);
    EXPECT_EQ(Servidor->currentText().toStdString(), dir.ruta().string());
    EXPECT_EQ(control<QLineEdit>("Tusua")->text(), "SYSDBA");
    EXPECT_EQ(control<QLineEdit>("Cia")->text(), "001");
    EXPECT_EQ(ventana().sesion().agencia, "2");
    EXPECT_EQ(ventana().sesion().usuario_actual, "SYSDBA");
    EXPECT_TRUE(control<QToolButton>("SpeedButton3")->isEnabled());
    // The fixture's pending invoices of today and yesterday (DiasPendientes 1), each to the
    // channel its authorization names.
    EXPECT_EQ(canal_por_factura(), (std::map<std::string, std::string>{{"FE101", "FACTURA1"},
                                                                       {"FE102", "FACTURA1"},
                                                                       {"FE103", "FACTURA1"},
                                                                       {"HK501", "HKA"},
                                                                       {"HK0001001", "HKA"},
                                                                       {"DP2001", "DISPAPELES"},
                                                                       {"DP0000007", "DISPAPELES"},
                                                                       {"PL3001", "PLEMSI"},
                                                                       {"PL3002", "PLEMSI"}}));
    // The pickers show the range the run took.
    EXPECT_EQ(control<QDateEdit>("EFecIni")->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(control<QDateEdit>("EFecfin")->date(), QDate::currentDate());
    EXPECT_FALSE(control<QWidget>("Panel5")->isVisible());
    EXPECT_TRUE(control<QTimer>("repeticion")->isActive());
    EXPECT_TRUE(ventana().isVisible());
    EXPECT_FALSE(ventana().hubo_error());
    EXPECT_TRUE(errores.str().empty()) << errores.str();

    // A later activation does not sign in and send again.
    ventana().hide();
    ventana().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    EXPECT_EQ(canales.entregas.size(), 9u);
}

TEST_F(VentanaTest, WithTheFifthParameterEmptyTheOthersAreIgnored) {
    ASSERT_TRUE(abrir(argumentos_desatendidos("001", "")));

    EXPECT_EQ(control<QComboBox>("Servidor")->count(), 2);
    EXPECT_TRUE(control<QLineEdit>("Tusua")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("Cia")->text().isEmpty());
    EXPECT_FALSE(control<QToolButton>("SpeedButton3")->isEnabled());
    EXPECT_FALSE(app->servicios().conexiones.general.conectada());
    EXPECT_FALSE(app->servicios().avisos.en_envio());
    EXPECT_TRUE(canales.entregas.empty());
}

TEST_F(VentanaTest, AnUnattendedSignInThatFailsStartsNoRun) {
    ASSERT_TRUE(abrir(argumentos_desatendidos("009", "1")));

    EXPECT_NE(errores.str().find("009"), std::string::npos) << errores.str();
    EXPECT_TRUE(ventana().hubo_error());
    EXPECT_FALSE(app->servicios().avisos.en_envio());
    EXPECT_TRUE(canales.entregas.empty());
    EXPECT_TRUE(control<QTimer>("repeticion")->isActive());
    EXPECT_TRUE(control<QWidget>("Panel5")->isVisible());
}

// Started unattended, nobody is there to start a run by hand: the timer goes on after a run that
// an error ended, and its next tick signs in again when the connection was lost.
TEST_F(VentanaTest, UnattendedTheTimerGoesOnAfterALostConnectionAndTheNextTickSignsInAgain) {
    int llamadas = 0;
    canales.factura1.accion = [&](ContextoCanal& c) {
        if (llamadas++ > 0) {
            return;
        }
        // The database drops the program's connections (a server restart would), and the
        // channel's next query finds it out.
        db::Conexion otra;
        prueba::compania_como_sysdba(otra, dir.ruta());
        otra.ejecutar("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        otra.desconectar();
        db::ResultSet r;
        r.abrir(c.servicios.conexiones.compania, "SELECT 1 FROM RDB$DATABASE");
    };
    ASSERT_TRUE(abrir(argumentos_desatendidos("001", "1")));

    // The run ended at its first FACTURA1 invoice, with the error box.
    EXPECT_TRUE(ventana().hubo_error());
    EXPECT_EQ(errores.str().find("envio-fe: error: "), 0u) << errores.str();
    EXPECT_EQ(llamadas, 1);
    auto* repeticion = control<QTimer>("repeticion");
    EXPECT_TRUE(repeticion->isActive());

    repeticion->setInterval(10);
    const std::size_t antes = canales.entregas.size();
    // The next run reaches every invoice of the day again, FE101 and FE102 included.
    QTRY_VERIFY_WITH_TIMEOUT(canales.entregas.size() >= antes + 9, 10000);
    EXPECT_GE(llamadas, 3);
    EXPECT_TRUE(app->servicios().conexiones.compania.conectada());
    EXPECT_TRUE(repeticion->isActive());
}

// F2 starts a run; during it the user closes the window with Esc, or turns to another window.
// The same F2, handed on to the window's parents once the run has ended, must not find the
// window without a focus control and start a second run.
TEST_F(VentanaTest, TheF2ThatStartedARunStartsNoOtherWhenTheRunEnds) {
    for (const bool con_esc : {true, false}) {
        SCOPED_TRACE(con_esc ? "Esc" : "another window");
        canales.entregas.clear();
        ASSERT_TRUE(abrir(argumentos_desatendidos("001", "1")));
        ASSERT_EQ(canales.entregas.size(), 9u);  // the unattended run

        QWidget otra;
        bool hecho = false;
        canales.factura1.accion = [&](ContextoCanal&) {
            if (hecho) {
                return;
            }
            hecho = true;
            if (con_esc) {
                tecla(Qt::Key_Escape);
            } else {
                otra.show();
                otra.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&otra));
            }
        };
        control<QWidget>("EFecIni")->setFocus();
        tecla(Qt::Key_F2);
        QTest::qWait(50);

        EXPECT_TRUE(hecho);
        EXPECT_EQ(canales.entregas.size(), 18u);  // the unattended run and the F2 run only
        EXPECT_EQ(ventana().isVisible(), !con_esc);
        canales.factura1.accion = nullptr;
        app.reset();
    }
}

TEST_F(VentanaTest, NothingStartsInsideARunAndACloseWaitsForItsEnd) {
    bool visible_durante = false;
    canales.factura1.accion = [&](ContextoCanal&) {
        // The user presses F2 and the button, a sign-in is asked for with another company, the
        // timer ticks, and the window is asked to close, all while the run lets the loop run.
        tecla(Qt::Key_F2);
        control<QToolButton>("SpeedButton3")->click();
        control<QLineEdit>("Cia")->setText("009");
        control<QWidget>("Cia")->setFocus();
        control<QWidget>("Tusua")->setFocus();
        control<QTimer>("repeticion")->start(0);
        tecla(Qt::Key_Escape);
        ventana().process_messages();
        visible_durante = ventana().isVisible();
    };

    // The close request is carried out at the end of the unattended run, which runs inside the
    // first activation.
    Argumentos argumentos;
    argumentos.posicionales = argumentos_desatendidos("001", "1");
    app = std::make_unique<Aplicacion>(argumentos, canales.canales(), errores);
    ventana().show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ventana().isVisible(); }));

    EXPECT_TRUE(visible_durante);
    EXPECT_EQ(canales.factura1.mayor_dentro, 1);
    EXPECT_EQ(canales.entregas.size(), 9u);  // the run went on to its end
    EXPECT_FALSE(ventana().isVisible());     // then the window closed
    EXPECT_TRUE(app->servicios().conexiones.compania.conectada());
    EXPECT_EQ(ventana().sesion().nit_compania, "900555123");
    QApplication::processEvents();
    EXPECT_TRUE(errores.str().empty()) << errores.str();
}

}  // namespace
}  // namespace fe
