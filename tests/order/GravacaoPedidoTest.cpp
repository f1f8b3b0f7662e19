// The save of the order screen: the options of the OK menu, the one transaction of the save
// (all or nothing, a retry after a database error, a business refusal), the version lock
// against another workstation, the checks that refuse, the required fields of a new line, the
// NSU of a new document, the print-only path and the printed mark.

#include "GravacaoTeste.h"
#include "business/NVUNorvelException.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGravacaoPedido.h"

#include <atomic>
#include <barrier>
#include <thread>

struct GravacaoPedidoTeste : GravacaoTeste {
    std::vector<TImpressaoPedido> impressos;
    std::vector<int> linhasImpressas; // lines of the print table of each print

    void SetUp() override {
        GravacaoTeste::SetUp();
        Sessao->PossuiDAVOS = true;
        DialogosGravacao().Imprime = [this](const TImpressaoPedido& i) {
            impressos.push_back(i);
            linhasImpressas.push_back(i.Itens ? i.Itens->RecordCount() : -1);
        };
    }
    // A stored document with one instalment worth its total, opened as a user opens it.
    // Antes: statements of the test on the stored document before it is opened.
    TChavePedido Documento(int Itens = 2, const QString& Aprova = QString(), bool Parcela = true,
                           const std::function<void(const TChavePedido&)>& Antes = {}) {
        TDocumentoTeste d;
        // cement, a brush and a paint: none of them sold by lot
        d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}, {"001", "  101", 1, 2}};
        d.Itens = Itens;
        d.APROVA = Aprova;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        if (Antes) Antes(k);
        if (Parcela)
            Db.ExecSQL(
                "INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR)"
                " SELECT CODFIL, TIPPED, NUMPED, '1', TRUNC(AGORA()) + 30, TRUNC(AGORA()) + 30, VLRTOT, 0"
                "   FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
        Abre();
        Digita(k);
        return k;
    }
    // The document's key typed into a screen already open.
    void Digita(const TChavePedido& k) {
        tela.DefineValor(QStringLiteral("EditFilial"), k.CODFIL);
        tela.DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
        tela.DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
        pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    }
    QString Armazenado(const TChavePedido& k, const QString& Coluna,
                       const QString& Tabela = QStringLiteral("TT_ORC"), const QString& Resto = QString()) {
        return Db
            .SelectValue(
                QStringLiteral("SELECT %1 FROM %2 WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N %3")
                    .arg(Coluna, Tabela, Resto),
                {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}})
            .toString();
    }
    void EditaLinha(int Numite, double Quantidade) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite));
        dm->qr_Item.Edit();
        dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(Quantidade);
        // the line total follows the quantity, as the grid's rules keep it
        TField* total = dm->qr_Item.FieldByName(QStringLiteral("VLRCUS"));
        total->ReadOnly = false;
        total->SetAsFloat(dm->qr_Item.FieldByName(QStringLiteral("VLRITE"))->AsFloat() * Quantidade);
        dm->qr_Item.Post();
    }
    void F12() {
        int t = Qt::Key_F12;
        pedido->FormKeyDown(t, Qt::NoModifier);
    }
    // The statements that change rows, as the connection sends them.
    QStringList* Grava(QStringList& Lista) {
        Db.OnTrace = [&Lista](const QString& sql) {
            const QString s = sql.trimmed().toUpper();
            if (s.startsWith("INSERT") || s.startsWith("UPDATE") || s.startsWith("DELETE")) Lista << sql;
        };
        return &Lista;
    }
};

// Which option the OK button and each menu item take, the document type they write and whether
// they save or only print; the authorisation screen sees the header as the save left it.
TEST_F(GravacaoPedidoTeste, OptionsOfTheOkMenu) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento();
    QString tipo, predav;
    DialogosGravacao().Autorizacao = [&](const TPreparoAutorizacao&) {
        tipo = pedido->CampoPedido(QStringLiteral("TIPPED"));
        predav = pedido->CampoPedido(QStringLiteral("PREDAV"));
        TRespostaAutorizacao r;
        r.Resultado = 2; // cancelled: nothing written
        return r;
    };
    const struct {
        const char* item;
        bool davos;
        int opcao;
        const char* tipo; // empty: print only
        const char* predav;
    } casos[] = {
        {"btnOk", true, 1, "O", "D"},
        {"MenuItemSalvaPreVendaImprime", true, 9, "P", "P"},
        {"btnOk", true, 9, "P", "P"}, // the button repeats the last option
        {"MenuItemDAVNaoFiscal", true, 2, "O", "D"},
        {"btnOk", true, 2, "O", "D"}, // the button repeats the last option that fits the document
        {"MenuItemSalvaDAVOS", true, 5, "S", "D"},
        {"MenuItemSalvaDAVOS", false, 5, "O", "D"},
        {"MenuItemSomenteImprimirNaoFiscal", true, 4, "", ""},
        {"MenuItemSalvaImprimeOrdemTingimento", true, 1, "O", "D"}, // no tint line: a plain DAV
    };
    for (const auto& c : casos) {
        Sessao->PossuiDAVOS = c.davos;
        tipo.clear();
        LimpaRastro();
        if (pedido->CampoPedido(QStringLiteral("NUMPED")) != k.NUMPED) {
            tela.DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
            pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
        }
        ASSERT_EQ(pedido->CampoPedido(QStringLiteral("NUMPED")), k.NUMPED) << c.item;
        pedido->btnOkClick(QLatin1String(c.item));
        EXPECT_EQ(pedido->OpcaoSalvar, c.opcao) << c.item;
        EXPECT_EQ(tipo, QLatin1String(c.tipo)) << c.item;
        EXPECT_EQ(predav, QLatin1String(c.predav)) << c.item;
        EXPECT_EQ(Rodou(QStringLiteral("SomenteImpressao")), QLatin1String(c.tipo).isEmpty()) << c.item;
        // the cancelled authorisation keeps the document on screen; printing only leaves it
        EXPECT_EQ(Rodou(QStringLiteral("BtnDesfazClick")), QLatin1String(c.tipo).isEmpty()) << c.item;
        predav.clear();
    }
    EXPECT_EQ(Armazenado(k, "TIPPED"), QStringLiteral("O"));

    // a template item: refused while customised layouts are off; the sending option needs no switch
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAVImprime|&Loja.RTM"));
    EXPECT_TRUE(Mensagens().value(0).startsWith(
        QStringLiteral("Personalização de DAV não fiscal está desativada.\r\n")));
    pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    pedido->btnOkClick(QStringLiteral("MenuItemSalvareEnviarDAV|Env&io.RTM"));
    EXPECT_EQ(pedido->OpcaoSalvar, 16);
    EXPECT_TRUE(pedido->FArquivoDAV.endsWith(QStringLiteral("ORCAMENT\\Envio.RTM")))
        << pedido->FArquivoDAV.toStdString();
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemQualquer"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Opção de menu não encontrada.")});
}

