#include "app/programa.h"

#include <QApplication>
#include <iostream>

#include "app/aplicacion.h"
#include "app/linea_comandos.h"
#include "app/plataforma.h"

namespace fe {

int programa(int argc, char** argv) {
    const Argumentos argumentos = leer_argumentos(argc, argv);
    if (!argumentos.opcion_desconocida.empty()) {
        std::cerr << "envio-fe: opci\u00f3n desconocida: " << argumentos.opcion_desconocida
                  << "\n\n"
                  << texto_ayuda();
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
    programa.fremesa().show();
    programa.fremesa().activateWindow();
    const int estado = QApplication::exec();
    if (argumentos.una_vez && programa.fremesa().hubo_error()) {
        return 1;
    }
    return estado;
}

}  // namespace fe
