#pragma once

namespace fe {

// Counts the calls in a row of a provider's component (the HKA library) that did not end in
// time; a call that ended in time starts the count again. Once the count reaches
// kFallosSeguidos the component does not answer for the rest of the run, so that a library that
// hangs costs three time-outs per run rather than one per invoice, as VigiaTransporte does for
// the HTTPS addresses.
class VigiaComponente {
public:
    static constexpr int kFallosSeguidos = 3;

    // A call ended (a_tiempo) or was stopped at its time limit.
    void registrar(bool a_tiempo);
    bool caido() const { return seguidos_ >= kFallosSeguidos; }
    // True once, the first time it is asked after the component stopped answering.
    bool nueva_caida();
    // A new run: the component is tried again.
    void reiniciar() { *this = VigiaComponente(); }

private:
    int seguidos_ = 0;
    bool avisada_ = false;
};

}  // namespace fe
