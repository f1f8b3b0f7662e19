/*
 * Replaces open sales of one customer with a single new sale paid under a renegotiation plan.
 * AbreCliente loads the sales, AlternaVenda ticks them, and FiltraParcelas gathers and totals the
 * instalments of the ticked ones, which CarregaPlanos needs to price the plans. CriaNovaVenda and
 * then MontaParcelas build a preview in qr_VenApos and qrApos, where values and due dates can
 * still be edited. Grava writes TT_VEN, TT_REC and TT_REN from that preview in one transaction.
 * The set marcadas_ and the three totals link these steps, and Fecha resets them.
 */
#include "credit/nvdreneg.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"
#include "partners/NVDCDPAR.h"
#include "platform/Connection.h"
#include "shell/NVUSessao.h"

#include <algorithm>
#include <cmath>

Tdmrenegocia* dmrenegocia = nullptr;

namespace {

// Appends to the SQL already in q, so the constructor can add the shared condition lines after its
// own.
void Linhas(TQuery& q, std::initializer_list<const char*> linhas) {
    for (const char* l : linhas)
        q.SQL.Add(QString::fromUtf8(l));
}

QString Campo(const TDataSet& d, const char* nome) {
    return d.FieldByName(QLatin1String(nome))->AsString();
}

// One text key per sale, as kept in marcadas_. Grava splits it again at the first bar, so the
// branch must not contain one. SEQUEN goes in with its padding, because the same text is bound
// back to the database.
QString Chave(const QString& Filial, const QString& Sequen) {
    return Filial + QLatin1Char('|') + Sequen;
}

// The open instalments of a customer (neither cheque nor card) with their value updated to today.
const char* const kParcelasDe =
    "  FROM TT_VEN VEN INNER JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = "
    "VEN.SEQUEN";
// The three conditions on REC come back in the UPDATE of Grava, which expects to hit exactly the
// rows selected here. Loosening them in only one place would make the save fail on its row count.
const char* const kParcelasOnde[] = {
    " WHERE VEN.FILCLI = :FILCLI",
    "   AND VEN.CODCLI = :CODCLI",
    "   AND REC.FLGEST = 'A'",
    "   AND REC.SEQCHE IS NULL",
    "   AND REC.CARTAO IS NULL",
    " ORDER BY VEN.CODFIL, REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR, REC.DATVEN"};

// The columns of the new sale, in the order of its insert.
const QStringList kColunasVenda{
    "CODFIL", "SEQUEN", "NUMECF", "SERNOT", "NUMNOT", "FILCLI", "CODCLI", "DATHOR", "DATVEN",
    "FLGEST", "VLRNOT", "VLRTOT", "VLRLIQ", "OUTTAX", "DESCON", "FILUSU", "CODUSU", "OBSERV",
    "SIGNAT", "TIPNOT", "CODCTR", "FILCTA", "SEQCTA", "TIPCTA", "FLGTIP", "FILPGT", "CODPGT",
    "FILVEN", "CODVEN", "FILPRE", "CODPRE", "CODNAT", "COMSOB", "AUTENT", "CONSFI", "EMIDES",
    "EXPORT", "FINANC", "TRIBUT", "UFLOJA", "CODDEV", "IMPRIM", "AVISTA", "CNT_RO", "TITAVU",
    "LANVEN", "DUMMY",  "CODAVU", "FILCOB", "ENDCOB", "FILENT", "ENDENT", "FILFAT", "ENDFAT"};
// The columns of a new instalment.
const QStringList kColunasParcela{"CODFIL", "SEQUEN", "DATVEN", "NUMPAR", "SUBPAR", "CODMOE",
                                  "SIGNAT", "FLGEST", "NUMECF", "PORTAD", "RENORI", "VLRPAR"};

} // namespace

