#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/hka/componente.h"
#include "channels/resultado.h"
#include "services/text/monto.h"

namespace fe::hka {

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

}  // namespace fe::hka
