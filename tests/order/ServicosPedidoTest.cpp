// The order screen's services on the demo database: service products attached to a product line,
// withholdings as the document's discount and its discount shared over the service lines; the task
// and the equipment of a service-order line, the comanda and the customer's balance; the additional
// services offered per line, their values and limits, their sum and their cancellation.

#include "TelaPedidoTeste.h"

#include "lookups/NVUBuscasProdutoPedido.h"
#include "order/NVUDialogoServicos.h"
#include "order/NVUSugestaoSrvAdicionais.h"

struct ServicosPedidoTeste : TelaPedidoTeste {
    TChavePedido chave;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        DesfazNoFim();
    }
    void TearDown() override {
        DialogoServicos() = nullptr;
        DialogoSrvAdicionais() = nullptr;
        BuscasProdutoPedido().LocalizaEquipamento = nullptr;
        TelaPedidoTeste::TearDown();
    }
    void Abre(TDocumentoTeste d = {}) {
        Cria();
        AbreDocumento(d);
    }
    void AbreDocumento(const TDocumentoTeste& d) {
        chave = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, "001", "1", chave.CODFIL);
        pedido->SequenciaItem.DefineValor(d.Itens);
        pedido->SequenciaOrdem.DefineValor(d.Itens);
    }
    TDataSet& Linha(int numite) {
        EXPECT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), numite));
        return dm->qr_Item;
    }
    // The item grid's row change: the services panel shows the line's services.
    void VaiPara(int numite) {
        Linha(numite);
        dm->qr_Servicos.SetFilter(QStringLiteral("SERITE = '%1'").arg(numite));
        dm->qr_Servicos.SetFiltered(true);
    }
    static QString Txt(const TDataSet& ds, const char* c) {
        return ds.FieldByName(QLatin1String(c))->AsString();
    }
    static double Num(const TDataSet& ds, const char* c) {
        return ds.FieldByName(QLatin1String(c))->AsFloat();
    }
    static void Poe(TDataSet& ds, const char* c, const QVariant& v) {
        if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
        TField* f = ds.FieldByName(QLatin1String(c));
        f->ReadOnly = false;
        f->SetValue(v);
        ds.Post();
    }
    // FILMAT + CODMAT of the services shown, in order.
    QStringList Servicos() {
        QStringList r;
        TDataSet& s = dm->qr_Servicos;
        for (s.First(); !s.Eof(); s.Next())
            r << Txt(s, "FILMAT") + Txt(s, "CODMAT");
        return r;
    }
};

// ---- services attached to a product line ----

// A service at 10 % of a line of 200.00 (cost 150.00) is worth 20.00 (cost 15.00), quantity 1; the
// dialog gets the line's services ticked, unticking one deletes exactly it, nothing ticked deletes
// all; the sum counts the services of every line.
TEST_F(ServicosPedidoTeste, ServicosDaLinha) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    Abre(d);
    pedido->FMostraServicos = true;
    dm->AbreQueryServicos(chave.CODFIL, chave.TIPPED, chave.NUMPED);
    VaiPara(1);
    Poe(Linha(1), "VLRITE", 200.00);
    Poe(Linha(1), "VLRCUS", 150.00);
    Poe(Linha(1), "VLRPGT", 200.00);

    QStringList marcados, resposta{"001  301", "001  302"};
    DialogoServicos() = [&](const QStringList& m, QStringList& escolhidos) {
        marcados = m;
        escolhidos = resposta;
        return true;
    };
    pedido->bt_InsSrvClick("bt_InsSrv");
    ASSERT_EQ(Servicos(), (QStringList{"001  301", "001  302"}));
    TDataSet& s = dm->qr_Servicos;
    ASSERT_TRUE(s.Locate(QStringLiteral("CODMAT"), QStringLiteral("  301")));
    EXPECT_DOUBLE_EQ(Num(s, "VLRITE"), 20.00);
    EXPECT_DOUBLE_EQ(Num(s, "VLRCUS"), 15.00);
    EXPECT_DOUBLE_EQ(Num(s, "QTDITE"), 1);
    EXPECT_EQ(Txt(s, "SERITE"), "1");
    EXPECT_EQ(Txt(s, "NUMITE"), "3");
    ASSERT_TRUE(s.Locate(QStringLiteral("CODMAT"), QStringLiteral("  302")));
    EXPECT_DOUBLE_EQ(Num(s, "VLRITE"), 10.00);

    // the line's price changes: its services follow
    Poe(Linha(1), "VLRITE", 300.00);
    pedido->AjustaServicos(1, true);
    ASSERT_TRUE(s.Locate(QStringLiteral("CODMAT"), QStringLiteral("  301")));
    EXPECT_DOUBLE_EQ(Num(s, "VLRITE"), 30.00);

    resposta = {"001  302"};
    pedido->bt_InsSrvClick("bt_InsSrv");
    EXPECT_EQ(marcados, (QStringList{"SERVIÇO DE PINTURA", "SERVIÇO DE INSTALAÇÃO"}));
    EXPECT_EQ(Servicos(), QStringList{"001  302"});

    // another line's service counts in the sum
    VaiPara(2);
    resposta = {"001  301"};
    pedido->bt_InsSrvClick("bt_InsSrv");
    const double outra = Num(s, "VLRCUS");
    EXPECT_DOUBLE_EQ(pedido->SomaServicos(), 7.50 + outra);

    VaiPara(1);
    resposta = {};
    pedido->bt_InsSrvClick("bt_InsSrv");
    EXPECT_TRUE(Servicos().isEmpty());
    EXPECT_DOUBLE_EQ(pedido->SomaServicos(), outra);
}

