/*
 * Builds INSERT, UPDATE and DELETE texts with named parameters from a table name and column lists,
 * and loads them into an update object. Each parameter carries the name of its column, with OLD_
 * in front where a key must match its earlier value. Names are joined in unquoted, so the lists
 * must hold plain column identifiers.
 */
#include "partners/NVDCDPARSql.h"

namespace ParceiroSql {

namespace {

// Shared by Alteracao and Exclusao. Keys FILCLI and CODCLI without ChaveNova give WHERE FILCLI =
// :OLD_FILCLI AND CODCLI = :OLD_CODCLI. At least one key is required, since an empty list would
// leave a bare WHERE.
QString condicao(const QStringList& Chaves, bool ChaveNova) {
    QStringList partes;
    for (const QString& k : Chaves)
        partes << k + QStringLiteral(" = :") + (ChaveNova ? k : QStringLiteral("OLD_") + k);
    return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

} // namespace

QString Insercao(const QString& Tabela, const QStringList& Colunas) {
    QStringList valores;
    for (const QString& c : Colunas)
        valores << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO ") + Tabela + QStringLiteral(" (") +
           Colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Alteracao(const QString& Tabela, const QStringList& Colunas, const QStringList& Chaves,
                  bool ChaveNova) {
    QStringList atribuicoes;
    for (const QString& c : Colunas)
        atribuicoes << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") +
           atribuicoes.join(QStringLiteral(", ")) + condicao(Chaves, ChaveNova);
}

QString Exclusao(const QString& Tabela, const QStringList& Chaves) {
    return QStringLiteral("DELETE FROM ") + Tabela + condicao(Chaves, false);
}

void Define(TNORVELUpdateSQL& Objeto, const QString& Tabela, const QStringList& ColunasInsercao,
            const QStringList& ColunasAlteracao, const QStringList& Chaves, bool Exclui, bool ChaveNova) {
    if (!ColunasInsercao.isEmpty()) Objeto.InsertSQL().SetText(Insercao(Tabela, ColunasInsercao));
    if (!ColunasAlteracao.isEmpty())
        Objeto.ModifySQL().SetText(Alteracao(Tabela, ColunasAlteracao, Chaves, ChaveNova));
    if (Exclui) Objeto.DeleteSQL().SetText(Exclusao(Tabela, Chaves));
}

QStringList Lista(std::initializer_list<const char*> Nomes) {
    QStringList l;
    for (const char* n : Nomes)
        l << QString::fromLatin1(n);
    return l;
}

// The order of Colunas is kept and case is ignored when names are matched.
QStringList Sem(const QStringList& Colunas, const QStringList& Retiradas) {
    QStringList r;
    for (const QString& c : Colunas)
        if (!Retiradas.contains(c, Qt::CaseInsensitive)) r << c;
    return r;
}

} // namespace ParceiroSql
