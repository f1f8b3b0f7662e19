#pragma once
// Stock of a product per branch and warehouse: the pivot statement with one group of columns
// per warehouse (QTDn quantity, RESn reserved, SLDn real balance, LOCn locations), the grid
// that shows it with its totals, and the free balance of a lot or of a grade item.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TUniQuery;
class TCustomConnection;
class TwwDBGrid;

// The statement of the stock per branch of the items of Referencia, one column group per
// warehouse code of Depositos. When the server's current day is after Corte (an invalid Corte
// counts as long ago), the balances at the end of DataSaldo come from the movements;
// otherwise the current balances. Parametro is handed to the pending-order function.
QString MontaSQLSaldoDepositos(const QString& Referencia, const QList<int>& Depositos, bool Kit,
                               const QDateTime& Corte, const QDate& DataSaldo, const QString& Parametro);

// Builds into Query (not opened) the stock of the items whose reference, base reference or
// barcode is Referencia, one column group per active warehouse (rows only of active warehouses
// when SoAtivos); returns the grid's column lines.
QStringList MontaConsultaSaldoDepositos(TUniQuery* Query, const QString& Referencia, bool SoAtivos);
// The same, laid out in Grade: opens Query and writes the totals into the footers. Errors are
// shown ("Ocorreu um erro ao buscar Saldo de Estoque") and not raised (nv_foundation_ui).
void MontaGradeSaldoDepositos(TUniQuery* Query, TwwDBGrid* Grade, const QString& Referencia, bool SoAtivos);

// Quantity less reserved of a lot in a warehouse; 0 without a row.
double SaldoLote(TCustomConnection* Conexao, const QString& Filial, const QString& FilialLote,
                 const QString& SequenciaLote, int Deposito);

// A lot's balance row: the branch and warehouse that hold it and the lot's key.
struct TChaveSaldoLote {
    QString Filial, FilialLote, SequenciaLote;
    int Deposito = 0;
};
// The quantity less reserved of each lot given (in their order; 0 without a row), read in one
// statement with their balance rows locked until the transaction ends, so that no other
// workstation lowers them meanwhile. Call it inside a transaction.
std::vector<double> SaldosLoteTravados(TCustomConnection* Conexao, const std::vector<TChaveSaldoLote>& Lotes);

// Real balance of a grade item in a branch and warehouse (of one lot when PorLote; a kit's
// from its components), plus what the DAV given by FilialDAV, NumeroDAV and TipoDAV already
// reserves there (nothing with SemReservaDAV).
double SaldoDisponivelItem(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT, int Cor,
                           int Deposito, int Tamanho, const QString& FilialEstoque, const QString& Lote,
                           const QString& FilialDAV, const QString& NumeroDAV, const QString& TipoDAV,
                           bool PorLote, bool SemReservaDAV);
// The reads SaldoDisponivelItem makes for an item that is not a kit, with the values it makes
// them with, to be sent ahead (TCustomConnection::Antecipa); a kit's balance is read from its
// components, once its kit rows are known.
std::vector<std::unique_ptr<TUniQuery>>
LeiturasSaldoDisponivelItem(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT, int Cor,
                            int Deposito, int Tamanho, const QString& FilialEstoque, const QString& Lote,
                            const QString& FilialDAV, const QString& NumeroDAV, const QString& TipoDAV,
                            bool PorLote, bool SemReservaDAV);
