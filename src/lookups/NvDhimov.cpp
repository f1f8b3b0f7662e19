/*
 * Supplies the data for a product's stock movement history: the SQL for the movements of a period,
 * the SQL for the balance before a day, and the queries that find the product. The two builder
 * functions only compose text and parameters; the data module owns the queries and connects each
 * one at the moment it opens it. AbreGrade must succeed before ChaveGrade can give the key that
 * identifies a product in the filters. Opening and closing the movement result is reported through
 * AoAbrirResultado.
 */
#include "lookups/NvDhimov.h"

#include "platform/SysUtils.h"

namespace {
// Whether a movement counts: its own state when it moves the stock, else cancelled.
const QString kSituacao = QStringLiteral("CASE WHEN MOV.LANEST IN ('S', 'C') THEN MOV.SITMOV ELSE 'C' END");
} // namespace

TComandoSQL MontaSQLMovimentos(const TFiltroMovimento& Filtro) {
    TComandoSQL c;
    // Both balances are constant zeros: this query does not calculate them, it only provides the
    // columns.
    c.Add(QStringLiteral("SELECT CAST('0' AS FLOAT) AS SALANT, CAST('0' AS FLOAT) AS SALATU,"));
    c.Add(QStringLiteral(
        "       MOV.QTDMOV, MOV.TIPMOV, COALESCE(MOV.DATMOV, TRUNC(AGORA())) AS DATMOV, MOV.DOCUME,"));
    c.Add(QStringLiteral("       MOV.NATURE, MOV.VLRMOV, MOV.CODFIL, USU.APEUSU,"));
    // The code and its description below use the same expression, so they cannot disagree. A
    // movement with LANEST 'N' and SITMOV 'N' comes out as 'C', CANCELADA and 'NÃO', because it
    // does not move the stock.
    c.Add(QStringLiteral("       ") + kSituacao + QStringLiteral(" AS SITMOV,"));
    c.Add(QStringLiteral("       CAST(CASE ") + kSituacao +
          QStringLiteral(" WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA' ELSE 'OUTROS' END AS VARCHAR(9)) "
                         "AS SITUACAO,"));
    c.Add(QStringLiteral(
        "       CAST(CASE WHEN MOV.LANEST IN ('S', 'C') THEN 'SIM' ELSE 'NÃO' END AS VARCHAR(3)) "
        "AS MOVIMENTA_ESTOQUE,"));
    c.Add(QStringLiteral("       CLI.NOMCLI, CLI.ULTNOM, GRA.CUSREP, MOV.SEQUEN"));
    c.Add(QStringLiteral("  FROM TV_MOV MOV"));
    // An inner join: a movement whose product, colour and size have no row in TV_IPR_FAST is left
    // out.
    c.Add(QStringLiteral(
        "       INNER JOIN TV_IPR_FAST GRA ON GRA.FILMAT = MOV.FILMAT AND GRA.CODMAT = MOV.CODMAT"));
    c.Add(QStringLiteral(
        "                                 AND GRA.CODCOR = MOV.CODCOR AND GRA.CODTAM = MOV.CODTAM"));
    // User and customer are outer joins, so a movement without them is still listed, with those
    // names null.
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = MOV.FILUSU AND USU.CODUSU = MOV.CODUSU"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TD_MUL MUL ON MOV.CODMUL = MUL.CODTAB"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = MOV.FILCLI AND CLI.CODCLI = MOV.CODCLI"));
    c.Add(QStringLiteral(" WHERE MOV.FILMAT = :FILMAT"));
    c.Add(QStringLiteral("   AND MOV.CODMAT = :CODMAT"));
    c.Add(QStringLiteral("   AND MOV.CODCOR = :CODCOR"));
    c.Add(QStringLiteral("   AND MOV.CODTAM = :CODTAM"));
    c.Add(QStringLiteral("   AND MOV.DATMOV BETWEEN :DATINI AND :DATFIM"));
    c.Add(QStringLiteral("   AND MOV.CODFIL = :CODFIL"));
    c.Add(QStringLiteral("   AND MOV.CODMUL = :CODMUL"));
    // Every order ends with the date and SEQUEN, which keeps movements of the same moment in a
    // fixed sequence.
    switch (Filtro.Ordem) {
    case TOrdemMovimento::NaturezaData:
        c.Add(QStringLiteral("ORDER BY NATURE,DATMOV,SEQUEN"));
        break;
    case TOrdemMovimento::QuantidadeData:
        c.Add(QStringLiteral("ORDER BY QTDMOV,DATMOV,SEQUEN"));
        break;
    default:
        c.Add(QStringLiteral("ORDER BY DATMOV,SEQUEN"));
        break;
    }
    // The names must match the placeholders in the text above; a placeholder added there needs its
    // value here.
    c.Parametro(QStringLiteral("FILMAT"), Filtro.Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Filtro.Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), Filtro.Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), Filtro.Chave.CodTam);
    c.Parametro(QStringLiteral("DATINI"), QDateTime(Filtro.Inicio, QTime(0, 0, 0)));
    // BETWEEN includes both ends, so the last day must run to its final second. For 1 to 3 May, a
    // movement at 15:00 on 3 May is included; with midnight as the limit it would be lost.
    c.Parametro(QStringLiteral("DATFIM"), QDateTime(Filtro.Fim, QTime(23, 59, 59)));
    c.Parametro(QStringLiteral("CODFIL"), Filtro.Filial);
    c.Parametro(QStringLiteral("CODMUL"), Filtro.Estoque);
    return c;
}

