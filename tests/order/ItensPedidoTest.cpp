// The order screen's item entry on the demo data, without the window: numbering, entry by
// code and lot number, the grade choice, barcodes and quick entry, stock and lots, detail
// lines, cancelling and deleting lines.

#include "TelaPedidoTeste.h"

#include "order/NVUDialogosItens.h"
#include "platform/Connection.h"

#include <gtest/gtest.h>

namespace {

// Each test drives the screen's own handlers against a database and judges them by what they leave
// behind. Abre stores a document and opens it in the data module, then a test puts text into a
// named cell of tela and calls the handler that cell would call. The outcome is read from the
// current line of dm->qr_Item, from the recorded messages and, for saved data, from the tables.
// Abre has to run before a test touches pedido or the queries, and dialog hooks are installed
// after SetUp, which empties them. The derived fixtures add prepared lot lines or a kit with its
// components on top of the same flow.
struct ItensPedidoTeste : TelaPedidoTeste {
    // The dialog hooks are global, so the set found at the start is kept here for TearDown to put
    // back.
    TDialogosItens anteriores;
    // Key of the document opened last; the tests build their SQL filters from it, so a second Abre
    // redirects them to the new document.
    TChavePedido k;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        anteriores = DialogosItens();
        // Starting from empty hooks means a dialog answers only when the test itself installs one.
        DialogosItens() = {};
    }
    void TearDown() override {
        // This also drops the lambdas a test installed. Several capture locals of the test body by
        // reference and must not be called once it has returned.
        DialogosItens() = anteriores;
        TelaPedidoTeste::TearDown();
    }
    // A stored document on screen, editable, with the delivery types of TD_ENT and the line
    // counters where reading it leaves them.
    bool criada = false;
    // May be called more than once in a test: the screen is created and the delivery types loaded
    // the first time only, while the document, its queries and the counters are set up anew on
    // each call.
    void Abre(const TDocumentoTeste& d = TDocumentoTeste()) {
        if (!criada) Cria();
        k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        tela.DefineValor(QStringLiteral("cbTipOrc"), d.TIPPED);
        pedido->FPedidoEditavel = true;
        // Both counters hold the last number used, so a document with 2 lines gives 3 to the next
        // one.
        pedido->SequenciaItem.DefineValor(d.Itens);
        pedido->SequenciaOrdem.DefineValor(d.Itens);
        // Without this return a second call would add the same delivery types to FTiposEntrega
        // again.
        if (criada) return;
        criada = true;
        auto q = AbreConsulta(&Db, {QStringLiteral("SELECT TIPENT, PRZENT, ENTFIL FROM TD_ENT")});
        for (q->First(); !q->Eof(); q->Next()) {
            const QString c = q->FieldByName(QStringLiteral("TIPENT"))->AsString();
            auto* t = new TTipoEntrega(c);
            t->Codigo = c;
            t->PrazoEntrega = q->FieldByName(QStringLiteral("PRZENT"))->AsInteger();
            t->PrazoEntregaTexto = q->FieldByName(QStringLiteral("PRZENT"))->AsString().trimmed();
            t->EntregaFilial =
                TTipoEntrega::ConverteEntregaFilial(q->FieldByName(QStringLiteral("ENTFIL"))->AsInteger());
            // The TIPENT text is the lookup key, the same one the tests pass to Localiza.
            pedido->FTiposEntrega.Adiciona(t, c);
        }
    }
    // The field belongs to the dataset and follows its cursor, so a value read through it is that
    // of the current line; move to the right line before reading or writing.
    TField* item(const char* c) { return dm->qr_Item.FieldByName(QLatin1String(c)); }
    QString texto(const char* c) { return item(c)->AsString(); }
    double numero(const char* c) { return item(c)->AsFloat(); }
    // A new line started as the screen starts it, with the code typed into the code cell.
    void Digita(const QString& Codigo) {
        // Ends an edit still open on another line before the new one is appended.
        dm->qr_Item.CheckBrowseMode();
        dm->qr_Item.Append();
        pedido->IniciaItem();
        // The code goes into both the field and the cell text, the state that typing leaves when
        // the cell is left.
        item("REFPRO")->SetAsString(Codigo);
        tela.DefineTexto(QStringLiteral("ed_Codigo"), Codigo);
        pedido->ed_CodigoExit(QStringLiteral("ed_Codigo"));
    }
    // Counting has a side effect: it first ends an open edit, so that a half-entered line is
    // settled. A test that wants to write fields afterwards has to call Edit again.
    int Linhas() {
        dm->qr_Item.CheckBrowseMode();
        return dm->qr_Item.RecordCount();
    }
    // ASSERT needs a function returning void, and its failure leaves only this helper; the calling
    // test goes on with the cursor wherever it was.
    void VaiPara(int Numite) { ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite)); }
    // CodMat is given with its leading blanks, as in "  501", because that is the form in which
    // the codes are stored.
    static TGradeTeste Grade(const char* CodMat, int Cor = 0, int Tam = 0) {
        return {QStringLiteral("001"), QString::fromLatin1(CodMat), Cor, Tam};
    }
};

// ---- numbering ----

TEST_F(ItensPedidoTeste, NovasLinhasNumeradasSemRepetirNumeros) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    Abre(d);
    dm->qr_Item.Append();
    pedido->Inicializa();
    EXPECT_EQ(item("NUMITE")->AsInteger(), 3);
    EXPECT_EQ(item("ORDITE")->AsInteger(), 3);
    // A fresh line has no quantity yet, while AUX_QTDITE, the quantity a refused change falls back
    // to, already starts at 1.
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 0);
    EXPECT_DOUBLE_EQ(numero("AUX_QTDITE"), 1);
    EXPECT_EQ(texto("FLGEST"), QStringLiteral("A"));
    EXPECT_EQ(texto("INSTAR"), QStringLiteral("T"));
    dm->qr_Item.Post();
    // a counter stepped back below numbers in use skips them
    pedido->SequenciaItem.DefineValor(1);
    // The counter now stands at 1, but 2 and 3 are held by lines on screen, so the next free
    // number is 4.
    dm->qr_Item.Append();
    pedido->Inicializa();
    EXPECT_EQ(item("NUMITE")->AsInteger(), 4);
}