// INSS 11.00 and IRRF 15.00 withheld with both parameters on become a discount of 26.00; a
// cancelled line's withholdings do not count.
TEST_F(ServicosPedidoTeste, RetencoesComoDesconto) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    Abre(d);
    pedido->FAplInssComoDescOrd = true;
    pedido->FAplIrrfComoDescOrd = true;
    Poe(Linha(1), "VLRINSS", 11.00);
    Poe(Linha(2), "VLRIRRF", 15.00);
    Poe(Linha(3), "VLRINSS", 40.00);
    Poe(Linha(3), "FLGEST", "C");
    EXPECT_DOUBLE_EQ(pedido->TotalRetencoes(), 26.00);
    pedido->AplicaRetencoesComoDesconto();
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRDES_DESC"), 26.00);
    EXPECT_TRUE(Rodou("ed_DescontoExit"));

    pedido->FAplIrrfComoDescOrd = false;
    EXPECT_DOUBLE_EQ(pedido->TotalRetencoes(), 11.00);
}

// The document's discount is shared over its service lines before the save; product lines keep
// theirs; an ISS is computed on service lines only.
TEST_F(ServicosPedidoTeste, DescontoRateadoEISS) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    Abre(d);
    for (int n : {2, 3}) {
        Poe(Linha(n), "TIPPRO", "1");
        Poe(Linha(n), "QTDITE", 1.0);
        Poe(Linha(n), "VLRITE", n == 2 ? 300.00 : 100.00);
    }
    Poe(Linha(1), "DESRAT", 0.0);
    Poe(dm->qr_Pedido, "VLRDES", 100.00);
    pedido->RateiaDescontoServicos();
    EXPECT_DOUBLE_EQ(Num(Linha(1), "DESRAT"), 0);
    EXPECT_DOUBLE_EQ(Num(Linha(2), "DESRAT"), 75.00);
    EXPECT_DOUBLE_EQ(Num(Linha(3), "DESRAT"), 25.00);

    Linha(2);
    Poe(dm->qr_Item, "SITISS", "R");
    Poe(dm->qr_Item, "PERISS", 5.0);
    pedido->CalculaISSItem();
    EXPECT_DOUBLE_EQ(Num(dm->qr_Item, "VLRISSRET"), 15.00);
    Linha(1);
    Poe(dm->qr_Item, "SITISS", "R");
    Poe(dm->qr_Item, "PERISS", 5.0);
    pedido->CalculaISSItem();
    EXPECT_TRUE(dm->qr_Item.FieldByName(QStringLiteral("VLRISSRET"))->IsNull() ||
                Num(dm->qr_Item, "VLRISSRET") == 0);
}

// ---- service orders ----

