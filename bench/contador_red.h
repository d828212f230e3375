#pragma once

namespace fe::bench {

// Network round trips between this process and a Firebird server (port 3050) since the process
// started: each answer the client library starts to read after it has sent something. Counted
// where the client library calls send and recv, which this program takes over (contador_red.cpp).
long viajes_red();

}  // namespace fe::bench
