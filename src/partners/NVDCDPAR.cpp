/*
 * Sets up the data sets of one partner record and gives them their connection, SQL, update objects
 * and events. Clientes reads a TT_CLI row by its key, together with computed columns, and holds
 * edits in its cache; UpdateCliente later writes them and raises an error unless exactly one row
 * was touched. The column lists at the top feed the select, insert and update statements alike, so
 * their content and order bind all three. The record events format money fields, report whether
 * the partner has sales and drop a pending SPC edit when the partner's edit is cancelled. The
 * remaining methods are short reads that reuse the module's own queries or open one for the call.
 */
#include "partners/NVDCDPAR.h"
#include "foundation/NVUFNGER.h"
#include "partners/NVDCDPARSql.h"
#include "platform/Clock.h"

TdmParceiro* dmParceiro = nullptr;

namespace {

using namespace ParceiroSql;

// The columns of TT_SPC handed to the update object. The select of SPC reads the whole table plus
// derived year and month columns, which are left out here because the table does not store them. A
// new table column is read at once through SPC.* but has to be added to this list as well to take
// part in the statements.
const QStringList& colunasSPC() {
    static const QStringList c{QStringLiteral("FILCLI"), QStringLiteral("CODCLI"), QStringLiteral("NACION"),
                               QStringLiteral("CIDNAS"), QStringLiteral("FIRATU"), QStringLiteral("ENDERE"),
                               QStringLiteral("COMPLE"), QStringLiteral("NUMCOD"), QStringLiteral("NUMTEL"),
                               QStringLiteral("CARPRO"), QStringLiteral("SERCAR"), QStringLiteral("SALBAS"),
                               QStringLiteral("NOMSUP"), QStringLiteral("CODOCU"), QStringLiteral("ATUMES"),
                               QStringLiteral("FIRANT"), QStringLiteral("TIPRES"), QStringLiteral("ALUFIN"),
                               QStringLiteral("MORMES"), QStringLiteral("CONSPC"), QStringLiteral("CON_TC"),
                               QStringLiteral("CON_LT"), QStringLiteral("CON_LR"), QStringLiteral("TEM_TC"),
                               QStringLiteral("TEM_CC"), QStringLiteral("CARLOJ"), QStringLiteral("TEMAUT"),
                               QStringLiteral("ORIRED"), QStringLiteral("VLRRED"), QStringLiteral("NUMDEP"),
                               QStringLiteral("NOMLO1"), QStringLiteral("ENDLO1"), QStringLiteral("NOMLO2"),
                               QStringLiteral("ENDLO2"), QStringLiteral("CARPRC"), QStringLiteral("SERCAC"),
                               QStringLiteral("RGCONJ"), QStringLiteral("FIRCON"), QStringLiteral("ENDCO1"),
                               QStringLiteral("ENDCO2"), QStringLiteral("NUMCOC"), QStringLiteral("TELCON"),
                               QStringLiteral("SALBAC"), QStringLiteral("CONOCU"), QStringLiteral("ANTMES"),
                               QStringLiteral("CASMES"), QStringLiteral("CANMES"), QStringLiteral("E_MAIL"),
                               QStringLiteral("DDDCEL"), QStringLiteral("NUMCEL")};
    return c;
}

// The columns of TT_CLI read besides the 117 written: statistics, the last credit analysis
// and the sales value per bonus.
const QStringList& colunasSomenteLeitura() {
    static const QStringList c{QStringLiteral("TOTPAR"), QStringLiteral("TOTATR"), QStringLiteral("MAIATR"),
                               QStringLiteral("DATCRE"), QStringLiteral("VENBON")};
    return c;
}

} // namespace

// These columns do double duty in MontaUpdateCliente: they are written by both forms of the
// update, and their values as read must still match in its WHERE. Adding a column here therefore
// also adds it to the check for changes made elsewhere.
const QStringList& ColunasContatoCliente() {
    static const QStringList c{QStringLiteral("CONJUG"), QStringLiteral("DOCCON"), QStringLiteral("SEXCON"),
                               QStringLiteral("NASCON"), QStringLiteral("E_MCON"), QStringLiteral("DDTCON"),
                               QStringLiteral("TELCON"), QStringLiteral("DDCCON"), QStringLiteral("CELCON"),
                               QStringLiteral("FILCON"), QStringLiteral("CODCON")};
    return c;
}

