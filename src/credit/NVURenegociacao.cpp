/*
 * Works out the terms of a debt renegotiation and keeps entry, instalments and discount consistent
 * while the user edits them. BaseRenegociacao gives the value to renegotiate, CalculaCondicoes
 * splits it into entry and instalments, and GeraParcelas turns the plan into dated rows that
 * ValidaRenegociacao checks. Each Ajusta function handles one edited field: it recalculates the
 * fields that depend on it, or puts the old value back and returns false. The OLD_ fields hold the
 * last accepted state, so GuardaValores has to follow every accepted change.
 */
#include "credit/NVURenegociacao.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

bool Sim(const QString& v) {
    return v.trimmed() == QLatin1String("T");
}

// A small margin for values that come from sums of rounded values.
constexpr double kFolga = 1e-9;

// The entry the conditions take from the value it is a share of, before the instalments'
// rounding: a k-th of it, the plan's value, or the plan's percentage of it.
double EntradaPlano(const TPlanoRenegociacao& p, double Valor, int k) {
    // The divisor k wins over ENTVLR. Without it, a PRIIDE of 20 on a Valor of 500 means an entry
    // of 20 when ENTVLR is "T" and of 100 otherwise.
    return k > 0 ? Valor / k : Sim(p.ENTVLR) ? p.PRIIDE : Valor * p.PRIIDE / 100;
}

// The base of the discount handlers and the part of it the entry takes: the entry
// CalculaCondicoes takes with the row's number of instalments, none when the discount applies to
// the whole value. False when nothing is left after the entry to apply a discount to.
bool BaseDesconto(const TPlanoRenegociacao& p, double TotalOriginal, double& B, double& Q) {
    B = p.SobreOriginal() ? TotalOriginal + TotalOriginal * p.JURREN / 100 : p.VLRBASE;
    // Has to follow the same choice as CalculaCondicoes; otherwise a rate derived from B - Q would
    // not give back the discount that was typed.
    Q = p.QTDPAR == 0 || Sim(p.JURTOT) ? 0 : EntradaPlano(p, B, DivisorEntrada(p, p.QTDPAR));
    // Both discount handlers divide by B - Q, so less than half a cent is refused here.
    return B - Q > 0.005;
}

// The instalments of what the entry leaves of the total T, and the entry that takes the cents
// their rounding leaves. An entry that would go below 0 stays at 0 and the instalment keeps 4
// decimals instead, so that the payments still add up to T (the first new instalment takes the
// cents, as the rows are written).
void RepartePagamentos(TPlanoRenegociacao& p, double Total) {
    const int n = p.QTDPAR;
    // Kept apart because VLRENT is overwritten before the second attempt, which needs the entry as
    // it was.
    const double entrada = p.VLRENT;
    p.VLRPAR = ArredondaDecimais((Total - entrada) / n, 2);
    p.VLRENT = ArredondaDecimais(Total - n * p.VLRPAR, 2);
    if (p.VLRENT >= 0) return;
    // With Total 100, no entry and 6 instalments, 16.67 would make the entry -0.02; 16.6667 brings
    // it back to 0.
    p.VLRPAR = ArredondaDecimais((Total - entrada) / n, 4);
    p.VLRENT = std::max(0.0, ArredondaDecimais(Total - n * p.VLRPAR, 2));
}

const QString kSemBaseDesconto =
    QStringLiteral("Não há valor após a entrada para o desconto/acréscimo deste plano.");

const QString kForaDesconto =
    QStringLiteral("O valor do desconto/acréscimo \nestá fora dos limites para este "
                   "plano\nContinuar?");

} // namespace

// Takes the snapshot that the Ajusta functions compare with to detect an edit and return to on
// refusal.
void TPlanoRenegociacao::GuardaValores() {
    OLD_QTDPAR = QTDPAR;
    OLD_VLRPAR = VLRPAR;
    OLD_VLRENT = VLRENT;
    OLD_VLRDES = VLRDES;
    OLD_TAXDES = TAXDES;
}

// Returns the number of equal parts of which the entry is one, or 0 when PRIIDE is a plain value
// or percentage. A PRIIDE of 33 or 34 with PARIDE 3 means an exact third: 100 gives 33.33, not
// 33.00.
int DivisorEntrada(const TPlanoRenegociacao& Plano, int n) {
    if (Plano.PRIIDE == -1) return n;
    if ((Plano.PRIIDE == 33 || Plano.PRIIDE == 34) && Plano.PARIDE == 3) return 3;
    return 0;
}

