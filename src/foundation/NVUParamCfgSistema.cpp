/*
 * Builds typed parameter objects and fills them from TT_PCS and TT_IPC, choosing among the
 * applicable levels by a rank computed in SQL. CriaTxt, CriaNum and CriaBoo all go through Cria,
 * which on PostgreSQL reads declaration and value in one statement and elsewhere runs ConfereTipo
 * and then LeValor. That order matters, because LeValor reads nothing until Declarado is set. Both
 * paths share MontaSQLValor, DefineNiveisParametro and ValorDaLinha, so a change to the levels or
 * conversions reaches both. AntecipaLeituras sends the same PostgreSQL statements ahead in a
 * batch.
 */
#include "foundation/NVUParamCfgSistema.h"

#include "foundation/NVUFuncoesBanco.h"
#include "platform/Connection.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <cmath>

// Only the blank test trims; FNome keeps the name exactly as given.
TParamCfgSistema::TParamCfgSistema(const QString& nome, TEnumTipoParametro tipo) : FNome(nome), FTipo(tipo) {
    if (nome.trimmed().isEmpty()) throw Exception(QStringLiteral("Nome do parâmetro não informado"));
}

namespace {

std::unique_ptr<TUniQuery> NovaQuery(TCustomConnection* conexao) {
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(conexao);
    return q;
}

// Null, empty and all-blank texts count as absent. MontaSQLValor uses this test to decide which
// levels, and so which parameters, the statement has.
bool Informado(const QString& s) {
    return !s.trimmed().isEmpty();
}

// One level of the union: the common part and the level's own condition.
void AdicionaNivel(QStringList& sql, int ordem, const QString& condicao) {
    // The levels are joined by UNION ALL, so they must list the same columns in the same order.
    // ORDEM is a literal rank, where a lower number means a more specific level.
    sql << QStringLiteral("SELECT IPC.VLRNUM, IPC.VLRINT, IPC.VLRTXT, IPC.VLRBOO, IPC.VLRDAT, %1 AS ORDEM")
               .arg(ordem)
        << QStringLiteral("  FROM TT_IPC IPC")
        << QStringLiteral(" INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS")
        << QStringLiteral(" WHERE PCS.NOMPCS = :NOMPCS") << QStringLiteral("   AND PCS.PCSATI = 'T'")
        << QStringLiteral("   AND IPC.IPCATI = 'T'") << condicao;
}

} // namespace

// Example: with a branch and a series but no fiscal printer, the union holds ranks 4, 3 and 1. If
// rows exist for the branch (3) and the series (1), sorting by ORDEM puts 1 first and the limit of
// one row keeps the series value.
QStringList TFabricaParamCfgSistema::MontaSQLValor(const QString& filial, const QString& filialECF,
                                                   const QString& numeroECF, const QString& serie) {
    QStringList sql;
    sql << QStringLiteral("SELECT * FROM (") << QStringLiteral("SELECT * FROM (");
    // The general level needs no context, so it is added unconditionally and comes first; the
    // optional levels can then start with UNION ALL. Its IS NULL tests keep values meant for a
    // specific branch, printer or series from passing as general ones.
    AdicionaNivel(sql, 4,
                  QStringLiteral("   AND PCS.PCSGER = 'T' AND IPC.FILIPC IS NULL AND IPC.FILECF IS NULL AND "
                                 "IPC.NUMECF IS NULL AND IPC.CODSER IS NULL"));
    if (Informado(filial)) {
        sql << QStringLiteral("UNION ALL");
        AdicionaNivel(sql, 3, QStringLiteral("   AND PCS.PCSFIL = 'T' AND IPC.FILIPC = :FILIPC"));
    }
    // A fiscal printer is identified by its branch and number together; with just one of them the
    // level is left out.
    if (Informado(filialECF) && Informado(numeroECF)) {
        sql << QStringLiteral("UNION ALL");
        AdicionaNivel(
            sql, 2,
            QStringLiteral("   AND PCS.PCSECF = 'T' AND IPC.FILECF = :FILECF AND IPC.NUMECF = :NUMECF"));
    }
    if (Informado(serie)) {
        sql << QStringLiteral("UNION ALL");
        AdicionaNivel(sql, 1, QStringLiteral("   AND PCS.PCSSER = 'T' AND IPC.CODSER = :CODSER"));
    }
    sql << QStringLiteral(") TAB") << QStringLiteral(" ORDER BY TAB.ORDEM") << QStringLiteral(") TAB2");
    // PostgreSQL keeps no order of a derived table: the outer query sorts again before its limit.
    sql << QStringLiteral(" WHERE 1 = 1 ") + ClausulaLimiteOrdenado(1, QStringLiteral("TAB2.ORDEM"));
    return sql;
}

