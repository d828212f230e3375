/*
 * Builds the program's settings by laying the registry values over the defaults of Ajustes. Each
 * tomar_ helper writes to its destination only when it accepts the value, so a missing one leaves
 * the default in place. Only the counts report a refused or cut value, in avisos; the other
 * helpers ignore it silently.
 */
#include "services/ajustes.h"

#include <charconv>
#include <optional>

#include "services/registro.h"

namespace fe {
namespace {

// An empty value is taken here and overwrites the default, unlike in tomar_formato: for these
// settings empty has a meaning of its own, such as no metrics file.
void tomar_texto(const ClaveRegistro& clave, const char* nombre, std::string& destino) {
    if (std::optional<std::string> v = clave.valor(nombre)) {
        destino = std::move(*v);
    }
}

// A format, a separator or an address base cannot be empty: an empty value keeps the default.
void tomar_formato(const ClaveRegistro& clave, const char* nombre, std::string& destino) {
    std::optional<std::string> v = clave.valor(nombre);
    if (v && !v->empty()) {
        destino = std::move(*v);
    }
}

void tomar_separador(const ClaveRegistro& clave, const char* nombre, char& destino) {
    std::optional<std::string> v = clave.valor(nombre);
    // Exactly one byte: "," is taken, while an empty value or ",," keeps the default.
    if (v && v->size() == 1) {
        destino = v->front();
    }
}

// A number of seconds: a whole number above 0; anything else keeps the default.
void tomar_segundos(const ClaveRegistro& clave, const char* nombre, int& destino) {
    const std::optional<std::string> v = clave.valor(nombre);
    int segundos = 0;
    // The whole text must be digits: "300" is taken, "300s" stops before the s and is refused. On
    // an empty or overflowing value from_chars leaves segundos at 0, so the last test refuses
    // those too.
    if (v &&
        std::from_chars(v->data(), v->data() + v->size(), segundos).ptr == v->data() + v->size() &&
        segundos > 0) {
        destino = segundos;
    }
}

// A count (of `que`: days, sends) between minimo and maximo: a value that is not a whole number
// keeps the default, one outside the bounds is brought to the nearer one; each is said in avisos.
void tomar_cantidad(const ClaveRegistro& clave, const char* nombre, const char* que, int minimo,
                    int maximo, int& destino, std::vector<std::string>& avisos) {
    const std::optional<std::string> v = clave.valor(nombre);
    if (!v) {
        return;
    }
    // Wider than the int destination, so that a value too big for an int can still be compared
    // with maximo.
    long long cantidad = 0;
    const auto [fin, error] = std::from_chars(v->data(), v->data() + v->size(), cantidad);
    // A negative number is refused, not raised to the minimum: DiasPendientes=-3 keeps the default
    // 1, as "abc" or "5x" does.
    if (v->empty() || error == std::errc::invalid_argument || fin != v->data() + v->size() ||
        (cantidad < 0 && error != std::errc::result_out_of_range)) {
        avisos.push_back(std::string(nombre) + "=" + *v + " no es un n\u00famero de " + que +
                         "; se usa " + std::to_string(destino));
        return;
    }
    // Must come before the test against minimo: on overflow from_chars leaves cantidad at 0, which
    // would pass for too little. With a maximum of 31, both 40 and 99999999999999999999 give 31.
    if (error == std::errc::result_out_of_range || cantidad > maximo) {
        avisos.push_back(std::string(nombre) + "=" + *v + " es demasiado; se usa " +
                         std::to_string(maximo));
        destino = maximo;
        return;
    }
    // Reached only with a minimum above 0, since negatives are gone by now: EnviosSimultaneos=0
    // becomes 1, while a count of days may be 0.
    if (cantidad < minimo) {
        avisos.push_back(std::string(nombre) + "=" + *v + " es muy poco; se usa " +
                         std::to_string(minimo));
        destino = minimo;
        return;
    }
    destino = static_cast<int>(cantidad);
}

void tomar_dias(const ClaveRegistro& clave, const char* nombre, int maximo, int& destino,
                std::vector<std::string>& avisos) {
    tomar_cantidad(clave, nombre, "d\u00edas", 0, maximo, destino, avisos);
}

}  // namespace

Ajustes cargar_ajustes() {
    Ajustes a;
    // No key at all is not an error: every default stands and avisos stays empty.
    const std::optional<ClaveRegistro> clave = leer_clave(kClaveAjustes);
    if (!clave) {
        return a;
    }
    tomar_texto(*clave, "HostFactura1", a.host_factura1);
    tomar_texto(*clave, "HostDispapeles", a.host_dispapeles);
    tomar_formato(*clave, "FormatoFecha", a.regional.fecha_corta);
    tomar_formato(*clave, "FormatoHora", a.regional.hora_larga);
    tomar_separador(*clave, "SeparadorDecimal", a.regional.separador_decimal);
    tomar_separador(*clave, "SeparadorMiles", a.regional.separador_miles);
    tomar_texto(*clave, "CertificadosCA", a.certificados_ca);
    tomar_texto(*clave, "LibreriaHKA", a.libreria_hka);
    tomar_segundos(*clave, "TiempoHKA", a.tiempo_hka);
    tomar_segundos(*clave, "TiempoHKAParada", a.tiempo_hka_parada);
    tomar_formato(*clave, "UrlConsultaQR", a.url_consulta_qr);
    tomar_dias(*clave, "DiasPendientes", kMaxDiasPendientes, a.dias_pendientes, a.avisos);
    tomar_dias(*clave, "DiasInformePendientes", kMaxDiasInforme, a.dias_informe, a.avisos);
    tomar_texto(*clave, "ArchivoMetricas", a.archivo_metricas);
    tomar_cantidad(*clave, "EnviosSimultaneos", "env\u00edos", 1, kMaxEnviosSimultaneos,
                   a.envios_simultaneos, a.avisos);
    return a;
}

}  // namespace fe
