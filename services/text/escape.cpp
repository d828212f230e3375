/*
 * Replaces markup characters with entities and back. The Html pair makes one pass over the whole
 * text per character, so the order of passes matters; escapar_xml makes a single pass and leaves
 * quotes alone.
 */
#include "services/text/escape.h"

namespace fe {
namespace {

// Replaces every occurrence in the whole text before the caller's next step.
void reemplazar(std::string& texto, std::string_view de, std::string_view a) {
    std::string r;
    r.reserve(texto.size());
    std::size_t inicio = 0;
    // The search resumes after the match in the source text, so an "&" just inserted is not
    // matched again. An empty `de` would never advance.
    for (std::size_t pos = texto.find(de); pos != std::string::npos; pos = texto.find(de, inicio)) {
        r.append(texto, inicio, pos - inicio);
        r += a;
        inicio = pos + de.size();
    }
    r.append(texto, inicio, std::string::npos);
    texto = std::move(r);
}

}  // namespace

std::string Htmlencode(std::string_view texto) {
    std::string r(texto);
    // Must go first, or the "&" of a fresh "&lt;" would be escaped too.
    reemplazar(r, "&", "&amp;");
    reemplazar(r, "\"", "&quot;");
    reemplazar(r, "<", "&lt;");
    reemplazar(r, ">", "&gt;");
    return r;
}

std::string escapar_xml(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (const char c : texto) {
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";
                break;
            default:
                r += c;
        }
    }
    return r;
}

std::string Htmldecode(std::string_view texto) {
    std::string r(texto);
    reemplazar(r, "&quot;", "\"");
    reemplazar(r, "&lt;", "<");
    reemplazar(r, "&gt;", ">");
    reemplazar(r, "&amp;", "&");
    return r;
}

}  // namespace fe
