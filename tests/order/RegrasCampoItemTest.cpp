// The order screen's field handler on a stored document: the guards and their order, the sale
// multiple and the limits of a quantity with the user's answers, the stock shortfall, a
// pre-sale's quantity change and a line's first quantity, a typed discount and its limits, the
// campaign-price permissions, and the handler's frame (no re-entry through the rules' own
// writes, controls enabled again when a rule fails).

#include "TelaPedidoTeste.h"

#include "foundation/NVUFuncoes.h"
#include "platform/Connection.h"

namespace {

struct RegrasCampoTeste : TelaPedidoTeste {
    TChavePedido k;
    double preco = 0; // the first line's unit price

    // A stored document with two lines on screen, editable, on its first line; the stock is
    // not validated unless a test says so.
    void Abre() {
        Cria();
        TDocumentoTeste d;
        d.Itens = 2;
        k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        dm->qr_Item.First();
        pedido->FPedidoEditavel = true;
        Sessao->ValidaEstoqueOrder = false;
        preco = Num("VLRITE");
        Poe("QTDMUL", 0.0); // no sale multiple unless a test gives one
        LimpaRastro();
    }
    TField* F(const char* campo) { return dm->qr_Item.FieldByName(QLatin1String(campo)); }
    double Num(const char* campo) { return F(campo)->AsFloat(); }
    QString Txt(const char* campo) { return F(campo)->AsString(); }
    // A value the program sets on the line, kept as the row's state (posted).
    void Poe(const char* campo, const QVariant& v) {
        if (dm->qr_Item.State() == TDataSetState::dsBrowse) dm->qr_Item.Edit();
        F(campo)->ReadOnly = false;
        F(campo)->SetValue(v);
        dm->qr_Item.Post();
    }
    // What a user types in a cell: the value, then the field's rules.
    void Digita(const char* campo, const QVariant& v) {
        if (dm->qr_Item.State() == TDataSetState::dsBrowse) dm->qr_Item.Edit();
        F(campo)->ReadOnly = false;
        F(campo)->SetValue(v);
        pedido->gd_ItemFieldChanged(F(campo));
    }
    void PoeCab(const char* campo, const QVariant& v) {
        if (dm->qr_Pedido.State() == TDataSetState::dsBrowse) dm->qr_Pedido.Edit();
        TField* f = dm->qr_Pedido.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetValue(v);
    }
    void Configura(const QString& sql) {
        exec(sql);
        dm->qr_CFG.Close();
        dm->qr_CFG.Open();
    }
};

} // namespace

// The first matching guard refuses with its own message and the change is undone.
TEST_F(RegrasCampoTeste, GuardasNaOrdem) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* vinculo;
        const char* estado;
        bool impresso, editavel;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"T", "C", true, false,
         "Não é permitido alterar um item com encomenda recebida. Apenas é permitido cancela-lo."},
        {"F", "C", true, false, "Não é permitido alterar um item cancelado."},
        {"F", "A", true, false, "Não é permitido alterar um item já impresso."},
        {"F", "A", false, false,
         "Não é permitido alterar orçamento que contenha algum item Faturado/Vendido."},
    };
    Abre();
    const double antes = Num("QTDITE");
    for (const Caso& c : casos) {
        dialogos.script.Messages.clear();
        Poe("VINCULO_COMPRA", QLatin1String(c.vinculo));
        Poe("FLGEST", QLatin1String(c.estado));
        pedido->OrcamentoImpresso = c.impresso;
        pedido->FPedidoEditavel = c.editavel;
        Digita("QTDITE", 7.0);
        ASSERT_EQ(Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso"));
        EXPECT_DOUBLE_EQ(Num("QTDITE"), antes) << c.mensagem;
        EXPECT_EQ(dm->qr_Item.State(), TDataSetState::dsBrowse);
    }
}

