#pragma once
// "Separação de Mercadorias" / "Conferência de Mercadorias": a warehouse worker picks or checks
// the goods of an invoice, an order or a replenishment order with a barcode scanner, which types
// into the scan field like a keyboard and ends each code with Enter. Opened by name
// ("frmSeparacaoMer") from the two menu actions, which set the caption and the mode. The rules
// live in TSeparacaoMer; this form lays out the controls, forwards keys and draws its state.

#include "fulfilment/NVUSeparacaoMer.h"
#include "platform/EditMask.h"
#include "platform/Formulario.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TDataSource;
class TQuery;
class TRBPopupMenu;
class TfrmSepLeg;
class TwwDBGrid;

// The scan field: upper case as typed (not while a password is typed), Enter and the function
// keys go to the form.
class TCampoEntrada : public QLineEdit {
  public:
    explicit TCampoEntrada(QWidget* parent = nullptr) : QLineEdit(parent) {}
    bool Senha = false;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TfrmSeparacaoMer : public TFormulario<QWidget>, private IVisaoSeparacao {
    Q_OBJECT
  public:
    // dm: the separation's data module (null: the one created at start-up).
    explicit TfrmSeparacaoMer(TdmSeparacaoMer* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmSeparacaoMer() override;

    TSeparacaoMer& Regras() { return *regras_; }
    // Picking (false) or checking (true); called once the screen is created.
    void DefineModo(bool Conferencia);

    // toolbar
    QToolButton *bt_Pedido, *bt_Reposicao, *bt_NF, *bt_imprime, *bt_Recontagem, *bt_Cancela, *tbConferir,
        *bt_Salva, *btFiltrar, *bt_configura, *bt_sepleg;
    // The OK button's menu: "Salva", or "Salva e Imprime" with "Padrão" and the report templates of
    // the report folder's SEPARACAO; the checked item is what OK, F12 and "C" do.
    TRBPopupMenu* PopupMenuPrincipal;
    QAction *MenuItemSalva, *MenuItemSalvaImprime, *MenuItemSalvaImprimePadrao;
    QWidget* tbFiltro;
    // header
    QLabel *lb_LabelCabecalho, *lb_DataCabecalho, *lb_Cliente, *lb_NomeCliente;
    // product panel
    QGroupBox* gb_Mensagem;
    QLabel *lb_DesProduto, *lb_Especificacao, *lb_Divisao, *lb_SubDivisao, *lbLocalizacao, *lbSaldo, *IMGPRO;
    QGroupBox* grbProduto;
    QTreeWidget* lvDetalhes;
    // grids
    QStackedWidget* pnGrades;
    TwwDBGrid *gd_ItemVolumePed, *gd_ItemVolumeNota, *gd_ItemVolumeRep;
    QWidget* nv_Navegador;
    // scan field
    TCampoEntrada* ed_EntradaDado;

    TwwDBGrid* Grade(TDocumentoSeparacao Documento) const;

    // "Con&figurar": the label settings, stored however the dialog is closed.
    void bt_configuraClick();
    // F1 and "Legenda": the colour legend of the mode.
    void MostraLegenda();
    // "Salva": saves without the report from now on.
    void MenuItemSalvaClick();
    // "Padrão" (Modelo blank) or a template of the menu: saves and previews the separation report
    // from now on.
    void MenuItemSalvaImprimePadraoClick(const QString& Modelo);

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // IVisaoSeparacao
    QString TextoEntrada() const override;
    void DefineTextoEntrada(const QString& Texto) override;
    void DefineMascaraEntrada(const QString& Mascara) override;
    void DefineModoSenha(bool Senha) override;
    void FocaEntrada() override;
    void Mostra() override;

    void MontaTela();
    TwwDBGrid* NovaGrade(const char* Nome, TDocumentoSeparacao Documento);
    void MostraColunas(TwwDBGrid* Grade);
    // a key of the screen, pressed in Onde; false when the key is not the screen's
    bool Tecla(int Key, QWidget* Onde);
    // runs a piece of the rules; their own moves of the cursor do not refresh the panel
    void Executa(const std::function<void()>& Trabalho);

    TdmSeparacaoMer* dm_;
    std::unique_ptr<TSeparacaoMer> regras_;
    TEditMask mascara_;
    bool mostrado_ = false;
    bool emAcao_ = false;
    bool mostrando_ = false;
    TfrmSepLeg* legenda_ = nullptr; // kept while the screen lives
    QString modeloRelatorio_;       // the report template chosen in the OK button's menu
    // the report folder of the configuration, when the main window does not hold it
    std::unique_ptr<TQuery> configuracao_;
    std::unique_ptr<TDataSource> fonteConfiguracao_;
};

extern TfrmSeparacaoMer* frmSeparacaoMer;
