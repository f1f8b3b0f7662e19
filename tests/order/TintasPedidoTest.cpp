// The order screen's paints: the price of a formula (a table of cases, no database), a formula's
// sale data and the tint product on the demo store, paints entered from the paint search with
// their productions, a production following its line's quantity and cancel, the save of the
// productions, and the tinting machine's SelfColor productions entered as lines (the searches
// scripted).

#include "TelaPedidoTeste.h"

#include "foundation/NVUFuncoes.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "lookups/NVUListasPedido.h"
#include "order/NVUTintas.h"
#include "platform/Connection.h"

#include <gtest/gtest.h>

// ---- the rules ----

TEST(RegrasTinta, PrecoDaFormula) {
    // the demo's AZUL SERENO: base 1 x 40.00, colorants 0.0125 x 96.00 and 0.5 x 0.333
    auto formula = [](double Minimo, int CodigoBase = 1) {
        return std::vector<TComponentePrecoTinta>{{1, true, 40.00, true, CodigoBase, Minimo, 4.1, 3.6},
                                                  {0.0125, true, 96.00, false, 0, 0, 0.2, 0.1},
                                                  {0.5, true, 0.333, false, 0, 0, 0, 0}};
    };
    const struct {
        const char* caso;
        std::vector<TComponentePrecoTinta> componentes;
        double preco, diferenca;
    } casos[] = {
        {"no minimum", formula(0), 41.37, 0},
        {"a minimum above the sum raises it", formula(45.00), 45.00, 3.63},
        {"a minimum below the sum", formula(40.00), 41.37, 0},
        {"a minimum equal to the sum", formula(41.37), 41.37, 0},
        {"a minimum of a component that is not a base", formula(45.00, 0), 41.37, 0},
        {"rounded per component: 0.5 x 0.333 adds 0.17", {{0.5, true, 0.333, false, 0, 0, 0, 0}}, 0.17, 0},
        {"an unpriced component counts nowhere, not even its minimum",
         {{1, false, 0, true, 1, 99, 5, 5}, {2, true, 1.005, false, 0, 0, 0, 0}},
         2.01,
         0},
    };
    for (const auto& c : casos) {
        const TPrecoTinta p = RegrasTinta::PrecoFormula(c.componentes);
        EXPECT_TRUE(p.Encontrada) << c.caso;
        EXPECT_DOUBLE_EQ(p.Preco, c.preco) << c.caso;
        EXPECT_DOUBLE_EQ(p.Diferenca, c.diferenca) << c.caso;
    }
    const TPrecoTinta azul = RegrasTinta::PrecoFormula(formula(45.00));
    EXPECT_DOUBLE_EQ(azul.PrecoComponentes, 41.37);
    EXPECT_DOUBLE_EQ(azul.PesoBruto, 4.1) << "weights of the bases only";
    EXPECT_DOUBLE_EQ(azul.PesoLiquido, 3.6);
    EXPECT_FALSE(RegrasTinta::PrecoFormula({{1, false, 0, true, 1, 45, 0, 0}}).Encontrada);
}

TEST(RegrasTinta, ProducaoNaNovaQuantidade) {
    const struct {
        double quantidade, basePorUnidade, baseAntes, coranteAntes, base, corante;
    } casos[] = {
        {3, 1, 2, 0.1, 3, 0.15}, // 2 to 3, 0.05 of colorant per unit
        {3, 2, 4, 0.1, 6, 0.15}, // a base of 2 per unit: the base follows it, the colorant too
        {0.5, 1, 2, 0.1, 0.5, 0.025}, {1, 1, 3, 0.1, 1, 0.033333}, // a third of 0.1: six decimals
        {2, 1, 0, 0.3, 2, 0.3}, // a base without quantity leaves its colorants as they are
    };
    for (const auto& c : casos) {
        const double base = RegrasTinta::QuantidadeBase(c.quantidade, c.basePorUnidade);
        EXPECT_DOUBLE_EQ(base, c.base);
        EXPECT_DOUBLE_EQ(RegrasTinta::QuantidadeCorante(c.coranteAntes, c.baseAntes, base), c.corante);
    }
    // the base's value keeps the price it was made at (40.00 a unit, the formula's raise to its
    // minimum kept in PRECOV 43.63): 2 to 3 goes from 80.00 to 120.00
    EXPECT_DOUBLE_EQ(RegrasTinta::ValorBase(80, 2, 3, 43.63), 120);
    EXPECT_DOUBLE_EQ(RegrasTinta::ValorBase(0, 0, 3, 43.63), 130.89);
}

