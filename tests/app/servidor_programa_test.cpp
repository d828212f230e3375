// The real envio-fe against a Firebird server, which checks passwords and lets several programs
// use one database: the password of an unattended start taken from the environment or a file,
// and two senders started at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "run/diario.h"
#include "run/guardar.h"
#include "services/db/transaccion.h"
#include "tests/app/servidor_firebird.h"
#include "tests/support/instalacion_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

class ServidorProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string impedimento = prueba::ServidorFirebird::impedimento();
        if (!impedimento.empty()) {
            GTEST_SKIP() << impedimento;
        }
        servidor = std::make_unique<prueba::ServidorFirebird>();
        instalacion = std::make_unique<prueba::InstalacionPrograma>("servidor-programa");
        instalacion->base_servidor(servidor->entrada(), servidor->clave());
    }

    // Two senders started at once on FE101 to FE105 and PL3001, PL3002, each with that many
    // invoices in flight and every answer after a second (both at work at the same time): both
    // end with status 0, and each invoice was requested once and holds the code issued for it.
    // Their outputs, for what a test asks besides.
    std::pair<prueba::Resultado, prueba::Resultado> dos_a_la_vez(int simultaneos) {
        instalacion->preparar({"FE", "PL"});
        instalacion->ajustes("EnviosSimultaneos=" + std::to_string(simultaneos) + "\n");
        instalacion->control("escenario=lento\ndemora=1\n");
        const std::vector<std::string> args = instalacion->argumentos(true, servidor->clave());
        auto uno = instalacion->iniciar(args, {}, "uno");
        auto otro = instalacion->iniciar(args, {}, "otro");
        std::pair<prueba::Resultado, prueba::Resultado> r{uno->esperar(seconds(60)),
                                                          otro->esperar(seconds(60))};
        EXPECT_EQ(r.first.estado, 0) << r.first.error;
        EXPECT_EQ(r.second.estado, 0) << r.second.error;

        const std::map<std::string, std::string> cufes = instalacion->cufes();
        EXPECT_EQ(cufes.size(), 7u);
        const std::vector<std::string> pedidas = instalacion->facturas_pedidas();
        EXPECT_EQ(pedidas.size(), cufes.size());
        EXPECT_EQ(std::set<std::string>(pedidas.begin(), pedidas.end()).size(), pedidas.size());
        const std::map<std::string, std::string> emitidas = instalacion->emitidas();
        for (const auto& [factura, cufe] : cufes) {
            EXPECT_FALSE(cufe.empty()) << factura;
            EXPECT_EQ(cufe, emitidas.count(factura) ? emitidas.at(factura) : "?") << factura;
        }
        return r;
    }

    std::unique_ptr<prueba::ServidorFirebird> servidor;
    std::unique_ptr<prueba::InstalacionPrograma> instalacion;
};

