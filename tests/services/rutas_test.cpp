#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/archivos.h"
#include "services/busqueda_carpeta.h"
#include "services/rutas.h"
#include "services/text/sin_caso.h"
#include "tests/support/carpeta_temporal.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using prueba::CarpetaTemporal;
using prueba::escribir_archivo;
using prueba::leer_archivo;

class Rutas : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "Facturacion" / "Sub");
        escribir_archivo(dir_ / "Facturacion" / "LOGREST.TXT", "x");
    }
    std::string base() const { return dir_.ruta().string(); }
    CarpetaTemporal dir_;
};

TEST_F(Rutas, CarpetasYArchivosExistentesEnOtraCaja) {
    const fs::path real = dir_ / "Facturacion";
    const std::pair<std::string, fs::path> casos[] = {
        {base() + "\\Facturacion\\LOGREST.TXT", real / "LOGREST.TXT"},
        {base() + "\\facturacion\\LOGREST.TXT", real / "LOGREST.TXT"},
        {base() + "\\FACTURACION\\logrest.txt", real / "LOGREST.TXT"},
        {base() + "/facturacion/sub", real / "Sub"},
        {base() + "\\facturacion\\", real / ""},
        {base() + "\\\\facturacion\\\\Sub", real / "Sub"},
    };
    for (const auto& [ruta, esperada] : casos) {
        EXPECT_EQ(resolver_ruta(ruta), esperada) << ruta;
    }
}

TEST_F(Rutas, LoQueNoExisteQuedaComoSeEscribio) {
    const fs::path real = dir_ / "Facturacion";
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\FV SETT1.TXT"), real / "FV SETT1.TXT");
    EXPECT_EQ(resolver_ruta(base() + "\\Nueva\\facturacion\\x.xml"),
              dir_ / "Nueva" / "facturacion" / "x.xml");
    EXPECT_FALSE(fs::exists(dir_ / "Nueva"));  // nothing is created
}

TEST_F(Rutas, ConVariosCandidatosGanaElMenor) {
    fs::create_directories(dir_ / "facturacion");
    EXPECT_EQ(resolver_ruta(base() + "\\Facturacion"), dir_ / "Facturacion");  // exact first
    EXPECT_EQ(resolver_ruta(base() + "\\FACTURACION"), dir_ / "Facturacion");
}

// What a fresh read of the folder answers: the smallest entry equal to the name without regard to
// case, or the name as written.
fs::path leida(const fs::path& carpeta, const std::string& nombre) {
    std::string hallado;
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta)) {
        const std::string n = e.path().filename().string();
        if (iguales_sin_caso(n, nombre) && (hallado.empty() || n < hallado)) {
            hallado = n;
        }
    }
    return carpeta / (hallado.empty() ? nombre : hallado);
}

// A folder with many files, changed by someone else (not through the program's file helpers):
// every lookup answers what a fresh read of the folder answers, with the names kept by the lookup
// and without them, also when the folder's time is put back after a change.
class RutasEnCarpetaGrande : public Rutas, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Rutas::SetUp();
        usar_claves_de_carpetas(GetParam());
        for (int i = 1; i <= 2000; ++i) {
            tocar("FE" + std::to_string(i) + ".XML");
        }
    }
    void TearDown() override { usar_claves_de_carpetas(true); }

    fs::path carpeta() const { return dir_ / "Facturacion"; }
    void tocar(const std::string& nombre) const { std::ofstream(carpeta() / nombre).put('x'); }
    // Each name, written in several cases, as a fresh read answers.
    void comprobar(const std::vector<std::string>& nombres) const {
        for (const std::string& nombre : nombres) {
            for (const std::string& escrito : {nombre, minusculas_ascii(nombre)}) {
                EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\" + escrito),
                          leida(carpeta(), escrito))
                    << escrito;
            }
        }
    }
};

