#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "services/text/codigo.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/documento_canal_prueba.h"

namespace fe::factura1::prueba {

using fe::prueba::decodificar_base64;

// The moment the tests send at: 2025-03-14 14:05:09.
class RelojDocumento : public Reloj {
public:
    FechaHora ahora() const override { return FechaHora{Fecha{2025, 3, 14}, Hora{14, 5, 9, 0}}; }
};

// One line of an expected document, written in UTF-8 in the test source. The document carries
// database texts in WIN1252, except the three values that it writes in UTF-8.
struct Linea {
    Linea(const char* t) : texto(t) {}  // NOLINT: lines are written as plain literals
    Linea(std::string t, bool u) : texto(std::move(t)), utf8(u) {}
    std::string texto;
    bool utf8 = false;
};
inline Linea en_utf8(const char* t) {
    return Linea(t, true);
}

// The bytes of the expected document: each line in its code page, ended by CR LF.
inline std::string documento(const std::vector<Linea>& lineas) {
    std::string r;
    for (const Linea& l : lineas) {
        r += l.utf8 ? l.texto : utf8_a_win1252(l.texto);
        r += "\r\n";
    }
    return r;
}

// The lines of a file split at CR LF (the last one, after the final CR LF, is dropped).
inline std::vector<std::string> lineas_de(const std::string& contenido) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    for (std::size_t fin; (fin = contenido.find("\r\n", inicio)) != std::string::npos;
         inicio = fin + 2) {
        r.push_back(contenido.substr(inicio, fin - inicio));
    }
    if (inicio < contenido.size()) {
        r.push_back(contenido.substr(inicio));
    }
    return r;
}

// The shared document fixture with the moment fixed, the FACTURA1 invoices on fixed dates and a
// "Facturacion" folder in the installation.
class DocumentoPrueba : public fe::prueba::DocumentoCanalPrueba {
protected:
    DocumentoPrueba() : DocumentoCanalPrueba("fe", std::make_unique<RelojDocumento>()) {
        std::filesystem::create_directories(instalacion_ / "Facturacion");
        // Fixed dates, so that the expected documents are literal texts.
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-04-13', "
            "FACT_FECINI = '2025-02-12', FACT_FECFIN = '2025-03-14' WHERE FACT_ID = 1;"
            "UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-03-14' "
            "WHERE FACT_ID IN (2, 4, 5);");
    }

    // Builds the document of one invoice as the channel would.
    DocumentoFactura1 construir(const std::string& fact_id,
                                Monto fact_trm = Monto::desde_entero(1)) {
        ContextoCanal c = contexto(FilaSeleccion{fact_id, "", "", fact_trm});
        return construir_documento(c);
    }

    std::filesystem::path carpeta_documentos() const { return instalacion_ / "Facturacion"; }
};

}  // namespace fe::factura1::prueba
