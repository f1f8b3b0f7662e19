#pragma once
// Next registry codes and document numbers from the counter table TT_COD (one row per table,
// branch and series), the identifier sequence SQUID and the server clock.
//
// The code functions return the number handed out; a value below 1 is a failure: -1 when
// UsaTransacao was asked while the connection already had a transaction open (nothing done),
// -2 when no pass handed out a free code, 0 when the table was empty and the counter could not
// be written. Unless UsaTransacao is set, the code, SIGNAT (2), branch and series are written
// into the record being inserted in DataSet.
//
// Several workstations draw at once: the counter is read and written in one transaction (the
// function's own when none is open, else the caller's, the write then under a savepoint), and it
// is written only while it still holds the value read. A pass lost to another workstation is
// tried again after a short random pause, within a bound of its own; five passes serve the
// algorithm itself (counter created, candidate already taken, write refused).

#include "platform/Query.h"

#include <QDateTime>

// The largest code in use in the table for the branch (and series), as a number.
qint64 MaiorCodigo(TCustomQuery* Consulta, const QString& Tabela, const QString& ColunaFilial,
                   const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                   const QString& Serie, int Tamanho);
qint64 MaiorCodigoUni(TCustomQuery* Consulta, const QString& Tabela, const QString& ColunaFilial,
                      const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                      const QString& Serie, int Tamanho);

// BDE family: codes padded with blanks; the counter is read without a lock, so a concurrent
// change shows at the write.
qint64 ProximoCodigoSerie(bool UsaTransacao, const QString& Tabela, const QString& Descricao, TQuery* DataSet,
                          const QString& ColunaFilial, const QString& ColunaCodigo,
                          const QString& ColunaSerie, const QString& Filial, const QString& Serie,
                          int Tamanho, bool Mostra = true, const QString& NomeTabela = QString());
qint64 ProximoCodigo(bool UsaTransacao, const QString& Tabela, const QString& Descricao, TQuery* DataSet,
                     const QString& ColunaFilial, const QString& ColunaCodigo, const QString& Filial,
                     int Tamanho, bool Mostra = true, const QString& NomeTabela = QString());

// UniDAC family: the counter row is read FOR UPDATE, so concurrent callers queue on it for the
// life of the transaction; codes padded with Caractere.
qint64 ProximoCodigoSerieUni(bool UsaTransacao, const QString& Tabela, const QString& Descricao,
                             TCustomUniDataSet* DataSet, const QString& ColunaFilial,
                             const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                             const QString& Serie, int Tamanho, bool Mostra = true,
                             const QString& NomeTabela = QString(), TUniConnection* Conexao = nullptr,
                             QChar Caractere = QLatin1Char(' '));
qint64 ProximoCodigoUni(bool UsaTransacao, const QString& Tabela, const QString& Descricao,
                        TCustomUniDataSet* DataSet, const QString& ColunaFilial, const QString& ColunaCodigo,
                        const QString& Filial, int Tamanho, bool Mostra = true,
                        const QString& NomeTabela = QString(), TUniConnection* Conexao = nullptr,
                        QChar Caractere = QLatin1Char(' '));

// The next value of the identifier sequence (kind 0 Oracle, 1 PostgreSQL) or, for any other
// kind, of the server counter Nome (and Serie); on Conexao, else on the BDE session's first
// database.
QString ProximoSQUID(const QString& Nome, const QString& Serie, TUniConnection* Conexao, int TipoBanco);

// The server's clock; the workstation's own clock when the server cannot be asked.
QDateTime DataHoraServidor();
// The same on the given connection.
QDateTime DataHoraServidor(TCustomConnection* Conexao);
