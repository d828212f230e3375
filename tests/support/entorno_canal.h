#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/servicios.h"
#include "tests/http/proveedor_simulado.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/temporizador_nulo.h"
#include "tests/support/ui_grabadora.h"

namespace fe::prueba {

// How a REST channel's tests are set up.
struct AjustesEntornoCanal {
    const char* carpeta;  // name of the temporary folder
    Ajustes ajustes;      // the program's settings (provider hosts, the test CA)
    // What the provider's simulator expects (credentials, token).
    std::vector<std::string> simulador;
    // The HTTPS transport's settings, from the program's own.
    std::function<AjustesHttp(AjustesHttp)> transporte = [](AjustesHttp a) { return a; };
};

// A fresh copy of the fixture databases, an installation folder with "Facturacion" named by a
// registry file, the services signed in to company 001 with its identity filled, a provider
// simulator of the test's own, the program's HTTPS transport and a recording Ui: what a channel's
// real send run needs. The channel and the run are the test fixture's.
class EntornoCanal : public ::testing::Test {
protected:
    explicit EntornoCanal(const AjustesEntornoCanal& ajustes);

    // A statement on the company database, its values bound.
    void ejecutar(const std::string& sql, const db::Parametros& parametros = {});
    // Sets a configuration value of FACTURACION/FACTURAS and reloads the cache.
    void configurar(const std::string& propiedad, const std::string& valor);
    // Points the authorizations of a prefix at an address.
    void apuntar(const std::string& prefijo, const std::string& url);
    Fecha fecha_de(int fact_id);
    // A run's data over the dates of the two invoices (inclusive).
    DatosEnvio datos_envio(int desde_id, int hasta_id);
    // The texts the run showed on the status line, in order (as given: WIN1252).
    std::vector<std::string> estados() const;
    // A file under the installation folder, as it is stored; "" when it does not exist.
    std::string archivo_instalacion(const std::filesystem::path& relativo) const;

    CarpetaTemporal dir_;
    std::filesystem::path instalacion_;
    RegistroPrueba registro_;
    ProveedorSimulado proveedor_;
    UiGrabadora ui_;
    Reloj reloj_;
    ServiciosPrueba servicios_;
    DatosSesion sesion_;
    TransporteHttp http_;
    TemporizadorNulo repeticion_;
};

}  // namespace fe::prueba
