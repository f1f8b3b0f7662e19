#pragma once
// "Etiquetas de Produtos": the filter panel on four pages, the search over the chosen label
// source and the label list it fills; the panel stays locked while a list is open, until
// "&Cancelar" (or Esc). The list is edited in place (references typed or searched, numbers of
// labels, replicated to all or to the ticked rows) and printed through its layout, in preview
// (F8) or directly (ImprimeEtiquetas, the labels of one reference without showing the screen).

#include "fulfilment/NVDETQPR.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDBCheckBox;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TDataSource;
class TMapListCombo;
class TwwDBGrid;

// The active label layouts of TD_ETI (description and code), with the built-in layout "0" when
// TD_ETI does not list it; nothing chosen.
void CarregaFormatosEtiqueta(TMapListCombo& Combo);

class TfrmEtiquetasProd : public TFormulario<QWidget> {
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

    // The look-ups of the key boxes: Botao (the box's search button) opens the search with an
    // empty key; otherwise the typed code, right-aligned, is looked up in the box's branch and the
    // search opens only when it names none. The name or description follows the key.
    void CarregaProdutor(bool Botao);
    void CarregaProduto(bool Botao);
    // The supplier: a code naming one is taken at once, otherwise the partner search chooses it;
    // the boxes end blank when none is chosen.
    void CarregaFornecedor(bool Botao);
    // The DAV search: the chosen DAV's branch and number go into the DAV boxes.
    void PesquisaDav();

    // The print: with Previa the layout chosen is checked and the report previewed; otherwise
    // it prints directly on the label printer.
    void btImprimeClick(bool Previa = true);
    // Prints Quantidade labels of a grade reference, basic reference or barcode with the
    // layout of code Formato, directly and without showing the screen (which must not be one
    // opened from the menu). A code that is not an active layout prints nothing and says so.
    void ImprimeEtiquetas(const QString& RefPro, const QString& Formato, int Quantidade);
    // Completes the current row of the list from its reference (typed or set by code); an
    // unknown reference opens the grade search with it.
    void DBREFPROExit();
    // The grade search of the current row.
    void PesquisaGrade();
    void btnApagaRegistroClick();
    // Replicates the current row's number of labels to every row (Todos) or to the ticked ones.
    void ReplicaQuantidade(bool Todos);
    // The printer of the direct prints (blank: the system's default one).
    std::function<QString()> ImpressoraEtiquetas;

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
    QLineEdit *cd_CodPro, *ComboDlgMarca, *edREFBAS, *ed_DesPro;
    QLabel *DBNOMMAR, *DBNOMFOR;
    QPushButton *btCodPro, *btMarca, *btFornecedor, *btNumOrc;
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
    QPushButton *btPesquisa, *btCancela, *btImprime;
    TMapListCombo* cbFormato;
    QWidget* ToolBar3;
    QToolButton *btnApagaRegistro, *bt_Replicar;
    QMenu* pm_Replicar;
    QAction *mi_ReplicarParaTodos, *mi_ReplicarParaMarcados;
    TDBCheckBox* chkReplicar;
    TwwDBGrid* gdEtiquetas;
    // The detail panel below the list (btZoom): description, "Especificação", unit and division
    // names of the row under the cursor, which the grid then leaves out.
    QToolButton* btZoom;
    QWidget* pnlZoom;
    QTreeWidget* lvProduto;
    void btZoomClick();
    // The row under the cursor in the detail panel, while it is shown.
    void DBGridItensChanged();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The screen's keys (F4, F8, Esc) reach it first from whichever of its controls has the
    // focus, the list and its cell editors included.
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    TFiltrosEtiqueta LeFiltros() const;
    void PreencheOrdenacao(int Selecao);
    int Selecao() const;
    QList<QWidget*> Travados() const;
    void HabilitaLista(bool Habilita);
    // The look-up of a key box (branch and code); false while another look-up is open.
    bool CarregaChave(bool Botao, TMapListCombo* Filial, QLineEdit* Codigo, QString (*Chave)(const QString&),
                      const std::function<bool(QString&, QString&)>& Localiza);
    // btZoom and the detail panel, hidden.
    void MontaDetalhe();

    TdmEtiquetasProd dm_;
    std::unique_ptr<TDataSource> fonte_;
    std::vector<TdmEtiquetasProd::TTabelaPreco> tabelas_;
    bool procurando_ = false; // a look-up is open: leaving its box again looks nothing up
    std::unique_ptr<TDataSource> fonteDetalhe_;
    QStringList colunasDetalhe_; // the grid's column lines before the panel took their place
};
