/*
 * Checks the authorisation step that stands between an edited order and its save: who may sign,
 * which pending requests a supervisor releases, and the state the order ends in. Most tests drive
 * the rules object over an in-memory screen, putting text in a box and then calling that box's
 * exit handler by hand; the last ones drive the real window from a scripted modal callback. Both
 * work on stored document 00000002, whose header, requests and sellers are datasets shared with
 * the order screen. Requests are normally appended before the screen is shown, because showing it
 * decides the layout and the approval state. Database changes are made under a transaction guard.
 */
#include "DocumentoDemoTeste.h"
#include "TelaAutorizacaoTeste.h"

#include "order/NVFAUTORIZACAO.h"
#include "order/NVUAutorizacao.h"
#include "platform/DBGrid.h"
#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

TEST(ExibicaoAutorizacao, ASaveWhileTheScreenShowsIsRefused) {
    int interna = -1;
    const int externa = ExibeAutorizacao([&] {
        EXPECT_TRUE(AutorizacaoEmExibicao());
        // This call comes while the outer callback is still running, so it gets Voltar instead of
        // the Confirmado its own callback would return. The outer result is not disturbed, and the
        // showing flag drops once the outer call ends.
        interna = ExibeAutorizacao([] { return int(TAutorizacao::Confirmado); });
        return int(TAutorizacao::Confirmado);
    });
    EXPECT_EQ(externa, TAutorizacao::Confirmado);
    EXPECT_EQ(interna, TAutorizacao::Voltar);
    EXPECT_FALSE(AutorizacaoEmExibicao());
}

// Runs the rules without a window: aut holds the texts, visibility, size and focus they set, and
// aut.fechada stays -1 until they close the screen with a result.
struct AutorizacaoTeste : DocumentoDemoTeste {
    TTelaAutorizacaoMemoria aut;
    std::unique_ptr<TAutorizacao> regras;

    void TearDown() override {
        // The rules are built over *pedido and aut, so they go before the base teardown takes the
        // order screen down.
        regras.reset();
        DocumentoDemoTeste::TearDown();
    }
    // The order screen on a stored document of branch 001 with its stored requests, and the
    // authorisation screen prepared over it.
    void Abre(const QString& Numero, const TParametrosAutorizacao& Parametros = TParametrosAutorizacao()) {
        AbreComPedidos(Numero);
        regras = std::make_unique<TAutorizacao>(*pedido, aut);
        regras->Dono = QStringLiteral("NORVEL");
        regras->Prepara(Parametros);
    }
    // Kept apart from Abre so that a test can append requests or change permissions between
    // preparing the screen and showing it.
    void Mostra() { regras->FormShow(); }
    // The order screen on the document with its stored requests and sellers.
    void AbreComPedidos(const QString& Numero) {
        AbreDocumento(Numero);
        TdmAutorizacao& d = pedido->dmAutorizacao();
        // Requests and sellers are opened under the same branch, type and number as the document;
        // a different key would pair the header with another order's rows.
        d.AbreAutorizacoes(QStringLiteral("001"), QStringLiteral("O"), Numero);
        d.AbreVendedores(QStringLiteral("001"), QStringLiteral("O"), Numero);
    }
    // A pending request appended as the validation does.
    void Pede(int Codigo, const QString& Texto, double TaxDes = 0) {
        QStringList lista;
        // The tests look at the row this appends to the requests dataset; what the call leaves in
        // lista is dropped.
        pedido->AdicionaErro(Texto, QString(), QString(), 0, 0, Codigo, lista, TaxDes);
    }
    QString Pedido(const char* Campo) const {
        // Reads the header dataset in memory, so a test sees the new state before anything is
        // saved.
        return dm->qr_Pedido.FieldByName(QLatin1String(Campo))->AsString();
    }
    // Gives one "type:new state" text per request in dataset order, for example "2:P" for a
    // pending request of type 2. The walk leaves the cursor past the last row, so a caller that
    // then wants a row must position the dataset again.
    QStringList Estados() {
        QStringList r;
        TDataSet& a = pedido->dmAutorizacao().qrAUT;
        for (a.First(); !a.Eof(); a.Next())
            r << a.FieldByName(QStringLiteral("TIPAUT"))->AsString() + QLatin1Char(':') +
                     a.FieldByName(QStringLiteral("FLGEST_NOVO"))->AsString();
        return r;
    }
    // Only stores the text. No handler runs, so a test must call the matching exit handler for the
    // rules to notice it.
    void Digita(const char* Controle, const QString& Texto) { aut.textos[QLatin1String(Controle)] = Texto; }
};

