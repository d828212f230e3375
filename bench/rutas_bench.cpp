// The case-insensitive path lookup in a "Facturacion" folder of 100 000 files (one XML file per
// invoice ever sent), for the lookups one invoice makes, also with 10 000 files in the
// installation folder itself, and the read of the registry file that gives the installation
// folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "services/ajustes.h"
#include "services/archivos.h"
#include "services/busqueda_carpeta.h"
#include "services/registro.h"
#include "services/rutas.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"

namespace fe::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kArchivos = 100'000;

// An installation folder whose "Facturacion" holds FE1.XML to FE100000.XML and the request log,
// and the installation folder itself that many other files besides (ARCHIVO1.DAT ...), made once
// for the whole program (some seconds).
class Instalacion {
public:
    static Instalacion& una(int en_instalacion = 0) {
        static std::map<int, std::unique_ptr<Instalacion>> hechas;
        std::unique_ptr<Instalacion>& i = hechas[en_instalacion];
        if (!i) {
            i.reset(new Instalacion(en_instalacion));
        }
        return *i;
    }
    std::string ruta() const { return dir_.ruta().string(); }
    fs::path facturacion() const { return dir_ / "Facturacion"; }

private:
    explicit Instalacion(int en_instalacion) {
        fs::create_directories(facturacion());
        prueba::escribir_archivo(facturacion() / "LOGREST.TXT", "");
        for (int i = 1; i <= kArchivos; ++i) {
            crear((facturacion() / ("FE" + std::to_string(i) + ".XML")).c_str());
        }
        for (int i = 1; i <= en_instalacion; ++i) {
            crear((dir_ / ("ARCHIVO" + std::to_string(i) + ".DAT")).c_str());
        }
    }
    static void crear(const char* archivo) {
        const int fd = ::open(archivo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::close(fd) != 0) {
            throw std::runtime_error(std::string("cannot create ") + archivo);
        }
    }

    prueba::CarpetaTemporal dir_{"fe-bench-rutas"};
};

// Peak resident memory of the process so far, in MiB.
double rss_maxima_mib() {
    struct rusage uso {};
    ::getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void contar(benchmark::State& state) {
    state.counters["rss_max_mib"] = rss_maxima_mib();
}

// Argument 1: the lookup keeps the keys of the names of the folders it reads; 0: it reads a folder
// each time it looks through it.
void elegir_claves(const benchmark::State& state) {
    usar_claves_de_carpetas(state.range(0) != 0);
}

// One lookup of the same path, again and again.
void buscar(benchmark::State& state, const std::string& resto) {
    const std::string ruta = Instalacion::una().ruta() + resto;
    elegir_claves(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(resolver_ruta(ruta));
    }
    contar(state);
    usar_claves_de_carpetas(true);
}

void BM_Ruta_CarpetaExistente(benchmark::State& state) {
    buscar(state, "\\Facturacion");
}
void BM_Ruta_ArchivoExistente(benchmark::State& state) {
    buscar(state, "\\Facturacion\\FE50000.XML");
}
void BM_Ruta_ArchivoNuevo(benchmark::State& state) {
    buscar(state, "\\Facturacion\\FE200001.XML");
}
// The folder written in other case, as the FACTURA1 document names it: the installation folder
// is looked through, then "Facturacion".
void BM_Ruta_ArchivoNuevoCarpetaEnOtraCaja(benchmark::State& state) {
    buscar(state, "\\facturacion\\FE200001.XML");
}
// A file that exists under another case: only a look through the folder finds its name.
void BM_Ruta_ArchivoExistenteEnOtraCaja(benchmark::State& state) {
    buscar(state, "\\Facturacion\\fe50000.xml");
}

// The files of one FACTURA1 invoice, as the channel makes them: the XML document (a new file in
// the folder written in other case), the FV answer file written and removed, and an entry
// appended to the request log. The folder grows by one file per iteration. Argument 2: the files
// in the installation folder itself, which the folder written in other case is looked for in.
void BM_Ruta_UnaFactura(benchmark::State& state) {
    const std::string instalacion = Instalacion::una(static_cast<int>(state.range(1))).ruta();
    elegir_claves(state);
    static int numero = 300'000;
    for (auto _ : state) {
        const std::string num = std::to_string(++numero);
        const fs::path xml = resolver_ruta(instalacion + "\\facturacion\\FE" + num + ".XML");
        if (!escribir_archivo(xml, "<Factura/>")) {
            state.SkipWithError("the document could not be written");
            break;
        }
        const fs::path fv = resolver_ruta(instalacion + "\\Facturacion\\FVFE" + num + ".TXT");
        reemplazar_archivo(fv, "{}");
        const fs::path log = resolver_ruta(instalacion + "\\Facturacion\\LOGREST.TXT");
        agregar_a_archivo(log, "x\r\n");
        borrar_archivo(fv);
    }
    contar(state);
    usar_claves_de_carpetas(true);
}

BENCHMARK(BM_Ruta_CarpetaExistente)
    ->ArgName("claves")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ruta_ArchivoExistente)
    ->ArgName("claves")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ruta_ArchivoNuevo)->ArgName("claves")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ruta_ArchivoNuevoCarpetaEnOtraCaja)
    ->ArgName("claves")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ruta_ArchivoExistenteEnOtraCaja)
    ->ArgName("claves")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ruta_UnaFactura)
    ->ArgNames({"claves", "instalacion"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 10'000})
    ->Args({1, 10'000})
    ->Unit(benchmark::kMicrosecond);

// The installation folder read from a registry file like an installation's, as each invoice asks
// for it.
void BM_Registro_Directorio(benchmark::State& state) {
    prueba::CarpetaTemporal dir{"fe-bench-registro"};
    prueba::RegistroPrueba registro(dir / "registro.ini", "/srv/erp",
                                    {{"HostFactura1", "factura1.example:443"},
                                     {"HostDispapeles", "dispapeles.example"},
                                     {"FormatoFecha", "yyyy/MM/dd"},
                                     {"FormatoHora", "HH:mm:ss"},
                                     {"CertificadosCA", "/etc/ssl/certs/ca-certificates.crt"},
                                     {"LibreriaHKA", "/opt/hka/libhka.so"},
                                     {"TiempoHKA", "300"}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(leer_clave(kClaveErp));
    }
}
BENCHMARK(BM_Registro_Directorio)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fe::bench
