/*
 * Renders a finished report as text, either aligned columns or CSV. escribir_informe first builds
 * three lists of string rows, heading first, with small lambdas that pick the regional or the
 * fixed style of dates and amounts; only then do the formats part, and the same rows go to tabla
 * or to csv. Prefixes, numbers, names and messages are converted from Windows-1252 to UTF-8 while
 * the rows are built, so the width count in ancho can rely on UTF-8. Nothing is kept between
 * calls.
 */
#include "run/pendientes/formato.h"

#include <algorithm>
#include <vector>

#include "services/text/codigo.h"
#include "services/text/fechas.h"
#include "services/text/numeros.h"

namespace fe::pendientes {
namespace {

using Fila = std::vector<std::string>;

// Characters of a UTF-8 text (what a terminal gives a column).
std::size_t ancho(const std::string& texto) {
    return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "Días" is five
        // bytes but four columns wide.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Columns padded to their widest cell, two blanks apart; `derecha` holds the columns aligned to
// the right (numbers). The last column is not padded.
std::string tabla(const std::vector<Fila>& filas, const std::vector<bool>& derecha) {
    // A first pass measures the columns, because the padding of the first row may depend on a cell
    // of the last one.
    std::vector<std::size_t> anchos;
    for (const Fila& f : filas) {
        // Rows may differ in length; the widths grow to the longest row, and new ones start at
        // zero.
        anchos.resize(std::max(anchos.size(), f.size()));
        for (std::size_t i = 0; i < f.size(); ++i) {
            anchos[i] = std::max(anchos[i], ancho(f[i]));
        }
    }
    std::string r;
    for (const Fila& f : filas) {
        std::string linea;
        for (std::size_t i = 0; i < f.size(); ++i) {
            // Cannot wrap below zero: anchos[i] is the maximum over these same cells.
            const std::size_t relleno = anchos[i] - ancho(f[i]);
            const bool ultima = i + 1 == f.size();
            if (i > 0) {
                linea += "  ";
            }
            // `derecha` may be shorter than the row; the columns past its end are aligned to the
            // left.
            if (i < derecha.size() && derecha[i]) {
                linea.append(relleno, ' ');
                linea += f[i];
            } else {
                linea += f[i];
                if (!ultima) {
                    linea.append(relleno, ' ');
                }
            }
        }
        // An empty last cell would otherwise leave the separator and the padding before it at the
        // end of the line.
        while (!linea.empty() && linea.back() == ' ') {
            linea.pop_back();
        }
        r += linea + "\n";
    }
    return r;
}

std::string csv(const std::vector<Fila>& filas) {
    std::string r;
    for (const Fila& f : filas) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (i > 0) {
                r += ',';
            }
            r += celda_csv(f[i]);
        }
        r += "\r\n";
    }
    return r;
}

// A fixed pattern, so that CSV dates do not change with the regional settings of the machine.
std::string iso(const Fecha& f) {
    return formatear_fecha(f, FormatoRegional{"yyyy-MM-dd", "HH:mm:ss", '.', ','});
}

// An invoice can have both a channel and a reason, as when an authorization covers it but its date
// is out of the range: "FACTURA1: fuera del rango desatendido". Without a channel the reason
// stands alone.
std::string canal_o_motivo(const FacturaPendiente& f) {
    const std::string& canal = f.canal;
    std::string motivo = texto_motivo(f.motivo);
    if (canal.empty()) {
        return motivo;
    }
    return motivo.empty() ? canal : canal + ": " + motivo;
}

std::string numero_o_vacio(const std::optional<long long>& n) {
    return n ? std::to_string(*n) : std::string();
}

}  // namespace

namespace {

// The whole text must be an optional "-", digits, and optionally a "." with more digits. "-150.25"
// passes; "-", "5.", ".5", "+5" and "-1+2" do not, so of these the ones that begin with a sign get
// the "'" in celda_csv.
bool es_numero(const std::string& texto) {
    std::size_t i = texto.starts_with('-') ? 1 : 0;
    const std::size_t digitos = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
        ++i;
    }
    if (i == digitos) {
        return false;
    }
    if (i < texto.size() && texto[i] == '.') {
        // Steps over the point and marks where the decimals start, so that a point with nothing
        // after it is refused.
        const std::size_t decimales = ++i;
        while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
            ++i;
        }
        if (i == decimales) {
            return false;
        }
    }
    return i == texto.size();
}

}  // namespace

