#pragma once
// "Vendas Não Efetivadas": records a sale that did not happen: the product (a registered
// reference or a free description), the customer (the consumer-sale customer until another is
// chosen), the quantity, the reason, the business unit and notes, reported by a user who gives
// his login and system password. The lost-sale fields open once a customer and a product (or a
// description) are known.

#include "lookups/NVDVENPE.h"
#include "lookups/NVUVENPE.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TMapListCombo;

// True when the last OK of the register saved.
extern bool VendaPerdidaGravada;

class TfrmVendasPerdidas : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TfrmVendasPerdidas(TdmVendPerd* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmVendasPerdidas() override;

    TdmVendPerd& Dm() const { return *dm_; }
    TVendasPerdidas& Regras() { return *regras_; }

    void FormShow();
    void HabilitaVenda(bool H);
    void SugereConsumidor();
    // Loads the product of a reference; an empty reference runs the grade search first.
    void CarregaProduto(const QString& Referencia);
    void CarregaCliente();
    void RefProCustomDlg();
    void RefProExit();
    void edComplementoExit();
    void CodigoClienteCustomDlg();
    void CodigoClienteExit();
    void edQTDPerdExit();
    void edNomeExit();
    void btOkClick();
    void btDesfazClick();
    // The close query: true when the dialog may close.
    bool FormCloseQuery();

    QGroupBox *GroupProduto, *GroupCliente, *GroupVendas, *GroupAutorizacao;
    QLineEdit *RefPro, *edComplemento, *CodigoCliente, *edNome, *edSenha;
    QPushButton *btRefPro, *btCliente, *btDesfaz, *btOk;
    TDBEdit *DESMAT, *ESPMAT, *NOMDIV, *ITEDIV, *NOMSUB, *ITESUB, *NOMCLI, *ULTNOM, *edQTDPerd;
    TMapListCombo *dbFilCli, *dbMotivo;
    TDBComboBox* DBCODCTR;
    TDBMemo* dbObs;

    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Limpa();
    void AbreVendaSePuder();
    TdmVendPerd* dm_;
    std::unique_ptr<TdmVendPerd> proprio_;
    std::unique_ptr<TVendasPerdidas> regras_;
};
