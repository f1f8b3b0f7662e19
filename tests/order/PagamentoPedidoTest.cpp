// The order screen's payment on the demo database: a plan applied to a document with its
// instalment rows, the plan choice (same plan, expired plan, invoiced document), the entry and
// count against the plan's limits, moved due dates with flexible interest, the means of payment
// kept by instalment number, the order's discount and surcharge, the totals check and the save
// options.

#include "TelaPedidoTeste.h"

#include "foundation/NVUFuncoes.h"

namespace {

struct PagamentoPedidoTeste : TelaPedidoTeste {
    TChavePedido chave;
    // A stored document on the screen's data sets, header in edit, plan list open, figures
    // computed from the plan.
    void Abre(const QString& Plano, int Itens = 2, const QString& Flgest = QStringLiteral("A")) {
        Cria();
        TDocumentoTeste d;
        d.Itens = Itens;
        d.FLGEST = Flgest;
        chave = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, d.FILPRE, QString::number(d.CODPRE),
                           chave.CODFIL);
        pedido->AbreQueryParcelas();
        pedido->FRecalculaPedido = true;
        DefineCab("FILCODPLA", QStringLiteral("001") + Plano);
        ASSERT_TRUE(pedido->AtualizaPlano(false, false));
    }
    double Cab(const char* campo) { return dm->qr_Pedido.FieldByName(QLatin1String(campo))->AsFloat(); }
    QString CabTxt(const char* campo) { return dm->qr_Pedido.FieldByName(QLatin1String(campo))->AsString(); }
    void DefineCab(const char* campo, const QVariant& v) {
        TDataSet& c = dm->qr_Pedido;
        if (c.State() != TDataSetState::dsEdit && c.State() != TDataSetState::dsInsert) c.Edit();
        TField* f = c.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetValue(v);
    }
    struct Linha {
        int numpar;
        QDate datven;
        double vlrpar, jurpar;
        QString tipmei;
    };
    std::vector<Linha> Parcelas() {
        std::vector<Linha> r;
        TDataSet& p = dm->qr_Parcelas;
        for (p.First(); !p.Eof(); p.Next())
            r.push_back({p.FieldByName(QStringLiteral("NUMPAR"))->AsInteger(),
                         p.FieldByName(QStringLiteral("DATVEN"))->AsDateTime().date(),
                         p.FieldByName(QStringLiteral("VLRPAR"))->AsFloat(),
                         p.FieldByName(QStringLiteral("JURPAR"))->AsFloat(),
                         p.FieldByName(QStringLiteral("TIPMEI"))->AsString().trimmed()});
        p.First();
        return r;
    }
    double SomaParcelas() {
        double s = 0;
        for (const Linha& l : Parcelas())
            s += l.vlrpar;
        return ArredondaDecimais(s, 2);
    }
    QDate Hoje() const { return Clock().Now().date(); }
};

} // namespace

// A plan of a third as entry and two instalments: the header's figures and three rows that pay
// the whole order; the plan list shows every plan's figures.
TEST_F(PagamentoPedidoTeste, PlanoGeraFigurasEParcelas) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 10"));
    const double total = Cab("TOTITE");
    ASSERT_GT(total, 0);
    EXPECT_EQ(int(Cab("QTDPAR")), 2);
    EXPECT_NEAR(Cab("SINAL") + 2 * Cab("VLRPAR"), total, 0.001);
    EXPECT_NEAR(Cab("SINAL"), ArredondaDecimais(total / 3, 2), 0.02);
    const auto p = Parcelas();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].datven, Hoje()); // the entry is due at once
    EXPECT_EQ(p[1].datven, Hoje().addMonths(1));
    EXPECT_EQ(p[2].datven, Hoje().addMonths(2));
    EXPECT_NEAR(SomaParcelas(), total, 0.001);
    EXPECT_NEAR(Cab("VLRTOTPAR"), total, 0.001);
    EXPECT_EQ(dm->qr_Plano.Locate(QStringLiteral("FILCODPLA"), QStringLiteral("001 11")), true);
    EXPECT_EQ(int(dm->qr_Plano.FieldByName(QStringLiteral("PED_QTDPAR"))->AsFloat()), 4);
    EXPECT_NEAR(dm->qr_Plano.FieldByName(QStringLiteral("PED_VLRENT"))->AsFloat(), total / 4, 0.01);
    // the plan of a third does not charge on the whole order: the "?" buttons show
    EXPECT_TRUE(tela.Visivel(QStringLiteral("bt_DescExplicacao")));
}