std::string celda_csv(const std::string& texto) {
    std::string celda = texto;
    if (!celda.empty() && std::string_view("=+-@\t\r").find(celda.front()) != std::string::npos &&
        !es_numero(celda)) {
        // Goes in before the quoting below, so that it ends up inside the quotes: =A1,B1 becomes
        // "'=A1,B1".
        celda.insert(celda.begin(), '\'');
    }
    if (celda.find_first_of(",\"\r\n") == std::string::npos) {
        return celda;
    }
    std::string r = "\"";
    for (const char c : celda) {
        // A quote inside a quoted cell is written twice: a"b becomes "a""b".
        if (c == '"') {
            r += '"';
        }
        r += c;
    }
    return r + "\"";
}

std::string texto_motivo(Motivo motivo) {
    // Without a default case, a compiler can warn when a new Motivo has no text here; the return
    // after the switch serves values outside the enumeration.
    switch (motivo) {
        case Motivo::ninguno:
            return "";
        case Motivo::sin_cliente:
            return "el cliente no est\u00e1 en CLIENTES";
        case Motivo::sin_sucursal_cliente:
            return "la sucursal del cliente no est\u00e1 en CLIENTE_SUCURSALES";
        case Motivo::sin_autorizacion:
            return "ninguna autorizaci\u00f3n cubre su n\u00famero";
        case Motivo::autorizacion_incompleta:
            return "autorizaci\u00f3n incompleta";
        case Motivo::fuera_de_rango:
            return "fuera del rango desatendido";
        case Motivo::fecha_futura:
            return "fecha posterior a hoy";
    }
    return "";
}

std::string texto_problemas(const EstadoAutorizacion& e) {
    using Problema = EstadoAutorizacion::Problema;
    std::string r;
    for (const Problema p : e.problemas) {
        if (!r.empty()) {
            r += "; ";
        }
        switch (p) {
            case Problema::ninguno:
                break;
            case Problema::sin_autorizacion:
                r += "el prefijo no tiene autorizaci\u00f3n";
                break;
            case Problema::rango_incompleto:
                r += "AUTO_INICIAL o AUTO_FINAL vac\u00edo o no num\u00e9rico";
                break;
            case Problema::agotada:
                r += "no quedan n\u00fameros";
                break;
            case Problema::pocos_numeros:
                // The figures in this text and in the one for pocos_dias come from the constants,
                // so a changed threshold changes the wording too.
                r += "quedan menos del " + std::to_string(kPorcentajeAviso) +
                     " % de los n\u00fameros";
                break;
            case Problema::vencida:
                r += "vencida";
                break;
            case Problema::pocos_dias:
                r += "vence en menos de " + std::to_string(kDiasAviso) + " d\u00edas";
                break;
            case Problema::sin_vencimiento:
                r += "sin AUTO_VENCE";
                break;
        }
    }
    return r;
}

