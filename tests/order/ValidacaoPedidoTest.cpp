// The validation of the document before it is saved, over the demo documents: the blocking checks,
// the authorisation requests and how they are rebuilt from one run to the next.

#include "DocumentoDemoTeste.h"

#include "business/NVUNorvelException.h"

// Drives the CheckPedido validation of an order over demo documents and compares what comes out: a
// blocking message carried by an exception, or authorisation requests left in the qrAUT dataset. A
// test opens a TTransactionGuard, loads a document, alters the header, the lines, the session or
// the configuration, and then calls Valida. Cabecalho leaves its changes in an unposted edit, so a
// Cancel of qr_Pedido gives the next case a fresh header. Pendentes and Codigos read the requests
// on screen, while Linhas counts the rows of TT_AUT, which are compared after
// ComplementaAutorizacao has run.
struct ValidacaoPedidoTeste : DocumentoDemoTeste {
    void Abre(const QString& Numero) {
        AbreDocumento(Numero);
        // ASSERT_TRUE needs a function returning void, and its failure leaves only Abre: the
        // calling test goes on with the failure recorded.
        ASSERT_TRUE(pedido->FPedidoEditavel) << Numero.toStdString();
    }
    // The demo document 2 delivered (its freight is refused while every line is taken by the
    // customer and so is the document).
    void AbreSemFrete() {
        Abre(QStringLiteral("00000002"));
        Cabecalho("TIPENT", QStringLiteral("2"));
        // Posted at once, so that a later Cancel goes back to delivery type 2 and not to the type
        // the document was read with.
        dm->qr_Pedido.Post();
    }
    // Runs the validation: the blocking message ("" when it went through).
    QString Valida() {
        bool impostos = true;
        try {
            pedido->CheckPedido(impostos);
        } catch (const TNorvelException& e) {
            // A block without text, as after the user answers no to a question, gets a marker of
            // its own; returned as "" it would look like a validation that went through.
            // Exceptions of other types are not caught here and fail the test.
            return e.Mensagem.isEmpty() ? QStringLiteral("<silenciosa>") : e.Mensagem;
        }
        return QString();
    }
    // The pending requests on screen, "code|text".
    QStringList Pendentes() {
        // The walk leaves qrAUT at its end, so a test that wants a row afterwards has to position
        // the dataset itself. The list keeps the order of the dataset, which matters where it is
        // compared whole.
        QStringList r;
        TDataSet& a = pedido->dmAutorizacao().qrAUT;
        for (a.First(); !a.Eof(); a.Next())
            if (a.FieldByName(QStringLiteral("FLGEST_NOVO"))->AsString() == QLatin1String("P"))
                r << a.FieldByName(QStringLiteral("TIPAUT"))->AsString() + QLatin1Char('|') +
                         a.FieldByName(QStringLiteral("COMPLE"))->AsString();
        return r;
    }
    // Keeps just the number before the first bar: "102|Frete informado..." gives 102. A code asked
    // for several products appears several times.
    QList<int> Codigos() {
        QList<int> r;
        for (const QString& p : Pendentes())
            r << p.section(QLatin1Char('|'), 0, 0).toInt();
        return r;
    }
    // Enters edit only from browse, so successive calls pile up in one pending edit until a Post
    // or a Cancel. ReadOnly is cleared first because the tests also write fields the screen may
    // not change, and it stays cleared on that field.
    void Cabecalho(const char* Campo, const QVariant& Valor) {
        TDataSet& p = dm->qr_Pedido;
        if (p.State() == TDataSetState::dsBrowse) p.Edit();
        TField* f = p.FieldByName(QLatin1String(Campo));
        f->ReadOnly = false;
        f->SetValue(Valor);
    }
    // Counts rows in the database, not on screen, for branch 001 and type O. Estado is the FLGEST
    // value: "P" for pending, "A" for released.
    int Linhas(const QString& Numero, const char* Estado) {
        return valor(QStringLiteral(
                         "SELECT COUNT(*) FROM TT_AUT WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '%1'"
                         " AND FLGEST = '%2'")
                         .arg(Numero, QLatin1String(Estado)))
            .toInt();
    }
};

