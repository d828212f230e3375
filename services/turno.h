#pragma once

#include <coroutine>
#include <deque>

#include "services/bucle_esperas.h"

namespace fe {

// One at a time among tasks of one thread: a task that must not overlap another one (two calls
// that write the same file) awaits its turn, and gets it when the one before ends, in the order
// they asked. Waiting holds no thread: the others go on meanwhile.
class Turno {
public:
    explicit Turno(BucleEsperas& bucle) : bucle_(bucle) {}
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;

    // The turn while it lives; the next one waiting gets it when this ends.
    class Tenencia {
    public:
        explicit Tenencia(Turno* turno) : turno_(turno) {}
        Tenencia(Tenencia&& otra) noexcept : turno_(otra.turno_) { otra.turno_ = nullptr; }
        Tenencia& operator=(Tenencia&&) = delete;
        Tenencia(const Tenencia&) = delete;
        Tenencia& operator=(const Tenencia&) = delete;
        ~Tenencia() {
            if (turno_ != nullptr) {
                turno_->soltar();
            }
        }

    private:
        Turno* turno_;
    };

    struct Espera {
        Turno& turno;
        bool await_ready() const noexcept { return !turno.ocupado_; }
        void await_suspend(std::coroutine_handle<> quien) { turno.esperando_.push_back(quien); }
        Tenencia await_resume() {
            turno.ocupado_ = true;
            return Tenencia(&turno);
        }
    };
    // `auto tenencia = co_await turno.tomar();`
    Espera tomar() { return Espera{*this}; }

    bool ocupado() const { return ocupado_; }

private:
    void soltar();

    BucleEsperas& bucle_;
    bool ocupado_ = false;
    std::deque<std::coroutine_handle<>> esperando_;
};

}  // namespace fe
