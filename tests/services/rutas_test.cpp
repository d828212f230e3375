#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/rutas.h"
#include "tests/support/carpeta_temporal.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using prueba::CarpetaTemporal;
using prueba::escribir_archivo;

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
