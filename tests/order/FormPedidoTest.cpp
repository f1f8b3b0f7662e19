// The order screen's shell without its window, on the demo database: creation, closing, the
// close query, the keys, the item grid's columns, the preferences and the banner.

#include "TelaPedidoTeste.h"

#include "platform/Balanca.h"
#include "platform/Query.h"

#include <QSet>

namespace {

struct FormPedido : TelaPedidoTeste {
    // One line of a stored document, current in the lines of the screen.
    void UmaLinha() {
        TDocumentoTeste d;
        d.Itens = 1;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        // The header is opened before its lines, with the key that the creation returned. The
        // lines also take the price table of the same d, so the two agree.
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
    }
    // This reads the Visible flag of a field of the lines, which decides its grid column. The
    // visibility of controls is read through tela.Visivel instead, and the field must exist, so
    // the query has to be open.
    bool Visivel(const char* campo) { return dm->qr_Item.FieldByName(QLatin1String(campo))->Visible; }
};

} // namespace

TEST_F(FormPedido, CreationFillsTheCombosFromTheDemoAndOpensTheEmptyDocument) {
    NV_REQUIRE_DB();
    Cria();
    // Creation publishes the screen in the global frmOrder, and FormClose clears it again.
    EXPECT_EQ(frmOrder, pedido.get());
    EXPECT_EQ(tela.Titulo, QStringLiteral("DAV/Pré-Venda"));
    // Only the presence of branch 001 is required, so further branches in the demo do not break
    // the check.
    for (const char* c : {"EditFilial", "DBFILGUI", "cb_FilCli", "cb_Filres", "DBFILTRA"})
        EXPECT_TRUE(CodigosItens(tela.Itens(QLatin1String(c))).contains(QStringLiteral("001"))) << c;
    // the active delivery types other than "4" (the demo's "7" is inactive)
    const QSet<QString> tipos{"0", "1", "2", "3", "5", "6"};
    EXPECT_EQ(CodigosItens(tela.Itens(QStringLiteral("cb_Transpor"))), tipos);
    EXPECT_EQ(CodigosItens(tela.Itens(QStringLiteral("cb_IorTipent"))), tipos);
    for (const char* c : {"cbTecnico", "db_CODCCC", "cbSitTar", "DBCODVEI", "cb_PERENT", "cb_OrigemVenda"})
        EXPECT_FALSE(tela.Itens(QLatin1String(c)).isEmpty()) << c;
    EXPECT_EQ(tela.Valor(QStringLiteral("EditFilial")), QStringLiteral("001"));
    EXPECT_EQ(tela.MaximoCaracteres(QStringLiteral("EditCodigo")), 8);
    EXPECT_EQ(tela.MaximoCaracteres(QStringLiteral("edNumBlo")), 8);
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("db_SUBTRI")));
    EXPECT_EQ(tela.Cor(QStringLiteral("db_SUBTRI")), clBtnFace);
    // no state divergence to warn about on an empty document
    for (const char* c : {"lb_EstadoFaturamentoDiferenteDestino", "lb_EstadoFaturamentoDiferenteDestino2",
                          "bt_AvisaDivergenciaEstado", "bt_AvisaDivergenciaEstado2"})
        EXPECT_FALSE(tela.Visivel(QLatin1String(c))) << c;
    // The queries are open but hold no row, so the screen can work with their fields before a
    // document is chosen.
    EXPECT_TRUE(dm->qr_Pedido.Active() && dm->qr_Pedido.IsEmpty());
    EXPECT_TRUE(dm->qr_Item.Active() && dm->qr_Item.IsEmpty());
    EXPECT_TRUE(pedido->FBalanca != nullptr);
    // Creation keeps the price table that the session starts with, and FormClose puts it back from
    // here.
    EXPECT_EQ(pedido->FTabelaInicial.Filial, QStringLiteral("001"));
    EXPECT_EQ(pedido->FTabelaInicial.Codigo, QStringLiteral("1"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
    // the pending stock columns by the branch parameters (off in the demo), no service taxes
    const QStringList colunas = tela.Colunas(QStringLiteral("gd_Item"));
    // PosicaoColuna gives -1 for a column that is not there, as the next checks use it. Position
    // 12 holds without the photo column, which moves later columns on by one.
    EXPECT_EQ(PosicaoColuna(colunas, QStringLiteral("QTDSAI_PEN")), 12);
    EXPECT_EQ(TituloColuna(colunas, QStringLiteral("QTDENT_PEN")), QStringLiteral("Entradas Pendentes"));
    EXPECT_EQ(PosicaoColuna(colunas, QStringLiteral("BASISS")), -1);
    EXPECT_EQ(PosicaoColuna(colunas, QStringLiteral("QTDORI")), -1) << "without the photo switch";
}

TEST_F(FormPedido, WithoutActiveDeliveryTypesTheErrorIsShownAndTheScreenStillOpens) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db); // the suite's database gets its delivery types back
    exec(QStringLiteral("UPDATE TD_ENT SET ENTATI = 'F'"));
    Cria();
    // The assertion protects the access to the first message below and also shows that the problem
    // is reported once, although two combos depend on the delivery types.
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    const auto& m = dialogos.script.Messages[0];
    EXPECT_EQ(m.text,
              QStringLiteral("Não existe nenhum tipo de entrega ativo. Favor Verificar em Norvel Retaguarda "
                             "-> Tabelas -> Tipos de Entrega."));
    EXPECT_EQ(m.title, QStringLiteral("Erro"));
    EXPECT_EQ(m.type, TMsgDlgType::mtError);
    EXPECT_TRUE(tela.Itens(QStringLiteral("cb_Transpor")).isEmpty());
    EXPECT_TRUE(tela.Itens(QStringLiteral("cb_IorTipent")).isEmpty());
    // creation went on to its end
    EXPECT_FALSE(tela.Itens(QStringLiteral("cb_OrigemVenda")).isEmpty());
    EXPECT_TRUE(pedido->FBalanca != nullptr);
}