// ---- the screen ----

namespace {

const QString kAzul = QStringLiteral("         1");  // SelfColor, base A with a minimum of 45.00
const QString kAreia = QStringLiteral("         2"); // SelfColor, on the unpriced base C
const QString kVerde = QStringLiteral("         3"); // ShotColor, colorant 0.05 per unit

struct TintasTeste : TelaPedidoTeste {
    TManualClock relogio{QDateTime(QDate::currentDate(), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;
    bool relogioTrocado = false;
    TBuscasProdutoPedido buscasAnteriores;
    QStringList tintas; // the paint search's choice
    TEnumTintometrico sistema = TEnumTintometrico::SelfColor;
    QStringList fabricacao; // the SelfColor search's choice
    TChavePedido k;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        relogioAnterior = SetClock(&relogio);
        relogioTrocado = true;
        Sessao->FilialPlanoConsumidor = QStringLiteral("001");
        Sessao->CodigoPlanoConsumidor = QStringLiteral("  1");
        Sessao->FilialClienteConsumidor = QStringLiteral("001");
        Sessao->CodigoClienteConsumidor = QStringLiteral("     1");
        DesfazNoFim();
        buscasAnteriores = BuscasProdutoPedido();
        BuscasProdutoPedido().SelecionaTintas = [this](QStringList& Itens, QStringList& Quantidades,
                                                       TEnumTintometrico& Sistema, const QString&,
                                                       const QString&, const QString&) {
            Quantidades = tintas;
            Itens.clear();
            for (int i = 0; i < tintas.size(); ++i)
                Itens << QStringLiteral("TINTA-PREP");
            Sistema = sistema;
            return !tintas.isEmpty();
        };
        BuscasProdutoPedido().SelecionaFabricacoes = [this](QStringList& Lista, const QString&,
                                                            const QString&) {
            Lista = fabricacao;
            return !Lista.isEmpty();
        };
    }
    void TearDown() override {
        pedido.reset(); // before the searches and the clock it uses go back
        BuscasProdutoPedido() = buscasAnteriores;
        if (relogioTrocado) SetClock(relogioAnterior);
        TelaPedidoTeste::TearDown();
    }
    // A new document on screen (F10), no number yet.
    void Novo() {
        Cria();
        pedido->CarregaComboTipped();
        pedido->FormShow();
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        int t = Qt::Key_F10;
        pedido->FormKeyDown(t, Qt::NoModifier);
        ASSERT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert);
    }
    // A stored document of one line on screen.
    void Armazenado() {
        TDocumentoTeste d;
        d.Itens = 1;
        k = CriaDocumentoTeste(Db, d);
        AbreArmazenado(k);
        ASSERT_TRUE(pedido->FPedidoEditavel) << Mensagens().join("|").toStdString();
    }
    // One paint of the paint search, as the search lists the demo formula.
    void Escolhe(const QString& Sequen, double Quantidade) {
        const TDadosTinta d = pedido->CarregaDadosTinta(QStringLiteral("001"), Sequen, QStringLiteral("001"),
                                                        QStringLiteral("1"));
        tintas << ListasPedido::EscreveTinta({QStringLiteral("001"), Sequen, d.Descricao, d.Especificacao,
                                              Quantidade, d.PrecoVenda, d.PesoBruto, d.PesoLiquido});
    }
    int Linhas() {
        dm->qr_Item.CheckBrowseMode();
        return dm->qr_Item.RecordCount();
    }
    // The column of the current row of a data set.
    static QString C(TDataSet& ds, const char* Campo) {
        return ds.FieldByName(QLatin1String(Campo))->AsString();
    }
    static double V(TDataSet& ds, const char* Campo) {
        return ds.FieldByName(QLatin1String(Campo))->AsFloat();
    }
    // The colorant quantities of the production on screen, in order.
    std::vector<double> Corantes() {
        std::vector<double> r;
        TDataSet& c = dm->qr_CSC;
        for (c.First(); !c.Eof(); c.Next())
            r.push_back(V(c, "QTDITE"));
        return r;
    }
    // A free SelfColor production of branch 001: base BASE-A x Base, colorants CORANTE-AZ 0.0125 and
    // CORANTE-AM 0.5; and the list the production search gives for it.
    void Producao(const QString& Id, double Base = 1) {
        const QString id = PreencheEsquerda(Id, QLatin1Char(' '), 10);
        exec("INSERT INTO TT_BSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, PRECOV, VLRMOV, FLGEST,"
             " TIP_FORMULA, FLGORI) VALUES ('001', '" +
             id + "', '001', '  851', 0, 0, " + QString::number(Base) + ", 40, 40, 'A', 'P', 'S')");
        exec("INSERT INTO TT_CSC (CODFIL, ID, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, PRECOV) VALUES"
             " ('001', '" +
             id + "', 1, '001', '  852', 0, 0, 0.0125, 96), ('001', '" + id +
             "', 2, '001', '  853', 0, 0, 0.5, 0.333)");
        fabricacao = ListasPedido::EscreveFabricacoes(
            {{QStringLiteral("001"), Id, QStringLiteral("BASE-A"), 40, Base, QStringLiteral("001"),
              QStringLiteral("1"), QString()},
             {QStringLiteral("001"), Id, QStringLiteral("CORANTE-AZ"), 96, 0.0125, QStringLiteral("001"),
              QStringLiteral("1"), QStringLiteral("1")},
             {QStringLiteral("001"), Id, QStringLiteral("CORANTE-AM"), 0.333, 0.5, QStringLiteral("001"),
              QStringLiteral("1"), QStringLiteral("2")}});
    }
    // The document links of a stored production: "FILPED|TIPPED|NUMPED|ITEPED" of the base, then
    // of each colorant.
    QStringList Ligacoes(const QString& Id) {
        const QString id = PreencheEsquerda(Id, QLatin1Char(' '), 10);
        QStringList r;
        for (const QString& t : {QStringLiteral("TT_BSC"), QStringLiteral("TT_CSC")}) {
            auto q =
                AbreConsulta(&Db, {"SELECT COALESCE(FILPED, '') || '|' || COALESCE(TIPPED, '') || '|' ||"
                                   " COALESCE(NUMPED, '') || '|' || COALESCE(CAST(ITEPED AS VARCHAR(4)), '')"
                                   " AS L FROM " +
                                   t + " WHERE CODFIL = '001' AND ID = '" + id + "'" +
                                   (t == QLatin1String("TT_CSC") ? " ORDER BY NUMITE" : "")});
            for (; !q->Eof(); q->Next())
                r << q->FieldByName(QStringLiteral("L"))->AsString();
        }
        return r;
    }
    QStringList Referencias() {
        QStringList r;
        TDataSet& it = dm->qr_Item;
        it.CheckBrowseMode();
        for (it.First(); !it.Eof(); it.Next())
            r << C(it, "REFPRO").trimmed();
        return r;
    }
};

} // namespace

