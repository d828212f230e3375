// The store step every channel goes through, and the invoice's row lock: the code is journaled
// before the database hears of it, a held row costs a bounded wait, a code is never lost nor
// written over another, and the lock keeps a second sender off the invoice.

#include "run/guardar.h"

#include <gtest/gtest.h>

#include <chrono>

#include "channels/comun/codigo_valido.h"
#include "services/db/error.h"
#include "services/reloj.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using Reloj_ = std::chrono::steady_clock;
using Estado = ReservaFactura::Estado;

class GuardarPrueba : public ::testing::Test {
protected:
    GuardarPrueba() {
        fs::create_directories(dir_ / "erp");
        prueba::crear_bases(dir_.ruta());
        prueba::abrir_compania(servicios_, dir_.ruta());
        prueba::compania_como_sysdba(otra_, dir_.ruta());
    }

    DestinoCodigo contexto(const std::string& fact_id, ReservaFactura* reserva = nullptr) {
        fila_ = FilaSeleccion{fact_id, "FE", "101", Monto::desde_entero(1)};
        return DestinoCodigo{servicios_, fila_, "FACTURA1", reserva};
    }

    std::string cufe(const std::string& fact_id) {
        db::ResultSet r;
        r.abrir(otra_, "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?", {db::texto(fact_id)});
        return r.campo(0).texto();
    }

    // Another attachment changes the row and keeps its transaction open, as the ERP editing the
    // invoice (or another sender) would.
    void retener(db::Transaccion& t, const std::string& fact_id) {
        t.ejecutar("UPDATE FACTURAS SET FACT_OBS = 'editando' WHERE FACT_ID = ?",
                   {db::texto(fact_id)});
    }

    DiarioCufe diario() const { return DiarioCufe(dir_ / "erp" / "DIARIOCUFE.TXT"); }

    prueba::CarpetaTemporal dir_{"fe-guardar"};
    prueba::RegistroPrueba registro_{dir_ / "registro.ini", (dir_ / "erp").string()};
    prueba::UiGrabadora ui_;
    Reloj reloj_;
    prueba::ServiciosPrueba servicios_{ui_, Ajustes{}, reloj_};
    db::Conexion otra_;
    FilaSeleccion fila_;
};

TEST_F(GuardarPrueba, TheLockTellsAPendingInvoiceFromOneHeldOrAlreadySent) {
    otra_.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'YA-ENVIADA' WHERE FACT_ID = 2");
    otra_.ejecutar("UPDATE FACTURAS SET FACT_CUFE = '   ' WHERE FACT_ID = 3");
    db::Transaccion erp(otra_, std::nullopt);
    retener(erp, "4");

    EXPECT_EQ(ReservaFactura(servicios_.conexiones.compania, "1").estado(), Estado::reservada);
    ReservaFactura con_cufe(servicios_.conexiones.compania, "2");
    EXPECT_EQ(con_cufe.estado(), Estado::con_cufe);
    EXPECT_EQ(con_cufe.cufe(), "YA-ENVIADA");
    EXPECT_FALSE(con_cufe.activa());
    EXPECT_EQ(ReservaFactura(servicios_.conexiones.compania, "3").estado(),
              Estado::reservada);  // blanks only
    const auto inicio = Reloj_::now();
    EXPECT_EQ(ReservaFactura(servicios_.conexiones.compania, "4").estado(), Estado::ocupada);
    EXPECT_LT(Reloj_::now() - inicio, std::chrono::seconds(1));  // without waiting
    EXPECT_EQ(ReservaFactura(servicios_.conexiones.compania, "999").estado(), Estado::no_existe);

    // Held by this program, the invoice is another sender's "ocupada" until the lock ends.
    erp.deshacer();
    std::optional<ReservaFactura> mia(std::in_place, servicios_.conexiones.compania, "4");
    ASSERT_EQ(mia->estado(), Estado::reservada);
    EXPECT_EQ(ReservaFactura(otra_, "4").estado(), Estado::ocupada);
    mia.reset();
    EXPECT_EQ(ReservaFactura(otra_, "4").estado(), Estado::reservada);
}