namespace {

// The levels' values of the statement that reads a value (those it has).
void DefineNiveisParametro(TUniQuery& q, const QString& filial, const QString& filialECF,
                           const QString& numeroECF, const QString& serie) {
    // A level that was left out has no parameter in the statement, hence FindParam and the null
    // test instead of ParamByName. The texts are bound as given, without trimming.
    if (TParam* p = q.FindParam(QStringLiteral("FILIPC"))) p->SetAsString(filial);
    if (TParam* p = q.FindParam(QStringLiteral("FILECF"))) p->SetAsString(filialECF);
    if (TParam* p = q.FindParam(QStringLiteral("NUMECF"))) p->SetAsString(numeroECF);
    if (TParam* p = q.FindParam(QStringLiteral("CODSER"))) p->SetAsString(serie);
}

// The value of the parameter's type in the row of a value read.
QVariant ValorDaLinha(TUniQuery& q, TEnumTipoParametro tipo) {
    // The parameter's type picks the column. A null number or integer becomes a valid zero, so a
    // row that exists with an empty value still counts as a value; a type not handled here gives
    // an invalid QVariant.
    auto campo = [&](const char* nome) { return q.FieldByName(QLatin1String(nome)); };
    switch (tipo) {
    case TEnumTipoParametro::Texto:
        return campo("VLRTXT")->AsString();
    case TEnumTipoParametro::Numerico:
        return campo("VLRNUM")->IsNull() ? QVariant(0.0) : QVariant(campo("VLRNUM")->AsFloat());
    case TEnumTipoParametro::Inteiro:
        return campo("VLRINT")->IsNull() ? QVariant(0) : QVariant(campo("VLRINT")->AsInteger());
    case TEnumTipoParametro::Booleano:
        return campo("VLRBOO")->AsString() == QLatin1String("T");
    case TEnumTipoParametro::Data:
        return campo("VLRDAT")->Value();
    default:
        return QVariant();
    }
}

// Does not return: callers rely on the exception to stop before Declarado is set or a value is
// converted.
void RecusaTipo(TEnumTipoParametro declarado, const TParamCfgSistema& parametro) {
    throw Exception(QStringLiteral("Parâmetro [") + parametro.Nome() +
                    QStringLiteral("] criado com tipo incorreto.\r\n") + QStringLiteral("Esperado: ") +
                    TEnum::DescricaoTipoParametro(declarado) + QStringLiteral("\r\n") +
                    QStringLiteral("Solicitado: ") + TEnum::DescricaoTipoParametro(parametro.Tipo()));
}

} // namespace

void TFabricaParamCfgSistema::ConfereTipo(TCustomConnection* conexao, TParamCfgSistema* parametro) {
    auto q = NovaQuery(conexao);
    // Grouping by type folds repeated active declarations of the same type into one row.
    q->SQL.Assign(
        QStringList{QStringLiteral("SELECT PCS.TIPPCS, COUNT(*) AS C"), QStringLiteral("  FROM TT_PCS PCS"),
                    QStringLiteral(" WHERE PCS.NOMPCS = :NOMPCS"), QStringLiteral("   AND PCS.PCSATI = 'T'"),
                    QStringLiteral(" GROUP BY PCS.TIPPCS")});
    q->ParamByName(QStringLiteral("NOMPCS"))->SetAsString(parametro->Nome());
    q->Open();
    // An undeclared or inactive parameter is not an error: Declarado stays false and LeValor then
    // returns without a query.
    if (q->IsEmpty()) return;
    TEnumTipoParametro declarado =
        TEnum::TipoParametroDoCodigo(q->FieldByName(QStringLiteral("TIPPCS"))->AsString());
    if (declarado != parametro->Tipo()) RecusaTipo(declarado, *parametro);
    parametro->Declarado = true;
}

