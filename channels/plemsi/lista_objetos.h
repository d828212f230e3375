#pragma once

#include <string_view>

#include "channels/comun/escritor_lineas.h"

namespace fe::plemsi {

// A list whose objects appear by conditions: the first object written opens on its own line,
// every later one with a leading comma.
class ListaObjetos {
public:
    explicit ListaObjetos(EscritorLineas& e) : e_(e) {}

    void abrir(std::string_view apertura) {
        if (vacia_) {
            e_.linea(apertura);
        } else {
            e_.linea_coma(apertura);
        }
        vacia_ = false;
    }

private:
    EscritorLineas& e_;
    bool vacia_ = true;
};

}  // namespace fe::plemsi