// F12 on a stored document: header, changed line and instalments written in one transaction,
// the version advanced once, the validity from the configuration, the screen undone.
TEST_F(GravacaoPedidoTeste, SavingAStoredDocumentWritesItAndAdvancesTheVersion) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(3);
    const int versao = Armazenado(k, "SIGNAT").toInt();
    EditaLinha(2, 7);
    F12();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)});
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Armazenado(k, "SIGNAT").toInt(), versao + 1);
    EXPECT_EQ(Armazenado(k, "FLGEST"), QStringLiteral("A"));
    EXPECT_EQ(Armazenado(k, "TO_CHAR(DATVAL, 'YYYY-MM-DD')"),
              relogio.Now().date().addDays(10).toString(Qt::ISODate));
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 2").toDouble(), 7);
    EXPECT_EQ(Armazenado(k, "COUNT(*)", "TT_IOR"), QStringLiteral("3"));
    EXPECT_EQ(Armazenado(k, "COUNT(*)", "TT_POR"), QStringLiteral("1"));
    EXPECT_TRUE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")), k.NUMPED); // the number stays for the next look
    EXPECT_TRUE(impressos.empty());                                // "Salva DAV" prints nothing
}

// The print after the commit fails: the seller is told the document is stored and what failed
// after it, never that the save failed; the screen is ready for the next document.
TEST_F(GravacaoPedidoTeste, AFailureAfterTheCommitIsToldAsSuch) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(2);
    const int versao = Armazenado(k, "SIGNAT").toInt();
    EditaLinha(1, 6);
    DialogosGravacao().Imprime = [](const TImpressaoPedido&) {
        throw Exception(QStringLiteral("Impressora não encontrada."));
    };
    pedido->btnOkClick(QStringLiteral("MenuItemDAVNaoFiscal"));
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("DAV %1 gravado.\r\nFalha depois da gravação: Impressora "
                                         "não encontrada.")
                              .arg(k.NUMPED)});
    EXPECT_EQ(dialogos.script.Messages.at(0).title, QStringLiteral("Aviso"));
    EXPECT_EQ(Armazenado(k, "SIGNAT").toInt(), versao + 1);
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 6);
    EXPECT_TRUE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_FALSE(Db.InTransaction());
}

// A refusal after the authorisation screen: its requests are rolled back with everything else,
// the message (when there is one) is shown and the document stays on screen.
TEST_F(GravacaoPedidoTeste, BusinessRefusalRollsBackTheRequestsAndKeepsTheScreen) {
    NV_REQUIRE_DB();
    const struct {
        const char* caso;
        const char* mensagem;
    } casos[] = {{"venda perdida", ""},
                 {"indicador", "O orçamento não pode ser concluído porque o código do indicador não está "
                               "preenchido."}};
    for (const auto& c : casos) {
        const TChavePedido k = Documento();
        const QString versao = Armazenado(k, "SIGNAT");
        const bool vendaPerdida = QLatin1String(c.caso) == QLatin1String("venda perdida");
        dm->qr_Pedido.Edit();
        if (vendaPerdida)
            dm->qr_Pedido.FieldByName(QStringLiteral("APRCLI"))->SetAsString(QStringLiteral("2"));
        else
            dm->qr_Pedido.FieldByName(QStringLiteral("FILGUI"))->SetAsString(QStringLiteral("001"));
        dm->qr_Pedido.Post();
        EditaLinha(1, 9);
        DialogosGravacao().Autorizacao = [&](const TPreparoAutorizacao&) {
            // the screen writes its requests inside the save's transaction
            Db.ExecSQL("INSERT INTO TT_AUT (CODFIL, FILPED, TIPPED, NUMPED, TIPAUT, MODULO, FLGEST)"
                       " VALUES (:C, :C, :T, :N, 1, 'OR', 'P')",
                       {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
            return TRespostaAutorizacao{};
        };
        DialogosGravacao().VendaPerdida = [] { return false; };
        dialogos.script.Messages.clear();
        LimpaRastro();
        pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
        EXPECT_EQ(Mensagens(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList())
            << c.caso;
        EXPECT_EQ(
            Db.SelectValue("SELECT COUNT(*) FROM TT_AUT WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N",
                           {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}})
                .toInt(),
            0)
            << c.caso;
        EXPECT_EQ(Armazenado(k, "SIGNAT"), versao) << c.caso;
        EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 2) << c.caso;
        // the document stays with the seller's edits, to be corrected and saved again
        EXPECT_FALSE(Rodou(QStringLiteral("BtnDesfazClick"))) << c.caso;
        EXPECT_EQ(pedido->CampoPedido(QStringLiteral("NUMPED")), k.NUMPED) << c.caso;
        EXPECT_EQ(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1)
                      ? dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat()
                      : 0,
                  9)
            << c.caso;
        EXPECT_FALSE(Db.InTransaction());
        pedido.reset();
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
    }
}

