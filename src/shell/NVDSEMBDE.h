#pragma once
// Statements of the direct connection's set-up, each on the connection given: the features the
// database offers, the branch's connection data in TD_FIL, and the open access row that proves
// two connections reach one database.

#include <QString>

class TCustomConnection;

// Whether TT_FUN lists the feature.
bool ExisteFuncionalidade(TCustomConnection* Db, const QString& Nome);
// The installation's own branch (TT_IDF.CODLOJ); empty when there is no row.
QString LojaInstalacao(TCustomConnection* Db);

// The direct connection data of a branch in TD_FIL (the port only where the column exists).
struct TDadosConexaoFilial {
    QString Servidor, Banco;
    bool TemPorta = false; // a port was stored
    int Porta = 0;
};
TDadosConexaoFilial DadosConexaoFilial(TCustomConnection* Db, const QString& Filial, bool ColunaPorta);
// Stores them under a transaction of its own (joined when one is open); the port only when
// given and the column exists.
void GravaDadosConexaoFilial(TCustomConnection* Db, const QString& Filial, const QString& Servidor,
                             const QString& Banco, const QString& Porta, bool ColunaPorta);

// The open access row (TT_UID) of the connection's own server session.
struct TAcessoAberto {
    bool Achou = false;
    qint64 CodUid = 0, Sessao = 0;
    QString Assinatura;
};
TAcessoAberto AcessoDaSessao(TCustomConnection* Db);
// The signature of the open access row CodUid of session Sessao, seen through Db; empty when
// that connection does not see it.
QString AssinaturaAcesso(TCustomConnection* Db, qint64 CodUid, qint64 Sessao);