TEST_F(ValidacaoPedidoTeste, DemoDocumentGivesItsRequests) {
    NV_REQUIRE_DB();
    // Created before the first UPDATE, so that the change to the lines falls within the guard. The
    // UPDATE in turn comes before Abre, which loads the document with the lines already changed.
    TTransactionGuard desfaz(&Db);
    // freight on a document whose lines are all taken by the customer
    Db.ExecSQL(QStringLiteral("UPDATE TT_IOR SET TIPENT = 1 WHERE CODFIL = '001' AND TIPPED = 'O'"
                              " AND NUMPED = '00000002'"));
    Abre(QStringLiteral("00000002"));
    EXPECT_EQ(Valida(), QStringLiteral("O frete não é cobrado neste tipo de entrega."));
    // Zero freight lifts the block, but it now differs from the computed 30,00, which is why
    // request 102 turns up in the list below.
    Cabecalho("VLRFRE", 0);
    EXPECT_EQ(Valida(), QString());
    // The order of the requests is part of the check. The discount in the last one follows from
    // the prices in the one before: (89,9 - 85,4) / 89,9 = 4,5 / 89,9, or 5,0056%.
    EXPECT_EQ(Pendentes(),
              (QStringList{
                  QStringLiteral("3|O valor da 1ª parcela está fora dos limites para este plano."),
                  QStringLiteral("102|Frete informado 0,00 diverge do calculado pelo sistema 30,00."),
                  QStringLiteral("5|Plano não aceita o preço informado no item ACR-BR-18. O valor esperado "
                                 "é de R$89,9 e não R$85,4."),
                  QStringLiteral("7|O valor do desconto ( 5,0056% ) do Item: ACR-BR-18, além do máximo "
                                 "permitido para o produto ( 0,0000% ).")}));
    TDataSet& a = pedido->dmAutorizacao().qrAUT;
    // Pendentes ran past the end; Last goes back to the final row, the discount request 7, which
    // carries the product key and the rate.
    a.Last();
    EXPECT_EQ(a.FieldByName(QStringLiteral("FILMAT"))->AsString(), QStringLiteral("001"));
    // A discount is held as a negative rate, so 5,0056% is about -5,0056 and lies below -5.
    EXPECT_LT(a.FieldByName(QStringLiteral("TAXDES"))->AsFloat(), -5);
}

TEST_F(ValidacaoPedidoTeste, RequestsAreRebuiltNotDuplicatedAndAReleasedOneIsNotAskedAgain) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    const QString numero = QStringLiteral("00000002");
    AbreSemFrete();
    // Raises request 70, the one released further down. Request 18 comes from the user level set
    // next: level 3 does not reach the plan's level 2, so a higher number means less authority
    // here.
    pedido->FValidadeRecusada = true;
    Sessao->NivelUsuario = 3; // the plan is for level 2 and above
    ASSERT_EQ(Valida(), QString());
    const QStringList primeiros = Pendentes();
    EXPECT_TRUE(primeiros.contains(
        QStringLiteral("70|Passou do prazo de validade e foi editado sem recálculo de valores.")));
    EXPECT_TRUE(primeiros.contains(QStringLiteral("18|Plano autorizado somente nível: Vendedor")));
    pedido->ComplementaAutorizacao();
    // After ComplementaAutorizacao the table holds one pending row for each request on screen.
    EXPECT_EQ(Linhas(numero, "P"), primeiros.size());
    // The code is padded with blanks on the left to six characters, and the comparison includes
    // them.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CODCLI) FROM TT_AUT WHERE NUMPED = '00000002'")),
              QStringLiteral("   101"));

    // A second run with nothing changed has to give the same list, and storing it again has to
    // leave the same number of pending rows, not twice as many.
    ASSERT_EQ(Valida(), QString());
    EXPECT_EQ(Pendentes(), primeiros);
    pedido->ComplementaAutorizacao();
    EXPECT_EQ(Linhas(numero, "P"), primeiros.size());

    // released once, the same code and text is not asked again; a changed text is
    exec(QStringLiteral("UPDATE TT_AUT SET FLGEST = 'A' WHERE NUMPED = '00000002' AND TIPAUT = 70"));
    // The release was written straight to the table, so its effect here shows that the validation
    // takes the stored rows into account. Request 18, still pending, has to come back beside it.
    ASSERT_EQ(Valida(), QString());
    EXPECT_FALSE(Codigos().contains(70));
    EXPECT_TRUE(Codigos().contains(18));
    // Rebuilding the requests leaves the released row where it is.
    EXPECT_EQ(Linhas(numero, "A"), 1);
}

