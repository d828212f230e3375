/*
 * Picks the lesser time text: 15:10:00 against 14:05:00 gives 14:05:00.
 */
#include "channels/factura1/hora_emision.h"

namespace fe::factura1 {

std::string hora_emision(const std::string& hora_factura, const std::string& hora_actual) {
    return hora_factura > hora_actual ? hora_actual : hora_factura;
}

}  // namespace fe::factura1
