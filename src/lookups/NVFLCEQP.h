#pragma once
// "Busca Equipamento": finds a customer's equipment by customer and type (picked in the type
// tree, with the types below it when "Buscar Componentes" is ticked). An exact equipment key
// returns at once; otherwise the dialog runs and closing it in any way takes the current
// equipment. One instance for the whole run.

#include "lookups/NVDLCEQP.h"
#include "lookups/NVFLookup.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;
class TMapListCombo;
class TfcTreeCombo;
class TwwDBGrid;

class TfrmBusEqui : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmBusEqui(TdmBusEqui* Dm, QWidget* parent = nullptr);
    ~TfrmBusEqui() override;

    // True only with an equipment: found by the key as given, or chosen in the dialog; then
    // CodFil and Sequen hold its key, otherwise they come back empty.
    bool LocalizaEquipamento(QString& CodFil, QString& Sequen);

    TdmBusEqui& Dm() const { return *dm_; }
    void Pesquisar() override;
    void Escolher() override;
    // The type tree, rebuilt from the database.
    void CarregaTiposEquipamento();
    // The customer's name for the boxes' key (the partner search when it names nobody; Botao:
    // the search with no key).
    void EscolheCliente(bool Botao);

    // The partner search's entry (replaceable by tests).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;

    TMapListCombo* cb_filcli;
    QLineEdit *ed_codcli, *ed_nomcli;
    QToolButton* bt_codcli;
    QCheckBox *ck_teq, *ck_filho;
    TfcTreeCombo* cb_equi;
    QPushButton *bt_pesquisar, *bt_ok;
    TwwDBGrid* gd_eqp;
    QTextEdit* mm_observ;

    void done(int r) override;

  protected:
    void AoMostrar() override;

  private:
    void LinhaAtual();
    void PintaTipo();

    TdmBusEqui* dm_;
    QString codfil_, sequen_;
};

extern TfrmBusEqui* frmBusEqui;
TfrmBusEqui& BusEqui();