TEST_F(ValidacaoPedidoTeste, NoRequestsForAnUninvoicedDocumentThatMayNotBeEdited) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    // The list holds released requests in the same "code|text" form that Pendentes gives. The
    // first call below matches its entry and adds nothing; the second adds nothing because its
    // text is blank.
    QStringList lista{QStringLiteral("70|já liberado")};
    pedido->AdicionaErro(QStringLiteral("já liberado"), QString(), QString(), 0, 0, 70, lista);
    pedido->AdicionaErro(QStringLiteral("   "), QString(), QString(), 0, 0, 70, lista);
    EXPECT_EQ(Pendentes(), QStringList());
    // Code 7 with this text is not in the list, so a request is added, with the product key and
    // the rate of -12 passed to it.
    pedido->AdicionaErro(QStringLiteral("desconto"), QStringLiteral("001"), QStringLiteral("  101"), 1, 1, 7,
                         lista, -12);
    TDataSet& a = pedido->dmAutorizacao().qrAUT;
    a.Last();
    EXPECT_EQ(a.FieldByName(QStringLiteral("CODMAT"))->AsString(), QStringLiteral("  101"));
    EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("TAXDES"))->AsFloat(), -12);
    // Once the document may not be edited, even a new code and text add nothing: the count stays
    // at the one request added above.
    pedido->FPedidoEditavel = false;
    pedido->AdicionaErro(QStringLiteral("outro"), QString(), QString(), 0, 0, 2, lista);
    EXPECT_EQ(Pendentes().size(), 1);
}

TEST_F(ValidacaoPedidoTeste, HeaderCustomerAndDatesBlock) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    // One or two header fields are changed per case, the second only where both together cause the
    // block. The total of 0.00004 is not exactly zero yet has to be refused as zero, so a plain
    // comparison with 0 would not do.
    const struct {
        const char* campo;
        QVariant valor;
        const char* campo2;
        QVariant valor2;
        const char* mensagem;
    } casos[] = {
        {"TOTITE", 0.00004, nullptr, {}, "Orçamento não pode ser gravado/impresso com valor zerado"},
        // a branch without a code, or a code without a branch
        {"CODCLI", QString(), nullptr, {}, "Preencha os dados do cliente."},
        {"FILCLI", QString(), nullptr, {}, "Preencha os dados do cliente."},
        {"CLI_SIGNAT", -1, nullptr, {}, "O cliente está desativado."},
        {"VLRDES_DESC", 5, "VLRDES_ACRE", 5, "Não é possível informar Desconto e Acréscimo ao mesmo tempo."},
        {"TAXDES_DESC", 5, "TAXDES_ACRE", 5,
         "Não é possível informar % de Desconto e Acréscimo ao mesmo tempo."},
        {"DATENT", QVariant(), nullptr, {}, "A data de entrega não foi informada"},
        {"DATPRI", QVariant(), nullptr, {}, "A data da primeira parcela não foi informada"},
    };
    for (const auto& c : casos) {
        Cabecalho(c.campo, c.valor);
        // Joins the edit opened by the call above, so the validation sees both fields changed
        // together.
        if (c.campo2) Cabecalho(c.campo2, c.valor2);
        EXPECT_EQ(Valida(), QString::fromUtf8(c.mensagem)) << c.campo;
        dm->qr_Pedido.Cancel(); // back to the posted header
    }
    // With the posted header back, the document passes again, which shows that the blocks came
    // from the changed fields and not from the document.
    EXPECT_EQ(Valida(), QString());
}

