/*
 * Checks a new system password, tells whether the current one has expired and stores the new one.
 * The three public functions do not call one another: GravaNovaSenha does not repeat the rules, so
 * ValidaNovaSenha has to run before it and leave Mensagem empty. The expiry date links the other
 * two, as GravaNovaSenha writes VALSEN from TT_CFG.EXPIRAR_SENHA and SenhaExpirada compares it
 * with the database clock.
 */
#include "foundation/NVUFNGERSenha.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUSQLAD.h"
#include "platform/Query.h"

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

bool ehDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool ehMinuscula(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}
bool ehMaiuscula(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The ranges are plain ASCII, so "ç" and "é" are refused. This also keeps % and _ out of the LIKE
// pattern of senhaEmDadosDoCliente, where they would act as wildcards, so ValidaNovaSenha must
// keep this test ahead of that query.
bool somenteAlfanumericos(const QString& s) {
    for (QChar c : s)
        if (!ehDigito(c) && !ehMinuscula(c) && !ehMaiuscula(c)) return false;
    return true;
}

// Three digits, or three letters of one case, counting up or down by one.
bool temSequencia(const QString& s) {
    // Slides a window of three over the text and compares character codes: "123", "cba" and "XYZ"
    // match, "aBc" mixes cases and does not. There is no wrap from 9 to 0, so "789" matches and
    // "890" does not.
    for (int i = 0; i + 2 < s.size(); ++i) {
        QChar a = s[i], b = s[i + 1], c = s[i + 2];
        bool mesmoTipo = (ehDigito(a) && ehDigito(b) && ehDigito(c)) ||
                         (ehMinuscula(a) && ehMinuscula(b) && ehMinuscula(c)) ||
                         (ehMaiuscula(a) && ehMaiuscula(b) && ehMaiuscula(c));
        if (!mesmoTipo) continue;
        int x = a.unicode(), y = b.unicode(), z = c.unicode();
        if ((y == x + 1 && z == x + 2) || (y == x - 1 && z == x - 2)) return true;
    }
    return false;
}

bool temRepeticao(const QString& s) {
    // Letters count as well as digits: "aaa" is caught like "111", while "1121" passes.
    for (int i = 0; i + 2 < s.size(); ++i)
        if (s[i] == s[i + 1] && s[i] == s[i + 2]) return true;
    return false;
}

// Whether a text of the user's own partner record or of its contacts contains the password.
bool senhaEmDadosDoCliente(const QString& usuario, const QString& senha) {
    static const char* const colunas[] = {
        "TO_CHAR(CON.DATNAS,'ddmm')", "TO_CHAR(CON.CONTAT)",        "TO_CHAR(CON.TELCON)",
        "TO_CHAR(CON.CELCON)",        "TO_CHAR(CON.NUMFAX)",        "TO_CHAR(CON.NOMTRA)",
        "TO_CHAR(CLI.ID_DAT,'ddmm')", "TO_CHAR(CLI.ATU_EM,'ddmm')", "TO_CHAR(CLI.DATOPE,'ddmm')",
        "TO_CHAR(CLI.DATNAS,'ddmm')", "TO_CHAR(CLI.ULTCOM,'ddmm')", "TO_CHAR(CLI.NASCON,'ddmm')",
        "TO_CHAR(CLI.NUMDOC)",        "TO_CHAR(CLI.NOMCLI)",        "TO_CHAR(CLI.ULTNOM)",
        "TO_CHAR(CLI.INSEST)",        "TO_CHAR(USU.NOMUSU)",        "TO_CHAR(USU.APEUSU)",
        "TO_CHAR(USU.FILCLI)",        "TO_CHAR(USU.CODCLI)"};
    QStringList condicoes;
    for (const char* c : colunas)
        condicoes << QString::fromLatin1(c) + QStringLiteral(" LIKE :PADRAO");

    auto q = CriaConsulta(Session().FirstDatabase(), {});
    TSqlAdd sql(q.get());
    sql.Add(QStringLiteral("SELECT 'TRUE' as EXISTE"));
    // Left joins keep the user's row when there is no partner record or contact. The missing
    // columns are null and match nothing, so the USU columns are still searched.
    sql.Add(QStringLiteral("  FROM TT_USU USU LEFT JOIN TT_CLI CLI ON USU.FILCLI = CLI.FILCLI"));
    sql.Add(QStringLiteral("AND USU.CODCLI = CLI.CODCLI"));
    sql.Add(QStringLiteral("LEFT JOIN TT_CON CON on CON.FILCLI = CLI.FILCLI"));
    sql.Add(QStringLiteral("AND CON.CODCLI = CLI.CODCLI"));
    sql.Add(QStringLiteral(" WHERE USU.APEUSU = :APEUSU"));
    // The parentheses hold the OR list together. Without them AND would bind to the first
    // condition alone, and a match in another user's data would refuse the password.
    sql.Add(QStringLiteral("AND (") + condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
    q->ParamByName(QStringLiteral("APEUSU"))->SetAsString(usuario);
    q->ParamByName(QStringLiteral("PADRAO"))->SetAsString(QStringLiteral("%") + senha + QStringLiteral("%"));
    q->Open();
    bool existe =
        !q->IsEmpty() && q->FieldByName(QStringLiteral("EXISTE"))->AsString() == QLatin1String("TRUE");
    q->Close();
    return existe;
}

} // namespace

void ValidaNovaSenha(const QString& Usuario, const QString& NovaSenha, const QString& Confirmacao,
                     QString& Mensagem) {
    Mensagem.clear();
    // The chain stops at the first broken rule, so a text has passed the length and character
    // tests before the database is asked. An empty Usuario skips the login rule, because contains
    // finds an empty text in every string; for MARIA, "Maria2024" is refused.
    if (NovaSenha.isEmpty() || Confirmacao.isEmpty())
        Mensagem = QStringLiteral("A Senha é obrigatória!");
    else if (NovaSenha.size() < 6)
        Mensagem = QStringLiteral("A Senha deve ter no mínimo 6 caracteres!");
    else if (!somenteAlfanumericos(NovaSenha))
        Mensagem = QStringLiteral("A Senha pode apenas conter caracteres numéricos e alfanuméricos!");
    else if (NovaSenha != Confirmacao)
        Mensagem = QStringLiteral("A senha não confere com sua confirmação!");
    else if (!Usuario.isEmpty() && NovaSenha.toUpper().contains(Usuario.toUpper()))
        Mensagem = QStringLiteral("A senha não pode conter o apelido do usuário!");
    else if (senhaEmDadosDoCliente(Usuario, NovaSenha))
        Mensagem = QStringLiteral("A senha não pode conter nomes relacionados ao cliente!");
    else if (temSequencia(NovaSenha))
        Mensagem = QStringLiteral("A senha não pode ser uma sequência de caracteres!");
    else if (temRepeticao(NovaSenha))
        Mensagem = QStringLiteral("A senha não pode ter uma sequência de números iguais!");
}

bool SenhaExpirada(const QString& Usuario) {
    auto q = CriaConsulta(Session().FirstDatabase(), {});
    q->SQL.SetText(QStringLiteral("SELECT EXPIRAR_SENHA FROM TT_CFG"));
    q->Open();
    int dias = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("EXPIRAR_SENHA"))->AsInteger();
    q->Close();
    // Below 1 expiry is switched off, and the user's date is not read.
    if (dias < 1) return false;

    q->SQL.SetText(QStringLiteral("SELECT VALSEN FROM TT_USU WHERE APEUSU = :APEUSU"));
    q->ParamByName(QStringLiteral("APEUSU"))->SetAsString(Usuario);
    q->Open();
    // a password without a date (or a name without a row) counts as expired
    QDateTime validade = q->IsEmpty() ? QDateTime() : q->FieldByName(QStringLiteral("VALSEN"))->AsDateTime();
    q->Close();
    if (!validade.isValid()) return true;

    q->SQL.SetText(QStringLiteral("SELECT Agora() AS DATA_HOJE FROM DUAL"));
    q->Open();
    QDateTime hoje = q->FieldByName(QStringLiteral("DATA_HOJE"))->AsDateTime();
    q->Close();
    // The moment of VALSEN itself already counts: with 31/03 at midnight the password is expired
    // from the start of that day, not from its end.
    return hoje >= validade;
}

