#pragma once
// The search dialogs of the pharmacy page: "Pesquisa Doenças" and "Pesquisa Remédios". The
// user types the beginning and/or a part of the description, searches (F4) and picks a row
// (double click, O&K, F12 or Enter in the grid).

#include "partners/NVDLCFarmacia.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class TwwDBGrid;
class TDataSource;

class TfrmPesquisaFarmacia : public TFormulario<QDialog> {
  public:
    TfrmPesquisaFarmacia(std::unique_ptr<TdmPesquisaFarmacia> dm, const QString& Titulo,
                         const QString& Coluna, QWidget* parent = nullptr);
    ~TfrmPesquisaFarmacia() override;

    TdmPesquisaFarmacia& dm() { return *dm_; }

    QLineEdit *edInicia, *edContem;
    TwwDBGrid* gd;
    QPushButton *btPesquisar, *btOK;

    void btPesquisarClick();
    void gdDblClick();
    void btOKClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<TdmPesquisaFarmacia> dm_;
    std::unique_ptr<TDataSource> ds_;
};

// "Pesquisa Doenças".
class Tfrmlccid : public TfrmPesquisaFarmacia {
  public:
    explicit Tfrmlccid(TCustomConnection* Db, QWidget* parent = nullptr);
};

// "Pesquisa Remédios".
class Tfrmlcdro : public TfrmPesquisaFarmacia {
  public:
    explicit Tfrmlcdro(TCustomConnection* Db, QWidget* parent = nullptr);
};
