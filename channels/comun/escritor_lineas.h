#pragma once

#include <string>
#include <string_view>

namespace fe {

// A document written line by line from fixed fragments: each line is its text before the value,
// the value and its text after, each fragment carrying its own indentation and punctuation.
// Bytes are kept as given (the code page of the database texts); nothing is escaped here.
class EscritorLineas {
public:
    enum class Modo {
        // Every line ends with CR LF (the FACTURA1 XML file).
        archivo,
        // Lines are joined by CR LF: every line but the first is appended as CR LF and the line,
        // so the text has no line break after its last line (the JSON documents).
        json,
    };

    explicit EscritorLineas(Modo modo);

    void linea(std::string_view texto);
    void linea(std::string_view antes, std::string_view valor, std::string_view despues);
    // A line marked *leading comma* (json): "," then CR LF then the line, so the comma ends the
    // line before it.
    void linea_coma(std::string_view texto);
    void linea_coma(std::string_view antes, std::string_view valor, std::string_view despues);
    // Text appended as it stands, without starting a line (a comma right after a closing line, an
    // element whose value spreads over several lines).
    void texto(std::string_view texto);

    const std::string& contenido() const { return contenido_; }
    std::string tomar() { return std::move(contenido_); }

private:
    void empezar_linea();

    Modo modo_;
    std::string contenido_;
};

}  // namespace fe
