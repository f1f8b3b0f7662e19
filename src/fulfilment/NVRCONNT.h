#pragma once
// The second copy ("2ª VIA") of an invoice on an A4 page ("rpConNot"): the issuer, the recipient,
// the instalments in three columns, the products, the tax summary, the carrier and volumes, the
// fiscal note and the amount in words. A template of the second-copy folder may replace the
// built-in layout and use every data set listed here.

#include "platform/Query.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"

class TDmConsultaNota;

class TfrmReportConNot : public TReportForm {
  public:
    // Alfabetica: the products by name (else by item).
    TfrmReportConNot(TDmConsultaNota* Dm, bool Alfabetica);
    TReport* rpConNot;
    TReportDesigner* dsConNot;

    // The printed lines of a sale, by item or by name.
    static QStringList ComandoItens(bool Alfabetica);

  private:
    std::unique_ptr<TQuery> cliente_, itens_, transportadora_, filial_, servicos_, baseICMS_;
    TVirtualTable cabecalho_, parcelas_;
};
