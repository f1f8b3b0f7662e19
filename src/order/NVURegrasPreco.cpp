/*
 * Turns a value typed in one price field of an order line into a unit price and rebuilds the
 * figures that hang on it. AplicaCampo works the typed value into VLRITE with the lot rebate, and
 * Deriva recomputes percent, differences and totals from VLRITE, so it belongs after any change of
 * price. AjustaAcordo fills in the agreement's other half from those results. They share nothing
 * but the caller's TValores; the policy and discount checks change nothing and return a message,
 * empty when the price passes.
 */
#include "order/NVURegrasPreco.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace RegrasPreco {

namespace {
double R2(double v) {
    return ArredondaDecimais(v, 2);
}
// Comparisons use four decimals so that the binary residue of a division does not pass for a
// difference or a sign.
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
} // namespace

double TaxaDoPreco(const TValores& V) {
    // A VLRENT that vanishes at four decimals, such as 0.00004, counts as zero and never becomes
    // the divisor.
    if (R4(V.VLRENT) == 0) return 0;
    return V.VLRITE / V.VLRENT * 100 - 100;
}

void AplicaCampo(const QString& Campo, TValores& V, bool TabelaAlterada) {
    if (Campo == QLatin1String("TAXDES")) {
        if (R4(V.VLRENT) == 0) return;
        // The rebate is the least discount, not an extra one on top of a larger discount. With
        // VLRENT 100 and LOT_PERABA 5, a typed 0 or -3 becomes -5 (price 95), while -8 stays
        // (price 92).
        if (R4(V.TAXDES) >= 0)
            V.TAXDES -= V.LOT_PERABA;
        else if (R4(-V.TAXDES) < R4(V.LOT_PERABA))
            V.TAXDES = -V.LOT_PERABA;
        V.VLRITE = V.VLRENT * (V.TAXDES + 100) / 100;
    } else if (Campo == QLatin1String("VLRDES_ACRE")) {
        if (R4(V.VLRDES_ACRE) < 0) {
            V.VLRDES_ACRE = 0;
            return;
        }
        // With VLRENT 100 and a unit rebate of 5, a surcharge of 3 gives VLRDES -2 and VLRITE 98.
        // VLRDES_ACRE still holds the typed 3 until Deriva turns the net result into a VLRDES_DESC
        // of 2.
        V.VLRDES = V.VLRDES_ACRE - V.UNI_VLRABA;
        V.VLRITE = V.VLRENT + V.VLRDES;
        V.TAXDES = TaxaDoPreco(V);
        V.VLRDES_DESC = 0;
    } else if (Campo == QLatin1String("VLRDES_DESC")) {
        if (R4(V.VLRDES_DESC) < 0) {
            V.VLRDES_DESC = 0;
            return;
        }
        if (R4(V.VLRDES_DESC) < R4(V.UNI_VLRABA)) V.VLRDES_DESC = V.UNI_VLRABA;
        V.VLRDES = -V.VLRDES_DESC;
        V.VLRITE = V.VLRENT + V.VLRDES;
        V.TAXDES = TaxaDoPreco(V);
        if (R4(V.VLRITE) > 0)
            V.VLRDES_ACRE = 0;
        else {
            V.VLRDES_DESC = 0;
            V.VLRDES = V.VLRDES_ACRE;
        }
    } else if (Campo == QLatin1String("TOTDES")) {
        // The quantity divides further down, so a line without one is left untouched.
        if (R4(V.QTDITE) == 0) return;
        // Same rule as for TAXDES, in money for the whole line: with VLRENT 10, four units and
        // VLRABA 2, a typed 0 becomes -2 and the unit price 9.50.
        if (R4(V.TOTDES) >= 0)
            V.TOTDES -= V.VLRABA;
        else if (R4(-V.TOTDES) < R4(V.VLRABA))
            V.TOTDES = -V.VLRABA;
        V.VLRITE = V.VLRENT + V.TOTDES / V.QTDITE;
        V.TAXDES = TaxaDoPreco(V);
    } else if (Campo == QLatin1String("VLRCUS")) {
        if (R4(V.QTDITE) == 0) return;
        const double u = V.VLRCUS / V.QTDITE;
        if (u >= V.VLRENT)
            V.VLRCUS -= V.VLRABA;
        else if (R4(V.VLRABA) > 0 && R4(V.VLRENT - u) < R4(V.VLRABA))
            V.VLRCUS -= V.UNI_VLRABA;
        // a typed total is the line's price whether or not it came from the typed-price parameter
        V.VLRITE = V.VLRCUS / V.QTDITE;
        V.TAXDES = TaxaDoPreco(V);
    } else if (Campo == QLatin1String("VLRITE")) {
        // With VLRENT 100 and a unit rebate of 5, a typed 100 becomes 95, and a typed 95 already
        // contains the rebate and stays.
        if (R4(V.UNI_VLRABA) > 0 && R4(V.VLRENT - V.VLRITE) < R4(V.UNI_VLRABA)) V.VLRITE -= V.UNI_VLRABA;
        if (!TabelaAlterada || V.FIXDXC > 0) V.TAXDES = TaxaDoPreco(V);
    }
}

