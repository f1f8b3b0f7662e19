/*
 * Stores one message with its severity, source and time, and names the severity for report
 * headings.
 */
#include "business/NVUMensagemValidacao.h"

TMensagemValidacao::TMensagemValidacao(const QString& chave, TipoMensagemValidacao severidade,
                                       const QString& origem, const QString& mensagem,
                                       const QDateTime& dataHora)
    : TNorvelObject(chave), Severidade(severidade), Mensagem(mensagem), Origem(origem), DataHora(dataHora) {}

QString TMensagemValidacao::DescricaoSeveridade() const {
    switch (Severidade) {
    case tmErro:
        return QStringLiteral("Erro");
    case tmAviso:
        return QStringLiteral("Aviso");
    case tmInformativo:
        return QStringLiteral("Informativo");
    case tmDebug:
        return QStringLiteral("Debug");
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new severity lacks a name.
    return QString();
}
