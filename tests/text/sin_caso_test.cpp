#include <gtest/gtest.h>

#include <string>

#include "services/text/sin_caso.h"

namespace fe {
namespace {

TEST(SinCaso, SoloLasLetrasAsciiSeIgualan) {
    struct Caso {
        std::string a;
        std::string b;
        bool iguales;
    };
    const Caso casos[] = {
        {"Content-Length", "content-length", true},
        {"FACTURACION", "facturacion", true},
        {"", "", true},
        {"LOGREST.TXT", "LOGREST.TX", false},
        {"a", "b", false},
        // Bytes above 0x7F are compared as they are: "É" and "é" of the code page differ.
        {"\xC9", "\xE9", false},
        {"CAF\xC9", "caf\xC9", true},
        // "@" and "`" lie next to the letters: they are not letters of another case.
        {"@", "`", false},
        {"[", "{", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(iguales_sin_caso(c.a, c.b), c.iguales) << c.a << " / " << c.b;
        EXPECT_EQ(iguales_sin_caso(c.b, c.a), c.iguales) << c.b << " / " << c.a;
    }
}

TEST(SinCaso, PrefijoYMinusculas) {
    EXPECT_TRUE(empieza_sin_caso("Location: /x", "location:"));
    EXPECT_TRUE(empieza_sin_caso("abc", ""));
    EXPECT_FALSE(empieza_sin_caso("Loc", "location:"));
    EXPECT_FALSE(empieza_sin_caso("Xocation: /x", "location:"));
    EXPECT_EQ(minusculas_ascii("User_Name \xC9Z"), "user_name \xC9z");
}

}  // namespace
}  // namespace fe
