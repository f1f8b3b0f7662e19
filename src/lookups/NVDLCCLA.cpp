/*
 * Looks up classifications in TT_CLA by key or by partial text, and reads the configured name for
 * a classification from TT_CFG. Each lookup closes its query, sets the connection again and only
 * then opens it. The key check, the title and the description share qr_uso, so each writes its own
 * statement and closes the query once the values are copied out. The search instead leaves qr_cla
 * open, with its rows as the result.
 */
#include "lookups/NVDLCCLA.h"

#include "foundation/NVDDB.h"

Tdmlccla::Tdmlccla(TCustomConnection* Db) : db_(Db) {
    qr_cfg.Name = QStringLiteral("qr_cfg");
    qr_cfg.SQL.Assign(
        QStringList{QStringLiteral("SELECT NOME_CLASSIFICACAO"), QStringLiteral("  FROM TT_CFG")});
    qr_cla.Name = QStringLiteral("qr_cla");
    qr_uso.Name = QStringLiteral("qr_uso");
}

// Resolved at every call, so without a connection of its own the object follows dmGeral as it is
// at that moment; null when neither exists.
TCustomConnection* Tdmlccla::Conexao() const {
    return db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr);
}

// Both arguments are also outputs: a match replaces them with the stored key, no match empties
// them. A caller that still needs the typed values must keep a copy.
bool Tdmlccla::Existe(QString& Filial, QString& Sequencia) {
    qr_uso.Close();
    qr_uso.SetConnection(Conexao());
    qr_uso.SQL.Assign(QStringList{
        QStringLiteral("SELECT CLA.CODFIL, CLA.SEQUEN"), QStringLiteral("  FROM TT_CLA CLA            "),
        QStringLiteral(" WHERE CLA.CODFIL = :CODFIL"), QStringLiteral("   AND CLA.SEQUEN = :SEQUEN")});
    qr_uso.ParamByName(QStringLiteral("CODFIL"))->SetValue(Filial);
    qr_uso.ParamByName(QStringLiteral("SEQUEN"))->SetValue(Sequencia);
    qr_uso.Open();
    const bool achou = !qr_uso.IsEmpty();
    Filial = achou ? qr_uso.FieldByName(QStringLiteral("CODFIL"))->AsString() : QString();
    Sequencia = achou ? qr_uso.FieldByName(QStringLiteral("SEQUEN"))->AsString() : QString();
    qr_uso.Close();
    return achou;
}

void Tdmlccla::Pesquisa(const QString& Descricao, const QString& CodigoExterno) {
    qr_cla.Close();
    qr_cla.SetConnection(Conexao());
    // The always-true condition lets each optional filter be appended as a plain AND line.
    QStringList sql{QStringLiteral("SELECT CLA.CODFIL, CLA.SEQUEN, CLA.DESCLA,"),
                    QStringLiteral("       CLA.CODEXT, CLA.SIGNAT             "),
                    QStringLiteral("  FROM TT_CLA  CLA                        "),
                    QStringLiteral(" WHERE 1 = 1                              ")};
    if (!Descricao.trimmed().isEmpty()) sql << QStringLiteral("   AND UPPER(CLA.DESCLA) LIKE :DESCLA");
    if (!CodigoExterno.trimmed().isEmpty()) sql << QStringLiteral("   AND UPPER(CLA.CODEXT) LIKE :CODEXT");
    // Rows with a negative or null SIGNAT never appear in the search, though Existe and Descricao
    // still find them by key.
    sql << QStringLiteral("   AND CLA.SIGNAT >= 0") << QStringLiteral(" ORDER BY CLA.DESCLA  ");
    qr_cla.SQL.Assign(sql);
    // These tests must mirror the ones above, since the parameter exists only if its line was
    // added. Typing "abc" binds "%ABC%", which matches anywhere in the text.
    if (!Descricao.trimmed().isEmpty())
        qr_cla.ParamByName(QStringLiteral("DESCLA"))
            ->SetValue(QLatin1Char('%') + Descricao.toUpper() + QLatin1Char('%'));
    if (!CodigoExterno.trimmed().isEmpty())
        qr_cla.ParamByName(QStringLiteral("CODEXT"))
            ->SetValue(QLatin1Char('%') + CodigoExterno.toUpper() + QLatin1Char('%'));
    qr_cla.Open();
}

QString Tdmlccla::NomeClassificacao() {
    qr_cfg.Close();
    qr_cfg.SetConnection(Conexao());
    qr_cfg.Open();
    // An empty TT_CFG gives an empty name.
    const QString nome = qr_cfg.IsEmpty() ? QString() : qr_cfg.Fields(0)->AsString();
    qr_cfg.Close();
    return nome;
}

QString Tdmlccla::TituloClassificacao() {
    qr_uso.Close();
    qr_uso.SetConnection(Conexao());
    qr_uso.SQL.Assign(
        QStringList{QStringLiteral("SELECT INITCAP(LOWER(NOME_CLASSIFICACAO)) AS NOME_CLASSIFICACAO"),
                    QStringLiteral("  FROM TT_CFG")});
    qr_uso.Open();
    const QString t = qr_uso.IsEmpty() ? QString() : qr_uso.Fields(0)->AsString();
    qr_uso.Close();
    return t;
}

QString Tdmlccla::Descricao(const QString& Filial, const QString& Sequencia) {
    qr_uso.Close();
    qr_uso.SetConnection(Conexao());
    qr_uso.SQL.Assign(QStringList{QStringLiteral("SELECT CLA.DESCLA"), QStringLiteral("  FROM TT_CLA CLA"),
                                  QStringLiteral(" WHERE CLA.CODFIL = :CODFIL"),
                                  QStringLiteral("   AND CLA.SEQUEN = :SEQUEN")});
    qr_uso.ParamByName(QStringLiteral("CODFIL"))->SetValue(Filial);
    qr_uso.ParamByName(QStringLiteral("SEQUEN"))->SetValue(Sequencia);
    qr_uso.Open();
    const QString d = qr_uso.IsEmpty() ? QString() : qr_uso.Fields(0)->AsString();
    qr_uso.Close();
    return d;
}
