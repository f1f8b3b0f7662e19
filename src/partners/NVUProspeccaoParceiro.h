#pragma once
// Three small rules of the partner record: the user responsible for a prospection, the
// deactivation with its reason, and the lines added to the observation by users who may not
// edit it.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <optional>

// Deactivates an active partner or reactivates an inactive one (the sign of SIGNAT, a value
// never saved counting as 2): a partner now inactive keeps the reason (CODINA), a partner now
// active has none. The record goes into edit when browsing.
void AplicaMotivoDesativacao(TDataSet& Clientes, const QVariant& Motivo);

// The observation with one more line at its end: a rich-text observation gets the line as a
// new paragraph inside its document; a plain one gets it after a line break. A line blank
// after trimming changes nothing.
QString AcrescentaLinhaObservacao(const QString& Observacao, const QString& Linha);

// The prospecting user by login name: its key goes into PP_FIL and PP_COD of the partner
// record (false, nothing written, when no user of that name has a key).
bool DefineUsuarioProspeccao(TdmParceiro& dm, const QString& Login);
// The prospecting user's key cleared.
void LimpaUsuarioProspeccao(TdmParceiro& dm);
// The login name of the user with that key; nothing when there is no such user.
std::optional<QString> LoginUsuario(TdmParceiro& dm, const QString& Filial, const QString& Codigo);
