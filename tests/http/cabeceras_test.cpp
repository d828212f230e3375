// The pure pieces of the exchange: the comma text of the log, reading a request line, and where a
// redirection leads.

#include <gtest/gtest.h>

#include "http/lineas_peticion.h"
#include "http/redireccion.h"
#include "http/texto_comas.h"

namespace fe {
namespace {

struct CasoComas {
    std::vector<std::string> lineas;
    std::string esperado;
};

void PrintTo(const CasoComas& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.lineas);
}

class TextoComas : public ::testing::TestWithParam<CasoComas> {};

TEST_P(TextoComas, QuotesOnlyLinesWithBlankCommaOrQuote) {
    EXPECT_EQ(texto_comas(GetParam().lineas), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, TextoComas,
                         ::testing::Values(CasoComas{{}, ""},
                                           CasoComas{{"Accept:*/*"}, "Accept:*/*"},
                                           CasoComas{{"Host: a", "x"}, "\"Host: a\",x"},
                                           CasoComas{{"a,b", "c"}, "\"a,b\",c"},
                                           CasoComas{{"say \"hi\""}, "\"say \"\"hi\"\"\""},
                                           CasoComas{{"tok\"en"}, "\"tok\"\"en\""},
                                           CasoComas{{"Accept-Encoding: gzip, deflate, br"},
                                                     "\"Accept-Encoding: gzip, deflate, br\""}));

TEST(LineaPeticion, ReadsMethodTargetAndVersion) {
    const auto l = leer_linea_peticion("POST /v2/factura?x=1 HTTP/1.1");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->metodo, "POST");
    EXPECT_EQ(l->destino, "/v2/factura?x=1");
    EXPECT_EQ(l->version, "HTTP/1.1");
}

TEST(LineaPeticion, RefusesWhatIsNotARequestLine) {
    for (const char* texto :
         {"", "Host: a.b", "POST /x", "POST  HTTP/1.1", "post /x HTTP/1.1", "POST /x FTP/1.0",
          "POST /x\x01y HTTP/1.1", "POST /x HTTP/1.1 extra"}) {
        EXPECT_FALSE(leer_linea_peticion(texto)) << texto;
    }
}

TEST(LineasPeticion, CurlListSilencesEveryHeaderTheListDoesNotName) {
    const auto r = cabeceras_para_curl(
        {"POST / HTTP/1.1", "host: h", "Content-Type: application/json", "Content-Length: 2"});
    EXPECT_EQ(r, (std::vector<std::string>{
                     "host: h", "Content-Type: application/json", "Content-Length: 2",
                     "Accept:", "Expect:", "Accept-Encoding:", "User-Agent:"}));
}

struct CasoRedireccion {
    std::string url;
    std::string destino;
    std::string location;
    std::string esperado;
};

void PrintTo(const CasoRedireccion& c, std::ostream* os) {
    *os << c.url << " + " << c.destino << " + " << c.location;
}

class Redireccion : public ::testing::TestWithParam<CasoRedireccion> {};

TEST_P(Redireccion, ResolvesAgainstTheTargetSent) {
    const auto& c = GetParam();
    EXPECT_EQ(resolver_redireccion(c.url, c.destino, c.location).value_or("<none>"), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Redireccion,
    ::testing::Values(
        // The address's own path is not what went out: the request line's target is the base.
        CasoRedireccion{"https://h:8443/", "/v2/factura", "otra", "https://h:8443/v2/otra"},
        CasoRedireccion{"https://h:8443/", "/v2/factura", "/nuevo/v2/factura",
                        "https://h:8443/nuevo/v2/factura"},
        CasoRedireccion{"https://h/a/b?q=1", "/a/b?q=1", "?q=2", "https://h/a/b?q=2"},
        CasoRedireccion{"https://h/a", "/a", "https://otro.test/z", "https://otro.test/z"}));

// Only a redirection to the server the address names is followed.
TEST(Redireccion, SameOriginIsSchemeHostAndPort) {
    const struct {
        const char* a;
        const char* b;
        bool mismo;
    } casos[] = {
        {"https://h.test/a", "https://h.test/b?x=1", true},
        {"https://h.test/a", "https://H.TEST:443/a", true},  // letter case, default port
        {"https://u:p@h.test:8443/a", "https://h.test:8443/z", true},
        {"https://h.test/a", "https://otro.test/a", false},
        {"https://127.0.0.1:8443/a", "https://localhost:8443/a", false},
        {"https://h.test/a", "https://h.test:8443/a", false},
        {"https://h.test/a", "http://h.test/a", false},
        {"https://h.test.evil.test/a", "https://h.test/a", false},
        {"https://h.test/a", "no es una direccion", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(mismo_origen(c.a, c.b), c.mismo) << c.a << " vs " << c.b;
    }
}

TEST(Redireccion, MethodAfterEachStatus) {
    EXPECT_EQ(metodo_tras_redireccion(307, "POST"), "POST");
    EXPECT_EQ(metodo_tras_redireccion(308, "POST"), "POST");
    EXPECT_EQ(metodo_tras_redireccion(301, "POST"), "GET");
    EXPECT_EQ(metodo_tras_redireccion(302, "POST"), "GET");
    EXPECT_EQ(metodo_tras_redireccion(303, "POST"), "GET");
    EXPECT_EQ(metodo_tras_redireccion(302, "PUT"), "PUT");
}

}  // namespace
}  // namespace fe
