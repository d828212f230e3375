#include "http/lineas_peticion.h"

#include <curl/curl.h>

#include <array>
#include <cctype>
#include <memory>

#include "http/url_curl.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

std::string_view nombre_de(std::string_view linea) {
    const auto dos_puntos = linea.find(':');
    return dos_puntos == std::string_view::npos ? std::string_view{} : linea.substr(0, dos_puntos);
}

// The headers that libcurl adds by itself to a request when the list does not name them.
constexpr std::array<std::string_view, 6> kPropiasDeCurl = {
    "Host", "Accept", "Content-Type", "Expect", "Accept-Encoding", "User-Agent"};

}  // namespace

std::optional<LineaPeticion> leer_linea_peticion(std::string_view linea) {
    const auto primero = linea.find(' ');
    if (primero == std::string_view::npos || primero == 0) {
        return std::nullopt;
    }
    const auto segundo = linea.find(' ', primero + 1);
    if (segundo == std::string_view::npos || segundo == primero + 1) {
        return std::nullopt;
    }
    LineaPeticion r{std::string(linea.substr(0, primero)),
                    std::string(linea.substr(primero + 1, segundo - primero - 1)),
                    std::string(linea.substr(segundo + 1))};
    if (r.version.rfind("HTTP/", 0) != 0 || r.version.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    for (char c : r.metodo) {
        if (!std::isupper(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    // A target with control characters would let the list write a second request line.
    for (char c : r.destino) {
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return r;
}

std::optional<PartesDireccion> partir_direccion(const std::string& url) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    auto esquema = parte_url(u.get(), CURLUPART_SCHEME);
    auto host = parte_url(u.get(), CURLUPART_HOST);
    auto ruta = parte_url(u.get(), CURLUPART_PATH);
    if (!esquema || !host || !ruta) {
        return std::nullopt;
    }
    PartesDireccion r{*esquema, *host, *ruta};
    if (auto puerto = parte_url(u.get(), CURLUPART_PORT)) {
        r.host += ":" + *puerto;
    }
    if (auto consulta = parte_url(u.get(), CURLUPART_QUERY)) {
        r.destino += "?" + *consulta;
    }
    return r;
}

std::vector<std::string> lineas_propias(const std::string& metodo, const PartesDireccion& direccion,
                                        const std::string& tipo_contenido,
                                        const std::string& agente, std::size_t longitud_cuerpo,
                                        bool con_cuerpo) {
    std::vector<std::string> r;
    r.push_back(metodo + " " + direccion.destino + " HTTP/1.1");
    r.push_back("Host: " + direccion.host);
    if (con_cuerpo && !tipo_contenido.empty()) {
        r.push_back("Content-Type: " + tipo_contenido);
    }
    r.push_back("Accept: *.*");
    r.push_back("User-Agent: " + agente);
    if (con_cuerpo) {
        r.push_back("Content-Length: " + std::to_string(longitud_cuerpo));
    }
    return r;
}

std::optional<std::string> valor_cabecera(const std::vector<std::string>& lineas,
                                          std::string_view nombre) {
    for (std::size_t i = 1; i < lineas.size(); ++i) {
        if (iguales_sin_caso(nombre_de(lineas[i]), nombre)) {
            std::string_view valor = std::string_view(lineas[i]).substr(nombre.size() + 1);
            while (!valor.empty() && (valor.front() == ' ' || valor.front() == '\t')) {
                valor.remove_prefix(1);
            }
            return std::string(valor);
        }
    }
    return std::nullopt;
}

std::vector<std::string> cabeceras_para_curl(const std::vector<std::string>& lineas) {
    std::vector<std::string> r;
    for (std::size_t i = 1; i < lineas.size(); ++i) {
        r.push_back(lineas[i]);
    }
    for (std::string_view propia : kPropiasDeCurl) {
        bool nombrada = false;
        for (std::size_t i = 1; i < lineas.size() && !nombrada; ++i) {
            nombrada = iguales_sin_caso(nombre_de(lineas[i]), propia);
        }
        if (!nombrada) {
            r.push_back(std::string(propia) + ":");
        }
    }
    return r;
}

bool metodo_sin_cuerpo(std::string_view metodo) {
    return metodo == "GET" || metodo == "HEAD";
}

}  // namespace fe
