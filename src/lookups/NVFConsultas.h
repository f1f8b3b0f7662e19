#pragma once
// What the inquiry screens share on screen: the left panel of search conditions beside the
// result (split by the program's splitter), read-only data-aware fields, their buttons, the
// class captions and values, the leaving of a field, and the detaching of the data-aware
// controls before the data they show goes away.

#include <QString>
#include <array>

class QEvent;
class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TDBEdit;
class TDataSource;
class TnvSplitter;

struct TPainelConsulta {
    TnvSplitter* Divisor;   // the condition panel on its left, the result on its right
    QScrollArea* Painel;    // the condition panel
    QVBoxLayout* Condicoes; // where its groups go
};
// The screen's splitter filling it, with the scrollable condition panel as its first control;
// Titulo heads the panel with "Condições de Busca".
TPainelConsulta MontaPainelConsulta(QWidget* Form, const char* Divisor, bool Titulo);

TDBEdit* CampoConsulta(const char* Nome, TDataSource* Fonte, const char* Campo);
QPushButton* BotaoConsulta(const char* Nome, const QString& Texto, const QString& Dica);
// A group "Classes" with the four class captions (filled by the screen) over the product's four
// class fields CLASS1..CLASS4; the controls are named by the prefixes followed by 1..4.
QGroupBox* GrupoClasses(TDataSource* Fonte, const char* PrefixoRotulo, const char* PrefixoCampo,
                        std::array<QLabel*, 4>& Rotulos, std::array<TDBEdit*, 4>& Campos);
// The field is being left by the user (not for a popup or another window).
bool SaidaDoCampo(const QEvent* e);
// Every control of the form sends its keys and focus changes to the form first.
void FiltraEventos(QWidget* Form);
// Detaches the form's grids and data-aware fields from their data.
void DesligaControles(QWidget* Form);
