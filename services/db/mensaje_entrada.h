#pragma once

#include <vector>

#include "services/db/fb.h"
#include "services/db/valor.h"

namespace fe::db::fb {

// The input message of a statement, described by the bound values' own types so that the
// database converts each one to its parameter's type: texts as VARYING in WIN1252, integers and
// amounts as INT64 with their scale, dates, times, nulls; bytes and long texts as new blobs.
class MensajeEntrada {
public:
    MensajeEntrada(Contexto& c, const Parametros& parametros);
    ~MensajeEntrada();
    MensajeEntrada(const MensajeEntrada&) = delete;
    MensajeEntrada& operator=(const MensajeEntrada&) = delete;

    Firebird::IMessageMetadata* metadatos() const { return metadatos_; }
    void* datos() { return datos_.empty() ? nullptr : datos_.data(); }

private:
    Firebird::IMessageMetadata* metadatos_ = nullptr;
    std::vector<unsigned char> datos_;
};

}  // namespace fe::db::fb