TEST_F(ItensPedidoTeste, RenumeraPosicoes) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    Abre(d);
    struct {
        std::vector<int> antes;
        int marcada; // 0-based row marked to be left out, -1 none
        // Expected positions. In the first case the gaps close: 1, 3, 4 become 1, 2, 3. In the
        // second the marked row keeps its 5 but its place is still counted, so the last row gets 3
        // and not 2.
        std::vector<int> depois;
    } casos[] = {{{1, 3, 4}, -1, {1, 2, 3}}, {{1, 5, 7}, 1, {1, 5, 3}}};
    for (const auto& c : casos) {
        dm->qr_Item.First();
        for (size_t i = 0; i < c.antes.size(); ++i, dm->qr_Item.Next()) {
            dm->qr_Item.Edit();
            // ORDITE is otherwise closed to writing, and the test has to plant positions with gaps
            // in it.
            item("ORDITE")->ReadOnly = false;
            item("ORDITE")->SetAsInteger(c.antes[i]);
            item("ITEM_EXCLUIR")
                ->SetAsString(int(i) == c.marcada ? QStringLiteral("T") : QStringLiteral("F"));
            dm->qr_Item.Post();
        }
        // Renumera works on posted rows, which is why each planted row is posted before the call.
        pedido->Renumera();
        std::vector<int> r;
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
            r.push_back(item("ORDITE")->AsInteger());
        EXPECT_EQ(r, c.depois);
        // The counter ends on the last position given out, so a line added after renumbering would
        // get 4.
        EXPECT_EQ(pedido->SequenciaOrdem.ValorAtual(), 3);
    }
}

TEST_F(ItensPedidoTeste, FilialDeReservaPeloTipoDeEntrega) {
    NV_REQUIRE_DB();
    Abre();
    // A depot different from the document's branch 001 makes the two possible answers
    // distinguishable.
    Sessao->DepositoFilial = QStringLiteral("003");
    EXPECT_EQ(pedido->Obtem_FilRes(QStringLiteral("1")), QStringLiteral("003")); // ENTFIL 2: the depot
    EXPECT_EQ(pedido->Obtem_FilRes(QStringLiteral("2")), QStringLiteral("001")); // ENTFIL 1: own branch
    EXPECT_EQ(pedido->Obtem_FilRes(QStringLiteral("9")), QStringLiteral("001")); // unknown code
    EXPECT_EQ(pedido->Obtem_FilRes(QString()), QStringLiteral("001"));
    // without its ENTFIL kind the code itself decides: 1 and 3 reserve in the depot
    auto* semTipo = pedido->FTiposEntrega.Localiza(QStringLiteral("3"));
    semTipo->EntregaFilial = 0;
    EXPECT_EQ(pedido->Obtem_FilRes(QStringLiteral("3")), QStringLiteral("003"));
    // Code 2 loses its kind as well, and being neither 1 nor 3 it still reserves in the document's
    // own branch.
    pedido->FTiposEntrega.Localiza(QStringLiteral("2"))->EntregaFilial = 0;
    EXPECT_EQ(pedido->Obtem_FilRes(QStringLiteral("2")), QStringLiteral("001"));
}

// ---- entry by code ----

TEST_F(ItensPedidoTeste, CodigoPreencheALinha) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("CIMENTO-50"));
    EXPECT_EQ(pedido->FResultadoBusca, 1);
    // The default document brings one line of its own, so a successful entry makes two.
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(item("NUMITE")->AsInteger(), 2);
    EXPECT_EQ(item("ORDITE")->AsInteger(), 2);
    EXPECT_EQ(texto("CODMAT"), QStringLiteral("  501"));
    EXPECT_EQ(texto("DESMAT"), QStringLiteral("CIMENTO CP II 50KG"));
    // This is the price without promotion: the promotional 28,90 starts at ten bags and the line
    // has no quantity yet.
    EXPECT_DOUBLE_EQ(numero("VLRITE"), 32.5);
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 0);
    EXPECT_EQ(texto("ITEM_INSERIR"), QStringLiteral("T"));
    EXPECT_EQ(pedido->ItemSemQuantidade, QStringLiteral("2")); // waits for its quantity
}

