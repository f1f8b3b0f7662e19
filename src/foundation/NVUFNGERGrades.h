#pragma once
// General functions for the grids and splitters of a form: each grid keeps its column layout per
// user in the per-user ini file, a layout is reloaded without losing what the screen's code set
// on its fields, column lines are added and removed at run time, and the splitters get their
// minimum size.

#include <QString>
#include <functional>

class QWidget;
class TwwDBGrid;

using TAoMoverColuna = std::function<void(TwwDBGrid*, int de, int para)>;
using TAoMudarLargura = std::function<void(TwwDBGrid*, int coluna)>;

// Binds every grid of the form that lets the user resize columns, and whose Tag does not begin
// with the digit 1, to the section "_" + form name + grid name + Apelido of the per-user ini
// file, hands it the two events and loads its layout (a damaged section leaves the designed one).
void ConfigSalvaGrid(QWidget* Form, const QString& Apelido, TAoMoverColuna AoMoverColuna,
                     TAoMudarLargura AoMudarLargura);
// Saves (when asked) and reloads the grid's layout from its section; the visibility, read-only
// state and labels of the fields and the read-only flags and titles of the columns that the
// screen's code set survive the reload.
void AtualizaLayoutGrade(TwwDBGrid* Grade, bool Salvar);
// Adds the column line at Posicao (-1 appends) unless some line already holds the text Campo.
void IncluiColunaGrade(TwwDBGrid* Grade, const QString& Campo, const QString& Linha, int Posicao);
// Removes the column line of the field Campo.
void RemoveColunaGrade(TwwDBGrid* Grade, const QString& Campo);
// Every splitter of the form: no snapping, and Tamanho pixels as the least size of its panes.
void SetaTamanhoSplitter(QWidget* Form, int Tamanho);
