#pragma once
// Rules of the renegotiation of open instalments, without widgets or database: the base value of
// a plan, its conditions (entry, number and value of the instalments, discount or surcharge, due
// dates), the limits of the plan, the user's adjustments within or beyond them, the new
// instalments and the checks before the save.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The largest updated total a renegotiation takes; a larger one is taken as this.
constexpr double kTotalCorrigidoMaximo = 99999999.99;

// A renegotiation plan (TT_PLA) with the conditions worked out for the instalments chosen.
struct TPlanoRenegociacao {
    QString FILPGT, CODPGT, APEPGT, DESPGT;
    QString RENSOB; // "O": over the face value; anything else: over the updated value
    QString JURTOT; // "T": the discount applies to the whole value, entry included
    QString ENTVLR; // "T": PRIIDE/PRIMIN/PRIMAX are values, else percentages of the total
    double DESJUR = 0, JURREN = 0;
    double PRIMIN = 0, PRIMAX = 0, PRIIDE = 0;
    double DE1MIN = 0, DE1MAX = 0, DE1IDE = 0;
    int PRAMIN = 0, PRAMAX = 0, PRAIDE = 0;
    int PARMIN = 0, PARMAX = 0, PARIDE = 0;
    int PERIOD = 0, CODCOB = 0;

    // the conditions: n instalments of VLRPAR after an entry VLRENT; VLRDES the surcharge
    // (positive) or discount (negative) at the rate TAXDES; VLRBASE the base of the plan
    int QTDPAR = 0;
    double VLRPAR = 0, VLRENT = 0, VLRDES = 0, TAXDES = 0, VLRBASE = 0;
    QDate DATPRI, DATSEG;
    // the values last accepted, to go back to when an adjustment is refused
    int OLD_QTDPAR = 0;
    double OLD_VLRPAR = 0, OLD_VLRENT = 0, OLD_VLRDES = 0, OLD_TAXDES = 0;

    bool SobreOriginal() const { return RENSOB.trimmed() == QLatin1String("O"); }
    // entry plus every instalment
    double Total() const { return VLRENT + QTDPAR * VLRPAR; }
    void GuardaValores();
};

// The entry divisor: n when PRIIDE is -1; 3 for an entry of a third (PRIIDE 33 or 34 with
// PARIDE 3); 0 otherwise.
int DivisorEntrada(const TPlanoRenegociacao& Plano, int n);

// The base B of a plan from the face total TO and the updated total TC (already limited).
double BaseRenegociacao(const TPlanoRenegociacao& Plano, double TotalOriginal, double TotalCorrigido);

// The conditions of the plan from the base B and the rate D (percent, negative a discount):
// with Ideais the plan's ideal number of payments and first due date (today + PRAIDE), else the
// row's own. False, and nothing changed, when the instalment would be negative.
bool CalculaCondicoes(TPlanoRenegociacao& Plano, double Base, double Taxa, bool Ideais, const QDate& Hoje);

// n months after the date, the day lowered to the month's last when the month is shorter.
QDate AdicionaMeses(int n, const QDate& Data);
// The second due date: DATPRI + PERIOD days, or one month after DATPRI.
QDate SegundoVencimento(const TPlanoRenegociacao& Plano);

// The limits of the plan: the entry against the total T, the rate of the discount.
bool ValidaEntrada(const TPlanoRenegociacao& Plano, double Entrada, double Total);
bool ValidaDesconto(const TPlanoRenegociacao& Plano, double Taxa);

// What the adjustments ask of the screen.
class IRenegociacaoTela {
  public:
    virtual ~IRenegociacaoTela() = default;
    // A limit of the plan is passed: asks Pergunta (Yes/No); true only for Yes from a user
    // with permission 213.
    virtual bool AceitaForaDoPlano(const QString& Pergunta) = 0;
    // A value that cannot be taken at all.
    virtual void Aviso(const QString& Texto) = 0;
};

// The user's adjustments of the plan's conditions. The typed value is already in the plan;
// T is the total shown on the screen, TO the face total. Each returns true when the value was
// taken (the OLD_ values follow) and false when it went back to the OLD_ value.
bool AjustaEntrada(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela);
bool AjustaQuantidade(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela);
bool AjustaValorParcela(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela);
// The discount value and rate recompute the conditions over the base less the entry the
// conditions take (the whole base when the discount covers the entry or there is no
// instalment); with nothing left after the entry they warn and go back.
bool AjustaValorDesconto(TPlanoRenegociacao& Plano, double TotalOriginal, const QDate& Hoje,
                         IRenegociacaoTela& Tela);
bool AjustaTaxaDesconto(TPlanoRenegociacao& Plano, double TotalOriginal, const QDate& Hoje,
                        IRenegociacaoTela& Tela);

// A new instalment: its number (" 1".."99"), due date and value.
struct TParcelaNova {
    QString NUMPAR;
    QDate DATVEN;
    double VLRPAR = 0;
    bool SemValor = false; // the value was erased in the grid
};
// The entry (when above 0, due on DATPRI) and the instalments (due on DATSEG and a month apart
// after it, or from today when DATSEG is empty), in cents: the first row takes what the cents of
// the others leave, so that the rows add up to the total of the plan.
std::vector<TParcelaNova> GeraParcelas(const TPlanoRenegociacao& Plano, const QDate& Hoje);

// The entry as its title is written (0 without an entry): the plan's entry to the cent, with the
// cents the rounding of the instalments leaves. The conditions box and the print show this.
double EntradaParcelada(const TPlanoRenegociacao& Plano);

// The problems that stop a save, one per line; empty when it may go on.
QStringList ValidaRenegociacao(const QString& Serie, const QString& Unidade, const TPlanoRenegociacao& Plano,
                               const std::vector<TParcelaNova>& Parcelas);
