/*
 * Builds and runs the searches behind two lookups that differ only in view, code column,
 * description column and two flags. Pesquisa leaves its rows open in qrPes, and EscolheAtual then
 * copies the current row into CodigoEscolhido and DescricaoEscolhida. Existe reaches the same two
 * fields through a separate query, so a typed code can be checked without disturbing an open
 * result list. A failed attempt leaves the earlier choice in place, so callers go by the returned
 * bool and not by the fields.
 */
#include "partners/NVDLCFarmacia.h"

TdmPesquisaFarmacia::TdmPesquisaFarmacia(TCustomConnection* Db, const QString& Visao, const QString& Codigo,
                                         const QString& Descricao, bool CodigoNumerico,
                                         bool CondicaoSemBrancos)
    : db_(Db), visao_(Visao), codigo_(Codigo), descricao_(Descricao), numerico_(CodigoNumerico),
      semBrancos_(CondicaoSemBrancos) {
    qrPes.SetConnection(Db);
    qrPes.Name = QStringLiteral("qrPes");
}

TdmPesquisaFarmacia::TPesquisa TdmPesquisaFarmacia::Pesquisa(const QString& Inicia, const QString& Contem) {
    const auto dada = [this](const QString& t) {
        return semBrancos_ ? !t.trimmed().isEmpty() : !t.isEmpty();
    };
    // Closed before the conditions are looked at, so a call without conditions also clears the
    // previous result and EscolheAtual then returns false.
    qrPes.Close();
    if (!dada(Inicia) && !dada(Contem)) return TPesquisa::SemCondicao;
    // the view and columns come from the program's own lists; the texts are bound
    QStringList sql{QStringLiteral("SELECT * FROM ") + visao_, QStringLiteral(" WHERE 1 = 1")};
    TValoresSQL valores;
    if (dada(Inicia)) {
        sql << QStringLiteral("   AND UPPER(") + descricao_ + QStringLiteral(") LIKE :INICIA");
        // The wildcard goes into the bound value, not the SQL: "ASP" is sent as "ASP%", and as
        // "%ASP%" for Contem below. With both given, the two conditions must hold together.
        valores.push_back({QStringLiteral("INICIA"), Inicia + QLatin1Char('%')});
    }
    if (dada(Contem)) {
        sql << QStringLiteral("   AND UPPER(") + descricao_ + QStringLiteral(") LIKE :CONTEM");
        valores.push_back({QStringLiteral("CONTEM"), QLatin1Char('%') + Contem + QLatin1Char('%')});
    }
    sql << QStringLiteral(" ORDER BY ") + descricao_;
    qrPes.SQL.SetText(sql.join(QLatin1Char('\n')));
    for (const auto& [nome, valor] : valores)
        qrPes.ParamByName(nome)->SetAsString(valor.toString());
    qrPes.Open();
    if (!qrPes.IsEmpty()) return TPesquisa::Encontrada;
    qrPes.Close();
    return TPesquisa::SemResultado;
}

bool TdmPesquisaFarmacia::EscolheAtual() {
    if (!qrPes.Active() || qrPes.IsEmpty()) return false;
    CodigoEscolhido = qrPes.FieldByName(codigo_)->AsString();
    DescricaoEscolhida = qrPes.FieldByName(descricao_)->AsString();
    return true;
}

bool TdmPesquisaFarmacia::Existe(const QString& Codigo) {
    // a drug code is a whole number: any other text names no drug
    bool numero = true;
    // The parse result counts only for numeric codes. There " 12 " is bound as the number 12,
    // while a text code is bound exactly as received, blanks included.
    const qlonglong n = Codigo.trimmed().toLongLong(&numero);
    if (numerico_ && !numero) return false;
    auto q = AbreConsulta(db_,
                          {QStringLiteral("SELECT * FROM ") + visao_ + QStringLiteral(" WHERE ") + codigo_ +
                           QStringLiteral(" = :CODIGO")},
                          {{QStringLiteral("CODIGO"), numerico_ ? QVariant(n) : QVariant(Codigo)}});
    if (q->IsEmpty()) return false;
    // Taken from the row and not from the argument, so the choice holds the code as the database
    // returns it.
    CodigoEscolhido = q->FieldByName(codigo_)->AsString();
    DescricaoEscolhida = q->FieldByName(descricao_)->AsString();
    return true;
}

Tdmlccid::Tdmlccid(TCustomConnection* Db)
    : TdmPesquisaFarmacia(Db, QStringLiteral("TV_CID"), QStringLiteral("CODCID"), QStringLiteral("DESCID"),
                          false, true) {}

Tdmlcdro::Tdmlcdro(TCustomConnection* Db)
    : TdmPesquisaFarmacia(Db, QStringLiteral("TV_DRO"), QStringLiteral("CODDRO"), QStringLiteral("DESDRO"),
                          true, false) {}
