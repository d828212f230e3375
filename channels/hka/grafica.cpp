/*
 * Draws the graphic representation of an invoice and hands back the file to attach. The stored
 * copy is cleared, the layout is chosen by prefix and read, the invoice's rows, legends and QR
 * values are gathered, and the PDF is drawn under the name given by field 10. The file stored and
 * returned is looked up under another name, built from FV, prefix and number, so both steps meet
 * only when field 10 carries that name.
 */
#include "channels/hka/grafica.h"

#include <stdexcept>
#include <string>

#include "channels/comun/factura.h"
#include "channels/hka/avisos.h"
#include "channels/hka/carpetas.h"
#include "report/contenido.h"
#include "report/formato.h"
#include "report/representacion.h"
#include "report/texto_qr.h"
#include "services/archivos.h"
#include "services/db/resultset.h"
#include "services/numero_a_letras.h"
#include "services/rutas.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

// The authority's QR values from the invoice's print rows. The values before taxes and the other
// taxes split the subtotal as the invoice's text pieces do.
report::DatosQr datos_qr(const Factura& f, const std::string& nit_compania,
                         const std::string& url_consulta) {
    const auto m = [&f](const char* columna) { return f.monto(columna); };
    // These amounts move from the subtotal to the other taxes, so the sum of both is unchanged by
    // them; TOTIMPUP is added to the other taxes alone. With SUBTOTAL 1000, otros 50 and TOTIMPUP
    // 10, ValFac is 950 and ValOtroIm is 60.
    const Monto otros = m("TOTCONSUMO") + m("TOTIMPBOLSA") + m("TOTIMPBA") + m("TOTINALC");
    const std::string hora = f.texto("HORA");
    report::DatosQr d;
    d.NumFac = f.pref + f.num;
    d.FecFac = f.texto("FECHA");
    // An empty HORA gives "00:00:00-05:00", so the QR value has a time and an offset even then.
    d.HorFac = (hora.empty() ? std::string("00:00:00") : hora) + "-05:00";
    d.NitFac = nit_compania;
    d.DocAdq = f.texto("NIT");
    d.ValFac = m("SUBTOTAL") - otros;
    d.ValIva = m("IVAMONTO");
    d.ValOtroIm = otros + m("TOTIMPUP");
    d.ValTolFac = m("TOTALFAC");
    d.CUFE = f.texto("CUFE");
    d.url_consulta = url_consulta;
    return d;
}

// FACT_REPGRA of the invoice: the PDF, or emptied with nullopt.
void guardar_repgra(Servicios& servicios, const std::string& fact_id,
                    const std::optional<db::Bytes>& pdf) {
    db::escribir_blob(servicios.conexiones.compania, "FACTURAS", "FACT_ID", db::texto(fact_id),
                      "FACT_REPGRA", pdf);
}

}  // namespace

std::string prefijo_formato(db::Conexion& conexion, Monto fact_trm, const std::string& PREF) {
    // The rate is tested before the table is queried: for a foreign-currency invoice its own
    // prefix plays no part in the choice.
    if (fact_trm != Monto::desde_entero(1)) {
        return "EXTR";
    }
    db::ResultSet CFormato;
    CFormato.abrir(conexion, "select * from formatos where tido_cod = 31 and form_preffe = ?",
                   {db::texto(PREF)});
    return CFormato.fin() ? PREF : CFormato.campo("PREF_PRE").texto();
}

std::optional<fs::path> preparar_representacion(ContextoCanal& contexto, const DatosAdjuntos& d) {
    Servicios& servicios = contexto.servicios;
    // Emptied before any step that can end early, so that a later return does not leave the PDF of
    // a previous run stored for this invoice.
    guardar_repgra(servicios, d.fact_id, std::nullopt);

    const std::optional<report::Formato> formato =
        report::leer_formato(servicios.conexiones.compania,
                             prefijo_formato(servicios.conexiones.compania, d.fact_trm, d.PREF));
    if (!formato) {
        return std::nullopt;
    }
    const std::string error =
        "Error generando la representaci\xF3n gr\xE1"
        "fica personalizada factura " +
        d.PREF + d.NUMERO + ": ";
    // Field 10 comes from the component's answer: it must name a file in INSTALL, nothing else.
    if (!nombre_de_archivo_valido(d.campo10)) {
        error_hka(contexto,
                  error + "el campo 10 de la respuesta del componente (\"" + d.campo10 +
                      "\") no puede ser nombre de archivo (est\xE1 vac\xEDo o contiene un "
                      "separador de carpetas, dos puntos o \"..\")");
        return std::nullopt;
    }

    const std::string INSTALL = servicios.instalacion();
    Factura factura(contexto);
    const report::Leyendas leyendas{
        d.PREF + d.NUMERO, factura.texto("CUFE"),
        numero_a_letras(servicios.configuracion, factura.monto("TOTALPAGAR")),
        report::texto_qr(
            datos_qr(factura, contexto.sesion.nit_compania, servicios.ajustes.url_consulta_qr))};
    const report::ContenidoFactura contenido =
        report::leer_contenido(*formato, factura.lineas, servicios.ajustes.regional);
    // Only the drawing is guarded. An exception from reading the layout, the rows or the legends
    // above leaves the function instead of becoming an error line.
    try {
        report::dibujar_representacion(*formato, contenido, leyendas,
                                       resolver_ruta(INSTALL + "\\" + d.campo10 + ".PDF"),
                                       servicios.ui);
    } catch (const std::runtime_error& e) {
        // The invoice is sent and its CUFE stored: only its graphic representation is missing.
        error_hka(contexto, error + e.what());
        return std::nullopt;
    }

    // The file name takes NUM while the error lines take NUMERO: with PREF "FE", NUMERO "00012"
    // and NUM "12", the file is FVFE12.PDF and the messages say FE00012.
    const fs::path fv = resolver_ruta(INSTALL + "\\FV" + d.PREF + d.NUM + ".PDF");
    if (clave_activada(servicios, kGuardarRepresentacion)) {
        const std::string pdf = leer_archivo(fv);
        guardar_repgra(servicios, d.fact_id,
                       db::Bytes{std::vector<unsigned char>(pdf.begin(), pdf.end())});
    }
    // The error_code form does not throw on a failed lookup; a path that cannot be examined counts
    // as no file.
    std::error_code ec;
    if (!fs::exists(fv, ec)) {
        return std::nullopt;
    }
    return fv;
}

}  // namespace fe::hka
