/*
 * Fixes where line breaks fall in the writer's two modes: json puts them between lines, so the
 * last line stays open, while archivo ends each linea with one.
 */
#include <gtest/gtest.h>

#include "channels/comun/escritor_lineas.h"

namespace fe {
namespace {

TEST(EscritorLineas, JsonJoinsLinesAndALeadingCommaEndsTheLineBefore) {
    EscritorLineas e(EscritorLineas::Modo::json);
    e.linea("{");
    e.linea("    \"a\": ", "1", "");
    e.linea_coma("    \"b\": \"", "x", "\"");
    e.linea("  [");
    e.linea("    {");
    // The line with the brace is still open, so the comma joins it and gives "{,".
    e.texto(",");
    e.linea("}");
    EXPECT_EQ(e.contenido(), "{\r\n    \"a\": 1,\r\n    \"b\": \"x\"\r\n  [\r\n    {,\r\n}");
}

TEST(EscritorLineas, FileModeEndsEveryLineAndTextStaysOnItsLine) {
    EscritorLineas e(EscritorLineas::Modo::archivo);
    e.linea("<a>");
    e.linea("\t<b>", "v", "</b>");
    // The break inside the text is kept as given, and the next linea completes the same line.
    e.texto("\t<c>1\r\n2");
    e.linea("</c>");
    EXPECT_EQ(e.contenido(), "<a>\r\n\t<b>v</b>\r\n\t<c>1\r\n2</c>\r\n");
}

TEST(EscritorLineas, AnEmptyJsonDocumentHasNoLineBreak) {
    EscritorLineas e(EscritorLineas::Modo::json);
    e.linea("{");
    EXPECT_EQ(e.contenido(), "{");
}

}  // namespace
}  // namespace fe
