#pragma once
// "Localização de " + the configured name of the classification: finds a product
// classification by description or external code. A branch and code that name one return true
// at once; otherwise the dialog runs and its choice (empty when none) comes back through the
// arguments with the result false. The list is closed when the dialog is left.

#include "lookups/NVDLCCLA.h"
#include "lookups/NVFLookup.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class TwwDBGrid;

class Tfrmlccla : public TfrmLookup {
    Q_OBJECT
  public:
    explicit Tfrmlccla(Tdmlccla* Dm, QWidget* parent = nullptr);
    ~Tfrmlccla() override;

    bool LocalizaClasse(QString& Filial, QString& Sequencia);

    void Pesquisar() override;
    void Escolher() override;

    QLineEdit *ed_descla, *ed_codext;
    QPushButton *btPesquisar, *btOK;
    TwwDBGrid* gd_cla;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool TeclaPropria(QKeyEvent* e) override;

  private:
    void AtualizaEscolha();
    // The result's branch column shows the branch as the branch combo does ("001 (NAME)").
    void MostraFiliais();
    Tdmlccla* dm_;
    QString filial_, sequencia_;
    QHash<QString, QString> filiais_; // branch code -> combo text, read on the first search
};

extern Tfrmlccla* frmlccla;
// The process-wide dialog, created (with its data module, on Db or the shared connection) on
// first use.
Tfrmlccla& AchaClasse(TCustomConnection* Db = nullptr);
