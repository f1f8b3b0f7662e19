#pragma once
// The statements that price an order line: the promotion query and the sale-price query of a
// grade under a price table and a plan, and the quantity of a grade already sold or reserved
// under a promotion. Every value is a named parameter; only the shape of the statement
// follows the options.

#include <QString>

namespace ConsultasPreco {

struct TOpcoes {
    bool Lote = false;       // a lot is given: the lot's promotions and those without a lot
    bool Quantidade = false; // a quantity is given: promotions whose minimum it reaches
    bool Retira = true;      // the customer takes the goods (TIPENT empty, "0" or "3")
};

// The condition that a campaign price CPM is in force now. The clock is read once for the
// statement, not once for each campaign row it weighs: every row is judged at the same moment.
QString CampanhaEmVigor();

// Parameters FILMAT, CODMAT, CODCOR, CODTAM, FILPRE, CODPRE, FILPGT, CODPGT, FILPRO (the
// working branch), CODFIL (the order's branch); FILLOT, SEQLOT with Lote; QUANTIDADE with
// Quantidade. Promocao: the promotion query (marks and prices only); otherwise the sale-price
// query with DESMAX, DESIDE and the plan's INDDES.
QString Preco(bool Promocao, const TOpcoes& Opcoes);

// The quantity (QTDMOV) of a grade sold or reserved under promotion since INICIO: reserved
// lines of documents, sales and, taken off, returns. Parameters FILMAT, CODMAT, CODCOR, CODTAM,
// INICIO; with Lote FILLOT, SEQLOT; with Linha CODFIL, NUMPED, TIPPED, NUMITE (that line is
// left out).
QString QuantidadeVendidaPromocao(bool Lote, bool Linha);

// The quantity (QTDVENDA) of a grade sold to a customer in the month plus its open quotes.
// Parameters INICIO, FIM, FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, FILCLI, CODCLI; with Linha
// NUMPED, NUMITE (that line is left out), else only quotes of the branch CODFIL count.
QString QuantidadeVendidaClienteMes(bool Linha);

} // namespace ConsultasPreco
