// The profitability of the order's lines: the markup and commission columns of the line grid
// (which line gets which row, the footer, the save of an editable order and its failure), the
// rows and totals of the profitability dialog, its variables and the order's average term.

#include "TelaPedidoTeste.h"
#include "foundation/NVUProximoCodigo.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUDialogosLucratividade.h"
#include "order/NVULucratividade.h"
#include "order/nvdlucratividade.h"

#include <functional>

namespace {

QDateTime Dia(int Dias, int Hora = 10) {
    return QDateTime(QDate(2026, 3, 10).addDays(Dias), QTime(Hora, 0));
}

} // namespace

// The average term: the entry at its date, every instalment at its own, weighted by value.
TEST(PrazoMedioTest, WeightsEveryTermByItsValue) {
    const QDateTime agora = Dia(0);
    struct Caso {
        const char* nome;
        int periodo, parcelas;
        double total, parcela, entrada;
        QDateTime segunda, primeira;
        double esperado;
    } casos[] = {
        // 20 at once, then 2 x 40 at 30 and 60 days: (30 x 40 + 60 x 40) / 100
        {"entry and two instalments", 30, 2, 100, 40, 20, Dia(30), Dia(0), 36},
        // paid at once: the one term of VLRPAR at DATSEG still counts
        {"no instalment", 30, 0, 100, 100, 0, Dia(15), Dia(0), 15},
        // dates in the past count their distance in whole days like dates in the future: from
        // the end of the day 10 and 20 days ago, 9 and 19 whole days
        {"past dates", 30, 1, 100, 50, 50, Dia(-20), Dia(-10), 14},
        // the entry's date weighs its value
        {"entry later than today", 10, 3, 120, 30, 30, Dia(20), Dia(5),
         (5 * 30 + 20 * 30 + 30 * 30 + 40 * 30) / 120.0},
        {"zero total", 30, 2, 0, 40, 20, Dia(30), Dia(0), 0},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(Lucratividade::CalculaPrazoMedio(c.periodo, c.parcelas, c.total, c.parcela, c.segunda,
                                                     c.entrada, c.primeira, agora),
                    c.esperado, 1e-9)
            << c.nome;
    // the day counts to its last millisecond: late in the evening is still the same day
    EXPECT_EQ(Lucratividade::DiasAte(Dia(1), Dia(0, 23)), 1);
    EXPECT_EQ(Lucratividade::DiasAte(Dia(-1), Dia(0, 1)), 0);
}

TEST(RotulosLucratividadeTest, KnownCodesNameTheirCostAndOthersKeepTheDesignedText) {
    const QString padrao = QStringLiteral("desenhado");
    const std::pair<const char*, const char*> custos[] = {
        {"0", "(CP) Configurado como Custo de Reposição"},
        {"1", "(CP) Configurado como Custo de Compra"},
        {"2", "(CP) Configurado como Custo Médio Fiscal"},
        {"3", "(CP) Configurado como Custo Médio Gerencial"},
        {"4", "(CP) Configurado como Custo na Formação do Preço"},
        {"5", "desenhado"},
        {"", "desenhado"},
        {"X", "desenhado"}};
    for (const auto& [codigo, texto] : custos)
        EXPECT_EQ(Lucratividade::RotuloCustoProduto(QString::fromUtf8(codigo), padrao),
                  QString::fromUtf8(texto))
            << codigo;
    const std::pair<const char*, const char*> bases[] = {
        {"1", "(CB) Configurado como Custo Médio + Frete"},
        {"4", "(CB) Configurado como Preço de Compra + IPI + Frete"},
        {"B", "(CB) Configurado como Preço de Compra"},
        {"C", "(CB) Configurado como Preço de Compra + IPI"},
        {"I", "(CB) Configurado como Custo de Reposição"},
        {"R", "(CB) Configurado como Custo Médio"},
        {"0", "desenhado"},
        {"r", "desenhado"}};
    for (const auto& [codigo, texto] : bases)
        EXPECT_EQ(Lucratividade::RotuloBaseMarkup(QString::fromUtf8(codigo), padrao),
                  QString::fromUtf8(texto))
            << codigo;
}

struct LucratividadeTeste : TelaPedidoTeste {
    void SetUp() override {
        TelaPedidoTeste::SetUp();
        DialogosGravacao() = TDialogosGravacao{};
        DialogosLucratividade() = TDialogosLucratividade{};
    }
    void TearDown() override {
        DialogosGravacao() = TDialogosGravacao{};
        DialogosLucratividade() = TDialogosLucratividade{};
        TelaPedidoTeste::TearDown();
    }
    QVariant Armazenado(const TChavePedido& k, const QString& Coluna,
                        const QString& Tabela = QStringLiteral("TT_ORC"), const QString& Resto = QString()) {
        return Db.SelectValue(
            QStringLiteral("SELECT %1 FROM %2 WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N %3")
                .arg(Coluna, Tabela, Resto),
            {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
    }
    void Executa(const TChavePedido& k, const QString& Sql) {
        Db.ExecSQL(Sql, {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
    }
    // Three lines of 100.00 each: the second cancelled; cost bases 90, 80 and 70, commissions
    // 1.50, 3.00 and 4.50; the order's total 200.00.
    TChavePedido DocumentoComValores() {
        TDocumentoTeste d;
        d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}, {"001", "  101", 1, 2}};
        d.Itens = 3;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        Executa(k, QStringLiteral(
                       "UPDATE TT_IOR SET VLRCUS = 100, VLRPGT = 100, VLRITE = ROUND(100.0 / QTDITE, 4),"
                       " VLRENT = ROUND(100.0 / QTDITE, 4), DESRAT = 0, VLRFRE = 0, VLRSEG = 0,"
                       " CUSMAR = (100 - 10 * NUMITE) / QTDITE, VLRCOM = 1.5 * NUMITE,"
                       " FLGEST = CASE WHEN NUMITE = 2 THEN 'C' ELSE FLGEST END"
                       " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
        Executa(k, QStringLiteral("UPDATE TT_ORC SET VLRTOT = 200, VLRDES = 0, VLRFRE = 0"
                                  " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
        return k;
    }
    // Opens a stored document as a user does, then turns the profitability columns on.
    void Abre(const TChavePedido& k) {
        AbreArmazenado(k);
        pedido->FExibeLucGridIor = true;
    }
    // MARKUP and COMISS of each line, by NUMITE.
    std::map<int, std::pair<double, double>> Colunas() {
        std::map<int, std::pair<double, double>> r;
        TDataSet& i = dm->qr_Item;
        for (i.First(); !i.Eof(); i.Next())
            r[i.FieldByName(QStringLiteral("NUMITE"))->AsInteger()] = {
                i.FieldByName(QStringLiteral("MARKUP"))->AsFloat(),
                i.FieldByName(QStringLiteral("COMISS"))->AsFloat()};
        return r;
    }
};

// Permission 112 shows the markup; without it only the commission shows; the parameter off
// hides both.
TEST_F(LucratividadeTeste, ColumnsFollowTheParameterAndThePermission) {
    NV_REQUIRE_DB();
    Cria();
    // nothing loaded: no values and zero footers
    pedido->FExibeLucGridIor = true;
    pedido->BuscarColunasLucratividade();
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("MARKUP")), QStringLiteral("0,00"));
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("COMISS")), QStringLiteral("0,00"));
    TField* markup = dm->qr_Item.FindField(QStringLiteral("MARKUP"));
    TField* comissao = dm->qr_Item.FindField(QStringLiteral("COMISS"));
    ASSERT_TRUE(markup && comissao);
    struct Caso {
        bool parametro, permissao, markup, comissao;
    } casos[] = {{true, true, true, true}, {true, false, false, true}, {false, true, false, false}};
    for (const Caso& c : casos) {
        markup->Visible = comissao->Visible = false;
        if (!c.parametro)
            markup->Visible = comissao->Visible = true; // shown before: the parameter hides them
        pedido->FExibeLucGridIor = c.parametro;
        Sessao->Permissoes[111] = c.permissao;
        pedido->ManipulaColunasLucratividade();
        EXPECT_EQ(markup->Visible, c.markup) << c.parametro << c.permissao;
        EXPECT_EQ(comissao->Visible, c.comissao) << c.parametro << c.permissao;
    }
}

// A stored order that may not be edited: each line gets the row of its own ORDITE, the
// cancelled line between the other two gets nothing, and nothing is written. An order worth
// nothing and a line without quantity show 0.
TEST_F(LucratividadeTeste, EachLineShowsItsOwnStoredValues) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComValores();
    Abre(k);
    const QVariant versao = Armazenado(k, QStringLiteral("SIGNAT"));
    pedido->FPedidoEditavel = false;
    QStringList escritas;
    Db.OnTrace = [&escritas](const QString& sql) {
        const QString s = sql.trimmed().toUpper();
        if (s.startsWith("INSERT") || s.startsWith("UPDATE") || s.startsWith("DELETE")) escritas << sql;
    };
    pedido->BuscarColunasLucratividade();
    Db.OnTrace = nullptr;
    EXPECT_TRUE(escritas.isEmpty()) << escritas.join("\n").toStdString();
    EXPECT_EQ(Armazenado(k, QStringLiteral("SIGNAT")), versao);
    const auto c = Colunas();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c.at(1).first, 10, 1e-6);
    EXPECT_NEAR(c.at(1).second, 1.5, 1e-6);
    EXPECT_EQ(c.at(2), std::make_pair(0.0, 0.0));
    EXPECT_NEAR(c.at(3).first, 30, 1e-6);
    EXPECT_NEAR(c.at(3).second, 4.5, 1e-6);
    // (200 - (90 + 70)) / 200 x 100 and 1.50 + 4.50
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("MARKUP")), QStringLiteral("20,00"));
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("COMISS")), QStringLiteral("6,00"));

    // an order worth nothing shows 0, without a division error
    Executa(k,
            QStringLiteral("UPDATE TT_ORC SET VLRTOT = 0 WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    Executa(k, QStringLiteral("UPDATE TT_IOR SET QTDITE = 0 WHERE NUMITE = 3 AND CODFIL = :C AND TIPPED = :T"
                              " AND NUMPED = :N"));
    if (dm->qr_Pedido.State() == TDataSetState::dsBrowse) dm->qr_Pedido.Edit();
    TField* vlrtot = dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"));
    vlrtot->ReadOnly = false;
    vlrtot->SetAsFloat(0);
    pedido->BuscarColunasLucratividade();
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("MARKUP")), QStringLiteral("0,00"));
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("COMISS")), QStringLiteral("1,50"));
    EXPECT_EQ(Colunas().at(3), std::make_pair(0.0, 0.0));
}

