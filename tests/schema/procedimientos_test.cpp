// The stored procedures: their signatures as the program reads them, and the invoice print rows
// agreeing with the invoice lines they come from.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/schema/consulta_isql.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {
namespace {

// One fixture database for the whole file: these tests only read.
class Procedimientos : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the databases are built a
    // single time and shared. A test that wrote to them would change what the others see.
    static void SetUpTestSuite() {
        dir_ = new CarpetaTemporal("fe-esquema");
        crear_bases(dir_->ruta());
    }
    // Runs once after the last test. From here on dir_ is null, so base() must not be called any
    // more.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Dereferences dir_, so it works only between SetUpTestSuite and TearDownTestSuite, which
    // means inside the tests and not while static objects are being initialised.
    static std::filesystem::path base() { return ruta_compania(dir_->ruta()); }

    // Static because the suite-level hooks are static and GoogleTest makes a new fixture object
    // for each test. The suite owns it: created in SetUpTestSuite, deleted in TearDownTestSuite.
    static CarpetaTemporal* dir_;
};
CarpetaTemporal* Procedimientos::dir_ = nullptr;

// Names sharing one type, in result order.
struct Grupo {
    // Only names that stand next to each other in the result can share a group. When a type comes
    // back after a different one, it needs a new group.
    std::vector<std::string> nombres;
    // Spelled exactly as the CASE in parametros builds it, since the two are compared as plain
    // strings.
    std::string tipo;
};

// Flattens the groups into one "NAME TYPE" string per column, keeping group order and then name
// order. For example, {"VENCE", "ENTREGA"} with "DATE" gives "VENCE DATE" and "ENTREGA DATE". The
// order must survive because the test compares the list with the catalogue position by position.
std::vector<std::string> desplegar(const std::vector<Grupo>& grupos) {
    std::vector<std::string> lista;
    for (const Grupo& g : grupos) {
        for (const std::string& n : g.nombres) {
            lista.push_back(n + " " + g.tipo);
        }
    }
    return lista;
}

// Both constants are numeric type spellings, written as parametros prints them. They must stay
// above kColumnasImprFactura: these objects are filled at run time from top to bottom, and that
// list copies their values.
const std::string kTexto2 = "NUMERIC(15,2)";
const std::string kTexto4 = "NUMERIC(15,4)";

