#pragma once
// "Cadastro de Receitas": a small register that appends one prescription at a time. It opens
// empty; Novo (F10) starts a new prescription with the branch, the number (generated "RCE" +
// sequence when the look-up asked so, otherwise the order screen's) and the buyer of the open
// document; OK (F12) checks and writes it; Desfaz (Esc) drops it. Number and RG take digits
// only (anything else beeps). Opened by name "frmcadrct" and by the order items.

#include "lookups/NVDCDRCT.h"
#include "platform/Formulario.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TMapListCombo;

class TfrmCadRct : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TfrmCadRct(TdmCadRct* Dm, QWidget* parent = nullptr);

    // The look-up of a prescription by number (see TLocalizaReceita), with the chooser.
    bool LocalizaReceita(bool Tipo, const QString& NumRct, QString& CodFil, QString& Sequen, QString& NomPac);

    void Novo();
    void Desfaz();
    // True when the prescription was written.
    bool Ok();
    void HabilitaCampos(bool H);
    // The fields that are missing, one line each.
    QString ValidaReceita() const;

    bool FNovaReceita = false;
    QString FNumeroReceita; // NUMRCT of the prescription saved last
    TDadosReceitaPedido Pedido;

    TMapListCombo* cb_codfil;
    QLineEdit *ed_numrct, *ed_nompac, *ed_rg_pac;
    QDateEdit* cb_datrct;
    QPushButton *bt_novo, *bt_desfaz, *bt_ok;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    TReceita Receita() const;
    TdmCadRct* dm_;
    bool editando_ = false;
};
