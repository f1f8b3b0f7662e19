#pragma once
// The pharmacy data of an order line: how many days a medicine lasts, and the statements of
// the prescription's validity and of a product's retained-prescription flag. Every value is a
// bound parameter; each call runs its own statement on the connection it was given.

#include "platform/Connection.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace FarmaciaPedido {

struct TDosagem {
    double Pacotes = 0;   // QTDITE: packages sold
    double Conteudo = 0;  // QTDEMB: content of one package
    double Aplica = 0;    // APLICA: amount per application
    double Conversao = 0; // CONAPL: application units per unit of the content
    double Repete = 0;    // REPETE: applications per period
    QString Periodo;      // PERIOD: "D" daily, "S" weekly, "M" monthly
};

// Days the packages last (at most 999); 0 when the product has no conversion. Empty when the
// dosage gives no daily use (no amount, no repetition, no known period): the line keeps the
// duration it had.
std::optional<int> Duracao(const TDosagem& Dosagem);

// The last valid moment of a stored prescription: its date plus MaxDias days; invalid when the
// prescription does not exist.
QDateTime DataMaximaReceita(TCustomConnection* Conexao, int MaxDias, const QString& CODFIL,
                            const QString& SEQUEN);

// The product's price-list class asks for a retained prescription (TD_LPC.TIPRCE "T").
bool ExigeReceitaRetida(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT);

} // namespace FarmaciaPedido
