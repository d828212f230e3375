// The registry file: the installation folder's key and the program's own key, with a few of
// their values looked up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "services/registro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    for (const std::string_view clave :
         {"HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024",
          "HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE"}) {
        const std::optional<fe::ClaveRegistro> leida = fe::leer_clave_de(texto, clave);
        if (leida) {
            (void)leida->valor("Directorio");
            (void)leida->valor("SeparadorMiles");
        }
    }
    return 0;
}
