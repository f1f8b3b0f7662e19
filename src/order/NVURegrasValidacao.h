#pragma once
// The checks of the document's validation that are plain calculations: the value ceilings, the
// plan's limits, the discount of a line, the additional services' IMEI, the credit value of the
// document and the user's release of a credit excess, and the statement of the customer's credit
// restrictions. No database and no screen: the order screen reads the data sets into them.

#include <QDate>
#include <QString>
#include <QStringList>

namespace RegrasValidacao {

// The header's values that have a fixed ceiling.
struct TValoresCabecalho {
    double TOTITE = 0, VLRTOT = 0, VLRFRE = 0, VLRPAR = 0, VLRDES = 0, SINAL = 0;
    int QTDPAR = 0;
};
// The message of the first value above its ceiling (at 2 decimals); empty when none.
QString ValorNaoSuportado(const TValoresCabecalho& Valores);

// The number of instalments is within the plan (one less at both ends when the plan has an ideal
// first instalment, PLA_PRIIDE above 0).
bool ParcelasNoPlano(int QTDPAR, int PARMIN, int PARMAX, double PRIIDE);

// The request code of a plan reserved to level NivelPlano for a user of level NivelUsuario
// (lower numbers rank higher): 0 none, 17 level 0, 18 above.
int CodigoNivelPlano(int NivelPlano, int NivelUsuario);

// A line's discount: the request it gives (0 none, 6, 7 or 78) with its text.
struct TDescontoLinha {
    double TAXDES = 0;         // the line's rate, negative for a discount
    double PLA_INDDES = 0;     // the plan's discount index
    double DescontoMaximo = 0; // the product's maximum discount
    double DESIDE = 0;         // the product's ideal discount
    QString PROMOC, REFPRO;
};
struct TRequisicao {
    int Codigo = 0;
    QString Texto;
};
TRequisicao RequisicaoDesconto(const TDescontoLinha& Linha);

// An IMEI holds only digits and is empty or 15, 16 or 17 digits long.
bool ImeiValido(const QString& Imei);

// The plan's value, validity, first-date and average-term limits of the header, each a request
// (codes 9, 10, 11 and 73) when broken. OS: the document is a service order. A limit the plan
// does not set (a null date, an infinite number) does not limit.
struct TLimitesPlano {
    double VLRTOT = 0, VLRMIN = 0, VLRMAX = 0;
    QDate DATMIN, DATMAX, Hoje, DATPRI;
    double PRAMIN = 0, PRAMAX = 0, PZOMIN = 0, PZOMAX = 0;
    double PrazoMedio = 0;
    bool OS = false;
};
QList<TRequisicao> RequisicoesLimitesPlano(const TLimitesPlano& Limites);

// The credit value of the document: the instalment total, or the total less the first
// instalment, by the plan's kind and the first date; Tomado false when the plan gives none.
double ValorCredito(bool PrimeiraHoje, bool ContaCorrente, bool Credito, double Total, double SemPrimeira,
                    bool& Tomado);

// The user's credit release covers the document: the customer's debt plus V exceeds his limit
// and the excess is within LIMCRE, or within LIMCRE and the configured tolerance ("P": a
// percentage of LIMCRE, else a value).
struct TToleranciaCredito {
    double LIMITE = 0, DIVIDA = 0, Valor = 0, LIMCRE = 0;
    QString TIPTOL;
    double PERTOL = 0, VALTOL = 0;
};
bool CreditoLiberado(const TToleranciaCredito& t);

// The statement of the customer's credit restrictions, with the parameters :VALOR, and :DOCINI
// and :DOCFIM for a company (every branch of its CNPJ root) or :NUMDOC for a person, plus
// :FILCLI and :CODCLI when the linked customers' restrictions are added.
QStringList SQLRestricoes(bool Empresa, bool Vinculos);
// The CNPJ range of a company's root, in byte order: the first 8 characters filled with "0" and with
// "9" to 14.
void FaixaRaizCNPJ(const QString& Documento, QString& Inicio, QString& Fim);

} // namespace RegrasValidacao