// The instalments' footer shows their sum in money with thousands grouped.
TEST_F(PagamentoPedidoTeste, RodapeDasParcelasAgrupaMilhares) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 13"), 3); // special: the instalments are edited
    TDataSet& p = dm->qr_Parcelas;
    const double valores[] = {1000, 80.5, 19.5};
    int n = 0;
    for (p.First(); !p.Eof(); p.Next()) {
        p.Edit();
        p.FieldByName(QStringLiteral("VLRPAR"))->SetAsFloat(n < 3 ? valores[n] : 0);
        p.Post();
        ++n;
    }
    pedido->UpdateFooterParcelas();
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Parcelas"), QStringLiteral("VLRPAR")),
              QStringLiteral("1.100,00"));
}

// The plan combo: the plan already applied changes nothing, an expired plan answered No puts
// the previous plan back, and an invoiced document keeps the payment controls disabled.
TEST_F(PagamentoPedidoTeste, EscolhaDoPlano) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 10"));
    const double sinal = Cab("SINAL");
    DefineCab("SINAL", sinal + 5);
    LimpaRastro();
    pedido->cb_PlanoCloseUp();
    EXPECT_FALSE(Rodou(QStringLiteral("CalculaPlano")));
    EXPECT_DOUBLE_EQ(Cab("SINAL"), sinal + 5);
    DefineCab("SINAL", sinal);

    dialogos.script.Answers = {mrNo};
    DefineCab("FILCODPLA", QStringLiteral("001 14"));
    EXPECT_FALSE(pedido->AtualizaPlano(false, false));
    EXPECT_EQ(CabTxt("FILCODPLA"), QStringLiteral("001 10"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Este plano expirou, Continuar?"));
    EXPECT_EQ(int(Cab("QTDPAR")), 2);

    dialogos.script.Answers = {mrYes};
    DefineCab("FILCODPLA", QStringLiteral("001 14"));
    pedido->cb_PlanoCloseUp();
    EXPECT_EQ(CabTxt("CODPGT"), QStringLiteral(" 14"));
    EXPECT_EQ(int(Cab("QTDPAR")), 0);
    EXPECT_EQ(Parcelas().size(), 1u);
    EXPECT_FALSE(tela.Visivel(QStringLiteral("bt_DescExplicacao")));

    DefineCab("FLGEST", QStringLiteral("E"));
    pedido->DoMudouPlano();
    for (const char* c : {"ed_Entrada", "ed_Vezes", "ed_Saldo", "grpCondicoes", "ed_Desconto2", "ed_Frete"})
        EXPECT_FALSE(tela.Habilitado(QLatin1String(c))) << c;
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("gd_Parcelas")));
}

// The instalment count against the plan's limits (the entry counts as a payment), and the entry
// typed with the instalments recomputed.
TEST_F(PagamentoPedidoTeste, EntradaEQuantidadeNosLimites) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 10")); // 2 to 3 payments, entry 20 % to 50 %
    const double total = Cab("TOTITE");
    dialogos.script.Answers = {mrNo};
    DefineCab("QTDPAR", 3);
    pedido->ed_VezesExit();
    EXPECT_EQ(int(Cab("QTDPAR")), 2);
    EXPECT_EQ(Parcelas().size(), 3u);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("O número de parcelas está fora\rdos limites para este plano, Continuar?"));

    const auto perguntas = Mensagens().size();
    DefineCab("QTDPAR", 1); // two payments: within the limits
    pedido->ed_VezesExit();
    EXPECT_EQ(Mensagens().size(), perguntas);
    EXPECT_EQ(int(Cab("QTDPAR")), 1);
    EXPECT_EQ(Parcelas().size(), 2u);
    EXPECT_NEAR(SomaParcelas(), total, 0.001);

    // an entry of 40 %: the instalment takes the rest
    const double entrada = ArredondaDecimais(total * 0.4, 2);
    DefineCab("SINAL", entrada);
    pedido->ed_EntradaExit();
    EXPECT_DOUBLE_EQ(Cab("SINAL"), entrada);
    EXPECT_NEAR(Cab("VLRPAR"), total - entrada, 0.001);
    EXPECT_NEAR(SomaParcelas(), total, 0.001);
    // an entry above the order is refused without a question
    DefineCab("SINAL", total + 1);
    pedido->ed_EntradaExit();
    EXPECT_DOUBLE_EQ(Cab("SINAL"), entrada);
    EXPECT_EQ(Mensagens().size(), perguntas);
}

