// The order screen's window, offscreen, opened by name from the main window.

#include "JanelaPedidoTeste.h"

#include "lookups/NVDLCHIVENSIM.h"
#include "lookups/NVFLCHIVENSIM.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QDir>

using namespace std::string_literals;

TEST_F(JanelaPedidoTeste, OpensOnceByNameAsAChildOfTheMainWindowWithEveryControl) {
    NV_REQUIRE_DB();
    menu->AbreTela(QStringLiteral("frmorder"));
    menu->AbreTela(QStringLiteral("FRMORDER"));
    ASSERT_EQ(menu->FilhosMDI().size(), 1);
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->objectName(), QStringLiteral("frmOrder"));
    EXPECT_EQ(Sessao->FormPedidoAtivo, j);
    EXPECT_EQ(frmOrder, &j->Pedido());
    EXPECT_EQ(j->ControlesAusentes(), QStringList());
    EXPECT_TRUE(bool(menu->AplicaConfiguracaoPedido)) << "the main window's preferences reach the screen";

    menu->FechaTodas();
    descarta();
    EXPECT_TRUE(menu->FilhosMDI().isEmpty());
    EXPECT_EQ(Sessao->FormPedidoAtivo, nullptr);
    EXPECT_EQ(frmOrder, nullptr);
    EXPECT_FALSE(bool(menu->AplicaConfiguracaoPedido));
}

TEST_F(JanelaPedidoTeste, OpensWithTheDemoCombosAndClosingGivesTheSessionItsPriceTableBack) {
    NV_REQUIRE_DB();
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(dialogos.script.Messages.empty()) << dialogos.script.Messages[0].text.toStdString();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("DAV/Pré-Venda"));
    // the active delivery types other than "4" (the demo's "7" is inactive), the demo's branches
    EXPECT_EQ(CodigosItens(j->Itens(QStringLiteral("cb_Transpor"))),
              (QSet<QString>{"0", "1", "2", "3", "5", "6"}));
    EXPECT_TRUE(CodigosItens(j->Itens(QStringLiteral("cb_FilCli"))).contains(QStringLiteral("002")));
    EXPECT_FALSE(j->Itens(QStringLiteral("cb_OrigemVenda")).isEmpty());
    EXPECT_EQ(j->Valor(QStringLiteral("EditFilial")), QStringLiteral("001"));

    // a price table chosen on screen lasts while the screen is open
    Sessao->FilialPreco = QStringLiteral("002");
    Sessao->CodigoPreco = QStringLiteral("7");
    menu->FechaTodas();
    descarta();
    EXPECT_TRUE(menu->FilhosMDI().isEmpty());
    EXPECT_EQ(Sessao->FilialPreco, QStringLiteral("001"));
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("1"));
}

TEST_F(JanelaPedidoTeste, ActivatingTheScreenAgainMakesTheSaveOptionsFollowTheSession) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(sub, nullptr);
    auto* salva = j->Controle<QAction>(QStringLiteral("MenuItemSalvaDAV"));
    ASSERT_NE(salva, nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);
    EXPECT_TRUE(salva->isVisible());

    // another window takes the focus; the session loses the DAV operation meanwhile
    QMdiSubWindow* outra = sub->mdiArea()->addSubWindow(new QWidget);
    outra->show();
    sub->mdiArea()->setActiveSubWindow(outra);
    Sessao->OperacoesDisp = QStringLiteral("S,P");
    EXPECT_TRUE(salva->isVisible()) << "nothing changes while the screen is not the active one";

    sub->mdiArea()->setActiveSubWindow(sub);
    EXPECT_FALSE(salva->isVisible());
    outra->close();
}

TEST_F(JanelaPedidoTeste, WithoutActiveDeliveryTypesTheErrorIsShownAndTheScreenStillOpens) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db); // the suite's database gets its delivery types back
    exec(QStringLiteral("UPDATE TD_ENT SET ENTATI = 'F'"));
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral("Não existe nenhum tipo de entrega ativo. Favor Verificar em Norvel Retaguarda "
                             "-> Tabelas -> Tipos de Entrega."));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Erro"));
    EXPECT_TRUE(j->Itens(QStringLiteral("cb_Transpor")).isEmpty());
    EXPECT_TRUE(j->Itens(QStringLiteral("cb_IorTipent")).isEmpty());
    EXPECT_TRUE(j->isVisible());
}

TEST_F(JanelaPedidoTeste, ASaveThatFailsOnTheDatabaseKeepsTheScreenOpen) {
    NV_REQUIRE_DB();
    Sessao->OperacoesDisp = QStringLiteral("O");
    TDocumentoTeste d;
    d.Grades = {{"001", "  501", 0, 0}};
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    TfrmOrder& pedido = j->Pedido();
    pedido.CarregaComboTipped();
    j->DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
    j->DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
    pedido.EditCodigoExit(QStringLiteral("EditCodigo"));
    ASSERT_EQ(pedido.CampoPedido(QStringLiteral("NUMPED")), k.NUMPED);
    j->Habilita(QStringLiteral("btnOk"), true); // as while a document is keyed
    pedido.FRecalculaPedido = true;             // the consumer plan chosen for the stored document
    EdicaoCampos::Edita(dm->qr_Pedido);
    EdicaoCampos::Define(dm->qr_Pedido, "FILCODPLA", QStringLiteral("001  1"));
    ASSERT_TRUE(pedido.AtualizaPlano(false, false));
    // a changed line that the database refuses to write
    exec(QStringLiteral("CREATE FUNCTION recusa_teste() RETURNS trigger AS $$ BEGIN "
                        "RAISE EXCEPTION 'linha recusada'; END $$ LANGUAGE plpgsql"));
    exec(QStringLiteral("CREATE TRIGGER tg_recusa_teste BEFORE UPDATE ON TT_IOR FOR EACH ROW "
                        "EXECUTE FUNCTION recusa_teste()"));
    TDataSet& itens = dm->qr_Item;
    itens.First();
    itens.Edit();
    itens.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(9);
    itens.Post();
    const auto mostrou = [&](const std::function<bool(const decltype(dialogos.script.Messages[0])&)>& f) {
        return std::any_of(dialogos.script.Messages.begin(), dialogos.script.Messages.end(), f);
    };
    // Yes: the changed line left the plan stale; it is computed again and shown, the screen stays
    dialogos.script.Answers = {mrYes};
    menu->FechaTodas();
    descarta();
    ASSERT_EQ(menu->FilhosMDI().size(), 1);
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral(
                  "Foram alterados dados do pedido. Deseja gravar as alterações antes de sair da tela?"));
    EXPECT_TRUE(mostrou([](const auto& m) { return m.text.contains(QStringLiteral("foram recalculados")); }));
    // Yes again: the database refuses the line; its message is shown and the document stays
    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrYes};
    menu->FechaTodas();
    descarta();
    ASSERT_EQ(menu->FilhosMDI().size(), 1);
    EXPECT_TRUE(mostrou([](const auto& m) { return m.type == TMsgDlgType::mtError; }))
        << "the database's refusal is shown";
    EXPECT_EQ(frmOrder, &j->Pedido()) << "the screen and its document stay";
    EXPECT_DOUBLE_EQ(dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat(), 9);

    // No leaves without saving
    dialogos.script.Answers = {mrNo};
    menu->FechaTodas();
    descarta();
    EXPECT_TRUE(menu->FilhosMDI().isEmpty());
}

