// The order screen's helper rules on the demo database: the stock location a delivery type
// brings, separation loads and open lines, special-order links, the customer order number, the
// payment type the items tab requires, the technician, the observation size, the version read
// back after a failed save, the payment type's account and the description search.

#include "TelaPedidoTeste.h"

#include "order/NVUDialogoServicos.h"

struct AuxiliaresTelaTeste : TelaPedidoTeste {
    TChavePedido chave;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        DesfazNoFim();
    }
    void TearDown() override {
        DialogoServicos() = nullptr;
        TelaPedidoTeste::TearDown();
    }
    void Abre(int Itens = 3) {
        Cria();
        TDocumentoTeste d;
        d.Itens = Itens;
        chave = CriaDocumentoTeste(Db, d);
        Reabre();
    }
    void Reabre() {
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, "001", "1", chave.CODFIL);
    }
    TDataSet& Linha(int numite) {
        EXPECT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), numite));
        return dm->qr_Item;
    }
    QString Txt(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsString(); }
    void Poe(TDataSet& ds, const char* c, const QVariant& v) {
        if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
        TField* f = ds.FieldByName(QLatin1String(c));
        f->ReadOnly = false;
        f->SetValue(v);
        ds.Post();
    }
    QString Onde() const {
        return " WHERE FILPED = '" + chave.CODFIL + "' AND TIPPED = '" + chave.TIPPED + "' AND NUMPED = '" +
               chave.NUMPED + "'";
    }
};

// A branch with only the location of delivery type 2: choosing 2 on the line sets its location
// (code, description, the location combo); 0, 1, 3, 5 and 7 leave it; 4 and 6 never change it.
TEST_F(AuxiliaresTelaTeste, EstoquePeloTipoDeEntrega) {
    NV_REQUIRE_DB();
    Abre(1);
    exec("UPDATE TD_FIL SET MUL_TIPENT0 = NULL, MUL_TIPENT1 = NULL, MUL_TIPENT2 = 2, MUL_TIPENT3 = NULL, "
         "MUL_TIPENT4 = 1, MUL_TIPENT5 = NULL, MUL_TIPENT7 = NULL WHERE CODFIL = '001'");
    tela.DefineValor("EditFilial", "001");
    tela.DefineItens("cb_IorTipent", {"0\t0", "1\t1", "2\t2", "3\t3", "4\t4", "5\t5", "6\t6", "7\t7"});
    tela.DefineItens("lc_Estoque", {"LOJA\t0", "DEPÓSITO\t1", "MOSTRUÁRIO\t2"});
    for (int tipo : {0, 1, 3, 4, 5, 6, 7, 2}) {
        Poe(Linha(1), "CODMUL", 0);
        tela.DefineValor("cb_IorTipent", QString::number(tipo));
        pedido->VerificaComboEstoque("cb_IorTipent");
        EXPECT_EQ(Linha(1).FieldByName("CODMUL")->AsInteger(), tipo == 2 ? 2 : 0) << tipo;
    }
    EXPECT_EQ(Txt(Linha(1), "DESMUL"), "MOSTRUÁRIO");
    EXPECT_EQ(tela.Valor("lc_Estoque"), "2");
    // no choice in the combo: nothing changes
    Poe(Linha(1), "CODMUL", 0);
    tela.DefineValor("cb_IorTipent", QString());
    pedido->VerificaComboEstoque("cb_IorTipent");
    EXPECT_EQ(Linha(1).FieldByName("CODMUL")->AsInteger(), 0);
}

