/*
 * Finds the DAVs whose invoice was authorised, lets the user tick those to integrate and records
 * their send status and time in TT_ORC. A search passes ValidaFiltrosRDInt first; Pesquisa then
 * runs the statement of ComandoRDInt, which does not check the filters again. Ticks and the
 * changes of Agenda stay cached in the list until Grava writes them. A DAV with several invoices
 * fills several rows that stand for one TT_ORC record, so a hook after each post evens out its
 * rows.
 */
#include "fulfilment/NVDRDINT.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"

TdmRDInt* dmRDInt = nullptr;

namespace {

bool Cheio(const QString& s) {
    return !s.trimmed().isEmpty();
}

// Tests the row the list stands on; a value other than "T" leaves the row out. Agenda and Grava
// both pick their rows with it.
bool Integrar(const TDataSet& ds) {
    return ds.FieldByName(QStringLiteral("RDSINT"))->AsString() == QLatin1String("T");
}

} // namespace

TRecusaFiltro ValidaFiltrosRDInt(const TFiltrosRDInt& f) {
    const auto recusa = [](const char* m, const char* c) {
        return TRecusaFiltro{QString::fromUtf8(m), QLatin1String(c)};
    };
    if (f.Filial && !Cheio(f.CodFil))
        return recusa("Selecione a filial para efetuar a pesquisa.", "cb_Filial");
    if (f.Periodo) {
        // Both dates must be valid before they are compared, because an invalid QDate sorts below
        // a valid one: a missing end date would otherwise be reported as a reversed period. Equal
        // dates pass and mean a single day.
        if (f.De.isValid() && f.Ate.isValid() && f.Ate < f.De)
            return recusa("Data inicial não deve ser maior que a final.", "dt_VendaDe");
        // The focus goes to the first date that is missing: with only De filled it is dt_VendaAte,
        // with none filled dt_VendaDe.
        if (!f.De.isValid() || !f.Ate.isValid())
            return recusa("Selecione o Peridodo de venda para efetuar a pesquisa.",
                          f.De.isValid() ? "dt_VendaAte" : "dt_VendaDe");
    }
    if (f.Parceiro && !Cheio(f.CodPar))
        return recusa("Selecione o Parceiro para efetuar a pesquisa.", "cb_Parceiro");
    if (f.Origem && !Cheio(f.CodOri))
        return recusa("Selecione a Origem da Venda para efetuar a pesquisa.", "cb_OrigemVenda");
    if (f.Natureza && !Cheio(f.CodNat))
        return recusa("Selecione a Natureza de operação para efetuar a pesquisa.", "cb_Natureza");
    // Only the presence of a choice is tested, not its text, since an empty string is the valid
    // choice "not sent".
    if (f.Status && !f.RdsEnv)
        return recusa("Selecione o Status de envio para efetuar a pesquisa.", "cb_Status");
    if (!f.Filial && !f.Periodo && !f.Parceiro && !f.Origem && !f.Natureza && !f.Status)
        return recusa("Selecione ao menos uma condição de pesquisa.", "");
    return {};
}

