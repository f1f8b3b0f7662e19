#pragma once
// "Sugestão de produtos complementares": the suggestion list of the order with a quantity to
// type per product, the stock of the current suggestion per branch on demand, and the filter
// "Sugestão para:" (the whole document or the current line). The rules are TSugestaoProdutos'.

#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <exception>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QSplitter;
class QWidget;
class TSugestaoProdutos;
class TwwDBGrid;

class TfrmSugPro : public TFormulario<QDialog> {
  public:
    explicit TfrmSugPro(TSugestaoProdutos& Sugestao, QWidget* parent = nullptr);
    ~TfrmSugPro() override;

    QGroupBox* rgTipoFiltro;
    QRadioButton* rbTodos;
    QRadioButton* rbItem;
    TwwDBGrid* gdsugpro;
    QPushButton* BtnExcluir;
    QPushButton* btMostraSaldo;
    QSplitter* stSaldo;
    QWidget* pnSaldo;
    TwwDBGrid* gdSaldo;
    QPushButton* btnCancelar;
    QPushButton* btnOK;

    // Shows the list modally; true when it closed with OK. A failure of OK's insertion reaches
    // the caller once the window is closed.
    bool Mostra();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

  private:
    void AplicaFiltro();
    void MostraSaldo();
    void Confirma();
    void TrocaFiltro(int Item);

    TSugestaoProdutos& sugestao_;
    TDataSource dsPro_;
    TDataSource dsSaldo_;
    bool filtroLigado_ = false;
    bool alterando_ = false;
    std::exception_ptr falha_;
};
