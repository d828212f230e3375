#pragma once

#include <compare>
#include <cstdint>

namespace fe {

// Fixed-point amount: a signed count of ten-thousandths. Money, quantities and rates read from
// the database are held in this form so that sums are exact; floating point never touches them.
class Monto {
public:
    static constexpr std::int64_t kEscala = 10000;

    constexpr Monto() = default;
    static constexpr Monto desde_diezmilesimas(std::int64_t d) { return Monto(d); }
    static constexpr Monto desde_entero(std::int64_t n) { return Monto(n * kEscala); }
    // A scaled integer as the database delivers it (value * 10^scale), scale between -4 and 0.
    // Scales below -4 are rounded half away from zero to four decimals.
    static Monto desde_escalado(std::int64_t valor, int escala);
    // A floating-point column (FLOAT, DOUBLE PRECISION) rounded to four decimals.
    static Monto desde_doble(double valor);

    constexpr std::int64_t diezmilesimas() const { return d_; }
    constexpr bool es_cero() const { return d_ == 0; }

    constexpr Monto operator+(Monto o) const { return Monto(d_ + o.d_); }
    constexpr Monto operator-(Monto o) const { return Monto(d_ - o.d_); }
    constexpr Monto operator-() const { return Monto(-d_); }
    Monto& operator+=(Monto o) {
        d_ += o.d_;
        return *this;
    }
    Monto& operator-=(Monto o) {
        d_ -= o.d_;
        return *this;
    }
    // Product of two amounts rounded half away from zero to four decimals (exact in 128 bits).
    Monto operator*(Monto o) const;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=> as a 0 literal.
    constexpr auto operator<=>(const Monto&) const = default;

private:
    constexpr explicit Monto(std::int64_t d) : d_(d) {}
    std::int64_t d_ = 0;
};

// The real ratio a / b, kept exact as a fraction so that a pattern rounds it once, at the end.
// b must not be zero (callers check: a zero divisor is reported, never divided).
struct Cociente {
    Monto numerador;
    Monto denominador;
};

}  // namespace fe
