// Which texts a JSON document may write bare, as numbers.
#include <gtest/gtest.h>

#include "channels/comun/numero_json.h"

namespace fe {
namespace {

TEST(NumeroJson, AceptaSoloLaGramaticaDeJson) {
    for (const char* si :
         {"0", "7", "13", "-1", "2500", "0.5", "-0.25", "19.00", "1e3", "2E-2", "1.5e+10"}) {
        EXPECT_TRUE(es_numero_json(si)) << si;
    }
    for (const char* no : {"", "-", "007", "01", ".5", "5.", "1e", "+1", " 1", "1 ", "ZZZ", "1,5",
                           "0x1", "1.2.3", "NaN"}) {
        EXPECT_FALSE(es_numero_json(no)) << no;
    }
}

}  // namespace
}  // namespace fe