// The day before Data is passed to the function: for 10 May it asks for 9 May. The period and the
// order in Filtro play no part; only its key, branch and stock location are used.
TComandoSQL MontaSQLSaldoAnterior(const TFiltroMovimento& Filtro, const QDate& Data) {
    TComandoSQL c;
    c.Add(
        QStringLiteral("SELECT SALDODAFILIAL(add_day(:DATA,-1), :FILMAT, :CODMAT, :CODCOR, :CODTAM, :CODFIL, "
                       ":CODMUL) as SALANT"));
    c.Add(QStringLiteral("FROM DUAL"));
    c.Parametro(QStringLiteral("DATA"), Data);
    c.Parametro(QStringLiteral("FILMAT"), Filtro.Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Filtro.Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), Filtro.Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), Filtro.Chave.CodTam);
    c.Parametro(QStringLiteral("CODFIL"), Filtro.Filial);
    c.Parametro(QStringLiteral("CODMUL"), Filtro.Estoque);
    return c;
}

// Sets up names, SQL and events only. No connection is touched here, so the module can be created
// before one is available.
TDmHisMov::TDmHisMov(TCustomConnection* Geral) : geral_(Geral) {
    LocalizaGrade.Name = QStringLiteral("LocalizaGrade");
    LocalizaGrade.ReadOnly = true;
    // Balance and unit of measure are outer joins: a product without them is still found, with
    // QTDEST or UNIMED null.
    LocalizaGrade.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT IPR.REFPRO, IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM, IPR.DESMAT, IPR.ESPMAT,"),
        QStringLiteral("       IPR.NOMDIV, IPR.NOMSUB, IPR.ITEDIV, IPR.ITESUB, IPR.CUSREP, SAL.QTDEST,"),
        QStringLiteral("       MED.DESMED AS UNIMED"), QStringLiteral("  FROM TV_IPR_FAST IPR"),
        QStringLiteral(
            "       LEFT OUTER JOIN TT_SAL SAL ON SAL.FILMAT = IPR.FILMAT AND SAL.CODMAT = IPR.CODMAT"),
        QStringLiteral(
            "                                 AND SAL.CODCOR = IPR.CODCOR AND SAL.CODTAM = IPR.CODTAM"),
        QStringLiteral("       LEFT OUTER JOIN TD_MED MED ON MED.CODTAB = IPR.UNIDAD"),
        QStringLiteral(" WHERE IPR.REFPRO = :REFERENCIA")});
    qrDin_Estoque.Name = QStringLiteral("qrDin_Estoque");
    // Together with the update texts below, which hold a comment and no statement, this lets the
    // grid change rows in memory without an SQL command that would alter a table.
    qrDin_Estoque.CachedUpdates = true;
    for (TUpdateKind k : {TUpdateKind::ukModify, TUpdateKind::ukInsert, TUpdateKind::ukDelete})
        UpdateSQLqrDin_Estoque.GetSQL(k).Add(QStringLiteral("--serve somente para edição do grid"));
    qrDin_Estoque.SetUpdateObject(&UpdateSQLqrDin_Estoque);
    // The callback is tested when the event fires, so it may be assigned after construction or
    // left empty. It receives true on opening and false on closing.
    qrDin_Estoque.AfterOpen = [this](TDataSet*) {
        if (AoAbrirResultado) AoAbrirResultado(true);
    };
    qrDin_Estoque.AfterClose = [this](TDataSet*) {
        if (AoAbrirResultado) AoAbrirResultado(false);
    };
    TRMOV.Name = QStringLiteral("TRMOV");
    TRMOV.ReadOnly = true;
    Filial.Name = QStringLiteral("Filial");
    Filial.ReadOnly = true;
    Filial.SQL.Add(QStringLiteral("SELECT NOMEMP FROM TT_CFG"));
    qrKit.Name = QStringLiteral("qrKit");
    qrKit.ReadOnly = true;
    // Only the stored reference is trimmed, not the parameter, so EhKit expects a text without
    // surrounding blanks.
    qrKit.SQL.Assign(QStringList{
        QStringLiteral("Select gra.filmat,gra.codmat,gra.codcor,gra.codtam"),
        QStringLiteral(
            "  from tt_gra gra inner join tt_kit kit on kit.filmat = gra.filmat and kit.codmat = gra.codmat"),
        QStringLiteral("                                        and kit.codcor = gra.codcor and kit.codtam = "
                       "gra.codtam"),
        QStringLiteral(" where trim(gra.refpro) = :prefpro")});
}

