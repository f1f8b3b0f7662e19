/*
 * Works out the profitability of an order line by line and in total, together with the labels that
 * explain how each figure was obtained. Carrega drives it: it first has CarregaVariaveis rebuild
 * the labels and the average term, then passes that term to the line query, and finally sums the
 * lines into Totais. Rodape formats those totals for the column footers, so it is meaningful only
 * after Carrega. The column headings and the formula texts share the same abbreviations and have
 * to be kept in step.
 */
#include "order/nvdlucratividade.h"

#include "foundation/NVUFNGER.h"
#include "order/NVULucratividade.h"
#include "platform/DB.h"
#include "platform/SysUtils.h"

#include <QLocale>

namespace {

// Tolerates a closed data set or a field that is not there, giving an empty string. Num and Data
// do the same with 0 and an invalid date, so an order lacking a field still loads.
QString Txt(const TDataSet& ds, const char* c) {
    TField* f = ds.Active() ? ds.FindField(QLatin1String(c)) : nullptr;
    return f ? f->AsString() : QString();
}
double Num(const TDataSet& ds, const char* c) {
    TField* f = ds.Active() ? ds.FindField(QLatin1String(c)) : nullptr;
    return f ? f->AsFloat() : 0;
}
QDateTime Data(const TDataSet& ds, const char* c) {
    TField* f = ds.Active() ? ds.FindField(QLatin1String(c)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime() : QDateTime();
}

} // namespace

TdmLucratividade::TdmLucratividade(TCustomConnection* Conexao) : conexao_(Conexao) {
    for (TQuery* q : {&qrDinLuc, &qrDinBusca, &qr_dfil})
        q->SetConnection(Conexao);
    qrDinLuc.Name = QStringLiteral("qrDinLuc");
    qrDinLuc.CachedUpdates = true; // the tint descriptions stay in memory
    qr_dfil.SQL.Add(QStringLiteral("SELECT PEROPE, PEROPEFIX FROM TD_FIL WHERE CODFIL = :CODFIL"));
}

// The list is built once and returned by reference, so callers share the same columns for the
// whole run. The abbreviations in brackets are the ones used in Formulas.
const std::vector<TdmLucratividade::TColuna>& TdmLucratividade::Colunas() {
    static const std::vector<TColuna> c = {{"ORDITE", 3, "Item"},
                                           {"DESCRI", 33, "Descrição"},
                                           {"PREUNI", 10, "Preço~Unitário~(PU)"},
                                           {"PRECO", 10, "Preço~Total~(PT)"},
                                           {"QTDMOV", 10, "Quantidade~Vendida~(QV)"},
                                           {"IMPVEN", 7, "Impostos~Venda~(IV)"},
                                           {"CUSFIN", 8, "Custo~Financeiro~(CF)"},
                                           {"CUSMAR", 8, "Custo Base de~Markup~(CB)"},
                                           {"MARKUP", 10, "% Markup~(M)"},
                                           {"VLRMKP", 10, "Valor~Markup~(VM)"},
                                           {"IMPFED", 10, "Impostos~Federais~(IF)"},
                                           {"CUSOPE", 10, "Custos~Operacionais~(CO)"},
                                           {"CUSPRO", 10, "Custo do~Produto~(CP)"},
                                           {"LUCRO", 10, "Lucro~(L)"},
                                           {"PLUCRO", 10, "% Lucro~(PL)"},
                                           {"COMISS", 8, "Comissões~(C)"},
                                           {"CUSTOT", 10, "Custo Total do~Produto (Unitário)~(CT)"}};
    return c;
}

// These are texts for display; nothing is calculated from them. With PT 200, L 50 and CB 120 they
// read as PL = 25 and M = 40.
QStringList TdmLucratividade::Formulas() {
    return {QStringLiteral("IF = PT * (PIS + COFINS + Contribuição Social + Imposto de Renda) / 100"),
            QStringLiteral("IV = PT * (ICMS + IPI) / 100"),
            QStringLiteral("L = PT - (CP + CO + CF + C +  IV + IF)"),
            QStringLiteral("PL = L / PT * 100"),
            QStringLiteral("M = (PT - CB) / PT * 100"),
            QStringLiteral("VM = PT- CP"),
            QStringLiteral("CT = (CP + CO + CF + IV + IF) / QV")};
}

void TdmLucratividade::CarregaVariaveis(const TDataSet& Pedido, const QString& FilialAtual,
                                        const QDateTime& Agora) {
    using namespace Lucratividade;
    // The reset restores the initial labels. It must come first, because the calls below pass the
    // current CustoProduto and BaseMarkup as second argument, and labels from a previous order
    // would otherwise carry over.
    Variaveis = TVariaveisLucratividade{};
    qr_dfil.Close();
    qr_dfil.ParamByName(QStringLiteral("CODFIL"))->SetAsString(FilialAtual);
    qr_dfil.Open();
    const auto cfg = AbreConsulta(
        conexao_, {QStringLiteral("SELECT CUSTO_LUCRO_MARKUP, TAXFIN, BASE_MARKUP, PRAFIN FROM TT_CFG")});
    Variaveis.CustoProduto = RotuloCustoProduto(Txt(*cfg, "CUSTO_LUCRO_MARKUP"), Variaveis.CustoProduto);
    Variaveis.BaseMarkup = RotuloBaseMarkup(Txt(*cfg, "BASE_MARKUP"), Variaveis.BaseMarkup);
    // The branch has two operating percentages, and the label shows their sum: 5 and 2.5 give 7.5.
    Variaveis.CustoOperacional = RotuloCustoOperacional(Num(qr_dfil, "PEROPE") + Num(qr_dfil, "PEROPEFIX"));

    // the order's plan: the days between instalments and the commission's base and formula
    const auto plano = AbreConsulta(
        conexao_,
        {QStringLiteral(
             "SELECT CASE WHEN COALESCE(PERIOD, 0) = 0 THEN 30 ELSE PERIOD END AS PERIOD, COMSOB, FORMUL"),
         QStringLiteral("  FROM TT_PLA WHERE FILPGT = :FILPGT AND CODPGT = :CODPGT")},
        {{QStringLiteral("FILPGT"), Txt(Pedido, "FILPGT")},
         {QStringLiteral("CODPGT"), Txt(Pedido, "CODPGT")}});
    // 30 days is assumed both here, for an unknown plan, and in the SQL, for a plan whose period
    // is null or zero.
    const int periodo = plano->IsEmpty() ? 30 : plano->FieldByName(QStringLiteral("PERIOD"))->AsInteger();
    // The term is rounded before it is stored, so the label of the financial cost and the PRAMED
    // parameter of the line query work with the same two-decimal figure.
    PrazoMedio = ArredondaDecimais(
        CalculaPrazoMedio(periodo, int(Num(Pedido, "QTDPAR")), Num(Pedido, "VLRTOT"), Num(Pedido, "VLRPAR"),
                          Data(Pedido, "DATSEG"), Num(Pedido, "SINAL"), Data(Pedido, "DATPRI"), Agora),
        2);
    Variaveis.CustoFinanceiro = RotuloCustoFinanceiro(Num(*cfg, "TAXFIN"), Txt(*cfg, "PRAFIN"),
                                                      FormatFloat(QStringLiteral("0.00"), PrazoMedio));

    // Translates a plan's stored code into its description in TT_DOM. A value that is empty or not
    // a whole number gives an empty text without a query, and so does a code that is not listed.
    const auto dominio = [this](const char* Campo, const QVariant& Codigo) {
        bool ok = false;
        const int codigo = Codigo.toString().trimmed().toInt(&ok);
        if (!ok) return QString();
        const auto d = AbreConsulta(
            conexao_,
            {QStringLiteral("SELECT DESDOM FROM TT_DOM"),
             QStringLiteral(" WHERE CODARQ = 'PLA' AND NOMCPO = :NOMCPO AND CODINT = :CODINT")},
            {{QStringLiteral("NOMCPO"), QLatin1String(Campo)}, {QStringLiteral("CODINT"), codigo}});
        return d->IsEmpty() ? QString() : d->Fields(0)->AsString();
    };
    // Without a plan the commission label keeps the initial text set by the reset.
    if (!plano->IsEmpty())
        Variaveis.Comissao =
            RotuloComissao(dominio("COMSOB", plano->FieldByName(QStringLiteral("COMSOB"))->Value()),
                           dominio("FORMUL", plano->FieldByName(QStringLiteral("FORMUL"))->Value()));
}

void TdmLucratividade::Carrega(const TDataSet& Pedido, const QString& FilialAtual, const QDateTime& Agora,
                               const TDescricaoTinta& DescricaoTinta) {
    // Must run before the line query is bound, since it calculates PrazoMedio.
    CarregaVariaveis(Pedido, FilialAtual, Agora);
    qrDinLuc.Close();
    qrDinLuc.SQL.Clear();
    qrDinLuc.SQL.Add(Lucratividade::SqlLinhas(false));
    qrDinLuc.ParamByName(QStringLiteral("FILATU"))->SetAsString(FilialAtual);
    qrDinLuc.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Txt(Pedido, "CODFIL"));
    qrDinLuc.ParamByName(QStringLiteral("TIPPED"))->SetAsString(Txt(Pedido, "TIPPED"));
    qrDinLuc.ParamByName(QStringLiteral("NUMPED"))->SetAsString(Txt(Pedido, "NUMPED"));
    qrDinLuc.ParamByName(QStringLiteral("PRAMED"))->SetAsFloat(PrazoMedio);
    qrDinLuc.Open();
    // The fields exist only once the query is open, so the formats are set again after each Open.
    // LUCRO gets four decimals, as it does in Rodape.
    for (const char* c : {"PREUNI", "PRECO", "QTDMOV", "IMPVEN", "CUSFIN", "CUSMAR", "MARKUP", "IMPFED",
                          "CUSOPE", "CUSPRO", "COMISS", "CUSTOT", "VLRMKP"})
        FormataCampoNumerico(qrDinLuc.FieldByName(QLatin1String(c)), 12, 2);
    FormataCampoNumerico(qrDinLuc.FieldByName(QStringLiteral("LUCRO")), 12, 4);
    FormataCampoNumerico(qrDinLuc.FieldByName(QStringLiteral("PLUCRO")), 5, 2);

