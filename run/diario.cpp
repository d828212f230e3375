#include "run/diario.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <utility>

#include "services/rutas.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

// The fields of an entry that owes nothing once stored, and of one with a follow-up.
constexpr std::size_t kCampos = 10;
constexpr std::size_t kCamposSeguimiento = 13;
// Between the leftover files in their field.
constexpr char kEntreArchivos = '\x1F';
constexpr const char* kHex = "0123456789ABCDEF";
// The first byte of a settled entry's line, written over it in place: a one-byte write inside the
// file needs no sync and no change of its size, where cutting the line out cost a truncation or a
// rewrite per invoice. A lost mark is harmless: the next run finds the invoice holding its code.
constexpr char kSaldada = '#';
// Settled lines are cut away once the journal holds nothing else and reaches this size, and the
// whole journal rewritten when it grows past the larger one with entries still open.
constexpr std::size_t kVaciarDesde = std::size_t{64} * 1024;
constexpr std::size_t kReescribirDesde = std::size_t{1024} * 1024;

bool escapado(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '|' || c == '%' || c == kSaldada;
}

std::string escapar(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (escapado(b)) {
            r += '%';
            r += kHex[b >> 4];
            r += kHex[b & 0x0F];
        } else {
            r += c;
        }
    }
    return r;
}

int valor_hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> desescapar(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '%') {
            r += texto[i];
            continue;
        }
        if (i + 2 >= texto.size()) {
            return std::nullopt;
        }
        const int alto = valor_hex(texto[i + 1]);
        const int bajo = valor_hex(texto[i + 2]);
        if (alto < 0 || bajo < 0) {
            return std::nullopt;
        }
        r += static_cast<char>(alto * 16 + bajo);
        i += 2;
    }
    return r;
}

std::optional<bool> bandera(std::string_view texto) {
    if (texto == "S") {
        return true;
    }
    if (texto == "N") {
        return false;
    }
    return std::nullopt;
}

// The cause of a failed system call, in the user's language.
std::string causa(int error) {
    switch (error) {
        case ENOENT:
            return "la carpeta no existe";
        case EACCES:
        case EPERM:
            return "sin permiso de escritura";
        case ENOSPC:
        case EDQUOT:
            return "no queda espacio en el disco";
        case EROFS:
            return "el disco es de solo lectura";
        default:
            return "error del sistema " + std::to_string(error);
    }
}

[[noreturn]] void fallar(const std::string& que, const fs::path& archivo, int error) {
    throw ErrorDiario("No se pudo " + que + " el diario de CUFE " + archivo.string() + ": " +
                      causa(error));
}

// The lock file held shared (reading) or exclusive (changing) while the object lives.
class Candado {
public:
    Candado(const fs::path& archivo, const fs::path& diario, bool exclusivo)
        : fd_(::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        const char* que = exclusivo ? "escribir" : "leer";
        if (fd_.get() < 0) {
            fallar(que, diario, errno);
        }
        while (::flock(fd_.get(), exclusivo ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                fallar(que, diario, errno);
            }
        }
    }

private:
    Descriptor fd_;
};

// Whether the file is empty or ends with CR LF.
bool termina_linea(int fd) {
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || datos.st_size == 0) {
        return true;
    }
    std::array<char, 2> fin{};
    const off_t desde = datos.st_size >= 2 ? datos.st_size - 2 : 0;
    const ssize_t n = ::pread(fd, fin.data(), fin.size(), desde);
    return n == 2 && fin[0] == '\r' && fin[1] == '\n';
}

// A new name in a folder survives a crash only once the folder itself is on disk.
void sincronizar_carpeta(const fs::path& archivo) {
    const fs::path carpeta = archivo.has_parent_path() ? archivo.parent_path() : fs::path(".");
    Descriptor fd(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

// The text of the journal; empty when there is none. Throws ErrorDiario.
std::string leer_texto(const fs::path& archivo) {
    Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return {};
        }
        fallar("leer", archivo, errno);
    }
    std::string texto;
    std::array<char, 8192> bloque{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), bloque.data(), bloque.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fallar("leer", archivo, errno);
        }
        if (n == 0) {
            break;
        }
        texto.append(bloque.data(), static_cast<std::size_t>(n));
    }
    return texto;
}

