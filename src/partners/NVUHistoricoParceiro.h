#pragma once
// The partner history, which lives in a higher layer, opens on the registry's partner through
// this hook; the layer that owns the history registers it.

#include <QString>
#include <functional>

using TAbreHistoricoParceiro = std::function<void(const QString& Filial, const QString& Codigo)>;
void RegistraHistoricoParceiro(TAbreHistoricoParceiro Abre);
// Opens the history on the partner; false when no history is registered.
bool AbreHistoricoParceiro(const QString& Filial, const QString& Codigo);
