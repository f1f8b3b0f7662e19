#pragma once
// Message collector of one tax calculation: every model object and engine step reports here instead of
// raising.

#include "business/NVUMensagemValidacaoList.h"

class TImpostosValidacao {
  public:
    TImpostosValidacao() = default;
    TImpostosValidacao(const TImpostosValidacao&) = delete;
    TImpostosValidacao& operator=(const TImpostosValidacao&) = delete;

    // Debug messages are dropped.
    void Adiciona(TipoMensagemValidacao severidade, const QString& origem, const QString& mensagem);
    void AdicionaErro(const QString& mensagem, const QString& origem = QString()) {
        Adiciona(tmErro, origem, mensagem);
    }
    void Limpa() { FMensagens.Clear(); }
    bool TemMensagens() const { return FMensagens.Count() > 0; }
    // One line per message, its source first.
    QString MontaTexto(int limite) { return FMensagens.MontaTexto(limite, false); }
    static QString MontaOrigemItem(int posicao) { return QStringLiteral("[ITEM: %1]").arg(posicao); }

    TMensagemValidacaoList& Mensagens() { return FMensagens; }

  private:
    TMensagemValidacaoList FMensagens;
};

// A report text of the collector as the user reads it: each message without the class and method
// it names between vertical bars or brackets ("É obrigatório informar a chave do Parceiro
// |TImpostosParceiro.SetChaveParceiro|." reads "É obrigatório informar a chave do Parceiro."); item
// positions ("[ITEM: 2]") stay.
QString TextoAoUsuario(const QString& Relatorio);

// The collector, or the exception raised when a model operation runs without one:
// "<Classe>.<Metodo> - FImpostosValidacao nulo. ...".
TImpostosValidacao& ExigeValidacao(TImpostosValidacao* validacao, const char* classeMetodo);