// The entries of a journal text. A last line without its CR LF was being written when the
// program stopped: its code never reached the database, and it is passed over.
std::vector<EntradaDiario> entradas(std::string_view texto) {
    std::vector<EntradaDiario> r;
    for (std::size_t fin = texto.find("\r\n"); fin != std::string_view::npos;
         fin = texto.find("\r\n")) {
        if (auto e = leer_linea_diario(texto.substr(0, fin))) {
            r.push_back(std::move(*e));
        }
        texto.remove_prefix(fin + 2);
    }
    return r;
}

}  // namespace

fs::path ruta_diario(const std::string& instalacion) {
    if (instalacion.empty()) {
        return {};
    }
    return resolver_ruta(instalacion + "\\DIARIOCUFE.TXT");
}

bool ruta_restante_valida(std::string_view ruta) {
    if (ruta.empty()) {
        return false;
    }
    for (;;) {
        const std::size_t fin = ruta.find_first_of("\\/");
        const std::string_view parte = ruta.substr(0, fin);
        if (parte.empty() || parte == "." || parte == ".." ||
            std::any_of(parte.begin(), parte.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':';
            })) {
            return false;
        }
        if (fin == std::string_view::npos) {
            return true;
        }
        ruta.remove_prefix(fin + 1);
    }
}

std::string linea_diario(const EntradaDiario& e) {
    const CodigoProveedor& c = e.codigo;
    std::vector<std::string> campos = {e.momento,
                                       e.fact_id,
                                       e.prefijo,
                                       e.numero,
                                       e.canal,
                                       c.cufe,
                                       c.fecha_dian ? "S" : "N",
                                       c.fecha_dian.value_or(""),
                                       c.implica ? "S" : "N",
                                       c.estado ? std::to_string(*c.estado) : std::string()};
    if (!e.seguimiento.vacio()) {
        std::string archivos;
        for (const ArchivoRestante& a : e.seguimiento.archivos) {
            if (!archivos.empty()) {
                archivos += kEntreArchivos;
            }
            archivos += a.raiz == ArchivoRestante::Raiz::programa ? 'P' : 'I';
            archivos += a.ruta;
        }
        campos.push_back(std::move(archivos));
        campos.push_back(e.seguimiento.dato);
        campos.push_back(e.seguimiento.adjuntos);
    }
    std::string linea = escapar(campos[0]);
    for (std::size_t i = 1; i < campos.size(); ++i) {
        linea += '|';
        linea += escapar(campos[i]);
    }
    return linea + "\r\n";
}

std::optional<EntradaDiario> leer_linea_diario(std::string_view linea) {
    if (!linea.empty() && linea.front() == kSaldada) {
        return std::nullopt;
    }
    std::vector<std::string> campos;
    for (;;) {
        const std::size_t barra = linea.find('|');
        std::optional<std::string> campo = desescapar(linea.substr(0, barra));
        if (!campo) {
            return std::nullopt;
        }
        campos.push_back(std::move(*campo));
        if (barra == std::string_view::npos) {
            break;
        }
        linea.remove_prefix(barra + 1);
    }
    if ((campos.size() != kCampos && campos.size() != kCamposSeguimiento) || campos[1].empty() ||
        campos[5].empty()) {
        return std::nullopt;
    }
    const std::optional<bool> con_fecha = bandera(campos[6]);
    const std::optional<bool> implica = bandera(campos[8]);
    if (!con_fecha || !implica || (!*con_fecha && !campos[7].empty())) {
        return std::nullopt;
    }
    std::optional<int> estado;
    if (!campos[9].empty()) {
        int valor = 0;
        const char* fin = campos[9].data() + campos[9].size();
        const auto [p, ec] = std::from_chars(campos[9].data(), fin, valor);
        if (ec != std::errc() || p != fin) {
            return std::nullopt;
        }
        estado = valor;
    }
    Seguimiento seguimiento;
    if (campos.size() == kCamposSeguimiento) {
        std::string_view archivos = campos[10];
        while (!archivos.empty()) {
            const std::size_t fin = archivos.find(kEntreArchivos);
            const std::string_view a = archivos.substr(0, fin);
            if (a.empty() || (a.front() != 'I' && a.front() != 'P')) {
                return std::nullopt;
            }
            if (ruta_restante_valida(a.substr(1))) {
                seguimiento.archivos.push_back(
                    ArchivoRestante{a.front() == 'P' ? ArchivoRestante::Raiz::programa
                                                     : ArchivoRestante::Raiz::instalacion,
                                    std::string(a.substr(1))});
            }
            archivos.remove_prefix(fin == std::string_view::npos ? archivos.size() : fin + 1);
        }
        if (campos[12].find_first_not_of("RrNn") != std::string::npos) {
            return std::nullopt;
        }
        seguimiento.dato = std::move(campos[11]);
        seguimiento.adjuntos = std::move(campos[12]);
    }
    CodigoProveedor codigo{campos[5],
                           *con_fecha ? std::optional<std::string>(campos[7]) : std::nullopt,
                           *implica, estado};
    return EntradaDiario{campos[0],
                         campos[1],
                         campos[2],
                         campos[3],
                         campos[4],
                         std::move(codigo),
                         std::move(seguimiento)};
}

