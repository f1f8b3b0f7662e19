// Stand-ins of the order screen's payment: plan totals, plan choice, entry and limits, instalments, means of
// payment, discount and surcharge, totals check and save options: each keeps its contract in the simplest
// sound way until the group is built in order/nvforder_pagamento.cpp, which replaces this file.

#include "order/nvforder.h"
#include "foundation/NVUFuncoes.h"
#include "shell/NVUSessao.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

// Stand-in: answers false; changes nothing.
bool TfrmOrder::CalculeTotaisPlano(const TParametrosTotaisPlano& /*Parametros*/) {
    return false;
}

// Stand-in: answers 0; changes nothing.
int TfrmOrder::FazDivide(int /*N*/) {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalcJuros(bool /*Primeiro*/, double /*T*/, double /*D*/, double /*PromoSemDesconto*/,
                          int /*N*/, bool /*JurosTotal*/, bool /*EntradaValor*/, double /*Entrada*/,
                          double& /*Primeira*/, double& /*Segunda*/) {
    GravaLogPedido(QStringLiteral("CalcJuros"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalcJuros_II(bool /*Primeiro*/, double /*T*/, double /*D*/, double /*PromoSemDesconto*/,
                             int /*N*/, bool /*JurosTotal*/, bool /*EntradaValor*/, double /*Entrada*/,
                             double& /*Primeira*/, double& /*Segunda*/) {
    GravaLogPedido(QStringLiteral("CalcJuros_II"), QStringLiteral("1"));
}

// Stand-in: only the expired plan's question. A plan of the header other than the one applied
// last, outside its validity (DATMIN, DATMAX), asks "Este plano expirou, Continuar?"; No puts
// the previous plan back in FILCODPLA and answers false. Otherwise answers true; applies nothing.
bool TfrmOrder::AtualizaPlano(bool /*SemRecalculo*/, bool /*RecalculaPrecos*/) {
    const QString plano = CampoPedido(QStringLiteral("FILCODPLA"));
    GravaLogPedido(QStringLiteral("AtualizaPlano: ") + plano, QStringLiteral("1"));
    TUniQuery& p = dm.qr_Pedido;
    if (!p.Active() || !dm.qr_Plano.Active() || plano == CampoPedido(QStringLiteral("PLA_CODIGO_CALC")) ||
        !dm.qr_Plano.Locate(QStringLiteral("FILCODPLA"), plano))
        return true;
    const QDate hoje = Clock().Now().date();
    TField* minimo = dm.qr_Plano.FieldByName(QStringLiteral("DATMIN"));
    TField* maximo = dm.qr_Plano.FieldByName(QStringLiteral("DATMAX"));
    const bool valido = (minimo->IsNull() || hoje >= minimo->AsDateTime().date()) &&
                        (maximo->IsNull() || hoje <= maximo->AsDateTime().date());
    if (valido ||
        Mensagem(QStringLiteral("Este plano expirou, Continuar?"), QStringLiteral("Confirmação"), 3) == mrYes)
        return true;
    if (p.State() != TDataSetState::dsEdit && p.State() != TDataSetState::dsInsert) p.Edit();
    p.FieldByName(QStringLiteral("FILCODPLA"))
        ->SetValue(p.FieldByName(QStringLiteral("OLD_FILCODPLA"))->Value());
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaPlan1Plan2() {
    GravaLogPedido(QStringLiteral("CalculaPlan1Plan2"), QStringLiteral("1"));
}

// Stand-in: writes its trace step and clears FRecalcularPlano; computes nothing.
void TfrmOrder::CalculaPlano() {
    GravaLogPedido(QStringLiteral("CalculaPlano"), QStringLiteral("1"));
    FRecalcularPlano = false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoMudouPlano() {
    GravaLogPedido(QStringLiteral("DoMudouPlano"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GuardaValoresPlano() {
    GravaLogPedido(QStringLiteral("GuardaValoresPlano"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btPlanoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btPlanoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PlanoCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PlanoCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PlanoKeyDown(int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("cb_PlanoKeyDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_PlanoBeforeDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PlanoBeforeDropDown"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::CheckDesconto(double /*Percentual*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::CheckEntrada(double /*Valor*/) {
    return false;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::ValorSemJuros() {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_EntradaExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_EntradaExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_QtdParEntExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_QtdParEntExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_SaldoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_SaldoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_VezesExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_VezesExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ApagaParcelas() {
    GravaLogPedido(QStringLiteral("ApagaParcelas"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaJurosFlexiveis() {
    GravaLogPedido(QStringLiteral("CalculaJurosFlexiveis"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaVencimento(bool /*Aceita*/) {
    GravaLogPedido(QStringLiteral("ConfirmaVencimento"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DefaultDatseg(bool /*ForcaSegunda*/, bool /*Redata*/, const QDateTime& /*Data*/) {
    GravaLogPedido(QStringLiteral("DefaultDatseg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FormataCamposParcelas() {
    GravaLogPedido(QStringLiteral("FormataCamposParcelas"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GeraParcelas(bool /*Gera*/, bool /*Redata*/, bool /*Revaloriza*/, bool /*AtualizaPlanoAntes*/,
                             bool /*RecalculaPrecos*/) {
    GravaLogPedido(QStringLiteral("GeraParcelas"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::InsereParcela(const QString& /*CODFIL*/, const QString& /*TIPPED*/, double /*JURPAR*/,
                              double /*VLRPAR*/, const QDateTime& /*DATORI*/, const QDateTime& /*DATVEN*/,
                              const QString& /*NUMPAR*/, const QString& /*NUMPED*/) {
    GravaLogPedido(QStringLiteral("InsereParcela"), QStringLiteral("1"));
}

// Stand-in: true when no instalment falls due before today and none is worth nothing.
bool TfrmOrder::ParcelasValidas() {
    TDataSet& q = dm.qr_Parcelas;
    if (!q.Active()) return true;
    const QDate hoje = Clock().Now().date();
    for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("DATVEN"))->AsDateTime().date() < hoje ||
            ArredondaDecimais(q.FieldByName(QStringLiteral("VLRPAR"))->AsFloat(), 2) <= 0)
            return false;
    return true;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::PrazoMedio() {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ProtegeParcelas(bool /*Protege*/) {
    GravaLogPedido(QStringLiteral("ProtegeParcelas"), QStringLiteral("1"));
}

// Stand-in: answers an empty QDateTime; changes nothing.
QDateTime TfrmOrder::ProximoVencimento(const QDateTime& /*Data*/) {
    return {};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RedistribuiParcelas(const QString& /*Campo*/) {
    GravaLogPedido(QStringLiteral("RedistribuiParcelas"), QStringLiteral("1"));
}

// Stand-in: the sum of the instalments' values as Total; the other sums stay 0.
TTotalParcelas TfrmOrder::SomaParcelas() {
    TTotalParcelas t;
    TDataSet& q = dm.qr_Parcelas;
    if (!q.Active()) return t;
    for (q.First(); !q.Eof(); q.Next())
        t.Total += q.FieldByName(QStringLiteral("VLRPAR"))->AsFloat();
    return t;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::UpdateFooterParcelas() {
    GravaLogPedido(QStringLiteral("UpdateFooterParcelas"), QStringLiteral("1"));
}

// Stand-in: opens the instalments of the key of the header.
void TfrmOrder::AbreQueryParcelas() {
    dm.AbreQueryParcelas(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                         CampoPedido(QStringLiteral("NUMPED")));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_PriParChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_PriParChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_PriParExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_PriParExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_SegParExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_SegParExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_VezesChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_VezesChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaMeiosPagamentoPlano() {
    GravaLogPedido(QStringLiteral("CarregaMeiosPagamentoPlano"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GuardaMeiosPagamento() {
    GravaLogPedido(QStringLiteral("GuardaMeiosPagamento"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GuardaParcelaAtual() {
    GravaLogPedido(QStringLiteral("GuardaParcelaAtual"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RestauraParcelaAtual() {
    GravaLogPedido(QStringLiteral("RestauraParcelaAtual"), QStringLiteral("1"));
}

// Stand-in: with the instalments open, their means of payment show exactly with MEIOPGT_ORC_DESK.
void TfrmOrder::HabilitarMeioPagamento() {
    if (!dm.qr_Parcelas.Active()) return;
    if (TField* f = dm.qr_Parcelas.FindField(QStringLiteral("TIPMEI"))) f->Visible = FMeioPgtOrcDesk;
    Tela.AtualizaGrade(QStringLiteral("gd_Parcelas"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::LimpaMeiosPagamentoInvalidos() {
    GravaLogPedido(QStringLiteral("LimpaMeiosPagamentoInvalidos"), QStringLiteral("1"));
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::MeioPagamentoGuardado(const QString& /*Numero*/) {
    return QString();
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::MeioPagamentoNaLista(const QString& /*Codigo*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::checaPagamento(const QString& /*FILPGT*/, const QString& /*CODPGT*/,
                               bool /*SoContaCorrente*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBTIPMEICloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBTIPMEICloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBTIPMEIKeyUp(int /*Key*/) {
    GravaLogPedido(QStringLiteral("DBTIPMEIKeyUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_MarcarTodosParcelamentosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_MarcarTodosParcelamentosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_DesmarcarTodosParcelamentosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DesmarcarTodosParcelamentosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_InverteSelecaoParcelamentosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_InverteSelecaoParcelamentosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_ReplicarParcelamentosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_ReplicarParcelamentosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaValorTotalSemDesconto() {
    GravaLogPedido(QStringLiteral("CalculaValorTotalSemDesconto"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::EntradaIdeal() {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_DescExplicacaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DescExplicacaoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_DescontoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_DescontoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_DescontoPerExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_DescontoPerExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_AcrescimoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_AcrescimoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_AcrescimoPerExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_AcrescimoPerExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AposExibirTabela() {
    GravaLogPedido(QStringLiteral("AposExibirTabela"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BloqueiaOrcamento() {
    GravaLogPedido(QStringLiteral("BloqueiaOrcamento"), QStringLiteral("1"));
}

// Stand-in: offers the three document types, keeping the one chosen.
void TfrmOrder::CarregaComboTipped() {
    const QString tipo = Tela.Valor(QStringLiteral("cbTipOrc"));
    Tela.DefineItens(QStringLiteral("cbTipOrc"),
                     {QStringLiteral("DAV\tO"), QStringLiteral("DAV-OS\tS"), QStringLiteral("Pré-Venda\tP")});
    Tela.DefineValor(QStringLiteral("cbTipOrc"), tipo);
}

// Stand-in: answers true (no divergence found); changes nothing.
bool TfrmOrder::ConfereTotais(QString& /*Mensagem*/) {
    return true;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaCor(bool /*Liga*/) {
    GravaLogPedido(QStringLiteral("HabilitaCor"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaOpcoesMenuSalvar(bool /*Novo*/) {
    GravaLogPedido(QStringLiteral("HabilitaOpcoesMenuSalvar"), QStringLiteral("1"));
}

// Stand-in: the type combo is empty or shows "S" and service orders are offered.
bool TfrmOrder::MostraInformacoesOS() {
    const QString tipo = Tela.Valor(QStringLiteral("cbTipOrc"));
    return (tipo.isEmpty() || tipo == QLatin1String("S")) && Sessao && Sessao->PossuiDAVOS;
}

// Stand-in: answers an empty TTotaisItens; changes nothing.
TTotaisItens TfrmOrder::TotaisItens() {
    return {};
}

// Stand-in: Valor x Percentual / 100 rounded to 4 decimals.
double TfrmOrder::ValorPercentual(double Percentual, double Valor) {
    return ArredondaDecimais(Valor * Percentual / 100.0, 4);
}
