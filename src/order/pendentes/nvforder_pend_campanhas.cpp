// Stand-ins of the order screen's discount campaigns and coupons, helper rules, other operations, tabs and
// the services button: each keeps its contract in the simplest sound way until the group is built in
// order/nvforder_campanhas.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: opens the campaign links of the document.
void TfrmOrder::AbreQueryCampanhaDeDescontosItens(const QString& Filial, const QString& Tipo,
                                                  const QString& Numero) {
    dm.AbreQueryCampanhaDeDescontosItens(Filial, Tipo, Numero);
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ApagaCampanhaDeDescontosItens() {
    GravaLogPedido(QStringLiteral("ApagaCampanhaDeDescontosItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaCampanhaDeDescontos() {
    GravaLogPedido(QStringLiteral("CalculaCampanhaDeDescontos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaCampanhaDeDescontosItens() {
    GravaLogPedido(QStringLiteral("GravaCampanhaDeDescontosItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnCupomClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnCupomClick"), QStringLiteral("1"));
}

// Stand-in: the header delivery type (combo or header) is "6".
bool TfrmOrder::ApenasOrcamento() {
    return Tela.Valor(QStringLiteral("cb_Transpor")) == QLatin1String("6") ||
           CampoPedido(QStringLiteral("TIPENT")) == QLatin1String("6");
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaEncomendaItem(const QString& /*Filial*/, const QString& /*Tipo*/,
                                     const QString& /*Numero*/, const QString& /*Item*/) {
    GravaLogPedido(QStringLiteral("CancelaEncomendaItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConsultaDescricaoEstoque() {
    GravaLogPedido(QStringLiteral("ConsultaDescricaoEstoque"), QStringLiteral("1"));
}

// Stand-in: the number zero-padded to 10, its last 8 characters, zero-padded to 8.
QString TfrmOrder::FormataNumPed(const QString& Texto) {
    const QString dez = Texto.trimmed().rightJustified(10, QLatin1Char('0'));
    return dez.right(8).rightJustified(8, QLatin1Char('0'));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaContaCorrente() {
    GravaLogPedido(QStringLiteral("HabilitaContaCorrente"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::LeSignatPedido() {
    GravaLogPedido(QStringLiteral("LeSignatPedido"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::PossuiCargaFechada(const QString& /*Numero*/, const QString& /*Tipo*/,
                                   const QString& /*Filial*/, int /*Item*/) {
    return false;
}

// Stand-in: whether a line on screen is neither invoiced nor cancelled.
bool TfrmOrder::PossuiItensEmAberto(const QString& /*Numero*/, const QString& /*Tipo*/,
                                    const QString& /*Filial*/) {
    TDataSet& it = dm.qr_Item;
    if (!it.Active()) return false;
    const TBookmark atual = it.GetBookmark();
    bool aberto = false;
    for (it.First(); !it.Eof() && !aberto; it.Next()) {
        const QString estado = it.FieldByName(QStringLiteral("FLGEST"))->AsString();
        aberto = estado != QLatin1String("E") && estado != QLatin1String("C");
    }
    if (it.BookmarkValid(atual)) it.GotoBookmark(atual);
    return aberto;
}

// Stand-in: answers an empty TEnumTintometrico; changes nothing.
TEnumTintometrico TfrmOrder::SistemaTintaPedido(const QString& /*TIPPED*/) {
    return {};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaComboEstoque(const QString& /*Combo*/) {
    GravaLogPedido(QStringLiteral("VerificaComboEstoque"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaEmitente() {
    GravaLogPedido(QStringLiteral("VerificaEmitente"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoPerformCustomSearch(const QString& /*Texto*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoPerformCustomSearch"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoKeyDown(int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoKeyDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoBeforeDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoBeforeDropDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_TIPPAGCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TIPPAGCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::db_NUMPEDCOMExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("db_NUMPEDCOMExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemAfterDrawCell() {
    GravaLogPedido(QStringLiteral("gd_ItemAfterDrawCell"), QStringLiteral("1"));
}

// Stand-in: the filter of the additional services that count in the total.
QString TfrmOrder::FiltroSrvAdicionaisSomados() {
    return QStringLiteral("SOMTOT = 'T'");
}

// Stand-in: false for the consumer-sale customer, else whether the configuration restricts by
// the customer's financial links (RESTRICAO_VINCULO "T").
bool TfrmOrder::RestricaoCliente(const QString& FILCLI, const QString& CODCLI) {
    if (!dm.qr_CFG.Active()) dm.qr_CFG.Open();
    const TDataSet& c = dm.qr_CFG;
    if (c.IsEmpty()) return false;
    if (FILCLI == c.FieldByName(QStringLiteral("VC_FILCLI"))->AsString() &&
        CODCLI == c.FieldByName(QStringLiteral("VC_CODCLI"))->AsString())
        return false;
    return c.FieldByName(QStringLiteral("RESTRICAO_VINCULO"))->AsString() == QLatin1String("T");
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cdEquipamentoCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cdEquipamentoCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cbTecnicoChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTecnicoChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::re_ObservMenuSaveAndExitClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("re_ObservMenuSaveAndExitClick"), QStringLiteral("1"));
}

// Stand-in: NOMIMG of the product; empty when either key is blank or the product has none.
QString TfrmOrder::pegaImagem(const QString& FILMAT, const QString& CODMAT) {
    if (FILMAT.trimmed().isEmpty() || CODMAT.trimmed().isEmpty()) return QString();
    dm.qrImagem.Close();
    dm.qrImagem.ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
    dm.qrImagem.ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
    dm.qrImagem.Open();
    const QString arquivo = dm.qrImagem.IsEmpty()
                                ? QString()
                                : dm.qrImagem.FieldByName(QStringLiteral("NOMIMG"))->AsString().trimmed();
    dm.qrImagem.Close();
    return arquivo;
}

// Stand-in: answers true (the observation fits); changes nothing.
bool TfrmOrder::CheckTamanhoObs(const QString& /*Memo*/) {
    return true;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaEstoque() {
    GravaLogPedido(QStringLiteral("VerificaEstoque"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FicharioChanging(bool& /*AllowChange*/) {
    GravaLogPedido(QStringLiteral("FicharioChanging"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::atObsOrcShow(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("atObsOrcShow"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::tsObsVendaShow(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("tsObsVendaShow"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_InsSrvClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_InsSrvClick"), QStringLiteral("1"));
}