// A database error in the middle of the save: everything rolled back, the document stays on
// screen with its edits, and the retry sends the same statements and succeeds.
TEST_F(GravacaoPedidoTeste, DatabaseErrorKeepsTheScreenAndTheRetrySendsTheSameStatements) {
    NV_REQUIRE_DB();
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS falha_teste (ativa BOOLEAN)"));
    exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION falha_teste() RETURNS trigger AS $$ BEGIN "
        "IF EXISTS (SELECT 1 FROM falha_teste WHERE ativa) THEN RAISE EXCEPTION 'falha forçada'; "
        "END IF; RETURN COALESCE(NEW, OLD); END $$ LANGUAGE plpgsql"));
    exec(QStringLiteral(
        "CREATE TRIGGER tg_falha_teste BEFORE INSERT OR UPDATE OR DELETE ON TT_IOR FOR EACH ROW "
        "EXECUTE FUNCTION falha_teste()"));
    struct Limpa {
        std::function<void()> f;
        ~Limpa() { f(); }
    } limpa{[this] {
        Db.OnTrace = nullptr;
        exec(QStringLiteral("DROP TRIGGER IF EXISTS tg_falha_teste ON TT_IOR"));
        exec(QStringLiteral("DROP TABLE IF EXISTS falha_teste"));
    }};
    const TChavePedido k = Documento(2);
    const QString versao = Armazenado(k, "SIGNAT");
    EditaLinha(1, 4); // the changed line is written after the header: its statement fails
    exec(QStringLiteral("INSERT INTO falha_teste VALUES (TRUE)"));
    QStringList primeira, segunda;
    Grava(primeira);
    try {
        pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
        ADD_FAILURE() << "the save went through" << Mensagens().join("|").toStdString();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Erro ao persistir item:1.\r\n")))
            << e.Message.toStdString();
    }
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_FALSE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_EQ(pedido->CampoPedido(QStringLiteral("NUMPED")), k.NUMPED);
    EXPECT_EQ(Armazenado(k, "SIGNAT"), versao);
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 2);
    ASSERT_FALSE(primeira.isEmpty());
    EXPECT_TRUE(primeira.last().toUpper().contains("TT_IOR"));

    Db.OnTrace = nullptr;
    exec(QStringLiteral("DELETE FROM falha_teste"));
    Grava(segunda);
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    Db.OnTrace = nullptr;
    EXPECT_EQ(segunda.mid(0, primeira.size()), primeira);
    EXPECT_EQ(Armazenado(k, "SIGNAT").toInt(), versao.toInt() + 1);
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 4);
    EXPECT_EQ(Armazenado(k, "COUNT(*)", "TT_POR"), QStringLiteral("1"));
}

// Another workstation saved the document after this one opened it: the save is refused with
// the message to open it again, and nothing of this workstation's edits is written.
TEST_F(GravacaoPedidoTeste, DocumentSavedElsewhereIsRefusedAndNothingIsWritten) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento();
    TCustomConnection outra{QStringLiteral("Outra")};
    database_->Configure(outra);
    outra.Connect();
    outra.ExecSQL("UPDATE TT_ORC SET OBSORC = 'da outra', SIGNAT = MOD(SIGNAT + 1, 100000)"
                  " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                  {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
    const QString versao = Armazenado(k, "SIGNAT");
    EditaLinha(1, 5);
    bool autorizacao = false;
    DialogosGravacao().Autorizacao = [&](const TPreparoAutorizacao&) {
        autorizacao = true;
        return TRespostaAutorizacao{};
    };
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Mensagens(), QStringList{MensagemDocumentoAlterado()});
    EXPECT_FALSE(autorizacao); // refused before any question
    EXPECT_EQ(Armazenado(k, "SIGNAT"), versao);
    EXPECT_EQ(Armazenado(k, "OBSORC"), QStringLiteral("da outra"));
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 2);
}

