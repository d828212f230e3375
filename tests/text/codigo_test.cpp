#include <gtest/gtest.h>

#include <string>

#include "services/text/codigo.h"

namespace fe {
namespace {

TEST(CodigoPagina, LosDoscientosCincuentaYSeisBytesVanYVuelven) {
    std::string todos;
    for (int b = 0; b < 256; ++b) {
        todos += static_cast<char>(b);
    }
    const std::string utf8 = win1252_a_utf8(todos);
    EXPECT_EQ(utf8_a_win1252(utf8), todos);
    EXPECT_EQ(largo_utf8(todos), utf8.size());
    // Each byte alone as well, so that one wrong pair cannot hide behind another.
    for (int b = 0; b < 256; ++b) {
        const std::string uno(1, static_cast<char>(b));
        EXPECT_EQ(utf8_a_win1252(win1252_a_utf8(uno)), uno) << b;
        EXPECT_EQ(largo_utf8(uno), win1252_a_utf8(uno).size()) << b;
    }
}

TEST(CodigoPagina, CaracteresConocidos) {
    const std::pair<const char*, const char*> casos[] = {
        {"a", "a"},
        {"\xF3", "\xC3\xB3"},      // ó
        {"\xD1", "\xC3\x91"},      // Ñ
        {"\x80", "\xE2\x82\xAC"},  // €
        {"\x99", "\xE2\x84\xA2"},  // ™
        {"\x9F", "\xC5\xB8"},      // Ÿ
        {"\x81", "\xC2\x81"},      // no character: its C1 control
        {"\xA0", "\xC2\xA0"},
        {"Caf\xE9 \x80 ok\xF1", "Caf\xC3\xA9 \xE2\x82\xAC ok\xC3\xB1"},  // ASCII runs between
    };
    for (const auto& [w, u] : casos) {
        EXPECT_EQ(win1252_a_utf8(w), u);
        EXPECT_EQ(utf8_a_win1252(u), w);
    }
}

TEST(CodigoPagina, Utf8SinByteOInvalido) {
    EXPECT_EQ(utf8_a_win1252("\xE2\x82\xAC\xE4\xB8\xAD!"), "\x80?!");  // € 中 !
    EXPECT_EQ(utf8_a_win1252("\xF0\x9F\x98\x80"), "?");                // emoji: one "?"
    EXPECT_EQ(utf8_a_win1252("\xC2\x80"), "?");                        // U+0080: no byte
    // Bytes that are not UTF-8 stay as they are: text already in the code page survives.
    EXPECT_EQ(utf8_a_win1252("Ma\xF1"
                             "ana"),
              "Ma\xF1"
              "ana");
    EXPECT_EQ(utf8_a_win1252("\xC3"), "\xC3");                  // cut sequence
    EXPECT_EQ(utf8_a_win1252("\xC0\xAF"), "\xC0\xAF");          // overlong "/"
    EXPECT_EQ(utf8_a_win1252("\xED\xA0\x80"), "\xED\xA0\x80");  // surrogate
}

}  // namespace
}  // namespace fe