// The description search lists the active products by their description text and gives the
// basic reference; a product of several grade items says "Ver Grade"; the list is read again only
// when the plan changes; leaving the cell with a choice enters the product.
TEST_F(ItensPedidoTeste, PesquisaPorDescricao) {
    NV_REQUIRE_DB();
    Abre();
    pedido->cb_PesDescricaoEnter(QStringLiteral("cb_PesDescricao"));
    // A reference to the data module's own dataset, so the counts below show whether entering the
    // cell again has refilled it.
    TDataSet& q = dm->qr_PesquisaDes;
    ASSERT_TRUE(q.Locate(QStringLiteral("REFBAS"), QStringLiteral("CIMENTO-50")));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("DESCREVE"))->AsString().startsWith(QStringLiteral("CIMENTO")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("REFPRO"))->AsString(), QStringLiteral("CIMENTO-50"));
    // its promotion (from ten bags) stands for the price, in the Brazilian form
    EXPECT_EQ(q.FieldByName(QStringLiteral("PRECO"))->AsString(), QStringLiteral("28,90"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PROMOC"))->AsString(), QStringLiteral("Sim"));
    ASSERT_TRUE(q.Locate(QStringLiteral("REFBAS"), QStringLiteral("ACR-FOSCA")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("REFPRO"))->AsString(), QStringLiteral("Ver Grade"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PRECO"))->AsString(), QStringLiteral("Ver Grade"));
    // Baseline for the two checks below, taken while product 401 is still active.
    const int produtos = q.RecordCount();
    EXPECT_EQ(tela.Itens(QStringLiteral("cb_PesDescricao")).size(), produtos);

    // Makes one product inactive in the table only. The list in memory has to keep its row while
    // the plan is unchanged and lose exactly that row once it is read again.
    exec(QStringLiteral("UPDATE TT_PRO SET SIGNAT = -2 WHERE FILMAT = '001' AND CODMAT = '  401'"));
    pedido->cb_PesDescricaoEnter(QStringLiteral("cb_PesDescricao"));
    EXPECT_EQ(q.RecordCount(), produtos) << "the same plan and table reuse the list";
    dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName(QStringLiteral("CODPGT"))->SetAsString(QStringLiteral("  2"));
    pedido->cb_PesDescricaoEnter(QStringLiteral("cb_PesDescricao"));
    EXPECT_EQ(q.RecordCount(), produtos - 1) << "another plan reads it again";

    // The choice needs a started line to go into, so one is appended before the cell is filled.
    dm->qr_Item.CheckBrowseMode();
    dm->qr_Item.Append();
    pedido->IniciaItem();
    tela.DefineTexto(QStringLiteral("cb_PesDescricao"), QStringLiteral("CIMENTO"));
    // The cell holds two things: the text the user typed and, as its value, the basic reference of
    // the chosen row. The product is entered from the choice.
    tela.DefineValor(QStringLiteral("cb_PesDescricao"), QStringLiteral("CIMENTO-50"));
    pedido->cb_PesDescricaoExit(QStringLiteral("cb_PesDescricao"));
    EXPECT_EQ(texto("CODMAT"), QStringLiteral("  501"));
    EXPECT_TRUE(tela.Valor(QStringLiteral("cb_PesDescricao")).isEmpty());
}

// F11 shows the grade item's and the product's notes of the line; a line without a code shows none.
TEST_F(ItensPedidoTeste, ObservacaoDoProduto) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("CIMENTO-50"));
    // Drops messages recorded so far, so that the note is the only one counted.
    dialogos.script.Messages.clear();
    pedido->btnObservacaoClick(QStringLiteral("btnObservacao"));
    ASSERT_EQ(Mensagens().size(), 1);
    // Both notes arrive in a single message, the grade's first, joined by a line feed and then a
    // carriage return; the comparison is exact, so that order counts.
    EXPECT_EQ(Mensagens()[0], QStringLiteral("Observação da Grade: Saco de 50 kg.\n\rObservação do Produto: "
                                             "Armazenar em local seco, sobre estrados."));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Observação do Produto"));
}

TEST_F(ItensPedidoTeste, CodigoRecusado) {
    NV_REQUIRE_DB();
    Abre();
    // a line that has a quantity keeps its product
    dm->qr_Item.First();
    // Kept to show that the refused code is replaced by the line's former one.
    const QString antes = texto("REFPRO");
    dm->qr_Item.Edit();
    item("REFPRO")->SetAsString(QStringLiteral("ROLO-23"));
    pedido->ed_CodigoExit(QStringLiteral("ed_Codigo"));
    // Messages pile up during a test, so the indexes 0, 1 and 2 rely on each refusal giving
    // exactly one; an extra message would shift the later checks.
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("Não é permitido alterar um item já inserido."));
    EXPECT_EQ(texto("REFPRO"), antes);
    // Gives up the edit the refusal left open, so that the next entry starts from a stored line.
    dm->qr_Item.Cancel();

    // an unknown code, and a product without price: the line goes, its numbers come back
    Digita(QStringLiteral("NAO-EXISTE"));
    EXPECT_EQ(Mensagens().value(1), QStringLiteral("Nenhum produto foi encontrado com este código!"));
    EXPECT_EQ(pedido->FResultadoBusca, 0);
    EXPECT_EQ(Linhas(), 1);
    Digita(QStringLiteral("PINCEL-2"));
    EXPECT_EQ(Mensagens().value(2), QStringLiteral("Este produto está com preço zerado ou não informado."));
    EXPECT_EQ(Linhas(), 1);
    // Were a removed line still listed as waiting for its quantity, quick entry would stay blocked
    // by a line that no longer exists.
    EXPECT_TRUE(pedido->ItemSemQuantidade.isEmpty());
    Digita(QStringLiteral("CIMENTO-50"));
    // Two entries failed before this one. Had they kept their numbers, this line would be 4
    // instead of 2.
    EXPECT_EQ(item("NUMITE")->AsInteger(), 2);
    EXPECT_EQ(item("ORDITE")->AsInteger(), 2);
}

TEST_F(ItensPedidoTeste, QuantidadeDeLoteIndividualizado) {
    NV_REQUIRE_DB();
    // The guard is never committed here, so the changes to the product are rolled back when the
    // test ends.
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral("UPDATE TT_PRO SET LOTONL = 'T' WHERE FILMAT = '001' AND CODMAT = '  401'"));
    Abre();
    struct {
        // For a product with individual lots the quantity has to equal the sale multiple, or 1
        // when the multiple is 0. With a multiple of 2, 2 passes and 2.0001 is refused, so a
        // difference in the fourth decimal still counts. A quantity of 0 passes, as on a line
        // whose quantity is still to be typed.
        double multiplo, quantidade;
        const char* mensagem; // null: accepted
    } casos[] = {
        {2, 2, nullptr},
        {2, 2.0001, "Quantidade deve ser 2,0000 para produto com \"Lote Individualizado (DNA)\"."},
        {2, 0, nullptr},
        {0, 1, nullptr},
        {0, 1.5, "Quantidade deve ser 1 para produto com \"Lote Individualizado (DNA)\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // The multiple changes in the table on each turn, so the check has to see the present
        // value and not one kept from an earlier case.
        exec(QStringLiteral("UPDATE TT_PRO SET QTDMUL = %1 WHERE FILMAT = '001' AND CODMAT = '  401'")
                 .arg(c.multiplo));
        dialogos.script.Messages.clear();
        const int antes = Linhas();
        dm->qr_Item.Append();
        pedido->IniciaItem();
        // Called directly with the quantity, past the code cell, so that only the quantity rule
        // decides between the cases.
        const bool ok = pedido->AtualizaGridItens(QStringLiteral("MASSA-25"), QString(), QString(), 0, 0,
                                                  QStringLiteral("001"), QStringLiteral("1"), c.quantidade);
        EXPECT_EQ(ok, c.mensagem == nullptr);
        // A refused entry also takes away the line that was appended for it.
        EXPECT_EQ(Linhas(), ok ? antes + 1 : antes);
        if (c.mensagem) {
            EXPECT_EQ(Mensagens().value(0), QString::fromUtf8(c.mensagem));
        }
    }
}

// ---- lot numbers typed as codes ----

