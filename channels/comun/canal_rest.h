#pragma once

#include <string>
#include <vector>

#include "channels/canal.h"
#include "http/transporte_http.h"

namespace fe {

// The messages about the addresses that stopped answering since the last call, each given once;
// canal names the channel whose invoices are passed over.
std::vector<std::string> avisos_caidas(VigiaTransporte& vigia, const char* canal);

// What the HTTPS channels share: the program's transport, and its record of addresses that
// stopped answering (a provider that is down costs three time-outs per run, not one per invoice).
class CanalRest : public Canal {
public:
    // nombre: the channel's name as messages give it ("FACTURA1", ...).
    CanalRest(TransporteHttp& transporte, const char* nombre)
        : transporte_(transporte), nombre_(nombre) {}

    void nueva_ejecucion() override { transporte_.vigia().reiniciar(); }
    bool caido(const Autorizacion& autorizacion) const override;
    std::vector<std::string> nuevas_caidas() override {
        return avisos_caidas(transporte_.vigia(), nombre_);
    }

protected:
    TransporteHttp& transporte_;

private:
    const char* nombre_;
};

}  // namespace fe
