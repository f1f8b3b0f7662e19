// A new DAV keyed and saved as a seller keys it on the demo store, through the screen's
// operations: the customer, products by their code and quantity, the plan, F12; then what the
// database holds and what the seller is told. Taxes of the stored lines, numbers and NSUs from
// their counters, refused saves, the price table of a fresh session, and the credit-limit
// customer whose save a supervisor releases.

#include "GravacaoTeste.h"
#include "ImpostosEsperados.h"
#include "TelaAutorizacaoTeste.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGravacaoPedido.h"
#include "order/NVUNumeracaoPedido.h"
#include "shell/NVDPRINC.h"

#include <barrier>
#include <thread>

namespace {

struct DavNovoTeste : GravacaoTeste {
    void SetUp() override {
        GravacaoTeste::SetUp();
        Sessao->Transportadora = QStringLiteral("0"); // taken at the counter
        Sessao->NivelUsuario = 2;
    }
    void Abre() {
        GravacaoTeste::Abre();
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    }
    // F10, then the customer's code typed and left; Resposta answers the default plan question.
    void Novo(const QString& Cliente, int Resposta = mrNo) {
        int f10 = Qt::Key_F10;
        pedido->FormKeyDown(f10, Qt::NoModifier);
        TDataSet& p = dm->qr_Pedido;
        ASSERT_EQ(p.State(), TDataSetState::dsInsert);
        tela.DefineValor(QStringLiteral("cb_FilCli"), QStringLiteral("001"));
        tela.DefineTexto(QStringLiteral("cb_CodCli"), Cliente);
        p.FieldByName(QStringLiteral("FILCLI"))->SetAsString(QStringLiteral("001"));
        p.FieldByName(QStringLiteral("CODCLI"))->SetAsString(Cliente);
        dialogos.script.Answers = {Resposta};
        pedido->cb_CodCliExit(QStringLiteral("cb_CodCli"));
    }
    // A product typed by its code into the line waiting for one (or a new line), then its quantity.
    void Produto(const QString& Codigo, double Quantidade) {
        TDataSet& itens = dm->qr_Item;
        if (pedido->NumeroPedidoPendente) pedido->PreencheNumPed();
        itens.CheckBrowseMode();
        itens.Last();
        if (!itens.IsEmpty() && itens.FieldByName(QStringLiteral("CODMAT"))->AsString().trimmed().isEmpty())
            itens.Edit();
        else {
            itens.Append();
            pedido->IniciaItem();
        }
        itens.FieldByName(QStringLiteral("REFPRO"))->SetAsString(Codigo);
        tela.DefineTexto(QStringLiteral("ed_Codigo"), Codigo);
        pedido->ed_CodigoExit(QStringLiteral("ed_Codigo"));
        EdicaoCampos::Edita(itens);
        itens.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(Quantidade);
        pedido->gd_ItemFieldChanged(itens.FieldByName(QStringLiteral("QTDITE")));
        itens.CheckBrowseMode();
    }
    // The totals and the plan's instalments (Plano empty: the plan the header has).
    void Plano(const QString& Plano = QString()) {
        bool repetida = false;
        pedido->CalculeTotal(QString(), repetida);
        EdicaoCampos::Edita(dm->qr_Pedido);
        if (!Plano.isEmpty()) EdicaoCampos::Define(dm->qr_Pedido, "FILCODPLA", Plano);
        ASSERT_TRUE(pedido->AtualizaPlano(false, false));
    }
    QString Numero() const { return pedido->CampoPedido(QStringLiteral("NUMPED")); }
    // A DAV of the customer with one product, saved with "Salva DAV"; its number.
    QString Salva(const QString& Cliente, const QString& Codigo, double Quantidade) {
        Novo(Cliente);
        Produto(Codigo, Quantidade);
        Plano(QStringLiteral("001  1"));
        const QString numero = Numero();
        dialogos.script.Messages.clear();
        pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
        return numero;
    }
    QString Armazenado(const QString& Sql, const QString& Numero) {
        return Db.SelectValue(Sql, {{"C", "001"}, {"T", "O"}, {"N", Numero}}).toString();
    }
    QStringList Coluna(const QString& Sql) {
        QStringList r;
        auto q = AbreConsulta(&Db, {Sql});
        for (q->First(); !q->Eof(); q->Next())
            r << q->Fields(0)->AsString().trimmed();
        return r;
    }
};

} // namespace

