#pragma once
// The product data that pricing a document's lines again reads, for all its lines at once: the
// lines go in a few parts, each part one statement over the grades of its lines (read ahead
// while the first lines are priced), and each line finds its grade's row again.

#include "platform/Connection.h"
#include "platform/Query.h"

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

class TDadosPrecoLinhas {
  public:
    // The values all lines share, as qr_DetalhePreco takes them: the branch, the price table,
    // the screen's branch and the state of the customer's invoicing address.
    TDadosPrecoLinhas(TCustomConnection* Conexao, const QString& CODFIL, const QString& FILPRE,
                      const QString& CODPRE, const QString& DCODFIL, const QString& UFCLIENTE);
    TDadosPrecoLinhas(const TDadosPrecoLinhas&) = delete;
    TDadosPrecoLinhas& operator=(const TDadosPrecoLinhas&) = delete;

    // A line's grade and stock unit, in the part being made (once for a grade and unit).
    void Acrescenta(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM, int CODMUL);
    // The statement of the part made, its values held here until this object goes; none when
    // the part has no line. The lines added next make a new part.
    std::optional<TCustomConnection::TInstrucao> FechaParte();
    // The data set of the part that holds the grade and stock unit, on its row; null when no part
    // made holds it. The parts are opened in order as their lines are looked for.
    TDataSet* Localiza(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM, int CODMUL);

  private:
    struct TParte {
        std::unique_ptr<TUniQuery> consulta;
        QVariantList filmat, codmat, codcor, codtam, codmul;
        bool aberta = false;
    };
    static QString Chave(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM, int CODMUL);

    TCustomConnection* conexao_;
    QString codfil_, filpre_, dcodfil_, ufcliente_;
    int codpre_ = 0;
    std::vector<TParte> partes_; // the last one is being made
    QHash<QString, bool> acrescentadas_;
    QHash<QString, std::pair<size_t, int>> linhas_; // by grade and unit: the part and its row
    size_t abertas_ = 0;                            // the parts opened so far, in order
};
