#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "channels/comun/escritor_lineas.h"
#include "services/archivos.h"

namespace fe::factura1 {

// The document file: every element is one line of fixed opening text, value and closing text,
// ended by CR LF. The text is gathered in memory and written at the end in one go; the document is
// encoded from that same text, so the file is not read back.
class Escritor {
public:
    // Creates the file, or truncates it when it exists. Throws when it cannot be created.
    explicit Escritor(const std::filesystem::path& archivo);
    // A document left unfinished (an error ended it) is written as far as it got.
    ~Escritor();
    Escritor(const Escritor&) = delete;
    Escritor& operator=(const Escritor&) = delete;

    // A whole line: the text and CR LF.
    void linea(std::string_view texto) { lineas_.linea(texto); }
    // One element on one line: opening text, value, closing text, CR LF.
    void elemento(std::string_view apertura, std::string_view valor, std::string_view cierre) {
        lineas_.linea(apertura, valor, cierre);
    }
    // Text without ending the line (an element whose value spreads over several lines).
    void texto(std::string_view texto) { lineas_.texto(texto); }

    // Writes the text and closes the file. Throws when a write failed.
    void cerrar();
    // Every byte of the document, as the file holds it.
    const std::string& contenido() const { return lineas_.contenido(); }

private:
    std::filesystem::path ruta_;
    ArchivoNuevo archivo_;
    EscritorLineas lineas_{EscritorLineas::Modo::archivo};
};

}  // namespace fe::factura1
