/*
 * Prepares the statements used to ask for, grant and check authorisations on an order, and runs
 * the lookups of its validation. The constructor only sets connections and SQL texts; the Abre
 * methods then bind a document or state and open the matching member query, which stays open for
 * its reader. Edits to requests and further sellers are cached and reach the tables through the
 * linked update statements. The validation lookups each run a query of their own and return plain
 * values, so they leave the member queries as they were.
 */
#include "order/nvdautorizacao.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "order/NVURegrasValidacao.h"

namespace {

// Only connection and text are set, so a query still needs its parameters bound and an Open before
// it has rows.
void Prepara(TUniQuery& q, TCustomConnection* db, const QString& sql) {
    q.SetConnection(db);
    q.SQL.SetText(sql);
}

// The link is set on both sides: the query names its update object and the update object its data
// set. With CachedUpdates on, posted edits stay in memory until they are applied, and then go out
// through these three statements instead of generated ones.
void Liga(TUniQuery& q, TUniUpdateSQL& up, const QString& insert, const QString& modify, const QString& del) {
    q.CachedUpdates = true;
    q.SetUpdateObject(&up);
    up.SetDataSet(&q);
    up.InsertSQL.SetText(insert);
    up.ModifySQL.SetText(modify);
    up.DeleteSQL.SetText(del);
}

QString Texto(TDataSet& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

} // namespace

// Numero counts from 1 while the string counts from 0. With PERMIS "SNS", numbers 1 and 3 are
// granted and 2 is refused; 0, negatives and 4 fall outside the string and are refused too, so an
// empty PERMIS grants nothing.
bool TUsuarioAutorizacao::Permissao(int Numero) const {
    return Numero >= 1 && Numero <= PERMIS.size() && PERMIS.at(Numero - 1) == QLatin1Char('S');
}

TdmAutorizacao::TdmAutorizacao(TCustomConnection* Db) : db_(Db) {
    // The parameter CODFIL is compared with FILPED, the branch of the document, not with the
    // request's own CODFIL. MODULO and DATOPE are computed in the select so that they exist as
    // fields for the parameters of the same name in the insert. The outer join keeps a request
    // whose user is not found.
    Prepara(qrAUT, db_,
            QStringLiteral(
                "SELECT AUT.CODFIL, AUT.SEQUEN, AUT.FILPED, AUT.TIPPED, AUT.NUMPED, AUT.TIPAUT, AUT.COMPLE,\n"
                "       AUT.FILUSU, AUT.CODUSU, AUT.FILCLI, AUT.CODCLI, AUT.FILMAT, AUT.CODMAT, AUT.CODCOR,\n"
                "       AUT.CODTAM, AUT.TAXDES, AUT.MSGERR, CAST('OR' AS CHAR(2)) AS MODULO,\n"
                "       AGORA() AS DATOPE, AUT.FLGEST, AUT.FLGEST AS FLGEST_NOVO, USU.APEUSU\n"
                "  FROM TT_AUT AUT\n"
                "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = AUT.FILUSU AND USU.CODUSU = AUT.CODUSU\n"
                " WHERE AUT.FILPED = :CODFIL AND AUT.TIPPED = :TIPPED AND AUT.NUMPED = :NUMPED\n"
                " ORDER BY AUT.SEQUEN"));
    // SEQUEN is not among the inserted columns, yet update and delete find their row by the CODFIL
    // and SEQUEN originally read. In the update, COALESCE keeps the first release time: a request
    // released at 10:00 and saved again at 11:00 gets DATOPE 11:00 but keeps DATAUT 10:00.
    Liga(qrAUT, updAut,
         // DATAUT: when the request was released, kept through the later saves that stamp DATOPE
         QStringLiteral(
             "INSERT INTO TT_AUT (CODFIL, FILPED, TIPPED, NUMPED, TIPAUT, FILUSU, CODUSU, FILCLI,\n"
             "                    CODCLI, FILMAT, CODMAT, CODCOR, CODTAM, COMPLE, MODULO, DATOPE,\n"
             "                    FLGEST, TAXDES, DATAUT)\n"
             "VALUES (:CODFIL, :FILPED, :TIPPED, :NUMPED, :TIPAUT, :FILUSU, :CODUSU, :FILCLI,\n"
             "        :CODCLI, :FILMAT, :CODMAT, :CODCOR, :CODTAM, :COMPLE, :MODULO, :DATOPE,\n"
             "        :FLGEST, :TAXDES,\n"
             "        CASE WHEN CAST(:FLGEST AS CHAR(1)) = 'A' THEN CAST(:DATOPE AS TIMESTAMP(0)) END)"),
         QStringLiteral("UPDATE TT_AUT\n"
                        "   SET DATOPE = :DATOPE, FLGEST = :FLGEST, FILCLI = :FILCLI, CODCLI = :CODCLI,\n"
                        "       FILUSU = :FILUSU, CODUSU = :CODUSU,\n"
                        "       DATAUT = COALESCE(DATAUT, CASE WHEN CAST(:FLGEST AS CHAR(1)) = 'A'\n"
                        "                                      THEN CAST(:DATOPE AS TIMESTAMP(0)) END)\n"
                        " WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN"),
         QStringLiteral("DELETE FROM TT_AUT WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN"));

    // CHAVE: the seller's key and "T" while he is active
    Prepara(qr_Vdd, db_,
            QStringLiteral(
                "SELECT VDD.FILPED, VDD.TIPPED, VDD.NUMPED, VDD.FILVEN AS FILVDD, VDD.CODVEN AS CODVDD,\n"
                "       VDD.TIPVDD, VDD.PERCOM, USU.APEUSU, USU.NOMUSU,\n"
                "       CAST(CONCAT(VDD.FILVEN, VDD.CODVEN,\n"
                "            CASE WHEN COALESCE(USU.SIGNAT, 0) >= 0 THEN 'T' ELSE 'F' END) AS VARCHAR(7))"
                " AS CHAVE\n"
                "  FROM TT_VDD VDD\n"
                "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = VDD.FILVEN AND USU.CODUSU = VDD.CODVEN\n"
                " WHERE VDD.FILPED = :FILPED AND VDD.TIPPED = :TIPPED AND VDD.NUMPED = :NUMPED\n"
                " ORDER BY USU.APEUSU"));
    // The seller is part of the row's key, so replacing one seller by another needs the OLD_
    // values to find the row. The parameters follow the select's aliases FILVDD and CODVDD, not
    // the column names. Inserted rows get TIPVDD 'S'; an update leaves TIPVDD and PERCOM alone.
    Liga(qr_Vdd, up_Vdd,
         QStringLiteral("INSERT INTO TT_VDD (FILPED, TIPPED, NUMPED, FILVEN, CODVEN, TIPVDD)\n"
                        "VALUES (:FILPED, :TIPPED, :NUMPED, :FILVDD, :CODVDD, 'S')"),
         QStringLiteral("UPDATE TT_VDD SET FILVEN = :FILVDD, CODVEN = :CODVDD\n"
                        " WHERE FILPED = :OLD_FILPED AND TIPPED = :OLD_TIPPED AND NUMPED = :OLD_NUMPED\n"
                        "   AND FILVEN = :OLD_FILVDD AND CODVEN = :OLD_CODVDD"),
         QStringLiteral("DELETE FROM TT_VDD\n"
                        " WHERE FILPED = :OLD_FILPED AND TIPPED = :OLD_TIPPED AND NUMPED = :OLD_NUMPED\n"
                        "   AND FILVEN = :OLD_FILVDD AND CODVEN = :OLD_CODVDD"));

    // No text is set here because the WHERE clause depends on what the user typed; LocalizaUsuario
    // writes it at each lookup.
    qr_Usu.SetConnection(db_);
    Prepara(qrCFG, db_,
            QStringLiteral("SELECT CFG.SUP_APROVA_RESTRICAO, CFG.MULT_VENDEDORES, CFG.RESERVA_ENT_FUT\n"
                           "  FROM TT_CFG CFG"));
    Prepara(qr_Aprovacao, db_,
            QStringLiteral("SELECT APR.CODTAB, APR.DESAPR, APR.APROVA\n"
                           "  FROM TD_APR APR\n"
                           " WHERE APR.APROVA = :APROVA\n"
                           " ORDER BY APR.DESAPR"));
    Prepara(qr_Fil, db_,
            QStringLiteral("SELECT FIL.CODFIL, FIL.NOMFIL, FIL.RAZSOC, FIL.ENDERE, FIL.COMPLE, FIL.UFLOJA,\n"
                           "       CAST(CONCAT(FIL.CODFIL, ' - ', FIL.NOMFIL) AS VARCHAR(60)) AS CHAVE\n"
                           "  FROM TD_FIL FIL\n"
                           " ORDER BY FIL.CODFIL"));
}

// Deletes straight in the table, not through qrAUT. If qrAUT is open it still shows the deleted
// rows until AbreAutorizacoes reads them again. Requests in a state other than 'P' remain.
void TdmAutorizacao::ApagaPendentes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    ExecutaSQL(db_,
               {QStringLiteral("DELETE FROM TT_AUT"),
                QStringLiteral(" WHERE FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                QStringLiteral("   AND FLGEST = 'P'")},
               {{QStringLiteral("CODFIL"), CODFIL},
                {QStringLiteral("TIPPED"), TIPPED},
                {QStringLiteral("NUMPED"), NUMPED}});
}

void TdmAutorizacao::AbreAutorizacoes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    // Cached edits not yet applied are dropped before the query moves to another document, so a
    // caller that wants them must apply them first.
    if (qrAUT.Active()) qrAUT.CancelUpdates();
    qrAUT.Close();
    qrAUT.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    qrAUT.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TIPPED);
    qrAUT.ParamByName(QStringLiteral("NUMPED"))->SetAsString(NUMPED);
    qrAUT.Open();
}

