/*
 * Turns the figures of a run into Prometheus text and replaces the metrics file with it in one
 * step. texto_metricas collects the families in an Escritor, leaving out those whose data was not
 * read, and returns the finished text. escribir_atomico knows nothing of the format: it takes any
 * content, and its steps must stay in the order write, flush, close, rename.
 */
#include "run/metricas.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "services/descriptor.h"
#include "services/text/codigo.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

// Label values: backslash, double quote and line feed escaped.
std::string valor_etiqueta(const std::string& utf8) {
    std::string r;
    // Going byte by byte does not harm UTF-8 text, because the bytes of a multi-byte character are
    // all 0x80 or above and cannot equal one of the three escaped characters.
    for (const char c : utf8) {
        if (c == '\\') {
            r += "\\\\";
        } else if (c == '"') {
            r += "\\\"";
        } else if (c == '\n') {
            r += "\\n";
        } else {
            r += c;
        }
    }
    return r;
}

// Gathers the text in call order. Call familia once and then muestra for all its samples before
// starting the next family, since the format wants the lines of one metric together.
class Escritor {
public:
    void familia(const char* nombre, const char* tipo, const char* ayuda) {
        texto_ += std::string("# HELP ") + nombre + " " + ayuda + "\n";
        texto_ += std::string("# TYPE ") + nombre + " " + tipo + "\n";
    }
    // Without labels the braces are left out, as in "envio_fe_facturas_enviadas_total 12"; with
    // them a line reads envio_fe_facturas_pendientes{canal="ninguno"} 3.
    void muestra(const char* nombre,
                 const std::vector<std::pair<const char*, std::string>>& etiquetas,
                 long long valor) {
        texto_ += nombre;
        if (!etiquetas.empty()) {
            texto_ += '{';
            for (std::size_t i = 0; i < etiquetas.size(); ++i) {
                if (i > 0) {
                    texto_ += ',';
                }
                // Database texts are WIN1252; the format is UTF-8.
                texto_ += std::string(etiquetas[i].first) + "=\"" +
                          valor_etiqueta(win1252_a_utf8(etiquetas[i].second)) + "\"";
            }
            texto_ += '}';
        }
        texto_ += " " + std::to_string(valor) + "\n";
    }
    // Callable only on an rvalue, hence std::move(e) in the callers: the text is moved out and the
    // writer is spent afterwards.
    std::string texto() && { return std::move(texto_); }

private:
    std::string texto_;
};

// Takes the error code by value, so that building the message cannot change it. The message names
// the final file, not the temporary one.
[[noreturn]] void fallar(const fs::path& archivo, int error) {
    throw std::runtime_error("No se pudo escribir el archivo de m\u00e9tricas " + archivo.string() +
                             ": " + std::strerror(error));
}

}  // namespace

