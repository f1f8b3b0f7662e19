// Stand-ins of the order screen's loading, new, copy and search of documents; panels and header fields: each
// keeps its contract in the simplest sound way until the group is built in order/nvforder_carga.cpp, which
// replaces this file.

#include "order/nvforder.h"
#include "shell/NVUSessao.h"
#include "foundation/NVUArquivoIni.h"
#include "platform/IniFiles.h"

// Stand-in: answers false; changes nothing.
bool TfrmOrder::LePedido(bool /*Novo*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaDados(bool /*Editando*/, bool /*SomenteLeitura*/) {
    GravaLogPedido(QStringLiteral("HabilitaDados"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnNovoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnNovoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnDesfazClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnDesfazClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::EditCodigoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("EditCodigoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaFreteManual() {
    GravaLogPedido(QStringLiteral("HabilitaFreteManual"), QStringLiteral("1"));
}

// Stand-in: reopens the three address lists of the partner.
void TfrmOrder::AbreQueryEnderecos(const QString& FILCLI, const QString& CODCLI) {
    AbreQueryEndereco(FILCLI, CODCLI);
    AbreQueryEndCob(FILCLI, CODCLI);
    AbreQueryEndFat(FILCLI, CODCLI);
}

// Stand-in: the document has online-store payment records.
bool TfrmOrder::PossuiRecebimentoLojaOnline(const QString& CODFIL, const QString& NUMPED,
                                            const QString& TIPPED) {
    return ExistePagamentoLojaVirtual(CODFIL, NUMPED, TIPPED);
}

// Stand-in: shows or hides the pharmacy panel.
void TfrmOrder::HabilitaFarmacia(bool Mostra) {
    Tela.Mostra(QStringLiteral("pnlFarmacia"), Mostra);
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::CopiePedido(const QString& /*CODFIL*/, const QString& /*TIPPED*/, const QString& /*NUMPED*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnBuscaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnBuscaClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfigPosicao(const QString& /*Item*/) {
    GravaLogPedido(QStringLiteral("ConfigPosicao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBNUMVOLKeyPress(QChar& /*Key*/) {
    GravaLogPedido(QStringLiteral("DBNUMVOLKeyPress"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::PopupMenuPrincipalPopup() {
    GravaLogPedido(QStringLiteral("PopupMenuPrincipalPopup"), QStringLiteral("1"));
}

// Stand-in: DESPRE of the offered price table (qr_TabPre) with that key; empty when either part is empty or
// the table is not offered.
QString TfrmOrder::TabelaPrecos(const QString& Filial, const QString& Codigo) {
    if (Filial.trimmed().isEmpty() || Codigo.trimmed().isEmpty() || !dm.qr_TabPre.Active()) return QString();
    for (dm.qr_TabPre.First(); !dm.qr_TabPre.Eof(); dm.qr_TabPre.Next())
        if (dm.qr_TabPre.FieldByName(QStringLiteral("CODFIL"))->AsString().trimmed() == Filial.trimmed() &&
            dm.qr_TabPre.FieldByName(QStringLiteral("CODPRE"))->AsString().trimmed() == Codigo.trimmed())
            return dm.qr_TabPre.FieldByName(QStringLiteral("DESPRE"))->AsString();
    return QString();
}

// Stand-in: the item grid's footers from the totals kept by the screen.
void TfrmOrder::UpdateFooterItem() {
    auto numero = [](double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); };
    const bool painel = Sessao && Sessao->PosicaoPainel != QLatin1String("N");
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("VLRCUS"),
                      painel ? QString() : numero(FValorTotalPedido));
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("VLRPGT"),
                      painel ? numero(FValorTotalSemDesconto) : QString());
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("QTDITE"), numero(FQuantidadeTotal));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaDivida(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("VerificaDivida"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ch_AltSitClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ch_AltSitClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_PlacasExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_PlacasExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::lc_EstoqueCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("lc_EstoqueCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::lc_ambienteCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("lc_ambienteCloseUp"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::VerRegSepara(const QString& /*FILPED*/, const QString& /*NUMPED*/, const QString& /*TIPPED*/,
                             const QString& /*NUMITE*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FicharioChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("FicharioChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CB_SERIEExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("CB_SERIEExit"), QStringLiteral("1"));
}

// Stand-in: selects the observation page stored in the per-user ini file (the first when none).
void TfrmOrder::CarregaObservacaoPadrao() {
    const QString arquivo = ArquivoIni();
    const int indice =
        arquivo.isEmpty()
            ? 0
            : TIniFile(arquivo).ReadInteger(QStringLiteral("CONFIG"), QStringLiteral("observacaoPadrao"), 0);
    const QStringList paginas = PaginasDe(QStringLiteral("pcObservacoes"));
    Tela.AtivaPagina(paginas.value(indice, paginas.first()));
}

// Stand-in: stores the index of the observation page selected.
void TfrmOrder::GravaObservacaoPadrao() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    const int indice = int(PaginasDe(QStringLiteral("pcObservacoes"))
                               .indexOf(Tela.PaginaAtiva(QStringLiteral("pcObservacoes"))));
    TIniFile(arquivo).WriteInteger(QStringLiteral("CONFIG"), QStringLiteral("observacaoPadrao"),
                                   qMax(0, indice));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaGui(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("ConfirmaGui"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCHVENDCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCHVENDCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODGUICustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODGUICustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODGUIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODGUIExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBDOCNFPKeyPress(QChar& /*Key*/) {
    GravaLogPedido(QStringLiteral("DBDOCNFPKeyPress"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBFILGUIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBFILGUIExit"), QStringLiteral("1"));
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::GetEmailCli(const QString& /*Filial*/, const QString& /*Codigo*/) {
    return QString();
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::LocalizaDescricaoPlano(const QString& /*Chave*/) {
    return QString();
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::ObterProdutoPelaChave(const QString& /*FILMAT*/, const QString& /*CODMAT*/) {
    return QString();
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::PermiteSerie() {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::TmrPiscaTimer() {
    GravaLogPedido(QStringLiteral("TmrPiscaTimer"), QStringLiteral("1"));
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::ValidaDocumentoNFP(const QString& /*Documento*/) {
    return QString();
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cbTipOrcCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTipOrcCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_CodCliEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_CodCliEnter"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_FilCliEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_FilCliEnter"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_FilCliCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_FilCliCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::dbDESFONCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbDESFONCustomDlg"), QStringLiteral("1"));
}

// Stand-in: the filter of the categories, as the group builds it.
QString TfrmOrder::filtra_categorias(const QString& Categ1, const QString& Categ2, const QString& Categ3) {
    const QString nulas = QStringLiteral("(CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL)");
    if ((Categ1 + Categ2 + Categ3).trimmed().isEmpty()) return nulas;
    QString f = QStringLiteral("(") + nulas;
    const QString c[] = {Categ1, Categ2, Categ3};
    for (int i = 0; i < 3; ++i)
        if (!c[i].isEmpty()) f += QStringLiteral(" OR (CATEG%1 = %2) ").arg(i + 1).arg(c[i]);
    return f + QStringLiteral(")");
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::rbEnviarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("rbEnviarClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::rbNaoEnviarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("rbNaoEnviarClick"), QStringLiteral("1"));
}