// The sale multiple with the user's answers; a quantity that becomes the multiple (below it,
// or a suggestion declined) leaves the line priced for the quantity it ends with.
TEST_F(RegrasCampoTeste, MultiploDeVenda) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* arredonda;
        double digitada;
        int resposta;
        double final;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"T", 8, mrYes, 12,
         "A quantidade inserida deve ser um número múltiplo do número: 6.\r\nO sistema sugere 12. Deseja "
         "adicionar essa quantidade ao item?"},
        {"T", 8, mrNo, 6,
         "A quantidade inserida deve ser um número múltiplo do número: 6.\r\nO sistema sugere 12. Deseja "
         "adicionar essa quantidade ao item?"},
        {"F", 4, mrNone, 6,
         "A quantidade informada é insuficiente para ser inserida como um número múltiplo do número: 6."},
        {"F", 18, mrNone, 18, nullptr},
    };
    Abre();
    for (const Caso& c : casos) {
        TTransactionGuard desfaz(&Db);
        Configura(QStringLiteral("UPDATE TT_CFG SET ARREDONDAM = '%1'").arg(QLatin1String(c.arredonda)));
        Poe("QTDMUL", 6.0);
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {c.resposta};
        Digita("QTDITE", c.digitada);
        EXPECT_EQ(Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << c.digitada;
        EXPECT_DOUBLE_EQ(Num("QTDITE"), c.final) << c.digitada;
        EXPECT_DOUBLE_EQ(Num("AUX_QTDITE"), c.final) << c.digitada;
        EXPECT_DOUBLE_EQ(Num("VLRCUS"), ArredondaDecimais(c.final * Num("VLRITE"), 2)) << c.digitada;
        dm->qr_Item.CheckBrowseMode();
    }
}

// Quantity limits: refused as information, the typed quantity undone.
TEST_F(RegrasCampoTeste, LimitesDaQuantidade) {
    NV_REQUIRE_DB();
    Abre();
    const double antes = Num("QTDITE");
    for (double q : {0.0, 1000000.0}) {
        dialogos.script.Messages.clear();
        Digita("QTDITE", q);
        ASSERT_EQ(Mensagens().size(), 1);
        EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtInformation);
        EXPECT_DOUBLE_EQ(Num("QTDITE"), antes);
    }
    EXPECT_EQ(Mensagens()[0], QStringLiteral("Quantidade deve ser menor que 999.999,9999."));
    // another line still waits for its first quantity
    pedido->ItemSemQuantidade = QStringLiteral("7");
    dialogos.script.Messages.clear();
    Digita("QTDITE", 3.0);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("É necessário informar primeiramente a quantidade do item: 7")});
    EXPECT_DOUBLE_EQ(Num("QTDITE"), antes);
}

// A quantity the accepted one changes to: the line is re-priced and its total follows; without
// a reserve branch a shortfall is rejected without a question.
TEST_F(RegrasCampoTeste, QuantidadeAlteradaEEstoque) {
    NV_REQUIRE_DB();
    Abre();
    Digita("QTDITE", 3.0);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(Num("AUX_QTDITE"), 3);
    EXPECT_DOUBLE_EQ(Num("VLRCUS"), ArredondaDecimais(3 * Num("VLRITE"), 2));
    EXPECT_TRUE(pedido->FRecalcularPlano);
    EXPECT_TRUE(Rodou(QStringLiteral("AtualizaPrecoItemAtual")) || Rodou(QStringLiteral("AtualizaPreco")));
    dm->qr_Item.CheckBrowseMode();

    Sessao->ValidaEstoqueOrder = true;
    Poe("VALEST", QStringLiteral("T"));
    Poe("FILRES", QString());
    dialogos.script.Messages.clear();
    Digita("QTDITE", 99999.0);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral(
                  "É necessário escolher a filial de reserva para realizar o cálculo do estoque.")});
    EXPECT_DOUBLE_EQ(Num("QTDITE"), 3);
}