void GravaNovaSenha(const QString& Usuario, const QString& NovaSenha, QString& Erro) {
    Erro.clear();
    try {
        auto q = CriaConsulta(Session().FirstDatabase(), {});
        TTransactionGuard transacao(q->Connection());

        TSqlAdd sql(q.get());
        // The database adds the days to its own date, the same clock SenhaExpirada asks: 30 days
        // from 01/03 give 31/03.
        sql.Add(QStringLiteral(
            "SELECT TO_CHAR(ADD_DAY(AGORA(), COALESCE(EXPIRAR_SENHA,0)),'DD/MM/YYYY') AS NOVADATA,"));
        sql.Add(QStringLiteral("       EXPIRAR_SENHA"));
        sql.Add(QStringLiteral("  FROM TT_CFG"));
        q->Open();
        // without a configuration row passwords do not expire
        const bool semExpiracao = q->IsEmpty() || q->FieldByName(QStringLiteral("EXPIRAR_SENHA"))->IsNull();
        const QString novaData =
            q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("NOVADATA"))->AsString();
        q->Close();

        q->SQL.SetText(QStringLiteral("SELECT CSENHA, VALSEN FROM TT_USU  WHERE APEUSU = :APEUSU"));
        q->ParamByName(QStringLiteral("APEUSU"))->SetAsString(Usuario);
        q->Open();
        // An UPDATE that finds no row raises no error, so without this test an unknown login would
        // look like a success.
        if (q->IsEmpty()) throw Exception(QStringLiteral("Usuário \"%1\" não encontrado.").arg(Usuario));
        const QString senhaAtual = q->FieldByName(QStringLiteral("CSENHA"))->AsString();
        const QDateTime validadeAtual = q->FieldByName(QStringLiteral("VALSEN"))->AsDateTime();
        q->Close();

        // AutenticaUsuario hashes the trimmed password, this line the text as given. Both agree
        // for a password that passed ValidaNovaSenha, which refuses blanks.
        const QString digest = MD5Hexa(NovaSenha);
        QString dataValidade; // day/month/year of the VALSEN to write; empty writes NULL
        // Typing the current password again does not extend it: with an equal digest and a valid
        // date the old date is written back. A user whose CSENHA was empty gets the new date.
        if (!semExpiracao)
            dataValidade = (senhaAtual != digest || !validadeAtual.isValid())
                               ? novaData
                               : validadeAtual.date().toString(QStringLiteral("dd/MM/yyyy"));

        TSqlAdd upd(q.get());
        upd.Add(QStringLiteral("UPDATE TT_USU "));
        // AutenticaUsuario turns to these two columns when CSENHA is empty; once CSENHA is filled
        // it decides alone.
        upd.Add(QStringLiteral("   SET SENHA1 = '',"));
        upd.Add(QStringLiteral("       SENHA2 = '',"));
        upd.Add(QStringLiteral("       CSENHA = :CSENHA,"));
        upd.Add(dataValidade.isEmpty() ? QStringLiteral("       VALSEN = NULL")
                                       : QStringLiteral("       VALSEN = TO_DATE(:VALSEN, 'DD/MM/YYYY')"));
        upd.Add(QStringLiteral(" WHERE APEUSU = :APEUSU"));
        q->ParamByName(QStringLiteral("CSENHA"))->SetAsSecret(digest);
        // Same test as for the statement text: its NULL form has no :VALSEN marker.
        if (!dataValidade.isEmpty()) q->ParamByName(QStringLiteral("VALSEN"))->SetAsString(dataValidade);
        q->ParamByName(QStringLiteral("APEUSU"))->SetAsString(Usuario);
        q->ExecSQL();
        transacao.Commit();
    } catch (const std::exception& e) {
        Erro = QStringLiteral("Não foi possível alterar a senha do sistema!") + kFimLinha +
               QString::fromUtf8(e.what());
    }
}
