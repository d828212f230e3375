/*
 * Counts consecutive late calls: late, on time, late leaves 1, but three in a row freeze it until
 * reiniciar.
 */
#include "channels/comun/vigia_componente.h"

namespace fe {

void VigiaComponente::registrar(bool a_tiempo) {
    if (caido()) {
        return;  // settled for this run
    }
    seguidos_ = a_tiempo ? 0 : seguidos_ + 1;
}

bool VigiaComponente::nueva_caida() {
    if (!caido() || avisada_) {
        return false;
    }
    avisada_ = true;
    return true;
}

}  // namespace fe
