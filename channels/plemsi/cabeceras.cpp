/*
 * Builds the bearer authorization header from the token as given, without a line end.
 */
#include "channels/plemsi/cabeceras.h"

namespace fe::plemsi {

std::string linea_bearer(const std::string& token_api) {
    return "Authorization: Bearer " + token_api;
}

}  // namespace fe::plemsi
