#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "services/datos_sesion.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/text/fecha.h"
#include "services/ui.h"

namespace fe {

// The sign-in fields as typed (code page WIN1252).
struct DatosIngreso {
    std::string servidor;  // the server entry: a folder, or host:folder
    std::string usuario;   // the user name
    std::string clave;     // the password
    std::string compania;  // the company code
};

// The window's part of a sign-in, besides the progress panel of Ui.
class VistaIngreso {
public:
    virtual ~VistaIngreso() = default;
    // Both date pickers to this date.
    virtual void poner_fechas(const Fecha& hoy) = 0;
    // Connected: focus on the first date, the send button enabled.
    virtual void preparar_envio() = 0;
    // The send button disabled.
    virtual void bloquear_envio() = 0;
    // The item list of the branch box, first item selected (without a change event).
    virtual void poner_agencias(const std::vector<std::string>& nombres) = 0;
};

// A sign-in stopped by the program itself (not by the database).
class ErrorIngreso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The company sign-in: both connections, the company's identity, its settings and its branches.
class Ingreso {
public:
    Ingreso(Servicios& servicios, DatosSesion& sesion, Ui& ui, VistaIngreso& vista);
    Ingreso(const Ingreso&) = delete;
    Ingreso& operator=(const Ingreso&) = delete;

    // Leaving Cia. Nothing happens when the company, user or password is empty. Database errors
    // are thrown and end the sign-in with the progress panel left showing.
    void ingresar(const DatosIngreso& datos);
    // The branch chosen in CboAgencia (its item text): agencia becomes its SUCU_ID, or "0".
    void elegir_agencia(const std::string& texto);
    // FormClose.
    void cerrar_sucursales() { sucursales_.cerrar(); }

    static std::string ruta_general(const std::string& servidor);
    static std::string ruta_compania(const std::string& servidor, const std::string& compania);

private:
    void conectar(db::Conexion& conexion, const std::string& ruta, const DatosIngreso& datos);
    void leer_compania(const DatosIngreso& datos);
    void leer_sucursales();

    Servicios& servicios_;
    DatosSesion& sesion_;
    Ui& ui_;
    VistaIngreso& vista_;
    db::ResultSet companias_;
    db::ResultSet sucursales_;
};

}  // namespace fe