// Loads: -1 looks at every line of the order, 3 only at line 3; a separation row of a cancelled
// state does not count. Open lines: any state but invoiced and cancelled.
TEST_F(AuxiliaresTelaTeste, CargaFechadaEItensEmAberto) {
    NV_REQUIRE_DB();
    Abre(3);
    exec("INSERT INTO TT_ROM (CODFIL, SEQUEN, FLGEST) VALUES ('001', '       901', 'F'), ('001', '       "
         "902', 'A')");
    const QString doc = "'" + chave.CODFIL + "', '" + chave.TIPPED + "', '" + chave.NUMPED + "'";
    exec("INSERT INTO TT_IVO (FILVOL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, FILROM, SEQROM, FLGEST) VALUES "
         "('001', '       901', " +
         doc +
         ", 1, '001', '       901', 'E'), "
         "('001', '       902', " +
         doc +
         ", 3, '001', '       902', 'P'), "
         "('001', '       903', " +
         doc + ", 2, '001', '       901', 'C')");
    const struct {
        int item;
        bool fechada;
    } casos[] = {{-1, true}, {0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : casos)
        EXPECT_EQ(pedido->PossuiCargaFechada(chave.NUMPED, chave.TIPPED, chave.CODFIL, c.item), c.fechada)
            << c.item;
    exec("UPDATE TT_ROM SET FLGEST = 'F' WHERE SEQUEN = '       902'");
    EXPECT_TRUE(pedido->PossuiCargaFechada(chave.NUMPED, chave.TIPPED, chave.CODFIL, 3));
    EXPECT_FALSE(pedido->PossuiCargaFechada(chave.NUMPED, "", chave.CODFIL, -1));

    EXPECT_TRUE(pedido->PossuiItensEmAberto(chave.NUMPED, chave.TIPPED, chave.CODFIL));
    exec("UPDATE TT_IOR SET FLGEST = CASE WHEN NUMITE = 1 THEN 'E' ELSE 'C' END WHERE NUMPED = '" +
         chave.NUMPED + "'");
    EXPECT_FALSE(pedido->PossuiItensEmAberto(chave.NUMPED, chave.TIPPED, chave.CODFIL));
    exec("UPDATE TT_IOR SET FLGEST = 'R' WHERE NUMPED = '" + chave.NUMPED + "' AND NUMITE = 2");
    EXPECT_TRUE(pedido->PossuiItensEmAberto(chave.NUMPED, chave.TIPPED, chave.CODFIL));
    EXPECT_FALSE(pedido->PossuiItensEmAberto(chave.NUMPED, chave.TIPPED, " "));

    // the special-order links of one line are cancelled, the other line's stay
    exec("INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, FLGEST) VALUES (" + doc +
         ", 2, 1, 'A'), (" + doc + ", 2, 2, 'R'), (" + doc + ", 3, 1, 'A')");
    pedido->CancelaEncomendaItem(chave.CODFIL, chave.TIPPED, chave.NUMPED, "2");
    EXPECT_EQ(
        valor("SELECT STRING_AGG(NUMITE || FLGEST, ',' ORDER BY NUMITE, SEQUEN) FROM TT_IVEXIPE" + Onde()),
        "2C,2C,3A");
}

// The customer order number PC-77 reaches only the lines without one.
TEST_F(AuxiliaresTelaTeste, NumeroDoPedidoDoCliente) {
    NV_REQUIRE_DB();
    Abre(3);
    Poe(Linha(2), "NUMPEDCOM", "OC-1");
    Poe(dm->qr_Pedido, "NUMPEDCOM", "PC-77");
    Linha(3);
    pedido->db_NUMPEDCOMExit("db_NUMPEDCOM");
    EXPECT_EQ(dm->qr_Item.FieldByName("NUMITE")->AsInteger(), 3); // back on the line it was on
    EXPECT_EQ(Txt(Linha(1), "NUMPEDCOM"), "PC-77");
    EXPECT_EQ(Txt(Linha(2), "NUMPEDCOM"), "OC-1");
    EXPECT_EQ(Txt(Linha(3), "NUMPEDCOM"), "PC-77");
}

// With the payment type required, leaving the items tab with lines 2 and 5 (with equipment)
// without payment type shows one error naming both and keeps the tab; line 3 has no equipment.
// Without the setting the tab can always be left. The quantity box follows the price table.
TEST_F(AuxiliaresTelaTeste, AbaDeItensExigeTipoDePagamento) {
    NV_REQUIRE_DB();
    Abre(5);
    for (int n : {1, 2, 3, 4, 5}) {
        Poe(Linha(n), "TIPPGT", n == 1 || n == 4 ? QVariant("B") : QVariant());
        Poe(Linha(n), "FILEQP", n == 3 ? QVariant() : QVariant("001"));
    }
    Linha(4);
    tela.AtivaPagina("FichaItens");
    Sessao->TipoPagamento = true;
    pedido->QuantidadeTotalObrigatoria = true;
    bool permite = true;
    pedido->FicharioChanging(permite);
    EXPECT_FALSE(permite);
    EXPECT_EQ(Mensagens(), QStringList{"O Tipo de Pagamento não foi informado para o Item nro: 2\n\r"
                                       "O Tipo de Pagamento não foi informado para o Item nro: 5"});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Erro");
    EXPECT_EQ(dm->qr_Item.FieldByName("NUMITE")->AsInteger(), 4);
    EXPECT_TRUE(tela.Visivel("qtdItems"));
    EXPECT_FALSE(tela.Visivel("DBTOTQTDITE"));

    Sessao->TipoPagamento = false;
    pedido->QuantidadeTotalObrigatoria = false;
    permite = true;
    pedido->FicharioChanging(permite);
    EXPECT_TRUE(permite);
    EXPECT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_FALSE(tela.Visivel("qtdItems"));
    EXPECT_TRUE(tela.Visivel("DBTOTQTDITE"));
}

// The services button on a line without product warns and opens nothing; on a product line the
// dialog gets the line's services and its choice goes to the line.
TEST_F(AuxiliaresTelaTeste, BotaoDeServicos) {
    NV_REQUIRE_DB();
    Abre(1);
    int aberturas = 0;
    DialogoServicos() = [&](const QStringList&, QStringList&) {
        ++aberturas;
        return false;
    };
    Poe(Linha(1), "REFPRO", " ");
    pedido->bt_InsSrvClick("bt_InsSrv");
    EXPECT_EQ(Mensagens(), QStringList{"É necessário informar o produto antes dos serviços"});
    EXPECT_EQ(aberturas, 0);
    Reabre();
    pedido->bt_InsSrvClick("bt_InsSrv");
    EXPECT_EQ(aberturas, 1);
}

// A technician change keeps an installation mark "T" and turns any other into "U"; a read-only
// combo changes nothing.
TEST_F(AuxiliaresTelaTeste, TecnicoDaLinha) {
    NV_REQUIRE_DB();
    Abre(1);
    const struct { const char *antes, *depois; } casos[] = {{"T", "T"}, {"F", "U"}, {"U", "U"}};
    tela.DefineTexto("cbTecnico", "  JOSE ");
    for (const auto& c : casos) {
        Poe(Linha(1), "INSTAR", c.antes);
        pedido->cbTecnicoChange("cbTecnico");
        EXPECT_EQ(Txt(dm->qr_Item, "INSTAR"), c.depois) << c.antes;
        EXPECT_EQ(Txt(dm->qr_Item, "TECEQP"), "JOSE");
        dm->qr_Item.Post();
    }
    Poe(Linha(1), "INSTAR", "F");
    tela.DefineSomenteLeitura("cbTecnico", true);
    pedido->cbTecnicoChange("cbTecnico");
    EXPECT_EQ(Txt(dm->qr_Item, "INSTAR"), "F");
}

// The observation check removes the blank lines from the memo and refuses more lines than the
// configured series allows (demo series 1: 6 lines of 80 columns).
TEST_F(AuxiliaresTelaTeste, TamanhoDaObservacao) {
    NV_REQUIRE_DB();
    Abre(1);
    tela.DefineTexto("meObs", "a\n\nb\n  \nc\nd\ne\nf");
    EXPECT_TRUE(pedido->CheckTamanhoObs("meObs"));
    EXPECT_EQ(tela.Texto("meObs"), "a\r\nb\r\nc\r\nd\r\ne\r\nf");
    tela.DefineTexto("meObsOrc", "1\n2\n3\n4\n5\n6\n7");
    EXPECT_FALSE(pedido->CheckTamanhoObs("meObsOrc"));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              "Máximo de Linhas (6) excedido para observação de orçamento.");
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso.");
    EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtInformation);
}