// A typed discount becomes the price; beyond the plan's share of the maximum the user is
// asked, and a No undoes the price with the rejection text in a plain box.
TEST_F(RegrasCampoTeste, DescontoDigitadoESeusLimites) {
    NV_REQUIRE_DB();
    Abre();
    const double vlrent = Num("VLRENT");
    ASSERT_GT(vlrent, 0);
    Poe("DESMAX", 10.0);
    Poe("DESIDE", 4.0);
    Poe("LOT_PERABA", 0.0);
    Poe("PERDXC", 0.0);
    PoeCab("PLA_INDDES", 50.0);
    PoeCab("PLA_PREINF", QString());
    PoeCab("FILCLI", QString()); // no agreement look-up
    const QString pergunta =
        QStringLiteral("Desconto maior que o máximo permitido (5,00%).\r\nAceita desconto maior?");
    struct Caso {
        int resposta;
        bool fica;
    };
    for (const Caso c : {Caso{mrYes, true}, Caso{mrNo, false}}) {
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {c.resposta};
        Digita("TAXDES", -6.0);
        ASSERT_GE(Mensagens().size(), 1);
        EXPECT_EQ(Mensagens()[0], pergunta);
        EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso."));
        if (c.fica) {
            EXPECT_EQ(Mensagens().size(), 1);
            EXPECT_NEAR(Num("VLRITE"), vlrent * 0.94, 1e-4);
            EXPECT_DOUBLE_EQ(Num("OLD_VLRITE"), Num("VLRITE"));
        } else {
            EXPECT_EQ(Mensagens().value(1), QStringLiteral("Alteração de valor será cancelada."));
            EXPECT_DOUBLE_EQ(Num("VLRITE"), Num("OLD_VLRITE"));
        }
        EXPECT_DOUBLE_EQ(Num("VLRCUS"), ArredondaDecimais(Num("VLRITE") * Num("QTDITE"), 2));
        dm->qr_Item.CheckBrowseMode();
        Digita("VLRITE", vlrent);
        dm->qr_Item.CheckBrowseMode();
    }
    // a discount within the limits asks nothing; a price field on a line without quantity is refused
    dialogos.script.Messages.clear();
    Digita("TAXDES", -2.0);
    EXPECT_TRUE(Mensagens().isEmpty());
    dm->qr_Item.CheckBrowseMode();
    Poe("QTDITE", 0.0);
    Digita("VLRITE", 1.0);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("É necessário informar primeiramente a quantidade do item.")});
}

