/*
 * Builds the pending-invoices report for one company and turns its outcome into the exit status.
 * The parameters are checked first, before anything is read or connected. Settings and file
 * locations are then gathered into the sources of the report, where a missing installation folder
 * gives a warning rather than a stop. Two connections follow one after the other: the general
 * database confirms the company code and gives its name, and the company's own database feeds the
 * report. The report goes to one stream, warnings and errors to the other.
 */
#include "app/informe_pendientes.h"

#include <exception>

#include "app/cuadros.h"
#include "app/ingreso.h"
#include "run/diario.h"
#include "run/pendientes/formato.h"
#include "run/pendientes/informe.h"
#include "services/ajustes.h"
#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "services/registro.h"
#include "services/reloj.h"
#include "services/rutas.h"
#include "services/text/codigo.h"

namespace fe {
namespace {

constexpr int kSalidaUso = 2;
constexpr int kSalidaError = 1;

// The user name and password arrive in UTF-8 and are recoded to Windows-1252 here, but ruta is
// used as given: the caller must already have built it from recoded text.
void conectar(db::Conexion& conexion, const std::string& ruta, const Argumentos& a) {
    conexion.parametro("Database", ruta);
    conexion.parametro("User_Name", utf8_a_win1252(a.parametro(2)));
    conexion.parametro("password", utf8_a_win1252(a.parametro(3)));
    conexion.conectar();
}

}  // namespace

int informe_pendientes(const Argumentos& a, std::ostream& salida, std::ostream& error) {
    // An empty password gets through this test so that the next one can answer it with its own
    // message. The fifth positional, the branch, is not required.
    if (a.posicionales.size() < 4 || a.parametro(1).empty() || a.parametro(2).empty() ||
        a.parametro(4).empty()) {
        error << "envio-fe: --pendientes necesita SERVIDOR USUARIO CLAVE COMPA\u00d1\u00cdA\n"
                 "Uso: envio-fe --pendientes [--formato csv] SERVIDOR USUARIO CLAVE "
                 "COMPA\u00d1\u00cdA [SUCURSAL]\n"
                 "Con la CLAVE vac\u00eda (\"\") se toma de ENVIO_FE_CLAVE o del archivo que "
                 "nombra\nENVIO_FE_CLAVE_ARCHIVO. M\u00e1s en envio-fe --help.\n";
        return kSalidaUso;
    }
    if (a.parametro(3).empty()) {
        error << "envio-fe: falta la CLAVE: d\u00e9la, o deje \"\" y ponga ENVIO_FE_CLAVE o "
                 "ENVIO_FE_CLAVE_ARCHIVO\n";
        return kSalidaUso;
    }

    const Ajustes ajustes = cargar_ajustes();
    for (const std::string& aviso : ajustes.avisos) {
        error << "envio-fe: aviso: " << aviso << "\n";
    }
    pendientes::FuentesInforme fuentes;
    fuentes.hoy = Reloj().ahora().fecha;
    fuentes.dias_informe = ajustes.dias_informe;
    fuentes.dias_pendientes = ajustes.dias_pendientes;
    fuentes.regional = ajustes.regional;
    fuentes.errores_remesa = carpeta_programa() / "ERRORESREMESA.TXT";
    const std::optional<std::string> instalacion = leer_valor(kClaveErp, "Directorio");
    // Without the folder, errores_fe and diario keep their default values and the report is still
    // made; an empty value counts as absent.
    if (!instalacion || instalacion->empty()) {
        error << "envio-fe: aviso: sin la carpeta de instalaci\u00f3n (valor Directorio de "
              << kClaveErp << " en " << archivo_registro().string()
              << "): el informe no lee ERRORESFE.TXT ni el diario de CUFE\n";
    } else {
        fuentes.errores_fe = resolver_ruta(*instalacion + "\\ERRORESFE.TXT");
        fuentes.diario = ruta_diario(*instalacion);
    }

    // Both are recoded once, so that the lookup in COMPANIA and the database path use the same
    // bytes for the company code.
    const std::string servidor = utf8_a_win1252(a.parametro(1));
    const std::string compania = utf8_a_win1252(a.parametro(4));
    try {
        db::Conexion general;
        conectar(general, Ingreso::ruta_general(servidor), a);
        db::ResultSet fila;
        fila.abrir(general, "SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?",
                   {db::texto(compania)});
        if (fila.cantidad() == 0) {
            error << "envio-fe: error: "
                  << texto_error_utf8(
                         "No existe la compa\xF1\xED"
                         "a " +
                         compania + " en la base de datos general " +
                         Ingreso::ruta_general(servidor))
                  << "\n";
            return kSalidaError;
        }
        const std::string nombre = fila.campo(0).texto();
        general.desconectar();

        db::Conexion norvia;
        conectar(norvia, Ingreso::ruta_compania(servidor, compania), a);
        const pendientes::InformePendientes informe = pendientes::armar_informe(norvia, fuentes);
        for (const std::string& aviso : informe.avisos) {
            error << "envio-fe: aviso: " << texto_error_utf8(aviso) << "\n";
        }
        const pendientes::Formato formato =
            a.formato == "csv" ? pendientes::Formato::csv : pendientes::Formato::tabla;
        // The heading is for the table only, so that CSV output holds nothing but what
        // escribir_informe returns.
        if (formato == pendientes::Formato::tabla) {
            salida << "Compa\u00f1\u00eda " << texto_error_utf8(compania) << " "
                   << win1252_a_utf8(nombre) << "\n";
        }
        salida << pendientes::escribir_informe(informe, formato, ajustes.regional);
        salida.flush();
        // The marked status still means that the whole report was written; failures leave through
        // kSalidaError instead.
        return informe.marcado() ? kSalidaMarcado : 0;
    } catch (const std::exception& e) {
        error << "envio-fe: error: " << texto_error_utf8(e.what()) << "\n";
        return kSalidaError;
    }
}

}  // namespace fe