// After a failed save the screen takes back the stored version only while it is the one the
// screen read; a version saved elsewhere meanwhile is left for the save's check to refuse.
TEST_F(AuxiliaresTelaTeste, VersaoRelidaDepoisDeFalha) {
    NV_REQUIRE_DB();
    Abre(1);
    TDataSet& p = dm->qr_Pedido;
    const int lida = p.FieldByName("SIGNAT")->AsInteger();
    Poe(p, "SIGNAT", lida + 7);
    pedido->LeSignatPedido();
    EXPECT_EQ(p.FieldByName("SIGNAT")->AsInteger(), lida);

    Poe(p, "SIGNAT", lida + 7);
    exec("UPDATE TT_ORC SET SIGNAT = " + QString::number(lida + 1) + " WHERE NUMPED = '" + chave.NUMPED +
         "'");
    pedido->LeSignatPedido();
    EXPECT_EQ(p.FieldByName("SIGNAT")->AsInteger(), lida + 7);
}

// Boleto empties the order's current account and locks its box; current account makes it a
// required, writable box.
TEST_F(AuxiliaresTelaTeste, ContaCorrentePeloTipoDePagamento) {
    NV_REQUIRE_DB();
    Abre(1);
    tela.DefineItens("cb_TIPPAG", {"Boleto\tB", "Conta Corrente\tC", "Parcela em Aberto\tP"});
    Poe(dm->qr_Pedido, "CODCCC", 1);
    tela.DefineValor("cb_TIPPAG", "C");
    pedido->cb_TIPPAGCloseUp("cb_TIPPAG");
    EXPECT_EQ(tela.Cor("db_CODCCC"), clInfoBk);
    EXPECT_FALSE(tela.SomenteLeitura("db_CODCCC"));
    EXPECT_TRUE(tela.Habilitado("db_CODCCC"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName("CODCCC")->AsInteger(), 1);
    tela.DefineValor("cb_TIPPAG", "B");
    pedido->cb_TIPPAGCloseUp("cb_TIPPAG");
    EXPECT_EQ(tela.Cor("db_CODCCC"), clBtnFace);
    EXPECT_TRUE(tela.SomenteLeitura("db_CODCCC"));
    EXPECT_FALSE(tela.Habilitado("db_CODCCC"));
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("CODCCC")->IsNull());
}

