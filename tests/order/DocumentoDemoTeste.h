#pragma once
// The order screen on a stored demo document of branch 001, at a fixed hour of the day the tests
// run, for the tests of the validation and of the authorisation screen.

#include "TelaPedidoTeste.h"

struct DocumentoDemoTeste : TelaPedidoTeste {
    TManualClock relogio{QDateTime(QDate::currentDate(), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        relogioAnterior = SetClock(&relogio);
        Sessao->FilialClienteConsumidor = QStringLiteral("001");
        Sessao->CodigoClienteConsumidor = QStringLiteral("     1");
        Sessao->NivelUsuario = 2;
    }
    void TearDown() override {
        TelaPedidoTeste::TearDown();
        SetClock(relogioAnterior);
    }
    // The screen created, shown and opened on the document, as a user typing its number.
    void AbreDocumento(const QString& Numero) {
        Cria();
        pedido->CarregaComboTipped();
        pedido->FormShow();
        tela.DefineValor(QStringLiteral("EditFilial"), QStringLiteral("001"));
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        tela.DefineTexto(QStringLiteral("EditCodigo"), Numero);
        pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    }
};
