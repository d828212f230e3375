/*
 * Reads and writes whole blobs in segments, inside the transaction held by the context it is
 * given. Both functions hold the open handle in a guard that cancels it if a call throws before
 * the close. Each call into the database is counted in c.viajes just before it is made.
 */
#include "services/db/blob_fb.h"

#include <algorithm>
#include <vector>

namespace fe::db::fb {
namespace {

// Segments are at most 64 KiB - 1 bytes.
constexpr unsigned kSegmento = 65535;

// Cancels a blob left open by an error; cancel releases it on success.
class BlobAbierto {
public:
    explicit BlobAbierto(Firebird::IBlob* b) : blob_(b) {}
    ~BlobAbierto() {
        if (blob_ == nullptr) {
            return;
        }
        // Uses a status of its own, in a wrapper that records errors without throwing, because
        // this may run while another exception is unwinding.
        Firebird::IStatus* s = maestro()->getStatus();
        Firebird::CheckStatusWrapper estado(s);
        blob_->cancel(&estado);
        if (estado.getState() & Firebird::IStatus::STATE_ERRORS) {
            blob_->release();
        }
        s->dispose();
    }
    BlobAbierto(const BlobAbierto&) = delete;
    BlobAbierto& operator=(const BlobAbierto&) = delete;

    Firebird::IBlob* operator->() const { return blob_; }
    void cerrar(Firebird::ThrowStatusWrapper& estado) {
        blob_->close(&estado);
        // Cleared only once close has returned; if close throws, the destructor still finds the
        // handle and cancels it.
        blob_ = nullptr;
    }

private:
    Firebird::IBlob* blob_;
};

}  // namespace

std::string leer_blob(Contexto& c, ISC_QUAD id) {
    ++c.viajes;
    BlobAbierto blob(c.adjunto->openBlob(&c.estado, c.transaccion, &id, 0, nullptr));
    std::string contenido;
    std::vector<char> buf(kSegmento);
    for (;;) {
        unsigned leidos = 0;
        ++c.viajes;
        int r = blob->getSegment(&c.estado, kSegmento, buf.data(), &leidos);
        // RESULT_SEGMENT means the segment did not fit the buffer and its rest comes with the next
        // call, so those bytes are kept as well; the end of the blob leaves the loop.
        if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT) {
            break;
        }
        contenido.append(buf.data(), leidos);
    }
    ++c.viajes;
    blob.cerrar(c.estado);
    return contenido;
}

ISC_QUAD crear_blob(Contexto& c, std::string_view bytes) {
    ISC_QUAD id{};
    ++c.viajes;
    BlobAbierto blob(c.adjunto->createBlob(&c.estado, c.transaccion, &id, 0, nullptr));
    // 100000 bytes go out as segments of 65535 and 34465; empty input writes none and still yields
    // a blob id.
    for (std::size_t i = 0; i < bytes.size(); i += kSegmento) {
        auto n = static_cast<unsigned>(std::min<std::size_t>(kSegmento, bytes.size() - i));
        ++c.viajes;
        blob->putSegment(&c.estado, n, bytes.data() + i);
    }
    ++c.viajes;
    blob.cerrar(c.estado);
    return id;
}

}  // namespace fe::db::fb