// The demo's AZUL SERENO in the retail table sells at its base's minimum 45.00 (3.63 above its
// components' 41.37); a minimum equal to the sum keeps the sum; a formula on an unpriced base has
// no sale data.
TEST_F(TintasTeste, DadosDaFormula) {
    NV_REQUIRE_DB();
    Cria();
    TDadosTinta d = pedido->CarregaDadosTinta("001", kAzul, "001", "1");
    EXPECT_DOUBLE_EQ(d.PrecoVenda, 45.00);
    EXPECT_DOUBLE_EQ(d.DiferencaPrecoMinimo, 3.63);
    EXPECT_EQ(d.Descricao, QStringLiteral("ACRÍLICO PREMIUM"));
    EXPECT_EQ(d.Especificacao, QStringLiteral("AZUL SERENO - GALÃO 3,6L"));
    EXPECT_DOUBLE_EQ(d.PesoBruto, 4.1);
    EXPECT_DOUBLE_EQ(d.PesoLiquido, 3.6);
    EXPECT_EQ(d.FILTIN + d.SEQTIN, "001" + kAzul);
    EXPECT_EQ(d.SistemaTintometrico, TEnumTintometrico::SelfColor);
    EXPECT_TRUE(Rodou("CarregaDadosTinta"));

    exec("UPDATE TT_GRAXSC SET PRECO_MIN = 41.37 WHERE CODFIL = '001' AND ID = '         1'");
    d = pedido->CarregaDadosTinta("001", kAzul, "001", "1");
    EXPECT_DOUBLE_EQ(d.PrecoVenda, 41.37);
    EXPECT_DOUBLE_EQ(d.DiferencaPrecoMinimo, 0);

    EXPECT_EQ(pedido->CarregaDadosTinta("001", kVerde, "001", "1").SistemaTintometrico,
              TEnumTintometrico::ShotColor);
    d = pedido->CarregaDadosTinta("001", kAreia, "001", "1");
    EXPECT_TRUE(d.Descricao.isEmpty());
    EXPECT_DOUBLE_EQ(d.PrecoVenda, 0);
    EXPECT_EQ(d.SistemaTintometrico, TEnumTintometrico::SelfColor);
    EXPECT_TRUE(pedido->UsaSistemaTinta());
}

