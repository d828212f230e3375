#pragma once

#include <optional>
#include <string>

namespace fe {

// The window's on-screen effects, as the services, the run and the channels need them. The window
// implements it with Qt; tests implement it with a recorder. Texts are in the code page WIN1252.
class Ui {
public:
    virtual ~Ui() = default;

    // A plain message box with one OK button; returns when it is closed.
    virtual void message_box(const std::string& texto) = 0;
    // A modal error box with one OK button (the configuration error).
    virtual void error_box(const std::string& texto) = 0;
    // The system's default beep.
    virtual void beep() = 0;
    // The status line Label7.
    virtual void set_status(const std::string& texto) = 0;
    // The progress panel Panel5: shown with a text and painted at once, or hidden.
    virtual void show_progress(const std::string& texto) = 0;
    virtual void hide_progress() = 0;
    // The caption of the top panel Panel2, painted at once.
    virtual void set_top_caption(const std::string& texto) = 0;
    // Repaint the window at once.
    virtual void repaint() = 0;
    // Let the message loop handle the messages that are waiting.
    virtual void process_messages() = 0;
    // OpenDialog1 with the filter "Archivos pdf|*.pdf"; nullopt when cancelled.
    virtual std::optional<std::string> open_pdf_dialog() = 0;
};

}  // namespace fe