// Expected results of IMPR_FACTURA in position order. Moving a name, or merging two groups of the
// same type that are separated by another one, changes the expected order and fails the signature
// test. A new column goes in at its real position, and the total of 203 in that test has to change
// with it.
const std::vector<Grupo> kColumnasImprFactura = {
    {{"PREF"}, "VARCHAR(4)"},
    {{"NUMERO", "NEGOCIO"}, "VARCHAR(8)"},
    {{"CUFE"}, "VARCHAR(100)"},
    {{"FECHA"}, "DATE"},
    {{"MONEDA"}, "VARCHAR(60)"},
    {{"TRM"}, kTexto4},
    {{"REFERENCIA", "TIPOENTREGA", "TERMINOSPAGO"}, "VARCHAR(60)"},
    {{"VENCE", "ENTREGA"}, "DATE"},
    {{"DIASVENCE"}, "INTEGER"},
    {{"CONTCRED"}, "CHAR(17)"},
    {{"COMANDA"}, "INTEGER"},
    {{"NIT"}, "VARCHAR(20)"},
    {{"NOMTERCERO", "NOMCLIENTE"}, "VARCHAR(60)"},
    {{"VENDEDOR"}, "INTEGER"},
    {{"NOMVENDEDOR"}, "VARCHAR(60)"},
    {{"PUNTOVTA"}, "INTEGER"},
    {{"NOMPUNTOVTA"}, "VARCHAR(60)"},
    {{"CODBODEGA"}, "VARCHAR(2)"},
    {{"NOMBODEGA"}, "VARCHAR(30)"},
    {{"CONTADO"}, "VARCHAR(10)"},
    {{"FORMAP"}, "VARCHAR(30)"},
    {{"AUTORIZACION"}, "VARCHAR(20)"},
    {{"DESPACHO"}, "VARCHAR(255)"},
    {{"TRANSPORTADOR"}, "VARCHAR(60)"},
    {{"COTIZACION", "PEDIDO", "REMISION"}, "VARCHAR(30)"},
    {{"PACIENTE"}, "VARCHAR(20)"},
    {{"NOMPACIENTE"}, "VARCHAR(60)"},
    {{"COMIPORC",   "COMIMONTO",   "SUBTOTAL",   "INGTERCEROS", "INGPROPIOS", "DTOPORC",
      "DTOMONTO",   "ADICIONAL",   "IVAMONTO",   "DEC2799",     "RTEFTEPORC", "RTEFTEMONTO",
      "RTEIVAPORC", "RTEIVAMONTO", "RTEICAPORC", "RTEICAMONTO", "RTECREE",    "RTECREEM",
      "EXTRA",      "DTOFPORC",    "DTOFMONTO"},
     kTexto2},
    {{"FECHADTO"}, "DATE"},
    {{"NROANTICIPO"}, "VARCHAR(12)"},
    {{"ANTICIPO"}, kTexto2},
    {{"IDEGRESO"}, "INTEGER"},
    {{"NROEGRESO"}, "VARCHAR(12)"},
    {{"EGRESO", "TOTIMPBA", "TOTIMPUP", "TOTALFAC", "TOTALPAGAR", "TOTALNETO", "ABONOS", "SALDOF"},
     kTexto2},
    {{"OBS"}, "MEMO"},
    {{"NUMITEMS", "ITEM"}, "INTEGER"},
    {{"ARTICULO", "CODBAR"}, "VARCHAR(15)"},
    {{"ARTIDES"}, "VARCHAR(300)"},
    {{"DESCORTA"}, "VARCHAR(30)"},
    {{"CANT"}, kTexto4},
    {{"LOTE"}, "VARCHAR(15)"},
    {{"VLOTE"}, "DATE"},
    {{"SERIALES"}, "VARCHAR(4096)"},
    {{"UNIDAD"}, "VARCHAR(8)"},
    {{"CAJAS", "FACTOR"}, kTexto4},
    {{"LISTAPR"}, "INTEGER"},
    {{"REFITEM"}, "VARCHAR(60)"},
    {{"BODITEM"}, "VARCHAR(2)"},
    {{"STAND"}, "VARCHAR(20)"},
    {{"PRUNIT"}, kTexto2},
    {{"PRSINIVA"}, kTexto4},
    {{"DTOITPORC", "DTOITMONTO", "PRNETO", "PRNETOSINIVA", "AHORRO", "BASE", "PORCBASE", "DTOIT1",
      "DTOIT2", "DTOIT3"},
     kTexto2},
    {{"TARIFA"}, "INTEGER"},
    {{"IVAPORC", "IVAITMONTO", "CONSUMO", "IMPBOLSA", "INALC", "ITIMPBA", "ITIMPBAU", "ITIMPBAC",
      "ITIMPUPP", "ITIMPUPM", "SUBTOTIT", "TOTAL", "PESOTOT"},
     kTexto2},
    {{"CODIGOCL"}, "VARCHAR(20)"},
    {{"ZONACOD"}, "VARCHAR(3)"},
    {{"ZONANOM"}, "VARCHAR(60)"},
    {{"SZONACOD"}, "VARCHAR(3)"},
    {{"SZONANOM"}, "VARCHAR(60)"},
    {{"DV"}, "VARCHAR(2)"},
    {{"DIRECCION", "BARRIO", "DIRECENT", "BARRIOENT"}, "VARCHAR(60)"},
    {{"CIUDAD", "TELEFONO"}, "VARCHAR(40)"},
    {{"CONTACTO"}, "VARCHAR(60)"},
    {{"FAX", "CEL"}, "VARCHAR(25)"},
    {{"CODPROY", "CODCENTRO", "CODSUBC"}, "VARCHAR(4)"},
    {{"NOMPROY", "NOMCENTRO", "NOMSUBC"}, "VARCHAR(60)"},
    {{"FAMILIA"}, "VARCHAR(2)"},
    {{"NOMFAMI"}, "VARCHAR(60)"},
    {{"GRUPO"}, "VARCHAR(3)"},
    {{"NOMGRUPO"}, "VARCHAR(60)"},
    {{"SUBGRUPO"}, "VARCHAR(3)"},
    {{"NOMSUBG"}, "VARCHAR(60)"},
    {{"MARCA"}, "VARCHAR(3)"},
    {{"NOMMARCA"}, "VARCHAR(60)"},
    {{"SUBMARCA"}, "VARCHAR(4)"},
    {{"NOMSUBM"}, "VARCHAR(60)"},
    {{"PESO", "ANCHO", "ALTO", "LARGO"}, kTexto4},
    {{"SUMA1",    "SUMA2",     "SUMA3",   "SUMA4",   "SUMA5",      "SUMA6",       "SUMA7",
      "SUMA8",    "IVA1",      "IVA2",    "IVA3",    "IVA4",       "IVA5",        "IVA6",
      "IVA7",     "IVA8",      "SUMAEX",  "SUMAGR",  "TOTCONSUMO", "TOTIMPBOLSA", "BASEINALC",
      "TOTINALC", "TOTAHORRO", "DTOIT1M", "DTOIT2M", "DTOIT3M",    "TOTCAJAS",    "TOTBASE"},
     kTexto2},
    {{"VEHICULO"}, "VARCHAR(8)"},
    {{"RECIBIDO", "CAMBIO"}, kTexto2},
    {{"HORA"}, "TIME"},
    {{"FORMAPAGO1"}, "VARCHAR(30)"},
    {{"MONTOPAGO1"}, kTexto2},
    {{"FORMAPAGO2"}, "VARCHAR(30)"},
    {{"MONTOPAGO2"}, kTexto2},
    {{"FORMAPAGO3"}, "VARCHAR(30)"},
    {{"MONTOPAGO3"}, kTexto2},
    {{"FORMAPAGO4"}, "VARCHAR(30)"},
    {{"MONTOPAGO4"}, kTexto2},
    {{"FORMAPAGO5"}, "VARCHAR(30)"},
    {{"MONTOPAGO5"}, kTexto2},
    {{"FORMAPAGO6"}, "VARCHAR(30)"},
    {{"MONTOPAGO6"}, kTexto2},
    {{"PUNTOS", "PUNTOSACUM", "PUNTOSVENC"}, "INTEGER"},
    {{"FECPTOS"}, "DATE"},
    {{"OBSITEM"}, "MEMO"},
    {{"SUCUR"}, "VARCHAR(10)"},
    {{"ALTERNATIVAS", "PRINCIPALES", "IVADEC1818"}, kTexto4},
    {{"HUESPEDES"}, "VARCHAR(20)"},
    {{"FECINI", "FECFIN"}, "DATE"},
};

