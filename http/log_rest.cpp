#include "http/log_rest.h"

#include <algorithm>

#include "http/enmascarar.h"
#include "http/respuesta_http.h"
#include "http/texto_comas.h"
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

void agregar_respuesta_log(std::string& log_rest, std::string_view respuesta) {
    std::size_t corte = std::min(respuesta.size(), kMaximoRespuestaLog);
    if (corte < respuesta.size()) {
        // Back to the start of a sequence: continuation bytes are 10xxxxxx.
        std::size_t inicio = corte;
        while (inicio > 0 && corte - inicio < 3 &&
               (static_cast<unsigned char>(respuesta[inicio]) & 0xC0) == 0x80) {
            --inicio;
        }
        if ((static_cast<unsigned char>(respuesta[inicio]) & 0xC0) != 0x80) {
            corte = inicio;
        }
    }
    log_rest += utf8_a_win1252(respuesta.substr(0, corte));
    if (corte < respuesta.size()) {
        log_rest += "\r\n<Respuesta cortada: se omitieron " +
                    std::to_string(respuesta.size() - corte) + " de " +
                    std::to_string(respuesta.size()) + " bytes>";
    }
}

void agregar_cabeceras_log(std::string& log_rest, const std::vector<std::string>& lineas) {
    log_rest += "\r\nHeaders:";
    log_rest += texto_comas(lineas);
}

void agregar_mensaje_log(std::string& log_rest, const std::string& texto) {
    log_rest += "\r\n";
    log_rest += texto;
}

void agregar_fin_log(std::string& log_rest, const RespuestaHttp& r) {
    if ((r.error & 0xFFFF) != 0) {
        log_rest += "\r\nRequest failed: Error: " + r.fallo + " - " + std::to_string(r.codigo) +
                    " " + r.texto_estado;
        return;
    }
    log_rest += "\r\nRequest done, StatusCode " + std::to_string(r.codigo);
    if (r.codigo != 401 && !es_textual(r.tipo_contenido)) {
        log_rest += "\r\n<Non-textual content received: " + r.tipo_contenido + ">";
        return;
    }
    log_rest += "\r\n";
    agregar_respuesta_log(log_rest, r.cuerpo);
}

void agregar_log_rest(const std::string& instalacion, std::string_view log_rest,
                      const FormatoRegional& regional, const Reloj& reloj) {
    agregar_linea_log(resolver_ruta(instalacion + "\\Facturacion\\LOGREST.TXT"),
                      enmascarar_credenciales(log_rest), regional, reloj);
}

}  // namespace fe