TEST_P(RutasEnCarpetaGrande, CadaCambioSeVeEnSeguida) {
    const std::vector<std::string> nombres = {"NUEVO.TXT", "FE1.XML", "fe2001.xml", "MOVIDO.TXT",
                                              "Sub",       "Otra",    "FVFE7.TXT"};
    comprobar(nombres);
    const auto hora = fs::last_write_time(carpeta());
    const std::vector<std::pair<const char*, std::function<void()>>> cambios = {
        {"made", [&] { tocar("NUEVO.TXT"); }},
        {"another case", [&] { tocar("Nuevo.txt"); }},
        {"the smallest removed", [&] { fs::remove(carpeta() / "NUEVO.TXT"); }},
        {"removed", [&] { fs::remove(carpeta() / "Nuevo.txt"); }},
        {"a name the folder had, removed", [&] { fs::remove(carpeta() / "FE1.XML"); }},
        {"made again", [&] { tocar("fe1.xml"); }},
        {"moved in",
         [&] {
             escribir_archivo(dir_ / "fuera.txt", "x");
             fs::rename(dir_ / "fuera.txt", carpeta() / "MOVIDO.TXT");
         }},
        {"renamed inside", [&] { fs::rename(carpeta() / "MOVIDO.TXT", carpeta() / "FVFE7.TXT"); }},
        {"a folder made", [&] { fs::create_directory(carpeta() / "OTRA"); }},
        {"a folder removed", [&] { fs::remove(carpeta() / "Sub"); }},
        {"a link made", [&] { fs::create_symlink("FE2.XML", carpeta() / "FE2001.XML"); }},
        {"many made and removed",
         [&] {
             for (int i = 0; i < 5000; ++i) {
                 tocar("T" + std::to_string(i));
                 fs::remove(carpeta() / ("T" + std::to_string(i)));
             }
             tocar("sub");
         }},
    };
    for (const auto& [nombre, cambiar] : cambios) {
        SCOPED_TRACE(nombre);
        cambiar();
        fs::last_write_time(carpeta(), hora);
        comprobar(nombres);
    }
}

TEST_P(RutasEnCarpetaGrande, UnaCarpetaPuestaEnLugarDeOtraSeLee) {
    const std::vector<std::string> nombres = {"FE1.XML", "Sub", "NUEVO.TXT"};
    comprobar(nombres);
    // Removed and made again, often with the same inode number.
    fs::remove_all(carpeta());
    fs::create_directory(carpeta());
    tocar("fe1.xml");
    tocar("Nuevo.txt");
    comprobar(nombres);
    // Moved away and another put in its place; the one moved away is still looked through.
    fs::rename(carpeta(), dir_ / "Vieja");
    fs::create_directory(carpeta());
    tocar("SUB");
    comprobar(nombres);
    tocar("nuevo.TXT");
    fs::rename(dir_ / "Vieja" / "fe1.xml", dir_ / "Vieja" / "Fe2.XML");
    EXPECT_EQ(resolver_ruta(base() + "\\vieja\\fe2.xml"), dir_ / "Vieja" / "Fe2.XML");
    comprobar(nombres);
}

TEST_P(RutasEnCarpetaGrande, MuchasCarpetasVistas) {
    // More folders than the lookup keeps: what it drops is read again.
    for (int i = 0; i < 40; ++i) {
        const fs::path otra = dir_ / ("C" + std::to_string(i));
        fs::create_directory(otra);
        EXPECT_EQ(resolver_ruta(base() + "\\c" + std::to_string(i) + "\\X"), otra / "X");
    }
    tocar("NUEVO.TXT");
    comprobar({"NUEVO.TXT"});
    for (int i = 0; i < 40; ++i) {
        std::ofstream(dir_ / ("C" + std::to_string(i)) / "x").put('x');
        EXPECT_EQ(resolver_ruta(base() + "\\c" + std::to_string(i) + "\\X"),
                  dir_ / ("C" + std::to_string(i)) / "x");
    }
}

INSTANTIATE_TEST_SUITE_P(ConYSinClaves, RutasEnCarpetaGrande, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "ConClaves" : "SinClaves";
                         });

// Counts the lookups that read a folder: the kernel notes each read of it (IN_ACCESS), and the
// notes are taken after every lookup, since it merges notes that follow one another unread.
class LecturasDeCarpeta {
public:
    explicit LecturasDeCarpeta(const fs::path& carpeta)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(::inotify_add_watch(fd_, carpeta.c_str(), IN_ACCESS | IN_ONLYDIR), 0);
    }
    ~LecturasDeCarpeta() { ::close(fd_); }
    LecturasDeCarpeta(const LecturasDeCarpeta&) = delete;
    LecturasDeCarpeta& operator=(const LecturasDeCarpeta&) = delete;

    // Whether the folder was read since the last call.
    bool leida() const {
        alignas(struct inotify_event) char buf[4096];
        bool alguna = false;
        while (::read(fd_, buf, sizeof buf) > 0) {
            alguna = true;
        }
        return alguna;
    }

