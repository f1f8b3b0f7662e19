/*
 * Reads from the database the additional services a product grade can carry on a document, and
 * holds the seller's choice in memory until the caller collects it. Carrega fills the list of
 * terms, Marca and DefineQuantidade then change one term by its index, and Escolhidos hands back
 * the ones that count. The total of a term is stored, not computed on demand, so loading and
 * changing a quantity both end in CalculaTotal. The database is read but not written here; the
 * caller inserts the chosen records.
 */
#include "order/NVUSugestaoSrvAdicionais.h"

#include "order/NVURegrasServicos.h"

#include "foundation/NVUMensagens.h"
#include "platform/Query.h"

namespace {

// Keeps null apart from zero: a missing column and a null field both give an invalid QVariant.
// CalculaTotal and the users of DATFIM or CODSEG depend on that difference.
QVariant Valor(const TDataSet& q, const char* c) {
    const TField* f = q.FindField(QLatin1String(c));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// The names must match the parameters of both queries that use them, in ExisteSugestao and
// Carrega.
TValoresSQL ValoresGrade(const TGradeServico& g) {
    return {{QStringLiteral("FILMAT"), g.FILMAT},
            {QStringLiteral("CODMAT"), g.CODMAT},
            {QStringLiteral("CODCOR"), g.CODCOR},
            {QStringLiteral("CODTAM"), g.CODTAM}};
}

// A null percentage or fixed value goes in as 0. VLRTOT is a stored result, so this must run again
// after a change to the price, the percentage, the fixed value or the quantity.
void CalculaTotal(TTermoSrvAdicional& t) {
    t.VLRTOT = RegrasServicos::ValorTotalSugestao(t.PRECOV, t.PERSAD.isNull() ? 0 : t.PERSAD.toDouble(),
                                                  t.VALSAD.isNull() ? 0 : t.VALSAD.toDouble(), t.QTDSAD);
}

} // namespace

TDialogoSrvAdicionais& DialogoSrvAdicionais() {
    // Created empty on the first call and returned by reference, so assigning to the result
    // installs the dialog. Test it before calling: an empty std::function throws.
    static TDialogoSrvAdicionais dialogo;
    return dialogo;
}

std::vector<TServicoProduto> ServicosSugeridos(TCustomConnection* Conexao) {
    auto q =
        AbreConsulta(Conexao, {QStringLiteral("SELECT INITCAP(LOWER(DESMAT)) AS SERVICO, FILMAT, CODMAT"),
                               QStringLiteral("  FROM TT_PRO"), QStringLiteral(" WHERE SUGSER = 'T'"),
                               QStringLiteral(" ORDER BY FILMAT, CODMAT")});
    std::vector<TServicoProduto> r;
    // The key is joined without a separator, so splitting it again requires knowing the length of
    // FILMAT.
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({Texto(*q, "SERVICO"), Texto(*q, "FILMAT") + Texto(*q, "CODMAT")});
    return r;
}

bool TSugestaoSrvAdicionais::ExisteSugestao(const TGradeServico& Grade) const {
    if (Grade.FILMAT.trimmed().isEmpty() || Grade.CODMAT.trimmed().isEmpty()) return false;
    // This count has neither the SIGNAT test nor the joins to TV_IPR and TT_PRO that Carrega uses,
    // so true here can still be followed by an empty list there.
    auto q =
        AbreConsulta(conexao_,
                     {QStringLiteral("SELECT COUNT(*) AS QTD"),
                      QStringLiteral("  FROM TT_SAD SAD INNER JOIN TD_SAD DSAD ON SAD.CODSAD = DSAD.CODTAB"),
                      QStringLiteral(" WHERE DSAD.SUGORC = 'T'"),
                      QStringLiteral("   AND SAD.FILMAT = :FILMAT AND SAD.CODMAT = :CODMAT"),
                      QStringLiteral("   AND SAD.CODCOR = :CODCOR AND SAD.CODTAM = :CODTAM")},
                     ValoresGrade(Grade));
    return Numero(*q, "QTD") > 0;
}

void TSugestaoSrvAdicionais::Carrega(const TGradeServico& Grade, double QuantidadeItem) {
    // Earlier ticks and quantities are dropped, and if the query throws the list stays empty
    // instead of showing another grade's terms.
    termos_.clear();
    // days of a validity: 0 none, 1 days, 2 months of 30 days, any other years of 365 days
    const QString dias = QStringLiteral("CASE %1.TIPVAL WHEN 0 THEN 0 WHEN 1 THEN %1.VALIDA "
                                        "WHEN 2 THEN %1.VALIDA * 30 ELSE %1.VALIDA * 365 END");
    // The service starts today, or after the product's own validity when SOMGAR is set to
    // something other than 'F'. For a product with TIPVAL 2 and VALIDA 3 the start moves 90 days;
    // a service of TIPVAL 3 and VALIDA 1 then ends 365 days after that, 455 days from today.
    const QString inicio =
        QStringLiteral("ADD_DAY(TRUNC(AGORA()), CASE WHEN COALESCE(DSAD.SOMGAR, 'F') <> 'F' "
                       "THEN COALESCE(") +
        dias.arg(QStringLiteral("PRO")) + QStringLiteral(", 0) ELSE 0 END)");
    // The inner joins leave out a term whose grade has no row in TV_IPR. TT_DOM only supplies a
    // description, hence the left join, and a null SIGNAT counts as active.
    auto q = AbreConsulta(
        conexao_,
        {QStringLiteral(
             "SELECT DSAD.DESSAD, DSAD.TIPVAL, DSAD.VALIDA, DSAD.ACRMAX, DSAD.DESMIN, DSAD.PERIOF,"),
         QStringLiteral("       DSAD.FLGPES, DSAD.PERCOM_DSAD, DOM.DESDOM AS DOM_FLGPES,"),
         QStringLiteral(
             "       LEFT(CONCAT(DSAD.VALIDA, CASE DSAD.TIPVAL WHEN 0 THEN ' Sem Garantia'"
             " WHEN 1 THEN ' dia(s)' WHEN 2 THEN ' mês(es)' ELSE ' ano(s)' END), 20) AS VALIDADE,"),
         QStringLiteral("       SAD.VALSAD, SAD.PERSAD, SAD.CODSAD, SAD.CODFIL, SAD.SEQUEN, SAD.CODSEG,"
                        " PRO.OBIMEI,"),
         QStringLiteral("       COALESCE(IPR.PRECOV, 0) AS PRECOV,"),
         QStringLiteral("       ") + inicio + QStringLiteral(" AS DATINI,"),
         QStringLiteral("       CASE WHEN DSAD.TIPVAL = 0 THEN NULL ELSE ADD_DAY(") + inicio +
             QStringLiteral(", ") + dias.arg(QStringLiteral("DSAD")) + QStringLiteral(") END AS DATFIM"),
         QStringLiteral("  FROM TT_SAD SAD"),
         QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = SAD.FILMAT AND IPR.CODMAT = SAD.CODMAT"
                        " AND IPR.CODCOR = SAD.CODCOR AND IPR.CODTAM = SAD.CODTAM"),
         QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = SAD.FILMAT AND PRO.CODMAT = SAD.CODMAT"),
         QStringLiteral(" INNER JOIN TD_SAD DSAD ON DSAD.CODTAB = SAD.CODSAD"),
         QStringLiteral("  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'DSAD' AND DOM.NOMCPO = 'FLGPES'"
                        " AND DOM.CODSTR = DSAD.FLGPES"),
         QStringLiteral(" WHERE SAD.FILMAT = :FILMAT AND SAD.CODMAT = :CODMAT"),
         QStringLiteral("   AND SAD.CODCOR = :CODCOR AND SAD.CODTAM = :CODTAM"),
         QStringLiteral("   AND DSAD.SUGORC = 'T' AND COALESCE(SAD.SIGNAT, 0) >= 0"),
         QStringLiteral(" ORDER BY DSAD.DESSAD, SAD.CODFIL, SAD.SEQUEN")},
        ValoresGrade(Grade));
    const int unidades = RegrasServicos::UnidadesInteiras(QuantidadeItem);
    for (q->First(); !q->Eof(); q->Next()) {
        TTermoSrvAdicional t;
        // Both start at the line's whole units; QTDSADORI then stays put as the ceiling for
        // DefineQuantidade.
        t.QTDSAD = t.QTDSADORI = unidades;
        t.PRECOV = Numero(*q, "PRECOV");
        t.VALSAD = Valor(*q, "VALSAD");
        t.PERSAD = Valor(*q, "PERSAD");
        t.CODSAD = int(Numero(*q, "CODSAD"));
        t.VALIDA = int(Numero(*q, "VALIDA"));
        t.TIPVAL = int(Numero(*q, "TIPVAL"));
        t.DATINI = Valor(*q, "DATINI");
        t.DATFIM = Valor(*q, "DATFIM");
        t.VALIDADE = Texto(*q, "VALIDADE");
        t.DESSAD = Texto(*q, "DESSAD");
        t.ACRMAX = Numero(*q, "ACRMAX");
        t.DESMIN = Numero(*q, "DESMIN");
        t.PERIOF = Numero(*q, "PERIOF");
        t.PERCOM_DSAD = Numero(*q, "PERCOM_DSAD");
        t.CODFIL = Texto(*q, "CODFIL");
        t.SEQUEN = Texto(*q, "SEQUEN");
        t.CODSEG = Valor(*q, "CODSEG");
        t.FLGPES = Texto(*q, "FLGPES");
        t.DOM_FLGPES = Texto(*q, "DOM_FLGPES");
        t.OBIMEI = Texto(*q, "OBIMEI");
        // Must come after the price, percentage, fixed value and quantity are filled in.
        CalculaTotal(t);
        termos_.push_back(t);
    }
}

