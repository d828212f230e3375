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
        // ...from 4 characters up, as a provider echoes a short password as readily...
        Caso{"{\"password\":\"ab12\"}\r\nClave ab12 vencida",
             "{\"password\":\"****\"}\r\nClave **** vencida"},
        Caso{"{\"contrasena\":\"ab12c\"}\r\n{\"error\":\"ab12c\"}",
             "{\"contrasena\":\"****\"}\r\n{\"error\":\"****\"}"},
        // ...but not a shorter one, which would mask ordinary text...
        Caso{"{\"password\":\"123\"}\r\nline 123", "{\"password\":\"****\"}\r\nline 123"},
        // ...nor JSON's literals, which are no credential.
        Caso{"{\"token\":null,\"a\":null,\"b\":true}", "{\"token\":****,\"a\":null,\"b\":true}"}));

INSTANTIATE_TEST_SUITE_P(
    Direcciones, Enmascarar,
    ::testing::Values(
        // The user information of an address, wherever the log writes one.
        Caso{"POST https://ana:Secreta-1@h.test:8443/v2/x\r\n{}",
             "POST https://****@h.test:8443/v2/x\r\n{}"},
        Caso{"Redirigido (307) a https://ana@h.test/z", "Redirigido (307) a https://****@h.test/z"},
        Caso{"rechazada (https://u:p@otro.test)", "rechazada (https://****@otro.test)"},
        // An "@" in the path or the query is not user information.
        Caso{"POST https://h.test/a@b?c=d@e", "POST https://h.test/a@b?c=d@e"},
        Caso{"mail ana@h.test https://h.test/", "mail ana@h.test https://h.test/"}));

}  // namespace
}  // namespace fe
