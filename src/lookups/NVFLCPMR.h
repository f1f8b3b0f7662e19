#pragma once
// "Pesquisa de itens pela referência do fornecedor": the grade items that carry one supplier
// reference. Single mode (the default): Enter, F12 or a double click ticks the current item
// and closes; there is no cancel. Multiple mode: items are ticked in the first column and OK
// needs more ticks than unticks; Esc closes.

#include "lookups/NVDLCPMR.h"
#include "platform/Formulario.h"

#include <QDialog>

class QPushButton;
class TwwDBGrid;

class TFrmBuscaProdRef : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmBuscaProdRef(TdmBuscaProdRef* Dm, QWidget* parent = nullptr);

    // Single mode: the items of the supplier's reference; true with the chosen item's
    // reference in RefPro (an empty list shows nothing and gives false).
    bool EscolheItem(const QString& FilFor, const QString& CodFor, const QString& RefFor, QString& RefPro);

    bool Multiplo = false;
    // OK: closes when the choice is complete, otherwise "Selecione o produto a ser considerado."
    void Confirma();
    // Ticks or unticks the current item (counted in multiple mode).
    void Marca(bool Valor);

    TdmBuscaProdRef& Dm() const { return *dm_; }
    TwwDBGrid* gd_Produtos;
    QPushButton *btCancelar, *btOK;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

  private:
    void Modo();
    TdmBuscaProdRef* dm_;
    int marcados_ = 0, desmarcados_ = 0;
};
