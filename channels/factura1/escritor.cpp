#include "channels/factura1/escritor.h"

#include <stdexcept>

#include "services/archivos.h"

namespace fe::factura1 {

Escritor::Escritor(const std::filesystem::path& archivo) : archivo_(archivo) {
    f_ = crear_archivo(archivo);
    if (f_ == nullptr) {
        throw std::runtime_error("No se pudo crear el archivo " + archivo.string());
    }
    contenido_.reserve(16 * 1024);
}

Escritor::~Escritor() {
    if (f_ != nullptr) {
        volcar();
    }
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

bool Escritor::volcar() {
    const bool escrito =
        std::fwrite(contenido_.data(), 1, contenido_.size(), f_) == contenido_.size();
    const bool cerrado = std::fclose(f_) == 0;
    f_ = nullptr;
    return escrito && cerrado;
}

void Escritor::cerrar() {
    if (!volcar()) {
        throw std::runtime_error("No se pudo escribir el archivo " + archivo_.string());
    }
}

}  // namespace fe::factura1
