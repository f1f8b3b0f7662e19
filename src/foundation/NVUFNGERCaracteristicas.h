#pragma once
// Characteristics of products ("P"), grade items ("G"), customers ("C") and customer
// addresses ("E"): the defined characteristics of each usage kept in memory, and one-row
// statements over DUAL with the key columns and one column per characteristic, named after
// it, holding its value (the data sources of the label templates).

#include <QStringList>

// Loads the lists of the four usages (again: replaces them) / frees them.
void CarregaCaracteristicas();
void LiberaCaracteristicas();
// Acao "S" loads, "F" frees (both give null); "G" gives the list of Uso, null when the usage
// has no characteristics. Entries are "00001;Description;" in display order.
const QStringList* CaracteristicasDoUso(QChar Uso, const QString& Acao);
// The characteristics of one usage read from TD_CRT; empty when there are none.
QStringList ListaCaracteristicasUso(const QString& Uso);

// Valores holds the key values in the order of the key columns (spare positions empty).
QString SQLCaracteristicasProduto(const QStringList& Valores);
QString SQLCaracteristicasGrade(const QStringList& Valores);
QString SQLCaracteristicasCliente(const QStringList& Valores);
QString SQLCaracteristicasEndereco(const QStringList& Valores);

// The common builder; empty when the usage has no characteristics.
QString MontaSQLCaracteristicas(QChar Uso, const QString& Tabela, int PartesChave, const QStringList& Valores,
                                const QStringList& Colunas);