// Flexible interest: an instalment moved 5 days later at 1 % a day; a date beyond the plan's
// flexibility comes back; a past date keeps its negative days and makes the rows invalid.
TEST_F(PagamentoPedidoTeste, VencimentosEJurosFlexiveis) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 12"), 1); // 3 instalments every 30 days, 10 days of flexibility, 1 % a day
    ASSERT_EQ(Parcelas().size(), 3u);
    TDataSet& p = dm->qr_Parcelas;
    p.First();
    const QDate inicial = p.FieldByName(QStringLiteral("DATVEN"))->AsDateTime().date();
    const double valor = p.FieldByName(QStringLiteral("VLRPAR"))->AsFloat();
    p.Edit();
    p.FieldByName(QStringLiteral("DATVEN"))->SetValue(QDateTime(inicial.addDays(5), QTime(0, 0)));
    pedido->gd_ParcelasFieldChanged(p.FieldByName(QStringLiteral("DATVEN")));
    auto l = Parcelas();
    EXPECT_NEAR(l[0].vlrpar, ArredondaDecimais(valor * 1.05, 2), 0.001);
    EXPECT_NEAR(l[0].jurpar, valor * 0.05, 0.001);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("DATPRI"))->AsDateTime().date(), inicial.addDays(5));
    EXPECT_NEAR(Cab("JURPAR"), valor * 0.05, 0.01);

    // eleven days on the second instalment: beyond the plan's ten, the initial date returns
    p.First();
    p.Next();
    const QDate segunda = p.FieldByName(QStringLiteral("DATVEN"))->AsDateTime().date();
    p.Edit();
    p.FieldByName(QStringLiteral("DATVEN"))->SetValue(QDateTime(segunda.addDays(11), QTime(0, 0)));
    pedido->gd_ParcelasFieldChanged(p.FieldByName(QStringLiteral("DATVEN")));
    l = Parcelas();
    EXPECT_EQ(l[1].datven, segunda);
    EXPECT_DOUBLE_EQ(l[1].jurpar, 0);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("O vencimento da parcela ultrapassou o máximo de dias de "
                                                 "antecipação/prorrogação definido para o plano."));
    EXPECT_TRUE(pedido->ParcelasValidas());
}

// A special plan without flexibility takes a past date: its days stay negative and the rows are no
// longer valid, the past row becoming the current one.
TEST_F(PagamentoPedidoTeste, VencimentoPassado) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 13"), 1); // special: the instalments are edited
    TDataSet& p = dm->qr_Parcelas;
    p.First();
    p.Next();
    p.Edit();
    p.FieldByName(QStringLiteral("DATVEN"))->SetValue(QDateTime(Hoje().addDays(-3), QTime(0, 0)));
    pedido->gd_ParcelasFieldChanged(p.FieldByName(QStringLiteral("DATVEN")));
    EXPECT_EQ(p.FieldByName(QStringLiteral("DIAS"))->AsInteger(), -3);
    p.First();
    EXPECT_FALSE(pedido->ParcelasValidas());
    EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPAR"))->AsInteger(), 2);
}

