// Tasks: a value and an exception reach the one that awaits, a started task runs until its first
// wait and is resumed from a turn of the loop, and several wait at once on one thread.
#include "services/tarea.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/bucle_esperas.h"
#include "services/turno.h"

namespace fe {
namespace {

using namespace std::chrono_literals;

// A wait that the loop ends after a while.
struct Pausa {
    BucleEsperas& bucle;
    std::chrono::milliseconds cuanto;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        bucle.plazo(BucleEsperas::Reloj::now() + cuanto, [h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

Tarea<int> doble(BucleEsperas& bucle, int n) {
    co_await Pausa{bucle, 5ms};
    co_return n * 2;
}

Tarea<int> falla(BucleEsperas& bucle) {
    co_await Pausa{bucle, 1ms};
    throw std::runtime_error("sin respuesta");
}

Tarea<> sumar(BucleEsperas& bucle, std::vector<std::string>& registro, int n) {
    registro.push_back("empieza " + std::to_string(n));
    const int a = co_await doble(bucle, n);
    registro.push_back("doble " + std::to_string(a));
    try {
        co_await falla(bucle);
    } catch (const std::runtime_error& e) {
        registro.push_back(e.what());
    }
}

TEST(Tarea, ValuesAndExceptionsReachTheOneThatAwaits) {
    BucleEsperas bucle;
    std::vector<std::string> registro;
    bool terminada = false;
    lanzar(sumar(bucle, registro, 21), [&](std::exception_ptr e) {
        EXPECT_FALSE(e);
        terminada = true;
    });
    // It ran up to its first wait at once.
    EXPECT_EQ(registro, std::vector<std::string>{"empieza 21"});
    while (!terminada) {
        bucle.girar(1s);
    }
    EXPECT_EQ(registro, (std::vector<std::string>{"empieza 21", "doble 42", "sin respuesta"}));
}

TEST(Tarea, AnExceptionNobodyCatchesReachesTheEnd) {
    BucleEsperas bucle;
    std::string error;
    bool terminada = false;
    lanzar([](BucleEsperas& b) -> Tarea<> { co_await falla(b); }(bucle),
           [&](std::exception_ptr e) {
               try {
                   std::rethrow_exception(e);
               } catch (const std::runtime_error& x) {
                   error = x.what();
               }
               terminada = true;
           });
    while (!terminada) {
        bucle.girar(1s);
    }
    EXPECT_EQ(error, "sin respuesta");
}

// Ten tasks that each wait 100 ms take about 100 ms together, on one thread.
TEST(Tarea, SeveralWaitAtOnce) {
    BucleEsperas bucle;
    int terminadas = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        lanzar(
            [](BucleEsperas& b) -> Tarea<> {
                co_await Pausa{b, 100ms};
            }(bucle),
            [&](std::exception_ptr) { ++terminadas; });
    }
    while (terminadas < 10) {
        bucle.girar(1s);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 600ms);
}

// Tasks that must not overlap take their turn in the order they asked, and one that waits for
// its turn holds up nobody else.
TEST(Turno, OneAtATimeInTheOrderAsked) {
    BucleEsperas bucle;
    Turno turno(bucle);
    std::vector<std::string> registro;
    int terminadas = 0;
    auto trabajo = [](BucleEsperas& b, Turno& t, std::vector<std::string>& r,
                      std::string nombre) -> Tarea<> {
        const Turno::Tenencia tenencia = co_await t.tomar();
        r.push_back(nombre + " empieza");
        co_await Pausa{b, 20ms};
        r.push_back(nombre + " termina");
    };
    for (const char* nombre : {"a", "b", "c"}) {
        lanzar(trabajo(bucle, turno, registro, nombre), [&](std::exception_ptr) { ++terminadas; });
    }
    lanzar(
        [](BucleEsperas& b, std::vector<std::string>& r) -> Tarea<> {
            co_await Pausa{b, 1ms};
            r.push_back("otra");
        }(bucle, registro),
        [&](std::exception_ptr) {});
    while (terminadas < 3) {
        bucle.girar(1s);
    }
    EXPECT_EQ(registro, (std::vector<std::string>{"a empieza", "otra", "a termina", "b empieza",
                                                  "b termina", "c empieza", "c termina"}));
    EXPECT_FALSE(turno.ocupado());
}

}  // namespace
}  // namespace fe
