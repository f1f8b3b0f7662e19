#pragma once
// The start-up splash: the program's logo with its module name, version and the maker's notice,
// shown while the start-up creates the program's forms and data modules.

#include "platform/Formulario.h"

#include <QWidget>

class QLabel;

class TfrmEspera : public TFormulario<QWidget> {
  public:
    explicit TfrmEspera(QWidget* parent = nullptr);
    ~TfrmEspera() override;
    QLabel* imgLogo;
    QLabel* imgLogo2;
    QLabel* lb_Titulo;
    QLabel* lb_Versao;
    QLabel* lb_Aviso;
    // The version line: the full version text, or one assembled from the version pieces when
    // that text is empty.
    static QString TextoVersao(const QString& VersaoCompleta);
    // The maker's notice, with the current year in two digits.
    static QString TextoAviso();
};

extern TfrmEspera* frmEspera;
