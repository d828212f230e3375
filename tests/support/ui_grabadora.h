#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/ui.h"

namespace fe::prueba {

// A Ui that records every effect, in order, as "kind:text" entries, and answers the PDF dialog
// with a path chosen in advance (nullopt = cancelled).
class UiGrabadora : public Ui {
public:
    std::vector<std::string> eventos;
    std::vector<std::string> mensajes;  // message boxes
    std::vector<std::string> errores;   // error boxes
    std::string estado;                 // Label7
    std::string progreso;               // Panel5 text
    bool progreso_visible = false;
    std::string titulo;  // Panel2 caption
    int pitidos = 0;
    std::optional<std::string> respuesta_pdf;

    void message_box(const std::string& t) override {
        mensajes.push_back(t);
        eventos.push_back("message:" + t);
    }
    void error_box(const std::string& t) override {
        errores.push_back(t);
        eventos.push_back("error:" + t);
    }
    void beep() override {
        ++pitidos;
        eventos.push_back("beep:");
    }
    void set_status(const std::string& t) override {
        estado = t;
        eventos.push_back("status:" + t);
    }
    void show_progress(const std::string& t) override {
        progreso = t;
        progreso_visible = true;
        eventos.push_back("progress:" + t);
    }
    void hide_progress() override {
        progreso_visible = false;
        eventos.push_back("hide_progress:");
    }
    void set_top_caption(const std::string& t) override {
        titulo = t;
        eventos.push_back("caption:" + t);
    }
    void repaint() override { eventos.push_back("repaint:"); }
    void process_messages() override { eventos.push_back("process:"); }
    std::optional<std::string> open_pdf_dialog() override {
        eventos.push_back("pdf_dialog:");
        return respuesta_pdf;
    }
};

}  // namespace fe::prueba
