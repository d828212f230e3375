#pragma once

#include <string_view>
#include <utility>

namespace fe {

// An open file descriptor, closed when its holder goes (or when cerrar() is called, to learn
// whether the close failed: on some file systems a write's error shows only then).
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    ~Descriptor() { cerrar(); }
    Descriptor(Descriptor&& otro) noexcept : fd_(otro.soltar()) {}
    Descriptor& operator=(Descriptor&& otro) noexcept {
        if (this != &otro) {
            cerrar();
            fd_ = otro.soltar();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool abierto() const noexcept { return fd_ >= 0; }
    // Hands the descriptor to a new owner (fdopendir, another holder) without closing it.
    int soltar() noexcept { return std::exchange(fd_, -1); }
    // Closes it now: 0, or the close's error (errno). Nothing to close is 0.
    int cerrar() noexcept;

private:
    int fd_ = -1;
};

// Writes every byte, again after a signal interrupted a write: 0, or the write's error (errno).
int escribir_todo(int fd, std::string_view contenido);

}  // namespace fe