// The plan's price policy undoes a price below the table's ("M") or other than it ("F").
TEST_F(RegrasCampoTeste, PoliticaDePrecoDoPlano) {
    NV_REQUIRE_DB();
    Abre();
    Poe("PRECOV", preco);
    Poe("PROMOC", QStringLiteral("N"));
    PoeCab("FILCLI", QString());
    struct Caso {
        const char* politica;
        double fator;
        const char* mensagem;
    };
    const Caso casos[] = {{"M", 0.9, "Este plano não aceita descontos."},
                          {"M", 1.1, nullptr},
                          {"F", 1.1, "Este plano não aceita mudanças no preço."}};
    for (const Caso& c : casos) {
        PoeCab("PLA_PREINF", QLatin1String(c.politica));
        dialogos.script.Messages.clear();
        Digita("VLRITE", preco * c.fator);
        EXPECT_EQ(Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << c.politica << c.fator;
        EXPECT_NEAR(Num("VLRITE"), c.mensagem ? preco : preco * c.fator, 1e-4);
        dm->qr_Item.CheckBrowseMode();
        Digita("VLRITE", preco);
        dm->qr_Item.CheckBrowseMode();
    }
}

// A campaign price raised or lowered: refused without its permission, kept and marked with it.
TEST_F(RegrasCampoTeste, PrecoDeCampanhaPelasPermissoes) {
    NV_REQUIRE_DB();
    struct Caso {
        double fator;
        bool permissao;
        const char* recusa;
    };
    const Caso casos[] = {
        {1.1, false, "Usuário sem permissão 454 - Permite editar \"preço de campanhas\", para maior?"},
        {1.1, true, nullptr},
        {0.9, false, "Usuário sem permissão 455 - Permite editar \"preço de campanhas\", para menor?"},
        {0.9, true, nullptr},
    };
    Abre();
    PoeCab("FILCLI", QString());
    PoeCab("PLA_PREINF", QString());
    Poe("DESMAX", 50.0);
    PoeCab("PLA_INDDES", 100.0);
    for (const Caso& c : casos) {
        Poe("TEMDES", QStringLiteral("X"));
        Poe("PROMOC", QStringLiteral("N"));
        Poe("VLRITE", preco);
        Poe("OLD_VLRITE", preco);
        Sessao->Permissoes[c.fator > 1 ? 453 : 454] = c.permissao;
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {mrYes};
        Digita("VLRITE", preco * c.fator);
        if (c.recusa) {
            EXPECT_EQ(Mensagens(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_DOUBLE_EQ(Num("VLRITE"), preco);
        } else {
            EXPECT_EQ(Txt("PREMANCAM"), QStringLiteral("T")) << c.fator;
            EXPECT_NEAR(Num("VLRITE"), preco * c.fator, 1e-4);
        }
        dm->qr_Item.CheckBrowseMode();
        Sessao->Permissoes.fill(true);
    }
}

// The rules' own writes do not run the handler again while it runs; a rule that raises leaves
// the line's controls enabled and the field-changed event attached.
TEST_F(RegrasCampoTeste, SemReentradaEControlesDeVolta) {
    NV_REQUIRE_DB();
    Abre();
    PoeCab("FILCLI", QString());
    PoeCab("PLA_PREINF", QString());
    Poe("DESMAX", 50.0);
    PoeCab("PLA_INDDES", 100.0);
    TDataSource grade(&dm->qr_Item); // the grid's field-changed event, as the window binds it
    grade.OnDataChange = [this](TDataSource*, TField* f) {
        if (f && pedido->CampoAlteradoDesligado == 0) pedido->gd_ItemFieldChanged(f);
    };
    dm->qr_Item.Edit();
    F("TAXDES")->SetValue(-3.0); // through the grid's event
    EXPECT_EQ(Chamadas(QStringLiteral("gd_ItemFieldChanged: TAXDES")), 1);
    for (const char* outro : {"VLRITE", "VLRCUS", "VLRDES", "TOTDES", "VLRDES_DESC"})
        EXPECT_EQ(Chamadas(QStringLiteral("gd_ItemFieldChanged: ") + QLatin1String(outro)), 0) << outro;
    EXPECT_NEAR(Num("VLRITE"), preco * 0.97, 1e-4);
    dm->qr_Item.CheckBrowseMode();

    struct TDialogosFalham : TScriptedDialogs {
        int MessageDlg(const QString&, const QString&, TMsgDlgType, int) override {
            throw std::runtime_error("falha");
        }
    } falham;
    TDialogService* anterior = SetDialogService(&falham);
    dm->qr_Item.Edit();
    EXPECT_THROW(F("QTDITE")->SetValue(0.0), std::runtime_error); // the refusal's message raises
    SetDialogService(anterior);
    EXPECT_FALSE(dm->qr_Item.ControlsDisabled());
    EXPECT_EQ(pedido->CampoAlteradoDesligado, 0);
}

// The customer's order number keeps its first 15 characters.
TEST_F(RegrasCampoTeste, ReferenciaDoPedidoDoCliente) {
    NV_REQUIRE_DB();
    Abre();
    Digita("NUMPEDCOM", QStringLiteral("12345678901234567890"));
    EXPECT_EQ(Txt("NUMPEDCOM"), QStringLiteral("123456789012345"));
}

// A shortfall at the reserve branch asks before it goes on: by the stock location when the line
// has one, with the real balance otherwise; No puts the accepted quantity back.
TEST_F(RegrasCampoTeste, FaltaDeEstoqueNaFilialDeReserva) {
    NV_REQUIRE_DB();
    struct Caso {
        int local;
        int resposta;
        double final;
        const char* inicio;
    };
    const Caso casos[] = {
        {0, mrNo, 1, "Não existe estoque suficiente para esta quantidade neste produto. Saldo Real: "},
        {0, mrYes, 99999, "Não existe estoque suficiente para esta quantidade neste produto. Saldo Real: "},
        {7, mrNo, 1, "Não existe estoque suficiente para esta quantidade neste produto em PRATELEIRA 7."},
    };
    Abre();
    Sessao->ValidaEstoqueOrder = true;
    for (const Caso& c : casos) {
        Poe("QTDITE", 1.0);
        Poe("AUX_QTDITE", 1.0);
        Poe("VALEST", QStringLiteral("T"));
        Poe("FILRES", k.CODFIL);
        Poe("TIPENT", QStringLiteral("0"));
        Poe("CODMUL", c.local);
        Poe("DESMUL", QStringLiteral("PRATELEIRA 7"));
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {c.resposta};
        Digita("QTDITE", 99999.0);
        ASSERT_EQ(Mensagens().size(), 1) << c.local << c.resposta;
        EXPECT_TRUE(Mensagens()[0].startsWith(QString::fromUtf8(c.inicio))) << Mensagens()[0].toStdString();
        EXPECT_TRUE(Mensagens()[0].endsWith(QStringLiteral(". Continuar?"))) << Mensagens()[0].toStdString();
        EXPECT_DOUBLE_EQ(Num("QTDITE"), c.final) << c.local << c.resposta;
        dm->qr_Item.CheckBrowseMode();
    }
}

// A pre-sale's line is not changed in place: Yes cancels it and makes a new line with the new
// quantity, No leaves it as it was; a line still waiting for its quantity blocks the change.
TEST_F(RegrasCampoTeste, QuantidadeDaPreVendaTrocaALinha) {
    NV_REQUIRE_DB();
    Abre();
    tela.Estado(QStringLiteral("cbTipOrc")).Valor = QStringLiteral("P");
    const double antes = Num("QTDITE");
    const int linhas = dm->qr_Item.RecordCount();
    const QString pergunta = QStringLiteral(
        "Não é permitido alterar a quantidade deste item.\n\rEste item será cancelado e um novo item será "
        "criado com esta quantidade.");

    dialogos.script.Answers = {mrNo};
    Digita("QTDITE", antes + 4);
    EXPECT_EQ(Mensagens(), QStringList{pergunta});
    EXPECT_DOUBLE_EQ(Num("QTDITE"), antes);
    dm->qr_Item.CheckBrowseMode();
    EXPECT_EQ(dm->qr_Item.RecordCount(), linhas);

    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrYes};
    const int numite = F("NUMITE")->AsInteger();
    Digita("QTDITE", antes + 4);
    EXPECT_EQ(Mensagens(), QStringList{pergunta});
    dm->qr_Item.CheckBrowseMode();
    ASSERT_EQ(dm->qr_Item.RecordCount(), linhas + 1);
    EXPECT_NE(F("NUMITE")->AsInteger(), numite) << "the new line is the current one";
    EXPECT_DOUBLE_EQ(Num("QTDITE"), antes + 4);
    EXPECT_EQ(Txt("FLGEST"), QStringLiteral("A"));
    bool cancelada = false;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
        if (F("NUMITE")->AsInteger() == numite)
            cancelada = Txt("FLGEST") == QLatin1String("C") && Num("QTDITE") == antes;
    EXPECT_TRUE(cancelada) << "the old line is cancelled with its old quantity";

    dm->qr_Item.First();
    pedido->ItemSemQuantidade = QStringLiteral("3");
    dialogos.script.Messages.clear();
    Digita("QTDITE", 9.0);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("É necessário informar primeiramente a quantidade do item: 3")});
    EXPECT_NE(Num("QTDITE"), 9.0);
}

