// The wait for a supervisor's remote approval: the time shown, the approval read from another
// workstation's change, and the seller stopping the wait.

#include "order/NVUAutorizacaoRemota.h"
#include "order/PedidoTeste.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/OrderFixture.h"

// While a test runs, time moves only by relogio.Advance. The clock found in place is kept in
// anterior and put back before the base teardown, so nothing later holds a pointer to the
// destroyed relogio.
struct AutorizacaoRemotaTeste : PedidoTeste {
    TManualClock relogio;
    TClock* anterior = nullptr;
    void SetUp() override {
        PedidoTeste::SetUp();
        anterior = SetClock(&relogio);
    }
    void TearDown() override {
        SetClock(anterior);
        PedidoTeste::TearDown();
    }
};

TEST_F(AutorizacaoRemotaTeste, EndsWhenAnotherWorkstationDecides) {
    NV_REQUIRE_DB();
    for (const char* decisao : {"A", "R"}) {
        TDocumentoTeste d;
        d.APROVA = QStringLiteral("E");
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TAutorizacaoRemota espera(&Db);
        int fim = -1;
        espera.AoTerminar = [&](int r) { fim = r; };
        espera.DefineDocumento(k.CODFIL, k.TIPPED, k.NUMPED);
        espera.FormShow();
        // 65000 ms are 1 minute 5 seconds and fall exactly on a five-second read, with the
        // document still "E". The next read is due at 70 seconds: 4000 ms more bring nothing, the
        // last 1000 ms bring the decision.
        relogio.Advance(65000);
        EXPECT_EQ(espera.Tempo(), QStringLiteral("01:05"));
        EXPECT_TRUE(espera.Esperando());
        EXPECT_EQ(fim, -1);

        // The decision is written through a separate connection, so espera can learn of it only by
        // reading the table again.
        TCustomConnection supervisor{QStringLiteral("Supervisor")};
        database_->Configure(supervisor);
        supervisor.Connect();
        supervisor.ExecSQL("UPDATE TT_ORC SET APROVA = :A WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                           {{"A", decisao}, {"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
        relogio.Advance(4000);
        EXPECT_EQ(fim, -1) << "read only every five seconds";
        relogio.Advance(1000);
        EXPECT_EQ(fim, int(mrOk)) << decisao;
        EXPECT_FALSE(espera.Esperando());
        EXPECT_FALSE(espera.qr_Aprova.Active());
    }
}

TEST_F(AutorizacaoRemotaTeste, TheSellerStopsWaitingAndAMissingDocumentKeepsWaiting) {
    NV_REQUIRE_DB();
    TAutorizacaoRemota espera(&Db);
    int fim = -1;
    espera.AoTerminar = [&](int r) { fim = r; };
    // No document is created under this number. A read without a row counts neither as approval
    // nor as refusal, so the wait goes on.
    espera.DefineDocumento(QStringLiteral("001"), QStringLiteral("O"), QStringLiteral("99999998"));
    espera.FormShow();
    relogio.Advance(20000);
    EXPECT_EQ(fim, -1);
    EXPECT_EQ(espera.Tempo(), QStringLiteral("00:20"));
    espera.bt_CancelarClick();
    EXPECT_EQ(fim, int(mrCancel));
    EXPECT_FALSE(espera.Esperando());
    relogio.Advance(3600000);
    EXPECT_EQ(espera.Tempo(), QStringLiteral("00:20")); // the timers stopped
    // shown again, it counts from zero
    espera.FormShow();
    EXPECT_EQ(espera.Tempo(), QStringLiteral("00:00"));
    // 3601 seconds are 60 minutes and 1 second; the hour is dropped and 00:01 remains.
    relogio.Advance(3601000);
    EXPECT_EQ(espera.Tempo(), QStringLiteral("00:01")); // the display wraps after 59:59
    espera.FormClose();
}