// The handlers capture this object. Removing them keeps a close that happens while the members are
// being destroyed from calling back into a screen that may already be gone.
TDmHisMov::~TDmHisMov() {
    qrDin_Estoque.AfterOpen = nullptr;
    qrDin_Estoque.AfterClose = nullptr;
}

// Resolved on every call instead of being stored, so each opening uses the connection that is
// valid at that time.
TCustomConnection* TDmHisMov::Conexao() const {
    return ConexaoPrincipal(geral_);
}

// The text is passed on as received, without trimming. The query is left open on success because
// ChaveGrade reads its current row.
bool TDmHisMov::AbreGrade(const QString& Referencia) {
    LocalizaGrade.Close();
    LocalizaGrade.SetConnection(Conexao());
    LocalizaGrade.ParamByName(QStringLiteral("REFERENCIA"))->SetAsString(Referencia);
    LocalizaGrade.Open();
    return !LocalizaGrade.IsEmpty();
}

TChaveGrade TDmHisMov::ChaveGrade() const {
    TChaveGrade c;
    // Without a loaded product the caller gets a default-constructed key, not an error, and has to
    // check for it.
    if (!LocalizaGrade.Active() || LocalizaGrade.IsEmpty()) return c;
    c.FilMat = LocalizaGrade.FieldByName(QStringLiteral("FILMAT"))->AsString();
    c.CodMat = LocalizaGrade.FieldByName(QStringLiteral("CODMAT"))->AsString();
    c.CodCor = LocalizaGrade.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
    c.CodTam = LocalizaGrade.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
    return c;
}

// Only the existence of a row matters; the answer is kept in a local because the query is closed
// before returning.
bool TDmHisMov::EhKit(const QString& Referencia) {
    qrKit.Close();
    qrKit.SetConnection(Conexao());
    qrKit.ParamByName(QStringLiteral("prefpro"))->SetAsString(Referencia);
    qrKit.Open();
    const bool kit = !qrKit.IsEmpty();
    qrKit.Close();
    return kit;
}

// Closing first forces a fresh read, and the query stays open so that its NOMEMP can be read
// afterwards.
void TDmHisMov::AbreFilial() {
    Filial.Close();
    Filial.SetConnection(Conexao());
    Filial.Open();
}
