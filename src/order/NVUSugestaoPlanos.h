#pragma once
// The plan suggestions of a user: the plans the DAV print lists besides the order's own, each
// priced for the order on screen. The list lives in the suggestion rows of the order data module
// (qrSug, never written to the database) and, between showings, in section "Sugestao" of the
// per-user ini file. The dialog TfrmSugestao is a thin window over this object.

#include <QString>

class TfrmOrder;
class TDataSet;

// The filter of the rows the DAV print lists: the suggestions other than the order's plan.
QString FiltroSugestoesImpressao(const QString& FILPGT, const QString& CODPGT);

class TSugestaoPlanos {
  public:
    explicit TSugestaoPlanos(TfrmOrder& Pedido);

    // The dialog shows: the stored list (stored rows first, the empty row last), each row priced.
    void FormShow();
    // A plan was picked on the current row: a plan another row holds is refused with a message
    // and the current row goes; otherwise the row takes the plan and its figures.
    void EscolhePlano(const QString& FILPGT, const QString& CODPGT);
    void Insere(); // an empty row at the end
    void Exclui(); // the current row, when there is one
    // Closing (whichever button): rows without a plan go, the list is stored and the rows the
    // print lists are the suggestions other than the order's own plan.
    void Fecha();

    void LeSugestoes();
    void GravaSugestoes();
    TDataSet& Linhas();

  private:
    TfrmOrder& pedido_;
    void Calcula(); // the figures of the current row under the plan qr_Plano stands on
};
