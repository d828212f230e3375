// The shared steps over a copy of the fixture: the invoice in its configured order, the store
// step, and the two rules for the rate-0 base.

#include <gtest/gtest.h>

#include "channels/comun/codigo_valido.h"
#include "channels/comun/factura.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/comun/tarifas.h"
#include "run/guardar.h"
#include "services/reloj.h"
#include "services/text/codigo.h"
#include "services/text/numeros.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

// Gives each test its own copy of the fixture databases with the company open, so a test may
// change rows and settings without affecting another.
class ComunPrueba : public ::testing::Test {
protected:
    ComunPrueba() {
        prueba::crear_bases(dir_.ruta());
        prueba::abrir_compania(servicios_, dir_.ruta());
    }

    ContextoCanal contexto(const std::string& fact_id) {
        // The row goes into a member, not a local, so that it outlives this call. destino writes
        // to the same member, so a later call to either replaces the invoice chosen here.
        fila_ = FilaSeleccion{fact_id, "", "", Monto::desde_entero(1)};
        return ContextoCanal{fila_, autorizacion_, sesion_, servicios_, consulta_};
    }

    // Where the store step writes that invoice's code.
    DestinoCodigo destino(const std::string& fact_id) {
        fila_ = FilaSeleccion{fact_id, "", "", Monto::desde_entero(1)};
        return DestinoCodigo{servicios_, fila_};
    }

    void configurar(const std::string& propiedad, const std::string& valor) {
        // An UPDATE that matches no row is not an error, so a misspelled property would leave the
        // setting as it was without a word; the property has to exist in the fixture.
        servicios_.conexiones.compania.ejecutar(
            "UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = 'FACTURACION' AND "
            "CONF_CATEGORIA = 'FACTURAS' AND CONF_PROPIEDAD = ?",
            {db::texto(valor), db::texto(propiedad)});
        // The table was changed behind the loaded configuration, so it is loaded again before the
        // next Factura is built.
        servicios_.configuracion.cargar();
    }

    // Declared first because registro_ takes its paths from it, and so destroyed last, after
    // servicios_ and consulta_ are gone.
    prueba::CarpetaTemporal dir_{"fe-comun"};
    // The store step keeps its journal in the installation folder.
    prueba::RegistroPrueba registro_{dir_ / "registro.ini", dir_.ruta().string()};
    // ui_ and reloj_ must stay above servicios_, which is built from them: members are built in
    // the order of declaration.
    prueba::UiGrabadora ui_;
    Reloj reloj_;
    prueba::ServiciosPrueba servicios_{ui_, Ajustes{}, reloj_};
    DatosSesion sesion_;
    FilaSeleccion fila_;
    Autorizacion autorizacion_;
    db::ResultSet consulta_;
};

// Walks the invoice's own line cursor from the first row and leaves it at the end, so a caller
// that needs a current line has to position it again. The texts are converted from Windows-1252 to
// compare with the UTF-8 literals of this source.
std::vector<std::string> descripciones(Factura& f) {
    std::vector<std::string> r;
    for (f.lineas.primero(); !f.lineas.fin(); f.lineas.siguiente()) {
        r.push_back(win1252_a_utf8(f.texto("ARTIDES")));
    }
    return r;
}

// HK 0001001 holds CAF-500, GAL-12 and BOLSA in that order, all in one warehouse.
TEST_F(ComunPrueba, TheInvoiceComesInTheConfiguredOrderWithItsWholeNumber) {
    ContextoCanal c = contexto("31");
    {
        Factura f(c);
        EXPECT_EQ(f.pref, "HK");
        EXPECT_EQ(f.numero, "0001001");
        // numero keeps the zeros as stored, while num is the whole number without them: "0001001"
        // gives "1001".
        EXPECT_EQ(f.num, "1001");
        EXPECT_EQ(descripciones(f).front(), "Café molido & tostado 500 g");
    }
    // The lines share one warehouse, so BODEGA alone cannot separate them, and the expected order
    // comes from a further criterion. Bolsa, Café, Galletas is alphabetical both by code and by
    // description, so this case does not tell which of the two decides.
    configurar("ORDENAR ITEMS POR CODIGO DE ARTICULO", "BODEGA");
    Factura f(c);
    EXPECT_EQ(descripciones(f),
              (std::vector<std::string>{"Bolsa plástica de empaque", "Café molido & tostado 500 g",
                                        "Galletas rellenas x 12"}));
}

TEST_F(ComunPrueba, AZeroDivisorRefusesTheInvoiceNamingIt) {
    ContextoCanal c = contexto("40");
    Factura f(c);
    try {
        // The caller supplies only the reason; the exception adds the prefix and number of the
        // invoice, so a handler can name it without having the Factura at hand.
        f.dividir(Monto::desde_entero(5), Monto(), "la cantidad es cero");
        FAIL() << "no refusal";
    } catch (const DocumentoNoEnviable& e) {
        EXPECT_EQ(e.pref, "DP");
        EXPECT_EQ(e.numero, "2001");
        EXPECT_STREQ(e.what(), "la cantidad es cero");
    }
}