// The addresses of a registered customer: each one missing or deactivated blocks, unless the
// document is only a quote; the consumer-sale customer needs none. A restricted address asks
// for request 67 whatever the delivery.
TEST_F(ValidacaoPedidoTeste, AddressChecksByDeliveryAndCustomer) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    struct Caso {
        const char* campo;
        QVariant valor;
        const char* tipent; // the delivery type, "" for the document's own
        bool consumidor;
        const char* mensagem;
    };
    // The same fault is tried under different conditions: an empty ENDENT blocks with the
    // document's own delivery type, and passes with type 6 or with the consumer-sale customer.
    const Caso casos[] = {
        {"ENDENT", QVariant(), "", false, "O endereço de destino não foi informado."},
        {"ENDCOB", QVariant(), "", false, "O endereço de cobrança não foi informado."},
        {"ENDFAT", QVariant(), "", false, "O endereço de faturamento não foi informado."},
        {"EENT_SIGNAT", -1, "", false,
         "Não é possível registrar um orçamento com o endereço de destino desativado."},
        {"ECOB_SIGNAT", -1, "", false,
         "Não é possível registrar um orçamento com o endereço de cobrança desativado."},
        {"EFAT_SIGNAT", -1, "", false,
         "Não é possível registrar um orçamento com o endereço de fatura desativado."},
        {"ENDENT", QVariant(), "6", false, ""},
        {"EENT_SIGNAT", -1, "6", false, ""},
        {"ENDENT", QVariant(), "", true, ""},
        {"EFAT_SIGNAT", -1, "", true, ""},
    };
    // Remembered before the loop, so that each round can prove that Cancel brought the registered
    // customer back; otherwise the consumer of one case would carry over into the next.
    const QString filcli = dm->qr_Pedido.FieldByName(QStringLiteral("FILCLI"))->AsString();
    const QString codcli = dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->AsString();
    for (const Caso& c : casos) {
        Cabecalho(c.campo, c.valor);
        // An empty string leaves the type 2 posted by AbreSemFrete.
        if (*c.tipent) Cabecalho("TIPENT", QString::fromLatin1(c.tipent));
        if (c.consumidor) {
            Cabecalho("FILCLI", QStringLiteral("001"));
            Cabecalho("CODCLI", QStringLiteral("     1"));
        }
        const QString r = Valida();
        if (c.consumidor) // past the addresses, whatever else the consumer lacks
            EXPECT_FALSE(r.contains(QStringLiteral("endereço"))) << c.campo << " " << r.toStdString();
        else
            EXPECT_EQ(r, QString::fromUtf8(c.mensagem)) << c.campo << " " << c.tipent;
        dm->qr_Pedido.Cancel();
        ASSERT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->AsString(), codcli);
        ASSERT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("FILCLI"))->AsString(), filcli);
    }

    // a delivery address marked as refused, also on a quote; never for the consumer
    TDataSet& entrega = dm->qr_Endereco;
    // The refusal mark is written on an existing address row, so without one the rest of the test
    // would have nothing to edit.
    ASSERT_FALSE(entrega.IsEmpty());
    entrega.Edit();
    for (const char* c : {"TIPARC", "DESARC"})
        entrega.FieldByName(QLatin1String(c))->ReadOnly = false;
    entrega.FieldByName(QStringLiteral("TIPARC"))->SetAsString(QStringLiteral("T"));
    entrega.FieldByName(QStringLiteral("DESARC"))->SetAsString(QStringLiteral("RECUSADO"));
    // The address is posted in its own dataset, so the header Cancel in the loop below does not
    // undo it and both delivery types meet the mark.
    entrega.Post();
    // The end of the text is the content of DESARC, set just above.
    const QString pedido67 = QStringLiteral("67|O endereço de entrega marcado como RECUSADO");
    for (const char* tipent : {"2", "6"}) {
        Cabecalho("TIPENT", QString::fromLatin1(tipent));
        // The mark does not block: the validation goes through, and only the request tells of it.
        ASSERT_EQ(Valida(), QString()) << tipent;
        EXPECT_TRUE(Pendentes().contains(pedido67)) << tipent;
        dm->qr_Pedido.Cancel();
    }
    Cabecalho("CODCLI", QStringLiteral("     1"));
    // The message is not looked at, since this customer may be refused for other reasons; the only
    // point is that request 67 is absent.
    Valida();
    EXPECT_FALSE(Codigos().contains(67));
    dm->qr_Pedido.Cancel();
}