// The means of payment: credit sales by the plan's means, and each instalment keeps its means
// by number when the rows are rebuilt, as long as the plan offers it.
TEST_F(PagamentoPedidoTeste, MeiosDePagamento) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 10"), 1);
    const QString f = QStringLiteral("001");
    EXPECT_FALSE(pedido->checaPagamento(f, QStringLiteral("  1"), false)); // cash and cards
    EXPECT_TRUE(pedido->checaPagamento(f, QStringLiteral("  3"), false));  // bank slips
    EXPECT_TRUE(pedido->checaPagamento(f, QStringLiteral("  4"), false));  // cheques
    EXPECT_TRUE(pedido->checaPagamento(f, QStringLiteral("  5"), true));   // current account only
    EXPECT_FALSE(pedido->checaPagamento(f, QStringLiteral("  4"), true));
    EXPECT_FALSE(pedido->checaPagamento(f, QStringLiteral("999"), false));

    pedido->FMeioPgtOrcDesk = true;
    pedido->CarregaMeiosPagamentoPlano();
    EXPECT_EQ(CodigosItens(tela.Itens(QStringLiteral("DBTIPMEI"))),
              (QSet<QString>{QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("N")}));
    TDataSet& p = dm->qr_Parcelas;
    const char* meios[] = {"R", "H", "N"};
    int i = 0;
    for (p.First(); !p.Eof(); p.Next(), ++i) {
        tela.DefineValor(QStringLiteral("DBTIPMEI"), QLatin1String(meios[i]));
        pedido->DBTIPMEICloseUp();
    }
    dialogos.script.Answers = {mrYes};
    DefineCab("QTDPAR", 3);
    pedido->ed_VezesExit();
    auto l = Parcelas();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].tipmei, QStringLiteral("R"));
    EXPECT_EQ(l[1].tipmei, QStringLiteral("H"));
    EXPECT_EQ(l[2].tipmei, QStringLiteral("N"));
    EXPECT_EQ(l[3].tipmei, QString());

    // a plan of the store's own instalments offers only that means
    dialogos.script.Answers = {mrYes};
    DefineCab("FILCODPLA", QStringLiteral("001 12"));
    pedido->cb_PlanoCloseUp();
    for (const Linha& x : Parcelas())
        EXPECT_TRUE(x.tipmei.isEmpty() || x.tipmei == QLatin1String("N")) << x.numpar;
    EXPECT_EQ(Parcelas()[2].tipmei, QStringLiteral("N"));

    // marking and replicating the means of the current row
    pedido->bt_MarcarTodosParcelamentosClick();
    tela.DefineColunaAtual(QStringLiteral("gd_Parcelas"), QStringLiteral("TIPMEI"));
    p.First();
    p.Next();
    p.Next();
    pedido->bt_ReplicarParcelamentosClick();
    for (const Linha& x : Parcelas())
        EXPECT_EQ(x.tipmei, QStringLiteral("N")) << x.numpar;
}

// The order's discount and surcharge on a cash plan whose limits are -10 % to +5 %.
TEST_F(PagamentoPedidoTeste, DescontoEAcrescimo) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral("  1"));
    const double itens = Cab("TOTITE");
    ASSERT_GT(itens, 0);
    const int mensagens = int(Mensagens().size());

    // the whole order as discount: refused, nothing is recomputed
    DefineCab("VLRDES_DESC", itens);
    pedido->ed_DescontoExit();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Valor total menor, ou igual a zero."));
    EXPECT_DOUBLE_EQ(Cab("VLRDES_DESC"), 0);
    EXPECT_DOUBLE_EQ(Cab("VLRDES"), 0);

    // 5 % as a value: the cash plan takes its discount on the whole order (its ideal entry of
    // 100 % is not subtracted when there are no instalments)
    const double cinco = ArredondaDecimais(itens * 0.05, 2);
    DefineCab("VLRDES_DESC", cinco);
    pedido->ed_DescontoExit();
    EXPECT_NEAR(Cab("VLRDES"), -cinco, 0.001);
    EXPECT_NEAR(Cab("VLRDES_DESC"), cinco, 0.001);
    EXPECT_NEAR(Cab("TAXDES_DESC"), 5, 0.01);
    EXPECT_NEAR(Cab("VLRTOT"), itens - cinco, 0.001);
    EXPECT_NEAR(SomaParcelas(), itens - cinco, 0.001);
    QString texto;
    EXPECT_TRUE(pedido->ConfereTotais(texto)) << texto.toStdString();

    // the same value again recomputes nothing
    LimpaRastro();
    pedido->ed_DescontoExit();
    EXPECT_FALSE(Rodou(QStringLiteral("CalculeTotaisPlano")));

    // a surcharge of 2 % clears the discount
    DefineCab("TAXDES_ACRE", 2);
    pedido->ed_AcrescimoPerExit();
    const double dois = ArredondaDecimais(itens * 0.02, 2);
    EXPECT_NEAR(Cab("VLRDES"), dois, 0.001);
    EXPECT_NEAR(Cab("VLRDES_ACRE"), dois, 0.001);
    EXPECT_DOUBLE_EQ(Cab("VLRDES_DESC"), 0);
    EXPECT_DOUBLE_EQ(Cab("TAXDES_DESC"), 0);
    EXPECT_NEAR(SomaParcelas(), itens + dois, 0.001);
    EXPECT_EQ(int(Mensagens().size()), mensagens + 1);

    // 20 % of discount is outside the limits: No leaves the surcharge
    dialogos.script.Answers = {mrNo};
    DefineCab("TAXDES_DESC", 20);
    pedido->ed_DescontoPerExit();
    EXPECT_TRUE(
        Mensagens().last().startsWith(QStringLiteral("O valor do desconto/acréscimo (incluindo itens)")));
    EXPECT_DOUBLE_EQ(Cab("TAXDES_DESC"), 0);
    EXPECT_NEAR(Cab("VLRDES"), dois, 0.001);

    // an empty surcharge box clears it
    DefineCab("VLRDES_ACRE", QVariant());
    pedido->ed_AcrescimoExit();
    EXPECT_DOUBLE_EQ(Cab("VLRDES"), 0);
    EXPECT_DOUBLE_EQ(Cab("VLRDES_ACRE"), 0);
    EXPECT_NEAR(SomaParcelas(), itens, 0.001);
}

