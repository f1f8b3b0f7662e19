// The order screen's product suggestion (the rules of TT_CXG, the quantities typed in its list,
// OK and the save's suggestion) and the wholesale grid (the product found by a code, the
// colour-by-size table and the check of each chosen item), with their windows offscreen.

#include "TelaPedidoTeste.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVFDIGATA.h"
#include "order/NVFSUGPRO.h"
#include "order/NVUDigitacaoAtacado.h"
#include "order/NVUDialogosItens.h"
#include "order/NVUDialogosPeriferia.h"
#include "order/NVUSugestaoProdutos.h"
#include "platform/DBGrid.h"
#include "support/GuiApp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QGroupBox>

namespace {

// ---- rules without a database ----

TEST(RegrasSugestao, PrecoPelaPromocao) {
    using SugestaoProdutos::PrecoPromocao;
    const struct {
        double q, limite, vendido, precop;
        QString promocLinha;
        double vlrite;
        QString promoc;
    } casos[] = {
        {2, 10, 8, 40, "F", 40, "Q"},  // the last 2 units of a promotion of 10 with 8 sold
        {3, 10, 8, 40, "F", 50, "N"},  // 3 units pass the limit: regular price
        {0, 10, 8, 40, "F", 40, "Q"},  // nothing typed yet, units left
        {0, 10, 10, 40, "F", 50, "N"}, // nothing left
        {11, 10, 0, 40, "F", 50, "N"}, // more than the whole promotion
        {5, 0, 99, 40, "F", 40, "Q"},  // no limit
        {5, 0, 0, 0, "F", 45, "F"},    // no promotional price: the row keeps its price
        {2, 10, 8, 40, "N", 50, "N"},  // a row marked without promotion takes the table price
    };
    for (const auto& c : casos) {
        const auto p = PrecoPromocao(c.q, c.limite, c.vendido, 50, c.precop, "Q", 45, c.promocLinha);
        EXPECT_DOUBLE_EQ(p.VLRITE, c.vlrite) << c.q << " " << c.limite << " " << c.vendido;
        EXPECT_EQ(p.PROMOC, c.promoc) << c.q << " " << c.limite << " " << c.vendido;
    }
}

TEST(RegrasSugestao, QuantidadeDigitada) {
    using SugestaoProdutos::AnalisaQuantidade;
    using A = SugestaoProdutos::TQuantidade::TAcao;
    const QString multiplo = "A quantidade inserida deve ser um número múltiplo do número: 6.";
    const struct {
        double q, qtdmul;
        bool arredonda, decimais;
        double vlrite;
        A acao;
        QString mensagem;
        double proposta;
    } casos[] = {
        {7, 6, true, true, 10, A::Propoe,
         multiplo + "\r\nO sistema sugere 12. Deseja adicionar essa quantidade ao item?", 12},
        {4, 6, true, true, 10, A::Propoe,
         multiplo + "\r\nO sistema sugere 6. Deseja adicionar essa quantidade ao item?", 6},
        {12, 6, true, true, 10, A::Aceita, "", 0},
        {12, 6, false, true, 10, A::Aceita, "", 0},
        {7, 6, false, true, 10, A::Recusa, multiplo, 0},
        {4, 6, false, true, 10, A::Recusa, multiplo, 0},
        // a multiple below one hundredth is none: nothing to divide by
        {7, 0.004, false, true, 10, A::Aceita, "", 0},
        {1.5, 0, true, false, 10, A::Recusa, "Item configurado para não permitir quantidade em decimais.", 0},
        {10000, 0, true, true, 10, A::Recusa, "Quantidade inválida para impressoras fiscais.", 0},
        {1, 0, true, true, 0, A::Recusa, "Valor unitário deve ser maior que zero.", 0},
        {0, 6, false, true, 0, A::Aceita, "", 0},
    };
    for (const auto& c : casos) {
        const auto r = AnalisaQuantidade(c.q, c.qtdmul, c.arredonda, c.decimais, c.vlrite);
        EXPECT_EQ(r.Acao, c.acao) << c.q << " " << c.qtdmul;
        EXPECT_EQ(r.Mensagem, c.mensagem) << c.q << " " << c.qtdmul;
        EXPECT_DOUBLE_EQ(r.Proposta, c.proposta) << c.q << " " << c.qtdmul;
    }
    EXPECT_EQ(SugestaoProdutos::TextoItemLinha(" 3", "CIMENTO CP II 50KG COM UM NOME MUITO LONGO"),
              "3 - CIMENTO CP II 50KG COM UM NOME ");
}

// ---- the suggestion on the demo database ----

struct SugestaoTeste : TelaPedidoTeste {
    TChavePedido k;
    TDialogosPeriferia anteriores;
    // what each opening of the window saw
    std::vector<int> modos;
    std::vector<bool> filtros;
    std::vector<QSet<QString>> listas;
    std::function<bool(TSugestaoProdutos&)> acao;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        DesfazNoFim();
        anteriores = DialogosPeriferia();
        DialogosPeriferia() = {};
        DialogosPeriferia().MostraSugestao = [this](TSugestaoProdutos& s) {
            modos.push_back(s.ItemFiltro() == 1 ? 1 : 0);
            filtros.push_back(s.FiltroVisivel());
            listas.push_back(Referencias(s.Lista()));
            return acao ? acao(s) : false;
        };
        exec("DELETE FROM TT_CXG");
    }
    void TearDown() override {
        DialogosPeriferia() = anteriores;
        TelaPedidoTeste::TearDown();
    }
    static QSet<QString> Referencias(TDataSet& l) {
        QSet<QString> r;
        for (l.First(); !l.Eof(); l.Next())
            r.insert(l.FieldByName("REFPRO")->AsString());
        l.First();
        return r;
    }
    // A stored document of cement (line 1) and putty (line 2), editable on screen.
    void Abre() {
        Cria();
        TDocumentoTeste d;
        d.Grades = {{"001", "  501", 0, 0}, {"001", "  401", 0, 0}};
        d.Itens = 2;
        k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, "001", "1", k.CODFIL);
        tela.DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
        pedido->FPedidoEditavel = true;
        pedido->SequenciaItem.DefineValor(2);
        pedido->SequenciaOrdem.DefineValor(2);
    }
    void Regra(const char* Origem, const char* Alvo) {
        exec(QStringLiteral(
                 "INSERT INTO TT_CXG (FILMAT, CODMAT, FILCXG, CODCXG) VALUES ('001', '%1', '001', '%2')")
                 .arg(QLatin1String(Origem), QLatin1String(Alvo)));
    }
    QString Ref(const char* CodMat, int Cor = 0, int Tam = 0) {
        return valor(QStringLiteral("SELECT REFPRO FROM TT_GRA WHERE FILMAT = '001' AND CODMAT = '%1'"
                                    " AND CODCOR = %2 AND CODTAM = %3")
                         .arg(QLatin1String(CodMat))
                         .arg(Cor)
                         .arg(Tam));
    }
    // A line entered on screen and not stored.
    void NovaLinha(const QString& RefPro, double Quantidade) {
        TDataSet& it = dm->qr_Item;
        it.CheckBrowseMode();
        it.Append();
        pedido->IniciaItem();
        ASSERT_TRUE(pedido->AtualizaGridItens(RefPro, QString(), QString(), 0, 0, "001", "1", Quantidade));
        it.Post();
        pedido->ItemSemQuantidade.clear();
    }
    void VaiPara(int Numite) { ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite)); }
    // Types a quantity into the row of the list with that reference, as the window does.
    bool Digita(TSugestaoProdutos& s, const QString& RefPro, double Quantidade) {
        TDataSet& l = s.Lista();
        EXPECT_TRUE(l.Locate(QStringLiteral("REFPRO"), RefPro));
        l.Edit();
        l.FieldByName("QTDITE")->SetAsFloat(Quantidade);
        return s.QuantidadeAlterada();
    }
};

