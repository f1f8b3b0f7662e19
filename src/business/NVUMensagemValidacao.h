#pragma once
// One validation message collected by a calculation service.

#include "business/NVUNorvelObject.h"

#include <QDateTime>

enum TipoMensagemValidacao : quint8 { tmErro = 0, tmAviso = 1, tmInformativo = 2, tmDebug = 3 };

class TMensagemValidacao : public TNorvelObject {
  public:
    TMensagemValidacao(const QString& chave, TipoMensagemValidacao severidade, const QString& origem,
                       const QString& mensagem, const QDateTime& dataHora = QDateTime::currentDateTime());

    // "Erro", "Aviso", "Informativo" or "Debug"; empty for any other value.
    QString DescricaoSeveridade() const;

    TipoMensagemValidacao Severidade;
    QString Mensagem;
    QString Origem; // e.g. "[ITEM: 2]"
    QDateTime DataHora;
};
