#include <gtest/gtest.h>

#include <string>

#include "services/text/base64.h"

namespace fe {
namespace {

TEST(Base64, VectoresRfc4648) {
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(base64(texto), esperado) << texto;
    }
}

TEST(Base64, BytesAltosYSinSaltosDeLinea) {
    EXPECT_EQ(base64(std::string("\x00\xFF\xFE", 3)), "AP/+");
    // Well past the 64 or 76 columns where MIME encoders break lines.
    const std::string largo(3000, 'a');
    const std::string r = base64(largo);
    EXPECT_EQ(r.size(), 4000u);
    EXPECT_EQ(r.find('\n'), std::string::npos);
    EXPECT_EQ(r.substr(0, 8), "YWFhYWFh");
}

TEST(Base64, EntradaMayorQueUnBloque) {
    // Crosses the encoder's internal block boundary with a length that is not a multiple of 3.
    const std::string grande(3 * 1024 * 1024 + 2, '\x01');
    const std::string r = base64(grande);
    ASSERT_EQ(r.size(), 4 * ((grande.size() + 2) / 3));
    EXPECT_EQ(r.substr(0, 4), "AQEB");
    EXPECT_EQ(r.substr(r.size() - 4), "AQE=");
    EXPECT_EQ(r.find('='), r.size() - 1);
}

}  // namespace
}  // namespace fe