TEST_F(FormPedido, PhotoAndServiceTaxColumnsFollowTheSessionAndTheBranchParameters) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db); // the parameters hold for this test only
    // The switch and both parameters must be set before Cria, because the columns are laid out
    // during creation.
    Sessao->UsaPAPHOTO = true;
    // The parameter's definition is looked up by name in TT_PCS, and the row adds a value of 'T'
    // for it. Without such a row the tax columns are left out, as the creation test expects.
    exec(QStringLiteral("INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, VLRBOO) SELECT 2601, ID_PCS, 'T', 'T' "
                        "FROM TT_PCS WHERE NOMPCS = 'PERMITE_EDT_ISS_ORD'"));
    // Turning this parameter on changes the title of the pending entries from the plain "Entradas
    // Pendentes" to the one starting with "( + )".
    exec(QStringLiteral("UPDATE TT_IPC SET VLRBOO = 'T' WHERE ID_PCS IN (SELECT ID_PCS FROM TT_PCS "
                        "WHERE NOMPCS = 'CONSID_ENTPEN_SALREA')"));
    Cria();
    const QStringList c = tela.Colunas(QStringLiteral("gd_Item"));
    EXPECT_EQ(PosicaoColuna(c, QStringLiteral("QTDORI")), 7);
    EXPECT_EQ(PosicaoColuna(c, QStringLiteral("CONCLU")), 9) << "put at 8, then moved on by QTDORI";
    EXPECT_EQ(TituloColuna(c, QStringLiteral("QTDENT_PEN")), QStringLiteral("( + )~Entradas Pendentes"));
    EXPECT_EQ(TituloColuna(c, QStringLiteral("VLRISSRET")), QStringLiteral("Serviço~Vlr. ISS Retido"));
    // A column is described by its field, a number and its title, separated by tabs. The tax
    // columns go at the end, so they do not move the positions checked above.
    EXPECT_EQ(c.last(), QStringLiteral("VLRISSRET\t10\tServiço~Vlr. ISS Retido"));
}

