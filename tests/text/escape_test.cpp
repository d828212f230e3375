/*
 * Checks the escaping of markup characters and its reverse through tables of input and expected
 * text, then joins both in a round trip. Encoding is not idempotent: an ampersand that already
 * starts an entity is escaped again.
 */
#include <gtest/gtest.h>

#include "services/text/escape.h"

namespace fe {
namespace {

TEST(Escape, Codificar) {
    const std::pair<const char*, const char*> casos[] = {
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"di \"hola\"", "di &quot;hola&quot;"},
        {"ya &amp; escapado", "ya &amp;amp; escapado"},
        {"l'apostrophe", "l'apostrophe"},
        {"\xD1"
         "and\xFA",
         "\xD1"
         "and\xFA"},  // code-page letters pass unchanged
        {"", ""},
        {"&&", "&amp;&amp;"},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(Htmlencode(texto), esperado) << texto;
    }
}

TEST(Escape, DecodificarUnNivelALaVez) {
    const std::pair<const char*, const char*> casos[] = {
        {"a&amp;b&lt;c&gt;d", "a&b<c>d"},
        {"&quot;x&quot;", "\"x\""},
        {"&amp;lt;", "&lt;"},  // "&amp;" goes last: one level only
        {"&amp;quot;", "&quot;"},
        {"&AMP;&LT;", "&AMP;&LT;"},  // entities are case-sensitive
        {"&apos;", "&apos;"},
        {"&amp;amp;", "&amp;"},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(Htmldecode(texto), esperado) << texto;
    }
}

// Text that already looks like entities must come back intact: "&amp;" encodes to "&amp;amp;", and
// decoding removes just that added level. A decoder that went further would return "&".
TEST(Escape, IdaYVuelta) {
    for (const char* texto : {"a&b<c>d", "\"<&>\"", "&amp; &lt; &quot;", "x"}) {
        EXPECT_EQ(Htmldecode(Htmlencode(texto)), texto) << texto;
    }
}

}  // namespace
}  // namespace fe