// The loading group's fields in the window: leaving the number field opens the typed
// document, and the panel entries of the main window's preferences move the item panel.
TEST_F(JanelaPedidoTeste, LoadingFieldsAnswerTheirEvents) {
    NV_REQUIRE_DB();
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    TfrmOrder& pedido = j->Pedido();

    j->AtivaPagina(QStringLiteral("FichaItens"));
    pedido.CarregaComboTipped();
    pedido.HabilitaDados(false, false);
    j->DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
    j->DefineTexto(QStringLiteral("EditCodigo"), QStringLiteral("5"));
    auto* codigo = j->Controle<QWidget>(QStringLiteral("EditCodigo"));
    ASSERT_NE(codigo, nullptr);
    QFocusEvent saida(QEvent::FocusOut);
    QApplication::sendEvent(codigo, &saida);
    EXPECT_EQ(pedido.CampoPedido(QStringLiteral("NUMPED")), QStringLiteral("00000005"));

    QAction* direita = menu->ItemPreferencia(QStringLiteral("miPainelDireita"));
    ASSERT_NE(direita, nullptr);
    QWidget* ativo = Sessao->FormPedidoAtivo;
    Sessao->FormPedidoAtivo = j;
    direita->trigger();
    EXPECT_EQ(Sessao->PosicaoPainel, QStringLiteral("D"));
    EXPECT_TRUE(direita->isChecked());
    EXPECT_FALSE(menu->ItemPreferencia(QStringLiteral("miPainelInferior"))->isChecked());
    Sessao->FormPedidoAtivo = ativo;
    pedido.BtnDesfazClick(QStringLiteral("gd_Item"));
}

// The paint buttons of the item toolbar open the paint search and the SelfColor search.
TEST_F(JanelaPedidoTeste, PaintButtonsOpenTheirSearches) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    const TBuscasProdutoPedido anteriores = BuscasProdutoPedido();
    int tintas = 0, fabricacoes = 0;
    BuscasProdutoPedido().SelecionaTintas = [&](QStringList&, QStringList&, TEnumTintometrico&,
                                                const QString&, const QString&, const QString&) {
        ++tintas;
        return false;
    };
    BuscasProdutoPedido().SelecionaFabricacoes = [&](QStringList&, const QString&, const QString&) {
        ++fabricacoes;
        return false;
    };
    j->Pedido().FPedidoEditavel = true;
    for (const char* n : {"btnInserirTinta", "BtnSelfColor"}) {
        auto* b = j->Controle<QAbstractButton>(QLatin1String(n));
        ASSERT_NE(b, nullptr) << n;
        emit b->clicked(); // as a click does, whatever the state of the bar the button sits on
    }
    BuscasProdutoPedido() = anteriores;
    QStringList m;
    for (const auto& x : dialogos.script.Messages)
        m << x.text;
    EXPECT_EQ(tintas, 1) << m.join("|").toStdString();
    EXPECT_EQ(fabricacoes, 1);
}

// Every button of the item toolbar, and each notice button, runs its operation on a click, and the
// toolbar leaves the focus where it was.
TEST_F(JanelaPedidoTeste, ItemToolbarButtonsRunTheirOperations) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    const QList<std::pair<const char*, const char*>> botoes = {
        {"BtnInserir", "BtnInserirClick"},
        {"bt_MarcarTodos", "bt_MarcarTodosClick"},
        {"bt_DesmarcarTodos", "bt_DesmarcarTodosClick"},
        {"bt_InverteSelecao", "bt_InverteSelecaoClick"},
        {"bt_Replicar", "bt_ReplicarClick"},
        {"BtnCancela", "BtnCancelaClick"},
        {"BtnHistorico", "BtnHistoricoClick"},
        {"BtnRef", "BtnRefClick"},
        {"BtnSugPro", "BtnSugProClick"},
        {"BtnLuc", "BtnLucClick"},
        {"btnObservacao", "btnObservacaoClick"},
        {"btPlano", "btPlanoClick"},
        {"btAlteraEntrega", "btAlteraEntregaClick"},
        {"btnInserirItemListaPresente", "btnInserirItemListaPresenteClick"},
        {"bt_AvisaDivergenciaEstado", "bt_AvisaDivergenciaEstadoClick"},
        {"bt_AvisaDivergenciaEstado2", "bt_AvisaDivergenciaEstadoClick"},
        {"bt_frete_explicacao", "bt_frete_explicacaoClick"},
    };
    auto* barra = j->Controle<QWidget>(QStringLiteral("tbItens"));
    ASSERT_NE(barra, nullptr);
    rastro = true;
    for (const auto& [nome, operacao] : botoes) {
        const QString arquivo = TLogPedido::ArquivoLog(Clock().Now().date());
        QFile::remove(arquivo);
        auto* b = j->Controle<QAbstractButton>(QLatin1String(nome));
        ASSERT_NE(b, nullptr) << nome;
        if (barra->isAncestorOf(b)) {
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << nome;
        }
        emit b->clicked();
        QStringList passos;
        for (const QString& l : ReadTextLines(arquivo))
            passos << l.section(QStringLiteral(" - "), 1).section(QLatin1Char(' '), 0, -2);
        EXPECT_TRUE(passos.contains(QLatin1String(operacao)))
            << nome << ": " << passos.join("|").toStdString();
    }
    rastro = false;
}

