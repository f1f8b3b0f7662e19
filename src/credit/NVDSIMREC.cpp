/*
 * Holds a customer's open instalments in an in-memory, cached result whose CONSIDERAR tick the
 * user can change, and adds up the ticked ones. AbreParcelas has the server value each row at the
 * given date and makes the other columns read-only. Alterna and Marca then write ticks through
 * Edit and Post on the open result, and Totais reads them back. Those three do nothing useful
 * until AbreParcelas has returned true, and a new call to it discards the ticks.
 */
#include "credit/NVDSIMREC.h"

#include "foundation/NVUFNGER.h"

TdmSimulaRec* dmSimulaRec = nullptr;

// The starting tick compares the due date with the day of AGORA(), not with :DATA, so moving the
// simulation date changes VALATU but not which rows start ticked. The comparison is strict: an
// instalment due on that same day starts unticked. In VENDA, SERNOT 1, no NUMECF, NUMNOT 123 and
// CNT_RO 5 give "1/-123[5]"; a CNT_RO of 0 or with non-digits adds no bracket.
TdmSimulaRec::TdmSimulaRec(TCustomConnection* Db) : db_(Db) {
    qr_Parceiro.SQL.Add(QStringLiteral("SELECT DISTINCT NOMCLI"));
    qr_Parceiro.SQL.Add(QStringLiteral("FROM TT_CLI"));
    qr_Parceiro.SQL.Add(QStringLiteral("WHERE FILCLI  =  :FILCLI"));
    qr_Parceiro.SQL.Add(QStringLiteral("AND CODCLI = :CODCLI"));
    // the series is the sale's SERNOT; the order is complete, so that equal due dates always
    // come in the same order
    for (const char* l :
         {"SELECT CASE WHEN TRUNC(REC.DATVEN) < TRUNC(AGORA()) THEN TRUE ELSE FALSE END AS CONSIDERAR,",
          "       REC.DATVEN AS VENCIMENTO, REC.VLRPAR AS VALOR,",
          "       CalcRecAtu(REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR, 0, :DATA) AS VALATU,",
          "       VEN.CODFIL AS FILIAL, REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR,",
          "       COALESCE(VEN.SERNOT,'') || '/' || COALESCE(VEN.NUMECF,'') || '-' || "
          "LTRIM(RTRIM(VEN.NUMNOT)) ||",
          "       CASE WHEN TRIM(COALESCE(VEN.CNT_RO,'')) ~ '^[0-9]+$' AND CAST(TRIM(VEN.CNT_RO) AS INTEGER) "
          "> 0",
          "            THEN '['||TRIM(VEN.CNT_RO)||']' ELSE '' END AS VENDA,",
          "       COALESCE(CAST(REC.NUMPAR AS VARCHAR(3)),'') || '-' || LTRIM(RTRIM(REC.SUBPAR)) AS PARCELA,",
          "       VEN.DATHOR AS DATAVENDA, PLA.APEPGT AS PLANO, PLA.DESANT,",
          "       OperacaoCaixa('REC',rec.codfil,rec.sequen,rec.numpar,rec.subpar) as OPEREC",
          "  FROM TT_REC REC INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN",
          "       INNER JOIN TT_PLA PLA ON VEN.FILPGT = PLA.FILPGT AND VEN.CODPGT = PLA.CODPGT",
          " WHERE REC.FLGEST = 'A'", "   AND REC.SEQCHE IS NULL", "   AND REC.CARTAO IS NULL",
          "   AND VEN.FILCLI = :FILCLI", "   AND VEN.CODCLI = :CODCLI",
          " ORDER BY REC.DATVEN, REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR"})
        qr_Parcelas.SQL.Add(QLatin1String(l));
    qr_Parcelas.CachedUpdates = true; // the ticks are never written
    for (TQuery* q : {&qr_Parceiro, &qr_Parcelas}) {
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

TCustomConnection* TdmSimulaRec::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

std::vector<TDataSet*> TdmSimulaRec::DataSets() {
    return {&qr_Parceiro, &qr_Parcelas};
}

bool TdmSimulaRec::AbreParceiro(const QString& Filial, const QString& Codigo) {
    qr_Parceiro.Close();
    // Looked up again at each opening, because with a null db_ the session's first database may
    // differ from the one found at construction.
    qr_Parceiro.SetConnection(Conexao());
    qr_Parceiro.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Parceiro.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Parceiro.Open();
    return !qr_Parceiro.IsEmpty();
}

bool TdmSimulaRec::AbreParcelas(const QString& Filial, const QString& Codigo, const QDate& Data) {
    qr_Parcelas.Close();
    qr_Parcelas.SetConnection(Conexao());
    qr_Parcelas.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Parcelas.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Parcelas.ParamByName(QStringLiteral("DATA"))->SetAsDate(Data);
    qr_Parcelas.Open();
    // An empty result is closed, so Active() alone tells the other methods whether there are rows
    // to work on.
    if (qr_Parcelas.IsEmpty()) {
        qr_Parcelas.Close();
        return false;
    }
    for (const char* c : {"VALOR", "VALATU"})
        FormataCampoNumerico(qr_Parcelas.FieldByName(QLatin1String(c)), 12, 2);
    // This runs after Open because it walks the fields of the result. The tick must stay writable,
    // or Edit and Post in Alterna and Marca could not change it.
    for (int i = 0; i < qr_Parcelas.FieldCount(); ++i) {
        TField* f = qr_Parcelas.Fields(i);
        f->ReadOnly = f->FieldName.compare(QLatin1String("CONSIDERAR"), Qt::CaseInsensitive) != 0;
    }
    return true;
}

void TdmSimulaRec::Totais(double& Valor, double& Corrigido) {
    Valor = 0;
    Corrigido = 0;
    if (!qr_Parcelas.Active()) return;
    // A tick still being edited in the grid is posted first, so that it counts in the totals.
    if (qr_Parcelas.State() != TDataSetState::dsBrowse) qr_Parcelas.Post();
    // The scan moves the cursor to the end, so the row is remembered here and restored before the
    // controls are enabled again.
    const int linha = qr_Parcelas.RecNo();
    qr_Parcelas.DisableControls();
    for (qr_Parcelas.First(); !qr_Parcelas.Eof(); qr_Parcelas.Next()) {
        if (!qr_Parcelas.FieldByName(QStringLiteral("CONSIDERAR"))->AsBoolean()) continue;
        Valor += qr_Parcelas.FieldByName(QStringLiteral("VALOR"))->AsFloat();
        Corrigido += qr_Parcelas.FieldByName(QStringLiteral("VALATU"))->AsFloat();
    }
    qr_Parcelas.SetRecNo(linha);
    qr_Parcelas.EnableControls();
}

void TdmSimulaRec::Alterna() {
    if (!qr_Parcelas.Active() || qr_Parcelas.IsEmpty()) return;
    TField* f = qr_Parcelas.FieldByName(QStringLiteral("CONSIDERAR"));
    qr_Parcelas.Edit();
    f->SetAsBoolean(!f->AsBoolean());
    qr_Parcelas.Post();
}

void TdmSimulaRec::Marca(TMarca Como) {
    if (!qr_Parcelas.Active() || qr_Parcelas.IsEmpty()) return;
    const int linha = qr_Parcelas.RecNo();
    qr_Parcelas.DisableControls();
    TField* f = qr_Parcelas.FieldByName(QStringLiteral("CONSIDERAR"));
    for (qr_Parcelas.First(); !qr_Parcelas.Eof(); qr_Parcelas.Next()) {
        qr_Parcelas.Edit();
        // Inverte is the last case: ticks of true, false, true become false, true, false.
        f->SetAsBoolean(Como == TMarca::Todas ? true : Como == TMarca::Nenhuma ? false : !f->AsBoolean());
        qr_Parcelas.Post();
    }
    qr_Parcelas.SetRecNo(linha);
    qr_Parcelas.EnableControls();
}

void TdmSimulaRec::Fecha() {
    qr_Parceiro.Close();
    qr_Parcelas.Close();
}
