// The online-store sales control: the situations a DAV may move to, the filters' refusals in order,
// the list of the demonstration's site DAVs 650 to 656 (651 paid by boleto and PIX, 652 without a
// receipt, 655 not from the site), and the screen driven through its real window: typed into its
// grid, replicated, checked and saved; the history opened on a row's DAV.

#include "AmbienteSeparacao.h"

#include "foundation/NVUFNGER.h"
#include "fulfilment/NVFHIORC.h"
#include "fulfilment/NVFVENEC.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The comparison is of ordered lists, so the order of the moves counts too: "P" must give "T",
// "R", "P". The situation the DAV already has closes its own list, which lets the user keep it,
// and a lower-case "c" comes back as "C".
TEST(SituacoesVenECo, EachStoredSituationOffersItsMoves) {
    const std::vector<std::pair<const char*, QStringList>> casos{
        {"T", {"P", "T"}}, {"P", {"T", "R", "P"}}, {"F", {"E", "F"}}, {"E", {"F", "E"}},
        {"R", {"P", "R"}}, {"A", {"A"}},           {"c", {"C"}},
    };
    for (const auto& [atual, esperado] : casos)
        EXPECT_EQ(SituacoesECOPermitidas(QLatin1String(atual)), esperado) << atual;
}

// Several cases tick two filters to fix which one is refused first: the DAV's key, the order date,
// the send date, the situation, then the receipt kind. Within a filter the first blank field is
// named, branch before number and start before end. With nothing ticked the refusal has a message
// but no control to go to.
TEST(SituacoesVenECo, TheFirstBlankTickedFilterIsRefusedWithItsControl) {
    struct Caso {
        std::function<void(TFiltrosVenECo&)> marca;
        const char* mensagem;
        const char* controle;
    };
    const QDate d(2026, 12, 1);
    const std::vector<Caso> casos{
        {[](TFiltrosVenECo& f) { f.Codigo = f.Situacao = true; },
         "Selecione o número da DAV para efetuar a pesquisa.", "cb_CODFIL"},
        {[](TFiltrosVenECo& f) {
             // Once the branch is filled the refusal moves on to the number. The message is the
             // same as in the case before, so only the control's name tells the two apart.
             f.Codigo = true;
             f.CodFil = QStringLiteral("001");
         },
         "Selecione o número da DAV para efetuar a pesquisa.", "cd_NUMPED"},
        {[d](TFiltrosVenECo& f) {
             // The start date is given and the end date is not, so the refusal names the end date,
             // although the send date ticked beside it is blank as well.
             f.PedidoEm = f.Enviado = true;
             f.PedidoDe = d;
         },
         "Selecione a data Até Pedido Em para efetuar a pesquisa.", "dt_atePEdidoEm"},
        {[](TFiltrosVenECo& f) { f.PedidoEm = true; },
         "Selecione a data De Pedido Em para efetuar a pesquisa.", "dt_dePedidoEm"},
        {[](TFiltrosVenECo& f) { f.Enviado = f.Situacao = true; },
         "Selecione a data De Enviado ao Cliente para efetuar a pesquisa.", "dt_deEnviadoCliente"},
        {[](TFiltrosVenECo& f) { f.Situacao = f.TipoRecebimento = true; },
         "Selecione a Situação da DAV para efetuar a pesquisa.", "cb_FLGECO"},
        {[](TFiltrosVenECo& f) { f.TipoRecebimento = true; },
         "Selecione o Tipo de Recebimento para efetuar a pesquisa.", "cb_TIPRDV"},
        {[](TFiltrosVenECo&) {}, "Selecione pelo menos uma condição!", ""},
    };
    for (const Caso& c : casos) {
        // A new filter for each case, so that no tick or value of one case reaches the next.
        TFiltrosVenECo f;
        c.marca(f);
        const TRecusaFiltro r = ValidaFiltrosVenECo(f);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.Controle, QLatin1String(c.controle)) << c.mensagem;
    }
}

