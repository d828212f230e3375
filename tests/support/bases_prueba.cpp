/*
 * Copies ERP databases for tests from a template folder, and runs SQL text against a database
 * through isql-fb. A request for databases looks for its template first in a map held by this
 * process, then on disk under a file lock, and runs the creation script only when both miss. The
 * template's folder name carries the day, a hash of the scripts and the kind of data, so a change
 * in one of them leads to another folder. Failures of the lock, the script or isql-fb are thrown
 * as std::runtime_error.
 */
#include "tests/support/bases_prueba.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "tests/support/carpeta_temporal.h"
#include "tests/support/procesos.h"

namespace fe::prueba {
namespace {

// Content key of the scripts in db/ plus today's date: the fixture dates its pending invoices
// from the day the script runs, so a template made yesterday is not reused today.
std::string clave_plantilla(Datos datos) {
    namespace fs = std::filesystem;
    std::vector<fs::path> archivos;
    for (const auto& e : fs::directory_iterator(fs::path(FE_SOURCE_DIR) / "db")) {
        if (e.is_regular_file()) {
            archivos.push_back(e.path());
        }
    }
    // Directory iteration has no fixed order and the hash depends on order, so without the sort
    // equal scripts could give different keys.
    std::sort(archivos.begin(), archivos.end());
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    auto mezclar = [&h](const std::string& texto) {
        for (unsigned char c : texto) {
            h = (h ^ c) * 1099511628211ULL;
        }
    };
    for (const auto& a : archivos) {
        // The name is mixed in as well, so renaming a script changes the key.
        mezclar(a.filename().string());
        mezclar(leer_archivo(a));
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char dia[16];
    std::strftime(dia, sizeof dia, "%Y%m%d", &local);
    // The longest key fits: 8 date digits, 16 hex digits, "fixture" and two dashes make 33
    // characters.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%s-%016llx-%s", dia, static_cast<unsigned long long>(h),
                  datos == Datos::vacias ? "vacias" : "fixture");
    return texto;
}

// Each test case runs as its own process, so the template is made once per build folder and
// kept there; a lock file keeps two processes from making it at the same time.
const std::filesystem::path& plantilla(Datos datos) {
    namespace fs = std::filesystem;
    static std::mutex m;
    static std::map<Datos, fs::path> hechas;
    std::lock_guard<std::mutex> lock(m);
    auto it = hechas.find(datos);
    if (it != hechas.end()) {
        return it->second;
    }
    const fs::path cache = fs::path(FE_BINARY_DIR) / "fixture-cache";
    fs::create_directories(cache);
    const fs::path dir = cache / clave_plantilla(datos);
    int fd = ::open((cache / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        throw std::runtime_error("cannot lock " + (cache / ".lock").string());
    }
    // Closing the descriptor releases the lock, also when an exception leaves the function.
    struct Desbloqueo {
        int fd;
        ~Desbloqueo() { ::close(fd); }
    } desbloqueo{fd};
    // The mark "listo" is written last, so a folder without it counts as unfinished and is built
    // again.
    if (!fs::exists(dir / "listo")) {
        const fs::path obra = cache / ("obra-" + std::to_string(::getpid()));
        fs::remove_all(obra);
        std::string comando = citar_shell(std::string(FE_SOURCE_DIR) + "/db/create-databases.sh") +
                              " " + (datos == Datos::vacias ? "--empty " : "") +
                              citar_shell(obra.string());
        const Salida salida = ejecutar(comando);
        if (salida.estado != 0) {
            fs::remove_all(obra);
            throw std::runtime_error("db/create-databases.sh failed:\n" + salida.texto);
        }
        escribir_archivo(obra / "listo", "");
        // The old folder goes first because a rename cannot replace a folder that has content.
        fs::remove_all(dir);
        fs::rename(obra, dir);
    }
    // Map entries do not move on later insertions, so the reference stays valid after the mutex is
    // released.
    return hechas.emplace(datos, dir).first->second;
}

}  // namespace

void crear_bases(const std::filesystem::path& destino, Datos datos) {
    namespace fs = std::filesystem;
    const fs::path& origen = plantilla(datos);
    fs::create_directories(destino);
    fs::copy(origen / "datos", destino / "datos",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Doubles each quote inside the text: O'Neil becomes 'O''Neil'.
std::string literal_sql(const std::string& texto) {
    std::string r = "'";
    for (char c : texto) {
        r += c;
        if (c == '\'') {
            r += '\'';
        }
    }
    return r + "'";
}

void ejecutar_isql(const std::filesystem::path& base, const std::string& sql) {
    CarpetaTemporal dir("fe-isql");
    std::filesystem::path script = dir / "script.sql";
    // The caller's SQL must terminate its own last statement, since COMMIT follows on the next
    // line.
    escribir_archivo(script, "CONNECT " + literal_sql(base.string()) + " USER 'SYSDBA';\n" + sql +
                                 "\nCOMMIT;\n");
    const Salida salida = ejecutar("isql-fb -q -ch UTF8 -b -e -i " + citar_shell(script.string()));
    if (salida.estado != 0) {
        throw std::runtime_error("isql-fb failed:\n" + salida.texto);
    }
}

}  // namespace fe::prueba