TEST_F(ItensPedidoTeste, CaminhosDoNumeroDeLote) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Abre();
    // "LT2026-01" has nine characters, so a code of this length can be taken for a lot number; 0,
    // used at the end of the test, turns the lookup off.
    Sessao->TamanhoCodigoLote = 9;

    // one lot: its product enters with the lot
    Digita(QStringLiteral("LT2026-01"));
    EXPECT_EQ(pedido->FResultadoBusca, 1);
    EXPECT_EQ(texto("REFPRO"), QStringLiteral("MASSA-25"));
    EXPECT_EQ(texto("NUMLOT"), QStringLiteral("LT2026-01"));
    dm->qr_Item.CheckBrowseMode();
    // Reference count for the steps below: a failed or abandoned entry has to return to it.
    const int linhas = Linhas();

    // no lot of that number
    Digita(QStringLiteral("LT2099-99"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Nenhum produto foi encontrado com este código!"));
    EXPECT_EQ(Linhas(), linhas);

    // the same number in lots of two products: the grade search chooses
    exec(QStringLiteral("UPDATE TT_PRO SET USALOT = 'T' WHERE FILMAT = '001' AND CODMAT = '  501'"));
    // Gives the cement a lot with the number the putty already uses, which makes the typed number
    // ambiguous.
    exec(QStringLiteral(
        "INSERT INTO TT_LOT (CODFIL, SEQUEN, NUMLOT, FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR,"
        " PERABA, FLGPON, LOTATI) VALUES ('001', '        90', 'LT2026-01', '001', '  501', 0, 0,"
        " '001', '   104', 0, 'F', 'T')"));
    // The balance row is tied to the new lot through SEQLOT, '        90', and gives it 50 units
    // with nothing reserved.
    exec(QStringLiteral(
        "INSERT INTO TT_SLO (CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, CODLOT,"
        " QTDEST, RESERV) VALUES ('001', '001', '        90', 0, '001', '  501', 0, 0, 'LT2026-01',"
        " 50, 0)"));
    QString loteNaBusca;
    bool escolhe = false;
    // Stands in for the grade search. It records the lot number it was asked for and, depending on
    // escolhe, either gives up or returns a choice in two parallel lists: references in r, and
    // quantities as text at the same positions in q.
    DialogosItens().SelecionaItens = [&](const TPedidoGrade& p, QStringList& r, QStringList& q) {
        loteNaBusca = p.NumeroLote;
        if (!escolhe) return false;
        r << QStringLiteral("CIMENTO-50");
        q << QStringLiteral("3");
        return true;
    };
    Digita(QStringLiteral("LT2026-01"));
    EXPECT_EQ(loteNaBusca, QStringLiteral("LT2026-01"));
    // Giving up the search counts as nothing found, and the line started for the code is removed.
    EXPECT_EQ(pedido->FResultadoBusca, 0);
    EXPECT_EQ(Linhas(), linhas);
    escolhe = true;
    Digita(QStringLiteral("LT2026-01"));
    EXPECT_EQ(Linhas(), linhas + 1);
    EXPECT_EQ(texto("REFPRO"), QStringLiteral("CIMENTO-50"));
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 3);
    // The search returned only a reference and a quantity; the lot comes from the number that was
    // typed.
    EXPECT_EQ(texto("NUMLOT"), QStringLiteral("LT2026-01"));

    // without a lot code length no lot is looked up
    Sessao->TamanhoCodigoLote = 0;
    // Cleared so that a text found here later could only come from a new call of the search.
    loteNaBusca.clear();
    Digita(QStringLiteral("LT2026-01"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Nenhum produto foi encontrado com este código!"));
    EXPECT_TRUE(loteNaBusca.isEmpty());
}

TEST_F(ItensPedidoTeste, EscolhaMultiplaComUmAvisoDeEstoque) {
    NV_REQUIRE_DB();
    Abre();
    // Three choices at once: one with quantity 0 and two that exceed the stock.
    DialogosItens().SelecionaItens = [](const TPedidoGrade&, QStringList& r, QStringList& q) {
        r << QStringLiteral("CIMENTO-50") << QStringLiteral("MASSA-25") << QStringLiteral("ACR-BR-36");
        q << QStringLiteral("0") << QStringLiteral("200") << QStringLiteral("5000");
        return true;
    };
    dm->qr_Item.Append(); // F4 in the code cell of a new line
    pedido->IniciaItem();
    pedido->ed_CodigoCustomDlg(QStringLiteral("ed_Codigo"));
    // The document's own line plus the three chosen; the line started above is not left over as a
    // fifth.
    EXPECT_EQ(Linhas(), 4);
    std::vector<double> quantidades;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
        if (item("NUMITE")->AsInteger() > 1) quantidades.push_back(numero("QTDITE"));
    // The quantity 0 returned for the cement becomes 1; the other two enter as chosen, even though
    // stock is short.
    EXPECT_EQ(quantidades, (std::vector<double>{1, 200, 5000}));
    ASSERT_EQ(Mensagens().size(), 1) << Mensagens().join(QStringLiteral(" | ")).toStdString();
    const QString aviso = Mensagens()[0];
    // Both shortages are gathered into one message rather than shown line by line.
    EXPECT_EQ(aviso.count(QStringLiteral("Não existe estoque suficiente")), 2) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Qtd. [200] no produto [MASSA CORRIDA 25KG].")));
    EXPECT_FALSE(aviso.contains(QStringLiteral("CIMENTO")));
}

// ---- barcodes and quick entry ----

TEST_F(ItensPedidoTeste, EtiquetaDePrecoDaBalanca) {
    NV_REQUIRE_DB();
    Abre();
    // sand at 1,35 the kg, label of 12,34
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("2007010012342"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    ASSERT_EQ(Linhas(), 2);
    EXPECT_EQ(texto("REFPRO"), QStringLiteral("00701"));
    // The quantity is worked back from the price: 12.34 / 1.35 = 9.14074, kept to four decimals.
    EXPECT_NEAR(numero("QTDITE"), 9.1407, 1e-9);
    // The line keeps the label's own amount. Multiplying back, 9.1407 x 1.35, would give
    // 12.339945.
    EXPECT_NEAR(numero("VLRCUS"), 12.34, 1e-9);
    EXPECT_TRUE(tela.Texto(QStringLiteral("edReferencia")).isEmpty());

    // a wrong check digit enters nothing (the line above got its quantity)
    pedido->ItemSemQuantidade.clear();
    // The same label with its last digit changed. The EAN-13 sum of the first twelve digits,
    // weighted 1 and 3 in turn, is 48, and 2 more reach 50, so the digit should be 2 and not 5.
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("2007010012345"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Código de barras digitado ou lido incorretamente. Dígito "
                             "verificador não confere.\r\n\r\nInformado: 5 / Calculado: 2"));
    EXPECT_TRUE(tela.Texto(QStringLiteral("edReferencia")).isEmpty());

    // a weight label: 1,500 kg
    pedido->ItemSemQuantidade.clear();
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("2100701015001"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    ASSERT_EQ(Linhas(), 3);
    EXPECT_NEAR(numero("QTDITE"), 1.5, 1e-9);

    // operators in a code that fits a template
    pedido->ItemSemQuantidade.clear();
    // Still thirteen characters, with an asterisk in place of the second digit. It is matched as a
    // label and refused, not read as two units of some code.
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("2*07010012342"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    EXPECT_EQ(Linhas(), 3);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Para leitura de gabaritos não se pode informar quantidade, desconto ou valor"));
}

TEST_F(ItensPedidoTeste, DigitacaoRapida) {
    NV_REQUIRE_DB();
    Abre();
    // a plan without price policy: a typed price or percent stands
    if (dm->qr_Pedido.State() == TDataSetState::dsBrowse) dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName(QStringLiteral("PLA_PREINF"))->SetValue(QString());
    // The typed form is quantity followed by *, then optionally a price followed by $ or a
    // discount followed by %, then the code. "2*40$CIMENTO-50" is 2 units at 40, and
    // "2*5%CIMENTO-50" is 2 units with 5 percent off. The dot separates thousands, so "1.500*"
    // means 1500. A doubled operator or a missing code enters nothing.
    struct {
        const char* texto;
        bool entra;
        double quantidade, valor, desconto; // valor/desconto < 0: not typed
    } casos[] = {
        {"3*CIMENTO-50", true, 3, -1, -1},
        {"CIMENTO-50", true, 1, -1, -1},
        {"2*40$CIMENTO-50", true, 2, 40, -1},
        {"2*5%CIMENTO-50", true, 2, -1, 5},
        {"1.500*CIMENTO-50", true, 1500, -1, -1},
        {"3 * CIMENTO-50", true, 3, -1, -1}, // blanks are removed first
        {"5**CIMENTO-50", false, 0, -1, -1},
        {"3*", false, 0, -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const int antes = Linhas();
        pedido->ItemSemQuantidade.clear();
        tela.DefineTexto(QStringLiteral("edReferencia"), QString::fromUtf8(c.texto));
        pedido->edReferenciaExit(QStringLiteral("edReferencia"));
        // The cell is emptied whether or not the text could be read.
        EXPECT_TRUE(tela.Texto(QStringLiteral("edReferencia")).isEmpty());
        // Fatal on purpose: if no line was added, the field checks below would read some other
        // line.
        ASSERT_EQ(Linhas(), c.entra ? antes + 1 : antes);
        if (!c.entra) continue;
        EXPECT_DOUBLE_EQ(numero("QTDITE"), c.quantidade);
        if (c.valor >= 0) {
            EXPECT_DOUBLE_EQ(numero("VLRITE"), c.valor);
        }
        if (c.desconto >= 0) {
            EXPECT_DOUBLE_EQ(numero("TAXDES"), c.desconto);
        }
    }
}

TEST_F(ItensPedidoTeste, QuantidadeAcimaDeUmPedePermissao398) {
    NV_REQUIRE_DB();
    Abre();
    // Permissoes counts from 0, so permission 398 sits at index 397.
    Sessao->Permissoes[397] = false;
    std::vector<TRespostaAutoriza> respostas;
    int perguntas = 0;
    // Answers from respostas in order. The list has to hold an answer for each question expected,
    // since the index is not checked.
    DialogosItens().Autoriza = [&](int Permissao, bool Supervisor) {
        EXPECT_EQ(Permissao, 398);
        EXPECT_TRUE(Supervisor);
        return respostas[size_t(perguntas++)];
    };
    // A refusal leads to a second question and a grant ends the asking, so two questions let the
    // typed 2 stand.
    respostas = {raRecusada, raConcedida};
    // (the cement is sold in whole bags: its sale multiple is 1)
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("2*CIMENTO-50"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    EXPECT_EQ(perguntas, 2);
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 2);

    pedido->ItemSemQuantidade.clear();
    // The hook holds both variables by reference, so a new list and a counter back at 0 are enough
    // to start another round.
    respostas = {raCancelada};
    perguntas = 0;
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("4*CIMENTO-50"));
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Será informada \"1\" para quantidade do Item!"));
    // Cancelling does not drop the line: the product still enters, with 1 instead of the 4 typed.
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 1);

    // a line still waiting for its quantity blocks the entry
    pedido->ItemSemQuantidade = QStringLiteral("2");
    tela.DefineTexto(QStringLiteral("edReferencia"), QStringLiteral("CIMENTO-50"));
    const int antes = Linhas();
    pedido->edReferenciaExit(QStringLiteral("edReferencia"));
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Obrigatório informar a quantidade do item: 2"));
    EXPECT_EQ(Linhas(), antes);
    // Unlike an unreadable code, a blocked entry keeps its text in the cell.
    EXPECT_EQ(tela.Texto(QStringLiteral("edReferencia")), QStringLiteral("CIMENTO-50"));
}

// ---- stock and lots ----

TEST_F(ItensPedidoTeste, GradeDeEstoquePorFilialELocal) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Grades = {Grade("  501")};
    Abre(d);
    dm->qr_Item.First();
    pedido->SaldoEstoque();
    const QStringList colunas = tela.Colunas(QStringLiteral("gd_Saldo"));
    // The number of active branches is read from the table, so the column check follows the data
    // instead of a fixed count.
    const int filiais = valor(QStringLiteral("SELECT COUNT(*) FROM TD_FIL WHERE FILATI = 'T'")).toInt();
    // One column for the place and six figures for each active branch; three branches, for
    // example, would give 19.
    ASSERT_EQ(colunas.size(), 1 + 6 * filiais);
    EXPECT_EQ(colunas[0], QStringLiteral("DESMUL\t12\tLocal\tF"));
    const QString nome001 = valor(QStringLiteral("SELECT NOMFIL FROM TD_FIL WHERE CODFIL = '001'"));
    // A column is described by tab-separated parts: field, width, title, a flag and, for branch
    // columns, the branch name. The field name ends in the branch code, and the values below are
    // read by that name.
    EXPECT_EQ(colunas.mid(1, 6), QStringList({"Estoque_001\t12\tSaldo\tF\t" + nome001,
                                              "EmReserva_001\t12\tReserva Atual\tF\t" + nome001,
                                              "ReposicaoEnt_001\t12\tEntradas Pend.\tF\t" + nome001,
                                              "SaldoEmTransito_001\t12\tSaldo em Trânsito\tF\t" + nome001,
                                              "ReposicaoSai_001\t12\tSaídas Pend.\tF\t" + nome001,
                                              "SaldoReal_001\t12\tSaldo Real\tF\t" + nome001}));
    TDataSet& s = dm->qrSaldoSugestao;
    // Rows are places and columns are branches, so one row gives the shop's stock in both
    // branches.
    ASSERT_TRUE(s.Locate(QStringLiteral("DESMUL"), QStringLiteral("LOJA")));
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Estoque_001"))->AsFloat(), 80);
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Estoque_002"))->AsFloat(), 120);
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("EmReserva_002"))->AsFloat(), 10);
    ASSERT_TRUE(s.Locate(QStringLiteral("DESMUL"), QStringLiteral("DEPÓSITO")));
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Estoque_001"))->AsFloat(), 400);
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Estoque_002"))->AsFloat(), 0);
}