// Runs the data module on the traced connection uni, while the checks of what was stored read
// through Db. A test may use the module alone through PesquisaSemana and Vai, or open the window
// with Abre and drive it with the key helpers.
class VendasECommerce : public AmbienteComBuscas {
  protected:
    // When the base set-up skips the test, dm stays null, so each test calls NV_REQUIRE_DB before
    // touching it.
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        if (IsSkipped()) return;
        // Collects the text of the statements traced on uni. A test clears the list just before
        // the step it wants to look at.
        uni.OnTrace = [this](const QString& sql) { enviados << sql; };
        dm = std::make_unique<TdmVenECo>(&uni);
    }
    // The windows go before the data modules they were built on, and the base's tear-down comes
    // last. The two callbacks capture this fixture, and AbreTela is static, so left set it would
    // point to a destroyed object in the next test.
    void TearDown() override {
        tela.reset();
        historico.reset();
        dmHistorico.reset();
        dm.reset();
        uni.OnTrace = nullptr;
        TfrmVendasECommerce::AbreTela = nullptr;
        AmbienteComBuscas::TearDown();
    }
    // The site's DAVs of the first week of December.
    bool PesquisaSemana() {
        TFiltrosVenECo f;
        f.PedidoEm = true;
        f.PedidoDe = QDate(2026, 12, 1);
        f.PedidoAte = QDate(2026, 12, 7);
        f.Ordem = 1; // by tracking code, then the DAV
        return dm->Pesquisa(f);
    }
    QStringList Linhas(std::initializer_list<const char*> Campos) { return LinhasDe(dm->qr_VenECo, Campos); }
    // Leaves the dataset on the row found, which is what the calls that work on the current row
    // rely on. A receipt number of 0 accepts the DAV's first row, whatever its receipt. When
    // nothing matches the cursor stays at the end.
    bool Vai(const char* NumPed, int Recebimento = 0) {
        TDataSet& q = dm->qr_VenECo;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("NUMPED"))->AsString() == QLatin1String(NumPed) &&
                (Recebimento == 0 || q.FieldByName(QStringLiteral("SEQRDV"))->AsInteger() == Recebimento))
                return true;
        return false;
    }
    // A column's name cannot be a bound parameter, so it is put into the statement's text, while
    // the DAV's key is bound. The cast brings dates and numbers back as text, and '<nulo>' keeps a
    // null apart from an empty string. The branch is fixed at 001.
    QString Gravado(const char* Coluna, const char* NumPed, const char* TipPed = "O") {
        return Db
            .SelectValue(
                QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR), '<nulo>') FROM TT_ORC WHERE CODFIL = "
                               "'001' AND TIPPED = :T AND NUMPED = :N")
                    .arg(QLatin1String(Coluna)),
                {{QStringLiteral("T"), QLatin1String(TipPed)}, {QStringLiteral("N"), QLatin1String(NumPed)}})
            .toString();
    }

    // ---- the window ----
    void Abre() {
        tela = std::make_unique<TfrmVendasECommerce>(dm.get());
        tela->show();
        // Qt gives the keyboard focus only to widgets of the active window; without this the
        // checks on hasFocus would fail offscreen.
        QApplication::setActiveWindow(tela.get());
        QCoreApplication::processEvents();
    }
    // The space bar toggles the box, so a second call on the same box takes the tick off again.
    void Marca(QCheckBox* Caixa) {
        Caixa->setFocus();
        QTest::keyClick(Caixa, Qt::Key_Space);
    }
    // The DAV typed into the number filter, and F4.
    void PesquisaDAV(const char* Numero) {
        Marca(tela->ck_Codigo);
        tela->cd_NUMPED->setFocus();
        QTest::keyClicks(tela->cd_NUMPED, QLatin1String(Numero));
        QTest::keyClick(tela->cd_NUMPED, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    // Makes the cell current as well as returning its index. Going to another row this way leaves
    // the previous one, with whatever the grid does at that moment.
    QModelIndex Celula(int Linha, const char* Coluna) {
        const QModelIndex i =
            tela->gr_Vendas->model()->index(Linha, tela->gr_Vendas->ColumnIndex(QLatin1String(Coluna)));
        tela->gr_Vendas->setFocus();
        tela->gr_Vendas->setCurrentIndex(i);
        return i;
    }
    // Types into a cell and leaves it with Tab.
    void Digita(int Linha, const char* Coluna, const QString& Texto) {
        // F2 opens the editor, Ctrl+A selects the old content so that the new text replaces it,
        // and Tab commits it and moves on. The ASSERT ends only this helper, not the test that
        // called it, which goes on with the cell unchanged.
        Celula(Linha, Coluna);
        QTest::keyClick(tela->gr_Vendas, Qt::Key_F2);
        QWidget* editor = tela->gr_Vendas->CellEditor();
        ASSERT_NE(editor, nullptr) << Coluna;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Texto);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Chooses a situation of the row's list by typing its text.
    void Situacao(int Linha, const QString& Texto) {
        // The cell's editor must be the form's own combo DBFLGECO. The beginning of the text is
        // enough: "Recebido" picks "Recebido pelo cliente".
        Celula(Linha, "DESECO");
        QTest::keyClick(tela->gr_Vendas, Qt::Key_F2);
        ASSERT_EQ(tela->gr_Vendas->CellEditor(), tela->DBFLGECO);
        QTest::keyClicks(tela->DBFLGECO, Texto);
        QTest::keyClick(tela->DBFLGECO, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TdmVenECo> dm;
    std::unique_ptr<TfrmVendasECommerce> tela;
    std::unique_ptr<TdmHistoricoOrcamento> dmHistorico;
    std::unique_ptr<TfrmHistoricoOrcamento> historico;
    QStringList enviados;
};

} // namespace

TEST_F(VendasECommerce, OneRowPerDAVReceiptAndDocumentOfTheSitesDAVs) {
    NV_REQUIRE_DB();
    // Seven rows for six DAVs, since 651 has two receipts. The tracking code sorts first, which is
    // why 653 and 654 come before 650. A null field leaves nothing between its separators: 652
    // without receipt number and kind shows three spaces before "Faturado".
    ASSERT_TRUE(PesquisaSemana());
    // 652 has no receipt, 651 two; 655 (no online-store situation) and the pre-sale never
    EXPECT_EQ(
        Linhas({"NUMPED", "SEQRDV", "TIPRDV", "DESECO", "NUMNOT", "DESPED"}),
        (QStringList{"00000653 1 C Enviado 652 DAV", "00000654 1 P Recebido pelo cliente 653 DAV",
                     "00000650 1 C Aguardando aprovação  DAV", "00000651 1 B Pagamento confirmado 650 DAV",
                     "00000651 2 P Pagamento confirmado 650 DAV", "00000652   Faturado 651 DAV",
                     "00000656   Faturado 655 DAV"}));
    // a stored "F" offers only "E" and "F"
    ASSERT_TRUE(Vai("00000652"));
    // Works on the current row, so the cursor has to be on the DAV first.
    dm->RestringeSituacoes();
    QStringList oferecidas;
    for (dm->qr_DomFLGECO.First(); !dm->qr_DomFLGECO.Eof(); dm->qr_DomFLGECO.Next())
        oferecidas << dm->qr_DomFLGECO.FieldByName(QStringLiteral("CODCHR"))->AsString();
    EXPECT_EQ(oferecidas, (QStringList{"E", "F"}));
    // the situation and the receipt kind as filters; nothing matching closes the list
    TFiltrosVenECo f;
    // Both conditions must hold on the same row. 654 also has a receipt of kind "P" but another
    // situation, and the first receipt of 651 is of kind "B", so only the second receipt of 651 is
    // left.
    f.Situacao = f.TipoRecebimento = true;
    f.FlgEco = QStringLiteral("P");
    f.TipRdv = QStringLiteral("P");
    ASSERT_TRUE(dm->Pesquisa(f));
    EXPECT_EQ(Linhas({"NUMPED", "SEQRDV"}), (QStringList{"00000651 2"}));
    // The receipt kind stays ticked from the search before. DAV 651 does have a receipt of that
    // kind, so it is the blank branch that makes this search fail.
    f.Situacao = false;
    f.Codigo = true;
    f.NumPed = QStringLiteral("00000651"); // the branch left empty finds nothing
    EXPECT_FALSE(dm->Pesquisa(f));
    EXPECT_FALSE(dm->qr_VenECo.Active());
}

TEST_F(VendasECommerce, TheSaveChecksEveryRowAndWritesOnlyTheShippingColumns) {
    NV_REQUIRE_DB();
    // Read before any change, to be compared after the save: the row's SIGNAT must come out as it
    // was.
    const QString signat = Gravado("SIGNAT", "00000652");
    ASSERT_TRUE(PesquisaSemana());
    TDataSet& l = dm->qr_VenECo;
    // "E" without a tracking code: the message, nothing written
    ASSERT_TRUE(Vai("00000652"));
    // 652 is stored as "F", from which "E" is one of the moves offered.
    dm->RestringeSituacoes();
    dm->EscolheSituacao(QStringLiteral("E"));
    l.Post();
    // Drops the statements of the search. The list is not cleared again, so the loop at the end
    // looks at the SQL of all four calls to Grava.
    enviados.clear();
    EXPECT_EQ(dm->Grava(), TGravacaoVenECo::Recusado);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Para selecionar o estado Produto Enviado digite um Código de Rastreamento."));
    // The refusal leaves the cursor on the row at fault, so the user sees which DAV to correct.
    EXPECT_EQ(l.FieldByName(QStringLiteral("NUMPED"))->AsString(), QStringLiteral("00000652"));
    EXPECT_TRUE(enviados.isEmpty()) << enviados.join(QLatin1Char('\n')).toStdString();
    // a postal service code of six characters is refused
    l.Edit();
    // The apostrophe would end a literal in SQL, so reading this same text back from the table
    // later shows that it travelled as a value.
    l.FieldByName(QStringLiteral("CODRAS"))->SetAsString(QStringLiteral("QB652'; DROP"));
    l.FieldByName(QStringLiteral("CODSVE"))->SetAsString(QStringLiteral("040140"));
    l.Post();
    EXPECT_EQ(dm->Grava(), TGravacaoVenECo::Recusado);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("O Código do Serviço dos Correios deve ter no máximo 5 dígitos."));
    // a tracking code without send date: asked once per save; Cancel stops it
    l.Edit();
    l.FieldByName(QStringLiteral("CODSVE"))->SetAsString(QStringLiteral("04014"));
    l.Post();
    // A second row with a tracking code typed and no send date. With two such rows the count of
    // questions still rises by one for each save, to 1 and then to 2.
    ASSERT_TRUE(Vai("00000650"));
    l.Edit();
    l.FieldByName(QStringLiteral("CODRAS"))->SetAsString(QStringLiteral("QB650"));
    l.Post();
    // The count runs over the messages of the whole test, which are not cleared between the saves.
    // The title tells the question apart from the refusals shown earlier.
    const auto perguntas = [this] {
        return std::count_if(dialogos.script.Messages.begin(), dialogos.script.Messages.end(),
                             [](const auto& m) { return m.title == QStringLiteral("Confirmação"); });
    };
    dialogos.script.Answers = {mrCancel};
    EXPECT_EQ(dm->Grava(), TGravacaoVenECo::Recusado);
    EXPECT_EQ(perguntas(), 1) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // Cancel writes nothing but keeps the edits in the dataset, so the next Grava saves them
    // without their being typed again.
    EXPECT_EQ(Gravado("CODRAS", "00000652"), QStringLiteral("<nulo>"));
    dialogos.script.Answers = {mrOk};
    EXPECT_EQ(dm->Grava(), TGravacaoVenECo::Gravado);
    EXPECT_EQ(perguntas(), 2);
    EXPECT_EQ(Gravado("FLGECO", "00000652"), QStringLiteral("E"));
    EXPECT_EQ(Gravado("CODRAS", "00000652"), QStringLiteral("QB652'; DROP"));
    EXPECT_EQ(Gravado("CODSVE", "00000652"), QStringLiteral("04014"));
    EXPECT_EQ(Gravado("CODRAS", "00000650"), QStringLiteral("QB650"));
    EXPECT_EQ(Gravado("SIGNAT", "00000652"), signat);
    EXPECT_FALSE(uni.InTransaction());
    // no typed text inside any statement
    for (const QString& s : enviados)
        for (const char* t : {"QB652", "QB650", "04014"})
            EXPECT_FALSE(s.contains(QLatin1String(t))) << s.toStdString();
}

TEST_F(VendasECommerce, TypedIntoTheGridAnEditOnOneRowOfADAVReachesItsOtherRowAndIsSaved) {
    NV_REQUIRE_DB();
    Abre();
    EXPECT_TRUE(tela->ck_Codigo->hasFocus());
    PesquisaDAV("651");
    // The short number typed was completed with zeros to the eight digits of the stored key.
    EXPECT_EQ(tela->cd_NUMPED->text(), QStringLiteral("00000651"));
    ASSERT_TRUE(dm->qr_VenECo.Active()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(dm->qr_VenECo.RecordCount(), 2);
    // The search is not available while a list is open; it comes back when the save closes the
    // list.
    EXPECT_FALSE(tela->bt_Pesquisar->isEnabled());
    EXPECT_TRUE(tela->gr_Vendas->hasFocus());

    // the boleto's row: tracking code, send date, days and service code typed, the situation chosen
    Digita(0, "CODRAS", QStringLiteral("QB651000651BR"));
    Digita(0, "DATENV", QStringLiteral("08/12/2026"));
    Digita(0, "PRZENT", QStringLiteral("5"));
    Digita(0, "CODSVE", QStringLiteral("03220"));
    // The DAV is at "P", whose moves include "R", so the list has the text being typed.
    Situacao(0, QStringLiteral("Recebido"));
    TDataSet& l = dm->qr_VenECo;
    EXPECT_EQ(l.FieldByName(QStringLiteral("DESECO"))->AsString(), QStringLiteral("Recebido pelo cliente"));
    // "Pendente Envio" unticked with a click on the PIX row of the same DAV: leaving the first row
    // copied its edit to the second, and the click on the second reaches the first
    const QModelIndex c = Celula(1, "ENVECO");
    // An item view takes its mouse events on the viewport, and visualRect gives the cell's place
    // in the viewport's coordinates.
    QTest::mouseClick(tela->gr_Vendas->viewport(), Qt::LeftButton, {},
                      tela->gr_Vendas->visualRect(c).center());
    EXPECT_EQ(
        Linhas({"SEQRDV", "CODRAS", "DATENV", "PRZENT", "CODSVE", "FLGECO", "ENVECO"}),
        (QStringList{"1 QB651000651BR 08/12/2026 5 03220 R F", "2 QB651000651BR 08/12/2026 5 03220 R F"}));

    enviados.clear();
    QTest::keyClick(tela->gr_Vendas, Qt::Key_F12);
    EXPECT_FALSE(dm->qr_VenECo.Active()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tela->bt_Pesquisar->isEnabled());
    // In SQL a null in any of the joined columns makes the whole text null, so this one comparison
    // also proves that all six columns were filled.
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT CODRAS||' '||TO_CHAR(DATENV, 'DD/MM/YYYY')||' '||PRZENT||' '||"
                                      "CODSVE||' '||FLGECO||' '||ENVECO FROM TT_ORC WHERE CODFIL = '001' AND "
                                      "TIPPED = 'O' AND NUMPED = '00000651'"))
            .toString(),
        QStringLiteral("QB651000651BR 08/12/2026 5 03220 R F"));
    for (const QString& s : enviados)
        EXPECT_FALSE(s.contains(QStringLiteral("QB651"))) << s.toStdString();
}

