#include "services/turno.h"

namespace fe {

void Turno::soltar() {
    ocupado_ = false;
    if (esperando_.empty()) {
        return;
    }
    const std::coroutine_handle<> siguiente = esperando_.front();
    esperando_.pop_front();
    // Taken now, so that no task that asks meanwhile goes before it; it resumes from a turn of
    // the loop, never inside the one that let go.
    ocupado_ = true;
    bucle_.plazo(BucleEsperas::Reloj::now(), [this, siguiente] {
        ocupado_ = false;
        siguiente.resume();
    });
}

}  // namespace fe
