/*
 * Turns the characteristics of one key into the text of a SELECT over DUAL that carries the values
 * as literals. CarregaCaracteristicas first fills the shared lists per usage, which fix the
 * columns and their order. The four SQLCaracteristicas functions supply table, key columns and a
 * fallback to SQLOuVazio, which calls MontaSQLCaracteristicas to query the current values and
 * write them out. Until the lists are loaded, or after they are freed, those functions return the
 * fallback, a statement without rows.
 */
#include "foundation/NVUFNGERCaracteristicas.h"

#include "platform/Connection.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <map>
#include <memory>

namespace {
// Holds only usages with at least one characteristic, so a missing key means "none" or "not
// loaded". The map owns the lists: pointers handed out by CaracteristicasDoUso dangle after the
// next load or release.
std::map<QChar, std::unique_ptr<QStringList>> listas;

// Positions past the end read as empty, so callers may pass fewer than four values.
QString Valor(const QStringList& valores, int i) {
    return i < valores.size() ? valores[i] : QString();
}

// Returns vazio in two cases: all four values are blank, or the builder has nothing to write. The
// caller thus always gets a statement with the key columns, and a single filled value is enough to
// try the real one.
QString SQLOuVazio(QChar uso, const QString& tabela, int partes, const QStringList& valores,
                   const QStringList& colunas, const QString& vazio) {
    QString juntos;
    for (int i = 0; i < 4; ++i)
        juntos += Valor(valores, i);
    if (juntos.trimmed().isEmpty()) return vazio;
    const QString sql = MontaSQLCaracteristicas(uso, tabela, partes, valores, colunas);
    return sql.isEmpty() ? vazio : sql;
}
} // namespace

QStringList ListaCaracteristicasUso(const QString& Uso) {
    TQuery q;
    q.SetConnection(Session().FirstDatabase());
    // The code is padded to five places, 12 becoming "00012". MontaSQLCaracteristicas selects it
    // with the same expression, and the two are matched as text, so both must change together.
    q.SQL.Add(QStringLiteral("SELECT LPAD(TO_CHAR(CODTAB),5,'0') AS CODCRT, SUBSTR(DESCRT,1,30) AS DESCRT "));
    q.SQL.Add(QStringLiteral("  FROM TD_CRT                                  "));
    q.SQL.Add(QStringLiteral(" WHERE USODET = :USODET                         "));
    q.SQL.Add(QStringLiteral(" ORDER BY ORDCRT                               "));
    q.ParamByName(QStringLiteral("USODET"))->SetAsString(Uso);
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) {
        QString d = q.FieldByName(QStringLiteral("DESCRT"))->AsString();
        // The semicolon separates the parts of an entry, so it is taken out of the description:
        // code 12 with "Cor;base" gives "00012;Corbase;".
        d.remove(QLatin1Char(';'));
        r << q.FieldByName(QStringLiteral("CODCRT"))->AsString() + QLatin1Char(';') + d + QLatin1Char(';');
    }
    return r;
}

void CarregaCaracteristicas() {
    // Emptied before the queries run, so an error halfway leaves only the usages read so far, not
    // the earlier lists.
    listas.clear();
    for (QChar uso : {QLatin1Char('P'), QLatin1Char('G'), QLatin1Char('C'), QLatin1Char('E')}) {
        QStringList l = ListaCaracteristicasUso(QString(uso));
        if (!l.isEmpty()) listas[uso] = std::make_unique<QStringList>(std::move(l));
    }
}

void LiberaCaracteristicas() {
    listas.clear();
}

// Uso matters only for "G". Any action other than the three gives null and changes nothing.
const QStringList* CaracteristicasDoUso(QChar Uso, const QString& Acao) {
    if (Acao == QStringLiteral("S")) {
        CarregaCaracteristicas();
    } else if (Acao == QStringLiteral("F")) {
        LiberaCaracteristicas();
    } else if (Acao == QStringLiteral("G")) {
        auto it = listas.find(Uso);
        return it == listas.end() ? nullptr : it->second.get();
    }
    return nullptr;
}