std::int64_t segundos_unix(const FechaHora& m) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = m.fecha.anio - 1900;
    t.tm_mon = m.fecha.mes - 1;
    t.tm_mday = m.fecha.dia;
    t.tm_hour = m.hora.hora;
    t.tm_min = m.hora.minuto;
    t.tm_sec = m.hora.segundo;
    // A negative value lets mktime work out whether daylight saving applies on that date in the
    // time zone of the process.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::string texto_metricas(const DatosMetricas& d) {
    Escritor e;
    e.familia("envio_fe_facturas_enviadas_total", "counter",
              "Facturas cuyo CUFE guard\u00f3 el programa desde que empez\u00f3.");
    e.muestra("envio_fe_facturas_enviadas_total", {}, d.enviadas);
    e.familia("envio_fe_facturas_rechazadas_total", "counter",
              "Facturas intentadas que fallaron (rechazadas o con error) desde que empez\u00f3.");
    e.muestra("envio_fe_facturas_rechazadas_total", {}, d.rechazadas);
    e.familia("envio_fe_ultima_ejecucion_segundos", "gauge",
              "Fin del \u00faltimo env\u00edo, segundos Unix.");
    e.muestra("envio_fe_ultima_ejecucion_segundos", {}, d.ultima_ejecucion);
    e.familia("envio_fe_ultima_ejecucion_correcta", "gauge",
              "1 si el \u00faltimo env\u00edo lleg\u00f3 a su fin, 0 si lo termin\u00f3 un error.");
    e.muestra("envio_fe_ultima_ejecucion_correcta", {}, d.ultima_correcta ? 1 : 0);
    // Until a run has stored a code the whole family is missing, rather than showing time 0 as if
    // it were a real date.
    if (d.ultimo_exito) {
        e.familia("envio_fe_ultimo_exito_segundos", "gauge",
                  "Fin del \u00faltimo env\u00edo que guard\u00f3 un CUFE, segundos Unix.");
        e.muestra("envio_fe_ultimo_exito_segundos", {}, *d.ultimo_exito);
    }
    // Without the database part the text ends here. The families below are then absent, which a
    // reader can tell apart from a count of 0.
    if (!d.con_base) {
        return std::move(e).texto();
    }
    e.familia("envio_fe_facturas_pendientes", "gauge",
              "Facturas sin CUFE y no anuladas de los d\u00edas del informe, por canal "
              "(ninguno: ning\u00fan canal las toma).");
    for (const pendientes::ResumenCanal& c : d.canales) {
        // Prometheus treats an empty label value like a missing label, so the group without a
        // channel gets a name of its own.
        e.muestra("envio_fe_facturas_pendientes",
                  {{"canal", c.canal.empty() ? std::string("ninguno") : c.canal}}, c.pendientes);
    }
    e.familia("envio_fe_cufe_guardado_segundos", "gauge",
              "\u00daltimo CUFE guardado por canal, seg\u00fan el diario de CUFE, segundos Unix.");
    for (const pendientes::ResumenCanal& c : d.canales) {
        // A channel with no stored date gets no sample; the HELP and TYPE lines stand even if no
        // channel has one.
        if (c.ultimo_exito) {
            e.muestra("envio_fe_cufe_guardado_segundos", {{"canal", c.canal}},
                      segundos_unix(*c.ultimo_exito));
        }
    }
    e.familia("envio_fe_autorizacion_numeros_restantes", "gauge",
              "N\u00fameros que quedan en la autorizaci\u00f3n (AUTO_FINAL menos el mayor usado).");
    for (const pendientes::EstadoAutorizacion& a : d.autorizaciones) {
        // A value of 0 is still written, because the test is for presence; only a row whose
        // remainder could not be worked out is left out.
        if (a.quedan) {
            e.muestra("envio_fe_autorizacion_numeros_restantes",
                      {{"prefijo", a.prefijo}, {"autorizacion", a.numero}}, *a.quedan);
        }
    }
    e.familia("envio_fe_autorizacion_dias_restantes", "gauge",
              "D\u00edas hasta AUTO_VENCE de la autorizaci\u00f3n (negativo: vencida).");
    for (const pendientes::EstadoAutorizacion& a : d.autorizaciones) {
        if (a.dias) {
            e.muestra("envio_fe_autorizacion_dias_restantes",
                      {{"prefijo", a.prefijo}, {"autorizacion", a.numero}}, *a.dias);
        }
    }
    return std::move(e).texto();
}

void escribir_atomico(const fs::path& archivo, const std::string& contenido) {
    // A bare file name has an empty parent path, so "." stands in. The temporary file must share
    // the folder because rename cannot cross file systems.
    const fs::path carpeta = archivo.has_parent_path() ? archivo.parent_path() : fs::path(".");
    // Not ending in ".prom": the textfile collector reads only those.
    const fs::path temporal =
        carpeta / ("." + archivo.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    // The process id in the name keeps two processes off the same temporary file, and O_TRUNC
    // empties one left over from an earlier run.
    Descriptor fd(::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.abierto()) {
        fallar(archivo, errno);
    }
    int error = escribir_todo(fd.get(), contenido);
    // Flushed before the rename; otherwise a crash could leave the final name on a file whose
    // content never reached the disk.
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    // Closes whatever happened before, but takes the close error only if there was no earlier one,
    // so the first cause is reported.
    if (const int al_cerrar = fd.cerrar(); error == 0) {
        error = al_cerrar;
    }
    if (error != 0) {
        ::unlink(temporal.c_str());
        fallar(archivo, error);
    }
    if (::rename(temporal.c_str(), archivo.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporal.c_str());
        fallar(archivo, error);
    }
    // The new name survives a crash once the folder is on disk.
    if (const Descriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dir.abierto()) {
        ::fsync(dir.get());
    }
}

}  // namespace fe