// The operations the trace log names since it was last emptied (names without their step).
// Every field of the screen whose event belongs to an operation runs it: the clicks of the check
// boxes and of the picture, the choices in the lists, leaving and entering the fields, the search
// buttons of the edit boxes, the lists refilled before they open, the number of instalments as
// typed, the instalment grid's current cell and leaving the item grid. The searches they may open
// find nothing.
TEST_F(JanelaPedidoTeste, FieldEventsRunTheirOperations) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    const TPesquisasCliente pesquisas = PesquisasCliente();
    const TBuscasPedido buscas = BuscasPedido();
    const TBuscasProdutoPedido buscasProduto = BuscasProdutoPedido();
    PesquisasCliente() = TPesquisasCliente{};
    BuscasPedido() = TBuscasPedido{};
    BuscasProdutoPedido() = TBuscasProdutoPedido{};
    enum TEvento {
        Clique,
        Escolha,
        Saida,
        SaidaCelula,
        Entrada,
        Busca,
        Abertura,
        Digitacao,
        DigitacaoConfirmada,
        Celula,
        SaidaGrade
    };
    struct TCaso {
        TEvento Evento;
        const char* Controle;
        QStringList Operacoes; // in the order they run
    };
    const TCaso casos[] = {
        {Clique, "ck_Televendas", {"ck_TelevendasClick"}},
        {Clique, "ck_FreteManual", {"ck_FreteManualClick"}},
        {Clique, "IMGPRO", {"btnBuscaClick"}},
        {Escolha, "cb_TabPre", {"cb_TabPreCloseUp"}},
        {Escolha, "cb_Transpor", {"cb_TransporChange", "cb_TransporCloseUp"}},
        {Escolha, "cb_IorTipent", {"cb_IorTipentCloseUp"}},
        {Escolha, "cbTipPgt", {"cbTipPgtCloseUp"}},
        {Escolha, "DBCODVEI", {"DBCODVEICloseUp"}},
        {Escolha, "cb_EndDestino", {"cb_EndDestinoCloseUp"}},
        {Escolha, "cb_EndCobranca", {"cb_EndCobrancaCloseUp"}},
        {Escolha, "cb_EndFatura", {"cb_EndFaturaCloseUp"}},
        {Saida, "cb_CodCli", {"cb_CodCliExit"}},
        {Saida, "cb_EndDestino", {"cb_EndDestinoExit"}},
        {Saida, "cb_EndCobranca", {"cb_EndCobrancaExit"}},
        {Saida, "cb_EndFatura", {"cb_EndFaturaExit"}},
        {Saida, "DBCODVEI", {"DBCODVEIExit"}},
        {Saida, "DBFILTRA", {"DBFILTRAExit"}},
        {Saida, "DBCODTRA", {"DBCODTRAExit"}},
        {Saida, "DBPLACAT", {"DBPLACATExit"}},
        {SaidaCelula, "ed_Codigo", {"ed_CodigoExit"}},
        {SaidaCelula, "cb_PesDescricao", {"cb_PesDescricaoExit"}},
        {Saida, "edReferencia", {"edReferenciaExit"}},
        {SaidaCelula, "cbTipPgt", {"cbTipPgtExit"}},
        {Saida, "dbQTDITE", {"CalculaDuracaoDoRemedio"}},
        {Saida, "dbAPLICA", {"CalculaDuracaoDoRemedio"}},
        {Saida, "dbREPETE", {"CalculaDuracaoDoRemedio"}},
        {Saida, "dbPeriod2", {"CalculaDuracaoDoRemedio"}},
        {Saida, "meObs", {"meObsExit"}},
        {Saida, "meObsOrc", {"meObsOrcExit"}},
        {Entrada, "cb_PesDescricao", {"cb_PesDescricaoEnter"}},
        {Busca, "cb_CodCli", {"cb_CodCliCustomDlg"}},
        {Busca, "DBCODGUI", {"DBCODGUICustomDlg"}},
        {Busca, "DBCODTRA", {"DBCODTRACustomDlg"}},
        {Busca, "DBPLACAT", {"DBPLACATCustomDlg"}},
        {Busca, "dbDESFON", {"dbDESFONCustomDlg"}},
        {Busca, "ed_Codigo", {"ed_CodigoCustomDlg"}},
        {Busca, "db_NUMLOT", {"db_NUMLOTCustomDlg"}},
        {Busca, "dbCODCRM", {"dbCODCRMCustomDlg"}},
        {Busca, "dbNUMRCT", {"dbNUMRCTCustomDlg"}},
        {Busca, "cdEquipamento", {"cdEquipamentoCustomDlg"}},
        {Abertura, "cb_Transpor", {"cb_TransporDropDown"}},
        {Abertura, "cb_IorTipent", {"cb_IorTipentDropDown"}},
        {Abertura, "cb_Plano", {"cb_PlanoBeforeDropDown"}},
        {Abertura, "cb_PesDescricao", {"cb_PesDescricaoBeforeDropDown"}},
        {Digitacao, "ed_Vezes", {"ed_VezesChange"}},
        {DigitacaoConfirmada, "ed_PriPar", {"ed_PriParChange"}},
        {Celula, "gd_Parcelas", {"gd_ParcelasCellChanged"}},
        {SaidaGrade, "gd_Item", {"gd_ItemExit"}},
    };
    rastro = true;
    for (const TCaso& c : casos) {
        const QString nome = QLatin1String(c.Controle);
        QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
        QObject* o = j->Controle(nome);
        ASSERT_NE(o, nullptr) << c.Controle;
        auto* w = qobject_cast<QWidget*>(o);
        switch (c.Evento) {
        case Clique:
            if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                emit b->clicked();
            } else {
                QTest::mouseClick(w, Qt::LeftButton);
            }
            break;
        case Escolha: {
            auto* combo = qobject_cast<QComboBox*>(o);
            ASSERT_NE(combo, nullptr) << c.Controle;
            emit combo->activated(combo->currentIndex());
            break;
        }
        case SaidaCelula: {
            // a cell editor is left when its grid closes it
            const TControlePedido* c = ControlePedido(nome);
            ASSERT_NE(c, nullptr);
            TwwDBGrid* g = j->Grade(c->Grade);
            if (g->model()->rowCount() == 0) QTest::keyClick(j, Qt::Key_F10); // a new document's line
            ASSERT_GT(g->model()->rowCount(), 0) << c->Nome.toStdString();
            const QModelIndex celula = g->model()->index(0, g->ColumnIndex(c->ColunaGrade));
            g->setCurrentIndex(celula);
            g->edit(celula);
            ASSERT_EQ(g->CellEditor(), w) << c->Nome.toStdString();
            QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
            g->FinishEditing();
            break;
        }
        case Saida:
        case Entrada: {
            QFocusEvent foco(c.Evento == Saida ? QEvent::FocusOut : QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(o, &foco);
            break;
        }
        case Busca: {
            auto* botao = o->findChild<QAction*>(nome + QStringLiteral("Busca"));
            ASSERT_NE(botao, nullptr) << c.Controle;
            botao->trigger();
            break;
        }
        case Abertura: {
            auto* combo = qobject_cast<QComboBox*>(o);
            ASSERT_NE(combo, nullptr) << c.Controle;
            combo->showPopup();
            combo->hidePopup();
            break;
        }
        case Digitacao:
            emit qobject_cast<QLineEdit*>(o)->textEdited(QStringLiteral("3"));
            break;
        case DigitacaoConfirmada: {
            auto* caixa = qobject_cast<QLineEdit*>(o);
            ASSERT_NE(caixa, nullptr) << c.Controle;
            emit caixa->textEdited(caixa->text());
            emit caixa->editingFinished();
            break;
        }
        case Celula: {
            auto* g = qobject_cast<QAbstractItemView*>(o);
            ASSERT_NE(g, nullptr);
            emit g->selectionModel()->currentChanged(QModelIndex(), QModelIndex());
            break;
        }
        case SaidaGrade:
            emit qApp->focusChanged(w, j->Controle<QWidget>(QStringLiteral("edReferencia")));
            break;
        }
        const QStringList passos = PassosDoRastro();
        qsizetype depois = -1;
        for (const QString& operacao : c.Operacoes) {
            const auto i = std::find_if(passos.begin() + std::max<qsizetype>(depois, 0), passos.end(),
                                        [&](const QString& p) { return p.startsWith(operacao); });
            EXPECT_NE(i, passos.end())
                << c.Controle << " " << operacao.toStdString() << ": " << passos.join("|").toStdString();
            if (i != passos.end()) depois = i - passos.begin();
        }
    }
    rastro = false;
    // another row of the additional services: the cancel button follows it (no row, no cancel)
    j->Habilita(QStringLiteral("bt_ExcluirSrvAdicional"), true);
    emit j->Grade(QStringLiteral("gd_SrvAdicionais"))
        ->selectionModel()
        ->currentRowChanged(QModelIndex(), QModelIndex());
    EXPECT_FALSE(j->Habilitado(QStringLiteral("bt_ExcluirSrvAdicional")));
    // a field whose list opens, or whose window gives way to a dialog, is not left: its exit waits
    // for the focus to go to another control
    for (const Qt::FocusReason motivo : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
        QFocusEvent saida(QEvent::FocusOut, motivo);
        rastro = true;
        QApplication::sendEvent(j->Controle(QStringLiteral("cb_EndDestino")), &saida);
        rastro = false;
        EXPECT_FALSE(Rodou(PassosDoRastro(), QStringLiteral("cb_EndDestinoExit"))) << motivo;
    }
    PesquisasCliente() = pesquisas;
    BuscasPedido() = buscas;
    BuscasProdutoPedido() = buscasProduto;
}