// A same-state line of the SP customer 13 and a line of the consumer who lives in Rio de Janeiro:
// each stored line carries the taxes the tax service computes for the same inputs (ICMS base,
// rate and value; PIS and COFINS), and the header the sale nature of the configuration.
TEST_F(DavNovoTeste, StoredLinesCarryTheEnginesTaxesAndTheHeaderItsNature) {
    NV_REQUIRE_DB();
    Abre();
    const struct {
        const char* cliente;
        const char* produto;
        double quantidade;
        const char* uf;
        double aliquota;
    } casos[] = {{"13", "CIMENTO-50", 3, "SP", 18}, {"106", "ROLO-23", 2, "RJ", 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        const QString numero = Salva(QLatin1String(c.cliente), QLatin1String(c.produto), c.quantidade);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(numero)});
        EXPECT_EQ(
            Armazenado("SELECT NATURE FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N", numero),
            valor(QStringLiteral("SELECT NATVEN FROM TT_CFG")));
        // the stored document, read back
        dm->AbreQueryPedido(QStringLiteral("001"), QStringLiteral("O"), numero);
        dm->AbreQueryItens(QStringLiteral("001"), QStringLiteral("O"), numero, QStringLiteral("001"),
                           QStringLiteral("1"), QStringLiteral("001"));
        ASSERT_EQ(dm->qr_Item.RecordCount(), 1);
        EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("EENT_SIGEST"))->AsString(), QLatin1String(c.uf));
        TImpostosEsperados esperados{Db, *dm};
        const auto esperado = esperados.Esperado(QLatin1String(c.uf));
        esperados.ConfereLinhas(*esperado);
        EXPECT_NEAR(dm->qr_Item.FieldByName(QStringLiteral("TAXICM"))->AsFloat(), c.aliquota, 0.0001);
        pedido->BtnDesfazClick(QStringLiteral("btnOk"));
    }
}

// Two DAVs saved one after the other, and two workstations drawing at once, get numbers and NSUs
// of their own, none of them a demo document's.
TEST_F(DavNovoTeste, NumbersAndNsusComeFromTheirCountersPastTheDemosRows) {
    NV_REQUIRE_DB();
    const QStringList numerosDemo = Coluna(QStringLiteral("SELECT NUMPED FROM TT_ORC WHERE CODFIL = '001'"
                                                          " AND TIPPED = 'O'"));
    const QStringList nsusDemo =
        Coluna(QStringLiteral("SELECT CODSEQ FROM TT_ORC WHERE CODFIL = '001' AND CODSEQ IS NOT NULL"));
    ASSERT_FALSE(nsusDemo.isEmpty());
    Abre();
    QStringList numeros, nsus;
    for (const char* cliente : {"13", "12"}) {
        const QString numero = Salva(QLatin1String(cliente), QStringLiteral("CIMENTO-50"), 1);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(numero)});
        numeros << numero;
        nsus << Armazenado("SELECT CODSEQ FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                           numero);
    }

    // two workstations drawing the number and the NSU of a DAV at the same moment, many times
    TCustomConnection a{QStringLiteral("A")}, b{QStringLiteral("B")};
    for (TCustomConnection* c : {&a, &b}) {
        database_->Configure(*c);
        c->Connect();
    }
    struct TEstacao {
        TCustomConnection* c;
        QStringList numeros, nsus;
        QString erro;
    } estacoes[2] = {{&a, {}, {}, {}}, {&b, {}, {}, {}}};
    std::barrier largada(2);
    auto desenha = [&](TEstacao& e) {
        for (int vez = 0; vez < 20; ++vez) {
            largada.arrive_and_wait();
            try {
                TTransactionGuard guarda(e.c);
                TNumeracaoPedido n(e.c);
                e.numeros << QString::number(
                                 n.ProximoNumero(QStringLiteral("O"), QStringLiteral("001"), nullptr))
                                 .rightJustified(8, QLatin1Char('0'));
                e.nsus << QString::number(n.ProximoNSU(QStringLiteral("001")));
                guarda.Commit();
            } catch (const std::exception& x) {
                e.erro = QString::fromUtf8(x.what());
            }
        }
    };
    std::thread t([&] { desenha(estacoes[1]); });
    desenha(estacoes[0]);
    t.join();
    for (const TEstacao& e : estacoes) {
        EXPECT_TRUE(e.erro.isEmpty()) << e.erro.toStdString();
        numeros << e.numeros;
        nsus << e.nsus;
    }
    ASSERT_EQ(numeros.size(), 42);
    EXPECT_EQ(QSet<QString>(numeros.begin(), numeros.end()).size(), numeros.size())
        << numeros.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(nsus.begin(), nsus.end()).size(), nsus.size()) << nsus.join(' ').toStdString();
    for (const QString& n : numeros)
        EXPECT_FALSE(numerosDemo.contains(n) || n.toLongLong() <= 0) << n.toStdString();
    for (const QString& n : nsus)
        EXPECT_FALSE(nsusDemo.contains(n) || n.toLongLong() <= 0) << n.toStdString();
}