// A task gets the document, the project, the technician found by its login name, "0" for empty
// hours and the task text; with equipment the text names it.
TEST_F(ServicosPedidoTeste, TarefaDaOrdemDeServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.TIPPED = QStringLiteral("S");
    Abre(d);
    dm->AbreQueryTarefas(chave.CODFIL, chave.TIPPED, chave.NUMPED);
    TDataSet& it = Linha(1);
    Poe(it, "TECEQP", "VENDEDOR");
    pedido->InsereTarefa();
    TDataSet& t = dm->qr_Tarefas;
    const QString inicio = "Ordem de Serviço: " + chave.CODFIL + "/" + chave.NUMPED + "\n\nDados \n";
    EXPECT_TRUE(Txt(t, "TAREFA").startsWith(inicio));
    EXPECT_FALSE(Txt(t, "TAREFA").contains("Equipamento: "));
    EXPECT_EQ(Txt(t, "DESTAR"), "Ordem de Serviço " + chave.CODFIL + "/" + chave.NUMPED);
    EXPECT_EQ(Txt(t, "TARPRE"), "0");
    EXPECT_EQ(Txt(t, "COBRAR"), "0");
    EXPECT_EQ(Txt(t, "FILRES") + Txt(t, "CODRES"), "001  2");
    EXPECT_EQ(Txt(t, "ITEPED"), "1");
    EXPECT_EQ(Txt(t, "FILPRJ"), "001");
    EXPECT_EQ(Txt(t, "FATURA") + Txt(t, "TIPCWS") + Txt(t, "VERSAO"), "DAOS");
    t.Post();

    Poe(it, "CODEQP", "001/1");
    Poe(it, "SEREQP", "GF400-2024-0017");
    Poe(it, "DESEQP", "GELADEIRA FROST FREE 400L");
    Poe(it, "TARPRE", 90);
    pedido->InsereTarefa();
    EXPECT_TRUE(
        Txt(t, "TAREFA").contains("\nEquipamento: 001/1 - GF400-2024-0017 - GELADEIRA FROST FREE 400L\n"));
    EXPECT_EQ(Txt(t, "TARPRE"), "90");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 2);
}

// The customer's own equipment fills the line and locks the customer; another customer's warns
// and leaves the line without equipment; a blank box clears it.
TEST_F(ServicosPedidoTeste, EquipamentoDaLinha) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.TIPPED = QStringLiteral("S");
    Abre(d);
    TDataSet& it = Linha(1);
    tela.DefineTexto("cdEquipamento", "001/1");
    pedido->cdEquipamentoExit("cdEquipamento");
    if (it.State() != TDataSetState::dsBrowse) it.Post();
    EXPECT_EQ(Txt(it, "CODEQP"), "001/1");
    EXPECT_EQ(Txt(it, "SEREQP"), "GF400-2024-0017");
    EXPECT_EQ(Txt(it, "FILEQP") + Txt(it, "SEQEQP"), "001         1");
    EXPECT_EQ(Txt(it, "TECEQP"), "VENDEDOR");
    EXPECT_FALSE(tela.Habilitado("cb_FilCli"));
    EXPECT_FALSE(tela.Habilitado("cb_CodCli"));

    tela.DefineTexto("cdEquipamento", "001/4");
    pedido->cdEquipamentoExit("cdEquipamento");
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_EQ(Mensagens().last(), "O equipamento informado não pertence ao cliente da Ordem de Serviço.");
    for (const char* c : {"FILEQP", "SEQEQP", "SEREQP", "CODEQP", "DESEQP", "TECEQP", "FLGSIT"})
        EXPECT_TRUE(it.FieldByName(QLatin1String(c))->IsNull()) << c;

    // not found: the search is offered; cancelled, the line is not changed
    int buscas = 0;
    BuscasProdutoPedido().LocalizaEquipamento = [&](QString&, QString&) {
        ++buscas;
        return false;
    };
    tela.DefineTexto("cdEquipamento", "001/99");
    pedido->cdEquipamentoExit("cdEquipamento");
    EXPECT_EQ(buscas, 1);
    EXPECT_TRUE(it.FieldByName(QStringLiteral("CODEQP"))->IsNull());

    tela.DefineTexto("cdEquipamento", "001/2");
    pedido->cdEquipamentoExit("cdEquipamento");
    EXPECT_EQ(Txt(it, "CODEQP"), "001/2");
    tela.DefineTexto("cdEquipamento", " ");
    pedido->cdEquipamentoExit("cdEquipamento");
    EXPECT_TRUE(it.FieldByName(QStringLiteral("CODEQP"))->IsNull());
}

