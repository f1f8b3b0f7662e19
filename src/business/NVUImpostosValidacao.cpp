#include "business/NVUImpostosValidacao.h"

#include "platform/SysUtils.h"

void TImpostosValidacao::Adiciona(TipoMensagemValidacao severidade, const QString& origem,
                                  const QString& mensagem) {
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
