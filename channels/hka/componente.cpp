/*
 * Runs one function of the provider's library in a helper process and says how it ended. llamar
 * blocks and llamar_en suspends as a task, but both encode the request with peticion, apply the
 * same limits and finish in terminar, which measures the call, has interpretar turn the process's
 * end into a Desenlace and records in vigia whether it ended in time. describir then words that
 * outcome for the error line. The counters and the vigia belong to the caller and are shared by
 * the objects made with them.
 */
#include "channels/hka/componente.h"

#include <string.h>

#include <poll.h>
#include <unistd.h>

#include <optional>

#include "channels/comun/parada.h"
#include "channels/comun/vigia_componente.h"
#include "channels/hka/proceso_auxiliar.h"
#include "channels/hka/protocolo.h"
#include "services/descriptor.h"

namespace fe::hka {
namespace {

using Desenlace = ResultadoLlamada::Desenlace;
using Reloj = std::chrono::steady_clock;

// sigabbrev_np gives "SEGV" for a segmentation fault, so the text is "SIGSEGV"; it gives null for
// a number it does not know.
std::string nombre_senal(int senal) {
    const char* abreviada = ::sigabbrev_np(senal);
    return abreviada != nullptr ? std::string("SIG") + abreviada : std::string("?");
}

// The helper's own failures come with its exit status and an error line; any other ending is the
// component's.
ResultadoLlamada interpretar(const FinAuxiliar& fin) {
    // r starts as hecha, the default outcome, so each path that is not a success must set
    // desenlace before returning.
    ResultadoLlamada r;
    switch (fin.tipo) {
        case FinAuxiliar::Tipo::no_iniciado:
            r.desenlace = Desenlace::sin_auxiliar;
            r.error = fin.error;
            return r;
        case FinAuxiliar::Tipo::tiempo_agotado:
            r.desenlace = Desenlace::tiempo_agotado;
            return r;
        case FinAuxiliar::Tipo::cortado:
            r.desenlace = Desenlace::cortada;
            return r;
        case FinAuxiliar::Tipo::senal:
            r.desenlace = Desenlace::senal;
            r.senal = fin.senal;
            return r;
        case FinAuxiliar::Tipo::terminado:
            break;
    }
    const std::optional<Respuesta> respuesta = leer_respuesta(fin.salida);
    // Success needs both a reply that says so and the matching exit status; either alone falls
    // through to salida below.
    if (respuesta && respuesta->hecha && fin.codigo == kSalidaHecha) {
        r.retorno = respuesta->retorno;
        return r;
    }
    if (respuesta && !respuesta->hecha) {
        r.detalle = respuesta->error;
        // Only these statuses, together with an error reply, count as the helper's own failures;
        // any other goes on to salida, with detalle still filled.
        switch (fin.codigo) {
            case kSalidaCarga:
                r.desenlace = Desenlace::no_carga;
                return r;
            case kSalidaFuncion:
                r.desenlace = Desenlace::sin_funcion;
                return r;
            case kSalidaCarpeta:
                r.desenlace = Desenlace::sin_carpeta;
                return r;
            case kSalidaPeticion:
                r.desenlace = Desenlace::sin_auxiliar;
                return r;
            default:
                break;
        }
    }
    r.desenlace = Desenlace::salida;
    r.codigo = fin.codigo;
    return r;
}

}  // namespace

// A crash, an early exit or a time-out is not pending, because the function may already have sent
// its data. There is no default case, so the compiler can point out a new Desenlace that is not
// handled here.
bool ResultadoLlamada::pendiente() const {
    switch (desenlace) {
        case Desenlace::sin_libreria:
        case Desenlace::sin_auxiliar:
        case Desenlace::no_carga:
        case Desenlace::sin_funcion:
        case Desenlace::sin_carpeta:
        case Desenlace::cortada:
            return true;
        case Desenlace::hecha:
        case Desenlace::senal:
        case Desenlace::salida:
        case Desenlace::tiempo_agotado:
            return false;
    }
    return false;
}

ComponenteHka::ComponenteHka(std::filesystem::path auxiliar, std::string libreria,
                             LimitesHka limites, MedidasHka& medidas)
    : auxiliar_(std::move(auxiliar)),
      libreria_(std::move(libreria)),
      limites_(limites),
      medidas_(medidas) {}

bool ComponenteHka::detenido() const {
    return (limites_.parada != nullptr && limites_.parada->pedida()) ||
           (limites_.vigia != nullptr && limites_.vigia->caido());
}

// Blocks the caller until the helper ends. The time limit counts from before the start, and -1
// stands for no stop request to watch.
ResultadoLlamada ComponenteHka::llamar(std::string_view funcion,
                                       const std::vector<std::string>& textos,
                                       const std::filesystem::path& carpeta) const {
    if (libreria_.empty()) {
        return ResultadoLlamada::de(Desenlace::sin_libreria);
    }
    const Reloj::time_point inicio = Reloj::now();
    const FinAuxiliar fin = ejecutar_auxiliar(
        auxiliar_, peticion(funcion, textos, carpeta), inicio + limites_.tiempo,
        limites_.parada != nullptr ? limites_.parada->descriptor() : -1, limites_.gracia);
    return terminar(fin, inicio);
}

// The texts and the folder are taken by value because the task may outlive the caller's own;
// funcion stays a view and must refer to text that lasts, such as the constants.
Tarea<ResultadoLlamada> ComponenteHka::llamar_en(BucleEsperas& bucle, std::string_view funcion,
                                                 std::vector<std::string> textos,
                                                 std::filesystem::path carpeta) const {
    if (libreria_.empty()) {
        co_return ResultadoLlamada::de(Desenlace::sin_libreria);
    }
    const Reloj::time_point inicio = Reloj::now();
    ProcesoAuxiliar proceso(bucle, auxiliar_, peticion(funcion, textos, carpeta),
                            inicio + limites_.tiempo);
    // Each call watches the stop request through a descriptor of its own: the loop watches one
    // callback per descriptor, and several calls may be under way.
    const Descriptor parada(limites_.parada != nullptr && limites_.parada->descriptor() >= 0
                                ? ::dup(limites_.parada->descriptor())
                                : -1);
    // False when there is no stop request to watch or dup failed; the call is then bounded by its
    // time limit alone.
    if (parada.abierto()) {
        const int fd = parada.get();
        const Reloj::duration gracia = limites_.gracia;
        // The stop descriptor can stay readable, so the callback stops watching before it asks for
        // the cut, which is then asked once. It refers to proceso, which lives in this coroutine's
        // frame.
        bucle.vigilar(fd, POLLIN, [&bucle, &proceso, fd, gracia](short) {
            bucle.dejar(fd);
            proceso.cortar(gracia);
        });
    }
    const FinAuxiliar fin = co_await proceso;
    // The watch must end before parada closes its descriptor and proceso is destroyed at the
    // return.
    if (parada.abierto()) {
        bucle.dejar(parada.get());
    }
    co_return terminar(fin, inicio);
}

std::string ComponenteHka::peticion(std::string_view funcion,
                                    const std::vector<std::string>& textos,
                                    const std::filesystem::path& carpeta) const {
    return codificar_peticion(
        Peticion{libreria_, carpeta.string(), std::string(funcion), textos, 1});
}

// Common end of both kinds of call. It is const yet changes the counters, since medidas_ is held
// by reference and the vigia by pointer.
ResultadoLlamada ComponenteHka::terminar(const FinAuxiliar& fin, Reloj::time_point inicio) const {
    const Reloj::time_point final_ = Reloj::now();

    ++medidas_.llamadas;
    medidas_.nanos_total +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(final_ - inicio).count();
    // The helper's own times are added only for a call whose reply says it was made, while
    // nanos_total also takes in failures, so the totals can cover different sets of calls.
    if (const std::optional<Respuesta> r = leer_respuesta(fin.salida); r && r->hecha) {
        medidas_.nanos_carga += r->nanos_carga;
        medidas_.nanos_llamada += r->nanos_llamada;
    }
    ResultadoLlamada r = interpretar(fin);
    // A call that never ran, or that the stop cut, says nothing of how the component answers.
    if (limites_.vigia != nullptr && !r.pendiente()) {
        // An ending other than a time-out counts as an answer, even a crash.
        limites_.vigia->registrar(r.desenlace != Desenlace::tiempo_agotado);
    }
    return r;
}

std::string ComponenteHka::describir(const ResultadoLlamada& r, std::string_view funcion) const {
    switch (r.desenlace) {
        case Desenlace::hecha:
            return "";
        case Desenlace::sin_libreria:
            return "no hay librer\xED"
                   "a HKA configurada (valor LibreriaHKA del registro)";
        case Desenlace::sin_auxiliar:
            // A nonzero error is the system's error number from a helper that did not start; at 0
            // the helper refused the request and detalle says why.
            return "no se pudo usar el programa auxiliar " + auxiliar_.string() + ": " +
                   (r.error != 0 ? std::string(::strerror(r.error)) : r.detalle);
        case Desenlace::no_carga:
            return "no se pudo cargar la librer\xED"
                   "a HKA " +
                   libreria_ + ": " + r.detalle;
        case Desenlace::sin_funcion:
            return "la librer\xED"
                   "a HKA " +
                   libreria_ + " no tiene la funci\xF3n " + std::string(funcion) + ": " + r.detalle;
        case Desenlace::sin_carpeta:
            return "el componente HKA no pudo entrar en la carpeta de trabajo: " + r.detalle;
        case Desenlace::senal:
            return "el componente HKA (" + libreria_ + ") termin\xF3 de forma anormal en " +
                   std::string(funcion) +
                   " (se\xF1"
                   "al " +
                   std::to_string(r.senal) + ", " + nombre_senal(r.senal) + ")";
        case Desenlace::salida:
            return "el componente HKA (" + libreria_ + ") termin\xF3 el proceso con el c\xF3" +
                   std::string("digo ") + std::to_string(r.codigo) + " sin completar " +
                   std::string(funcion);
        case Desenlace::tiempo_agotado:
            return "el componente HKA (" + libreria_ + ") no termin\xF3 " + std::string(funcion) +
                   " en " + std::to_string(limites_.tiempo.count()) +
                   " segundos (valor TiempoHKA del registro) y se detuvo";
        case Desenlace::cortada:
            // The seconds quoted are this object's own limit: with the default gracia the text
            // says 10.
            return "el programa se detiene: la llamada a " + std::string(funcion) +
                   " del componente HKA (" + libreria_ + ") se cort\xF3 tras esperarla " +
                   std::to_string(limites_.gracia.count()) +
                   " segundos (valor TiempoHKAParada del registro) y pudo haber llegado al "
                   "proveedor";
    }
    return "";
}

}  // namespace fe::hka
