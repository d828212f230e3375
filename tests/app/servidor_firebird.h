#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

// A Firebird server of this test program on 127.0.0.1:3050, with its own copy of the fixture
// databases (files that no embedded attach of the tests touches). It needs root: the server runs
// as the user firebird, with a SYSDBA password set for the test. Only one such server runs at a
// time on the machine (a file lock serialises the test programs that start one).
class ServidorFirebird {
public:
    // Why a server cannot be started here, or the empty text when it can.
    static std::string impedimento();

    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    // The server entry for the sign-in: "localhost:" + the folder holding datos/.
    std::string entrada() const { return "localhost:" + carpeta_.ruta().string(); }
    const std::filesystem::path& carpeta() const { return carpeta_.ruta(); }
    const std::string& clave() const { return clave_; }

private:
    // The machine-wide lock of these servers, held while the object lives.
    struct Candado {
        int fd = -1;
        ~Candado();
    };
    Candado candado_;
    CarpetaTemporal carpeta_{"fe-servidor"};
    CarpetaTemporal bloqueos_{"fe-servidor-bloqueos"};
    std::string clave_;
    pid_t pid_ = -1;
};

}  // namespace fe::prueba
