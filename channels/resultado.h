#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "channels/comun/codigo_proveedor.h"
#include "services/tarea.h"

namespace fe {

// Marks of Seguimiento::adjuntos, while owed; done, they are in lower case.
inline constexpr char kAdjuntoRepresentacion = 'R';
inline constexpr char kAdjuntoNota = 'N';
// The mark of an attachment once done.
inline constexpr char marca_hecha(char marca) {
    return marca >= 'A' && marca <= 'Z' ? static_cast<char>(marca - 'A' + 'a') : marca;
}

// A file an exchange left that belongs to the invoice only while it has no code (an answer file
// kept for the user), removed once the invoice holds its code.
struct ArchivoRestante {
    enum class Raiz {
        instalacion,  // INSTALL
        programa,     // the program's folder
    };
    Raiz raiz = Raiz::instalacion;
    std::string ruta;  // below the root, folders separated by "\" as the ERP writes paths

    bool operator==(const ArchivoRestante&) const = default;
};

// What an invoice still owes once it holds its code, kept with its journal entry until it is done.
struct Seguimiento {
    std::vector<ArchivoRestante> archivos;
    // What the channel needs to send what it owes (HKA: field 10 of its result line).
    std::string dato;
    // The attachments owed, in sending order, one mark each: upper case while owed, lower case
    // once done ('R' the graphic representation, 'N' a note file).
    std::string adjuntos;

    bool vacio() const { return archivos.empty() && dato.empty() && adjuntos.empty(); }
    // Whether an attachment is still owed.
    bool adeuda() const {
        return adjuntos.find_first_of({kAdjuntoRepresentacion, kAdjuntoNota}) != std::string::npos;
    }

    bool operator==(const Seguimiento&) const = default;
};

// The attachments a stored code still owes, while this program sends them: each is marked done
// as its answer comes, so that a program stopped in the middle leaves only the rest owed.
class AdjuntosDebidos {
public:
    virtual ~AdjuntosDebidos() = default;
    virtual const Seguimiento& seguimiento() const = 0;
    // Whether the attachment of that position is still owed.
    virtual bool debe(std::size_t indice) const = 0;
    virtual void hecho(std::size_t indice) = 0;
};

// What a channel does once the run has dealt with its result: after a code is stored (an
// attachment sent with it), or after a refusal is reported.
class Continuacion {
public:
    virtual ~Continuacion() = default;
    // debidos: the attachments the stored code owes, claimed for this program; null when it owes
    // none or the result was no code.
    virtual Tarea<> seguir(AdjuntosDebidos* debidos) = 0;
};

// A continuation made of a callable taking the attachments owed, which returns nothing or the task
// to wait for (the callable, kept here, outlives that task).
template <class F>
class ContinuacionDe : public Continuacion {
public:
    explicit ContinuacionDe(F f) : f_(std::move(f)) {}
    Tarea<> seguir(AdjuntosDebidos* debidos) override {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, AdjuntosDebidos*>>) {
            f_(debidos);
        } else {
            co_await f_(debidos);
        }
    }

private:
    F f_;
};

template <class F>
std::unique_ptr<Continuacion> continuar(F f) {
    return std::make_unique<ContinuacionDe<F>>(std::move(f));
}

// The provider issued the invoice's code, and the channel found it fit for its column.
struct CodigoRecibido {
    CodigoProveedor codigo;
    // What the invoice still owes once it holds the code (journaled with it).
    Seguimiento seguimiento;
    // The provider's own message, given once the code is stored.
    std::optional<std::string> aviso;
};

// The provider refused the invoice: the message names it and quotes the answer.
struct Rechazada {
    std::string aviso;
};

// The invoice's document cannot be built or named correctly; nothing was sent.
struct NoEnviable {
    std::string aviso;
};

// The exchange brought no answer (no connection, a time-out, a cut call): the invoice may or may
// not have reached the provider, and the next run asks again.
struct SinRespuesta {
    std::string aviso;
};

// Nothing was sent and nothing needs saying (the authorization has no address).
struct SinEnvio {};

// One invoice's outcome, as a channel hands it to the run. Every message in it is complete, with
// the invoice named and its secrets hidden.
struct Resultado {
    std::variant<SinEnvio, CodigoRecibido, Rechazada, NoEnviable, SinRespuesta> desenlace;
    // A message of the provider's that comes first, whatever follows (a note with the code).
    std::optional<std::string> aviso_previo;
    // Run after the run stored the code (not when it could not) or gave the refusal's message.
    std::unique_ptr<Continuacion> despues;
};

}  // namespace fe