// With 1000 original, 1200 corrected, DESJUR 50 and JURREN 10, half of the 200 increase is waived
// and 10% is added to 1100, giving 1210. Over the original value the result is 1100.
double BaseRenegociacao(const TPlanoRenegociacao& Plano, double TotalOriginal, double TotalCorrigido) {
    if (Plano.SobreOriginal()) return TotalOriginal + TotalOriginal * Plano.JURREN / 100;
    const double b = TotalCorrigido - Plano.DESJUR / 100 * (TotalCorrigido - TotalOriginal);
    return b + b * Plano.JURREN / 100;
}

// A negative Taxa is a discount. For Base 1000, Taxa -10, PRIIDE 20 as a percentage and 4
// instalments, the entry is 200, the discount 80 and each instalment 180. With JURTOT "T" the
// discount is 100 and entry and instalments are 180 each. TAXDES and the OLD_ fields are left to
// the caller.
bool CalculaCondicoes(TPlanoRenegociacao& Plano, double Base, double Taxa, bool Ideais, const QDate& Hoje) {
    int n = Plano.QTDPAR;
    if (Ideais) {
        n = std::max(0, Plano.PARIDE);
        if (Plano.PRIIDE > 0 && n > 0) --n; // the entry is one of the payments
    }
    const int k = DivisorEntrada(Plano, n);
    const bool todo = n == 0 || Sim(Plano.JURTOT);
    double t = 0, e = 0;
    // Over the whole value, the entry is a share of the total after Taxa; otherwise it is taken
    // from Base first and Taxa applies only to what remains.
    if (todo) {
        t = Base + Base * Taxa / 100;
        e = EntradaPlano(Plano, t, k);
    } else {
        e = EntradaPlano(Plano, Base, k);
        t = Base + (Base - e) * Taxa / 100;
    }
    // Without instalments p is 0, so the next step makes the entry the whole total, whatever
    // EntradaPlano returned.
    const double p = n > 0 ? ArredondaDecimais((t - e) / n, 4) : 0;
    e = t - n * p; // the entry takes the rounding of the instalments
    if (e < 0) e = 0;
    const double v = todo ? Taxa * Base / 100 : Taxa * (Base - e) / 100;
    // Happens when the entry exceeds the total, as a fixed one can. Nothing has been written to
    // Plano yet, so the caller's plan stays as it was.
    if (p < 0) return false;
    Plano.QTDPAR = n;
    Plano.VLRENT = ArredondaDecimais(e, 4);
    Plano.VLRPAR = ArredondaDecimais(p, 4);
    Plano.VLRDES = ArredondaDecimais(v, 4);
    Plano.DATPRI = Ideais ? Hoje.addDays(Plano.PRAIDE) : Plano.DATPRI;
    return true;
}

QDate AdicionaMeses(int n, const QDate& Data) {
    return Data.addMonths(n); // a shorter month lowers the day to its last
}

// PERIOD counts days; 0 means one calendar month. Without a first date the result is invalid, and
// GeraParcelas then counts from today if it is stored in DATSEG.
QDate SegundoVencimento(const TPlanoRenegociacao& Plano) {
    if (!Plano.DATPRI.isValid()) return QDate();
    return Plano.PERIOD != 0 ? Plano.DATPRI.addDays(Plano.PERIOD) : AdicionaMeses(1, Plano.DATPRI);
}

// PRIMIN and PRIMAX are values or percentages, as ENTVLR says: 10 and 50 on a Total of 200 allow
// 20 to 100. As percentages of a zero Total, both limits are 0.
bool ValidaEntrada(const TPlanoRenegociacao& Plano, double Entrada, double Total) {
    double minimo = 0, maximo = 0;
    if (Sim(Plano.ENTVLR)) {
        minimo = ArredondaDecimais(Plano.PRIMIN, 2);
        maximo = ArredondaDecimais(Plano.PRIMAX, 2);
    } else if (Total != 0) {
        minimo = ArredondaDecimais(Plano.PRIMIN / 100 * Total, 2);
        maximo = ArredondaDecimais(Plano.PRIMAX / 100 * Total, 2);
    }
    return minimo - kFolga <= Entrada && Entrada <= maximo + kFolga;
}

// The margin of 0.1 point lets through rates calculated back from a discount in whole cents, which
// can land slightly beyond a limit.
bool ValidaDesconto(const TPlanoRenegociacao& Plano, double Taxa) {
    return ArredondaDecimais(Plano.DE1MIN, 2) - 0.1 <= Taxa &&
           Taxa <= ArredondaDecimais(Plano.DE1MAX, 2) + 0.1;
}

