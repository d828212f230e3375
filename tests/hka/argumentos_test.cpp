// What the component receives: the 17 arguments of EnviarCustom as the simulator library recorded
// them, against the fixture's pieces, and the attachment flag.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/db/resultset.h"
#include "tests/hka/prueba_hka.h"

namespace fe::hka::prueba {
namespace {

// Expected as the first text of the call, ahead of the credentials.
constexpr const char* kUrl = "https://127.0.0.1:1/ws/v1.0/Service.svc";

// The pieces as the test reads them from the procedure itself.
struct Filas {
    std::vector<std::map<std::string, std::string>> filas;
    // Gives an empty text when the procedure returned no rows; a column name the rows lack makes
    // at() throw, which fails the test.
    std::string columna_ultima(const std::string& c) const {
        return filas.empty() ? "" : filas.back().at(c);
    }
    // Joins the rows in their order and adds nothing between them, so a separator has to come from
    // the procedure's own text.
    std::string detalle() const {
        std::string r;
        for (const auto& f : filas) {
            r += f.at("CADDETALLE");
        }
        return r;
    }
};

class Argumentos : public CanalHkaPrueba {
protected:
    Filas cadena(const std::string& pref, const std::string& numero) {
        db::ResultSet r;
        r.abrir(servicios_->conexiones.compania, "SELECT * FROM cadena_factelectronica22(31, ?, ?)",
                {db::texto(pref), db::texto(numero)});
        Filas f;
        for (r.primero(); !r.fin(); r.siguiente()) {
            std::map<std::string, std::string> fila;
            for (const auto& c : r.columnas()) {
                fila[c.nombre] = r.campo(c.nombre).texto();
            }
            f.filas.push_back(fila);
        }
        return f;
    }

    // The 16 texts expected, from the procedure's rows.
    static std::vector<std::string> esperados(const Filas& f, const std::string& usuario,
                                              const std::string& clave, const std::string& bandera,
                                              const std::string& archivo) {
        const auto u = [&f](const char* c) { return f.columna_ultima(c); };
        // The order is the contract, since the vectors are compared position by position: 3 is the
        // customer, 5 joins three pieces with "%%", 9 joins payment and order, 12 is the detail,
        // 13 the flag and 15 the file name. An empty piece keeps its separators, so the places of
        // the others don't shift.
        return {kUrl,
                usuario,
                clave,
                u("CADCLIENTE"),
                u("CADENCABEZA"),
                u("CADANTICIPO") + "%%" + u("CADAUTORIZADO") + "%%" + u("CADDESCUENTO"),
                u("CADCONDPAGO"),
                u("CADENTREGA"),
                u("CADIMPTOS"),
                u("CADPAGO") + "%%" + u("CADORDEN"),
                u("CADTRM"),
                u("CADEXTRA"),
                f.detalle(),
                bandera,
                "%%%%%",
                archivo};
    }