private:
    int fd_;
};

// The FACTURA1 document goes under "\facturacion\" while the folder is "Facturacion": the name
// of the folder is found once, not by reading the installation folder again for every invoice.
TEST_F(Rutas, UnaCarpetaEnOtraCajaNoSeLeeEnCadaBusqueda) {
    for (int i = 0; i < 500; ++i) {
        std::ofstream(dir_ / ("R" + std::to_string(i) + ".TXT")).put('x');
    }
    const LecturasDeCarpeta instalacion(dir_.ruta());
    const LecturasDeCarpeta facturacion(dir_ / "Facturacion");
    int lecturas = 0;
    for (int i = 1; i <= 50; ++i) {
        const std::string nombre = "FE" + std::to_string(i) + ".XML";
        EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\" + nombre),
                  dir_ / "Facturacion" / nombre);
        lecturas += instalacion.leida() ? 1 : 0;
        facturacion.leida();
        // The document is written, as the channel writes it.
        std::ofstream(dir_ / "Facturacion" / nombre).put('x');
    }
    EXPECT_LE(lecturas, 1);

    // A folder that goes is not answered from what was kept, nor one that comes missed.
    fs::rename(dir_ / "Facturacion", dir_ / "Otra");
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\X.XML"), dir_ / "facturacion" / "X.XML");
    fs::create_directory(dir_ / "FACTURACION");
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\X.XML"), dir_ / "FACTURACION" / "X.XML");
    fs::remove(dir_ / "FACTURACION");
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\X.XML"), dir_ / "facturacion" / "X.XML");
    EXPECT_EQ(resolver_ruta(base() + "\\OTRA\\fe1.xml"), dir_ / "Otra" / "FE1.XML");
}

TEST_F(Rutas, LosArchivosDelPrograma) {
    const fs::path carpeta = dir_ / "Facturacion";
    ASSERT_TRUE(fe::escribir_archivo(carpeta / "FE101.XML", "<Factura>"));
    EXPECT_EQ(leer_archivo(carpeta / "FE101.XML"), "<Factura>");
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\fe101.xml"), carpeta / "FE101.XML");
    ASSERT_TRUE(fe::escribir_archivo(carpeta / "fe101.XML", ""));
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\Fe101.xml"), carpeta / "FE101.XML");
    ASSERT_TRUE(reemplazar_archivo(carpeta / "FE101.XML", "<Nueva>"));
    EXPECT_EQ(leer_archivo(carpeta / "FE101.XML"), "<Nueva>");
    ASSERT_TRUE(reemplazar_archivo(carpeta / "FVFE101.TXT", "{}"));
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\fvfe101.txt"), carpeta / "FVFE101.TXT");
    ASSERT_TRUE(borrar_archivo(carpeta / "FVFE101.TXT"));
    ASSERT_TRUE(borrar_archivo(carpeta / "FE101.XML"));
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\FE101.xml"), carpeta / "fe101.XML");
    ASSERT_TRUE(borrar_archivo(carpeta / "fe101.XML"));
    EXPECT_EQ(resolver_ruta(base() + "\\facturacion\\fe101.xml"), carpeta / "fe101.xml");
    EXPECT_FALSE(borrar_archivo(carpeta / "fe101.XML"));
    EXPECT_TRUE(fs::is_empty(carpeta / "Sub"));
}

TEST(RutasSinCarpeta, InstalacionVaciaApuntaALaRaiz) {
    EXPECT_EQ(resolver_ruta("\\ERRORESFE.TXT"), fs::path("/ERRORESFE.TXT"));
    EXPECT_EQ(resolver_ruta(""), fs::path());
}

TEST(RutasSinCarpeta, CarpetaDelPrograma) {
    const fs::path carpeta = carpeta_programa();
    ASSERT_FALSE(carpeta.empty());
    EXPECT_EQ(carpeta.string().back(), '/');
    EXPECT_TRUE(fs::exists(carpeta / "fe_services_tests"));
}

}  // namespace
}  // namespace fe
