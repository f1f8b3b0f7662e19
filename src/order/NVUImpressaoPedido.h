#pragma once
// The texts and figures the DAV, quote and pre-sale layouts compute from the document: the
// approval and delivery texts, a line's description, the discount and surcharge of the header,
// the services' filter of a line, and the direct-printing pairs of the user's preference.

#include <QString>
#include <vector>

namespace ImpressaoPedido {

// APROVA "A" "Aprovado", "E" "Em Aberto", "R" "Reprovado"; any other value: Atual unchanged.
QString TextoAprovacao(const QString& APROVA, const QString& Atual = QString());
// TIPENT "0" "Cliente Leva", "1" "Depósito Entrega", "5" "Entrega Futura", "6" "Não entrega";
// other types: empty.
QString TextoEntrega(const QString& TIPENT);
// NOMPRO CODEXT DESMAR, with "Cancelado - " in front for a cancelled line (FLGEST "C").
QString DescricaoItem(const QString& FLGEST, const QString& NOMPRO, const QString& CODEXT,
                      const QString& DESMAR);

// The header column SUP_LIBEROU of the document aliased Orc: "T" when the document's user
// (FILUSU, CODUSU) released one of its authorisation requests, "F" otherwise.
QString ColunaSupervisorLiberou(const QString& Orc);
// The supervisor the DAV names: the document user's name when he released a request; none when
// the seller saved alone.
QString SupervisorDAV(const QString& SUP_LIBEROU, const QString& SUP_NOMUSU);

// The header's signed VLRDES split for the print: a negative value is the discount (printed with
// its sign), a positive one the surcharge, each with its percentage of the lines' total (the
// discount's made positive).
struct TDescontoAcrescimo {
    double Desconto = 0, PercentualDesconto = 0;
    double Acrescimo = 0, PercentualAcrescimo = 0;
};
TDescontoAcrescimo DescontoAcrescimo(double VLRDES, double TOTITE);

// The services' filter of a line: "SERITE = '<NUMITE>'", "0" for a blank number.
QString FiltroServicos(const QString& NUMITE);

// The preference ImpressaoAutomatica, "template;printer|template;printer|...": the complete pairs
// in order (a pair without its closing "|" is left out).
struct TImpressaoDireta {
    QString Modelo, Impressora;
};
std::vector<TImpressaoDireta> ImpressoesDiretas(const QString& Preferencia);

} // namespace ImpressaoPedido
