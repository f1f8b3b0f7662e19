/*
 * Finds sold items whose delivery was left for the future and saves what the user changes on them:
 * delivery type, address, lot or quantity. Pesquisa fills three data sets from one set of filters
 * (items, customers' addresses, volumes). RecalculaQuantidades updates the edited row, then
 * ConfereLinhas checks the rows and marks the volumes of the changed ones, and GravaEntregas
 * writes them in one transaction. LeFuncionalidades has to run before the search, because its
 * flags decide which columns are selected and later read. A change of type splits the sold item
 * and its order line in two, or cancels the original, and inserts a new pair.
 */
#include "fulfilment/nvdeffut.h"

#include "fulfilment/NVUEntregaFutura.h"

#include <cmath>

// The constructor does not set this pointer; the destructor only clears it.
TdmEfetivaEntregaFutura* dmEfetivaEntregaFutura = nullptr;

namespace {

QString S(const TDataSet& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo))->AsString();
}
double F(const TDataSet& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo))->AsFloat();
}
// a blank text as null
QVariant Nulo(const QString& v) {
    // Only the test is trimmed: a text with content is bound with its spaces as they are, while
    // one made of spaces alone becomes null like an empty one.
    return v.trimmed().isEmpty() ? QVariant() : QVariant(v);
}
// a number written as the column keeps it (bound; the statement casts it)
QString N(double v, int decimais, int digitos) {
    return TextoNumero(v, decimais, digitos);
}
// a number passed as computed
QString Bruto(double v) {
    // Seventeen significant digits are enough to bring back the same double, so 10/3 is passed as
    // 3.3333333333333335 and no rounding happens before the statement's CAST.
    return QString::number(v, 'g', 17);
}

// the sold-item columns selected as they are
const char* const kColunasItem1[] = {
    "VLRORI", "BASIPI", "VLRICM",     "VLRIPI",     "BASISS", "SITPIS",    "TAXIRR",   "BASPIS",    "VLRPIS",
    "BASCOF", "VLRCOF", "VLRIRR",     "VLRISS",     "SITCOF", "PERPIS",    "PERCOF",   "TAXICM",    "TAXIPI",
    "TAXISS", "CODCST", "TAX001",     "SITIPI",     "INDREP", "CODORI",    "NUMORI",   "ALISIM",    "BASUBS",
    "SUBSTT", "OUTTAX", "BAS_ST_COM", "VLR_ST_COM", "VLRSIM", "QTDMPB",    "ICMINT",   "VLRLIQRAT", "VLRIBP",
    "SUBFRE", "REDSUB", "DESRAT",     "VLRFRE",     "VLRSEG", "ALICOFVLR", "ALIPISVLR"};
// Kept apart from the first list because SQLPesquisa puts the optional IVE.SUBSTT_FUT between the
// two.
const char* const kColunasItem2[] = {
    "CUSPRO",    "VLRSOC",    "VLROPE",    "VLROPEFIX", "VLRLUC",    "PERLUC",    "CUSMAR",    "IPITRA",
    "PERFCPDES", "PERPARICM", "ICMINTDES", "TAXICMDES", "TAXIPICAL", "PERPISCRE", "PERCOFCRE", "PERDIF",
    "TAXPISRET", "TAXCOFRET", "TAXSOCRET", "PERFCP",    "PERCON_ST", "PERFCP_ST", "PERFCP_RET"};
// Selected only while IcmsEfet is on, so code that reads or writes these columns has to test the
// same flag.
const char* const kColunasItemEfet[] = {"REDEFE", "PEREFE", "BASEFE", "VLREFE"};
const char* const kColunasItem3[] = {
    "ISEICM",     "OUTICM",     "DESICM",     "COMIND",    "VLRFLX",    "VLRABA",    "VLRIBPFED",
    "VLRIBPEST",  "VLRIBPMUN",  "VLRCOMSUG",  "BASIPICAL", "VLRIPICAL", "VLRFILDES", "CUSREP_FREFIS",
    "CUSMED_FIS", "CUSSIM",     "VLRICMFCP",  "VLRICMDES", "VLRICMORI", "BASICMDES", "BAS_II",
    "VLR_II",     "VLRADU",     "VLRPISCRE",  "VLRCOFCRE", "VLRANT",    "VLRAFR",    "VLRDIF",
    "VLRPISRET",  "VLRCOFRET",  "VLRSOCRET",  "BASCOFRET", "BASFCP",    "VLRFCP",    "BASFCP_ST",
    "VLRFCP_ST",  "BASFCP_RET", "VLRFCP_RET", "VLRICM_COM"};
// Columns of the order line. Several names, such as VLRICM and TAXICM, exist on the sold item too,
// so the select gives them the prefix IOR_. AlteraTipoEntrega reads its values under that prefix,
// so a column added to the split of the line must be selected here as well.
const char* const kColunasLinha[] = {
    "BASICM",    "VLRICM", "BASSUB", "VLRSUB", "BASSTC", "VLRSTC",    "MVAVEN", "TAXICM", "TAXSUB",
    "REDICM",    "REDSUB", "ISEICM", "SUBFRE", "DESRAT", "VLRSEG",    "BASIPI", "VLRIPI", "VLRIPIFRE",
    "VLRFREORI", "FILILI", "SEQILI", "NUMILI", "VLRABA", "ICMTIP",    "BASPIS", "BASCOF", "VLRPIS",
    "VLRCOF",    "VLRIRR", "VLRSOC", "VLRCOM", "VLROPE", "VLROPEFIX", "VLRLUC", "QTDORI", "DESICM",
    "DESCON",    "PERMCP", "VLRMCP", "PERMCO", "VLRMCO"};

// the sold-item columns a new item copies from the existing one
const char* const kCopiasItem[] = {
    "FILMAT",    "CODMAT",    "CODCOR",    "CODTAM",    "ICMTIP",    "VLRUNI",    "NATFIS",    "TIP001",
    "TAX001",    "TAX002",    "REDITE",    "FILVDD",    "CODVDD",    "SITPIS",    "SITCOF",    "PERPIS",
    "PERCOF",    "TAXICM",    "TAXIPI",    "TAXISS",    "TAXIRR",    "VLRORI",    "CODCST",    "SITIPI",
    "INDREP",    "CODORI",    "NUMORI",    "ALISIM",    "CALSUB",    "SIGNAT",    "PENATU",    "MVAVEN",
    "CODEAN",    "FILRES",    "CUSPRO",    "PERLUC",    "CUSMAR",    "ITEFIS",    "FRMPRE",    "CODCES",
    "CODENQ",    "TRAIMP",    "FILOIP",    "SEQOIP",    "NUMADI",    "SEQMER",    "CODFCI",    "IPITRA",
    "PERFCPDES", "PERPARICM", "ICMINTDES", "TAXICMDES", "TAXIPICAL", "PERPISCRE", "PERCOFCRE", "PERDIF",
    "TAXPISRET", "TAXCOFRET", "TAXSOCRET", "PERFCP",    "PERCON_ST", "PERFCP_ST", "PERFCP_RET"};
// the DAV-line columns a new line copies from the existing one
const char* const kCopiasLinha[] = {
    "FILRES", "FILMAT", "CODMAT", "CODCOR",    "CODTAM", "PERIPI", "QTDPRE", "VLRITE", "FILFOR", "CODFOR",
    "PREUNI", "RESULT", "VLRENT", "NUMFOR",    "MONTAR", "PHOMAR", "PHOTIP", "PHOISO", "PHOOUT", "PROMOC",
    "FILPAR", "CODPAR", "TIPPAR", "FILUSU",    "CODUSU", "APLICA", "REPETE", "PERIOD", "DIADUR", "CODAMB",
    "FILDOU", "SEQDOU", "FILEQP", "SEQEQP",    "FILORI", "TIPORI", "NUMORI", "ITEORI", "TIPPGT", "FILRCT",
    "SEQRCT", "MVAVEN", "TAXICM", "TAXSUB",    "REDICM", "REDSUB", "SUBFRE", "FILILI", "SEQILI", "NUMILI",
    "ICMTIP", "CUSPRO", "PERLUC", "CUSMAR",    "PERENT", "ECFVEN", "PROSUG", "TIPDET", "GARANT", "SERITE",
    "CODTER", "OBSERV", "COOVEN", "PEROPEFIX", "SUBTSF"};

// Joins the names into one select list; the array's length is deduced, so a list can grow without
// a count to update. With the prefix "IVE." the result reads "IVE.VLRORI, IVE.BASIPI"; with "IOR."
// and the alias " AS IOR_" it reads "IOR.BASICM AS IOR_BASICM". The alias text must bring its own
// spaces.
template <size_t n>
QString Lista(const char* const (&nomes)[n], const QString& prefixo, const QString& apelido) {
    QStringList l;
    for (const char* c : nomes)
        l << prefixo + QLatin1String(c) + (apelido.isEmpty() ? QString() : apelido + QLatin1String(c));
    return l.join(QStringLiteral(", "));
}