// Stored lines trigger their rules and keep their products out of the list; a line entered and
// not stored does neither, except as the current line; a product without a price above 0 in the
// document's table is never listed.
TEST_F(SugestaoTeste, LinhasNaoGravadasEProdutosSemPreco) {
    NV_REQUIRE_DB();
    Regra("  401", "  101"); // putty: the paint, every colour and size
    Regra("  101", "  301"); // paint: the painting service
    Regra("  101", "  601"); // paint: the brush, which has no price in the retail table
    Regra("  501", "  201"); // cement: the roller
    Regra("  501", "  401"); // cement: the putty, already on the document
    Abre();
    const QString tinta = Ref("  101", 1, 2);
    NovaLinha(tinta, 1); // line 3, not stored
    const QSet<QString> tintas{Ref("  101", 1, 1), tinta, Ref("  101", 2, 1)};
    const QSet<QString> semLinhaNova = tintas + QSet<QString>{Ref("  201")};

    VaiPara(1);
    EXPECT_FALSE(pedido->AbreSugestao(0));
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_EQ(listas[0], semLinhaNova);
    EXPECT_TRUE(filtros[0]);
    EXPECT_EQ(modos[0], 0);

    // the line on screen is the current one: its own rule joins in
    VaiPara(3);
    pedido->AbreSugestao(0);
    EXPECT_EQ(listas.back(), semLinhaNova + QSet<QString>{Ref("  301")});

    exec("UPDATE TT_PRE SET PRECOV = 0 WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  301'");
    pedido->AbreSugestao(0);
    EXPECT_EQ(listas.back(), semLinhaNova);

    // whether a stored line has rules: the unstored paint line counts for nothing
    EXPECT_TRUE(pedido->TemSugestao(0));
    EXPECT_TRUE(pedido->TemSugestao(1));
    EXPECT_FALSE(pedido->TemSugestao(3));
    exec("UPDATE TT_IOR SET FLGEST = 'C'" +
         QStringLiteral(" WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
             .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    EXPECT_FALSE(pedido->TemSugestao(0));
}

// F9 opens the current line's list; a quantity off the sale multiple is refused without
// rounding and proposed with it; OK turns the row into a line marked PROSUG, with its quantity.
TEST_F(SugestaoTeste, OkInsereLinhasMarcadas) {
    NV_REQUIRE_DB();
    Regra("  501", "  201"); // cement: the roller
    exec("UPDATE TT_PRO SET QTDMUL = 6 WHERE FILMAT = '001' AND CODMAT = '  201'");
    exec("UPDATE TT_CFG SET ARREDONDAM = 'F'");
    Abre();
    VaiPara(1);
    const QString rolo = Ref("  201");
    double preco = 0;
    acao = [&](TSugestaoProdutos& s) {
        EXPECT_FALSE(Digita(s, rolo, 7));
        EXPECT_EQ(Mensagens().value(0), "A quantidade inserida deve ser um número múltiplo do número: 6.");
        EXPECT_EQ(s.Lista().FieldByName("QTDITE")->AsFloat(), 0);
        dm->qr_CFG.Close();
        exec("UPDATE TT_CFG SET ARREDONDAM = 'T'");
        dialogos.script.Answers = {mrYes};
        EXPECT_TRUE(Digita(s, rolo, 7));
        preco = s.Lista().FieldByName("VLRITE")->AsFloat();
        EXPECT_DOUBLE_EQ(s.Lista().FieldByName("QTDITE")->AsFloat(), 12);
        EXPECT_DOUBLE_EQ(s.Lista().FieldByName("VLRMOV")->AsFloat(), ArredondaDecimais(12 * preco, 2));
        s.Confirma();
        return true;
    };
    int tecla = Qt::Key_F9;
    pedido->FormKeyDown(tecla, Qt::NoModifier);
    ASSERT_EQ(modos, std::vector<int>{1});
    EXPECT_EQ(listas[0], QSet<QString>{rolo});
    // the screen is back on the line it was on
    EXPECT_EQ(pedido->CampoItem("NUMITE").toInt(), 1);
    TDataSet& it = dm->qr_Item;
    ASSERT_EQ(it.RecordCount(), 3);
    ASSERT_TRUE(it.Locate(QStringLiteral("REFPRO"), rolo));
    EXPECT_EQ(it.FieldByName("PROSUG")->AsString(), "T");
    EXPECT_DOUBLE_EQ(it.FieldByName("QTDITE")->AsFloat(), 12);
    EXPECT_GT(preco, 0);
    EXPECT_FALSE(pedido->FInserindoSugestao);
    EXPECT_TRUE(pedido->ItemSemQuantidade.isEmpty());
    // the button blinks again: the cement has rules
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("TmrPisca")));
}

