#pragma once
// The documents that reserve a grade item: reserved DAV lines and reserving sale lines, with
// branch, date, document, kind, quantity and customer. Embedded by the product history.

#include "lookups/NVDSALNA.h"
#include "platform/Formulario.h"

#include <QWidget>

class TwwDBGrid;

class TfreOrigemReservas : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TfreOrigemReservas(TCustomConnection* Geral = nullptr, QWidget* parent = nullptr);
    ~TfreOrigemReservas() override;

    TOrigemReservas& Dados() { return dados_; }
    void CarregaReservas(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                         const QString& CodTam);

    TwwDBGrid* gd_Dados;

  private:
    TOrigemReservas dados_;
};