TEST(NumeroEntero, DropsLeadingZerosAndRefusesWhatIsNotAnInteger) {
    EXPECT_EQ(numero_entero("0000007"), "7");
    EXPECT_EQ(numero_entero("2001"), "2001");
    // The middle character is the letter O, not a zero: one stray letter refuses the whole number
    // instead of cutting it at "1".
    EXPECT_THROW(numero_entero("1O1"), std::runtime_error);
    EXPECT_THROW(numero_entero(""), std::runtime_error);
}

// nombre also becomes the suffix of the test's name, so it must be unique and hold only letters
// and digits.
struct CasoGuardar {
    const char* nombre;
    CodigoProveedor codigo;
    const char* fechadian;  // what the row holds afterwards
    const char* implica;
    int estado;
};

void PrintTo(const CasoGuardar& c, std::ostream* os) {
    *os << c.nombre;
}

// ComunPrueba is a plain fixture, so the parameter comes in through the second base. Each case
// builds the fixture anew and starts from an untouched row 42.
class Guardar : public ComunPrueba, public ::testing::WithParamInterface<CasoGuardar> {};

// Only the columns the channel sets change; the CUFE is stored as given, quotes and all.
TEST_P(Guardar, SetsTheCufeAndOnlyTheColumnsAskedFor) {
    const CasoGuardar& k = GetParam();
    const DestinoCodigo c = destino("42");
    guardar_codigo(c, k.codigo);
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania,
            "SELECT FACT_CUFE, FACT_FECHADIAN, FACT_IMPLICA, FACT_ESTADO FROM FACTURAS "
            "WHERE FACT_ID = 42");
    EXPECT_EQ(r.campo(0).texto(), k.codigo.cufe);
    EXPECT_EQ(r.campo(1).texto(), k.fechadian);
    EXPECT_EQ(r.campo(2).texto(), k.implica);
    EXPECT_EQ(r.campo(3).entero(), k.estado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Guardar,
    ::testing::Values(
        CasoGuardar{"SoloCufe", {"ab'c\"d", std::nullopt, false, std::nullopt}, "", "S", 0},
        CasoGuardar{"ConImplica", {"c1", std::nullopt, true, std::nullopt}, "", "N", 0},
        CasoGuardar{"ConFecha",
                    {"c2", "2026-12-16 10:15:30", false, std::nullopt},
                    "2026-12-16 10:15:30",
                    "S",
                    0},
        CasoGuardar{
            "Todo", {"c3", "2024-05-06_13:14:15", true, 99}, "2024-05-06_13:14:15", "N", 99}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What a provider returned is no code the authority gave when it holds a control character or
// does not fit its column: the row is left as it was (pending) and the cause is given; a code that
// fits exactly is stored.
TEST_F(ComunPrueba, ACodeTheRowCannotKeepIsRefusedWithItsCause) {
    const std::string cufe96(96, 'a');
    // Leaves FACT_IMPLICA and the state out of every case, so that only the CUFE and the date can
    // decide the outcome.
    const auto cod = [](std::string cufe, std::optional<std::string> fecha = std::nullopt) {
        return CodigoProveedor{std::move(cufe), std::move(fecha), false, std::nullopt};
    };
    // Positions in the causes count from 1: the NUL put in after 40 characters is reported at 41.
    // The limits are 100 characters for the CUFE and 40 for the date, so 41 is refused and exactly
    // 100 with 40 is stored. Bytes from 0x80 up are not control characters. The literals are split
    // after \xE1 and \xF3 because the c or d that follows would be read as another hexadecimal
    // digit.
    const struct {
        const char* nombre;
        CodigoProveedor codigo;
        const char* causa;  // nullptr: stored
    } casos[] = {
        {"nul", cod(cufe96.substr(0, 40) + std::string(1, '\0') + cufe96.substr(40)),
         "el CUFE recibido contiene un car\xE1"
         "cter de control (c\xF3"
         "digo 0 en la posici\xF3n 41) y no se guarda"},
        {"salto de linea", cod("abc\r\ndef"),
         "el CUFE recibido contiene un car\xE1"
         "cter de control (c\xF3"
         "digo 13 en la posici\xF3n 4) y no se guarda"},
        {"tabulador", cod("abc\tdef"),
         "el CUFE recibido contiene un car\xE1"
         "cter de control (c\xF3"
         "digo 9 en la posici\xF3n 4) y no se guarda"},
        {"DEL", cod("abc\x7F"),
         "el CUFE recibido contiene un car\xE1"
         "cter de control (c\xF3"
         "digo 127 en la posici\xF3n 4) y no se guarda"},
        {"150 caracteres", cod(std::string(150, 'f')),
         "el CUFE recibido tiene 150 caracteres, m\xE1s de los 100 que admite la factura, y no se "
         "guarda"},
        {"fecha con salto", cod(cufe96, std::string("2026-12-16\n10:15")),
         "la fecha DIAN recibida contiene"},
        {"fecha de 41", cod(cufe96, std::string(41, '1')), "la fecha DIAN recibida tiene 41"},
        {"justo 100 y 40", cod(std::string(100, 'c'), std::string(40, '2')), nullptr},
        {"acentos y comillas",
         cod("c\xF3"
             "digo'\"\x80"),
         nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share one database, so the code is cleared before each; otherwise a code
        // stored by an earlier case would make a later refusal look as if it had written the row.
        servicios_.conexiones.compania.ejecutar(
            "UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 42", {});
        const DestinoCodigo c = destino("42");
        db::ResultSet r;
        if (caso.causa == nullptr) {
            EXPECT_FALSE(causa_codigo_no_valido(caso.codigo));
            guardar_codigo(c, caso.codigo);
            r.abrir(servicios_.conexiones.compania,
                    "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 42");
            EXPECT_EQ(r.campo(0).texto(), caso.codigo.cufe);
            continue;
        }
        try {
            guardar_codigo(c, caso.codigo);
            // Unlike FAIL, this does not leave the test, so the row is still checked and the
            // remaining cases still run.
            ADD_FAILURE() << "stored";
        } catch (const CodigoNoValido& e) {
            // rfind from position 0 tests for a prefix, so a cause in the table may give just the
            // start of the message, as the two date cases do.
            EXPECT_EQ(std::string(e.what()).rfind(caso.causa, 0), 0u) << e.what();
        }
        r.abrir(servicios_.conexiones.compania,
                "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 42");
        EXPECT_TRUE(r.campo(0).es_nulo());
    }
}

// A message quotes the answer that brought such a code with its control characters visible, and
// a message never quotes more than 64 KiB of an answer.
TEST(CitaRespuesta, ShowsControlCharactersAndCutsAt64KiB) {
    // The length 8 is given because the literal holds a NUL, at which the string would otherwise
    // end. \xF3 comes out unchanged, being a letter in Windows-1252.
    EXPECT_EQ(controles_visibles(std::string("a\0b\r\n\x1F\x7F\xF3", 8)),
              "a\\x00b\\x0D\\x0A\\x1F\\x7F\xF3");
    EXPECT_EQ(cita("corta"), "corta");
    const std::string larga(kMaximoCita + 10, 'x');
    // The note is added after the cut, so the result is a little longer than kMaximoCita; a text
    // of exactly that length gets no note.
    EXPECT_EQ(cita(larga), std::string(kMaximoCita, 'x') + " <se omitieron 10 caracteres>");
    EXPECT_EQ(cita(std::string(kMaximoCita, 'y')), std::string(kMaximoCita, 'y'));
}

// FE 101: exempt codes 5 (SUMA5 10000) and code 0 (SUMAEX 30000).
TEST_F(ComunPrueba, TheRate0BaseJoinsByEachRule) {
    // Builds a new Factura on each call, so the sums are read after the change made to TARIFA_IVA
    // just before.
    auto exenta = [this](ReglaSumaex regla) {
        ContextoCanal c = contexto("1");
        Factura f(c);
        return leer_sumas_iva(f, regla).exenta.base;
    };
    EXPECT_EQ(exenta(ReglaSumaex::codigo_cero_no_excluido), Monto::desde_entero(40000));
    EXPECT_EQ(exenta(ReglaSumaex::cero_no_marcado_excluido), Monto::desde_entero(40000));

    // Without a code-0 row only the rule that asks for the exclusion mark still adds SUMAEX.
    servicios_.conexiones.compania.ejecutar(
        "UPDATE TARIFA_IVA SET TAIV_EXCLUIDO = 'X' WHERE TAIV_COD = 0");
    // With the mark 'X' the first rule drops the 30000 of SUMAEX and leaves the 10000 of SUMA5,
    // while the second still adds both; it takes an 'S' for the second to drop them too.
    EXPECT_EQ(exenta(ReglaSumaex::codigo_cero_no_excluido), Monto::desde_entero(10000));
    EXPECT_EQ(exenta(ReglaSumaex::cero_no_marcado_excluido), Monto::desde_entero(40000));
    servicios_.conexiones.compania.ejecutar(
        "UPDATE TARIFA_IVA SET TAIV_EXCLUIDO = 'S' WHERE TAIV_COD = 0");
    EXPECT_EQ(exenta(ReglaSumaex::cero_no_marcado_excluido), Monto::desde_entero(10000));
}

}  // namespace
}  // namespace fe