// Built once, on the first call, by appending the other columns to the contact columns.
// MontaUpdateCliente skips the contact part by its length, so those columns have to stay at the
// front in an unbroken run; otherwise a column would be set twice or left out.
const QStringList& ColunasCliente() {
    static const QStringList c = [] {
        QStringList l = ColunasContatoCliente();
        // Each name becomes a column of the insert and of the full update, and, apart from VALOR1,
        // is also selected as CLI.name. A name must therefore exist in TT_CLI, or all three
        // statements fail.
        for (const char* n :
             {"FILCLI", "CODCLI",     "ATU_EM",   "NOMCLI", "ULTNOM", "NUMDOC",        "DATNAS",
              "ESTCIV", "HOMPGE",     "FLGTIP",   "INSEST", "CODSEX", "CATEG1",        "CATEG2",
              "CATEG3", "DATA01",     "DATA02",   "DATA03", "DATOPE", "IMPRIM",        "VALOR1",
              "VALLIM", "OBSERV",     "FILPLA",   "CODPLA", "PORPAD", "ULTCOM",        "SIGNAT",
              "FILVEN", "CODVEN",     "CODEXT",   "FILVIN", "CODVIN", "TIPDOC",        "NOMIMG",
              "ICM_CF", "CALL_C",     "TIPCOB",   "OBSOUT", "CODFID", "CONBOL",        "NOMTRA",
              "ID_ORG", "ID_EST",     "ID_DAT",   "LIMPAR", "EDICRE", "GLOBAL",        "SIMPLE",
              "REGMEI", "PP_FLG",     "PP_INI",   "PP_FIM", "PP_FIL", "PP_COD",        "CODINA",
              "NAOSPC", "ATUCUS",     "CCCPRE",   "PEDELE", "USAREF", "REPASE",        "POREMP",
              "TIPEMP", "ESTRAN",     "FILGUI",   "CODGUI", "NAODIV", "CODCUS",        "ISENTO",
              "PERVDD", "CMSIND",     "SUFRAM",   "CODNAE", "CODPAI", "CODCRC",        "LIMCHE",
              "ISECHE", "ENTISE",     "DETTIP",   "E_MFIN", "FILEND", "NUMEND",        "DEPART",
              "CLASS1", "CLASS2",     "CLASS3",   "CLASS4", "PARPED", "PREENT",        "PRIPAR",
              "PERIOD", "DESCON",     "TIPDES",   "OBSFOR", "FILFIA", "CODFIA",        "MAXBON",
              "CODFRE", "CODFRE_ENC", "COD_RNTC", "REGESP", "DENEGA", "VLRMIN_PEDCOM", "CONTRIBUINTE",
              "CLISER"})
            l << QString::fromLatin1(n);
        return l;
    }();
    return c;
}

// The field is always given a value other than zero. Null and 0 start from 2 before the rule is
// applied, so a new value ends as -2 without Alteracao and as 3 with it.
void AtualizaSIGNAT(bool Alteracao, TField* CampoSIGNAT) {
    qint64 v = CampoSIGNAT->IsNull() ? 0 : CampoSIGNAT->AsLargeInt();
    if (v == 0) v = 2;
    // The sign carries one state and the magnitude a counter. Without Alteracao only the sign
    // flips: 5 becomes -5, and a second call brings back 5. With Alteracao the magnitude moves on
    // and wraps to 2 after 98: 97 gives 98, 98 gives 2, -5 gives -6 and -98 gives -2. The wrap
    // skips 0, which would read as not set, and 1.
    if (!Alteracao)
        v = -v;
    else if (v > 0)
        v = v < 98 ? v + 1 : 2;
    else
        v = v > -98 ? v - 1 : -2;
    CampoSIGNAT->SetAsLargeInt(v);
}

// ---- the module ----

TdmParceiro::TdmParceiro(TCustomConnection* Db) : db_(Db) {
    // Runs over the complete list, so a query missing from DataSets would be left without a
    // connection. The cast passes over data sets that are not queries, which have no connection to
    // set here.
    for (TDataSet* ds : DataSets())
        if (auto* q = dynamic_cast<TQuery*>(ds)) {
            q->SetConnection(db_);
            q->DatabaseName = QStringLiteral("Geral");
        }
    MontaCliente();
    MontaEnderecos();
    MontaContatos();
    MontaFinanceiro();
    MontaConsultas();
    MontaPersonalizados();
    // The first module created becomes the shared one; a further instance leaves the pointer alone
    // and works on its own.
    if (!dmParceiro) dmParceiro = this;
}

