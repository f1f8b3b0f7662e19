#pragma once
// The doctors of the pharmacy lines (TT_DOU): the search by the start of the name and by a part
// of it, and the registry of a new doctor. The typed texts are bound values (a "%" typed by the
// user still matches anything); the save is all or nothing.

#include "order/NVUDialogosPeriferia.h"
#include "platform/Connection.h"

#include <QString>
#include <vector>

namespace Medicos {

// The search boxes keep at most this many characters.
constexpr int kTamanhoPesquisa = 30;

// The doctors whose upper-cased name starts with Inicia and contains Contem (a blank box does
// not restrict), by name; CODCRM is the registry number with its state ("104233-SP").
// Both boxes blank: raises Exception "Selecione pelo menos uma condição!".
std::vector<TMedicoEscolhido> Pesquisa(TCustomConnection* Conexao, const QString& Inicia,
                                       const QString& Contem);

struct TNovoMedico {
    QString CODFIL, NOMDOU, CODCRM, UF_CRM;
};

// The lines of what is missing ("Informe a Filial", "Informe o nome", "Informe o CRM",
// "Informe a Unidade Federativa", each ending in a carriage return); empty when complete.
QString Valida(const TNovoMedico& Medico);

// Stores a complete doctor in one transaction (the database gives its sequence).
void Grava(TCustomConnection* Conexao, const TNovoMedico& Medico);

} // namespace Medicos
