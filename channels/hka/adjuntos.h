#pragma once

#include <filesystem>
#include <string>

#include "channels/canal.h"
#include "channels/hka/componente.h"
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

// Sends the invoice's attachments through the component's EnviarArchivo, once its CUFE is
// stored. Called once per matched invoice, after the database update.
void enviar_adjuntos(ContextoCanal& contexto, const ComponenteHka& componente,
                     const DatosAdjuntos& datos);

}  // namespace fe::hka
