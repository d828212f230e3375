// The company sign-in against fixture databases (embedded engine).
#include "app/ingreso.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/db/error.h"
#include "services/servicios.h"
#include "tests/app/vista_grabadora.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

using prueba::ejecutar_isql;
using prueba::ruta_compania;
using prueba::ruta_general;

// The first sign-in test expects the event "fechas:2024-3-5", which comes from this clock. With
// the system's clock that expectation would hold on one day only.
class RelojFijo : public Reloj {
public:
    FechaHora ahora() const override { return FechaHora{Fecha{2024, 3, 5}, Hora{10, 0, 0, 0}}; }
};

// The company's row, settings and branches as each test states them (on an empty schema).
void preparar_compania(const std::filesystem::path& dir, const std::string& codigo,
                       const std::string& nombre, const std::string& sucursales_sql) {
    // The values are built from the code, so a test can tell whose row was read: "002" gives
    // NIT-002, Dir 002 and Tel 002. Both arguments are pasted into SQL literals and must hold no
    // single quote.
    ejecutar_isql(ruta_general(dir),
                  "INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE, COMP_NIT, COMP_DIR, COMP_TELS) "
                  "VALUES ('" +
                      codigo + "', '" + nombre + "', 'NIT-" + codigo + "', 'Dir " + codigo +
                      "', 'Tel " + codigo + "');");
    // Deleting before inserting leaves one row for each of the three settings, whatever the
    // database held, and makes sucursales_sql the whole list of branches. An empty sucursales_sql
    // leaves the company with none.
    ejecutar_isql(
        ruta_compania(dir, codigo),
        "DELETE FROM CONFIGURACION WHERE CONF_MODULO = 'GENERAL' AND CONF_CATEGORIA = "
        "'GENERAL' AND CONF_PROPIEDAD IN ('DV NIT DE LA COMPANIA', 'RESPONSABILIDADES RUT "
        "COMPANIA', 'MATRICULA MERCANTIL COMPANIA');\n"
        "INSERT INTO CONFIGURACION VALUES ('GENERAL', 'GENERAL', 'DV NIT DE LA "
        "COMPANIA', 'DV" +
            codigo +
            "');\n"
            "INSERT INTO CONFIGURACION VALUES ('GENERAL', 'GENERAL', 'RESPONSABILIDADES RUT "
            "COMPANIA', 'O-13;O-15');\n"
            "INSERT INTO CONFIGURACION VALUES ('GENERAL', 'GENERAL', 'MATRICULA MERCANTIL "
            "COMPANIA', 'MM-" +
            codigo +
            "');\n"
            "DELETE FROM SUCURSALES;\n" +
            sucursales_sql);
}

// Members are built in the order they are declared, so each must stay below those it takes: vista
// after ui, servicios after ui and reloj, ingreso after all of them. The tests read what a sign-in
// did from ui, vista, sesion and the connections in servicios.
class IngresoTest : public ::testing::Test {
protected:
    // Runs once the members exist, so dir already has its folder. The databases start without the
    // tests' rows, and each test adds the company it needs.
    void SetUp() override { prueba::crear_bases(dir.ruta(), prueba::Datos::vacias); }

    // The server entry is a bare folder with no host before it, so the paths built from it are
    // local files.
    DatosIngreso datos(const std::string& compania = "001") const {
        return DatosIngreso{dir.ruta().string(), "SYSDBA", "clave-prueba", compania};
    }

    prueba::CarpetaTemporal dir{"fe-ingreso"};
    prueba::UiGrabadora ui;
    prueba::VistaGrabadora vista{ui};
    RelojFijo reloj;
    prueba::ServiciosPrueba servicios{ui, Ajustes{}, reloj};
    DatosSesion sesion;
    Ingreso ingreso{servicios, sesion, ui, vista};
};

TEST(RutasIngreso, AppendTheFoldersWhateverSeparatorTheServerEntryUses) {
    // The suffix has forward slashes even after a Windows path, and nothing is trimmed or checked:
    // an empty entry simply gives a path from the root.
    EXPECT_EQ(Ingreso::ruta_general("srv:c:\\erp"), "srv:c:\\erp/datos/general.fdb");
    EXPECT_EQ(Ingreso::ruta_compania("srv:c:\\erp", "001"), "srv:c:\\erp/datos/001/norvia.fdb");
    EXPECT_EQ(Ingreso::ruta_general("localhost:/srv/erp"), "localhost:/srv/erp/datos/general.fdb");
    EXPECT_EQ(Ingreso::ruta_general(""), "/datos/general.fdb");
}