TEST_F(GuardarPrueba, UnderTheLockTheCodeIsStoredAndTheLockReleased) {
    ReservaFactura reserva(servicios_.conexiones.compania, "1");
    ASSERT_EQ(reserva.estado(), Estado::reservada);
    DestinoCodigo c = contexto("1", &reserva);

    guardar_codigo(c, CodigoProveedor{"CUFE-1", "2026-01-02", true, 99});

    EXPECT_TRUE(reserva.guardada());
    EXPECT_FALSE(reserva.activa());
    EXPECT_EQ(cufe("1"), "CUFE-1");
    EXPECT_TRUE(diario().leer().empty());
    const ReservaFactura despues(otra_, "1");
    EXPECT_EQ(despues.estado(), Estado::con_cufe);
    EXPECT_EQ(despues.cufe(), "CUFE-1");
}

// Without the lock (the journal's replay), a held row costs at most the lock time-out on each
// try; the code then waits in the journal, columns and all, and the next try stores it.
TEST_F(GuardarPrueba, AHeldRowCostsABoundedWaitAndTheCodeStaysInTheJournal) {
    db::Transaccion erp(otra_, std::nullopt);
    retener(erp, "1");
    DestinoCodigo c = contexto("1");
    const CodigoProveedor codigo{"CUFE-RETENIDO", "2026-01-02 10:00:00", true, std::nullopt};

    const auto inicio = Reloj_::now();
    try {
        guardar_codigo(c, codigo);
        ADD_FAILURE() << "stored under another transaction's lock";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.tipo(), db::TipoError::bloqueo);
        EXPECT_NE(std::string(e.what()).find("queda en el diario"), std::string::npos) << e.what();
    }
    const auto tardo = Reloj_::now() - inicio;
    EXPECT_LE(tardo, kEsperaBloqueo * kIntentosGuardado + std::chrono::seconds(2));
    EXPECT_GE(tardo, std::chrono::seconds(kIntentosGuardado - 1));

    const std::vector<EntradaDiario> entradas = diario().leer();
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0].fact_id, "1");
    EXPECT_EQ(entradas[0].prefijo + entradas[0].numero, "FE101");
    EXPECT_EQ(entradas[0].canal, "FACTURA1");
    EXPECT_EQ(entradas[0].codigo, codigo);
    EXPECT_EQ(cufe("1"), "");

    erp.deshacer();
    DiarioCufe d = diario();
    std::string actual;
    EXPECT_EQ(guardar_entrada(servicios_.conexiones.compania, d, entradas[0], nullptr, actual,
                              (dir_ / "erp").string()),
              DestinoEntrada::guardada);
    EXPECT_EQ(cufe("1"), "CUFE-RETENIDO");
    EXPECT_TRUE(diario().leer().empty());
    db::ResultSet fila;
    fila.abrir(otra_, "SELECT FACT_FECHADIAN, FACT_IMPLICA FROM FACTURAS WHERE FACT_ID = 1");
    EXPECT_EQ(fila.campo(0).texto(), "2026-01-02 10:00:00");
    EXPECT_EQ(fila.campo(1).texto(), "N");
}

