#pragma once

#include <string>
#include <vector>

namespace fe::hka_sim {

// What the simulator keeps in the folder named by the environment variable HKA_SIM_GRABACION
// (nothing when it is unset):
// - every call, one file per call, "llamada-000001-EnviarCustom.txt" and on, numbered across the
//   processes that load the library and across both functions (".numero-000001" holds a number):
//   each argument as its length in decimal, ":", its bytes as received and a line feed, the final
//   integer last, in decimal;
// - the invoices it accepted, in "aceptadas.txt": "HKA" TAB PREF NUM TAB CUFE per line;
// - the bytes of each file an EnviarArchivo call sent, in "adjunto-000002.bin" (the call's
//   number).
// - the largest number of calls under way at once (each in a process of its own), in
//   "simultaneas.txt", kept with the count of those under way in ".simultaneas" under a lock.
// grabar_llamada returns the call's number (0 when nothing is recorded).
int grabar_llamada(const std::string& funcion, const std::vector<std::string>& textos, int entero);
void grabar_aceptada(const std::string& factura, const std::string& cufe);
void grabar_adjunto(int llamada, const std::string& contenido);

// A call under way, counted while it lives.
class LlamadaEnCurso {
public:
    LlamadaEnCurso();
    ~LlamadaEnCurso();
    LlamadaEnCurso(const LlamadaEnCurso&) = delete;
    LlamadaEnCurso& operator=(const LlamadaEnCurso&) = delete;
};

}  // namespace fe::hka_sim
