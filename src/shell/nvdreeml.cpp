/*
 * Gathers the e-mail addresses of a business partner, keeps the recipients being edited in an
 * in-memory table, and writes messages and attachments to TT_MAI and TT_ANX. Abre comes first: it
 * loads the partner's addresses and opens the recipient table that the recipient methods work on.
 * The other methods fetch their connection through Conexao as they run, so they do not depend on
 * Abre. ProximaSequencia supplies a number in the width used for messages, and the caller passes
 * it on to the inserts.
 */
#include "shell/nvdreeml.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUSQLAD.h"
#include "platform/SysUtils.h"

TdmRelacaoEmails* dmRelacaoEmails = nullptr;

namespace {
const QString kEmail = QStringLiteral("E_MAIL");

// The query is closed before its connection changes. The SQL is set only while it is empty, so
// each query must always be given the same text: other lines in a later call would be ignored.
void Prepara(TQuery& q, TCustomConnection* db, std::initializer_list<QString> linhas) {
    q.Close();
    q.SetConnection(db);
    if (q.SQL.Count() == 0) q.SQL.Assign(QStringList(linhas));
}
} // namespace

TdmRelacaoEmails::TdmRelacaoEmails(TCustomConnection* db) : db_(db) {
    qr_Emails.Name = QStringLiteral("qr_Emails");
    qr_EmailCli.Name = QStringLiteral("qr_EmailCli");
    qr_RelEmail.Name = QStringLiteral("qr_RelEmail");
    qrUsuario.Name = QStringLiteral("qrUsuario");
    qr_cfg.Name = QStringLiteral("qr_cfg");
    qrDin_SeqMail.Name = QStringLiteral("qrDin_SeqMail");
    qrGravaEmail.Name = QStringLiteral("qrGravaEmail");
    qrAnexos.Name = QStringLiteral("qrAnexos");

    qr_RelEmail.AddField(kEmail, TFieldType::ftString, 254);
    qr_RelEmail.FieldByName(kEmail)->DisplayLabel = QStringLiteral("E-mail");
    // a recipient left blank is dropped instead of posted
    qr_RelEmail.BeforePost = [](TDataSet* ds) {
        if (ds->FieldByName(kEmail)->AsString().trimmed().isEmpty()) {
            // Cancel comes first because Abort raises EAbort, which ends the Post under way;
            // PostaDestinatario catches it.
            ds->Cancel();
            Abort();
        }
    };
}

TdmRelacaoEmails::~TdmRelacaoEmails() {
    // Checked so that destroying a second instance does not clear the pointer to the shared one.
    if (dmRelacaoEmails == this) dmRelacaoEmails = nullptr;
}

// Resolved at each call, so an instance built with a null connection can be created before the
// database exists. It never returns null: with no database at all it throws.
TCustomConnection* TdmRelacaoEmails::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

