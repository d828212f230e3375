#pragma once

#include <filesystem>
#include <string>

#include "report/contenido.h"
#include "report/formato.h"
#include "services/ui.h"

namespace fe::report {

// What every page carries beyond the layout (texts in WIN1252).
struct Leyendas {
    std::string factura;  // PREF + NUMERO: the document's title and the status text
    std::string cufe;
    std::string letras;    // the amount to pay in words
    std::string texto_qr;  // the authority's QR text (ASCII)
};

// Draws the invoice's graphic representation as a PDF into archivo (replaced once the drawing
// is complete; a failed drawing leaves nothing behind): the layout's page size, its lines and
// boxes on every page, its heading on every page, the line table from detalle_y (its titles just
// above it) shared out among pages by height and row limit, its footer on the last page, and at
// the foot of every page, inside the margins, a band with the amount in words, the CUFE, the
// QR code and the page number. Text is real text in the layout's font, or one of the same widths
// (fuentes.h). While a page is drawn the window's progress panel says so
// ("Estado"); it is hidden at the end.
//
// Needs a QGuiApplication (fonts). Throws std::runtime_error with the cause (WIN1252) when the
// PDF cannot be drawn or written.
void dibujar_representacion(const Formato& formato, const ContenidoFactura& contenido,
                            const Leyendas& leyendas, const std::filesystem::path& archivo, Ui& ui);

}  // namespace fe::report