// The configured tint product is recognised by its key and its reference; without one the paint
// button refuses and only an empty key matches.
TEST_F(TintasTeste, ProdutoTinta) {
    NV_REQUIRE_DB();
    Cria();
    EXPECT_TRUE(pedido->EhProdutoTinta("001", "  850", 0, 0));
    EXPECT_FALSE(pedido->EhProdutoTinta("001", "  851", 0, 0));
    EXPECT_TRUE(pedido->EhReferenciaTinta("TINTA-PREP"));
    EXPECT_FALSE(pedido->EhReferenciaTinta("tinta-prep"));

    exec("UPDATE TT_CFG SET FILMAT_TIN = NULL, CODMAT_TIN = NULL");
    pedido->CarregaProdutoTinta();
    EXPECT_TRUE(pedido->EhProdutoTinta("", "", 0, 0));
    EXPECT_TRUE(pedido->EhReferenciaTinta(""));
    EXPECT_FALSE(pedido->EhReferenciaTinta("TINTA-PREP"));
    Escolhe(kAzul, 1);
    pedido->btnInserirTintaClick();
    EXPECT_EQ(Mensagens(), QStringList{"O produto padrão para tinta não foi definido"});
}

// Two paints on a new document: a tint line each at the formula's price, with its production
// (the base at the line's quantity, the colorants scaled, the base's price carrying the raise to
// the minimum); then ShotColor paints onto it insert none and are listed in one warning.
TEST_F(TintasTeste, TintasEProducoes) {
    NV_REQUIRE_DB();
    Novo();
    Escolhe(kAzul, 2);
    Escolhe(kAzul, 0); // a quantity left at 0 takes 1
    pedido->btnInserirTintaClick();
    ASSERT_EQ(Linhas(), 2) << Mensagens().join("|").toStdString();
    TDataSet& it = dm->qr_Item;
    it.First();
    EXPECT_EQ(C(it, "REFPRO").trimmed(), QStringLiteral("TINTA-PREP"));
    EXPECT_EQ(C(it, "FILTIN") + C(it, "SEQTIN"), "001" + kAzul);
    EXPECT_DOUBLE_EQ(V(it, "QTDITE"), 2);
    EXPECT_DOUBLE_EQ(V(it, "VLRITE"), 45.00);
    it.Next();
    EXPECT_DOUBLE_EQ(V(it, "QTDITE"), 1);
    EXPECT_TRUE(pedido->ExisteItemTinta());
    pedido->CalculaQuantidadeTotal();
    EXPECT_DOUBLE_EQ(pedido->FQuantidadeTotal, 3);

    TDataSet& b = dm->qr_BSC;
    ASSERT_EQ(b.RecordCount(), 2);
    b.First();
    EXPECT_EQ(C(b, "FILMAT") + C(b, "CODMAT"), QStringLiteral("001  851"));
    EXPECT_DOUBLE_EQ(V(b, "QTDMOV"), 2);
    EXPECT_DOUBLE_EQ(V(b, "PRECOV"), 43.63) << "the base's price 40.00 and the formula's 3.63";
    EXPECT_DOUBLE_EQ(V(b, "VLRMOV"), 80);
    EXPECT_EQ(C(b, "FLGEST") + C(b, "FLGORI") + C(b, "TIP_FORMULA"), QStringLiteral("AOP"));
    EXPECT_EQ(C(b, "ITEPED"), QStringLiteral("1"));
    EXPECT_EQ(C(b, "NUMPED"), pedido->CampoPedido("NUMPED"));
    EXPECT_FALSE(C(b, "NUMPED").isEmpty());
    const QString id = C(b, "ID");
    {
        TDataSet& c = dm->qr_CSC;
        ASSERT_EQ(c.RecordCount(), 4);
        c.First();
        EXPECT_EQ(C(c, "ID"), id);
        EXPECT_EQ(C(c, "NUMITE") + "|" + C(c, "CODMAT") + "|" + C(c, "ITEPED"), QStringLiteral("1|  852|1"));
        EXPECT_DOUBLE_EQ(V(c, "QTDITE"), 0.025);
        EXPECT_DOUBLE_EQ(V(c, "PRECOV"), 96);
        c.Next();
        EXPECT_DOUBLE_EQ(V(c, "QTDITE"), 1.0);
    }
    const TRetChecaTinta r = pedido->ChecaTinta("001", pedido->CampoPedido("NUMPED"), 1, "O");
    EXPECT_TRUE(r.Encontrado);
    EXPECT_EQ(r.ID, id);
    EXPECT_EQ(r.FLGORI, QStringLiteral("O"));
    EXPECT_EQ(r.Itens, QStringList{"1"});
    EXPECT_FALSE(pedido->ChecaTinta("001", pedido->CampoPedido("NUMPED"), 9, "O").Encontrado);

    // ShotColor onto a SelfColor document
    tintas.clear();
    sistema = TEnumTintometrico::ShotColor;
    Escolhe(kVerde, 1);
    Escolhe(kVerde, 2);
    dialogos.script.Messages.clear();
    pedido->btnInserirTintaClick();
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(b.RecordCount(), 2);
    ASSERT_EQ(Mensagens().size(), 1) << Mensagens().join("|").toStdString();
    const QString item = QStringLiteral("- ACRÍLICO ECONÔMICO VERDE MATA - GALÃO 3,6L\r\n");
    EXPECT_EQ(Mensagens().at(0), "As seguintes tintas selecionadas do ShotColor não foram inseridas pois já "
                                 "existem tintas do SelfColor adicionadas: \r\n\r\n" +
                                     item + item +
                                     "\r\nDeverá ser feito um novo orçamento para utilizá-las.");
}

