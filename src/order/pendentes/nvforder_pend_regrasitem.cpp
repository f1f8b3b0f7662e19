// Stand-ins of the order screen's item field rules, quantity and price rules, the item grid's display,
// selection and replication: each keeps its contract in the simplest sound way until the group is built in
// order/nvforder_regrasitem.cpp, which replaces this file.

#include "order/nvforder.h"
#include "order/NVUEdicaoCampos.h"

// Stand-in: writes its trace step; a change of quantity or unit value keeps the line's total
// (quantity times unit value) so that the totals and taxes see a priced line.
void TfrmOrder::gd_ItemFieldChanged(TField* Field) {
    GravaLogPedido(QStringLiteral("gd_ItemFieldChanged"), QStringLiteral("1"));
    if (!Field) return;
    const QString nome = Field->FieldName.toUpper();
    if (nome != QLatin1String("QTDITE") && nome != QLatin1String("VLRITE") && nome != QLatin1String("VLRENT"))
        return;
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    const double total = qRound64(it.FieldByName(QStringLiteral("QTDITE"))->AsFloat() *
                                  it.FieldByName(QStringLiteral("VLRITE"))->AsFloat() * 100) /
                         100.0;
    EdicaoCampos::Edita(it);
    EdicaoCampos::Define(it, "VLRCUS", total);
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaCalcFields() {
    GravaLogPedido(QStringLiteral("CalculaCalcFields"), QStringLiteral("1"));
}

// Stand-in: remembers NUMITE of the current line (0 while the lines are closed).
void TfrmOrder::GuardaItemAtual() {
    FNumiteAtual = dm.qr_Item.Active() ? dm.qr_Item.FieldByName(QStringLiteral("NUMITE"))->AsInteger() : 0;
}

// Stand-in: returns to the remembered line (the first when it is gone) and forgets it.
void TfrmOrder::RestauraItemAtual() {
    if (dm.qr_Item.Active() && !dm.qr_Item.Locate(QStringLiteral("NUMITE"), FNumiteAtual)) dm.qr_Item.First();
    FNumiteAtual = 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ReadOnlyTIPPGT(const QString& /*TipoPagamento*/, const QString& /*Situacao*/) {
    GravaLogPedido(QStringLiteral("ReadOnlyTIPPGT"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaDivergenciaEstado() {
    GravaLogPedido(QStringLiteral("VerificaDivergenciaEstado"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_AvisaDivergenciaEstadoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_AvisaDivergenciaEstadoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_MarcarTodosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_MarcarTodosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_DesmarcarTodosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DesmarcarTodosClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_InverteSelecaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_InverteSelecaoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_ReplicarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_ReplicarClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cbTipPgtCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTipPgtCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cbTipPgtExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTipPgtExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_TransporChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporChange"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemCalcCellColors(TField* /*Field*/, bool /*Destacada*/, TColor& /*Fundo*/,
                                      TColor& /*Fonte*/, bool& /*Negrito*/) {
    GravaLogPedido(QStringLiteral("gd_ItemCalcCellColors"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemCellChanged(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemCellChanged"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemColEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemColEnter"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemColExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemColExit"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
int TfrmOrder::gd_ItemDrawDataCell(TField* /*Field*/) {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_ItemRowChanged(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemRowChanged"), QStringLiteral("1"));
}