// Each ticked filter adds its condition and its value together, so the placeholders in the text
// and the bound values stay in step. A new filter has to do the same.
TComandoSQL ComandoRDInt(const TFiltrosRDInt& f) {
    TComandoSQL c;
    // The joins go through the items, and DISTINCT folds them back: three items on one invoice
    // give one row, while items spread over two invoices give two rows that differ in NUMNOT.
    // VIRTUAL is a constant that starts every row unticked and has no column in TT_ORC.
    c.Add(QStringLiteral(
        "SELECT DISTINCT CAST('F' AS CHAR(1)) AS VIRTUAL, ORC.CODFIL, ORC.RDSINT, ORC.RDSENV,"));
    c.Add(QStringLiteral("       ORC.RDSDTI, CAST(CASE CLI.FLGTIP WHEN 0 THEN CLI.NOMCLI||' '||CLI.ULTNOM"));
    c.Add(QStringLiteral("       ELSE CLI.NOMCLI END AS VARCHAR(64)) AS NOMCLI, VEN.NUMNOT,"));
    c.Add(QStringLiteral("       CAST(CASE VEN.TIPNOT WHEN 'A' THEN 'N.F.F' WHEN 'F' THEN 'Fatura'"));
    c.Add(QStringLiteral("            WHEN 'N' THEN 'Nota Fiscal' END AS VARCHAR(20)) AS TIPNOT,"));
    c.Add(QStringLiteral("       CAST(CASE VEN.FLGEST WHEN 'A' THEN 'Em Aberto' WHEN 'C' THEN 'Cancelado'"));
    c.Add(QStringLiteral(
        "            WHEN 'Q' THEN 'Quitado' WHEN 'I' THEN 'Incompleta' END AS VARCHAR(20)) AS FLGEST,"));
    c.Add(QStringLiteral("       ORC.TIPPED, ORC.NUMPED, ORC.PED_EM, ORC.VLRPAR, ORC.VLRTOT, ORC.VLRDES,"));
    c.Add(QStringLiteral("       ORC.DATENT, ORC.QTDPAR, USU.APEUSU"));
    c.Add(QStringLiteral("  FROM TT_ORC ORC"));
    // The inner joins from here to TT_VEN drop a DAV with no invoiced item.
    c.Add(QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.NUMPED = ORC.NUMPED"
                         " AND IOR.TIPPED = ORC.TIPPED"));
    c.Add(QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"));
    c.Add(QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE"
                         " AND IVE.NUMITE = IOR.NUMIVE"));
    c.Add(QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"));
    // An invoice whose user is not found stays in the list, with APEUSU null.
    c.Add(QStringLiteral("  LEFT JOIN TT_USU USU ON USU.FILUSU = VEN.FILUSU AND USU.CODUSU = VEN.CODUSU"));
    c.Add(QStringLiteral(" WHERE VEN.TIPNOT = 'A'"));
    c.Add(QStringLiteral("   AND VEN.FLGNFE = '1'"));
    if (f.Filial) {
        c.Add(QStringLiteral("   AND ORC.CODFIL = :CODFIL"));
        c.Parametro(QStringLiteral("CODFIL"), f.CodFil.trimmed());
    }
    if (f.Parceiro) {
        // The code is compared as text, so it is brought to six characters with blanks on the
        // left: "42" is bound as four blanks followed by 42.
        const QString codigo = PreencheEsquerda(f.CodPar.trimmed(), QLatin1Char(' '), 6);
        if (Cheio(f.FilPar)) {
            c.Add(QStringLiteral("   AND CLI.FILCLI = :FILCLI AND CLI.CODCLI = :CODCLI"));
            c.Parametro(QStringLiteral("FILCLI"), f.FilPar.trimmed());
        } else {
            // Without a branch the code alone decides, so customers of different branches with the
            // same code all come in.
            c.Add(QStringLiteral("   AND CLI.CODCLI = :CODCLI"));
        }
        c.Parametro(QStringLiteral("CODCLI"), codigo);
    }
    // whole days: from the first one's start to the last one's end
    if (f.Periodo) {
        // The end is exclusive: with 10 March in both dates the range runs from 10 March 00:00 up
        // to, but not including, 11 March 00:00, so a DAV of 23:59 is kept.
        c.Add(QStringLiteral("   AND ORC.PED_EM >= :PERINI AND ORC.PED_EM < :PERFIM"));
        c.Parametro(QStringLiteral("PERINI"), QDateTime(f.De, QTime(0, 0)));
        c.Parametro(QStringLiteral("PERFIM"), QDateTime(f.Ate.addDays(1), QTime(0, 0)));
    }
    if (f.Origem) {
        c.Add(QStringLiteral("   AND ORC.ORIVEN = :ORIVEN"));
        c.Parametro(QStringLiteral("ORIVEN"), f.CodOri.trimmed().toInt());
    }
    if (f.Natureza) {
        c.Add(QStringLiteral("   AND VEN.CODNAT = :CODNAT"));
        c.Parametro(QStringLiteral("CODNAT"), f.CodNat.trimmed().toInt());
    }
    // The second test protects the dereferences below when the group is ticked with nothing
    // chosen; no condition is added then.
    if (f.Status && f.RdsEnv) {
        if (f.RdsEnv->isEmpty()) {
            // NULL needs its own test, as a comparison with = does not match it.
            c.Add(QStringLiteral("   AND (ORC.RDSENV IS NULL OR ORC.RDSENV = '')"));
        } else {
            c.Add(QStringLiteral("   AND ORC.RDSENV = :RDSENV"));
            c.Parametro(QStringLiteral("RDSENV"), *f.RdsEnv);
        }
    }
    // newest first, then the DAV and its document, so that the rows keep one order
    c.Add(QStringLiteral(" ORDER BY ORC.PED_EM DESC, ORC.CODFIL, ORC.TIPPED, ORC.NUMPED, VEN.NUMNOT"));
    return c;
}