// Sets the SQL of all seven queries once; later openings change parameters only. Two of them
// select with WHERE 1=0: they never bring rows and serve to give empty sets with the right
// columns, to be filled in memory as the preview.
Tdmrenegocia::Tdmrenegocia(TCustomConnection* Db) : db_(Db) {
    Linhas(qrClientes, {"SELECT DISTINCT NOMCLI, ULTNOM", "FROM TT_CLI", "WHERE FILCLI = :FILIAL",
                        "AND CODCLI = :CODIGO"});
    // RENEG and PERCENTUAL are constants in the SELECT, not columns of TT_VEN: they give each row
    // a place for its tick and its share.
    Linhas(qrVendas,
           {"SELECT FALSE AS RENEG, CODFIL, NUMECF||' / '||SERNOT||' - '||NUMNOT AS DOCUME,",
            "       CODCLI, FILCLI, SEQUEN, DATHOR, VLRLIQ, CAST(0 AS NUMERIC(9,4)) AS PERCENTUAL,",
            "       FILCOB, ENDCOB, FILENT, ENDENT, FILFAT, ENDFAT", "  FROM TT_VEN",
            " WHERE (CODFIL, SEQUEN) IN (SELECT CODFIL, SEQUEN FROM TT_REC WHERE FLGEST = 'A'",
            "                             AND SEQCHE IS NULL AND CARTAO IS NULL)", "   AND FILCLI = :FILCLI",
            "   AND CODCLI = :CODCLI", "   AND FLGEST = 'A'", " ORDER BY CODFIL, SEQUEN"});
    qrVendas.CachedUpdates = true; // the ticks are never written
    Linhas(qrParcelas,
           {"SELECT VEN.CODFIL AS FILIAL, VEN.NUMECF||' / '||VEN.SERNOT||' - '||VEN.NUMNOT AS DOCUME, "
            "REC.NUMPAR,",
            "       REC.DATVEN, REC.VLRPAR,",
            "       CalcRecAtu(REC.CODFIL,REC.SEQUEN,REC.NUMPAR,REC.SUBPAR,0, TRUNC(AGORA())) AS JUROS,",
            "       REC.CODFIL, REC.SEQUEN, REC.SUBPAR, REC.FLGEST,",
            "       OperacaoCaixa('REC',rec.codfil,rec.sequen,rec.numpar,rec.subpar) as OPEREC",
            kParcelasDe});
    for (const char* l : kParcelasOnde)
        qrParcelas.SQL.Add(QLatin1String(l));
    // Differs from qrParcelas in two points that matter for the sums: JUROS is 0 instead of NULL
    // when CalcRecAtu gives nothing, and VLRBASE starts as a copy of VLRPAR for RateiaValorBase to
    // overwrite. JUROS holds what is totalled as the corrected value, not just the interest on
    // top.
    Linhas(qrRenegocia, {"SELECT VEN.CODFIL AS FILIAL, VEN.NUMECF||' / '||VEN.SERNOT||' - '||VEN.NUMNOT AS "
                         "DOCUME, REC.NUMPAR,",
                         "       REC.DATVEN, REC.VLRPAR,",
                         "       COALESCE(CalcRecAtu(REC.CODFIL,REC.SEQUEN,REC.NUMPAR,REC.SUBPAR,0, "
                         "TRUNC(AGORA())),0) AS JUROS,",
                         "       REC.VLRPAR AS VLRBASE,",
                         "       OperacaoCaixa('REC',rec.codfil,rec.sequen,rec.numpar,rec.subpar) as OPEREC,",
                         "       REC.CODFIL, REC.SEQUEN, REC.SUBPAR, REC.FLGEST, REC.PAGAME, REC.FILUSU, "
                         "REC.CODUSU, REC.RENEGO,",
                         "       REC.FILREN, REC.SEQREN", kParcelasDe});
    for (const char* l : kParcelasOnde)
        qrRenegocia.SQL.Add(QLatin1String(l));
    qrRenegocia.CachedUpdates = true; // the base spread is shown, never written
    // The query brings the instalments of all the customer's open sales; this filter leaves those
    // of ticked sales. It reads marcadas_ while rows are visited, so code that walks qrRenegocia
    // with the filter on sees only what is being renegotiated.
    qrRenegocia.OnFilterRecord = [this](TDataSet* d, bool& aceita) {
        aceita = marcadas_.contains(Chave(Campo(*d, "CODFIL"), Campo(*d, "SEQUEN")));
    };
    Linhas(qrItens,
           {"SELECT VEN.CODFIL, VEN.NUMECF||' / '||VEN.SERNOT||' - '||VEN.NUMNOT AS DOCUME,",
            "       IVE.QTDMOV, IPR.NOMPRO, IVE.VLRMOV, IVE.CODFIL AS FILIVE, IVE.SEQUEN, VEN.FLGEST",
            "  FROM TT_IVE IVE INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN",
            "       INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT",
            "                                 AND IPR.CODCOR = IVE.CODCOR AND IPR.CODTAM = IVE.CODTAM",
            " WHERE VEN.FILCLI = :FILCLI", "   AND VEN.CODCLI = :CODCLI", "   AND VEN.FLGEST = 'A'",
            "   AND COALESCE(IVE.SITMOV, ' ') <> 'C'", " ORDER BY IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE"});
    // The column list is the one Grava inserts with, so both stay in step when a column is added.
    // DOCUME is extra, for display, and is not in that list.
    qr_VenApos.SQL.Add(QStringLiteral("SELECT %1, NUMECF||' / '||SERNOT||' - '||NUMNOT AS DOCUME FROM TT_VEN "
                                      "WHERE 1=0")
                           .arg(kColunasVenda.join(QStringLiteral(", "))));
    qr_VenApos.CachedUpdates = true;
    Linhas(qrApos,
           {"SELECT CAST('' AS VARCHAR(40)) AS DOCUME, CAST('' AS VARCHAR(2)) AS NUMPAR,",
            "       CAST(REC.DATVEN AS DATE) AS DATVEN, REC.VLRPAR, REC.CODFIL, REC.SEQUEN, REC.SUBPAR,",
            "       REC.CODMOE, REC.SIGNAT, REC.FLGEST, REC.NUMECF, REC.PORTAD, REC.RENORI",
            "  FROM TT_REC REC WHERE 1=0"});
    qrApos.CachedUpdates = true; // written by the save in one statement
    for (TDataSet* d : DataSets()) {
        auto* q = static_cast<TQuery*>(d);
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

TCustomConnection* Tdmrenegocia::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

// Takes the highest active series with TITAVU 'T'; when there is none MAX gives NULL and the
// answer is an empty string.
QString Tdmrenegocia::SerieSugerida() const {
    const QVariant s = Conexao()->SelectValue(
        QStringLiteral("SELECT MAX(CODSER) AS CODSER FROM TD_SER WHERE SERATI = 'T' AND TITAVU = 'T'"));
    return s.isNull() ? QString() : s.toString();
}

std::vector<TDataSet*> Tdmrenegocia::DataSets() {
    return {&qrClientes, &qrVendas, &qrParcelas, &qrRenegocia, &qrItens, &qr_VenApos, &qrApos};
}

// The day comes from the database clock, so due dates do not depend on the workstation's date.
QDate Tdmrenegocia::Hoje() {
    return Conexao()->SelectValue(QStringLiteral("SELECT AGORA()")).toDateTime().date();
}

namespace {
// Binds and opens with the SQL already in the query. Close comes first so that Open runs again
// with the new values.
void Abre(TQuery& q, TCustomConnection* c, const TValoresSQL& valores) {
    q.Close();
    q.SetConnection(c);
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome)->SetValue(valor);
    q.Open();
}
} // namespace

// Starts from a clean state, so ticks, plans and totals of the previous customer cannot mix with
// the new one. A customer without a sale to renegotiate leaves everything closed, his own query
// included, and gives false. qrRenegocia is not opened here: it waits for FiltraParcelas, when
// there are ticks.
bool Tdmrenegocia::AbreCliente(const QString& Filial, const QString& Codigo) {
    Fecha();
    Abre(qrClientes, Conexao(), {{"FILIAL", Filial}, {"CODIGO", Codigo}});
    const TValoresSQL cliente{{"FILCLI", Filial}, {"CODCLI", Codigo}};
    Abre(qrVendas, Conexao(), cliente);
    if (qrVendas.IsEmpty()) {
        Fecha();
        return false;
    }
    // Kept because FiltraParcelas and Grava need the customer long after this call; they are set
    // only once he is known to have sales.
    filial_ = Filial;
    codigo_ = Codigo;
    FormataCampoNumerico(qrVendas.FieldByName(QStringLiteral("VLRLIQ")), 18, 2);
    FormataCampoNumerico(qrVendas.FieldByName(QStringLiteral("PERCENTUAL")), 18, 2);
    for (int i = 0; i < qrVendas.FieldCount(); ++i) {
        TField* f = qrVendas.Fields(i);
        // Only the tick may be edited by the user. Code that fills another column, as
        // CalculaPercentualVenda does, has to lift the flag first.
        f->ReadOnly = f->FieldName.compare(QLatin1String("RENEG"), Qt::CaseInsensitive) != 0;
    }
    Abre(qrParcelas, Conexao(), cliente);
    for (const char* c : {"VLRPAR", "JUROS"})
        FormataCampoNumerico(qrParcelas.FieldByName(QLatin1String(c)), 18, 2);
    Abre(qrItens, Conexao(), cliente);
    FormataCampoNumerico(qrItens.FieldByName(QStringLiteral("VLRMOV")), 18, 4);
    return true;
}

// A tick lives in two places: RENEG in the row, which CalculaPercentualVenda reads, and marcadas_,
// which the instalment filter and Grava read. Both change together here, so ticks have to be
// turned through this method. The totals are not refreshed; that takes a call to FiltraParcelas.
void Tdmrenegocia::AlternaVenda() {
    if (!qrVendas.Active() || qrVendas.IsEmpty()) return;
    TField* f = qrVendas.FieldByName(QStringLiteral("RENEG"));
    f->ReadOnly = false;
    qrVendas.Edit();
    f->SetAsBoolean(!f->AsBoolean());
    qrVendas.Post();
    const QString k = Chave(Campo(qrVendas, "CODFIL"), Campo(qrVendas, "SEQUEN"));
    if (f->AsBoolean())
        marcadas_.insert(k);
    else
        marcadas_.remove(k);
}

int Tdmrenegocia::VendasMarcadas() {
    return int(marcadas_.size());
}

// Run it after the ticks change and before CarregaPlanos, which works on the totals left here.
// With nothing ticked the totals are 0 and the query stays closed, and RateiaValorBase then does
// nothing.
void Tdmrenegocia::FiltraParcelas() {
    TotalOriginal = TotalCorrigido = TotalBase = 0;
    if (marcadas_.isEmpty()) {
        qrRenegocia.Close();
        return;
    }
    qrRenegocia.SetFiltered(false);
    // The query is opened again each time, not just filtered again, because RateiaValorBase may
    // have overwritten VLRBASE. On fresh rows VLRBASE equals VLRPAR, so TotalBase starts equal to
    // TotalOriginal.
    Abre(qrRenegocia, Conexao(), {{"FILCLI", filial_}, {"CODCLI", codigo_}});
    for (const char* c : {"VLRPAR", "JUROS", "VLRBASE"})
        FormataCampoNumerico(qrRenegocia.FieldByName(QLatin1String(c)), 18, 2);
    // Switched on before the loop so that only instalments of ticked sales enter the three sums.
    qrRenegocia.SetFiltered(true);
    for (qrRenegocia.First(); !qrRenegocia.Eof(); qrRenegocia.Next()) {
        TotalOriginal += qrRenegocia.FieldByName(QStringLiteral("VLRPAR"))->AsFloat();
        TotalCorrigido += qrRenegocia.FieldByName(QStringLiteral("JUROS"))->AsFloat();
        TotalBase += qrRenegocia.FieldByName(QStringLiteral("VLRBASE"))->AsFloat();
    }
    qrRenegocia.First();
}

// Two passes: the first adds up the ticked sales, the second gives each its share of that sum and
// sets the others to 0. Ticked sales of 300 and 100 get 75 and 25. Shares are rounded to the four
// decimals of the column, so three equal sales show 33.3333 each and add up to 99.9999.
void Tdmrenegocia::CalculaPercentualVenda() {
    double soma = 0;
    const int linha = qrVendas.RecNo();
    qrVendas.DisableControls();
    for (qrVendas.First(); !qrVendas.Eof(); qrVendas.Next())
        if (qrVendas.FieldByName(QStringLiteral("RENEG"))->AsBoolean())
            soma += qrVendas.FieldByName(QStringLiteral("VLRLIQ"))->AsFloat();
    TField* p = qrVendas.FieldByName(QStringLiteral("PERCENTUAL"));
    p->ReadOnly = false;
    for (qrVendas.First(); !qrVendas.Eof(); qrVendas.Next()) {
        const bool marcada = qrVendas.FieldByName(QStringLiteral("RENEG"))->AsBoolean();
        qrVendas.Edit();
        // The test on soma avoids a division by zero when the ticked sales have no value.
        p->SetAsFloat(
            marcada && soma != 0
                ? ArredondaDecimais(qrVendas.FieldByName(QStringLiteral("VLRLIQ"))->AsFloat() * 100 / soma, 4)
                : 0);
        qrVendas.Post();
    }
    p->ReadOnly = true;
    // Puts the cursor back where the user had it. CriaNovaVenda copies addresses from the current
    // row of qrVendas, so the position matters beyond the display.
    qrVendas.SetRecNo(linha);
    qrVendas.EnableControls();
}

// Needs the totals of FiltraParcelas. Loads the plans open to renegotiation and works out each
// one's conditions as of today, so they can be compared side by side. Returns false when no plan
// qualifies; Excedeu is set in either case.
bool Tdmrenegocia::CarregaPlanos(bool& Excedeu) {
    Planos.clear();
    auto q = AbreConsulta(Conexao(),
                          {"SELECT FILPGT, CODPGT, APEPGT, DESPGT, RENSOB, DESJUR, JURREN, PRAMIN, PRAMAX,",
                           "       PRAIDE, PRIMIN, PRIMAX, PRIIDE, DE1MIN, DE1MAX, DE1IDE, PARMIN, PARMAX,",
                           "       PARIDE, PERIOD, CODCOB, JURTOT, ENTVLR", "  FROM TT_PLA",
                           " WHERE COALESCE(SIGNAT,0) >= 0 AND APLICA IN (0,2,3)", "   AND RENEGO = 'T'",
                           "   AND RENSOB IS NOT NULL", " ORDER BY APEPGT"});
    // A corrected total above the limit does not stop the calculation: the plans are priced on the
    // limit, and the flag tells the caller so. TotalCorrigido itself keeps the full value.
    Excedeu = TotalCorrigido > kTotalCorrigidoMaximo;
    const double tc = std::min(TotalCorrigido, kTotalCorrigidoMaximo);
    const QDate hoje = Hoje();
    for (q->First(); !q->Eof(); q->Next()) {
        TPlanoRenegociacao p;
        const auto t = [&q](const char* c) { return q->FieldByName(QLatin1String(c))->AsString(); };
        const auto f = [&q](const char* c) { return q->FieldByName(QLatin1String(c))->AsFloat(); };
        const auto i = [&q](const char* c) { return q->FieldByName(QLatin1String(c))->AsInteger(); };
        p.FILPGT = t("FILPGT");
        p.CODPGT = t("CODPGT");
        p.APEPGT = t("APEPGT");
        p.DESPGT = t("DESPGT");
        p.RENSOB = t("RENSOB");
        p.JURTOT = t("JURTOT");
        p.ENTVLR = t("ENTVLR");
        p.DESJUR = f("DESJUR");
        p.JURREN = f("JURREN");
        p.PRIMIN = f("PRIMIN");
        p.PRIMAX = f("PRIMAX");
        p.PRIIDE = f("PRIIDE");
        p.DE1MIN = f("DE1MIN");
        p.DE1MAX = f("DE1MAX");
        p.DE1IDE = f("DE1IDE");
        p.PRAMIN = i("PRAMIN");
        p.PRAMAX = i("PRAMAX");
        p.PRAIDE = i("PRAIDE");
        p.PARMIN = i("PARMIN");
        p.PARMAX = i("PARMAX");
        p.PARIDE = i("PARIDE");
        p.PERIOD = i("PERIOD");
        p.CODCOB = i("CODCOB");
        // Each plan starts at its own DE1IDE as the discount rate, and the same figure goes into
        // CalculaCondicoes below, so the stored rate and the conditions agree.
        p.TAXDES = p.DE1IDE;
        p.VLRBASE = BaseRenegociacao(p, TotalOriginal, tc);
        // Both dates need a value before the conditions are calculated; the second one is replaced
        // right after.
        p.DATPRI = p.DATSEG = hoje;
        CalculaCondicoes(p, p.VLRBASE, p.DE1IDE, true, hoje);
        // The second due date can only be set once the conditions are known. A plan with no
        // further instalments gets an invalid date, and Grava then writes the first date in its
        // place.
        p.DATSEG = p.QTDPAR > 0 ? SegundoVencimento(p) : QDate();
        // Comes last, when the base, the conditions and both dates are final for this plan.
        p.GuardaValores();
        Planos.push_back(p);
    }
    return !Planos.empty();
}

// Spreads the plan's base over the old instalments in proportion to their corrected value. With a
// base of 900, a corrected total of 1000 and an instalment corrected to 250, the share is 25 per
// cent, that is 225. The result is for display and replaces TotalBase; Grava does not write it.
void Tdmrenegocia::RateiaValorBase(const TPlanoRenegociacao& Plano) {
    if (!qrRenegocia.Active()) return;
    // The same cap as in CarregaPlanos, where the base of the plan was worked out; a different
    // total here would spread another amount than the base.
    const double tc = std::min(TotalCorrigido, kTotalCorrigidoMaximo);
    TField* base = qrRenegocia.FieldByName(QStringLiteral("VLRBASE"));
    base->ReadOnly = false;
    TotalBase = 0;
    qrRenegocia.DisableControls();
    for (qrRenegocia.First(); !qrRenegocia.Eof(); qrRenegocia.Next()) {
        const double juros =
            std::min(qrRenegocia.FieldByName(QStringLiteral("JUROS"))->AsFloat(), kTotalCorrigidoMaximo);
        qrRenegocia.Edit();
        // With a corrected total of 0 there is no proportion to follow, so each share is 0 instead
        // of a division by zero.
        base->SetAsFloat(tc == 0 ? 0 : Plano.VLRBASE * (juros * 100 / tc) / 100);
        qrRenegocia.Post();
        TotalBase += base->AsFloat();
    }
    qrRenegocia.First();
    qrRenegocia.EnableControls();
}

bool Tdmrenegocia::TemNovaVenda() const {
    return qr_VenApos.Active() && !qr_VenApos.IsEmpty();
}

// Builds the header of the new sale as one row in memory; Grava inserts it later. It expects
// AbreCliente to have run, for the customer's key and the current row of qrVendas. The value
// columns stay unset here, because the total is known only after the instalments have been edited.
void Tdmrenegocia::CriaNovaVenda(const QString& Serie, const TPlanoRenegociacao& Plano) {
    TCustomConnection* c = Conexao();
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    qr_VenApos.Close();
    qr_VenApos.SetConnection(c);
    qr_VenApos.Open();
    // Lifted for all columns, since the row is filled entirely by code, the numbering call
    // included.
    for (int i = 0; i < qr_VenApos.FieldCount(); ++i)
        qr_VenApos.Fields(i)->ReadOnly = false;
    qr_VenApos.Append();
    // the next number of the series "VEN" of the working branch goes into the row being inserted
    ProximoCodigoSerie(false, QStringLiteral("VEN"), QStringLiteral("Vendas"), &qr_VenApos,
                       QStringLiteral("CODFIL"), QStringLiteral("NUMNOT"), QStringLiteral("SERNOT"), filial,
                       Serie, 6);
    const QString numnot = qr_VenApos.FieldByName(QStringLiteral("NUMNOT"))->AsString();
    // Stops before the rest of the row is filled, so that no sale goes on without a number.
    if (numnot.trimmed().isEmpty()) throw Exception(QStringLiteral("Não foi possível numerar a nova venda."));
    // The internal number comes from its own sequence and is padded on the left to ten characters:
    // 4711 becomes six spaces and 4711. It is not the document number NUMNOT.
    const QString sequen = c->SelectValue(MontaSQLProximaSequencia(QStringLiteral("sqven")))
                               .toString()
                               .trimmed()
                               .rightJustified(10, QLatin1Char(' '));
    auto cli = AbreConsulta(c, {"SELECT FLGTIP FROM TT_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"},
                            {{"FILCLI", filial_}, {"CODCLI", codigo_}});
    auto cfg = AbreConsulta(c, {"SELECT FILPRE, CODPRE FROM TT_CFG"});
    auto nat = AbreConsulta(c, {"SELECT CODTAB, FINANC, TRIBUT FROM TD_NAT WHERE NATDEN = '510200'"});
    auto cta =
        AbreConsulta(c, {"SELECT FILCTA, SEQCTA, TIPCTA FROM TD_CTA WHERE CFGCOL = 'DIVIDAS RENEGOCIADAS'"});
    const QDateTime agora = c->SelectValue(QStringLiteral("SELECT AGORA()")).toDateTime();

    const auto poe = [this](const char* campo, const QVariant& v) {
        qr_VenApos.FieldByName(QLatin1String(campo))->SetValue(v);
    };
    // Copies a column from the first row of a lookup, or NULL when the lookup found nothing, so a
    // missing configuration row does not stop the preview. The third argument serves columns that
    // have another name at the source, as CODNAT does.
    const auto copia = [&poe](const char* campo, TDataSet& de, const char* origem = nullptr) {
        poe(campo,
            de.IsEmpty() ? QVariant() : de.FieldByName(QLatin1String(origem ? origem : campo))->Value());
    };
    const QString usuFil = Sessao ? Sessao->FilialUsuario : QString();
    const QString usuCod = Sessao ? Sessao->CodigoUsuario : QString();
    poe("CODFIL", filial);
    poe("SEQUEN", sequen);
    poe("NUMECF", QStringLiteral("000"));
    poe("FILCLI", filial_);
    poe("CODCLI", codigo_);
    poe("DATHOR", agora);
    poe("DATVEN", agora);
    poe("FLGEST", QStringLiteral("A"));
    poe("OUTTAX", 0);
    poe("FILUSU", usuFil);
    poe("CODUSU", usuCod);
    poe("FILVEN", usuFil);
    poe("CODVEN", usuCod);
    poe("OBSERV", QString());
    AtualizaSIGNAT(true, qr_VenApos.FieldByName(QStringLiteral("SIGNAT")));
    poe("TIPNOT", QStringLiteral("F"));
    copia("FILCTA", *cta);
    copia("SEQCTA", *cta);
    copia("TIPCTA", *cta);
    copia("FLGTIP", *cli);
    poe("FILPGT", Plano.FILPGT);
    poe("CODPGT", Plano.CODPGT);
    copia("FILPRE", *cfg);
    copia("CODPRE", *cfg);
    copia("CODNAT", *nat, "CODTAB");
    copia("FINANC", *nat);
    copia("TRIBUT", *nat);
    poe("COMSOB", 0);
    for (const char* f : {"AUTENT", "CONSFI", "EMIDES", "EXPORT", "IMPRIM", "AVISTA", "LANVEN"})
        poe(f, QStringLiteral("F"));
    poe("UFLOJA", QStringLiteral("T"));
    poe("TITAVU", QStringLiteral("T"));
    poe("CODDEV", 0);
    poe("CNT_RO", QStringLiteral("0"));
    poe("DUMMY", QStringLiteral("I"));
    // Series and number are put together at fixed widths, two and six: series 1 and number 42 give
    // 01000042.
    poe("CODAVU", PreencheEsquerda(Serie.trimmed(), QLatin1Char('0'), 2) +
                      PreencheEsquerda(numnot.trimmed(), QLatin1Char('0'), 6));
    // Written by hand in the form the queries build in SQL, because this row never came from the
    // database: series 1 and number 42 show as "000 / 1 - 42".
    poe("DOCUME", QStringLiteral("000 / ") + Serie + QStringLiteral(" - ") + numnot);
    // The addresses come from the row where qrVendas stands at this moment, not from the ticked
    // sales as a group.
    for (const char* f : {"FILCOB", "ENDCOB", "FILENT", "ENDENT", "FILFAT", "ENDFAT"})
        copia(f, qrVendas);
    qr_VenApos.Post();
}

// Needs the row of CriaNovaVenda, whose key and document each instalment takes. Closing qrApos
// first throws away an earlier preview with its edits, so calling it again returns to the plan's
// own figures.
void Tdmrenegocia::MontaParcelas(const TPlanoRenegociacao& Plano) {
    qrApos.Close();
    qrApos.SetConnection(Conexao());
    qrApos.Open();
    FormataCampoNumerico(qrApos.FieldByName(QStringLiteral("VLRPAR")), 18, 2);
    for (int i = 0; i < qrApos.FieldCount(); ++i)
        qrApos.Fields(i)->ReadOnly = false;
    const QString filial = Campo(qr_VenApos, "CODFIL"), sequen = Campo(qr_VenApos, "SEQUEN"),
                  docume = Campo(qr_VenApos, "DOCUME");
    qrApos.DisableControls();
    for (const TParcelaNova& p : GeraParcelas(Plano, Hoje())) {
        qrApos.Append();
        const auto poe = [this](const char* campo, const QVariant& v) {
            qrApos.FieldByName(QLatin1String(campo))->SetValue(v);
        };
        poe("CODFIL", filial);
        poe("SEQUEN", sequen);
        poe("DOCUME", docume);
        poe("NUMPAR", p.NUMPAR);
        poe("DATVEN", p.DATVEN);
        poe("VLRPAR", p.VLRPAR);
        // Stored as two characters with a leading space; other code that compares SUBPAR trims it
        // or has to use this same form.
        poe("SUBPAR", QStringLiteral(" 0"));
        poe("CODMOE", 0);
        poe("SIGNAT", 0);
        poe("FLGEST", QStringLiteral("A"));
        poe("NUMECF", QStringLiteral("000"));
        poe("PORTAD", Plano.CODCOB);
        poe("RENORI", 0);
        qrApos.Post();
    }
    for (int i = 0; i < qrApos.FieldCount(); ++i) {
        TField* f = qrApos.Fields(i);
        // From here on the user may change only the value and the due date. Grava holds the values
        // against the plan, and the key columns must not move.
        f->ReadOnly = f->FieldName.compare(QLatin1String("VLRPAR"), Qt::CaseInsensitive) != 0 &&
                      f->FieldName.compare(QLatin1String("DATVEN"), Qt::CaseInsensitive) != 0;
    }
    qrApos.First();
    qrApos.EnableControls();
}

// Reads the preview as edited, in row order, and puts the cursor back. Grava depends on that
// order: position 0 here is record 1 of qrApos. With no preview open the list is empty.
std::vector<TParcelaNova> Tdmrenegocia::ParcelasApos() {
    std::vector<TParcelaNova> r;
    if (!qrApos.Active()) return r;
    // Settles an edit still in progress, so that a value just typed is part of what is read.
    qrApos.CheckBrowseMode();
    const int linha = qrApos.RecNo();
    qrApos.DisableControls();
    for (qrApos.First(); !qrApos.Eof(); qrApos.Next()) {
        TParcelaNova p;
        p.NUMPAR = Campo(qrApos, "NUMPAR");
        p.DATVEN = qrApos.FieldByName(QStringLiteral("DATVEN"))->AsDateTime().date();
        TField* v = qrApos.FieldByName(QStringLiteral("VLRPAR"));
        // Keeps an empty value apart from a typed zero, which VLRPAR alone could not show.
        p.SemValor = v->IsNull();
        p.VLRPAR = v->AsFloat();
        r.push_back(p);
    }
    if (linha > 0) qrApos.SetRecNo(linha);
    qrApos.EnableControls();
    return r;
}

// The down payment is the first instalment as it stands in the preview, so an edited value is the
// one recorded. Before there is a preview the plan's own calculation is used. A plan with no down
// payment gives 0 whatever the first instalment holds.
double Tdmrenegocia::EntradaGravada(const TPlanoRenegociacao& Plano) {
    if (!(Plano.VLRENT > 0)) return 0;
    const std::vector<TParcelaNova> parcelas = ParcelasApos();
    return parcelas.empty() ? EntradaParcelada(Plano) : ArredondaDecimais(parcelas.front().VLRPAR, 2);
}

// Everything is checked and all value lists are prepared before the transaction opens, which keeps
// it short. Expects a posted row in qr_VenApos, the instalments in qrApos and qrRenegocia still
// open on the ticked sales. It does not reload the data sets afterwards.
void Tdmrenegocia::Grava(const TPlanoRenegociacao& Plano, const QString& Unidade) {
    TCustomConnection* c = Conexao();
    const std::vector<TParcelaNova> parcelas = ParcelasApos();
    // the write asks the rights itself: an instalment other than the plan's needs right 213,
    // and none may be negative
    const std::vector<TParcelaNova> doPlano = GeraParcelas(Plano, Hoje());
    // A different number of instalments already counts as leaving the plan; the loop then looks
    // for changed values among those both lists have.
    bool foraDoPlano = doPlano.size() != parcelas.size();
    double total = 0;
    for (size_t i = 0; i < parcelas.size(); ++i) {
        const TParcelaNova& p = parcelas[i];
        if (ArredondaDecimais(p.VLRPAR, 2) < 0)
            throw Exception(
                QStringLiteral("O Valor da Parcela nº %1 não pode ser negativo!").arg(p.NUMPAR.trimmed()));
        // The tolerance of half a cent absorbs floating-point noise. Against a plan value of
        // 100.00, 100.004 rounds to 100.00 and passes, while 100.01 differs by a cent and asks for
        // the right.
        if (i < doPlano.size() && std::abs(ArredondaDecimais(p.VLRPAR, 2) - doPlano[i].VLRPAR) >= 0.005)
            foraDoPlano = true;
        total += p.VLRPAR;
    }
    if (foraDoPlano && !SessaoPermite(213))
        throw Exception(
            QStringLiteral("Usuário não possui a permissão \"213 - Aceitar venda fora do plano\""));
    // The sale is worth the sum of its instalments after editing, not the plan's base; this figure
    // goes into VLRNOT, VLRTOT and VLRLIQ, so header and instalments agree.
    total = ArredondaDecimais(total, 2);
    const double entrada = EntradaGravada(Plano);
    const QString filVen = Campo(qr_VenApos, "CODFIL"), seqVen = Campo(qr_VenApos, "SEQUEN");
    const QString usuFil = Sessao ? Sessao->FilialUsuario : QString();
    const QString usuCod = Sessao ? Sessao->CodigoUsuario : QString();

    // the new sale
    TValoresSQL venda;
    QStringList marcas;
    // Placeholders and values come from the same pass over kColunasVenda, so they match the column
    // list of the INSERT. The totals, DESCON and CODCTR are replaced here because the preview row
    // does not hold their final values. A blank Unidade leaves CODCTR NULL; text that is not a
    // number becomes 0.
    for (const QString& col : kColunasVenda) {
        marcas << QLatin1Char(':') + col;
        QVariant v = qr_VenApos.FieldByName(col)->Value();
        if (col == QLatin1String("VLRNOT") || col == QLatin1String("VLRLIQ") ||
            col == QLatin1String("VLRTOT"))
            v = total;
        else if (col == QLatin1String("DESCON"))
            v = 0;
        else if (col == QLatin1String("CODCTR"))
            v = Unidade.trimmed().isEmpty() ? QVariant() : QVariant(Unidade.trimmed().toInt());
        venda.emplace_back(col, v);
    }
    // the old instalments, each still open and paid neither by cheque nor by card
    TValoresSQL antigas{{"FILUSU", usuFil}, {"CODUSU", usuCod}, {"FILREN", filVen}, {"SEQREN", seqVen}};
    QStringList chaves;
    int n = 0;
    // The filter is still on, so only instalments of ticked sales are visited. Each gets a
    // numbered group of four parameters, the first being :F0, :S0, :N0 and :P0, and n ends as the
    // number of rows the UPDATE must hit.
    for (qrRenegocia.First(); !qrRenegocia.Eof(); qrRenegocia.Next(), ++n) {
        chaves << QStringLiteral("(:F%1, :S%1, :N%1, :P%1)").arg(n);
        antigas.emplace_back(QStringLiteral("F%1").arg(n), Campo(qrRenegocia, "CODFIL"));
        antigas.emplace_back(QStringLiteral("S%1").arg(n), Campo(qrRenegocia, "SEQUEN"));
        antigas.emplace_back(QStringLiteral("N%1").arg(n),
                             qrRenegocia.FieldByName(QStringLiteral("NUMPAR"))->Value());
        antigas.emplace_back(QStringLiteral("P%1").arg(n), Campo(qrRenegocia, "SUBPAR"));
    }
    // the new instalments, in one insert
    TValoresSQL novas;
    QStringList linhas;
    for (int i = 0; i < int(parcelas.size()); ++i) {
        QStringList m;
        // Record numbers start at 1 and the vector at 0.
        qrApos.SetRecNo(i + 1);
        for (const QString& col : kColunasParcela) {
            // The row index in the name, as in VLRPAR_0 and VLRPAR_1, lets one INSERT carry all
            // rows without two values sharing a parameter.
            const QString nome = QStringLiteral("%1_%2").arg(col).arg(i);
            m << QLatin1Char(':') + nome;
            QVariant v = qrApos.FieldByName(col)->Value();
            // The preview keeps NUMPAR as text; the insert takes it as a number.
            if (col == QLatin1String("NUMPAR")) v = v.toString().trimmed().toInt();
            if (col == QLatin1String("DATVEN")) v = parcelas[size_t(i)].DATVEN;
            novas.emplace_back(nome, v);
        }
        linhas << QLatin1Char('(') + m.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // the sales renegotiated
    TValoresSQL vendas;
    QStringList chavesVendas;
    int v = 0;
    // These names may repeat F and S from the instalments because the two lists go to separate
    // statements.
    for (const QString& k : marcadas_) {
        chavesVendas << QStringLiteral("(:F%1, :S%1)").arg(v);
        vendas.emplace_back(QStringLiteral("F%1").arg(v), k.section(QLatin1Char('|'), 0, 0));
        vendas.emplace_back(QStringLiteral("S%1").arg(v), k.section(QLatin1Char('|'), 1));
        ++v;
    }
    const QString naoEmAberto = QStringLiteral(
        "Alguma parcela ou venda a renegociar foi baixada ou alterada por outro usuário. Carregue o cliente "
        "novamente.");

    TTransactionGuard guarda(c);
    // Goes first because the rows written after it carry its key: the new instalments as CODFIL
    // and SEQUEN, the old ones as FILREN and SEQREN.
    ExecutaSQL(c,
               {QStringLiteral("INSERT INTO TT_VEN (%1)").arg(kColunasVenda.join(QStringLiteral(", "))),
                QStringLiteral("VALUES (%1)").arg(marcas.join(QStringLiteral(", ")))},
               venda);
    // The state conditions are tested again inside the UPDATE. If another user has paid or changed
    // one instalment since the load, fewer than n rows match and the whole save is given up.
    // RENEGO is numbered per sale: 0 the first time, and 3 when the highest so far is 2. With no
    // instalments the statement is skipped, since an empty IN list would be invalid.
    if (n > 0 &&
        ExecutaSQL(c,
                   {"UPDATE TT_REC",
                    "   SET PAGAME = TRUNC(AGORA()), FILUSU = :FILUSU, CODUSU = :CODUSU, FLGEST = 'C',",
                    "       RENEGO = (SELECT COALESCE(MAX(R.RENEGO), -1) + 1 FROM TT_REC R",
                    "                  WHERE R.CODFIL = TT_REC.CODFIL AND R.SEQUEN = TT_REC.SEQUEN),",
                    "       FILREN = :FILREN, SEQREN = :SEQREN",
                    QStringLiteral(" WHERE (CODFIL, SEQUEN, NUMPAR, SUBPAR) IN (%1)")
                        .arg(chaves.join(QStringLiteral(", "))),
                    "   AND FLGEST = 'A' AND SEQCHE IS NULL AND CARTAO IS NULL"},
                   antigas) != n)
        throw Exception(naoEmAberto);
    if (!linhas.isEmpty())
        ExecutaSQL(c,
                   {QStringLiteral("INSERT INTO TT_REC (%1)").arg(kColunasParcela.join(QStringLiteral(", "))),
                    QStringLiteral("VALUES %1").arg(linhas.join(QStringLiteral(",\n")))},
                   novas);
    // Keeps the terms agreed: plan, customer, user, down payment and dates. VLRPRI is the first
    // instalment as edited, while VLRPAR and QTDPAR come from the plan and do not follow edits in
    // the preview.
    ExecutaSQL(c,
               {"INSERT INTO TT_REN (CODFIL, FILCLI, CODCLI, FILUSU, CODUSU, FILPGT, CODPGT,",
                "                    VLRPRI, VLRPAR, QTDPAR, DATPRI, DATSEQ, DATOPE)",
                "VALUES (:CODFIL, :FILCLI, :CODCLI, :FILUSU, :CODUSU, :FILPGT, :CODPGT,",
                "        :VLRPRI, :VLRPAR, :QTDPAR, :DATPRI, :DATSEQ, AGORA())"},
               {{"CODFIL", filVen},
                {"FILCLI", filial_},
                {"CODCLI", codigo_},
                {"FILUSU", usuFil},
                {"CODUSU", usuCod},
                {"FILPGT", Plano.FILPGT},
                {"CODPGT", Plano.CODPGT},
                {"VLRPRI", entrada},
                {"VLRPAR", ArredondaDecimais(Plano.VLRPAR, 2)},
                {"QTDPAR", Plano.QTDPAR},
                {"DATPRI", Plano.DATPRI},
                {"DATSEQ", Plano.DATSEG.isValid() ? Plano.DATSEG : Plano.DATPRI}});
    // The same guard by row count, now on the sales. FLGEST 'Y' takes them out of qrVendas, which
    // asks for 'A', so they are not offered again, and QTDREN counts how often a sale was
    // renegotiated.
    if (v > 0 &&
        ExecutaSQL(
            c,
            {"UPDATE TT_VEN", "   SET QTDREN = COALESCE(QTDREN,0) + 1, FLGEST = 'Y', DATREN = AGORA()",
             QStringLiteral(" WHERE (CODFIL, SEQUEN) IN (%1)").arg(chavesVendas.join(QStringLiteral(", "))),
             "   AND FLGEST = 'A'"},
            vendas) != v)
        throw Exception(naoEmAberto);
    // Reached only when both counts matched; an exception before this point leaves the method with
    // nothing committed here.
    guarda.Commit();
}

// Drops the preview only. Ticks, totals and plans remain, so another plan can be tried with
// CriaNovaVenda; TemNovaVenda answers false until then.
void Tdmrenegocia::FechaPrevia() {
    qrApos.Close();
    qr_VenApos.Close();
}

// The way back to the state before a customer was loaded. The customer's key is left in place, but
// nothing uses it while marcadas_ is empty and the queries are closed; the next AbreCliente that
// finds sales overwrites it.
void Tdmrenegocia::Fecha() {
    for (TDataSet* d : DataSets())
        d->Close();
    // Closing does not switch the filter off, so it is done here.
    qrRenegocia.SetFiltered(false);
    marcadas_.clear();
    Planos.clear();
    TotalOriginal = TotalCorrigido = TotalBase = 0;
}