TEST_F(AutorizacaoTeste, ShowingWithoutRequests) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre(QStringLiteral("00000002"));
    Mostra();
    // With nothing pending the order is approved on showing, and the window takes its low form,
    // 320 high; with requests it is 595 high and has the grid.
    EXPECT_EQ(Pedido("APROVA"), QStringLiteral("A"));
    EXPECT_EQ(aut.altura, 320);
    EXPECT_FALSE(aut.Visivel(QStringLiteral("GridErros")));
    EXPECT_FALSE(aut.Visivel(QStringLiteral("edSupervisor")));
}

TEST_F(AutorizacaoTeste, SalesmanPasswordMd5AndOlderDigests) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre(QStringLiteral("00000002"));
    Mostra();
    EXPECT_EQ(aut.Texto(QStringLiteral("edVendedor")), QStringLiteral("VENDEDOR")); // the header's seller
    EXPECT_FALSE(aut.Texto(QStringLiteral("ednomven")).isEmpty());

    Digita("edSenha", QStringLiteral("errada"));
    regras->edSenhaExit();
    EXPECT_FALSE(regras->SenhaAceita());
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Senha inválida"));
    // Blanks around the password do not make it wrong.
    Digita("edSenha", QStringLiteral(" vendedor "));
    regras->edSenhaExit();
    EXPECT_TRUE(regras->SenhaAceita());

    // a user without an MD5 digest: his two older digests
    exec(QStringLiteral("UPDATE TT_USU SET CSENHA = NULL, SENHA1 = '%1', SENHA2 = '%2' WHERE CODUSU = '  3'")
             .arg(CodificaSenha(QStringLiteral("001"), QStringLiteral("3"), 1, QStringLiteral("antiga")),
                  CodificaSenha(QStringLiteral("001"), QStringLiteral("3"), 2, QStringLiteral("antiga"))));
    Digita("edVendedor", QStringLiteral("3")); // by external code
    regras->edVendedorExit();
    EXPECT_EQ(aut.Texto(QStringLiteral("ednomven")), QStringLiteral("SUPERVISOR DE DEMONSTRAÇÃO"));
    // With CSENHA empty the check turns to SENHA1 and SENHA2, both made from "antiga". The
    // password "supervisor", which this user signs with in other tests, therefore fails here, and
    // with a different message from the one for a wrong MD5 password.
    Digita("edSenha", QStringLiteral("supervisor"));
    regras->edSenhaExit();
    EXPECT_FALSE(regras->SenhaAceita());
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Senha do sistema difere da senha do banco"));
    Digita("edSenha", QStringLiteral("antiga"));
    regras->edSenhaExit();
    EXPECT_TRUE(regras->SenhaAceita());

    // unknown and inactive users are refused and the field is cleared
    Digita("edVendedor", QStringLiteral("ninguem"));
    regras->edVendedorExit();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Usuário não encontrado"));
    EXPECT_TRUE(aut.Texto(QStringLiteral("edVendedor")).isEmpty());
    EXPECT_EQ(aut.foco, QStringLiteral("edVendedor"));
}

TEST_F(AutorizacaoTeste, Permission169SupervisorOnlyForItsCodes) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral(
        "INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CSENHA, NIVUSU, SIGNAT)"
        " VALUES ('001', ' 99', 'ESTOQUE', 'LIBERADOR DE ESTOQUE', UPPER(MD5('estoque')), 1, 2)"));
    // Permission 169 makes this user acceptable as supervisor while the pending requests are of
    // the codes it covers, as code 8 is.
    exec(QStringLiteral("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001', ' 99', 29, 'S'),"
                        " ('001', ' 99', 169, 'S')"));
    Abre(QStringLiteral("00000002"));
    Pede(8, QStringLiteral("Falta(m) 2 UN para o produto CIMENTO"));
    Mostra();
    Digita("edSupervisor", QStringLiteral("ESTOQUE"));
    regras->edSupervisorExit();
    EXPECT_EQ(aut.Texto(QStringLiteral("edNomSup")), QStringLiteral("LIBERADOR DE ESTOQUE"));
    EXPECT_EQ(aut.Texto(QStringLiteral("lbsenha")), QStringLiteral("Senha Supervisor"));

    // Appended after the screen was shown, with no second showing: the exit handler looks at the
    // requests as they are at that moment. Codes 8 and 15 are now both pending, 15 is outside his
    // right, and the user accepted a moment ago is refused.
    Pede(15, QStringLiteral("O valor da compra (1,00) é superior ao saldo atual (0,00) do cliente."));
    Digita("edSupervisor", QStringLiteral("ESTOQUE"));
    regras->edSupervisorExit();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("O usuário não é supervisor"));
    EXPECT_TRUE(aut.Texto(QStringLiteral("edSupervisor")).isEmpty());
    EXPECT_TRUE(aut.Texto(QStringLiteral("edNomSup")).isEmpty());
}

