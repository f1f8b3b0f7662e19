/*
 * Runs the tax calculation of a document: clears old results, sums the values, picks the import or
 * sales calculator and lets it calculate and validate. The calculators share one message list with
 * this class, and messages left there after validation turn the run into an exception. FCalculado
 * becomes true only when a run reaches its end.
 */
#include "business/NVUImpostos.h"

#include "business/NVUCalculoImpostosImportacao.h"
#include "business/NVUCalculoImpostosVenda.h"
#include "platform/SysUtils.h"

#include <exception>
#include <vector>

TImpostos::TImpostos() : FImpostosValidacao(std::make_unique<TImpostosValidacao>()) {}

TImpostos::~TImpostos() = default;

void TImpostos::SetConfiguracoes(TImpostosConfiguracoes* configuracoes) {
    // Resetting to the pointer already held would delete the object and keep its address, hence
    // the comparison.
    if (FConfiguracoes.get() != configuracoes) FConfiguracoes.reset(configuracoes);
}

void TImpostos::SetDocumento(TImpostosDocumento* documento) {
    if (FDocumento.get() != documento) FDocumento.reset(documento);
}

// Drops the messages counted at the end of the last run and keeps those added since. With 3
// counted and 5 in the list, items 3 and 4 are copied, the list is emptied and the two are added
// back.
void TImpostos::DescartaMensagensDaExecucaoAnterior() {
    TMensagemValidacaoList& lista = FImpostosValidacao->Mensagens();
    const int anteriores = FMensagensDaExecucao;
    FMensagensDaExecucao = 0;
    if (anteriores == 0) return;
    struct Mensagem {
        TipoMensagemValidacao severidade;
        QString origem, texto;
    };
    std::vector<Mensagem> novas;
    for (int i = anteriores; i < lista.Count(); ++i) {
        const auto* m = static_cast<const TMensagemValidacao*>(lista.Item(i));
        novas.push_back({m->Severidade, m->Origem, m->Mensagem});
    }
    FImpostosValidacao->Limpa();
    for (const Mensagem& m : novas)
        FImpostosValidacao->Adiciona(m.severidade, m.origem, m.texto);
}

void TImpostos::Calcula() {
    FCalculado = false;
    DescartaMensagensDaExecucaoAnterior();
    // A document without items ends quietly, with FCalculado false and the message count at 0;
    // having no document at all does not stop here.
    if (FDocumento && FDocumento->Itens()->Count() == 0) return;

    // The destructor records the message count on every way out from here, exceptions included, so
    // the next run knows what to discard.
    struct FimDaExecucao {
        TImpostos* impostos;
        ~FimDaExecucao() {
            impostos->FMensagensDaExecucao = impostos->FImpostosValidacao->Mensagens().Count();
        }
    } fim{this};

    try {
        if (FDocumento) {
            FDocumento->LimpaResultados();
            FDocumento->SomaValores();
            if (FDocumento->FretePorItem) FDocumento->SomaFrete();
        }

        FCalculoImpostos.reset();
        const bool importacao =
            FDocumento && FDocumento->Natureza() && FDocumento->Natureza()->Tipo == TEnumTipoNatureza::I;
        if (importacao)
            FCalculoImpostos = std::make_unique<TCalculoImpostosImportacao>(this, FImpostosValidacao.get());
        else
            FCalculoImpostos = std::make_unique<TCalculoImpostosVenda>(this, FImpostosValidacao.get());
        FCalculoImpostos->Documento = FDocumento.get();
        FCalculoImpostos->Configuracoes = FConfiguracoes.get();

        FCalculoImpostos->CalculaImpostos();
        FCalculoImpostos->ValidaCalculo();

        if (FImpostosValidacao->TemMensagens()) throw Exception(FImpostosValidacao->MontaTexto(999));
    } catch (const Exception& e) {
        // whatever its class, the caller gets the platform's general exception with the same text
        throw Exception(e.Message);
    } catch (const std::exception& e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
    FCalculado = true;
}