// Expected results of CADENA_FACTELECTRONICA22, under the same position rule. VARCHAR(1024)
// appears in four separate groups because wider columns stand between them; expanded, the list has
// 13 entries.
const std::vector<Grupo> kColumnasCadena = {
    {{"CADCLIENTE", "CADENCABEZA"}, "VARCHAR(1024)"},
    {{"CADANTICIPO", "CADAUTORIZADO"}, "VARCHAR(32760)"},
    {{"CADIMPTOS"}, "VARCHAR(1024)"},
    {{"CADDETALLE"}, "VARCHAR(32760)"},
    {{"CADENTREGA"}, "VARCHAR(1024)"},
    {{"CADDESCUENTO"}, "VARCHAR(32760)"},
    {{"CADCONDPAGO", "CADPAGO", "CADTRM", "CADORDEN", "CADEXTRA"}, "VARCHAR(1024)"},
};

// Parameters of a procedure (0 arguments, 1 results) as "NAME TYPE", in position order.
std::vector<std::string> parametros(const std::filesystem::path& base, const std::string& proc,
                                    int clase) {
    // Reads the signature from the Firebird system tables. The NUMERIC test comes before the plain
    // integer ones because scaled numbers use the same storage types 7, 8 and 16; scale is stored
    // negative, so precision 15 with scale -2 prints "NUMERIC(15,2)". A null in any concatenated
    // piece would make the whole row null, losing its marker and dropping the parameter from the
    // list. proc is pasted between quotes, so it must be the name as the catalogue stores it; an
    // unknown name gives an empty list.
    return consultar(base, R"(
SELECT '@' || TRIM(p.RDB$PARAMETER_NAME) || ' ' ||
       CASE
         WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')'
         WHEN f.RDB$FIELD_TYPE = 14 THEN 'CHAR(' || f.RDB$CHARACTER_LENGTH || ')'
         WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND f.RDB$FIELD_SUB_TYPE IN (1, 2)
           THEN 'NUMERIC(' || f.RDB$FIELD_PRECISION || ',' || (0 - f.RDB$FIELD_SCALE) || ')'
         WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT'
         WHEN f.RDB$FIELD_TYPE = 8 THEN 'INTEGER'
         WHEN f.RDB$FIELD_TYPE = 16 THEN 'BIGINT'
         WHEN f.RDB$FIELD_TYPE = 27 THEN 'DOUBLE'
         WHEN f.RDB$FIELD_TYPE = 12 THEN 'DATE'
         WHEN f.RDB$FIELD_TYPE = 13 THEN 'TIME'
         WHEN f.RDB$FIELD_TYPE = 261 AND f.RDB$FIELD_SUB_TYPE = 1 THEN 'MEMO'
         WHEN f.RDB$FIELD_TYPE = 261 THEN 'BLOB'
         ELSE 'TYPE ' || f.RDB$FIELD_TYPE
       END
  FROM RDB$PROCEDURE_PARAMETERS p
  JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE
 WHERE p.RDB$PROCEDURE_NAME = ')" +
                               proc + "' AND p.RDB$PARAMETER_TYPE = " + std::to_string(clase) + R"(
 ORDER BY p.RDB$PARAMETER_NUMBER;)");
}

