// The loop of waits: a descriptor's readiness, deadlines in their order, a wake-up from another
// thread, and callbacks that change the registrations of the turn under way.
#include "services/bucle_esperas.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace fe {
namespace {

using namespace std::chrono_literals;
using Reloj = BucleEsperas::Reloj;

class Tubo {
public:
    Tubo() { EXPECT_EQ(::pipe(fd_), 0); }
    ~Tubo() {
        ::close(fd_[0]);
        ::close(fd_[1]);
    }
    Tubo(const Tubo&) = delete;
    Tubo& operator=(const Tubo&) = delete;
    int lectura() const { return fd_[0]; }
    void escribir() const { ASSERT_EQ(::write(fd_[1], "x", 1), 1); }

private:
    int fd_[2] = {-1, -1};
};

TEST(BucleEsperas, AReadyDescriptorIsServedAndAnIdleOneIsNot) {
    BucleEsperas bucle;
    Tubo listo;
    Tubo quieto;
    std::vector<std::string> servidos;
    bucle.vigilar(listo.lectura(), POLLIN, [&](short ev) {
        EXPECT_NE(ev & POLLIN, 0);
        servidos.push_back("listo");
    });
    bucle.vigilar(quieto.lectura(), POLLIN, [&](short) { servidos.push_back("quieto"); });
    listo.escribir();

    const auto inicio = Reloj::now();
    bucle.girar(5s);
    EXPECT_LT(Reloj::now() - inicio, 1s);
    EXPECT_EQ(servidos, std::vector<std::string>{"listo"});

    bucle.dejar(listo.lectura());
    bucle.girar(10ms);
    EXPECT_EQ(servidos.size(), 1u);
    EXPECT_EQ(bucle.vigilados(), 1u);
}

TEST(BucleEsperas, DeadlinesComeInTheirOrderAndACancelledOneNever) {
    BucleEsperas bucle;
    std::vector<int> vencidos;
    const auto ahora = Reloj::now();
    bucle.plazo(ahora + 40ms, [&] { vencidos.push_back(2); });
    bucle.plazo(ahora + 10ms, [&] { vencidos.push_back(1); });
    const auto cancelado = bucle.plazo(ahora + 20ms, [&] { vencidos.push_back(99); });
    bucle.cancelar(cancelado);

    // The turn waits for the nearest deadline, not for the whole espera_max.
    const auto inicio = Reloj::now();
    while (vencidos.size() < 2) {
        bucle.girar(5s);
    }
    EXPECT_LT(Reloj::now() - inicio, 1s);
    EXPECT_EQ(vencidos, (std::vector<int>{1, 2}));
    EXPECT_EQ(bucle.plazos(), 0u);
}

TEST(BucleEsperas, AnotherThreadEndsTheWait) {
    BucleEsperas bucle;
    std::thread otro([&] {
        std::this_thread::sleep_for(50ms);
        bucle.despertar();
    });
    const auto inicio = Reloj::now();
    bucle.girar(10s);
    EXPECT_LT(Reloj::now() - inicio, 5s);
    otro.join();
}

// A callback may drop or replace the registrations of the same turn: a descriptor replaced before
// its turn is not served with its old callback, and its new one serves it from the next turn.
TEST(BucleEsperas, ACallbackMayReplaceARegistrationOfItsTurn) {
    BucleEsperas bucle;
    Tubo a;
    Tubo b;
    std::vector<std::string> servidos;
    bucle.vigilar(a.lectura(), POLLIN, [&](short) {
        char c = 0;
        ASSERT_EQ(::read(a.lectura(), &c, 1), 1);
        servidos.push_back("a");
        bucle.vigilar(b.lectura(), POLLIN, [&](short) { servidos.push_back("b nuevo"); });
    });
    bucle.vigilar(b.lectura(), POLLIN, [&](short) { servidos.push_back("b viejo"); });
    a.escribir();
    b.escribir();

    bucle.girar(1s);
    // b may have been served before a replaced it, never after.
    ASSERT_FALSE(servidos.empty());
    EXPECT_EQ(servidos.back(), "a");
    const std::size_t primera_vuelta = servidos.size();
    bucle.girar(1s);
    ASSERT_EQ(servidos.size(), primera_vuelta + 1);
    EXPECT_EQ(servidos.back(), "b nuevo");
}

}  // namespace
}  // namespace fe