// A new DAV refused by a check leaves no row and stays on screen with its line; saved later, the
// blank line the grid opened for the next product is dropped and the number is told.
TEST_F(DavNovoTeste, ARefusedNewDavLeavesNoRowAndASavedOneTellsItsNumber) {
    NV_REQUIRE_DB();
    Abre();
    Novo(QStringLiteral("13"));
    Produto(QStringLiteral("CIMENTO-50"), 2);
    Plano(QStringLiteral("001  1"));
    const QString numero = Numero();
    // the next line, opened and left blank
    dm->qr_Item.Append();
    pedido->IniciaItem();
    dm->qr_Item.CheckBrowseMode();
    ASSERT_EQ(dm->qr_Item.RecordCount(), 2);
    EdicaoCampos::Edita(dm->qr_Pedido);
    EdicaoCampos::Define(dm->qr_Pedido, "DATENT", QVariant());
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("A data de entrega não foi informada")});
    for (const char* tabela : {"TT_ORC", "TT_IOR", "TT_POR"})
        EXPECT_EQ(Armazenado(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODFIL = :C AND TIPPED = :T AND "
                                            "NUMPED = :N")
                                 .arg(QLatin1String(tabela)),
                             numero),
                  QStringLiteral("0"))
            << tabela;
    EXPECT_EQ(
        Armazenado("SELECT COUNT(*) FROM TT_AUT WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N", numero),
        QStringLiteral("0"));
    EXPECT_FALSE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_EQ(Numero(), numero);
    EXPECT_EQ(dm->qr_Item.RecordCount(), 1);

    EdicaoCampos::Edita(dm->qr_Pedido);
    EdicaoCampos::Define(dm->qr_Pedido, "DATENT", QDateTime(relogio.Now().date().addDays(1), QTime(0, 0)));
    dm->qr_Item.Append();
    pedido->IniciaItem();
    dm->qr_Item.CheckBrowseMode();
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(numero)});
    EXPECT_EQ(
        Armazenado("SELECT STRING_AGG(CONCAT(TRIM(CODMAT), 'x', QTDITE), ' ') FROM TT_IOR WHERE CODFIL = :C"
                   " AND TIPPED = :T AND NUMPED = :N",
                   numero),
        QStringLiteral("501x2.0000"));
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")), numero);
}