// The balance is the limit registered for the document number, else the customer's own, less the
// debt; a number no customer has gives 0. A comanda with no open document gives no number.
TEST_F(ServicosPedidoTeste, SaldoEComanda) {
    NV_REQUIRE_DB();
    Cria();
    const QString numdoc = valor("SELECT NUMDOC FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'");
    ASSERT_FALSE(numdoc.isEmpty());
    exec("UPDATE TT_CLI SET VALOR1 = 1000 WHERE NUMDOC = '" + numdoc + "'");
    exec("DELETE FROM TT_RES WHERE NUMDOC = '" + numdoc + "'");
    const double divida =
        valor("SELECT CAST(DIVIDA * 100 AS INTEGER) FROM TV_RES_001 WHERE NUMDOC = '" + numdoc + "'")
            .toInt() /
        100.0;
    EXPECT_GT(divida, 0);
    EXPECT_DOUBLE_EQ(pedido->SaldoCliente(numdoc), 1000 - divida);
    exec("INSERT INTO TT_RES (NUMDOC, SEQUEN, TIPRES, RESTRI, LIMITE) VALUES ('" + numdoc +
         "', 1, 1, 'LIMITE', 400)");
    EXPECT_DOUBLE_EQ(pedido->SaldoCliente(numdoc), 400 - divida);
    EXPECT_DOUBLE_EQ(pedido->SaldoCliente("000.000.000-00' OR '1' = '1"), 0);

    EXPECT_EQ(pedido->ExisteComanda("001", "P", "99999999"), QString());
}

// ---- additional services ----

struct SrvAdicionaisTeste : ServicosPedidoTeste {
    // the paint of the demo carries an extended warranty (percentage) and a theft insurance (fixed)
    void AbreTinta(double Quantidade) {
        TDocumentoTeste d;
        d.Grades = {{"001", "  101", 1, 1}};
        Abre(d);
        pedido->AbreQuerySrvAdicionais();
        Poe(Linha(1), "QTDITE", Quantidade);
        Poe(Linha(1), "VLRENT", 250.00);
    }
    // The dialog's answer: the terms to tick with their quantities, in the dialog's order.
    void Escolhe(std::vector<std::pair<int, int>> Escolhas) {
        DialogoSrvAdicionais() = [this, Escolhas](TSugestaoSrvAdicionais& s) {
            ofertas = s.Termos().size();
            for (auto [linha, qtd] : Escolhas) {
                s.Marca(linha, true);
                s.DefineQuantidade(linha, qtd);
            }
            return true;
        };
    }
    size_t ofertas = 0;
    int Linhas(const char* Onde = "") {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TT_SAV WHERE FILPED = '%1' AND TIPPED = '%2' "
                                    "AND NUMPED = '%3'%4")
                         .arg(chave.CODFIL, chave.TIPPED, chave.NUMPED, QLatin1String(Onde)))
            .toInt();
    }
};

