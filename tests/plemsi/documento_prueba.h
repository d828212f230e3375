#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/plemsi/documento.h"
#include "services/text/codigo.h"
#include "tests/support/documento_canal_prueba.h"
#include "tests/support/lineas_documento.h"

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

// The shared document fixture with the PLEMSI invoices on fixed dates (PL 3001 on 2025-03-14, due
// 30 days later; PL 3002 on 2025-03-13, due the same day).
class DocumentoPrueba : public fe::prueba::DocumentoCanalPrueba {
protected:
    explicit DocumentoPrueba(Ajustes ajustes = {})
        : DocumentoCanalPrueba("fe-plemsi-doc", std::make_unique<Reloj>(), std::move(ajustes)) {
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-04-13' "
            "WHERE FACT_ID = 50;"
            "UPDATE FACTURAS SET FACT_FECHA = '2025-03-13', FACT_VENCE = '2025-03-13' "
            "WHERE FACT_ID = 51;");
    }

    // Builds the document of one invoice as the channel does.
    DocumentoPlemsi construir(const std::string& fact_id) {
        ContextoCanal c = contexto(FilaSeleccion{fact_id, "PL", "", Monto::desde_entero(1)});
        return construir_documento(c);
    }
};

}  // namespace fe::plemsi::prueba