// A fresh session takes the price table the configuration's regeneration chooses, and that
// table prices the demo's products.
TEST_F(DavNovoTeste, AFreshSessionPricesTheDemoProducts) {
    NV_REQUIRE_DB();
    TDatabase banco{QStringLiteral("Geral")};
    database_->Configure(banco);
    banco.Connect();
    const QString tabela = TdmMenu(&banco).TabelaPrecoMaisRecente(QStringLiteral("001"));
    ASSERT_FALSE(tabela.isEmpty());
    Sessao->CodigoPreco = tabela;
    Abre();
    Novo(QStringLiteral("13"));
    const char* const produtos[] = {"CIMENTO-50", "MASSA-25", "ROLO-23", "ACR-BR-18", "KIT-PINTURA"};
    for (const char* codigo : produtos) {
        SCOPED_TRACE(codigo);
        dialogos.script.Messages.clear();
        Produto(QLatin1String(codigo), 1);
        EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('|').toStdString();
        const TDataSet& i = dm->qr_Item;
        // the table's price (a promotion may lower the unit value below it)
        EXPECT_EQ(
            i.FieldByName(QStringLiteral("PRECOV"))->AsFloat(),
            Db.SelectValue("SELECT PRECOV FROM TT_PRE WHERE FILPRE = '001' AND CODPRE = :P AND FILMAT = :F"
                           " AND CODMAT = :M AND CODCOR = :C AND CODTAM = :T",
                           {{"P", tabela.toInt()},
                            {"F", i.FieldByName(QStringLiteral("FILMAT"))->AsString()},
                            {"M", i.FieldByName(QStringLiteral("CODMAT"))->AsString()},
                            {"C", i.FieldByName(QStringLiteral("CODCOR"))->AsInteger()},
                            {"T", i.FieldByName(QStringLiteral("CODTAM"))->AsInteger()}})
                .toDouble());
        EXPECT_GT(i.FieldByName(QStringLiteral("VLRITE"))->AsFloat(), 0);
    }
}

// The customer at his credit limit: "Sim" to his default plan takes his instalment plan without
// asking a release for it; the save stops at the credit restriction; the supervisor identifies
// himself on the authorisation screen, his password releases it, and TT_AUT keeps the release.
TEST_F(DavNovoTeste, TheCreditLimitCustomersSaveIsReleasedByTheSupervisor) {
    NV_REQUIRE_DB();
    Abre();
    Novo(QStringLiteral("107"), mrYes);
    EXPECT_EQ(pedido->CampoPedido(QStringLiteral("FILCODPLA")), QStringLiteral("001 12"));
    // the line waiting for its product is not priced away by the new plan
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Deseja usar o plano padrão do cliente?")});
    Produto(QStringLiteral("CIMENTO-50"), 3);
    Plano();
    const QString numero = Numero();
    EXPECT_EQ(pedido->CampoPedido(QStringLiteral("CODPGT")), QStringLiteral(" 12"));

    TTelaAutorizacaoMemoria aut;
    QStringList pedidos, seVendedor, aprovacao;
    bool supervisorVisivel = false;
    DialogosGravacao().Autorizacao = [&](const TPreparoAutorizacao& preparo) {
        TAutorizacao regras(*pedido, aut);
        regras.Dono = QStringLiteral("NORVEL");
        TParametrosAutorizacao p;
        p.PodeGravar = preparo.PodeGravar;
        regras.Prepara(p);
        regras.FormShow();
        TDataSet& a = pedido->dmAutorizacao().qrAUT;
        for (a.First(); !a.Eof(); a.Next())
            pedidos << a.FieldByName(QStringLiteral("TIPAUT"))->AsString() + QLatin1Char('|') +
                           a.FieldByName(QStringLiteral("COMPLE"))->AsString();
        // the seller of the document is offered; the supervisor's fields are there
        seVendedor << aut.Texto(QStringLiteral("edVendedor"));
        supervisorVisivel = aut.Visivel(QStringLiteral("edSupervisor"));
        // the supervisor typed where the seller goes is taken as the supervisor
        aut.DefineTexto(QStringLiteral("edVendedor"), QStringLiteral("SUPERVISOR"));
        regras.edVendedorExit();
        seVendedor << aut.Texto(QStringLiteral("edVendedor")) << aut.Texto(QStringLiteral("edSupervisor"));
        aut.DefineTexto(QStringLiteral("edSenha"), QStringLiteral("supervisor"));
        regras.edSenhaExit();
        // his identification approved the document, with the one reason the store has for it
        aprovacao << dm->qr_Pedido.FieldByName(QStringLiteral("APROVA"))->AsString()
                  << dm->qr_Pedido.FieldByName(QStringLiteral("CHVAPR"))->AsString()
                  << aut.itens.value(QStringLiteral("lcDescAprov")).join('|');
        regras.BtnOkClick();
        TRespostaAutorizacao r;
        r.Resultado = regras.Resultado;
        return r;
    };
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    ASSERT_EQ(pedidos.size(), 1) << pedidos.join('\n').toStdString();
    EXPECT_TRUE(pedidos[0].startsWith(QStringLiteral("12|LIMITE DE CRÉDITO EXCEDIDO. Limite: ")))
        << pedidos[0].toStdString();
    EXPECT_TRUE(supervisorVisivel);
    EXPECT_EQ(seVendedor, (QStringList{"VENDEDOR", "VENDEDOR", "SUPERVISOR"}));
    EXPECT_EQ(aprovacao, (QStringList{"A", "1", "APROVADO PELA GERÊNCIA\t1"}));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(numero)});
    EXPECT_EQ(
        Armazenado("SELECT STRING_AGG(CONCAT(TIPAUT, '|', FLGEST, '|', FILUSU, CODUSU), ',') FROM TT_AUT"
                   " WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N",
                   numero),
        QStringLiteral("12|A|001  3"));
    // the document: approved, its seller the seller, its user the supervisor, the customer's plan
    EXPECT_EQ(
        Armazenado("SELECT CONCAT(APROVA, '|', FILVEN, CODVEN, '|', FILUSU, CODUSU, '|', CODPGT) FROM TT_ORC"
                   " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                   numero),
        QStringLiteral("A|001  2|001  3| 12"));
}

