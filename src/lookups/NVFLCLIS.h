#pragma once
// "Pesquisa lista de presentes": finds gift lists by customer, description, state and
// validity; the seller ticks items of the current list with a quantity each, and OK hands them
// to the order screen as gift-list entries of NVUListasPedido, refusing quantities above what
// the list still has. The filters stay in memory between calls (only the list grid's columns
// go to the ini file); the queries are closed after every call. One instance for the run.

#include "lookups/NVDLCLIS.h"
#include "lookups/NVFLookupSelecao.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TMapListCombo;
class TnvFiltroData;
class TnvSplitter;

class TfrmAchaLis : public TfrmLookupSelecao {
    Q_OBJECT
  public:
    explicit TfrmAchaLis(TdmAchaLis* Dm, QWidget* parent = nullptr);
    ~TfrmAchaLis() override;

    // Shows the dialog; true when it closed with OK, and then Itens holds one entry per chosen
    // item. QtdPadrao is every item's first quantity.
    bool SelecionaItensLista(QStringList& Itens, const QString& QtdPadrao);

    TdmAchaLis& Dm() const { return *dm_; }
    void Pesquisar() override;
    void Escolher() override;
    // The customer of the boxes (Botao: the search with no key).
    void EscolheCliente(bool Botao);
    // The items of the current list, unless the items panel is collapsed.
    void CarregaItens();

    // The partner search's entry (replaceable by tests).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;

    QTabWidget* Fichario;
    QWidget* tsGeral;
    QCheckBox* ckCliente;
    TMapListCombo* cbFilCli;
    QLineEdit *cdCodCli, *edNomCli, *edUltNom, *edListaInicia, *edListaContem;
    QToolButton* btCodCli;
    QRadioButton *rbTodas, *rbAbertas, *rbCanceladas;
    TnvFiltroData* FiltroData;
    QPushButton *btPesquisar, *btOk;
    TwwDBGrid *GridListas, *GridListaItens;
    TnvSplitter* sp_Filtros;    // the filter pages, folded to the left
    TnvSplitter* sp_ListaItens; // the items of the current list, folded down

  protected:
    void AoMostrar() override;
    void AoFechar() override;

  private:
    TdmAchaLis* dm_;
    QStringList* itens_ = nullptr;
    double qtdPadrao_ = 1;
    QString listaAtual_;
};

extern TfrmAchaLis* frmAchaLis;
TfrmAchaLis& AchaLis();
