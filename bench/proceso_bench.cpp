// The whole program as the ERP starts it unattended (envio-fe --once, offscreen), run as a
// subprocess over pending FACTURA1 invoices dated today against the provider simulator over TLS:
// invoices per second, the program's processor time, its peak resident memory, and, when perf is
// installed, the share of its processor time spent painting the window. The folder "Facturacion"
// may hold many files beforehand, as an installation's does after years, and so may the
// installation folder itself.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/entorno_bench.h"
#include "services/db/resultset.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/procesos.h"
#include "tests/support/registro_prueba.h"

namespace fe::bench {
namespace {

namespace fs = std::filesystem;

struct Proceso {
    int estado = -1;
    double segundos = 0;
    double cpu_segundos = 0;
    double rss_max_mib = 0;
};

// Runs the program and waits for it; its resources as the kernel counted them.
Proceso correr(const std::vector<std::string>& argumentos, const fs::path& salida) {
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!freopen(salida.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : argumentos) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Proceso p;
    int estado = 0;
    struct rusage uso {};
    wait4(pid, &estado, 0, &uso);
    p.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    p.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    p.cpu_segundos = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                     static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    p.rss_max_mib = static_cast<double>(uso.ru_maxrss) / 1024.0;  // KiB
    return p;
}

// The share (percent) of the samples whose stack passes through the window's painting, from a
// perf report with call graphs; -1 when it cannot be read.
double pct_pintura(const fs::path& datos) {
    const fe::prueba::Salida r = fe::prueba::ejecutar(
        "perf report -i " + fe::prueba::citar_shell(datos.string()) +
        " --children --stdio --sort symbol --percent-limit 0.01 -g none 2>/dev/null");
    // "    12.34%     0.01%  [.] QWidgetRepaintManager::sync()"
    const std::regex linea(
        R"(^\s*([0-9.]+)%\s+[0-9.]+%\s+\[\.\]\s+QWidgetRepaintManager::paintAndFlush\b)");
    double pct = -1;
    std::istringstream texto(r.texto);
    for (std::string l; std::getline(texto, l);) {
        std::smatch m;
        if (std::regex_search(l, m, linea)) {
            pct = std::max(pct, std::stod(m[1].str()));
        }
    }
    return pct;
}

// args: invoices, files already in "Facturacion", 1 to run under perf for the painting share,
// files already in the installation folder.
void BM_Proceso_Factura1(benchmark::State& state) {
    const int facturas = static_cast<int>(state.range(0));
    const int archivos = static_cast<int>(state.range(1));
    const bool con_perf = state.range(2) != 0 && fe::prueba::ejecutar("perf --version").estado == 0;
    const int en_instalacion = static_cast<int>(state.range(3));

    Entorno entorno;
    const fs::path raiz = entorno.facturacion().parent_path().parent_path();
    const Fecha hoy = entorno.reloj.ahora().fecha;
    // Today's fixture invoices of other channels, and its own, are moved away: only the copies
    // of FE 104 are pending today.
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE FACTURAS SET FACT_FECHA = ? WHERE FACT_FECHA = ?",
        {db::fecha(Fecha{2000, 1, 3}), db::fecha(hoy)});
    for (int i = 0; i < facturas; ++i) {
        entorno.copiar_factura(4, 100001 + i, std::to_string(1001 + i), hoy, 2);
    }
    for (int i = 0; i < archivos; ++i) {
        std::ofstream(entorno.facturacion() / ("FV" + std::to_string(900000 + i) + ".xml"));
    }
    for (int i = 0; i < en_instalacion; ++i) {
        std::ofstream(entorno.facturacion().parent_path() /
                      ("ARCHIVO" + std::to_string(i) + ".DAT"));
    }
    // A child started while this process has the file open would inherit its lock: the
    // simulator starts with the file closed.
    entorno.servicios.conexiones.compania.desconectar();
    const fe::prueba::ProcesoSimulador simulador(
        {"--user", "factura1-usuario", "--password", "factura1-clave"});
    // The numbering authorization covers every copy.
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ?, AUTO_FINAL = ? WHERE PREF_PRE = ?",
        {db::texto(simulador.url("/")), db::texto(std::to_string(1001 + facturas)),
         db::texto("FE")});
    // The embedded engine keeps a file to one process at a time.
    entorno.servicios.conexiones.compania.desconectar();

    const fe::prueba::CarpetaTemporal otra("fe-bench-proceso");
    const fe::prueba::RegistroPrueba registro(
        otra / "registro.ini", (raiz / "erp").string(),
        {{"HostFactura1", "factura1.bench.test"},
         {"CertificadosCA", (fe::prueba::carpeta_certificados() / "ca.pem").string()}});
    // A copy of the program in a folder of its own, where it keeps its error log.
    fs::create_directories(otra / "bin");
    const fs::path programa = otra / "bin" / "envio-fe";
    fs::copy_file(FE_ENVIO_FE, programa);
    std::vector<std::string> argumentos = {
        programa.string(), "--once", raiz.string(), "SYSDBA", "x", "001", "1", "x"};
    // A tool to run the program under (heaptrack -o FILE, valgrind --tool=massif...), words
    // split at spaces.
    if (const char* envoltorio = std::getenv("FE_BENCH_ENVOLTORIO")) {
        std::istringstream palabras(envoltorio);
        std::vector<std::string> delante;
        for (std::string p; palabras >> p;) {
            delante.push_back(p);
        }
        argumentos.insert(argumentos.begin(), delante.begin(), delante.end());
    }
    const fs::path perf_datos = otra / "perf.data";
    if (con_perf) {
        argumentos.insert(argumentos.begin(), {"perf", "record", "-q", "-F", "499", "--call-graph",
                                               "dwarf,16384", "-o", perf_datos.string(), "--"});
    }

    for (auto _ : state) {
        const Proceso p = correr(argumentos, otra / "salida.txt");
        state.SetIterationTime(p.segundos);
        db::ResultSet r;
        r.abrir(entorno.servicios.conexiones.compania,
                "SELECT COUNT(*) FROM FACTURAS WHERE FACT_FECHA = ? AND FACT_CUFE IS NOT NULL",
                {db::fecha(hoy)});
        const long enviadas = static_cast<long>(r.campo(0).entero());
        entorno.servicios.conexiones.compania.desconectar();
        if (enviadas != facturas) {
            state.SkipWithError(("stored " + std::to_string(enviadas) + ", exit status " +
                                 std::to_string(p.estado) + ": " +
                                 fe::prueba::leer_archivo(otra / "salida.txt"))
                                    .c_str());
            return;
        }
        state.counters["facturas_por_s"] = facturas / p.segundos;
        state.counters["cpu_s"] = p.cpu_segundos;
        state.counters["rss_max_mib"] = p.rss_max_mib;
        if (con_perf) {
            state.counters["pintura_pct"] = pct_pintura(perf_datos);
            // Kept for a closer look (perf report -i) when asked.
            if (const char* copia = std::getenv("FE_BENCH_PERF_DATOS")) {
                fs::copy_file(perf_datos, copia, fs::copy_options::overwrite_existing);
            }
        }
    }
}
BENCHMARK(BM_Proceso_Factura1)
    ->ArgNames({"facturas", "archivos", "perf", "instalacion"})
    ->Args({1000, 0, 0, 0})
    ->Args({1000, 0, 1, 0})
    ->Args({10000, 0, 0, 0})
    ->Args({1000, 100000, 0, 0})
    ->Args({1000, 0, 0, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace fe::bench
