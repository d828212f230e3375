#pragma once

// The component's answer files: the invoice's result file and the answer to an attachment.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fe::hka {

// The fields of the first result line that accepts the invoice, after the replacement of blanks
// and full stops.
struct LineaAceptada {
    std::string codigo;      // field 1: "200" or "201"
    std::string cufe;        // field 3
    std::string fecha_dian;  // field 4, its first 19 characters
    std::string campo10;     // field 10: base name of the graphic representation
};

struct LecturaResultado {
    std::optional<LineaAceptada> aceptada;
    // The last line read (the matching one, or the file's last), after the replacement; empty
    // when the file has no line.
    std::string ultima_linea;
};

// Reads the component's result file line by line (a line ends with LF or CR LF; text after the
// last line end is a line too). Every blank and full stop of a line becomes "_", then the line is
// split at "|" into fields numbered from 0. A line matches when field 1 is "200" or "201" and
// field 2 is the invoice's PREF NUM; reading stops at the first match. A line with fewer fields
// than the 11 read is passed over like one that does not match.
LecturaResultado leer_resultado(std::string_view contenido, std::string_view factura);

// The file the component leaves in the attachments folder after each EnviarArchivo.
inline constexpr const char* kArchivoRespuestaAdjunto = "hkafact21fresult.txt";

// The first line of the component's answer to an attachment.
struct RespuestaAdjunto {
    std::string linea;  // as read, without its line end
    bool aceptada = false;
};

// Whether the line accepts the attachment: split at every "|" and every blank into fields
// numbered from 0 (nothing is replaced first), field 1 is "200".
bool adjunto_aceptado(std::string_view linea);

// Reads the answer file's first line; nullopt when the component left no file. A file that
// exists but cannot be read ends the run.
std::optional<RespuestaAdjunto> leer_respuesta_adjunto(const std::filesystem::path& archivo);

}  // namespace fe::hka
