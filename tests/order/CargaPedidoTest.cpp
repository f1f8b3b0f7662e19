// Putting documents on the screen: new documents and their defaults, stored documents with
// their refusals, read-only and price-table rules and validity, comandas, the undo, the copy
// and the search, over the demo documents.

#include "TelaPedidoTeste.h"

#include "order/NVUVerificaRestricao.h"
#include "order/NVUBuscasPedido.h"

namespace {

// The demo's documents of branch 001 (db/demo/210_orders.sql).
const QString Faturado = QStringLiteral("00000003");
const QString Desistencia = QStringLiteral("00000004");
const QString Atacado = QStringLiteral("00000007");       // wholesale table (2)
const QString OutroVendedor = QStringLiteral("00000008"); // seller   4
const QString Vencido = QStringLiteral("00000009");

} // namespace

struct CargaPedidoTeste : TelaPedidoTeste {
    // the day the tests run, at a fixed hour
    TManualClock relogio{QDateTime(QDate::currentDate(), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        relogioAnterior = SetClock(&relogio);
        Sessao->FilialPlanoConsumidor = QStringLiteral("001");
        Sessao->CodigoPlanoConsumidor = QStringLiteral("  1");
        Sessao->FilialClienteConsumidor = QStringLiteral("001");
        Sessao->CodigoClienteConsumidor = QStringLiteral("     1");
    }
    void TearDown() override {
        BuscasPedido() = TBuscasPedido{};
        TelaPedidoTeste::TearDown();
        SetClock(relogioAnterior);
    }
    // The screen created and shown, idle.
    void Abre() {
        Cria();
        pedido->CarregaComboTipped();
        pedido->FormShow();
    }
    QString Cabecalho(const char* Campo) const {
        return dm->qr_Pedido.Active() && !dm->qr_Pedido.IsEmpty()
                   ? dm->qr_Pedido.FieldByName(QLatin1String(Campo))->AsString()
                   : QString();
    }
    // Types the number and leaves the field, as a user opening a stored document.
    void Digita(const QString& Numero, const QString& Tipo = QStringLiteral("O"),
                const QString& Filial = QStringLiteral("001")) {
        tela.DefineValor(QStringLiteral("EditFilial"), Filial);
        tela.DefineValor(QStringLiteral("cbTipOrc"), Tipo);
        tela.DefineTexto(QStringLiteral("EditCodigo"), Numero);
        pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    }
    void Tecla(int Tecla) {
        int t = Tecla;
        pedido->FormKeyDown(t, Qt::NoModifier);
    }
    qint64 Contadores() {
        return valor(QStringLiteral(
                         "SELECT COALESCE(SUM(ULTCOD), 0) FROM TT_COD WHERE CODTAB IN ('ORC', 'PRE', 'DOS')"))
            .toLongLong();
    }
};

TEST_F(CargaPedidoTeste, NewDocumentNeedsAType) {
    NV_REQUIRE_DB();
    Abre();
    tela.DefineValor(QStringLiteral("cbTipOrc"), QString());
    Tecla(Qt::Key_F10);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("O campo: Tipo, não foi informado.")});
    EXPECT_EQ(dialogos.script.Messages.at(0).title, QStringLiteral("Aviso"));
    EXPECT_EQ(tela.Foco, QStringLiteral("cbTipOrc"));
    EXPECT_NE(dm->qr_Pedido.State(), TDataSetState::dsInsert);
}

