/*
 * Composes the SQL that reads an order's stored lines with their costs, taxes and markup, and
 * works out the percentages, payment term and explanatory labels shown beside them. SqlLinhas only
 * returns text: it nests the row statement inside the line totals and those inside an outer
 * SELECT, so the caller binds the parameters and runs it. The average term is computed apart from
 * the SQL and has to be known before the dialog's statement can be run, because that statement
 * takes it as :PRAMED. The functions keep no state between calls.
 */
#include "order/NVULucratividade.h"

#include "order/NVUArredonda.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace Lucratividade {

namespace {

// One row per stored line that is not cancelled, with the order's, the product's and the
// branch's values.
const char* const kLinhas =
    "SELECT ORC.VLRTOT - COALESCE(ORC.VLRFRE, 0) - COALESCE(ORC.VLRDES, 0) AS VLRNOT,\n"
    "       ORC.VLRTOT AS VLRLIQ, ORC.VLRPAR, ORC.SINAL AS VLRENT, IOR.VLRITE,\n"
    "       IOR.VLRCUS + IOR.DESRAT + IOR.VLRFRE + IOR.VLRSEG AS VLRMOV, IOR.QTDITE AS QTDMOV, IOR.ORDITE,\n"
    "       IPR.VALCON, IPR.PRECOM, DFIL.CODCID, DFIL.UFLOJA, DFIL.REGESP,\n"
    "       IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM,\n"
    "       TRIM(IPR.DESMAT) || ' ' ||\n"
    "       CASE WHEN TRIM(COALESCE(IPR.ITEDIV, '')) || '-' || TRIM(COALESCE(IPR.ITESUB, '')) = 'NAO USA-NAO "
    "USA'\n"
    "            THEN '' ELSE TRIM(COALESCE(IPR.ITEDIV, '')) || '-' || TRIM(COALESCE(IPR.ITESUB, '')) END AS "
    "DESCRI,\n"
    "       COALESCE(CFG.TAXFIN, 0) AS TAXFIN, COALESCE(CFG.PRAFIN, 1) AS PRAFIN,\n"
    "       COALESCE(DFIL.VENPIS, 1) AS VENPIS, COALESCE(DFIL.VENCOF, 1) AS VENCOF,\n"
    "       COALESCE(DFIL.PERSOC, 1) AS PERSOC, COALESCE(DFIL.PEROPE, 1) AS PEROPE,\n"
    "       COALESCE(CFG.PERIR, 1) AS PERIR, CFG.BASE_MARKUP, DFIL.REGTRI, IPR.MONTAR, DFIL.RE8020,\n"
    "       IPR.CUSREP, IOR.CUSPRO, IOR.CUSMAR, BSC.FILTIN, BSC.SEQTIN,\n"
    "       IOR.VLRPIS, IOR.VLRCOF, IOR.VLRSOC, IOR.VLRIRR, IOR.VLRIPI, IOR.VLRCOM,\n"
    "       IOR.VLROPE + IOR.VLROPEFIX AS VLROPE, IOR.VLROPEFIX, IOR.VLRICM\n"
    "  FROM TV_IOR_LUC IOR\n"
    " INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.NUMPED = IOR.NUMPED AND ORC.TIPPED = "
    "IOR.TIPPED\n"
    " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT\n"
    "                           AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM\n"
    "  LEFT OUTER JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED\n"
    "                            AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE\n"
    " CROSS JOIN TT_CFG CFG\n"
    " CROSS JOIN TD_FIL DFIL\n"
    " WHERE DFIL.CODFIL = :FILATU\n"
    "   AND ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED\n"
    "   AND COALESCE(IOR.FLGEST, 'A') <> 'C'";

// The line totals; the service-tax rate of the branch's town goes along.
const char* const kTotais =
    "SELECT L.ORDITE, L.DESCRI, L.FILTIN, L.SEQTIN, L.QTDMOV,\n"
    "       L.VLRPIS + L.VLRCOF + L.VLRSOC + L.VLRIRR AS IMPFED, L.VLROPE AS CUSOPE,\n"
    "       COALESCE(L.VLRMOV, 0) AS PRECO, COALESCE(L.CUSPRO * L.QTDMOV, 0) AS CUSTO_AQUISICAO,\n"
    "       COALESCE(L.VLRCOM, 0) AS COMISS, L.VLRICM + L.VLRIPI AS IMPVEN,\n"
    "       L.PRECOM * L.QTDMOV AS PRECOM, L.CUSPRO * L.QTDMOV AS CUSPRO,\n"
    "       L.CUSREP * L.QTDMOV AS CUSREP, L.CUSMAR * L.QTDMOV AS CUSMAR,\n"
    "       COALESCE(ISS.RESISS, 0) AS ALIISS%1\n"
    "  FROM (%2) L\n"
    "  LEFT OUTER JOIN TT_IUF IUF ON IUF.FILMAT = L.FILMAT AND IUF.CODMAT = L.CODMAT\n"
    "                            AND IUF.ESTADO = L.UFLOJA AND IUF.REGESP = L.REGESP\n"
    "  LEFT OUTER JOIN TT_IMU IMU ON IMU.FILMAT = L.FILMAT AND IMU.CODMAT = L.CODMAT AND IMU.CODCID = "
    "L.CODCID\n"
    "  LEFT OUTER JOIN TD_ISS ISS ON ISS.CODTAB = IMU.RESISS";

// The financial cost of the line: the cost of one unit (the line's value over its quantity)
// times the quantity.
const char* const kCustoFinanceiro =
    ",\n       COALESCE(CUSTO_FINANCEIRO(L.VLRLIQ, L.VLRNOT,\n"
    "                CASE WHEN L.QTDMOV = 0 THEN 0 ELSE L.VLRMOV / L.QTDMOV END,\n"
    "                CAST(:PRAMED AS NUMERIC), L.TAXFIN, L.PRAFIN), 0) * L.QTDMOV AS CUSFIN";

// Pastes SQL text, not values. Parte lands directly before the division sign, so a sum has to
// arrive in its own parentheses. With M.PRECO and M.QTDMOV it yields CASE WHEN M.QTDMOV = 0 THEN 0
// ELSE M.PRECO / M.QTDMOV END.
QString Divide(const QString& Parte, const QString& Total) {
    return QStringLiteral("CASE WHEN %2 = 0 THEN 0 ELSE %1 / %2 END").arg(Parte, Total);
}

} // namespace