// A kit sold on a new DAV: the save creates the detail line of every component, whose totals
// add up to the line's, and the stored document adds up after the detail lines' recalculation.
TEST_F(DavNovoTeste, ANewKitLineIsSavedWithTheDetailLinesOfItsComponents) {
    NV_REQUIRE_DB();
    Abre();
    const QString numero = Salva(QStringLiteral("13"), QStringLiteral("KIT-PINTURA"), 2);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(numero)});
    const QString daLinha =
        QStringLiteral(" FROM TT_IORXDET WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N");
    EXPECT_EQ(Armazenado(QStringLiteral("SELECT STRING_AGG(CONCAT(TRIM(CODMAT), 'x', QTDITE), ' ' ORDER BY "
                                        "CODMAT)") +
                             daLinha,
                         numero),
              QStringLiteral("101x2.0000 201x4.0000"));
    EXPECT_EQ(
        Armazenado(QStringLiteral("SELECT SUM(VLRTOT)") + daLinha, numero),
        Armazenado("SELECT VLRCUS FROM TT_IOR WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N", numero));
    EXPECT_EQ(Armazenado("SELECT COUNT(DISTINCT ITEPED) FROM TT_IORXDET WHERE FILPED = :C AND TIPPED = :T"
                         " AND NUMPED = :N",
                         numero),
              QStringLiteral("1"));
}

// A pack of twelve sandpaper sheets costs twelve sheets: its cost and markup base come from the
// sheet's stock row, whatever the pack's own row holds.
TEST_F(DavNovoTeste, APackedSizeCostsItsUnitsOfTheBaseSize) {
    NV_REQUIRE_DB();
    exec(QStringLiteral(
        "UPDATE TT_SAL SET REPCMP = 1.50, FRECMP = 0.10 WHERE CODFIL = '001' AND FILMAT = '001'"
        " AND CODMAT = '  751' AND CODCOR = 180 AND CODTAM = 11 AND CODMUL = 0"));
    exec(QStringLiteral(
        "INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV,"
        " REPCMP, FRECMP) VALUES ('001', '001', '  751', 180, 12, 0, 10, 0, 99, 0)"
        " ON CONFLICT (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL) DO UPDATE SET REPCMP = 99"));
    Abre();
    Novo(QStringLiteral("13"));
    Produto(QStringLiteral("LIXA-180-PC12"), 1);
    TDataSet& itens = dm->qr_Item;
    ASSERT_EQ(itens.FieldByName(QStringLiteral("REFPRO"))->AsString(), QStringLiteral("LIXA-180-PC12"));
    EXPECT_NEAR(itens.FieldByName(QStringLiteral("CUSPRO"))->AsFloat(), 19.20, 1e-9);
    EXPECT_NEAR(itens.FieldByName(QStringLiteral("CUSMAR"))->AsFloat(), 19.20, 1e-9);
    // a sheet keeps its own
    Produto(QStringLiteral("LIXA-180"), 1);
    EXPECT_NEAR(itens.FieldByName(QStringLiteral("CUSPRO"))->AsFloat(), 1.60, 1e-9);
}
