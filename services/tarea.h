#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace fe {

// A piece of work that may wait (for a provider's answer, for a helper process) without holding
// the thread: a coroutine that starts when it is awaited, runs on the thread that resumes it, and
// hands its value, or its exception, to the one that awaits it. What it waits for resumes it from
// a turn of the loop of waits, so that one thread can have several of them under way while the
// database stays on that thread.
template <class T = void>
class [[nodiscard]] Tarea {
    struct PromesaValor;
    struct PromesaVacia;

public:
    using promise_type = std::conditional_t<std::is_void_v<T>, PromesaVacia, PromesaValor>;

    Tarea(Tarea&& otra) noexcept : h_(std::exchange(otra.h_, {})) {}
    Tarea& operator=(Tarea&& otra) noexcept {
        if (this != &otra) {
            destruir();
            h_ = std::exchange(otra.h_, {});
        }
        return *this;
    }
    Tarea(const Tarea&) = delete;
    Tarea& operator=(const Tarea&) = delete;
    ~Tarea() { destruir(); }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> quien) noexcept {
        h_.promise().continuacion = quien;
        return h_;
    }
    T await_resume() {
        if (h_.promise().error) {
            std::rethrow_exception(h_.promise().error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*h_.promise().valor);
        }
    }

private:
    struct PromesaBase {
        std::coroutine_handle<> continuacion;
        std::exception_ptr error;

        Tarea get_return_object() {
            return Tarea(std::coroutine_handle<promise_type>::from_promise(
                static_cast<promise_type&>(*this)));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // At its end a task hands the thread straight to the one that awaited it.
        struct AlTerminar {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                const std::coroutine_handle<> siguiente = h.promise().continuacion;
                return siguiente ? siguiente : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        AlTerminar final_suspend() noexcept { return {}; }
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    struct PromesaValor : PromesaBase {
        std::optional<std::conditional_t<std::is_void_v<T>, int, T>> valor;
        template <class U>
        void return_value(U&& v) {
            valor.emplace(std::forward<U>(v));
        }
    };
    struct PromesaVacia : PromesaBase {
        void return_void() noexcept {}
    };

    explicit Tarea(std::coroutine_handle<promise_type> h) : h_(h) {}
    void destruir() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }

    std::coroutine_handle<promise_type> h_;
};

// Starts a task that nobody awaits: it runs at once until its first wait, and al_terminar gets
// its exception (null when it ended well) once it has ended. The task's frame is freed then.
void lanzar(Tarea<> tarea, std::function<void(std::exception_ptr)> al_terminar);

}  // namespace fe