// the joins of the lists of addresses and volumes, on the sales table
const QStringList kJuncoesVenda{
    QStringLiteral("  FROM TT_VEN VEN"),
    QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN"),
    QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN"
                   " AND IOR.NUMIVE = IVE.NUMITE"),
    QStringLiteral(" INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.NUMPED = IOR.NUMPED"
                   " AND ORC.TIPPED = IOR.TIPPED"),
};
// Holds the WHERE itself, so the filter lines of the search, each beginning with AND, can be
// appended straight after it.
const QStringList kCondicoesVenda{
    QStringLiteral(" WHERE VEN.FLGEST <> 'C'"),
    QStringLiteral("   AND IOR.TIPENT = 5"),
    QStringLiteral("   AND IVE.QTDPEN > 0"),
    QStringLiteral("   AND COALESCE(IVE.FLGFUT, ' ') <> 'E'"),
    QStringLiteral("   AND COALESCE(IVE.SITMOV, ' ') <> 'C'"),
};

} // namespace

// The two editable queries use cached updates: the user's edits stay in the data set, and the
// update status of a row tells GravaEntregas which ones to write with its own statements.
TdmEfetivaEntregaFutura::TdmEfetivaEntregaFutura(TCustomConnection* Db) : db_(Db) {
    qrDinNotas.Name = QStringLiteral("qrDinNotas");
    qrDinNotas.CachedUpdates = true;
    qrDinNotas.RequestLive = true;
    qrDin_End.Name = QStringLiteral("qrDin_End");
    qrDin_Ivo.Name = QStringLiteral("qrDin_Ivo");
    qrDin_Ivo.CachedUpdates = true;
    qrDin_Ivo.RequestLive = true;
    Parceiro.Name = QStringLiteral("Parceiro");
    Parceiro.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM"), QStringLiteral("FROM TT_CLI"),
                                    QStringLiteral("WHERE FILCLI = :FILCLI"),
                                    QStringLiteral("AND CODCLI = :CODCLI")});
}

// The global pointer is cleared only when it points to this object, so destroying one module does
// not detach another that has taken its place.
TdmEfetivaEntregaFutura::~TdmEfetivaEntregaFutura() {
    if (dmEfetivaEntregaFutura == this) dmEfetivaEntregaFutura = nullptr;
}

// The connection given to the constructor has priority; without one, the session's first database
// is used. The exception means that callers never receive a null pointer. The module does not own
// the connection.
TCustomConnection* TdmEfetivaEntregaFutura::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// COUNT without grouping returns one row even when nothing matches, so the field can be read with
// no test for an empty result.
bool TdmEfetivaEntregaFutura::Funcionalidade(const QString& Nome) {
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT COUNT(*) AS EXISTE FROM TT_FUN WHERE NOMFUN = :NOMFUN")},
                          {{QStringLiteral("NOMFUN"), Nome}});
    return q->FieldByName(QStringLiteral("EXISTE"))->AsInteger() > 0;
}

// Call this before Pesquisa and leave the flags alone until the save is done. If IcmsEfet went on
// between the two, AlteraTipoEntrega would read BASEFE and VLREFE from rows that were selected
// without them.
void TdmEfetivaEntregaFutura::LeFuncionalidades() {
    SubsttFut = Funcionalidade(QStringLiteral("SUBSTT_FUT"));
    IcmsEfet = Funcionalidade(QStringLiteral("ICMSEFET"));
    AltEmbQtd = Funcionalidade(QStringLiteral("ALT_EMBQTD"));
}

