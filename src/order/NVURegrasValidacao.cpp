/*
 * Checks an order's header, lines and credit against its rules, using only the plain values passed
 * in. The functions keep no state and do not call one another; an empty text, code 0 or an empty
 * list means there is nothing to report. SQLRestricoes and FaixaRaizCNPJ belong together: the
 * second gives the bounds that the first one's company branch expects in :DOCINI and :DOCFIM.
 */
#include "order/NVURegrasValidacao.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace RegrasValidacao {

namespace {

QString Fixo4(double v) {
    return FormatFloat(QStringLiteral("0.0000"), v);
}

// A limit at 4 decimals; an unset (infinite) limit as it is.
double Limite(double v) {
    // Minus infinity below and plus infinity above let every finite value through. A 0 is a real
    // limit: VLRMAX 0 turns away a value of 1.
    return std::isinf(v) ? v : ArredondaDecimais(v, 4);
}

QString Numero(double v) {
    return std::isinf(v) ? QString() : FloatToStr(v);
}

} // namespace

QString ValorNaoSuportado(const TValoresCabecalho& v) {
    const struct {
        double Valor, Teto;
        const char* Mensagem;
    } tetos[] = {
        {v.TOTITE, 9999999999999.99, "Valor dos itens não suportado pelo sistema"},
        {v.VLRTOT, 99999999999.99, "Valor total não suportado pelo sistema"},
        {double(v.QTDPAR), 9999, "Número de parcelas não suportado pelo sistema"},
        {v.VLRFRE, 99999999999999.99, "Valor do frete não suportado pelo sistema"},
        {v.VLRPAR, 99999999999999.99, "Valor total não suportado pelo sistema"},
        {v.VLRDES, 99999999999999.99, "Valor do desconto não suportado pelo sistema"},
        {v.SINAL, 99999999999999.99, "Valor da Entrada não suportado pelo sistema"},
    };
    // The first row that fails wins, so the table's order picks the message when several values
    // are too high. A value equal to its ceiling passes: 9999 instalments, not 10000.
    for (const auto& t : tetos)
        if (ArredondaDecimais(t.Valor, 2) > t.Teto) return QString::fromUtf8(t.Mensagem);
    return QString();
}

bool ParcelasNoPlano(int QTDPAR, int PARMIN, int PARMAX, double PRIIDE) {
    // With PARMIN 1 and PARMAX 10, a PRIIDE of 20 accepts 0 to 9 instalments and a PRIIDE of 0
    // accepts 1 to 10.
    const int a = ArredondaDecimais(PRIIDE, 4) > 0 ? 1 : 0;
    return PARMIN - a <= QTDPAR && QTDPAR <= PARMAX - a;
}

int CodigoNivelPlano(int NivelPlano, int NivelUsuario) {
    if (NivelPlano >= NivelUsuario) return 0;
    return NivelPlano == 0 ? 17 : 18;
}

TRequisicao RequisicaoDesconto(const TDescontoLinha& l) {
    TRequisicao r;
    const double taxa = ArredondaDecimais(l.TAXDES, 4);
    if (taxa >= 0) return r;
    // Tested before the limits, so a discount on such a line gives 6 however small it is.
    if (l.PROMOC == QLatin1String("E")) {
        r.Codigo = 6;
        r.Texto = QStringLiteral("Item: ") + l.REFPRO + QStringLiteral(", aplicado desconto ( ") +
                  Fixo4(taxa) + QStringLiteral("% ) para produto que já está em promoção");
        return r;
    }
    const double d = ArredondaDecimais(-taxa, 4);
    const double m = ArredondaDecimais(ArredondaDecimais(l.PLA_INDDES, 4) * l.DescontoMaximo / 100, 4);
    const double i =
        ArredondaDecimais(ArredondaDecimais(l.PLA_INDDES, 4) * ArredondaDecimais(l.DESIDE, 4) / 100, 4);
    // Compared at 2 decimals, so 5.004 against a maximum of 5 is not over it. With m 5 and i 3, a
    // discount of 6 gives 7, one of 4 gives 78 and one of 3 gives none.
    if (ArredondaDecimais(m, 2) < ArredondaDecimais(d, 2)) {
        r.Codigo = 7;
        r.Texto = QStringLiteral("O valor do desconto ( ") + Fixo4(d) + QStringLiteral("% ) do Item: ") +
                  l.REFPRO + QStringLiteral(", além do máximo permitido para o produto ( ") + Fixo4(m) +
                  QStringLiteral("% ).");
    } else if (d < m && i > 0 && i < d) {
        r.Codigo = 78;
        r.Texto = QStringLiteral("O valor do desconto ( ") + Fixo4(d) + QStringLiteral("% ) do Item: ") +
                  l.REFPRO + QStringLiteral(", maior que o ideal do produto ( ") + Fixo4(i) +
                  QStringLiteral("% ).");
    }
    return r;
}

