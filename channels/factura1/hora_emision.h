#pragma once

#include <string>

namespace fe::factura1 {

// The issue time of the document: the invoice's own time text, unless it is greater (compared
// character by character) than the current time text, in which case the current time is written:
// an invoice stamped later than the moment of sending goes out with the sending time.
std::string hora_emision(const std::string& hora_factura, const std::string& hora_actual);

}  // namespace fe::factura1