// Returns the statement line by line and adds to v a value for each parameter it names. Pesquisa
// takes this list apart again to reuse the filters, so the spacing of the last fixed condition and
// of the ORDER BY line is part of the agreement between the two methods.
QStringList TdmEfetivaEntregaFutura::SQLPesquisa(const TFiltrosEntregaFutura& f, TValoresSQL& v) const {
    const QString ive = QStringLiteral("IVE.");
    // The OLD_ columns repeat values under a second name, so that an edited row can still be
    // compared with what was read. QTDJAENT is what remains after the future and pending parts: 10
    // sold, 4 future and 5 pending give 1 already delivered. FATEMB is the quantity per package:
    // 12 units in 3 packages give 4, and a null or zero package count divides by 1. FATCON falls
    // back to 1 where the line has no sub-division.
    QStringList s{
        QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"),
        QStringLiteral("       CAST('(' || ENT.CODDDD || ')' || ENT.NUMFON AS VARCHAR(20)) AS TELEFONE,"),
        QStringLiteral(
            "       CAST('T' AS CHAR(1)) AS APLICA, IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, CLI.NUMDOC,"),
        QStringLiteral(
            "       ENT.ENDERE AS ENT_ENDERE, ENT.COMPLE AS ENT_COMPLE, ENT.NUMERO AS ENT_NUMERO,"),
        QStringLiteral(
            "       ENT.BAIRRO AS ENT_BAIRRO, VEN.DOCUME, VEN.FILCLI, VEN.CODCLI, CLI.NOMCLI, CLI.ULTNOM,"),
        QStringLiteral("       CLI.NOMCLI || ' ' || COALESCE(CLI.ULTNOM, '') AS CLIENTE,"),
        QStringLiteral(
            "       CAST(PRO.DESMAT || ' ' || COALESCE(PRO.ESPMAT, '') AS VARCHAR(60)) AS PRODUTO,"),
        QStringLiteral("       CASE WHEN VEN.UFLOJA = 'T' THEN NAT.NATDEN ELSE NAT.NATFOR END AS NATURE,"),
        QStringLiteral("       VEN.VLRNOT, VEN.VLRLIQ, GRA.REFPRO, PRO.DESMAT, PRO.ESPMAT, GRA.QTDMUL,"),
        QStringLiteral("       DIV.NOMEXT AS ITEDIV, SUB.NOMEXT AS ITESUB,"),
        QStringLiteral(
            "       IVE.VLRMOV, IVE.QTDMOV, COALESCE(IVE.QTDFUT, 0) AS QTDFUT, VDD.APEUSU AS APVEND,"),
        QStringLiteral("       IVE.EMBQTD, (IVE.QTDMOV / COALESCE(NULLIF(IVE.EMBQTD, 0), 1)) AS FATEMB,"),
        QStringLiteral("       VEN.CODSER, VEN.NUMECF, VEN.NUMNOT, COALESCE(IVE.QTDFUT, 0) AS OLD_QTDFUT,"),
        QStringLiteral("       IVE.QTDMOV AS OLD_QTDMOV, VEN.DATHOR, IVE.SIGNAT, IVE.VLRDES,"),
        QStringLiteral(
            "       COALESCE(QtdPendente(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, IVE.QTDMOV), 0) AS QTDPEN,"),
        QStringLiteral(
            "       COALESCE(QtdPendente(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, IVE.QTDMOV), 0) AS ENTREGAR,"),
        QStringLiteral("       (COALESCE(IVE.QTDMOV, 0) - COALESCE(IVE.QTDFUT, 0) -"),
        QStringLiteral(
            "        COALESCE(QtdPendente(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, IVE.QTDMOV), 0)) AS QTDJAENT,"),
        QStringLiteral("       COALESCE((SELECT SUM(COALESCE(IVO.CONTEM, 0) + COALESCE(IVO.QTDFAL, 0))"),
        QStringLiteral("                   FROM TT_IVO IVO"),
        QStringLiteral("                  WHERE IVO.FILIVE = IVE.CODFIL AND IVO.SEQIVE = IVE.SEQUEN"),
        QStringLiteral(
            "                    AND IVO.NUMIVE = IVE.NUMITE AND IVO.FLGEST IN ('P', 'E', 'O', 'D')"),
        QStringLiteral("                    AND IVO.FILIMP IS NULL), 0) AS QTDSEP,"),
        QStringLiteral("       ORC.NUMPED, IOR.CODFIL AS IOR_CODFIL, IOR.TIPPED AS IOR_TIPPED,"),
        QStringLiteral("       IOR.NUMPED AS IOR_NUMPED, IOR.NUMITE AS IOR_NUMITE, IOR.FILRES, IOR.CODMUL,"),
        QStringLiteral("       DOM.DESDOM AS DESC_TIPENT, ORC.DATENT, IOR.VLRITE AS IOR_VLRITE,"),
        QStringLiteral(
            "       CAST(IOR.TIPENT AS VARCHAR(1)) AS TIPENT, CAST(IOR.TIPENT AS VARCHAR(1)) AS OLD_TIPENT,"),
        QStringLiteral("       IOR.VLRCUS, IOR.VLRPGT, IOR.QTDITE,"),
        QStringLiteral("       EDE.FILCLI AS EDE_FILCLI, EDE.CODCLI AS EDE_CODCLI, EDE.CODFIL AS FILEND,"),
        QStringLiteral("       EDE.CODFIL AS OLD_FILEND, EDE.NUMEND AS NUMEND, EDE.NUMEND AS OLD_NUMEND,"),
        QStringLiteral(
            "       CAST(EnderecoCompleto(EDE.FILCLI, EDE.CODCLI, EDE.CODFIL, EDE.NUMEND) AS VARCHAR(255))"
            " AS ENDERECO,"),
        QStringLiteral(
            "       IVE.FILMAT, IVE.CODMAT, IVE.CODCOR, IVE.CODTAM, IVE.COMISS, IVE.VLR001, IVE.VLR002,"),
        QStringLiteral("       IVE.BASICM, COALESCE(SUB_IOR.FATCON, 1) AS FATCON, CAST('F' AS CHAR(1)) AS "
                       "CANCELA_ORIGINAL,"),
        QStringLiteral("       ") + Lista(kColunasItem1, ive, QString()) + QLatin1Char(','),
        QStringLiteral("       IOR.VLRFRE AS IOR_VLRFRE, IVE.FILLOT, IVE.SEQLOT, LOT.NUMLOT,"),
        QStringLiteral("       SLT.QTDEST AS LOT_QTDEST, LOT.FLGPON, PRO.USALOT, IVE.FILLOT AS OLD_FILLOT,"),
        QStringLiteral("       IVE.SEQLOT AS OLD_SEQLOT, PRO.VALEST, MUL.DESMUL, VFOR.CODCLI AS LOT_CODFOR,"),
        QStringLiteral("       VFOR.NOMCLI AS LOT_NOMFOR, VFOR.ULTNOM AS LOT_ULTNOM,")};
    // The optional columns are added only with their flags, and each list but the last ends in a
    // comma because another one follows.
    if (SubsttFut) s << QStringLiteral("       IVE.SUBSTT_FUT,");
    s << QStringLiteral("       ") + Lista(kColunasItem2, ive, QString()) + QLatin1Char(',');
    if (IcmsEfet) s << QStringLiteral("       ") + Lista(kColunasItemEfet, ive, QString()) + QLatin1Char(',');
    s << QStringLiteral("       ") + Lista(kColunasItem3, ive, QString()) + QLatin1Char(',');
    // The last list of the select has no trailing comma, since FROM comes next.
    s << QStringLiteral("       ") + Lista(kColunasLinha, QStringLiteral("IOR."), QStringLiteral(" AS IOR_"));
    // The LEFT joins keep an item that has no division, lot, supplier or delivery address of its
    // own. The test LOTATI = 'T' stands in the join and not in the WHERE for the same reason: an
    // item whose lot fails it stays in the result with an empty NUMLOT.
    s << QStringLiteral("  FROM TV_VEN VEN")
      << QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN")
      << QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = IVE.FILMAT AND PRO.CODMAT = IVE.CODMAT")
      << QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = IVE.FILMAT AND GRA.CODMAT = IVE.CODMAT"
                        " AND GRA.CODCOR = IVE.CODCOR AND GRA.CODTAM = IVE.CODTAM")
      << QStringLiteral("  LEFT JOIN TT_DIV DIV ON GRA.CODCOR = DIV.CODITE")
      << QStringLiteral("  LEFT JOIN TT_SUB SUB ON GRA.CODTAM = SUB.CODITE")
      << QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI")
      << QStringLiteral(" INNER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.CODNAT")
      << QStringLiteral(" INNER JOIN TT_USU VDD ON VDD.FILUSU = VEN.FILVEN AND VDD.CODUSU = VEN.CODVEN")
      << QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN"
                        " AND IOR.NUMIVE = IVE.NUMITE")
      << QStringLiteral(" INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.NUMPED = IOR.NUMPED"
                        " AND ORC.TIPPED = IOR.TIPPED")
      << QStringLiteral("  LEFT JOIN TT_SUB SUB_IOR ON IOR.CODTAM = SUB_IOR.CODITE")
      << QStringLiteral(" INNER JOIN TT_END ENT ON ORC.FILCLI = ENT.FILCLI AND ORC.CODCLI = ENT.CODCLI"
                        " AND ORC.FILENT = ENT.CODFIL AND ORC.NUMENT = ENT.NUMEND")
      << QStringLiteral("  LEFT JOIN TD_END DET ON DET.CODTAB = ENT.TIPEND")
      << QStringLiteral("  LEFT JOIN TT_END EDE ON ORC.FILCLI = EDE.FILCLI AND ORC.CODCLI = EDE.CODCLI"
                        " AND IOR.FILEND = EDE.CODFIL AND IOR.NUMEND = EDE.NUMEND")
      << QStringLiteral("  LEFT JOIN TD_END DED ON DED.CODTAB = EDE.TIPEND")
      << QStringLiteral("  LEFT JOIN TT_LOT LOT ON LOT.CODFIL = IVE.FILLOT AND LOT.SEQUEN = IVE.SEQLOT"
                        " AND LOT.LOTATI = 'T'")
      << QStringLiteral("  LEFT JOIN TV_FOR VFOR ON VFOR.FILCLI = LOT.FILFOR AND VFOR.CODCLI = LOT.CODFOR")
      << QStringLiteral("  LEFT JOIN TV_SLT SLT ON IOR.FILLOT = SLT.FILLOT AND IOR.SEQLOT = SLT.SEQLOT"
                        " AND IOR.FILRES = SLT.CODFIL AND IOR.CODMUL = SLT.CODMUL")
      << QStringLiteral("  LEFT JOIN TD_MUL MUL ON MUL.CODTAB = IOR.CODMUL")
      << QStringLiteral("  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'DENT' AND DOM.NOMCPO = 'TIPENT'"
                        " AND DOM.CODCHR = CAST(IOR.TIPENT AS VARCHAR(3))")
      << QStringLiteral(" WHERE 1=1") << QStringLiteral("   AND VEN.FLGEST <> 'C'")
      << QStringLiteral("   AND IOR.TIPENT = 5") << QStringLiteral("   AND ORC.TIPPED = 'O'")
      << QStringLiteral("   AND IVE.QTDPEN > 0") << QStringLiteral("   AND COALESCE(IVE.FLGFUT, ' ') <> 'E'")
      << QStringLiteral("   AND COALESCE(IVE.SITMOV, ' ') <> 'C'");
    // the filters, each value bound
    const auto filtro = [&s, &v](bool aplica, const char* linha, const char* nome, const QString& valor) {
        // A filter that is switched off or blank adds neither its line nor its value. Text and
        // value are added together, which keeps the parameters and v in step for the binding in
        // Pesquisa.
        if (!aplica || valor.trimmed().isEmpty()) return;
        s << QLatin1String(linha);
        v.push_back({QLatin1String(nome), valor});
    };
    // Customers are identified by branch and code together, so a half-filled key is ignored as a
    // whole; one half alone would also match other customers. The parts of the document key below
    // are independent, and a blank one just widens the search.
    const bool parceiro = f.Parceiro && !f.FilPar.trimmed().isEmpty() && !f.CodPar.trimmed().isEmpty();
    filtro(parceiro, "   AND VEN.FILCLI = :FILCLI", "FILCLI", f.FilPar);
    filtro(parceiro, "   AND VEN.CODCLI = :CODCLI", "CODCLI", f.CodPar);
    filtro(f.Documento, "   AND VEN.CODFIL = :CODFIL", "CODFIL", f.CodFil);
    filtro(f.Documento, "   AND RTRIM(VEN.CODSER) = RTRIM(:CODSER)", "CODSER", f.CodSer);
    filtro(f.Documento, "   AND VEN.NUMECF = :NUMECF", "NUMECF", f.NumEcf);
    filtro(f.Documento, "   AND VEN.NUMNOT = :NUMNOT", "NUMNOT", f.NumNot);
    // These are finished SQL conditions without their leading AND, put in as they come. They also
    // run over TT_VEN in Pesquisa, so they can name only columns found there too, with CODSER as
    // the one that is renamed.
    for (const QString& c : f.CondicoesData)
        s << QStringLiteral("   AND ") + c;
    if (f.Previsao && f.DataInicial.isValid() && f.DataFinal.isValid()) {
        // The end is the day after the last date and is excluded, which takes in every time of the
        // last day: 10 to 12 becomes from the 10th at 00:00 to before the 13th at 00:00. Both
        // dates must be valid, otherwise there is no date filter.
        s << QStringLiteral("   AND ORC.DATENT >= :DATINI AND ORC.DATENT < :DATFIM");
        v.push_back({QStringLiteral("DATINI"), QDateTime(f.DataInicial, QTime(0, 0))});
        v.push_back({QStringLiteral("DATFIM"), QDateTime(f.DataFinal.addDays(1), QTime(0, 0))});
    }
    // This has to stay the last line and begin with " ORDER BY", space included, because Pesquisa
    // recognises it by that prefix and leaves it out of the other two queries.
    s << (f.PorPrevisao ? QStringLiteral(" ORDER BY CLI.NOMCLI, ORC.DATENT, VEN.DOCUME, IVE.NUMITE")
                        : QStringLiteral(" ORDER BY CLI.NOMCLI, VEN.DATHOR, VEN.DOCUME, IVE.NUMITE"));
    return s;
}