// Members are destroyed in reverse order of declaration, so an update object declared after its
// data set goes first. Detaching them all here keeps a data set from holding a pointer to an
// update object that no longer exists while it is itself torn down.
TdmParceiro::~TdmParceiro() {
    for (TDataSet* ds : DataSets())
        ds->SetUpdateObject(nullptr);
    // Only the instance the pointer names clears it, so destroying a second module does not take
    // the shared one away.
    if (dmParceiro == this) dmParceiro = nullptr;
}

// The save works from this list, so a data set whose cached edits must reach the database belongs
// here. One listed only in DataSets gets its connection but is not among those applied.
std::vector<TDataSet*> TdmParceiro::DataSetsParceiro() {
    return {&Clientes, &SPC,     &Enderecos, &Parentes,   &Veiculo,    &qrlim,   &qr_limxfil,
            &qrdxc,    &qrBonus, &qrDesCon,  &qrEndPref,  &qr_clixfil, &qr_cbp,  &qr_RFC,
            &qrdoe,    &qrdru,   &ClienteTP, &EnderecoTP, &Rel,        &qrDinVei};
}

std::vector<TDataSet*> TdmParceiro::DataSets() {
    std::vector<TDataSet*> r = DataSetsParceiro();
    // The element type is spelled out because the list mixes queries with a virtual table, and
    // their addresses have no common type the compiler could deduce.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{&qr_hre,
                                                         &EnderecoLim,
                                                         &vtEnderecoPrincipal,
                                                         &qrLEndPref,
                                                         &qr_end,
                                                         &Tipo_Endereco,
                                                         &BuscaEnd,
                                                         &Municipios,
                                                         &qr_IBG,
                                                         &qrAR,
                                                         &qrcid,
                                                         &qrdro,
                                                         &TabParCli,
                                                         &qr_VerCon,
                                                         &qr_DadosCon,
                                                         &qrccc,
                                                         &qrfxc,
                                                         &qrdccc,
                                                         &qrDin_Pontos,
                                                         &qrDin_Funcoes,
                                                         &qrSugestoes,
                                                         &qrAtuValor1,
                                                         &QryApagaLimite,
                                                         &QrApagaItem,
                                                         &QrApagaItemChv,
                                                         &Cfg,
                                                         &Planos,
                                                         &qrPlanoVenda,
                                                         &qr_pgt,
                                                         &Vendedor,
                                                         &Usuario,
                                                         &Permissao,
                                                         &Portador,
                                                         &qrCOB,
                                                         &Categ1,
                                                         &Categ2,
                                                         &Categ3,
                                                         &Regiao,
                                                         &Parceiros,
                                                         &qrIndica,
                                                         &qrFiador,
                                                         &qrEstrangeiro,
                                                         &Fidelizacao,
                                                         &qrClienteVendas,
                                                         &Ocupacoes,
                                                         &Desativa,
                                                         &qr_Dev,
                                                         &qr_IED,
                                                         &qr_Serie,
                                                         &qrConsumidor,
                                                         &qrAgora,
                                                         &qrNAE})
        r.push_back(ds);
    return r;
}