TEST_F(AutorizacaoTeste, PendingRequestsSaveTheDocumentEmAprovacao) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    // Sets the supervisor's discount limit to 10. The request below carries -12, which as a signed
    // number would be under 10, so its refusal also shows that the size of the percentage is
    // compared.
    exec(QStringLiteral("UPDATE TT_USU SET SUPMAX = 10 WHERE CODUSU = '  3'"));
    Abre(QStringLiteral("00000002"));
    Pede(2, QStringLiteral("O valor do desconto/acréscimo(itens) ( -12,00% ) está fora limites deste plano."),
         -12);
    Pede(70, QStringLiteral("Passou do prazo de validade e foi editado sem recálculo de valores."));
    Mostra();
    // a stored document with requests is shown "Em Aprovação"
    EXPECT_EQ(Pedido("APROVA"), QStringLiteral("E"));
    EXPECT_EQ(aut.altura, 595);
    EXPECT_TRUE(aut.Visivel(QStringLiteral("GridErros")));

    // approving asks for a supervisor, whose rights release what they cover
    TDataSet& p = dm->qr_Pedido;
    p.Edit();
    p.FieldByName(QStringLiteral("APROVA"))->SetAsString(QStringLiteral("A"));
    p.FieldByName(QStringLiteral("CHVAPR"))->SetAsInteger(1);
    // The header fields are written first and the handler is then called by hand, since the
    // in-memory screen has no combo to do either. Asking for approval with requests pending is
    // what brings up the supervisor's box.
    regras->cbAprovaChange(QStringLiteral("A"));
    EXPECT_TRUE(aut.Visivel(QStringLiteral("edSupervisor")));
    Digita("edSupervisor", QStringLiteral("SUPERVISOR"));
    regras->edSupervisorExit();
    Digita("edSenha", QStringLiteral("supervisor"));
    regras->edSenhaExit();
    ASSERT_TRUE(regras->SenhaAceita());

    // the discount is above his maximum: No keeps the screen open and undoes the releases
    dialogos.script.Answers = {mrNo};
    regras->BtnOkClick();
    EXPECT_EQ(aut.fechada, -1);
    EXPECT_TRUE(
        Mensagens().last().startsWith(QStringLiteral("DAV/Pré-venda não pode ser aprovado porque o % de "
                                                     "desconto está acima do permitido para o supervisor")));
    // Request 70 is within the supervisor's rights, yet it is pending again too: answering No
    // takes back every release of this attempt, not just the refused one.
    EXPECT_EQ(Estados(), (QStringList{QStringLiteral("2:P"), QStringLiteral("70:P")}));
    // The signature goes with the releases, so the second attempt below has to give both
    // supervisor and password again.
    EXPECT_TRUE(aut.Texto(QStringLiteral("edSupervisor")).isEmpty());
    EXPECT_FALSE(regras->SenhaAceita());

    // Yes: saved "Em Aprovação", the request the supervisor covered released in his name
    Digita("edSupervisor", QStringLiteral("SUPERVISOR"));
    regras->edSupervisorExit();
    Digita("edSenha", QStringLiteral("supervisor"));
    regras->edSenhaExit();
    dialogos.script.Answers = {mrYes};
    regras->BtnOkClick();
    EXPECT_EQ(aut.fechada, TAutorizacao::Confirmado);
    // Approval was asked for, but request 2 is still pending, and one pending request is enough to
    // keep the order at "E".
    EXPECT_EQ(Pedido("APROVA"), QStringLiteral("E"));
    EXPECT_EQ(Estados(), (QStringList{QStringLiteral("2:P"), QStringLiteral("70:A")}));
    TDataSet& a = pedido->dmAutorizacao().qrAUT;
    // Estados left the cursor past the end; Last brings it to request 70, the released one.
    a.Last();
    EXPECT_EQ(a.FieldByName(QStringLiteral("FLGEST"))->AsString(), QStringLiteral("A"));
    EXPECT_EQ(a.FieldByName(QStringLiteral("CODUSU"))->AsString(), QStringLiteral("  3"));

    // written by the save: released in his name, pending stamped with the last user looked up
    pedido->ComplementaAutorizacao();
    // Each row is read as type, state and user code three characters wide: "70A  3" is request 70,
    // released, user "  3".
    EXPECT_EQ(
        valor(QStringLiteral("SELECT STRING_AGG(TIPAUT || FLGEST || CODUSU, ',' ORDER BY TIPAUT) FROM TT_AUT"
                             " WHERE NUMPED = '00000002'")),
        QStringLiteral("2P  3,70A  3"));
}

