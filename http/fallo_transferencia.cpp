#include "http/fallo_transferencia.h"

#include <curl/curl.h>

namespace fe {
namespace {

std::string con_detalle(std::string causa, std::string_view detalle) {
    if (!detalle.empty()) {
        causa += " (";
        causa += detalle;
        causa += ")";
    }
    return causa;
}

}  // namespace

std::string describir_fallo(int codigo_curl, std::string_view detalle,
                            std::chrono::seconds tiempo_max) {
    switch (static_cast<CURLcode>(codigo_curl)) {
        case CURLE_OPERATION_TIMEDOUT:
            return "Tiempo de espera agotado: el proveedor no respondi\xF3 en " +
                   std::to_string(tiempo_max.count()) + " s";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return con_detalle("Sin conexi\xF3n: no se encontr\xF3 el servidor del proveedor",
                               detalle);
        case CURLE_COULDNT_CONNECT:
            return con_detalle("Sin conexi\xF3n con el servidor del proveedor", detalle);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return con_detalle("Certificado del servidor rechazado", detalle);
        case CURLE_SSL_CONNECT_ERROR:
            return con_detalle("Fall\xF3 la conexi\xF3n segura (TLS) con el servidor", detalle);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return con_detalle("Direcci\xF3n no admitida: solo se usa https", detalle);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return con_detalle("Se cort\xF3 la conexi\xF3n con el servidor", detalle);
        default:
            return con_detalle("Fall\xF3 la transferencia", detalle);
    }
}

}  // namespace fe
