/*
 * Keeps a count of transport failures for each address, so that callers can tell when a server has
 * stopped answering. registrar reduces the URL to scheme, host and port, sorts the libcurl code
 * and updates the count in a map; caida looks up one address there, and nuevas_caidas collects
 * those not yet reported. Once a count reaches kFallosSeguidos its entry stays fixed until
 * reiniciar empties the map.
 */
#include "http/vigia_transporte.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "http/url_curl.h"

namespace fe {
namespace {

// A part of the address, "" when it has none.
std::string parte(CURLU* u, CURLUPart cual, unsigned banderas = 0) {
    return parte_url(u, cual, banderas).value_or("");
}

// Changes only A to Z, whatever the locale: 'H' gives 72 - 65 + 97 = 104, which is 'h'.
std::string minusculas(std::string texto) {
    std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return texto;
}

}  // namespace

// Success also ends in the default case; registrar resets the count for either kind of nullopt.
std::optional<std::string> falla_de_transporte(int error) {
    switch (error) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return "sin conexi\xF3n";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return "falla de TLS";
        case CURLE_OPERATION_TIMEDOUT:
            return "tiempo agotado";
        default:
            return std::nullopt;
    }
}

std::string direccion_de(const std::string& url) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    const std::string esquema = minusculas(parte(u.get(), CURLUPART_SCHEME));
    const std::string host = minusculas(parte(u.get(), CURLUPART_HOST));
    const std::string puerto = parte(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (esquema.empty() || host.empty()) {
        return {};
    }
    return esquema + "://" + host + (puerto.empty() ? "" : ":" + puerto);
}

void VigiaTransporte::registrar(const std::string& url, int error) {
    const std::string direccion = direccion_de(url);
    if (direccion.empty()) {
        return;
    }
    const std::optional<std::string> falla = falla_de_transporte(error);
    Estado& estado = direcciones_[direccion];
    // Checked before the code is applied, so a late success does not revive the address.
    if (estado.seguidos >= kFallosSeguidos) {
        return;  // settled for this run
    }
    if (!falla) {
        estado.seguidos = 0;
        return;
    }
    ++estado.seguidos;
    estado.causa = *falla;
}

std::optional<VigiaTransporte::Caida> VigiaTransporte::caida(const std::string& url) const {
    // Text that is no address gives an empty key, which registrar does not store, so nothing is
    // found.
    const auto it = direcciones_.find(direccion_de(url));
    if (it == direcciones_.end() || it->second.seguidos < kFallosSeguidos) {
        return std::nullopt;
    }
    return Caida{it->first, it->second.causa};
}

std::vector<VigiaTransporte::Caida> VigiaTransporte::nuevas_caidas() {
    std::vector<Caida> r;
    for (auto& [direccion, estado] : direcciones_) {
        if (estado.seguidos >= kFallosSeguidos && !estado.avisada) {
            estado.avisada = true;
            r.push_back(Caida{direccion, estado.causa});
        }
    }
    return r;
}

void VigiaTransporte::reiniciar() {
    direcciones_.clear();
}

}  // namespace fe