// The first quantity of a line completes it: the accepted quantity is kept as the old one, the
// document gets its number when it still has none, and the waiting line is released.
TEST_F(RegrasCampoTeste, PrimeiraQuantidadeCompletaALinha) {
    NV_REQUIRE_DB();
    Abre();
    Poe("OLD_QTDITE", 0.0);
    Poe("REPLICAR", QStringLiteral("T"));
    pedido->ItemSemQuantidade = Txt("ORDITE");
    LimpaRastro();
    Digita("QTDITE", 4.0);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(Num("OLD_QTDITE"), 4);
    EXPECT_DOUBLE_EQ(Num("AUX_QTDITE"), 4);
    EXPECT_EQ(Txt("REPLICAR"), QStringLiteral("F"));
    EXPECT_TRUE(pedido->ItemSemQuantidade.isEmpty());
    EXPECT_TRUE(Rodou(QStringLiteral("IniciaItem")));
    EXPECT_DOUBLE_EQ(Num("VLRCUS"), ArredondaDecimais(4 * Num("VLRITE"), 2));
}

// Another reserve branch than the delivery type's is announced to a user without permission 265
// (the save asks a supervisor for it); with the permission nothing is said.
TEST_F(RegrasCampoTeste, FilialDeReservaPelaPermissao) {
    NV_REQUIRE_DB();
    Abre();
    Poe("TIPENT", QStringLiteral("0"));
    const QString propria = pedido->Obtem_FilRes(QStringLiteral("0"));
    const QString outra = propria == QLatin1String("002") ? QStringLiteral("003") : QStringLiteral("002");
    for (const bool permissao : {false, true}) {
        Sessao->Permissoes[264] = permissao;
        Poe("FILRES", propria);
        dialogos.script.Messages.clear();
        Digita("FILRES", outra);
        const QStringList aviso{QStringLiteral(
            "Usuário sem permissão [265] para selecionar filial para reserva.\n\rCaso necessite alterar, "
            "será necessário a autorização do supervisor com esta permissão.")};
        EXPECT_EQ(Mensagens().mid(0, 1), permissao ? QStringList{} : aviso) << permissao;
        dm->qr_Item.CheckBrowseMode();
    }
    Sessao->Permissoes.fill(true);
}