TEST_F(Procedimientos, SignaturesAreTheOnesTheProgramReads) {
    // One procedure with the argument and result lists expected of it, both in the "NAME TYPE"
    // form that parametros returns.
    struct Caso {
        std::string procedimiento;
        std::vector<std::string> argumentos;
        std::vector<std::string> resultado;
    };
    const std::vector<Caso> casos = {
        {"IMPR_FACTURA",
         {"ID_FACTURA INTEGER", "MONEDA_EXTRANJERA CHAR(1)"},
         desplegar(kColumnasImprFactura)},
        {"CADENA_FACTELECTRONICA22",
         {"TIPO_DOC INTEGER", "PREFIJO VARCHAR(20)", "NUMERO_DOC VARCHAR(20)"},
         desplegar(kColumnasCadena)},
        {"CIUDAD_TERCERO",
         {"NIT VARCHAR(20)"},
         {"CIU VARCHAR(40)", "DPTO VARCHAR(60)", "CODCIU VARCHAR(8)", "PAISCOD VARCHAR(3)",
          "PAISNOM VARCHAR(60)", "CODPT VARCHAR(10)"}},
    };
    for (const Caso& c : casos) {
        // Adds the procedure name to any failure below, since both checks share the same source
        // lines for all the cases.
        SCOPED_TRACE(c.procedimiento);
        // Vector equality covers names, types, order and length at once. EXPECT rather than ASSERT
        // lets the result list and the remaining procedures still be checked after a mismatch.
        EXPECT_EQ(parametros(base(), c.procedimiento, 0), c.argumentos);
        EXPECT_EQ(parametros(base(), c.procedimiento, 1), c.resultado);
    }
    // Counts the expected list, not the procedure, so an accidental edit of the table shows up on
    // its own.
    EXPECT_EQ(desplegar(kColumnasImprFactura).size(), 203u);
}

