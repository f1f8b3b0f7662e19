#pragma once
// The searches the order screen calls, without widgets: each slot is installed at start-up by
// the look-ups' registration and runs its process-wide dialog. An empty slot means the
// dialog is not registered (a headless run): the caller treats it as no choice.

#include "foundation/NVUEnumeradores.h"
#include "lookups/NVDCDRCT.h"
#include "lookups/NVULCLOT.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TBuscasProdutoPedido {
    // "Pesquisa Grades": 1 when a grade item was chosen and accepted (arguments as
    // TAchaRef::LocalizaReferencia).
    std::function<int(QString& RefPro, QString& NomeImagem, QString& NumeroLote,
                      QString& FilialFornecedorLote, QString& CodigoFornecedorLote, QString& FilialReserva,
                      double Quantidade, const QString& FilialEstoque, const QString& FilPre, int CodPre,
                      const QString& FilPgt, const QString& CodPgt, bool IgnoraValidacoes,
                      bool AvisaNaoEncontrado)>
        LocalizaReferencia;
    // "Pesquisa Fonética de produtos": Texto becomes the chosen grade's reference, or empty;
    // TextoPedido is the order screen's description-by-words text.
    std::function<bool(QString& Texto, const QString& TextoPedido)> LocalizaFonetica;
    // "Pesquisa lote": the batch of the grade item and typed number in A (cleared when none).
    std::function<bool(TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos,
                       bool PermiteLotesInativos)>
        LocalizaLote;
    // "Pesquisa de Veículos": Placa becomes the chosen plate, or empty.
    std::function<void(const QString& FilTransp, const QString& CodTransp, const QString& PlacaInicial,
                       QString& Placa)>
        LocalizaVeiculo;
    // "Busca Equipamento": true with an equipment key in CodFil and Sequen.
    std::function<bool(QString& CodFil, QString& Sequen)> LocalizaEquipamento;
    // "Pesquisa Tintas": true on OK, with one entry per chosen paint in Itens (the tint product's
    // reference) and Quantidades (read with ListasPedido::LeTinta), Sistema their tinting system.
    std::function<bool(QStringList& Itens, QStringList& Quantidades, TEnumTintometrico& Sistema,
                       const QString& QtdPadrao, const QString& FilPre, const QString& CodPre)>
        SelecionaTintas;
    // "Pesquisa lista de presentes": true on OK, with one entry per chosen item in Itens (read
    // with ListasPedido::LeItemLista).
    std::function<bool(QStringList& Itens, const QString& QtdPadrao)> SelecionaItensLista;
    // "Pesquisa Fabricações SelfColor": true on OK, with the chosen production of Filial in
    // Lista (read with ListasPedido::LeFabricacao: the production, then its colorants).
    std::function<bool(QStringList& Lista, const QString& Texto, const QString& Filial)> SelecionaFabricacoes;
    // Prescriptions: the look-up by number ("Busca Receita" among those of the number, or the
    // newest one when NovaReceita; see TLocalizaReceita), and the register "Cadastro de
    // Receitas" started on a new prescription with the document's data, answering the number
    // of the prescription saved (empty when none was).
    std::function<bool(bool Tipo, bool NovaReceita, const QString& NumRct, QString& CodFil, QString& Sequen,
                       QString& NomPac)>
        LocalizaReceita;
    std::function<QString(const TDadosReceitaPedido& Pedido)> CadastraReceita;
};

TBuscasProdutoPedido& BuscasProdutoPedido();
