#pragma once
// Small helpers the rules objects of the partner registry share over their data sets.

#include "platform/DB.h"

namespace CamposParceiro {

// A field by its name (Latin-1 text); raises when the data set has none.
inline TField* Campo(const TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

// Null or only blanks.
inline bool Vazio(const TField* f) {
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

inline bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Puts a browsing row into edit (a row being edited or inserted stays as it is).
inline void Edita(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

} // namespace CamposParceiro
