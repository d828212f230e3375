#include "http/redireccion.h"

#include <curl/curl.h>

#include <memory>

#include "http/url_curl.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

struct Origen {
    std::string esquema;
    std::string host;
    std::string puerto;
};

std::optional<Origen> origen(const std::string& url) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    auto esquema = parte_url(u.get(), CURLUPART_SCHEME, 0);
    auto host = parte_url(u.get(), CURLUPART_HOST, 0);
    auto puerto = parte_url(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!esquema || !host || !puerto) {
        return std::nullopt;
    }
    return Origen{minusculas_ascii(*esquema), minusculas_ascii(*host), *puerto};
}

}  // namespace

bool mismo_origen(const std::string& a, const std::string& b) {
    const std::optional<Origen> oa = origen(a);
    const std::optional<Origen> ob = origen(b);
    return oa && ob && oa->esquema == ob->esquema && oa->host == ob->host &&
           oa->puerto == ob->puerto;
}

bool es_redireccion(int estado) {
    return estado == 301 || estado == 302 || estado == 303 || estado == 307 || estado == 308;
}

std::string metodo_tras_redireccion(int estado, const std::string& metodo) {
    if (estado == 303 && metodo != "HEAD") {
        return "GET";
    }
    if ((estado == 301 || estado == 302) && metodo == "POST") {
        return "GET";
    }
    return metodo;
}

std::optional<std::string> resolver_redireccion(const std::string& url, const std::string& destino,
                                                const std::string& location) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    // The base is the request as sent: the target replaces the address's path and query.
    std::string ruta = destino;
    std::string consulta;
    if (const auto q = destino.find('?'); q != std::string::npos) {
        ruta = destino.substr(0, q);
        consulta = destino.substr(q + 1);
    }
    if (curl_url_set(u.get(), CURLUPART_PATH, ruta.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_QUERY, consulta.empty() ? nullptr : consulta.c_str(), 0) !=
            CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* texto = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &texto, 0) != CURLUE_OK || texto == nullptr) {
        return std::nullopt;
    }
    std::string r = texto;
    curl_free(texto);
    return r;
}

}  // namespace fe