TEST_F(AutorizacaoTeste, SellersGridWithAndWithoutPermission260) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral("UPDATE TT_CFG SET MULT_VENDEDORES = 'T'"));
    Abre(QStringLiteral("00000002"));
    // The array counts from zero, so index 259 is permission 260.
    Sessao->Permissoes[259] = false;
    Mostra();
    EXPECT_TRUE(aut.Visivel(QStringLiteral("pn_Vdd")));
    EXPECT_EQ(aut.largura, 646);
    EXPECT_FALSE(aut.Habilitado(QStringLiteral("gd_Vdd")));
    // The button's handler checks the permission itself and does not rely on the disabled grid;
    // the document keeps its one seller.
    regras->bt_IncluirVddClick();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Vendedor sem permissão [260] Realizar Troca de Vendedor!"));
    EXPECT_EQ(pedido->dmAutorizacao().qr_Vdd.RecordCount(), 1);

    Sessao->Permissoes[259] = true;
    Mostra();
    EXPECT_TRUE(aut.Habilitado(QStringLiteral("gd_Vdd")));
    regras->bt_IncluirVddClick();
    // The chosen key joins the branch "001" and the seller code "  1", blanks included, with one
    // more character after them. The code must reach CODVDD with its padding.
    regras->cb_VddEscolhe(QStringLiteral("001  1T"));
    TDataSet& v = pedido->dmAutorizacao().qr_Vdd;
    EXPECT_EQ(v.RecordCount(), 2);
    EXPECT_EQ(v.FieldByName(QStringLiteral("CODVDD"))->AsString(), QStringLiteral("  1"));
    pedido->ComplementaVendedores();
    EXPECT_EQ(valor(QStringLiteral("SELECT STRING_AGG(TRIM(CODVEN), ',' ORDER BY CODVEN) FROM TT_VDD"
                                   " WHERE NUMPED = '00000002'")),
              QStringLiteral("1,3"));

    // on a document that may not be edited the panel is hidden and the window narrow
    pedido->FPedidoEditavel = false;
    Mostra();
    // Permission 260 is still granted here, so it is the locked document alone that hides the
    // panel and brings the width from 646 to 514.
    EXPECT_FALSE(aut.Visivel(QStringLiteral("pn_Vdd")));
    EXPECT_EQ(aut.largura, 514);
}

TEST_F(AutorizacaoTeste, WithdrawalNeedsTheAcceptedPassword) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre(QStringLiteral("00000002"));
    Mostra();
    dialogos.script.Answers = {mrYes};
    regras->BtnCancelarPedidoClick();
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("Deseja desistir?"));
    // The question comes first and the password is checked after the Yes. Without an accepted
    // password the screen stays open and Resultado is back at Nenhum, so no withdrawal is left
    // behind for the caller.
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Senha inválida."));
    EXPECT_EQ(aut.fechada, -1);
    EXPECT_EQ(regras->Resultado, TAutorizacao::Nenhum);

    Digita("edSenha", QStringLiteral("vendedor"));
    regras->edSenhaExit();
    dialogos.script.Answers = {mrYes};
    int tecla = Qt::Key_F2;
    regras->FormKeyDown(tecla);
    // The key is passed by reference and set to 0 once used, which keeps it from being handled a
    // second time.
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(aut.fechada, TAutorizacao::Desistir);
}

