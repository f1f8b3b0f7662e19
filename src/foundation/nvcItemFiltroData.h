#pragma once
// One bound of a date filter: a check box that switches the bound on and a date-time picker,
// enabled only while the box is ticked. The picker may be empty (no date).

#include <QDateTime>
#include <QFrame>

class QCheckBox;
class QDateTimeEdit;

class TnvItemFiltroData : public QFrame {
    Q_OBJECT
  public:
    explicit TnvItemFiltroData(QWidget* parent = nullptr);

    bool Checked() const;
    void SetChecked(bool valor);
    // SQL column expression the bound applies to; it comes from the program, never from the user.
    QString Expressao;
    // Picker format and the bound's format in the filter's summary ("DD/MM/YYYY HH:NN:SS" style).
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& formato);
    // A switched-on bound without a date reads "Igual a Nulo" in the summary.
    bool AceitaNulo = true;

    // The picker's date and time; invalid when the picker is empty.
    QDateTime Data() const;
    void SetData(const QDateTime& data); // an invalid value empties the picker
    // The date written with DisplayFormat.
    QString DataFormatada() const;

    QCheckBox* CheckBox() const { return ck_; }
    QDateTimeEdit* Seletor() const { return dt_; }

  Q_SIGNALS:
    // The bound changed; porCheckBox when the check box was switched.
    void Alterado(bool porCheckBox);

  private:
    void Muda(bool porCheckBox);
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void RenomeiaPartes();

    QCheckBox* ck_;
    QDateTimeEdit* dt_;
    QString displayFormat_;
};

// A Delphi-style date-time pattern (DD/MM/YYYY HH:NN:SS, "m" after "h" meaning minutes, quoted
// literals) as a Qt display format.
QString FormatoDataHoraQt(const QString& formato);