bool AjustaAcordo(const QString& Campo, TValores& V, bool NaoNegativo) {
    if (Campo == QLatin1String("TAXDES")) {
        // VLRDES is read as it stands, and AplicaCampo does not refresh it for a typed TAXDES; it
        // matches the new price only once Deriva has run.
        if (V.VLRDXC == 0 && V.PERDXC != 0) {
            V.VLRDXC = V.VLRDES;
            return true;
        }
    } else if (Campo == QLatin1String("VLRDES_ACRE") || Campo == QLatin1String("VLRDES_DESC")) {
        if (NaoNegativo && V.PERDXC == 0 && V.VLRDXC != 0) {
            V.PERDXC = V.TAXDES;
            return true;
        }
    } else if (Campo == QLatin1String("VLRITE")) {
        // Needs a fixed agreement price and at least one of the two values still zero; both are
        // then rewritten, including one already filled in.
        if (!(V.PERDXC != 0 && V.VLRDXC != 0) && V.FIXDXC > 0) {
            V.PERDXC = V.TAXDES;
            V.VLRDXC = R2(V.TAXDES * V.VLRITE / 100);
            return true;
        }
    }
    return false;
}

void Deriva(TValores& V) {
    V.TAXDES = 0;
    V.VLRDES_ACRE = 0;
    V.VLRDES_DESC = 0;
    if (R4(V.VLRENT) != 0 && R4(V.VLRITE) != 0 && R4(V.VLRENT) != R4(V.VLRITE)) V.TAXDES = TaxaDoPreco(V);
    V.VLRDES = V.VLRITE - V.VLRENT;
    // Both totals are rounded before TOTDES is taken, so VLRPGT plus TOTDES gives VLRCUS. With
    // VLRENT 10, VLRITE 9 and three units: 27 less 30 is -3.
    V.VLRCUS = R2(V.VLRITE * V.QTDITE);
    V.VLRPGT = R2(V.VLRENT * V.QTDITE);
    V.TOTDES = V.VLRCUS - V.VLRPGT;
    if (R4(V.VLRDES) >= 0)
        V.VLRDES_ACRE = V.VLRDES;
    else
        V.VLRDES_DESC = -V.VLRDES;
}

QString PoliticaPlano(const QString& PLA_PREINF, double VLRITE, double UNI_VLRABA, double Referencia) {
    // The rebate is added back so that it does not count as a discount. Against a reference of 100
    // with a rebate of 5, a price of 95 passes both policies, 94 fails both and 106 fails only
    // "F".
    const double v = R4(VLRITE + UNI_VLRABA);
    if (PLA_PREINF == QLatin1String("M") && v < R4(Referencia))
        return QStringLiteral("Este plano não aceita descontos.");
    if (PLA_PREINF == QLatin1String("F") && v != R4(Referencia))
        return QStringLiteral("Este plano não aceita mudanças no preço.");
    return QString();
}

QString RecusaPromocao(double TAXDES) {
    return R4(TAXDES) < 0 ? QStringLiteral("Produto em Promoção não aceita desconto.") : QString();
}

QString PerguntaDesconto(double VLRITE, double VLRENT, double Maximo, double Ideal) {
    if (R4(VLRENT) == 0) return QString();
    const double d = R4(std::fabs(VLRITE / VLRENT * 100 - 100));
    // The wider limit is tested first, or its question would be hidden by the ideal one. A price
    // of 88 on 100 is 12%: with limits 10 and 5 it asks about the maximum, with 15 and 10 about
    // the ideal.
    if (d > Maximo)
        return QStringLiteral("Desconto maior que o máximo permitido (") +
               FormatFloat(QStringLiteral("##0.00"), Maximo) +
               QStringLiteral("%).\r\nAceita desconto maior?");
    if (d > Ideal)
        return QStringLiteral("Desconto maior que o ideal configurado (") +
               FormatFloat(QStringLiteral("##0.00"), Ideal) + QStringLiteral("%).\r\nAceita desconto maior?");
    return QString();
}

QString RecusaPrecoCampanha(bool Maior) {
    return Maior ? QStringLiteral(
                       "Usuário sem permissão 454 - Permite editar \"preço de campanhas\", para maior?")
                 : QStringLiteral(
                       "Usuário sem permissão 455 - Permite editar \"preço de campanhas\", para menor?");
}

} // namespace RegrasPreco