// Two lines of the putty in lot LT2026-02 (12 free): the first with 8, the second with 6.
struct LotesPedidoTeste : ItensPedidoTeste {
    // Together the lines ask for 14 where 12 are free, so either fits alone but not both.
    // AUX_QTDITE is 3, different from both quantities, so a return to it can be recognised.
    void Prepara() {
        TDocumentoTeste d;
        d.Itens = 2;
        d.Grades = {Grade("  401"), Grade("  401")};
        Abre(d);
        int n = 0;
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
            dm->qr_Item.Edit();
            // These fields are otherwise closed to writing, and the lines have to be filled here
            // without the lot search.
            for (const char* c : {"NUMLOT", "FILLOT", "SEQLOT", "QTDITE", "AUX_QTDITE"})
                item(c)->ReadOnly = false;
            item("NUMLOT")->SetAsString(QStringLiteral("LT2026-02"));
            item("FILLOT")->SetAsString(QStringLiteral("001"));
            item("SEQLOT")->SetAsString(QStringLiteral("        11"));
            item("QTDITE")->SetAsFloat(n == 0 ? 8 : 6);
            item("AUX_QTDITE")->SetAsFloat(3);
            dm->qr_Item.Post();
            ++n;
        }
    }
};

TEST_F(LotesPedidoTeste, LoteSemSaldoPerguntaSimOuNao) {
    NV_REQUIRE_DB();
    Prepara();
    dm->qr_Item.Last();
    // The scripted answer has to be in place before the call, because the question is asked inside
    // it.
    dialogos.script.Answers = {mrNo};
    pedido->db_NUMLOTCustomDlg(QStringLiteral("ed_Codigo"));
    EXPECT_EQ(Mensagens().value(0),
              QStringLiteral("Não existe estoque suficiente para esta quantidade neste lote. Continuar?"));
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 3); // the last accepted quantity
    // Saying no also releases the lot, so this line no longer counts against it.
    EXPECT_TRUE(texto("NUMLOT").isEmpty());
    EXPECT_TRUE(texto("SEQLOT").isEmpty());
    EXPECT_FALSE(pedido->FLoteSemEstoqueAceito);

    dm->qr_Item.First(); // 8 alone fits in 12: no question, the balance is shown
    pedido->db_NUMLOTCustomDlg(QStringLiteral("ed_Codigo"));
    // Still the one message from before, which shows that no new question was asked.
    EXPECT_EQ(Mensagens().size(), 1);
    EXPECT_DOUBLE_EQ(numero("LOT_QTDEST"), 12);
}