void TdmAutorizacao::AbreVendedores(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    // Same rule as for the requests: unapplied changes to the sellers are lost when the query is
    // reopened, even on the same document.
    if (qr_Vdd.Active()) qr_Vdd.CancelUpdates();
    qr_Vdd.Close();
    qr_Vdd.ParamByName(QStringLiteral("FILPED"))->SetAsString(FILPED);
    qr_Vdd.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TIPPED);
    qr_Vdd.ParamByName(QStringLiteral("NUMPED"))->SetAsString(NUMPED);
    qr_Vdd.Open();
}

// Blank text returns an empty user before qr_Usu is touched, so that query still holds the
// previous lookup. A successful lookup leaves qr_Usu open on the row found.
TUsuarioAutorizacao TdmAutorizacao::LocalizaUsuario(const QString& Texto_, bool& Encontrado) {
    TUsuarioAutorizacao u;
    Encontrado = false;
    const QString texto = Texto_.trimmed();
    if (texto.isEmpty()) return u;
    // Starting from true is right only because empty text has already returned. One character that
    // is not a digit is enough to make the text a login.
    bool digitos = true;
    for (const QChar c : texto)
        digitos = digitos && c.isDigit();
    // digits are the user's external code, anything else his login name (both unique): the user
    // and his permissions in one read
    qr_Usu.Close();
    // Both variants use the parameter CHAVE, so only the column compared differs. The text must be
    // set before the parameter is bound, since the parameter comes from it.
    qr_Usu.SQL.SetText(QStringLiteral("SELECT PERMISSOESUSUARIO(USU.FILUSU, USU.CODUSU) AS PERMIS, USU.*,\n"
                                      "       COALESCE(USU.SIGNAT, 0) AS ATIVO\n"
                                      "  FROM TT_USU USU\n") +
                       (digitos ? QStringLiteral(" WHERE USU.CODEXT = :CHAVE")
                                : QStringLiteral(" WHERE USU.APEUSU = :CHAVE")));
    // "123" is looked up as code "0000000123", while "ana1" is looked up as login "ANA1".
    qr_Usu.ParamByName(QStringLiteral("CHAVE"))
        ->SetAsString(digitos ? PreencheEsquerda(texto, QLatin1Char('0'), 10) : texto.toUpper());
    qr_Usu.Open();
    if (qr_Usu.IsEmpty()) return u;
    Encontrado = true;
    u.FILUSU = Texto(qr_Usu, "FILUSU");
    u.CODUSU = Texto(qr_Usu, "CODUSU");
    u.APEUSU = Texto(qr_Usu, "APEUSU");
    u.NOMUSU = Texto(qr_Usu, "NOMUSU");
    u.PERMIS = Texto(qr_Usu, "PERMIS");
    // The password fields are handed on as read. Nothing is compared here, so Encontrado says only
    // that the user exists.
    u.SENHA1 = Texto(qr_Usu, "SENHA1");
    u.SENHA2 = Texto(qr_Usu, "SENHA2");
    u.CSENHA = Texto(qr_Usu, "CSENHA");
    // A null SIGNAT counts as 0 and therefore as active; -1 makes the user inactive. An inactive
    // user is still returned with Encontrado true, so the caller has to test Ativo.
    u.Ativo = qr_Usu.FieldByName(QStringLiteral("ATIVO"))->AsFloat() >= 0;
    u.NIVUSU = qr_Usu.FieldByName(QStringLiteral("NIVUSU"))->AsInteger();
    u.SUPMAX = qr_Usu.FieldByName(QStringLiteral("SUPMAX"))->AsFloat();
    return u;
}

