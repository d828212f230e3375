#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "services/descriptor.h"

namespace fe {

// The waits of the run's thread: descriptors to watch and moments to wait for, each with what to
// do when it comes, all served by one poll at a time. Whatever waits on the network or on a helper
// process registers here, so that one thread can have several of them in flight and still answer
// at once to whichever ends first. Everything runs on the thread that turns the loop; only
// despertar may be called from another thread.
class BucleEsperas {
public:
    using Reloj = std::chrono::steady_clock;
    using AlListo = std::function<void(short listos)>;
    using AlVencer = std::function<void()>;
    using Plazo = std::uint64_t;

    // Throws std::system_error when the system gives no descriptor for the wake-up.
    BucleEsperas();
    BucleEsperas(const BucleEsperas&) = delete;
    BucleEsperas& operator=(const BucleEsperas&) = delete;

    // Watches fd for the poll events given (POLLIN, POLLOUT); replaces what was watched for it.
    // al_listo gets the events that came (POLLHUP and POLLERR among them).
    void vigilar(int fd, short eventos, AlListo al_listo);
    // Stops watching fd; nothing happens when it was not watched.
    void dejar(int fd);

    // Calls al_vencer once, at the first turn that starts or ends at `cuando` or later.
    Plazo plazo(Reloj::time_point cuando, AlVencer al_vencer);
    void cancelar(Plazo plazo);

    // One turn: waits until a watched descriptor is ready, a deadline comes, despertar is called
    // or espera_max has passed, then runs what is due. An error that a callback throws goes
    // through to the caller; the loop stays usable.
    void girar(std::chrono::milliseconds espera_max);

    // Ends the wait of the turn under way, or of the next one. Safe from any thread.
    void despertar();

    // Descriptors watched and deadlines pending.
    std::size_t vigilados() const { return vigilados_.size(); }
    std::size_t plazos() const { return plazos_.size(); }

private:
    struct Vigilado {
        short eventos = 0;
        AlListo al_listo;
        std::uint64_t generacion = 0;
    };
    struct Pendiente {
        Reloj::time_point cuando;
        AlVencer al_vencer;
    };

    void vencer_plazos();

    Descriptor despertador_;  // eventfd
    std::unordered_map<int, Vigilado> vigilados_;
    std::map<Plazo, Pendiente> plazos_;
    std::uint64_t generacion_ = 0;
    Plazo siguiente_plazo_ = 1;
};

}  // namespace fe