// Moving the item grid's current cell runs the column's exit, the line's change on another line
// and the cell's rules; a key released reaches the form's key-up; leaving the items tab runs its
// exit before the page change.
TEST_F(JanelaPedidoTeste, ItemGridCellAndItemsTabRunTheirRules) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreNosItens();
    ASSERT_NE(j, nullptr);
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    ASSERT_NE(g, nullptr);
    const int quantidade = g->ColumnIndex(QStringLiteral("QTDITE"));
    const int preco = g->ColumnIndex(QStringLiteral("VLRITE"));
    ASSERT_GE(quantidade, 0);
    ASSERT_GE(preco, 0);
    g->setCurrentIndex(g->model()->index(0, quantidade));
    const struct {
        int Linha, Coluna;
        bool SaiColuna, TrocaLinha;
    } movimentos[] = {{0, preco, true, false}, {1, preco, false, true}, {0, quantidade, true, true}};
    rastro = true;
    for (const auto& m : movimentos) {
        QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
        g->setCurrentIndex(g->model()->index(m.Linha, m.Coluna));
        const QStringList passos = PassosDoRastro();
        EXPECT_EQ(Rodou(passos, QStringLiteral("gd_ItemColExit")), m.SaiColuna)
            << passos.join("|").toStdString();
        EXPECT_EQ(Rodou(passos, QStringLiteral("gd_ItemRowChanged")), m.TrocaLinha)
            << passos.join("|").toStdString();
        EXPECT_TRUE(Rodou(passos, QStringLiteral("gd_ItemCellChanged"))) << passos.join("|").toStdString();
    }
    // a key released where the focus is reaches the form's key-up
    QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
    QWidget* foco = QApplication::focusWidget();
    QTest::keyRelease(foco && j->isAncestorOf(foco) ? foco : static_cast<QWidget*>(j), Qt::Key_Down);
    EXPECT_TRUE(Rodou(PassosDoRastro(), QStringLiteral("FormKeyUp")))
        << (foco ? foco->metaObject()->className() : "");
    QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
    j->AtivaPagina(QStringLiteral("FichaDados"));
    const QStringList passos = PassosDoRastro();
    rastro = false;
    const auto saida = std::find(passos.begin(), passos.end(), QStringLiteral("FichaItensExit"));
    const auto troca = std::find_if(passos.begin(), passos.end(), [](const QString& p) {
        return p.startsWith(QLatin1String("FicharioChange"));
    });
    ASSERT_NE(saida, passos.end()) << passos.join("|").toStdString();
    ASSERT_NE(troca, passos.end()) << passos.join("|").toStdString();
    EXPECT_LT(saida - passos.begin(), troca - passos.begin());
}

