/*
 * Creates the document file at once, so a bad path fails early, and writes the gathered text on
 * closing.
 */
#include "channels/factura1/escritor.h"

#include <stdexcept>

namespace fe::factura1 {

Escritor::Escritor(const std::filesystem::path& archivo) : ruta_(archivo), archivo_(archivo) {
    if (!archivo_.abierto()) {
        throw std::runtime_error("No se pudo crear el archivo " + archivo.string());
    }
}

Escritor::~Escritor() {
    // The result is ignored because a destructor must not throw.
    archivo_.escribir_y_cerrar(lineas_.contenido());
}

void Escritor::cerrar() {
    if (!archivo_.escribir_y_cerrar(lineas_.contenido())) {
        throw std::runtime_error("No se pudo escribir el archivo " + ruta_.string());
    }
}

}  // namespace fe::factura1
