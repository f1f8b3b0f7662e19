// Display formats of header and lines: the data dictionary first, then the order's own.

#include "order/PedidoTeste.h"

namespace {

using FormatosPedido = PedidoTeste;

TEST_F(FormatosPedido, UnitPricesShowTheConfiguredDecimals) {
    for (const auto& [decimais, texto] :
         std::vector<std::pair<int, const char*>>{{2, "85,40"}, {4, "85,4000"}}) {
        Db.ExecSQL("UPDATE TT_CFG SET CKPAPREDEC = :D", {{"D", decimais}});
        dm->qr_CFG.Close();
        Le("001", "O", "00000002");
        ASSERT_TRUE(VaiParaItem(1));
        EXPECT_EQ(dm->qr_Item.FieldByName("VLRITE")->DisplayText(), texto) << decimais;
        EXPECT_EQ(dm->qr_Item.FieldByName("VLRENT")->DisplayText(), QString(texto).replace("85,4", "89,9"))
            << decimais;
    }
    EXPECT_EQ(dm->qr_Item.FieldByName("VLRCUS")->DisplayText(), "256,20");
    EXPECT_EQ(dm->qr_Item.FieldByName("QTDITE")->DisplayText(), "3,0000");
    EXPECT_EQ(dm->qr_Pedido.FieldByName("VLRTOT")->DisplayText(), "632,80");
    EXPECT_EQ(dm->qr_Pedido.FieldByName("PESBRU")->DisplayText(), "560,5000");
    EXPECT_EQ(dm->qr_Pedido.FieldByName("TOTQTDITE")->DisplayText(), "13,0000");
    // adjustments show their sign; totals have no negative form
    EXPECT_FALSE(dm->qr_Pedido.FieldByName("VLRTOT")->DisplayFormat.contains(';'));
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("VLRFRE")->DisplayFormat.contains(';'));
}

TEST_F(FormatosPedido, TheOriginalQuantityKeepsTheDictionaryFormatUnlessPhotoIsUsed) {
    Le("001", "O", "00000002");
    const QString dicionario = dm->qr_Item.FieldByName("QTDORI")->DisplayFormat;
    EXPECT_FALSE(dicionario.isEmpty());
    EXPECT_FALSE(dicionario.contains(';')); // the dictionary gives no negatives
    dm->UsaPAPHOTO = true;
    Le("001", "O", "00000002");
    EXPECT_NE(dm->qr_Item.FieldByName("QTDORI")->DisplayFormat, dicionario);
    EXPECT_EQ(dm->qr_Item.FieldByName("QTDORI")->DisplayFormat,
              dm->qr_Item.FieldByName("QTDITE")->DisplayFormat);
    dm->UsaPAPHOTO = false;
    Le("001", "O", "00000002");
    EXPECT_EQ(dm->qr_Item.FieldByName("QTDORI")->DisplayFormat, dicionario);
}

// The back office changes a format of the dictionary while the program runs: the session goes on
// with the formats it read, and the next login shows the new one; so does a login to another
// database after "Fechar".
TEST_F(FormatosPedido, AFormatChangedElsewhereIsSeenAfterANewLogin) {
    Le("001", "O", "00000002");
    const QString antes = dm->qr_Item.FieldByName("QTDORI")->DisplayFormat;
    TCustomConnection outra{QStringLiteral("Outra")};
    database_->Configure(outra);
    outra.Connect();
    ASSERT_EQ(outra.ExecSQL("UPDATE TT_LAY SET NUMDEC = 1 WHERE CODTAB = 'IOR' AND NOMCPO = 'QTDORI'"), 1);
    Le("001", "O", "00000002");
    EXPECT_EQ(dm->qr_Item.FieldByName("QTDORI")->DisplayFormat, antes);

    Db.Disconnect(); // "Fechar", and the login again
    Db.Connect();
    Le("001", "O", "00000002");
    const QString depois = dm->qr_Item.FieldByName("QTDORI")->DisplayFormat;
    EXPECT_NE(depois, antes);
    EXPECT_TRUE(depois.endsWith("#0.0")) << depois.toStdString(); // the one decimal of the dictionary

    // another database: the formats of the one logged into
    ASSERT_EQ(outra.ExecSQL("UPDATE TT_LAY SET NUMDEC = 3 WHERE CODTAB = 'IOR' AND NOMCPO = 'QTDORI'"), 1);
    TestDatabase outroBanco; // a fresh clone of the demo
    Db.Disconnect();
    outroBanco.Configure(Db);
    Db.Connect();
    Le("001", "O", "00000002");
    EXPECT_EQ(dm->qr_Item.FieldByName("QTDORI")->DisplayFormat, antes);
    dm->qr_Item.Close();
    Db.Disconnect();
}

TEST_F(FormatosPedido, AFailureStillGivesTheGridItsHandlersBack) {
    int antes = 0, depois = 0;
    dm->AntesFormatarItens = [&] { ++antes; };
    dm->DepoisFormatarItens = [&] { ++depois; };
    Le("001", "O", "00000002");
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 1);

    TTransactionGuard tx(&Db);
    // the settings the unit price's decimals come from cannot be read
    Db.ExecSQL("ALTER TABLE TT_CFG RENAME TO TT_CFG_FORA");
    dm->qr_CFG.Close();
    dm->qr_Item.DisableControls();
    EXPECT_THROW(dm->FormataCamposItens(), EDBError);
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois, 2);
    dm->qr_Item.EnableControls(); // the caller's own disable is the only one left
    EXPECT_FALSE(dm->qr_Item.ControlsDisabled());
}

} // namespace