// An unknown code is shown as it stands, trimmed, so a new status stays visible instead of passing
// for one of the known ones.
QString TextoSituacaoRDS(const QString& RdsEnv) {
    const QString s = RdsEnv.trimmed();
    if (s == QLatin1String("E")) return QStringLiteral("Enviado");
    if (s == QLatin1String("T")) return QStringLiteral("Finalizado");
    if (s == QLatin1String("TC")) return QStringLiteral("Finalizado Canc.");
    return s.isEmpty() ? QStringLiteral("Não Enviado") : s;
}

TdmRDInt::TdmRDInt(TCustomConnection* Db) : db_(Db) {
    qr_integracao.Name = QStringLiteral("qr_integracao");
    qr_Parceiro.Name = QStringLiteral("qr_Parceiro");
    // Posted rows stay in memory until ApplyUpdates runs in Grava; the update object supplies the
    // statement for them.
    qr_integracao.CachedUpdates = true;
    qr_integracao.SetUpdateObject(&up_integracao);
    // keyed by the whole DAV key: another document of the same branch and number stays as it is
    up_integracao.ModifySQL.Assign(
        QStringList{QStringLiteral("UPDATE TT_ORC SET RDSENV = :RDSENV, RDSINT = :RDSINT, RDSDTI = :RDSDTI"),
                    QStringLiteral(" WHERE CODFIL = :CODFIL AND NUMPED = :NUMPED AND TIPPED = :TIPPED")});
    // A lone SQL comment stands in for the insert and delete commands, since this list only
    // updates DAVs that exist.
    up_integracao.InsertSQL.SetText(QStringLiteral("--"));
    up_integracao.DeleteSQL.SetText(QStringLiteral("--"));
    qr_Parceiro.SQL.Assign(
        QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM, NUMDOC, FILCLI, CODCLI FROM TV_PAR"),
                    QStringLiteral(" WHERE FILPAR = :FILPAR AND CODPAR = :CODPAR")});
    qr_integracao.AfterPost = [this](TDataSet*) { IgualaLinhasDoDAV(); };
}

TdmRDInt::~TdmRDInt() {
    // The hook holds this object's address, so it is taken off before the members are destroyed.
    // The global pointer is cleared only when it points to this very object.
    qr_integracao.AfterPost = nullptr;
    if (dmRDInt == this) dmRDInt = nullptr;
}

TCustomConnection* TdmRDInt::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

// Closes the list in use before anything else, so a caller that wants to keep unsaved changes asks
// Alterado first.
bool TdmRDInt::Pesquisa(const TFiltrosRDInt& Filtros) {
    Fecha();
    qr_integracao.SetConnection(Conexao());
    ComandoRDInt(Filtros).AplicaEm(qr_integracao);
    qr_integracao.Open();
    if (qr_integracao.IsEmpty()) {
        qr_integracao.Close();
        return false;
    }
    // Everything is locked and then two columns are opened again. RDSENV and RDSDTI stay locked
    // for the user; ComSituacaoEditavel opens them for the program.
    for (int i = 0; i < qr_integracao.FieldCount(); ++i)
        qr_integracao.Fields(i)->ReadOnly = true;
    for (const char* c : {"VIRTUAL", "RDSINT"})
        qr_integracao.FieldByName(QLatin1String(c))->ReadOnly = false;
    for (const char* c : {"VLRPAR", "VLRTOT", "VLRDES"})
        FormataCampoNumerico(qr_integracao.FieldByName(QLatin1String(c)), 15, 2, true);
    qr_integracao.FieldByName(QStringLiteral("PED_EM"))->DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    qr_integracao.FieldByName(QStringLiteral("RDSDTI"))->DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    // Changes the shown text only: the field still holds the code, which is what Grava compares
    // with "E".
    qr_integracao.FieldByName(QStringLiteral("RDSENV"))->OnGetText = [](TField* f, QString& t, bool) {
        t = TextoSituacaoRDS(f->AsString());
    };
    qr_integracao.First();
    return true;
}

