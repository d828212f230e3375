#include "tests/support/bases_prueba.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {
namespace {

std::string citar(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') {
            r += "'\\''";
        } else {
            r += c;
        }
    }
    return r + "'";
}

std::string correr(const std::string& comando, int& estado) {
    std::string salida;
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (p == nullptr) {
        throw std::runtime_error("cannot run " + comando);
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
        salida.append(buf, n);
    }
    estado = pclose(p);
    return salida;
}

const std::filesystem::path& plantilla(Datos datos) {
    static std::mutex m;
    static std::map<Datos, std::filesystem::path> hechas;
    static CarpetaTemporal raiz("fe-plantilla");
    std::lock_guard<std::mutex> lock(m);
    auto it = hechas.find(datos);
    if (it != hechas.end()) {
        return it->second;
    }
    std::filesystem::path dir = raiz.ruta() / (datos == Datos::vacias ? "vacias" : "fixture");
    std::string comando = citar(std::string(FE_SOURCE_DIR) + "/db/create-databases.sh") + " " +
                          (datos == Datos::vacias ? "--empty " : "") + citar(dir.string());
    int estado = 0;
    std::string salida = correr(comando, estado);
    if (estado != 0) {
        throw std::runtime_error("db/create-databases.sh failed:\n" + salida);
    }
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

void ejecutar_isql(const std::filesystem::path& base, const std::string& sql) {
    CarpetaTemporal dir("fe-isql");
    std::filesystem::path script = dir / "script.sql";
    escribir_archivo(script, "CONNECT " + citar(base.string()) + " USER 'SYSDBA';\n" + sql +
                                 "\nCOMMIT;\n");
    int estado = 0;
    std::string salida =
        correr("isql-fb -q -ch UTF8 -b -e -i " + citar(script.string()), estado);
    if (estado != 0) {
        throw std::runtime_error("isql-fb failed:\n" + salida);
    }
}

}  // namespace fe::prueba
