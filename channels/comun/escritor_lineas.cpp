/*
 * Builds a document in one string, where the mode decides whether a line break goes after each
 * line or before it. The linea forms meet in the three-part one, which places the breaks.
 */
#include "channels/comun/escritor_lineas.h"

namespace fe {

EscritorLineas::EscritorLineas(Modo modo) : modo_(modo) {
    contenido_.reserve(std::size_t{16} * 1024);
}

void EscritorLineas::empezar_linea() {
    // Emptiness marks the first line, so a first line without text gets no break after it either.
    if (modo_ == Modo::json && !contenido_.empty()) {
        contenido_ += "\r\n";
    }
}

void EscritorLineas::linea(std::string_view t) {
    linea(t, {}, {});
}

void EscritorLineas::linea(std::string_view antes, std::string_view valor,
                           std::string_view despues) {
    empezar_linea();
    contenido_ += antes;
    contenido_ += valor;
    contenido_ += despues;
    if (modo_ == Modo::archivo) {
        contenido_ += "\r\n";
    }
}

void EscritorLineas::linea_coma(std::string_view t) {
    linea_coma(t, {}, {});
}

void EscritorLineas::linea_coma(std::string_view antes, std::string_view valor,
                                std::string_view despues) {
    // The comma goes in before the break: after "a": 1, adding "b": 2 gives "a": 1, then CR LF,
    // then "b": 2. In archivo mode the break is already written, so the comma would open the new
    // line.
    contenido_ += ',';
    linea(antes, valor, despues);
}

void EscritorLineas::texto(std::string_view t) {
    contenido_ += t;
}

}  // namespace fe