TEST_F(IngresoTest, ConnectsBothDatabasesAndReadsTheCompanyItsSettingsAndBranches) {
    preparar_compania(dir.ruta(), "001", "Compañía Uno",
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (7, 'Norte');\n"
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (3, 'Café Sur');");

    ingreso.ingresar(datos());

    // The order matters here: the panel is shown and repainted before the connections are made,
    // and hidden before the view is prepared and filled. The 3 counts "Todas" and the two
    // branches.
    EXPECT_EQ(ui.eventos,
              (std::vector<std::string>{"progress:Conectando a la base de datos 001 ...",
                                        "repaint:", "fechas:2024-3-5",
                                        "hide_progress:", "preparar:", "agencias:3"}));
    EXPECT_TRUE(servicios.conexiones.general.conectada());
    EXPECT_TRUE(servicios.conexiones.compania.conectada());
    EXPECT_EQ(servicios.conexiones.general.parametro("database"),
              (dir.ruta() / "datos/general.fdb").string());
    // Asked for in capitals here and in small letters above: the parameter's name is matched in
    // either case.
    EXPECT_EQ(servicios.conexiones.compania.parametro("DATABASE"),
              (dir.ruta() / "datos/001/norvia.fdb").string());
    EXPECT_EQ(servicios.conexiones.compania.parametro("user_name"), "SYSDBA");

    // The name went in as UTF-8 and is held as Windows-1252, one byte for each accented letter.
    // The literal is split because the "a" after \xED would otherwise be read as another hex
    // digit.
    EXPECT_EQ(sesion.nombre_compania,
              "Compa\xF1\xED"
              "a Uno");
    EXPECT_EQ(sesion.nit_compania, "NIT-001");
    EXPECT_EQ(sesion.direccion_compania, "Dir 001");
    EXPECT_EQ(sesion.telefonos_compania, "Tel 001");
    EXPECT_EQ(sesion.dv_compania, "DV001");
    EXPECT_EQ(sesion.responsabilidades_rut, "O-13;O-15");
    EXPECT_EQ(sesion.matricula_mercantil, "MM-001");
    // Ids 7 and 3 come back as they were inserted, sorted neither by id nor by name, after the
    // fixed entry "Todas".
    EXPECT_EQ(vista.agencias, (std::vector<std::string>{"Todas", "Norte", "Caf\xE9 Sur"}));
    EXPECT_EQ(sesion.agencia, "0");
}

TEST_F(IngresoTest, AnEmptyCompanyUserOrPasswordDoesNothingAtAll) {
    for (int vacio = 0; vacio < 3; ++vacio) {
        // The conditional yields a reference to one field of a fresh copy, so each round empties
        // just one: 0 the company, 1 the user, 2 the password.
        DatosIngreso d = datos();
        (vacio == 0 ? d.compania : vacio == 1 ? d.usuario : d.clave).clear();
        ingreso.ingresar(d);
        EXPECT_TRUE(ui.eventos.empty()) << "empty field " << vacio;
        EXPECT_FALSE(servicios.conexiones.general.conectada());
        EXPECT_FALSE(servicios.conexiones.compania.conectada());
    }
}

TEST_F(IngresoTest, ASecondSignInReadsTheOtherCompanysRowAndBranchesAfresh) {
    std::filesystem::create_directories(dir.ruta() / "datos/002");
    // Copied before either company is filled, so 002 starts with none of 001's rows. The folder
    // has to exist first, since copy_file does not create it.
    std::filesystem::copy_file(ruta_compania(dir.ruta()), ruta_compania(dir.ruta(), "002"));
    preparar_compania(dir.ruta(), "001", "Uno",
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (1, 'Centro');");
    preparar_compania(dir.ruta(), "002", "Dos",
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (21, 'Puerto');\n"
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (22, 'Sierra');");

    ingreso.ingresar(datos("001"));
    ingreso.ingresar(datos("002"));

    EXPECT_EQ(sesion.nombre_compania, "Dos");
    EXPECT_EQ(sesion.nit_compania, "NIT-002");
    EXPECT_EQ(sesion.direccion_compania, "Dir 002");
    EXPECT_EQ(sesion.telefonos_compania, "Tel 002");
    EXPECT_EQ(sesion.dv_compania, "DV002");
    EXPECT_EQ(sesion.matricula_mercantil, "MM-002");
    EXPECT_EQ(vista.agencias, (std::vector<std::string>{"Todas", "Puerto", "Sierra"}));
    EXPECT_EQ(servicios.conexiones.compania.parametro("Database"),
              ruta_compania(dir.ruta(), "002").string());
    ingreso.elegir_agencia("Sierra");
    EXPECT_EQ(sesion.agencia, "22");
    // "Centro" was id 1 in company 001. Getting "0" shows that the first company's branches are no
    // longer searched.
    ingreso.elegir_agencia("Centro");
    EXPECT_EQ(sesion.agencia, "0");
}

TEST_F(IngresoTest, AnUnknownCompanyStopsTheSignInWithNoConnectionLeftOpen) {
    preparar_compania(dir.ruta(), "001", "Uno", "");
    // A good sign-in comes first, so that there are open connections and an enabled button for the
    // failed ones to undo.
    ingreso.ingresar(datos("001"));
    ASSERT_TRUE(vista.envio_habilitado);
    ASSERT_TRUE(servicios.conexiones.compania.conectada());

    // "01" is not "001": the code is compared exactly, as the fixed-width column holds it.
    for (const char* codigo : {"009", "01"}) {
        ui.eventos.clear();
        try {
            ingreso.ingresar(datos(codigo));
            FAIL() << "signed in to " << codigo;
        } catch (const ErrorIngreso& e) {
            // The spaces around the code make the match exact: without them, "01" would also be
            // found inside "001".
            EXPECT_NE(std::string(e.what()).find(std::string(" ") + codigo + " "),
                      std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(servicios.conexiones.general.conectada());
        EXPECT_FALSE(servicios.conexiones.compania.conectada());
        EXPECT_FALSE(vista.envio_habilitado);
        EXPECT_TRUE(ui.progreso_visible);
        EXPECT_EQ(ui.progreso, std::string("Conectando a la base de datos ") + codigo + " ...");
        // The session is not cleared by the failure: it still holds the company signed in to
        // before, although both connections are closed.
        EXPECT_EQ(sesion.nombre_compania, "Uno");
    }
}

TEST_F(IngresoTest, AMissingCompanyDatabaseEndsTheSignInWithTheProgressPanelShowing) {
    // The company has its row but no datos/002 folder, so the sign-in passes the lookup and fails
    // on the second connection. The general database then stays open, unlike after an unknown
    // code.
    ejecutar_isql(ruta_general(dir.ruta()),
                  "INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES ('002', 'Sin base');");
    EXPECT_THROW(ingreso.ingresar(datos("002")), db::Error);
    EXPECT_TRUE(servicios.conexiones.general.conectada());
    EXPECT_FALSE(servicios.conexiones.compania.conectada());
    EXPECT_TRUE(ui.progreso_visible);
    EXPECT_EQ(ui.progreso, "Conectando a la base de datos 002 ...");
    // SpeedButton3 keeps its state: neither enabled nor disabled.
    EXPECT_EQ(ui.eventos, (std::vector<std::string>{
                              "progress:Conectando a la base de datos 002 ...", "repaint:"}));
}

TEST_F(IngresoTest, AMissingGeneralDatabaseEndsTheSignInBeforeTheCompanyDatabase) {
    DatosIngreso d = datos();
    // With no such folder the first connection fails, so the company's code is never looked up.
    d.servidor = (dir.ruta() / "no-existe").string();
    EXPECT_THROW(ingreso.ingresar(d), db::Error);
    EXPECT_FALSE(servicios.conexiones.general.conectada());
    EXPECT_FALSE(servicios.conexiones.compania.conectada());
    EXPECT_TRUE(ui.progreso_visible);
}

TEST_F(IngresoTest, AMissingSettingShowsTheConfigurationErrorAndTheSignInGoesOn) {
    preparar_compania(dir.ruta(), "001", "Uno", "");
    ejecutar_isql(ruta_compania(dir.ruta()),
                  "DELETE FROM CONFIGURACION WHERE CONF_PROPIEDAD = 'MATRICULA MERCANTIL "
                  "COMPANIA';");
    // A leftover value shows that a missing setting overwrites the field with an empty text and
    // does not leave the previous company's in place.
    sesion.matricula_mercantil = "anterior";

    ingreso.ingresar(datos());

    EXPECT_EQ(ui.errores,
              (std::vector<std::string>{"No se encontr\xF3 la configuraci\xF3n MATRICULA MERCANTIL "
                                        "COMPANIA"}));
    EXPECT_EQ(sesion.matricula_mercantil, "");
    EXPECT_EQ(sesion.dv_compania, "DV001");
    EXPECT_EQ(vista.agencias, (std::vector<std::string>{"Todas"}));
}

TEST_F(IngresoTest, TheChosenBranchGivesItsIdAndAnyOtherTextGivesZero) {
    // No branch list has been read yet, and the choice must still end in "0" without an error.
    EXPECT_NO_THROW(ingreso.elegir_agencia("Centro"));  // before any sign-in
    EXPECT_EQ(sesion.agencia, "0");

    preparar_compania(dir.ruta(), "001", "Uno",
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (5, 'Centro');\n"
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (9, 'Norte');\n"
                      "INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (6, 'Centro');");
    ingreso.ingresar(datos());

    // The text must match a name to the letter: a different case or a trailing space counts as no
    // branch, just as "Todas" does.
    const std::pair<const char*, const char*> casos[] = {
        {"Norte", "9"}, {"Centro", "5"},  // two branches of one name: the first row's id
        {"Todas", "0"}, {"centro", "0"}, {"Norte ", "0"}, {"", "0"},
    };
    for (const auto& [texto, id] : casos) {
        // A value that no case expects, so that a "0" must have been written by this call and not
        // left by the one before.
        sesion.agencia = "x";
        ingreso.elegir_agencia(texto);
        EXPECT_EQ(sesion.agencia, id) << texto;
    }
}

}  // namespace
}  // namespace fe