// Two workstations write the same document at the same moment, 50 times: one wins, the other is
// refused (by the locked version check or by the versioned update itself) and writes nothing.
TEST_F(GravacaoPedidoTeste, TwoWorkstationsSaveTheSameDocumentAtOnce) {
    NV_REQUIRE_DB();
    TCustomConnection a{QStringLiteral("A")}, b{QStringLiteral("B")};
    for (TCustomConnection* c : {&a, &b}) {
        database_->Configure(*c);
        c->Connect();
    }
    TdmOrder dmA(&a), dmB(&b);
    for (int vez = 0; vez < 50; ++vez) {
        TDocumentoTeste d;
        d.Itens = 2;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        struct TEstacao {
            TdmOrder* dm;
            QString marca;
            bool gravou = false;
            QString erro;
        } estacoes[2] = {{&dmA, QStringLiteral("A"), false, {}}, {&dmB, QStringLiteral("B"), false, {}}};
        for (TEstacao& e : estacoes) {
            e.dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
            e.dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
            e.dm->qr_Pedido.Edit();
            e.dm->qr_Pedido.FieldByName(QStringLiteral("OBSORC"))->SetAsString(e.marca);
            e.dm->qr_Pedido.Post();
            for (e.dm->qr_Item.First(); !e.dm->qr_Item.Eof(); e.dm->qr_Item.Next()) {
                e.dm->qr_Item.Edit();
                e.dm->qr_Item.FieldByName(QStringLiteral("DUMMY"))->SetAsString(e.marca);
                e.dm->qr_Item.Post();
            }
        }
        // every other round the lock check is left out, so that the versioned update decides alone
        const bool confere = vez % 2 == 0;
        std::barrier largada(2);
        auto grava = [&](TEstacao& e) {
            TCustomConnection* c = e.dm->Conexao();
            largada.arrive_and_wait();
            try {
                TTransactionGuard guarda(c);
                const int lida = e.dm->qr_Pedido.FieldByName(QStringLiteral("SIGNAT"))->OldValue().toInt();
                if (confere && e.dm->VersaoArmazenada(k.CODFIL, k.TIPPED, k.NUMPED) != lida)
                    throw TNorvelException(MensagemDocumentoAlterado());
                e.dm->qr_Pedido.ApplyUpdates();
                e.dm->qr_Item.ApplyUpdates();
                guarda.Commit();
                e.gravou = true;
            } catch (const std::exception& x) {
                e.erro = QString::fromUtf8(x.what());
            }
        };
        std::thread t([&] { grava(estacoes[1]); });
        grava(estacoes[0]);
        t.join();
        ASSERT_NE(estacoes[0].gravou, estacoes[1].gravou)
            << vez << ": " << estacoes[0].erro.toStdString() << " / " << estacoes[1].erro.toStdString();
        const TEstacao& vencedora = estacoes[0].gravou ? estacoes[0] : estacoes[1];
        EXPECT_EQ(Armazenado(k, "OBSORC"), vencedora.marca) << vez;
        EXPECT_EQ(Armazenado(k, "MIN(DUMMY) || MAX(DUMMY)", "TT_IOR"), vencedora.marca + vencedora.marca)
            << vez;
        EXPECT_EQ(Armazenado(k, "SIGNAT"), QStringLiteral("3")) << vez;
    }
}

// A workstation that goes away in the middle of its save leaves nothing behind.
TEST_F(GravacaoPedidoTeste, ClientGoneDuringTheSaveLeavesNothing) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    {
        TCustomConnection c{QStringLiteral("Perdida")};
        database_->Configure(c);
        c.Connect();
        TdmOrder dmc(&c);
        dmc.AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dmc.AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        dmc.qr_Pedido.Edit();
        dmc.qr_Pedido.FieldByName(QStringLiteral("OBSORC"))->SetAsString(QStringLiteral("meio"));
        dmc.qr_Pedido.Post();
        dmc.qr_Item.Delete();
        c.StartTransaction();
        dmc.qr_Pedido.ApplyUpdates();
        dmc.qr_Item.ApplyUpdates();
        c.Disconnect(); // the socket closes with the transaction open, as when the program is killed
    }
    EXPECT_TRUE(Armazenado(k, "OBSORC").isEmpty());
    EXPECT_EQ(Armazenado(k, "SIGNAT"), QStringLiteral("2"));
    EXPECT_EQ(Armazenado(k, "COUNT(*)", "TT_IOR"), QStringLiteral("2"));
}

