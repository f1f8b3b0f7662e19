#pragma once
// State registration (inscrição estadual) check of the 27 states, each by its own check-digit rule.

#include <QString>

struct TOpcoesInscricaoEstadual {
    bool PermiteVazio = false;  // an empty registration is valid
    bool AjustarTamanho = true; // a short number is left-padded with zeros to the state's length
};

// Empty when the registration is valid for the state UF (two letters), otherwise the reason.
// Dots, dashes, slashes and blanks are ignored; "ISENTO" is accepted for every state.
QString VerificaInscricaoEstadual(const QString& inscricao, const QString& uf,
                                  const TOpcoesInscricaoEstadual& opcoes = {});