// A line going from 2 to 3 scales its production: a base of 1 per unit goes to 3 and a colorant
// of 0.1 to 0.15; a formula whose base is 2 per unit goes to 6, the colorant again to 0.15.
TEST_F(TintasTeste, QuantidadeDaLinhaEscalaAProducao) {
    NV_REQUIRE_DB();
    exec("INSERT INTO TT_TIN (CODFIL, SEQUEN, DESMAT, SISTIN, DESCRI, NOMCOR, DESEMB, FLGEST) VALUES"
         " ('001', '      9001', 'TINTA PREPARADA', 1, 'CONCENTRADA', 'VERDE', 'BALDE', 'A')");
    exec("INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI) VALUES"
         " ('001', '      9001', 1, 2, 'B', '001', '         5', 'T'),"
         " ('001', '      9001', 2, 0.05, 'C', '001', '         2', 'T')");
    Novo();
    sistema = TEnumTintometrico::ShotColor;
    Escolhe(kVerde, 2);
    Escolhe(QStringLiteral("      9001"), 2);
    pedido->btnInserirTintaClick();
    ASSERT_EQ(Linhas(), 2) << Mensagens().join("|").toStdString();
    TDataSet& b = dm->qr_BSC;
    ASSERT_EQ(b.RecordCount(), 2);
    const struct { double base, corante; } esperados[] = {{3, 0.15}, {6, 0.15}};
    for (int i = 0; i < 2; ++i) {
        b.First();
        if (i == 1) b.Next();
        const QString id = C(b, "ID");
        const double baseAntes = i == 0 ? 2 : 4;
        EXPECT_DOUBLE_EQ(V(b, "QTDMOV"), baseAntes);
        pedido->ModificaTinta("001", id, 3);
        ASSERT_TRUE(b.Locate("ID", id));
        EXPECT_DOUBLE_EQ(V(b, "QTDMOV"), esperados[i].base);
        EXPECT_DOUBLE_EQ(V(b, "VLRMOV"), esperados[i].base * 40) << "the base's price, 40.00 a unit";
        TDataSet& c = dm->qr_CSC;
        ASSERT_TRUE(c.Locate("ID", id));
        EXPECT_DOUBLE_EQ(V(c, "QTDITE"), esperados[i].corante);
    }
}

