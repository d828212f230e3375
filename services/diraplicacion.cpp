#include "services/diraplicacion.h"

#include <optional>

#include "services/ajustes.h"
#include "services/registro.h"
#include "services/ui.h"

namespace fe {

std::string diraplicacion(Ui& ui) {
    // One read of the registry file answers both questions (key present, value present).
    const std::optional<ClaveRegistro> clave = leer_clave(kClaveErp);
    if (!clave) {
        ui.message_box(
            "No se encontr\xF3 la Clave HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\"
            "Directorio");
        return "";
    }
    return clave->valor("Directorio").value_or("");
}

}  // namespace fe
