#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fe {

// Why a request got no answer at all, when the transport is to blame, as a Spanish text in
// WIN1252: no connection (the name did not resolve, the connection was refused or dropped), a TLS
// failure (handshake or certificate) or a time-out. nullopt for a request that succeeded or failed
// otherwise (an answer too large, a redirection loop, a header list refused). error is a libcurl
// code, as RequestDone gives it.
std::optional<std::string> falla_de_transporte(int error);

// The address a request goes to: scheme, host and port ("https://host:443"), in lower case;
// empty when the text is no address.
std::string direccion_de(const std::string& url);

// Counts, for each address, the requests in a row whose transport failed; any answer starts the
// count again. An address whose count reaches kFallosSeguidos does not answer for the rest of the
// run, so that a provider that is down costs three time-outs per run rather than one per invoice.
class VigiaTransporte {
public:
    static constexpr int kFallosSeguidos = 3;

    struct Caida {
        std::string direccion;
        std::string causa;  // of the last failure
    };

    // A request to url ended with this libcurl code (0: an answer came).
    void registrar(const std::string& url, int error);
    // The failure of that address, once it has stopped answering.
    std::optional<Caida> caida(const std::string& url) const;
    // The addresses that stopped answering since the last call, each given once.
    std::vector<Caida> nuevas_caidas();
    // A new run: every address is tried again.
    void reiniciar();

private:
    struct Estado {
        int seguidos = 0;
        std::string causa;
        bool avisada = false;
    };
    std::map<std::string, Estado> direcciones_;
};

}  // namespace fe