TEST_F(FormPedido, ClosingRestoresTheSessionsPriceTableAndForgetsTheScreen) {
    NV_REQUIRE_DB();
    Cria();
    // The session is changed after creation, so the values checked below can only come from the
    // table kept by Cria and not from values left untouched.
    Sessao->FilialPreco = QStringLiteral("002");
    Sessao->CodigoPreco = QStringLiteral("7");
    tela.AtivaPagina(QStringLiteral("atObsOrc"));
    // FormClose does not destroy the object here: the test still owns it through pedido and can
    // look at its fields afterwards.
    pedido->FormClose();
    EXPECT_EQ(Sessao->FilialPreco, QStringLiteral("001"));
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("1"));
    EXPECT_EQ(frmOrder, nullptr);
    EXPECT_EQ(pedido->FBalanca, nullptr);
    EXPECT_TRUE(tela.ItensPrincipalHabilitados[QStringLiteral("miConfiguracoes")]);
    EXPECT_FALSE(dm->qr_CFG.Active());
    // The default of -1 tells a missing key from a stored page number.
    EXPECT_EQ(Ini().ReadInteger(QStringLiteral("CONFIG"), QStringLiteral("observacaoPadrao"), -1), 1)
        << "the observation page shown last";
}

TEST_F(FormPedido, TheCloseQueryAsksBeforeLosingChanges) {
    NV_REQUIRE_DB();
    Cria();
    const QString pergunta =
        QStringLiteral("Foram alterados dados do pedido. Deseja gravar as alterações antes de sair da tela?");

    // nothing changed: no question
    EXPECT_TRUE(pedido->FormCloseQuery());
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().join(QLatin1Char('|')).toStdString();

    // a line being keyed: No closes without saving, Cancel stays
    dm->qr_Item.Append();
    tela.DefineTexto(QStringLiteral("meObs"), QStringLiteral("entregar de manhã"));
    // Another page is made active on purpose, so that the later check shows the query itself going
    // back to FichaItens.
    tela.AtivaPagina(QStringLiteral("FichaDados"));
    dialogos.script.Answers = {mrCancel};
    EXPECT_FALSE(pedido->FormCloseQuery());
    // One message in total also confirms that the first, unchanged query asked nothing.
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, pergunta);
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(tela.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaItens"));
    EXPECT_EQ(tela.Texto(QStringLiteral("meObs")), QStringLiteral("entregar de manhã"))
        << "Cancel keeps everything";
    dialogos.script.Answers = {mrNo};
    // No lets the screen close and clears the observation, but it must not run the save.
    EXPECT_TRUE(pedido->FormCloseQuery());
    EXPECT_EQ(tela.Texto(QStringLiteral("meObs")), QString());
    EXPECT_FALSE(Rodou(QStringLiteral("btnOkClick")));

    // Yes runs the save: the idle screen holds no document, the save stops and the screen stays
    dialogos.script.Answers = {mrYes};
    // The trace held no btnOkClick just before, so finding it afterwards proves that this call ran
    // the save. A save that stops must keep the screen open, or the changes would be lost.
    EXPECT_FALSE(pedido->FormCloseQuery());
    EXPECT_TRUE(Rodou(QStringLiteral("btnOkClick")));
    // The pending line is thrown away so that the next steps depend on the reference entry alone.
    dm->qr_Item.CancelUpdates();

    // text in the reference entry is emptied and keeps the screen this once
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("CIMENTO-50"));
    // The first query only empties the entry and returns false. With the entry empty, the next one
    // can let the screen close.
    EXPECT_FALSE(pedido->FormCloseQuery());
    EXPECT_EQ(tela.Texto(QStringLiteral("edReferencia")), QString());
    dialogos.script.Answers = {mrNo};
    EXPECT_TRUE(pedido->FormCloseQuery());
}