    // Uses EXPECT because ASSERT cannot return from a function that gives a value. With no call
    // recorded it hands back a blank record, so the caller's comparisons fail instead of reading
    // past an empty vector.
    LlamadaGrabada unica_llamada() {
        const std::vector<LlamadaGrabada> l = llamadas();
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? LlamadaGrabada{} : l.front();
    }
};

TEST_F(Argumentos, SeveralDetailRowsAreJoinedAndTheOtherPiecesComeFromTheLastRow) {
    const Filas filas = cadena("HK", "0001001");
    ASSERT_EQ(filas.filas.size(), 3u);  // one row per invoice line

    enviar_1001();

    const LlamadaGrabada l = unica_llamada();
    EXPECT_EQ(l.funcion, "EnviarCustom");
    EXPECT_EQ(l.textos, esperados(filas, "hka-empresa-2", "hka-clave-2", "0", "HK1001.txt"));
    EXPECT_EQ(l.entero, 1);
    // The EXPECT lines above let the test go on after a mismatch, so the size must be certain
    // before the texts are indexed.
    ASSERT_EQ(l.textos.size(), 16u);
    // Values read here from the fixture, so that a wrong column is seen even where the procedure
    // would give the same text twice.
    EXPECT_EQ(l.textos[3].rfind("2|13|79876543|", 0), 0u) << l.textos[3];
    EXPECT_EQ(l.textos[4].rfind("HK|1001|", 0), 0u) << l.textos[4];
    // One '~' for each of the three detail rows.
    EXPECT_EQ(std::count(l.textos[12].begin(), l.textos[12].end(), '~'), 3);
    EXPECT_EQ(l.textos[12].rfind("1|CAF-500|", 0), 0u) << l.textos[12];
    EXPECT_EQ(l.textos[9].rfind("10|Efectivo|", 0), 0u) << l.textos[9];
    // Position 9 is CADPAGO + "%%" + CADORDEN, so ending in "%%" right after the amount also shows
    // that the order piece is empty.
    EXPECT_TRUE(l.textos[9].ends_with("|26685.00%%")) << l.textos[9];
}

TEST_F(Argumentos, TheAuthorizationOfTheInvoiceGivesTheCredentials) {
    const Filas filas = cadena("HK", "501");

    enviar_501();

    const LlamadaGrabada l = unica_llamada();
    EXPECT_EQ(l.textos, esperados(filas, "hka-empresa", "hka-clave", "0", "HK501.txt"));
    ASSERT_EQ(l.textos.size(), 16u);
    // Starting with "%%" means that CADANTICIPO is empty; the authorization number is then the
    // first thing after the separator.
    EXPECT_EQ(l.textos[5].rfind("%%18764000000010|", 0), 0u) << l.textos[5];
}

TEST_F(Argumentos, AProcedureWithoutRowsGivesEmptyPiecesAndTheCallIsMade) {
    // The SUSPEND is never reached, so a select gives no rows, while the output columns keep the
    // names that the other tests read.
    ejecutar(
        "CREATE OR ALTER PROCEDURE CADENA_FACTELECTRONICA22 (TIPO_DOC INTEGER, PREFIJO "
        "VARCHAR(20), NUMERO_DOC VARCHAR(20)) RETURNS (CADCLIENTE VARCHAR(1024), CADENCABEZA "
        "VARCHAR(1024), CADANTICIPO VARCHAR(32760), CADAUTORIZADO VARCHAR(32760), CADIMPTOS "
        "VARCHAR(1024), CADDETALLE VARCHAR(32760), CADENTREGA VARCHAR(1024), CADDESCUENTO "
        "VARCHAR(32760), CADCONDPAGO VARCHAR(1024), CADPAGO VARCHAR(1024), CADTRM "
        "VARCHAR(1024), CADORDEN VARCHAR(1024), CADEXTRA VARCHAR(1024)) AS BEGIN IF (1 = 0) "
        "THEN SUSPEND; END",
        {});

    enviar_501();

    const LlamadaGrabada l = unica_llamada();
    // Written out rather than built with esperados: three empty pieces leave "%%%%" at position 5,
    // and two leave "%%" at position 9.
    EXPECT_EQ(l.textos,
              (std::vector<std::string>{kUrl, "hka-empresa", "hka-clave", "", "", "%%%%", "", "",
                                        "", "%%", "", "", "", "0", "%%%%%", "HK501.txt"}));
}

// The flag: the two note keys together with at least one note row carrying a file give "1"; the
// graphic representation key gives "11" with or without them.
struct CasoBandera {
    // Becomes the test's name, so it must be unique and hold only letters, digits or underscores.
    const char* nombre;
    const char* anexar;
    const char* enviar_notas;
    const char* representacion;
    int fact_id;
    bool quitar_archivo;  // the note row that carries a file loses it
    const char* bandera;
};

// Without this, GoogleTest would print a failing case as the raw bytes of the struct.
void PrintTo(const CasoBandera& c, std::ostream* os) {
    *os << c.nombre;
}

class Bandera : public Argumentos, public ::testing::WithParamInterface<CasoBandera> {};

TEST_P(Bandera, TellsTheComponentWhatWillFollow) {
    const CasoBandera& c = GetParam();
    configurar("ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA", c.anexar);
    configurar("ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA", c.enviar_notas);
    configurar("GENERAR REPRESENTACION GRAFICA PERSONALIZADA", c.representacion);
    if (c.quitar_archivo) {
        ejecutar("UPDATE NOTAS_DOCUMENTO SET NODO_ARCHIVO = NULL WHERE NODO_IDDOC = ?",
                 {db::entero(c.fact_id)});
    }

    // The ids only supply dates, so giving the same one twice limits the range to that invoice's
    // day.
    enviar(c.fact_id, c.fact_id);

    // The attachments, when configured, follow the invoice's call.
    const std::vector<LlamadaGrabada> l = llamadas();
    // unica_llamada would not do here, because configured attachments add calls after the first.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.front().funcion, "EnviarCustom");
    ASSERT_EQ(l.front().textos.size(), 16u);
    EXPECT_EQ(l.front().textos[13], c.bandera);
}

// The two note keys work only together, and the value is compared exactly: "si" in lower case
// counts as not set. Invoice 30 is HK 501 and 31 is HK 0001001.
INSTANTIATE_TEST_SUITE_P(
    Casos, Bandera,
    ::testing::Values(
        // HK 501 has two note rows, the second with a file; HK 0001001 has none.
        CasoBandera{"NadaConfigurado", "NO", "NO", "NO", 30, false, "0"},
        CasoBandera{"NotasConArchivo", "SI", "SI", "NO", 30, false, "1"},
        CasoBandera{"NotasYRepresentacion", "SI", "SI", "SI", 30, false, "11"},
        CasoBandera{"SoloRepresentacion", "NO", "NO", "SI", 30, false, "11"},
        CasoBandera{"SoloRepresentacionSinNotas", "NO", "NO", "SI", 31, false, "11"},
        CasoBandera{"UnaDeLasDosClaves", "SI", "NO", "NO", 30, false, "0"},
        CasoBandera{"ClaveEnMinusculas", "si", "SI", "NO", 30, false, "0"},
        CasoBandera{"SinNotas", "SI", "SI", "NO", 31, false, "0"},
        CasoBandera{"NotasSinArchivo", "SI", "SI", "NO", 30, true, "0"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace fe::hka::prueba
