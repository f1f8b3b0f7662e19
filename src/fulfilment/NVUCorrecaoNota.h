#pragma once
// The checks of the corrections of an issued invoice before they are saved: the customer and its
// addresses, the seller, the indicator, the fiscal note of a delivery elsewhere, the sale's paid
// commissions when its sellers or indicator change, the current-account entries and each line's
// IPI situation against its legal framework. Plain values in, the first refusal out.

#include <QString>
#include <QStringList>
#include <vector>

struct TLancamentoCorrecao {
    QString NUMDOC, TIPCCC, VLRLAN;
};

struct TItemCorrecao {
    QString NUMITE, SITIPI, CODENQ;
};

struct TCorrecaoNota {
    QString FilialCliente, CodigoCliente;
    // the customer as the invoice was loaded (branch and code)
    QString FilialClienteCarregado, CodigoClienteCarregado;
    // the texts of the delivery, billing and collection address lists
    QString EnderecoEntrega, EnderecoFaturamento, EnderecoCobranca;
    QString Vendedor;
    QString FilialIndicador, CodigoIndicador;
    QString ObservacaoFiscal;
    // sellers, main seller, indicator or its commission changed: the commissions are reopened
    bool ComissoesAfetadas = false;
    // paid or authorised commissions of the sale (counted only when affected)
    int ComissoesPagas = 0;
    // every entry, those the grid filters out too
    std::vector<TLancamentoCorrecao> Lancamentos;
    std::vector<TItemCorrecao> Itens;
};

// The refusal of the corrections ("" when they may be saved), in the order the user fixes them.
QString ValidaCorrecaoNota(const TCorrecaoNota& c);

// One line per item whose IPI situation does not fit its legal framework (each line begins with
// a line break); empty when all fit. An item without framework is not checked.
QString IncompatibilidadesIPI(const std::vector<TItemCorrecao>& Itens);

// The observation as typed around the generated related-invoice note (Nota): the note keeps a
// line of its own, so text typed against either end of it goes to the line before or after.
QString NotaEmLinhaPropria(const QString& Texto, const QString& Nota);
