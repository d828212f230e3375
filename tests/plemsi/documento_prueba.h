#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/plemsi/documento.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/lineas_documento.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::plemsi::prueba {

using fe::prueba::en_win1252;
using fe::prueba::lineas_de;

// The document as JSON, parsed from the UTF-8 text that goes on the wire; fails the test when it
// does not parse.
inline nlohmann::json json_de(const std::string& documento) {
    auto j = nlohmann::json::parse(win1252_a_utf8(documento), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON:\n" << win1252_a_utf8(documento);
    return j;
}

// Compares line by line, so that a failure names the first line that differs.
inline void comparar_lineas(const std::string& documento,
                            const std::vector<std::string>& esperadas) {
    const std::vector<std::string> reales = lineas_de(documento);
    const std::vector<std::string> esperado = en_win1252(esperadas);
    for (std::size_t i = 0; i < std::min(reales.size(), esperado.size()); ++i) {
        ASSERT_EQ(win1252_a_utf8(reales[i]), win1252_a_utf8(esperado[i])) << "line " << i + 1;
    }
    ASSERT_EQ(reales.size(), esperado.size());
}

// A fresh copy of the fixture databases with the PLEMSI invoices on fixed dates (PL 3001 on
// 2025-03-14, due 30 days later; PL 3002 on 2025-03-13, due the same day), and the services
// signed in to company 001 on the first build, so that a test can change rows with isql before.
class DocumentoPrueba : public ::testing::Test {
protected:
    explicit DocumentoPrueba(Ajustes ajustes = {})
        : instalacion_(dir_ / "erp"),
          registro_(dir_ / "registro.ini", instalacion_.string()),
          servicios_(ui_, std::move(ajustes), reloj_) {
        fe::prueba::crear_bases(dir_.ruta());
        fe::prueba::identidad_compania(sesion_);
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-04-13' "
            "WHERE FACT_ID = 50;"
            "UPDATE FACTURAS SET FACT_FECHA = '2025-03-13', FACT_VENCE = '2025-03-13' "
            "WHERE FACT_ID = 51;");
    }

    // Changes rows of the company database (before the first build).
    void sql(const std::string& texto) {
        ASSERT_FALSE(servicios_.conexiones.compania.conectada())
            << "rows are changed before connecting";
        fe::prueba::ejecutar_isql(fe::prueba::ruta_compania(dir_.ruta()), texto);
    }

    // Builds the document of one invoice as the channel does.
    DocumentoPlemsi construir(const std::string& fact_id) {
        if (!servicios_.conexiones.compania.conectada()) {
            fe::prueba::abrir_compania(servicios_, dir_.ruta());
        }
        fila_ = FilaSeleccion{fact_id, "PL", "", Monto::desde_entero(1)};
        ContextoCanal contexto{fila_, autorizacion_, sesion_, servicios_, consulta_};
        return construir_documento(contexto);
    }

    fe::prueba::CarpetaTemporal dir_{"fe-plemsi-doc"};
    std::filesystem::path instalacion_;
    fe::prueba::RegistroPrueba registro_;
    Reloj reloj_;
    fe::prueba::UiGrabadora ui_;
    fe::prueba::ServiciosPrueba servicios_;
    DatosSesion sesion_;
    FilaSeleccion fila_;
    Autorizacion autorizacion_;
    db::ResultSet consulta_;
};

}  // namespace fe::plemsi::prueba
