#include "http/log_rest.h"

#include "http/enmascarar.h"
#include "http/texto_comas.h"
#include "http/tsslhttprest.h"
#include "services/logs.h"
#include "services/rutas.h"
#include "services/text/codigo.h"

namespace fe {
namespace {

bool es_textual(const std::string& tipo) {
    for (const char* marca : {"text/", "xml", "json", "java"}) {
        if (tipo.find(marca) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

void agregar_cabeceras_log(std::string& log_rest, const std::vector<std::string>& lineas) {
    log_rest += "\r\nHeaders:";
    log_rest += texto_comas(lineas);
}

void agregar_mensaje_log(std::string& log_rest, const std::string& texto) {
    log_rest += "\r\n";
    log_rest += texto;
}

void agregar_fin_log(std::string& log_rest, const TSslHttpRest& cliente, int error) {
    const int codigo = cliente.codigo_estado();
    if ((error & 0xFFFF) != 0) {
        log_rest += "\r\nRequest failed: Error: " + cliente.texto_error() + " - " +
                    std::to_string(codigo) + " " + cliente.texto_estado();
        return;
    }
    log_rest += "\r\nRequest done, StatusCode " + std::to_string(codigo);
    if (codigo != 401 && !es_textual(cliente.tipo_contenido_respuesta())) {
        log_rest +=
            "\r\n<Non-textual content received: " + cliente.tipo_contenido_respuesta() + ">";
        return;
    }
    log_rest += "\r\n";
    log_rest += utf8_a_win1252(cliente.respuesta());
}

void agregar_log_rest(const std::string& instalacion, std::string_view log_rest,
                      const FormatoRegional& regional, const Reloj& reloj) {
    agregar_linea_log(resolver_ruta(instalacion + "\\Facturacion\\LOGREST.TXT"),
                      enmascarar_credenciales(log_rest), regional, reloj);
}

}  // namespace fe
