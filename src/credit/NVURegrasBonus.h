#pragma once
// Rules of the bonus redemption that need no screen: when a bonus row is valid, the consumption
// of bonus rows oldest first, the money a quantity of bonus is worth, the checks of a manual
// adjustment and the sales-multiple rule of a redeemed product.

#include "business/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class TDataSet;

// The condition lines that keep the valid bonus rows of the alias BON: the grant day plus
// DIAS_BONUS days (none counts as 0) not before the server's today, and the grant day not before
// DATA_BONUS. The balance and the rows offered for consumption use the same lines.
QStringList CondicaoValidadeBonus();

// The same rule on plain values: a row granted on DatOpe is valid on Hoje.
bool BonusValido(const QDate& DatOpe, std::optional<int> DiasBonus, const QDate& DataBonus,
                 const QDate& Hoje);

// A quantity or value read from a numeric field (null: 0).
Currency ValorCampo(const TDataSet& ds, const char* Campo);

// The sum of VLRLAN over the rows of the bonus data set.
Currency TotalBonusListado(TDataSet& Bonus);

// Consumes Quantidade of the bonus rows (TT_BON, ordered oldest first) in the cache: each row
// taken gets DUMMY "B", DATRES Agora and, with a credit key, FILCCC/SEQCCC; a row taken in part
// keeps the part consumed and NovoLancamento appends the rest as a new row with the row's grant
// time, history and sale. False, with nothing changed, when the rows hold less than Quantidade.
bool BaixaBonus(TDataSet& Bonus, const QString& SeqCCC, const QString& FilCCC, Currency Quantidade,
                const QDateTime& Agora, const std::function<void()>& NovoLancamento);

// Money of a bonus quantity at the configured value per unit: quantity x value x 100 + 0.5
// truncated to cents.
Currency ValorCreditoBonus(Currency Quantidade, Currency ValorBonus);

// "###,###,###,##0.00" in the program's number format.
QString FormataBonus(Currency Valor);

// A manual adjustment as typed, with the partner's balance and limit and the configuration.
struct TAjusteBonus {
    QDate DatOpe;
    Currency VlrLan;
    Currency Saldo;
    std::optional<Currency> MaxBon; // null: no limit
    std::optional<int> DiasBonus;
    QDate DataBonus; // invalid: no start date
    QDate Hoje;
};

// What the checks of an adjustment found: the date messages (which the user may confirm) and the
// other messages (which refuse it), each ended by a line break; Foco is the editor to focus
// ("DBDATOPE" or "DBVLRLAN", empty when nothing failed).
struct TVerificacaoAjuste {
    QString Datas;
    QString Outras;
    QString Foco;
};
TVerificacaoAjuste VerificaAjuste(const TAjusteBonus& A);
// The question shown for the date messages.
QString PerguntaDatasAjuste(const QString& Datas);

// The sales-multiple rule of a redeemed quantity (in hundredths): empty when QtdReg is a multiple
// of QtdMul not below it, else the message, with the suggested quantity when Arredonda.
QString VerificaMultiplo(double QtdReg, double QtdMul, bool Arredonda, const QString& DesMat);

// ---- redemption as products ----

// A product row of the redemption as the checks read it.
struct TProdutoBonus {
    QString RefPro, DesMat;
    double QtdBon = 0, QtdReg = 0, QtdMul = 0, PreCom = 0;
    // the grade
    QString FilMat, CodMat;
    int CodCor = 0, CodTam = 0;
    // TOTBON: the bonus the row spends
    double TotBon() const;
};

// The checks of a product redemption's OK: the messages (each ended by a line break; empty when
// it may go on) and the bonus the rows spend. The first row blank (or none) refuses at once; a
// row whose reference found no product is refused as such, not for its quantity or price.
struct TVerificacaoProdutos {
    QString Mensagens;
    Currency Total;
};
TVerificacaoProdutos VerificaProdutosBonus(const std::vector<TProdutoBonus>& Linhas, Currency Saldo,
                                           bool Arredonda);

// The DAV number of a counter value: a ten-digit value loses its first two digits, anything else
// is filled with "0" to 8; false (with Erro) when the number does not fit the 8 characters of a
// DAV number.
bool NumeroDAVBonus(qint64 Contador, QString& Numero, QString& Erro);

// The customer is an exempt public entity of the branch's state (its ICMS is deducted).
bool ClienteIsentoPublico(const QString& FlgTip, const QString& DetTip, const QString& EntIse,
                          const QString& SigEst, const QString& UfLoja);

// The ICMS deducted from a line sold to an exempt public customer and the line's net value.
struct TIsencaoLinha {
    double IseIcm = 0;
    double VlrCus = 0;
};
TIsencaoLinha IsencaoICMSLinha(bool Isento, double QtdIte, double VlrIte, double BasRed, double ResIcm,
                               double DesRat, double FrtRat);

// The ICMS base reduction of a line for the deduction of an exempt customer: with the branch's
// final-consumer reduction (RED_CF "T"), the consumer reduction REDCON when it applies ("T"
// always, "D" inside the branch's state, "O" to another state), else the rate reduction ICMSRE;
// 0 without the branch's reduction.
double BaseReduzidaIsencao(bool RedCF, const QString& AplCon, double RedCon, double IcmsRe,
                           const QString& UfLoja, const QString& UfEntrega);

// The share of a header value (discount or freight) of a line of gross value G, rounded to 2:
// G x Valor / (VLRTOT - VLRDES - VLRFRE), 0 when that is 0.
double RateioLinha(double G, double Valor, double VlrTot, double VlrDes, double VlrFre);

// A line of a bonus DAV as its sums read it.
struct TLinhaDAVBonus {
    double QtdIte = 0, VlrIte = 0, VlrEnt = 0, IseIcm = 0, VlrCus = 0, VlrSub = 0, VlrIpiFre = 0, TotDes = 0;
    double PesLiq = 0, PesBru = 0;
    QString TipEnt, Promoc;
};

// The header's sums of the lines of a bonus DAV and its total.
struct TTotaisDAVBonus {
    double TotIte = 0, TotSub = 0, TotVlrIpiFre = 0, TotIteSub = 0, TotDesIte = 0, TotEntIte = 0, TotPrm = 0;
    double PesLiq = 0, PesBru = 0, PesBruEnt = 0, TotQtdIte = 0;
    double VlrTot = 0; // also the entry (SINAL)
};
// Isento: the partner is an exempt public customer (its lines' value is net of the deducted
// ICMS); JurPar, VlrFre, VlrDes, VlrSad: the header's (null counts as 0).
TTotaisDAVBonus SomaTotaisDAVBonus(const std::vector<TLinhaDAVBonus>& Linhas, bool Isento, double JurPar = 0,
                                   double VlrFre = 0, double VlrDes = 0, double VlrSad = 0);