QString MontaSQLCaracteristicas(QChar Uso, const QString& Tabela, int PartesChave, const QStringList& Valores,
                                const QStringList& Colunas) {
    // The list comes from memory while the values are read from the database now, so a
    // characteristic added since the last load gets no column.
    const QStringList* lista = CaracteristicasDoUso(Uso, QStringLiteral("G"));
    if (!lista) return QString();

    // the named key columns with their values
    std::vector<std::pair<QString, QString>> chaves;
    // Blank column names are skipped together with their value. Products and customers end up with
    // two keys, grade items and addresses with four.
    for (int i = 0; i < 4; ++i)
        if (!Valor(Colunas, i).isEmpty()) chaves.emplace_back(Valor(Colunas, i), Valor(Valores, i));
    // Joins the first PartesChave values into a mark for the row loop: "001" and "123" give
    // "001123". It does not filter; the join conditions do that with each key column.
    QString chave;
    for (int i = 0; i < PartesChave; ++i)
        chave += Valor(Valores, i);

    TQuery q;
    q.SetConnection(Session().FirstDatabase());
    q.SQL.Add(QStringLiteral("SELECT CAST(:CHAVE AS VARCHAR(254)) AS CHAVE,  "));
    // Each key value is bound twice, as V in the select list and as K in the join, so the key
    // columns are filled even when the joined table has no row.
    for (size_t i = 0; i < chaves.size(); ++i)
        q.SQL.Add(
            QStringLiteral("       CAST(:V%1 AS VARCHAR(254)) AS %2,     ").arg(i).arg(chaves[i].first));
    q.SQL.Add(QStringLiteral("       LPAD(TO_CHAR(DCRT.CODTAB),5,'0') AS CODCRT,"));
    q.SQL.Add(QStringLiteral("       DCRT.DESCRT AS DESCRT,                              "));
    q.SQL.Add(QStringLiteral("       CXT.DESCRT AS VLRCRT                                "));
    // The key conditions stay in the ON part. In the WHERE they would discard characteristics
    // without a value for this key, which must come back with a null VLRCRT.
    q.SQL.Add(QStringLiteral("  FROM TD_CRT DCRT LEFT JOIN %1 CXT ON DCRT.CODTAB = CXT.CODCRT ").arg(Tabela));
    q.SQL.Add(QStringLiteral("                                   AND DCRT.USODET = CXT.USODET "));
    for (size_t i = 0; i < chaves.size(); ++i) {
        // The first three keys are compared as bound texts and the fourth is cast to a number.
        // That fourth one is NUMEND for addresses and CODTAM for grade items, so its value must be
        // numeric text.
        if (i < 3)
            q.SQL.Add(QStringLiteral("                                   AND CXT.%1=:K%2            ")
                          .arg(chaves[i].first)
                          .arg(i));
        else // the address number
            q.SQL.Add(QStringLiteral("                                   AND CXT.%1=CAST(:K%2 AS NUMERIC) ")
                          .arg(chaves[i].first)
                          .arg(i));
    }
    q.SQL.Add(QStringLiteral(" WHERE DCRT.USODET = :USODET    "));
    q.SQL.Add(QStringLiteral(" ORDER BY                      "));
    for (const auto& c : chaves)
        q.SQL.Add(QStringLiteral("          CXT.%1,              ").arg(c.first));
    q.SQL.Add(QStringLiteral("          DCRT.ORDCRT          "));
    q.ParamByName(QStringLiteral("CHAVE"))->SetAsString(chave.trimmed());
    for (size_t i = 0; i < chaves.size(); ++i) {
        q.ParamByName(QStringLiteral("V%1").arg(i))->SetAsString(chaves[i].second);
        q.ParamByName(QStringLiteral("K%1").arg(i))->SetAsString(chaves[i].second);
    }
    q.ParamByName(QStringLiteral("USODET"))->SetAsString(QString(Uso));
    q.Open();

    // One SELECT over DUAL per key: the key columns, then a column per characteristic of the list
    // with its value ('' when it has none) or null when the key's rows do not name it. Each row is
    // written in one pass from its values, so no value is ever read as part of the statement.
    std::vector<std::pair<QString, QString>> colunas; // (key column or characteristic code, column name)
    // Key columns come first under their own names, and linhaSQL relies on that order. An entry
    // "00001;Cor;" then adds the pair "00001" and "Cor": the first part finds the value, the
    // second names the column.
    for (const auto& k : chaves)
        colunas.emplace_back(k.first, k.first);
    for (const QString& item : *lista) {
        const QStringList partes = item.split(QLatin1Char(';'));
        colunas.emplace_back(partes.value(0), partes.value(1));
    }
    auto linhaSQL = [&](const std::map<QString, QString>& valores) {
        QString linha = QStringLiteral("SELECT ");
        // Walks the column list rather than the values, so each SELECT has the same columns in the
        // same order, as UNION ALL requires. A code "00001" with value Azul and name Cor becomes
        // the literal 'Azul' under the name Cor.
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (i > 0) linha += i < chaves.size() ? QStringLiteral(",") : QStringLiteral(", ");
            const auto v = valores.find(colunas[i].first);
            linha += (v == valores.end() ? QStringLiteral("null") : QuotedStr(v->second)) +
                     QStringLiteral(" AS ") + QuotedIdent(colunas[i].second.trimmed());
        }
        return linha + QStringLiteral(" FROM DUAL");
    };

    QString r;
    // A start mark that differs from the first CHAVE, so the first row opens a group. As valores
    // is still empty then, no SELECT is written for it.
    QString atual = QStringLiteral("###");
    std::map<QString, QString> valores;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString c = q.FieldByName(QStringLiteral("CHAVE"))->AsString();
        // A new key writes out the group before it and starts again with the key columns. CHAVE is
        // one bound value for the whole query, so a call normally yields a single group.
        if (c != atual) {
            if (!valores.empty()) r += linhaSQL(valores) + QStringLiteral(" UNION ALL ");
            atual = c;
            valores.clear();
            for (const auto& k : chaves)
                valores[k.first] = q.FieldByName(k.first)->AsString();
        }
        valores[q.FieldByName(QStringLiteral("CODCRT"))->AsString()] =
            q.FieldByName(QStringLiteral("VLRCRT"))->AsString();
    }
    // The last group has no following key to trigger it and is written here. Without any row the
    // text stays empty, which SQLOuVazio replaces by its fallback.
    if (!valores.empty()) r += linhaSQL(valores);
    // Applies to the finished statement, so values and column names are both changed: A\B comes
    // out as A/B.
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