TEST_F(VendasECommerce, ReplicateAndMarksThroughTheWindow) {
    NV_REQUIRE_DB();
    Abre();
    Marca(tela->ckFiltrarPedidoEm);
    // The dates are set directly, not typed; only F4, pressed in the second one, goes through the
    // keyboard.
    tela->dt_dePedidoEm->DefineData(QDate(2026, 12, 1));
    tela->dt_atePEdidoEm->DefineData(QDate(2026, 12, 7));
    QTest::keyClick(tela->dt_atePEdidoEm, Qt::Key_F4);
    ASSERT_EQ(dm->qr_VenECo.RecordCount(), 7) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // The values as loaded, by row position. The lists expected further on are this one with
    // single positions replaced, so the test need not know which DAV stands in which row.
    const QStringList antes = Linhas({"PRZENT"});
    const auto com = [&antes](std::initializer_list<std::pair<int, const char*>> Trocas) {
        QStringList l = antes;
        for (const auto& [linha, valor] : Trocas)
            l[linha] = QLatin1String(valor);
        return l;
    };
    // not offered on the marks nor on the situations
    Celula(0, "DESECO");
    EXPECT_FALSE(tela->bt_Replicar->isEnabled());
    Digita(0, "PRZENT", QStringLiteral("9"));
    // Tab took the grid out of the column after the typing. The button and the menu follow the
    // current column, so the cell is made current again before they are checked.
    Celula(0, "PRZENT");
    EXPECT_TRUE(tela->bt_Replicar->isEnabled());
    EXPECT_EQ(tela->mi_ReplicarSitTodos->text(),
              QStringLiteral("Replicar 'Nº de Dias para Entrega' para todos"));
    // to the marked rows with none marked: nothing changes
    tela->mi_ReplicarSitmarcados->trigger();
    EXPECT_EQ(Linhas({"PRZENT"}), com({{0, "9"}}));
    // mark all, invert, then the third row with the space bar
    QTest::mouseClick(tela->bt_MarcaTodos, Qt::LeftButton);
    QTest::mouseClick(tela->bt_InvSelecao, Qt::LeftButton);
    Celula(2, "VIRTUAL");
    QTest::keyClick(tela->gr_Vendas, Qt::Key_Space);
    EXPECT_EQ(Linhas({"VIRTUAL"}), (QStringList{"F", "F", "T", "F", "F", "F", "F"}));
    // The value replicated is that of the current row. The first row is not marked itself and only
    // supplies the "9", which reaches the third row alone.
    Celula(0, "PRZENT");
    tela->mi_ReplicarSitmarcados->trigger();
    EXPECT_EQ(Linhas({"PRZENT"}), com({{0, "9"}, {2, "9"}}));
    tela->mi_ReplicarSitTodos->trigger();
    EXPECT_EQ(Linhas({"PRZENT"}), (QStringList{"9", "9", "9", "9", "9", "9", "9"}));
    // Esc drops it all
    QTest::keyClick(tela->gr_Vendas, Qt::Key_Escape);
    EXPECT_FALSE(dm->qr_VenECo.Active());
    // 654 is one of the seven rows and showed "9" in the grid, yet the table still has its old
    // "3".
    EXPECT_EQ(Gravado("PRZENT", "00000654"), QStringLiteral("3"));
}

