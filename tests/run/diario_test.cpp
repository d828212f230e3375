// The CUFE journal: its line keeps any code byte for byte (and what the invoice still owes), a line
// of the first journals is still read, a line cut short by a crash is passed over, an attachment
// is marked done in place, entries survive other programs appending and dropping beside them, and
// an invoice's follow-up is claimed by one program at a time.

#include "run/diario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/carpeta_temporal.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

EntradaDiario entrada(const std::string& fact_id, const std::string& cufe,
                      CodigoProveedor codigo = {}, Seguimiento seguimiento = {}) {
    codigo.cufe = cufe;
    return EntradaDiario{"2026/01/02 03:04:05", fact_id, "FE", "101", "FACTURA1", codigo,
                         std::move(seguimiento)};
}

// What an HKA invoice owes once stored: its result files, field 10, the representation and two
// notes.
Seguimiento seguimiento_hka() {
    return Seguimiento{
        {ArchivoRestante{ArchivoRestante::Raiz::programa, "1\\SYSDBA\\HK501.txt"},
         ArchivoRestante{ArchivoRestante::Raiz::programa, "1\\SYSDBA\\HK501_QR.txt"}},
        "FVHK501",
        "RNN"};
}

struct CasoLinea {
    const char* nombre;
    EntradaDiario entrada;
};

void PrintTo(const CasoLinea& c, std::ostream* os) {
    *os << c.nombre;
}

class LineaDiario : public ::testing::TestWithParam<CasoLinea> {};

