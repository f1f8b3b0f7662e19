/*
 * Checks the database for duplicate sessions, an accepted PostgreSQL version, invalid objects or
 * disabled triggers, and current statistics. Helpers supply the SQL or the kind of check for the
 * database in use, and an empty statement means there is nothing to check. True means the check
 * passed, except in VerificaLoginDuplicado, where it means a duplicate or a failed count. Problems
 * are reported in dialogs, and repairs run only when the caller allows them and the user confirms.
 */
#include "foundation/NVUVerificacoesLogin.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// The title follows the message type and stays empty for types not listed. The return value is the
// dialog's answer, which the repair functions compare with mrYes.
int Mostra(const QString& texto, TMsgDlgType tipo, int botoes = mbOK) {
    QString titulo;
    switch (tipo) {
    case TMsgDlgType::mtWarning:
        titulo = QStringLiteral("Aviso");
        break;
    case TMsgDlgType::mtError:
        titulo = QStringLiteral("Erro");
        break;
    case TMsgDlgType::mtInformation:
        titulo = QStringLiteral("Informação");
        break;
    case TMsgDlgType::mtConfirmation:
        titulo = QStringLiteral("Confirmação");
        break;
    default:
        break;
    }
    return Dialogs().MessageDlg(texto, titulo, tipo, botoes);
}

const QString MsgSemVerificacao = QStringLiteral("Não foi possível fazer verificação de rotina na base.\n"
                                                 "Provavelmente por falta de privilégios.\n"
                                                 "Reporte esse problema ao administrador do banco de dados.");

// Oracle: the repair commands of the owner's invalid objects, disabled triggers and disabled or
// unvalidated constraints of the system's tables, in the order they must run.
QStringList ComandosReparoOracle() {
    // The query composes the commands itself. An invalid package and its invalid body both give
    // "ALTER PACKAGE name COMPILE" with order 1, and UNION merges them into one row. Orders 1 to 5
    // compile, 7 enables triggers and 8 enables constraints. In the LIKE pattern the first
    // underscore stands for any character and the escaped one for itself, so TT_COD and TD_FIL
    // match.
    auto q = CriaConsulta(
        Session().FirstDatabase(),
        {
            QStringLiteral("SELECT COMANDO, ORDEM FROM ("),
            QStringLiteral(" SELECT 'ALTER ' || REPLACE(OBJECT_TYPE, ' BODY', '') || ' ' || OBJECT_NAME || ' "
                           "COMPILE' AS COMANDO,"),
            QStringLiteral("        CASE OBJECT_TYPE WHEN 'PACKAGE' THEN 1 WHEN 'PACKAGE BODY' THEN 1 WHEN "
                           "'PROCEDURE' THEN 2"),
            QStringLiteral(
                "                         WHEN 'FUNCTION' THEN 3 WHEN 'VIEW' THEN 4 WHEN 'TRIGGER' "
                "THEN 5 ELSE 6 END AS ORDEM"),
            QStringLiteral("   FROM ALL_OBJECTS"),
            QStringLiteral("  WHERE OWNER = QUALDONO()"),
            QStringLiteral("    AND OBJECT_TYPE IN ('TRIGGER', 'VIEW', 'PACKAGE', 'PACKAGE BODY', "
                           "'FUNCTION', 'PROCEDURE')"),
            QStringLiteral("    AND STATUS <> 'VALID'"),
            QStringLiteral(" UNION"),
            QStringLiteral(" SELECT 'ALTER TRIGGER ' || TRIGGER_NAME || ' ENABLE' AS COMANDO, 7 AS ORDEM"),
            QStringLiteral("   FROM ALL_TRIGGERS"),
            QStringLiteral("  WHERE OWNER = QUALDONO()"),
            QStringLiteral("    AND STATUS <> 'ENABLED'"),
            QStringLiteral(" UNION"),
            QStringLiteral(
                " SELECT 'ALTER TABLE ' || TABLE_NAME || ' ENABLE CONSTRAINT ' || CONSTRAINT_NAME AS "
                "COMANDO, 8 AS ORDEM"),
            QStringLiteral("   FROM USER_CONSTRAINTS"),
            QStringLiteral("  WHERE OWNER = QUALDONO()"),
            QStringLiteral("    AND (STATUS <> 'ENABLED' OR VALIDATED <> 'VALIDATED')"),
            QStringLiteral("    AND TABLE_NAME LIKE 'T_\\_%' ESCAPE '\\'"),
            QStringLiteral("    AND CONSTRAINT_TYPE <> 'O'"),
            QStringLiteral(") LISTA"),
            QStringLiteral("ORDER BY ORDEM, COMANDO"),
        });
    q->Open();
    QStringList comandos;
    for (; !q->Eof(); q->Next())
        comandos << q->FieldByName(QStringLiteral("COMANDO"))->AsString();
    return comandos;
}

