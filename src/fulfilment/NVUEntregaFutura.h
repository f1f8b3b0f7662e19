#pragma once
// Rules of the future-delivery fulfilment, as plain functions: the quantities of a sold item as
// the user releases quantity or changes its delivery type, the sale-multiple check, the checks
// of a row before the write, the numbers of a split written in the columns' formats, and the
// marking and replicating of the listed rows.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDataSet;
class TField;

// ---- quantities of one sold item ----

struct TQuantidadesEntrega {
    double QtdMov = 0;   // sold
    double QtdJaEnt = 0; // already delivered
    double QtdSep = 0;   // already separated
    double Entregar = 0; // released now (negative: none)
    QString TipEnt;      // delivery type chosen ("5": stays a future delivery)
};

struct TQuantidadesCalculadas {
    double Entregar = 0;
    double QtdFut = 0;            // still held for the future
    double QtdPen = 0;            // released, not delivered
    bool CancelaOriginal = false; // nothing of the existing item remains
};

// An item that stays "5" releases Entregar (pending = Entregar, future = the rest not delivered);
// an item changing type moves Entregar to the new type while the separated quantity stays
// pending on it.
TQuantidadesCalculadas RecalculaQuantidades(const TQuantidadesEntrega& Q);

// Whether Entregar fits the grade's sale multiple (compared in hundredths); a multiple below
// 0.005 counts as none. Entregar 0 or less is always accepted.
bool MultiploAceito(double Entregar, double QtdMul);
// The warning of a quantity that is not a multiple.
QString MensagemMultiplo(double QtdMul);

// ---- the checks of the confirmation ----

struct TLinhaConferida {
    QString Docume;
    int NumIte = 0;
    QString TipEnt, OldTipEnt;
    double Entregar = 0, QtdMov = 0, QtdJaEnt = 0, QtdSep = 0;
    bool EnderecoAlterado = false;
    bool UsaLote = false;
    QString NumLot;
    // the split's divisors: a type change divides by them
    double QtdIte = 0, FatCon = 0;
};

// The warning that stops the confirmation at this row; empty when the row passes.
QString ConfereLinhaEntrega(const TLinhaConferida& L);

// ---- numbers of the split ----

// Valor rounded to Decimais places in fixed notation with a point, keeping at most Digitos
// significant digits (fewer decimals for a large value).
QString TextoNumero(double Valor, int Decimais, int Digitos);

struct TFormatoValor {
    const char* Coluna;
    int Decimais;
    int Digitos;
};
// The sold item's value columns that a split divides, with their formats.
const std::vector<TFormatoValor>& ValoresItemDivididos();
// The DAV line's value columns that a split divides (read from the result as "IOR_" + column).
const std::vector<TFormatoValor>& ValoresLinhaDivididos();

// The part of a sold-item value released: Valor / QtdMov × Entregar.
double ParteItem(double Valor, double QtdMov, double Entregar);
// The part of a DAV-line value: (Entregar / FatCon) × (Valor / QtdIte).
double ParteLinha(double Valor, double QtdIte, double FatCon, double Entregar);

// ---- marking and replicating the listed rows ----

enum class TMarcacao { Marca, Desmarca, Inverte };

// Sets the "T"/"F" field Campo of every row (or inverts it), the grid frozen meanwhile and the
// current row kept.
void MarcaLinhas(TDataSet& Linhas, const QString& Campo, TMarcacao Modo);

// Toggles the "T"/"F" field Campo of the current row and posts it; nothing on an empty list or
// a field that cannot be changed.
void AlternaMarcaLinha(TDataSet& Linhas, const QString& Campo);

// Runs Acao on every row that Aceita takes (null: every row), the row in edit and posted
// afterwards, the grid frozen meanwhile and the current row kept.
void PercorreLinhas(TDataSet& Linhas, const std::function<bool(TDataSet&)>& Aceita,
                    const std::function<void(TDataSet&)>& Acao);

// Whether a field's value can be copied to other rows: texts, integers, booleans, numbers,
// dates and times can, and only when the field may be changed.
bool CampoReplicavel(const TField* Campo);
// Copies Campo's value on the current row into Campo of every row (Todos) or of the rows whose
// "T"/"F" field Marca is "T", the current row included. False, with nothing changed, for a field
// of a type that cannot be copied.
bool ReplicaValor(TDataSet& Linhas, TField* Campo, bool Todos, const QString& Marca);
// Copies the Campos of the current row into the other rows whose Chave fields are equal to its
// own (rows of one document listed once per receipt or issued document), so that their updates
// agree; only rows that differ are changed.
void IgualaLinhasDaChave(TDataSet& Linhas, const QStringList& Chave, const QStringList& Campos);
