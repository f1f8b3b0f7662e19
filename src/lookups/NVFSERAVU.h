#pragma once
// "Venda de Serviços Adicionais Avulsos": an additional service sold on its own, without a DAV
// or a sale, identified by its stand-alone code: the customer, a kind sold stand-alone with its
// validity, the value within the kind's limits, IOF, serial number and notes; saved, and its
// payment slip printed. Browsing (the code field open) → a new service or an opened one →
// editing → save, save and print, or undo → browsing.

#include "lookups/NVDSERAVU.h"
#include "lookups/NVUSERAVU.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDBDateEdit;
class TDBEdit;
class TMapListCombo;
class TRBPopupMenu;

class TfrmSERAVU : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TfrmSERAVU(TdmSERAVU* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmSERAVU() override;

    TdmSERAVU& Dm() const { return *dm_; }
    TServicoAvulso& Regras() { return *regras_; }

    // ---- the steps of the screen ----
    void FormCreate();
    void HabilitaBotoes(bool H);
    void HabilitaEdicao(bool H);
    void HabilitaCliente(bool H);
    // Opens the service of the typed code (leaving the code field, or Enter in it).
    void ed_CodigoAvulsoExit();
    void bt_BuscaClick();
    void bt_NovoClick();
    void bt_DesfazClick();
    // "O&K" and "&Salva"; true when the service was written.
    bool bt_OKClick();
    // "Salva e &Imprime": save, reopen and preview the payment slip.
    void mi_ImprimirBoletoClick();
    void cb_CodCliExit();
    void cb_CodCliCustomDlg();
    void lb_CODSADChange();
    void db_VALSADExit();
    // The template path of the slip: the chosen template, else the menu's folder.
    QString CaminhoBoleto() const;

    QLineEdit* ed_CodigoAvulso;
    QLabel* img_FLGEST;
    QPushButton *bt_Busca, *bt_Novo, *bt_Desfaz;
    QToolButton* bt_OK;
    TRBPopupMenu* pp_Imprimir;
    QAction *mi_Salva, *mi_ImprimirBoleto;
    QGroupBox *gb_Cliente, *pn_Dados;
    TMapListCombo* cb_FilCli;
    QLineEdit* cb_CodCli;
    QPushButton* bt_Cliente;
    TDBEdit *db_NOMCLI, *db_ULTNOM, *db_VALSADORI, *db_VALSAD, *db_VALIDADE, *db_NUMSER, *db_PERIOF,
        *db_VLRIOF;
    TDBDateEdit *db_DATINI, *db_DATFIM;
    TMapListCombo* lb_CODSAD;
    QPlainTextEdit* db_OBSERV;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MostraEstado(int Imagem);
    void HabilitaTipos(bool H);
    void CarregaListaTipos();
    void MostraTipoSemEvento();
    void MostraObservacao();
    void GravaObservacao();
    void AposCliente(TServicoAvulso::TCliente Resultado);
    void Navegacao();
    TdmSERAVU* dm_;
    std::unique_ptr<TdmSERAVU> proprio_;
    std::unique_ptr<TServicoAvulso> regras_;
    bool saidaCodigo_ = true; // the code field's exit event is attached
    bool mudandoTipo_ = false;
    bool fechando_ = false;
};