// F10 starts a DAV: version 2, delivery tomorrow with "24h" ticked or the day after without,
// the consumer plan and customer, no number until the first line; undone, it used no number.
TEST_F(CargaPedidoTeste, NewDocumentDefaultsAndNoNumberUntilItsFirstLine) {
    NV_REQUIRE_DB();
    Abre();
    const qint64 antes = Contadores();
    const struct {
        bool h24;
        int dias;
    } casos[] = {{true, 1}, {false, 2}};
    for (const auto& c : casos) {
        tela.MarcaPreferencia(QStringLiteral("mi24h"), c.h24);
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        Tecla(Qt::Key_F10);
        ASSERT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert);
        EXPECT_TRUE(pedido->FRecalculaPedido) << "a new document takes its figures from the plan";
        EXPECT_EQ(Cabecalho("SIGNAT"), QStringLiteral("2"));
        EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("DATENT"))->AsDateTime().date(),
                  relogio.Now().date().addDays(c.dias));
        EXPECT_EQ(Cabecalho("TIPPED"), QStringLiteral("O"));
        EXPECT_EQ(Cabecalho("CODFIL"), QStringLiteral("001"));
        EXPECT_TRUE(Cabecalho("NUMPED").isEmpty());
        EXPECT_EQ(Cabecalho("FILPGT") + Cabecalho("CODPGT"), QStringLiteral("001  1"));
        EXPECT_EQ(Cabecalho("CODCLI"), QStringLiteral("     1"));
        EXPECT_EQ(Cabecalho("FLGEST"), QStringLiteral("A"));
        EXPECT_EQ(Cabecalho("INSERINDO"), QStringLiteral("T"));
        EXPECT_EQ(Cabecalho("ONEXPANDIDO"), QStringLiteral("]E["));
        EXPECT_TRUE(pedido->NumeroPedidoPendente);
        EXPECT_TRUE(pedido->FNovoPedido);
        EXPECT_TRUE(tela.Texto(QStringLiteral("EditCodigo")).isEmpty());
        EXPECT_FALSE(tela.Habilitado(QStringLiteral("BtnNovo")));
        EXPECT_TRUE(tela.Habilitado(QStringLiteral("BtnDesfaz")));
        EXPECT_TRUE(Rodou(QStringLiteral("****** Novo Pedido ******")));
        dialogos.script.Answers = {mrYes};
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Mensagens().last(), QStringLiteral("Desfaz este pedido?"));
        EXPECT_NE(dm->qr_Pedido.State(), TDataSetState::dsInsert);
        EXPECT_TRUE(tela.Habilitado(QStringLiteral("BtnNovo")));
    }
    EXPECT_EQ(Contadores(), antes);
}

TEST_F(CargaPedidoTeste, ZeroTypedAsNumberStartsANewDocument) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral(" 0 "));
    EXPECT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(Rodou(QStringLiteral("BtnNovoClick")));
    EXPECT_FALSE(Rastro().join(QLatin1Char('\n')).contains(QStringLiteral("Lendo Pedido")));
    EXPECT_TRUE(Mensagens().isEmpty());
}

// A comanda with an open pre-sale opens it; one without starts a new pre-sale of that comanda.
TEST_F(CargaPedidoTeste, ComandaOpensItsPreSaleOrStartsOne) {
    NV_REQUIRE_DB();
    Abre();
    tela.MarcaPreferencia(QStringLiteral("miComanda"), true);
    pedido->UsaComanda = true;
    tela.Mostra(QStringLiteral("edNumBlo"), true);
    tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    tela.DefineTexto(QStringLiteral("edNumBlo"), QStringLiteral("12"));
    pedido->EditCodigoExit(QStringLiteral("edNumBlo"));
    EXPECT_EQ(tela.Valor(QStringLiteral("cbTipOrc")), QStringLiteral("P"));
    EXPECT_EQ(Cabecalho("TIPPED") + Cabecalho("NUMPED"), QStringLiteral("P00000001"));
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")), QStringLiteral("00000001")); // fits the box: 8 digits
    EXPECT_EQ(Cabecalho("NUMBLO"), QStringLiteral("00000012"));

    pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    tela.DefineTexto(QStringLiteral("edNumBlo"), QStringLiteral("77"));
    pedido->EditCodigoExit(QStringLiteral("edNumBlo"));
    ASSERT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Cabecalho("TIPPED"), QStringLiteral("P"));
    EXPECT_EQ(Cabecalho("NUMBLO"), QStringLiteral("00000077"));
    EXPECT_EQ(tela.Texto(QStringLiteral("edNumBlo")), QStringLiteral("77")); // the comanda stays
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
}