// The checks of the save that refuse a document, each with its message, writing nothing.
TEST_F(GravacaoPedidoTeste, ChecksThatRefuse) {
    NV_REQUIRE_DB();
    const struct {
        const char* caso;
        std::function<void(TfrmOrder&, TdmOrder&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"apenas orçamento com cliente leva",
         [](TfrmOrder&, TdmOrder& dm) {
             for (auto [n, t] : {std::pair{1, "6"}, {2, "0"}}) {
                 dm.qr_Item.Locate(QStringLiteral("NUMITE"), n);
                 dm.qr_Item.Edit();
                 dm.qr_Item.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QLatin1String(t));
                 dm.qr_Item.Post();
             }
         },
         "O tipo de entrega deve ser exclusivamente \"Não entrega (Apenas orçamento)\" ou demais tipos de "
         "entrega!"},
        {"parcelas diferentes do total",
         [](TfrmOrder&, TdmOrder& dm) {
             dm.qr_Pedido.Edit();
             dm.qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->SetAsFloat(1);
             dm.qr_Pedido.Post();
         },
         nullptr},
        {"plano desatualizado", [](TfrmOrder& f, TdmOrder&) { f.FRecalcularPlano = true; },
         "Os dados do Plano de Pagamento e Impostos estavam desatualizados e foram recalculados. Confira se "
         "estão "
         "corretos e grave novamente."},
        {"indicador sem filial",
         [](TfrmOrder&, TdmOrder& dm) {
             dm.qr_Pedido.Edit();
             dm.qr_Pedido.FieldByName(QStringLiteral("CODGUI"))->SetAsString(QStringLiteral("    12"));
             dm.qr_Pedido.Post();
         },
         "O orçamento não pode ser concluído porque a filial do indicador não está preenchida."},
        {"lote obrigatório",
         [](TfrmOrder&, TdmOrder& dm) {
             dm.qr_Item.First();
             dm.qr_Item.Edit();
             dm.qr_Item.FieldByName(QStringLiteral("USALOT"))->SetAsString(QStringLiteral("T"));
             dm.qr_Item.Post();
         },
         "Item: 1. É obrigatório informar o número de lote, para produtos que usam lote."},
    };
    for (const auto& c : casos) {
        const TChavePedido k = Documento();
        const QString versao = Armazenado(k, "SIGNAT");
        c.prepara(*pedido, *dm);
        dialogos.script.Messages.clear();
        pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
        if (c.mensagem)
            EXPECT_EQ(Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.caso;
        else
            EXPECT_TRUE(Mensagens().value(0).startsWith(QStringLiteral("Valor do Parcelamento(R$ ")))
                << c.caso;
        EXPECT_EQ(Armazenado(k, "SIGNAT"), versao) << c.caso;
        pedido.reset();
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
    }
}

// The new lines are checked before anything is written: a line still waiting for its product
// leaves the document, a line that lacks a required field refuses the whole save with what it
// lacks and the document stays on screen; corrected, the document is saved and its number told.
TEST_F(GravacaoPedidoTeste, NewLinesAreCheckedBeforeAnythingIsWritten) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(1);
    const QString versao = Armazenado(k, "SIGNAT");
    EditaLinha(1, 7);
    TDataSet& i = dm->qr_Item;
    for (const auto& [numite, valor] : std::vector<std::pair<int, double>>{{2, 0.004}, {3, 5.0}}) {
        i.Append();
        for (const auto& [campo, v] : std::vector<std::pair<const char*, QVariant>>{
                 {"CODFIL", k.CODFIL}, {"TIPPED", k.TIPPED}, {"NUMPED", k.NUMPED}, {"NUMITE", numite},
                 {"ORDITE", numite},   {"FILMAT", "001"},    {"CODMAT", "  601"},  {"CODCOR", 0},
                 {"CODTAM", 0},        {"QTDITE", 1},        {"QTDENT", 0},        {"FLGEST", "A"},
                 {"PROMOC", "N"},      {"FILRES", "001"},    {"CODMUL", 0},        {"MONTAR", "F"},
                 {"FLGENC", "F"},      {"TIPENT", "0"},      {"VLRITE", valor},    {"VLRENT", valor},
                 {"VLRCUS", valor},    {"VLRPGT", valor},    {"SUBTRI", "1"}})
            EdicaoCampos::Define(i, campo, v);
        i.Post();
    }
    // the trailing line the grid opens for the next product, left blank
    i.Append();
    for (const auto& [campo, v] : std::vector<std::pair<const char*, QVariant>>{
             {"CODFIL", k.CODFIL}, {"TIPPED", k.TIPPED}, {"NUMPED", k.NUMPED}, {"NUMITE", 4}, {"ORDITE", 4}})
        EdicaoCampos::Define(i, campo, v);
    i.Post();
    QStringList escritas;
    Grava(escritas);
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    Db.OnTrace = nullptr;
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Item 2:\r\nValor unitário não pode ser zero.")});
    EXPECT_TRUE(escritas.isEmpty()) << escritas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Armazenado(k, "SIGNAT"), versao);
    EXPECT_EQ(Armazenado(k, "STRING_AGG(CONCAT(NUMITE, 'x', QTDITE), ',' ORDER BY NUMITE)", "TT_IOR"),
              QStringLiteral("1x2.0000"));
    // the document stays as keyed, without the blank line, at the line to correct
    EXPECT_FALSE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_EQ(i.RecordCount(), 3);
    EXPECT_EQ(i.FieldByName(QStringLiteral("NUMITE"))->AsInteger(), 2);

    EdicaoCampos::Edita(i);
    for (const char* c : {"VLRITE", "VLRENT", "VLRCUS", "VLRPGT"})
        EdicaoCampos::Define(i, c, 4.0);
    i.Post();
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Mensagens(), QStringList{MensagemDocumentoGravado(k.TIPPED, k.NUMPED)});
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("DAV %1 gravado.").arg(k.NUMPED));
    EXPECT_EQ(Armazenado(k, "STRING_AGG(CONCAT(NUMITE, 'x', QTDITE), ',' ORDER BY NUMITE)", "TT_IOR"),
              QStringLiteral("1x7.0000,2x1.0000,3x1.0000"));
    EXPECT_EQ(Armazenado(k, "FILUSU || CODUSU", "TT_IOR", "AND NUMITE = 3"),
              QStringLiteral("001  2")); // the header's user
}

