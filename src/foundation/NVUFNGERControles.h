#pragma once
// General functions for groups of controls: enabling with the system's colour convention,
// numeric key filters, pictures from the shared image lists, empty toolbars, the Close command.
// A control takes part in the painting by a "Tag" property other than 0 and is required when
// its "HelpContext" property is not 0.

#include <QChar>
#include <QColor>
#include <QToolBar>
#include <functional>

class QWidget;
class QLabel;
class QAbstractButton;
class QObject;
class TField;

// The colours of the convention (clInfoBk, clWindow, clBtnFace).
extern const QColor CorObrigatorio;
extern const QColor CorJanela;
extern const QColor CorDesabilitado;
QColor CorControle(const QWidget* w);
// Gives one control a colour of the convention (the colour CorControle reads back).
void PintaControle(QWidget* w, const QColor& cor);

void HabilitaControles(QWidget* container, bool habilita, bool incluiRotulos);
void PintaControles(QWidget* container);
void HabilitaPorTag(QWidget* container, int tag, bool habilita);
// Limits typing in a numeric field to the places its display format allows: a refused digit
// becomes character 7 (the bell), a discarded one character 0.
void FiltraTeclaNumerica(QChar& tecla, QObject* sender);
void FiltraTeclaNumericaFormato(QChar& tecla, const QString& formato, const QString& texto);
void CarregaImagem(QLabel* imagem, int indice, int tamanho);
void CarregaGlifo(QAbstractButton* botao, int indice, int tamanho);
// A toolbar with a close event of its own, fired when it is left without a visible item.
class TTBToolbar : public QToolBar {
  public:
    using QToolBar::QToolBar;
    std::function<void(QObject*)> OnClose;
};
void VerificaBarraVazia(TTBToolbar* barra);
void HabilitaFechar(QWidget* form, bool habilita);
// True when the form is an MDI child; a minimised child is restored first.
bool AtivaFormMDI(QWidget* form);

// The field a data-aware editor shows (editors set it in the property "NVField").
void DefineCampoDoEditor(QObject* editor, TField* campo);
TField* CampoDoEditor(const QObject* editor);