// The consumer plan expired and the user does not go on: the new document is undone without a
// question and nothing is left on the screen.
TEST_F(CargaPedidoTeste, NewDocumentWhosePlanIsRefusedIsUndone) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral(
        "UPDATE TT_PLA SET DATMAX = DATE '2020-01-01' WHERE FILPGT = '001' AND CODPGT = '  1'"));
    Abre();
    tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    dialogos.script.Answers = {mrNo};
    Tecla(Qt::Key_F10);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Este plano expirou, Continuar?")});
    EXPECT_NE(dm->qr_Pedido.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(dm->qr_Pedido.IsEmpty());
    EXPECT_FALSE(pedido->NumeroPedidoPendente);
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("BtnNovo")));
    EXPECT_TRUE(Rodou(QStringLiteral("BtnDesfazClick")));
    EXPECT_TRUE(Db.InTransaction()); // the undo leaves the test's transaction alone
}

// The undo run by the save keeps the number on screen; the button clears it.
TEST_F(CargaPedidoTeste, UndoAfterOkKeepsTheNumber) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("5"));
    ASSERT_EQ(Cabecalho("NUMPED"), QStringLiteral("00000005"));
    pedido->BtnDesfazClick(QStringLiteral("btnOk"));
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")), QStringLiteral("5"));
    EXPECT_TRUE(dm->qr_Pedido.IsEmpty());
    Digita(QStringLiteral("5"));
    dialogos.script.Answers = {mrYes};
    pedido->BtnDesfazClick(QStringLiteral("BtnDesfaz"));
    EXPECT_TRUE(tela.Texto(QStringLiteral("EditCodigo")).isEmpty());
    // answered No, the document stays
    Digita(QStringLiteral("5"));
    dialogos.script.Answers = {mrNo};
    pedido->BtnDesfazClick(QStringLiteral("BtnDesfaz"));
    EXPECT_EQ(Cabecalho("NUMPED"), QStringLiteral("00000005"));
}

// Stored documents the user may not open, or may only look at.
TEST_F(CargaPedidoTeste, RefusedAndReadOnlyDocuments) {
    NV_REQUIRE_DB();
    Abre();
    const QString semPermissao = QStringLiteral("Usuário sem permissão para abrir orçamento de outro "
                                                "vendedor\r\nPermissão: 262 - Abrir orçamentos de outros "
                                                "vendedores");
    const struct {
        const char* filial;
        const char* numero;
        std::vector<int> semPermissoes;
        const char* mensagem; // the refusal, empty when opened
        bool somenteLeitura;
    } casos[] = {
        {"001", "99999998", {}, "Código não existe.", false},
        {"001", "00000008", {262}, "", false}, // refused: the message below
        {"001", "00000008", {}, "", false},
        {"002", "00000001", {168}, "", true},
        {"002", "00000001", {}, "", false},
        {"001", "00000004", {}, "", true}, // withdrawn
    };
    for (const auto& c : casos) {
        Sessao->Permissoes.fill(true);
        for (int n : c.semPermissoes)
            Sessao->Permissoes[size_t(n - 1)] = false;
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {mrNo, mrNo, mrNo};
        Digita(QLatin1String(c.numero), QStringLiteral("O"), QLatin1String(c.filial));
        const bool recusa262 = QLatin1String(c.numero) == OutroVendedor && !c.semPermissoes.empty();
        const QString recusa = recusa262 ? semPermissao : QString::fromUtf8(c.mensagem);
        const std::string caso = std::string(c.filial) + "/" + c.numero;
        if (!recusa.isEmpty()) {
            EXPECT_TRUE(Mensagens().contains(recusa))
                << caso << Mensagens().join(QLatin1Char('|')).toStdString();
            // nothing of the document stays on the screen
            EXPECT_TRUE(dm->qr_Pedido.IsEmpty()) << caso;
            EXPECT_TRUE(!dm->qr_Item.Active() || dm->qr_Item.IsEmpty()) << caso;
            EXPECT_TRUE(tela.Texto(QStringLiteral("EditCodigo")).isEmpty()) << caso;
            EXPECT_TRUE(tela.Habilitado(QStringLiteral("BtnNovo"))) << caso;
            EXPECT_FALSE(tela.Habilitado(QStringLiteral("btnOk"))) << caso;
            EXPECT_EQ(tela.Foco, QStringLiteral("EditCodigo")) << caso;
        } else {
            EXPECT_EQ(Cabecalho("NUMPED"), QLatin1String(c.numero)) << caso;
            EXPECT_FALSE(dm->qr_Item.IsEmpty()) << caso;
            // a locked document keeps OK for the print options of its menu
            const bool bloqueado = QLatin1String(c.numero) == Desistencia;
            EXPECT_EQ(tela.Habilitado(QStringLiteral("btnOk")), !c.somenteLeitura || bloqueado) << caso;
            EXPECT_FALSE(tela.Habilitado(QStringLiteral("BtnNovo"))) << caso;
            if (QLatin1String(c.numero) == Desistencia) {
                EXPECT_FALSE(pedido->FPedidoEditavel);
                EXPECT_TRUE(Rodou(QStringLiteral("BloqueiaOrcamento")));
            }
            pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
        }
        LimpaRastro();
    }
}

