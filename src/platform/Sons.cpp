/*
 * Sends each sound to one replaceable function held in a static, or to the dialog service when
 * that function is empty.
 */
#include "platform/Sons.h"

#include "platform/Dialogs.h"

namespace {

TServicoSom& Servico() {
    static TServicoSom s;
    return s;
}

} // namespace

void TocaSom(TSom Som) {
    if (const TServicoSom& s = Servico())
        s(Som);
    else
        Dialogs().Beep(); // the window system's own sound for both
}

TServicoSom DefineServicoSom(TServicoSom Novo) {
    TServicoSom anterior = std::move(Servico());
    Servico() = std::move(Novo);
    return anterior;
}

TSonsContados::TSonsContados() {
    anterior_ = DefineServicoSom([this](TSom Som) { ++(Som == TSom::Aviso ? Avisos : ErrosPrograma); });
}

// Puts the earlier hook back, so nested counters must end in reverse order.
TSonsContados::~TSonsContados() {
    DefineServicoSom(std::move(anterior_));
}
