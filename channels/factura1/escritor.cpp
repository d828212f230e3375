#include "channels/factura1/escritor.h"

#include <stdexcept>

#include "services/archivos.h"

namespace fe::factura1 {

Escritor::Escritor(const std::filesystem::path& archivo) : archivo_(archivo) {
    f_ = crear_archivo(archivo);
    if (f_ == nullptr) {
        throw std::runtime_error("No se pudo crear el archivo " + archivo.string());
    }
}

Escritor::~Escritor() {
    if (f_ != nullptr) {
        std::fclose(f_);
    }
}

void Escritor::texto(std::string_view t) {
    if (!t.empty() && std::fwrite(t.data(), 1, t.size(), f_) != t.size()) {
        error_ = true;
    }
}

void Escritor::linea(std::string_view t) {
    texto(t);
    texto("\r\n");
}

void Escritor::elemento(std::string_view apertura, std::string_view valor,
                        std::string_view cierre) {
    texto(apertura);
    texto(valor);
    texto(cierre);
    texto("\r\n");
}

void Escritor::cerrar() {
    const bool cerrado = std::fclose(f_) == 0;
    f_ = nullptr;
    if (error_ || !cerrado) {
        throw std::runtime_error("No se pudo escribir el archivo " + archivo_.string());
    }
}

}  // namespace fe::factura1