// A promotion limited to 10 units with 8 already reserved elsewhere: the list starts at the
// promotional price, 2 units keep it, 3 units take the regular price.
TEST_F(SugestaoTeste, PromocaoLimitadaPeloVendido) {
    NV_REQUIRE_DB();
    Regra("  501", "  201"); // cement: the roller
    exec("UPDATE TT_CPM SET QTDMAX = 10, DATINI = TRUNC(AGORA()) - 1 WHERE FILPRE = '001' AND CODPRE = 1"
         " AND CODMAT = '  201'");
    TDocumentoTeste outro;
    outro.Grades = {{"001", "  201", 0, 0}};
    outro.FLGEST = "R";
    const TChavePedido o = CriaDocumentoTeste(Db, outro);
    exec(QStringLiteral("UPDATE TT_IOR SET QTDITE = 8, PROMOC = 'Q', FLGEST = 'R', DATINC = AGORA()"
                        " WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
             .arg(o.CODFIL, o.TIPPED, o.NUMPED));
    Abre();
    VaiPara(1);
    const QString rolo = Ref("  201");
    std::vector<double> precos;
    QStringList marcas;
    acao = [&](TSugestaoProdutos& s) {
        TDataSet& l = s.Lista();
        EXPECT_TRUE(l.Locate(QStringLiteral("REFPRO"), rolo));
        precos.push_back(l.FieldByName("VLRITE")->AsFloat());
        for (const double q : {2.0, 3.0}) {
            EXPECT_TRUE(Digita(s, rolo, q));
            precos.push_back(l.FieldByName("VLRITE")->AsFloat());
            marcas << l.FieldByName("PROMOC")->AsString();
        }
        return false;
    };
    pedido->AbreSugestao(1);
    EXPECT_EQ(precos, (std::vector<double>{19.9, 19.9, 24.9}));
    EXPECT_EQ(marcas, (QStringList{"Q", "N"}));
}

// A line with no suggestion offers the whole document's list; declining shows nothing.
TEST_F(SugestaoTeste, LinhaSemSugestaoOfereceODocumento) {
    NV_REQUIRE_DB();
    Regra("  401", "  201"); // putty (line 2): the roller
    Abre();
    VaiPara(1);
    dialogos.script.Answers = {mrOk, mrNo};
    EXPECT_FALSE(pedido->AbreSugestao(1));
    EXPECT_TRUE(listas.empty());
    EXPECT_EQ(Mensagens(), (QStringList{"Não há Sugestão de Produtos para o item selecionado!",
                                        "Deseja Abrir a Pesquisa de sugestão para todos os itens da DAV?"}));
    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrOk, mrYes};
    acao = [](TSugestaoProdutos&) { return true; };
    EXPECT_TRUE(pedido->AbreSugestao(1));
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_EQ(modos[0], 0);
    EXPECT_EQ(listas[0], QSet<QString>{Ref("  201")});
}