// Runs the main search and, when it finds something, the address and volume lists with the same
// filters. False means that nothing matched, and all three queries are then closed.
bool TdmEfetivaEntregaFutura::Pesquisa(const TFiltrosEntregaFutura& f) {
    FechaConsultas();
    TValoresSQL v;
    const QStringList sql = SQLPesquisa(f, v);
    qrDinNotas.SetConnection(Conexao());
    qrDinNotas.SQL.Assign(sql);
    for (const auto& [nome, valor] : v)
        qrDinNotas.ParamByName(nome)->SetValue(valor);
    qrDinNotas.Open();
    if (qrDinNotas.IsEmpty()) {
        qrDinNotas.Close();
        return false;
    }
    // the same filters over the sales table: the customers' addresses and the items' volumes
    QStringList filtros;
    // Takes the filters as the lines that follow the last fixed condition of SQLPesquisa, found by
    // its exact text. If that line changed there and not here, indexOf would give -1, mid would
    // start at 0 and the whole SELECT would be appended to the other queries.
    for (const QString& linha :
         sql.mid(sql.indexOf(QStringLiteral("   AND COALESCE(IVE.SITMOV, ' ') <> 'C'")) + 1))
        if (!linha.startsWith(QLatin1String(" ORDER BY"))) filtros << linha;
    // the view's own document columns come from the table here
    for (QString& linha : filtros)
        linha.replace(QLatin1String("VEN.CODSER"), QLatin1String("VEN.SERNOT"));
    qrDin_End.SetConnection(Conexao());
    // The address is joined by customer only, not by the delivery address of the line, so the list
    // holds all the addresses of each customer found and the user can pick a different one.
    // DISTINCT is needed because a customer with several items would repeat them.
    qrDin_End.SQL.Assign(
        QStringList{
            QStringLiteral("SELECT DISTINCT EDE.FILCLI, EDE.CODCLI, EDE.CODFIL, EDE.NUMEND,"),
            QStringLiteral("       CAST(EnderecoCompleto(EDE.FILCLI, EDE.CODCLI, EDE.CODFIL, EDE.NUMEND)"
                           " AS VARCHAR(255)) AS ENDERECO")} +
        kJuncoesVenda +
        QStringList{
            QStringLiteral(" INNER JOIN TT_END EDE ON ORC.FILCLI = EDE.FILCLI AND ORC.CODCLI = EDE.CODCLI")} +
        kCondicoesVenda + filtros +
        QStringList{QStringLiteral(" ORDER BY EDE.FILCLI, EDE.CODCLI, EDE.CODFIL, EDE.NUMEND")});
    qrDin_Ivo.SetConnection(Conexao());
    // ALTERADO starts as 'F' in each row and is no column of the table; MarcaVolumes turns it to
    // 'T', and GravaEntregas writes just the rows so marked. FILVOL and SEQUEN are the key of that
    // update.
    qrDin_Ivo.SQL.Assign(
        QStringList{
            QStringLiteral("SELECT IVO.FILVOL, IVO.SEQUEN, IVO.SIGNAT, IVO.FILIVE, IVO.SEQIVE, IVO.NUMIVE,"),
            QStringLiteral("       CAST('F' AS CHAR(1)) AS ALTERADO, IVO.FLGEST")} +
        kJuncoesVenda +
        QStringList{
            QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILIVE = IVE.CODFIL AND IVO.SEQIVE = IVE.SEQUEN"
                           " AND IVO.NUMIVE = IVE.NUMITE")} +
        kCondicoesVenda + filtros +
        QStringList{QStringLiteral(" ORDER BY IVO.FILIVE, IVO.SEQIVE, IVO.NUMIVE")});
    for (TQuery* q : {&qrDin_End, &qrDin_Ivo}) {
        // The filters were copied as text, so their parameters need the same values again; a value
        // whose parameter the statement lacks is passed over.
        for (const auto& [nome, valor] : v)
            if (q->FindParam(nome)) q->ParamByName(nome)->SetValue(valor);
        q->Open();
    }
    return true;
}

