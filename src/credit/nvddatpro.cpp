/*
 * Lists a sale's open, unpaid instalments and records the date on which a customer promised to pay
 * one of them. A caller opens the list with AbreDocumento, may position it with LocalizaParcela
 * and hands a TPromessa to GravaPromessa. The write does not depend on the list: it reads the
 * instalment again under a row lock. From there the date goes to collection calls in TT_SUP, and
 * TT_COB ties the instalment to one of them when no open call holds it yet. List and write both
 * take their connection from Conexao.
 */
#include "credit/nvddatpro.h"

#include "platform/Connection.h"
#include "shell/NVUSessao.h"

TdmDataPromessa* dmDataPromessa = nullptr;

namespace {

// The open collection calls of the partner.
const QString kChamadosAbertos = QStringLiteral(" WHERE SUP.FILCLI = :FILCLI"
                                                "   AND SUP.CODCLI = :CODCLI"
                                                "   AND SUP.SITUAC IN ('A','N')"
                                                "   AND SUP.PERFIL IN ('C')");

} // namespace

// The SQL text is fixed here and only its two parameters change later, so AbreDocumento can reopen
// the query without rebuilding it. The pair of conditions on FLGEST and PAGAME is also tested by
// ParcelaEmAberto and GravaPromessa; a change in what counts as open has to reach all three.
TdmDataPromessa::TdmDataPromessa(TCustomConnection* Db) : db_(Db) {
    qrDocumento.DatabaseName = QStringLiteral("Geral");
    qrDocumento.SQL.Add(
        QStringLiteral("SELECT 'T' AS SETAR, VEN.CODFIL, VEN.SEQUEN, VEN.NUMNOT, VEN.NUMECF, VEN.SERNOT,"));
    // TRUNC drops the time of the server clock, so DATPRO starts as today in each row, which is
    // also the earliest date GravaPromessa accepts.
    qrDocumento.SQL.Add(QStringLiteral(
        "       REC.NUMPAR, REC.SUBPAR, REC.DATVEN, REC.FLGEST, TRUNC(AGORA()) AS DATPRO, REC.VLRPAR"));
    qrDocumento.SQL.Add(QStringLiteral(
        "  FROM TT_VEN VEN INNER JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN"));
    qrDocumento.SQL.Add(QStringLiteral(" WHERE REC.FLGEST = 'A'"));
    qrDocumento.SQL.Add(QStringLiteral("   AND REC.PAGAME IS NULL"));
    qrDocumento.SQL.Add(QStringLiteral("   AND VEN.CODFIL = :PCODFIL"));
    qrDocumento.SQL.Add(QStringLiteral("   AND VEN.SEQUEN = :PSEQUEN"));
    qrDocumento.SQL.Add(QStringLiteral(" ORDER BY REC.NUMPAR, REC.SUBPAR"));
    qrDocumento.SetConnection(Conexao());
}

// A connection given to the constructor wins. Without one the session's first database is asked
// for on each call and not kept.
TCustomConnection* TdmDataPromessa::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

// The connection is set again at each opening because the answer of Conexao may differ from the
// one the constructor got.
void TdmDataPromessa::AbreDocumento(const QString& CodFil, const QString& Sequen) {
    qrDocumento.Close();
    qrDocumento.SetConnection(Conexao());
    qrDocumento.ParamByName(QStringLiteral("PCODFIL"))->SetAsString(CodFil);
    qrDocumento.ParamByName(QStringLiteral("PSEQUEN"))->SetAsString(Sequen);
    qrDocumento.Open();
}

// Scans from the first row and leaves the cursor on the match, which is what the caller uses
// afterwards; after a miss the cursor has run past the last row. SUBPAR is trimmed on both sides,
// so a stored " 0" matches "0". A closed list gives false.
bool TdmDataPromessa::LocalizaParcela(int NumPar, const QString& SubPar) {
    if (!qrDocumento.Active()) return false;
    for (qrDocumento.First(); !qrDocumento.Eof(); qrDocumento.Next())
        if (qrDocumento.FieldByName(QStringLiteral("NUMPAR"))->AsInteger() == NumPar &&
            qrDocumento.FieldByName(QStringLiteral("SUBPAR"))->AsString().trimmed() == SubPar.trimmed())
            return true;
    return false;
}

