/*
 * Judges the quantity of an order line against the sale multiple, the general limits and the
 * stock, without changing the line. VerificaMultiplo returns an action, and two text functions
 * word the cases where the quantity is too small or another one is suggested. VerificaLimites and
 * the lot check return the refusal text, empty when the quantity passes. Pendente supplies the
 * figure that FaltaEstoque takes off the balance.
 */
#include "order/NVURegrasQuantidade.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace RegrasQuantidade {

namespace {
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
// Rounds instead of truncating: 0.29 * 100 is slightly below 29 in binary and would be cut to 28.
qint64 Centesimos(double v) {
    return qint64(ArredondaDecimais(v * 100, 0));
}
} // namespace

TMultiplo VerificaMultiplo(double Quantidade, double QTDMUL, bool Arredonda) {
    TMultiplo r;
    if (R4(Quantidade) <= 0 || R4(QTDMUL) <= 0) return r;
    const qint64 q = Centesimos(Quantidade), m = Centesimos(QTDMUL);
    // a multiple below one hundredth has nothing to divide by: the quantity is taken as typed
    if (m <= 0) return r;
    if (!Arredonda && R4(QTDMUL) > R4(Quantidade)) {
        r.Acao = TMultiplo::TAcao::Insuficiente;
        return r;
    }
    // The second test matters when rounding to hundredths hides a shortfall: 2.496 against 2.5
    // gives 250 for both, yet must go on to the suggestion.
    if (q % m == 0 && R4(QTDMUL) <= R4(Quantidade)) {
        r.Acao = TMultiplo::TAcao::Aceita;
        return r;
    }
    // Integer division rounded up: 7 against 2.5 is 700 and 250, (700 + 249) / 250 is 3, so 750
    // and a suggestion of 7.5. A quantity below half a hundredth has q 0 and gets one multiple.
    const qint64 s = q <= 0 ? m : ((q + m - 1) / m) * m;
    r.Acao = TMultiplo::TAcao::Sugere;
    r.Sugestao = ArredondaDecimais(double(s) / 100, 2);
    return r;
}

QString TextoInsuficiente(double QTDMUL) {
    return QStringLiteral(
               "A quantidade informada é insuficiente para ser inserida como um número múltiplo do "
               "número: ") +
           FloatToStr(QTDMUL) + QStringLiteral(".");
}

QString PerguntaSugestao(double QTDMUL, double Sugestao) {
    return QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: ") +
           FloatToStr(QTDMUL) + QStringLiteral(".\r\nO sistema sugere ") +
           FloatToStr(ArredondaDecimais(Sugestao, 2)) +
           QStringLiteral(". Deseja adicionar essa quantidade ao item?");
}

QString RecusaLoteIndividualMultiplo(double Quantidade, double QTDMUL, bool LoteIndividual) {
    if (!LoteIndividual || R4(Quantidade) <= R4(QTDMUL)) return QString();
    return QStringLiteral("Quantidade deve ser ") + FormatFloat(QStringLiteral("###,##0.0000"), QTDMUL) +
           QStringLiteral(" para produto com \"Lote Individualizado (DNA)\".");
}

QString VerificaLimites(const TLimites& L) {
    if (L.REFPRO.isEmpty()) return QStringLiteral("Primeiro informe o produto.");
    // Compared without tolerance, so even 2.00001 is refused here when decimals are off.
    if (!L.Decimal && L.QTDITE != std::trunc(L.QTDITE))
        return QStringLiteral("Item configurado para não permitir quantidade em decimais.");
    if (R4(L.QTDITE) <= 0) return QStringLiteral("Quantidade deve ser maior que zero.");
    if (R4(L.QTDITE) > 999999.9999) return QStringLiteral("Quantidade deve ser menor que 999.999,9999.");
    if (R4(L.QTDITE) != 1 && L.LoteIndividual)
        return QStringLiteral("Quantidade deve ser 1 para produto com \"Lote Individualizado (DNA)\".");
    // Services may go without a price; for other lines this comes last, so a zero quantity is
    // reported before a zero price.
    if (R4(L.VLRITE) <= 0 && !L.Servico) return QStringLiteral("Valor unitário deve ser maior que zero.");
    return QString();
}

double Pendente(double QTDENT_PEN, double QTDSAI_PEN, bool ConsideraEntrada, bool ConsideraSaida) {
    return std::fabs((ConsideraEntrada ? QTDENT_PEN : 0) - (ConsideraSaida ? QTDSAI_PEN : 0));
}

bool FaltaEstoque(double Saldo, double Demanda, double Pendente) {
    // Using up the balance exactly is no shortage: 10 - 8 - 2 passes. Without R4, 0.3 - 0.1 - 0.2
    // would leave a tiny negative and report one.
    return R4(Saldo - Demanda - Pendente) < 0;
}

} // namespace RegrasQuantidade
