#pragma once
// Validation messages of one calculation, keyed by their sequence number, and their report text.

#include "business/NVUMensagemValidacao.h"
#include "business/NVUNorvelList.h"

class TMensagemValidacaoList : public TNorvelList {
  public:
    int ProximaChave() const { return Count() + 1; }
    // A new message keyed by the next sequence number, stamped with the local time; not yet added.
    TMensagemValidacao* CriaMensagem(TipoMensagemValidacao severidade, const QString& origem,
                                     const QString& mensagem) const;
    // Takes the message over; a null message is not added and gives -1.
    int Adiciona(TMensagemValidacao* mensagem);
    TMensagemValidacao* AdicionaMensagem(TipoMensagemValidacao severidade, const QString& origem,
                                         const QString& mensagem);
    TMensagemValidacao* MensagemAtual() const;

    // At most `limite` messages, errors first, then warnings, debug and information. Ungrouped: one line
    // per message, its source first. Grouped: each group headed by its severity's name. Moves the cursor.
    QString MontaTexto(int limite, bool agrupado);
};