// TIPSUGPRO 1: the save's persistence offers the suggestion of each new line it stores, and
// writes the lines it adds (marked, never suggested for again). TIPSUGPRO 2: the save offers
// the whole document's list without the filter.
TEST_F(SugestaoTeste, SugestaoDaGravacao) {
    NV_REQUIRE_DB();
    Regra("  101", "  201"); // paint: the roller
    Regra("  201", "  301"); // roller: the painting service (the roller comes from a suggestion)
    exec("UPDATE TT_CFG SET TIPSUGPRO = 1");
    Abre();
    NovaLinha(Ref("  101", 1, 2), 1); // line 3
    const QString rolo = Ref("  201");
    acao = [&](TSugestaoProdutos& s) {
        EXPECT_TRUE(Digita(s, rolo, 1));
        s.Confirma();
        return true;
    };
    // the header is written by this save too
    dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName(QStringLiteral("DAV_GRAVAR"))->SetAsString(QStringLiteral("T"));
    dm->qr_Pedido.Post();
    const double antes = dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->AsFloat();
    pedido->GravaDavPreVenda(QStringLiteral("TfrmOrder.GravaOrcamento"));
    EXPECT_EQ(modos, std::vector<int>{1}) << Mensagens().join("|").toStdString();
    // the stored header counts the suggested line
    const QString chave =
        QStringLiteral(" FROM TT_ORC WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'")
            .arg(k.CODFIL, k.TIPPED, k.NUMPED);
    const double total = dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->AsFloat();
    EXPECT_GT(total, antes);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VLRTOT") + chave).replace(',', '.').toDouble(), total);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = '%1' AND TIPPED = '%2'"
                                   " AND NUMPED = '%3' AND CODMAT = '  201' AND PROSUG = 'T'")
                        .arg(k.CODFIL, k.TIPPED, k.NUMPED)),
              "1");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = '%1' AND TIPPED = '%2'"
                                   " AND NUMPED = '%3'")
                        .arg(k.CODFIL, k.TIPPED, k.NUMPED)),
              "4");
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("TmrPisca")));
    EXPECT_FALSE(pedido->FInserindoSugestao);

    exec("UPDATE TT_CFG SET TIPSUGPRO = 2");
    dm->qr_CFG.Close();
    modos.clear();
    filtros.clear();
    acao = nullptr;
    EXPECT_TRUE(pedido->TemSugestao(0));
    EXPECT_EQ(pedido->TipoSugestaoProdutos(), 2);
    pedido->SugereNaGravacao();
    EXPECT_EQ(modos, std::vector<int>{0});
    EXPECT_EQ(filtros, std::vector<bool>{false});
    EXPECT_FALSE(pedido->FInserindoSugestao);
}

