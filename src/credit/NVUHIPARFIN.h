#pragma once
// The partner history's financial statements, without widgets: the monthly sales and purchases
// of the chart, the financial summary of a partner, the debts under its document, and the
// queries the prints read (sales with their instalments, the items of those sales, purchases
// with their payables, the partner's contacts). The partner and the document are bound values;
// the period is written by ClausulaEntreDatas from the screen's own dates.

#include "credit/NVUHIPAR.h"
#include "lookups/NVULookup.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The partner of the statements and the screen's filters.
struct TFiltroFinanceiro {
    QString FilCli, CodCli; // the code as typed (right-aligned with blanks to 6 by the statements)
    bool Periodo = false;
    QDate Inicial, Final;
    QString FilFil; // "Filtrar por": the events' branch; empty: every branch
};

// Rows of VALOR, MESANO ("MM/YYYY" + V for sales or C for purchases), TIPO and DATA: one per month
// and kind, in the order of their earliest date. Sales count when not cancelled and posted;
// purchases when not returned.
TComandoSQL MontaSQLGrafico(const TFiltroFinanceiro& F);

// One row of the partner: the payables (RFF_) and receivables (RFC_) summaries, the balance
// VLRSAL, the limits and their balances, the payment statistics and the dates as texts. The
// partner is bound once per name (:FILCLI, :CODCLI), used three times.
QStringList SQLResumoFinanceiro();
// The payment indicators of the partner (:FILCLI, :CODCLI).
QStringList SQLIndicadoresCliente();

// The debts listed for a partner: a 14-character document lists its 8-digit root, any other
// document its own beginning (:NUMDOC bound), no document the partner's own key.
TComandoSQL MontaSQLDivida(const QString& NumDoc, const QString& FilCli, const QString& CodCli);

// The print queries. Estados: the state codes of the ticked children of the print's root
// ("Venda" or "Compra"), quoted and joined by ","; ComEstados: the state line is written.
// Ordem: the item of the order combo (0 to 4).
TComandoSQL MontaSQLImpressaoVendas(const TFiltroFinanceiro& F, const QString& Estados, int Ordem);
TComandoSQL MontaSQLImpressaoItens(const TFiltroFinanceiro& F, const QString& Estados);
TComandoSQL MontaSQLImpressaoCompras(const TFiltroFinanceiro& F, const QString& Estados, bool ComEstados,
                                     int Ordem);
// The partner's contacts (:FILCLI, :CODCLI).
QStringList SQLContatos();

// The quoted codes ("'A','Q'") of the ticked children of the named root of a branch, in the
// children's order; empty when the tree has no such root or none of its children is ticked.
QString EstadosMarcados(TRamo Ramo, const std::vector<TRamoMarcado>& Ramos);
