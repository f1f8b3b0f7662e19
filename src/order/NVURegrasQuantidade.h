#pragma once
// The quantity of an order line as plain rules: the product's sale multiple (compared in
// hundredths), the limits of a quantity, and the stock shortfall at the reserve branch. The
// order screen's field rules read the line into these values, ask what the answers ask and
// write the outcome back; nothing here touches a data set.

#include <QString>

namespace RegrasQuantidade {

// What the sale multiple makes of a typed quantity.
struct TMultiplo {
    enum class TAcao {
        SemMultiplo,  // no multiple to follow (none, or below one hundredth): the limits apply
        Aceita,       // a multiple not below the multiple itself
        Insuficiente, // below the multiple and rounding is off: the quantity becomes the multiple
        Sugere        // not a multiple: Sugestao is the smallest multiple not below it
    };
    TAcao Acao = TAcao::SemMultiplo;
    double Sugestao = 0;
};

// Quantidade against QTDMUL; Arredonda: the configuration's ARREDONDAM is "T".
TMultiplo VerificaMultiplo(double Quantidade, double QTDMUL, bool Arredonda);
QString TextoInsuficiente(double QTDMUL);
QString PerguntaSugestao(double QTDMUL, double Sugestao);
// Empty when a quantity accepted under its multiple suits the product's individualised lot.
QString RecusaLoteIndividualMultiplo(double Quantidade, double QTDMUL, bool LoteIndividual);

// The line's values the limits look at.
struct TLimites {
    QString REFPRO;
    bool Decimal = true; // DECIMA is not "F"
    double QTDITE = 0;
    bool LoteIndividual = false; // PRO_LOTONL "T"
    double VLRITE = 0;
    bool Servico = false; // TIPPRO "1"
};
// The first limit the quantity breaks (its message); empty when it breaks none.
QString VerificaLimites(const TLimites& L);

// The pending quantity |entries - exits|, each counted only when its parameter is on.
double Pendente(double QTDENT_PEN, double QTDSAI_PEN, bool ConsideraEntrada, bool ConsideraSaida);
// The stock lacks for the demand: R4(balance - demand - pending) below 0.
bool FaltaEstoque(double Saldo, double Demanda, double Pendente);

} // namespace RegrasQuantidade
