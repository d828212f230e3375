#pragma once

#include "services/servicios.h"

namespace fe::hka {

// The configuration keys of the attachments (module "FACTURACION", category "FACTURAS").
inline constexpr const char* kAnexarPdf = "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA";
inline constexpr const char* kEnviarNotas =
    "ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA";
inline constexpr const char* kGenerarRepresentacion =
    "GENERAR REPRESENTACION GRAFICA PERSONALIZADA";
inline constexpr const char* kGuardarRepresentacion =
    "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS";
inline constexpr const char* kUrlAdjuntos = "URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA";

// A switch is on only when its value is exactly "SI".
bool clave_activada(Servicios& servicios, const char* propiedad);

// Both note keys are on: the note files are sent. The second key is read only when the first
// is on.
bool notas_activadas(Servicios& servicios);

}  // namespace fe::hka
