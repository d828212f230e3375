// The server list "SERVIDORES.cfg" as the window reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/servidores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    (void)fe::partir_servidores(std::string_view(reinterpret_cast<const char*>(datos), largo));
    return 0;
}