// Brings the three queries back to a neutral state before a new search: no open edit, no filter,
// the usual update statuses visible. A filter left from the previous result would otherwise hide
// rows of the next one.
void TdmEfetivaEntregaFutura::FechaConsultas() {
    for (TQuery* q : {&qrDinNotas, &qrDin_End, &qrDin_Ivo}) {
        if (q->Active() && q->State() != TDataSetState::dsBrowse) q->Cancel();
        q->SetFilter(QString());
        q->SetFiltered(false);
        q->SetUpdateStatusFilter(
            {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
        q->Close();
    }
}

// Closes first so that the new key takes effect on opening. An unknown customer gives an empty
// result, not an error, so the caller has to test for it.
void TdmEfetivaEntregaFutura::AbreParceiro(const QString& FilCli, const QString& CodCli) {
    Parceiro.Close();
    Parceiro.SetConnection(Conexao());
    Parceiro.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    Parceiro.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    Parceiro.Open();
}

// Marks in memory the volumes of the current item, for GravaEntregas to write. The item's key is
// read once before the walk. When the original item is to be cancelled, its volumes also get the
// state 'C'.
void TdmEfetivaEntregaFutura::MarcaVolumes() {
    const QString fil = S(qrDinNotas, "CODFIL"), seq = S(qrDinNotas, "SEQUEN");
    const int num = qrDinNotas.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
    const bool cancela = S(qrDinNotas, "CANCELA_ORIGINAL") == QLatin1String("T");
    PercorreLinhas(
        qrDin_Ivo,
        [&](TDataSet& v) {
            return S(v, "FILIVE") == fil && S(v, "SEQIVE") == seq &&
                   v.FieldByName(QStringLiteral("NUMIVE"))->AsInteger() == num;
        },
        [cancela](TDataSet& v) {
            v.FieldByName(QStringLiteral("ALTERADO"))->SetAsString(QStringLiteral("T"));
            if (cancela) v.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("C"));
        });
}

// Recomputes the quantities of the current row after its delivery type or quantity was edited; the
// row must already be in edit, since the fields are assigned directly. The rule itself is the free
// function of the same name, and the leading :: is needed because the method hides it.
void TdmEfetivaEntregaFutura::RecalculaQuantidades() {
    TDataSet& n = qrDinNotas;
    TQuantidadesEntrega q;
    q.QtdMov = F(n, "QTDMOV");
    q.QtdJaEnt = F(n, "QTDJAENT");
    q.QtdSep = F(n, "QTDSEP");
    q.Entregar = F(n, "ENTREGAR");
    q.TipEnt = S(n, "TIPENT");
    const TQuantidadesCalculadas r = ::RecalculaQuantidades(q);
    TField* entregar = n.FieldByName(QStringLiteral("ENTREGAR"));
    // Written back only when the rule adjusted the quantity or the field was null, so an accepted
    // value does not cause one more field change.
    if (entregar->IsNull() || entregar->AsFloat() != r.Entregar) entregar->SetAsFloat(r.Entregar);
    n.FieldByName(QStringLiteral("QTDFUT"))->SetAsFloat(r.QtdFut);
    n.FieldByName(QStringLiteral("QTDPEN"))->SetAsFloat(r.QtdPen);
    // This flag decides later whether AlteraTipoEntrega reduces the original item or cancels it,
    // and whether MarcaVolumes cancels its volumes.
    n.FieldByName(QStringLiteral("CANCELA_ORIGINAL"))
        ->SetAsString(r.CancelaOriginal ? QStringLiteral("T") : QStringLiteral("F"));
}

// Checks the rows in order and returns the first warning, leaving the cursor on the row concerned;
// an empty text means that every row passed. It must run before GravaEntregas, because the volumes
// are marked here and that method writes only marked ones.
QString TdmEfetivaEntregaFutura::ConfereLinhas() {
    TDataSet& n = qrDinNotas;
    for (n.First(); !n.Eof(); n.Next()) {
        TLinhaConferida l;
        l.Docume = S(n, "DOCUME");
        l.NumIte = n.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
        l.TipEnt = S(n, "TIPENT");
        l.OldTipEnt = S(n, "OLD_TIPENT");
        l.Entregar = F(n, "ENTREGAR");
        l.QtdMov = F(n, "QTDMOV");
        l.QtdJaEnt = F(n, "QTDJAENT");
        l.QtdSep = F(n, "QTDSEP");
        // Branch and number are compared as text, so a null and an empty address count as equal.
        l.EnderecoAlterado = S(n, "FILEND") != S(n, "OLD_FILEND") || S(n, "NUMEND") != S(n, "OLD_NUMEND");
        l.UsaLote = S(n, "USALOT") == QLatin1String("T");
        l.NumLot = S(n, "NUMLOT");
        l.QtdIte = F(n, "QTDITE");
        l.FatCon = F(n, "FATCON");
        const QString aviso = ConfereLinhaEntrega(l);
        if (!aviso.isEmpty()) return aviso;
        // Marking happens during the walk, so when a later row gives a warning, the volumes of the
        // changed rows before it are already marked.
        if (n.UpdateStatus() == TUpdateStatus::usModified) MarcaVolumes();
    }
    return QString();
}

// Gives one row with the stock place of the branch for each delivery type, or none for an unknown
// branch. There is no column for type 6, which AlteraTipoEntrega therefore skips.
std::unique_ptr<TQuery> TdmEfetivaEntregaFutura::AbreLocaisEstoqueFilial(const QString& CodFil) {
    return AbreConsulta(Conexao(),
                        {QStringLiteral(" SELECT MUL_TIPENT0,MUL_TIPENT1,MUL_TIPENT2,MUL_TIPENT3,MUL_TIPENT4,"
                                        "  MUL_TIPENT5,MUL_TIPENT7 FROM TD_FIL "),
                         QStringLiteral("  WHERE CODFIL = :CODFIL    ")},
                        {{QStringLiteral("CODFIL"), CodFil}});
}

// Names the current item in messages: the document "123 " with item 4 becomes "123-4".
QString TdmEfetivaEntregaFutura::ItemAtual() const {
    return S(qrDinNotas, "DOCUME").trimmed() + QLatin1Char('-') + S(qrDinNotas, "NUMITE");
}

// Returns the number of rows the statement changed. GravaItem and AlteraTipoEntrega depend on that
// count to notice that another workstation changed the item.
int TdmEfetivaEntregaFutura::Escreve(const QStringList& Sql, const TValoresSQL& Valores) {
    return ExecutaSQL(Conexao(), Sql, Valores);
}

// Writes the changed rows and their volumes, all or nothing. A failure adds two texts to Erros,
// the step's own and the general one, and the exception still reaches the caller.
void TdmEfetivaEntregaFutura::GravaEntregas(QStringList& Erros) {
    // Leaves just the volumes that MarcaVolumes marked for the loop near the end.
    TFiltroLocal volumes(qrDin_Ivo, QStringLiteral("ALTERADO = 'T'"));
    // Opened before the first write, with the Commit as the last step, so an exception in any row
    // or volume skips the Commit.
    TTransactionGuard guarda(Conexao());
    TDataSet& n = qrDinNotas;
    // Posts an edit that is still open, so that its row counts as modified and its values are the
    // ones written.
    n.CheckBrowseMode();
    n.DisableControls();
    const TBookmark atual = n.GetBookmark();
    // only the changed rows (still among the marked ones) are written
    n.SetUpdateStatusFilter({TUpdateStatus::usModified});
    bool restaurado = false;
    // Must run exactly once, because DisableControls and EnableControls are counted in pairs. The
    // flag covers a failure in the volume loop, which comes after the normal call; the catch block
    // then does not call it again.
    const auto restaura = [&n, atual, &restaurado] {
        restaurado = true;
        n.SetUpdateStatusFilter(
            {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
        if (n.BookmarkValid(atual)) n.GotoBookmark(atual);
        n.EnableControls();
    };
    try {
        for (n.First(); !n.Eof(); n.Next()) {
            // A new type needs no separate address or item update, because AlteraTipoEntrega puts
            // the row's address and lot into the new line and item. An unchanged type goes through
            // the two smaller updates, each of which returns early when it has nothing to write.
            if (S(n, "TIPENT").trimmed() != S(n, "OLD_TIPENT").trimmed()) {
                try {
                    AlteraTipoEntrega();
                } catch (const std::exception& e) {
                    // The step is named before the database's text, and the rethrow ends the loop:
                    // no later row is tried after one has failed.
                    Erros << QStringLiteral("Erro ao alterar tipo de entrega!\n") +
                                 QString::fromUtf8(e.what());
                    throw;
                }
            } else {
                try {
                    AlteraEnderecoEntrega();
                } catch (const std::exception& e) {
                    Erros << QStringLiteral("Erro ao alterar endereço de entrega!\n") +
                                 QString::fromUtf8(e.what());
                    throw;
                }
                try {
                    GravaItem();
                } catch (const std::exception& e) {
                    // No heading is added here, since the conflict message of GravaItem already
                    // names the item.
                    Erros << QString::fromUtf8(e.what());
                    throw;
                }
            }
        }
        // The row filter and the cursor come back before the volumes are written, as the items are
        // no longer needed.
        restaura();
        // the volumes of the changed items
        for (qrDin_Ivo.First(); !qrDin_Ivo.Eof(); qrDin_Ivo.Next())
            Escreve({QStringLiteral("UPDATE TT_IVO SET SIGNAT = :SIGNAT, FLGEST = :FLGEST"),
                     QStringLiteral(" WHERE FILVOL = :FILVOL AND SEQUEN = :SEQUEN")},
                    {{QStringLiteral("SIGNAT"), qrDin_Ivo.FieldByName(QStringLiteral("SIGNAT"))->Value()},
                     {QStringLiteral("FLGEST"), S(qrDin_Ivo, "FLGEST")},
                     {QStringLiteral("FILVOL"), S(qrDin_Ivo, "FILVOL")},
                     {QStringLiteral("SEQUEN"), S(qrDin_Ivo, "SEQUEN")}});
        guarda.Commit();
    } catch (...) {
        // AlteraTipoEntrega edits the row itself, so a failure may leave it in edit. The edit is
        // dropped first, because moving back to the bookmark would otherwise post it.
        if (n.State() != TDataSetState::dsBrowse) n.Cancel();
        if (!restaurado) restaura();
        Erros << QStringLiteral("Não foi possível efetuar a gravação!");
        throw;
    }
}

// Moves the order line to the chosen address. It does nothing when the address equals the one
// read, so a row changed only in quantity or lot causes no write here.
void TdmEfetivaEntregaFutura::AlteraEnderecoEntrega() {
    const TDataSet& n = qrDinNotas;
    if (S(n, "FILEND") == S(n, "OLD_FILEND") && S(n, "NUMEND") == S(n, "OLD_NUMEND")) return;
    // The key is that of the order line (the IOR_ columns), not of the sold item. A blank address
    // is stored as null, and the number is cast because it is bound as text.
    Escreve({QStringLiteral("UPDATE TT_IOR SET FILEND = :FILEND, NUMEND = CAST(:NUMEND AS NUMERIC)"),
             QStringLiteral(
                 " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED AND NUMITE = :NUMITE")},
            {{QStringLiteral("FILEND"), Nulo(S(n, "FILEND"))},
             {QStringLiteral("NUMEND"), Nulo(S(n, "NUMEND"))},
             {QStringLiteral("CODFIL"), S(n, "IOR_CODFIL")},
             {QStringLiteral("TIPPED"), S(n, "IOR_TIPPED")},
             {QStringLiteral("NUMPED"), S(n, "IOR_NUMPED")},
             {QStringLiteral("NUMITE"), S(n, "IOR_NUMITE")}});
}

namespace {
// the item's key and what the search read of it: another workstation's change in between
// leaves no row to update
const QString kItemComoLido = QStringLiteral(
    " WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN AND NUMITE = :NUMITE"
    "   AND QTDMOV = CAST(:OLD_QTDMOV AS NUMERIC) AND COALESCE(QTDFUT, 0) = CAST(:OLD_QTDFUT AS NUMERIC)"
    "   AND COALESCE(FLGFUT, ' ') <> 'E' AND COALESCE(SITMOV, ' ') <> 'C'");
} // namespace

// Stores the future quantity and the lot of an item whose delivery type did not change. The
// comparison with the OLD_ values lets through only rows where one of the three differs.
void TdmEfetivaEntregaFutura::GravaItem() {
    const TDataSet& n = qrDinNotas;
    // nothing the item stores changed (the row was only marked)
    if (F(n, "QTDFUT") == F(n, "OLD_QTDFUT") && S(n, "FILLOT") == S(n, "OLD_FILLOT") &&
        S(n, "SEQLOT") == S(n, "OLD_SEQLOT"))
        return;
    // The WHERE also demands the quantities as the search read them. If the row was read with
    // QTDFUT 4 and another workstation has since stored 3, no row matches and the count is 0, so
    // the newer value is not overwritten.
    const int linhas =
        Escreve({QStringLiteral("UPDATE TT_IVE SET QTDFUT = CAST(:QTDFUT AS NUMERIC), SIGNAT = :SIGNAT,"
                                " FILLOT = :FILLOT, SEQLOT = :SEQLOT"),
                 kItemComoLido},
                {{QStringLiteral("QTDFUT"), N(F(n, "QTDFUT"), 4, 12)},
                 {QStringLiteral("SIGNAT"), n.FieldByName(QStringLiteral("SIGNAT"))->Value()},
                 {QStringLiteral("FILLOT"), Nulo(S(n, "FILLOT"))},
                 {QStringLiteral("SEQLOT"), Nulo(S(n, "SEQLOT"))},
                 {QStringLiteral("CODFIL"), S(n, "CODFIL")},
                 {QStringLiteral("SEQUEN"), S(n, "SEQUEN")},
                 {QStringLiteral("NUMITE"), S(n, "NUMITE")},
                 {QStringLiteral("OLD_QTDMOV"), N(F(n, "OLD_QTDMOV"), 4, 18)},
                 {QStringLiteral("OLD_QTDFUT"), N(F(n, "OLD_QTDFUT"), 4, 18)}});
    // The exception goes up through GravaEntregas before its Commit, so rows written earlier in
    // the same save are not committed either.
    if (linhas != 1)
        throw Exception(
            QStringLiteral("O item ") + ItemAtual() +
            QStringLiteral(" foi alterado em outra estação depois da pesquisa. Pesquise novamente."));
}

// Takes the delivered quantity off the item's open links in TT_IVEXIPE, those in state 'A' before
// those in 'E' because of the ORDER BY. With 5 to take and links of 3 and 4, the first is
// cancelled and leaves 2; the second drops from 4 to 2, and any further links stay as they are.
void TdmEfetivaEntregaFutura::ConsomeVinculos(double Entregar) {
    const TDataSet& n = qrDinNotas;
    auto vinculos = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT IXI.CODFIL, IXI.SEQUEN, IXI.FLGEST,"),
         QStringLiteral(
             "       CASE IXI.FLGEST WHEN 'A' THEN 'A Encomendar' WHEN 'C' THEN 'Cancelado'"
             " WHEN 'E' THEN 'Encomendado' WHEN 'R' THEN 'Recebido' WHEN 'S' THEN 'Separado' END AS FLGIXI,"),
         QStringLiteral("       IXI.QTDENC, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM"),
         QStringLiteral("  FROM TT_IOR IOR"),
         QStringLiteral(" INNER JOIN TT_IVE IVE ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN"
                        " AND IOR.NUMIVE = IVE.NUMITE"),
         QStringLiteral(" INNER JOIN TT_IVEXIPE IXI ON IXI.FILIVE = IVE.CODFIL AND IXI.SEQIVE = IVE.SEQUEN"
                        " AND IXI.NUMIVE = IVE.NUMITE"),
         QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.NUMPED = :NUMPED AND IOR.TIPPED = :TIPPED"
                        " AND IOR.NUMITE = :NUMITE"),
         QStringLiteral("   AND IXI.QTDENC > 0 AND IXI.FLGEST IN ('A','E')"),
         QStringLiteral(" ORDER BY IXI.FLGEST, IXI.CODFIL, IXI.SEQUEN")},
        {{QStringLiteral("CODFIL"), S(n, "IOR_CODFIL")},
         {QStringLiteral("NUMPED"), S(n, "IOR_NUMPED")},
         {QStringLiteral("TIPPED"), S(n, "IOR_TIPPED")},
         {QStringLiteral("NUMITE"), S(n, "IOR_NUMITE")}});
    double resto = Entregar;
    for (; !vinculos->Eof(); vinculos->Next()) {
        const double enc = F(*vinculos, "QTDENC");
        const TValoresSQL chave{{QStringLiteral("CODFIL"), S(*vinculos, "CODFIL")},
                                {QStringLiteral("SEQUEN"), S(*vinculos, "SEQUEN")}};
        // Compared at four decimals, since repeated subtraction leaves noise: 0.3 less 0.1 gives
        // 0.19999999999999998, and a link of 0.2 would wrongly seem larger than the rest and be
        // reduced rather than cancelled.
        if (TextoNumero(enc, 4, 18).toDouble() <= TextoNumero(resto, 4, 18).toDouble()) {
            resto -= enc;
            Escreve({QStringLiteral(
                        "UPDATE TT_IVEXIPE SET FLGEST = 'C' WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN")},
                    chave);
        } else if (resto > 0) {
            // The link is larger than the rest, so it stays open with the difference.
            TValoresSQL v = chave;
            v.push_back({QStringLiteral("QTDENC"), N(resto, 4, 10)});
            Escreve({QStringLiteral("UPDATE TT_IVEXIPE SET QTDENC = QTDENC - CAST(:QTDENC AS NUMERIC)"
                                    " WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN")},
                    v);
            // The rest goes below zero here (2 less 4 gives -2). As the query returns only
            // positive quantities, neither branch applies to the links that follow.
            resto -= enc;
        }
    }
}

