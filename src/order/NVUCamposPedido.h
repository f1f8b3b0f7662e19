#pragma once
// Small helpers of the customer group's operations on the order data sets: the editing state,
// a field's text (empty while the data set is closed or lacks the field) and its number.

#include "platform/DB.h"

namespace CamposPedido {

inline bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
// Puts the row into edit state unless it is being edited or inserted.
inline void Edita(TDataSet& ds) {
    if (!EmEdicao(ds)) ds.Edit();
}
inline QString Texto(const TDataSet& ds, const QString& campo) {
    if (!ds.Active()) return QString();
    TField* f = ds.FindField(campo);
    return f ? f->AsString() : QString();
}
inline double Numero(const TDataSet& ds, const QString& campo) {
    if (!ds.Active()) return 0;
    TField* f = ds.FindField(campo);
    return f ? f->AsFloat() : 0;
}
// The same by a name written in the program: found without making a string of it.
inline QString Texto(const TDataSet& ds, QLatin1String campo) {
    if (!ds.Active()) return QString();
    TField* f = ds.FindField(campo);
    return f ? f->AsString() : QString();
}
inline double Numero(const TDataSet& ds, QLatin1String campo) {
    if (!ds.Active()) return 0;
    TField* f = ds.FindField(campo);
    return f ? f->AsFloat() : 0;
}
// The program's own write: a field read-only for the user (a computed column of the lines) is
// written all the same.
inline void Define(TDataSet& ds, const QString& campo, const QVariant& valor) {
    TField* f = ds.FieldByName(campo);
    const bool somenteLeitura = f->ReadOnly;
    f->ReadOnly = false;
    f->SetValue(valor);
    f->ReadOnly = somenteLeitura;
}

} // namespace CamposPedido
