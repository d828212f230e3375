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
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::prueba {

class TemporizadorGrabador : public Temporizador {
public:
    explicit TemporizadorGrabador(UiGrabadora& ui) : ui_(ui) {}
    bool encendido = true;
    void encender() override {
        encendido = true;
        ui_.eventos.push_back("timer:on");
    }
    void apagar() override {
        encendido = false;
        ui_.eventos.push_back("timer:off");
    }

private:
    UiGrabadora& ui_;
};

inline const DatosEnvio kMarzo2001{Fecha{2001, 3, 1}, Fecha{2001, 3, 31}, "CAJERO"};

// An empty schema that each test fills with its own invoices, an installation folder named by a
// registry file (where the run keeps its CUFE journal), and the run with recording channels.
class EnvioTest : public ::testing::Test {
protected:
    void SetUp() override {
        crear_bases(dir.ruta(), Datos::vacias);
        std::filesystem::create_directories(instalacion());
        servicios.conexiones.compania.parametro("Database", ruta_compania(dir.ruta()).string());
        servicios.conexiones.compania.parametro("User_Name", "SYSDBA");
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
    TemporizadorGrabador repeticion{ui};
    Reloj reloj;
    ServiciosPrueba servicios{ui, Ajustes{}, reloj};
    DatosSesion sesion;
    CanalesGrabadores canales;
    Envio envio{servicios, sesion, ui, repeticion, canales.canales()};
};

}  // namespace fe::prueba
