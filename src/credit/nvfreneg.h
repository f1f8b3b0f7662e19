#pragma once
// "Manutenção de Renegociação": the open instalments of some of a customer's sales replaced by a
// new sale under a renegotiation plan. The user picks the customer and ticks the sales; each
// plan's conditions (entry, number and value of instalments, discount or surcharge, due dates)
// are worked out and can be adjusted within the plan's limits (beyond them with permission 213);
// the new instalments are previewed, saved in one transaction and printed. Opened by name
// ("frmRenegocia").

#include "credit/NVURenegociacao.h"
#include "credit/nvdreneg.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;

class TfrmRenegocia : public TFormulario<QWidget>, public IRenegociacaoTela {
    Q_OBJECT
  public:
    explicit TfrmRenegocia(Tdmrenegocia* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmRenegocia() override;

    Tdmrenegocia& Dm() const { return *dm_; }
    // The plan chosen (null when none).
    TPlanoRenegociacao* Plano();

    void btOkClick();
    void btImprimirClick();
    void btDesfazClick();
    void LimpaTela();

    // The partner search (the look-up dialog unless replaced).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;
    // The print (the report preview unless replaced).
    std::function<void()> Imprime;

    TMapListCombo* edParFil;
    QLineEdit* ComboDlgPar;
    QToolButton* bt_Parceiro;
    QLineEdit *DBNOMPAR, *DBULTNOM;
    QPushButton *btImprimir, *btDesfaz;
    QToolButton* btOk;
    QMenu* PopupMenuPrincipal;
    QAction *MenuItemSalva, *MenuItemSalvaImprime, *MenuPadrao;
    QGroupBox* gb_Condicoes;
    QComboBox* cb_Plano;
    QLineEdit *dbVTAXDES, *DBVLRDES, *DBVLRENT, *DBQTDPAR, *DBVLRPAR, *edTotal;
    TDataFiltro *ed_PriPar, *ed_SegPar;
    TwwDBGrid *grdVendas, *grdRenegociacao, *grdParcelas, *grdItens, *grdAposReneg;
    QTabWidget* pc_Original;
    TMapListCombo *cb_Codser, *cb_Codctr;
    bool SalvaImprime = false;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool AceitaForaDoPlano(const QString& Pergunta) override;
    void Aviso(const QString& Texto) override;
    bool VerificaPermissaoForaPlano();
    void LocalizaCliente(const QString& Filial, const QString& Codigo);
    void AlternaVenda();
    void VendasAlteradas();
    bool CarregaPlanos();
    void PreenchePlanos();
    void EscolhePlano(int Indice);
    void MostraPlano();
    void GeraParcelasRenegociadas();
    void RodapeApos();
    void RodapeRenegociacao();
    void SaidaEditor(QObject* Editor);
    void SaidaData(TDataFiltro* Editor);
    double TotalTela() const;
    void GravaRenegociacao(bool SomenteImprime);
    void ImprimeRenegociacao();
    void SugereSerie();
    void Habilita(bool Condicoes);
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    void AlteraValorApos();

    std::unique_ptr<Tdmrenegocia> proprio_;
    Tdmrenegocia* dm_;
    int plano_ = -1;
    QString filpgt_, codpgt_; // the plan last chosen
    QString modelo_;          // the template chosen under "Salva e Imprime"
    std::vector<double> valoresApos_;
    bool mostrado_ = false, saindo_ = false, montando_ = false;
};