bool ImeiValido(const QString& Imei) {
    for (const QChar c : Imei)
        if (!c.isDigit()) return false;
    const auto n = Imei.size();
    return n == 0 || n == 15 || n == 16 || n == 17;
}

QList<TRequisicao> RequisicoesLimitesPlano(const TLimitesPlano& l) {
    QList<TRequisicao> r;
    const double vlr = ArredondaDecimais(l.VLRTOT, 4);
    if (!(Limite(l.VLRMIN) <= vlr && vlr <= Limite(l.VLRMAX)))
        r.append({9, QStringLiteral("Valor %1 está fora dos limites do plano de: ")
                             .arg(l.OS ? QStringLiteral("da O.S.") : QStringLiteral("do orçamento")) +
                         Numero(l.VLRMIN) + QStringLiteral(" até ") + Numero(l.VLRMAX)});
    if ((l.DATMIN.isValid() && l.Hoje < l.DATMIN) || (l.DATMAX.isValid() && l.DATMAX < l.Hoje))
        r.append({10, QStringLiteral("A data deste plano expirou, válido de: ") + DateToStr(l.DATMIN) +
                          QStringLiteral(" até  ") + DateToStr(l.DATMAX)});
    // Negative for a past date. Without a first date the count is 0, so a plan whose PRAMIN is
    // above 0 gives request 11.
    const qint64 n = l.DATPRI.isValid() ? l.Hoje.daysTo(l.DATPRI) : 0;
    if (!(l.PRAMIN <= n && n <= l.PRAMAX))
        r.append({11, QStringLiteral("A data da primeira parcela está fora dos limites deste plano: ") +
                          DateToStr(l.DATPRI)});
    // 30.5 becomes 30 and passes a PZOMAX of 30; the text shows the average before this rounding.
    const double media = std::nearbyint(l.PrazoMedio); // halves to even
    if (!(l.PZOMIN <= media && media <= l.PZOMAX))
        r.append({73, QStringLiteral("O prazo médio das datas de vencimento ") +
                          FormatFloat(QStringLiteral("0.0"), l.PrazoMedio) + QStringLiteral(" está fora ") +
                          QStringLiteral("dos limites do plano (") + Numero(l.PZOMIN) +
                          QStringLiteral(" a ") + Numero(l.PZOMAX) + QStringLiteral(")")});
    return r;
}

double ValorCredito(bool PrimeiraHoje, bool ContaCorrente, bool Credito, double Total, double SemPrimeira,
                    bool& Tomado) {
    // Set first so that the early returns report a value; only the fall-through clears it.
    // ContaCorrente counts only together with PrimeiraHoje.
    Tomado = true;
    if (PrimeiraHoje) {
        if (ContaCorrente) return Total;
        if (Credito) return SemPrimeira;
    } else if (Credito) {
        return Total;
    }
    Tomado = false;
    return 0;
}

bool CreditoLiberado(const TToleranciaCredito& t) {
    const double total = ArredondaDecimais(t.DIVIDA + t.Valor, 4);
    if (!(ArredondaDecimais(t.LIMITE, 4) < total)) return false;
    // With limit 1000, debt 900 and value 300 the excess is 200. LIMCRE 180 alone falls short, but
    // VALTOL 20 raises it to 200, or PERTOL 20 to 216, which covers it.
    const double excesso = ArredondaDecimais(total - t.LIMITE, 4);
    const double limcre = ArredondaDecimais(t.LIMCRE, 4);
    if (limcre >= excesso) return true;
    if (t.TIPTOL != QLatin1String("P"))
        return t.VALTOL > 0 && ArredondaDecimais(limcre + t.VALTOL, 4) >= excesso;
    return t.PERTOL > 0 && ArredondaDecimais(limcre + limcre * t.PERTOL / 100, 4) >= excesso;
}

