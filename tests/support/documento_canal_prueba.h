#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "channels/canal.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::prueba {

// What the document tests of the REST channels share: a fresh copy of the fixture databases, an
// installation folder "erp" named by a registry file, the services of company 001 with its
// identity in the session's data, and an invoice's context as the run hands it to a channel. The
// company is signed in by conectar(), so that a test can change rows with isql before.
class DocumentoCanalPrueba : public ::testing::Test {
protected:
    explicit DocumentoCanalPrueba(const std::string& carpeta,
                                  std::unique_ptr<Reloj> reloj = std::make_unique<Reloj>(),
                                  Ajustes ajustes = {})
        : dir_(carpeta),
          instalacion_(dir_ / "erp"),
          registro_(dir_ / "registro.ini", instalacion_.string()),
          reloj_(std::move(reloj)),
          servicios_(ui_, std::move(ajustes), *reloj_) {
        crear_bases(dir_.ruta());
        identidad_compania(sesion_);
    }

    // Changes rows of the company database with isql (before the company is signed in).
    void sql(const std::string& texto) {
        ASSERT_FALSE(servicios_.conexiones.compania.conectada())
            << "rows are changed before connecting";
        ejecutar_isql(ruta_compania(dir_.ruta()), texto);
    }

    void conectar() {
        if (!servicios_.conexiones.compania.conectada()) {
            abrir_compania(servicios_, dir_.ruta());
        }
    }

    // The context of one invoice as the run hands it to a channel, the company signed in.
    ContextoCanal contexto(FilaSeleccion fila) {
        conectar();
        fila_ = std::move(fila);
        return ContextoCanal{fila_, autorizacion_, sesion_, servicios_, consulta_};
    }

    CarpetaTemporal dir_;
    std::filesystem::path instalacion_;
    RegistroPrueba registro_;
    std::unique_ptr<Reloj> reloj_;
    UiGrabadora ui_;
    ServiciosPrueba servicios_;
    DatosSesion sesion_;
    FilaSeleccion fila_;
    Autorizacion autorizacion_;
    db::ResultSet consulta_;
};

}  // namespace fe::prueba
