#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/db/conexion.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/procesos.h"

namespace fe::prueba {

// An installation for the real envio-fe, started as the ERP or a service starts it, without a
// display: a copy of the program in its own folder, the ERP folder with "Facturacion", a registry
// file, and (unless the test brings its own provider) a simulator of its own that serves the
// fixture's FACTURA1 and PLEMSI credentials, recording every request. The company database is the
// fixture's copy in the folder, or a server's (base_servidor).
class InstalacionPrograma {
public:
    enum class Simulador { propio, ninguno };

    // Without a simulator of its own, preparar, control and the simulator's records are not there
    // to use.
    explicit InstalacionPrograma(const std::string& nombre,
                                 Simulador simulador = Simulador::propio);

    // The company database the program will use: a server entry ("localhost:/folder") and its
    // SYSDBA password; without this call, the embedded copy in the folder.
    void base_servidor(const std::string& entrada, const std::string& clave);
    // Points the FACTURA1 and PLEMSI authorizations at the simulator and leaves only the invoices
    // of these prefixes dated today (what an unattended run selects).
    void preparar(const std::vector<std::string>& prefijos_de_hoy);
    // A statement on the company database, its values bound; detached again at once.
    void ejecutar(const std::string& sql, const db::Parametros& parametros = {});

    // Values of the program's registry key besides those every installation has (HostFactura1,
    // CertificadosCA), as name=value lines.
    void ajustes(const std::string& lineas);

    // Rewrites the simulator's control file (clave=valor lines, see tools/sim/control.h).
    void control(const std::string& lineas);
    // Lets the program send HKA invoices: the helper beside it, the library and its time limit in
    // the registry.
    void usar_hka(const std::filesystem::path& auxiliar, const std::filesystem::path& libreria);

    // The unattended command line: with `--once` or not, and the password given (the empty text
    // leaves it to the environment).
    std::vector<std::string> argumentos(bool una_vez, const std::string& clave = "clave") const;
    // The environment without a display, with this installation's registry, plus the changes.
    std::map<std::string, std::optional<std::string>> entorno(
        const std::map<std::string, std::optional<std::string>>& mas = {}) const;
    std::unique_ptr<ProgramaEnMarcha> iniciar(
        const std::vector<std::string>& args,
        const std::map<std::string, std::optional<std::string>>& mas_entorno = {},
        const std::string& nombre = "");
    // Runs the program to its end.
    Resultado ejecutar_programa(
        const std::vector<std::string>& args,
        const std::map<std::string, std::optional<std::string>>& mas_entorno = {}) const;

    // Points a connection at the company database as SYSDBA (not opened here).
    void conectar(db::Conexion& base) const;

    // Each invoice's FACT_CUFE, by prefix and number, for every pending or sent invoice of the
    // prefixes of preparar().
    std::map<std::string, std::string> cufes();
    // Those invoices (of one prefix, or of all when empty) without their code again.
    void pendientes_otra_vez(const std::string& prefijo = "");
    // The prefix and number of every invoice request the simulator received, in order (sign-in
    // requests left out).
    std::vector<std::string> facturas_pedidas() const;
    // The body of each invoice request the simulator received (FACTURA1's document decoded), by
    // invoice; an invoice asked for twice keeps its last.
    std::map<std::string, std::string> documentos_pedidos() const;
    // The largest number of requests the simulator held at once; 0 before any.
    int simultaneas() const;
    // Waits until the simulator has received that many invoice requests; false after the time.
    bool esperar_pedidas(std::size_t cuantas, std::chrono::milliseconds plazo) const;
    // The codes the simulator issued: prefix and number to code.
    std::map<std::string, std::string> emitidas() const;

    const std::filesystem::path& carpeta() const { return dir_.ruta(); }
    std::filesystem::path erp() const { return dir_ / "erp"; }
    const std::filesystem::path& programa() const { return programa_; }

private:
    CarpetaTemporal dir_;
    std::filesystem::path programa_;
    std::string entrada_;
    std::string clave_base_;
    std::vector<std::string> prefijos_;
    std::string hoy_;  // the date preparar() gave them, as YYYY-MM-DD
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    std::unique_ptr<ProcesoSimulador> simulador_;
};

}  // namespace fe::prueba