// A price table changed on screen asks for request 16; a typed freight apart from the computed
// one asks for request 102.
TEST_F(ValidacaoPedidoTeste, PriceTableAndFreightRequests) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    // The document's own table, used as the "unchanged" value in the cases; code 99 stands for a
    // different one.
    const TTabelaPreco tabela{dm->qr_Pedido.FieldByName(QStringLiteral("FILPRE"))->AsString(),
                              dm->qr_Pedido.FieldByName(QStringLiteral("CODPRE"))->AsString()};
    struct Caso {
        bool alterada;
        QString codigoLido; // the table the document was read with
        double frete, calculado;
        QList<int> pedidos, semPedidos;
    };
    // Request 16 needs both the change flag and a table other than the one read. Request 102
    // compares freights to the cent and only when something was computed: 30.001 against 30 gives
    // none, 0 against 30 gives one, 12 against 0 gives none.
    const Caso casos[] = {
        {false, QStringLiteral("99"), 30, 30, {}, {16, 102}}, // the table not changed on screen
        {true, tabela.Codigo, 30, 30, {}, {16, 102}},         // changed back to the document's
        {true, QStringLiteral("99"), 30, 30, {16}, {102}},
        {false, tabela.Codigo, 0, 30, {102}, {16}},
        {false, tabela.Codigo, 30.001, 30, {}, {102}}, // the cents decide
        {false, tabela.Codigo, 12, 0, {}, {102}},      // nothing computed
    };
    for (const Caso& c : casos) {
        // The flags are set again in each round, so a case does not depend on what the previous
        // one left: a document read from the database, not a new one.
        pedido->FPedidoLido = true;
        pedido->FNovoPedido = false;
        pedido->FTabelaAlterada = c.alterada;
        pedido->FTabelaPedido = {tabela.Filial, c.codigoLido};
        Cabecalho("VLRFRE", c.frete);
        Cabecalho("VLRFRE_CALC", c.calculado);
        ASSERT_EQ(Valida(), QString());
        for (int p : c.pedidos)
            EXPECT_TRUE(Codigos().contains(p)) << p << " " << c.frete;
        for (int p : c.semPedidos)
            EXPECT_FALSE(Codigos().contains(p)) << p << " " << c.frete;
        dm->qr_Pedido.Cancel();
    }
    // The loop looked only at codes. This run raises both requests together and checks their
    // texts, with the amounts written with two decimals and a comma.
    pedido->FTabelaAlterada = true;
    pedido->FTabelaPedido = {tabela.Filial, QStringLiteral("99")};
    Cabecalho("VLRFRE", 0);
    Cabecalho("VLRFRE_CALC", 30);
    ASSERT_EQ(Valida(), QString());
    EXPECT_TRUE(Pendentes().contains(QStringLiteral("16|Tabela de preço não é a mesma do pedido atual.")));
    EXPECT_TRUE(Pendentes().contains(
        QStringLiteral("102|Frete informado 0,00 diverge do calculado pelo sistema 30,00.")));
    dm->qr_Pedido.Cancel();
}

