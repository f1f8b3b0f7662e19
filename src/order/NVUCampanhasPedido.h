#pragma once
// The order's discount campaigns and coupons as plain rules: the document sent to the
// head-office middleware (lines at table price, customer, price table, plan, coupon), the
// reading of its reply, what the reply gives each line (new unit price and one link per
// campaign), and the coupon's validity. TConsultasCampanhas holds the statements: middleware
// address, candidate campaigns, coupon, link key. Every value is a bound parameter.

#include "business/NVUCampanhaDeDesconto.h"
#include "platform/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace CampanhasPedido {

// The header values the document takes.
struct TCabecalho {
    QString CODFIL, TIPPED, NUMPED;
    QDateTime PED_EM;
    double TOTITE = 0;
    QString FILCLI, CODCLI, FILPRE, CODPRE, FILPGT, CODPGT;
    QString FILCUP, SEQCUP, CUP_NUMERO;
};

// A line as the document sends it.
struct TLinha {
    int NUMITE = 0;
    double FIXDXC = 0, PERDXC = 0, VLRDXC = 0;
    double PRECOV = 0, VLRITE = 0, QTDITE = 0, VLRENT = 0;
    QString PROMOC;
    QString FILMAT, CODMAT, REFPRO, REFBAS, DESMAT;
    int CODCOR = 0, CODTAM = 0;
};

// The line carries a commercial agreement: it goes at its own unit price, not the table's.
bool PossuiAcordoComercial(const TLinha& Linha);

// The document without lines or coupon; ValorTotal from the header's TOTITE.
std::unique_ptr<TCampanhaDeDescontoDocumento> NovoDocumento(const TCabecalho& Cabecalho);
void AdicionaItem(TCampanhaDeDescontoDocumento& Documento, const TLinha& Linha);
// The order's value (TOTITE) as the document's ValorTotal.
void DefineValorTotal(TCampanhaDeDescontoDocumento& Documento, double TOTITE);
// The header's coupon, when its number is not blank.
void AdicionaCupom(TCampanhaDeDescontoDocumento& Documento, const TCabecalho& Cabecalho);
// The body of the request: {"Documento": the document}.
TJSONValue Requisicao(TCampanhaDeDescontoDocumento& Documento);

// The reply read: the result document, or why there is none.
enum class TSituacaoRetorno { Lido, SemResultado, ErroControle, SemConteudo };
struct TRetorno {
    TSituacaoRetorno Situacao = TSituacaoRetorno::SemResultado;
    QString MensagemControle; // the control part's message of an error reply
    std::unique_ptr<TCampanhaDeDescontoDocumento> Documento;
};
TRetorno LeRetorno(const QString& Retorno);

// One link row of a line and a campaign.
struct TVinculo {
    QString FILCPR, SEQCPR, FILCUP, SEQCUP; // coupon empty when none
    double QTDMOV = 0, VLRMOV = 0;          // VLRMOV positive for a discount
};
// What the reply gives one line: with Valor (net amount, negative for a discount) not 0, the new
// unit price VLRITE (PRECOV + Valor / QTDITE) and the links; with Valor 0, only the line's
// computed values are refreshed.
struct TAplicacao {
    int NUMITE = 0;
    double Valor = 0;
    double VLRITE = 0;
    std::vector<TVinculo> Vinculos;
};
// The line values the application needs, by NUMITE.
struct TLinhaPreco {
    double QTDITE = 0, PRECOV = 0;
};
// The applications of the reply's items, in their order. An item naming no line of the order, or
// a line of quantity 0, and an amount that would make the unit price negative are left out, each
// with a text in Ignorados.
std::vector<TAplicacao> Aplicacoes(TCampanhaDeDescontoDocumento& Retorno,
                                   const std::map<int, TLinhaPreco>& Linhas, QStringList& Ignorados);

// A coupon of TT_CUP.
struct TCupom {
    QString CODFIL, SEQUEN, NUMERO, CUPATI;
    QDateTime DATINI, DATFIM;
};
// The coupon's problems for an order of that day (its validity counts whole days), joined by
// CR LF; empty when it may be used.
QString ProblemasCupom(const TCupom& Cupom, const QDateTime& PED_EM);

// The advice that closes the middleware's failure messages.
QString AvisoMiddleware(const QString& Host, const QString& Porta);

} // namespace CampanhasPedido

class TConsultasCampanhas {
  public:
    explicit TConsultasCampanhas(TCustomConnection* Conexao) : conexao_(Conexao) {}

    // The middleware's host and port (empty when not configured).
    void EnderecoMiddleware(QString& Host, QString& Porta);
    // Active campaigns valid today that may apply to the branch, price table, channel "L" and
    // order value (TOTITESUB).
    int CampanhasCandidatas(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE,
                            double TOTITESUB);
    // While a TRespostasAntecipadas lives: both reads above sent together, so that the two
    // calls that follow are answered from one round trip.
    void AntecipaVerificacao(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE,
                             double TOTITESUB);
    // The coupon of that number, as typed.
    std::optional<CampanhasPedido::TCupom> Cupom(const QString& Numero);
    // A new ID_OXC from the sequence sqoxc, right-aligned to 10.
    QString NovoIdVinculo();

  private:
    TCustomConnection* conexao_;
};