// Counts in the database instead of looking at qrDocumento, so it also works with the list closed.
// No row is locked: the answer holds for this moment only, and GravaPromessa tests the state again
// before it writes. SubPar is passed on untrimmed, unlike in LocalizaParcela.
bool TdmDataPromessa::ParcelaEmAberto(const QString& CodFil, const QString& Sequen, int NumPar,
                                      const QString& SubPar) {
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT COUNT(*) AS CONTAR FROM TT_REC REC"),
                           QStringLiteral(" WHERE REC.CODFIL = :CODFIL AND REC.SEQUEN = :SEQUEN"),
                           QStringLiteral("   AND REC.NUMPAR = :NUMPAR AND REC.SUBPAR = :SUBPAR"),
                           QStringLiteral("   AND REC.FLGEST = 'A' AND REC.PAGAME IS NULL")},
                          {{QStringLiteral("CODFIL"), CodFil},
                           {QStringLiteral("SEQUEN"), Sequen},
                           {QStringLiteral("NUMPAR"), NumPar},
                           {QStringLiteral("SUBPAR"), SubPar}});
    return q->FieldByName(QStringLiteral("CONTAR"))->AsInteger() > 0;
}

// Dropping the time lets a promise for today pass at any hour, since GravaPromessa compares whole
// dates.
QDate TdmDataPromessa::Hoje() {
    return Conexao()->SelectValue(QStringLiteral("SELECT AGORA() AS DATHOR FROM DUAL")).toDateTime().date();
}

// Without a row in TT_CFG both results become empty strings, so old contents of the arguments do
// not survive. Only the branch is trimmed. GravaPromessa does not go through here: it reads the
// same two columns together with the data of the sale.
void TdmDataPromessa::GerenteCobranca(QString& Filial, QString& Codigo) {
    auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT COB_FIL_GERENTE, COB_COD_GERENTE FROM TT_CFG")});
    Filial =
        q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("COB_FIL_GERENTE"))->AsString().trimmed();
    Codigo = q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("COB_COD_GERENTE"))->AsString();
}