// A column has to be carried through each level to be usable: L names the stored rows, M the
// totals over the quantity. With Colunas the financial cost is left out altogether, and :PRAMED
// with it, so that parameter exists only in the dialog's statement.
QString SqlLinhas(bool Colunas) {
    // Both markers are filled in one call: %1 adds the optional cost column after ALIISS, %2 the
    // row statement that becomes L.
    const QString totais = QString::fromLatin1(kTotais).arg(
        Colunas ? QString() : QString::fromLatin1(kCustoFinanceiro), QString::fromLatin1(kLinhas));
    // The base is the price, not the cost: PRECO 200 with CUSMAR 150 gives 25.0000.
    const QString markup = QStringLiteral("ROUND(") +
                           Divide(QStringLiteral("(M.PRECO - M.CUSMAR) * 100"), QStringLiteral("M.PRECO")) +
                           QStringLiteral(", 4) AS MARKUP");
    // PRECO is already the whole line's value, so the unit price is found by dividing back: 100
    // over 3 units gives 33.3333.
    const QString preuni = QStringLiteral("ROUND(") +
                           Divide(QStringLiteral("M.PRECO"), QStringLiteral("M.QTDMOV")) +
                           QStringLiteral(", 4) AS PREUNI");
    QStringList c;
    c << QStringLiteral("M.ORDITE") << QStringLiteral("CAST(M.DESCRI AS VARCHAR(60)) AS DESCRI");
    if (!Colunas) {
        // All the terms are line totals. The outer parentheses matter because " * 100" is appended
        // below; without them it would multiply the costs alone. PRECO 100 with costs of 60, 2, 5,
        // 3, 12 and 8 gives a LUCRO of 10 and a PLUCRO of 10.0000.
        const QString lucro =
            QStringLiteral("(M.PRECO - (M.CUSPRO + M.CUSFIN + M.CUSOPE + M.COMISS + M.IMPVEN "
                           "+ M.IMPFED))");
        // The profit expression is repeated in full for PLUCRO, since a SELECT list cannot refer
        // to its own alias.
        c << lucro + QStringLiteral(" AS LUCRO")
          << QStringLiteral("ROUND(") + Divide(lucro + QStringLiteral(" * 100"), QStringLiteral("M.PRECO")) +
                 QStringLiteral(", 4) AS PLUCRO");
    }
    c << QStringLiteral("M.COMISS") << QStringLiteral("M.IMPVEN");
    // M has CUSFIN only when the financial cost was put into the totals; naming it for the grid
    // would make the statement fail.
    if (!Colunas) c << QStringLiteral("M.CUSFIN");
    // MARKUP is measured against CUSMAR and VLRMKP against CUSPRO, so one is the percentage of the
    // other only where both costs agree.
    c << markup << QStringLiteral("M.IMPFED") << QStringLiteral("M.CUSOPE") << QStringLiteral("M.PRECO")
      << QStringLiteral("M.CUSPRO") << preuni << QStringLiteral("M.QTDMOV") << QStringLiteral("M.CUSMAR")
      << QStringLiteral("M.PRECO - M.CUSPRO AS VLRMKP");
    // Unit cost without the commission: taxes of 12 and 8, financial 2, operating 5 and product 60
    // make 87, which over 2 units is 43.5000.
    if (!Colunas)
        c << QStringLiteral("ROUND(") +
                 Divide(QStringLiteral("(M.IMPVEN + M.IMPFED + M.CUSFIN + M.CUSOPE + M.CUSPRO)"),
                        QStringLiteral("M.QTDMOV")) +
                 QStringLiteral(", 4) AS CUSTOT");
    c << QStringLiteral("M.FILTIN") << QStringLiteral("M.SEQTIN");
    QString sql = QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       ")) +
                  QStringLiteral("\n  FROM (") + totais + QStringLiteral(") M\n");
    // The dialog keeps lines with no value or quantity, which is why the divisions above guard
    // against zero themselves.
    if (Colunas) sql += QStringLiteral(" WHERE M.PRECO > 0 AND M.QTDMOV > 0\n");
    return sql + QStringLiteral(" ORDER BY M.ORDITE");
}

