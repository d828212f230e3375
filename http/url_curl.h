#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

namespace fe {

// libcurl's parsed address, freed with it.
struct LiberarUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlCurl = std::unique_ptr<CURLU, LiberarUrl>;

// One part of a parsed address; nullopt when the address has none.
inline std::optional<std::string> parte_url(CURLU* u, CURLUPart cual, unsigned int banderas = 0) {
    char* texto = nullptr;
    if (curl_url_get(u, cual, &texto, banderas) != CURLUE_OK || texto == nullptr) {
        return std::nullopt;
    }
    std::string r = texto;
    curl_free(texto);
    return r;
}

}  // namespace fe