void TdmRelacaoEmails::Abre(const QString& FILCLI, const QString& CODCLI) {
    TCustomConnection* db = Conexao();
    // UNION ALL keeps duplicates, so an address stored both for the client and for a contact comes
    // out twice.
    Prepara(qr_Emails, db,
            {QStringLiteral("SELECT E_MCON AS E_MAIL FROM TT_CLI"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MCON IS NOT NULL"),
             QStringLiteral("UNION ALL"), QStringLiteral("SELECT E_MAIL FROM TT_CON"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MAIL IS NOT NULL"),
             QStringLiteral("UNION ALL"), QStringLiteral("SELECT E_MAIL FROM TT_SPC"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MAIL IS NOT NULL")});
    // The same three sources in a fixed order: the client's own address has 0, a contact its
    // NUMCON and a TT_SPC address 999. Contact 3 thus comes after the client's address and before
    // those of TT_SPC.
    Prepara(qr_EmailCli, db,
            {QStringLiteral("SELECT E_MAIL FROM ("),
             QStringLiteral("SELECT 0 AS ORDEM, E_MCON AS E_MAIL FROM TT_CLI"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MCON IS NOT NULL"),
             QStringLiteral("UNION ALL"), QStringLiteral("SELECT NUMCON AS ORDEM, E_MAIL FROM TT_CON"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MAIL IS NOT NULL"),
             QStringLiteral("UNION ALL"), QStringLiteral("SELECT 999 AS ORDEM, E_MAIL FROM TT_SPC"),
             QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND E_MAIL IS NOT NULL"),
             QStringLiteral(") EMAILS ORDER BY ORDEM")});
    for (TQuery* q : {&qr_Emails, &qr_EmailCli}) {
        q->ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
        q->ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
        q->Open();
    }
    qr_RelEmail.Close();
    qr_RelEmail.Open();
}

// The two insert queries are left out because they run through ExecSQL and open no result. The
// single-value queries close themselves after reading; closing them here matters when an exception
// cut that short.
void TdmRelacaoEmails::Fecha() {
    for (TDataSet* ds : std::initializer_list<TDataSet*>{&qr_Emails, &qr_EmailCli, &qr_RelEmail, &qrUsuario,
                                                         &qr_cfg, &qrDin_SeqMail})
        ds->Close();
}

// A row still being typed is posted first, so that it is kept and the new one starts cleanly. A
// blank address adds nothing, because BeforePost cancels the row.
void TdmRelacaoEmails::IncluiDestinatario(const QString& email) {
    PostaDestinatario();
    qr_RelEmail.Append();
    qr_RelEmail.FieldByName(kEmail)->SetAsString(email);
    PostaDestinatario();
}

// Does nothing unless a row is being edited or inserted. Only the silent EAbort is swallowed; a
// real database error still reaches the caller.
void TdmRelacaoEmails::PostaDestinatario() {
    const TDataSetState s = qr_RelEmail.State();
    if (s != TDataSetState::dsEdit && s != TDataSetState::dsInsert) return;
    try {
        qr_RelEmail.Post();
    } catch (const EAbort&) {
        // the blank row was cancelled
    }
}

QStringList TdmRelacaoEmails::Destinatarios() const {
    QStringList r;
    // Walking the rows moves the cursor, which a const method may not do, hence the cast. The
    // cursor is left at the end, which a grid bound to the table would show.
    TVirtualTable& t = const_cast<TVirtualTable&>(qr_RelEmail);
    if (!t.Active()) return r;
    t.First();
    while (!t.Eof()) {
        r << t.FieldByName(kEmail)->AsString().trimmed();
        t.Next();
    }
    return r;
}

// Reads qr_Emails, so the list is empty before Abre or after Fecha. Addresses come as stored,
// untrimmed and with duplicates.
QStringList TdmRelacaoEmails::EnderecosParceiro() {
    QStringList r;
    if (!qr_Emails.Active()) return r;
    qr_Emails.First();
    while (!qr_Emails.Eof()) {
        r << qr_Emails.FieldByName(kEmail)->AsString();
        qr_Emails.Next();
    }
    return r;
}

QString TdmRelacaoEmails::EmailUsuario(const QString& FILUSU, const QString& CODUSU) {
    Prepara(qrUsuario, Conexao(),
            {QStringLiteral("SELECT E_MAIL FROM TT_USU WHERE FILUSU = :FILUSU AND CODUSU = :CODUSU")});
    qrUsuario.ParamByName(QStringLiteral("FILUSU"))->SetAsString(FILUSU);
    qrUsuario.ParamByName(QStringLiteral("CODUSU"))->SetAsString(CODUSU);
    qrUsuario.Open();
    // An unknown user and a user without an address both give an empty string, so callers need
    // only one test.
    const QString r = qrUsuario.IsEmpty() ? QString() : qrUsuario.FieldByName(kEmail)->AsString().trimmed();
    qrUsuario.Close();
    return r;
}

QString TdmRelacaoEmails::CaminhoArquivos() {
    Prepara(qr_cfg, Conexao(), {QStringLiteral("SELECT PATH_ARQUIVOS FROM TT_CFG")});
    qr_cfg.Open();
    // Only the first row of TT_CFG is read; an empty table gives an empty path.
    const QString r =
        qr_cfg.IsEmpty() ? QString() : qr_cfg.FieldByName(QStringLiteral("PATH_ARQUIVOS"))->AsString();
    qr_cfg.Close();
    return r.trimmed();
}

QString TdmRelacaoEmails::ProximaSequencia() {
    qrDin_SeqMail.Close();
    qrDin_SeqMail.SetConnection(Conexao());
    // Assigned anew at each call, unlike the queries that go through Prepara, because the text
    // comes from a function.
    qrDin_SeqMail.SQL.Assign(QStringList{MontaSQLProximaSequencia(QStringLiteral("sqmai"))});
    qrDin_SeqMail.Open();
    const QString v = qrDin_SeqMail.Fields(0)->AsString().trimmed();
    qrDin_SeqMail.Close();
    if (v.isEmpty()) throw Exception(QStringLiteral("Não foi possível obter o número do e-mail."));
    // Padded with blanks on the left to ten characters: "1234" becomes six blanks and "1234". A
    // longer number is not cut.
    return v.rightJustified(10, QLatin1Char(' '));
}

// Writes one message row; a failure reaches the caller as an exception. No transaction is started
// or committed here, so keeping a message and its attachments together is up to the caller.
void TdmRelacaoEmails::GravaMensagem(const TMensagemFila& m) {
    qrGravaEmail.Close();
    qrGravaEmail.SetConnection(Conexao());
    {
        TSqlAdd sql(&qrGravaEmail);
        sql.Add(QStringLiteral(" INSERT INTO TT_MAI"));
        sql.Add(QStringLiteral("  (DATSOL, EXCLUI, MAI_TO, MAI_CB, MAI_FR, ASSUNT, TEXTOS, "));
        sql.Add(QStringLiteral("   CODFIL, SEQUEN, FILCLI, CODCLI, FILUSU, CODUSU, TIPMSG) "));
        sql.Add(QStringLiteral("VALUES"));
        sql.Add(QStringLiteral("  (:DATSOL, :EXCLUI, :MAI_TO, :MAI_CB, :MAI_FR, :ASSUNT, :TEXTOS, "));
        sql.Add(QStringLiteral("   :CODFIL, :SEQUEN, :FILCLI, :CODCLI, :FILUSU, :CODUSU, :TIPMSG) "));
        // The statement has to be in the query before the lines below can look up its parameters
        // by name.
        sql.Apply();
    }
    const auto p = [this](const char* nome) { return qrGravaEmail.ParamByName(QString::fromLatin1(nome)); };
    p("DATSOL")->SetAsDateTime(m.DATSOL);
    p("EXCLUI")->SetAsString(QStringLiteral("F"));
    p("MAI_TO")->SetAsString(m.MAI_TO);
    p("MAI_CB")->SetAsString(m.MAI_FR);
    p("MAI_FR")->SetAsString(m.MAI_FR);
    p("ASSUNT")->SetAsString(m.ASSUNT);
    AtribuiMemo(p("TEXTOS"), m.TEXTOS);
    p("CODFIL")->SetAsString(m.CODFIL);
    p("SEQUEN")->SetAsString(m.SEQUEN);
    p("FILCLI")->SetAsString(m.FILCLI);
    p("CODCLI")->SetAsString(m.CODCLI);
    p("FILUSU")->SetAsString(m.FILUSU);
    p("CODUSU")->SetAsString(m.CODUSU);
    p("TIPMSG")->SetAsString(QStringLiteral("T"));
    qrGravaEmail.ExecSQL();
}

// Writes one attachment row per call. ANEXO is stored as the text given, no file is opened here,
// and SEQMAI is not padded, so it must already have the form the table expects.
void TdmRelacaoEmails::GravaAnexo(const QString& CODFIL, const QString& SEQMAI, const QString& NOMANX,
                                  const QString& ANEXO) {
    qrAnexos.Close();
    qrAnexos.SetConnection(Conexao());
    qrAnexos.SQL.Assign(QStringList{QStringLiteral("insert into TT_ANX (CODFIL, NOMANX, ANEXO, SEQMAI)"),
                                    QStringLiteral("values (:CODFIL, :NOMANX, :ANEXO, :SEQMAI)")});
    qrAnexos.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    qrAnexos.ParamByName(QStringLiteral("NOMANX"))->SetAsString(NOMANX);
    qrAnexos.ParamByName(QStringLiteral("ANEXO"))->SetAsString(ANEXO);
    qrAnexos.ParamByName(QStringLiteral("SEQMAI"))->SetAsString(SEQMAI);
    qrAnexos.ExecSQL();
}
