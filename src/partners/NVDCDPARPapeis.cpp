// The tables that may hold a partner's role, and whether one of them uses it.
#include "partners/NVDCDPAR.h"
#include "platform/SysUtils.h"

// Finds out from the database catalogue which tables refer to a partner's role, then tests whether
// one of them holds a given role. CarregaDependencias turns each foreign key to TT_REL into a
// table name and three column names. PapelMovimentado takes that list and probes table by table,
// so one loaded list can serve many roles. A foreign key added to the database is picked up at the
// next load without a change here.
std::vector<TDependenciaPapel> TdmParceiro::CarregaDependencias() {
    TQuery q;
    q.SetConnection(db_);
    // CON is the foreign key, REF the primary key it points to, and COL the columns of the foreign
    // key. The sort is essential: the rows are later cut into groups of three, so each key's
    // columns must be adjacent and in position order.
    q.SQL.SetText(
        QStringLiteral("SELECT CON.TABLE_NAME, CON.CONSTRAINT_NAME, COL.COLUMN_NAME AS COLUNA_FILHA,\n"
                       "       COL.POSITION\n"
                       "  FROM USER_CONSTRAINTS CON\n"
                       " INNER JOIN USER_CONSTRAINTS REF ON REF.OWNER = CON.R_OWNER\n"
                       "                                AND REF.CONSTRAINT_NAME = CON.R_CONSTRAINT_NAME\n"
                       " INNER JOIN USER_CONS_COLUMNS COL ON COL.OWNER = CON.OWNER\n"
                       "                                 AND COL.TABLE_NAME = CON.TABLE_NAME\n"
                       "                                 AND COL.CONSTRAINT_NAME = CON.CONSTRAINT_NAME\n"
                       " WHERE CON.CONSTRAINT_TYPE = CapsLock(:TIPO_FILHA)\n"
                       "   AND REF.CONSTRAINT_TYPE = CapsLock(:TIPO_PAI)\n"
                       "   AND REF.TABLE_NAME = CapsLock(:TABELA)\n"
                       "   AND CON.OWNER = (SELECT UPPER(USUADM) FROM TT_IDF)\n"
                       " ORDER BY CON.TABLE_NAME, CON.CONSTRAINT_NAME, COL.POSITION"));
    // In the catalogue, type R marks a foreign key and P a primary key.
    q.ParamByName(QStringLiteral("TIPO_FILHA"))->SetAsString(QStringLiteral("R"));
    q.ParamByName(QStringLiteral("TIPO_PAI"))->SetAsString(QStringLiteral("P"));
    q.ParamByName(QStringLiteral("TABELA"))->SetAsString(QStringLiteral("TT_REL"));
    q.Open();
    // Parallel lists: the same index in both belongs to the same catalogue row.
    QStringList tabelas, colunas;
    for (q.First(); !q.Eof(); q.Next()) {
        tabelas << q.FieldByName(QStringLiteral("TABLE_NAME"))->AsString();
        colunas << q.FieldByName(QStringLiteral("COLUNA_FILHA"))->AsString();
    }
    // The key of TT_REL has three columns, so each foreign key must yield three rows. Seven rows
    // leave a remainder of 1 and stop the load before any group is built; no rows at all pass and
    // give an empty list.
    if (colunas.size() % 3 != 0)
        throw EDatabaseError(QStringLiteral("Erro ao consultar dependencias , numero de campos retornas "
                                            "incompativel com chave da tabela TT_REL"));
    std::vector<TDependenciaPapel> d;
    // Rows 0 to 2 form the first entry, rows 3 to 5 the second. Within a group, position decides
    // the meaning: branch, code, then type. A table with two foreign keys to TT_REL gets two
    // entries, each with its own columns.
    for (int i = 0; i < colunas.size(); i += 3)
        d.push_back({tabelas[i], colunas[i], colunas[i + 1], colunas[i + 2]});
    return d;
}

bool TdmParceiro::PapelMovimentado(const std::vector<TDependenciaPapel>& Dependencias, const QString& Filial,
                                   const QString& Codigo, QChar Letra) {
    for (const TDependenciaPapel& d : Dependencias) {
        // the names come from the catalogue: quoted as identifiers, never as text
        const QString sql = QStringLiteral("SELECT 1 AS ACHOU\n"
                                           "  FROM DUAL\n"
                                           " WHERE EXISTS\n"
                                           "          ( SELECT 0 AS DUMMY\n"
                                           "              FROM %1\n"
                                           "             WHERE %2 = :FILIAL\n"
                                           "               AND %3 = :CODIGO\n"
                                           "               AND %4 = :TIPO )")
                                .arg(QuotedIdent(d.Tabela), QuotedIdent(d.ColunaFilial),
                                     QuotedIdent(d.ColunaCodigo), QuotedIdent(d.ColunaTipo));
        // The code is padded on the left to six characters to match how it is compared in the
        // tables: "42" becomes four spaces and "42". A longer code is not cut.
        const QVariant achou =
            db_->SelectValue(sql, {{QStringLiteral("FILIAL"), Filial},
                                   {QStringLiteral("CODIGO"), Codigo.trimmed().rightJustified(6)},
                                   {QStringLiteral("TIPO"), QString(Letra)}});
        // One hit is enough, so the remaining tables are not queried. An empty dependency list
        // never gets here and answers false.
        if (achou.isValid() && !achou.isNull()) return true;
    }
    return false;
}