TEST_F(ValidacaoPedidoTeste, PlateQuestionsByConfiguration) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    // The first setting says whether plates are looked at, the second whether a doubtful plate is
    // refused ("T") or put as a question ("F"). The configuration dataset is closed because, left
    // open, it could still hold the row as it was before the UPDATE.
    auto configura = [&](const char* usa, const char* vinculo) {
        exec(QStringLiteral("UPDATE TT_CFG SET USA_PLACA_ORCAMENTO = '%1', VINCULO_PLACA_ORCAMENTO = '%2'")
                 .arg(QLatin1String(usa), QLatin1String(vinculo)));
        dm->qr_CFG.Close();
    };
    // The owner of plate FRT4B21, whose name has to appear in the message.
    const QString outro = valor(QStringLiteral("SELECT NOMCLI FROM TT_CLI WHERE CODCLI = '    20'"));
    configura("O", "F");
    // No plate has been typed yet, and under setting "O" that alone blocks.
    EXPECT_EQ(Valida(), QStringLiteral("Informe a placa do veículo"));

    // another customer's plate: a question, or a refusal
    tela.DefineTexto(QStringLiteral("ed_Placas"), QStringLiteral("FRT4B21"));
    // The script answers the question in the user's place. A no stops the validation with an
    // exception that has no text, since the user has already seen the question; a yes lets it go
    // on.
    dialogos.script.Answers = {mrNo};
    EXPECT_EQ(Valida(), QStringLiteral("<silenciosa>"));
    EXPECT_EQ(Mensagens().value(0),
              QStringLiteral("A placa não pertence ao cliente deste orçamento e sim ao cliente ") + outro +
                  QStringLiteral(". Deseja continuar mesmo assim?"));
    dialogos.script.Answers = {mrYes};
    EXPECT_EQ(Valida(), QString());
    // Under "T" the same mismatch is an outright refusal, so the text comes in the exception and
    // ends without the question.
    configura("T", "T");
    EXPECT_EQ(Valida(),
              QStringLiteral("A placa não pertence ao cliente deste orçamento e sim ao cliente ") + outro);

    // a plate nobody has
    tela.DefineTexto(QStringLiteral("ed_Placas"), QStringLiteral("ZZZ9Z99"));
    // The plate goes into the header as well as the screen, so that the check below can tell that
    // the refusal emptied the field.
    Cabecalho("PLACAS", QStringLiteral("ZZZ9Z99"));
    EXPECT_EQ(Valida(), QStringLiteral("Placa não cadastrada"));
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("PLACAS"))->IsNull());
    configura("T", "F");
    dialogos.script.Answers = {mrNo};
    EXPECT_EQ(Valida(), QStringLiteral("<silenciosa>"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Placa não cadastrada. Continuar mesmo assim?"));
    // "F": plates are not looked at
    configura("F", "F");
    // The unknown plate is still on screen, so passing here is due to the setting alone.
    EXPECT_EQ(Valida(), QString());
}

TEST_F(ValidacaoPedidoTeste, TelesalesPaymentMessages) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete();
    tela.Marca(QStringLiteral("ck_Televendas"), true);
    // Each item is a caption and a value separated by a tab; the cases below choose by the value,
    // such as "B".
    tela.DefineItens(QStringLiteral("cb_TIPPAG"),
                     {QStringLiteral("Boleto\tB"), QStringLiteral("Conta Corrente\tC"),
                      QStringLiteral("Parcela Aberta\tP")});
    pedido->FObrigaTipPgtTeleve = true;
    pedido->FMeioPgtOrcDesk = false;
    EXPECT_EQ(Valida(), QStringLiteral("Tipo de pagamento obrigatório quando orçamento for de Televendas."));
    // The block also takes the user to the payment type: the instalments page is opened and the
    // combo gets the focus.
    EXPECT_EQ(tela.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaParcelas"));
    EXPECT_EQ(tela.Foco, QStringLiteral("cb_TIPPAG"));
    const struct {
        const char* tipo;
        const char* mensagem;
    } casos[] = {
        {"B", ""}, // the plan's billing makes bank slips
        {"C", "Tipo de pagamento informado foi \"Conta Corrente\", entretanto o plano selecionado não aceita "
              "conta "
              "corrente."},
        {"P", "Tipo de pagamento informado foi \"Parcela Aberta\", entretanto o plano selecionado gera "
              "título ou é "
              "plano de pagamento à vista."},
    };
    // The plan stays the same throughout and only the chosen type changes, so each message comes
    // from setting that type against this one plan.
    for (const auto& c : casos) {
        tela.DefineValor(QStringLiteral("cb_TIPPAG"), QLatin1String(c.tipo));
        EXPECT_EQ(Valida(), QString::fromUtf8(c.mensagem)) << c.tipo;
    }
}

TEST_F(ValidacaoPedidoTeste, LotsWithoutStockBySetting) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre(QStringLiteral("00000006"));
    // Counted from today, so the delivery date lies ahead on whatever day the test runs.
    Cabecalho("DATENT", QDateTime(QDate::currentDate().addDays(2), QTime(10, 0)));
    TDataSet& it = dm->qr_Item;
    it.First();
    it.Edit();
    // The first element names the pair type so that the others can be written as plain braces. The
    // lot is identified by its number, branch and blank-padded sequence, and the 20 units are more
    // than it has in stock.
    for (const auto& [campo, v] : {std::pair<const char*, QVariant>{"NUMLOT", QStringLiteral("LT2026-02")},
                                   {"FILLOT", QStringLiteral("001")},
                                   {"SEQLOT", QStringLiteral("        11")},
                                   {"QTDITE", 20},
                                   {"VLRCUS", 900}}) {
        TField* f = it.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetValue(v);
    }
    it.Post();
    Cabecalho("TOTITE", 900);
    // Set before the three runs, which differ only in SemEstoqueLote: 1 lets the shortage pass, 2
    // asks for request 93, and 3 blocks with a message naming the lot.
    Sessao->Permissoes[390] = false;
    Sessao->SemEstoqueLote = 1;
    EXPECT_EQ(Valida(), QString());
    EXPECT_FALSE(Codigos().contains(93));
    Sessao->SemEstoqueLote = 2;
    EXPECT_EQ(Valida(), QString());
    EXPECT_TRUE(Codigos().contains(93));
    Sessao->SemEstoqueLote = 3;
    const QString m = Valida();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Falta(m) "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("LT2026-02")));

    // the check of OK before the save: the lot short of stock, a question with setting 2
    pedido->FLoteSemEstoqueAceito = true; // answered while typing the line: once
    // The acceptance is used up by the call: the first returns false and clears the flag, and the
    // second, with nothing else changed, reports the shortage.
    EXPECT_FALSE(pedido->ExisteLoteSemEstoque());
    EXPECT_FALSE(pedido->FLoteSemEstoqueAceito);
    EXPECT_TRUE(pedido->ExisteLoteSemEstoque());
    Sessao->SemEstoqueLote = 2;
    // The answers are taken in order, one per call. After yes the method returns false, so the
    // save may go on; after no it returns true.
    dialogos.script.Answers = {mrYes, mrNo};
    EXPECT_FALSE(pedido->ExisteLoteSemEstoque());
    EXPECT_EQ(
        Mensagens().last(),
        QStringLiteral(
            "Alguns produtos não possuem estoque na Filial de reserva.\r\rDeseja continuar a operação?"));
    EXPECT_TRUE(pedido->ExisteLoteSemEstoque());
}

