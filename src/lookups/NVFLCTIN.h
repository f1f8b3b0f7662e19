#pragma once
// "Pesquisa Tintas": the seller ticks ready-made paints with a quantity each, priced in the
// document's price table; OK hands them to the order screen as two lists (the tint product's
// reference, and the paint's entry of NVUListasPedido). The filters stay in memory from one
// call to the next; the result is closed after every call. One instance for the whole run.

#include "foundation/NVUEnumeradores.h"
#include "lookups/NVDLCTIN.h"
#include "lookups/NVFLookupSelecao.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMapListCombo;

class TfrmAchaTinta : public TfrmLookupSelecao {
    Q_OBJECT
  public:
    explicit TfrmAchaTinta(TdmAchaTinta* Dm, QWidget* parent = nullptr);
    ~TfrmAchaTinta() override;

    // Shows the dialog; on OK Itens and Quantidades hold one entry per chosen paint, Sistema
    // the tinting system of the chosen paints, and the answer is true. Otherwise false, with
    // Sistema as it was.
    bool SelecionaTintas(QStringList& Itens, QStringList& Quantidades, TEnumTintometrico& Sistema,
                         const QString& QtdPadrao, const QString& FilPre, const QString& CodPre);

    TdmAchaTinta& Dm() const { return *dm_; }
    void Pesquisar() override;
    void Escolher() override;

    // The filter pairs in screen order (formula, group, colour name, colour description, base,
    // packing, product name, its ESPMAT text).
    std::array<QLineEdit*, TFiltrosTinta::Pares> ed_Inicia, ed_Contem;
    QLineEdit *ed_ProdutoInicia, *ed_ProdutoContem;
    QComboBox* cb_Ordem;
    QCheckBox* ck_SistemaTintometrico;
    TMapListCombo* cb_SistemaTintometrico;
    QTabWidget* Fichario;
    QWidget *ts_Geral, *ts_OutrosFiltros;
    QPushButton *btPesquisar, *btOK;
    TwwDBGrid* gdTinta;

  protected:
    void AoMostrar() override;
    void AoFechar() override;

  private:
    TFiltrosTinta Filtros() const;
    TdmAchaTinta* dm_;
    QStringList* itens_ = nullptr;
    QStringList* quantidades_ = nullptr;
    TEnumTintometrico sistema_ = TEnumTintometrico::Nenhum;
    QString qtdPadrao_, filPre_, codPre_, refProTinta_;
};

extern TfrmAchaTinta* frmAchaTinta;
TfrmAchaTinta& AchaTinta();
