#pragma once
// "Etiquetas de Produtos": the filter panel on four pages, the search over the chosen label
// source and the label list it fills; the panel stays locked while a list is open, until
// "&Cancelar" (or Esc).

#include "fulfilment/NVDETQPR.h"

#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TDataSource;
class TMapListCombo;
class TwwDBGrid;

class TfrmEtiquetasProd : public QWidget {
    Q_OBJECT
  public:
    // Db: the connection the screen's own label list runs on (null: the main database).
    explicit TfrmEtiquetasProd(TCustomConnection* Db = nullptr, QWidget* parent = nullptr);
    ~TfrmEtiquetasProd() override;

    TdmEtiquetasProd& Dm() { return dm_; }

    // Adapts the panel to the chosen source (0 to 6).
    void ConfiguraSelecao(int Selecao);
    // True locks the panel after a search; false unlocks it for the current source.
    void DesativaPesquisa(bool Ativa);
    void btPesquisaClick();
    void btCancelaClick();

    QTabWidget* nb_Filtros;
    QButtonGroup* rbSelecao;
    QGroupBox *gbSelecao, *gbQuantidade, *gbPeriodo, *gbNotaEmitida, *gbNotaCompra, *gbDav, *gbProduto;
    QRadioButton *rbQTDcomprada, *rbQTDestoque, *rbQTDinformada, *rbQTDmenorvalor;
    QCheckBox *chkFilial, *ck_QuantidadeMaiorQueZero, *chkHoras;
    TMapListCombo* edFilial;
    QSpinBox* QtdInformada;
    QDateEdit *DateDe, *DateAte;
    QLineEdit *HoraDe, *HoraAte;
    TMapListCombo *luTabelaPreco, *luTabelaSegundoPreco, *cb_Ordena, *cbReferencia;
    // page "Produtos"
    QCheckBox *ch_CodPro, *CheckBoxDepto, *CheckBoxMarca, *ckREFBAS;
    TMapListCombo *cb_FilPro, *ComboDepto, *edMarcaFil;
    QLineEdit *cd_CodPro, *ComboDlgMarca, *edREFBAS;
    std::array<QCheckBox*, 4> CheckBoxClasse{};
    std::array<TMapListCombo*, 4> ComboClasse{};
    QLineEdit *edMarIni, *edMarCon, *edProdutoInicia, *edProdutoContem, *edEspecificacaoInicia,
        *edEspecificacaoContem;
    // page "Promoção"
    QCheckBox *ChkFilPromo, *ck_PromoSemFilial, *chkValidadeFinal;
    TMapListCombo* DBFilialPromo;
    QDateEdit *ValidadeDesde, *ValidadeAte;
    QRadioButton *rbSomenteValidade, *rbExcetoValidade;
    // page "Outros Filtros"
    TMapListCombo *ed_CodFil, *cb_Nature, *cbGridFormato, *ed_com_CodFil, *ed_com_filfor, *cbFilOrc;
    QLineEdit *ed_CodSer, *ed_NumEcf, *ed_NumNot, *ed_com_CodSer, *ed_com_SubSer, *ed_com_NumNot,
        *DB_com_codfor, *DBNUMORC;
    QCheckBox *ch_Natureza, *ckFormato;
    QPushButton *btPesquisa, *btCancela;
    TwwDBGrid* gdEtiquetas;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TFiltrosEtiqueta LeFiltros() const;
    void PreencheOrdenacao(int Selecao);
    int Selecao() const;
    QList<QWidget*> Travados() const;

    TdmEtiquetasProd dm_;
    std::unique_ptr<TDataSource> fonte_;
    std::vector<TdmEtiquetasProd::TTabelaPreco> tabelas_;
};