// The session's price table against the document's: a document of the wholesale table (2)
// of a customer without categories asks; the demo's document 7, of a customer with a category,
// and a document of the session's own table do not.
TEST_F(CargaPedidoTeste, PriceTableOfTheDocumentAgainstTheSessions) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre();
    TDocumentoTeste d;
    d.CODCLI = QStringLiteral("    13");
    d.CODPRE = 2;
    const QString atacado = CriaDocumentoTeste(Db, d).NUMPED;
    const QString pergunta = QStringLiteral("A tabela de preço não é a mesma do pedido.\r\nDeseja recalcular "
                                            "o pedido?\r\nCaso não recalcule será "
                                            "necessário autorização no final.");
    const struct {
        int resposta;
        const char* codigoSessao; // the session's table afterwards
        bool recalcula;
        bool aberto; // the document is on the screen for editing
    } casos[] = {{mrYes, "1", true, true}, {mrNo, "2", false, true}, {mrCancel, "1", false, false}};
    for (const auto& c : casos) {
        Sessao->FilialPreco = QStringLiteral("001");
        Sessao->CodigoPreco = QStringLiteral("1");
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {c.resposta, mrNo, mrNo};
        LimpaRastro();
        Digita(atacado);
        ASSERT_FALSE(Mensagens().isEmpty()) << c.resposta;
        EXPECT_EQ(Mensagens().first(), pergunta);
        EXPECT_EQ(Sessao->CodigoPreco.trimmed(), QLatin1String(c.codigoSessao)) << c.resposta;
        EXPECT_EQ(Rodou(QStringLiteral("AtualizaTodosPrecos")), c.recalcula) << c.resposta;
        EXPECT_EQ(Cabecalho("NUMPED"), atacado);
        EXPECT_EQ(tela.Habilitado(QStringLiteral("BtnDesfaz")), c.aberto) << c.resposta;
        if (c.resposta == mrCancel) {
            EXPECT_EQ(tela.Foco, QStringLiteral("EditCodigo"));
        }
        pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    }
    const struct {
        QString numero;
        const char* codigoSessao;
    } semPergunta[] = {{Atacado, "1"}, {atacado, "2"}};
    for (const auto& c : semPergunta) {
        Sessao->CodigoPreco = QLatin1String(c.codigoSessao);
        dialogos.script.Messages.clear();
        Digita(c.numero);
        EXPECT_EQ(Cabecalho("NUMPED"), c.numero);
        EXPECT_FALSE(Mensagens().contains(pergunta)) << c.numero.toStdString();
        pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    }
}