// Prepares the three data sets that hold the partner itself: Clientes, SPC and Rel. Each caches
// its updates and has its own update object; nothing is opened here.
void TdmParceiro::MontaCliente() {
    // the stored credit limit when it was set by hand, else the limit the score is worth
    QStringList campos;
    // VALOR1 is left out because the CASE below supplies a column of that name; selecting both
    // would give the result two columns called VALOR1. It stays in ColunasCliente, so the insert
    // and the full update still write it.
    for (const QString& c : ColunasCliente())
        if (c != QLatin1String("VALOR1")) campos << QStringLiteral("CLI.") + c;
    for (const QString& c : colunasSomenteLeitura())
        campos << QStringLiteral("CLI.") + c;
    Clientes.Name = QStringLiteral("Clientes");
    Clientes.SQL.Add(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QLatin1Char(','));
    // ESTCIV is selected a second time under another name, so the value as read stays available
    // beside the one being edited.
    Clientes.SQL.Add(QStringLiteral("       CLI.ESTCIV AS OLDESTCIV,"));
    // Only EDICRE = 'T' takes the stored value. A null EDICRE does not satisfy the comparison and
    // so falls to the computed limit, like any other value.
    Clientes.SQL.Add(QStringLiteral("       CASE WHEN CLI.EDICRE = 'T' THEN CLI.VALOR1"));
    Clientes.SQL.Add(QStringLiteral(
        "            ELSE CreditScore_Pontos(CLI.FILCLI, CLI.CODCLI, 'LIMITE') END AS VALOR1,"));
    // Without COALESCE a null in either part would make the whole joined key null in PostgreSQL.
    Clientes.SQL.Add(
        QStringLiteral("       COALESCE(CLI.FILVEN, '') || COALESCE(CLI.CODVEN, '') AS CHAVE_VEN,"));
    Clientes.SQL.Add(
        QStringLiteral("       COALESCE(CLI.FILPLA, '') || COALESCE(CLI.CODPLA, '') AS CHAVE_PLA,"));
    Clientes.SQL.Add(
        QStringLiteral("       COALESCE(TO_CHAR(CLI.ULTCOM, 'DD/MM/YYYY'), '  /  /  ') AS ULTCOMFORMAT,"));
    // The average is TOTATR over TOTPAR, so 30 over 4 gives 7.5. A TOTPAR of null or 0 answers 0
    // instead of dividing by zero.
    Clientes.SQL.Add(QStringLiteral("       CASE WHEN COALESCE(CLI.TOTPAR, 0) = 0 THEN 0"));
    Clientes.SQL.Add(QStringLiteral("            ELSE COALESCE(CLI.TOTATR, 0) / CLI.TOTPAR END AS MEDATR,"));
    // Takes the later of DATCRE and ULTCOM. With no ULTCOM the answer is DATCRE; with no DATCRE
    // the comparison is null, so the ELSE branch gives ULTCOM. Both missing gives null.
    Clientes.SQL.Add(
        QStringLiteral("       CASE WHEN CLI.ULTCOM IS NULL OR CLI.DATCRE > CLI.ULTCOM THEN CLI.DATCRE"));
    Clientes.SQL.Add(QStringLiteral("            ELSE CLI.ULTCOM END AS DATA_CREDITO,"));
    // A fixed-width key of 3 + 6 + 3 + 5 = 17 characters: branches are padded with zeros, codes
    // and numbers with blanks. Partner 1/25 with address 1/3 gives 001, four blanks and 25, 001,
    // then four blanks and 3. Code that compares or cuts this key relies on these widths.
    Clientes.SQL.Add(QStringLiteral("       LPAD(CLI.FILCLI, 3, '0') || LPAD(CLI.CODCLI, 6, ' ') ||"));
    Clientes.SQL.Add(QStringLiteral("       LPAD(COALESCE(CLI.FILEND, ''), 3, '0') ||"));
    Clientes.SQL.Add(
        QStringLiteral("       LPAD(COALESCE(CAST(CLI.NUMEND AS VARCHAR(5)), ''), 5, ' ') AS CODENDERECO"));
    Clientes.SQL.Add(QStringLiteral("  FROM TT_CLI CLI"));
    Clientes.SQL.Add(QStringLiteral(" WHERE CLI.FILCLI = :FILCLI"));
    Clientes.SQL.Add(QStringLiteral("   AND CLI.CODCLI = :CODCLI"));
    Clientes.CachedUpdates = true;
    Clientes.SetUpdateObject(&UpdateCliente);
    UpdateCliente.InsertSQL().SetText(Insercao(QStringLiteral("TT_CLI"), ColunasCliente()));
    // The module starts with the full update. Calling the method again with false narrows it to
    // the contact columns, and the full form has to be rebuilt before other columns can be saved.
    MontaUpdateCliente(true);
    // The handlers capture this module by pointer, which holds because the class cannot be copied.
    Clientes.AfterOpen = [this](TDataSet* ds) { ClientesAfterOpen(ds); };
    Clientes.AfterEdit = [this](TDataSet* ds) { ClientesAfterEdit(ds); };
    Clientes.AfterCancel = [this](TDataSet* ds) { ClientesAfterCancel(ds); };

    SPC.Name = QStringLiteral("SPC");
    // Each count of months is split for display: an ATUMES of 30 gives ANOTRA 2 and MESTRA 6. A
    // null count leaves both parts null.
    SPC.SQL.SetText(QStringLiteral("SELECT SPC.*,\n"
                                   "       FLOOR(SPC.ATUMES / 12) AS ANOTRA, MOD(SPC.ATUMES, 12) AS MESTRA,\n"
                                   "       FLOOR(SPC.MORMES / 12) AS ANOMOR, MOD(SPC.MORMES, 12) AS MESMOR,\n"
                                   "       FLOOR(SPC.CASMES / 12) AS ANOCAS, MOD(SPC.CASMES, 12) AS MESCAS,\n"
                                   "       FLOOR(SPC.ANTMES / 12) AS ANOANT, MOD(SPC.ANTMES, 12) AS MESANT\n"
                                   "  FROM TT_SPC SPC\n"
                                   " WHERE SPC.FILCLI = :FILCLI\n"
                                   "   AND SPC.CODCLI = :CODCLI"));
    SPC.CachedUpdates = true;
    SPC.SetUpdateObject(&updspc);
    Define(updspc, QStringLiteral("TT_SPC"), colunasSPC(), colunasSPC(),
           {QStringLiteral("FILCLI"), QStringLiteral("CODCLI")});
    SPC.AfterOpen = [this](TDataSet* ds) { SPCAfterOpen(ds); };

    Rel.Name = QStringLiteral("Rel");
    Rel.SQL.SetText(QStringLiteral("SELECT * FROM TT_REL\n"
                                   " WHERE FILPAR = :FILPAR\n"
                                   "   AND CODPAR = :CODPAR\n"
                                   "   AND TIPPAR = :TIPPAR"));
    Rel.CachedUpdates = true;
    Rel.SetUpdateObject(&UpdateRel);
    // One list serves as columns and as key, because these three fields are all that a role row is
    // handled by.
    const QStringList rel{QStringLiteral("FILPAR"), QStringLiteral("CODPAR"), QStringLiteral("TIPPAR")};
    Define(UpdateRel, QStringLiteral("TT_REL"), rel, rel, rel);
}