void TdmRDInt::Fecha() {
    qr_integracao.Close();
}

void TdmRDInt::AbreParceiro(const QString& FilPar, const QString& CodPar) {
    qr_Parceiro.Close();
    qr_Parceiro.SetConnection(Conexao());
    qr_Parceiro.ParamByName(QStringLiteral("FILPAR"))->SetAsString(FilPar);
    qr_Parceiro.ParamByName(QStringLiteral("CODPAR"))->SetAsString(CodPar);
    qr_Parceiro.Open();
}

void TdmRDInt::Marca(TMarcacao Modo) {
    MarcaLinhas(qr_integracao, QStringLiteral("VIRTUAL"), Modo);
}

// Counts rows, not DAVs: a ticked DAV with two invoices counts as 2. CheckBrowseMode first posts
// an edit in progress, so a tick just made is included, and reading by index leaves the current
// row where it is.
int TdmRDInt::Integrados() {
    TDataSet& l = qr_integracao;
    if (!l.Active()) return 0;
    l.CheckBrowseMode();
    int n = 0;
    for (int i = 0; i < l.RecordCount(); ++i)
        if (l.ValueAt(i, l.FieldByName(QStringLiteral("RDSINT"))).toString() == QLatin1String("T")) ++n;
    return n;
}

// Both ways out lock the two fields again, and an exception still reaches the caller. The list
// must be open, which Agenda and Grava check beforehand.
void TdmRDInt::ComSituacaoEditavel(const std::function<void()>& Acao) {
    TField* env = qr_integracao.FieldByName(QStringLiteral("RDSENV"));
    TField* dti = qr_integracao.FieldByName(QStringLiteral("RDSDTI"));
    env->ReadOnly = dti->ReadOnly = false;
    try {
        Acao();
    } catch (...) {
        env->ReadOnly = dti->ReadOnly = true;
        throw;
    }
    env->ReadOnly = dti->ReadOnly = true;
}

int TdmRDInt::Agenda(const QDateTime& Quando) {
    if (!qr_integracao.Active()) return 0;
    int n = 0;
    ComSituacaoEditavel([&] {
        PercorreLinhas(qr_integracao, Integrar, [&](TDataSet& l) {
            l.FieldByName(QStringLiteral("RDSENV"))->SetAsString(QStringLiteral("E"));
            l.FieldByName(QStringLiteral("RDSDTI"))->SetAsDateTime(Quando);
            ++n;
        });
    });
    return n;
}

void TdmRDInt::Grava() {
    TDataSet& l = qr_integracao;
    if (!l.Active()) return;
    l.CheckBrowseMode();
    ComSituacaoEditavel([&] {
        PercorreLinhas(
            l,
            [](TDataSet& d) {
                // Rows already at "E", such as those Agenda has set, need no second edit. RDSDTI
                // is not touched here, so a row ticked without Agenda keeps the time it had.
                return Integrar(d) &&
                       d.FieldByName(QStringLiteral("RDSENV"))->AsString() != QLatin1String("E");
            },
            [](TDataSet& d) { d.FieldByName(QStringLiteral("RDSENV"))->SetAsString(QStringLiteral("E")); });
    });
    l.First();
    // Covers every pending change, including a tick taken off, whose row the loop above passes
    // over.
    if (l.UpdatesPending()) ApplyUpdates(Conexao(), {&l});
}

// A row still being edited counts as changed even before it is posted.
bool TdmRDInt::Alterado() const {
    return qr_integracao.Active() &&
           (qr_integracao.State() != TDataSetState::dsBrowse || qr_integracao.UpdatesPending());
}

// Rows of one DAV that differed would each send their own UPDATE to the same record, and the last
// would win. Writing to the sibling rows can fire this same hook, so igualando_ stops the nested
// call; it is reset on an error too, or later posts would no longer be evened out.
void TdmRDInt::IgualaLinhasDoDAV() {
    if (igualando_) return;
    igualando_ = true;
    try {
        IgualaLinhasDaChave(qr_integracao,
                            {QStringLiteral("CODFIL"), QStringLiteral("TIPPED"), QStringLiteral("NUMPED")},
                            {QStringLiteral("RDSINT"), QStringLiteral("RDSENV"), QStringLiteral("RDSDTI")});
    } catch (...) {
        igualando_ = false;
        throw;
    }
    igualando_ = false;
}