// Refusals reach the caller in two ways: a missing right or a bad date raises an exception, while
// an instalment that can no longer be promised comes back as a result value. Callers have to
// handle both.
TResultadoPromessa TdmDataPromessa::GravaPromessa(const TPromessa& P) {
    TCustomConnection* db = Conexao();
    if (!SessaoPermite(161))
        throw Exception(
            QStringLiteral("Usuário não tem permissão para gerar ou alterar cobrança para cliente "
                           "(Cobrança -> 161 Gerar Cobrança)."));
    // a promise without a date would wipe the one the calls hold
    if (!P.Data.isValid() || P.Data < Hoje())
        throw Exception(QStringLiteral("Data de Promessa não pode ser vazia ou menor que a Data Atual!"));
    // Opened only after the right and the date have passed, so those refusals happen with no
    // transaction begun here.
    TTransactionGuard guarda(db);
    // These two lists each feed more than one statement, so the parameter names in the SQL below
    // must stay as they are: parcela serves the locking read and the search for a link, parceiro
    // the statements built on kChamadosAbertos.
    const TValoresSQL parcela{{QStringLiteral("CODFIL"), P.CodFil},
                              {QStringLiteral("SEQUEN"), P.Sequen},
                              {QStringLiteral("NUMPAR"), P.NumPar},
                              {QStringLiteral("SUBPAR"), P.SubPar}};
    const TValoresSQL parceiro{{QStringLiteral("FILCLI"), P.FilCli}, {QStringLiteral("CODCLI"), P.CodCli}};
    // The promise is a day; it is stored with the time at midnight.
    const QDateTime data(P.Data, QTime(0, 0));

    // the instalment as it stands now, held until the end: paid or closed meanwhile stops here
    auto rec = AbreConsulta(
        db,
        {QStringLiteral("SELECT REC.FLGEST, REC.PAGAME, REC.DATVEN"), QStringLiteral("  FROM TT_REC REC"),
         QStringLiteral(" WHERE REC.CODFIL = :CODFIL"), QStringLiteral("   AND REC.SEQUEN = :SEQUEN"),
         QStringLiteral("   AND REC.NUMPAR = :NUMPAR"), QStringLiteral("   AND REC.SUBPAR = :SUBPAR"),
         QStringLiteral("   FOR UPDATE")},
        parcela);
    if (rec->IsEmpty()) return TResultadoPromessa::NaoEmAberto;
    const QString estado = rec->FieldByName(QStringLiteral("FLGEST"))->AsString().trimmed();
    // Either sign is enough. An instalment closed by Tdmrenegocia::Grava has FLGEST 'C' but PAGAME
    // filled, so it is answered here and does not reach the next test.
    if (estado == QLatin1String("P") || !rec->FieldByName(QStringLiteral("PAGAME"))->IsNull()) {
        guarda.Rollback();
        return TResultadoPromessa::ParcelaPaga;
    }
    if (estado != QLatin1String("A")) {
        guarda.Rollback();
        return TResultadoPromessa::NaoEmAberto;
    }
    // Taken from the locked row, so the link written at the end carries the due date in force now
    // and not one the caller read earlier.
    const QVariant vencimento = rec->FieldByName(QStringLiteral("DATVEN"))->Value();

    // the instalment is already on an open collection call
    auto cob = AbreConsulta(
        db,
        {QStringLiteral("SELECT COUNT(*) AS CONTAR"), QStringLiteral("  FROM TT_COB COB"),
         QStringLiteral(
             "       INNER JOIN TT_SUP SUP ON SUP.CODFIL = COB.FILSUP AND SUP.SEQUEN = COB.SEQSUP"),
         QStringLiteral(" WHERE COB.FILREC = :CODFIL"), QStringLiteral("   AND COB.SEQREC = :SEQUEN"),
         QStringLiteral("   AND COB.NUMPAR = :NUMPAR"), QStringLiteral("   AND COB.SUBPAR = :SUBPAR"),
         QStringLiteral("   AND SUP.PERFIL = 'C'"), QStringLiteral("   AND SUP.SITUAC IN ('A','N')")},
        parcela);
    // The link already exists on this path, so no row goes into TT_COB. Links to calls in other
    // situations than 'A' and 'N' were not counted; such an instalment goes on and gets linked
    // again.
    if (cob->FieldByName(QStringLiteral("CONTAR"))->AsInteger() > 0) {
        // every open call of the partner gets the date
        TValoresSQL v = parceiro;
        v.emplace_back(QStringLiteral("DATPRO"), data);
        // The shared condition starts with its own WHERE and names its columns through SUP, so the
        // UPDATE must declare that alias.
        ExecutaSQL(db, {QStringLiteral("UPDATE TT_SUP SUP SET DATPRO = :DATPRO") + kChamadosAbertos}, v);
        guarda.Commit();
        return TResultadoPromessa::Gravada;
    }

    // Finds the partner's open call with the highest number, or returns false and leaves the
    // arguments alone. The maximum runs over all branches and the same number may exist in
    // several, hence the descending order by branch: with calls 7 and 9 in branch 1 and 9 in
    // branch 2, both 9s are selected and branch 2 is taken.
    auto ultimo = [&](QString& Filial, QVariant& Numero) {
        auto q = AbreConsulta(
            db,
            {QStringLiteral("SELECT SUP.CODFIL, SUP.SEQUEN"),
             QStringLiteral("  FROM TT_SUP SUP") + kChamadosAbertos,
             QStringLiteral("   AND SUP.SEQUEN = (SELECT MAX(OUT.SEQUEN) FROM TT_SUP OUT"),
             QStringLiteral(
                 "                      WHERE OUT.FILCLI = SUP.FILCLI AND OUT.CODCLI = SUP.CODCLI"),
             QStringLiteral("                        AND OUT.SITUAC IN ('A','N') AND OUT.PERFIL IN ('C'))"),
             QStringLiteral(" ORDER BY SUP.CODFIL DESC")},
            parceiro);
        if (q->IsEmpty()) return false;
        Filial = q->FieldByName(QStringLiteral("CODFIL"))->AsString();
        Numero = q->FieldByName(QStringLiteral("SEQUEN"))->Value();
        return true;
    };
    QString filialChamado;
    QVariant numeroChamado;
    if (ultimo(filialChamado, numeroChamado)) {
        // the partner's latest open call gets the date
        ExecutaSQL(db,
                   {QStringLiteral(
                       "UPDATE TT_SUP SET DATPRO = :DATPRO WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN")},
                   {{QStringLiteral("DATPRO"), data},
                    {QStringLiteral("CODFIL"), filialChamado},
                    {QStringLiteral("SEQUEN"), numeroChamado}});
    } else {
        // a new call for the collection manager, named after the sale's partner
        auto dados = AbreConsulta(
            db,
            {QStringLiteral("SELECT CFG.COB_FIL_GERENTE, CFG.COB_COD_GERENTE,"),
             QStringLiteral("       'Cobranca de ' || CLI.NOMCLI || CASE WHEN CLI.FLGTIP = 0"),
             QStringLiteral(
                 "                                            THEN ' ' || COALESCE(CLI.ULTNOM, '')"),
             QStringLiteral("                                            ELSE '' END AS NOME,"),
             QStringLiteral("       COALESCE(VEN.FILCOB, CLI.FILEND) AS FILEND,"),
             QStringLiteral("       COALESCE(VEN.ENDCOB, CLI.NUMEND) AS NUMEND"),
             QStringLiteral("  FROM TT_CFG CFG,"),
             QStringLiteral("       TT_VEN VEN INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND "
                            "CLI.CODCLI = VEN.CODCLI"),
             QStringLiteral(" WHERE VEN.CODFIL = :CODFIL"), QStringLiteral("   AND VEN.SEQUEN = :SEQUEN")},
            {{QStringLiteral("CODFIL"), P.CodFil}, {QStringLiteral("SEQUEN"), P.Sequen}});
        // Called only behind the IsEmpty tests below. If the sale or the configuration gives no
        // row, the call is still opened, with responsible user, description and address left NULL.
        auto campo = [&](const char* nome) { return dados->FieldByName(QLatin1String(nome))->Value(); };
        // SITUAC 'N' and PERFIL 'C' must keep satisfying kChamadosAbertos, because the search that
        // follows finds the new call by them. The insert sets no SEQUEN, so the number has to be
        // read back. DATPRO is part of the row, which spares this path a separate update.
        ExecutaSQL(
            db,
            {QStringLiteral(
                 " INSERT INTO TT_SUP (FILCLI, CODCLI, CODFIL, DATREG, MODULO, VERSAO, SITUAC, FILRES, "
                 "CODRES, FLGCOB,"),
             QStringLiteral(
                 "                     CODPRI, TIPSUP, TIPCWS, CODFUN, PERFIL, DESSUP, FILEND, NUMEND, "
                 "DATPRO) "),
             QStringLiteral("             VALUES (:FILCLI, :CODCLI, :CODFIL,"),
             QStringLiteral("            agora(),0,"), QStringLiteral("            '-X-','N',"),
             QStringLiteral("            :FILRES, :CODRES,"), QStringLiteral("            'S',"),
             QStringLiteral("            1,"), QStringLiteral("            0,"),
             QStringLiteral("            'A',"), QStringLiteral("            0,"),
             QStringLiteral("            'C',"),
             QStringLiteral("            :DESSUP, :FILEND, :NUMEND, :DATPRO)")},
            {{QStringLiteral("FILCLI"), P.FilCli},
             {QStringLiteral("CODCLI"), P.CodCli},
             {QStringLiteral("CODFIL"), P.FilialAtual},
             {QStringLiteral("FILRES"), dados->IsEmpty() ? QVariant() : campo("COB_FIL_GERENTE")},
             {QStringLiteral("CODRES"), dados->IsEmpty() ? QVariant() : campo("COB_COD_GERENTE")},
             {QStringLiteral("DESSUP"), dados->IsEmpty() ? QVariant() : campo("NOME")},
             {QStringLiteral("FILEND"), dados->IsEmpty() ? QVariant() : campo("FILEND")},
             {QStringLiteral("NUMEND"), dados->IsEmpty() ? QVariant() : campo("NUMEND")},
             {QStringLiteral("DATPRO"), data}});
        // The earlier search found no open call, so this one is expected to return the call just
        // inserted. If it returns nothing, the exception leaves before the link and the commit.
        if (!ultimo(filialChamado, numeroChamado))
            throw EDatabaseError(
                QStringLiteral("O chamado de cobrança não foi encontrado depois de aberto."));
    }
    // the instalment goes on that same call
    ExecutaSQL(
        db,
        {QStringLiteral("INSERT INTO TT_COB (FILCLI, CODCLI, FILREC, SEQREC, NUMPAR, SUBPAR, CODFIL, DATVEN, "
                        "FILSUP, SEQSUP)"),
         QStringLiteral("            VALUES (:FILCLI, :CODCLI, :FILREC, :SEQREC, :NUMPAR, :SUBPAR, :CODFIL, "
                        ":DATVEN, :FILSUP, :SEQSUP)")},
        {{QStringLiteral("FILCLI"), P.FilCli},
         {QStringLiteral("CODCLI"), P.CodCli},
         {QStringLiteral("FILREC"), P.CodFil},
         {QStringLiteral("SEQREC"), P.Sequen},
         {QStringLiteral("NUMPAR"), P.NumPar},
         {QStringLiteral("SUBPAR"), P.SubPar},
         {QStringLiteral("CODFIL"), P.FilialAtual},
         {QStringLiteral("DATVEN"), vencimento},
         {QStringLiteral("FILSUP"), filialChamado},
         {QStringLiteral("SEQSUP"), numeroChamado}});
    // Call, date and link are committed as one, so a failing insert into TT_COB does not leave a
    // new call without its instalment.
    guarda.Commit();
    return TResultadoPromessa::Gravada;
}

// After this LocalizaParcela answers false until AbreDocumento runs again.
void TdmDataPromessa::Fecha() {
    qrDocumento.Close();
}
