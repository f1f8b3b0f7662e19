#pragma once
// Writing fields of the order's data sets from the screen's operations.

#include "platform/DB.h"

#include <QString>
#include <QVariant>

namespace EdicaoCampos {

// Puts the data set in edit unless it is already editing or inserting.
inline void Edita(TDataSet& ds) {
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
}

// Writes a field when the data set has it; a guard that keeps the user out of a computed field
// is lifted for the program's own write.
inline void DefineCampo(TField* f, const QVariant& v) {
    if (!f) return;
    const bool somenteLeitura = f->ReadOnly;
    f->ReadOnly = false;
    f->SetValue(v);
    f->ReadOnly = somenteLeitura;
}
inline void Define(TDataSet& ds, const QString& campo, const QVariant& v) {
    DefineCampo(ds.FindField(campo), v);
}
inline void Define(TDataSet& ds, const char* campo, const QVariant& v) {
    DefineCampo(ds.FindField(QLatin1String(campo)), v);
}

// A field's value; 0 or empty when the data set is closed or empty, has no such field, or the
// field is null. `campo` is a name as a string or written in the program.
template <typename TNome> const TField* CampoLido(const TDataSet& ds, const TNome& campo) {
    return ds.Active() && !ds.IsEmpty() ? ds.FindField(campo) : nullptr;
}
inline double ValorNum(const TField* f) {
    return f && !f->IsNull() ? f->AsFloat() : 0;
}
inline QString ValorTxt(const TField* f) {
    return f ? f->AsString() : QString();
}
inline double Num(const TDataSet& ds, const QString& campo) {
    return ValorNum(CampoLido(ds, campo));
}
inline QString Txt(const TDataSet& ds, const QString& campo) {
    return ValorTxt(CampoLido(ds, campo));
}
inline double Num(const TDataSet& ds, const char* campo) {
    return ValorNum(CampoLido(ds, QLatin1String(campo)));
}
inline QString Txt(const TDataSet& ds, const char* campo) {
    return ValorTxt(CampoLido(ds, QLatin1String(campo)));
}
inline QString Texto(const TDataSet& ds, const char* campo) {
    return Txt(ds, campo);
}

// The same by a literal field name (UTF-8).
inline QString T(const TDataSet& ds, const char* campo) {
    return Txt(ds, QString::fromUtf8(campo));
}
inline double N(const TDataSet& ds, const char* campo) {
    return Num(ds, QString::fromUtf8(campo));
}
// The field is missing or null (or the data set closed or empty).
inline bool Nulo(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromUtf8(campo)) : nullptr;
    return !f || f->IsNull();
}
inline bool Editando(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
// Posts a pending edit or insert.
inline void Posta(TDataSet& ds) {
    if (Editando(ds)) ds.Post();
}
// Open and with at least one row.
inline bool ComLinhas(const TDataSet& ds) {
    return ds.Active() && !ds.IsEmpty();
}

} // namespace EdicaoCampos