QString SQLCaracteristicasProduto(const QStringList& Valores) {
    return SQLOuVazio(QLatin1Char('P'), QStringLiteral("TT_CRTXPRO"), 2, Valores,
                      {QStringLiteral("FILMAT"), QStringLiteral("CODMAT"), QString(), QString()},
                      QStringLiteral("SELECT FILMAT, CODMAT FROM TT_CRTXPRO WHERE 1=0"));
}

QString SQLCaracteristicasGrade(const QStringList& Valores) {
    // The 2 shortens only the CHAVE mark; all four columns still take part in the join.
    return SQLOuVazio(QLatin1Char('G'), QStringLiteral("TT_CRTXGRA"), 2, Valores,
                      {QStringLiteral("FILMAT"), QStringLiteral("CODMAT"), QStringLiteral("CODCOR"),
                       QStringLiteral("CODTAM")},
                      QStringLiteral("SELECT FILMAT, CODMAT, CODCOR, CODTAM FROM TT_CRTXGRA  WHERE 1=0"));
}

QString SQLCaracteristicasCliente(const QStringList& Valores) {
    return SQLOuVazio(QLatin1Char('C'), QStringLiteral("TT_CRTXCLI"), 2, Valores,
                      {QStringLiteral("FILCLI"), QStringLiteral("CODCLI"), QString(), QString()},
                      QStringLiteral("SELECT FILCLI, CODCLI FROM TT_CRTXCLI  WHERE 1=0"));
}

QString SQLCaracteristicasEndereco(const QStringList& Valores) {
    return SQLOuVazio(QLatin1Char('E'), QStringLiteral("TT_CRTXEND"), 4, Valores,
                      {QStringLiteral("FILCLI"), QStringLiteral("CODCLI"), QStringLiteral("FILEND"),
                       QStringLiteral("NUMEND")},
                      QStringLiteral("SELECT FILCLI, CODCLI, FILEND, NUMEND FROM TT_CRTXEND WHERE 1=0"));
}
