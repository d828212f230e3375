#include "app/canales_programa.h"

namespace fe {

Canales canales_programa() {
    return Canales{};
}

}  // namespace fe
