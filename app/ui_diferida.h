#pragma once

#include "app/cuadros.h"
#include "services/ui.h"

namespace fe {

// The messages and the configuration are made before the window that shows their effects: they
// get this Ui, which forwards everything to the window once the window exists, and until then only
// shows boxes.
class UiDiferida : public Ui {
public:
    explicit UiDiferida(Cuadros& cuadros) : cuadros_(cuadros) {}

    void destino(Ui* ui) { destino_ = ui; }

    void message_box(const std::string& texto) override {
        destino_ ? destino_->message_box(texto) : cuadros_.mensaje(texto);
    }
    void error_box(const std::string& texto) override {
        destino_ ? destino_->error_box(texto) : cuadros_.error(texto);
    }
    void beep() override {
        if (destino_) {
            destino_->beep();
        }
    }
    void set_status(const std::string& texto) override {
        if (destino_) {
            destino_->set_status(texto);
        }
    }
    void show_progress(const std::string& texto) override {
        if (destino_) {
            destino_->show_progress(texto);
        }
    }
    void hide_progress() override {
        if (destino_) {
            destino_->hide_progress();
        }
    }
    void set_top_caption(const std::string& texto) override {
        if (destino_) {
            destino_->set_top_caption(texto);
        }
    }
    void repaint() override {
        if (destino_) {
            destino_->repaint();
        }
    }
    void process_messages() override {
        if (destino_) {
            destino_->process_messages();
        }
    }
    std::optional<std::string> open_pdf_dialog() override {
        return destino_ ? destino_->open_pdf_dialog() : cuadros_.abrir_pdf();
    }

private:
    Cuadros& cuadros_;
    Ui* destino_ = nullptr;
};

}  // namespace fe
