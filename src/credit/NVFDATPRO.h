#pragma once
// "Data Promessa": the date on which the customer promises to pay an open instalment of a sale.
// OK writes it on the partner's open collection calls (opening one for the collection manager
// when there is none) and puts the instalment on a call, in one transaction.

#include "credit/nvddatpro.h"
#include "platform/Formulario.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;

// A date typed as DD/MM/AAAA, every digit taken as typed: a day that its month has not (31/02)
// stays in the box for the OK to refuse, instead of the keys of the month being dropped.
class TCaixaData : public QLineEdit {
  public:
    explicit TCaixaData(QWidget* parent = nullptr);
    // The date typed; invalid when the box is blank, incomplete or names no day of the calendar.
    QDate Data() const;
    void DefineData(const QDate& Data);
    // Nothing typed.
    bool Vazia() const;
};

class TFrmDatPro : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    // Dm: the data module (null: the process-wide one, else one of its own on the main window's
    // database).
    explicit TFrmDatPro(TdmDataPromessa* Dm = nullptr, QWidget* parent = nullptr);
    ~TFrmDatPro() override;

    TdmDataPromessa& Dm() const { return *dm_; }

    // Shows the sale's instalment (branch and internal number of the sale; the instalment and
    // sub-instalment texts, of which the first two characters count) and asks for the date;
    // true when a promise was written.
    bool AbrePromessa(const QString& CodFil, const QString& Sequen, const QString& Parcela,
                      const QString& SubParcela);
    void bt_OkClick();
    void btcancelarClick();

    QLabel *lb_Codfil, *lb_Identificacao, *lb_Parcela, *lb_DatVen, *lb_VLRPAR;
    TCaixaData* dt_datapromessa;
    QPushButton *btcancelar, *bt_Ok;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void EditaData();

    std::unique_ptr<TdmDataPromessa> proprio_;
    TdmDataPromessa* dm_;
    QString codFil_, sequen_, subPar_;
    int numPar_ = 0;
    bool gravada_ = false;
};

extern TFrmDatPro* FrmDatPro;
// The process-wide dialog, created on first use.
TFrmDatPro& DatPro();