// Expired documents: the question, and an invoiced one is not asked about.
TEST_F(CargaPedidoTeste, ExpiredDocumentAsksToRecalculate) {
    NV_REQUIRE_DB();
    Abre();
    const QString pergunta = QStringLiteral("Este orçamento passou do prazo de validade.\r\nDeseja editar "
                                            "este orçamento, recalculando os valores?");
    const struct {
        const char* numero;
        const char* modulo;
        int resposta;
        bool perguntou;
        bool recusada;
    } casos[] = {{"00000009", "", mrNo, true, true},
                 {"00000009", "", mrYes, true, false},
                 {"00000009", "S", mrNo, true, true},
                 {"00000003", "", mrNo, false, false},
                 {"00000005", "", mrNo, false, false}};
    for (const auto& c : casos) {
        Sessao->Modulo = QLatin1String(c.modulo);
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {c.resposta};
        Digita(QLatin1String(c.numero));
        const QString esperada = QLatin1String(c.modulo) == QLatin1String("S")
                                     ? QStringLiteral("Esta O.S. passou do prazo de validade.\r\nDeseja "
                                                      "editar esta O.S., recalculando os valores?")
                                     : pergunta;
        EXPECT_EQ(Mensagens().contains(esperada), c.perguntou)
            << c.numero << Mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pedido->FValidadeRecusada, c.recusada) << c.numero;
        // the plan figures are recomputed only when the user accepted recalculating
        EXPECT_EQ(pedido->FRecalculaPedido, c.resposta == mrYes && c.perguntou) << c.numero;
        if (c.resposta == mrYes && c.perguntou) {
            EXPECT_EQ(Cabecalho("EXPIROU"), QStringLiteral("T"));
        }
        pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    }
}

TEST_F(CargaPedidoTeste, IdleScreenFollowsThePermissions) {
    NV_REQUIRE_DB();
    Abre();
    const struct {
        int permissao;
        const char* controle;
    } casos[] = {{168, "EditFilial"}, {214, "btnBusca"}};
    for (const auto& c : casos) {
        Sessao->Permissoes.fill(true);
        pedido->HabilitaDados(false, false);
        EXPECT_TRUE(tela.Habilitado(QLatin1String(c.controle))) << c.controle;
        Sessao->Permissoes[size_t(c.permissao - 1)] = false;
        pedido->HabilitaDados(false, false);
        EXPECT_FALSE(tela.Habilitado(QLatin1String(c.controle))) << c.controle;
    }
    Sessao->Permissoes.fill(true);
    pedido->HabilitaDados(true, true);
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("FichaItens")));
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("gd_Item")));
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("BtnDesfaz")));
    Sessao->Permissoes[179] = false;
    pedido->HabilitaDados(true, false);
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("FichaItens")));
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("cb_TabPre")));
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("EditCodigo")));
}

// The search loads the chosen document; the number shows "00" before it.
TEST_F(CargaPedidoTeste, SearchLoadsTheChosenDocument) {
    NV_REQUIRE_DB();
    Abre();
    Sessao->OperacoesDisp = QStringLiteral("OSP");
    QString operacoes;
    BuscasPedido().LocalizaDAV = [&](const QString& Operacoes, QString& CODFIL, QString& TIPPED,
                                     QString& NUMPED) {
        operacoes = Operacoes;
        CODFIL = QStringLiteral("001");
        TIPPED = QStringLiteral("S");
        NUMPED = QStringLiteral("00000001");
        return true;
    };
    Tecla(Qt::Key_F4);
    EXPECT_EQ(operacoes, QStringLiteral("OSP"));
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")),
              QStringLiteral("00000001")); // fits the box's 8 digits
    EXPECT_EQ(tela.Valor(QStringLiteral("cbTipOrc")), QStringLiteral("S"));
    EXPECT_EQ(Cabecalho("TIPPED") + Cabecalho("NUMPED"), QStringLiteral("S00000001"));
    // cancelled, nothing changes
    pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    BuscasPedido().LocalizaDAV = [](const QString&, QString&, QString&, QString&) { return false; };
    pedido->btnBuscaClick(QStringLiteral("btnBusca"));
    EXPECT_TRUE(dm->qr_Pedido.IsEmpty());
}

