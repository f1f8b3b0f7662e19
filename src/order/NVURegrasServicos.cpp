/*
 * Works out the money side of service lines: ISS, IRRF, discount shares, commissions, price limits
 * and suggested totals, plus the text of a technician's task. CalculaISS rewrites the structure it
 * receives; the other functions return their result and leave their arguments alone. Sums and
 * differences that must close to the cent go through Currency, while percentages are computed in
 * double and rounded to two decimals.
 */
#include "order/NVURegrasServicos.h"

#include "business/Currency.h"
#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace RegrasServicos {

namespace {

double R2(double v) {
    return ArredondaDecimais(v, 2);
}
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
Currency C(double v) {
    return Currency::FromDouble(v);
}

} // namespace

void CalculaISS(TISS& l) {
    // "I" clears the rates and deductions as well as the results, so a later change of SITISS
    // finds zeros until they are filled in again.
    if (l.SITISS == QLatin1String("I")) {
        l.PERREDISS = l.PERDEDISS = l.VLRDEDISS = l.PERISS = 0;
        l.BASISS = l.VLRISS = l.VLRISSRET = 0;
        return;
    }
    // With VLRITE 1000, PERREDISS 10, VLRDEDISS 100 and PERISS 5, the base is 1000 - 100 - 100 =
    // 800 and the tax 40. PERDEDISS does not enter; the deduction counts only as the amount in
    // VLRDEDISS.
    l.BASISS = (C(l.VLRITE) - C(R2(l.PERREDISS / 100 * l.VLRITE)) - C(l.VLRDEDISS)).ToDouble();
    const double iss = R2(l.PERISS / 100 * l.BASISS);
    // The tax lands in exactly one of the two fields: withheld for "S" and "R", otherwise in
    // VLRISS.
    const bool retido = l.SITISS == QLatin1String("S") || l.SITISS == QLatin1String("R");
    l.VLRISS = retido ? 0 : iss;
    l.VLRISSRET = retido ? iss : 0;
}

double CalculaIRRF(double PERIRRF, double BASIRRF) {
    return R2(PERIRRF / 100 * BASIRRF);
}

double DescontoComIRRF(double DesratAnterior, double IrrfAnterior, double IrrfNovo) {
    // Swaps the old tax inside the discount for the new one and keeps the rest: 50 with 15 of old
    // tax and 20 of new gives 55.
    return (C(IrrfNovo) + (C(DesratAnterior) - C(IrrfAnterior))).ToDouble();
}

double Soma(const std::vector<double>& Valores) {
    Currency s;
    for (double v : Valores)
        s += C(v);
    return s.ToDouble();
}

// Splits the discount over the uncancelled service lines in proportion to their value less ISEICM.
// The result runs parallel to Linhas, with 0 for lines that take no part, but is empty when no
// line does, so check that before indexing.
std::vector<double> RateiaDesconto(const std::vector<TLinhaRateio>& Linhas, double Desconto) {
    auto participa = [](const TLinhaRateio& l) { return l.Servico && !l.Cancelada; };
    auto peso = [](const TLinhaRateio& l) { return l.QTDITE * l.VLRITE - l.ISEICM; };
    double total = 0;
    int primeira = -1;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        if (!participa(Linhas[i])) continue;
        if (primeira < 0) primeira = int(i);
        total += peso(Linhas[i]);
    }
    if (primeira < 0) return {};
    std::vector<double> partes(Linhas.size(), 0.0);
    Currency resto = C(R2(Desconto));
    for (size_t i = 0; i < Linhas.size(); ++i) {
        if (!participa(Linhas[i])) continue;
        // Weights that add up to zero cannot be divided by; each share is then 0 and the whole
        // discount stays in resto.
        const double parte = total == 0 ? 0 : R2(Desconto * peso(Linhas[i]) / total);
        partes[i] = parte;
        resto -= C(parte);
    }
    // The first participating line absorbs the rounding remainder so that the shares add up to the
    // discount: 10 over three equal lines is 3.33 each, and the first becomes 3.34.
    partes[size_t(primeira)] = (C(partes[size_t(primeira)]) + resto).ToDouble();
    return partes;
}