TEST_F(ValidacaoPedidoTeste, CreditRestrictionsOfTheCompanyRootAndTheUsersRelease) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    AbreSemFrete(); // a company, CNPJ 11444777000161, on a credit plan
    // a restriction of another branch of the same company
    exec(QStringLiteral("INSERT INTO TT_RES (NUMDOC, SEQUEN, FLGTIP, TIPRES, RESTRI, LIMITE, DIVIDA)"
                        " VALUES ('11444777000242', 91, 1, 0, 'PROTESTO', 0, 0)"));
    // The restriction is on 11444777000242 and the customer is 11444777000161. The first eight
    // digits, 11444777, are the company's root in a CNPJ, and they are enough for the restriction
    // to count.
    ASSERT_EQ(Valida(), QString());
    QStringList credito;
    for (const QString& p : Pendentes())
        if (p.startsWith(QStringLiteral("12|"))) credito << p;
    // The other requests of the document are filtered out by the code at the start; a single
    // restriction has to give a single request 12.
    ASSERT_EQ(credito.size(), 1);
    EXPECT_TRUE(credito[0].startsWith(QStringLiteral("12|PROTESTO. Limite: "))) << credito[0].toStdString();

    // the credit limit exceeded by the document: the user's LIMCRE releases every restriction
    exec(QStringLiteral("INSERT INTO TT_RES (NUMDOC, SEQUEN, FLGTIP, TIPRES, RESTRI, LIMITE, DIVIDA)"
                        " VALUES ('11444777000161', 92, 1, 1, 'LIMITE EXCEDIDO', 100, 50)"));
    ASSERT_EQ(Valida(), QString());
    EXPECT_TRUE(Codigos().contains(12));
    // The limit belongs to the user, not to the customer. It removes request 12 altogether,
    // including the one for the protest, which has nothing to do with the limit.
    exec(QStringLiteral("UPDATE TT_USU SET LIMCRE = 10000 WHERE FILUSU = '001' AND CODUSU = '  2'"));
    ASSERT_EQ(Valida(), QString());
    EXPECT_FALSE(Codigos().contains(12));

    // a card plan is not tested
    // a cyclic financial link blocks (last: the failed statement ends the transaction)
    exec(QStringLiteral("UPDATE TT_CFG SET RESTRICAO_VINCULO = 'T'"));
    dm->qr_CFG.Close();
    // Customer 101 is linked to 103 and, in the next statement, 103 back to 101, so following the
    // links never reaches an end.
    exec(QStringLiteral("UPDATE TT_CLI SET FILVIN = '001', CODVIN = '   103' WHERE CODCLI = '   101'"));
    exec(QStringLiteral("UPDATE TT_CLI SET FILVIN = '001', CODVIN = '   101' WHERE CODCLI = '   103'"));
    EXPECT_EQ(Valida(), QStringLiteral("O cliente está com um vínculo financeiro cíclico\r\nVerificar em "
                                       "Principal->Parceiros->Cadastro->Financeiro->Vinculado a"));
}

