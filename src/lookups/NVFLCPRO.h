#pragma once
// "Pesquisa produtos": the product search dialog, one instance for the whole run. A complete
// product key returns at once; otherwise the dialog runs and OK hands back the chosen product's
// branch and code (the result is closed when the dialog closes: callers use the key only). The
// filters stay in the controls from one call to the next; only the grid layout is kept in the
// per-user ini file.

#include "lookups/NVDLCPRO.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVULCPRO.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TMapListCombo;
class TwwDBGrid;

class TfrmAchaPro : public TfrmLookup, public TControlesProduto {
    Q_OBJECT
  public:
    explicit TfrmAchaPro(TdmAchaPro* Dm, QWidget* parent = nullptr);
    ~TfrmAchaPro() override;

    bool LocalizaProduto(QString& FilMat, QString& CodMat, bool ExcetoTipo1 = false, bool SoTipo1 = false);
    bool ExisteProduto(const QString& FilMat, const QString& CodMat);

    TAchaProduto& Regras() { return regras_; }
    TdmAchaPro& Dm() const { return *dm_; }
    TFiltrosProduto Filtros() const;

    void Pesquisar() override;
    void Escolher() override;
    void MostraSaldo();
    void EscolheProdutor(bool Botao);
    void EscolheFornecedor(bool Botao);
    void EscolheClassificacao(bool Botao);

    QTabWidget* pc_Filtros;
    QGroupBox *grbREFBAS, *grbNomeProd, *gb_Esp, *grbMarca, *rgAtivos, *grbOutrosFiltros, *gb_Ref,
        *gb_DescricaoGrade, *gb_Fonetica, *gb_Grade, *gb_For;
    QCheckBox *ckREFBAS, *Ck_estPos, *CheckBoxRef, *ckREFEAN, *ckGrafia, *chkIgnorarConcatenacao,
        *ckFornecedor;
    std::array<QRadioButton*, 3> rbAtivos; // "Todos", "Ativos ", "Desativados"
    QLineEdit *edREFBAS, *edProdutoInicia, *edProdutoCom, *ed_EspIni, *ed_EspCon, *edMarIni, *edMarCon,
        *edReferencia, *edREFEAN, *ed_DesGraIni, *ed_DesGraCon, *edFonetica, *edDivisao, *edSubdivisao,
        *edCodFor;
    TMapListCombo* edFilFor;
    QLabel *DBNOMCLI, *DBULTNOM;
    QPushButton *btPesquisar, *btOK;
    QToolButton* bt_MostraSaldo;
    TwwDBGrid *GridProdutos, *gd_Saldo;
    QWidget* pn_Saldo;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Dialogo();
    void AlternaFiltrosReferencia(QCheckBox* Caixa);
    void Liga(QCheckBox* Caixa, QWidget* Controle, bool Obrigatorio);
    void LinhaAtual();
    void MostraSaldoAtual();
    QString Apelido() const;

    TdmAchaPro* dm_;
    TAchaProduto regras_;
    bool mostraConcatenacao_ = false;
};

extern TfrmAchaPro* frmAchaPro;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaPro& AchaPro();
