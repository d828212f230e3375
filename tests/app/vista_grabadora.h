#pragma once

#include <string>
#include <vector>

#include "app/ingreso.h"
#include "tests/support/ui_grabadora.h"

namespace fe::prueba {

// The window's part of a sign-in, recorded into the same event list as the Ui recorder so that
// the order of the steps shows.
class VistaGrabadora : public VistaIngreso {
public:
    explicit VistaGrabadora(UiGrabadora& ui) : ui_(ui) {}

    std::vector<std::string> agencias;
    bool envio_habilitado = false;

    void poner_fechas(const Fecha& f) override {
        ui_.eventos.push_back("fechas:" + std::to_string(f.anio) + "-" + std::to_string(f.mes) +
                              "-" + std::to_string(f.dia));
    }
    void preparar_envio() override {
        envio_habilitado = true;
        ui_.eventos.push_back("preparar:");
    }
    void bloquear_envio() override {
        envio_habilitado = false;
        ui_.eventos.push_back("bloquear:");
    }
    void poner_agencias(const std::vector<std::string>& nombres) override {
        agencias = nombres;
        ui_.eventos.push_back("agencias:" + std::to_string(nombres.size()));
    }

private:
    UiGrabadora& ui_;
};

}  // namespace fe::prueba