// With interest on the total, a discount above the lines (but below lines and freight) is
// explained and the order ends without discount.
TEST_F(PagamentoPedidoTeste, DescontoAcimaDosProdutos) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral(" 13"));
    const double itens = Cab("TOTITE");
    DefineCab("VLRFRE", 50);
    DefineCab("VLRDES_DESC", itens + 10);
    pedido->ed_DescontoExit();
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_TRUE(Mensagens().first().startsWith(QStringLiteral("Desconto concedido ($")));
    EXPECT_TRUE(
        Mensagens().first().endsWith(QStringLiteral("). \r\nDesconsiderando os produtos em promoção.")));
    EXPECT_DOUBLE_EQ(Cab("VLRDES"), 0);
    EXPECT_DOUBLE_EQ(Cab("VLRDES_DESC"), 0);
}

// The totals check: instalments against VLRTOTPAR to the cent, the total against its parts
// within 0.01; the second text replaces the first.
TEST_F(PagamentoPedidoTeste, ConfereTotais) {
    NV_REQUIRE_DB();
    Abre(QStringLiteral("  1"));
    pedido->ApagaParcelas();
    pedido->InsereParcela(chave.CODFIL, chave.TIPPED, 0, 100, QDateTime(Hoje(), QTime()),
                          QDateTime(Hoje(), QTime()), QStringLiteral(" 1"), chave.NUMPED);
    for (const char* c : {"TOTSUB", "JURPAR", "VLRFRE", "VLRDES", "VLRSAD", "TOTVLRIPIFRE"})
        DefineCab(c, 0.0);
    struct {
        double vlrtotpar, vlrtot, partes;
        int texto; // 0 none, 1 instalments, 2 parts
    } casos[] = {{100.004, 250, 250, 0}, {100.006, 250, 250, 1},    {100, 250, 250.01, 0},
                 {100, 250, 250.02, 2},  {100.006, 250, 250.02, 2}, {100, 250, 249.99, 0}};
    for (const auto& c : casos) {
        DefineCab("VLRTOTPAR", c.vlrtotpar);
        DefineCab("VLRTOT", c.vlrtot);
        DefineCab("TOTITE", c.partes);
        QString texto;
        EXPECT_EQ(pedido->ConfereTotais(texto), c.texto == 0) << c.vlrtotpar << " " << c.partes;
        const QString fim = QStringLiteral(
            "\r\rNão será possível gravar o orçamento porque existe divergência entre os totais.");
        if (c.texto == 1)
            EXPECT_EQ(texto,
                      QStringLiteral("O valor total do orçamento (R$100,006) não está igual ao valor total "
                                     "das parcelas (R$100).") +
                          fim);
        else if (c.texto == 2)
            EXPECT_EQ(texto,
                      QStringLiteral("O valor total do orçamento (R$250) não confere com os valores que o "
                                     "compõe (R$250,02) na aba \"3 - Geral\".") +
                          fim);
        else
            EXPECT_TRUE(texto.isEmpty());
    }
}