// A code that can never be stored ends in the error's text, not in the journal for ever.
TEST_F(GuardarPrueba, ACodeThatCanNeverBeStoredIsReportedAndNotKept) {
    otra_.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'PRIMERO' WHERE FACT_ID = 2");
    struct Caso {
        const char* fact_id;
        std::string cufe;
        const char* queda;  // FACT_CUFE afterwards
    };
    const Caso casos[] = {
        {"1", std::string(101, 'a'), ""},  // longer than the column: refused before the journal
        {"2", "SEGUNDO", "PRIMERO"},       // a code is never written over another
        {"999", "HUERFANO", ""},           // the row is gone
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fact_id);
        DestinoCodigo c = contexto(k.fact_id);
        try {
            guardar_codigo(c, CodigoProveedor{k.cufe, std::nullopt, true, std::nullopt});
            ADD_FAILURE() << "no error";
        } catch (const CodigoNoValido& e) {
            EXPECT_EQ(k.cufe.size(), 101u) << e.what();
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find(k.cufe), std::string::npos) << e.what();
        }
        EXPECT_EQ(cufe(k.fact_id), k.queda);
        EXPECT_TRUE(diario().leer().empty());
    }
}

// The answer file belongs to the invoice until it holds its code: it goes once the code is
// committed. Attachments owed keep the entry open, claimed for this program, until each is done.
TEST_F(GuardarPrueba, WhatTheInvoiceOwesKeepsItsEntryAndItsFilesGoWhenItIsSettled) {
    const fs::path facturacion = dir_ / "erp" / "Facturacion";
    fs::create_directories(facturacion);
    prueba::escribir_archivo(facturacion / "FVFE101.TXT", "{}");
    prueba::escribir_archivo(facturacion / "FVFE102.TXT", "{}");
    const auto archivo = [](const char* nombre) {
        return ArchivoRestante{ArchivoRestante::Raiz::instalacion,
                               std::string("facturacion\\") + nombre};
    };

    DestinoCodigo uno = contexto("1");
    EXPECT_FALSE(guardar_codigo(uno, CodigoProveedor{"CUFE-1", std::nullopt, true, std::nullopt},
                                Seguimiento{{archivo("FVFE101.TXT")}, "", ""}));
    EXPECT_EQ(cufe("1"), "CUFE-1");
    EXPECT_FALSE(fs::exists(facturacion / "FVFE101.TXT"));
    EXPECT_TRUE(diario().leer().empty());

    DestinoCodigo dos = contexto("2");
    std::optional<SeguimientoEnCurso> en_curso =
        guardar_codigo(dos, CodigoProveedor{"CUFE-2", std::nullopt, true, std::nullopt},
                       Seguimiento{{archivo("FVFE102.TXT")}, "FV2", "RN"});
    ASSERT_TRUE(en_curso);
    EXPECT_EQ(cufe("2"), "CUFE-2");
    EXPECT_TRUE(fs::exists(facturacion / "FVFE102.TXT"));
    EXPECT_FALSE(diario().reclamar("2")) << "another program could send them too";
    en_curso->hecho(0);
    en_curso->cerrar();  // one still owed: nothing happens
    ASSERT_EQ(diario().leer().size(), 1u);
    EXPECT_EQ(diario().leer()[0].seguimiento.adjuntos, "rN");
    EXPECT_EQ(diario().leer()[0].seguimiento.dato, "FV2");
    en_curso->hecho(1);
    en_curso->cerrar();
    EXPECT_FALSE(fs::exists(facturacion / "FVFE102.TXT"));
    EXPECT_TRUE(diario().leer().empty());
    en_curso.reset();
    EXPECT_TRUE(diario().reclamar("2"));
}

TEST_F(GuardarPrueba, AJournalThatCannotBeWrittenIsReportedAndTheCodeStillStored) {
    const prueba::RegistroPrueba sin_carpeta(dir_ / "otro.ini", (dir_ / "no-existe").string());
    DestinoCodigo c = contexto("1");

    guardar_codigo(c, CodigoProveedor{"CUFE-SIN-DIARIO", std::nullopt, false, std::nullopt});

    EXPECT_EQ(cufe("1"), "CUFE-SIN-DIARIO");
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_NE(ui_.mensajes[0].find("FE101: No se pudo escribir el diario de CUFE"),
              std::string::npos)
        << ui_.mensajes[0];
}

}  // namespace
}  // namespace fe
