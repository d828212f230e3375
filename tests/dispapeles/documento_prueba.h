#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/comun/factura.h"
#include "channels/dispapeles/documento.h"
#include "services/text/codigo.h"
#include "tests/support/documento_canal_prueba.h"
#include "tests/support/lineas_documento.h"

namespace fe::dispapeles::prueba {

// The credentials of the fixture's DISPAPELES authorization.
inline constexpr const char* kToken = "dispapeles-token";
inline constexpr const char* kClave = "dispapeles-clave";

using fe::prueba::lineas_de;

// Expected lines written in UTF-8 in the test source, as the document holds them (WIN1252).
inline std::vector<std::string> win(const std::vector<std::string>& utf8) {
    return fe::prueba::en_win1252(utf8);
}

// The document as JSON, read as the provider reads the body (UTF-8); discarded when it does not
// parse.
inline nlohmann::json como_json(const std::string& documento) {
    return nlohmann::json::parse(win1252_a_utf8(documento), nullptr, false);
}

// The shared document fixture signed in at once, with the DISPAPELES invoices on fixed dates and
// the fixture's DISPAPELES credentials.
class DocumentoPrueba : public fe::prueba::DocumentoCanalPrueba {
protected:
    DocumentoPrueba() : DocumentoCanalPrueba("fe-dispapeles") {
        conectar();
        // Fixed dates, so that the expected documents are literal texts.
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-04-13' "
            "WHERE FACT_ID = 40");
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-13', FACT_VENCE = '2025-03-13' "
            "WHERE FACT_ID = 41");
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-12', FACT_VENCE = '2025-05-11' "
            "WHERE FACT_ID = 42");
        autorizacion_.AUTO_TOKENEMP = kToken;
        autorizacion_.AUTO_TOKENPSW = kClave;
        autorizacion_.AUTO_ARCHFE = "DISPAPELES";
    }

    // One statement of the test's own text (UTF-8) on the company database, whose texts are
    // WIN1252 (the company is signed in: this replaces the fixture's isql step).
    void sql(const std::string& texto) {
        servicios_.conexiones.compania.ejecutar(utf8_a_win1252(texto));
    }
    // Changes a configuration value and reloads the cache.
    void configurar(const std::string& categoria, const std::string& propiedad,
                    const std::string& valor) {
        servicios_.conexiones.compania.ejecutar(
            "UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = 'FACTURACION' AND "
            "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?",
            {db::texto(valor), db::texto(categoria), db::texto(propiedad)});
        servicios_.configuracion.cargar();
    }

    // Builds the document of one invoice as the channel would; fact_trm as the selection gives it.
    DocumentoDispapeles construir(const std::string& fact_id,
                                  Monto fact_trm = Monto::desde_entero(1)) {
        ContextoCanal c = contexto(FilaSeleccion{fact_id, "", "", fact_trm});
        return construir_documento(c);
    }
};

}  // namespace fe::dispapeles::prueba