TEST_F(FormPedido, YesInTheCloseQuerySavesTheChanges) {
    NV_REQUIRE_DB();
    Cria();
    // The type combo is filled and the screen shown before the document is loaded, since cbTipOrc
    // is given a value below.
    pedido->CarregaComboTipped();
    pedido->FormShow();
    Sessao->OperacoesDisp = QStringLiteral("O");
    TDocumentoTeste d;
    // The product code keeps its leading blanks: it is stored as a right-aligned text, so "501"
    // alone would be another value.
    d.Grades = {{"001", "  501", 0, 0}};
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    // the plan's instalment, so that the save's checks pass
    exec(QStringLiteral(
             "INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR)"
             " SELECT CODFIL, TIPPED, NUMPED, '1', TRUNC(AGORA()) + 30, TRUNC(AGORA()) + 30, VLRTOT, 0"
             " FROM TT_ORC WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
             .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    // The type is set before the number because EditCodigoExit looks the document up when the
    // number is left, and the key needs both.
    tela.DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
    tela.DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
    pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    tela.Habilita(QStringLiteral("btnOk"), true);
    // Here the change is an edit of the header, where the previous test used a new line, so both
    // datasets are shown to count as changes.
    dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName(QStringLiteral("OBSORC"))->SetAsString(QStringLiteral("guardar"));
    dialogos.script.Answers = {mrYes};
    EXPECT_TRUE(pedido->FormCloseQuery());
    // The value is read back from the table and not from qr_Pedido, which would show the edit even
    // if nothing had been saved.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT OBSORC FROM TT_ORC WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
                        .arg(k.CODFIL, k.TIPPED, k.NUMPED)),
              QStringLiteral("guardar"));
}