// The window offscreen: the line's text in the filter, a quantity typed in the grid, F12.
TEST_F(SugestaoTeste, JanelaDaSugestao) {
    NV_REQUIRE_DB();
    EnsureApp();
    Regra("  501", "  201");
    Regra("  501", "  301");
    Abre();
    VaiPara(1);
    DialogosPeriferia().MostraSugestao = [](TSugestaoProdutos& s) {
        TfrmSugPro janela(s);
        return janela.Mostra();
    };
    const QString rolo = Ref("  201");
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmSugPro*>(d);
        if (!f) return int(mrCancel);
        EXPECT_EQ(f->windowTitle(), "Sugestão de produtos complementares");
        EXPECT_TRUE(f->rbItem->isChecked());
        EXPECT_TRUE(f->rbItem->text().startsWith("1 - CIMENTO")) << f->rbItem->text().toStdString();
        TwwDBGrid* g = f->gdsugpro;
        EXPECT_EQ(g->DataSet()->RecordCount(), 2);
        EXPECT_TRUE(g->DataSet()->Locate(QStringLiteral("REFPRO"), rolo));
        const int linha = g->DataSet()->RecNo() - 1;
        const int coluna = g->ColumnIndex(QStringLiteral("QTDITE"));
        EXPECT_TRUE(g->Model()->setData(g->Model()->index(linha, coluna), QStringLiteral("3"), Qt::EditRole));
        EXPECT_DOUBLE_EQ(g->DataSet()->FieldByName("VLRMOV")->AsFloat(),
                         ArredondaDecimais(3 * g->DataSet()->FieldByName("VLRITE")->AsFloat(), 2));
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &f12);
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_TRUE(pedido->AbreSugestao(1));
    TDataSet& it = dm->qr_Item;
    ASSERT_EQ(it.RecordCount(), 3) << Mensagens().join("|").toStdString();
    ASSERT_TRUE(it.Locate(QStringLiteral("REFPRO"), rolo));
    EXPECT_DOUBLE_EQ(it.FieldByName("QTDITE")->AsFloat(), 3);
    EXPECT_EQ(it.FieldByName("PROSUG")->AsString(), "T");
}

