#pragma once
// The reference search's entry: a code typed on the order screen becomes one checked grade
// item. A code that names the single item of a product without batches returns at once (after
// the price and stock checks); otherwise the cross table of colours by sizes is shown and the
// chosen cell, with its batch and balance when the product is sold by batch, comes back.
// Every query is closed before returning: callers read the out arguments only.

#include "lookups/Nvdlcref.h"

#include <functional>

class TdmLotes;

// The batch and the balance ticked in the batches frame (single choice in each grid).
struct TLoteMarcado {
    QString NumeroLote, FilialFornecedor, CodigoFornecedor, FilialReserva;
};

class TAchaRef {
  public:
    explicit TAchaRef(TdmAchaRef& Dm) : dm_(Dm) {}

    // 1 when a grade item was chosen and accepted; any other value: no choice.
    int LocalizaReferencia(QString& RefPro, QString& NomeImagem, QString& NumeroLote,
                           QString& FilialFornecedorLote, QString& CodigoFornecedorLote,
                           QString& FilialReserva, double Quantidade, const QString& FilialEstoque,
                           const QString& FilPre, int CodPre, const QString& FilPgt, const QString& CodPgt,
                           bool IgnoraValidacoes, bool AvisaNaoEncontrado);

    // Shows the cross table modally; 1 when it closed with OK on a grade item. Installed by the
    // dialog; the rule's data are open and the product known when it runs.
    std::function<int()> MostraDialogo;
    // The batches frame whose ticks give the batch and the reserve branch (null: none).
    TdmLotes* Lotes = nullptr;

    // The product of the running (or last) call.
    const QString& FilMat() const { return filmat_; }
    const QString& CodMat() const { return codmat_; }
    bool UsaLote() const { return usaLote_; }

    // A cell of the cross table: the colour of its row and the size in the column's name
    // ("T_" and the size code). False for the colour column or a name without a number.
    static bool TamanhoDaColuna(const QString& Coluna, int& CodTam);
    // Locates the grade item of the cell; true when there is one (a filled or unpriced cell).
    bool EscolheCelula(int CodCor, const QString& Coluna);
    bool CelulaEscolhida() const { return celula_; }

    // The first ticked batch and balance of the frame.
    static TLoteMarcado LeMarcas(TdmLotes& Lotes);
    // Single choice: unticks every row of the data set, then gives the current row Valor.
    static void Marca(TDataSet& Ds, bool Valor);

  private:
    TdmAchaRef& dm_;
    QString filmat_, codmat_;
    bool usaLote_ = false, celula_ = false;
};
