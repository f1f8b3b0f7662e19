/*
 * Funnels messages into the list, guards against a missing collector and strips program names from
 * report texts.
 */
#include "business/NVUImpostosValidacao.h"

#include <QRegularExpression>

#include "platform/SysUtils.h"

void TImpostosValidacao::Adiciona(TipoMensagemValidacao severidade, const QString& origem,
                                  const QString& mensagem) {
    // Dropped before the list sees it, so debug messages neither count in TemMensagens nor use up
    // a report's limit.
    if (severidade == tmDebug) return;
    FMensagens.AdicionaMensagem(severidade, origem, mensagem);
}

TImpostosValidacao& ExigeValidacao(TImpostosValidacao* validacao, const char* classeMetodo) {
    if (!validacao)
        throw Exception(
            QString::fromUtf8(classeMetodo) +
            QStringLiteral(" - FImpostosValidacao nulo. Condição inválida para cálculo de impostos. "
                           "Contate o suporte."));
    return *validacao;
}

QString TextoAoUsuario(const QString& Relatorio) {
    // an origin is a dotted name of the program between bars or brackets, with the blank before it
    static const QRegularExpression origem(
        QStringLiteral(R"( ?(\|[A-Za-z_][\w.]*\.\w+\||\[[A-Za-z_][\w.]*\.\w+\]))"));
    QString t = Relatorio;
    // The pattern demands a dot between names, which is why "[ITEM: 2]" survives. One preceding
    // blank goes too, so the full stop closes up to the text.
    t.remove(origem);
    return t;
}