// ---- the wholesale grid ----

struct AtacadoTeste : SugestaoTeste {
    int janelas = 0;
    std::function<void(TDigitacaoAtacado&)> preenche; // the cells typed before OK
    void SetUp() override {
        SugestaoTeste::SetUp();
        if (IsSkipped()) return;
        DialogosPeriferia().MostraDigitacaoAtacado = [this](TDigitacaoAtacado& a) {
            ++janelas;
            if (!preenche) return false;
            preenche(a);
            return a.Confirma();
        };
        exec("UPDATE TT_CFG SET VALIDA_ESTOQUE_ORDER = 'F', VLDESTEXT = 'F'");
    }
    QStringList Seleciona(QString& Codigo, bool Tinta = false, double QuantidadeLinha = 1) {
        TDigitacaoAtacado a(&Db);
        QString imagem;
        return a.SelecionaGrade(Codigo, imagem, Tinta, "001", "  1", "001", "1", "001", QuantidadeLinha);
    }
    static void Celula(TDigitacaoAtacado& a, int Cor, int Tam, double Q) {
        TDataSet& g = a.Grade();
        ASSERT_TRUE(g.Locate(QStringLiteral("CODCOR"), Cor));
        g.Edit();
        g.FieldByName(QStringLiteral("T_%1").arg(Tam))->SetAsFloat(Q);
        g.Post();
    }
};

// A code that names one grade item (its reference, its barcode) skips the table; on the screen
// it enters that item with quantity 1. An unknown code enters nothing.
TEST_F(AtacadoTeste, CodigoDeUmItemPulaATabela) {
    NV_REQUIRE_DB();
    QString codigo = "ACR-BR-36";
    EXPECT_EQ(Seleciona(codigo), QStringList{QString()});
    EXPECT_EQ(codigo, "ACR-BR-36");
    codigo = "7891234567895";
    EXPECT_EQ(Seleciona(codigo), QStringList{QString()});
    EXPECT_EQ(codigo, "ACR-BR-18");
    EXPECT_EQ(janelas, 0);

    Abre();
    pedido->FDigitacaoAtacado = true;
    TDataSet& it = dm->qr_Item;
    auto digita = [&](const QString& c) {
        it.CheckBrowseMode();
        it.Append();
        pedido->IniciaItem();
        it.FieldByName("REFPRO")->SetAsString(c);
        pedido->ed_CodigoExit(QStringLiteral("ed_Codigo"));
        it.CheckBrowseMode();
    };
    digita("ACR-BR-36");
    EXPECT_EQ(janelas, 0);
    ASSERT_EQ(it.RecordCount(), 3) << Mensagens().join("|").toStdString();
    ASSERT_TRUE(it.Locate(QStringLiteral("REFPRO"), "ACR-BR-36"));
    EXPECT_DOUBLE_EQ(it.FieldByName("QTDITE")->AsFloat(), 1);
    digita("NAO-EXISTE");
    EXPECT_EQ(it.RecordCount(), 3);
    EXPECT_TRUE(Mensagens().contains("Nenhum produto foi encontrado com este código!"));

    // the kind of a price table, for the save
    EXPECT_EQ(pedido->VerificaVarejo("001", "2"), valor("SELECT COALESCE(CAST(VAREJO AS VARCHAR(1)), '') "
                                                        "FROM TT_TPR WHERE CODFIL = '001' AND CODPRE = 2"));
    EXPECT_TRUE(Rodou("VerificaVarejo: 001|2"));
    EXPECT_TRUE(pedido->VerificaVarejo("", "1").isEmpty());
    exec("UPDATE TT_TPR SET VAREJO = 1, SIGNAT = -1 WHERE CODFIL = '001' AND CODPRE = 2");
    EXPECT_TRUE(pedido->VerificaVarejo("001", "2").isEmpty());
}

