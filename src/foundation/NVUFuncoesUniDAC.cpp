/*
 * Builds queries with one fixed set of options and tells the provider of a connection by its name.
 * Provider names compare without regard to case, and both tests read through the pointer, so they
 * need a connection that exists.
 */
#include "foundation/NVUFuncoesUniDAC.h"

std::unique_ptr<TUniQuery> TFuncoesUniDAC::CriaQuery(TUniConnection* conexao) {
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(conexao);
    q->CachedUpdates = false;
    q->Options.SetFieldsReadOnly = false;
    q->Options.RequiredFields = false;
    q->SpecificOptions << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False")
                       << QStringLiteral("PostgreSQL.UnknownAsString=True");
    return q;
}

bool TFuncoesUniDAC::EhOracle(const TCustomConnection* conexao) {
    return conexao->ProviderName.compare(QLatin1String("Oracle"), Qt::CaseInsensitive) == 0;
}

bool TFuncoesUniDAC::EhPostgreSQL(const TCustomConnection* conexao) {
    return conexao->ProviderName.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}
