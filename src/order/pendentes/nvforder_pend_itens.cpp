// Stand-ins of the order screen's item entry: new rows, rows from a chosen product, entry by code,
// description and reference, stock and lots, detail lines, cancelling and deleting: each keeps its contract
// in the simplest sound way until the group is built in order/nvforder_itens.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: answers false; changes nothing.
bool TfrmOrder::AtualizaGridItens(const QString& /*RefPro*/, const QString& /*FilMat*/,
                                  const QString& /*CodMat*/, int /*CodCor*/, int /*CodTam*/,
                                  const QString& /*FilPre*/, const QString& /*CodPre*/, double /*Quantidade*/,
                                  bool /*Tinta*/, double /*ValorTinta*/, double /*PesoBrutoTinta*/,
                                  double /*PesoLiquidoTinta*/, const QString& /*DescricaoTinta*/,
                                  const QString& /*EspecificacaoTinta*/, const QString& /*FilTin*/,
                                  const QString& /*SeqTin*/, const QString& /*NumLot*/,
                                  const QString& /*FilIli*/, const QString& /*SeqIli*/,
                                  const QString& /*NumIli*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::IniciaItem() {
    GravaLogPedido(QStringLiteral("IniciaItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::Inicializa() {
    GravaLogPedido(QStringLiteral("Inicializa"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CriaNovoItem() {
    GravaLogPedido(QStringLiteral("CriaNovoItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::Renumera() {
    GravaLogPedido(QStringLiteral("Renumera"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::meObsExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("meObsExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::meObsOrcExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("meObsOrcExit"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::SugereSrvAdicionaisItem() {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnHistoricoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnHistoricoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnInserirClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnInserirClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnCancelaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnCancelaClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaGra(const QString& /*Referencia*/) {
    GravaLogPedido(QStringLiteral("ConfirmaGra"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FichaItensEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("FichaItensEnter"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FormKeyUp(int /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("FormKeyUp"), QStringLiteral("1"));
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::Obtem_FilRes(const QString& /*TipoEntrega*/) {
    return QString();
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::SaldoEstoque() {
    GravaLogPedido(QStringLiteral("SaldoEstoque"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnCopiaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnCopiaClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnObservacaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnObservacaoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoEnter"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PesDescricaoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::db_NUMLOTCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("db_NUMLOTCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_CodigoCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_CodigoCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_CodigoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_CodigoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_CodigoKeyDown(int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("ed_CodigoKeyDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnRefClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnRefClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnSugProClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnSugProClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::edReferenciaExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("edReferenciaExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalcEstoque(const QString& /*Referencia*/) {
    GravaLogPedido(QStringLiteral("CalcEstoque"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaAbatimentoLote() {
    GravaLogPedido(QStringLiteral("CalculaAbatimentoLote"), QStringLiteral("1"));
}

// Stand-in: answers an empty TValidacaoEstoqueRetorno; changes nothing.
TValidacaoEstoqueRetorno TfrmOrder::ValidaEstoquePedido(QStringList& /*Lista*/, int /*Modos*/) {
    return {};
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::VerificaLotesPedido() {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::VerificaSaldoLote(bool /*Silencioso*/) {
    return false;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::QuantidadeMesmoProduto(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                         int /*CODTAM*/, const QString& /*SEQLOT*/, const QString& /*FILLOT*/,
                                         double /*Quantidade*/, int /*NUMITE*/, int /*CODMUL*/,
                                         const QString& /*FILRES*/) {
    return 0;
}

// Stand-in: the base date (no delivery term applied).
QDateTime TfrmOrder::ChecaPrevisao(const QString& /*TipoEntrega*/, const QDateTime& Data) {
    return Data;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaValorDetalheItem() {
    GravaLogPedido(QStringLiteral("CalculaValorDetalheItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaDetalheItens() {
    GravaLogPedido(QStringLiteral("GravaDetalheItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::IncluirDetalheItem(const QString& /*CODFIL*/, const QString& /*NUMPED*/,
                                   const QString& /*TIPPED*/, int /*NUMITE*/, const QString& /*FILMAT*/,
                                   const QString& /*CODMAT*/, int /*CODCOR*/, int /*CODTAM*/,
                                   const QString& /*FILTIN*/, const QString& /*SEQTIN*/,
                                   const QString& /*DESMAT*/, double /*VLRDES*/, double /*DESRAT*/,
                                   double /*VLRFRE*/, double /*VLRSEG*/, double /*VLRCUS*/,
                                   double /*VLRENT*/) {
    GravaLogPedido(QStringLiteral("IncluirDetalheItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ModificaDetalheItem(const QString& /*CODFIL*/, const QString& /*NUMPED*/,
                                    const QString& /*TIPPED*/, int /*NUMITE*/, const QString& /*FILMAT*/,
                                    const QString& /*CODMAT*/, int /*CODCOR*/, int /*CODTAM*/,
                                    const QString& /*FILTIN*/, const QString& /*SEQTIN*/, double /*VLRDES*/,
                                    double /*DESRAT*/, double /*VLRFRE*/, double /*VLRSEG*/,
                                    double /*VLRCUS*/, double /*VLRENT*/) {
    GravaLogPedido(QStringLiteral("ModificaDetalheItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RateioSimplificadoDetalheItem() {
    GravaLogPedido(QStringLiteral("RateioSimplificadoDetalheItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ApagaDetalheItem(TDataSet* /*Itens*/) {
    GravaLogPedido(QStringLiteral("ApagaDetalheItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ApagaVinculoEncomenda(TDataSet* /*Itens*/) {
    GravaLogPedido(QStringLiteral("ApagaVinculoEncomenda"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaItemTinta(const QStringList& /*Itens*/, const TRetChecaTinta& /*Tinta*/) {
    GravaLogPedido(QStringLiteral("CancelaItemTinta"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoCancelaItem() {
    GravaLogPedido(QStringLiteral("DoCancelaItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoExcluiItem() {
    GravaLogPedido(QStringLiteral("DoExcluiItem"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
int TfrmOrder::ModoExclusaoItem() {
    return 0;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::PossuiSeparacao() {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::InterpretaDigitacaoRapida(const QString& /*Texto*/, QString& /*Quantidade*/,
                                          QString& /*Preco*/, QString& /*Referencia*/,
                                          QString& /*Desconto*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::SelecionaItensGrade(double /*QuantidadePadrao*/, const TTabelaPreco& /*Tabela*/,
                                    const QString& /*FilialReserva*/, const QString& /*Plano*/,
                                    QStringList& /*Referencias*/, QStringList& /*Quantidades*/) {
    return false;
}