TEST_F(AutorizacaoTeste, TheWindowShowsTheScreenAndItsKeys) {
    NV_REQUIRE_DB();
    EnsureApp();
    TTransactionGuard desfaz(&Db);
    AbreComPedidos(QStringLiteral("00000002"));
    QStringList vistos;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        // ASSERT_NE cannot be used in a lambda that returns int, so a failed cast is reported here
        // and the next line leaves before f is used.
        EXPECT_NE(f, nullptr);
        if (!f) return int(mrCancel);
        for (const char* c :
             {"cbAprova", "lcDescAprov", "cbAprCliente", "edVendedor", "ednomven", "edSupervisor", "edNomSup",
              "edSenha", "edBloco", "edReserva", "ckRes", "ch_Separa", "gbAloca", "gd_Vdd", "GridErros",
              "bt_SolicitacaoRemota", "BtnCancelarPedido", "BtnCancelar", "BtnOk"})
            if (f->Controle(QLatin1String(c))) vistos << QLatin1String(c);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Autorização"));
        EXPECT_EQ(f->Texto(QStringLiteral("edVendedor")), QStringLiteral("VENDEDOR"));
        // the salesman's password, then F10
        f->DefineTexto(QStringLiteral("edSenha"), QStringLiteral("vendedor"));
        f->Regras.edSenhaExit();
        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so result() already holds what F10
        // decided.
        QCoreApplication::sendEvent(f, &f10);
        return f->result();
    };
    const TRespostaTelaAutorizacao r = MostraAutorizacao(*pedido, TParametrosAutorizacao());
    // This is the number of names in the list above; a control the window lacks makes it smaller,
    // and a name added to the list must raise it.
    EXPECT_EQ(vistos.size(), 19);
    EXPECT_EQ(r.Resultado, TAutorizacao::Confirmado);
    EXPECT_FALSE(r.SolicitaRemota);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("FILVEN"))->AsString(), QStringLiteral("001"));

    // Esc goes back
    dialogos.script.OnModal = [&](QDialog* janela) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(janela, &esc);
        return janela->result();
    };
    EXPECT_EQ(MostraAutorizacao(*pedido, TParametrosAutorizacao()).Resultado, TAutorizacao::Voltar);
}

// A pending request: the window shows the supervisor's fields; the supervisor typed where the
// salesman goes lands in them, the salesman stays the document's, and his password with F10
// releases the request.
TEST_F(AutorizacaoTeste, ThePendingRequestShowsTheSupervisorsFieldsInTheWindow) {
    NV_REQUIRE_DB();
    EnsureApp();
    TTransactionGuard desfaz(&Db);
    AbreComPedidos(QStringLiteral("00000002"));
    QStringList lista;
    pedido->AdicionaErro(QStringLiteral("Falta(m) 2 UN para o produto CIMENTO"), QString(), QString(), 0, 0,
                         8, lista, 0);
    QStringList vistos;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        // isVisible is true only for a widget whose window is shown, so the checks below need the
        // window really open.
        f->show();
        f->activateWindow();
        QWidget* supervisor = f->Controle(QStringLiteral("edSupervisor"));
        vistos << (supervisor->isVisible() ? QStringLiteral("supervisor") : QStringLiteral("sem supervisor"));
        vistos << f->Texto(QStringLiteral("lbsenha"));
        auto* vendedor = qobject_cast<QLineEdit*>(f->Controle(QStringLiteral("edVendedor")));
        vendedor->setFocus();
        // The box already holds the document's seller; selecting it all makes the typed name
        // replace it instead of joining it.
        vendedor->selectAll();
        QTest::keyClicks(vendedor, QStringLiteral("SUPERVISOR"));
        QTest::keyClick(vendedor, Qt::Key_Return);
        vistos << f->Texto(QStringLiteral("edVendedor")) << f->Texto(QStringLiteral("edSupervisor"))
               << f->Texto(QStringLiteral("lbsenha"));
        // the seller's and the supervisor's names are read whole
        QCoreApplication::processEvents();
        for (const char* n : {"ednomven", "edNomSup"}) {
            auto* nome = qobject_cast<QLineEdit*>(f->Controle(QLatin1String(n)));
            EXPECT_FALSE(nome->text().trimmed().isEmpty()) << n;
            EXPECT_LE(nome->fontMetrics().horizontalAdvance(nome->text()) + 6, nome->contentsRect().width())
                << n << ": " << nome->text().toStdString() << " in " << nome->width();
        }
        auto* senha = qobject_cast<QLineEdit*>(f->Controle(QStringLiteral("edSenha")));
        senha->setFocus();
        QTest::keyClicks(senha, QStringLiteral("supervisor"));
        QTest::keyClick(senha, Qt::Key_Return);
        QTest::keyClick(f, Qt::Key_F10);
        return f->result();
    };
    const TRespostaTelaAutorizacao r = MostraAutorizacao(*pedido, TParametrosAutorizacao());
    EXPECT_EQ(vistos,
              (QStringList{"supervisor", "Senha Vendedor", "VENDEDOR", "SUPERVISOR", "Senha Supervisor"}));
    EXPECT_EQ(r.Resultado, TAutorizacao::Confirmado);
    EXPECT_EQ(Estados(), QStringList{QStringLiteral("8:A")});
    // The single request was released, so nothing holds the order back and it becomes "A", unlike
    // the order that kept one request pending.
    EXPECT_EQ(Pedido("APROVA"), QStringLiteral("A"));
    // The two signatures stay apart in the header: seller "  2" is still the document's, while the
    // user fields name supervisor "  3", who released the request.
    EXPECT_EQ(Pedido("FILVEN") + Pedido("CODVEN"), QStringLiteral("001  2"));
    EXPECT_EQ(Pedido("FILUSU") + Pedido("CODUSU"), QStringLiteral("001  3"));
}