// The copy: a source whose lines are all cancelled is refused; a withdrawn source is refused;
// into a loaded document it adds lines and leaves the header as it was.
TEST_F(CargaPedidoTeste, CopyRefusalsAndCopyIntoALoadedDocument) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre();
    TDocumentoTeste cancelado;
    cancelado.Itens = 2;
    cancelado.FLGEST_ITENS = QStringLiteral("C");
    const TChavePedido kc = CriaDocumentoTeste(Db, cancelado);
    Digita(QStringLiteral("5"));
    ASSERT_EQ(Cabecalho("NUMPED"), QStringLiteral("00000005"));
    pedido->CabecalhoPreenchido = true;
    EXPECT_FALSE(pedido->CopiePedido(kc.CODFIL, kc.TIPPED, kc.NUMPED));
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("O DAV possui apenas itens cancelados, não poderá ser copiado."));

    TDocumentoTeste desistido;
    desistido.FLGEST = QStringLiteral("C");
    desistido.FLGEST_ITENS = QStringLiteral("A");
    const TChavePedido kd = CriaDocumentoTeste(Db, desistido);
    pedido->CabecalhoPreenchido = false;
    EXPECT_FALSE(pedido->CopiePedido(kd.CODFIL, kd.TIPPED, kd.NUMPED));
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Não é possível copiar uma DAV/Pré-Venda que teve desistência."));

    // into the loaded document: lines only
    pedido->CabecalhoPreenchido = true;
    const int linhas = dm->qr_Item.RecordCount();
    const QString cliente = Cabecalho("FILCLI") + Cabecalho("CODCLI");
    const QString entrega = Cabecalho("FILENT") + Cabecalho("NUMENT");
    TDocumentoTeste fonte;
    fonte.Itens = 2;
    fonte.CODCLI = QStringLiteral("    20");
    const TChavePedido kf = CriaDocumentoTeste(Db, fonte);
    EXPECT_TRUE(pedido->CopiePedido(kf.CODFIL, kf.TIPPED, kf.NUMPED));
    // the plan applied after the copy re-prices the lines: the brush, without a price in the
    // retail table, leaves the document
    EXPECT_EQ(dm->qr_Item.RecordCount(), linhas + 2 - 1);
    EXPECT_FALSE(dm->qr_Item.Locate(QStringLiteral("REFPRO"), QStringLiteral("PINCEL-2")));
    EXPECT_EQ(Cabecalho("FILCLI") + Cabecalho("CODCLI"), cliente);
    EXPECT_EQ(Cabecalho("FILENT") + Cabecalho("NUMENT"), entrega);
    EXPECT_NE(Cabecalho("COPIADO"), QStringLiteral("T"));
    dm->qr_Item.Last();
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("ITEM_INSERIR"))->AsString(), QStringLiteral("T"));
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("NOVO_ITEM"))->AsString(), QStringLiteral("T"));
    EXPECT_TRUE(Rodou(QStringLiteral("ed_CodigoExit")));
}