// The description search: a prefix filters the list (a quote typed is a character like any
// other); a text starting with "." and the moment before the list drops down show it whole.
TEST_F(AuxiliaresTelaTeste, PesquisaPorDescricao) {
    NV_REQUIRE_DB();
    Abre(1);
    pedido->cb_PesDescricaoEnter("cb_PesDescricao");
    const int todos = tela.Itens("cb_PesDescricao").size();
    ASSERT_GT(todos, 2);
    const QString primeira = tela.Itens("cb_PesDescricao")[0].section('\t', 0, 0);
    pedido->cb_PesDescricaoPerformCustomSearch(primeira.left(3).toLower());
    const QStringList filtrados = tela.Itens("cb_PesDescricao");
    EXPECT_GE(filtrados.size(), 1);
    EXPECT_LT(filtrados.size(), todos);
    for (const QString& i : filtrados)
        EXPECT_TRUE(i.startsWith(primeira.left(3).toUpper())) << i.toStdString();
    pedido->cb_PesDescricaoPerformCustomSearch("d'a");
    EXPECT_TRUE(tela.Itens("cb_PesDescricao").isEmpty());
    pedido->cb_PesDescricaoPerformCustomSearch(".abc");
    EXPECT_EQ(tela.Itens("cb_PesDescricao").size(), todos);
    pedido->cb_PesDescricaoPerformCustomSearch(primeira.left(3));
    pedido->cb_PesDescricaoBeforeDropDown("cb_PesDescricao");
    EXPECT_EQ(tela.Itens("cb_PesDescricao").size(), todos);
}
