#include "fulfilment/NVDETQPR.h"

TdmEtiquetasProd::TdmEtiquetasProd(TCustomConnection* Db) : Db(Db) {
    DinProduto.SetConnection(Db);
}

std::vector<TdmEtiquetasProd::TTabelaPreco> TdmEtiquetasProd::TabelasPreco() const {
    std::vector<TTabelaPreco> tabelas;
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT CODFIL, CODPRE, DESPRE FROM TT_TPR WHERE SIGNAT >= 0 "
                                              "ORDER BY CODFIL, CODPRE")});
    for (; !q->Eof(); q->Next())
        tabelas.push_back({q->FieldByName(QStringLiteral("CODFIL"))->AsString(),
                           q->FieldByName(QStringLiteral("CODPRE"))->AsInteger(),
                           q->FieldByName(QStringLiteral("DESPRE"))->AsString()});
    return tabelas;
}

TdmEtiquetasProd::TTabelaPreco TdmEtiquetasProd::TabelaPadrao() const {
    auto q =
        AbreConsulta(Db, {QStringLiteral("SELECT CFG.FILPRE, CFG.CODPRE, TPR.DESPRE FROM TT_CFG CFG "
                                         "LEFT JOIN TT_TPR TPR ON TPR.CODFIL = CFG.FILPRE AND TPR.CODPRE = "
                                         "CFG.CODPRE WHERE CFG.CODPRE IS NOT NULL LIMIT 1")});
    if (q->Eof()) return {};
    return {q->FieldByName(QStringLiteral("FILPRE"))->AsString(),
            q->FieldByName(QStringLiteral("CODPRE"))->AsInteger(),
            q->FieldByName(QStringLiteral("DESPRE"))->AsString()};
}

TPesquisaEtiquetas TdmEtiquetasProd::Pesquisa(const TFiltrosEtiqueta& Filtros) {
    DinProduto.Close();
    TPesquisaEtiquetas p = MontaPesquisaEtiquetas(Filtros);
    if (p.Recusada()) return p;
    DinProduto.SQL.Assign(p.Sql);
    for (const auto& [nome, valor] : p.Valores)
        DinProduto.ParamByName(nome)->SetValue(valor);
    DinProduto.Open();
    return p;
}
