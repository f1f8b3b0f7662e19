// The order screen's document loading, new documents and their numbers.

#include "order/NVUNumeracaoPedido.h"
#include "order/nvforder.h"

void TfrmOrder::PreencheNumPed() {
    if (dm.qr_Pedido.State() != TDataSetState::dsInsert) return;
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("1"));
    TNumeracaoPedido numeracao(dm.Conexao());
    const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed();
    const QString tipo = dm.qr_Pedido.FieldByName(QStringLiteral("TIPPED"))->AsString();
    const qint64 numero = numeracao.ProximoNumero(tipo, filial, &dm.qr_Pedido);
    // Without a number the document stays pending, so the next line entered tries again.
    NumeroPedidoPendente = numero <= 0;
    if (numero <= 0) return;
    const QString numped = FormataNumPed(QString::number(numero));
    Tela.DefineTexto(QStringLiteral("EditCodigo"), numped);
    dm.qr_Pedido.FieldByName(QStringLiteral("CODFIL"))->SetAsString(filial);
    dm.qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->SetAsString(numped);
    dm.qr_Pedido.FieldByName(QStringLiteral("PED_EM"))->SetAsDateTime(numeracao.DataHoraServidor());
    CarregaDadosFiscaisPedido();
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("2"));
}

qint64 TfrmOrder::ProximoNSU(const QString& Filial) {
    GravaLogPedido(QStringLiteral("ProximoNSU") + Filial, QStringLiteral("1"));
    return TNumeracaoPedido(dm.Conexao()).ProximoNSU(Filial);
}