// The save options by document type, the branch's fiscal profile, the block number and the
// remembered option.
TEST_F(PagamentoPedidoTeste, OpcoesDeSalvar) {
    NV_REQUIRE_DB();
    Cria();
    TSessao& s = *Sessao;
    const QStringList dav = {"MenuItemSalvaDAV", "MenuItemSalvaDAVImprime", "MenuItemDAVNaoFiscal",
                             "MenuItemSomenteImprimirDAV", "MenuItemSomenteImprimirNaoFiscal"};
    const QStringList os = {"MenuItemSalvaDAVOS", "MenuItemSalvaDAVOSImprime", "MenuItemDAVOSNaoFiscal",
                            "MenuItemSomenteImprimirDAVOS", "MenuItemSomenteImprimirDAVOSNaoFiscal"};
    struct {
        const char* operacoes;
        bool naoFiscal, preVenda;
        const char* tipo;
        const char* bloco;
        int opcao;
        bool dav, os, pre, preImprime;
        int opcaoDepois;
    } casos[] = {
        {"OSP", true, true, "", "", 0, true, true, true, true, 0},
        {"OSP", true, false, "O", "", 8, true, false, false, false, 0},
        {"OSP", true, true, "O", "", 3, true, false, false, false, 3},
        {"OSP", false, true, "", "", 0, false, false, true, true, 0},
        {"OSP", true, true, "", "123", 0, false, false, true, true, 0},
        {"P", true, true, "", "", 9, false, false, true, true, 9},
        {"O", true, true, "S", "", 5, false, false, false, false, 5},
    };
    for (const auto& c : casos) {
        s.OperacoesDisp = QLatin1String(c.operacoes);
        s.EmiteDAVNaoFiscal = c.naoFiscal;
        s.EmitePreVenda = c.preVenda;
        pedido->OpcaoSalvar = c.opcao;
        tela.DefineTexto(QStringLiteral("edNumBlo"), QLatin1String(c.bloco));
        tela.DefineItens(QStringLiteral("cbTipOrc"), {QStringLiteral("DAV\tO"), QStringLiteral("DAV-OS\tS"),
                                                      QStringLiteral("Pré-Venda\tP")});
        tela.DefineValor(QStringLiteral("cbTipOrc"), QLatin1String(c.tipo));
        pedido->HabilitaOpcoesMenuSalvar(false);
        for (const QString& m : dav)
            EXPECT_EQ(tela.Visivel(m), c.dav) << c.operacoes << c.tipo << " " << m.toStdString();
        for (const QString& m : os)
            EXPECT_EQ(tela.Visivel(m), c.os) << c.operacoes << c.tipo << " " << m.toStdString();
        EXPECT_EQ(tela.Visivel(QStringLiteral("MenuItemSalvaPreVenda")), c.pre) << c.operacoes << c.tipo;
        EXPECT_EQ(tela.Visivel(QStringLiteral("MenuItemSalvaPreVendaImprime")), c.preImprime) << c.operacoes;
        EXPECT_EQ(pedido->OpcaoSalvar, c.opcaoDepois) << c.operacoes << c.tipo;
    }
    s.OperacoesDisp = QStringLiteral("P");
    pedido->CarregaComboTipped();
    EXPECT_EQ(tela.Itens(QStringLiteral("cbTipOrc")), QStringList{QStringLiteral("Pré-Venda\tP")});
    EXPECT_EQ(tela.Valor(QStringLiteral("cbTipOrc")), QStringLiteral("P"));
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("cbTipOrc")));
}

// A document opened without recalculation keeps its stored figures: after a discount the
// payments no longer match the total, and the plan is computed a second time.
TEST_F(PagamentoPedidoTeste, SegundoCalculoDoPlano) {
    NV_REQUIRE_DB();
    int vezes[2] = {0, 0};
    for (bool recalcula : {true, false}) {
        Abre(QStringLiteral("  1"));
        pedido->FRecalculaPedido = recalcula;
        LimpaRastro();
        DefineCab("VLRDES_DESC", ArredondaDecimais(Cab("TOTITE") * 0.05, 2));
        pedido->ed_DescontoExit();
        vezes[recalcula ? 0 : 1] = int(Rastro().count(QStringLiteral("CalculeTotaisPlano")));
        if (recalcula) {
            EXPECT_NEAR(Cab("VLRTOT"), Cab("VLRTOTPAR"), 0.001);
            pedido.reset(new TfrmOrder(*dm, tela));
        } else {
            EXPECT_GT(std::fabs(Cab("VLRTOT") - Cab("VLRTOTPAR")), 0.001);
        }
    }
    EXPECT_EQ(vezes[1], vezes[0] + 2); // one more call, with its steps 1 and 2
}
