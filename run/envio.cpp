#include "run/envio.h"

#include "run/regla_canal.h"

namespace fe {
namespace {

// Pending invoices of the range: no CUFE yet (null or empty; the database ignores trailing
// blanks), not voided, with the customer's row and the customer branch's row present.
constexpr const char* kSeleccion =
    "SELECT f.fact_id, f.pref_pre, f.fact_numero, f.fact_trm FROM facturas f "
    "JOIN clientes c ON c.terc_nit = f.terc_nit "
    "JOIN cliente_sucursales s ON s.terc_nit = f.terc_nit AND s.clcu_cod = f.fact_sucursal "
    "WHERE (f.fact_cufe IS NULL OR f.fact_cufe = '') AND f.fact_anulado = 'N' "
    "AND f.fact_fecha >= ? AND f.fact_fecha <= ?";

// The range bounds are texts in the ERP; they are compared as integers, and a bound (or an invoice
// number) that is not one makes the database refuse the lookup, which ends the run.
constexpr const char* kAutorizacion =
    "SELECT AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_VALPREVIA, AUTO_ARCHFE, AUTO_URL "
    "FROM AUTORIZACIONES WHERE PREF_PRE = ? "
    "AND CAST(? AS BIGINT) BETWEEN CAST(AUTO_INICIAL AS BIGINT) AND CAST(AUTO_FINAL AS BIGINT)";

}  // namespace

Envio::Envio(Tfdm& fdm, CamposVentana& campos, Ui& ui, Temporizador& Timer1, Canales canales)
    : fdm_(fdm), campos_(campos), ui_(ui), Timer1_(Timer1), canales_(canales) {}

void Envio::SpeedButton3Click(const DatosEnvio& datos) {
    fdm_.modo_envio = true;
    campos_.usuario_actual = datos.usuario;
    Timer1_.apagar();

    seleccionar(datos);
    for (CImprmasiva.primero(); !CImprmasiva.fin(); CImprmasiva.siguiente()) {
        FilaSeleccion fila{CImprmasiva.campo(0).texto(), CImprmasiva.campo(1).texto(),
                           CImprmasiva.campo(2).texto(), CImprmasiva.campo(3).monto()};

        ui_.show_progress("Enviando factura " + fila.pref_pre + fila.fact_numero + " ...");
        ui_.process_messages();

        Autorizacion autorizacion = buscar_autorizacion(fila);
        despachar(fila, autorizacion);

        ui_.hide_progress();
        ui_.process_messages();
    }

    Timer1_.encender();
}

void Envio::seleccionar(const DatosEnvio& datos) {
    CImprmasiva.abrir(fdm_.Norvia, kSeleccion,
                      {db::fecha(datos.fecha_inicial), db::fecha(datos.fecha_final)});
}

Autorizacion Envio::buscar_autorizacion(const FilaSeleccion& fila) {
    CBorrar.abrir(fdm_.Norvia, kAutorizacion,
                  {db::texto(fila.pref_pre), db::texto(fila.fact_numero)});
    // With no row, the cells read as null: five empty texts.
    return Autorizacion{CBorrar.campo(0).texto(), CBorrar.campo(1).texto(),
                        CBorrar.campo(2).texto(), CBorrar.campo(3).texto(),
                        CBorrar.campo(4).texto()};
}

void Envio::despachar(const FilaSeleccion& fila, const Autorizacion& autorizacion) {
    switch (regla_canal(autorizacion)) {
        case Proveedor::hka:
            ui_.set_top_caption("Enviando factura " + fila.pref_pre + fila.fact_numero + "...");
            entregar(canales_.hka, fila, autorizacion);
            break;
        case Proveedor::factura1:
            entregar(canales_.factura1, fila, autorizacion);
            break;
        case Proveedor::dispapeles:
            entregar(canales_.dispapeles, fila, autorizacion);
            break;
        case Proveedor::plemsi:
            entregar(canales_.plemsi, fila, autorizacion);
            break;
        case Proveedor::ninguno:
            // Passed over silently: the invoice stays pending for the next run.
            break;
    }
}

void Envio::entregar(Canal* canal, const FilaSeleccion& fila, const Autorizacion& autorizacion) {
    if (canal == nullptr) {
        return;
    }
    ContextoCanal contexto{fila, autorizacion, campos_, fdm_, CBorrar};
    canal->enviar(contexto);
}

}  // namespace fe