void TSugestaoSrvAdicionais::Marca(int Linha, bool Sim) {
    // An index out of range, negative ones included, throws from at(). Ticking leaves quantity and
    // total as they are.
    termos_.at(size_t(Linha)).Selecionado = Sim;
}

// Keeps QTDSAD between 0 and QTDSADORI. With a limit of 3, typing 5 warns and gives 3, typing -2
// gives 0 without a warning, and 2 is taken as typed.
void TSugestaoSrvAdicionais::DefineQuantidade(int Linha, int Quantidade) {
    TTermoSrvAdicional& t = termos_.at(size_t(Linha));
    if (Quantidade > t.QTDSADORI) {
        Mensagem(
            QStringLiteral("A quantidade do serviço adicional não pode ser maior que a quantidade do item "
                           "de orçamento."),
            QStringLiteral("Aviso"), 1);
        t.QTDSAD = t.QTDSADORI;
    } else {
        t.QTDSAD = Quantidade < 0 ? 0 : Quantidade;
    }
    CalculaTotal(t);
}

std::vector<TTermoSrvAdicional> TSugestaoSrvAdicionais::Escolhidos() const {
    std::vector<TTermoSrvAdicional> r;
    // Returns copies in list order, so later edits of the list do not reach them. A ticked term
    // with quantity 0 is left out.
    for (const TTermoSrvAdicional& t : termos_)
        if (t.Selecionado && t.QTDSAD > 0) r.push_back(t);
    return r;
}
