/*
 * Takes only the CA bundle from the program's settings; the rest keeps the defaults of
 * AjustesHttp.
 */
#include "http/ajustes_http.h"

namespace fe {

AjustesHttp ajustes_http(const Ajustes& ajustes) {
    AjustesHttp a;
    a.certificados_ca = ajustes.certificados_ca;
    return a;
}

}  // namespace fe