// Without instalments the entry is the whole debt, so there is nothing to spread a change over and
// the edit is undone. The user is asked only when the plan's limits fail, and the accepted entry
// can still shift by cents in RepartePagamentos.
bool AjustaEntrada(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela) {
    const auto volta = [&Plano] {
        Plano.VLRENT = Plano.OLD_VLRENT;
        return false;
    };
    if (Plano.QTDPAR == 0) return volta();
    if (Plano.VLRENT < 0 || Plano.VLRENT > Total + 0.001) {
        Tela.Aviso(
            QStringLiteral("O valor da entrada não deve ser menor que zero e nem maior que o valor total."));
        return volta();
    }
    if (!ValidaEntrada(Plano, Plano.VLRENT, Total) &&
        !Tela.AceitaForaDoPlano(
            QStringLiteral("O valor da entrada está fora dos limites para este plano, Continuar?")))
        return volta();
    RepartePagamentos(Plano, Total);
    Plano.GuardaValores();
    return true;
}

bool AjustaQuantidade(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela) {
    const int n = Plano.QTDPAR;
    if (n == Plano.OLD_QTDPAR) return false;
    const auto volta = [&Plano] {
        Plano.QTDPAR = Plano.OLD_QTDPAR;
        return false;
    };
    if (n < 0) return volta();
    // The plan's limits count the entry as a payment, so 4 instalments are checked as 5.
    if ((n + 1 < Plano.PARMIN || n + 1 > Plano.PARMAX) &&
        !Tela.AceitaForaDoPlano(
            QStringLiteral("O número de parcelas está fora\ndos limites para este plano. Continuar?")))
        return volta();
    if (n > 0) {
        RepartePagamentos(Plano, Total);
    } else {
        Plano.VLRPAR = 0;
        Plano.VLRENT = Total;
    }
    Plano.GuardaValores();
    return true;
}

// Here the entry absorbs the change: with Total 1000 and 4 instalments of 220 it becomes 120. An
// instalment that would push it below 0 is undone without a message.
bool AjustaValorParcela(TPlanoRenegociacao& Plano, double Total, IRenegociacaoTela& Tela) {
    if (std::abs(Plano.VLRPAR - Plano.OLD_VLRPAR) <= 0.001) return false;
    const auto volta = [&Plano] {
        Plano.VLRPAR = Plano.OLD_VLRPAR;
        return false;
    };
    const double e = ArredondaDecimais(Total - Plano.QTDPAR * Plano.VLRPAR, 2);
    if (Plano.QTDPAR == 0 || e < 0 || e > Total + 0.001) return volta();
    if (Plano.PRIMIN > 0 && !ValidaEntrada(Plano, e, Total) &&
        !Tela.AceitaForaDoPlano(
            QStringLiteral("Com esta Alteração, o valor da entrada\nfica fora dos limites para "
                           "este plano. Continuar?")))
        return volta();
    Plano.VLRENT = e;
    Plano.GuardaValores();
    return true;
}

bool AjustaValorDesconto(TPlanoRenegociacao& Plano, double TotalOriginal, const QDate& Hoje,
                         IRenegociacaoTela& Tela) {
    if (std::abs(Plano.VLRDES - Plano.OLD_VLRDES) <= 0.001) return false;
    double b = 0, q = 0;
    if (!BaseDesconto(Plano, TotalOriginal, b, q)) {
        Tela.Aviso(kSemBaseDesconto);
        Plano.VLRDES = Plano.OLD_VLRDES;
        return false;
    }
    // Turns the typed value into a rate: -80 over a remainder of 800 is -10.
    const double r = Plano.VLRDES * 100 / (b - q);
    // A discount larger than the base is undone without asking the user.
    if (Plano.VLRDES + b >= 0 && (ValidaDesconto(Plano, r) || Tela.AceitaForaDoPlano(kForaDesconto))) {
        // The calculation runs on a copy, so Plano changes only when all of it has succeeded.
        TPlanoRenegociacao novo = Plano;
        if (CalculaCondicoes(novo, b, r, false, Hoje)) {
            novo.TAXDES = ArredondaDecimais(r, 4);
            novo.GuardaValores();
            Plano = novo;
            return true;
        }
    }
    Plano.VLRDES = Plano.OLD_VLRDES;
    return false;
}

