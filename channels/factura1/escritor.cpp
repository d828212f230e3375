#include "channels/factura1/escritor.h"

#include <stdexcept>

namespace fe::factura1 {

Escritor::Escritor(const std::filesystem::path& archivo) : ruta_(archivo), archivo_(archivo) {
    if (!archivo_.abierto()) {
        throw std::runtime_error("No se pudo crear el archivo " + archivo.string());
    }
    contenido_.reserve(16 * 1024);
}

Escritor::~Escritor() {
    archivo_.escribir_y_cerrar(contenido_);
}

void Escritor::texto(std::string_view t) {
    contenido_ += t;
}

void Escritor::linea(std::string_view t) {
    contenido_ += t;
    contenido_ += "\r\n";
}

void Escritor::elemento(std::string_view apertura, std::string_view valor,
                        std::string_view cierre) {
    contenido_ += apertura;
    contenido_ += valor;
    contenido_ += cierre;
    contenido_ += "\r\n";
}

void Escritor::cerrar() {
    if (!archivo_.escribir_y_cerrar(contenido_)) {
        throw std::runtime_error("No se pudo escribir el archivo " + ruta_.string());
    }
}

}  // namespace fe::factura1
