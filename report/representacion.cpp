#include "report/representacion.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "report/bloque_texto.h"
#include "report/codigo_qr.h"
#include "report/fuentes.h"
#include "report/paginas.h"
#include "services/text/codigo.h"

namespace fe::report {
namespace {

namespace fs = std::filesystem;

constexpr int kPuntosPorPulgada = 600;
// The band at the foot of every page: its height, the QR code's side and the module-wide quiet
// zone a reader needs around the code.
constexpr double kAltoBanda = 30;
constexpr double kLadoQr = 26;
constexpr int kZonaSilencio = 2;
constexpr double kTamanoBanda = 7;

QString qt(const std::string& win1252) {
    return QString::fromUtf8(win1252_a_utf8(win1252));
}

Qt::Alignment alineacion(char a) {
    switch (a) {
        case 'D':
            return Qt::AlignRight;
        case 'C':
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// Hides the progress panel however the drawing ends.
class Progreso {
public:
    explicit Progreso(Ui& ui) : ui_(ui) {}
    ~Progreso() { ui_.hide_progress(); }
    Progreso(const Progreso&) = delete;
    Progreso& operator=(const Progreso&) = delete;
    void pagina(const std::string& factura, std::size_t n, std::size_t total) {
        ui_.show_progress(
            "Estado: generando la representaci\xF3n gr\xE1"
            "fica de la factura " +
            factura + ", p\xE1gina " + std::to_string(n) + " de " + std::to_string(total));
    }

private:
    Ui& ui_;
};

class Dibujo {
public:
    Dibujo(const Formato& formato, const ContenidoFactura& contenido, const Leyendas& leyendas,
           QPdfWriter& escritor)
        : f_(formato), c_(contenido), l_(leyendas), escritor_(escritor) {
        base_.setFamily(familia_de_fuente(qt(formato.fuente)));
        base_.setStyleHint(QFont::SansSerif);
        // Without shaping no ligature glyph stands for two letters ("fi" in "Prefijo"): the text
        // is searched and copied as it was written.
        base_.setStyleStrategy(QFont::PreferNoShaping);
        base_.setPointSizeF(formato.tamano > 0 ? formato.tamano : 9);
        arriba_banda_ = f_.alto - f_.margen_sup - kAltoBanda;
    }

    // The pages' rows, by the height each row needs.
    std::vector<PaginaFilas> paginas() const {
        std::vector<double> alturas;
        alturas.reserve(c_.filas.size());
        for (const std::vector<std::string>& fila : c_.filas) {
            alturas.push_back(alto_fila(fila));
        }
        double area = arriba_banda_ - f_.detalle_y;
        if (f_.max_lineas > 0) {
            area = std::min(area, f_.max_lineas * f_.alto_linea);
        }
        return repartir_filas(alturas, area, f_.max_lineas);
    }

    void pagina(QPainter& p, const PaginaFilas& filas, std::size_t n, std::size_t total) {
        lineas(p);
        seccion(p, 'E');
        titulos(p);
        double y = f_.detalle_y;
        for (std::size_t i = filas.primera; i < filas.primera + filas.cantidad; ++i) {
            y += fila(p, c_.filas[i], y);
        }
        if (n == total) {
            seccion(p, 'P');
        }
        banda(p, n, total);
    }

private:
    static double dots(double milimetros) { return milimetros * kPuntosPorPulgada / 25.4; }
    static double mm(double puntos) { return puntos * 25.4 / kPuntosPorPulgada; }

    QFont fuente(const CampoFormato& campo) const {
        QFont r = base_;
        if (campo.tamano > 0) {
            r.setPointSizeF(campo.tamano);
        }
        r.setBold(campo.negrita);
        return r;
    }

    QFont fuente_banda(double puntos, bool negrita) const {
        QFont r = base_;
        r.setPointSizeF(puntos);
        r.setBold(negrita);
        return r;
    }

    // Draws a text in a box of the given width at (x, y) in millimetres; its height in mm.
    double texto(QPainter& p, const std::string& t, const QFont& fuente, double x, double y,
                 double ancho, Qt::Alignment a) {
        const BloqueTexto b(qt(t), fuente, &escritor_, dots(ancho), a);
        b.dibujar(p, QPointF(dots(x), dots(y)));
        return mm(b.alto());
    }

    // A row is as many line heights as its tallest cell needs.
    double alto_fila(const std::vector<std::string>& fila) const {
        double renglones = 1;
        for (std::size_t i = 0; i < f_.campos.size(); ++i) {
            const CampoFormato& campo = f_.campos[i];
            if (campo.seccion != 'D' || fila[i].empty()) {
                continue;
            }
            const BloqueTexto b(qt(fila[i]), fuente(campo), &escritor_, dots(campo.ancho),
                                alineacion(campo.alinea));
            renglones = std::max(renglones, std::ceil(mm(b.alto()) / f_.alto_linea - 0.05));
        }
        return renglones * f_.alto_linea;
    }

    void lineas(QPainter& p) {
        for (const LineaFormato& l : f_.lineas) {
            p.setPen(QPen(Qt::black, dots(l.grosor)));
            p.setBrush(Qt::NoBrush);
            const QPointF a(dots(l.x1), dots(l.y1));
            const QPointF b(dots(l.x2), dots(l.y2));
            if (l.tipo == 'R') {
                p.drawRect(QRectF(a, b).normalized());
            } else {
                p.drawLine(a, b);
            }
        }
    }

    void seccion(QPainter& p, char s) {
        for (std::size_t i = 0; i < f_.campos.size(); ++i) {
            const CampoFormato& campo = f_.campos[i];
            if (campo.seccion == s) {
                texto(p, c_.fijos[i], fuente(campo), campo.x, campo.y, campo.ancho,
                      alineacion(campo.alinea));
            }
        }
    }

    // The line table's column titles, one line height above its first row.
    void titulos(QPainter& p) {
        for (const CampoFormato& campo : f_.campos) {
            if (campo.seccion != 'D') {
                continue;
            }
            QFont negrita = fuente(campo);
            negrita.setBold(true);
            texto(p, campo.titulo, negrita, campo.x, f_.detalle_y - f_.alto_linea, campo.ancho,
                  alineacion(campo.alinea));
        }
    }

    double fila(QPainter& p, const std::vector<std::string>& celdas, double y) {
        for (std::size_t i = 0; i < f_.campos.size(); ++i) {
            const CampoFormato& campo = f_.campos[i];
            if (campo.seccion == 'D') {
                texto(p, celdas[i], fuente(campo), campo.x, y, campo.ancho,
                      alineacion(campo.alinea));
            }
        }
        return alto_fila(celdas);
    }

    void banda(QPainter& p, std::size_t n, std::size_t total) {
        const double izquierda = f_.margen_izq;
        const double derecha = f_.ancho - f_.margen_izq;
        const double ancho_texto = derecha - izquierda - kLadoQr - 4;
        double y = arriba_banda_;
        p.setPen(QPen(Qt::black, dots(0.2)));
        p.drawLine(QPointF(dots(izquierda), dots(y)), QPointF(dots(derecha), dots(y)));
        y += 1.5;
        y += texto(p,
                   "Representaci\xF3n gr\xE1"
                   "fica de la factura electr\xF3nica de venta " +
                       l_.factura,
                   fuente_banda(kTamanoBanda, true), izquierda, y, ancho_texto, Qt::AlignLeft) +
             1;
        y += texto(p, "Son: " + l_.letras, fuente_banda(kTamanoBanda + 1, false), izquierda, y,
                   ancho_texto, Qt::AlignLeft) +
             1;
        texto(p, "CUFE: " + l_.cufe, fuente_banda(kTamanoBanda, false), izquierda, y, ancho_texto,
              Qt::AlignLeft);
        texto(p, "P\xE1gina " + std::to_string(n) + " de " + std::to_string(total),
              fuente_banda(kTamanoBanda, false), izquierda, arriba_banda_ + kAltoBanda - 4,
              ancho_texto, Qt::AlignRight);
        codigo(p, derecha - kLadoQr, arriba_banda_ + 2);
    }

    // The QR code as black squares on white, its quiet zone included in its side.
    void codigo(QPainter& p, double x, double y) {
        if (!qr_) {
            qr_ = std::make_unique<MatrizQr>(codificar_qr(l_.texto_qr));
        }
        const int modulos = qr_->lado + 2 * kZonaSilencio;
        const double modulo = dots(kLadoQr) / modulos;
        const QPointF origen(dots(x), dots(y));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(origen, QSizeF(dots(kLadoQr), dots(kLadoQr))));
        p.setBrush(Qt::black);
        for (int fy = 0; fy < qr_->lado; ++fy) {
            for (int fx = 0; fx < qr_->lado; ++fx) {
                if (qr_->oscuro(fx, fy)) {
                    // A hair wider than a module, so that no seam shows between neighbours.
                    p.drawRect(QRectF(origen.x() + (fx + kZonaSilencio) * modulo,
                                      origen.y() + (fy + kZonaSilencio) * modulo, modulo * 1.02,
                                      modulo * 1.02));
                }
            }
        }
    }

    const Formato& f_;
    const ContenidoFactura& c_;
    const Leyendas& l_;
    QPdfWriter& escritor_;
    QFont base_;
    double arriba_banda_ = 0;
    std::unique_ptr<MatrizQr> qr_;
};

void comprobar(const Formato& f) {
    if (!(f.ancho > 0) || !(f.alto > 0) || !(f.alto_linea > 0)) {
        throw std::runtime_error("el formato " + f.prefijo +
                                 " no tiene un tama\xF1o de p\xE1gina o un alto de l\xEDnea "
                                 "v\xE1lidos");
    }
}

}  // namespace

void dibujar_representacion(const Formato& formato, const ContenidoFactura& contenido,
                            const Leyendas& leyendas, const fs::path& archivo, Ui& ui) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw std::runtime_error(
            "no hay una aplicaci\xF3n gr\xE1"
            "fica de Qt para dibujar el PDF");
    }
    comprobar(formato);
    // Drawn beside its final name and put in place whole, so that a drawing that fails half way
    // never leaves a PDF that would be stored or sent.
    const fs::path temporal = fs::path(archivo).concat(".tmp");
    const QString nombre = QFile::decodeName(temporal.c_str());
    std::error_code ec;
    // QPdfWriter says no more than that it failed: the file is created here first, for the cause.
    if (const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        fd < 0) {
        throw std::runtime_error("no se pudo crear el archivo " + temporal.string() + ": " +
                                 std::strerror(errno));
    } else {
        ::close(fd);
    }
    try {
        QPdfWriter escritor(nombre);
        escritor.setResolution(kPuntosPorPulgada);
        escritor.setPageLayout(
            QPageLayout(QPageSize(QSizeF(formato.ancho, formato.alto), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        escritor.setTitle(qt("Factura electr\xF3nica de venta " + leyendas.factura));
        escritor.setCreator(QStringLiteral("envio-fe"));

        Dibujo dibujo(formato, contenido, leyendas, escritor);
        const std::vector<PaginaFilas> paginas = dibujo.paginas();
        Progreso progreso(ui);
        QPainter pintor;
        if (!pintor.begin(&escritor)) {
            throw std::runtime_error("no se pudo crear el archivo " + temporal.string());
        }
        for (std::size_t n = 1; n <= paginas.size(); ++n) {
            progreso.pagina(leyendas.factura, n, paginas.size());
            if (n > 1) {
                escritor.newPage();
            }
            dibujo.pagina(pintor, paginas[n - 1], n, paginas.size());
        }
        pintor.end();
    } catch (...) {
        fs::remove(temporal, ec);
        throw;
    }
    if (fs::file_size(temporal, ec) == 0 || ec) {
        fs::remove(temporal, ec);
        throw std::runtime_error("no se pudo escribir el archivo " + temporal.string());
    }
    fs::rename(temporal, archivo, ec);
    if (ec) {
        const std::string causa = ec.message();
        fs::remove(temporal, ec);
        throw std::runtime_error("no se pudo escribir el archivo " + archivo.string() + ": " +
                                 causa);
    }
}

}  // namespace fe::report
