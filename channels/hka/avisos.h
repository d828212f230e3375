#pragma once

#include <string>

#include "channels/canal.h"

namespace fe::hka {

// The channel's lines in the run's error log (error_envio) and its messages (aviso), with
// the company user and password of the invoice's authorization hidden: the component may echo
// them in the answers these lines quote.
void error_hka(ContextoCanal& contexto, const std::string& texto);
// The text with those credentials hidden, for a message the run gives.
std::string oculto_hka(const ContextoCanal& contexto, std::string texto);
void mensaje_hka(ContextoCanal& contexto, const std::string& texto);

}  // namespace fe::hka
