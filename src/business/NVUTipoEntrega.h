#pragma once
// Delivery type of table TD_ENT, and the keyed list the order screen fills.

#include "business/NVUNorvelList.h"

class TTipoEntrega : public TNorvelObject {
  public:
    // The key is the TIPENT code.
    explicit TTipoEntrega(const QString& chave);

    // 0, 1 and 2 as such; any other value 0.
    static quint8 ConverteEntregaFilial(int valor);

    QString Codigo;            // TIPENT
    QString Descricao;         // DESENT
    bool Ativo = false;        // ENTATI = "T"
    int PrazoEntrega = -1;     // PRZENT; -1 until read
    QString PrazoEntregaTexto; // PRZENT, trimmed
    quint8 EntregaFilial = 0;  // ENTFIL
};

class TTipoEntregaList : public TNorvelList {
  public:
    // Takes the record over under the given key; returns its position.
    int Adiciona(TTipoEntrega* registro, const QString& chave);
    // The record registered under the key; null when the key is not in the index.
    TTipoEntrega* Localiza(const QString& chave) const;
};
