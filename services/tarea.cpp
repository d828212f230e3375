#include "services/tarea.h"

namespace fe {
namespace {

// The frame of a task nobody awaits: it starts at once and frees itself at its end.
struct Lanzada {
    struct promise_type {
        Lanzada get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
};

Lanzada correr(Tarea<> tarea, std::function<void(std::exception_ptr)> al_terminar) {
    std::exception_ptr error;
    try {
        co_await tarea;
    } catch (...) {
        error = std::current_exception();
    }
    al_terminar(error);
}

}  // namespace

void lanzar(Tarea<> tarea, std::function<void(std::exception_ptr)> al_terminar) {
    correr(std::move(tarea), std::move(al_terminar));
}

}  // namespace fe