// A base reference of several grade items opens the table; the chosen cells come back, one
// entry per item; an item whose price row is marked "F" never does, unless the tint flag is set
// (which takes refused items all the same); when every item is refused nothing comes back.
TEST_F(AtacadoTeste, ItensRecusadosPelaTabela) {
    NV_REQUIRE_DB();
    exec("UPDATE TT_PRE SET FLGEST = 'F' WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  101'"
         " AND CODCOR = 1 AND CODTAM = 1");
    exec("UPDATE TT_GRA SET GRAATI = 'F' WHERE CODMAT = '  101' AND CODCOR = 2 AND CODTAM = 2");
    preenche = [](TDigitacaoAtacado& a) {
        EXPECT_EQ(a.Descricao, "TINTA ACRÍLICA FOSCA");
        EXPECT_EQ(a.ColunasGrade().size(), 3); // the colour name and two sizes
        EXPECT_TRUE(a.Grade().Locate(QStringLiteral("CODCOR"), 2));
        EXPECT_TRUE(a.Grade().FieldByName("T_2")->IsNull()); // no blue 3.6 l on sale
        Celula(a, 1, 1, 2);
        Celula(a, 1, 2, 3);
    };
    QString codigo = "ACR-FOSCA";
    EXPECT_EQ(Seleciona(codigo), QStringList{"ACR-BR-36;3,0000;"});
    EXPECT_EQ(Mensagens(), QStringList{"Produto ACR-BR-18 não está disponível nesta tabela de preços!"});
    EXPECT_EQ(Seleciona(codigo, true), (QStringList{"ACR-BR-18;2,0000;", "ACR-BR-36;3,0000;"}));
    EXPECT_EQ(Mensagens().size(), 2);

    exec("UPDATE TT_PRE SET PRECOV = 0 WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  101'");
    dialogos.script.Messages.clear();
    EXPECT_TRUE(Seleciona(codigo).isEmpty());
    EXPECT_EQ(Mensagens(), (QStringList{"Produto ACR-BR-18 não está disponível nesta tabela de preços!",
                                        "Produto ACR-BR-36 não tem um preço cadastrado!"}));
    // nothing typed: cancelled
    preenche = [](TDigitacaoAtacado&) {};
    EXPECT_TRUE(Seleciona(codigo).isEmpty());
}

