#pragma once
// The look-ups of the order screen's loading group: debtor records, separation rows, price
// tables, products, plans, series kinds, stock locations and rooms, and the stored document a
// copy reads. Every value is a bound parameter; each call runs its own statement on the
// connection it was given.

#include "platform/Connection.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TQuery;

class TConsultasCarga {
  public:
    explicit TConsultasCarga(TCustomConnection* Conexao) : conexao_(Conexao) {}

    // Open debtor records (TT_DEV without REGEXC) of the customer.
    int DividasAbertas(const QString& FILCLI, const QString& CODCLI);
    // Separation rows (TT_IVO, situations P, E, O, D) of the document, of one line or of all
    // lines ("0"), directly or through the sale line that invoiced the document's line.
    bool ExisteSeparacao(const QString& FILPED, const QString& NUMPED, const QString& TIPPED, int NUMITE);
    // DESPRE of an active price table; false when there is none.
    bool TabelaAtiva(const QString& CODFIL, const QString& CODPRE, QString& DESPRE);
    // The statements of DividasAbertas, ExisteSeparacao and TabelaAtiva for a stored document, not
    // run: sent ahead with the document's other reads, the calls are answered from them.
    std::vector<std::unique_ptr<TQuery>> LeiturasDocumento(const QString& FILPED, const QString& NUMPED,
                                                           const QString& TIPPED, int NUMITE,
                                                           const QString& FILCLI, const QString& CODCLI,
                                                           const QString& FILPRE, const QString& CODPRE);
    // REFBAS of the product of a grade (branch trimmed, code right-aligned to 5).
    QString ReferenciaBasica(const QString& FILMAT, const QString& CODMAT);
    // DESPGT of the active sale plan whose branch and code joined are Chave.
    QString DescricaoPlano(const QString& Chave);
    // E_MAIL of the customer's credit record.
    QString EmailCliente(const QString& FILCLI, const QString& CODCLI);
    // TIPDOC of a product.
    QString TipoDocumentoProduto(const QString& FILMAT, const QString& CODMAT);
    // CODTAB of the stock location whose description, trimmed and upper-cased, is Descricao's.
    QVariant CodigoEstoque(const QString& Descricao);
    // CODTAB of the room whose upper-cased description equals Descricao (already upper-cased).
    QVariant CodigoAmbiente(const QString& Descricao);

    // NUMPED of the open document (FLGEST "A") of the comanda; empty when none.
    QString DocumentoDaComanda(const QString& CODFIL, const QString& TIPPED, const QString& NUMBLO);

    // The document's lines a copy takes: quantity above 0 and not cancelled, in NUMITE order.
    struct TItemOrigem {
        QString REFPRO;
        QVariant QTDITE, NUMFOR, MONTAR;
        QString FLGEST, FILTIN, SEQTIN, TIPENT;
    };
    std::vector<TItemOrigem> ItensCopia(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The header columns a copy takes (column name -> value); empty when there is no header.
    std::vector<std::pair<QString, QVariant>> CabecalhoCopia(const QString& CODFIL, const QString& TIPPED,
                                                             const QString& NUMPED);

  private:
    TCustomConnection* conexao_;
};

// Whether a series of document kind SERDOC can issue documents for lines of the product kinds
// given (0 "A", 1 "C", 2 "F", 3 "N", 4 anything else).
bool SeriePermiteTipos(const QSet<int>& Tipos, const QString& SERDOC);
// The product kind of a TIPDOC text: the position of its first character in "ACFN", or 4.
int TipoDocumentoIndice(const QString& TIPDOC);
