#pragma once

#include <time.h>

namespace fe {

// A file's time in nanoseconds.
inline long long nanos(const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// The wall clock, taken before a file or folder is read.
inline long long nanos_ahora() {
    struct timespec ahora {};
    ::clock_gettime(CLOCK_REALTIME, &ahora);
    return nanos(ahora);
}

// Whether what was read of a file or folder, read after `antes_de_leer`, may be kept and trusted
// while its times stay as `cambio`: a change within the same tick of the file system's clock as an
// earlier one leaves the times as they were, so only what changed well before the read is kept.
inline bool se_puede_guardar(long long cambio, long long antes_de_leer) {
    constexpr long long kReciente = 50'000'000;  // ns, well over a clock tick
    return cambio < antes_de_leer - kReciente;
}

}  // namespace fe
