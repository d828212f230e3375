#pragma once

#include <string>

#include "services/text/regional.h"

namespace fe {

inline constexpr const char* kClaveErp = "HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024";
inline constexpr const char* kClaveAjustes =
    "HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE";

// The program's own settings: values of the key kClaveAjustes in the registry file. A missing
// value takes its default. No provider host is built in: a missing host is empty. The code page is
// not a setting: text is WIN1252 throughout, as the database connection declares it.
struct Ajustes {
    std::string host_factura1;    // HostFactura1
    std::string host_dispapeles;  // HostDispapeles
    FormatoRegional regional;     // FormatoFecha, FormatoHora, SeparadorDecimal, SeparadorMiles
    std::string certificados_ca;  // CertificadosCA: a CA bundle file; empty = system roots
    std::string libreria_hka;     // LibreriaHKA
    int tiempo_hka = 300;         // TiempoHKA: seconds one call of the HKA library may take
    // TiempoHKAParada: seconds a call still in hand may take once the program is asked to stop
    // (under the service unit's stop time-out)
    int tiempo_hka_parada = 10;
    // UrlConsultaQR: the base of the authority's lookup address in the QR code of the graphic
    // representation; the CUFE is appended. An empty value keeps the default.
    std::string url_consulta_qr =
        "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=";
};

Ajustes cargar_ajustes();

}  // namespace fe
