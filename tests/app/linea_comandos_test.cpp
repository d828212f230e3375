// The command line: positional parameters and options.
#include "app/linea_comandos.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/cuadros.h"

namespace fe {
namespace {

Argumentos leer(std::vector<const char*> args) {
    args.insert(args.begin(), "envio-fe");
    return leer_argumentos(static_cast<int>(args.size()), args.data());
}

TEST(LineaComandos, OptionsNeverShiftThePositionalParameters) {
    struct Caso {
        std::vector<const char*> args;
        std::vector<std::string> posicionales;
        bool una_vez;
    };
    const Caso casos[] = {
        {{"srv", "u", "p", "001", "1"}, {"srv", "u", "p", "001", "1"}, false},
        {{"--once", "srv", "u", "p", "001", "1"}, {"srv", "u", "p", "001", "1"}, true},
        {{"srv", "u", "--once", "p", "001", "1", "x"}, {"srv", "u", "p", "001", "1", "x"}, true},
        // A password that looks like an option of someone else stays where it is.
        {{"srv", "u", "-reverse", "001", "1"}, {"srv", "u", "-reverse", "001", "1"}, false},
        // One that begins with "--" goes after "--" (an unknown option is refused, below).
        {{"srv", "u", "--", "--otra", "001", "1"}, {"srv", "u", "--otra", "001", "1"}, false},
        // After "--" even the program's own options are parameters.
        {{"--", "srv", "u", "--once", "001", "1"}, {"srv", "u", "--once", "001", "1"}, false},
        {{"srv", "u", "p", "001", ""}, {"srv", "u", "p", "001", ""}, false},
        {{}, {}, false},
    };
    for (const Caso& c : casos) {
        const Argumentos a = leer(c.args);
        EXPECT_EQ(a.posicionales, c.posicionales);
        EXPECT_EQ(a.una_vez, c.una_vez);
        EXPECT_FALSE(a.ayuda);
        EXPECT_FALSE(a.version);
        EXPECT_EQ(a.opcion_desconocida, "");
    }
}

// Taken as the server entry, "--bogus" would sign in to a server of that name.
TEST(LineaComandos, AnUnknownOptionIsReportedNotTakenAsAParameter) {
    const Argumentos a = leer({"--bogus", "srv", "u", "p", "001", "1", "--otra"});
    EXPECT_EQ(a.opcion_desconocida, "--bogus");
    EXPECT_EQ(a.posicionales, (std::vector<std::string>{"srv", "u", "p", "001", "1"}));
    EXPECT_EQ(leer({"srv", "--once=1"}).opcion_desconocida, "--once=1");
    EXPECT_EQ(leer({"srv", "-x", "--", "--bogus"}).opcion_desconocida, "");
}

TEST(LineaComandos, ParametersAreCountedFromOneAndAbsentOnesAreEmpty) {
    const Argumentos a = leer({"srv", "u", "p", "001"});
    EXPECT_EQ(a.parametro(1), "srv");
    EXPECT_EQ(a.parametro(4), "001");
    EXPECT_EQ(a.parametro(5), "");
    EXPECT_EQ(a.parametro(0), "");
    EXPECT_TRUE(leer({"--help"}).ayuda);
    EXPECT_TRUE(leer({"x", "--version"}).version);
}

TEST(TextoError, KeepsUtf8AndTakesAnythingElseAsWin1252) {
    EXPECT_EQ(texto_error_utf8("plain"), "plain");
    EXPECT_EQ(texto_error_utf8("Compa\xC3\xB1\xC3\xAD"
                               "a"),
              "Compa\xC3\xB1\xC3\xAD"
              "a");
    EXPECT_EQ(texto_error_utf8("Compa\xF1\xED"
                               "a"),
              "Compa\xC3\xB1\xC3\xAD"
              "a");
    EXPECT_EQ(texto_error_utf8("fin \xC3"), "fin \xC3\x83");
}

}  // namespace
}  // namespace fe
