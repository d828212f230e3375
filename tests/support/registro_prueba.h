#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace fe::prueba {

// Writes a registry file and points ORDAL_REGISTRO at it for the lifetime of the object.
// With instalacion empty, the ERP key is left out (the "key absent" case).
class RegistroPrueba {
public:
    RegistroPrueba(const std::filesystem::path& archivo, const std::string& instalacion,
                   const std::map<std::string, std::string>& ajustes = {});
    ~RegistroPrueba();
    RegistroPrueba(const RegistroPrueba&) = delete;
    RegistroPrueba& operator=(const RegistroPrueba&) = delete;

private:
    std::string anterior_;
    bool habia_anterior_ = false;
};

}  // namespace fe::prueba