// Quantity 3 gives three equal rows; 4 is refused and set back to 3; a fractional line offers its
// whole units; the fixed value carries its IOF and commission; VLRSAD sums the rows.
TEST_F(SrvAdicionaisTeste, UmaLinhaPorUnidade) {
    NV_REQUIRE_DB();
    exec("UPDATE TT_SAD SET PERSAD = 10 WHERE FILMAT = '001' AND CODMAT = '  101' AND PERSAD IS NOT NULL");
    AbreTinta(3);
    Escolhe({{1, 4}});
    EXPECT_TRUE(pedido->SugereSrvAdicionaisItem());
    EXPECT_EQ(ofertas, 2u);
    EXPECT_EQ(
        Mensagens(),
        QStringList{
            "A quantidade do serviço adicional não pode ser maior que a quantidade do item de orçamento."});
    TDataSet& sav = dm->qr_SrvAdicionais;
    ASSERT_EQ(sav.RecordCount(), 3);
    for (sav.First(); !sav.Eof(); sav.Next()) {
        EXPECT_EQ(Txt(sav, "CODSAD"), "2");
        EXPECT_DOUBLE_EQ(Num(sav, "VALSAD"), 12.00);
        EXPECT_DOUBLE_EQ(Num(sav, "VLRIOF"), 0.82);
        EXPECT_DOUBLE_EQ(Num(sav, "VLRCOM"), 0.60);
        EXPECT_EQ(Txt(sav, "FLGEST") + Txt(sav, "SOMTOT") + Txt(sav, "NUMITE"), "AT1");
    }
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 36.00);

    // 10 % of 250.00, then a price-table change to 300.00; the fixed value stays
    Escolhe({{0, 1}});
    pedido->SugereSrvAdicionaisItem();
    ASSERT_TRUE(sav.Locate(QStringLiteral("CODSAD"), 1));
    EXPECT_DOUBLE_EQ(Num(sav, "VALSAD"), 25.00);
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 61.00);
    Poe(Linha(1), "VLRENT", 300.00);
    pedido->RecalculaSrvAdicionais(true);
    ASSERT_TRUE(sav.Locate(QStringLiteral("CODSAD"), 1));
    EXPECT_DOUBLE_EQ(Num(sav, "VALSAD"), 30.00);
    EXPECT_DOUBLE_EQ(Num(sav, "VLRIOF"), 2.06);
    EXPECT_DOUBLE_EQ(Num(sav, "VLRCOM"), 3.00);
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 66.00);

    // the same kind again: No keeps the open rows
    Escolhe({{1, 1}});
    dialogos.script.Answers = {mrNo};
    pedido->SugereSrvAdicionaisItem();
    EXPECT_EQ(sav.RecordCount(), 4);
    EXPECT_EQ(Mensagens().last(), "Item já possui SEGURO CONTRA ROUBO. Deseja sobrescrever?");

    // a fractional quantity offers its whole units
    Poe(Linha(1), "QTDITE", 2.5);
    TSugestaoSrvAdicionais s(&Db);
    s.Carrega({"001", "  101", 1, 1}, 2.5);
    ASSERT_FALSE(s.Termos().empty());
    EXPECT_EQ(s.Termos()[0].QTDSADORI, 2);
}

// A grade without offered terms answers true and inserts nothing; a cancelled line offers nothing.
TEST_F(SrvAdicionaisTeste, SemTermos) {
    NV_REQUIRE_DB();
    Abre();
    pedido->AbreQuerySrvAdicionais();
    int aberturas = 0;
    DialogoSrvAdicionais() = [&](TSugestaoSrvAdicionais&) { return ++aberturas, true; };
    pedido->bt_SrvAdicionalClick("bt_SrvAdicional");
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(dm->qr_SrvAdicionais.RecordCount(), 0);
    // terms that exist but are all inactive: nothing to show
    exec("UPDATE TT_SAD SET SIGNAT = -1 WHERE FILMAT = '001' AND CODMAT = '  101'");
    TDocumentoTeste d;
    d.Grades = {{"001", "  101", 1, 1}};
    AbreDocumento(d);
    pedido->bt_SrvAdicionalClick("bt_SrvAdicional");
    EXPECT_EQ(Mensagens(), QStringList{"Item não possui serviço adicional vinculado."});
}

// A typed value past the surcharge or discount limit of its kind goes back to the last one accepted;
// within them it is accepted with its IOF and commission; an invoiced row refuses any edit.
TEST_F(SrvAdicionaisTeste, LimitesDoValor) {
    NV_REQUIRE_DB();
    exec("UPDATE TT_SAD SET PERSAD = 10 WHERE FILMAT = '001' AND CODMAT = '  101' AND PERSAD IS NOT NULL");
    AbreTinta(1);
    Escolhe({{0, 1}});
    pedido->SugereSrvAdicionaisItem();
    TDataSet& sav = dm->qr_SrvAdicionais;
    ASSERT_EQ(sav.RecordCount(), 1);
    TField* valor = sav.FieldByName(QStringLiteral("VALSAD"));
    auto digita = [&](double v) {
        sav.Edit();
        valor->SetValue(v);
        pedido->gd_SrvAdicionaisFieldChanged(valor);
        if (sav.State() != TDataSetState::dsBrowse) sav.Post();
        return valor->AsFloat();
    };
    // base 25.00: surcharge up to 10 %, discount down to 5 %
    EXPECT_DOUBLE_EQ(digita(27.60), 25.00);
    EXPECT_EQ(Mensagens().last(), "Valor acima do Acréscimo Máximo de 10,00% estipulado para o Serviço.");
    EXPECT_DOUBLE_EQ(digita(24.00), 24.00);
    EXPECT_DOUBLE_EQ(Num(sav, "VLRCOM"), 2.40);
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 24.00);
    EXPECT_DOUBLE_EQ(digita(23.00), 24.00);
    EXPECT_EQ(Mensagens().last(), "Valor acima do Desconto Máximo de 5,00% estipulado para o Serviço.");

    Poe(sav, "FLGEST", "F");
    EXPECT_DOUBLE_EQ(digita(24.50), 24.00);
    EXPECT_EQ(Mensagens().last(), "Não é permitido alterar um serviço adicional Faturado/Vendido.");
}

