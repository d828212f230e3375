#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/servidores.h"
#include "tests/support/carpeta_temporal.h"

namespace fe {
namespace {

using prueba::CarpetaTemporal;
using Lista = std::vector<std::string>;

TEST(Servidores, LineasDelArchivo) {
    const std::string largo(300, 'x');
    const std::pair<std::string, Lista> casos[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        // The last line without its line end is an entry too.
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"uno\rdos\rtres\r", {"uno", "os", "res"}},  // the byte after a CR is dropped
        {"a\r", {"a"}},
        {"", {}},
        {"\n", {""}},
        {"sin fin", {"sin fin"}},
        {"/srv/erp", {"/srv/erp"}},
        {"localhost:/srv/erp\r\n192.168.1.2:C:\\ERP\r\n",
         {"localhost:/srv/erp", "192.168.1.2:C:\\ERP"}},
        {largo + "\r\nb\r\n", {std::string(255, 'x'), "b"}},
        {"b\r\n" + largo, {"b", std::string(255, 'x')}},
        {std::string("a\0b\nc\n", 6), {"a", "c"}},  // the entry ends at a zero byte
    };
    CarpetaTemporal dir;
    for (const auto& [contenido, esperada] : casos) {
        prueba::escribir_archivo(dir / "SERVIDORES.cfg", contenido);
        EXPECT_EQ(leer_servidores(dir / "SERVIDORES.cfg"), esperada) << contenido;
    }
}

TEST(Servidores, ArchivoAusenteDaListaVacia) {
    CarpetaTemporal dir;
    EXPECT_TRUE(leer_servidores(dir / "SERVIDORES.cfg").empty());
    EXPECT_TRUE(leer_servidores(dir.ruta()).empty());  // a folder is not a list
}

}  // namespace
}  // namespace fe
