#include "app/programa.h"

#include <QApplication>
#include <QMetaObject>
#include <iostream>

#include "app/aplicacion.h"
#include "app/clave_servicio.h"
#include "app/informe_pendientes.h"
#include "app/linea_comandos.h"
#include "app/plataforma.h"
#include "app/senales.h"
#include "run/resumen.h"

namespace fe {

int programa(int argc, char** argv) {
    // First of all, before the database client or Qt start threads of their own.
    VigilanteSenales::bloquear();

    Argumentos argumentos = leer_argumentos(argc, argv);
    if (!argumentos.opcion_desconocida.empty()) {
        std::cerr << "envio-fe: opci\u00f3n desconocida: " << argumentos.opcion_desconocida
                  << "\n\n"
                  << texto_ayuda();
        return 2;
    }
    if (!argumentos.valor_invalido.empty()) {
        std::cerr << "envio-fe: valor no v\u00e1lido: " << argumentos.valor_invalido
                  << " (tabla o csv)\n";
        return 2;
    }
    if (argumentos.ayuda) {
        std::cout << texto_ayuda();
        return 0;
    }
    if (argumentos.version) {
        std::cout << "envio-fe " FE_VERSION "\n";
        return 0;
    }
    try {
        completar_clave(argumentos);
    } catch (const ErrorClave& e) {
        std::cerr << "envio-fe: error: " << e.what() << "\n";
        return kSalidaError;
    }
    if (argumentos.pendientes) {
        // No window, no Qt: it runs where there is no display. It writes nothing that a stop
        // could leave half done, so Ctrl+C ends it as usual.
        VigilanteSenales::desbloquear();
        return informe_pendientes(argumentos);
    }

    elegir_plataforma();
    silenciar_avisos_qt();
    // Qt sees only the program name: it would take positional parameters such as "-reverse"
    // (a password, say) for its own options and remove them.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication aplicacion(qt_argc, qt_argv);
    QApplication::setApplicationName(QStringLiteral("envio-fe"));
    QApplication::setApplicationVersion(QStringLiteral(FE_VERSION));

    Aplicacion programa(argumentos);
    // The invoice in hand is finished and the window closed, which ends the program, once the
    // run (if one is going) has returned.
    VigilanteSenales vigilante([&programa](int) {
        programa.envio().pedir_parada();
        QMetaObject::invokeMethod(
            &programa.ventana(), [&programa] { programa.ventana().close(); }, Qt::QueuedConnection);
    });
    programa.ventana().show();
    programa.ventana().activateWindow();
    const int estado = QApplication::exec();
    if (!argumentos.una_vez) {
        return estado;
    }
    if (programa.ventana().hubo_envio()) {
        std::cout << linea_resumen(programa.envio().resumen()) << std::endl;
    }
    if (programa.ventana().hubo_error()) {
        return kSalidaError;
    }
    if (!programa.envio().resumen().sin_fallos()) {
        return kSalidaPendientes;
    }
    return estado;
}

}  // namespace fe
