/*
 * Works out what one unit of a product costs under each sales plan read. AbreProduto reads the
 * product, then opens qr_Plano with that product's keys and the price table. CalculeTotal walks
 * the rows, hands each plan's terms and prices to PlanosProduto::CalculeTotaisPlano and posts the
 * figures into the cached rows. FiltraCategorias then narrows what is visible. The order matters:
 * the first two switch the filter off, so it has to be set again after either of them.
 */
#include "order/nvdplanoseproduto.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUProximoCodigo.h"
#include "order/NVUPlanosProduto.h"
#include "platform/DB.h"

namespace {

QString Txt(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QLatin1String(c))->AsString();
}
double Num(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QLatin1String(c))->AsFloat();
}
// Lifts the field's read-only flag just for the assignment and then puts back the value it found,
// so a protected column can take a computed figure and stays protected. The row must already be in
// edit state.
void Poe(TDataSet& ds, const char* c, const QVariant& v) {
    TField* f = ds.FieldByName(QLatin1String(c));
    const bool somenteLeitura = f->ReadOnly;
    f->ReadOnly = false;
    f->SetValue(v);
    f->ReadOnly = somenteLeitura;
}

// The promotions of the product's price row valid today for the branch :FILLOG.
const char* const kPromocao = "  FROM TT_CPM CPM\n"
                              " WHERE CPM.FILPRE = :FILPRE AND CPM.CODPRE = :CODPRE\n"
                              "   AND CPM.FILMAT = :FILMAT AND CPM.CODMAT = :CODMAT\n"
                              "   AND CPM.CODCOR = :CODCOR AND CPM.CODTAM = :CODTAM\n"
                              "   AND COALESCE(CPM.FILPRO, :FILLOG) = :FILLOG\n"
                              "   AND TRUNC(AGORA()) BETWEEN TRUNC(CPM.DATINI) AND TRUNC(CPM.DATVAL)\n";

} // namespace

TdmPlanoseProduto::TdmPlanoseProduto(TCustomConnection* Conexao) : conexao_(Conexao) {
    for (TQuery* q : {&qr_Produtos, &qr_Plano}) {
        q->SetConnection(Conexao);
        q->CachedUpdates = true; // the figures stay in memory
    }
    qr_Produtos.Name = QStringLiteral("qr_Produtos");
    qr_Plano.Name = QStringLiteral("qr_Plano");
    qr_Produtos.SQL.Add(
        QStringLiteral("SELECT REFPRO, DESMAT, ESPMAT, ITEDIV, ITESUB, NOMDIV, NOMSUB, FILMAT, CODMAT,\n"
                       "       CODCOR, CODTAM\n"
                       "  FROM TV_IPR WHERE REFPRO = :REFPRO"));
    // PRECOX is the lowest valid promotion made for this plan or for no plan in particular; PRECOP
    // turns its null into 0. With promotions of 9.50 for the plan and 9.00 without a plan, both
    // give 9.00. The PED_ columns are placeholders that CalculeTotal overwrites. A null SIGNAT
    // counts as 0 and keeps the plan; a negative one drops it.
    qr_Plano.SQL.Add(
        QStringLiteral(
            "SELECT X.*,\n"
            "       CAST(CASE WHEN X.PRECOX IS NULL THEN 0\n"
            "                 WHEN X.CODPLA IS NULL OR X.CODPLA = X.FILCODPLA THEN X.PRECOX\n"
            "                 ELSE 0 END AS NUMERIC(15,4)) AS PRECOP\n"
            "  FROM (SELECT PLA.*,\n"
            "               CAST(COALESCE(PLA.FILPGT, '') || COALESCE(PLA.CODPGT, '') AS VARCHAR(6)) AS "
            "FILCODPLA,\n"
            "               AGORA() AS PED_DATPRI, CAST(0 AS NUMERIC(15,2)) AS PED_QTDPAR,\n"
            "               CAST(0 AS NUMERIC(15,2)) AS PED_VLRPAR, CAST(0 AS NUMERIC(15,2)) AS PED_VLRENT,\n"
            "               CAST(0 AS NUMERIC(15,2)) AS PED_VLRTOT,\n"
            "               (SELECT MIN(CPM.PRECOP)\n") +
        QLatin1String(kPromocao) +
        QStringLiteral(
            "                   AND (CPM.FILPGT || CPM.CODPGT = PLA.FILPGT || PLA.CODPGT OR CPM.CODPGT IS "
            "NULL))"
            " AS PRECOX,\n"
            "               (SELECT PRE.PRECOV FROM TT_PRE PRE\n"
            "                 WHERE PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE AND PRE.FILMAT = :FILMAT\n"
            "                   AND PRE.CODMAT = :CODMAT AND PRE.CODCOR = :CODCOR AND PRE.CODTAM = :CODTAM)"
            " AS PRECOV,\n"
            "               (SELECT MIN(CPM.FILPGT || CPM.CODPGT)\n") +
        QLatin1String(kPromocao) +
        QStringLiteral(
            "                   AND CPM.FILPGT = PLA.FILPGT AND CPM.CODPGT = PLA.CODPGT) AS CODPLA\n"
            "          FROM TT_PLA PLA\n"
            "         WHERE COALESCE(PLA.SIGNAT, 0) >= 0 AND PLA.APLICA IN (0, 2)) X\n"
            " ORDER BY X.APEPGT"));
}

