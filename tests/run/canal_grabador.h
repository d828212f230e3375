#pragma once

#include <functional>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/comun/canal_rest.h"
#include "run/proveedores.h"

namespace fe::prueba {

// What a channel received for one invoice.
struct Entrega {
    std::string canal;
    FilaSeleccion fila;
    Autorizacion autorizacion;
    std::string usuario_actual;
};

// A channel that records what it is given, for the run's tests. An action may be set to do what
// a channel could (throw, let the message loop run).
class CanalGrabador : public Canal {
public:
    CanalGrabador(std::string nombre, std::vector<Entrega>& entregas)
        : nombre_(std::move(nombre)), entregas_(entregas) {}

    std::function<void(ContextoCanal&)> accion;
    // What enviar returns once the action is done; nothing sent when unset.
    std::function<fe::Resultado(ContextoCanal&)> resultado;
    // The transport's record of addresses that stopped answering, as an HTTPS channel keeps it.
    VigiaTransporte* vigia = nullptr;
    int dentro = 0;        // nesting depth while enviar runs
    int mayor_dentro = 0;  // the deepest it ever was

    fe::Tarea<fe::Resultado> enviar(ContextoCanal& c) override {
        ++dentro;
        mayor_dentro = std::max(mayor_dentro, dentro);
        entregas_.push_back(Entrega{nombre_, c.fila, c.autorizacion, c.sesion.usuario_actual});
        if (accion) {
            accion(c);
        }
        --dentro;
        co_return resultado ? resultado(c) : fe::Resultado{};
    }

    void nueva_ejecucion() override {
        if (vigia != nullptr) {
            vigia->reiniciar();
        }
    }
    bool caido(const Autorizacion& a) const override {
        return vigia != nullptr && vigia->caida(a.AUTO_URL).has_value();
    }
    std::vector<std::string> nuevas_caidas() override {
        return vigia != nullptr ? avisos_caidas(*vigia, nombre_.c_str())
                                : std::vector<std::string>{};
    }

private:
    std::string nombre_;
    std::vector<Entrega>& entregas_;
};

// One recording channel per provider, all writing to one list.
struct CanalesGrabadores {
    std::vector<Entrega> entregas;
    CanalGrabador hka{"HKA", entregas};
    CanalGrabador factura1{"FACTURA1", entregas};
    CanalGrabador dispapeles{"DISPAPELES", entregas};
    CanalGrabador plemsi{"PLEMSI", entregas};

    Canales canales() {
        return Canales{{"HKA", &hka},
                       {"FACTURA1", &factura1},
                       {"DISPAPELES", &dispapeles},
                       {"PLEMSI", &plemsi}};
    }
};

}  // namespace fe::prueba
