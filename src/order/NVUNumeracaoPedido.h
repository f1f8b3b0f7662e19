#pragma once
// Numbers of sales documents: the counter kind of each document type in TT_COD, the next
// document number of a branch and the branch's NSU.

#include "platform/Connection.h"
#include "platform/Query.h"

#include <QDateTime>
#include <QString>

class TNumeracaoPedido {
  public:
    explicit TNumeracaoPedido(TCustomConnection* Conexao) : conexao_(Conexao) {}

    // Counter kind of a document type: "O" DAV "ORC", "P" Pré-Venda "PRE", "S" DAV-OS "DOS";
    // empty for any other type.
    static QString TipoContador(const QString& TIPPED);

    // The next number of the document type at the branch, from its own counter. The counter
    // advance is kept at once when no transaction is open; inside a caller's transaction it is
    // left to that transaction's owner. 0 when the number could not be drawn (unknown type,
    // counter failure): nothing is then kept, the header is left as it was, and the next call
    // may try again. A number drawn gives the header the version counter of a new record.
    qint64 ProximoNumero(const QString& TIPPED, const QString& Filial, TCustomUniDataSet* Cabecalho);

    // The next NSU of the branch, inside the caller's transaction (its own when none is open).
    // The first NSU of a branch is 1; two callers at once both get a value, never the same.
    qint64 ProximoNSU(const QString& Filial);

    // The server's clock on this connection; the workstation's when the server cannot be asked.
    QDateTime DataHoraServidor();

  private:
    TCustomConnection* conexao_;
};
