#pragma once
// The statements of the order queries: the header of a document (full form, or the same
// columns with no row), its lines with product, price, stock and tax data, the tasks of a
// service order, the detail lines of kits and tints, and the product detail a new line
// needs. Every value is a named parameter; the statements carry only the program's own
// identifiers.
//
// A stored document always opens whole: its seller, user, branch, plan, price row, product
// and the other look-up rows are outer joins, so a missing look-up row leaves its columns
// empty instead of dropping the header or a line; a zero divisor in a computed column gives 0.

#include <QString>
#include <QStringList>

namespace ConsultasPedido {

// Header of a document: parameters CODFIL, TIPPED, NUMPED; with Vazio the same columns
// under the condition 1 = 0 and no parameter.
// With Contexto: one row of the same columns for a new document of branch :CODFIL, where
// only what comes from the branch, its state, the configuration and its sale nature is filled.
QString Cabecalho(bool Vazio, bool Contexto = false);

struct TOpcoesItens {
    bool SemChave = false;        // no document (empty branch on PostgreSQL): 1 = 0 inside
    bool Vazio = false;           // the empty form: 1 = 0 outside, columns kept
    bool EntradaPendente = false; // ESTOQUE adds the pending entries
    bool SaidaPendente = false;   // ESTOQUE takes out the pending exits
    QString Ordem = QStringLiteral("IOR.NUMITE");
};

// Lines of a document that are not services of another line. Parameters CODFIL, TIPPED,
// NUMPED (unless SemChave), FILPRE, CODPRE (the price table), DCODFIL (the screen's branch),
// UFCLIENTE (the state of the invoicing address).
QString Itens(const TOpcoesItens& Opcoes);

// Tasks of a service order: parameters FILPED, TIPPED, NUMPED; with Vazio no row, no parameter.
QString Tarefas(bool Vazio);

// Detail lines of a document: parameters CODFIL, TIPPED, NUMPED, DCODFIL, FILPRE, CODPRE, UFCLIENTE.
QString DetalhesItens();

// Everything a new line needs about one grade: parameters CODFIL, FILPRE, CODPRE, CODMUL,
// FILPGT, CODPGT, FILMAT, CODMAT, CODCOR, CODTAM, DCODFIL, UFCLIENTE.
QString DetalheProduto();
// What pricing a line again reads of one grade: its identity, price, classes, costs, federal and
// state tax columns, each as DetalheProduto reads it. Parameters CODFIL, FILPRE, CODPRE, CODMUL,
// FILMAT, CODMAT, CODCOR, CODTAM, DCODFIL, UFCLIENTE.
QString DadosPrecoProduto();
// The same for the grades of many lines at once: FILMAT, CODMAT, CODCOR, CODTAM and CODMUL are
// lists (one element per line), and each row carries its line's CODMUL as LINHA_CODMUL.
QString DadosPrecoProdutos();

// The cost (CUSPRO) and markup base (CUSMAR) of a grade as the configuration values them, over
// the grade alias given joined to TT_CFG CFG, TT_SAL SAL and TT_PRE PRE; parameter CODFIL.
QString ColunasCusto(const QString& Grade);
// The two of one grade of TT_GRA: parameters CODFIL, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR,
// CODTAM.
QString CustosGrade();

// Service lines attached to other lines: parameters numped, codfil, tipped.
QString Servicos();

// An ordering clause of the program's own ("IOR.NUMITE", "IOR.ORDITE DESC, IOR.NUMITE"); raises
// EDatabaseError for anything else.
QString ValidaOrdem(const QString& Ordem);

} // namespace ConsultasPedido