// The item grid paints a line that still waits for its quantity in money green, every cell.
TEST_F(JanelaPedidoTeste, ItemGridPaintsAWaitingLineInItsColour) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreNosItens();
    ASSERT_NE(j, nullptr);
    TDataSet& it = dm->qr_Item;
    it.Last();
    {
        TCampoAlteradoDesligado semRegras(j->Pedido()); // a line inserted without its quantity
        it.Edit();
        it.FieldByName(QStringLiteral("QTDITE"))->SetValue(0.0);
        it.Post();
    }
    it.First();
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    ASSERT_NE(g, nullptr);
    const int coluna = g->ColumnIndex(QStringLiteral("QTDITE"));
    ASSERT_GE(coluna, 0);
    g->scrollTo(g->model()->index(1, coluna));
    QCoreApplication::processEvents();
    const QImage imagem = g->viewport()->grab().toImage();
    const QRect espera = g->visualRect(g->model()->index(1, coluna));
    const QRect comum = g->visualRect(g->model()->index(0, coluna));
    ASSERT_TRUE(espera.isValid());
    const QColor verde = imagem.pixelColor(espera.topLeft() + QPoint(2, 2));
    EXPECT_EQ(verde, QColor(0xC0, 0xDC, 0xC0)) << verde.name().toStdString();
    EXPECT_NE(imagem.pixelColor(comum.topLeft() + QPoint(2, 2)), QColor(0xC0, 0xDC, 0xC0));
}

