/*
 * Answers the questions asked while an order is loaded, checked or copied: open debts, separation,
 * price table, plan, product and the contents of a stored document. Nearly all methods run one
 * parameterised statement through Abre and return its first value or its rows, and "not found"
 * comes back as an empty result or false. The statements for debts, separation and price table sit
 * in shared functions, because LeiturasDocumento prepares the same reads that the single methods
 * run. The two functions at the end use no database: one turns a document type into an index, the
 * other tests a document series against a set of such indexes.
 */
#include "order/NVUConsultasCarga.h"

#include "platform/Query.h"

#include <memory>

namespace {

using TParametros = TValoresSQL;

std::unique_ptr<TQuery> Abre(TCustomConnection* Conexao, const QString& Sql, const TParametros& Parametros) {
    return AbreConsulta(Conexao, QStringList{Sql}, Parametros);
}

// The first column of the first row as text; empty when there is no row.
QString Primeiro(TCustomConnection* Conexao, const QString& Sql, const TParametros& Parametros) {
    auto q = Abre(Conexao, Sql, Parametros);
    return q->Eof() ? QString() : q->Fields(0)->AsString();
}

// Without a row the result is an invalid QVariant, which a caller can tell apart from a stored
// code 0; the text from Primeiro could not show that as clearly.
QVariant PrimeiroValor(TCustomConnection* Conexao, const QString& Sql, const TParametros& Parametros) {
    auto q = Abre(Conexao, Sql, Parametros);
    return q->Eof() ? QVariant() : q->Fields(0)->Value();
}

// The key of a stored document as the values of :CODFIL, :TIPPED and :NUMPED.
TParametros ChaveDocumento(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}};
}

// Carries its own parentheses because it is appended straight after "IN ". Both separation
// statements use it, so the direct route and the one through the sale accept the same states.
const QString SituacoesSeparacao = QStringLiteral("('P', 'E', 'O', 'D')");

const QString& SqlDividas() {
    // An aggregate without GROUP BY returns one row even when nothing matches, so a customer
    // without debts reads as 0 and not as an empty result.
    static const QString sql =
        QStringLiteral("SELECT COUNT(*) AS CONTAR FROM TT_DEV\n"
                       " WHERE REGEXC IS NULL AND FILCLI = :FILCLI AND CODCLI = :CODCLI");
    return sql;
}

// The separation rows of the document itself, and those reached through the sale line that
// invoiced its line.
const QString& SqlSeparacaoDireta() {
    static const QString sql =
        QStringLiteral("SELECT IVO.* FROM TT_IVO IVO\n"
                       " WHERE IVO.FILPED = :FILPED AND IVO.NUMPED = :NUMPED AND IVO.TIPPED = :TIPPED\n"
                       "   AND (CAST(:NUMITE AS INTEGER) = 0 OR IVO.NUMITE = :NUMITE)\n"
                       "   AND IVO.FLGEST IN ") +
        SituacoesSeparacao;
    return sql;
}

const QString& SqlSeparacaoVenda() {
    // NUMITE filters the order's line (IOR), not the sale's, whose number is NUMIVE and may
    // differ. An order line with no sale key matches nothing in the inner joins. Selecting 1 is
    // enough, since only the presence of a row is tested.
    static const QString sql =
        QStringLiteral("SELECT 1 FROM TT_IOR IOR\n"
                       " INNER JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE\n"
                       "                      AND IVE.NUMITE = IOR.NUMIVE\n"
                       " INNER JOIN TT_IVO IVO ON IVO.FILIVE = IOR.FILIVE AND IVO.SEQIVE = IOR.SEQIVE\n"
                       "                      AND IVO.NUMIVE = IOR.NUMIVE\n"
                       " WHERE IOR.CODFIL = :FILPED AND IOR.NUMPED = :NUMPED AND IOR.TIPPED = :TIPPED\n"
                       "   AND (CAST(:NUMITE AS INTEGER) = 0 OR IOR.NUMITE = :NUMITE)\n"
                       "   AND IVO.FLGEST IN ") +
        SituacoesSeparacao;
    return sql;
}