void TdmAutorizacao::AbreConfiguracao() {
    // Closing first forces a new read, so changes to the configuration are seen at the next call.
    qrCFG.Close();
    qrCFG.Open();
}

// Deactivated users stay in the list, marked in name and key. The key is built like CHAVE in
// qr_Vdd, so the two can be matched and must change together: branch "01", code "0005" and an
// active user give "010005T".
QStringList TdmAutorizacao::Vendedores() {
    const auto q = AbreConsulta(
        db_, {QStringLiteral(
                  "SELECT CONCAT(FILUSU, CODUSU, CASE WHEN COALESCE(SIGNAT, 0) >= 0 THEN 'T' ELSE 'F' END)"
                  " AS CHAVE,"),
              QStringLiteral("       CASE WHEN COALESCE(SIGNAT, 0) >= 0 THEN APEUSU"
                             " ELSE CONCAT(APEUSU, ' --> Desativado') END AS NOME"),
              QStringLiteral("  FROM TT_USU ORDER BY APEUSU")});
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << Texto(*q, "NOME") + QLatin1Char('\t') + Texto(*q, "CHAVE");
    return r;
}

void TdmAutorizacao::AbreAprovacao(const QString& APROVA) {
    qr_Aprovacao.Close();
    qr_Aprovacao.ParamByName(QStringLiteral("APROVA"))->SetAsString(APROVA);
    qr_Aprovacao.Open();
}

