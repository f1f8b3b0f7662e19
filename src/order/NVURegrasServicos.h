#pragma once
// The calculations of the services of a document, without data sets: the ISS and IRRF of a service
// line, the document's discount shared over its service lines, the value, IOF, commission and
// limits of an additional service, and the text of a service order's task. Money is summed in
// fixed point (Currency).

#include <QString>
#include <vector>

namespace RegrasServicos {

// ISS of a service line by its ISS situation: "I" exempt (every value 0), "S" or "R" withheld,
// any other due.
struct TISS {
    QString SITISS;
    double VLRITE = 0, PERREDISS = 0, PERDEDISS = 0, VLRDEDISS = 0, PERISS = 0;
    double BASISS = 0, VLRISS = 0, VLRISSRET = 0;
};
void CalculaISS(TISS& Linha);

// IRRF of a service line, to cents.
double CalculaIRRF(double PERIRRF, double BASIRRF);
// The line's discount share when its IRRF becomes discount: the new IRRF takes the old one's place.
double DescontoComIRRF(double DesratAnterior, double IrrfAnterior, double IrrfNovo);

// Sum of values in fixed point.
double Soma(const std::vector<double>& Valores);

// A line of the document for sharing its discount.
struct TLinhaRateio {
    double QTDITE = 0, VLRITE = 0, ISEICM = 0;
    bool Servico = false;   // TIPPRO "1"
    bool Cancelada = false; // FLGEST "C"
};
// The share of the discount of each line (0 for lines that take none): every service line that is
// not cancelled weighs its value less ISEICM; each share is rounded to cents and the signed
// remainder goes to the first service line, so the shares add up to the discount. Empty when the
// document has no such line (nothing changes).
std::vector<double> RateiaDesconto(const std::vector<TLinhaRateio>& Linhas, double Desconto);

// ---- additional services ----

// Value of a percentage term on a line's reference price: R2(R2(VLRENT) x R2(PERSADORI) / 100),
// 0 when either is 0.
double ValorPercentual(double VLRENT, double PERSADORI);
// IOF contained in a value: R2(v - v / (1 + PERIOF / 100)); 0 when the percentage is 0.
double IOFContido(double Valor, double PERIOF);
// Commission: R2(v x PERCOM / 100); 0 when the percentage is 0.
double Comissao(double Valor, double PERCOM);
// The warning when a typed value passes the surcharge or discount limit over the base; empty
// when it is within both.
QString ConfereLimites(double Valor, double Base, double ACRMAX, double DESMIN);
// Total of a term in the suggestion: q x R2(VALSAD) for a fixed value, else R2(PRECOV) x
// R2(PERSAD) / 100 x q.
double ValorTotalSugestao(double PRECOV, double PERSAD, double VALSAD, int Quantidade);
// The whole units of a line's quantity that may carry services (2.5 gives 2).
int UnidadesInteiras(double Quantidade);

// ---- service-order tasks ----

struct TDadosTarefa {
    QString CODFIL, NUMPED;
    QString CODEQP, SEREQP, DESEQP;
    QString REFPRO, DESMAT;
    QString FILCLI, CODCLI, NOMCLI;
    QString ENDERE, COMPLE, BAIRRO, NOMCID, SIGEST;
    QString CODDDD, NUMFON;
};
// The task text: the order, a rule line, the equipment (only when it has a code), the product,
// the customer, the delivery address and the phone, closed by a rule line; lines end with "\n".
QString TextoTarefa(const TDadosTarefa& D);

} // namespace RegrasServicos
