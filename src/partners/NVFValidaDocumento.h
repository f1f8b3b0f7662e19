#pragma once
// "Validação de Documento": before a new partner, the user types the customer's document; a
// valid document that already belongs to a partner names that partner, so that it is opened
// instead of registered again.

#include "platform/Formulario.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMapListCombo;
class TdmValidaDocumento;

class TfrmValidaDocumento : public TFormulario<QDialog> {
  public:
    explicit TfrmValidaDocumento(TdmValidaDocumento* dm, QWidget* parent = nullptr);

    // Shows the dialog; on OK the partner found (empty when none) and the typed document, on
    // cancel an empty document.
    void ValidaDocumento(QString& FilCli, QString& CodCli, QString& DocumentoDigitado);
    // The country chosen in the last showing ("1058" Brazil).
    QString PaisOrigem() const;
    void DefineDados(TdmValidaDocumento* dm) { dm_ = dm; }

    TMapListCombo* cb_PaisOrigem;
    QLineEdit* edNUMDOC;
    QPushButton* bt_ConsultaDocumento;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;

    void FormShow();
    void cb_PaisOrigemChange();
    void bt_OkClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    TdmValidaDocumento* dm_;
    QString filcli_, codcli_, documento_;
};

// The process-wide dialog, made on first use over the given data.
TfrmValidaDocumento& FormValidaDocumento(TdmValidaDocumento* dm);