// With the order screen validating stock, each cell's own quantity meets its item's stock: a
// cell of 50 on a stock of 10 asks, however little the line holds; a cell within the stock does not.
TEST_F(AtacadoTeste, EstoqueDaCelula) {
    NV_REQUIRE_DB();
    exec("UPDATE TT_CFG SET VALIDA_ESTOQUE_ORDER = 'T'");
    exec("DELETE FROM TT_SAL WHERE CODFIL = '001' AND FILMAT = '001' AND CODMAT = '  101' AND CODCOR = 1"
         " AND CODTAM = 2 AND CODMUL = 0");
    exec("INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV)"
         " VALUES ('001', '001', '  101', 1, 2, 0, 12, 2)");
    double celula = 50;
    preenche = [&](TDigitacaoAtacado& a) { Celula(a, 1, 2, celula); };
    QString codigo = "ACR-FOSCA";
    dialogos.script.Answers = {mrNo};
    EXPECT_TRUE(Seleciona(codigo, false, 1).isEmpty());
    EXPECT_EQ(Mensagens(), QStringList{"Não existe estoque suficiente para o produto ACR-BR-36! Continuar?"});
    dialogos.script.Answers = {mrYes};
    EXPECT_EQ(Seleciona(codigo, false, 1), QStringList{"ACR-BR-36;50,0000;"});
    dialogos.script.Messages.clear();
    celula = 10;
    EXPECT_EQ(Seleciona(codigo, false, 1), QStringList{"ACR-BR-36;10,0000;"});
    EXPECT_TRUE(Mensagens().isEmpty());
}

// The window offscreen: a cell of an item takes its quantity, a cell without one stays empty,
// F12 hands the items back; on the screen they become lines.
TEST_F(AtacadoTeste, JanelaDaDigitacao) {
    NV_REQUIRE_DB();
    EnsureApp();
    DialogosPeriferia().MostraDigitacaoAtacado = [](TDigitacaoAtacado& a) {
        TfrmDigitacaoAtacado janela(a);
        return janela.Mostra();
    };
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmDigitacaoAtacado*>(d);
        if (!f) return int(mrCancel);
        EXPECT_EQ(f->windowTitle(), "Digitação Para Atacado");
        EXPECT_EQ(f->edDescricao->text(), "TINTA ACRÍLICA FOSCA");
        TwwDBGrid* g = f->gd_Referencia;
        EXPECT_EQ(g->ColumnTitle("T_1"), "18 L~Fator: 1");
        TDataSet* ds = g->DataSet();
        const auto linha = [&](int cor) {
            EXPECT_TRUE(ds->Locate(QStringLiteral("CODCOR"), cor));
            return ds->RecNo() - 1;
        };
        const auto digita = [&](int cor, const char* campo, const char* q) {
            const int l = linha(cor), c = g->ColumnIndex(QLatin1String(campo));
            g->setCurrentIndex(g->Model()->index(l, c));
            if (cor == 1) { // the cell's item in the panel
                EXPECT_EQ(f->lbReferencia->text(), "ACR-BR-36");
            }
            g->Model()->setData(g->Model()->index(l, c), QString::fromLatin1(q), Qt::EditRole);
            ds->CheckBrowseMode();
        };
        digita(1, "T_2", "4");
        digita(2, "T_1", "2");
        digita(2, "T_2", "5"); // no blue 3.6 l on sale
        EXPECT_TRUE(ds->FieldByName("T_2")->IsNull());
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &f12);
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    exec("UPDATE TT_GRA SET GRAATI = 'F' WHERE CODMAT = '  101' AND CODCOR = 2 AND CODTAM = 2");
    Abre();
    pedido->FDigitacaoAtacado = true;
    TDataSet& it = dm->qr_Item;
    it.CheckBrowseMode();
    it.Append();
    pedido->IniciaItem();
    it.FieldByName("REFPRO")->SetAsString("ACR-FOSCA");
    pedido->ed_CodigoExit(QStringLiteral("ed_Codigo"));
    it.CheckBrowseMode();
    ASSERT_EQ(it.RecordCount(), 4) << Mensagens().join("|").toStdString();
    QStringList linhas;
    for (it.First(); !it.Eof(); it.Next())
        if (it.FieldByName("CODMAT")->AsString() == "  101")
            linhas << it.FieldByName("REFPRO")->AsString() + "=" + it.FieldByName("QTDITE")->AsString();
    EXPECT_EQ(linhas, (QStringList{"ACR-AZ-18=2", "ACR-BR-36=4"})); // blue comes first by its order
}

} // namespace
