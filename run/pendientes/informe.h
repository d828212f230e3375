#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/pendientes/autorizaciones.h"
#include "run/pendientes/mensajes_factura.h"
#include "run/proveedores.h"
#include "run/rango_fechas.h"
#include "services/db/conexion.h"
#include "services/text/fecha.h"
#include "services/text/monto.h"
#include "services/text/regional.h"

namespace fe::pendientes {

// Why no run sends a pending invoice, beside its channel.
enum class Motivo {
    ninguno,                  // its channel takes it at the next run
    sin_cliente,              // no CLIENTES row: the run never selects it
    sin_sucursal_cliente,     // no CLIENTE_SUCURSALES row for its customer branch: likewise
    sin_autorizacion,         // no authorization covers its number
    autorizacion_incompleta,  // the authorization that covers it names no channel, or its range
                              // is not whole numbers
    fuera_de_rango,           // older than the unattended range: only a run by hand sends it
    fecha_futura,             // dated after today: the runs of that day send it
};

struct FacturaPendiente {
    std::string fact_id;
    std::string prefijo;
    std::string numero;
    Fecha fecha;
    std::string cliente;
    Monto total;
    std::string canal;  // the name of the provider that takes it; empty when none does
    Motivo motivo = Motivo::ninguno;
    std::optional<MensajeFactura> ultimo_mensaje;  // from the error logs
    bool en_diario = false;                        // the CUFE journal holds a code not yet stored

    // Something to look at: no run will send it as it stands, or the program wrote about it.
    bool marcada() const { return motivo != Motivo::ninguno || ultimo_mensaje.has_value(); }
};

struct ResumenCanal {
    std::string canal;  // "HKA", "FACTURA1", ...; empty for the invoices no channel takes
    int pendientes = 0;
    int enviadas_hoy = 0;                   // dated today and holding their CUFE
    std::optional<FechaHora> ultimo_exito;  // the newest code stored, as the journal keeps it
};

struct InformePendientes {
    Fecha hoy;
    RangoFechas desatendido;  // what an unattended run selects today
    Fecha desde;              // the report's first day
    std::vector<FacturaPendiente> facturas;
    std::vector<ResumenCanal> canales;
    std::vector<EstadoAutorizacion> autorizaciones;
    std::vector<std::string> avisos;  // a source that could not be read (UTF-8)

    bool marcado() const;
};

// Where the report reads from, besides the company database.
struct FuentesInforme {
    Fecha hoy;
    int dias_informe = 30;    // pending invoices of the last days
    int dias_pendientes = 1;  // the unattended range
    FormatoRegional regional;
    std::filesystem::path errores_fe;      // INSTALL "\ERRORESFE.TXT"; empty: none
    std::filesystem::path errores_remesa;  // PROGRAM "ERRORESREMESA.TXT"; empty: none
    std::filesystem::path diario;          // INSTALL "\DIARIOCUFE.TXT"; empty: none
};

// The pending invoices, the channels and the authorizations. Database errors are thrown.
InformePendientes armar_informe(db::Conexion& norvia, const FuentesInforme& fuentes);

// The authorizations alone (the once-a-day warning).
std::vector<EstadoAutorizacion> revisar_autorizaciones(db::Conexion& norvia, const Fecha& hoy,
                                                       int dias_informe);

}  // namespace fe::pendientes
