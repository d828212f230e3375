/*
 * Splits one reading of the system clock into a local date and time.
 */
#include "services/reloj.h"

#include <chrono>
#include <ctime>

namespace fe {

FechaHora Reloj::ahora() const {
    using namespace std::chrono;
    const auto instante = system_clock::now();
    const std::time_t t = system_clock::to_time_t(instante);
    std::tm local{};
    localtime_r(&t, &local);
    const auto micros = duration_cast<microseconds>(instante.time_since_epoch()).count() % 1000000;
    FechaHora r;
    r.fecha = Fecha{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    // micros is 0 to 999999, so the last field counts ten-thousandths of a second: 123456 gives
    // 1234.
    r.hora = Hora{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(micros / 100)};
    return r;
}

}  // namespace fe