double Percentual(double Parte, double Total) {
    return Total == 0 ? 0 : Parte / Total * 100;
}

// 150 sold over a cost base of 100 gives 33.33, not 50, because the divisor is the sale value.
double PercentualMarkup(double VLRTOT, double CustoMarkup) {
    return Percentual(VLRTOT - CustoMarkup, VLRTOT);
}

int DiasAte(const QDateTime& Data, const QDateTime& Agora) {
    // A missing date counts as 0 days, so an entry without a date adds nothing to the average
    // term.
    if (!Data.isValid() || !Agora.isValid()) return 0;
    // Measuring to the end of the day keeps the hour of Agora from costing a day: at 15:00, today
    // gives 0 and tomorrow 1. For past dates the same rule gives 0 for yesterday and 1 for the day
    // before.
    const QDateTime fim(Data.date(), QTime(23, 59, 59, 999));
    const qint64 ms = std::llabs(Agora.msecsTo(fim));
    return int(ms / (24LL * 60 * 60 * 1000));
}

// Example: a total of 1000, an entry of 100 today and 3 instalments of 300, the first 30 days away
// and Periodo 30, add up to 9000 + 18000 + 27000 = 54000, an average of 54 days.
double CalculaPrazoMedio(int Periodo, int Parcelas, double ValorTotal, double ValorParcela,
                         const QDateTime& DataSegunda, double ValorEntrada, const QDateTime& DataPrimeira,
                         const QDateTime& Agora) {
    using Arredonda::R4;
    if (ValorTotal == 0) return 0;
    const int d1 = DiasAte(DataPrimeira, Agora);
    const int d2 = DiasAte(DataSegunda, Agora);
    double soma = R4(d1 * ValorEntrada);
    // Instalment k falls k periods after DataSegunda, so a Periodo of 0 leaves them all at d2
    // days. Parcelas of 0 or less still counts one instalment.
    for (int k = 0; k < std::max(Parcelas, 1); ++k)
        soma += R4(double(d2 + k * Periodo) * ValorParcela);
    // The divisor is the order's total, not the sum of the payments, so the two should agree for a
    // true average.
    return soma / ValorTotal;
}

