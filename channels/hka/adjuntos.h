#pragma once

// The attachments step: the graphic representation and the note files, sent through EnviarArchivo.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/hka/componente.h"
#include "channels/hka/resultado.h"
#include "channels/resultado.h"
#include "services/servicios.h"
#include "services/text/monto.h"

namespace fe::hka {

// The configuration keys of the attachments (module "FACTURACION", category "FACTURAS").
inline constexpr const char* kAnexarPdf = "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA";
inline constexpr const char* kEnviarNotas =
    "ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA";
inline constexpr const char* kGenerarRepresentacion =
    "GENERAR REPRESENTACION GRAFICA PERSONALIZADA";
inline constexpr const char* kGuardarRepresentacion =
    "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS";
inline constexpr const char* kUrlAdjuntos = "URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA";

// A switch is on only when its value is exactly "SI".
bool clave_activada(Servicios& servicios, const char* propiedad);

// Both note keys are on: the note files are sent. The second key is read only when the first
// is on.
bool notas_activadas(Servicios& servicios);

// What the attachment step receives for an invoice whose result line matched.
struct DatosAdjuntos {
    std::string fact_id;
    std::string PREF;
    std::string NUM;
    std::string NUMERO;
    std::string campo10;  // field 10 of the matched line, after the replacement
    std::string email;    // the customer's e-mail
    std::string usuario;  // AUTO_TOKENEMP
    std::string clave;    // AUTO_TOKENPSW
    Monto fact_trm;
    long archivos_notas = 0;  // counted before EnviarCustom
    // The per-user folder's "adjuntos" folder: where the component's EnviarArchivo runs and
    // leaves its result file.
    std::filesystem::path carpeta_adjuntos;
};

// The attachments an accepted invoice will owe, as its journal entry keeps them (the marks of
// Seguimiento::adjuntos): the graphic representation when "GENERAR REPRESENTACION GRAFICA
// PERSONALIZADA" is on, then one mark per note file when both note keys are on.
std::string adjuntos_debidos(Servicios& servicios, long archivos_notas);

// Sends the attachments the invoice still owes through the component's EnviarArchivo, once its
// CUFE is stored, in their order: the graphic representation (drawn first) and then the note
// files in the second pass, or the note files alone in the first. Each attachment is marked done
// in the follow-up once its call came to an end; a step that ends by itself (no layout, no FV
// file) marks them all. Stops before a call the component must not get (a stop, a component that
// stopped answering) and after a call that never ran or was cut, leaving the rest owed. The
// names of the attachments the component took.
std::vector<std::string> enviar_adjuntos(ContextoCanal& contexto, const ComponenteHka& componente,
                                         const DatosAdjuntos& datos, AdjuntosDebidos& seguimiento);

// The invoice's note files: its NOTAS_DOCUMENTO rows (document type 31) whose NODO_ARCHIVO
// holds data.
long contar_archivos_notas(ContextoCanal& contexto);

// One attachment as EnviarArchivo receives it.
struct Adjunto {
    std::string ultimo;  // position 5: "1" for the invoice's last attachment, "0" when more follow
    std::string nombre;  // position 7
    std::string tipo;    // position 8: "1" the graphic representation, "2" a note file
    std::string ruta;    // position 10: the file the component sends
};

// The 10 texts of EnviarArchivo, in order (the final integer 1 is the call's): the attachments
// service address, the company user and password, PREF + NUM, then the attachment's values with
// "PDF" at position 6 and the customer's e-mail at position 9.
std::vector<std::string> argumentos_EnviarArchivo(const std::string& url_adjuntos,
                                                  const std::string& usuario,
                                                  const std::string& clave,
                                                  const std::string& factura,
                                                  const std::string& email, const Adjunto& adjunto);

// How one EnviarArchivo call ended.
struct ResultadoAdjunto {
    std::string fallo;  // the call did not return (crash, hang, no library): its cause; else empty
    std::optional<RespuestaAdjunto> respuesta;  // the answer's first line; nullopt without a file
    // The call never reached the component's function, or a stop cut it: the attachment is still
    // owed (fallo says so).
    bool pendiente = false;
};

// Calls EnviarArchivo with the 10 texts in the attachments folder and reads the answer the
// component leaves there. An answer left by an earlier call is removed first: only this call's
// own answer may accept this attachment.
ResultadoAdjunto enviar_archivo(const ComponenteHka& componente,
                                const std::vector<std::string>& textos,
                                const std::filesystem::path& carpeta_adjuntos);

// The file a note row is sent as.
struct NombreNota {
    std::string nombre;  // the file's name in the attachments folder
    std::string base;    // its file part less its last four characters
};

// NODO_RESUMEN with ".pdf" appended unless ".pdf" (lower case) occurs in it; the base name is the
// text after the name's last backslash or colon, less its last four characters. nullopt when the
// text cannot name a file inside the attachments folder (empty or blank, a folder separator, a
// colon, "..") or leaves no base name: such a note is not written nor sent.
std::optional<NombreNota> nombre_nota(const std::string& resumen);

// The first pass runs without a graphic representation, the second after it; they differ in
// position 7 of the call only: the note's base name, or its name with the extension.
enum class PasadaNotas { primera, segunda };

// Sends the invoice's note files that it still owes, its NOTAS_DOCUMENTO rows (document type 31)
// in their order: the k-th row that carries a file is the note file of mark primera_marca + k - 1
// in the follow-up; one already sent (or not owed) is passed over but still counted. Each note
// sent is written into the attachments folder under its note name; position 5 is "1" once the
// files handled reach the number of note rows; an accepted note deletes the file of its name
// beside the program. A note whose name cannot name a file there gets an error line and is
// neither written nor sent. Error lines name the file and the invoice. Each note whose call came
// to an end is marked done, and its name added to `enviados` when the component took it. Stops,
// leaving the rest owed, before a call the component must not get (a stop, a component that
// stopped answering) and after a call that never ran or was cut; returns false then. A file
// that cannot be written ends the run.
bool enviar_notas(ContextoCanal& contexto, const ComponenteHka& componente,
                  const DatosAdjuntos& datos, const std::string& url_adjuntos, PasadaNotas pasada,
                  AdjuntosDebidos& seguimiento, std::size_t primera_marca,
                  std::vector<std::string>& enviados);

}  // namespace fe::hka
