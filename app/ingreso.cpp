/*
 * Signs in to a company in a fixed order: the general database is opened, the company's row is
 * read from it, and only then is the company's own database opened. The identity, settings and
 * chosen branch end up in the shared session data, while the window is told what to show through
 * its interface. Both result sets are members that outlive the sign-in, and the branch one is
 * searched again at each choice of branch.
 */
#include "app/ingreso.h"

namespace fe {

Ingreso::Ingreso(Servicios& servicios, DatosSesion& sesion, Ui& ui, VistaIngreso& vista)
    : servicios_(servicios), sesion_(sesion), ui_(ui), vista_(vista) {}

std::string Ingreso::ruta_general(const std::string& servidor) {
    return servidor + "/datos/general.fdb";
}

std::string Ingreso::ruta_compania(const std::string& servidor, const std::string& compania) {
    return servidor + "/datos/" + compania + "/norvia.fdb";
}

void Ingreso::ingresar(const DatosIngreso& datos) {
    if (datos.compania.empty() || datos.usuario.empty() || datos.clave.empty()) {
        return;
    }
    ui_.show_progress("Conectando a la base de datos " + datos.compania + " ...");
    ui_.repaint();

    // The order matters: leer_compania throws for an unknown code, so the path built from that
    // code is then never opened.
    conectar(servicios_.conexiones.general, ruta_general(datos.servidor), datos);
    leer_compania(datos);
    conectar(servicios_.conexiones.compania, ruta_compania(datos.servidor, datos.compania), datos);

    vista_.poner_fechas(servicios_.reloj.ahora().fecha);
    ui_.hide_progress();
    vista_.preparar_envio();

    servicios_.configuracion.cargar();
    sesion_.dv_compania =
        servicios_.configuracion.valor("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA");
    sesion_.responsabilidades_rut =
        servicios_.configuracion.valor("GENERAL", "GENERAL", "RESPONSABILIDADES RUT COMPANIA");
    sesion_.matricula_mercantil =
        servicios_.configuracion.valor("GENERAL", "GENERAL", "MATRICULA MERCANTIL COMPANIA");

    leer_sucursales();
}

void Ingreso::conectar(db::Conexion& conexion, const std::string& ruta, const DatosIngreso& datos) {
    // A second sign-in reuses the same connection objects, so the earlier session is closed before
    // the parameters are replaced.
    conexion.desconectar();
    conexion.parametro("Database", ruta);
    conexion.parametro("User_Name", datos.usuario);
    conexion.parametro("password", datos.clave);
    conexion.conectar();
}

void Ingreso::leer_compania(const DatosIngreso& datos) {
    // Read afresh at every sign-in, so that a second sign-in never keeps the first company's row.
    companias_.abrir(servicios_.conexiones.general, "SELECT * FROM COMPANIA");
    if (!companias_.locate({{"COMP_COD", datos.compania}})) {
        // Another company's row would put its NIT and address on these invoices: stop here, with
        // no connection left open that a run could use.
        companias_.cerrar();
        servicios_.conexiones.general.desconectar();
        servicios_.conexiones.compania.desconectar();
        vista_.bloquear_envio();
        // The literal is split after \xED because a hex escape takes every hex digit that follows,
        // and the "a" would be read as part of it.
        throw ErrorIngreso(
            "No existe la compa\xF1\xED"
            "a " +
            datos.compania + " en la base de datos general " + ruta_general(datos.servidor));
    }
    sesion_.nombre_compania = companias_.campo("COM_NOMBRE").texto();
    sesion_.nit_compania = companias_.campo("COMP_NIT").texto();
    sesion_.direccion_compania = companias_.campo("COMP_DIR").texto();
    sesion_.telefonos_compania = companias_.campo("COMP_TELS").texto();
}

void Ingreso::leer_sucursales() {
    sucursales_.abrir(servicios_.conexiones.compania, "SELECT * FROM SUCURSALES");
    // "Todas" has no row of its own: elegir_agencia turns it into "0" through its failed lookup,
    // unless a branch bears that very name.
    std::vector<std::string> nombres{"Todas"};
    for (sucursales_.primero(); !sucursales_.fin(); sucursales_.siguiente()) {
        nombres.push_back(sucursales_.campo("SUCU_NOMBRE").texto());
    }
    sucursales_.primero();
    vista_.poner_agencias(nombres);
}

void Ingreso::elegir_agencia(const std::string& texto) {
    // activo() comes first, so that a choice made with no branch list open gives "0" without a
    // search.
    if (sucursales_.activo() && sucursales_.locate({{"SUCU_NOMBRE", texto}})) {
        sesion_.agencia = sucursales_.campo("SUCU_ID").texto();
    } else {
        sesion_.agencia = "0";
    }
}

}  // namespace fe