TEST_F(FormPedido, TheKeysOfTheScreen) {
    NV_REQUIRE_DB();
    Cria();
    // FormKeyDown takes the key by reference and sets it to 0 when it has handled it; consumida
    // expects exactly that.
    struct Caso {
        const char* nome;
        int tecla;
        Qt::KeyboardModifiers estado;
        const char* foco;      // the active control
        const char* pagina;    // the active page of Fichario
        const char* desligado; // a control disabled first
        const char* operacao;  // the operation expected to run ("" none)
        bool consumida;
    };
    const auto N = Qt::NoModifier, A = Qt::AltModifier, C = Qt::ControlModifier, S = Qt::ShiftModifier;
    // Modifiers must match exactly: Shift+F12 and Ctrl+Alt+H do nothing. The F4 cases with
    // btnBusca off show that the focused control gives the key another use, independent of the
    // button. F9 runs even with its own button off. F5 outside FichaDados is consumed without an
    // operation, while Esc in the two cells is left for the cell to handle.
    const Caso casos[] = {
        {"F12 saves", Qt::Key_F12, N, "", "FichaItens", "", "btnOkClick", true},
        {"F12 without OK", Qt::Key_F12, N, "", "FichaItens", "btnOk", "", false},
        {"Shift+F12", Qt::Key_F12, S, "", "FichaItens", "", "", false},
        {"F10 starts a document", Qt::Key_F10, N, "", "FichaItens", "", "BtnNovoClick", true},
        {"F10 without Novo", Qt::Key_F10, N, "", "FichaItens", "BtnNovo", "", false},
        {"F2 copies", Qt::Key_F2, N, "", "FichaItens", "", "btnCopiaClick", true},
        {"F4 searches", Qt::Key_F4, N, "", "FichaItens", "", "btnBuscaClick", true},
        {"Shift+F4", Qt::Key_F4, S, "", "FichaItens", "", "", false},
        {"F4 in the reference entry", Qt::Key_F4, N, "edReferencia", "FichaItens", "btnBusca",
         "EscolhaMultiplaProdutos", true},
        {"F4 in the customer code", Qt::Key_F4, N, "cb_CodCli", "FichaDados", "btnBusca", "ConfirmaParceiro",
         true},
        {"F4 elsewhere without Busca", Qt::Key_F4, N, "EditCodigo", "FichaItens", "btnBusca", "", false},
        {"F5 on Geral", Qt::Key_F5, N, "", "FichaDados", "", "ConfirmaParceiro", true},
        {"F5 on another page", Qt::Key_F5, N, "", "FichaItens", "", "", true},
        {"F6 gift list", Qt::Key_F6, N, "", "FichaItens", "", "btnInserirItemListaPresenteClick", true},
        {"F7 without lines", Qt::Key_F7, N, "", "FichaItens", "", "", false},
        {"F9 suggestion", Qt::Key_F9, N, "", "FichaItens", "BtnSugPro", "BtnSugProClick", true},
        {"F11 observation", Qt::Key_F11, N, "", "FichaItens", "", "btnObservacaoClick", true},
        {"F11 on another page", Qt::Key_F11, N, "", "FichaDados", "", "", false},
        {"Ctrl+F3 profitability", Qt::Key_F3, C, "", "FichaItens", "", "BtnLucClick", true},
        {"Ctrl+F7 code or reference", Qt::Key_F7, C, "", "FichaItens", "", "BtnRefClick", true},
        {"Ctrl+F7 on another page", Qt::Key_F7, C, "", "FichaDados", "", "", false},
        {"Ctrl+H history", Qt::Key_H, C, "", "FichaItens", "", "BtnHistoricoClick", true},
        {"Ctrl+Alt+H", Qt::Key_H, C | A, "", "FichaItens", "", "", false},
        {"Esc undoes", Qt::Key_Escape, N, "EditCodigo", "FichaItens", "", "BtnDesfazClick", true},
        {"Esc in the code cell", Qt::Key_Escape, N, "ed_Codigo", "FichaItens", "", "", false},
        {"Esc in the description", Qt::Key_Escape, N, "cb_PesDescricao", "FichaItens", "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All buttons are enabled again for each case, since the case before may have disabled
        // one.
        for (const TControlePedido& ct : ControlesPedido())
            if (ct.Tipo == TTipoControle::Botao) tela.Habilita(ct.Nome, true);
        if (*c.desligado) tela.Habilita(QLatin1String(c.desligado), false);
        tela.Foco = QLatin1String(c.foco);
        tela.AtivaPagina(QLatin1String(c.pagina));
        // The trace is cleared after the preparation, so only operations started by the key are
        // counted.
        LimpaRastro();
        // The case is const and the handler writes to its argument, so it gets a copy.
        int tecla = c.tecla;
        pedido->FormKeyDown(tecla, c.estado);
        EXPECT_EQ(tecla == 0, c.consumida);
        const QStringList rastro = Rastro();
        // An expected operation may run others, so it only has to be in the trace. A case without
        // an operation needs the trace to be completely empty.
        if (*c.operacao)
            EXPECT_TRUE(rastro.contains(QLatin1String(c.operacao)))
                << rastro.join(QLatin1Char(',')).toStdString();
        else
            EXPECT_TRUE(rastro.isEmpty()) << rastro.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(FormPedido, AltF12OpensTheSaveMenuAndEscWithoutADocumentCloses) {
    NV_REQUIRE_DB();
    Cria();
    int tecla = Qt::Key_F12;
    pedido->FormKeyDown(tecla, Qt::AltModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(tela.MenusSalvarMostrados, 1);
    // The handled key was set to 0, so it has to be given again before the next call.
    tecla = Qt::Key_F12;
    pedido->FormKeyDown(tecla, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(tela.MenusSalvarMostrados, 1) << "Ctrl+Alt+F12 is not Alt+F12";

    // With BtnDesfaz enabled, Esc would undo, as in the table of keys. Only when there is nothing
    // to undo does it close the screen.
    tela.Habilita(QStringLiteral("BtnDesfaz"), false);
    tela.Foco = QStringLiteral("edReferencia");
    tecla = Qt::Key_Escape;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(tela.Fechada);
}

TEST_F(FormPedido, EscInTheGridClosesOnlyWhileTheLinesAreBrowsed) {
    NV_REQUIRE_DB();
    Cria();
    tela.Habilita(QStringLiteral("BtnDesfaz"), false);
    tela.Foco = QStringLiteral("gd_Item");
    // The open line puts the dataset in insert state, and Esc then belongs to the grid. Closing
    // here would lose the line together with the screen.
    dm->qr_Item.Append();
    int tecla = Qt::Key_Escape;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_NE(tecla, 0) << "the grid cancels the line itself";
    EXPECT_FALSE(tela.Fechada);
    // Cancel returns the dataset to browsing. The key was not consumed the first time, so the same
    // variable still holds Esc for the second call.
    dm->qr_Item.Cancel();
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(tela.Fechada);
}

TEST_F(FormPedido, F3GoesToTheNextPageAndTheSecondF3BringsTheFocusBack) {
    NV_REQUIRE_DB();
    Cria();
    // Hiding these pages leaves FichaItens and FichaDados to move between, so the second F3 has to
    // wrap round to the first page.
    for (const char* p : {"ts_SrvAdicionais", "FichaParcelas", "FichaOutros", "ts_Alteracoes"})
        tela.Mostra(QLatin1String(p), false);
    tela.Foca(QStringLiteral("edReferencia"));
    int tecla = Qt::Key_F3;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tela.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaDados"))
        << "hidden pages skipped";
    // The focus goes to a control of the other page, so finding edReferencia at the end shows that
    // it was remembered when the page was left.
    tela.Foca(QStringLiteral("cb_CodCli"));
    tecla = Qt::Key_F3;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tela.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaItens")) << "cyclic";
    EXPECT_EQ(tela.ControleAtivo(), QStringLiteral("edReferencia"));
}

TEST_F(FormPedido, ArrowsMarkTheNavigationAndEnterMovesOnOutsideMemosAndGrids) {
    NV_REQUIRE_DB();
    Cria();
    tela.Foco = QStringLiteral("gd_Item");
    int tecla = Qt::Key_Down;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_NE(tecla, 0);
    // The flag tells Banner to leave the picture alone while the user moves through the lines.
    EXPECT_TRUE(pedido->FNavegandoPorSetas);

    QChar enter = QLatin1Char('\r');
    // The character is passed by reference: null afterwards means that Enter was used to move on,
    // unchanged means that the control gets it.
    pedido->FormKeyPress(enter);
    EXPECT_EQ(enter, QLatin1Char('\r')) << "the grid keeps its Enter";
    tela.Foca(QStringLiteral("EditCodigo"));
    pedido->FormKeyPress(enter);
    EXPECT_TRUE(enter.isNull());
    EXPECT_EQ(tela.ControleAtivo(), QStringLiteral("btnBusca"));
    tela.AtivaPagina(QStringLiteral("FichaDados"));
    tela.Foca(QStringLiteral("meObs"));
    // The call for EditCodigo set the character to null, so it is put back before the memo is
    // tried.
    enter = QLatin1Char('\r');
    pedido->FormKeyPress(enter);
    EXPECT_EQ(enter, QLatin1Char('\r')) << "a memo takes the line break";
}

TEST_F(FormPedido, ColumnsFollowTheIniFileAndThePreferences) {
    NV_REQUIRE_DB();
    Cria();
    // A stored line is opened first because HabilitaColunas sets flags on the fields of qr_Item,
    // which the checks then read.
    UmaLinha();
    TIniFile ini = Ini();
    // The keys have the names of the fields. Each field has its own default for a missing key, as
    // VLRITE and DESGRA show below.
    ini.WriteBool(QStringLiteral("Colunas"), QStringLiteral("VLRENT"), false);
    ini.WriteBool(QStringLiteral("Colunas"), QStringLiteral("REFBAS"), true);
    ini.WriteBool(QStringLiteral("Colunas"), QStringLiteral("NOMDOU"), true);
    tela.Preferencias = {QStringLiteral("miPesquisaDescricao"), QStringLiteral("miUsaFrete")};
    // Plan "0" stands for no plan, so VLRPGT1 is hidden while the real plan in the second setting
    // shows VLRPGT2.
    Sessao->PlanoPagamento1 = QStringLiteral("0");
    Sessao->PlanoPagamento2 = QStringLiteral("001  2");
    pedido->HabilitaColunas();
    EXPECT_FALSE(Visivel("VLRENT")) << "its key";
    EXPECT_TRUE(Visivel("VLRITE")) << "a key that is missing counts as true";
    EXPECT_TRUE(Visivel("REFBAS")) << "a key whose default is false, set";
    EXPECT_FALSE(Visivel("DESGRA")) << "a key whose default is false, missing";
    EXPECT_TRUE(Visivel("DESMAT"));
    EXPECT_FALSE(Visivel("DESCRI")) << "the search by description shows DESMAT instead";
    EXPECT_FALSE(Visivel("NOMDOU")) << "pharmacy columns need the pharmacy switch";
    EXPECT_TRUE(Visivel("VLRFRE"));
    EXPECT_FALSE(Visivel("TIPENT")) << "without \"Permite entrega\"";
    EXPECT_FALSE(Visivel("VLRPGT1"));
    EXPECT_TRUE(Visivel("VLRPGT2"));

    // The whole list is replaced, so the search by description and the freight are switched off in
    // the same step.
    tela.Preferencias = {QStringLiteral("miPermiteEntrega")};
    Sessao->UsaFarmacia = true;
    // The second call must also undo the first: DESMAT and VLRFRE go away, and NOMDOU appears with
    // the same ini key now that the pharmacy switch is on.
    pedido->HabilitaColunas();
    EXPECT_TRUE(Visivel("DESCRI"));
    EXPECT_FALSE(Visivel("DESMAT"));
    EXPECT_FALSE(Visivel("VLRFRE"));
    EXPECT_TRUE(Visivel("TIPENT"));
    EXPECT_TRUE(Visivel("NOMDOU"));
}

TEST_F(FormPedido, ThePanelPositionOfThePreferences) {
    NV_REQUIRE_DB();
    Cria();
    struct Caso {
        const char* posicao;
        TPainelItens esperado;
    };
    // All three preferences stay on for every case, so the differences in the result come from the
    // position alone.
    tela.Preferencias = {QStringLiteral("miUsaImagem"), QStringLiteral("miPermiteEntrega"),
                         QStringLiteral("miUsaSaldo")};
    // "N" turns everything off in spite of the preferences, and an empty position counts as "N".
    // An unknown one such as "X" counts as "I". The last flag is true for "I" but not for "D".
    const Caso casos[] = {
        {"N", {QStringLiteral("N"), false, false, false}}, {"", {QStringLiteral("N"), false, false, false}},
        {"D", {QStringLiteral("D"), true, true, false}},   {"I", {QStringLiteral("I"), true, true, true}},
        {"X", {QStringLiteral("I"), true, true, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicao);
        Sessao->PosicaoPainel = QLatin1String(c.posicao);
        pedido->AplicaConfiguracao();
        EXPECT_TRUE(tela.PainelItens() == c.esperado);
    }
    // Each AplicaConfiguracao saves the preferences once, so five cases give five saves.
    EXPECT_EQ(tela.PreferenciasGravadas, int(std::size(casos)));
}

TEST_F(FormPedido, PreferencesSetPrintOrderBannerComandaAndTheDescriptionColumns) {
    NV_REQUIRE_DB();
    Cria();
    tela.Preferencias = {QStringLiteral("miLocalizacao"), QStringLiteral("miUsaBanner"),
                         QStringLiteral("miComanda")};
    Sessao->CorFundo = clSkyBlue;
    Sessao->MensagemBanner = QStringLiteral("Norvel Order");
    Sessao->UsaFarmacia = true;
    // Quotes round a name, single or double, are removed before it is matched. "Fabricante"
    // matches no column and is dropped, so four names give three columns.
    Sessao->CamposCbProdutos = {QStringLiteral("Descrição"), QStringLiteral("\"Marca\""),
                                QStringLiteral("'Preço'"), QStringLiteral("Fabricante")};
    // The box is ticked first, otherwise the check that it ends up unticked would prove nothing.
    tela.Marca(QStringLiteral("ck_Televendas"), true);
    pedido->AplicaConfiguracao();
    // The location preference puts LOCALI between the two fixed keys; without it the order is
    // SITITE, NUMITE.
    EXPECT_EQ(pedido->FOrdemImpressaoItens, QStringLiteral("SITITE, LOCALI, NUMITE"));
    EXPECT_TRUE(tela.Visivel(QStringLiteral("pn_Banner")));
    EXPECT_EQ(tela.Cor(QStringLiteral("pn_Banner")), clSkyBlue);
    EXPECT_EQ(tela.Texto(QStringLiteral("lb_Produto")), QStringLiteral("Norvel Order"));
    EXPECT_TRUE(pedido->UsaComanda);
    EXPECT_TRUE(tela.Visivel(QStringLiteral("edNumBlo")));
    EXPECT_EQ(tela.Largura, 873) << "comandas in a pharmacy widen the screen";
    EXPECT_FALSE(tela.Marcado(QStringLiteral("ck_Televendas"))) << "no telesales without delivery";
    EXPECT_EQ(tela.Colunas(QStringLiteral("cb_PesDescricao")),
              (QStringList{"DESMAT\t40\tDescrição\tF", "DESMAR\t12\tMarca\tF", "PRECO\t9\tPreço\tF"}));
    EXPECT_EQ(CodigosItens(tela.Itens(QStringLiteral("cbTipOrc"))), (QSet<QString>{"O", "S", "P"}));

    // The session still has the pharmacy switch and the banner text, so what disappears now
    // depends on the preferences alone.
    tela.Preferencias = {};
    pedido->AplicaConfiguracao();
    EXPECT_EQ(pedido->FOrdemImpressaoItens, QStringLiteral("SITITE, NUMITE"));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("pn_Banner")));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("edNumBlo")));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("ed_Frete")));
}