// Rewrites the update statement from scratch, so it can be called any number of times and the last
// call decides which columns are saved.
void TdmParceiro::MontaUpdateCliente(bool Completo) {
    TStrings& s = UpdateCliente.ModifySQL();
    s.BeginUpdate();
    s.Clear();
    s.Add(QStringLiteral("UPDATE TT_CLI SET   "));
    const QStringList& contato = ColunasContatoCliente();
    // The last contact column ends without a comma, because in the short form WHERE follows it
    // directly.
    for (int i = 0; i < contato.size(); ++i)
        s.Add(QStringLiteral("  ") + contato[i] + QStringLiteral(" = :") + contato[i] +
              (i + 1 < contato.size() ? QStringLiteral(", ") : QStringLiteral("  ")));
    if (Completo) {
        // Skips the contact columns already written above; this depends on ColunasCliente
        // beginning with exactly that list.
        const QStringList outras = ColunasCliente().mid(contato.size());
        for (int i = 0; i < outras.size(); ++i) {
            const QString atribuicao = outras[i] + QStringLiteral(" = :") + outras[i];
            // The first of the other columns brings the comma that the contact part left off,
            // giving ",FILCLI = :FILCLI,". Later ones end with a comma except the last, so the SET
            // list is well formed in both modes.
            if (i == 0)
                s.Add(QStringLiteral("  ,") + atribuicao + QLatin1Char(','));
            else
                s.Add(QStringLiteral("  ") + atribuicao +
                      (i + 1 < outras.size() ? QStringLiteral(", ") : QStringLiteral(" ")));
        }
    }
    // The old key finds the row, because the full update may also write new values to FILCLI and
    // CODCLI.
    s.Add(QStringLiteral(" WHERE FILCLI = :OLD_FILCLI "));
    s.Add(QStringLiteral("   AND CODCLI = :OLD_CODCLI "));
    QStringList guardadas = contato;
    // SIGNAT is compared only in the full form, which also writes it. The short form can thus
    // still succeed after someone else changed SIGNAT, as long as the contact columns are as they
    // were read.
    if (Completo) guardadas << QStringLiteral("SIGNAT");
    // IS NOT DISTINCT FROM treats two nulls as equal. With a plain equals sign a contact column
    // that was null when read would match no row, and an untouched partner would be reported as
    // changed by another user.
    for (const QString& c : guardadas)
        s.Add(QStringLiteral("   AND ") + c + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + c);
    s.EndUpdate();
}

const QString MsgParceiroAlterado =
    QStringLiteral("Parceiro alterado por outro usuário. Desfaça e abra-o novamente.");

