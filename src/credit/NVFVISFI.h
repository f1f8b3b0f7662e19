#pragma once
// "Lançamentos Financeiros": the financial entries of one business document. Other screens call
// MostraLancamentos on the start-up instance (VisualisaLctosFinanceiros()):
//
//     VisualisaLctosFinanceiros().MostraLancamentos("REC", codfil, sequen, "", "");
//
// It first brings the document's entries up to date on the server (unless a branch lacks its
// change-cheque account while change cheques are in use), then shows every entry with its
// account and counter-account, the balance of each account ("Resultados"), the document's
// observation and a red mark when the server's update of the document was inconsistent.

#include "credit/NVDATUFIN.h"
#include "credit/NVDVISFI.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class TDBEdit;
class TwwDBGrid;

class TfrmVisualisaLctosFinanceiros : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    // Dm and Contas: the data modules (null: the process-wide ones, else ones of its own on
    // the main window's database).
    explicit TfrmVisualisaLctosFinanceiros(TdmVisualisaLctosFinanceiros* Dm = nullptr,
                                           TdmAtualizaFinanc* Contas = nullptr, QWidget* parent = nullptr);
    ~TfrmVisualisaLctosFinanceiros() override;

    TdmVisualisaLctosFinanceiros& Dm() const { return *dm_; }

    // Updates and shows the entries of the document: origin (REC, CCC, CHR, FIN, PTR, COM, DOP,
    // PAG or TEF), branch, internal number, and the instalment and sub-instalment (either may
    // be empty; they narrow only the observation). Returns when the dialog is closed, or at
    // once when the document has no entries or the origin is not one of the nine.
    void MostraLancamentos(const QString& Origem, const QString& CodFil, const QString& Sequen,
                           const QString& NumPar, const QString& SubPar);

    // document and partner
    TDBEdit *edDocume, *edTipo, *edCodInt, *edCodCli, *edNomCli, *edUltNom;
    QLabel *lb_lcto, *lb_incon;
    QTabWidget* pcLancamentos;
    QWidget *tsLancamentos, *tsResultados;
    TwwDBGrid *gdLancamentos, *gdResultados;
    TDBEdit *edEstConta, *edEstContra;
    QTextEdit* reObservacao;
    QLineEdit *ed_de, *ed_para;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

  private:
    void FormClose();
    std::unique_ptr<TdmVisualisaLctosFinanceiros> proprio_;
    std::unique_ptr<TdmAtualizaFinanc> contasProprio_;
    TdmVisualisaLctosFinanceiros* dm_;
    TdmAtualizaFinanc* contas_;
};

extern TfrmVisualisaLctosFinanceiros* frmVisualisaLctosFinanceiros;
// The process-wide dialog, created on first use.
TfrmVisualisaLctosFinanceiros& VisualisaLctosFinanceiros();