// The order here is branch, number, type, while ChaveDocumento takes branch, type, number. All are
// QString, so swapped arguments compile and simply find no document.
TParametros ChaveSeparacao(const QString& FILPED, const QString& NUMPED, const QString& TIPPED, int NUMITE) {
    return {{QStringLiteral("FILPED"), FILPED},
            {QStringLiteral("NUMPED"), NUMPED},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMITE"), NUMITE}};
}

const QString& SqlTabelaAtiva() {
    // The stored code is compared as text with the trimmed parameter, so "  12" finds table 12. A
    // null SIGNAT counts as 0 and so as active; only negative values are excluded.
    static const QString sql =
        QStringLiteral("SELECT DESPRE FROM TT_TPR\n"
                       " WHERE CODFIL = :CODFIL AND CAST(CODPRE AS VARCHAR(10)) = TRIM(:CODPRE)\n"
                       "   AND COALESCE(SIGNAT, 0) >= 0");
    return sql;
}

} // namespace

int TConsultasCarga::DividasAbertas(const QString& FILCLI, const QString& CODCLI) {
    return Primeiro(conexao_, SqlDividas(),
                    {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}})
        .toInt();
}

bool TConsultasCarga::ExisteSeparacao(const QString& FILPED, const QString& NUMPED, const QString& TIPPED,
                                      int NUMITE) {
    const TParametros p = ChaveSeparacao(FILPED, NUMPED, TIPPED, NUMITE);
    // The sale route is queried only when the direct one has no row, which saves the second
    // statement in the positive case.
    if (!Abre(conexao_, SqlSeparacaoDireta(), p)->Eof()) return true;
    return !Abre(conexao_, SqlSeparacaoVenda(), p)->Eof();
}

bool TConsultasCarga::TabelaAtiva(const QString& CODFIL, const QString& CODPRE, QString& DESPRE) {
    auto q = Abre(conexao_, SqlTabelaAtiva(),
                  {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("CODPRE"), CODPRE}});
    // DESPRE is left as the caller had it when the table is missing or inactive, so it may be read
    // only after a true result.
    if (q->Eof()) return false;
    DESPRE = q->Fields(0)->AsString();
    return true;
}

// Returns the queries behind ExisteSeparacao, TabelaAtiva and DividasAbertas, owned by the caller.
// Texts and parameter names must stay equal to those the single methods use, so change a statement
// in its shared function and not here. The sale route is included although ExisteSeparacao may not
// need it. FILPRE goes in as CODFIL, the price table's own branch.
std::vector<std::unique_ptr<TQuery>>
TConsultasCarga::LeiturasDocumento(const QString& FILPED, const QString& NUMPED, const QString& TIPPED,
                                   int NUMITE, const QString& FILCLI, const QString& CODCLI,
                                   const QString& FILPRE, const QString& CODPRE) {
    std::vector<std::unique_ptr<TQuery>> v;
    const TParametros separacao = ChaveSeparacao(FILPED, NUMPED, TIPPED, NUMITE);
    v.push_back(CriaConsulta(conexao_, {SqlSeparacaoDireta()}, separacao));
    v.push_back(CriaConsulta(conexao_, {SqlSeparacaoVenda()}, separacao));
    v.push_back(CriaConsulta(conexao_, {SqlTabelaAtiva()},
                             {{QStringLiteral("CODFIL"), FILPRE}, {QStringLiteral("CODPRE"), CODPRE}}));
    v.push_back(CriaConsulta(conexao_, {SqlDividas()},
                             {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}}));
    return v;
}

// The product code is trimmed and then padded on the left to 5, so "42" and "   42" both search
// for "   42"; a longer code is not cut. A product without any TT_GRA row gives an empty text
// because of the inner join.
QString TConsultasCarga::ReferenciaBasica(const QString& FILMAT, const QString& CODMAT) {
    return Primeiro(
        conexao_,
        QStringLiteral("SELECT PRO.REFBAS FROM TT_PRO PRO\n"
                       " INNER JOIN TT_GRA GRA ON GRA.FILMAT = PRO.FILMAT AND GRA.CODMAT = PRO.CODMAT\n"
                       " WHERE GRA.FILMAT = :FILMAT AND GRA.CODMAT = :CODMAT"),
        {{QStringLiteral("FILMAT"), FILMAT.trimmed()},
         {QStringLiteral("CODMAT"), CODMAT.trimmed().rightJustified(5, QLatin1Char(' '))}});
}

