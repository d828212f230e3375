#pragma once

#include <string>
#include <vector>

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
    // DiasPendientes: an unattended run selects from today minus this many days to today, so that
    // what was written just before midnight is still sent after it. 0 keeps today only.
    int dias_pendientes = 1;
    // DiasInformePendientes: the report of pending invoices (envio-fe --pendientes) and the
    // metrics look this many days back.
    int dias_informe = 30;
    // ArchivoMetricas: the file each run rewrites with the metrics in the Prometheus text format;
    // empty: none.
    std::string archivo_metricas;
    // EnviosSimultaneos: how many invoices of a run may have an exchange with their provider in
    // flight at once (1 sends one after the other). A provider may limit how many requests it
    // takes at once from one client.
    int envios_simultaneos = 4;

    // What was refused or cut while reading the values (Spanish, UTF-8), for the program to say.
    std::vector<std::string> avisos;
};

// The longest DiasPendientes: every run reads its whole range again, and an invoice that a
// month of runs did not send needs a person rather than one more try (the report of pending
// invoices lists it).
inline constexpr int kMaxDiasPendientes = 31;
// More exchanges in flight than this gain nothing against one provider's answer times and only
// hold more row locks open.
inline constexpr int kMaxEnviosSimultaneos = 16;
// A year of pending invoices is more than anyone reads.
inline constexpr int kMaxDiasInforme = 366;

Ajustes cargar_ajustes();

}  // namespace fe