// An editable order is written before the columns are read.
TEST_F(LucratividadeTeste, EditableOrderIsSavedFirst) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}};
    d.Itens = 2;
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    Abre(k);
    ASSERT_TRUE(pedido->FPedidoEditavel);
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->SetAsFloat(7);
    dm->qr_Item.Post();
    pedido->BuscarColunasLucratividade();
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(
        Armazenado(k, QStringLiteral("QTDITE"), QStringLiteral("TT_IOR"), QStringLiteral("AND NUMITE = 1"))
            .toDouble(),
        7);
    // the columns are the stored commission of each line
    const double comissao =
        Armazenado(k, QStringLiteral("SUM(COALESCE(VLRCOM, 0))"), QStringLiteral("TT_IOR")).toDouble();
    double soma = 0;
    for (const auto& [numite, valores] : Colunas())
        soma += valores.second;
    EXPECT_NEAR(soma, comissao, 1e-6);
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().join("|").toStdString();
}

// A write that fails is rolled back whole and reported; the columns stay at 0 and no
// transaction is left open.
TEST_F(LucratividadeTeste, FailedWriteRollsBackAndLeavesTheColumnsAtZero) {
    NV_REQUIRE_DB();
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS falha_luc (ativa BOOLEAN)"));
    exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION falha_luc() RETURNS trigger AS $$ BEGIN "
        "IF EXISTS (SELECT 1 FROM falha_luc WHERE ativa) THEN RAISE EXCEPTION 'falha forçada'; "
        "END IF; RETURN COALESCE(NEW, OLD); END $$ LANGUAGE plpgsql"));
    exec(
        QStringLiteral("CREATE TRIGGER tg_falha_luc BEFORE INSERT OR UPDATE OR DELETE ON TT_IOR FOR EACH ROW "
                       "EXECUTE FUNCTION falha_luc()"));
    struct Limpa {
        std::function<void()> f;
        ~Limpa() { f(); }
    } limpa{[this] {
        exec(QStringLiteral("DROP TRIGGER IF EXISTS tg_falha_luc ON TT_IOR"));
        exec(QStringLiteral("DROP TABLE IF EXISTS falha_luc"));
    }};
    const TChavePedido k = DocumentoComValores();
    Abre(k);
    ASSERT_TRUE(pedido->FPedidoEditavel);
    const QVariant versao = Armazenado(k, QStringLiteral("SIGNAT"));
    exec(QStringLiteral("INSERT INTO falha_luc VALUES (TRUE)"));
    dialogos.script.Messages.clear();
    pedido->BuscarColunasLucratividade();
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Armazenado(k, QStringLiteral("SIGNAT")), versao);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(Mensagens().first().startsWith(
        QStringLiteral("Não foi possível gravar o documento para calcular a lucratividade.")))
        << Mensagens().first().toStdString();
    for (const auto& [numite, valores] : Colunas())
        EXPECT_EQ(valores, std::make_pair(0.0, 0.0)) << numite;
    EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("MARKUP")), QStringLiteral("0,00"));
}