// Into a new document the first copy fills the header and draws the number before the first
// copied line; a freight below a hundredth of a cent does not count.
TEST_F(CargaPedidoTeste, CopyIntoANewDocumentTakesTheHeader) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre();
    const struct {
        const char* frete;
        const char* emides;
    } casos[] = {{"0.00004", "F"}, {"0.01", "T"}};
    for (const auto& c : casos) {
        TDocumentoTeste fonte;
        fonte.Itens = 2;
        fonte.CODCLI = QStringLiteral("    20");
        const TChavePedido k = CriaDocumentoTeste(Db, fonte);
        exec(QStringLiteral(
                 "UPDATE TT_ORC SET VLRFRE = %1 WHERE CODFIL = '%2' AND TIPPED = '%3' AND NUMPED = '%4'")
                 .arg(QLatin1String(c.frete), k.CODFIL, k.TIPPED, k.NUMPED));
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        Tecla(Qt::Key_F10);
        ASSERT_TRUE(pedido->NumeroPedidoPendente);
        pedido->CabecalhoPreenchido = false;
        EXPECT_TRUE(pedido->CopiePedido(k.CODFIL, k.TIPPED, k.NUMPED));
        EXPECT_EQ(Cabecalho("CODCLI"), QStringLiteral("    20"));
        EXPECT_EQ(Cabecalho("COPIADO"), QStringLiteral("T"));
        EXPECT_EQ(Cabecalho("NUMPED_COPIADO"), k.NUMPED);
        EXPECT_EQ(Cabecalho("EMIDES"), QLatin1String(c.emides)) << c.frete;
        EXPECT_FALSE(pedido->NumeroPedidoPendente);
        EXPECT_FALSE(Cabecalho("NUMPED").isEmpty());
        EXPECT_EQ(dm->qr_Item.RecordCount(), 2);
        pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
    }
}

// With the external customer register, a new document starts only after the restriction check,
// with its customer; a cancelled check starts nothing.
TEST_F(CargaPedidoTeste, ExternalRegisterPutsTheCheckedCustomerOnTheNewDocument) {
    NV_REQUIRE_DB();
    Abre();
    Sessao->ValidaClienteExterno = true;
    bool aceita = false;
    BuscasPedido().VerificaRestricoes = [&] {
        if (aceita) ClienteVerificado() = {QStringLiteral("001"), QStringLiteral("   105"), {}, {}, false};
        return aceita;
    };
    tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    Tecla(Qt::Key_F10);
    EXPECT_NE(dm->qr_Pedido.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("cb_CodCli")));

    aceita = true;
    Tecla(Qt::Key_F10);
    EXPECT_EQ(Cabecalho("CODCLI"), QStringLiteral("   105"));
    EXPECT_FALSE(pedido->FClienteImportado);
}

// The copy button: the DAV search chooses the document; a first copy takes its header and lines,
// a second copy adds lines only; a line without quantity blocks it.
TEST_F(CargaPedidoTeste, CopyButtonCopiesTheChosenDocumentThenAddsLinesOnly) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre();
    TDocumentoTeste fonte;
    fonte.Itens = 2;
    fonte.CODCLI = QStringLiteral("    20");
    const TChavePedido k = CriaDocumentoTeste(Db, fonte);
    int buscas = 0;
    BuscasPedido().LocalizaDAV = [&](const QString&, QString& f, QString& t, QString& n) {
        ++buscas;
        f = k.CODFIL;
        t = k.TIPPED;
        n = k.NUMPED;
        return true;
    };
    tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    Tecla(Qt::Key_F10);
    pedido->CabecalhoPreenchido = false;
    pedido->btnCopiaClick(QStringLiteral("btnCopia"));
    EXPECT_EQ(Cabecalho("CODCLI"), QStringLiteral("    20"));
    EXPECT_EQ(dm->qr_Item.RecordCount(), 2);
    EXPECT_TRUE(pedido->CabecalhoPreenchido);
    EXPECT_FALSE(pedido->FPedidoAlterado) << "the taxes ran and consumed the change";

    pedido->btnCopiaClick(QStringLiteral("btnCopia"));
    EXPECT_EQ(dm->qr_Item.RecordCount(), 4);
    EXPECT_EQ(Cabecalho("NUMPED_COPIADO"), k.NUMPED);

    pedido->ItemSemQuantidade = QStringLiteral("3");
    dialogos.script.Messages.clear();
    pedido->btnCopiaClick(QStringLiteral("btnCopia"));
    EXPECT_EQ(buscas, 2);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Obrigatório informar a quantidade do item: 3")});
    pedido->ItemSemQuantidade.clear();
    pedido->BtnDesfazClick(QStringLiteral("gd_Item"));
}
