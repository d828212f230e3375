#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "channels/canal.h"
#include "services/db/valor.h"
#include "services/servicios.h"
#include "services/ui.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"

namespace fe::bench {

// A window that shows nothing: the benchmarks measure the program, not a recorder.
class UiNula : public Ui {
public:
    void message_box(const std::string&) override {}
    void error_box(const std::string&) override {}
    void beep() override {}
    void set_status(const std::string&) override {}
    void show_progress(const std::string&) override {}
    void hide_progress() override {}
    void set_top_caption(const std::string&) override {}
    void repaint() override {}
    void process_messages() override {}
    std::optional<std::string> open_pdf_dialog() override { return std::nullopt; }
};

// A copy of the fixture databases, an installation folder with "Facturacion" named by a registry
// file, and the services signed in to company 001 with the company identity filled.
class Entorno {
public:
    Entorno();
    // With other program settings (the HKA library).
    explicit Entorno(Ajustes ajustes);
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

    // A new invoice copied from one of the fixture's: its header with a new id, number and date,
    // and `lineas` lines taken in turn from the source's lines. Every value is bound.
    void copiar_factura(int origen, int id, const std::string& numero, const Fecha& fecha,
                        int lineas);

    std::filesystem::path facturacion() const { return dir_ / "erp" / "Facturacion"; }

    UiNula ui;
    Reloj reloj;
    fe::prueba::ServiciosPrueba servicios;
    DatosSesion sesion;

private:
    fe::prueba::CarpetaTemporal dir_{"fe-bench"};
    fe::prueba::RegistroPrueba registro_;
};

// The program's settings for a run against the simulator: its host and the test CA.
Ajustes ajustes_simulador();

}  // namespace fe::bench
