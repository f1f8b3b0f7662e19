#pragma once
// A tax calculation built the way the callers build it: the service, its configuration and document,
// branch, partner, nature and states, then the items with their tax profiles. By default a sale from a
// normal-regime branch in SP to a contributor that resells, under a sale nature (CFOP 5102 / 6102), every
// state with an internal rate of 18 %.

#include "business/NVUImpostos.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// ICMS taxation types by their meaning (TRIB 1 and 4 are the codes "0" and "3").
constexpr TEnumTipoTributacao TribTributado = TEnumTipoTributacao::Tipo0;
constexpr TEnumTipoTributacao TribNaoTributado = TEnumTipoTributacao::Tipo1;
constexpr TEnumTipoTributacao TribIsento = TEnumTipoTributacao::Tipo2;
constexpr TEnumTipoTributacao TribST = TEnumTipoTributacao::Tipo3;

// Equal to the cent (amounts) or to the ten-thousandth (4-decimal values).
#define EXPECT_CENTAVOS(valor, esperado) EXPECT_NEAR((valor), (esperado), 0.0000001)

struct CalculoTeste {
    TImpostos impostos;
    TImpostosValidacao* v = impostos.ImpostosValidacao();

    explicit CalculoTeste(const QString& ufOrigem = QStringLiteral("SP"),
                          const QString& ufDestino = QString()) {
        auto* cfg = new TImpostosConfiguracoes(v);
        cfg->SetChaveParceiroVendaAoConsumidor(QStringLiteral("001000001"));
        cfg->PercentualPartilhaICMS = 100;
        impostos.SetConfiguracoes(cfg);
        auto* doc = new TImpostosDocumento(v);
        impostos.SetDocumento(doc);

        auto* filial = new TImpostosFilial(v);
        filial->UF = ufOrigem;
        filial->RegimeTributario = 1;
        filial->CNPJ = QStringLiteral("11222333000181");
        doc->SetFilial(filial);

        auto* parceiro = new TImpostosParceiro(v);
        parceiro->SetChaveParceiro(QStringLiteral("001000123"));
        parceiro->Contribuinte = true;
        parceiro->TipoPessoa = TEnumTipoPessoa::Tipo1;
        parceiro->TipoDocumento = TEnumTipoDocumento::IE;
        parceiro->InscricaoEstadual = QStringLiteral("110042490114");
        parceiro->Isento = false;
        parceiro->NumeroDocumento = QStringLiteral("44555666000190");
        doc->SetParceiro(parceiro);

        auto* natureza = new TImpostosNatureza(v);
        natureza->Tipo = TEnumTipoNatureza::V;
        natureza->CFOPInterno = QStringLiteral("510200");
        natureza->CFOPInterestadual = QStringLiteral("610200");
        doc->SetNatureza(natureza);

        doc->SetUFOrigem(Estado(ufOrigem));
        if (!ufDestino.isEmpty() && ufDestino != ufOrigem) doc->SetUFDestino(Estado(ufDestino));
    }

    TImpostosUF* Estado(const QString& sigla) {
        auto* uf = new TImpostosUF(v);
        uf->SetSiglaUF(sigla);
        uf->AliquotaInterna = 18;
        return uf;
    }

    TImpostosConfiguracoes& Cfg() { return *impostos.Configuracoes(); }
    TImpostosDocumento& Doc() { return *impostos.Documento(); }
    TImpostosFilial& Filial() { return *Doc().Filial(); }
    TImpostosParceiro& Parceiro() { return *Doc().Parceiro(); }
    TImpostosNatureza& Natureza() { return *Doc().Natureza(); }
    TImpostosUF& UFOrigem() { return *Doc().UFOrigem(); }
    // The destination state; the origin state when the document has none of its own.
    TImpostosUF& UFDestino() { return Doc().UFDestino() ? *Doc().UFDestino() : UFOrigem(); }
    TImpostosItemDocumento& Item(int i) { return *Doc().Itens()->Item(i); }
    TImpostosEstaduais& Origem(int i) { return *Item(i).ImpostosProdutoServico()->EstaduaisOrigem(); }
    // The item's destination-state data, created apart from the origin data on first use.
    TImpostosEstaduais& Destino(int i) {
        TImpostosProdutoServico* perfil = Item(i).ImpostosProdutoServico();
        if (perfil->EstaduaisDestino() == perfil->EstaduaisOrigem()) {
            auto* destino = new TImpostosEstaduais(v);
            destino->TipoTributacao = perfil->EstaduaisOrigem()->TipoTributacao;
            destino->AliquotaICMS = perfil->EstaduaisOrigem()->AliquotaICMS;
            perfil->SetEstaduaisDestino(destino);
        }
        return *perfil->EstaduaisDestino();
    }
    TImpostosFederais& Federais(int i) { return *Item(i).ImpostosProdutoServico()->Federais(); }

    // The partner becomes a final consumer (a person) that is not a contributor.
    void ConsumidorNaoContribuinte() {
        Parceiro().Contribuinte = false;
        Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo2;
        Parceiro().TipoDocumento = TEnumTipoDocumento::Outro;
        Parceiro().InscricaoEstadual.clear();
        Parceiro().Isento = true;
    }

    TImpostosItemDocumento& Adiciona(TImpostosProdutoServico* perfil, double valor, double quantidade) {
        perfil->SetEstaduaisOrigem(new TImpostosEstaduais(v));
        perfil->SetFederais(new TImpostosFederais);
        auto* item = new TImpostosItemDocumento(v);
        const int posicao = Doc().Itens()->Count() + 1;
        item->Chave = QString::number(posicao);
        item->ChaveProduto = QStringLiteral("001/%1").arg(posicao, 6, 10, QLatin1Char('0'));
        item->SetPrecoVenda(valor);
        item->SetPrecoUnitarioSemVariacoes(valor / quantidade);
        item->SetQuantidadeVendida(quantidade);
        item->ValorItem = valor;
        item->TestaNatureza = true;
        item->SetImpostosProdutoServico(perfil);
        Doc().Itens()->Add(item);
        return *item;
    }

    // Taxed goods at the given ICMS rate.
    TImpostosItemDocumento& Produto(double valor, double quantidade = 1, double aliquota = 18) {
        TImpostosItemDocumento& item = Adiciona(new TImpostosProduto(v), valor, quantidade);
        item.ImpostosProdutoServico()->EstaduaisOrigem()->TipoTributacao = TribTributado;
        item.ImpostosProdutoServico()->EstaduaisOrigem()->AliquotaICMS = aliquota;
        return item;
    }

    TImpostosItemDocumento& Servico(double valor, double aliquotaISS) {
        auto* servico = new TImpostosServico(v);
        servico->SetImpostosMunicipais(new TImpostosMunicipais{aliquotaISS});
        return Adiciona(servico, valor, 1);
    }

    void Calcula() { impostos.Calcula(); }

    // The message of a run that must fail with the platform's general exception.
    QString Falha() {
        try {
            impostos.Calcula();
        } catch (const Exception& e) {
            EXPECT_EQ(typeid(e), typeid(Exception))
                << "only the platform's general exception reaches the caller";
            return e.Message;
        }
        ADD_FAILURE() << "the calculation did not fail";
        return QString();
    }
};

inline std::unique_ptr<CalculoTeste> NovoCalculo(const QString& ufOrigem = QStringLiteral("SP"),
                                                 const QString& ufDestino = QString()) {
    return std::make_unique<CalculoTeste>(ufOrigem, ufDestino);
}