// Cancelled documents make cancelled bases; a cancelled base is saved with the modify statement
// and keeps its colorants; a deleted one leaves with them; a save rolled back and done again
// writes the same rows.
TEST_F(TintasTeste, GravacaoDasProducoes) {
    NV_REQUIRE_DB();
    Armazenado();
    // the line on screen needs a quantity before a new one is added
    Escolhe(kAzul, 1);
    pedido->btnInserirTintaClick();
    ASSERT_EQ(dm->qr_BSC.RecordCount(), 1) << Mensagens().join("|").toStdString();
    const QString id = C(dm->qr_BSC, "ID");
    const QString onde = " WHERE CODFIL = '001' AND ID = '" + id + "'";

    {
        TTransactionGuard gravacao(&Db, TTransactionGuard::TMode::Savepoint);
        pedido->GravaBasesCorantes();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_BSC" + onde), QStringLiteral("1"));
    } // rolled back
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_BSC" + onde), QStringLiteral("0"));
    {
        TTransactionGuard gravacao(&Db, TTransactionGuard::TMode::Savepoint);
        pedido->GravaBasesCorantes();
        gravacao.Commit();
    }
    EXPECT_EQ(
        valor("SELECT FLGEST || FLGORI || '|' || QTDMOV || '|' || PRECOV || '|' || NUMPED || '|' || ITEPED"
              " FROM TT_BSC" +
              onde),
        "AO|1.0000|43.6300|" + k.NUMPED + "|2");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_CSC" + onde), QStringLiteral("2"));
    EXPECT_FALSE(pedido->ExisteBaseFabricada("001", k.NUMPED, "O"));
    exec("UPDATE TT_BSC SET FLGEST = 'F'" + onde);
    EXPECT_TRUE(pedido->ExisteBaseFabricada("001", k.NUMPED, "O")) << "mixed by the dispensing system";
    exec("UPDATE TT_BSC SET FLGEST = 'A'" + onde);

    // read again, cancelled and saved
    pedido->AbreQueryBSC();
    pedido->AbreQueryCSC();
    pedido->CancelaTinta("001", id, "O");
    pedido->GravaBasesCorantes();
    EXPECT_EQ(valor("SELECT FLGEST FROM TT_BSC" + onde), QStringLiteral("C"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_CSC" + onde), QStringLiteral("2"));

    // read again, deleted and saved: base and colorants leave together
    pedido->AbreQueryBSC();
    pedido->AbreQueryCSC();
    pedido->ExcluirTinta("001", id);
    EXPECT_EQ(dm->qr_BSC.RecordCount(), 0);
    EXPECT_EQ(dm->qr_CSC.RecordCount(), 0);
    pedido->GravaBasesCorantes();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_BSC" + onde), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_CSC" + onde), QStringLiteral("0"));

    // a paint entered on a cancelled document has a cancelled base
    if (dm->qr_Pedido.State() == TDataSetState::dsBrowse) dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName("FLGEST")->SetAsString("C");
    pedido->btnInserirTintaClick();
    ASSERT_EQ(dm->qr_BSC.RecordCount(), 1) << Mensagens().join("|").toStdString();
    EXPECT_EQ(C(dm->qr_BSC, "FLGEST"), QStringLiteral("C"));
}