TEST_F(ServidorProgramaTest, AnEmptyPasswordParameterTakesThePasswordFromTheVariableOrTheFile) {
    instalacion->preparar({});  // nothing to send: the sign-in is what is looked at
    const fs::path archivo = instalacion->carpeta() / "clave";
    struct Caso {
        std::string nombre;
        std::string en_linea;  // the third parameter
        std::map<std::string, std::optional<std::string>> entorno;
        std::string en_archivo;
        fs::perms permisos;
        int estado;
    };
    const fs::perms solo_dueno = fs::perms::owner_read | fs::perms::owner_write;
    const std::string clave = servidor->clave();
    const Caso casos[] = {
        {"variable", "", {{"ENVIO_FE_CLAVE", clave}}, "", solo_dueno, 0},
        {"file", "", {{"ENVIO_FE_CLAVE_ARCHIVO", archivo.string()}}, clave + "\r\n", solo_dueno, 0},
        // systemd's credentials are readable by the group of the service.
        {"file, group",
         "",
         {{"ENVIO_FE_CLAVE_ARCHIVO", archivo.string()}},
         clave,
         solo_dueno | fs::perms::group_read,
         0},
        {"variable before file",
         "",
         {{"ENVIO_FE_CLAVE", clave}, {"ENVIO_FE_CLAVE_ARCHIVO", archivo.string()}},
         "no-es-esta",
         solo_dueno,
         0},
        // The ERP's own call: the password on the command line, the variable unused.
        {"command line", clave, {{"ENVIO_FE_CLAVE", "no-es-esta"}}, "", solo_dueno, 0},
        {"wrong in the variable", "", {{"ENVIO_FE_CLAVE", "no-es-esta"}}, "", solo_dueno, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::escribir_archivo(archivo, c.en_archivo);
        fs::permissions(archivo, c.permisos);
        auto programa = instalacion->iniciar(instalacion->argumentos(true, c.en_linea), c.entorno);
        const prueba::Resultado r = programa->esperar(seconds(30));
        EXPECT_EQ(r.estado, c.estado) << r.error;
        if (c.estado == 0) {
            EXPECT_EQ(r.salida,
                      "Env\u00edo terminado: 0 enviadas, 0 rechazadas, 0 omitidas, 0 pendientes\n");
        } else {
            EXPECT_NE(r.error.find("envio-fe: error: "), std::string::npos) << r.error;
            EXPECT_EQ(r.salida, "");
        }
        for (const std::string& texto : {r.salida, r.error}) {
            EXPECT_EQ(texto.find(clave), std::string::npos) << texto;
            EXPECT_EQ(texto.find("no-es-esta"), std::string::npos) << texto;
        }
    }
    for (const fs::path& f : fs::recursive_directory_iterator(instalacion->carpeta())) {
        if (fs::is_regular_file(f) && f != archivo && f.extension() != ".fdb") {
            EXPECT_EQ(prueba::leer_archivo(f).find(clave), std::string::npos) << f;
        }
    }
}

// Two workstations, or a second program started by hand, on one database: the row lock of each
// invoice keeps the second sender off it, so the provider gets each invoice once.
TEST_F(ServidorProgramaTest, TwoSendersAtOnceSendEachInvoiceExactlyOnce) {
    // One invoice in hand each: both take part (with several each, the first may hold them all;
    // see the next test).
    const auto [r1, r2] = dos_a_la_vez(1);
    // Both took part; what one held or had sent, the other passed over.
    EXPECT_NE(r1.salida.find(" 0 rechazadas"), std::string::npos) << r1.salida;
    EXPECT_NE(r2.salida.find(" 0 rechazadas"), std::string::npos) << r2.salida;
    EXPECT_EQ(r1.salida.find("Env\u00edo terminado: 0 enviadas"), std::string::npos) << r1.salida;
    EXPECT_EQ(r2.salida.find("Env\u00edo terminado: 0 enviadas"), std::string::npos) << r2.salida;
}

// The same with eight invoices in flight in each program: each invoice is still requested once
// and holds the code issued for it.
TEST_F(ServidorProgramaTest, TwoSendersWithEightInFlightEachSendEachInvoiceExactlyOnce) {
    dos_a_la_vez(8);
}

// The ERP holds FE101's row (a user editing the invoice) for as long as it likes, here the whole
// run, while the journal holds the code an earlier run received for it but could not store: the
// run waits no more than the lock time-out on each try, sends the other invoices, keeps the code
// in the journal, and the next run stores it without asking the provider again.
TEST_F(ServidorProgramaTest, ARowHeldElsewhereCostsTheLockTimeOutOnlyAndTheNextRunStoresTheCode) {
    instalacion->preparar({"FE"});
    const std::string cufe(96, 'c');
    DiarioCufe diario(instalacion->erp() / "DIARIOCUFE.TXT");
    diario.anotar(EntradaDiario{"2026/12/16 10:00:00", "1", "FE", "101", "FACTURA1",
                                CodigoProveedor{cufe, std::nullopt, true, std::nullopt}});
    db::Conexion erp;
    erp.parametro("Database", servidor->entrada() + "/datos/001/norvia.fdb");
    erp.parametro("User_Name", "SYSDBA");
    erp.parametro("Password", servidor->clave());
    auto edicion = std::make_unique<db::Transaccion>(erp, std::nullopt);
    edicion->ejecutar("UPDATE FACTURAS SET FACT_OBS = 'editando' WHERE FACT_ID = 1");

    const std::vector<std::string> args = instalacion->argumentos(true, servidor->clave());
    const auto inicio = std::chrono::steady_clock::now();
    const prueba::Resultado r = instalacion->iniciar(args)->esperar(seconds(60));
    const auto tardo = std::chrono::steady_clock::now() - inicio;

    EXPECT_LE(tardo, kEsperaBloqueo * kIntentosGuardado + seconds(8));
    EXPECT_EQ(r.estado, 3) << r.error;  // the journal's code could not be stored
    EXPECT_EQ(r.salida,
              "Env\u00edo terminado: 4 enviadas, 1 rechazadas, 1 omitidas, 1 pendientes\n");
    const std::string mensajes = prueba::leer_archivo(instalacion->erp() / "ERRORESFE.TXT");
    EXPECT_NE(mensajes.find("queda en el diario"), std::string::npos) << mensajes;
    EXPECT_NE(mensajes.find(",FE101: la factura est\xE1 en uso en otra conexi\xF3n"),
              std::string::npos)
        << mensajes;
    EXPECT_EQ(instalacion->cufes().at("FE101"), "");
    ASSERT_EQ(diario.leer().size(), 1u);

    edicion->deshacer();
    const prueba::Resultado r2 = instalacion->iniciar(args)->esperar(seconds(60));

    EXPECT_EQ(r2.estado, 0) << r2.error;
    EXPECT_EQ(instalacion->cufes().at("FE101"), cufe);
    EXPECT_TRUE(diario.leer().empty());
    const std::vector<std::string> pedidas = instalacion->facturas_pedidas();
    EXPECT_EQ(std::count(pedidas.begin(), pedidas.end(), "FE101"), 0);
    EXPECT_EQ(pedidas.size(), 4u);
}

}  // namespace
}  // namespace fe