// For every fixture invoice, pairs of values that must agree: what IMPR_FACTURA returns against
// what the invoice lines and the invoice row give directly, and its totals against their parts.
// Each row is "invoice|check|value|expected".
TEST_F(Procedimientos, PrintRowsAgreeWithTheInvoiceLines) {
    // MAX reads amounts repeated on each print row, SUM adds SUBTOTIT over them, and a distinct
    // TOTALFAC count of 1 checks that the rows agree. The other side sums FACTURAS_DETALLE
    // directly. For each rate code, DECODE picks the columns: 0 takes SUMAEX with a VAT of 0, 1 to
    // 7 take SUMA1 to SUMA7 and the matching IVA columns, any other code the eighth pair. COALESCE
    // turns the null sum of a rate without lines into 0. SET TERM is needed because the block
    // contains semicolons.
    const std::vector<std::string> filas = consultar(base(), R"(
SET TERM ^ ;
EXECUTE BLOCK RETURNS (LINEA VARCHAR(200)) AS
  DECLARE ID INTEGER; DECLARE LINEAS INTEGER; DECLARE FACT_TOTAL NUMERIC(15,2);
  DECLARE CODIGO SMALLINT; DECLARE BOLSA VARCHAR(100);
  DECLARE FILAS INTEGER; DECLARE ITEMS INTEGER; DECLARE DISTINTOS INTEGER;
  DECLARE SUBTOTAL NUMERIC(15,2); DECLARE SUMA_SUBTOTIT NUMERIC(15,2);
  DECLARE TOTALFAC NUMERIC(15,2); DECLARE TOTALFAC_CALC NUMERIC(15,2);
  DECLARE TOTALPAGAR NUMERIC(15,2); DECLARE TOTALPAGAR_CALC NUMERIC(15,2);
  DECLARE IVAMONTO NUMERIC(15,2); DECLARE BASES NUMERIC(15,2); DECLARE NETO NUMERIC(15,2);
  DECLARE TOTCONSUMO NUMERIC(15,2); DECLARE TOTIMPBOLSA NUMERIC(15,2);
  DECLARE TOTINALC NUMERIC(15,2); DECLARE TOTIMPBA NUMERIC(15,2); DECLARE TOTIMPUP NUMERIC(15,2);
  DECLARE D_IVA NUMERIC(15,2); DECLARE D_BASE NUMERIC(15,2); DECLARE D_INALC NUMERIC(15,2);
  DECLARE D_IMPBA NUMERIC(15,2); DECLARE D_IMPUP NUMERIC(15,2); DECLARE D_CONSUMO NUMERIC(15,2);
  DECLARE D_BOLSA NUMERIC(15,2); DECLARE SUMA NUMERIC(15,2); DECLARE IVA NUMERIC(15,2);
BEGIN
  SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'FACTURACION' AND CONF_CATEGORIA = 'POS'
     AND CONF_PROPIEDAD = 'CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR' INTO :BOLSA;
  FOR SELECT f.FACT_ID, f.FACT_TOTAL,
             (SELECT COUNT(*) FROM FACTURAS_DETALLE d WHERE d.FACT_ID = f.FACT_ID)
        FROM FACTURAS f INTO :ID, :FACT_TOTAL, :LINEAS DO
  BEGIN
    SELECT COUNT(*), COUNT(DISTINCT ITEM), COUNT(DISTINCT TOTALFAC), MAX(SUBTOTAL), SUM(SUBTOTIT),
           MAX(TOTALFAC), MAX(SUBTOTAL - DTOMONTO + ADICIONAL + IVAMONTO + TOTIMPUP + EXTRA),
           MAX(TOTALPAGAR), MAX(TOTALFAC - RTEFTEMONTO - RTEIVAMONTO - RTEICAMONTO - ANTICIPO),
           MAX(IVAMONTO), MAX(SUMA1 + SUMA2 + SUMA3 + SUMA4 + SUMA5 + SUMA6 + SUMA7 + SUMA8 + SUMAEX),
           MAX(SUBTOTAL - TOTCONSUMO - TOTIMPBOLSA - TOTIMPBA - TOTINALC), MAX(TOTCONSUMO),
           MAX(TOTIMPBOLSA), MAX(TOTINALC), MAX(TOTIMPBA), MAX(TOTIMPUP)
      FROM IMPR_FACTURA(:ID, 'S')
      INTO :FILAS, :ITEMS, :DISTINTOS, :SUBTOTAL, :SUMA_SUBTOTIT, :TOTALFAC, :TOTALFAC_CALC,
           :TOTALPAGAR, :TOTALPAGAR_CALC, :IVAMONTO, :BASES, :NETO, :TOTCONSUMO, :TOTIMPBOLSA,
           :TOTINALC, :TOTIMPBA, :TOTIMPUP;
    SELECT SUM(FADE_IVAMONTO),
           SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_INALCM - FADE_CONSUMO - FADE_IMPBA - FADE_IMPUPM),
           SUM(FADE_INALCM), SUM(FADE_IMPBA), SUM(FADE_IMPUPM),
           SUM(IIF(ARTI_COD = :BOLSA, 0, FADE_CONSUMO)), SUM(IIF(ARTI_COD = :BOLSA, FADE_CONSUMO, 0))
      FROM FACTURAS_DETALLE WHERE FACT_ID = :ID
      INTO :D_IVA, :D_BASE, :D_INALC, :D_IMPBA, :D_IMPUP, :D_CONSUMO, :D_BOLSA;
    LINEA = '@' || ID || '|rows|' || FILAS || '|' || LINEAS; SUSPEND;
    LINEA = '@' || ID || '|distinct items|' || ITEMS || '|' || LINEAS; SUSPEND;
    LINEA = '@' || ID || '|distinct TOTALFAC|' || DISTINTOS || '|1'; SUSPEND;
    LINEA = '@' || ID || '|SUBTOTAL|' || SUBTOTAL || '|' || SUMA_SUBTOTIT; SUSPEND;
    LINEA = '@' || ID || '|TOTALFAC|' || TOTALFAC || '|' || TOTALFAC_CALC; SUSPEND;
    LINEA = '@' || ID || '|TOTALPAGAR|' || TOTALPAGAR || '|' || TOTALPAGAR_CALC; SUSPEND;
    LINEA = '@' || ID || '|FACT_TOTAL|' || FACT_TOTAL || '|' || TOTALFAC; SUSPEND;
    LINEA = '@' || ID || '|IVAMONTO|' || IVAMONTO || '|' || D_IVA; SUSPEND;
    LINEA = '@' || ID || '|SUMAn + SUMAEX|' || BASES || '|' || D_BASE; SUSPEND;
    LINEA = '@' || ID || '|SUBTOTAL less other taxes|' || NETO || '|' || D_BASE; SUSPEND;
    LINEA = '@' || ID || '|TOTCONSUMO|' || TOTCONSUMO || '|' || D_CONSUMO; SUSPEND;
    LINEA = '@' || ID || '|TOTIMPBOLSA|' || TOTIMPBOLSA || '|' || D_BOLSA; SUSPEND;
    LINEA = '@' || ID || '|TOTINALC|' || TOTINALC || '|' || D_INALC; SUSPEND;
    LINEA = '@' || ID || '|TOTIMPBA|' || TOTIMPBA || '|' || D_IMPBA; SUSPEND;
    LINEA = '@' || ID || '|TOTIMPUP|' || TOTIMPUP || '|' || D_IMPUP; SUSPEND;
    FOR SELECT TAIV_COD FROM TARIFA_IVA INTO :CODIGO DO
    BEGIN
      SELECT MAX(DECODE(:CODIGO, 0, SUMAEX, 1, SUMA1, 2, SUMA2, 3, SUMA3, 4, SUMA4, 5, SUMA5,
                        6, SUMA6, 7, SUMA7, SUMA8)),
             MAX(DECODE(:CODIGO, 0, 0, 1, IVA1, 2, IVA2, 3, IVA3, 4, IVA4, 5, IVA5, 6, IVA6,
                        7, IVA7, IVA8))
        FROM IMPR_FACTURA(:ID, 'S') INTO :SUMA, :IVA;
      SELECT COALESCE(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_INALCM - FADE_CONSUMO - FADE_IMPBA
                          - FADE_IMPUPM), 0),
             COALESCE(SUM(IIF(:CODIGO = 0, 0, FADE_IVAMONTO)), 0)
        FROM FACTURAS_DETALLE WHERE FACT_ID = :ID AND FADE_TIVA = :CODIGO
        INTO :D_BASE, :D_IVA;
      LINEA = '@' || ID || '|base of rate ' || CODIGO || '|' || SUMA || '|' || D_BASE; SUSPEND;
      LINEA = '@' || ID || '|VAT of rate ' || CODIGO || '|' || IVA || '|' || D_IVA; SUSPEND;
    END
  END
  -- Asked in pesos, the invoice in US dollars at 4000 gives its dollar amounts times the rate.
  SELECT MAX(TOTALFAC), MAX(SUBTOTAL) FROM IMPR_FACTURA(3, 'S') INTO :TOTALFAC, :SUBTOTAL;
  SELECT MAX(TOTALFAC), SUM(SUBTOTIT) FROM IMPR_FACTURA(3, 'N') INTO :TOTALFAC_CALC, :SUMA;
  LINEA = '@3|TOTALFAC in pesos|' || TOTALFAC_CALC || '|' || (TOTALFAC * 4000); SUSPEND;
  LINEA = '@3|SUBTOTIT in pesos|' || SUMA || '|' || (SUBTOTAL * 4000); SUSPEND;