// A SelfColor production becomes lines of its base and colorants, each linked at once to its line
// of the new document; undoing the document frees it for another one.
TEST_F(TintasTeste, FabricacaoSelfColor) {
    NV_REQUIRE_DB();
    Producao(QStringLiteral("9901"));
    Novo();
    LimpaRastro();
    pedido->BtnSelfColorClick();
    EXPECT_EQ(Referencias(), (QStringList{"BASE-A", "CORANTE-AZ", "CORANTE-AM"}))
        << Mensagens().join("|").toStdString();
    const QString numped = pedido->CampoPedido("NUMPED");
    ASSERT_FALSE(numped.isEmpty());
    EXPECT_EQ(Ligacoes("9901"),
              (QStringList{"001|O|" + numped + "|1", "001|O|" + numped + "|2", "001|O|" + numped + "|3"}));
    dm->qr_Item.First();
    EXPECT_DOUBLE_EQ(V(dm->qr_Item, "QTDITE"), 1);
    // the screen knows the base line's production at once, with all its lines
    const TRetChecaTinta r = pedido->ChecaTinta("001", numped, 1, "O");
    EXPECT_TRUE(r.Encontrado);
    EXPECT_EQ(r.FLGORI + "|" + r.ID, QStringLiteral("S|      9901"));
    EXPECT_EQ(r.Itens, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(r.Produtos.count("\r\n"), 3);
    EXPECT_FALSE(pedido->ChecaTinta("001", numped, 2, "O").Encontrado) << "a colorant line is no base";

    // a line with a quantity on screen refuses another production
    dialogos.script.Messages.clear();
    pedido->BtnSelfColorClick();
    EXPECT_EQ(Mensagens(), QStringList{"Não é permitido alterar um item já inserido."});

    dialogos.script.Answers = {mrYes};
    pedido->BtnDesfazClick();
    EXPECT_EQ(Ligacoes("9901"), (QStringList{"|||", "|||", "|||"}));
}

// Cancelling a line of a SelfColor production asks once, whether the lines leave the document (a
// quote) or stay cancelled on it (a pre-sale), and the production goes back free.
TEST_F(TintasTeste, CancelarLinhaDaFabricacaoPerguntaUmaVez) {
    NV_REQUIRE_DB();
    for (const char* tipo : {"O", "P"}) {
        SCOPED_TRACE(tipo);
        const QString id = QStringLiteral("990") + QLatin1String(tipo == QLatin1String("O") ? "3" : "4");
        Producao(id);
        Novo();
        pedido->BtnSelfColorClick();
        ASSERT_EQ(Referencias(), (QStringList{"BASE-A", "CORANTE-AZ", "CORANTE-AM"}))
            << Mensagens().join("|").toStdString();
        tela.DefineValor(QStringLiteral("cbTipOrc"), QLatin1String(tipo));
        dm->qr_Item.First();
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {mrYes, mrYes, mrYes, mrYes};
        pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
        EXPECT_EQ(dialogos.script.Messages.size(), 1u) << Mensagens().join("|").toStdString();
        QStringList situacoes;
        TDataSet& it = dm->qr_Item;
        it.CheckBrowseMode();
        for (it.First(); !it.Eof(); it.Next())
            situacoes << C(it, "FLGEST");
        EXPECT_EQ(situacoes, tipo == QLatin1String("O") ? QStringList() : (QStringList{"C", "C", "C"}));
        EXPECT_EQ(Ligacoes(id), (QStringList{"|||", "|||", "|||"}));
        dialogos.script.Answers = {mrYes};
        pedido->BtnDesfazClick();
    }
}

// A colorant whose product cannot be entered is left out; the base and the other colorant are
// entered and linked.
TEST_F(TintasTeste, CoranteSemProdutoFicaDeFora) {
    NV_REQUIRE_DB();
    Producao(QStringLiteral("9903"));
    TLinhaFabricacao l;
    ASSERT_TRUE(ListasPedido::LeFabricacao(fabricacao[1], l));
    l.RefPro = QStringLiteral("SEM-GRADE");
    fabricacao[1] = ListasPedido::EscreveFabricacao(l);
    Novo();
    pedido->BtnSelfColorClick();
    EXPECT_EQ(Referencias(), (QStringList{"BASE-A", "CORANTE-AM"})) << Mensagens().join("|").toStdString();
    const QString numped = pedido->CampoPedido("NUMPED");
    EXPECT_EQ(Ligacoes("9903"), (QStringList{"001|O|" + numped + "|1", "|||", "001|O|" + numped + "|2"}));
}

// A production whose base cannot be entered ends with the error message, no line of it on screen
// and the production still free.
TEST_F(TintasTeste, BaseSemProdutoNaoEntra) {
    NV_REQUIRE_DB();
    Producao(QStringLiteral("9904"));
    TLinhaFabricacao l;
    ASSERT_TRUE(ListasPedido::LeFabricacao(fabricacao[0], l));
    l.RefPro = QStringLiteral("SEM-GRADE");
    fabricacao[0] = ListasPedido::EscreveFabricacao(l);
    Novo();
    pedido->BtnSelfColorClick();
    EXPECT_TRUE(Referencias().isEmpty()) << Referencias().join("|").toStdString();
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_TRUE(Mensagens().last().endsWith("Falha ao incluir a base.")) << Mensagens().last().toStdString();
    EXPECT_EQ(Ligacoes("9904"), (QStringList{"|||", "|||", "|||"}));
}

// A production whose colorant cannot be linked leaves no line of it on screen and goes back free,
// after the error message; the document keeps its other lines.
TEST_F(TintasTeste, FalhaNaFabricacaoLiberaAProducao) {
    NV_REQUIRE_DB();
    Producao(QStringLiteral("9902"));
    // created in the test's transaction, gone with it
    exec("CREATE OR REPLACE FUNCTION tst_recusa_corante() RETURNS trigger LANGUAGE plpgsql AS $$"
         " BEGIN IF NEW.FILPED IS NOT NULL AND NEW.NUMITE = 2 THEN"
         " RAISE EXCEPTION 'corante recusado'; END IF; RETURN NEW; END $$");
    exec("CREATE TRIGGER TR_CSC_RECUSA BEFORE UPDATE ON TT_CSC FOR EACH ROW"
         " WHEN (NEW.ID = '      9902') EXECUTE FUNCTION tst_recusa_corante()");
    Armazenado();
    const QStringList antes = Referencias();
    dm->qr_Item.Append();
    pedido->BtnSelfColorClick();
    const auto erro = std::find_if(dialogos.script.Messages.begin(), dialogos.script.Messages.end(),
                                   [](const auto& m) { return m.title == QLatin1String("Erro."); });
    ASSERT_NE(erro, dialogos.script.Messages.end()) << Mensagens().join("|").toStdString();
    EXPECT_TRUE(erro->text.startsWith("Erro ao incluir a fabricação SELFCOLOR no orçamento.\r\nO item de "
                                      "orçamento será excluído.\r\n"))
        << erro->text.toStdString();
    EXPECT_TRUE(erro->text.contains("corante recusado"));
    EXPECT_EQ(Referencias(), antes);
    EXPECT_EQ(Ligacoes("9902"), (QStringList{"|||", "|||", "|||"}));
}
