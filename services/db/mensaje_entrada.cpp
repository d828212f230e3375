/*
 * Builds a statement's input message in two passes over the parameters. The first asks tipo_de for
 * the type of each value and builds the metadata; the second takes the offsets from that metadata
 * and writes each null flag and, through escribir, each value into the buffer. tipo_de and
 * escribir must make the same choice for every alternative of Valor, because the second pass
 * writes into the space the first one declared.
 */
#include "services/db/mensaje_entrada.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "services/db/blob_fb.h"

namespace fe::db::fb {
namespace {

struct Tipo {
    unsigned tipo;
    unsigned longitud;
    int escala = 0;
    int subtipo = 0;
    unsigned charset = 0;
};

// Both passes ask this one test. If they disagreed, a blob id could land in a field declared as
// VARYING. A text of exactly kMaxVarchar bytes is still a VARYING.
bool texto_largo(const std::string& s) {
    return s.size() > kMaxVarchar;
}

Tipo tipo_de(const Valor& v) {
    return std::visit(
        [](const auto& x) -> Tipo {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Nulo>) {
                // A null has no type of its own, so it goes as a one-byte text whose contents do
                // not matter.
                return {SQL_VARYING, 1, 0, 0, kWin1252};
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (texto_largo(x)) {
                    return {SQL_BLOB, sizeof(ISC_QUAD), 0, isc_blob_text, kWin1252};
                }
                // An empty text is declared with length 1 but escribir stores length 0, so it
                // stays an empty text and not a null.
                return {SQL_VARYING, x.empty() ? 1u : static_cast<unsigned>(x.size()), 0, 0,
                        kWin1252};
            } else if constexpr (std::is_same_v<T, Escalado>) {
                // The scale travels in the metadata and escribir stores only the integer: {125000,
                // -4} goes as 125000 with scale -4, which is 12.5.
                return {SQL_INT64, sizeof(ISC_INT64), x.escala};
            } else if constexpr (std::is_same_v<T, double>) {
                return {SQL_DOUBLE, sizeof(double)};
            } else if constexpr (std::is_same_v<T, Fecha>) {
                return {SQL_TYPE_DATE, sizeof(ISC_DATE)};
            } else if constexpr (std::is_same_v<T, Hora>) {
                return {SQL_TYPE_TIME, sizeof(ISC_TIME)};
            } else if constexpr (std::is_same_v<T, FechaHora>) {
                return {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)};
            } else if constexpr (std::is_same_v<T, bool>) {
                return {SQL_BOOLEAN, sizeof(FB_BOOLEAN)};
            } else {
                // Bytes is what remains. An alternative added to Valor needs its own branch here
                // and in escribir, or it is declared as a blob.
                return {SQL_BLOB, sizeof(ISC_QUAD), 0, isc_blob_untyped};
            }
        },
        v);
}

template <typename T>
void poner(unsigned char* destino, const T& valor) {
    std::memcpy(destino, &valor, sizeof valor);
}

ISC_DATE codificar(const Fecha& f) {
    return util()->encodeDate(static_cast<unsigned>(f.anio), static_cast<unsigned>(f.mes),
                              static_cast<unsigned>(f.dia));
}

ISC_TIME codificar(const Hora& h) {
    return util()->encodeTime(static_cast<unsigned>(h.hora), static_cast<unsigned>(h.minuto),
                              static_cast<unsigned>(h.segundo),
                              static_cast<unsigned>(h.fracciones));
}

// poner copies sizeof its argument, so the casts below fix how many bytes are written; they must
// match the lengths in tipo_de.
void escribir(Contexto& c, const Valor& v, unsigned char* destino) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Nulo>) {
                // Only the null flag counts.
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (texto_largo(x)) {
                    poner(destino, crear_blob(c, x));
                } else {
                    poner(destino, static_cast<ISC_USHORT>(x.size()));
                    // A VARCHAR buffer is its length and its bytes: no terminating zero.
                    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
                    std::memcpy(destino + sizeof(ISC_USHORT), x.data(), x.size());
                }
            } else if constexpr (std::is_same_v<T, Escalado>) {
                poner(destino, static_cast<ISC_INT64>(x.valor));
            } else if constexpr (std::is_same_v<T, double>) {
                poner(destino, x);
            } else if constexpr (std::is_same_v<T, Fecha> || std::is_same_v<T, Hora>) {
                poner(destino, codificar(x));
            } else if constexpr (std::is_same_v<T, FechaHora>) {
                ISC_TIMESTAMP ts{codificar(x.fecha), codificar(x.hora)};
                poner(destino, ts);
            } else if constexpr (std::is_same_v<T, bool>) {
                poner(destino, static_cast<FB_BOOLEAN>(x ? FB_TRUE : FB_FALSE));
            } else {
                std::string_view bytes(reinterpret_cast<const char*>(x.datos.data()),
                                       x.datos.size());
                poner(destino, crear_blob(c, bytes));
            }
        },
        v);
}

}  // namespace

MensajeEntrada::MensajeEntrada(Contexto& c, const Parametros& parametros) {
    auto n = static_cast<unsigned>(parametros.size());
    Firebird::IMetadataBuilder* b = maestro()->getMetadataBuilder(&c.estado, n);
    try {
        for (unsigned i = 0; i < n; ++i) {
            Tipo t = tipo_de(parametros[i]);
            b->setType(&c.estado, i, t.tipo + 1);  // +1: nullable
            b->setLength(&c.estado, i, t.longitud);
            b->setScale(&c.estado, i, t.escala);
            b->setSubType(&c.estado, i, t.subtipo);
            b->setCharSet(&c.estado, i, t.charset);
        }
        metadatos_ = b->getMetadata(&c.estado);
    } catch (...) {
        // The builder is reference-counted and has no owner object, so both ways out release it.
        b->release();
        throw;
    }
    b->release();

    try {
        // The message length is known only once the metadata is complete; the buffer starts
        // zeroed, so a null's value bytes stay 0.
        datos_.assign(metadatos_->getMessageLength(&c.estado), 0);
        for (unsigned i = 0; i < n; ++i) {
            const Valor& v = parametros[i];
            ISC_SHORT nulo = std::holds_alternative<Nulo>(v) ? -1 : 0;
            poner(datos_.data() + metadatos_->getNullOffset(&c.estado, i), nulo);
            escribir(c, v, datos_.data() + metadatos_->getOffset(&c.estado, i));
        }
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the metadata is released
        // here.
        metadatos_->release();
        throw;
    }
}

MensajeEntrada::~MensajeEntrada() {
    if (metadatos_ != nullptr) {
        metadatos_->release();
    }
}

}  // namespace fe::db::fb
