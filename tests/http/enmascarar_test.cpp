// Credentials never reach the request log: the masking rules over the texts the log holds.

#include <gtest/gtest.h>

#include "http/enmascarar.h"

namespace fe {
namespace {

struct Caso {
    std::string texto;
    std::string esperado;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.texto);
}

class Enmascarar : public ::testing::TestWithParam<Caso> {};

TEST_P(Enmascarar, ReplacesTheSecretWithFourAsterisks) {
    EXPECT_EQ(enmascarar_credenciales(GetParam().texto), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Cabeceras, Enmascarar,
    ::testing::Values(
        // In the "Headers:" comma text the value ends at its line's closing quote.
        Caso{"Headers:\"Host: h\",\"authorization: abc.def\",\"User-Agent: x\"",
             "Headers:\"Host: h\",\"authorization: ****\",\"User-Agent: x\""},
        Caso{"Headers:\"Authorization: Bearer eyJ0.x\"\r\nnext",
             "Headers:\"Authorization: Bearer ****\"\r\nnext"},
        // A doubled quote belongs to the value.
        Caso{"\"authorization: a\"\"b\",\"Cache-Control: no-cache\"",
             "\"authorization: ****\",\"Cache-Control: no-cache\""},
        // Outside a comma text the value runs to the end of the line.
        Caso{"authorization: s3cr3t-token\r\nRequest done", "authorization: ****\r\nRequest done"},
        Caso{"\"authorization: \"", "\"authorization: ****\""},
        // Names in any letter case; a name at the very start of the text.
        Caso{"AUTHORIZATION: Basic dXNlcjpjbGF2ZQ==\r\n", "AUTHORIZATION: Basic ****\r\n"},
        Caso{"authorization:x", "authorization:****"},
        Caso{":authorization x: y", ":authorization x: y"}));

INSTANTIATE_TEST_SUITE_P(
    Json, Enmascarar,
    ::testing::Values(
        Caso{"{ \"username\": \"u\", \"password\": \"p@ss\"}",
             "{ \"username\": \"u\", \"password\": \"****\"}"},
        Caso{"{ \"usuario\": \"u\", \"contrasena\": \"x\", \"sucursal\": \"\" }",
             "{ \"usuario\": \"u\", \"contrasena\": \"****\", \"sucursal\": \"\" }"},
        Caso{"    \"contrasenia\": \"abc\",\r\n    \"token\": \"T-1\",",
             "    \"contrasenia\": \"****\",\r\n    \"token\": \"****\","},
        // The provider's answer, blank-colon-blank.
        Caso{"{ \"token\" : \"abcdef0123\" }", "{ \"token\" : \"****\" }"},
        // Escaped quotes stay inside the value; a bare value is masked to its delimiter.
        Caso{"{\"password\":\"a\\\"b\",\"token\":12345}", "{\"password\":\"****\",\"token\":****}"},
        // Other members, and names that only begin like a secret one, are left alone.
        Caso{"{\"token_api\":\"x\",\"tokens\":\"y\",\"cufe\":\"z\"}",
             "{\"token_api\":\"x\",\"tokens\":\"y\",\"cufe\":\"z\"}"},
        // A value cut off by the end of the line is masked up to there.
        Caso{"{\"password\":\"abc\r\nmore", "{\"password\":\"****\r\nmore"},
        Caso{"{\"PassWord\" : \"cl\xE1ve\", \"TOKEN\": \"t\"}",
             "{\"PassWord\" : \"****\", \"TOKEN\": \"****\"}"}));

INSTANTIATE_TEST_SUITE_P(
    Ecos, Enmascarar,
    ::testing::Values(
        // A credential echoed elsewhere (an error text) is masked too...
        Caso{"{\"password\":\"Secreto-99\"}\r\nInvalid password Secreto-99 for user",
             "{\"password\":\"****\"}\r\nInvalid password **** for user"},
        // ...but not a short one, which would mask ordinary text.
        Caso{"{\"password\":\"12\"}\r\nline 12", "{\"password\":\"****\"}\r\nline 12"}));

}  // namespace
}  // namespace fe
