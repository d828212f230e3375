// The send run's selection over the fixture: exactly the pending invoices of a date range, found
// through the date index.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/schema/consulta_isql.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {
namespace {

// The selection as the run writes it. Dates count back from the fixture's own "today" (the date
// of invoice 1), so that a run across midnight does not shift them.
std::string seleccion(int desde, int hasta) {
    const std::string hoy = "(SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = 1)";
    return "SELECT '@' || f.fact_id FROM facturas f\n"
           "  JOIN clientes c ON c.terc_nit = f.terc_nit\n"
           "  JOIN cliente_sucursales s ON s.terc_nit = f.terc_nit"
           " AND s.clcu_cod = f.fact_sucursal\n"
           " WHERE (f.fact_cufe IS NULL OR f.fact_cufe = '') AND f.fact_anulado = 'N'\n"
           "   AND f.fact_fecha >= " +
           hoy + " - " + std::to_string(desde) + "\n   AND f.fact_fecha <= " + hoy + " - " +
           std::to_string(hasta) + ";";
}

// The selection has no ordering clause: compare the ids as a sorted list.
std::vector<int> ids(const std::vector<std::string>& filas) {
    std::vector<int> r;
    for (const std::string& f : filas) {
        r.push_back(std::stoi(f));
    }
    std::sort(r.begin(), r.end());
    return r;
}

class Seleccion : public ::testing::Test {
protected:
    void SetUp() override { crear_bases(dir_.ruta()); }
    std::filesystem::path base() const { return ruta_compania(dir_.ruta()); }

    CarpetaTemporal dir_{"fe-seleccion"};
};

TEST_F(Seleccion, PendingInvoicesOfTheRange) {
    struct Caso {
        int desde;  // days before today
        int hasta;
        std::vector<int> ids;
    };
    const std::vector<Caso> casos = {
        {0, 0, {1, 2, 30, 40, 50, 60}},
        {1, 1, {3, 31, 41, 51}},
        {2, 0, {1, 2, 3, 4, 30, 31, 40, 41, 42, 50, 51, 60}},
        {5, 5, {5}},
        {10, 6, {}},
        {0, 2, {}},  // start after end
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("D-" + std::to_string(c.desde) + " .. D-" + std::to_string(c.hasta));
        EXPECT_EQ(ids(consultar(base(), seleccion(c.desde, c.hasta))), c.ids);
    }
}

TEST_F(Seleccion, UsesTheDateIndexAndTheCustomerKeys) {
    const std::string salida = salida_isql(base(), "SET PLAN ON;\n" + seleccion(2, 0));
    EXPECT_NE(salida.find("F INDEX (IX_FACTURAS_FECHA)"), std::string::npos) << salida;
    EXPECT_NE(salida.find("C INDEX (PK_CLIENTES)"), std::string::npos) << salida;
    EXPECT_NE(salida.find("S INDEX (PK_CLIENTE_SUCURSALES)"), std::string::npos) << salida;
    EXPECT_EQ(salida.find("F NATURAL"), std::string::npos) << salida;
}

}  // namespace
}  // namespace fe::prueba