DiarioCufe::DiarioCufe(fs::path archivo)
    : archivo_(std::move(archivo)),
      candado_(archivo_.empty() ? fs::path() : fs::path(archivo_).replace_extension(".LCK")),
      reclamos_(archivo_.empty() ? fs::path() : fs::path(archivo_).replace_extension(".SEG")) {}

void DiarioCufe::anotar(const EntradaDiario& entrada) {
    if (archivo_.empty()) {
        throw ErrorDiario(
            "No se pudo escribir el diario de CUFE: no se conoce la carpeta de instalaci\xF3n");
    }
    const Candado candado(candado_, archivo_, true);
    const std::string linea = linea_diario(entrada);
    std::error_code ec;
    const bool nuevo = !fs::exists(archivo_, ec);
    Descriptor fd(::open(archivo_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        fallar("escribir", archivo_, errno);
    }
    // One write: a program stopped in the middle leaves at most a line without its CR LF, which
    // the next entry must not be joined to.
    if (const int error = escribir_todo(fd.get(), termina_linea(fd.get()) ? linea : "\r\n" + linea);
        error != 0) {
        fallar("escribir", archivo_, error);
    }
    if (::fdatasync(fd.get()) != 0) {
        fallar("escribir", archivo_, errno);
    }
    if (const int error = fd.cerrar(); error != 0) {
        fallar("escribir", archivo_, error);
    }
    if (nuevo) {
        sincronizar_carpeta(archivo_);
    }
}

std::vector<EntradaDiario> DiarioCufe::leer() const {
    std::error_code ec;
    if (archivo_.empty() || !fs::exists(archivo_, ec)) {
        return {};
    }
    const Candado candado(candado_, archivo_, false);
    return entradas(leer_texto(archivo_));
}

std::optional<EntradaDiario> DiarioCufe::buscar(const std::string& fact_id) const {
    std::optional<EntradaDiario> r;
    for (EntradaDiario& e : leer()) {
        if (e.fact_id == fact_id) {
            r = std::move(e);
        }
    }
    return r;
}

void DiarioCufe::marcar_adjunto(const std::string& fact_id, const std::string& cufe,
                                std::size_t indice) {
    std::error_code ec;
    if (archivo_.empty() || !fs::exists(archivo_, ec)) {
        return;
    }
    const Candado candado(candado_, archivo_, true);
    const std::string texto = leer_texto(archivo_);
    std::optional<std::size_t> posicion;
    for (std::size_t desde = 0, fin = texto.find("\r\n"); fin != std::string::npos;
         desde = fin + 2, fin = texto.find("\r\n", desde)) {
        const std::optional<EntradaDiario> e =
            leer_linea_diario(std::string_view(texto).substr(desde, fin - desde));
        if (e && e->fact_id == fact_id && e->codigo.cufe == cufe &&
            indice < e->seguimiento.adjuntos.size()) {
            // The marks are the line's last field, written as they are.
            posicion = fin - e->seguimiento.adjuntos.size() + indice;
        }
    }
    if (!posicion ||
        (texto[*posicion] != kAdjuntoRepresentacion && texto[*posicion] != kAdjuntoNota)) {
        return;
    }
    const char hecho = marca_hecha(texto[*posicion]);
    Descriptor fd(::open(archivo_.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fallar("escribir", archivo_, errno);
    }
    if (::pwrite(fd.get(), &hecho, 1, static_cast<off_t>(*posicion)) != 1) {
        fallar("escribir", archivo_, errno);
    }
    if (const int error = fd.cerrar(); error != 0) {
        fallar("escribir", archivo_, error);
    }
}

std::optional<ReclamoSeguimiento> DiarioCufe::reclamar(const std::string& fact_id) const {
    if (reclamos_.empty()) {
        return ReclamoSeguimiento();
    }
    Descriptor fd(::open(reclamos_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.abierto()) {
        return ReclamoSeguimiento();  // no folder, no journal: nothing to share
    }
    // One byte per invoice (FNV-1a of its id): two invoices that share a byte only wait for each
    // other's follow-up.
    std::uint32_t h = 2166136261U;
    for (const char c : fact_id) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    struct flock bloqueo {};
    bloqueo.l_type = F_WRLCK;
    bloqueo.l_whence = SEEK_SET;
    bloqueo.l_start = static_cast<off_t>(h & 0x3FFFFFFFU);
    bloqueo.l_len = 1;
    // Held by the open file, not the process: a second claim in this program is refused too.
    if (::fcntl(fd.get(), F_OFD_SETLK, &bloqueo) != 0) {
        if (errno == EAGAIN || errno == EACCES) {
            return std::nullopt;
        }
        return ReclamoSeguimiento();  // a file system without such locks
    }
    return ReclamoSeguimiento(std::move(fd));
}

void DiarioCufe::quitar(const std::string& fact_id, const std::string& cufe) {
    std::error_code ec;
    if (archivo_.empty() || !fs::exists(archivo_, ec)) {
        return;
    }
    const Candado candado(candado_, archivo_, true);
    const std::string texto = leer_texto(archivo_);
    std::vector<off_t> saldadas;
    std::string resto;  // every other line, settled ones aside
    std::string_view pendiente = texto;
    for (std::size_t fin = pendiente.find("\r\n"); fin != std::string_view::npos;
         fin = pendiente.find("\r\n")) {
        const std::string_view linea = pendiente.substr(0, fin);
        const std::optional<EntradaDiario> e = leer_linea_diario(linea);
        if (e && e->fact_id == fact_id && e->codigo.cufe == cufe) {
            saldadas.push_back(static_cast<off_t>(texto.size() - pendiente.size()));
        } else if (linea.empty() || linea.front() != kSaldada) {
            resto.append(linea);
            resto.append("\r\n");
        }
        pendiente.remove_prefix(fin + 2);
    }
    if (saldadas.empty()) {
        return;
    }
    if (resto.empty() && texto.size() >= kVaciarDesde) {
        // Nothing else to keep: should the emptying be lost in a crash, the next run finds the
        // invoice holding its code and drops the entry then.
        if (::truncate(archivo_.c_str(), 0) != 0) {
            fallar("escribir", archivo_, errno);
        }
        return;
    }
    if (texto.size() < kReescribirDesde) {
        Descriptor fd(::open(archivo_.c_str(), O_WRONLY | O_CLOEXEC));
        if (fd.get() < 0) {
            fallar("escribir", archivo_, errno);
        }
        for (const off_t desde : saldadas) {
            if (::pwrite(fd.get(), &kSaldada, 1, desde) != 1) {
                fallar("escribir", archivo_, errno);
            }
        }
        if (const int error = fd.cerrar(); error != 0) {
            fallar("escribir", archivo_, error);
        }
        return;
    }
    // The other entries must survive a crash: a new file, on disk before it takes the name.
    const fs::path nuevo = fs::path(archivo_).replace_extension(".NUE");
    {
        Descriptor fd(::open(nuevo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            fallar("escribir", archivo_, errno);
        }
        if (const int error = escribir_todo(fd.get(), resto); error != 0) {
            fallar("escribir", archivo_, error);
        }
        if (::fsync(fd.get()) != 0) {
            fallar("escribir", archivo_, errno);
        }
        if (const int error = fd.cerrar(); error != 0) {
            fallar("escribir", archivo_, error);
        }
    }
    if (::rename(nuevo.c_str(), archivo_.c_str()) != 0) {
        fallar("escribir", archivo_, errno);
    }
    sincronizar_carpeta(archivo_);
}

}  // namespace fe
