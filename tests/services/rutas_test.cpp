#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "services/archivos.h"
#include "services/rutas.h"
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

// The entries of a folder are kept while its modification time stays; a folder is made old here
// so that they are kept.
class RutasConEntradasGuardadas : public Rutas {
protected:
    void SetUp() override {
        Rutas::SetUp();
        envejecer(dir_ / "Facturacion");
    }
    static void envejecer(const fs::path& carpeta) {
        fs::last_write_time(carpeta, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    fs::path resolver(const std::string& nombre) const {
        return resolver_ruta(base() + "\\facturacion\\" + nombre);
    }
};

TEST_F(RutasConEntradasGuardadas, LaCarpetaSeLeeDeNuevoCuandoCambiaSuHora) {
    const fs::path carpeta = dir_ / "Facturacion";
    EXPECT_EQ(resolver("nuevo.txt"), carpeta / "nuevo.txt");
    const auto hora = fs::last_write_time(carpeta);
    escribir_archivo(carpeta / "NUEVO.TXT", "x");
    // While the folder's time stays, its kept entries answer without reading it again.
    fs::last_write_time(carpeta, hora);
    EXPECT_EQ(resolver("nuevo.txt"), carpeta / "nuevo.txt");
    fs::last_write_time(carpeta, hora + std::chrono::seconds(1));
    EXPECT_EQ(resolver("nuevo.txt"), carpeta / "NUEVO.TXT");
    // Removed by someone else: the time moves and the name is gone.
    fs::remove(carpeta / "NUEVO.TXT");
    EXPECT_EQ(resolver("nuevo.txt"), carpeta / "nuevo.txt");
}

TEST_F(RutasConEntradasGuardadas, LosCambiosDelProgramaEntranEnLasEntradas) {
    const fs::path carpeta = dir_ / "Facturacion";
    EXPECT_EQ(resolver("fe101.xml"), carpeta / "fe101.xml");
    ASSERT_TRUE(fe::escribir_archivo(carpeta / "FE101.XML", "<Factura>"));
    EXPECT_EQ(leer_archivo(carpeta / "FE101.XML"), "<Factura>");
    // The creation went into the kept entries: they still answer, without a new read, while the
    // folder keeps the time it had after it.
    const auto hora = fs::last_write_time(carpeta);
    escribir_archivo(carpeta / "ajeno.txt", "x");
    fs::last_write_time(carpeta, hora);
    EXPECT_EQ(resolver("fe101.xml"), carpeta / "FE101.XML");
    EXPECT_EQ(resolver("AJENO.TXT"), carpeta / "AJENO.TXT");
    fs::remove(carpeta / "ajeno.txt");
    ASSERT_TRUE(fe::escribir_archivo(carpeta / "fe101.XML", ""));
    EXPECT_EQ(resolver("Fe101.xml"), carpeta / "FE101.XML");  // the smallest of the two
    ASSERT_TRUE(reemplazar_archivo(carpeta / "FE101.XML", "<Nueva>"));
    EXPECT_EQ(leer_archivo(carpeta / "FE101.XML"), "<Nueva>");
    ASSERT_TRUE(reemplazar_archivo(carpeta / "FVFE101.TXT", "{}"));
    EXPECT_EQ(resolver("fvfe101.txt"), carpeta / "FVFE101.TXT");
    ASSERT_TRUE(borrar_archivo(carpeta / "FVFE101.TXT"));
    ASSERT_TRUE(borrar_archivo(carpeta / "FE101.XML"));
    EXPECT_EQ(resolver("FE101.xml"), carpeta / "fe101.XML");
    ASSERT_TRUE(borrar_archivo(carpeta / "fe101.XML"));
    EXPECT_EQ(resolver("fe101.xml"), carpeta / "fe101.xml");
    EXPECT_FALSE(borrar_archivo(carpeta / "fe101.XML"));
    EXPECT_TRUE(fs::is_empty(carpeta / "Sub"));
}

TEST_F(Rutas, UnaCarpetaRecienCambiadaNoGuardaSusEntradas) {
    // Changed a moment ago: another change within the same tick of the file system's clock would
    // leave its time as it is, so its entries are read again at the next lookup.
    const fs::path carpeta = dir_ / "Facturacion";
    EXPECT_EQ(resolver_ruta(base() + "\\Facturacion\\otro.txt"), carpeta / "otro.txt");
    const auto hora = fs::last_write_time(carpeta);
    escribir_archivo(carpeta / "OTRO.TXT", "x");
    fs::last_write_time(carpeta, hora);
    EXPECT_EQ(resolver_ruta(base() + "\\Facturacion\\otro.txt"), carpeta / "OTRO.TXT");

    // Once its time is the one the program's own change left, the entries read are kept.
    ASSERT_TRUE(fe::escribir_archivo(carpeta / "FE1.XML", "x"));
    EXPECT_EQ(resolver_ruta(base() + "\\Facturacion\\fvfe1.txt"), carpeta / "fvfe1.txt");
    const auto propia = fs::last_write_time(carpeta);
    escribir_archivo(carpeta / "FVFE1.TXT", "x");
    fs::last_write_time(carpeta, propia);
    EXPECT_EQ(resolver_ruta(base() + "\\Facturacion\\fvfe1.txt"), carpeta / "fvfe1.txt");
}

TEST(RutasSinCarpeta, InstalacionVaciaApuntaALaRaiz) {
    EXPECT_EQ(resolver_ruta("\\ERRORESFE.TXT"), fs::path("/ERRORESFE.TXT"));
    EXPECT_EQ(resolver_ruta(""), fs::path());
}

TEST(RutasSinCarpeta, CarpetaDelPrograma) {
    const fs::path carpeta = carpeta_programa();
    ASSERT_FALSE(carpeta.empty());
    EXPECT_EQ(carpeta.string().back(), '/');
    EXPECT_TRUE(fs::exists(carpeta / "fe_services_test"));
}

}  // namespace
}  // namespace fe