QStringList SQLRestricoes(bool Empresa, bool Vinculos) {
    // The text column turns a null RESTRI into '', so it cannot tell whether a group has a
    // restriction. FLGRES keeps the bare MIN, and the outer WHERE drops the groups where it is
    // null.
    QStringList s{
        QStringLiteral("SELECT INT.RESTRI FROM ("),
        QStringLiteral(" SELECT MIN(COALESCE(RESTRI,''))||'. Limite: '||TO_CHAR(MAX(COALESCE(LIMITE, 0)),"
                       "'fm9G999G999G990D00')||'. Dívida atual: '||"),
        QStringLiteral("        TO_CHAR(SUM(DIVIDA),'fm9G999G999G990D00')||'. Novo valor: '||"
                       "TO_CHAR(SUM(DIVIDA) + :VALOR,'fm9G999G999G990D00') AS RESTRI, "),
        QStringLiteral("        MIN(RESTRI) AS FLGRES"), QStringLiteral("   FROM TV_RES")};
    // COLLATE "C" compares by bytes, as the range from FaixaRaizCNPJ needs. Grouping by the first
    // 8 characters adds up the debts of the branches, so the limit is tested against their sum.
    if (Empresa)
        s << QStringLiteral("  WHERE NUMDOC COLLATE \"C\" BETWEEN :DOCINI AND :DOCFIM")
          << QStringLiteral("    AND FLGTIP <> 0")
          << QStringLiteral("  GROUP BY TIPRES, SUBSTR(NUMDOC, 1, CASE FLGTIP WHEN 0 THEN 15 ELSE 8 END)");
    else
        s << QStringLiteral("  WHERE NUMDOC = :NUMDOC") << QStringLiteral("    AND FLGTIP = 0")
          << QStringLiteral("  GROUP BY TIPRES, NUMDOC");
    s << QStringLiteral("  HAVING (TIPRES <> 1 OR MAX(COALESCE(LIMITE, 0)) < SUM(DIVIDA) + :VALOR)")
      << QStringLiteral(") INT WHERE FLGRES IS NOT NULL");
    // These rows are not grouped: each linked customer's own debt plus :VALOR is tested against
    // that row's own limit.
    if (Vinculos)
        s << QStringLiteral("UNION ALL") << QStringLiteral("SELECT INT.RESTRI FROM (")
          << QStringLiteral(" SELECT COALESCE(RESTRI,'')||'. Limite: '||TO_CHAR(COALESCE(LIMITE, 0),"
                            "'fm9G999G999G990D00')||'. Dívida atual: '||")
          << QStringLiteral("        TO_CHAR(DIVIDA,'fm9G999G999G990D00')||'. Novo valor: '||"
                            "TO_CHAR(DIVIDA + :VALOR,'fm9G999G999G990D00') AS RESTRI, ")
          << QStringLiteral("        RESTRI AS FLGRES") << QStringLiteral("  FROM TV_RES_005")
          << QStringLiteral("  WHERE FILORI = :FILCLI AND CODORI = :CODCLI")
          << QStringLiteral("    AND (TIPRES <> 1 OR COALESCE(LIMITE, 0) < DIVIDA + :VALOR)")
          << QStringLiteral(") INT WHERE FLGRES IS NOT NULL");
    return s;
}

void FaixaRaizCNPJ(const QString& Documento, QString& Inicio, QString& Fim) {
    // Root 12345678 gives 12345678000000 to 12345678999999. The document must come without
    // punctuation, which would count among the 8 characters.
    const QString raiz = Documento.trimmed().left(8);
    Inicio = PreencheDireita(raiz, QLatin1Char('0'), 14);
    Fim = PreencheDireita(raiz, QLatin1Char('9'), 14);
}

} // namespace RegrasValidacao
