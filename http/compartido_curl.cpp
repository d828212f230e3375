#include "http/compartido_curl.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace fe {
namespace {

class Compartido {
public:
    Compartido() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("No se pudo iniciar libcurl");
        }
        share_ = curl_share_init();
        if (share_ == nullptr) {
            throw std::runtime_error("No se pudo crear el estado TLS compartido de libcurl");
        }
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Compartido::bloquear);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Compartido::desbloquear);
    }
    ~Compartido() { curl_share_cleanup(share_); }
    Compartido(const Compartido&) = delete;
    Compartido& operator=(const Compartido&) = delete;

    CURLSH* share() const { return share_; }

private:
    // The program has one thread, but the lock keeps the share sound should a client ever be used
    // from another one.
    static void bloquear(CURL*, curl_lock_data dato, curl_lock_access, void* yo) {
        static_cast<Compartido*>(yo)->candados_.at(static_cast<std::size_t>(dato)).lock();
    }
    static void desbloquear(CURL*, curl_lock_data dato, void* yo) {
        static_cast<Compartido*>(yo)->candados_.at(static_cast<std::size_t>(dato)).unlock();
    }

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> candados_;
};

}  // namespace

CURLSH* sesiones_tls_compartidas() {
    static Compartido compartido;
    return compartido.share();
}

}  // namespace fe
