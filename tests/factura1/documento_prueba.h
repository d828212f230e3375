#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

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

// A fresh copy of the fixture databases, an installation folder with its "Facturacion" folder,
// and the services signed in to company 001 (connected on the first build, so that a test can
// change rows with isql before).
class DocumentoPrueba : public ::testing::Test {
protected:
    DocumentoPrueba()
        : instalacion_(dir_ / "erp"),
          registro_(dir_ / "registro.ini", instalacion_.string()),
          servicios_(ui_, Ajustes{}, reloj_) {
        fe::prueba::crear_bases(dir_.ruta());
        std::filesystem::create_directories(instalacion_ / "Facturacion");
        fe::prueba::identidad_compania(sesion_);
        // Fixed dates, so that the expected documents are literal texts.
        sql("UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-04-13', "
            "FACT_FECINI = '2025-02-12', FACT_FECFIN = '2025-03-14' WHERE FACT_ID = 1;"
            "UPDATE FACTURAS SET FACT_FECHA = '2025-03-14', FACT_VENCE = '2025-03-14' "
            "WHERE FACT_ID IN (2, 4, 5);");
    }

    // Changes rows of the company database (before the first build).
    void sql(const std::string& texto) {
        ASSERT_FALSE(servicios_.conexiones.compania.conectada())
            << "rows are changed before connecting";
        fe::prueba::ejecutar_isql(fe::prueba::ruta_compania(dir_.ruta()), texto);
    }

    void conectar() {
        if (!servicios_.conexiones.compania.conectada()) {
            fe::prueba::abrir_compania(servicios_, dir_.ruta());
        }
    }

    // Builds the document of one invoice as the channel would.
    DocumentoFactura1 construir(const std::string& fact_id,
                                Monto fact_trm = Monto::desde_entero(1)) {
        conectar();
        fila_ = FilaSeleccion{fact_id, "", "", fact_trm};
        ContextoCanal contexto{fila_, autorizacion_, sesion_, servicios_, consulta_};
        return construir_documento(contexto);
    }

    std::filesystem::path carpeta_documentos() const { return instalacion_ / "Facturacion"; }

    fe::prueba::CarpetaTemporal dir_;
    std::filesystem::path instalacion_;
    fe::prueba::RegistroPrueba registro_;
    RelojDocumento reloj_;
    fe::prueba::UiGrabadora ui_;
    fe::prueba::ServiciosPrueba servicios_;
    DatosSesion sesion_;
    FilaSeleccion fila_;
    Autorizacion autorizacion_;
    db::ResultSet consulta_;
};

}  // namespace fe::factura1::prueba