// The print-only path: a document never saved, an expired quote, a document awaiting approval
// (its stored requests stay as they were) and an approved one, which is stored and printed.
TEST_F(GravacaoPedidoTeste, PrintOnlyPath) {
    NV_REQUIRE_DB();
    Abre();
    pedido->SomenteImpressao(false);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("Esse orçamento ainda não foi gravado. Impressão não permitida.")});

    const TChavePedido pendente = Documento(1, QStringLiteral("E"));
    Db.ExecSQL("INSERT INTO TT_AUT (CODFIL, FILPED, TIPPED, NUMPED, TIPAUT, COMPLE, MODULO, FLGEST)"
               " VALUES (:C, :C, :T, :N, 7, 'Desconto acima do permitido', 'OR', 'P')",
               {{"C", pendente.CODFIL}, {"T", pendente.TIPPED}, {"N", pendente.NUMPED}});
    const auto requisicoes = [&] {
        return Db
            .SelectValue("SELECT STRING_AGG(CONCAT(SEQUEN, COMPLE, FLGEST), ';' ORDER BY SEQUEN) FROM TT_AUT"
                         " WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N",
                         {{"C", pendente.CODFIL}, {"T", pendente.TIPPED}, {"N", pendente.NUMPED}})
            .toString();
    };
    const QString antes = requisicoes();
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSomenteImprimirNaoFiscal"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral(
                               "Necessário pedido estar \"Aprovado\" para utilizar a opção \"Somente "
                               "Imprimir DAV\".")});
    EXPECT_EQ(requisicoes(), antes);
    EXPECT_TRUE(impressos.empty());
    EXPECT_FALSE(Db.InTransaction());

    Documento(1, QStringLiteral("A"));
    dm->qr_Pedido.Edit();
    EdicaoCampos::Define(dm->qr_Pedido, "DATVAL", QDateTime(relogio.Now().date().addDays(-1), QTime()));
    dm->qr_Pedido.Post();
    for (const char* modulo : {"", "S"}) {
        Sessao->Modulo = QLatin1String(modulo);
        dialogos.script.Messages.clear();
        pedido->SomenteImpressao(false);
        EXPECT_EQ(
            Mensagens(),
            QStringList{QStringLiteral("%1 passou do prazo de validade.\r\nNão é permitido "
                                       "utilizar a opção \"Somente Imprimir DAV\"")
                            .arg(*modulo ? QStringLiteral("Esta O.S.") : QStringLiteral("Este orçamento"))});
    }

    const TChavePedido aprovado = Documento(2, QStringLiteral("A"));
    const int versao = Armazenado(aprovado, "SIGNAT").toInt();
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("MenuItemSomenteImprimirNaoFiscal"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('|').toStdString();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].Relatorio, TImpressaoPedido::TRelatorio::DAV);
    EXPECT_EQ(impressos[0].NUMPED, aprovado.NUMPED);
    EXPECT_EQ(linhasImpressas[0], 2);
    EXPECT_EQ(Armazenado(aprovado, "SIGNAT").toInt(), versao + 1); // stored again before its print
    EXPECT_FALSE(Db.InTransaction());
}

// The pre-sale print: only an approved document, and only when the seller accepts that the
// print locks it; the printed mark is stored and the screen takes the printed state.
TEST_F(GravacaoPedidoTeste, PrintingLocksTheDocumentWhenAccepted) {
    NV_REQUIRE_DB();
    for (const int resposta : {mrNo, mrYes}) {
        const TChavePedido k = Documento(1, QStringLiteral("A"));
        pedido->OpcaoSalvar = 9;
        pedido->OrcamentoImpresso = false;
        impressos.clear();
        dialogos.script.Answers = {resposta};
        pedido->ImprimeOrcamento(false);
        const bool sim = resposta == mrYes;
        EXPECT_EQ(impressos.size(), sim ? 1u : 0u);
        if (sim) {
            EXPECT_EQ(impressos[0].Relatorio, TImpressaoPedido::TRelatorio::PreVenda);
        }
        EXPECT_EQ(Armazenado(k, "ORCIMP"), sim ? QStringLiteral("T") : QStringLiteral("F"));
        EXPECT_EQ(pedido->OrcamentoImpresso, sim);
        EXPECT_EQ(tela.Habilitado(QStringLiteral("btnOk")), !sim);
    }
}

// Another branch's document opened by a user without permission 168: the screen shows it
// read-only and the save itself refuses it, writing nothing; with the permission it is saved.
TEST_F(GravacaoPedidoTeste, AnotherBranchsDocumentIsSavedOnlyWithPermission168) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(2);
    // the session works in another branch than the document's by the time of the save
    Sessao->FilialAtual = QStringLiteral("002");
    Sessao->Permissoes[167] = false; // permission 168
    const QString versao = Armazenado(k, "SIGNAT");
    const QString quantidade = Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1");
    EditaLinha(1, 7);
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("btnOk"));
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("Usuário sem permissão 168 - Acessar DAV de outra filial.")});
    EXPECT_EQ(Armazenado(k, "SIGNAT"), versao);
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1"), quantidade);

    Sessao->Permissoes[167] = true;
    dialogos.script.Messages.clear();
    pedido->btnOkClick(QStringLiteral("btnOk"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)});
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 1").toDouble(), 7);
}

