/*
 * Turns texts handed in by callers into one-row data sets, so that report templates can read them
 * like table columns. The constructor ties each query to its data source, the Define methods bind
 * the texts and reopen the query, and FonteDados resolves a template's path to a data source. Each
 * query gets its statement from its Define method, so that call must come before a report reads
 * the data.
 */
#include "foundation/NVDCabecalhoRelatorio.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFuncoesUniDAC.h"

namespace {
TUniConnection* ConexaoPadrao(TUniConnection* conexao) {
    if (conexao) return conexao;
    return dmGeral ? &dmGeral->Db : nullptr;
}
} // namespace

TDUMMYCabecalho::TDUMMYCabecalho(TUniConnection* conexao)
    : IDFCFG(TFuncoesUniDAC::CriaQuery(ConexaoPadrao(conexao))),
      qrFiltros(TFuncoesUniDAC::CriaQuery(ConexaoPadrao(conexao))) {
    IDFCFG->Name = QStringLiteral("IDFCFG");
    qrFiltros->Name = QStringLiteral("qrFiltros");
    dsIDFCFG.SetDataSet(IDFCFG.get());
    dsFiltros.SetDataSet(qrFiltros.get());
}

// Grants the close in every case; qrFiltros is left as it is.
void TDUMMYCabecalho::FormCloseQuery(bool& CanClose) {
    IDFCFG->Close();
    CanClose = true;
}

void TDUMMYCabecalho::DefineCabecalho(const QString& VERSAO, const QString& VEREXE, const QString& VERBAS,
                                      const QString& NOMEMP, const QString& APEUSU, const QString& CODFIL) {
    IDFCFG->Close();
    // The CASTs give each bound value a character type and width, and DUAL supplies exactly one
    // row.
    IDFCFG->SQL.Assign({QStringLiteral("SELECT CAST(:VERSAO AS VARCHAR(255)) AS VERSAO,"),
                        QStringLiteral("       CAST(:VEREXE AS VARCHAR(255)) AS VEREXE,"),
                        QStringLiteral("       CAST(:VERBAS AS VARCHAR(255)) AS VERBAS,"),
                        QStringLiteral("       CAST(:NOMEMP AS VARCHAR(255)) AS NOMEMP,"),
                        QStringLiteral("       CAST(:APEUSU AS VARCHAR(255)) AS APEUSU,"),
                        QStringLiteral("       CAST(:CODFIL AS VARCHAR(255)) AS CODFIL"),
                        QStringLiteral("  FROM DUAL")});
    IDFCFG->ParamByName(QStringLiteral("VERSAO"))->SetAsString(VERSAO);
    IDFCFG->ParamByName(QStringLiteral("VEREXE"))->SetAsString(VEREXE);
    IDFCFG->ParamByName(QStringLiteral("VERBAS"))->SetAsString(VERBAS);
    IDFCFG->ParamByName(QStringLiteral("NOMEMP"))->SetAsString(NOMEMP);
    IDFCFG->ParamByName(QStringLiteral("APEUSU"))->SetAsString(APEUSU);
    IDFCFG->ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    IDFCFG->Open();
}

void TDUMMYCabecalho::DefineFiltros(const QString& FILTROS) {
    qrFiltros->Close();
    qrFiltros->SQL.Assign({QStringLiteral("SELECT CAST(:FILTROS AS VARCHAR(4000)) AS FILTROS FROM DUAL")});
    qrFiltros->ParamByName(QStringLiteral("FILTROS"))->SetAsString(FILTROS);
    qrFiltros->Open();
}

TDataSource* TDUMMYCabecalho::FonteDados(const QString& caminho) {
    QString nome = caminho.trimmed();
    // Drops the six characters of the prefix: " dummy.dsfiltros " is trimmed, becomes "dsfiltros"
    // and yields dsFiltros.
    if (nome.startsWith(QLatin1String("DUMMY."), Qt::CaseInsensitive)) nome = nome.mid(6);
    if (nome.compare(QLatin1String("dsIDFCFG"), Qt::CaseInsensitive) == 0) return &dsIDFCFG;
    if (nome.compare(QLatin1String("dsFiltros"), Qt::CaseInsensitive) == 0) return &dsFiltros;
    return nullptr;
}

TDUMMYCabecalho& DUMMYCabecalho() {
    // Built on the first call, which also settles the connection for good, so dmGeral must exist
    // by then.
    static TDUMMYCabecalho instancia;
    return instancia;
}
