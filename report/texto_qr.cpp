/*
 * Builds the QR text by running each named value through one line builder, with amounts formatted
 * first, and then appending the lookup address. The ASCII filter runs once, over the finished
 * text.
 */
#include "report/texto_qr.h"

#include "services/text/numeros.h"

namespace fe::report {
namespace {

std::string ascii(std::string texto) {
    for (char& c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (b < 0x20 && b != '\n')) {
            c = '?';
        }
    }
    return texto;
}

std::string monto(Monto valor) {
    return formatear(valor, Patron::dos_decimales, FormatoRegional{});
}

}  // namespace

std::string texto_qr(const DatosQr& d) {
    // A value holding a line end would pass for a line of its own.
    const auto linea = [](const char* nombre, const std::string& valor) {
        std::string v = valor;
        for (char& c : v) {
            c = c == '\n' || c == '\r' ? ' ' : c;
        }
        return std::string(nombre) + ": " + v + "\n";
    };
    std::string t;
    t += linea("NumFac", d.NumFac);
    t += linea("FecFac", d.FecFac);
    t += linea("HorFac", d.HorFac);
    t += linea("NitFac", d.NitFac);
    t += linea("DocAdq", d.DocAdq);
    t += linea("ValFac", monto(d.ValFac));
    t += linea("ValIva", monto(d.ValIva));
    t += linea("ValOtroIm", monto(d.ValOtroIm));
    t += linea("ValTolFac", monto(d.ValTolFac));
    t += linea("CUFE", d.CUFE);
    // This closing line has no name and no LF after it.
    t += d.url_consulta + d.CUFE;
    return ascii(std::move(t));
}

}  // namespace fe::report