bool TdmPlanoseProduto::AbreProduto(const TProdutoPlanos& Produto, const QString& FILLOG) {
    qr_Produtos.Close();
    qr_Produtos.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Produto.REFPRO);
    qr_Produtos.Open();
    // On false qr_Plano is left as it was, possibly still open on an earlier product, so
    // CalculeTotal has meaning only after a true result.
    if (qr_Produtos.IsEmpty()) return false;
    qr_Plano.Close();
    qr_Plano.SetFiltered(false);
    // The product keys come from the row just read, the price table from the caller. CODPRE is
    // text there and a number here: " 012 " becomes 12, and text that is not a number becomes 0.
    const std::pair<const char*, QVariant> valores[] = {
        {"FILLOG", FILLOG},
        {"FILMAT", Txt(qr_Produtos, "FILMAT")},
        {"CODMAT", Txt(qr_Produtos, "CODMAT")},
        {"CODCOR", qr_Produtos.FieldByName(QStringLiteral("CODCOR"))->AsInteger()},
        {"CODTAM", qr_Produtos.FieldByName(QStringLiteral("CODTAM"))->AsInteger()},
        {"FILPRE", Produto.FILPRE},
        {"CODPRE", Produto.CODPRE.trimmed().toInt()}};
    for (const auto& [nome, valor] : valores)
        qr_Plano.ParamByName(QLatin1String(nome))->SetValue(valor);
    qr_Plano.Open();
    for (const char* c : {"PED_VLRPAR", "PED_VLRENT", "PED_VLRTOT"})
        FormataCampoNumerico(qr_Plano.FieldByName(QLatin1String(c)), 12, 4);
    return true;
}

TResultadoPlanos TdmPlanoseProduto::CalculeTotal(bool Pedido, bool Tinta, const QString& FILTIN,
                                                 const QString& SEQTIN, const QString& Titulo1,
                                                 const QString& Titulo2, const TPrecoTinta& PrecoTinta) {
    TResultadoPlanos r;
    TDataSet& p = qr_Plano;
    if (!p.Active()) return r;
    // Read once, before the walk, because a tint costs the same under every plan; without a
    // callback it is 0.
    const double precoTinta = Tinta && PrecoTinta ? PrecoTinta(FILTIN, SEQTIN) : 0;
    const QDate hoje = DataHoraServidor(conexao_).date();
    // every plan is priced, whatever filter stands; the caller filters afterwards
    p.SetFiltered(false);
    p.DisableControls();
    for (p.First(); !p.Eof(); p.Next()) {
        PlanosProduto::TPlano plano;
        plano.PRAIDE = Num(p, "PRAIDE");
        plano.PARIDE = Num(p, "PARIDE");
        plano.PRIIDE = Num(p, "PRIIDE");
        plano.DE1IDE = Num(p, "DE1IDE");
        plano.JURTOT = Txt(p, "JURTOT") == QLatin1String("T");
        plano.ENTVLR = Txt(p, "ENTVLR") == QLatin1String("T");
        // The figures start from what the row holds: zeros after AbreProduto, the earlier results
        // on a second call. When the calculation returns false those four columns keep their
        // values, but PED_VLRTOT is still written from f.
        PlanosProduto::TFiguras f;
        f.QtdPar = Num(p, "PED_QTDPAR");
        f.VlrEnt = Num(p, "PED_VLRENT");
        f.VlrPar = Num(p, "PED_VLRPAR");
        p.Edit();
        // A tint goes in at its own price with 0 as promotion, so the row's PRECOV and PRECOP play
        // no part.
        if (PlanosProduto::CalculeTotaisPlano(plano, Tinta ? precoTinta : Num(p, "PRECOV"),
                                              Tinta ? 0 : Num(p, "PRECOP"), hoje, f)) {
            Poe(p, "PED_QTDPAR", f.QtdPar);
            Poe(p, "PED_VLRENT", f.VlrEnt);
            Poe(p, "PED_VLRPAR", f.VlrPar);
            Poe(p, "PED_DATPRI", QDateTime(f.DatPri, QTime(0, 0)));
        }
        Poe(p, "PED_VLRTOT", f.Total());
        if (Pedido) {
            const QString descricao = Txt(p, "DESPGT");
            // The match is on the exact description. An empty title is skipped, or it would match
            // a plan without one; if several plans share the description, the last in APEPGT order
            // wins.
            if (!Titulo1.isEmpty() && descricao == Titulo1) {
                r.TotalPlano1 = f.Total();
                r.PercentualPlano1 = plano.DE1IDE;
            }
            if (!Titulo2.isEmpty() && descricao == Titulo2) {
                r.TotalPlano2 = f.Total();
                r.PercentualPlano2 = plano.DE1IDE;
            }
        }
        p.Post();
        if (Txt(p, "CODEXT") == QLatin1String("0000000001")) r.ValorAVista = f.VlrEnt;
    }
    p.EnableControls();
    p.First();
    return r;
}

void TdmPlanoseProduto::FiltraCategorias(const QString& C1, const QString& C2, const QString& C3) {
    // The filter is off while its text changes, and First runs once it is on, so the cursor lands
    // on the first plan that passes.
    qr_Plano.SetFiltered(false);
    qr_Plano.SetFilter(PlanosProduto::FiltroCategorias(C1, C2, C3));
    qr_Plano.SetFiltered(true);
    qr_Plano.First();
}
