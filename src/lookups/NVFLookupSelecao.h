#pragma once
// A look-up whose result rows are ticked (field VIRTUAL "T"/"F") with a quantity each, kept in
// the result's cache: Space on the grid toggles the current row, Enter and a double click tick
// it and run OK, the three buttons invert, tick or untick every row and return to the current
// one; the tick and the quantity are the only fields typed, and a quantity edited to zero or
// below undoes the row's edit. Ticked rows show their quantity cell clInfoBk, every other cell
// clBtnFace, all text black.

#include "lookups/NVFLookup.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;
class TDataSet;

class TfrmLookupSelecao : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmLookupSelecao(QWidget* parent = nullptr);

    // Toggles the current row; Como 0 inverts, 1 ticks, 2 unticks every row.
    void AlternaLinha();
    void MarcaLinhas(int Como);

    // Whether Enter on the grid ticks the current row before OK (a double click always does).
    bool EnterMarca = true;

    QToolButton *bt_InvSelecao, *bt_MarcaTodos, *bt_DesmarcaTodos;

  protected:
    // The grid and its data set, with the quantity field's name; the buttons go beside it.
    void DefineGradeSelecao(TwwDBGrid* Grade, TDataSet* Dados, const QString& CampoQuantidade);
    // After each opening of the data set (its fields are new).
    void PreparaSelecao();
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MarcaAtual();
    TwwDBGrid* grade_ = nullptr;
    TDataSet* dados_ = nullptr;
    QString quantidade_;
};

// The row of the buttons "&Pesquisar" and "   O&K" of the list searches, right-aligned.
QHBoxLayout* BotoesPesquisaOk(QPushButton*& Pesquisar, const char* NomePesquisar, QPushButton*& Ok,
                              const char* NomeOk);