// A confirmed special-order sale: every line's order is processed before any quantity change of
// the orders already placed; a lowered quantity reaches the open link, a raised one of a line tied
// to a purchase order is refused and nothing is written.
TEST_F(GravacaoPedidoTeste, SpecialOrdersAreProcessedBeforeTheirQuantityChanges) {
    NV_REQUIRE_DB();
    auto encomendas = [this](const TChavePedido& k) {
        exec(QStringLiteral("UPDATE TD_ENT SET ENTATI = 'T' WHERE TIPENT = '7'"));
        exec(QStringLiteral(
                 "UPDATE TT_ORC SET TELEVE = 'T', APRCLI = '1' WHERE CODFIL = '%1' AND TIPPED = '%2'"
                 " AND NUMPED = '%3'")
                 .arg(k.CODFIL, k.TIPPED, k.NUMPED));
        exec(
            QStringLiteral("UPDATE TT_IOR SET TIPENT = '7', FLGENC = CASE NUMITE WHEN 1 THEN 'T' ELSE 'F' END"
                           " WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
                .arg(k.CODFIL, k.TIPPED, k.NUMPED));
        // line 1's order was placed for its 2 units
        exec(QStringLiteral("INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, QTDVIN, FLGEST)"
                            " VALUES ('%1', '%2', '%3', 1, 1, 2, 'A')")
                 .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    };
    const TChavePedido k = Documento(2, QStringLiteral("A"), true, encomendas);
    QStringList chamadas;
    Db.OnTrace = [&chamadas](const QString& sql) {
        const QString s = sql.toUpper();
        for (const char* f : {"PROCESSA_ENCOMENDA", "ALTERA_ENCOMENDA_PEDIDO"})
            if (s.contains(QLatin1String(f))) chamadas << QLatin1String(f);
    };
    EditaLinha(1, 1);
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    Db.OnTrace = nullptr;
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)});
    EXPECT_EQ(chamadas, QStringList({"PROCESSA_ENCOMENDA", "PROCESSA_ENCOMENDA", "ALTERA_ENCOMENDA_PEDIDO"}));
    auto vinculos = [this](const TChavePedido& c) {
        return Db
            .SelectValue("SELECT STRING_AGG(CONCAT(NUMITE, ':', QTDVIN), ' ' ORDER BY NUMITE) FROM TT_IVEXIPE"
                         " WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N AND FLGEST = 'A'",
                         {{"C", c.CODFIL}, {"T", c.TIPPED}, {"N", c.NUMPED}})
            .toString();
    };
    EXPECT_EQ(vinculos(k), QStringLiteral("1:1.0000 2:3.0000"));

    // tied to a purchase order, the quantity cannot grow
    const TChavePedido v = Documento(2, QStringLiteral("A"), true, [&](const TChavePedido& c) {
        encomendas(c);
        exec(QStringLiteral(
                 "UPDATE TT_IVEXIPE SET FILIPE = '001', NUMIPE = '1', ITEIPE = 1 WHERE FILPED = '%1'"
                 " AND TIPPED = '%2' AND NUMPED = '%3'")
                 .arg(c.CODFIL, c.TIPPED, c.NUMPED));
    });
    const QString versao = Armazenado(v, "SIGNAT");
    dialogos.script.Messages.clear();
    EditaLinha(1, 4);
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral(
                               "O item 1 não pode ter a quantidade aumentada porque está vinculado a um "
                               "pedido.")});
    EXPECT_EQ(Armazenado(v, "SIGNAT"), versao);
    EXPECT_EQ(vinculos(v), QStringLiteral("1:2.0000"));
}

// The customer's answer on the lost sales: refused ("2"), every line of the document is recorded
// again, a cancelled line left at quantity 0 included; approved ("1"), the recorded ones are
// marked "R".
TEST_F(GravacaoPedidoTeste, LostSalesFollowTheCustomersAnswer) {
    NV_REQUIRE_DB();
    DialogosGravacao().VendaPerdida = [] { return true; };
    // a lost sale recorded by an earlier save, of a line since removed
    auto registrada = [this](const TChavePedido& c) {
        exec(QStringLiteral(
                 "INSERT INTO TT_VPE (CODFIL, SEQUEN, FILPED, TIPPED, NUMPED, FILMAT, CODMAT, CODCOR,"
                 " CODTAM, QTDPER) VALUES ('%1', NEXTVAL('sqvpe'), '%1', '%2', '%3', '001', '  101', 1,"
                 " 2, 5)")
                 .arg(c.CODFIL, c.TIPPED, c.NUMPED));
    };
    auto perdas = [&](const TChavePedido& c) {
        return Db
            .SelectValue(QStringLiteral("SELECT STRING_AGG(CONCAT(TRIM(CODMAT), 'x', QTDPER, ':', "
                                        "COALESCE(STATUS, '-')), ' ' ORDER BY CODMAT) FROM TT_VPE"
                                        " WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N"),
                         {{"C", c.CODFIL}, {"T", c.TIPPED}, {"N", c.NUMPED}})
            .toString();
    };
    auto salva = [&](const TChavePedido& c, const char* Resposta) {
        dm->qr_Pedido.Edit();
        dm->qr_Pedido.FieldByName(QStringLiteral("APRCLI"))->SetAsString(QLatin1String(Resposta));
        dm->qr_Pedido.Post();
        EditaLinha(1, 3);
        dialogos.script.Messages.clear();
        pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(c.NUMPED)}) << Resposta;
    };
    const TChavePedido recusado = Documento(2, QString(), true, [&](const TChavePedido& c) {
        exec(
            QStringLiteral("UPDATE TT_ORC SET VLRTOT = VLRTOT - (SELECT VLRCUS FROM TT_IOR I WHERE I.CODFIL ="
                           " TT_ORC.CODFIL AND I.TIPPED = TT_ORC.TIPPED AND I.NUMPED = TT_ORC.NUMPED AND"
                           " I.NUMITE = 2) WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
                .arg(c.CODFIL, c.TIPPED, c.NUMPED));
        exec(QStringLiteral("UPDATE TT_IOR SET FLGEST = 'C', QTDITE = 0, VLRCUS = 0 WHERE CODFIL = '%1'"
                            " AND TIPPED = '%2' AND NUMPED = '%3' AND NUMITE = 2")
                 .arg(c.CODFIL, c.TIPPED, c.NUMPED));
        registrada(c);
    });
    salva(recusado, "2");
    EXPECT_EQ(perdas(recusado), QStringLiteral("501x3.0000:- 601x0.0000:-"));

    const TChavePedido aprovado = Documento(1, QString(), true, registrada);
    salva(aprovado, "1");
    EXPECT_EQ(perdas(aprovado), QStringLiteral("101x5.0000:R"));
}