// Without a configuration row the result keeps its defaults: an empty TIPTOL and zero for both
// tolerances.
TdmAutorizacao::TToleranciaConfigurada TdmAutorizacao::Tolerancia() {
    TToleranciaConfigurada t;
    const auto q =
        AbreConsulta(db_, {QStringLiteral("SELECT LIM_TIPTOL, LIM_PERTOL, LIM_VALTOL FROM TT_CFG")});
    if (q->IsEmpty()) return t;
    t.TIPTOL = Texto(*q, "LIM_TIPTOL");
    t.PERTOL = q->FieldByName(QStringLiteral("LIM_PERTOL"))->AsFloat();
    t.VALTOL = q->FieldByName(QStringLiteral("LIM_VALTOL"))->AsFloat();
    return t;
}

bool TdmAutorizacao::VigenciaTabela(const QString& CODFIL, const QString& CODPRE, QDateTime& DATMIN,
                                    QDateTime& DATMAX) {
    const auto q = AbreConsulta(
        db_,
        {QStringLiteral("SELECT DATMAX, DATMIN FROM TT_TPR WHERE CODFIL = :CODFIL AND CODPRE = :CODPRE")},
        {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("CODPRE"), CODPRE.trimmed()}});
    // DATMIN and DATMAX are left untouched when the table is not found, so they may be used only
    // after a true result.
    if (q->IsEmpty()) return false;
    // A null date becomes an invalid QDateTime, which lets the caller tell a missing bound from a
    // real date.
    DATMIN = q->FieldByName(QStringLiteral("DATMIN"))->IsNull()
                 ? QDateTime()
                 : q->FieldByName(QStringLiteral("DATMIN"))->AsDateTime();
    DATMAX = q->FieldByName(QStringLiteral("DATMAX"))->IsNull()
                 ? QDateTime()
                 : q->FieldByName(QStringLiteral("DATMAX"))->AsDateTime();
    return true;
}