TEST_F(LotesPedidoTeste, LoteSemSaldoAceito) {
    NV_REQUIRE_DB();
    Prepara();
    dm->qr_Item.Last();
    dialogos.script.Answers = {mrYes};
    pedido->db_NUMLOTCustomDlg(QStringLiteral("ed_Codigo"));
    EXPECT_DOUBLE_EQ(numero("QTDITE"), 6);
    EXPECT_EQ(texto("NUMLOT"), QStringLiteral("LT2026-02"));
    EXPECT_TRUE(pedido->FLoteSemEstoqueAceito);
    // The acceptance lets the check pass with the lot 2 units short, and the check clears the
    // flag, so a later check cannot lean on the same answer.
    EXPECT_TRUE(pedido->VerificaLotesPedido()); // consumed once
    EXPECT_FALSE(pedido->FLoteSemEstoqueAceito);

    // a quantity below one unit and a special-order line are not sent to the lot search
    for (const auto& [tipent, qtd] : {std::pair{"0", 0.4}, std::pair{"7", 6.0}}) {
        dm->qr_Item.Edit();
        item("TIPENT")->SetAsString(QString::fromLatin1(tipent));
        item("QTDITE")->SetAsFloat(qtd);
        // Clears the trace so that the check below sees only what this call ran.
        LimpaRastro();
        pedido->db_NUMLOTCustomDlg(QStringLiteral("db_NUMLOT"));
        EXPECT_FALSE(Rodou(QStringLiteral("VerificaSaldoLote")));
    }
}

// The lot's balance is read by warehouse: a lot with 12 free in warehouse 0 and nothing in
// warehouse 1 has room for 8 and 3 in warehouse 0, and none for the 3 in warehouse 1 (the balance
// read for the first line is not the second's).
TEST_F(LotesPedidoTeste, ALotIsShortInTheWarehouseWhereItIsEmpty) {
    NV_REQUIRE_DB();
    Prepara();
    Sessao->SemEstoqueLote = 3;
    for (const auto& [deposito, falta] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(deposito);
        dm->qr_Item.Last();
        dm->qr_Item.Edit();
        // The warehouse is closed to writing on a loaded line; the second line is moved between
        // warehouses while the first keeps its 8.
        item("CODMUL")->ReadOnly = false;
        item("CODMUL")->SetAsInteger(deposito);
        item("QTDITE")->SetAsFloat(3);
        dm->qr_Item.Post();
        EXPECT_EQ(pedido->ExisteLoteSemEstoque(), falta);
    }
}

