#pragma once
// A small complete tax model for the engine tests: branch, partner, nature and state in SP, items added
// on demand with origin-state and federal data.

#include "business/NVUCalculoImpostosClass.h"

#include <ostream>

// ICMS taxation types by their meaning (codes "0" and "3").
constexpr TEnumTipoTributacao TributacaoNormal = TEnumTipoTributacao::Tipo0;
constexpr TEnumTipoTributacao TributacaoST = TEnumTipoTributacao::Tipo3;

inline void PrintTo(const Currency& c, std::ostream* os) {
    *os << c.ToString().toStdString();
}

struct ModeloImpostos {
    TImpostosValidacao validacao;
    TImpostosConfiguracoes configuracoes{&validacao};
    TImpostosDocumento documento{&validacao};
    TCalculoImpostosClass motor{nullptr, &validacao};

    ModeloImpostos() {
        auto* filial = new TImpostosFilial(&validacao);
        filial->UF = QStringLiteral("SP");
        filial->RegimeTributario = 1;
        documento.SetFilial(filial);
        auto* parceiro = new TImpostosParceiro(&validacao);
        parceiro->SetChaveParceiro(QStringLiteral("001000123"));
        documento.SetParceiro(parceiro);
        documento.SetNatureza(new TImpostosNatureza(&validacao));
        auto* uf = new TImpostosUF(&validacao);
        uf->SetSiglaUF(QStringLiteral("SP"));
        uf->AliquotaInterna = 18;
        documento.SetUFOrigem(uf);
        motor.Documento = &documento;
        motor.Configuracoes = &configuracoes;
    }

    TImpostosFilial& Filial() { return *documento.Filial(); }
    TImpostosParceiro& Parceiro() { return *documento.Parceiro(); }
    TImpostosNatureza& Natureza() { return *documento.Natureza(); }
    TImpostosItemDocumento& Item(int i) { return *documento.Itens()->Item(i); }

    // A line of one unit at the given value, keyed by its 1-based position.
    TImpostosItemDocumento& Adiciona(double valor, bool servico = false) {
        auto* item = new TImpostosItemDocumento(&validacao);
        TImpostosProdutoServico* perfil =
            servico ? static_cast<TImpostosProdutoServico*>(new TImpostosServico(&validacao))
                    : new TImpostosProduto(&validacao);
        perfil->SetEstaduaisOrigem(new TImpostosEstaduais(&validacao));
        perfil->SetFederais(new TImpostosFederais);
        if (servico) static_cast<TImpostosServico*>(perfil)->SetImpostosMunicipais(new TImpostosMunicipais);
        item->SetImpostosProdutoServico(perfil);
        item->SetPrecoVenda(valor);
        item->SetPrecoUnitarioSemVariacoes(valor);
        item->SetQuantidadeVendida(1);
        item->Chave = QString::number(documento.Itens()->Count() + 1);
        documento.Itens()->Add(item);
        return *item;
    }

    // What the service does before running the engine.
    void Calcula() {
        documento.SomaValores();
        motor.CalculaImpostos();
    }

    QString Texto() { return validacao.MontaTexto(999); }
};