double ValorPercentual(double VLRENT, double PERSADORI) {
    if (R2(VLRENT) == 0 || R2(PERSADORI) == 0) return 0;
    return R2(R2(VLRENT) * R2(PERSADORI) / 100);
}

double IOFContido(double Valor, double PERIOF) {
    if (R4(PERIOF) <= 0) return 0;
    // The tax is already inside Valor, so it is extracted rather than applied: 110 at 10% contains
    // 10, not 11.
    return R2(Valor - Valor / (1 + PERIOF / 100));
}

double Comissao(double Valor, double PERCOM) {
    if (R4(PERCOM) == 0) return 0;
    return R2(Valor * PERCOM / 100);
}

QString ConfereLimites(double Valor, double Base, double ACRMAX, double DESMIN) {
    // Both limits are inclusive: with Base 100, ACRMAX 10 and DESMIN 5, values from 95 to 110
    // pass.
    if (R4(Base + ACRMAX / 100 * Base) < R4(Valor))
        return QStringLiteral("Valor acima do Acréscimo Máximo de ") +
               FormatFloat(QStringLiteral("#,##0.00"), ACRMAX) +
               QStringLiteral("% estipulado para o Serviço.");
    if (R4(Base - DESMIN / 100 * Base) > R4(Valor))
        return QStringLiteral("Valor acima do Desconto Máximo de ") +
               FormatFloat(QStringLiteral("#,##0.00"), DESMIN) +
               QStringLiteral("% estipulado para o Serviço.");
    return QString();
}

double ValorTotalSugestao(double PRECOV, double PERSAD, double VALSAD, int Quantidade) {
    // A fixed amount per unit wins over the percentage: three units at 12.50 give 37.50. With
    // VALSAD zero, 10% of a PRECOV of 200 gives 60 for three.
    if (R2(VALSAD) != 0) return R2(Quantidade * R2(VALSAD));
    if (R2(PRECOV) != 0 && R2(PERSAD) != 0) return R2(R2(PRECOV) * R2(PERSAD) / 100 * Quantidade);
    return 0;
}

int UnidadesInteiras(double Quantidade) {
    // Rounded before the floor, so 2.999999 counts as 3 units while 2.9 counts as 2.
    const double q = R4(Quantidade);
    return q <= 0 ? 0 : int(std::floor(q));
}

QString TextoTarefa(const TDadosTarefa& D) {
    const QString nl = QStringLiteral("\n");
    const QString regua(68, QLatin1Char('-'));
    QString t = QStringLiteral("Ordem de Serviço: ") + D.CODFIL + QLatin1Char('/') + D.NUMPED + nl + nl;
    t += QStringLiteral("Dados ") + nl + regua + nl;
    // Only the equipment line is left out when its code is blank; the other lines appear even with
    // empty fields.
    if (!D.CODEQP.trimmed().isEmpty())
        t += QStringLiteral("Equipamento: ") + D.CODEQP + QStringLiteral(" - ") + D.SEREQP +
             QStringLiteral(" - ") + D.DESEQP + nl;
    t += QStringLiteral("Produto: ") + D.REFPRO + QStringLiteral(" - ") + D.DESMAT + nl;
    t += QStringLiteral("Cliente: ") + D.FILCLI + QLatin1Char('/') + D.CODCLI + QStringLiteral(" - ") +
         D.NOMCLI + nl;
    t += QStringLiteral("Endereço: ") + D.ENDERE + QLatin1Char(' ') + D.COMPLE + QLatin1Char(' ') + D.BAIRRO +
         QStringLiteral(". ") + D.NOMCID + QStringLiteral(" - ") + D.SIGEST + nl;
    t += QStringLiteral("Telefone: ") + D.CODDDD + QLatin1Char(' ') + D.NUMFON + nl + regua;
    return t;
}

} // namespace RegrasServicos
