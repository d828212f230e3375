#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "run/envio.h"
#include "services/servicios.h"
#include "tests/run/canal_grabador.h"
#include "tests/run/datos_envio.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/temporizador_nulo.h"
#include "tests/support/ui_grabadora.h"

namespace fe::prueba {

inline const DatosEnvio kMarzo2001{Fecha{2001, 3, 1}, Fecha{2001, 3, 31}, "CAJERO"};

// An empty schema that each test fills with its own invoices, an installation folder named by a
// registry file (where the run keeps its CUFE journal), and the run with recording channels.
class EnvioTest : public ::testing::Test {
protected:
    void SetUp() override {
        crear_bases(dir.ruta(), Datos::vacias);
        std::filesystem::create_directories(instalacion());
        compania_como_sysdba(servicios.conexiones.compania, dir.ruta());
        servicios.conexiones.compania.parametro("password", "clave-prueba");
    }

    void datos(const std::string& sql) {
        ejecutar_isql(ruta_compania(dir.ruta()), sql);
        servicios.conexiones.compania.conectar();
    }

    // fact_id of each delivered invoice, by channel.
    std::map<std::string, std::string> canal_por_factura() const {
        std::map<std::string, std::string> r;
        for (const auto& e : canales.entregas) {
            r[e.fila.pref_pre + e.fila.fact_numero] = e.canal;
        }
        return r;
    }

    std::filesystem::path instalacion() const { return dir / "erp"; }

    CarpetaTemporal dir{"fe-envio"};
    RegistroPrueba registro{dir / "registro.ini", instalacion().string()};
    UiGrabadora ui;
    // The window's repeat timer is checked at the window (tests/app), with its real timer.
    TemporizadorNulo repeticion;
    Reloj reloj;
    // One invoice after the other, as these tests follow the run's steps in order.
    ServiciosPrueba servicios{ui, de_a_una(Ajustes{}), reloj};
    DatosSesion sesion;
    CanalesGrabadores canales;
    Envio envio{servicios, sesion, ui, repeticion, canales.canales()};
};

}  // namespace fe::prueba
