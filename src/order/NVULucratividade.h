#pragma once
// The profitability of an order's stored lines: the statement of the rows (the line grid's
// columns and the profitability dialog), the average term of the order's payment, the footer
// percentages and the texts of the dialog's variables.

#include <QDateTime>
#include <QString>

namespace Lucratividade {

// The rows of the order :CODFIL, :TIPPED, :NUMPED read with the parameters of branch :FILATU.
// Colunas: the line grid's columns (lines with a value and a quantity only); otherwise the
// dialog's rows, with the financial cost over the average term :PRAMED, the profit and the unit
// cost. Ordered by ORDITE; a zero price or quantity gives 0 where it divides.
QString SqlLinhas(bool Colunas);

// Parte / Total x 100; 0 when Total is 0.
double Percentual(double Parte, double Total);
// The markup % of an order: (VLRTOT - cost base) / VLRTOT x 100; 0 when VLRTOT is 0.
double PercentualMarkup(double VLRTOT, double CustoMarkup);

// Whole days between the day of Data (at its last millisecond) and Agora, earlier or later alike.
int DiasAte(const QDateTime& Data, const QDateTime& Agora);

// The average term of the order in days: the entry at its date and every instalment (one at
// least) at its own date, weighted by value, over ValorTotal; 0 when ValorTotal is 0.
double CalculaPrazoMedio(int Periodo, int Parcelas, double ValorTotal, double ValorParcela,
                         const QDateTime& DataSegunda, double ValorEntrada, const QDateTime& DataPrimeira,
                         const QDateTime& Agora);

// The texts of the dialog's variables. A code the system does not know gives Padrao.
QString RotuloCustoProduto(const QString& CUSTO_LUCRO_MARKUP, const QString& Padrao);
QString RotuloBaseMarkup(const QString& BASE_MARKUP, const QString& Padrao);
QString RotuloCustoFinanceiro(double TAXFIN, const QString& PRAFIN, const QString& PrazoMedio);
QString RotuloCustoOperacional(double Percentual);
QString RotuloComissao(const QString& Base, const QString& Formula);

} // namespace Lucratividade