// A line becoming current sets what depends on it: the delivery change only for an invoiced line
// of a future or to-order delivery, the conclusion mark only on a service line.
TEST_F(RegrasCampoTeste, LinhaAtualDefineSeusControles) {
    NV_REQUIRE_DB();
    struct Caso {
        const char *estado, *entrega, *tipo;
        bool alteraEntrega, concluiFixo;
    };
    const Caso casos[] = {
        {"E", "5", "0", true, true},
        {"E", "7", "1", true, false},
        {"E", "0", "0", false, true},
        {"A", "5", "0", false, true},
    };
    Abre();
    for (const Caso& c : casos) {
        Poe("FLGEST", QLatin1String(c.estado));
        Poe("TIPENT", QLatin1String(c.entrega));
        Poe("TIPPRO", QLatin1String(c.tipo));
        LimpaRastro();
        pedido->gd_ItemRowChanged(QStringLiteral("gd_Item"));
        EXPECT_EQ(tela.Estado(QStringLiteral("btAlteraEntrega")).Habilitado, c.alteraEntrega)
            << c.estado << c.entrega;
        EXPECT_EQ(F("CONCLU")->ReadOnly, c.concluiFixo) << c.tipo;
        EXPECT_TRUE(Rodou(QStringLiteral("SaldoEstoque")));
    }
}