bool AjustaTaxaDesconto(TPlanoRenegociacao& Plano, double TotalOriginal, const QDate& Hoje,
                        IRenegociacaoTela& Tela) {
    if (std::abs(Plano.TAXDES - Plano.OLD_TAXDES) <= 0.00001) return false;
    double b = 0, q = 0;
    if (!BaseDesconto(Plano, TotalOriginal, b, q)) {
        Tela.Aviso(kSemBaseDesconto);
        Plano.VLRDES = Plano.OLD_VLRDES;
        Plano.TAXDES = Plano.OLD_TAXDES;
        return false;
    }
    // The typed rate becomes a value in whole cents, and the rate is derived again from it: 5% of
    // 333.33 is 16.67, a rate of about 5.001. The conditions use that one, while TAXDES keeps the
    // 5 that was typed.
    const double valor = ArredondaDecimais(Plano.TAXDES * (b - q) / 100, 2);
    const double r = valor * 100 / (b - q);
    if (ValidaDesconto(Plano, r) || Tela.AceitaForaDoPlano(kForaDesconto)) {
        TPlanoRenegociacao novo = Plano;
        novo.VLRDES = valor;
        if (CalculaCondicoes(novo, b, r, false, Hoje)) {
            novo.GuardaValores();
            Plano = novo;
            return true;
        }
    }
    Plano.VLRDES = Plano.OLD_VLRDES;
    Plano.TAXDES = Plano.OLD_TAXDES;
    return false;
}

// Index 0 is the entry and the others are the instalments. Rows without value are skipped and
// NUMPAR counts the rows written, so without an entry the first instalment is number 1.
std::vector<TParcelaNova> GeraParcelas(const TPlanoRenegociacao& Plano, const QDate& Hoje) {
    std::vector<TParcelaNova> r;
    double soma = 0;
    for (int i = 0; i <= Plano.QTDPAR; ++i) {
        if (i == 0 && !(Plano.VLRENT > 0)) continue;
        if (i > 0 && !(Plano.VLRPAR > 0)) continue;
        TParcelaNova p;
        p.NUMPAR = QString::number(static_cast<int>(r.size()) + 1).rightJustified(2, QLatin1Char(' '));
        p.VLRPAR = ArredondaDecimais(i == 0 ? Plano.VLRENT : Plano.VLRPAR, 2);
        // Months are added to DATSEG itself, not to the previous row, so a due date lowered to 28
        // February returns to 31 March when DATSEG is 31 January.
        if (i == 0)
            p.DATVEN = Plano.DATPRI;
        else if (Plano.DATSEG.isValid())
            p.DATVEN = i == 1 ? Plano.DATSEG : AdicionaMeses(i - 1, Plano.DATSEG);
        else
            p.DATVEN = AdicionaMeses(i, Hoje);
        soma += p.VLRPAR;
        r.push_back(p);
    }
    // Six instalments of 16.6667 give rows of 16.67 that sum to 100.02; with a plan total of 100
    // the first row becomes 16.65.
    if (!r.empty()) // the cents the rounding of the rows left go to the first row
        r.front().VLRPAR =
            ArredondaDecimais(r.front().VLRPAR + ArredondaDecimais(Plano.Total(), 2) - soma, 2);
    return r;
}

// Returns the entry as its row will show it, with the cents correction, which can differ from
// VLRENT. The invalid date does no harm because only the value is read.
double EntradaParcelada(const TPlanoRenegociacao& Plano) {
    if (!(Plano.VLRENT > 0)) return 0;
    const std::vector<TParcelaNova> parcelas = GeraParcelas(Plano, QDate());
    return parcelas.empty() ? 0 : parcelas.front().VLRPAR;
}

QStringList ValidaRenegociacao(const QString& Serie, const QString& Unidade, const TPlanoRenegociacao& Plano,
                               const std::vector<TParcelaNova>& Parcelas) {
    QStringList r;
    if (Serie.trimmed().isEmpty()) r << QStringLiteral("Informe a Série!");
    if (Unidade.trimmed().isEmpty()) r << QStringLiteral("Informe a Unidade de Negócio!");
    // NUMPAR is two characters wide, so an entry plus 99 instalments is already one row too many.
    if ((Plano.VLRENT > 0 ? 1 : 0) + Plano.QTDPAR >= 100)
        r << QStringLiteral("Renegociação não pode gerar mais que 99 parcelas!");
    for (const TParcelaNova& p : Parcelas) {
        const QString n = p.NUMPAR.trimmed();
        if (!p.DATVEN.isValid()) r << QStringLiteral("Faltou informar o Vencimento da Parcela nº %1!").arg(n);
        // Each row gets one message at most about its value, next to a possible one about its
        // date. The rounded value is tested for zero first, so -0.004 is reported as zero and not
        // as negative.
        if (p.SemValor)
            r << QStringLiteral("Faltou informar o Valor da Parcela nº %1!").arg(n);
        else if (ArredondaDecimais(p.VLRPAR, 2) == 0)
            r << QStringLiteral("O Valor da Parcela nº %1 tem que ser diferente de 0,00!").arg(n);
        else if (p.VLRPAR < 0)
            r << QStringLiteral("O Valor da Parcela nº %1 não pode ser negativo!").arg(n);
    }
    return r;
}
