#pragma once
// The order screen ready for saves on the demo store: the clock at ten of today, the session's
// consumer customer and plan, every document type offered, the save's dialogs not installed
// (the authorisation screen confirmed, nothing printed) and no save option chosen yet.

#include "TelaPedidoTeste.h"
#include "order/NVUDialogosGravacao.h"

struct GravacaoTeste : TelaPedidoTeste {
    TManualClock relogio{QDateTime(QDate::currentDate(), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        relogioAnterior = SetClock(&relogio);
        TSessao& s = *Sessao;
        s.FilialPlanoConsumidor = QStringLiteral("001");
        s.CodigoPlanoConsumidor = QStringLiteral("  1");
        s.FilialClienteConsumidor = QStringLiteral("001");
        s.CodigoClienteConsumidor = QStringLiteral("     1");
        s.OperacoesDisp = QStringLiteral("OSP");
        s.ValidadeOrcamento = 10;
        DialogosGravacao() = TDialogosGravacao{};
        pedido->OpcaoSalvar = 0;
    }
    void TearDown() override {
        DialogosGravacao() = TDialogosGravacao{};
        TelaPedidoTeste::TearDown();
        SetClock(relogioAnterior);
    }
    // The screen created and shown, as the window opens it.
    void Abre() {
        Cria();
        pedido->CarregaComboTipped();
        pedido->FormShow();
    }
};
