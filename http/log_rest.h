#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/reloj.h"
#include "services/text/regional.h"

namespace fe {

struct RespuestaHttp;

// What the events of a request add to the request-log entry `log_rest` (text in WIN1252).

// CR LF, "Headers:" and the header lines as one comma text.
void agregar_cabeceras_log(std::string& log_rest, const std::vector<std::string>& lineas);
// CR LF and a message of the client.
void agregar_mensaje_log(std::string& log_rest, const std::string& texto);
// The most of an answer an entry keeps: 64 KiB.
inline constexpr std::size_t kMaximoRespuestaLog = std::size_t{64} * 1024;

// The answer (UTF-8) as the entry keeps it: in WIN1252, whole when it has up to
// kMaximoRespuestaLog bytes; a longer one is cut there (before a UTF-8 sequence that would not fit
// whole) and followed by CR LF and "<Respuesta cortada: se omitieron N de M bytes>". A provider's
// answer may be as large as the client takes (about 100 MB); the log keeps what a reader needs.
void agregar_respuesta_log(std::string& log_rest, std::string_view respuesta);

// The end of the request: "Request failed: Error: " and the cause, the status and its phrase when
// the error's low 16 bits are not 0;
// otherwise "Request done, StatusCode " and the status, then the answer text, or for an answer
// whose content type names no text "<Non-textual content received: " type ">" (a 401 answer is
// always shown). The answer is turned from UTF-8 into WIN1252 for the log; of a longer answer
// the entry keeps the first kMaximoRespuestaLog bytes and then a line
// "<Respuesta cortada: se omitieron N de M bytes>".
void agregar_fin_log(std::string& log_rest, const RespuestaHttp& respuesta);

// Appends the entry, its credentials masked, to instalacion "\Facturacion\LOGREST.TXT": the date,
// ",", the time, ",", the text and CR LF. Nothing is written when the folder does not exist; the
// caller is not told.
void agregar_log_rest(const std::string& instalacion, std::string_view log_rest,
                      const FormatoRegional& regional, const Reloj& reloj);

}  // namespace fe
