#pragma once
// The report header source of the never-shown form DUMMY: the one-row header query IDFCFG
// (version texts, company, user, branch) that the login fills, and the filter query qrFiltros
// that the report preview fills before a print. Report templates reach them through their
// data sources by the component path "DUMMY." + the data source's name.

#include "platform/Query.h"

class TDUMMYCabecalho {
  public:
    // Queries on the connection given, else on dmGeral->Db.
    explicit TDUMMYCabecalho(TUniConnection* conexao = nullptr);
    TDUMMYCabecalho(const TDUMMYCabecalho&) = delete;
    TDUMMYCabecalho& operator=(const TDUMMYCabecalho&) = delete;

    std::unique_ptr<TUniQuery> IDFCFG; // VERSAO, VEREXE, VERBAS, NOMEMP, APEUSU, CODFIL
    TDataSource dsIDFCFG;
    std::unique_ptr<TUniQuery> qrFiltros; // FILTROS
    TDataSource dsFiltros;

    // Closes the header query at the end of the run.
    void FormCloseQuery(bool& CanClose);

    // Reopens the header query with one row of these values (bound, never written into the statement).
    void DefineCabecalho(const QString& VERSAO, const QString& VEREXE, const QString& VERBAS,
                         const QString& NOMEMP, const QString& APEUSU, const QString& CODFIL);
    // Reopens the filter query with one row holding the filter text (bound).
    void DefineFiltros(const QString& FILTROS);

    // The data source of a component path ("DUMMY.dsIDFCFG", "DUMMY.dsFiltros", or the bare name,
    // ignoring case); null for any other.
    TDataSource* FonteDados(const QString& caminho);
};

// The process-wide instance, created on first use (on dmGeral->Db).
TDUMMYCabecalho& DUMMYCabecalho();