    // Cleared first because the loop only adds; a second load would otherwise include the previous
    // order.
    Totais = TTotaisLucratividade{};
    TDataSet& r = qrDinLuc;
    for (r.First(); !r.Eof(); r.Next()) {
        Totais.PRECO += Num(r, "PRECO");
        Totais.IMPVEN += Num(r, "IMPVEN");
        Totais.CUSFIN += Num(r, "CUSFIN");
        Totais.IMPFED += Num(r, "IMPFED");
        Totais.CUSMAR += Num(r, "CUSMAR");
        Totais.CUSOPE += Num(r, "CUSOPE");
        Totais.CUSPRO += Num(r, "CUSPRO");
        Totais.LUCRO += Num(r, "LUCRO");
        Totais.COMISS += Num(r, "COMISS");
        Totais.VLRMKP += Num(r, "VLRMKP");
        // Only lines with a tint branch are looked up, and only if the caller supplied the
        // function. An empty answer keeps the description that came from the query.
        if (!Txt(r, "FILTIN").trimmed().isEmpty() && DescricaoTinta) {
            const QString d = DescricaoTinta(Txt(r, "FILTIN"), Txt(r, "SEQTIN"));
            if (!d.isEmpty()) {
                TField* f = r.FieldByName(QStringLiteral("DESCRI"));
                // The field may be read-only, so the flag is lifted just for this edit and then
                // put back as it was. Since the query caches its updates, Post changes the row in
                // memory only.
                const bool somenteLeitura = f->ReadOnly;
                f->ReadOnly = false;
                r.Edit();
                f->SetAsString(d);
                r.Post();
                f->ReadOnly = somenteLeitura;
            }
        }
    }
    // The loop ends past the last line, so the cursor is returned to the first one for the reader
    // of the query.
    r.First();
    // Percentages cannot be added up line by line, so both are taken from the totals. Their base
    // is the order's VLRTOT, not the summed PRECO, and the two may differ.
    const double vlrtot = Num(Pedido, "VLRTOT");
    Totais.MARKUP = Lucratividade::PercentualMarkup(vlrtot, Totais.CUSMAR);
    Totais.PLUCRO = Lucratividade::Percentual(Totais.LUCRO, vlrtot);
}

QString TdmLucratividade::Rodape(const QString& Campo) const {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const std::pair<const char*, double> valores[] = {
        {"PRECO", Totais.PRECO},   {"IMPVEN", Totais.IMPVEN}, {"CUSFIN", Totais.CUSFIN},
        {"CUSMAR", Totais.CUSMAR}, {"MARKUP", Totais.MARKUP}, {"VLRMKP", Totais.VLRMKP},
        {"IMPFED", Totais.IMPFED}, {"CUSOPE", Totais.CUSOPE}, {"CUSPRO", Totais.CUSPRO},
        {"COMISS", Totais.COMISS}, {"LUCRO", Totais.LUCRO},   {"PLUCRO", Totais.PLUCRO}};
    for (const auto& [c, v] : valores)
        if (Campo == QLatin1String(c)) return br.toString(v, 'f', Campo == QLatin1String("LUCRO") ? 4 : 2);
    return QString();
}