// Returns true only when no repair command remains. Reporting without repair, or a refusal by the
// user, returns false with the database untouched.
bool ObjetosInvalidosOracle(bool corrigir) {
    QStringList lista = ComandosReparoOracle();
    if (lista.isEmpty()) return true;
    if (!corrigir) {
        Mostra(QStringLiteral("Há objetos inválidos na base.\nInforme o administrador do banco de dados."),
               TMsgDlgType::mtError);
        return false;
    }
    if (Mostra(
            QStringLiteral("Há objeto(s) inválido(s) no banco.\nDeseja que o sistema tente corrigi-lo(s)?"),
            TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    // a repair may make others possible (a view compiles once its function does)
    for (int rodada = 0; rodada < 3; ++rodada) {
        // Queried afresh each round, so objects already repaired drop out and the loop ends early
        // once nothing is left.
        lista = ComandosReparoOracle();
        if (lista.isEmpty()) break;
        for (const QString& comando : lista) {
            // Each command has its own try, so one that fails does not stop those after it.
            try {
                ExecutaSQL(Session().FirstDatabase(), {comando});
            } catch (const Exception&) {
                // the next round or the administrator takes it
            }
            // Handles pending window events between commands, since compiling many objects can
            // take long. The test covers running without an application object.
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
        }
    }
    // The outcome is taken from the catalogue rather than from the absence of exceptions: Oracle
    // can finish a compile command and still leave the object invalid.
    lista = ComandosReparoOracle();
    if (!lista.isEmpty())
        Mostra(QStringLiteral("Após 3 tentativas, ainda restaram objetos inválidos no banco de dados!\n"
                              "Recomenda-se uma intervenção manual."),
               TMsgDlgType::mtError);
    return lista.isEmpty();
}

// Unlike the Oracle repair, this makes a single pass and stops at the first failure.
bool TriggersDesabilitadasPostgreSQL(bool corrigir) {
    TDatabase* db = Session().FirstDatabase();
    // an 8.x server keeps the trigger flag as a boolean
    const bool antigo = db && db->Connected() && db->ServerVersion().startsWith(QLatin1Char('8'));
    // DISTINCT lists a table once however many of its triggers are disabled, which suits a repair
    // that works on whole tables.
    QStringList sql{
        QStringLiteral("     select distinct cla.relname as table_name,spc.nspname as owner         "),
        QStringLiteral("  from pg_class cla inner join pg_namespace spc on cla.relnamespace=spc.oid "),
        QStringLiteral("                    inner join pg_trigger tri   on cla.oid = tri.tgrelid    "),
        antigo
            ? QStringLiteral(" where not tri.tgenabled                                                    ")
            : QStringLiteral(" where tri.tgenabled='D'                                                  "),
        // the system's tables live in the owner's schema or in the schema the program works in
        QStringLiteral("   and spc.nspname in (qualdono(), current_schema())                        "),
    };
    // Leaves out constraint triggers. The column tgisconstraint belongs to the old catalogue, and
    // current servers would reject a query naming it.
    if (antigo)
        sql << QStringLiteral("   AND NOT tri.tgisconstraint                                               ");
    // Skips temporary schemas of other sessions and tables on which the user holds none of the
    // listed rights.
    sql << QStringLiteral("   AND NOT pg_is_other_temp_schema(spc.oid)                                 ")
        << QStringLiteral("   AND (pg_has_role(cla.relowner, 'USAGE')         OR                     ")
        << QStringLiteral("        has_table_privilege(cla.oid, 'INSERT')     OR                     ")
        << QStringLiteral("        has_table_privilege(cla.oid, 'UPDATE')     OR                     ")
        << QStringLiteral("        has_table_privilege(cla.oid, 'DELETE')     OR                     ")
        << QStringLiteral("        has_table_privilege(cla.oid, 'REFERENCES') OR                     ")
        << QStringLiteral("        has_table_privilege(cla.oid, 'TRIGGER'))                          ");
    auto q = CriaConsulta(Session().FirstDatabase(), sql);
    q->Open();
    std::vector<std::pair<QString, QString>> tabelas;
    for (; !q->Eof(); q->Next())
        tabelas.emplace_back(q->FieldByName(QStringLiteral("owner"))->AsString(),
                             q->FieldByName(QStringLiteral("table_name"))->AsString());
    // The names are copied out and the query closed before the ALTER TABLE commands run on the
    // same database.
    q->Close();
    if (tabelas.empty()) return true;
    if (!corrigir) {
        Mostra(
            QStringLiteral("Há trigger desabilitadas na base.\nInforme o administrador do banco de dados."),
            TMsgDlgType::mtError);
        return false;
    }
    if (Mostra(
            QStringLiteral("Há triggers desabilitadas no banco.\nDeseja que o sistema tente habilitá-las?"),
            TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    for (const auto& [dono, tabela] : tabelas) {
        try {
            // The catalogue stores names in their exact case, so they are quoted; unquoted,
            // PostgreSQL would fold them to lower case. TRIGGER ALL includes the internal
            // constraint triggers, which requires superuser rights.
            ExecutaSQL(Session().FirstDatabase(),
                       {QStringLiteral("alter table ") + QuotedIdent(dono) + QLatin1Char('.') +
                        QuotedIdent(tabela) + QStringLiteral(" enable trigger all ")});
        } catch (const Exception& e) {
            Mostra(QStringLiteral("Não foi possível habilitar as triggers na base.\n"
                                  "Provavelmente por falta de privilégios (createuser createdb).\n"
                                  "Reporte esse problema ao administrador do banco de dados.\n") +
                       e.Message,
                   TMsgDlgType::mtError);
            // The remaining tables are not attempted after a failure.
            return false;
        }
    }
    return true;
}

} // namespace

// The defaults apply only when the setting is absent. QSettings may return a list or a single
// string, so both are accepted: "9.5, 16" as a string is split at the comma and trimmed to "9.5"
// and "16". Blank entries are dropped.
QStringList VersoesPostgreSQLAceitas() {
    const QVariant valor = QSettings().value(QStringLiteral("PostgreSQL/VersoesAceitas"),
                                             QStringList{QStringLiteral("9.5"), QStringLiteral("9.6"),
                                                         QStringLiteral("15"), QStringLiteral("16")});
    QStringList lista;
    const QStringList brutos = valor.typeId() == QMetaType::QStringList
                                   ? valor.toStringList()
                                   : valor.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& v : brutos)
        if (!v.trimmed().isEmpty()) lista << v.trimmed();
    return lista;
}

bool VerificaLoginDuplicado(const QString& Usuario) {
    const QString sql = MontaSQLSessoesDoUsuario(Usuario, ExecutableName());
    if (sql.isEmpty()) return false;
    try {
        auto q = CriaConsulta(Session().FirstDatabase(), {sql});
        // With parameter checking on, a colon inside a literal, such as one in a user name, could
        // be taken for a parameter.
        q->ParamCheck = false; // literals only
        q->Open();
        // A missing row is treated as a failed count and goes to the handler below.
        if (q->Eof()) throw EDatabaseError(QStringLiteral("sem resultado"));
        // A count of 1 is accepted; 2 or more is reported as a duplicate.
        if (q->FieldByName(QStringLiteral("ACESSOS"))->AsInteger() > 1) {
            Mostra(Usuario +
                       QStringLiteral(", você já está logado com esse módulo em outro terminal! Verifique."),
                   TMsgDlgType::mtWarning);
            return true;
        }
        return false;
    } catch (const Exception&) {
        Mostra(QStringLiteral("Erro na contagem de acessos!"), TMsgDlgType::mtError);
        // A count that cannot be made gives the same answer as a duplicate, so callers cannot
        // distinguish the two from the result.
        return true;
    }
}

bool VerificaVersaoPostgreSQL() {
    const QStringList sql = MontaSQLVersaoServidor();
    if (sql.isEmpty()) return true;
    QString versao;
    try {
        auto q = AbreConsulta(Session().FirstDatabase(), sql);
        versao = q->FieldByName(QStringLiteral("versao"))->AsString();
    } catch (const Exception&) {
        Mostra(QStringLiteral("Erro ao verificar versão do PostgreSQL."), TMsgDlgType::mtError);
        // An empty version fails the test below, so a failed query shows this error, then the
        // incompatibility message, and returns false.
        versao.clear();
    }
    // the query reads three characters from "10" on ("15."): the accepted list names the major version
    const QStringList aceitas = VersoesPostgreSQLAceitas();
    // "9.6" must be in the list as it stands, while "15." also matches the entry "15" once its dot
    // is removed. With the default list "14." fails both ways.
    if (!versao.isEmpty() && (aceitas.contains(versao) ||
                              (versao.endsWith(QLatin1Char('.')) && aceitas.contains(versao.chopped(1)))))
        return true;
    Mostra(QStringLiteral("Versão do PostgreSQL incompatível: ") + versao +
               QStringLiteral("\r\nVersão esperada: (9.5 ou 16.x)."),
           TMsgDlgType::mtError);
    return false;
}

// The database decides which check runs, and a kind with no check passes. Errors raised while
// reading the catalogue arrive here and count as failure, whereas those of single repair commands
// are handled inside the two functions.
bool VerificaObjetosInvalidos(bool Corrigir) {
    try {
        switch (VerificacaoObjetos()) {
        case TVerificacaoObjetos::ObjetosInvalidos:
            return ObjetosInvalidosOracle(Corrigir);
        case TVerificacaoObjetos::TriggersDesabilitadas:
            return TriggersDesabilitadasPostgreSQL(Corrigir);
        case TVerificacaoObjetos::Nenhuma:
            break;
        }
        return true;
    } catch (const Exception&) {
        Mostra(MsgSemVerificacao, TMsgDlgType::mtError);
        return false;
    }
}

bool VerificaEstatisticas(bool Avisar) {
    const QString sql = MontaSQLEstatisticas();
    if (sql.isEmpty()) return true;
    // Returns false whether or not the message is shown, so with Avisar off the caller gets the
    // same verdict silently.
    auto avisa = [&](const QString& texto) {
        if (Avisar) Mostra(texto, TMsgDlgType::mtInformation);
        return false;
    };
    try {
        auto q = AbreConsulta(Session().FirstDatabase(), {sql});
        // The first condition that holds decides the message: no statistics at all, then an
        // inconsistent date, then outdated ones. Later flags are not read once one has matched.
        if (q->FieldByName(QStringLiteral("VAZIO"))->AsString() == QLatin1String("T"))
            return avisa(QStringLiteral("Não está sendo feita a coleta estatística do banco de dados!\n"
                                        "Isso poderá comprometer a performance do sistema."));
        if (q->FieldByName(QStringLiteral("ERRO"))->AsString() == QLatin1String("T"))
            return avisa(QStringLiteral(
                "Há uma inconsistência na data da última coleta estatística do banco de dados!\n"
                "Informe o administrador de banco de dados."));
        if (q->FieldByName(QStringLiteral("ATUALIZADO"))->AsString() == QLatin1String("F"))
            return avisa(
                QStringLiteral("A coleta estatística do banco de dados não está sendo feita há mais de duas "
                               "semanas!\nIsso poderá comprometer a performance do sistema."));
        return true;
    } catch (const Exception&) {
        // Being unable to read the statistics also returns false, with a message of its own when
        // Avisar is set.
        return avisa(
            QStringLiteral("Não foi possível verificar se as estatísticas do banco de dados estão sendo "
                           "coletadas. Provavelmente faltam privilégios. Informe o administrador de banco de "
                           "dados"));
    }
}
