#pragma once
// Small rules of the order screen that other operations call at fixed moments: the text form of
// an order number, the observation size check, the customer link restriction, the stock warning
// of a line, the default stock location of a delivery type, the technician's installation mark
// and the payment type the items tab requires. Plain values in, plain values out.
//
// TConsultasAuxiliaresPedido holds the statements behind them: issuer, stock locations per
// delivery type, special-order links, stored version, separation loads and open lines. Every
// value is a bound parameter.

#include "platform/Connection.h"
#include "platform/DB.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace RegrasAuxiliares {

// The number zero-filled to 10, characters 3 to 12, zero-filled to 8: " 4567 " gives 00004567.
QString FormataNumPed(const QString& Texto);

// Removes the blank lines of an observation and checks it against the limits (lines, columns;
// 0 or less switches the check off). Tipo: "orçamento" or "venda". Empty when it fits, else the
// message to show.
QString ConfereTamanhoObservacao(QStringList& Linhas, int MaximoLinhas, int MaximoColunas,
                                 const QString& Tipo);

// The customer is bound by the link restriction: never the consumer-sale customer; otherwise
// exactly when the configuration's RESTRICAO_VINCULO is "T".
bool RestricaoCliente(const QString& FILCLI, const QString& CODCLI, const QString& VC_FILCLI,
                      const QString& VC_CODCLI, const QString& RESTRICAO_VINCULO);

// What the stock warning of a line looks at.
struct TEstoqueLinha {
    bool VendeSemEstoque = false; // permission 169
    QString TIPENT, NUMFOR, REFPRO, VALEST;
    int TIPPRO = 0;
    double QTDENT_PEN = 0, QTDSAI_PEN = 0;
    bool ConsideraEntradaPendente = false, ConsideraSaidaPendente = false; // CONSID_ENTPEN/SAIPEN_SALREA
    bool ValidaEstoqueExterno = false;                                     // VLDESTEXT
    bool ValidaEstoqueOrder = true;                                        // VALIDA_ESTOQUE_ORDER
    bool Tinta = false; // the reference is the configured tint product's
};
// Whether the line's balance is to be read at all.
bool ConsultaSaldo(const TEstoqueLinha& Linha);
// The pending entries less the pending exits counted, as a positive figure.
double Pendente(const TEstoqueLinha& Linha);
// The line gets the warning "O estoque deste produto está zerado ou não foi informado.".
bool AvisaEstoque(const TEstoqueLinha& Linha, double Saldo, double Quantidade);

// The branch's stock location for the delivery type (TD_FIL.MUL_TIPENT0..5, 7; null or empty
// where none). Types 4 and 6, and types without a location, give none.
struct TEstoquesTipoEntrega {
    QVariant Tipo[8]; // index = delivery type; 4 and 6 unused
    bool Vazio() const;
};
std::optional<int> EstoquePorTipoEntrega(const TEstoquesTipoEntrega& Estoques, int TipoEntrega);
// The columns MUL_TIPENT0..5, 7 of the current row of a data set.
TEstoquesTipoEntrega LeEstoquesTipoEntrega(const TDataSet& Filial);

// The installation mark after a technician change: "T" stays, anything else becomes "U".
QString InstalacaoTecnico(const QString& INSTAR);

// A line as the items tab's payment-type check sees it.
struct TItemTipoPagamento {
    int NUMITE = 0;
    bool SemTipoPagamento = false; // TIPPGT null
    bool ComEquipamento = false;   // FILEQP not null
};
// The message naming every line with equipment and without payment type; empty when none.
QString ItensSemTipoPagamento(const std::vector<TItemTipoPagamento>& Itens);

} // namespace RegrasAuxiliares

class TConsultasAuxiliaresPedido {
  public:
    explicit TConsultasAuxiliaresPedido(TCustomConnection* Conexao) : conexao_(Conexao) {}

    // RAZSOC and CGCFIL of the branch; false when there is none.
    bool Emitente(const QString& CODFIL, QString& RAZSOC, QString& CGCFIL);
    // The statement of the branch's stock locations per delivery type (parameter CODFIL).
    static QStringList SqlEstoquesTipoEntrega();
    // DESMUL of a stock location (empty when none).
    QString DescricaoEstoque(int CODMUL);
    // Cancels the special-order links of one line that are not cancelled yet.
    void CancelaEncomendaItem(const QString& Filial, const QString& Tipo, const QString& Numero,
                              const QString& Item);
    // The same for several lines (NUMITE of each) in one statement; nothing is sent for none.
    void CancelaEncomendasItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                                const QList<int>& Itens);
    // The stored header's SIGNAT (null when there is no header or no version).
    QVariant VersaoArmazenada(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // A separation row of the document (of line Item, or of every line when Item is 0 or less),
    // pending, separated, checked or delivered, sits in a closed load ("F").
    bool PossuiCargaFechada(const QString& Numero, const QString& Tipo, const QString& Filial, int Item);
    // The document has lines neither invoiced ("E") nor cancelled ("C").
    bool PossuiItensEmAberto(const QString& Numero, const QString& Tipo, const QString& Filial);

  private:
    TCustomConnection* conexao_;
};
