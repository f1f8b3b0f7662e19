// Stand-ins of the order screen's tints, bases and colorants: each keeps its contract in the simplest
// sound way until the group is built in order/nvforder_tintas.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaQuantidadeTotal() {
    GravaLogPedido(QStringLiteral("CalculaQuantidadeTotal"), QStringLiteral("1"));
}

// Stand-in: answers an empty TDadosTinta; changes nothing.
TDadosTinta TfrmOrder::CarregaDadosTinta(const QString& /*FILTIN*/, const QString& /*SEQTIN*/,
                                         const QString& /*FILPRE*/, const QString& /*CODPRE*/) {
    return {};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaProdutoTinta() {
    GravaLogPedido(QStringLiteral("CarregaProdutoTinta"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::EhProdutoTinta(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                               int /*CODTAM*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::EhReferenciaTinta(const QString& /*REFPRO*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteItemTinta() {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::UsaSistemaTinta() {
    return false;
}

// Stand-in: reopens the tint bases of the key of the header.
void TfrmOrder::AbreQueryBSC() {
    dm.AbreQueryBSC(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                    CampoPedido(QStringLiteral("NUMPED")));
}

// Stand-in: reopens the tint colorants of the key of the header.
void TfrmOrder::AbreQueryCSC() {
    dm.AbreQueryCSC(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                    CampoPedido(QStringLiteral("NUMPED")));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnSelfColorClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnSelfColorClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaTinta(const QString& /*CODFIL*/, const QString& /*ID*/, const QString& /*FLGORI*/) {
    GravaLogPedido(QStringLiteral("CancelaTinta"), QStringLiteral("1"));
}

// Stand-in: answers an empty TRetChecaTinta; changes nothing.
TRetChecaTinta TfrmOrder::ChecaTinta(const QString& /*CODFIL*/, const QString& /*NUMPED*/, int /*NUMITE*/,
                                     const QString& /*TIPPED*/) {
    return {};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ExcluirTinta(const QString& /*CODFIL*/, const QString& /*ID*/) {
    GravaLogPedido(QStringLiteral("ExcluirTinta"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteBaseFabricada(const QString& /*FILPED*/, const QString& /*NUMPED*/,
                                    const QString& /*TIPPED*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaBasesCorantes() {
    GravaLogPedido(QStringLiteral("GravaBasesCorantes"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaTinta(bool /*Corante*/, const QString& /*CODFIL*/, const QString& /*ID*/,
                           int /*NUMITECorante*/, const QString& /*FILPED*/, const QString& /*TIPPED*/,
                           const QString& /*NUMPED*/, int /*NUMITE*/) {
    GravaLogPedido(QStringLiteral("GravaTinta"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::InsereProducaoTinta(const TDadosTinta& /*Dados*/) {
    GravaLogPedido(QStringLiteral("InsereProducaoTinta"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::LimpaTinta(bool /*Corante*/, const QString& /*CODFIL*/, const QString& /*ID*/) {
    GravaLogPedido(QStringLiteral("LimpaTinta"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ModificaTinta(const QString& /*CODFIL*/, const QString& /*ID*/, double /*Quantidade*/) {
    GravaLogPedido(QStringLiteral("ModificaTinta"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnInserirTintaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnInserirTintaClick"), QStringLiteral("1"));
}