// Gives the quantity to deliver a new delivery type. The steps depend on their order: the parts
// are computed from the row as read, the existing line and item are reduced or cancelled, and then
// a new item and a new line pointing to it are inserted by copying from the existing ones. It
// relies on the transaction opened by GravaEntregas.
void TdmEfetivaEntregaFutura::AlteraTipoEntrega() {
    TDataSet& n = qrDinNotas;
    const double q = F(n, "QTDMOV"), e = F(n, "ENTREGAR"), fc = F(n, "FATCON"), l = F(n, "QTDITE");
    const QString tipo = S(n, "TIPENT").trimmed();
    // Tells whether a column was part of the search. Those tied to a feature that is off were not
    // selected, so they must be neither read nor named in a statement.
    const auto conta = [this](const char* c) {
        const QString col = QLatin1String(c);
        if (col == QLatin1String("SUBSTT_FUT")) return SubsttFut;
        if (col == QLatin1String("BASEFE") || col == QLatin1String("VLREFE")) return IcmsEfet;
        return true;
    };
    // ---- all parts first, as the columns keep them ----
    std::vector<std::pair<QString, QString>> partesItem, partesLinha;
    // Each part is turned into its final text once, and that same text is subtracted from the old
    // item and inserted in the new one. The two therefore add up to the original: if the part of
    // 100.00 is 33.33, the old item keeps 66.67.
    for (const TFormatoValor& v : ValoresItemDivididos()) {
        if (!conta(v.Coluna)) continue;
        partesItem.push_back(
            {QLatin1String(v.Coluna), N(ParteItem(F(n, v.Coluna), q, e), v.Decimais, v.Digitos)});
    }
    // The line's freight is divided by the item's quantities, unlike the other line values, which
    // also take the conversion factor into account. It is added by hand, so it must not appear
    // again in the list below.
    partesLinha.push_back({QStringLiteral("VLRFRE"), N(ParteItem(F(n, "IOR_VLRFRE"), q, e), 2, 12)});
    for (const TFormatoValor& v : ValoresLinhaDivididos()) {
        // The joined name is kept in a variable so that its characters stay valid while F reads
        // them.
        const QByteArray campo = QByteArray("IOR_") + v.Coluna;
        partesLinha.push_back({QLatin1String(v.Coluna),
                               N(ParteLinha(F(n, campo.constData()), l, fc, e), v.Decimais, v.Digitos)});
    }
    // These two stay out of partesLinha because they are passed in two forms: at two decimals
    // where the existing line is reduced, and as computed where the new line is inserted. The
    // quantity below likewise has two forms. It is in the line's own unit: 24 to deliver with a
    // factor of 12 makes 2.
    const double vlrCus = ParteLinha(F(n, "VLRCUS"), l, fc, e), vlrPgt = ParteLinha(F(n, "VLRPGT"), l, fc, e);
    const double qtdLinha = e / fc;

    // Later statements pick entries by position: 0 and 1 are the sale's key and 2 is the item
    // number. Keep this order; the OLD_ values after them serve only the statements with
    // kItemComoLido.
    const TValoresSQL chaveItem{{QStringLiteral("CODFIL"), S(n, "CODFIL")},
                                {QStringLiteral("SEQUEN"), S(n, "SEQUEN")},
                                {QStringLiteral("NUMITE"), S(n, "NUMITE")},
                                {QStringLiteral("OLD_QTDMOV"), N(F(n, "OLD_QTDMOV"), 4, 18)},
                                {QStringLiteral("OLD_QTDFUT"), N(F(n, "OLD_QTDFUT"), 4, 18)}};
    // The L in front of each name keeps this key apart from the item's, as the insert of the new
    // line binds both in one statement. Entries 0 to 2 are used by position too.
    const TValoresSQL chaveLinha{{QStringLiteral("LCODFIL"), S(n, "IOR_CODFIL")},
                                 {QStringLiteral("LTIPPED"), S(n, "IOR_TIPPED")},
                                 {QStringLiteral("LNUMPED"), S(n, "IOR_NUMPED")},
                                 {QStringLiteral("LNUMITE"), S(n, "IOR_NUMITE")}};
    const QString ondeLinha = QStringLiteral(" WHERE CODFIL = :LCODFIL AND TIPPED = :LTIPPED AND NUMPED = "
                                             ":LNUMPED AND NUMITE = CAST(:LNUMITE AS NUMERIC)");
    // Used for the update of the sold item, the row that carries the test against changes from
    // other workstations. The exception also undoes the purpose of the line update made just
    // before, since the save never reaches its Commit.
    const auto confere = [this](int linhas) {
        if (linhas != 1)
            throw Exception(
                QStringLiteral("O item ") + ItemAtual() +
                QStringLiteral(" foi alterado em outra estação depois da pesquisa. Pesquise novamente."));
    };

    // A part of the item changes type: the existing rows keep the rest. Otherwise they are
    // cancelled as a whole, in the other branch.
    if (S(n, "CANCELA_ORIGINAL") != QLatin1String("T")) {
        // ---- what remains of the existing line and item ----
        QStringList sets{QStringLiteral("VLRCUS = VLRCUS - CAST(:P_VLRCUS AS NUMERIC)"),
                         QStringLiteral("VLRPGT = VLRPGT - CAST(:P_VLRPGT AS NUMERIC)"),
                         QStringLiteral("QTDENT = QTDENT - CAST(:P_QTDLIN AS NUMERIC)"),
                         QStringLiteral("QTDITE = QTDITE - CAST(:P_QTDLIN AS NUMERIC)")};
        // Values are subtracted in SQL from what the table holds, not overwritten with a result
        // computed here, and each column gets a parameter of its own name with P_ in front.
        TValoresSQL v = chaveLinha;
        v.push_back({QStringLiteral("P_VLRCUS"), N(vlrCus, 2, 10)});
        v.push_back({QStringLiteral("P_VLRPGT"), N(vlrPgt, 2, 10)});
        v.push_back({QStringLiteral("P_QTDLIN"), N(qtdLinha, 4, 10)});
        for (const auto& [col, parte] : partesLinha) {
            sets << col + QStringLiteral(" = ") + col + QStringLiteral(" - CAST(:P_") + col +
                        QStringLiteral(" AS NUMERIC)");
            v.push_back({QStringLiteral("P_") + col, parte});
        }
        Escreve({QStringLiteral("UPDATE TT_IOR SET ") + sets.join(QStringLiteral(", ")), ondeLinha}, v);

        // QTDFUT and QTDPEN are stored as RecalculaQuantidades left them, while QTDMOV is reduced:
        // 10 sold with 4 delivered leaves 6. The WHERE compares QTDMOV with its old value in the
        // same statement, which works because SQL tests the row before changing it. FLGFUT = 'E'
        // takes the item out of later searches.
        QStringList si{QStringLiteral("QTDFUT = CAST(:QTDFUT AS NUMERIC)"),
                       QStringLiteral("QTDPEN = CAST(:QTDPEN AS NUMERIC)"),
                       QStringLiteral("QTDMOV = QTDMOV - CAST(:P_QTDMOV AS NUMERIC)"),
                       QStringLiteral("QTD_CM = QTD_CM - CAST(:P_QTDCM AS NUMERIC)"),
                       QStringLiteral("DUMMY = 'A'"),
                       QStringLiteral("FLGFUT = 'E'"),
                       QStringLiteral("SIGNAT = :SIGNAT")};
        TValoresSQL vi = chaveItem;
        vi.push_back({QStringLiteral("QTDFUT"), N(F(n, "QTDFUT"), 4, 12)});
        vi.push_back({QStringLiteral("QTDPEN"), N(F(n, "QTDPEN"), 4, 12)});
        vi.push_back({QStringLiteral("P_QTDMOV"), N(e, 4, 12)});
        vi.push_back({QStringLiteral("P_QTDCM"), N(e, 4, 10)});
        vi.push_back({QStringLiteral("SIGNAT"), n.FieldByName(QStringLiteral("SIGNAT"))->Value()});
        // Converts the delivered quantity to packages: of 12 units in 3 packages FATEMB is 4, so
        // delivering 4 takes off 1 package and leaves 2. A null count stays null.
        if (AltEmbQtd) {
            si << QStringLiteral(
                "EMBQTD = CASE WHEN EMBQTD IS NULL THEN NULL ELSE EMBQTD - CAST(:P_EMBQTD AS NUMERIC) END");
            vi.push_back({QStringLiteral("P_EMBQTD"), N(e / F(n, "FATEMB"), 4, 12)});
        }
        // QTDMPB is cut to a whole number here and in the insert below. Both must do the same, or
        // the two items would no longer add up to the original.
        for (const auto& [col, parte] : partesItem) {
            const QString p = QStringLiteral("CAST(:P_") + col + QStringLiteral(" AS NUMERIC)");
            si << col + QStringLiteral(" = ") + col + QStringLiteral(" - ") +
                      (col == QLatin1String("QTDMPB") ? QStringLiteral("TRUNC(") + p + QLatin1Char(')') : p);
            vi.push_back({QStringLiteral("P_") + col, parte});
        }
        confere(Escreve({QStringLiteral("UPDATE TT_IVE SET ") + si.join(QStringLiteral(", ")), kItemComoLido},
                        vi));
        // Only the delivered part is taken off the links; when the whole item is cancelled, one
        // statement cancels them all instead.
        ConsomeVinculos(e);
    } else {
        // ---- the whole item changes type ----
        Escreve({QStringLiteral("UPDATE TT_IOR SET FLGEST = 'C'"), ondeLinha}, chaveLinha);
        // The cancelled item keeps its quantity sold and its values, so nothing is subtracted from
        // them. Its row remains in the table and is the source of the copy made further down.
        // GREATEST stops the future and pending quantities at zero.
        TValoresSQL vi = chaveItem;
        vi.push_back({QStringLiteral("QTD"), N(e, 4, 18)});
        vi.push_back({QStringLiteral("SIGNAT"), n.FieldByName(QStringLiteral("SIGNAT"))->Value()});
        confere(Escreve({QStringLiteral("UPDATE TT_IVE SET SITMOV = 'C',"),
                         QStringLiteral(" QTDFUT = GREATEST(QTDFUT - CAST(:QTD AS NUMERIC), 0),"),
                         QStringLiteral(" QTDPEN = GREATEST(QTDPEN - CAST(:QTD AS NUMERIC), 0),"),
                         QStringLiteral(" DUMMY = 'A', FLGFUT = 'E', SIGNAT = :SIGNAT"), kItemComoLido},
                        vi));
        // The links are found by the sale and item number alone, so just the first three entries
        // of the key are passed; the statement has no OLD_ parameters.
        Escreve({QStringLiteral("UPDATE TT_IVEXIPE SET FLGEST = 'C'"),
                 QStringLiteral(
                     " WHERE FILIVE = :CODFIL AND SEQIVE = :SEQUEN AND NUMIVE = CAST(:NUMITE AS NUMERIC)")},
                {chaveItem[0], chaveItem[1], chaveItem[2]});
    }

    // ---- the new item ----
    auto numero = AbreConsulta(Conexao(),
                               {QStringLiteral("SELECT MAX(NUMITE)+1 AS NUMIVE FROM TT_IVE"),
                                QStringLiteral(" WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN")},
                               {chaveItem[0], chaveItem[1]});
    // One above the highest number of the sale, with cancelled items counted as well: items 1, 2
    // and 5 give 6.
    const int novoItem = numero->FieldByName(QStringLiteral("NUMIVE"))->AsInteger();
    auto descricao = AbreConsulta(
        Conexao(), {QStringLiteral("SELECT DESCRICAODOMINIO('DENT', 'TIPENT', :TIPENT) AS DESDOM FROM DUAL")},
        {{QStringLiteral("TIPENT"), tipo}});
    // Refreshes the description shown in the grid. The row is already modified, so posting it
    // again does not remove it from the status filter that GravaEntregas is walking through.
    n.Edit();
    n.FieldByName(QStringLiteral("DESC_TIPENT"))
        ->SetAsString(descricao->FieldByName(QStringLiteral("DESDOM"))->AsString());
    n.Post();

    // Columns and expressions are two parallel lists matched by position, so whatever is added to
    // one must be added to the other at the same point. No column may be named twice, which also
    // holds for the parts and copied columns appended later.
    QStringList cols{QStringLiteral("CODFIL"), QStringLiteral("SEQUEN"), QStringLiteral("NUMITE"),
                     QStringLiteral("QTDMOV"), QStringLiteral("SITKIT"), QStringLiteral("LANEST"),
                     QStringLiteral("CODMUL"), QStringLiteral("DUMMY"),  QStringLiteral("VEN_DATHOR"),
                     QStringLiteral("FILLOT"), QStringLiteral("SEQLOT")};
    // Plain names copy the value from the existing item. The casts give a type to parameters that
    // stand alone in a select list, above all to a lot that is null.
    QStringList vals{QStringLiteral("CODFIL"),
                     QStringLiteral("SEQUEN"),
                     QStringLiteral("CAST(:NOVO AS NUMERIC)"),
                     QStringLiteral("CAST(:N_QTDMOV AS NUMERIC)"),
                     QStringLiteral("'2'"),
                     QStringLiteral("'R'"),
                     QStringLiteral("0"),
                     QStringLiteral("'A'"),
                     QStringLiteral("Agora()"),
                     QStringLiteral("CAST(:N_FILLOT AS VARCHAR)"),
                     QStringLiteral("CAST(:N_SEQLOT AS VARCHAR)")};
    // Two item numbers travel together: NUMITE finds the existing row to copy from, and NOVO is
    // the number of the row inserted.
    TValoresSQL vn{chaveItem[0],
                   chaveItem[1],
                   chaveItem[2],
                   {QStringLiteral("NOVO"), novoItem},
                   {QStringLiteral("N_QTDMOV"), N(e, 4, 10)},
                   {QStringLiteral("N_FILLOT"), Nulo(S(n, "FILLOT"))},
                   {QStringLiteral("N_SEQLOT"), Nulo(S(n, "SEQLOT"))}};
    for (const auto& [col, parte] : partesItem) {
        cols << col;
        const QString p = QStringLiteral("CAST(:P_") + col + QStringLiteral(" AS NUMERIC)");
        vals << (col == QLatin1String("QTDMPB") ? QStringLiteral("TRUNC(") + p + QLatin1Char(')') : p);
        vn.push_back({QStringLiteral("P_") + col, parte});
    }
    // For these types the whole quantity of the new item is still pending; for the others QTDPEN
    // is left out of the insert. Type 7 also gets FLGFUT 'E', which keeps it out of the searches
    // made here.
    if (tipo == QLatin1String("0") || tipo == QLatin1String("2") || tipo == QLatin1String("3") ||
        tipo == QLatin1String("7")) {
        cols << QStringLiteral("QTDPEN") << QStringLiteral("FLGFUT");
        vals << QStringLiteral("CAST(:N_QTDPEN AS NUMERIC)")
             << (tipo == QLatin1String("7") ? QStringLiteral("'E'") : QStringLiteral("NULL"));
        vn.push_back({QStringLiteral("N_QTDPEN"), N(e, 4, 12)});
    }
    // Reuses the parameter bound in the block above, so type 7 must remain among the types tested
    // there.
    if (tipo == QLatin1String("7")) {
        cols << QStringLiteral("QTDFUT");
        vals << QStringLiteral("CAST(:N_QTDPEN AS NUMERIC)");
    }
    // These two are copied unchanged, whereas BASEFE and VLREFE can be divided between the items.
    // The flag is needed because the columns depend on the feature.
    if (IcmsEfet) {
        cols << QStringLiteral("REDEFE") << QStringLiteral("PEREFE");
        vals << QStringLiteral("REDEFE") << QStringLiteral("PEREFE");
    }
    // Copied as they stand on the existing row after its update, so SIGNAT is the value just
    // written and both items carry the same one.
    for (const char* c : kCopiasItem) {
        cols << QLatin1String(c);
        vals << QLatin1String(c);
    }
    Escreve({QStringLiteral("INSERT INTO TT_IVE (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')'),
             QStringLiteral("SELECT ") + vals.join(QStringLiteral(", ")),
             QStringLiteral("  FROM TT_IVE WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN AND NUMITE = "
                            "CAST(:NUMITE AS NUMERIC)")},
            vn);

    // ---- the new line ----
    auto linha =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT MAX(NUMITE)+1 AS NUMITE, MAX(ORDITE)+1 AS ORDITE FROM TT_IOR"),
                      QStringLiteral(" WHERE CODFIL = :LCODFIL AND TIPPED = :LTIPPED AND NUMPED = :LNUMPED")},
                     {chaveLinha[0], chaveLinha[1], chaveLinha[2]});
    // Line number and display order have separate maximums, so a line can get number 4 and order 6
    // when the two sequences have drifted apart.
    const int novaLinha = linha->FieldByName(QStringLiteral("NUMITE"))->AsInteger();
    const int novaOrdem = linha->FieldByName(QStringLiteral("ORDITE"))->AsInteger();
    // Stays null for type 6. For the others it comes from the branch's column for the type, such
    // as MUL_TIPENT2 for type 2, and becomes 0 when the branch, the column or its value is
    // missing.
    QVariant local;
    if (tipo != QLatin1String("6")) {
        auto locais = AbreLocaisEstoqueFilial(S(n, "CODFIL"));
        const QString coluna = QStringLiteral("MUL_TIPENT") + tipo;
        TField* f = locais->IsEmpty() ? nullptr : locais->FindField(coluna);
        local = f && !f->IsNull() ? f->AsInteger() : 0;
    }
    // Address and lot are each a pair of branch and number. With one half blank both are stored as
    // null, so the new line never holds half a key.
    const bool comEndereco = !S(n, "FILEND").trimmed().isEmpty() && !S(n, "NUMEND").trimmed().isEmpty();
    const bool comLote = !S(n, "FILLOT").trimmed().isEmpty() && !S(n, "SEQLOT").trimmed().isEmpty();
    // Again a list matched by position with the one after it. FILIVE, SEQIVE and NUMIVE tie the
    // line to the item just inserted, which is why the item comes first and its number is already
    // known.
    QStringList lc{QStringLiteral("CODFIL"), QStringLiteral("TIPPED"), QStringLiteral("NUMPED"),
                   QStringLiteral("NUMITE"), QStringLiteral("ORDITE"), QStringLiteral("FILIVE"),
                   QStringLiteral("SEQIVE"), QStringLiteral("NUMIVE"), QStringLiteral("TIPENT"),
                   QStringLiteral("FILEND"), QStringLiteral("NUMEND"), QStringLiteral("ENTREG"),
                   QStringLiteral("ATU_EM"), QStringLiteral("QTDITE"), QStringLiteral("QTDENT"),
                   QStringLiteral("FLGEST"), QStringLiteral("VLRCUS"), QStringLiteral("VLRPGT"),
                   QStringLiteral("CODMUL"), QStringLiteral("FILLOT"), QStringLiteral("SEQLOT")};
    // The quantity fills both QTDITE and QTDENT, the same two columns that the existing line was
    // reduced by. Here too each parameter is cast, because a select list gives it no type.
    QStringList lv{QStringLiteral("CAST(:LCODFIL AS VARCHAR)"),
                   QStringLiteral("CAST(:LTIPPED AS CHAR(1))"),
                   QStringLiteral("CAST(:LNUMPED AS VARCHAR)"),
                   QStringLiteral("CAST(:NOVALINHA AS NUMERIC)"),
                   QStringLiteral("CAST(:NOVAORDEM AS NUMERIC)"),
                   QStringLiteral("CAST(:CODFIL AS VARCHAR)"),
                   QStringLiteral("CAST(:SEQUEN AS VARCHAR)"),
                   QStringLiteral("CAST(:NOVO AS NUMERIC)"),
                   QStringLiteral("CAST(:TIPENT AS NUMERIC)"),
                   QStringLiteral("CAST(:N_FILEND AS VARCHAR)"),
                   QStringLiteral("CAST(:N_NUMEND AS NUMERIC)"),
                   QStringLiteral("Agora()"),
                   QStringLiteral("Agora()"),
                   QStringLiteral("CAST(:N_QTDLIN AS NUMERIC)"),
                   QStringLiteral("CAST(:N_QTDLIN AS NUMERIC)"),
                   QStringLiteral("'E'"),
                   QStringLiteral("CAST(:N_VLRCUS AS NUMERIC)"),
                   QStringLiteral("CAST(:N_VLRPGT AS NUMERIC)"),
                   QStringLiteral("CAST(:N_CODMUL AS NUMERIC)"),
                   QStringLiteral("CAST(:N_FILLOT AS VARCHAR)"),
                   QStringLiteral("CAST(:N_SEQLOT AS VARCHAR)")};
    // LNUMITE finds the line to copy, while NOVALINHA is the number of the new one. Quantity, cost
    // and payment go in as computed, without rounding beforehand.
    TValoresSQL vl{chaveLinha[0],
                   chaveLinha[1],
                   chaveLinha[2],
                   chaveLinha[3],
                   chaveItem[0],
                   chaveItem[1],
                   {QStringLiteral("NOVO"), novoItem},
                   {QStringLiteral("NOVALINHA"), novaLinha},
                   {QStringLiteral("NOVAORDEM"), novaOrdem},
                   {QStringLiteral("TIPENT"), tipo},
                   {QStringLiteral("N_FILEND"), comEndereco ? QVariant(S(n, "FILEND")) : QVariant()},
                   {QStringLiteral("N_NUMEND"), comEndereco ? QVariant(S(n, "NUMEND")) : QVariant()},
                   {QStringLiteral("N_QTDLIN"), Bruto(qtdLinha)},
                   {QStringLiteral("N_VLRCUS"), Bruto(vlrCus)},
                   {QStringLiteral("N_VLRPGT"), Bruto(vlrPgt)},
                   {QStringLiteral("N_CODMUL"), local},
                   {QStringLiteral("N_FILLOT"), comLote ? QVariant(S(n, "FILLOT")) : QVariant()},
                   {QStringLiteral("N_SEQLOT"), comLote ? QVariant(S(n, "SEQLOT")) : QVariant()}};
    // The same texts that were subtracted from the existing line, so the two lines together keep
    // the original amounts.
    for (const auto& [col, parte] : partesLinha) {
        lc << col;
        lv << QStringLiteral("CAST(:P_") + col + QStringLiteral(" AS NUMERIC)");
        vl.push_back({QStringLiteral("P_") + col, parte});
    }
    // Taken unchanged from the existing line. A column listed here must not also be among the
    // divided values, or the INSERT would name it twice.
    for (const char* c : kCopiasLinha) {
        lc << QLatin1String(c);
        lv << QLatin1String(c);
    }
    // The source is the existing line, found by its own key even if it was cancelled above, since
    // cancelling changes only its FLGEST.
    Escreve({QStringLiteral("INSERT INTO TT_IOR (") + lc.join(QStringLiteral(", ")) + QLatin1Char(')'),
             QStringLiteral("SELECT ") + lv.join(QStringLiteral(", ")),
             QStringLiteral("  FROM TT_IOR") + ondeLinha},
            vl);
}
