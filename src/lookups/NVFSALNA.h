#pragma once
// "Pendente por Natureza": a grade item's quantity in transit and, per branch and sales nature,
// what is still held for future deliveries in each stock location. Embedded by the stock
// balance screen and the product history.

#include "lookups/NVDSALNA.h"
#include "platform/Formulario.h"

#include <QWidget>

class QGroupBox;
class TDBEdit;
class TwwDBGrid;

class TfreSaldoNatureza : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TfreSaldoNatureza(TCustomConnection* Geral = nullptr, QWidget* parent = nullptr);
    ~TfreSaldoNatureza() override;

    TSaldoNatureza& Dados() { return dados_; }
    // The host closes the three queries (Fecha) before calling it.
    void CarregaSaldos(const QString& RefPro);
    void TitulosColunas();
    void Fecha() { dados_.Fecha(); }

    QGroupBox* GroupBox1;
    TDBEdit* wwDBEdit4;
    TwwDBGrid* gd_Saldos;

  private:
    TSaldoNatureza dados_;
};
