/*
 * Runs small lookups and one update, with the connection passed in and no state kept between
 * calls. The lookups turn a missing row into an empty value or a cleared flag instead of an error.
 * The ids that AcessoDaSessao finds on one connection are what AssinaturaAcesso needs on another;
 * comparing the two signatures is left to the caller.
 */
#include "shell/NVDSEMBDE.h"

#include "platform/Connection.h"
#include "platform/Query.h"

bool ExisteFuncionalidade(TCustomConnection* Db, const QString& Nome) {
    auto q = AbreConsulta(Db,
                          {QStringLiteral(" SELECT COUNT(*) AS EXISTE   "), QStringLiteral("   FROM TT_FUN "),
                           QStringLiteral("  WHERE NOMFUN = :NOMFUN ")},
                          {{QStringLiteral("NOMFUN"), Nome}});
    // The count comes back as one row even for an unknown feature, which then reads 0 and gives
    // false.
    return q->FieldByName(QStringLiteral("EXISTE"))->AsInteger() > 0;
}

QString LojaInstalacao(TCustomConnection* Db) {
    auto q = AbreConsulta(Db, {QStringLiteral(" SELECT CODLOJ FROM TT_IDF ")});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("CODLOJ"))->AsString();
}

TDadosConexaoFilial DadosConexaoFilial(TCustomConnection* Db, const QString& Filial, bool ColunaPorta) {
    QStringList sql{QStringLiteral(" SELECT SERVID, DATBAS ")};
    // Naming a column the table lacks would make the whole SELECT fail, so the caller has to say
    // whether it exists.
    if (ColunaPorta) sql << QStringLiteral("       ,PORTA_DB ");
    sql << QStringLiteral("   FROM TD_FIL ") << QStringLiteral("  WHERE CODFIL = :CODFIL");
    auto q = AbreConsulta(Db, sql, {{QStringLiteral("CODFIL"), Filial}});
    TDadosConexaoFilial d;
    if (q->IsEmpty()) return d;
    d.Servidor = q->FieldByName(QStringLiteral("SERVID"))->AsString();
    d.Banco = q->FieldByName(QStringLiteral("DATBAS"))->AsString();
    // ColunaPorta is tested first because without it the result has no PORTA_DB field to ask for.
    // A null port leaves TemPorta false and Porta 0, so the flag, not the number, tells whether a
    // port was stored.
    if (ColunaPorta && !q->FieldByName(QStringLiteral("PORTA_DB"))->IsNull()) {
        d.TemPorta = true;
        d.Porta = q->FieldByName(QStringLiteral("PORTA_DB"))->AsInteger();
    }
    return d;
}

void GravaDadosConexaoFilial(TCustomConnection* Db, const QString& Filial, const QString& Servidor,
                             const QString& Banco, const QString& Porta, bool ColunaPorta) {
    // A blank port leaves the stored one untouched; it does not clear it.
    const bool comPorta = !Porta.trimmed().isEmpty() && ColunaPorta;
    QStringList sql{QStringLiteral("UPDATE TD_FIL "), QStringLiteral("   SET SERVID = :SERVID, "),
                    QStringLiteral("       DATBAS = :DATBAS ")};
    TValoresSQL valores{{QStringLiteral("SERVID"), Servidor}, {QStringLiteral("DATBAS"), Banco}};
    // The SET clause and the value list grow together, so every parameter in the text has its
    // value. " 1521 " is stored as 1521.
    if (comPorta) {
        sql << QStringLiteral("      ,PORTA_DB = :PORTA_DB ");
        valores.push_back({QStringLiteral("PORTA_DB"), Porta.trimmed().toLongLong()});
    }
    sql << QStringLiteral(" WHERE CODFIL = :CODFIL");
    valores.push_back({QStringLiteral("CODFIL"), Filial});
    TTransactionGuard transacao(Db);
    ExecutaSQL(Db, sql, valores);
    // An exception in the update skips this line, so nothing is committed.
    transacao.Commit();
}

TAcessoAberto AcessoDaSessao(TCustomConnection* Db) {
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT CODUID, SESSION_ID, ASSINA "),
                               QStringLiteral("  FROM TT_UID "),
                               // the server gives the session as a text
                               QStringLiteral(" WHERE SESSION_ID = CAST(USERENV('SESSIONID') AS NUMERIC) "),
                               QStringLiteral("   AND TERMIN = 'F' ")});
    TAcessoAberto a;
    // Without an open row the result keeps its defaults: Achou false, both ids 0 and an empty
    // signature.
    if (q->IsEmpty()) return a;
    a.Achou = true;
    a.CodUid = q->FieldByName(QStringLiteral("CODUID"))->AsLargeInt();
    a.Sessao = q->FieldByName(QStringLiteral("SESSION_ID"))->AsLargeInt();
    a.Assinatura = q->FieldByName(QStringLiteral("ASSINA"))->AsString();
    return a;
}

QString AssinaturaAcesso(TCustomConnection* Db, qint64 CodUid, qint64 Sessao) {
    // Both ids must match the same row, and it must still be open: once TERMIN is no longer 'F'
    // the answer is empty.
    auto q = AbreConsulta(Db,
                          {QStringLiteral("SELECT ASSINA "), QStringLiteral("  FROM TT_UID "),
                           QStringLiteral(" WHERE TERMIN = 'F' "), QStringLiteral("   AND CODUID = :CODUID "),
                           QStringLiteral("   AND SESSION_ID = :SESSION_ID ")},
                          {{QStringLiteral("CODUID"), CodUid}, {QStringLiteral("SESSION_ID"), Sessao}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("ASSINA"))->AsString();
}
