// Writes a picture of the window, signed in to the fixture company, to the PNG file named on the
// command line. Run it under a real X server: xvfb-run -a fe_captura_ventana docs/ventana.png
#include <QtWidgets/qtestsupport_widgets.h>
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <iostream>

#include "app/aplicacion.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fe_captura_ventana FILE.png\n";
        return 2;
    }
    int qt_argc = 1;
    QApplication aplicacion(qt_argc, argv);

    fe::prueba::CarpetaTemporal dir("fe-captura");
    fe::prueba::crear_bases(dir.ruta());
    fe::prueba::escribir_archivo(dir / "erp/SERVIDORES.cfg", dir.ruta().string() + "\r\n");
    fe::prueba::RegistroPrueba registro(dir / "registro.ini", (dir / "erp").string());

    fe::Aplicacion programa(fe::Argumentos{}, fe::Canales{});
    fe::VentanaEnvio& ventana = programa.ventana();
    ventana.show();
    ventana.activateWindow();
    if (!QTest::qWaitForWindowExposed(&ventana)) {
        std::cerr << "the window was not shown\n";
        return 1;
    }
    ventana.findChild<QLineEdit*>("Tusua")->setText("SYSDBA");
    ventana.findChild<QLineEdit*>("TClave")->setText("clave");
    auto* cia = ventana.findChild<QLineEdit*>("Cia");
    cia->setText("001");
    cia->setFocus();
    QTest::keyClick(cia, Qt::Key_Return);  // signs in, as a user does
    auto* boton = ventana.findChild<QWidget*>("SpeedButton3");
    if (!QTest::qWaitFor([boton] { return boton->isEnabled(); }, 20000)) {
        std::cerr << "the sign-in did not end\n";
        return 1;
    }
    QTest::qWait(300);  // let the X server show the last paint

    const QPixmap imagen = ventana.screen()->grabWindow(ventana.winId());
    if (!imagen.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
