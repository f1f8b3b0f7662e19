/*
 * Works out how long the sold packages of a medicine last and reads two prescription facts from
 * the database. Duracao is pure arithmetic on a TDosagem, while the two queries run on the
 * connection handed in and keep nothing between calls.
 */
#include "order/NVUFarmaciaPedido.h"

#include "foundation/NVUFuncoes.h"
#include "platform/Query.h"

#include <cmath>

namespace FarmaciaPedido {

// The content sold is divided by the daily use and rounded down: 2 packages of 30, 1 per
// application, conversion 1, three times daily give 60 / 3 = 20 days.
std::optional<int> Duracao(const TDosagem& d) {
    const double conteudo = d.Pacotes * d.Conteudo;
    const double conversao = ArredondaDecimais(d.Conversao, 4);
    if (conversao <= 0) return 0;
    double porDia = d.Aplica / conversao * d.Repete;
    if (d.Periodo == QLatin1String("S"))
        porDia /= 7;
    else if (d.Periodo == QLatin1String("M"))
        porDia /= 30;
    else if (d.Periodo != QLatin1String("D"))
        return std::nullopt;
    // Written as a negation so that NaN is refused along with zero and negative use.
    if (!(porDia > 0) || !std::isfinite(porDia)) return std::nullopt;
    const double dias = std::floor(conteudo / porDia);
    if (!std::isfinite(dias) || dias < 0) return std::nullopt;
    // The cap comes before the cast, so a huge quotient can't overflow int.
    return dias > 999 ? 999 : static_cast<int>(dias);
}

QDateTime DataMaximaReceita(TCustomConnection* Conexao, int MaxDias, const QString& CODFIL,
                            const QString& SEQUEN) {
    auto q =
        AbreConsulta(Conexao,
                     QStringList{QStringLiteral("SELECT ADD_DAY(DATRCT, :DIAS) AS DIAMAX"),
                                 QStringLiteral("  FROM TT_RCT"), QStringLiteral(" WHERE CODFIL = :CODFIL"),
                                 QStringLiteral("   AND SEQUEN = :SEQUEN")},
                     {{QStringLiteral("DIAS"), MaxDias},
                      {QStringLiteral("CODFIL"), CODFIL},
                      {QStringLiteral("SEQUEN"), SEQUEN}});
    if (q->Eof() || q->Fields(0)->IsNull()) return {};
    return q->Fields(0)->AsDateTime();
}

bool ExigeReceitaRetida(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT) {
    auto q = AbreConsulta(
        Conexao,
        QStringList{QStringLiteral("SELECT LPC.TIPRCE"),
                    QStringLiteral("  FROM TT_PRO PRO INNER JOIN TD_LPC LPC ON LPC.CODTAB = PRO.CODLPC"),
                    QStringLiteral(" WHERE PRO.FILMAT = :FILMAT"),
                    QStringLiteral("   AND PRO.CODMAT = :CODMAT")},
        {{QStringLiteral("FILMAT"), FILMAT}, {QStringLiteral("CODMAT"), CODMAT}});
    // The inner join gives no row for a product without a matching class, which counts as not
    // retained.
    return !q->Eof() && q->Fields(0)->AsString() == QLatin1String("T");
}

} // namespace FarmaciaPedido