END^
SET TERM ; ^
)");
    // Counts the rows that arrived for each invoice. If an amount is null, the concatenated LINEA
    // is null too, has no marker and never reaches this loop, so value checks alone could pass by
    // comparing nothing.
    std::map<std::string, int> comprobaciones;
    for (const std::string& fila : filas) {
        const std::vector<std::string> campos = partir(fila, '|');
        // Must stop the test here, because the lines below index campos up to 3. A separator
        // inside a value would also change the count.
        ASSERT_EQ(campos.size(), 4u) << fila;
        ++comprobaciones[campos[0]];
        // Amounts compare by value: "4000" times a two-decimal amount carries extra zeros.
        EXPECT_DOUBLE_EQ(std::stod(campos[2]), std::stod(campos[3]))
            << "invoice " << campos[0] << ": " << campos[1];
    }
    // One key per invoice number, so the fixture must yield 17 invoices. The two extra peso rows
    // are filed under "3" and add no key.
    EXPECT_EQ(comprobaciones.size(), 17u);
    // Fifteen fixed rows plus a base row and a VAT row for each of six rates make 27. Invoice 3
    // would have 29 because of its peso rows. The size check comes first because operator[]
    // inserts a missing key.
    EXPECT_EQ(comprobaciones["1"], 15 + 2 * 6);
}

