#pragma once
// What the two halves of "Manutenção de Notas" share to open a control for correction: the
// user's rights and the enabling of a control in the colours of the convention.

#include "foundation/NVUFNGERControles.h"
#include "platform/DBControls.h"
#include "shell/NVUSessao.h"

#include <QWidget>

namespace connot {

// Right N of the session (at index N - 1).
inline bool Permissao(int Numero) {
    return Sessao && Numero >= 1 && Sessao->Permissoes[size_t(Numero - 1)];
}

// Enables a control in the colour of the convention (Cor when enabled, clBtnFace when not).
inline void Libera(QWidget* w, bool Habilita, const QColor& Cor = CorJanela) {
    w->setEnabled(Habilita);
    PintaControle(w, Habilita ? Cor : CorDesabilitado);
    if (auto* e = dynamic_cast<TCampoEditor*>(w)) e->SetReadOnly(!Habilita);
}

} // namespace connot