// Only the first character of the setting is read, and it is the index into textos: "2" selects
// "Custo Médio Fiscal". The order of the texts is therefore part of the setting's meaning.
QString RotuloCustoProduto(const QString& CUSTO_LUCRO_MARKUP, const QString& Padrao) {
    static const char* const textos[] = {"Custo de Reposição", "Custo de Compra", "Custo Médio Fiscal",
                                         "Custo Médio Gerencial", "Custo na Formação do Preço"};
    const QChar c = CUSTO_LUCRO_MARKUP.isEmpty() ? QChar() : CUSTO_LUCRO_MARKUP.at(0);
    // Keeps the index below inside the table; a new text needs this upper limit raised too. An
    // empty setting becomes a null character, which sorts below '0' and gives Padrao.
    if (c < QLatin1Char('0') || c > QLatin1Char('4')) return Padrao;
    return QStringLiteral("(CP) Configurado como ") + QString::fromUtf8(textos[c.unicode() - '0']);
}

// The codes mix digits and letters, so they are searched as pairs instead of indexed. The match is
// case-sensitive: "B" is found, "b" gives Padrao.
QString RotuloBaseMarkup(const QString& BASE_MARKUP, const QString& Padrao) {
    static const std::pair<char, const char*> textos[] = {
        {'1', "Custo Médio + Frete"},     {'2', "Custo de Reposição + Frete"},
        {'3', "Preço de Compra + Frete"}, {'4', "Preço de Compra + IPI + Frete"},
        {'B', "Preço de Compra"},         {'C', "Preço de Compra + IPI"},
        {'I', "Custo de Reposição"},      {'R', "Custo Médio"}};
    const QChar c = BASE_MARKUP.isEmpty() ? QChar() : BASE_MARKUP.at(0);
    for (const auto& [codigo, texto] : textos)
        if (c == QLatin1Char(codigo))
            return QStringLiteral("(CB) Configurado como ") + QString::fromUtf8(texto);
    return Padrao;
}

QString RotuloCustoFinanceiro(double TAXFIN, const QString& PRAFIN, const QString& PrazoMedio) {
    return QStringLiteral("(CF) Usando a taxa financeira de ") +
           FormatFloat(QStringLiteral("#0.00"), TAXFIN) + QStringLiteral("% para ") + PRAFIN +
           QStringLiteral(" dia(s).") + QStringLiteral(" Prazo Médio calculado de ") + PrazoMedio +
           QStringLiteral(" dia(s).");
}

// Inside this function the parameter Percentual hides the function of the same name.
QString RotuloCustoOperacional(double Percentual) {
    return QStringLiteral("(CO) Usando o custo de operação de ") +
           FormatFloat(QStringLiteral("#0.00"), Percentual) +
           QStringLiteral(
               "% da filial ou o cadastrado pela classe/departamento do produto na tabela de preços "
               "selecionada");
}

// The pieces are joined by plain concatenation, so a "%" in the formula is shown as typed. A blank
// base or formula leaves an empty pair of quotes.
QString RotuloComissao(const QString& Base, const QString& Formula) {
    return QStringLiteral("(C) Calculado sobre \"") + Base.trimmed() +
           QStringLiteral("\" usando a fórmula \"") + Formula.trimmed() + QStringLiteral("\"");
}

} // namespace Lucratividade