// Runs the statement of the given kind and turns its row count into success or an exception.
void TUpdateSQLCliente::ExecSQL(TUpdateKind kind) {
    TQuery* q = GetQuery(kind);
    q->ExecSQL();
    // This test has to come before the general one: an update that matches no row means the values
    // as read no longer hold, and the user is told to reopen the record. Every other count but 1,
    // such as an insert or delete that touched nothing, gets the general message below.
    if (kind == TUpdateKind::ukModify && q->RowsAffected() == 0) throw EDatabaseError(MsgParceiroAlterado);
    if (q->RowsAffected() != 1) throw EDatabaseError(QStringLiteral("Falha na atualização"));
}

// ---- record events ----

void TdmParceiro::ClientesAfterOpen(TDataSet* DataSet) {
    // A field absent from the result is passed over, so the handler also works if the select stops
    // offering one of them.
    for (const char* nome : {"VALOR1", "LIMPAR"})
        if (TField* f = DataSet->FindField(QString::fromLatin1(nome)))
            FormataCampoNumerico(f, 12, 2, false, 0);
}

void TdmParceiro::SPCAfterOpen(TDataSet* DataSet) {
    for (const char* nome : {"SALBAS", "ALUFIN", "SALBAC"})
        if (TField* f = DataSet->FindField(QString::fromLatin1(nome)))
            FormataCampoNumerico(f, 12, 2, false, 0);
}

// Shares one query between calls: it is closed before the new parameters are set and closed again
// before returning, so the answer is copied out first. Only an ACHOU of 1 counts as a sale.
bool TdmParceiro::PossuiVendas(const QString& FILCLI, const QString& CODCLI) {
    qrClienteVendas.Close();
    qrClienteVendas.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    qrClienteVendas.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
    qrClienteVendas.Open();
    const bool achou = qrClienteVendas.FieldByName(QStringLiteral("ACHOU"))->AsInteger() == 1;
    qrClienteVendas.Close();
    return achou;
}

// The check uses the key of the row just put into edit and asks the database each time, so sales
// made since the record was opened are noticed. Without a listener the answer is dropped.
void TdmParceiro::ClientesAfterEdit(TDataSet* DataSet) {
    const bool vendas = PossuiVendas(DataSet->FieldByName(QStringLiteral("FILCLI"))->AsString(),
                                     DataSet->FieldByName(QStringLiteral("CODCLI"))->AsString());
    if (AoVerificarVendas) AoVerificarVendas(vendas);
}

// SPC is edited alongside the partner, so a row of it still in edit or insert is abandoned with
// the partner's. In other states there is nothing pending to cancel.
void TdmParceiro::ClientesAfterCancel(TDataSet*) {
    if (SPC.State() == TDataSetState::dsEdit || SPC.State() == TDataSetState::dsInsert) SPC.Cancel();
}

// ---- small reads ----

QString TdmParceiro::DescricaoCNAE(const QString& CodigoCNAE) {
    // Closed first so that the new code takes effect when the query opens. The text is copied
    // before the closing Close, since the field's value belongs to the open row.
    qrNAE.Close();
    qrNAE.ParamByName(QStringLiteral("CODNAE"))->SetAsString(CodigoCNAE);
    qrNAE.Open();
    const QString r = qrNAE.IsEmpty() ? QString() : qrNAE.FieldByName(QStringLiteral("NOMNAE"))->AsString();
    qrNAE.Close();
    return r;
}

// Uses a query of its own for the call, with the code passed as a parameter; an unknown code gives
// an empty text.
QString TdmParceiro::DescricaoMotivo(int Codigo) {
    auto q = AbreConsulta(db_, {QStringLiteral("SELECT DESINA FROM TD_INA WHERE CODTAB = :CODTAB")},
                          {{QStringLiteral("CODTAB"), Codigo}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("DESINA"))->AsString();
}

// Does not fail when the query raises a standard exception: the workstation's clock answers
// instead. The caller is not told which clock it got, so the two may differ between calls.
QDateTime TdmParceiro::DataHoraServidor() {
    try {
        qrAgora.Close();
        qrAgora.Open();
        const QDateTime r = qrAgora.FieldByName(QStringLiteral("DATA_ATUAL"))->AsDateTime();
        qrAgora.Close();
        return r;
    } catch (const std::exception&) {
        // The failed query is closed so that the next call starts clean and asks the server again.
        qrAgora.Close();
        return Clock().Now();
    }
}

// Reopened on every call to read the current rights. Unlike the other small reads it leaves the
// query open, because callers take the individual rights from the columns of qr_IED afterwards.
bool TdmParceiro::AbreDireitos() {
    qr_IED.Close();
    qr_IED.Open();
    return !qr_IED.IsEmpty();
}