// The button: a supervisor must grant 112; the dialog opens once granted.
TEST_F(LucratividadeTeste, ButtonAsksForThePermissionBeforeTheDialog) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComValores();
    Abre(k);
    pedido->FPedidoEditavel = false;
    int abertos = 0;
    std::vector<int> pedidas;
    bool concede = false;
    DialogosLucratividade().Lucratividade = [&abertos](TfrmOrder&) { ++abertos; };
    DialogosGravacao().AutorizaSupervisor = [&](int p) {
        pedidas.push_back(p);
        return concede;
    };
    Sessao->Permissoes[111] = false;
    pedido->BtnLucClick(QStringLiteral("BtnLuc"));
    EXPECT_EQ(abertos, 0);
    EXPECT_EQ(pedidas, std::vector<int>{112});
    concede = true;
    pedido->BtnLucClick(QStringLiteral("BtnLuc"));
    EXPECT_EQ(abertos, 1);
}

struct DialogoLucratividadeTeste : LucratividadeTeste {
    std::unique_ptr<TQuery> cabecalho;
    const TDataSet& Cabecalho(const TChavePedido& k) {
        cabecalho = AbreConsulta(
            &Db, {QStringLiteral("SELECT * FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N")},
            {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
        return *cabecalho;
    }
};

// The rows: price, costs, profit and markup of every line, the cancelled one left out; a line
// without quantity shows 0 where it would divide; the totals over the order's VLRTOT.
TEST_F(DialogoLucratividadeTeste, RowsAndTotals) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    const TChavePedido k = DocumentoComValores();
    Executa(k, QStringLiteral("UPDATE TT_IOR SET VLRICM = 12, VLRIPI = 0, VLRPIS = 1, VLRCOF = 2, VLRSOC = 0,"
                              " VLRIRR = 0, VLROPE = 5, VLROPEFIX = 1, CUSPRO = 50 / QTDITE"
                              " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    Executa(k, QStringLiteral("UPDATE TT_IOR SET QTDITE = 0 WHERE NUMITE = 3 AND CODFIL = :C AND TIPPED = :T"
                              " AND NUMPED = :N"));
    // paid at once today: no financial cost
    Executa(k,
            QStringLiteral("UPDATE TT_ORC SET QTDPAR = 0, VLRPAR = 0, SINAL = 200, DATPRI = TRUNC(AGORA()),"
                           " DATSEG = TRUNC(AGORA()) WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    TdmLucratividade luc(&Db);
    luc.Carrega(Cabecalho(k), QStringLiteral("001"), DataHoraServidor(&Db));
    TDataSet& r = luc.qrDinLuc;
    ASSERT_EQ(r.RecordCount(), 2);
    r.First();
    EXPECT_EQ(r.FieldByName(QStringLiteral("ORDITE"))->AsInteger(), 1);
    const double qtd1 = r.FieldByName(QStringLiteral("QTDMOV"))->AsFloat();
    EXPECT_NEAR(r.FieldByName(QStringLiteral("PREUNI"))->AsFloat(), 100 / qtd1, 1e-4);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("CUSPRO"))->AsFloat(), 50, 1e-6);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("CUSFIN"))->AsFloat(), 0, 1e-6);
    // 100 - (50 + 0 + 6 + 1.5 + 12 + 3)
    EXPECT_NEAR(r.FieldByName(QStringLiteral("LUCRO"))->AsFloat(), 27.5, 1e-6);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("PLUCRO"))->AsFloat(), 27.5, 1e-6);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("MARKUP"))->AsFloat(), 10, 1e-6);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("VLRMKP"))->AsFloat(), 50, 1e-6);
    EXPECT_NEAR(r.FieldByName(QStringLiteral("CUSTOT"))->AsFloat(), (12 + 3 + 6 + 50) / qtd1, 1e-4);
    r.Next();
    EXPECT_EQ(r.FieldByName(QStringLiteral("ORDITE"))->AsInteger(), 3);
    EXPECT_EQ(r.FieldByName(QStringLiteral("PREUNI"))->AsFloat(), 0);
    EXPECT_EQ(r.FieldByName(QStringLiteral("CUSTOT"))->AsFloat(), 0);
    EXPECT_NEAR(luc.Totais.PRECO, 200, 1e-6);
    EXPECT_NEAR(luc.Totais.COMISS, 6, 1e-6);
    EXPECT_NEAR(luc.Totais.MARKUP, 55, 1e-6); // (200 - 90) / 200: the line without quantity has no cost base
    EXPECT_EQ(luc.Rodape(QStringLiteral("PRECO")), QStringLiteral("200,00"));
    EXPECT_EQ(luc.Rodape(QStringLiteral("LUCRO")).count(QLatin1Char(',')), 1);

    // the financial cost of a line is its unit's cost times its quantity: 30 days at 2.5 % a month
    Executa(k, QStringLiteral(
                   "UPDATE TT_ORC SET QTDPAR = 1, VLRPAR = 200, SINAL = 0, DATSEG = TRUNC(AGORA()) + 30"
                   " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    luc.Carrega(Cabecalho(k), QStringLiteral("001"), DataHoraServidor(&Db));
    EXPECT_NEAR(luc.PrazoMedio, 30, 1e-9);
    r.First();
    EXPECT_NEAR(r.FieldByName(QStringLiteral("CUSFIN"))->AsFloat(), 2.5, 1e-3);
    EXPECT_NEAR(luc.Totais.CUSFIN, 2.5, 1e-3); // the line without quantity costs nothing

    // an order worth nothing: the totals' percentages are 0
    Executa(k,
            QStringLiteral("UPDATE TT_ORC SET VLRTOT = 0 WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    luc.Carrega(Cabecalho(k), QStringLiteral("001"), DataHoraServidor(&Db));
    EXPECT_EQ(luc.Totais.MARKUP, 0);
    EXPECT_EQ(luc.Totais.PLUCRO, 0);
    EXPECT_EQ(luc.PrazoMedio, 0);
}

// The variables: the configured codes, the branch's operating cost, the plan's commission base
// and formula, and the average term with a plan without PERIOD counting 30 days.
TEST_F(DialogoLucratividadeTeste, Variables) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    const TChavePedido k = DocumentoComValores();
    exec(QStringLiteral(
        "UPDATE TT_CFG SET CUSTO_LUCRO_MARKUP = '2', BASE_MARKUP = 'Z', TAXFIN = 3, PRAFIN = 30"));
    exec(QStringLiteral("UPDATE TD_FIL SET PEROPE = 4, PEROPEFIX = 1.5 WHERE CODFIL = '001'"));
    exec(QStringLiteral(
        "UPDATE TT_PLA SET PERIOD = NULL, COMSOB = 1, FORMUL = 2 WHERE FILPGT = '001' AND CODPGT = '  1'"));
    // 2 x 50 at 30 and 60 days
    Executa(k, QStringLiteral("UPDATE TT_ORC SET VLRTOT = 100, QTDPAR = 2, VLRPAR = 50, SINAL = 0,"
                              " DATPRI = TRUNC(AGORA()), DATSEG = TRUNC(AGORA()) + 30"
                              " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"));
    TdmLucratividade luc(&Db);
    luc.Carrega(Cabecalho(k), QStringLiteral("001"), DataHoraServidor(&Db));
    const TVariaveisLucratividade& v = luc.Variaveis;
    EXPECT_EQ(v.CustoProduto, QStringLiteral("(CP) Configurado como Custo Médio Fiscal"));
    EXPECT_EQ(v.BaseMarkup, TVariaveisLucratividade{}.BaseMarkup);
    EXPECT_EQ(v.CustoFinanceiro,
              QStringLiteral("(CF) Usando a taxa financeira de 3,00% para 30 dia(s). Prazo Médio "
                             "calculado de 45,00 dia(s)."));
    EXPECT_EQ(v.CustoOperacional,
              QStringLiteral("(CO) Usando o custo de operação de 5,50% da filial ou o cadastrado pela "
                             "classe/departamento do produto na tabela de preços selecionada"));
    EXPECT_EQ(v.Comissao,
              QStringLiteral("(C) Calculado sobre \"Valor Recebido\" usando a fórmula \"Percentual do "
                             "Plano\""));
}
