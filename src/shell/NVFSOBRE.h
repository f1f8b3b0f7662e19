#pragma once
// The about box: who makes the program, its version and the vendor's web site.

#include "platform/Formulario.h"

#include <QDialog>

class QLabel;

class TfrmSobre : public TFormulario<QDialog> {
  public:
    explicit TfrmSobre(QWidget* parent = nullptr);
    QLabel* lbEmpresa;
    QLabel* lbVersao;
    QLabel* lbSistema;
    QLabel* lbDescricao;
    QLabel* lbSair;
    QLabel* lbAqui;
    QLabel* lbSite;
    void FormShow();
    // The version line: the full version text, or the one built from the version parts.
    static QString TextoVersao();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};
