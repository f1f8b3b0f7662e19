#include "order/NVUPlanosProduto.h"

#include "order/NVUArredonda.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace PlanosProduto {

using Arredonda::R2;
using Arredonda::R4;

int FazDivide(double PRIIDE, double PARIDE, int N) {
    if (PRIIDE == -1) return N;
    if ((PRIIDE == 33 || PRIIDE == 34) && PARIDE == 3) return 3;
    return 0;
}

bool CalculeTotaisPlano(const TPlano& Plano, double Preco, double Promocional, const QDate& Hoje,
                        TFiguras& Figuras) {
    int n = std::max(0, int(Plano.PARIDE));
    if (Plano.PRIIDE > 0 && n > 0) --n;
    const double p = R4(Preco);
    const double q = R4(Promocional);
    const double desconto = R4(Plano.DE1IDE * (p - q) / 100);
    // a promotional price is not touched by the plan's percentage
    const double t = q > 0 ? q : p + desconto;
    const int d = FazDivide(Plano.PRIIDE, Plano.PARIDE, n);
    const bool aVista = n == 0 || Plano.JURTOT;
    const double primeira = d > 0 ? t / d : (Plano.ENTVLR ? Plano.PRIIDE : t * Plano.PRIIDE / 100);
    const double segunda = aVista ? t : t - q;
    const double parcela = n != 0 && segunda - primeira != 0 ? R2((segunda - primeira) / n) : 0;
    // the rounding remainder of the instalments goes into the entry
    double entrada = R2(segunda - n * parcela);
    if (entrada < 0) entrada = 0;
    if (parcela < 0) return false;
    Figuras.QtdPar = n;
    Figuras.VlrEnt = entrada;
    Figuras.VlrPar = parcela;
    Figuras.DatPri = Hoje.addDays(qint64(Plano.PRAIDE));
    return true;
}

QString FiltroCategorias(const QString& C1, const QString& C2, const QString& C3) {
    const QString nulas = QStringLiteral("(CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL)");
    const QString c[] = {C1.trimmed(), C2.trimmed(), C3.trimmed()};
    QStringList partes;
    for (int i = 0; i < 3; ++i) {
        if (c[i].isEmpty()) continue;
        // a category code is a number; any other text is compared as a quoted value
        bool numero = false;
        c[i].toLongLong(&numero);
        const QString valor = numero ? c[i] : QuotedStr(c[i]);
        partes << QStringLiteral("(CATEG%1 = %2 OR CATEG%1 IS NULL)").arg(i + 1).arg(valor);
    }
    if (partes.isEmpty()) return nulas;
    return QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QStringLiteral(") OR ") + nulas;
}

} // namespace PlanosProduto