// The typical request in the window: a new quote for a customer, three products, the plan's
// instalment, F12 with "Salva DAV e Imprime" answering the authorisation screen, the DAV printed
// to PDF. The customer, line and plan groups write the document's data sets the way this test
// does.
TEST_F(JanelaPedidoTeste, ATypicalRequestFromCustomerToPrintedDav) {
    NV_REQUIRE_DB();
    Sessao->OperacoesDisp = QStringLiteral("OSP");
    Sessao->ValidadeOrcamento = 10;
    Sessao->FilialPlanoConsumidor = QStringLiteral("001");
    Sessao->CodigoPlanoConsumidor = QStringLiteral("  1");
    Sessao->FilialClienteConsumidor = QStringLiteral("001");
    Sessao->CodigoClienteConsumidor = QStringLiteral("     1");
    Sessao->Transportadora = QStringLiteral("0"); // the user's delivery type: taken at the counter
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TfrmOrder& pedido = j->Pedido();
    int f10 = Qt::Key_F10;
    pedido.FormKeyDown(f10, Qt::NoModifier);
    TDataSet& p = dm->qr_Pedido;
    ASSERT_EQ(p.State(), TDataSetState::dsInsert);

    // the customer, typed by its code (looked up on this database, without the search dialog)
    struct Pesquisas {
        TPesquisasCliente antes = PesquisasCliente();
        Pesquisas() { PesquisasCliente() = {}; }
        ~Pesquisas() { PesquisasCliente() = antes; }
    } pesquisas;
    j->DefineValor(QStringLiteral("cb_FilCli"), QStringLiteral("001"));
    j->DefineTexto(QStringLiteral("cb_CodCli"), QStringLiteral("12"));
    p.FieldByName(QStringLiteral("FILCLI"))->SetAsString(QStringLiteral("001"));
    p.FieldByName(QStringLiteral("CODCLI"))->SetAsString(QStringLiteral("12"));
    dialogos.script.Answers = {mrNo}; // not the customer's default plan
    pedido.cb_CodCliExit(QStringLiteral("cb_CodCli"));
    dialogos.script.Messages.clear();
    // three products typed by their code, each with its quantity; the line group prices them
    TDataSet& itens = dm->qr_Item;
    const std::pair<const char*, double> produtos[] = {{"CIMENTO-50", 3}, {"ACR-BR-18", 2}, {"ACR-BR-36", 1}};
    for (const auto& [codigo, quantidade] : produtos) {
        if (pedido.NumeroPedidoPendente) pedido.PreencheNumPed();
        itens.CheckBrowseMode();
        itens.Last();
        // the new document's first line is waiting for its product
        if (!itens.IsEmpty() && itens.FieldByName(QStringLiteral("CODMAT"))->AsString().trimmed().isEmpty())
            itens.Edit();
        else {
            itens.Append();
            pedido.IniciaItem();
        }
        itens.FieldByName(QStringLiteral("REFPRO"))->SetAsString(QLatin1String(codigo));
        j->DefineTexto(QStringLiteral("ed_Codigo"), QLatin1String(codigo));
        pedido.ed_CodigoExit(QStringLiteral("ed_Codigo"));
        ASSERT_TRUE(dialogos.script.Messages.empty())
            << codigo << ": " << dialogos.script.Messages[0].text.toStdString();
        EdicaoCampos::Edita(itens);
        itens.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(quantidade);
        itens.CheckBrowseMode();
    }
    // the totals and the consumer plan's instalments, as the pricing and payment groups make them
    bool repetida = false;
    pedido.CalculeTotal(QString(), repetida);
    EdicaoCampos::Edita(p);
    EdicaoCampos::Define(p, "FILCODPLA", QStringLiteral("001  1"));
    ASSERT_TRUE(pedido.AtualizaPlano(false, false));
    ASSERT_FALSE(dm->qr_Parcelas.IsEmpty());
    const QString numero = p.FieldByName(QStringLiteral("NUMPED"))->AsString();
    ASSERT_FALSE(numero.isEmpty());
    const QString docs = qEnvironmentVariable("NV_DOCS_DIR");
    if (!docs.isEmpty()) j->grab().save(docs + QStringLiteral("/order-save.png"));

    // F12 with "Salva DAV e Imprime": the authorisation screen confirmed, the DAV to PDF
    bool autorizacao = false;
    const QString pdf = pasta.path() + QStringLiteral("/dav.pdf");
    // the authorisation screen the program registers: the seller keys the document; the one
    // request (the last tin of ACR-BR-36 is not in stock) is released by the supervisor's password
    RegistraDialogosGravacao();
    bool supervisor = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        autorizacao = true;
        f->DefineTexto(QStringLiteral("edVendedor"), QStringLiteral("VENDEDOR"));
        f->Regras.edVendedorExit();
        if (auto* aprova = f->findChild<QComboBox*>(QStringLiteral("cbAprova"));
            aprova && aprova->isEnabled()) {
            aprova->setCurrentIndex(0); // "Aprovado"
            emit aprova->activated(0);
        }
        supervisor = f->Visivel(QStringLiteral("edSupervisor"));
        if (supervisor) {
            f->DefineTexto(QStringLiteral("edSupervisor"), QStringLiteral("SUPERVISOR"));
            f->Regras.edSupervisorExit();
        }
        f->DefineTexto(QStringLiteral("edSenha"),
                       supervisor ? QStringLiteral("supervisor") : QStringLiteral("vendedor"));
        f->Regras.edSenhaExit();
        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &f10);
        return f->result();
    };
    DialogosGravacao().Imprime = [&](const TImpressaoPedido& i) {
        ImprimePedidoPdf(i, pdf);
        if (!docs.isEmpty()) {
            TfrmImpGra form(i);
            TReport* r = form.Relatorio(i.Relatorio);
            r->DeviceType = QStringLiteral("GraphicFile");
            r->TextFileName = docs + QStringLiteral("/order-dav-xxxxx.png");
            r->Print();
        }
    };
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    pedido.btnOkClick(QStringLiteral("MenuItemDAVNaoFiscal"));
    EXPECT_TRUE(autorizacao);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, QStringLiteral("DAV %1 gravado.").arg(numero));

    const std::vector<std::pair<QString, QVariant>> chave{{"C", "001"}, {"T", "O"}, {"N", numero}};
    const auto armazenado = [&](const char* sql) {
        return Db.SelectValue(QLatin1String(sql), chave).toString();
    };
    EXPECT_EQ(armazenado("SELECT CONCAT(FILCLI, CODCLI, '|', FLGEST, '|', SIGNAT, '|', PREDAV) FROM TT_ORC"
                         " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"),
              QStringLiteral("001    12|A|2|D"));
    EXPECT_TRUE(supervisor) << "the stock request shows the supervisor's fields";
    EXPECT_EQ(
        armazenado("SELECT STRING_AGG(CONCAT(TIPAUT, '|', FLGEST, '|', FILUSU, CODUSU, '|', COMPLE), ' / ')"
                   " FROM TT_AUT WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N"),
        QStringLiteral(
            "8|A|001  3|Falta(m) 1  para o produto ACR-BR-36    (TINTA ACRÍLICA FOSCA ) na Filial: 001"))
        << "one request, released by the supervisor";
    EXPECT_FALSE(
        armazenado("SELECT CODSEQ FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N").isEmpty())
        << "the NSU";
    EXPECT_EQ(
        armazenado("SELECT STRING_AGG(CONCAT(NUMITE, ':', TRIM(CODMAT), 'x', QTDITE), ' ' ORDER BY NUMITE)"
                   " FROM TT_IOR WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"),
        QStringLiteral("1:501x3.0000 2:101x2.0000 3:101x1.0000"));
    EXPECT_EQ(armazenado("SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"
                         " AND TIPENT = '0' AND ENTREG::DATE = CURRENT_DATE"),
              QStringLiteral("3"))
        << "the counter's delivery type and its forecast on every line";
    EXPECT_EQ(
        armazenado("SELECT SUM(P.VLRPAR) - MAX(O.VLRTOT) FROM TT_POR P JOIN TT_ORC O USING (CODFIL, TIPPED, "
                   "NUMPED) WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N")
            .toDouble(),
        0.0)
        << "the instalments pay the whole";
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!texto.waitForStarted() || !texto.waitForFinished()) GTEST_SKIP() << "pdftotext is not installed";
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(t.contains(QStringLiteral("DOCUMENTO AUXILIAR DE VENDA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(numero.right(6))) << t.toStdString();
}

// A template listed under "Salvar em Arquivo ou Enviar DAV" runs the save with the sending option
// and the template's path in the report folder.
TEST_F(JanelaPedidoTeste, TemplateItemsOfTheSaveMenuRunTheSave) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TfrmOrder& pedido = j->Pedido();
    j->DefineTexto(QStringLiteral("EditCodigo"), QStringLiteral("5"));
    pedido.EditCodigoExit(QStringLiteral("EditCodigo"));
    ASSERT_EQ(pedido.CampoPedido(QStringLiteral("NUMPED")), QStringLiteral("00000005"));
    auto* rb = dynamic_cast<TRBPopupMenu*>(j->Controle<QMenu>(QStringLiteral("PopupMenuPrincipal")));
    ASSERT_NE(rb, nullptr);
    QAction* enviar = rb->Item(QStringLiteral("MenuItemSalvareEnviarDAV"));
    ASSERT_TRUE(enviar && enviar->menu());
    auto* modelo = new TRBMenuItem(QStringLiteral("Env&io"), enviar->menu());
    modelo->Extensao = QStringLiteral(".RTM");
    enviar->menu()->addAction(modelo);
    // the demo's document stays as it is: the save stops at the latest at the authorisation screen
    DialogosGravacao().Autorizacao = [&](const TPreparoAutorizacao&) {
        TRespostaAutorizacao r;
        r.Resultado = 2; // cancelled: nothing written
        return r;
    };
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    ASSERT_TRUE(rb->OnRBEventItem);
    rb->OnRBEventItem(modelo);
    EXPECT_EQ(pedido.OpcaoSalvar, 16);
    EXPECT_TRUE(pedido.FArquivoDAV.endsWith(QStringLiteral("ORCAMENT\\Envio.RTM")))
        << pedido.FArquivoDAV.toStdString();
}

// The tab widget has no veto of its own: a click on another tab while a line with equipment has
// no payment type (payment type required) shows the error and never shows the other page; once
// the setting is off the same click changes the page.
TEST_F(JanelaPedidoTeste, ItemsTabRefusesTheClickBeforeTheOtherPageShows) {
    NV_REQUIRE_DB();
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    j->AtivaPagina(QStringLiteral("FichaItens"));
    TDocumentoTeste d;
    d.Itens = 1;
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
    dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
    TDataSet& it = dm->qr_Item;
    {
        TCampoAlteradoDesligado semRegras(j->Pedido());
        it.Edit();
        it.FieldByName(QStringLiteral("FILEQP"))->SetValue(QStringLiteral("001"));
        it.FieldByName(QStringLiteral("TIPPGT"))->Clear();
        it.Post();
    }
    Sessao->TipoPagamento = true;
    auto* fichario = j->Controle<QTabWidget>(QStringLiteral("Fichario"));
    ASSERT_NE(fichario, nullptr);
    const int dados = fichario->indexOf(j->Controle<QWidget>(QStringLiteral("FichaDados")));
    ASSERT_GE(dados, 0);
    // the tab bar may scroll its tabs: each click aims at where the tab is now
    const auto clica = [&](int Indice) {
        QTest::mouseClick(fichario->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          fichario->tabBar()->tabRect(Indice).center());
    };
    clica(dados);
    EXPECT_EQ(j->PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaItens"));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral("O Tipo de Pagamento não foi informado para o Item nro: 1"));

    Sessao->TipoPagamento = false;
    // (a click elsewhere first, so that the next one is not taken for a double click)
    clica(fichario->currentIndex());
    clica(dados);
    EXPECT_EQ(j->PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaDados"));
    EXPECT_EQ(dialogos.script.Messages.size(), 1u);
}

// The item grid shows the line's state as its icon, not as its letter: an open line the open
// icon, a cancelled one the cancelled icon.
TEST_F(JanelaPedidoTeste, ItemGridShowsTheStateIconInsteadOfTheLetter) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = AbreNosItens();
    ASSERT_NE(j, nullptr);
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    ASSERT_NE(g, nullptr);
    const int coluna = g->ColumnIndex(QStringLiteral("FLGEST"));
    ASSERT_GE(coluna, 0);
    TDataSet& it = dm->qr_Item;
    it.Last();
    {
        TCampoAlteradoDesligado semRegras(j->Pedido());
        it.Edit();
        it.FieldByName(QStringLiteral("FLGEST"))->SetValue(QStringLiteral("C"));
        it.Post();
    }
    it.First();
    const QModelIndex aberta = g->model()->index(0, coluna);
    const QModelIndex cancelada = g->model()->index(g->model()->rowCount() - 1, coluna);
    EXPECT_TRUE(g->model()->data(aberta, Qt::DisplayRole).toString().isEmpty());
    const QIcon iconeAberta = qvariant_cast<QIcon>(g->model()->data(aberta, Qt::DecorationRole));
    const QIcon iconeCancelada = qvariant_cast<QIcon>(g->model()->data(cancelada, Qt::DecorationRole));
    ASSERT_FALSE(iconeAberta.isNull());
    ASSERT_FALSE(iconeCancelada.isNull());
    EXPECT_EQ(iconeAberta.pixmap(16).toImage(), DUMMY().img_forms_cor_16.Icon(24).pixmap(16).toImage());
    EXPECT_EQ(iconeCancelada.pixmap(16).toImage(), DUMMY().img_forms_cor_16.Icon(9).pixmap(16).toImage());
}

// The sales-history button opens the simplified sales history on the working branch, and on the
// customer once one is keyed in.
TEST_F(JanelaPedidoTeste, SalesHistoryButtonOpensTheSimplifiedHistoryOfTheBranchAndCustomer) {
    NV_REQUIRE_DB();
    TdmHistVenSim dmHistorico(&Db);
    TfrmHistVenSim historico(&dmHistorico);
    RegistraBuscasPedido();
    struct Limpa {
        ~Limpa() { MostraHistoricoVendaSimplificado = nullptr; }
    } limpa;
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    struct Visto {
        bool filial, parceiro;
        QString codfil, nome;
    };
    std::vector<Visto> vistos;
    dialogos.script.OnModal = [&](QDialog* d) {
        if (auto* h = dynamic_cast<TfrmHistVenSim*>(d))
            vistos.push_back({h->chfilial->isChecked(), h->chParceiro->isChecked(), h->cbFilial->Value(),
                              h->ednome->text().trimmed()});
        return int(mrCancel);
    };
    auto* botao = j->Controle<QAbstractButton>(QStringLiteral("btnBuscaHistoricoVendaSimplificado"));
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_TRUE(vistos[0].filial);
    EXPECT_EQ(vistos[0].codfil, QStringLiteral("001"));
    EXPECT_FALSE(vistos[0].parceiro);

    // a new document with the customer typed on "3 - Geral" (Tab twice from the first box to the code)
    Ativa();
    Tecla(Qt::Key_F10);
    Tecla(Qt::Key_3, Qt::AltModifier);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_NE(Foco(), nullptr);
    ASSERT_EQ(Foco()->objectName(), QStringLiteral("cb_CodCli"));
    dialogos.script.Answers = {mrNo}; // not the customer's own plan
    Escreve(QStringLiteral("12"));
    Tecla(Qt::Key_Tab);
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(vistos[1].parceiro);
    EXPECT_EQ(vistos[1].nome, QStringLiteral("MARIA DA SILVA"))
        << "the customer keyed in, by his branch's code";
}

// The additional services of a stored document: each row shows its state's picture and paints its
// own cells; the serial number of an open row takes what is typed, that of a cancelled row keeps
// its value; the cancel button follows the row.
TEST_F(JanelaPedidoTeste, AdditionalServicesGridFollowsEachRowsState) {
    NV_REQUIRE_DB();
    exec(
        "INSERT INTO TT_SAV (CODFIL, FILPED, TIPPED, NUMPED, NUMITE, FLGEST, CODSAD, FILSAD, SEQSAD, VALSAD, "
        "VALIDA, TIPVAL, NUMSER, SOMTOT) "
        "SELECT CODFIL, FILPED, TIPPED, NUMPED, NUMITE, 'C', CODSAD, FILSAD, SEQSAD, VALSAD, VALIDA, TIPVAL, "
        "'SER-CANC', 'T' FROM TT_SAV WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000002'");
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    Ativa();
    Clica(QStringLiteral("EditCodigo"));
    Escreve(QStringLiteral("2"));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->AsString(), QStringLiteral("00000002"));
    Tecla(Qt::Key_2, Qt::AltModifier);
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_SrvAdicionais"));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->model()->rowCount(), 2);
    const int estado = g->ColumnIndex(QStringLiteral("FLGEST"));
    const int serie = g->ColumnIndex(QStringLiteral("NUMSER"));
    ASSERT_GE(estado, 0);
    ASSERT_GE(serie, 0);
    int aberta = -1, cancelada = -1;
    TDataSet& sav = dm->qr_SrvAdicionais;
    for (int r = 0; r < 2; ++r)
        (sav.ValueAt(r, sav.FieldByName(QStringLiteral("FLGEST"))).toString() == QLatin1String("A")
             ? aberta
             : cancelada) = r;
    ASSERT_GE(aberta, 0);
    ASSERT_GE(cancelada, 0);
    const auto icone = [&](int r) {
        return qvariant_cast<QIcon>(g->model()->data(g->model()->index(r, estado), Qt::DecorationRole))
            .pixmap(16)
            .toImage();
    };
    EXPECT_EQ(icone(aberta), DUMMY().img_forms_cor_16.Icon(24).pixmap(16).toImage());
    EXPECT_EQ(icone(cancelada), DUMMY().img_forms_cor_16.Icon(9).pixmap(16).toImage());
    // whichever row is current, each row is painted by its own state
    const auto fundo = [&](int r) {
        return qvariant_cast<QBrush>(g->model()->data(g->model()->index(r, serie), Qt::BackgroundRole))
            .color();
    };
    for (int atual : {aberta, cancelada}) {
        ClicaCelula(QStringLiteral("gd_SrvAdicionais"), atual, QStringLiteral("NUMSER"));
        EXPECT_NE(fundo(aberta), fundo(cancelada)) << atual;
        EXPECT_EQ(j->Habilitado(QStringLiteral("bt_ExcluirSrvAdicional")), atual == aberta);
    }
    // the cancelled row keeps its serial number
    ClicaCelula(QStringLiteral("gd_SrvAdicionais"), cancelada, QStringLiteral("NUMSER"));
    Escreve(QStringLiteral("X9"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(sav.ValueAt(cancelada, sav.FieldByName(QStringLiteral("NUMSER"))).toString(),
              QStringLiteral("SER-CANC"));
    // the open row takes the one typed
    ClicaCelula(QStringLiteral("gd_SrvAdicionais"), aberta, QStringLiteral("NUMSER"));
    Escreve(QStringLiteral("ABC123"));
    Tecla(Qt::Key_Return);
    ClicaCelula(QStringLiteral("gd_SrvAdicionais"), cancelada, QStringLiteral("NUMSER"));
    EXPECT_EQ(sav.ValueAt(aberta, sav.FieldByName(QStringLiteral("NUMSER"))).toString(),
              QStringLiteral("ABC123"));
}

// The save menu opened on a store whose report folder is not set makes no folder beside the
// executable nor in the user's documents, where the templates are then looked for.
TEST_F(JanelaPedidoTeste, TheSaveMenuMakesNoFolderBesideTheExecutable) {
    NV_REQUIRE_DB();
    const QString documentos = pasta.path() + QStringLiteral("/documentos/");
    QDir().mkpath(documentos);
    DefinePastaDocumentos(documentos);
    struct Volta {
        ~Volta() { DefinePastaDocumentos(QString()); }
    } volta;
    Ativa();
    ASSERT_NE(AbreComTipo(QStringLiteral("O")), nullptr);
    Tecla(Qt::Key_F10);
    Tecla(Qt::Key_F12, Qt::AltModifier);
    QWidget* menuOk = QApplication::activePopupWidget();
    ASSERT_NE(menuOk, nullptr) << "the save menu opens";
    QTest::keyClick(menuOk, Qt::Key_Escape);
    for (const QString& p : {pasta.path() + QStringLiteral("/bin"), documentos}) {
        const QStringList feitas = QDir(p).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_TRUE(feitas.isEmpty())
            << p.toStdString() << ": " << feitas.join(QLatin1Char(',')).toStdString();
    }
}