TEST_F(FormPedido, TheBannerShowsTheLineAndAMissingPictureDoesNotRaise) {
    NV_REQUIRE_DB();
    Cria();
    UmaLinha();
    // A position other than "N" is needed, because "N" turns the panel off even with the picture
    // preference set.
    Sessao->PosicaoPainel = QStringLiteral("I");
    tela.Preferencias = {QStringLiteral("miUsaImagem")};
    pedido->AplicaConfiguracao();
    TDataSet& l = dm->qr_Item;
    l.Edit();
    // The trailing blanks are removed before the parts are joined, so the text reads "TINTA
    // ACRÍLICA - BRANCO".
    l.FieldByName(QStringLiteral("DESMAT"))->SetAsString(QStringLiteral("TINTA ACRÍLICA  "));
    l.FieldByName(QStringLiteral("NOMITDIV"))->SetAsString(QStringLiteral("BRANCO"));
    // Colour code 3 lets the colour's name in, while size code 0 leaves "18L" out although the
    // name is filled. ESPMAT follows on a line of its own.
    l.FieldByName(QStringLiteral("CODCOR"))->SetAsInteger(3);
    l.FieldByName(QStringLiteral("NOMITSUB"))->SetAsString(QStringLiteral("18L"));
    l.FieldByName(QStringLiteral("CODTAM"))->SetAsInteger(0);
    l.FieldByName(QStringLiteral("ESPMAT"))->SetAsString(QStringLiteral("FOSCA"));
    l.FieldByName(QStringLiteral("FILMAT"))->SetAsString(QStringLiteral("001"));
    l.FieldByName(QStringLiteral("CODMAT"))->SetAsString(QStringLiteral("  101"));
    // Without an argument the banner looks for the product's own picture, so FILMAT and CODMAT
    // have to be set before the call.
    pedido->Banner();
    EXPECT_EQ(tela.Texto(QStringLiteral("lb_Produto")), QStringLiteral("TINTA ACRÍLICA - BRANCO\nFOSCA"))
        << "a size of code 0 is left out";
    EXPECT_EQ(tela.Imagem, QStringLiteral("?")) << "the product's picture file does not exist";
    // The name is kept even though no picture could be loaded.
    EXPECT_EQ(pedido->FUltimaImagemBanner, QStringLiteral("tinta_acrilica.jpg"));

    // The picture is registered with forward slashes and asked for with backslashes, so the path
    // has to be converted before the file is looked for.
    tela.ImagensExistentes << QStringLiteral("/fotos/rolo.png");
    pedido->Banner(QStringLiteral("\\fotos\\rolo.png"));
    EXPECT_EQ(tela.Imagem, QStringLiteral("/fotos/rolo.png"));

    // Once DESGRA is filled it replaces the whole composed text, including the line from ESPMAT.
    l.FieldByName(QStringLiteral("DESGRA"))->SetAsString(QStringLiteral("TINTA ACRÍLICA BRANCO 18L"));
    pedido->FNavegandoPorSetas = true;
    // "outra.png" is not among the existing pictures, so an attempt to load it would show. The
    // text still follows the line while the old picture stays.
    pedido->Banner(QStringLiteral("outra.png"));
    EXPECT_EQ(tela.Texto(QStringLiteral("lb_Produto")), QStringLiteral("TINTA ACRÍLICA BRANCO 18L"));
    EXPECT_EQ(tela.Imagem, QStringLiteral("/fotos/rolo.png")) << "no picture is loaded while arrows move";
}