QVariant TFabricaParamCfgSistema::LeValor(TCustomConnection* conexao, TParamCfgSistema* parametro,
                                          const QString& filial, const QString& filialECF,
                                          const QString& numeroECF, const QString& serie) {
    // Depends on ConfereTipo having run on this object first.
    if (!parametro->Declarado) return QVariant();
    auto q = NovaQuery(conexao);
    q->SQL.Assign(MontaSQLValor(filial, filialECF, numeroECF, serie));
    q->ParamByName(QStringLiteral("NOMPCS"))->SetAsString(parametro->Nome().trimmed());
    DefineNiveisParametro(*q, filial, filialECF, numeroECF, serie);
    q->Open();
    // No row at any level leaves Encontrado false, which tells a missing value from one that was
    // read as zero or false.
    if (q->IsEmpty()) return QVariant();
    parametro->Encontrado = true;
    return ValorDaLinha(*q, parametro->Tipo());
}

namespace {

// The declaration of the parameter (ConfereTipo) and its value (LeValor) in one statement, one
// round trip: the declared type beside the most specific value, when there is one (PostgreSQL).
std::unique_ptr<TUniQuery> ConsultaDeclaracaoEValor(TCustomConnection* conexao, const QString& nome,
                                                    const QString& filial, const QString& filialECF,
                                                    const QString& numeroECF, const QString& serie) {
    auto q = NovaQuery(conexao);
    // DCL yields at most one row. The LEFT JOIN keeps it even when no value applies, so the type
    // can still be checked; an empty result therefore means the parameter is not declared.
    QStringList sql{QStringLiteral("SELECT DCL.TIPPCS, VAL.*"),
                    QStringLiteral("  FROM (SELECT PCS.TIPPCS FROM TT_PCS PCS"),
                    QStringLiteral("         WHERE PCS.NOMPCS = :NOMDCL AND PCS.PCSATI = 'T'"),
                    QStringLiteral("         GROUP BY PCS.TIPPCS LIMIT 1) DCL"),
                    QStringLiteral("  LEFT JOIN LATERAL (")};
    // MontaSQLValor limits itself to one row, so the join cannot multiply the declaration.
    sql << TFabricaParamCfgSistema::MontaSQLValor(filial, filialECF, numeroECF, serie)
        << QStringLiteral(") VAL ON TRUE");
    q->SQL.Assign(sql);
    // The declaration and value parts have separate name parameters, bound as in the two reads
    // they replace: as given for the declaration, trimmed for the value.
    q->ParamByName(QStringLiteral("NOMDCL"))->SetAsString(nome);
    q->ParamByName(QStringLiteral("NOMPCS"))->SetAsString(nome.trimmed());
    DefineNiveisParametro(*q, filial, filialECF, numeroECF, serie);
    return q;
}

// Does the work of ConfereTipo and LeValor on one row, with the same flags, exception and results.
QVariant DeclaracaoEValor(TCustomConnection* conexao, TParamCfgSistema& parametro, const QString& filial,
                          const QString& filialECF, const QString& numeroECF, const QString& serie) {
    auto q = ConsultaDeclaracaoEValor(conexao, parametro.Nome(), filial, filialECF, numeroECF, serie);
    q->Open();
    if (q->IsEmpty()) return QVariant();
    const TEnumTipoParametro declarado =
        TEnum::TipoParametroDoCodigo(q->FieldByName(QStringLiteral("TIPPCS"))->AsString());
    if (declarado != parametro.Tipo()) RecusaTipo(declarado, parametro);
    parametro.Declarado = true;
    // ORDEM is a literal in each level, so it is null only when the join found no value row.
    // Testing a value column instead would confuse that with a row whose value is null.
    if (q->FieldByName(QStringLiteral("ORDEM"))->IsNull()) return QVariant();
    parametro.Encontrado = true;
    return ValorDaLinha(*q, parametro.Tipo());
}

template <class T>
std::unique_ptr<T> Cria(TCustomConnection* conexao, const QString& nome, const QString& filial,
                        const QString& filialECF, const QString& numeroECF, const QString& serie) {
    // The constructor refuses a blank name here, before any database access.
    auto p = std::make_unique<T>(nome);
    QVariant v;
    // The combined statement relies on LATERAL and LIMIT, so other databases take the two separate
    // reads.
    if (TipoBancoAtual == TTipoBanco::tbPostgreSQL) {
        v = DeclaracaoEValor(conexao, *p, filial, filialECF, numeroECF, serie);
    } else {
        TFabricaParamCfgSistema::ConfereTipo(conexao, p.get());
        v = TFabricaParamCfgSistema::LeValor(conexao, p.get(), filial, filialECF, numeroECF, serie);
    }
    // An invalid value leaves the member's default: empty text, zero or false. Callers that must
    // tell this from a stored value look at Encontrado.
    if (v.isValid()) {
        // Valor has a different type in each class, so the branch must be chosen at compile time.
        // Numbers are scaled and rounded to the nearest ten-thousandth: 12.5 becomes 125000 and
        // 0.12346 becomes 1235. Truncating instead could lose a unit to binary fractions.
        if constexpr (std::is_same_v<T, TParamCfgSistemaTxt>)
            p->Valor = v.toString();
        else if constexpr (std::is_same_v<T, TParamCfgSistemaNum>)
            p->Valor = std::llround(v.toDouble() * 10000.0);
        else
            p->Valor = v.toBool();
    }
    return p;
}

} // namespace