// Chave is FILPGT directly followed by CODPGT, with no separator, so any padding must match the
// stored columns. A null PROPOR passes as 'F', but a null RENEGO or APLICA excludes the plan.
QString TConsultasCarga::DescricaoPlano(const QString& Chave) {
    return Primeiro(conexao_,
                    QStringLiteral("SELECT DESPGT FROM TT_PLA\n"
                                   " WHERE COALESCE(SIGNAT, 0) >= 0 AND APLICA IN (0, 2)\n"
                                   "   AND COALESCE(PROPOR, 'F') = 'F' AND RENEGO = 'F'\n"
                                   "   AND CONCAT(FILPGT, CODPGT) = :CHAVE"),
                    {{QStringLiteral("CHAVE"), Chave}});
}

QString TConsultasCarga::EmailCliente(const QString& FILCLI, const QString& CODCLI) {
    return Primeiro(conexao_,
                    QStringLiteral("SELECT E_MAIL FROM TT_SPC WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"),
                    {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}

// An unknown product gives an empty text, which TipoDocumentoIndice maps to 4.
QString TConsultasCarga::TipoDocumentoProduto(const QString& FILMAT, const QString& CODMAT) {
    return Primeiro(conexao_,
                    QStringLiteral("SELECT TIPDOC FROM TT_PRO WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT"),
                    {{QStringLiteral("FILMAT"), FILMAT}, {QStringLiteral("CODMAT"), CODMAT}});
}

// Both sides are trimmed and upper-cased, so " loja " finds "LOJA".
QVariant TConsultasCarga::CodigoEstoque(const QString& Descricao) {
    return PrimeiroValor(
        conexao_,
        QStringLiteral("SELECT CODTAB FROM TD_MUL WHERE UPPER(TRIM(DESMUL)) = UPPER(TRIM(:DESMUL))"),
        {{QStringLiteral("DESMUL"), Descricao}});
}

// Only the column is upper-cased here, and nothing is trimmed: the caller must pass the
// description in capitals, as "SALA" can match and "Sala" cannot.
QVariant TConsultasCarga::CodigoAmbiente(const QString& Descricao) {
    return PrimeiroValor(conexao_, QStringLiteral("SELECT CODTAB FROM TD_AMB WHERE UPPER(DESAMB) = :DESAMB"),
                         {{QStringLiteral("DESAMB"), Descricao}});
}

// Several open documents may carry the same NUMBLO; the ordering makes the first NUMPED the answer
// each time.
QString TConsultasCarga::DocumentoDaComanda(const QString& CODFIL, const QString& TIPPED,
                                            const QString& NUMBLO) {
    return Primeiro(
        conexao_,
        QStringLiteral("SELECT NUMPED FROM TT_ORC\n"
                       " WHERE NUMBLO = :NUMBLO AND CODFIL = :CODFIL AND TIPPED = :TIPPED AND FLGEST = 'A'\n"
                       " ORDER BY NUMPED"),
        {{QStringLiteral("NUMBLO"), NUMBLO},
         {QStringLiteral("CODFIL"), CODFIL},
         {QStringLiteral("TIPPED"), TIPPED}});
}

// A line whose product variant is no longer in TT_GRA is left out, while one without a TT_BSC row
// stays, with no formula key. The COALESCE matters: a null FLGEST compared with 'C' is not true in
// SQL, and the line would be lost.
std::vector<TConsultasCarga::TItemOrigem>
TConsultasCarga::ItensCopia(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    auto q = Abre(
        conexao_,
        QStringLiteral(
            "SELECT GRA.REFPRO, IOR.QTDITE, IOR.QTDENT, IOR.NUMFOR, IOR.MONTAR, IOR.FLGEST, BSC.FILTIN,\n"
            "       BSC.SEQTIN, IOR.TIPENT\n"
            "  FROM TT_IOR IOR\n"
            " INNER JOIN TT_GRA GRA ON IOR.FILMAT = GRA.FILMAT AND IOR.CODMAT = GRA.CODMAT\n"
            "                      AND IOR.CODCOR = GRA.CODCOR AND IOR.CODTAM = GRA.CODTAM\n"
            "  LEFT JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED\n"
            "                      AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE\n"
            " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED\n"
            "   AND IOR.QTDITE > 0 AND COALESCE(IOR.FLGEST, 'A') <> 'C'\n"
            " ORDER BY IOR.NUMITE"),
        ChaveDocumento(CODFIL, TIPPED, NUMPED));
    std::vector<TItemOrigem> r;
    for (; !q->Eof(); q->Next()) {
        TItemOrigem i;
        i.REFPRO = q->FieldByName(QStringLiteral("REFPRO"))->AsString();
        i.QTDITE = q->FieldByName(QStringLiteral("QTDITE"))->Value();
        i.NUMFOR = q->FieldByName(QStringLiteral("NUMFOR"))->Value();
        i.MONTAR = q->FieldByName(QStringLiteral("MONTAR"))->Value();
        i.FLGEST = q->FieldByName(QStringLiteral("FLGEST"))->AsString();
        i.FILTIN = q->FieldByName(QStringLiteral("FILTIN"))->AsString();
        i.SEQTIN = q->FieldByName(QStringLiteral("SEQTIN"))->AsString();
        i.TIPENT = q->FieldByName(QStringLiteral("TIPENT"))->AsString();
        r.push_back(i);
    }
    return r;
}

// The pairs keep the order of the select list, and the vector is empty when the document does not
// exist. A column added to the statement reaches the caller with no other change.
std::vector<std::pair<QString, QVariant>>
TConsultasCarga::CabecalhoCopia(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    auto q =
        Abre(conexao_,
             QStringLiteral(
                 "SELECT FILCLI, CODCLI, DATENT, NUMBLO, VLRFRE, FILPGT, CODPGT, TIPENT, VLRDES,\n"
                 "       DATPRI, CODFIN, OBSERV, NUMRES, FILENT, NUMENT, NUMFAT, NUMCOB, FILFAT, FILCOB,\n"
                 "       ABATIM, FILGUI, CODGUI, FLGECO, CODFIL, TIPPED, NUMPED, FLGEST, CODVEI,\n"
                 "       FILTRA, CODTRA, CODFRE\n"
                 "  FROM TT_ORC\n"
                 " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
             ChaveDocumento(CODFIL, TIPPED, NUMPED));
    std::vector<std::pair<QString, QVariant>> r;
    if (q->Eof()) return r;
    // Names are put in capitals so that callers can compare them whatever case the database
    // reports.
    for (int i = 0; i < q->FieldCount(); ++i)
        r.emplace_back(q->Fields(i)->FieldName.toUpper(), q->Fields(i)->Value());
    return r;
}

// Only the first character counts, and case matters: A, C, F and N give 0 to 3, anything else 4.
// SeriePermiteTipos relies on 0, 1 and 2, so the letters must keep their order.
int TipoDocumentoIndice(const QString& TIPDOC) {
    // Must come before at(0), which requires a non-empty string.
    if (TIPDOC.isEmpty()) return 4;
    const int i = int(QStringLiteral("ACFN").indexOf(TIPDOC.at(0)));
    return i < 0 ? 4 : i;
}

// Indexes 3 and 4 in the set have no influence. Once 0, 1 or 2 is present, a blank series is
// refused, since it equals none of the accepted letters.
bool SeriePermiteTipos(const QSet<int>& Tipos, const QString& SERDOC) {
    const QString s = SERDOC.trimmed();
    auto uma = [&s](std::initializer_list<const char*> aceitas) {
        for (const char* a : aceitas)
            if (s == QLatin1String(a)) return true;
        return false;
    };
    const bool a = Tipos.contains(0), c = Tipos.contains(1), f = Tipos.contains(2);
    if (a && !c && !f) return uma({"A", "C", "F"});
    // Types 1 and 2 together leave only series "A": with {1, 2}, "C" fails the inner test and "A"
    // passes both. Without type 2, "A" and "C" are accepted, whether or not type 0 is present.
    if (c) {
        if (f && !uma({"A"})) return false;
        return uma({"A", "C"});
    }
    // Type 1 is ruled out by now, so type 2, alone or with type 0, accepts "A" and "F".
    if (f) return uma({"A", "F"});
    // Reached when none of the three types is in the set, an empty set included: then any series
    // will do.
    return true;
}
