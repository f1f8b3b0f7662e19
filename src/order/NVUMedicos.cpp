/*
 * Finds doctors in TT_DOU by name and inserts new ones. Pesquisa builds its WHERE clause from the
 * boxes that were filled in, binding their texts. Grava does not check its input, so the caller
 * runs Valida first and saves only when that returns an empty text.
 */
#include "order/NVUMedicos.h"

#include "platform/Query.h"
#include "platform/SysUtils.h"

namespace Medicos {

std::vector<TMedicoEscolhido> Pesquisa(TCustomConnection* Conexao, const QString& Inicia,
                                       const QString& Contem) {
    const QString inicia = Inicia.left(kTamanhoPesquisa).toUpper();
    const QString contem = Contem.left(kTamanhoPesquisa).toUpper();
    // With neither box filled there would be no condition to put after WHERE, so the search stops
    // before any SQL is built.
    if (inicia.trimmed().isEmpty() && contem.trimmed().isEmpty())
        throw Exception(QStringLiteral("Selecione pelo menos uma condição!"));
    QStringList sql{QStringLiteral("SELECT NOMDOU, CODCRM || '-' || UF_CRM AS CODCRM, CODFIL, SEQUEN"),
                    QStringLiteral("  FROM TT_DOU")};
    TValoresSQL valores;
    QStringList condicoes;
    // Blankness is tested on the trimmed text, but the pattern keeps the typed spaces: "ana "
    // searches for "ANA %", which does not match "ANABELA".
    if (!inicia.trimmed().isEmpty()) {
        condicoes << QStringLiteral("UPPER(NOMDOU) LIKE :INICIA");
        valores.emplace_back(QStringLiteral("INICIA"), inicia + QLatin1Char('%'));
    }
    if (!contem.trimmed().isEmpty()) {
        condicoes << QStringLiteral("UPPER(NOMDOU) LIKE :CONTEM");
        valores.emplace_back(QStringLiteral("CONTEM"), QLatin1Char('%') + contem + QLatin1Char('%'));
    }
    sql << QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral("\n   AND "))
        << QStringLiteral(" ORDER BY NOMDOU");
    auto q = AbreConsulta(Conexao, sql, valores);
    std::vector<TMedicoEscolhido> r;
    // The values are given by position, so their order has to follow the fields of
    // TMedicoEscolhido and not the SELECT list.
    for (; !q->Eof(); q->Next())
        r.push_back({q->FieldByName(QStringLiteral("CODCRM"))->AsString(),
                     q->FieldByName(QStringLiteral("NOMDOU"))->AsString(),
                     q->FieldByName(QStringLiteral("SEQUEN"))->AsString(),
                     q->FieldByName(QStringLiteral("CODFIL"))->AsString()});
    return r;
}

// Messages follow the order of campos. With only the CRM blank the result is "Informe o CRM" and a
// carriage return.
QString Valida(const TNovoMedico& m) {
    QString r;
    const std::pair<const QString*, const char*> campos[] = {{&m.CODFIL, "Informe a Filial"},
                                                             {&m.NOMDOU, "Informe o nome"},
                                                             {&m.CODCRM, "Informe o CRM"},
                                                             {&m.UF_CRM, "Informe a Unidade Federativa"}};
    for (const auto& [valor, aviso] : campos)
        if (valor->trimmed().isEmpty()) r += QString::fromUtf8(aviso) + QLatin1Char('\r');
    return r;
}

// CODCRM and NOMDOU lose their outer spaces here, while CODFIL and UF_CRM are stored as received.
void Grava(TCustomConnection* Conexao, const TNovoMedico& m) {
    TTransactionGuard transacao(Conexao);
    ExecutaSQL(Conexao,
               {QStringLiteral("INSERT INTO TT_DOU (CODFIL, CODCRM, NOMDOU, UF_CRM)"),
                QStringLiteral("VALUES (:CODFIL, :CODCRM, :NOMDOU, :UF_CRM)")},
               {{QStringLiteral("CODFIL"), m.CODFIL},
                {QStringLiteral("CODCRM"), m.CODCRM.trimmed()},
                {QStringLiteral("NOMDOU"), m.NOMDOU.trimmed()},
                {QStringLiteral("UF_CRM"), m.UF_CRM}});
    // Reached only when the insert raised nothing; an exception leaves the function before the
    // commit.
    transacao.Commit();
}

} // namespace Medicos