TEST_F(LotesPedidoTeste, ValidacaoDoDocumentoComESemPermissao391) {
    NV_REQUIRE_DB();
    Prepara();
    // Under policy 3 a shortage comes back as text and fails the check, unless the user has
    // permission 391, which sits at index 390.
    Sessao->SemEstoqueLote = 3;
    QStringList pedidos;
    Sessao->Permissoes[390] = false;
    TValidacaoEstoqueRetorno r = pedido->ValidaEstoquePedido(pedidos, 2);
    EXPECT_FALSE(r.OK);
    // 8 + 6 = 14 asked for and 12 free leave 2 missing.
    EXPECT_TRUE(r.Texto.startsWith(QStringLiteral("Falta(m) 2 ")));
    EXPECT_TRUE(r.Texto.contains(QStringLiteral(" para o Lote: LT2026-02 do produto MASSA-25    (")));
    EXPECT_TRUE(r.Texto.endsWith(QStringLiteral(" ) na Filial: 001\r\n")));
    EXPECT_EQ(r.Texto.count(QStringLiteral("Falta(m)")), 1); // one record for the lot

    Sessao->Permissoes[390] = true;
    r = pedido->ValidaEstoquePedido(pedidos, 2);
    EXPECT_TRUE(r.OK);
    EXPECT_TRUE(r.Texto.isEmpty());

    // with policy 2 the shortage becomes an authorisation request of kind 93
    Sessao->Permissoes[390] = false;
    // The result still fails, but with an empty text, so a caller cannot take an empty text to
    // mean that the stock suffices.
    Sessao->SemEstoqueLote = 2;
    LimpaRastro();
    r = pedido->ValidaEstoquePedido(pedidos, 2);
    EXPECT_FALSE(r.OK);
    EXPECT_TRUE(r.Texto.isEmpty());
    EXPECT_TRUE(Rodou(QStringLiteral("AdicionaErro")));
}

// ---- detail lines ----

struct DetalhesPedidoTeste : ItensPedidoTeste {
    TItemDetalhe kit;
    std::vector<TComponenteDetalhe> componentes;
    void Prepara() {
        TDocumentoTeste d;
        d.Grades = {Grade("  900")};
        Abre(d);
        dm->qr_Item.First();
        // Filled by position, so the order of the members matters. The key comes from the document
        // just opened, and the values start with the discount of 10 and end with the 129.9 that
        // the components share.
        kit = {k.CODFIL,
               k.NUMPED,
               k.TIPPED,
               1,
               QString(),
               QString(),
               QStringLiteral("KIT PINTURA"),
               {10, 0, 0, 0, 129.9, 129.9}};
        componentes = {{QStringLiteral("001"), QStringLiteral("  101"), 1, 1, 1, QStringLiteral("001"),
                        QStringLiteral("  900"), 0},
                       {QStringLiteral("001"), QStringLiteral("  201"), 0, 0, 2, QStringLiteral("001"),
                        QStringLiteral("  900"), 0}};
    }
    double Soma(const char* c) {
        return valor(QStringLiteral(
                         "SELECT COALESCE(SUM(%1), 0) FROM TT_IORXDET WHERE FILPED = '%2' AND NUMPED = '%3'")
                         .arg(QLatin1String(c), k.CODFIL, k.NUMPED))
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    int Gravadas() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TT_IORXDET WHERE FILPED = '%1' AND NUMPED = '%2'")
                         .arg(k.CODFIL, k.NUMPED))
            .toInt();
    }
};

TEST_F(DetalhesPedidoTeste, RateioGravadoERelido) {
    NV_REQUIRE_DB();
    Prepara();
    // The detail lines exist only in the dataset at this point; the table has none until
    // GravaDetalheItens.
    ASSERT_TRUE(pedido->IncluiDetalhes(kit, componentes));
    TDataSet& det = dm->qr_IORXDET;
    EXPECT_EQ(det.RecordCount(), 2);
    double total = 0, desconto = 0;
    for (det.First(); !det.Eof(); det.Next()) {
        total += det.FieldByName(QStringLiteral("VLRTOT"))->AsFloat();
        desconto += det.FieldByName(QStringLiteral("VLRDES"))->AsFloat();
    }
    // The shares have to add up to the whole amount, so rounding the parts must not lose a cent.
    EXPECT_NEAR(total, 129.9, 1e-9);
    EXPECT_NEAR(desconto, 10, 1e-9);

    // a save that rolls back leaves every line pending for the next one
    {
        // Commit is not called, so leaving this block undoes the two rows just counted.
        TTransactionGuard salvamento(&Db);
        pedido->GravaDetalheItens();
        EXPECT_EQ(Gravadas(), 2);
    }
    EXPECT_EQ(Gravadas(), 0);
    // Writes the same lines a second time. Had the first call marked them as saved, nothing would
    // reach the table here.
    pedido->GravaDetalheItens();
    EXPECT_EQ(Gravadas(), 2);
    EXPECT_NEAR(Soma("VLRTOT"), 129.9, 1e-9);
    EXPECT_NEAR(Soma("VLRDES"), 10, 1e-9);
    EXPECT_EQ(dm->qr_IORXDET.RecordCount(), 2); // read again, nothing pending
    EXPECT_FALSE(dm->qr_IORXDET.UpdatesPending());

    // a changed quantity of the line is prorated again over the stored lines
    componentes[1].QTDTOT = 4;
    kit.Valores.VLRCUS = 180;
    pedido->ModificaDetalhes(kit, componentes);
    pedido->GravaDetalheItens();
    EXPECT_NEAR(Soma("VLRTOT"), 180, 1e-9);
    EXPECT_NEAR(Soma("QTDITE"), 5, 1e-9);
}

// The taxes of the detail lines take no share of the document's discount, freight or insurance
// and leave the header's totals alone.
TEST_F(DetalhesPedidoTeste, ImpostosDosDetalhesSemRateioNemTotais) {
    NV_REQUIRE_DB();
    Prepara();
    TDataSet& p = dm->qr_Pedido;
    p.Edit();
    // Marker values for the header, set before the detail lines are made, so that a recalculation
    // of any of them would show.
    const std::pair<const char*, double> cabecalho[] = {
        {"VLRDES", -10}, {"VLRFRE", 5},     {"VLRSEG", 3},    {"TOTITESUB", 12345},
        {"TOTSUB", 7},   {"PERMCOTOT", 77}, {"PERLUCTOT", 66}};
    for (const auto& [campo, v] : cabecalho) {
        TField* f = p.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetAsFloat(v);
    }
    ASSERT_TRUE(pedido->IncluiDetalhes(kit, componentes));
    for (const auto& [campo, v] : cabecalho)
        EXPECT_DOUBLE_EQ(p.FieldByName(QLatin1String(campo))->AsFloat(), v) << campo;
    TDataSet& det = dm->qr_IORXDET;
    double baseICMS = 0;
    for (det.First(); !det.Eof(); det.Next()) {
        // The header carries 3 of insurance, and none of it may reach a detail line.
        EXPECT_EQ(det.FieldByName(QStringLiteral("VLRSEG"))->AsFloat(), 0);
        baseICMS += det.FieldByName(QStringLiteral("BASICM"))->AsFloat();
    }
    EXPECT_GT(baseICMS, 0); // the engine ran over them
}