// The HKA pieces: a three-line invoice gives three rows, each with its own line in CADDETALLE and
// the same invoice pieces; the number is matched as stored.
TEST_F(Procedimientos, TextPiecesGiveOneDetailRowPerLine) {
    const std::vector<std::string> detalle = consultar(base(), R"(
SELECT '@' || CADDETALLE FROM CADENA_FACTELECTRONICA22(31, 'HK', '0001001');)");
    // An ASSERT because the loop runs to detalle.size() while esperados has three entries; a
    // fourth row would read past the array.
    ASSERT_EQ(detalle.size(), 3u);
    // Each prefix ties a row's position to its article code. The closing bar matters: without it
    // "1|CAF-500" would also accept a longer code such as CAF-5001.
    const char* const esperados[] = {"1|CAF-500|", "2|GAL-12|", "3|BOLSA|"};
    for (std::size_t i = 0; i < detalle.size(); ++i) {
        // rfind with position 0 can match only at the start, so this is a "starts with" test that
        // doesn't search the rest of the text.
        EXPECT_EQ(detalle[i].rfind(esperados[i], 0), 0u) << detalle[i];
        // consultar has already cut trailing blanks and carriage returns, so the last character
        // seen is the end of the piece itself and not padding.
        EXPECT_EQ(detalle[i].back(), '~') << detalle[i];
    }

    // Three queries in one script, each an aggregate without GROUP BY, so each prints exactly one
    // marked row even when the procedure returns nothing. The rows keep the order of the
    // statements, which the indexes below rely on.
    const std::vector<std::string> resto = consultar(base(), R"(
SELECT '@' || COUNT(DISTINCT CADCLIENTE) || '|' || COUNT(DISTINCT CADENCABEZA) || '|' ||
       COUNT(DISTINCT CADIMPTOS) || '|' || COUNT(DISTINCT CADPAGO) || '|' || MAX(CADENCABEZA)
  FROM CADENA_FACTELECTRONICA22(31, 'HK', '0001001');
SELECT '@' || COUNT(*) FROM CADENA_FACTELECTRONICA22(31, 'HK', '1001');
SELECT '@' || COUNT(*) FROM CADENA_FACTELECTRONICA22(30, 'HK', '0001001');)");
    ASSERT_EQ(resto.size(), 3u);
    // The four leading ones are the distinct counts: one client, header, tax and payment piece
    // across all three rows. COUNT(DISTINCT) skips nulls, so a piece that was null on every row
    // would show 0. What follows is the start of CADENCABEZA, where the number appears as 1001
    // although the lookup used 0001001.
    EXPECT_EQ(resto[0].rfind("1|1|1|1|HK|1001|", 0), 0u) << resto[0];
    // The same invoice asked for without its leading zeros matches nothing.
    EXPECT_EQ(resto[1], "0");
    // Document type 30 with the same prefix and number finds nothing either, so the type takes
    // part in the match.
    EXPECT_EQ(resto[2], "0");
}

}  // namespace
}  // namespace fe::prueba