std::vector<std::unique_ptr<TUniQuery>>
TFabricaParamCfgSistema::ConsultasLeitura(TCustomConnection* conexao, const QStringList& nomes,
                                          const QString& filial, const QString& filialECF,
                                          const QString& numeroECF, const QString& serie) {
    std::vector<std::unique_ptr<TUniQuery>> consultas;
    // Only the PostgreSQL path of Cria runs these combined statements, so for other databases
    // there is nothing to prepare.
    if (TipoBancoAtual != TTipoBanco::tbPostgreSQL || !conexao) return consultas;
    for (const QString& nome : nomes)
        if (!nome.trimmed().isEmpty()) // refused when created
            consultas.push_back(ConsultaDeclaracaoEValor(conexao, nome, filial, filialECF, numeroECF, serie));
    return consultas;
}

// The names and levels should be those later given to Cria*, since they determine both the
// statement's text and its bound values.
void TFabricaParamCfgSistema::AntecipaLeituras(TCustomConnection* conexao, const QStringList& nomes,
                                               const QString& filial, const QString& filialECF,
                                               const QString& numeroECF, const QString& serie) {
    if (!conexao || !conexao->Antecipando()) return;
    // The queries stay in this local until Antecipa has returned, so they outlive the instructions
    // taken from them.
    const auto consultas = ConsultasLeitura(conexao, nomes, filial, filialECF, numeroECF, serie);
    std::vector<TCustomConnection::TInstrucao> leituras;
    for (const auto& q : consultas)
        leituras.push_back(q->Instrucao());
    conexao->Antecipa(leituras);
}

std::unique_ptr<TParamCfgSistemaTxt>
TFabricaParamCfgSistema::CriaTxt(TCustomConnection* conexao, const QString& nome, const QString& filial,
                                 const QString& filialECF, const QString& numeroECF, const QString& serie) {
    return Cria<TParamCfgSistemaTxt>(conexao, nome, filial, filialECF, numeroECF, serie);
}

// The result holds ten-thousandths: a stored 2.5 gives Valor 25000, and AsFloat returns 2.5.
std::unique_ptr<TParamCfgSistemaNum>
TFabricaParamCfgSistema::CriaNum(TCustomConnection* conexao, const QString& nome, const QString& filial,
                                 const QString& filialECF, const QString& numeroECF, const QString& serie) {
    return Cria<TParamCfgSistemaNum>(conexao, nome, filial, filialECF, numeroECF, serie);
}

// Only a stored 'T' gives true; any other text gives false.
std::unique_ptr<TParamCfgSistemaBoo>
TFabricaParamCfgSistema::CriaBoo(TCustomConnection* conexao, const QString& nome, const QString& filial,
                                 const QString& filialECF, const QString& numeroECF, const QString& serie) {
    return Cria<TParamCfgSistemaBoo>(conexao, nome, filial, filialECF, numeroECF, serie);
}