// A withdrawal chosen on the authorisation screen: the lines are cancelled and the document is
// stored with the withdrawal mark "Y" and its next version.
TEST_F(GravacaoPedidoTeste, AWithdrawalIsStoredWithItsMark) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(2);
    const int versao = Armazenado(k, "SIGNAT").toInt();
    DialogosGravacao().Autorizacao = [](const TPreparoAutorizacao&) {
        TRespostaAutorizacao r;
        r.Resultado = 3;
        return r;
    };
    DialogosGravacao().VendaPerdida = [] { return true; };
    EditaLinha(1, 3);
    pedido->btnOkClick(QStringLiteral("MenuItemSalvaDAV"));
    EXPECT_EQ(Armazenado(k, "FLGEST"), QStringLiteral("Y"));
    EXPECT_EQ(Armazenado(k, "STRING_AGG(FLGEST, '' ORDER BY NUMITE)", "TT_IOR"), QStringLiteral("CC"));
    EXPECT_GT(Armazenado(k, "SIGNAT").toInt(), versao);
}

// The persistence step rewrites a line only when its amounts (to four decimals), order or state
// differ from those it last wrote: after a first pass, a price changed in the fifth decimal place
// waits for the rewrite of all lines, a changed quantity is written at once.
TEST_F(GravacaoPedidoTeste, ThePersistenceStepRewritesOnlyTheLinesThatChanged) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(3);
    TDataSet& it = dm->qr_Item;
    QStringList escritas;
    const auto passo = [&] {
        escritas.clear();
        Grava(escritas);
        Db.StartTransaction();
        pedido->GravaDavPreVenda(QStringLiteral("TfrmOrder.GravaOrcamento"));
        Db.Commit();
        Db.OnTrace = nullptr;
        return std::count_if(escritas.begin(), escritas.end(), [](const QString& s) {
            return s.simplified().toUpper().startsWith(QLatin1String("UPDATE TT_IOR "));
        });
    };
    passo();
    ASSERT_TRUE(it.Locate(QStringLiteral("NUMITE"), 1));
    {
        TCampoAlteradoDesligado semRegras(*pedido);
        it.Edit();
        EdicaoCampos::Define(it, "VLRITE", it.FieldByName(QStringLiteral("VLRITE"))->AsFloat() + 0.00001);
        it.Post();
    }
    EditaLinha(2, 7);
    EXPECT_EQ(passo(), 1) << escritas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Armazenado(k, "QTDITE", "TT_IOR", "AND NUMITE = 2").toDouble(), 7);
    ASSERT_TRUE(it.Locate(QStringLiteral("NUMITE"), 1));
    EXPECT_EQ(it.UpdateStatus(), TUpdateStatus::usModified) << "left for the rewrite of all lines";
    ASSERT_TRUE(it.Locate(QStringLiteral("NUMITE"), 2));
    EXPECT_EQ(it.UpdateStatus(), TUpdateStatus::usUnmodified);
}

// The delivery period chosen for a line is stored as the letter of its list (TT_DOM IOR/PERENT),
// and a period cleared is stored as none.
TEST_F(GravacaoPedidoTeste, TheDeliveryPeriodOfALineIsStoredAsItsLetter) {
    NV_REQUIRE_DB();
    const TChavePedido k = Documento(2);
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("PERENT"))->SetAsString(QStringLiteral("M"));
    dm->qr_Item.Post();
    F12();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)});
    EXPECT_EQ(Armazenado(k, "PERENT", "TT_IOR", "AND NUMITE = 1"), QStringLiteral("M"));
    // the document opened again and the period cleared: the line is written with none
    Digita(k);
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    ASSERT_EQ(dm->qr_Item.FieldByName(QStringLiteral("PERENT"))->AsString(), QStringLiteral("M"));
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("PERENT"))->SetValue(QVariant());
    dm->qr_Item.Post();
    dialogos.script.Messages.clear();
    F12();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)});
    EXPECT_EQ(Armazenado(k, "COALESCE(PERENT, '-')", "TT_IOR", "AND NUMITE = 1"), QStringLiteral("-"));
}