double TdmAutorizacao::LimiteLiberacao(const QString& FILUSU, const QString& CODUSU) {
    const auto q = AbreConsulta(
        db_, {QStringLiteral("SELECT LIMCRE FROM TT_USU WHERE FILUSU = :FILUSU AND CODUSU = :CODUSU")},
        {{QStringLiteral("FILUSU"), FILUSU}, {QStringLiteral("CODUSU"), CODUSU}});
    // An unknown user gets a limit of 0.
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("LIMCRE"))->AsFloat();
}

void TdmAutorizacao::LimiteDocumento(const QString& NUMDOC, double& LIMITE, double& DIVIDA) {
    const auto q =
        AbreConsulta(db_,
                     {QStringLiteral("SELECT MAX(COALESCE(LIMITE, 0)) AS LIMITE, SUM(DIVIDA) AS DIVIDA"),
                      QStringLiteral("  FROM TV_RES WHERE TIPRES = 1 AND NUMDOC = :NUMDOC")},
                     {{QStringLiteral("NUMDOC"), NUMDOC}});
    // Aggregates without GROUP BY return one row even when nothing matches, so no test for an
    // empty result is needed. Rows with limits 500 and 800 and debts 100 and 250 give LIMITE 800
    // and DIVIDA 350.
    LIMITE = q->FieldByName(QStringLiteral("LIMITE"))->AsFloat();
    DIVIDA = q->FieldByName(QStringLiteral("DIVIDA"))->AsFloat();
}

// The plan needs CODCOB -1, at least one of USATEF and USACRE at 'T', and the five other means at
// exactly 'F'. A null in one of those five fails the comparison, so such a plan, like an unknown
// one, gives false.
bool TdmAutorizacao::PlanoCartao(const QString& FILPGT, const QString& CODPGT) {
    const auto q = AbreConsulta(
        db_,
        {QStringLiteral("SELECT FILPGT, CODPGT, APEPGT FROM TT_PLA"),
         QStringLiteral(" WHERE FILPGT = :FILPGT AND CODPGT = :CODPGT AND CODCOB = -1"),
         QStringLiteral("   AND (USATEF = 'T' OR USACRE = 'T')"),
         QStringLiteral(
             "   AND USACAM = 'F' AND USAOUT = 'F' AND USACHE = 'F' AND USADIN = 'F' AND USAC_C = 'F'")},
        {{QStringLiteral("FILPGT"), FILPGT}, {QStringLiteral("CODPGT"), CODPGT}});
    return !q->IsEmpty();
}

// The parameters bound must match the statement that SQLRestricoes builds for the same two flags.
// A change to the placeholders there has to be repeated here.
QStringList TdmAutorizacao::Restricoes(bool Empresa, bool Vinculos, const QString& NUMDOC,
                                       const QString& FILCLI, const QString& CODCLI, double Valor) {
    TValoresSQL v{{QStringLiteral("VALOR"), Valor}};
    if (Empresa) {
        QString inicio, fim;
        // For a company the search covers a range of document numbers instead of a single one, so
        // DOCINI and DOCFIM take the place of NUMDOC.
        RegrasValidacao::FaixaRaizCNPJ(NUMDOC, inicio, fim);
        v.push_back({QStringLiteral("DOCINI"), inicio});
        v.push_back({QStringLiteral("DOCFIM"), fim});
    } else {
        v.push_back({QStringLiteral("NUMDOC"), NUMDOC});
    }
    if (Vinculos) {
        v.push_back({QStringLiteral("FILCLI"), FILCLI});
        v.push_back({QStringLiteral("CODCLI"), CODCLI});
    }
    const auto q = AbreConsulta(db_, RegrasValidacao::SQLRestricoes(Empresa, Vinculos), v);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << Texto(*q, "RESTRI");
    return r;
}

void TdmAutorizacao::GravaVinculos(const QString& FILCLI, const QString& CODCLI) {
    // The function is called through a query whose result is discarded; it runs only for its
    // effect. An error is not caught here and reaches the caller.
    AbreConsulta(db_, {MontaSQLChamadaFuncao(QStringLiteral("GravaVinculos(:FILCLI, :CODCLI)"))},
                 {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}