// Whatever a provider sends comes back from the line exactly, and the line stays one line.
TEST_P(LineaDiario, ComesBackExactlyAndStaysOneLine) {
    const EntradaDiario& e = GetParam().entrada;
    const std::string linea = linea_diario(e);
    ASSERT_GE(linea.size(), 2u);
    EXPECT_EQ(linea.substr(linea.size() - 2), "\r\n");
    const std::string sin_fin = linea.substr(0, linea.size() - 2);
    EXPECT_EQ(sin_fin.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << sin_fin;
    EXPECT_EQ(leer_linea_diario(sin_fin), e);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDiario,
    ::testing::Values(
        CasoLinea{"Hexadecimal", entrada("1", std::string(96, 'a'))},
        CasoLinea{"TodasLasColumnas", entrada("31", "c3", {"", "2024-05-06_13:14:15", true, 99})},
        CasoLinea{"FechaVacia", entrada("40", "c4", {"", "", false, std::nullopt})},
        CasoLinea{"Separadores", entrada("2", "a|b%7C%c|")},
        CasoLinea{"MarcaDeSaldada", entrada("5", "#c5#", {"", "#", false, 1})},
        CasoLinea{"Controles", entrada("3", std::string("x\r\ny\0z\x7F\t", 8))},
        CasoLinea{"Win1252", entrada("4",
                                     "c\xF3"
                                     "digo \"entre\" 'comillas'")},
        CasoLinea{"Seguimiento", entrada("30", "c30", {}, seguimiento_hka())},
        CasoLinea{"SeguimientoConSeparadores",
                  entrada("31", "c31", {"", "f", true, 99},
                          Seguimiento{{ArchivoRestante{ArchivoRestante::Raiz::instalacion,
                                                       "Facturacion\\FV%|#1.TXT"}},
                                      std::string("a|b%\x1F\r\n", 7),
                                      "rNn"})},
        CasoLinea{"SoloArchivos",
                  entrada("32", "c32", {},
                          Seguimiento{{ArchivoRestante{ArchivoRestante::Raiz::instalacion,
                                                       "Facturacion\\FVFE32.TXT"}},
                                      "",
                                      ""})}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A stored file: the lines the first journals wrote, without a follow-up, are read as they were.
TEST(LineaDiarioAnterior, IsStillRead) {
    EXPECT_EQ(leer_linea_diario("2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|S|2026-01-02|S|99"),
              entrada("7", "abc", {"", "2026-01-02", true, 99}));
    EXPECT_EQ(leer_linea_diario("2026/01/02 03:04:05|7|FE|101|FACTURA1|a%7Cb|N||N|"),
              entrada("7", "a|b"));
    // An entry that owes nothing is still written that way.
    EXPECT_EQ(linea_diario(entrada("7", "abc", {"", "2026-01-02", true, 99})),
              "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|S|2026-01-02|S|99\r\n");
    EXPECT_EQ(linea_diario(entrada("30", "c30", {}, seguimiento_hka())),
              "2026/01/02 03:04:05|30|FE|101|FACTURA1|c30|N||N||P1\\SYSDBA\\HK501.txt%1FP1\\SYSDBA"
              "\\HK501_QR.txt|FVHK501|RNN\r\n");
}

// A journal line is a file others can write: a leftover file whose path leaves its root is left
// out, and the code is kept.
TEST(LineaDiarioRota, ALeftoverPathOutsideItsRootIsLeftOut) {
    const std::string inicio = "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N||";
    for (const char* ruta : {"I..\\ERRORESFE.TXT", "P/etc/passwd", "IFacturacion\\..\\..\\x",
                             "IC:\\x", "I", "P1\\\\x", "I.\\x", "Pa%01b"}) {
        SCOPED_TRACE(ruta);
        const std::optional<EntradaDiario> e = leer_linea_diario(inicio + ruta + "||R");
        ASSERT_TRUE(e);
        EXPECT_EQ(e->codigo.cufe, "abc");
        EXPECT_TRUE(e->seguimiento.archivos.empty());
        EXPECT_EQ(e->seguimiento.adjuntos, "R");
    }
}

TEST(LineaDiarioRota, ALineThatIsNotAnEntryIsRefused) {
    const std::string buena = linea_diario(entrada("7", "abc", {"", "f", true, 99}));
    const std::string sin_fin = buena.substr(0, buena.size() - 2);
    ASSERT_TRUE(leer_linea_diario(sin_fin));
    const std::vector<std::string> malas = {
        "",
        sin_fin.substr(0, sin_fin.size() - 3),  // cut inside the last fields
        sin_fin + "|extra",
        "2026/01/02 03:04:05||FE|101|FACTURA1|abc|N||N|",    // no invoice id
        "2026/01/02 03:04:05|7|FE|101|FACTURA1||N||N|",      // no code
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|a%G1|N||N|",  // a broken escape
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|a%4|N||N|",
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|X||N|",
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N|f|N|",  // a date marked absent
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N|9x",
        "#" + sin_fin.substr(1),                                         // settled
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N||IFV.TXT||RX",   // a mark unknown
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N||XFV.TXT||R",    // a root unknown
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N||IFV.TXT|R",     // a field short
        "2026/01/02 03:04:05|7|FE|101|FACTURA1|abc|N||N||IFV.TXT||R|x",  // one too many
    };
    for (const std::string& m : malas) {
        EXPECT_FALSE(leer_linea_diario(m)) << m;
    }
}

class Diario : public ::testing::Test {
protected:
    prueba::CarpetaTemporal dir_{"fe-diario"};
    DiarioCufe diario_{ruta_diario(dir_.ruta().string())};
};

TEST_F(Diario, KeepsEntriesUntilTheirCodeIsDropped) {
    EXPECT_EQ(diario_.archivo(), dir_ / "DIARIOCUFE.TXT");
    EXPECT_TRUE(diario_.leer().empty());
    diario_.anotar(entrada("1", "uno"));
    diario_.anotar(entrada("2", "dos"));
    diario_.anotar(entrada("1", "uno-bis"));
    EXPECT_EQ(diario_.leer().size(), 3u);
    EXPECT_EQ(diario_.buscar("1")->codigo.cufe, "uno-bis");  // the latest of an invoice
    EXPECT_FALSE(diario_.buscar("3"));

    diario_.quitar("1", "uno");
    EXPECT_EQ(diario_.leer(),
              (std::vector<EntradaDiario>{entrada("2", "dos"), entrada("1", "uno-bis")}));
    diario_.quitar("1", "otro");  // no such code: nothing changes
    EXPECT_EQ(diario_.leer().size(), 2u);
    diario_.quitar("2", "dos");
    diario_.quitar("1", "uno-bis");
    EXPECT_TRUE(diario_.leer().empty());
    // Settled in place: each line keeps its place and size, marked in its first byte.
    const std::string texto = prueba::leer_archivo(diario_.archivo());
    EXPECT_EQ(texto.size(), (linea_diario(entrada("1", "uno")) + linea_diario(entrada("2", "dos")) +
                             linea_diario(entrada("1", "uno-bis")))
                                .size());
    for (std::size_t i = 0; i < texto.size(); i = texto.find("\r\n", i) + 2) {
        EXPECT_EQ(texto[i], '#') << texto;
    }
}

// Settled lines do not pile up: a journal of them is emptied, or rewritten without them when
// entries are still open, once it is large.
TEST_F(Diario, SettledLinesAreCutAwayOnceTheJournalIsLarge) {
    std::string saldadas;
    for (int i = 0; saldadas.size() < 64 * 1024; ++i) {
        saldadas += "#" + linea_diario(entrada(std::to_string(i), "viejo")).substr(1);
    }
    prueba::escribir_archivo(diario_.archivo(), saldadas);
    diario_.anotar(entrada("9", "nueve"));
    diario_.quitar("9", "nueve");
    EXPECT_EQ(prueba::leer_archivo(diario_.archivo()), "");

    while (saldadas.size() < 1024 * 1024) {
        saldadas += saldadas;
    }
    prueba::escribir_archivo(diario_.archivo(), saldadas);
    diario_.anotar(entrada("8", "ocho"));
    diario_.anotar(entrada("9", "nueve"));
    diario_.quitar("9", "nueve");
    EXPECT_EQ(prueba::leer_archivo(diario_.archivo()), linea_diario(entrada("8", "ocho")));
}

// Each attachment's answer is marked in its entry's line, in place: the line keeps its size, and
// only the latest open entry of that invoice and code is touched.
TEST_F(Diario, AnAttachmentIsMarkedDoneInPlace) {
    diario_.anotar(entrada("30", "viejo", {}, seguimiento_hka()));
    diario_.quitar("30", "viejo");
    diario_.anotar(entrada("30", "c30", {}, seguimiento_hka()));
    diario_.anotar(entrada("31", "c31", {}, seguimiento_hka()));
    const std::size_t tamano = fs::file_size(diario_.archivo());

    diario_.marcar_adjunto("30", "c30", 1);
    diario_.marcar_adjunto("30", "c30", 1);   // done already
    diario_.marcar_adjunto("30", "c30", 3);   // no such attachment
    diario_.marcar_adjunto("30", "otro", 0);  // no such code
    EXPECT_EQ(diario_.buscar("30")->seguimiento.adjuntos, "RnN");
    EXPECT_TRUE(diario_.buscar("30")->seguimiento.adeuda());
    EXPECT_EQ(diario_.buscar("31")->seguimiento.adjuntos, "RNN");
    diario_.marcar_adjunto("30", "c30", 0);
    diario_.marcar_adjunto("30", "c30", 2);
    EXPECT_EQ(diario_.buscar("30")->seguimiento.adjuntos, "rnn");
    EXPECT_FALSE(diario_.buscar("30")->seguimiento.adeuda());
    EXPECT_EQ(fs::file_size(diario_.archivo()), tamano);
    // The settled entry of the earlier code kept its marks.
    EXPECT_NE(prueba::leer_archivo(diario_.archivo()).find("|viejo|N||N||P1\\SYSDBA"),
              std::string::npos);
}

// One program at a time does an invoice's follow-up: a second claim waits for the first to end.
TEST_F(Diario, AFollowUpIsClaimedOnceAtATime) {
    std::optional<ReclamoSeguimiento> primero = diario_.reclamar("30");
    ASSERT_TRUE(primero);
    EXPECT_FALSE(diario_.reclamar("30"));
    EXPECT_TRUE(diario_.reclamar("31"));
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(DiarioCufe(diario_.archivo()).reclamar("30") ? 1 : 0);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "claimed in another program";
    primero.reset();
    EXPECT_TRUE(diario_.reclamar("30"));
    // Without a journal there is nothing to share.
    EXPECT_TRUE(DiarioCufe(ruta_diario("")).reclamar("30"));
}

TEST_F(Diario, ALastLineCutShortIsPassedOverAndKept) {
    diario_.anotar(entrada("1", "uno"));
    const std::string cortada = linea_diario(entrada("2", "dos")).substr(0, 20);
    prueba::escribir_archivo(diario_.archivo(), prueba::leer_archivo(diario_.archivo()) + cortada);
    EXPECT_EQ(diario_.leer(), std::vector<EntradaDiario>{entrada("1", "uno")});
    // The next entry starts a line of its own.
    diario_.anotar(entrada("3", "tres"));
    EXPECT_EQ(diario_.leer(),
              (std::vector<EntradaDiario>{entrada("1", "uno"), entrada("3", "tres")}));
}

TEST_F(Diario, WithoutAnInstallationFolderThereIsNoJournal) {
    DiarioCufe ninguno(ruta_diario(""));
    EXPECT_TRUE(ninguno.archivo().empty());
    EXPECT_THROW(ninguno.anotar(entrada("1", "uno")), ErrorDiario);
    EXPECT_TRUE(ninguno.leer().empty());
    EXPECT_NO_THROW(ninguno.quitar("1", "uno"));
}

TEST_F(Diario, AFolderThatIsNotThereIsReportedWithTheFile) {
    DiarioCufe perdido(dir_ / "no-existe" / "DIARIOCUFE.TXT");
    try {
        perdido.anotar(entrada("1", "uno"));
        ADD_FAILURE() << "no error";
    } catch (const ErrorDiario& e) {
        EXPECT_NE(std::string(e.what()).find("no-existe"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("la carpeta no existe"), std::string::npos)
            << e.what();
    }
}

// Two programs sharing an installation folder append and drop at the same time: nothing is lost.
TEST_F(Diario, ProgramsSharingTheFileLoseNoEntry) {
    constexpr int kPorProceso = 150;
    std::vector<pid_t> hijos;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            DiarioCufe propio(ruta_diario(dir_.ruta().string()));
            for (int i = 0; i < kPorProceso; ++i) {
                const std::string id = std::to_string(p * 1000 + i);
                propio.anotar(entrada(id, "c" + id));
                // Every other entry is dropped again at once, as a stored code is.
                if (i % 2 == 1) {
                    propio.quitar(id, "c" + id);
                }
            }
            _exit(0);
        }
        hijos.push_back(pid);
    }
    for (const pid_t pid : hijos) {
        int estado = 0;
        waitpid(pid, &estado, 0);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    const std::vector<EntradaDiario> quedan = diario_.leer();
    EXPECT_EQ(quedan.size(), static_cast<std::size_t>(kPorProceso));
    for (const EntradaDiario& e : quedan) {
        EXPECT_EQ(std::stoi(e.fact_id) % 2, 0) << e.fact_id;
        EXPECT_EQ(e.codigo.cufe, "c" + e.fact_id);
    }
}

}  // namespace
}  // namespace fe
