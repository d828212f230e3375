#include "services/bucle_esperas.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace fe {

BucleEsperas::BucleEsperas() : despertador_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!despertador_.abierto()) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

void BucleEsperas::vigilar(int fd, short eventos, AlListo al_listo) {
    vigilados_[fd] = Vigilado{eventos, std::move(al_listo), ++generacion_};
}

void BucleEsperas::dejar(int fd) {
    vigilados_.erase(fd);
}

BucleEsperas::Plazo BucleEsperas::plazo(Reloj::time_point cuando, AlVencer al_vencer) {
    const Plazo id = siguiente_plazo_++;
    plazos_.emplace(id, Pendiente{cuando, std::move(al_vencer)});
    return id;
}

void BucleEsperas::cancelar(Plazo plazo) {
    plazos_.erase(plazo);
}

void BucleEsperas::despertar() {
    const std::uint64_t uno = 1;
    // A full counter already wakes the poll: nothing is lost when the write fails.
    [[maybe_unused]] const ssize_t n = ::write(despertador_.get(), &uno, sizeof uno);
}

void BucleEsperas::girar(std::chrono::milliseconds espera_max) {
    const Reloj::time_point ahora = Reloj::now();
    Reloj::time_point limite = ahora + espera_max;
    for (const auto& [id, p] : plazos_) {
        limite = std::min(limite, p.cuando);
    }
    const auto espera = std::max(std::chrono::ceil<std::chrono::milliseconds>(limite - ahora),
                                 std::chrono::milliseconds(0));

    // Each descriptor with the generation it had when the poll began: one that a callback of this
    // turn stops watching, or watches anew, is not served with the events of the old one.
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> generaciones;
    fds.reserve(vigilados_.size() + 1);
    generaciones.reserve(vigilados_.size());
    for (const auto& [fd, v] : vigilados_) {
        fds.push_back(pollfd{fd, v.eventos, 0});
        generaciones.push_back(v.generacion);
    }
    fds.push_back(pollfd{despertador_.get(), POLLIN, 0});

    const int listos = ::poll(fds.data(), fds.size(), static_cast<int>(espera.count()));
    if (listos < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (listos > 0) {
        if ((fds.back().revents & POLLIN) != 0) {
            std::uint64_t cuenta = 0;
            [[maybe_unused]] const ssize_t n = ::read(despertador_.get(), &cuenta, sizeof cuenta);
        }
        fds.pop_back();
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            const auto v = vigilados_.find(fds[i].fd);
            if (v == vigilados_.end() || v->second.generacion != generaciones[i]) {
                continue;
            }
            // A copy: the callback may replace or drop its own registration.
            const AlListo al_listo = v->second.al_listo;
            al_listo(fds[i].revents);
        }
    }
    vencer_plazos();
}

void BucleEsperas::vencer_plazos() {
    const Reloj::time_point ahora = Reloj::now();
    std::vector<Plazo> vencidos;
    for (const auto& [id, p] : plazos_) {
        if (p.cuando <= ahora) {
            vencidos.push_back(id);
        }
    }
    for (const Plazo id : vencidos) {
        // Taken out before it runs: a callback may cancel another due one, or set a new one.
        const auto p = plazos_.find(id);
        if (p == plazos_.end()) {
            continue;
        }
        const AlVencer al_vencer = std::move(p->second.al_vencer);
        plazos_.erase(p);
        al_vencer();
    }
}

}  // namespace fe