TEST_F(VendasECommerce, TheHistoryOpensOnTheRowsDAVWithRight324) {
    NV_REQUIRE_DB();
    dmHistorico = std::make_unique<TdmHistoricoOrcamento>(&Db, &uni);
    // Takes the place of the application's own way of opening a screen by name: it checks the name
    // asked for and builds the history window on this test's data module.
    TfrmVendasECommerce::AbreTela = [this](const QString& Nome) {
        ASSERT_EQ(Nome, QStringLiteral("frmhistoricoorcamento"));
        historico = std::make_unique<TfrmHistoricoOrcamento>(dmHistorico.get());
        historico->show();
        QCoreApplication::processEvents();
    };
    Abre();
    PesquisaDAV("653");
    ASSERT_TRUE(dm->qr_VenECo.Active());
    QTest::mouseClick(tela->bt_HistoricoOrc, Qt::LeftButton);
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Usuário sem permissão 324 - Acesso a Movimentação de DAV ."));
    EXPECT_FALSE(historico);
    // The permissions are counted from zero, so right 324 is at position 323. It is looked up at
    // the click, so the second click works without a new search.
    sessao.Permissoes[323] = true;
    QTest::mouseClick(tela->bt_HistoricoOrc, Qt::LeftButton);
    ASSERT_TRUE(historico);
    // The parameter that passes the DAV to the history must be used up once the window is open, or
    // it would still be there for the next screen.
    EXPECT_TRUE(LeParametroTela().isEmpty());
    ASSERT_TRUE(dmHistorico->qrOrcamento.Active()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dmHistorico->qrOrcamento.RecordCount(), 1);
    EXPECT_EQ(dmHistorico->qrOrcamento.FieldByName(QStringLiteral("NUMPED"))->AsString(),
              QStringLiteral("00000653"));
}
