#pragma once
// "Simulação de Recebimento em Datas Futuras": how much a customer owes if he pays on a given
// date. The customer's open instalments (neither cheque nor card) are listed with their value on
// the date; the user ticks the ones to be paid (overdue ones come ticked) and reads two totals:
// their face value and their value on the date. "Financeiro" shows an instalment's entries.
// Opened by name ("frmsimularec").

#include "credit/NVDSIMREC.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;

class TFrmSimulaRec : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TFrmSimulaRec(TdmSimulaRec* Dm = nullptr, QWidget* parent = nullptr);
    ~TFrmSimulaRec() override;

    TdmSimulaRec& Dm() const { return *dm_; }

    void bt_PesquisarClick();
    void bt_CancelarClick();
    void ed_DataChange();
    void btnFinanceiroClick();
    // Recomputes the two totals of the ticked instalments.
    void CalculaTotais();

    // The partner search (the look-up dialog unless replaced).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;

    TMapListCombo* cb_Filial;
    QLineEdit* cb_Parceiro;
    QToolButton* bt_Parceiro;
    QLineEdit* ed_Parceiro;
    QPushButton *bt_Pesquisar, *bt_Cancelar;
    QWidget* pn_Direita;
    TwwDBGrid* gd_Parcelas;
    QToolButton *bt_InvRec, *bt_MarcarTodos, *bt_DesmarcarTodos;
    QPushButton* btnFinanceiro;
    TDataFiltro* ed_Data;
    QTreeWidget* lv_Totais;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void HabilitaPesquisa(bool Pesquisa);
    void SelecionaCliente(const QString& Filial, const QString& Codigo);
    void Marca(TdmSimulaRec::TMarca Como);
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    void AjustaPainel();
    QScrollArea* painel_ = nullptr;
    std::unique_ptr<TdmSimulaRec> proprio_;
    TdmSimulaRec* dm_;
    bool mostrado_ = false, saindo_ = false, pesquisando_ = false;
};