// A request of a long text: the message column takes the room the other columns leave and its line
// grows until the text is read whole.
TEST_F(AutorizacaoTeste, ALongRequestIsShownWhole) {
    NV_REQUIRE_DB();
    EnsureApp();
    TTransactionGuard desfaz(&Db);
    AbreComPedidos(QStringLiteral("00000002"));
    QStringList lista;
    const QString texto =
        QStringLiteral("Item 4 está com previsão de entrega fora do prazo. Previsão para dia: 16/12/2026. "
                       "Produto CIMENTO CP II "
                       "50KG, quantidade 10, tipo de entrega Entrega Futura, depósito LOJA");
    pedido->AdicionaErro(texto, QString(), QString(), 0, 0, 8, lista, 0);
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        f->show();
        QCoreApplication::processEvents();
        auto* g = dynamic_cast<TwwDBGrid*>(f->Controle(QStringLiteral("GridErros")));
        EXPECT_NE(g, nullptr);
        if (!g) return int(mrCancel);
        const int coluna = g->ColumnIndex(QStringLiteral("COMPLE"));
        const QModelIndex i = g->model()->index(0, coluna);
        EXPECT_EQ(g->model()->data(i).toString().trimmed(), texto);
        const QRect celula = g->visualRect(i);
        // QRect::right() is one less than the true edge, so a cell that fills the viewport gives
        // width - 1; adding 2 tolerates one further pixel.
        EXPECT_GE(celula.right() + 2, g->viewport()->width()) << "the message reaches the grid's right edge";
        // Measures the wrapped text in the cell's width less 8 pixels of margin. The height of
        // 10000 is just room enough not to limit the result.
        const QRect preciso =
            g->fontMetrics().boundingRect(QRect(0, 0, celula.width() - 8, 10000), Qt::TextWordWrap, texto);
        EXPECT_GE(celula.height(), preciso.height()) << celula.height() << " " << preciso.height();
        return int(mrCancel);
    };
    MostraAutorizacao(*pedido, TParametrosAutorizacao());
}

// The window closed by its owner while the supervisor's box holds a code typed and the focus: the
// box's exit handler (which would look the code up and answer "O usuário não é supervisor") does not
// run on the window going.
TEST_F(AutorizacaoTeste, TheWindowGoingWithATypedBoxRunsNoHandler) {
    NV_REQUIRE_DB();
    EnsureApp();
    TTransactionGuard desfaz(&Db);
    AbreComPedidos(QStringLiteral("00000002"));
    Pede(8, QStringLiteral("Falta(m) 2 UN para o produto CIMENTO"));
    bool digitado = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        f->show();
        QApplication::setActiveWindow(f);
        auto* supervisor = qobject_cast<QLineEdit*>(f->Controle(QStringLiteral("edSupervisor")));
        supervisor->setFocus();
        QTest::keyClicks(supervisor, QStringLiteral("VENDEDOR"));
        // Records that the box really had the focus and the text. Without this the empty message
        // list below would prove nothing, as no exit handler would have been due.
        digitado = supervisor->hasFocus() && supervisor->text() == QLatin1String("VENDEDOR");
        return int(mrCancel);
    };
    // Drops whatever was said while the document was opened, so that only messages from the window
    // count.
    dialogos.script.Messages.clear();
    MostraAutorizacao(*pedido, TParametrosAutorizacao());
    EXPECT_TRUE(digitado);
    // front() is evaluated only when the check fails, and then the list has at least one message.
    EXPECT_TRUE(dialogos.script.Messages.empty()) << dialogos.script.Messages.front().text.toStdString();
}