// A pharmacy customer who still has a product from an earlier sale is asked about it, product by
// product, each request carrying its product's key.
TEST_F(ValidacaoPedidoTeste, ProductsTheCustomerStillHasAskPerProduct) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    ExecutaSQL(Db, QStringLiteral("UPDATE TT_ORC SET PED_EM = AGORA() WHERE CODFIL = '001' AND TIPPED = 'O'"
                                  " AND NUMPED = '00000002'"));
    ExecutaSQL(Db, QStringLiteral("UPDATE TT_IOR SET DIADUR = 30 WHERE CODFIL = '001' AND TIPPED = 'O'"
                                  " AND NUMPED = '00000002' AND NUMITE = 1"));
    ExecutaSQL(Db, QStringLiteral("UPDATE TT_CFG SET CARENCIAMEDICAMENTO = 0"));
    AbreSemFrete();
    // Switched on for this run only; the message of the validation is not looked at, just the
    // requests it leaves.
    Sessao->UsaFarmacia = true;
    Valida();
    Sessao->UsaFarmacia = false;
    TDataSet& a = pedido->dmAutorizacao().qrAUT;
    int achadas = 0;
    for (a.First(); !a.Eof(); a.Next())
        if (a.FieldByName(QStringLiteral("TIPAUT"))->AsInteger() == 14) {
            ++achadas;
            const QString texto = a.FieldByName(QStringLiteral("COMPLE"))->AsString();
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Este cliente possui o produto \"")))
                << texto.toStdString();
            EXPECT_TRUE(texto.endsWith(QStringLiteral("\" para mais 30 dias."))) << texto.toStdString();
            // The key is read from the line in the database rather than written here, and is
            // compared as branch and product code joined.
            const QString chave =
                valor(QStringLiteral("SELECT CONCAT(FILMAT, CODMAT) FROM TT_IOR WHERE CODFIL = "
                                     "'001' AND TIPPED = 'O' AND NUMPED = '00000002' AND NUMITE = 1"));
            EXPECT_EQ(a.FieldByName(QStringLiteral("FILMAT"))->AsString() +
                          a.FieldByName(QStringLiteral("CODMAT"))->AsString(),
                      chave);
        }
    // Also fails when no request 14 was found, a case in which the checks inside the loop would
    // never have run.
    EXPECT_EQ(achadas, 1);
}

// With transfers valued at the average cost, a document reserved in another branch needs an
// average cost for every line that moves goods; quote-only lines are left out.
TEST_F(ValidacaoPedidoTeste, TransfersNeedTheAverageCost) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    ExecutaSQL(Db, QStringLiteral("UPDATE TT_CFG SET VALORTRANSFERENCIA = 'M'"));
    // Takes away the average costs of branch 002, the one the first line is about to be reserved
    // in.
    ExecutaSQL(Db, QStringLiteral("DELETE FROM TT_CMD WHERE CODFIL = '002'"));
    AbreSemFrete();
    // Closed and opened again so that the new transfer setting is read.
    dm->qr_CFG.Close();
    dm->qr_CFG.Open();
    TDataSet& it = dm->qr_Item;
    // Posts each change by itself on the current line, so the caller has to position the dataset
    // first.
    const auto poe = [&](const char* campo, const QString& v) {
        it.Edit();
        TField* f = it.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetAsString(v);
        it.Post();
    };
    it.First();
    poe("FILRES", QStringLiteral("002"));
    // Built while the dataset is still on the first line, the one moved to branch 002, because the
    // message names that product.
    const QString sem = QStringLiteral("O produto %1 (%2) não possui custo médio unitário definido.")
                            .arg(it.FieldByName(QStringLiteral("DESCRI"))->AsString().trimmed(),
                                 it.FieldByName(QStringLiteral("REFPRO"))->AsString());
    EXPECT_EQ(Valida(), sem);
    // With type 6 on the lines, the one reserved in branch 002 no longer moves goods and its
    // missing cost stops mattering.
    for (it.First(); !it.Eof(); it.Next())
        poe("TIPENT", QStringLiteral("6"));
    it.First();
    // Only this message is ruled out, since a document made up of quote lines may be stopped for
    // another reason.
    EXPECT_NE(Valida(), sem);
}
