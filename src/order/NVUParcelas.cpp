/*
 * Builds and recalculates an order's instalment rows, working only on the values passed in. Gera
 * makes the rows from the payment figures, while Redata and Revaloriza redo just the dates or just
 * the values of existing rows in place. They share the same helpers for entry rows, due dates and
 * leftover cents, so a change there affects them together.
 */
#include "order/NVUParcelas.h"

#include "foundation/NVUFNGERExtenso.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"

#include <algorithm>
#include <cmath>

namespace Parcelas {

namespace {
using Arredonda::R2;
using Arredonda::R4;
} // namespace

int LinhasEntrada(const TCondicoes& c) {
    return R4(c.SINAL) > 0 ? std::max(1, c.QTDPARENT) : 0;
}

int NumeroSegundoVencimento(const TCondicoes& c) {
    const int e = LinhasEntrada(c);
    return e > 0 ? e + 1 : 2;
}

QDate ProximoVencimento(const QDate& Data, int PERIOD) {
    if (PERIOD != 0) return Data.addDays(PERIOD);
    return MesmoDiaProximoMes(QDateTime(Data, QTime(0, 0))).date();
}

std::vector<double> Divide(double Valor, int N) {
    std::vector<double> r;
    if (N <= 0) return r;
    // Rounds down to the cent so that the remainder for row 0 is not negative: 100 in 3 gives
    // 33.33, and the first row takes 33.34. The 1e-7 offsets binary error; 0.29 * 100 comes out
    // just under 29 and would otherwise lose a cent.
    const double parte = std::floor(R2(Valor) / N * 100 + 1e-7) / 100;
    r.assign(N, parte);
    r[0] = R2(R2(Valor) - parte * (N - 1));
    return r;
}

namespace {
// The due dates of n rows of which e are the entry.
std::vector<QDate> Datas(int e, int n, const TCondicoes& c) {
    std::vector<QDate> d;
    // Without a DATSEG the second date is one period after DATPRI.
    QDate proxima = c.DATSEG.isValid() ? c.DATSEG : ProximoVencimento(c.DATPRI, c.PERIOD);
    for (int i = 0; i < n; ++i) {
        // With no entry, the first instalment takes DATPRI itself. For DATPRI 1 March, DATSEG 5
        // April and PERIOD 30, three rows fall on 1 March, 5 April and 5 May.
        if (i < e || (e == 0 && i == 0)) {
            d.push_back(c.DATPRI);
        } else {
            d.push_back(proxima);
            // Each date starts from the previous one, so a monthly plan that was shortened to 28
            // February goes on to 28 March, not back to the 31st.
            proxima = ProximoVencimento(proxima, c.PERIOD);
        }
    }
    return d;
}
// The rounding cents against the total, on the last instalment row.
void Acerta(std::vector<TParcela>& linhas, const TCondicoes& c, int entrada) {
    const int parcelas = int(linhas.size()) - entrada;
    if (c.Total <= 0 || parcelas <= 0) return;
    double soma = 0;
    for (const TParcela& p : linhas)
        soma += R2(p.VLRPAR);
    const double diferenca = R2(c.Total - soma);
    // Only a difference of up to one cent per instalment is treated as rounding. Three rows of
    // 33.33 against 100 miss 0.01, so the last becomes 33.34; a gap of 1.00 is left alone.
    if (diferenca != 0 && std::fabs(diferenca) <= R2(0.01 * parcelas))
        linhas.back().VLRPAR = R2(linhas.back().VLRPAR + diferenca);
}

} // namespace

std::vector<TParcela> Gera(const TCondicoes& c) {
    const int e = LinhasEntrada(c);
    const int n = e + std::max(0, c.QTDPAR);
    const std::vector<double> entrada = Divide(c.SINAL, e);
    const std::vector<QDate> datas = Datas(e, n, c);
    std::vector<TParcela> r;
    for (int i = 0; i < n; ++i) {
        TParcela p;
        p.NUMPAR = i + 1;
        // Both dates start equal. Redata later moves only DATVEN, leaving DATORI as the origin for
        // counting interest days.
        p.DATORI = p.DATVEN = datas[i];
        p.VLRPAR = i < e ? entrada[i] : R2(c.VLRPAR);
        r.push_back(p);
    }
    Acerta(r, c, e);
    return r;
}

void Redata(std::vector<TParcela>& Linhas, const TCondicoes& c) {
    // The dates are made for the rows that exist, not for QTDPAR, so the index below stays in
    // range.
    const std::vector<QDate> datas = Datas(LinhasEntrada(c), int(Linhas.size()), c);
    for (size_t i = 0; i < Linhas.size(); ++i)
        Linhas[i].DATVEN = datas[i];
}

void Revaloriza(std::vector<TParcela>& Linhas, const TCondicoes& c) {
    // When fewer rows exist than the entry calls for, SINAL is split over those present and is
    // still paid in full.
    const int e = std::min(LinhasEntrada(c), int(Linhas.size()));
    const std::vector<double> entrada = Divide(c.SINAL, e);
    for (size_t i = 0; i < Linhas.size(); ++i) {
        Linhas[i].VLRPAR = int(i) < e ? entrada[i] : R2(c.VLRPAR);
        Linhas[i].JURPAR = 0;
    }
    Acerta(Linhas, c, e);
}

// Earlier interest is taken off first, so recalculating does not compound it. 105 including 5 of
// interest, moved 10 days at 0.1, gives Base 100, Juros 1 and Valor 101.
TJuros JurosFlexiveis(double VLRPAR, double JURPAR, const QDate& DATVEN, const QDate& DATORI, double Taxa) {
    TJuros j;
    j.Base = R2(VLRPAR - JURPAR);
    const qint64 dias = DATORI.daysTo(DATVEN); // negative: anticipated
    j.Juros = Taxa * double(dias) / 100 * j.Base;
    j.Valor = j.Base + j.Juros;
    return j;
}

void Redistribui(std::vector<double>& Valores, int Atual, double Total) {
    // Nothing is changed when Atual is the last row or outside the list.
    const int seguintes = int(Valores.size()) - Atual - 1;
    if (Atual < 0 || seguintes <= 0) return;
    double resto = Total;
    for (int i = 0; i <= Atual; ++i)
        resto -= Valores[i];
    resto = R2(resto);
    if (resto <= 0) {
        for (int i = Atual + 1; i < int(Valores.size()); ++i)
            Valores[i] = 0;
        return;
    }
    const double parte = std::floor(resto / seguintes * 100 + 1e-7) / 100;
    for (int i = Atual + 1; i < int(Valores.size()); ++i)
        Valores[i] = parte;
    // Total 100 with 30 in the first of four rows leaves 70: two rows of 23.33 and a last one of
    // 23.34.
    Valores.back() = R2(resto - parte * (seguintes - 1));
}

TSoma Soma(const std::vector<TParcela>& Linhas) {
    TSoma s;
    for (const TParcela& p : Linhas) {
        s.Total += R2(p.VLRPAR);
        s.Juros += R2(p.JURPAR);
    }
    s.SemJuros = s.Total - s.Juros;
    // SemPrimeira still includes the interest of the later rows.
    s.SemPrimeira = Linhas.empty() ? s.Total : s.Total - R2(Linhas.front().VLRPAR);
    return s;
}

double PrazoMedio(const std::vector<TParcela>& Linhas, const QDate& Hoje) {
    const double base = Soma(Linhas).SemJuros;
    if (base == 0) return 0;
    double soma = 0;
    // Rows already overdue count negative days and pull the average down.
    for (const TParcela& p : Linhas)
        soma += R2(p.VLRPAR - p.JURPAR) * double(Hoje.daysTo(p.DATVEN));
    return soma != 0 ? soma / base : 0;
}

int PrimeiraInvalida(const std::vector<TParcela>& Linhas, const QDate& Hoje) {
    // A row due on Hoje itself passes; only earlier dates fail.
    for (size_t i = 0; i < Linhas.size(); ++i)
        if (Linhas[i].DATVEN < Hoje || R2(Linhas[i].VLRPAR) == 0) return int(i);
    return -1;
}

} // namespace Parcelas