// The report's avisos are not written into the text; a caller that wants to show them takes them
// from the report.
std::string escribir_informe(const InformePendientes& informe, Formato formato,
                             const FormatoRegional& regional) {
    const bool en_tabla = formato == Formato::tabla;
    const auto fecha = [&](const Fecha& f) {
        return en_tabla ? formatear_fecha(f, regional) : iso(f);
    };
    // CSV amounts use a default FormatoRegional instead of the caller's, so a decimal comma in the
    // regional settings cannot split a cell.
    const auto monto = [&](const Monto& m) {
        return en_tabla ? formatear(m, Patron::miles_dos_decimales, regional)
                        : formatear(m, Patron::dos_decimales, FormatoRegional{});
    };
    // Only the date part follows the output format; the time has the same default style in both.
    const auto momento = [&](const FechaHora& m) {
        return fecha(m.fecha) + " " + formatear_hora(m.hora, FormatoRegional{});
    };
    const auto marca = [&](bool marcada) { return std::string(marcada ? "!" : ""); };

    // The cells of the rows below must keep the order of this heading, and the alignment lists
    // passed to tabla count columns in that same order.
    std::vector<Fila> facturas{{"", "Factura", "Fecha", "Cliente", "Total", "Canal o motivo",
                                "Diario", "Fecha mensaje", "\u00daltimo mensaje"}};
    for (const FacturaPendiente& f : informe.facturas) {
        // Null when no message was found; the row then gets two empty cells and keeps its nine
        // columns.
        const MensajeFactura* m = f.ultimo_mensaje ? &*f.ultimo_mensaje : nullptr;
        facturas.push_back({marca(f.marcada()), win1252_a_utf8(f.prefijo + f.numero),
                            fecha(f.fecha), win1252_a_utf8(f.cliente), monto(f.total),
                            canal_o_motivo(f), f.en_diario ? "CUFE sin guardar" : "",
                            m != nullptr ? win1252_a_utf8(m->fecha + " " + m->hora) : "",
                            m != nullptr ? win1252_a_utf8(m->texto) : ""});
    }
    std::vector<Fila> canales{{"Canal", "Pendientes", "Enviadas hoy", "\u00daltimo CUFE guardado"}};
    for (const ResumenCanal& c : informe.canales) {
        // The entry with an empty name gathers the invoices that no provider takes.
        canales.push_back({c.canal.empty() ? "(ninguno)" : c.canal, std::to_string(c.pendientes),
                           std::to_string(c.enviadas_hoy),
                           c.ultimo_exito ? momento(*c.ultimo_exito) : ""});
    }
    std::vector<Fila> autorizaciones{{"", "Prefijo", "Autorizaci\u00f3n", "Desde", "Hasta",
                                      "\u00daltimo usado", "Quedan", "Vence", "D\u00edas",
                                      "Aviso"}};
    for (const EstadoAutorizacion& a : informe.autorizaciones) {
        autorizaciones.push_back({marca(a.marcada()), win1252_a_utf8(a.prefijo),
                                  win1252_a_utf8(a.numero), numero_o_vacio(a.inicial),
                                  numero_o_vacio(a.final_), numero_o_vacio(a.ultimo_usado),
                                  numero_o_vacio(a.quedan), a.vence ? fecha(*a.vence) : "",
                                  numero_o_vacio(a.dias), texto_problemas(a)});
    }

    if (!en_tabla) {
        // The table leaves the heading above the "!" marks blank, while CSV gives that column a
        // name. The channel block has no such column and is not in the list.
        for (auto* bloque : {&facturas, &autorizaciones}) {
            bloque->front().front() = "Aviso";
        }
        // csv ends its last row with a line break too, so one more leaves an empty line between
        // blocks.
        return csv(facturas) + "\r\n" + csv(canales) + "\r\n" + csv(autorizaciones);
    }
    std::string r = "Facturas pendientes desde el " + fecha(informe.desde) +
                    " (el env\u00edo desatendido de hoy toma del " +
                    fecha(informe.desatendido.inicial) + " al " + fecha(informe.desatendido.final) +
                    "): " + std::to_string(informe.facturas.size()) + "\n\n";
    // Tests the report's own list: `facturas` holds at least the heading row and is never empty.
    r += informe.facturas.empty() ? "Ninguna.\n"
                                  : tabla(facturas, {false, false, false, false, true});
    r += "\nCanales\n\n" + tabla(canales, {false, true, true});
    r += "\nAutorizaciones\n\n";
    // The range limits, the last number used, the numbers left and the days are aligned to the
    // right; Vence, a date between them, stays on the left.
    r += informe.autorizaciones.empty()
             ? "Ninguna con facturas recientes.\n"
             : tabla(autorizaciones, {false, false, false, true, true, true, true, false, true});
    return r;
}

}  // namespace fe::pendientes
