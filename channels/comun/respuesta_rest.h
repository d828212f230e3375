#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fe {

// A provider's answer to one request.
struct Respuesta {
    int estado = 0;     // the HTTP status, or a value that is neither 200 nor 201 (0, -1)
    std::string texto;  // the answer body turned from UTF-8 into the code page, so that key
                        // positions count characters
    std::string fallo;  // for a transfer that failed (no connection, certificate refused,
                        // time-out, answer too large, redirections): the client's text naming the
                        // cause; empty when an answer came
    bool aceptada() const { return estado == 200 || estado == 201; }
};

// The most of an answer a message quotes: 64 KiB, as the request log keeps.
inline constexpr std::size_t kMaximoCita = std::size_t{64} * 1024;

// An answer as a message quotes it: whole up to kMaximoCita characters; a longer one is cut there
// and followed by " <se omitieron N caracteres>", so that a huge answer neither floods the status
// line and the message log nor is copied whole on its way there.
std::string cita(std::string_view respuesta);

// What a message says, after the invoice's prefix and number and ": ", of an accepted answer
// that tells neither a code nor a refusal the channel can read: the invoice is reported, not
// passed over in silence, with the answer quoted as refusals quote it.
std::string sin_estado_del_proceso(std::string_view respuesta);

}  // namespace fe
