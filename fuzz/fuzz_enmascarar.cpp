// The request log's masking, which every REST answer goes through before it is written to
// LOGREST.TXT: header values, JSON members named after credentials, addresses' user information.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http/enmascarar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    (void)fe::enmascarar_credenciales(
        std::string_view(reinterpret_cast<const char*>(datos), largo));
    return 0;
}