TEST_F(DetalhesPedidoTeste, ComponentesSemPreco) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    // The prices are zeroed before the document is opened, so the components are unpriced from the
    // start.
    exec(
        QStringLiteral("UPDATE TT_PRE SET PRECOV = 0 WHERE FILMAT = '001' AND CODMAT IN ('  101', '  201')"));
    Prepara();
    EXPECT_FALSE(pedido->IncluiDetalhes(kit, componentes));
    EXPECT_EQ(Mensagens().value(0),
              QStringLiteral("Item não pode ser inserido, pois está vinculado a um item de "
                             "kit/tinta que está com preço zerado na tabela de preços."));
    // The kit line is marked for exclusion and stays readable in the dataset.
    EXPECT_EQ(texto("ITEM_EXCLUIR"), QStringLiteral("T"));
    TDataSet& det = dm->qr_IORXDET;
    for (det.First(); !det.Eof(); det.Next())
        EXPECT_DOUBLE_EQ(det.FieldByName(QStringLiteral("VLRTOT"))->AsFloat(), 0);
}

// ---- cancelling and deleting ----

// Applies the pending changes of lines and detail lines as the save does.
void SalvaComoAGravacao(TCustomConnection& Db, TdmOrder& dm) {
    TTransactionGuard salvamento(&Db);
    dm.qr_Item.ApplyUpdates();
    dm.qr_IORXDET.ApplyUpdates();
    salvamento.Commit();
}

TEST_F(ItensPedidoTeste, ExclusaoApagaLinhaVinculosEDetalhes) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    Abre(d);
    exec(QStringLiteral("INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, QTDVIN) VALUES"
                        " ('%1', '%2', '%3', 2, 1, 1)")
             .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    exec(QStringLiteral(
             "INSERT INTO TT_IORXDET (CODFIL, SEQUEN, FILPED, NUMPED, TIPPED, ITEPED, QTDITE) VALUES"
             " ('%1', '      9001', '%1', '%2', '%3', 2, 1)")
             .arg(k.CODFIL, k.NUMPED, k.TIPPED));
    // The lines were opened before these rows were inserted, so they are read again.
    dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
    VaiPara(2);
    pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QStringLiteral(" | ")).toStdString();
    const QString chave =
        QStringLiteral("FILPED = '%1' AND TIPPED = '%2' AND NUMPED = '%3'").arg(k.CODFIL, k.TIPPED, k.NUMPED);
    // Checked before any save: deleting removes the row and its dependents from the tables at
    // once.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = '%1' AND NUMPED = '%2'")
                        .arg(k.CODFIL, k.NUMPED)),
              QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TT_IVEXIPE WHERE ") + chave), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TT_IORXDET WHERE ") + chave), QStringLiteral("0"));
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(item("NUMITE")->AsInteger(), 1); // the line above
    dm->qr_Item.Last();
    // Only the position moves up. The line keeps its NUMITE 3, by which it is looked up below.
    EXPECT_EQ(item("ORDITE")->AsInteger(), 2); // renumbered
    // The deleted row is already gone from the table, and the save must not fail because of it.
    EXPECT_NO_THROW(SalvaComoAGravacao(Db, *dm));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT ORDITE FROM TT_IOR WHERE CODFIL = '%1' AND NUMPED = '%2' AND NUMITE = 3")
                  .arg(k.CODFIL, k.NUMPED)),
        QStringLiteral("2"));

    // deleting the first line shows the new first line
    dm->qr_Item.First();
    pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(item("NUMITE")->AsInteger(), 3);
    EXPECT_NO_THROW(SalvaComoAGravacao(Db, *dm));
}

TEST_F(ItensPedidoTeste, CancelamentoPorModo) {
    NV_REQUIRE_DB();
    // In both cases the line stays and gets FLGEST C instead of being deleted: once for a document
    // of type P, and once for type O because goods were already separated for the line, which also
    // gives a message.
    struct {
        const char* tipo;
        bool separacao;
        const char* aviso;
    } casos[] = {{"P", false, nullptr},
                 {"O", true, "Separação já criada para este item, por isso não será excluído."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        dialogos.script.Messages.clear();
        TDocumentoTeste d;
        d.TIPPED = QString::fromLatin1(c.tipo);
        d.Itens = 2;
        // The second turn opens another document on the same screen, so k and the queries refer to
        // the new one.
        Abre(d);
        if (c.separacao)
            exec(QStringLiteral(
                     "INSERT INTO TT_IVO (FILVOL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, QTDSEP) VALUES"
                     " ('001', '%1', '%2', '%3', '%4', 2, 1)")
                     .arg(k.NUMPED.right(10), k.CODFIL, k.TIPPED, k.NUMPED));
        VaiPara(2);
        pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
        // value(0) gives an empty text when there is no message, which is what a case without a
        // warning expects.
        EXPECT_EQ(Mensagens().value(0), c.aviso ? QString::fromUtf8(c.aviso) : QString());
        EXPECT_EQ(Linhas(), 2);
        // Goes back to the line explicitly, since cancelling and counting may have moved the
        // cursor.
        VaiPara(2);
        EXPECT_EQ(texto("FLGEST"), QStringLiteral("C"));
        EXPECT_NO_THROW(SalvaComoAGravacao(Db, *dm));
        EXPECT_EQ(
            valor(QStringLiteral(
                      "SELECT FLGEST FROM TT_IOR WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3'"
                      " AND NUMITE = 2")
                      .arg(k.CODFIL, k.TIPPED, k.NUMPED)),
            QStringLiteral("C"));
        // a cancelled line is not cancelled again
        pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
        EXPECT_EQ(Mensagens().last(), QStringLiteral("Não é permitido alterar um item cancelado."));
    }
}

TEST_F(ItensPedidoTeste, CancelamentoRecusado) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.TIPPED = QStringLiteral("P");
    Abre(d);
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    // The zero is left in the open edit and not posted, so the handler has to judge the value on
    // screen.
    item("QTDITE")->SetAsFloat(0);
    pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("Informe a quantidade do item para cancelá-lo."));
    EXPECT_NE(texto("FLGEST"), QStringLiteral("C"));

    // Abre sets this flag, so it can only be cleared after the document is open.
    pedido->FPedidoEditavel = false;
    pedido->BtnCancelaClick(QStringLiteral("BtnCancela"));
    EXPECT_EQ(Mensagens().value(1),
              QStringLiteral("Não é permitido alterar orçamento que contenha algum item Faturado/Vendido."));
}

} // namespace
