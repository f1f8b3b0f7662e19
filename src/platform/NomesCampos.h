#pragma once
// How a result's columns become field names: the rule the queries name their fields by, for
// code that builds fields of its own next to a query's (and must name them the same way).

#include <QStringList>

// The field names of a result's columns: each column's own name; a name an earlier column has
// already (ignoring case) followed by "_" and the column's number counted from 0.
QStringList NomesCamposResultado(const QStringList& Colunas);
// The columns' own names of fields named by NomesCamposResultado, in their order.
QStringList ColunasDosCampos(const QStringList& Campos);