// The line's cancel (what the cancel button runs for a line of no tint): its saved additional
// services are cancelled with it (stored "C", out of the total).
TEST_F(SrvAdicionaisTeste, TheLinesCancelTakesItsServicesAlong) {
    NV_REQUIRE_DB();
    AbreTinta(2);
    Escolhe({{1, 2}});
    pedido->SugereSrvAdicionaisItem();
    TDataSet& sav = dm->qr_SrvAdicionais;
    sav.ApplyUpdates();
    pedido->AbreQuerySrvAdicionais();
    ASSERT_EQ(Linhas(" AND FLGEST = 'A' AND SOMTOT = 'T'"), 2);
    TDataSet& it = Linha(1);
    if (it.State() != TDataSetState::dsBrowse) it.Post();
    pedido->DoCancelaItem();
    EXPECT_EQ(Txt(it, "FLGEST"), "C");
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 0);
    sav.ApplyUpdates();
    EXPECT_EQ(Linhas(" AND FLGEST = 'C' AND SOMTOT = 'F'"), 2);
}

// Unsaved rows cancelled with their line are never stored; saved rows cancelled with their line are
// stored "C" with SOMTOT "F"; a withdrawn document keeps its saved rows "C" and visible.
TEST_F(SrvAdicionaisTeste, Cancelamentos) {
    NV_REQUIRE_DB();
    AbreTinta(2);
    Escolhe({{1, 2}});
    pedido->SugereSrvAdicionaisItem();
    TDataSet& sav = dm->qr_SrvAdicionais;
    ASSERT_EQ(sav.RecordCount(), 2);
    pedido->CancelaSrvAdicionalItem(1, QString());
    EXPECT_EQ(sav.RecordCount(), 0);
    sav.ApplyUpdates();
    EXPECT_EQ(Linhas(), 0);

    pedido->SugereSrvAdicionaisItem();
    sav.ApplyUpdates();
    ASSERT_EQ(Linhas(" AND FLGEST = 'A' AND SOMTOT = 'T'"), 2);
    pedido->AbreQuerySrvAdicionais();
    ASSERT_EQ(sav.RecordCount(), 2);
    EXPECT_TRUE(tela.Habilitado("bt_ExcluirSrvAdicional"));
    pedido->bt_ExcluirSrvAdicionalClick("bt_ExcluirSrvAdicional");
    EXPECT_EQ(sav.RecordCount(), 0);
    EXPECT_DOUBLE_EQ(Num(dm->qr_Pedido, "VLRSAD"), 0);
    sav.ApplyUpdates();
    EXPECT_EQ(Linhas(" AND FLGEST = 'C' AND SOMTOT = 'F'"), 2);

    exec("UPDATE TT_SAV SET FLGEST = 'A', SOMTOT = 'T'" +
         QStringLiteral(" WHERE FILPED = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
             .arg(chave.CODFIL, chave.TIPPED, chave.NUMPED));
    pedido->AbreQuerySrvAdicionais();
    Escolhe({{0, 1}});
    pedido->SugereSrvAdicionaisItem();
    ASSERT_EQ(sav.RecordCount(), 3);
    pedido->CancelaSrvAdicionaisPedido();
    ASSERT_EQ(sav.RecordCount(), 2);
    for (sav.First(); !sav.Eof(); sav.Next())
        EXPECT_EQ(Txt(sav, "FLGEST") + Txt(sav, "SOMTOT"), "CT");
    sav.ApplyUpdates();
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(Linhas(" AND FLGEST = 'C' AND SOMTOT = 'T'"), 2);
}
