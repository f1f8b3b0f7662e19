#pragma once
// Statement texts of the partner data module's update objects, built from the program's own
// column lists (never from input).

#include "foundation/NVUUpSQL.h"

#include <QStringList>

namespace ParceiroSql {

// "INSERT INTO tabela (c1, c2 ...) VALUES (:c1, :c2 ...)".
QString Insercao(const QString& Tabela, const QStringList& Colunas);
// "UPDATE tabela SET c = :c ... WHERE k = :OLD_k ..." (the old key values) or, with
// ChaveNova, "WHERE k = :k" (the key as the row holds it now).
QString Alteracao(const QString& Tabela, const QStringList& Colunas, const QStringList& Chaves,
                  bool ChaveNova = false);
// "DELETE FROM tabela WHERE k = :OLD_k ...".
QString Exclusao(const QString& Tabela, const QStringList& Chaves);
// The three statements at once; an empty list of columns leaves a statement empty.
void Define(TNORVELUpdateSQL& Objeto, const QString& Tabela, const QStringList& ColunasInsercao,
            const QStringList& ColunasAlteracao, const QStringList& Chaves, bool Exclui = true,
            bool ChaveNova = false);
// A list of column names.
QStringList Lista(std::initializer_list<const char*> Nomes);
// The columns of a list without the ones named.
QStringList Sem(const QStringList& Colunas, const QStringList& Retiradas);

} // namespace ParceiroSql
