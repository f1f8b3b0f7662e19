// The future-delivery screen offscreen, driven through its real window: F4 searches, quantities
// typed into the grid's cells, the delivery type chosen in the cell's combo, the marking buttons
// and the replicate menu, F12 confirms (what reached the database), a failing check that writes
// nothing, the receipt read back from its PDF, and "Consulta Nota".

#include "AmbienteEntregaFutura.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/nvdeffut.h"
#include "fulfilment/nvfeffut.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the real window over the environment's data module `dm`. The helpers locate rows in
// `qrDinNotas`, the dataset whose rows the grid shows, so a helper call also moves the current
// record that the screen works on. Assertions read three places: the dataset for what was typed,
// `dialogos.script.Messages` for what was said, and `Db` for what was written.
class TelaEntregaFutura : public AmbienteEntregaFutura {
  protected:
    void SetUp() override {
        AmbienteEntregaFutura::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this check the
        // window would be built for a test that is not going to run.
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(uni);
        uni.Connect();
        // The global is pointed at the fixture's own module and its former value kept, because
        // `dominio` dies with the fixture and TearDown must put the old pointer back first.
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        // The window receives a bare pointer to the data module, which fixes the order of
        // destruction in TearDown.
        tela = std::make_unique<TfrmEfetivaEntregaFutura>(dm.get());
        tela->show();
        // Focus and key handling follow the active window, which no window system sets for the
        // tests offscreen.
        QApplication::setActiveWindow(tela.get());
    }
    void TearDown() override {
        // The window goes before the module it points to, and the global is restored while
        // `dominio` is still alive, since members are destroyed after TearDown ends.
        tela.reset();
        dm.reset();
        dmDominio = dominioAnterior;
        AmbienteEntregaFutura::TearDown();
    }
    void Pesquisa() {
        // The key goes straight to the button, wherever the focus is. Events queued by the search
        // are then processed, so callers can check the result at once.
        QTest::keyClick(tela->btPesquisar, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    // The grid's cell of the sale 1/361's item in that column, made current.
    QModelIndex Celula(int Item, const char* Coluna) {
        TDataSet& n = dm->qrDinNotas;
        // The Locate must stay inside the check: it is what moves the dataset to the item, and the
        // row below is computed from that position.
        EXPECT_TRUE(n.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), Item}));
        // RecNo counts from 1 and model rows from 0, so the record with RecNo 1 is row 0.
        const QModelIndex i = tela->gridEntrega->model()->index(
            n.RecNo() - 1, tela->gridEntrega->ColumnIndex(QLatin1String(Coluna)));
        tela->gridEntrega->setFocus();
        // Setting the index makes the column current as well as the row; the replicate button, for
        // one, depends on which column that is.
        tela->gridEntrega->setCurrentIndex(i);
        return i;
    }
    // Types a quantity into the item's "Quantidade a Entregar" cell and leaves it.
    void Digita(int Item, const QString& Quantidade) {
        Celula(Item, "ENTREGAR");
        QTest::keyClick(tela->gridEntrega, Qt::Key_F2);
        QWidget* editor = tela->gridEntrega->CellEditor();
        // A fatal check inside a helper ends the helper alone. The calling test goes on, and its
        // own checks then fail on the quantity that was not typed.
        ASSERT_NE(editor, nullptr);
        // Selects the quantity already in the cell, so that the typed text replaces it instead of
        // being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Quantidade);
        // Leaving the cell is what hands the text over to the dataset, so checks on the quantity
        // belong after this key.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Chooses a delivery type in the item's "Tipo de Entrega" cell by typing its description.
    void Tipo(int Item, const QString& Descricao) {
        Celula(Item, "TIPENT");
        QTest::keyClick(tela->gridEntrega, Qt::Key_F2);
        // The editor of this column is the form's own combo, not one created for the cell, so the
        // lines below can drive `cb_TipEnt` directly.
        ASSERT_EQ(tela->gridEntrega->CellEditor(), tela->cb_TipEnt);
        tela->cb_TipEnt->showPopup(); // the list offers the types the fulfilment accepts
        tela->cb_TipEnt->hidePopup();
        QTest::keyClicks(tela->cb_TipEnt, Descricao);
        QTest::keyClick(tela->cb_TipEnt, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Reads the number in the dataset, not the cell's text, and leaves the item as the current
    // record.
    double Campo(int Item, const char* Nome) {
        TDataSet& n = dm->qrDinNotas;
        // A non-fatal check, because a fatal one returns without a value and would not compile
        // here. A missing item is reported, but the read below still happens.
        EXPECT_TRUE(n.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), Item}));
        return n.FieldByName(QLatin1String(Nome))->AsFloat();
    }
    // Counts the sale's items in the database, not in the grid. Tests take it before and after
    // confirming: an equal count means no item was added, and one more means an item was split.
    // The note number is stored padded with blanks to six characters.
    int Itens() {
        return Db
            .SelectValue(QStringLiteral("SELECT COUNT(*) FROM TT_IVE WHERE SEQUEN IN"
                                        " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"))
            .toInt();
    }
    // Messages pile up during a test, so this holds the texts of all dialogs since the start or
    // since the last clear.
    QStringList Avisos() {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }

    // Declared before `dominio`, which takes its address, and therefore destroyed after it. It is
    // configured and connected in SetUp.
    TUniConnection uni{QStringLiteral("Db")};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    std::unique_ptr<TfrmEfetivaEntregaFutura> tela;
};

// A suite of its own: another workstation's writes are committed in its database.
using TelaEntregaFuturaConcorrente = TelaEntregaFutura;

// Another workstation releases the item after the search: F12 is refused in the screen's words
// for that item, and nothing of this one's work is written.
TEST_F(TelaEntregaFuturaConcorrente, AnItemReleasedElsewhereAfterTheSearchRefusesF12) {
    NV_REQUIRE_DB();
    Pesquisa();
    // Items 1 and 3 are both changed, but just item 3 will conflict. That lets the end of the test
    // show that the valid item is not written either.
    Digita(1, QStringLiteral("7"));
    Tipo(3, QStringLiteral("Loja"));
    Digita(3, QStringLiteral("2"));
    tela->ck_ImprimirComprovante->setChecked(false);
    const int antes = Itens();
    // Reads the stored future quantity of an item, so the edits still held in the grid's dataset
    // do not show in it.
    const auto futuro = [&](int Item) {
        return Db
            .SelectValue(QStringLiteral("SELECT QTDFUT FROM TT_IVE WHERE NUMITE = %1 AND SEQUEN IN"
                                        " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')")
                             .arg(Item))
            .toDouble();
    };
    const double tintas = futuro(1);
    // A separate connection plays the other workstation. It changes item 3 after the search, so
    // the screen still holds the figures it loaded while the database now says 1.
    TCustomConnection outra{QStringLiteral("Outra")};
    database_->Configure(outra);
    outra.Connect();
    outra.ExecSQL(QStringLiteral("UPDATE TT_IVE SET QTDFUT = 1 WHERE SEQUEN IN (SELECT SEQUEN FROM TT_VEN"
                                 " WHERE NUMNOT = '   361') AND NUMITE = 3"));
    // Leaves just the messages of the confirmation to be examined.
    dialogos.script.Messages.clear();
    QTest::keyClick(tela->gridEntrega, Qt::Key_F12);
    EXPECT_TRUE(
        Avisos()
            .join(QLatin1Char('\n'))
            .contains(QStringLiteral(
                "O item 001/1-361-3 foi alterado em outra estação depois da pesquisa. Pesquise novamente.")))
        << Avisos().join(QLatin1Char('\n')).toStdString();
    // The refusal must close its transaction too, or the next work on this connection would run
    // inside it.
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Itens(), antes);
    EXPECT_DOUBLE_EQ(futuro(1), tintas) << "nothing of the paints' release is kept";
    // The other workstation's value survives: the refused confirmation did not overwrite the 1
    // with this screen's own figure.
    EXPECT_DOUBLE_EQ(futuro(3), 1);
}

TEST_F(TelaEntregaFutura, QuantidadesTiposEConfirmacaoPelaJanela) {
    NV_REQUIRE_DB();
    // Makes the rollers sell in twos, and does so before the search, ahead of the quantity of 3
    // typed further down.
    Db.ExecSQL(QStringLiteral("UPDATE TT_GRA SET QTDMUL = 2 WHERE CODMAT = '  201'"));
    // Before a search there is nothing to confirm. After it the roles swap: confirming is enabled
    // and searching is blocked until the work is finished or dropped.
    EXPECT_FALSE(tela->btOk->isEnabled());
    EXPECT_FALSE(tela->ToolBar->isEnabled());
    Pesquisa();
    ASSERT_TRUE(dm->qrDinNotas.Active());
    EXPECT_EQ(dm->qrDinNotas.RecordCount(), 6);
    EXPECT_TRUE(tela->btOk->isEnabled());
    EXPECT_FALSE(tela->btPesquisar->isEnabled());
    EXPECT_EQ(tela->gridEntrega->ColumnTitle(QStringLiteral("ENTREGAR")),
              QStringLiteral("Quantidade~a Entregar"));

    // 7 of the 10 paints released now: 3 stay future
    Digita(1, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Campo(1, "ENTREGAR"), 7);
    EXPECT_DOUBLE_EQ(Campo(1, "QTDFUT"), 3);
    EXPECT_DOUBLE_EQ(Campo(1, "QTDPEN"), 7);
    // the rollers sell in twos: 3 is refused and becomes 0
    Digita(2, QStringLiteral("3"));
    // Fatal, because calling back() on an empty list is undefined.
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text,
              QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: 2."));
    EXPECT_DOUBLE_EQ(Campo(2, "ENTREGAR"), 0);
    // With nothing to deliver, the whole 5 goes back to the future quantity: 0 + 5.
    EXPECT_DOUBLE_EQ(Campo(2, "QTDFUT"), 5);
    // the brushes: 2 more taken by the store, of the 4 not separated
    Tipo(3, QStringLiteral("Loja"));
    // Needs no Locate, since Tipo left item 3 current. The description chosen, "Loja", is stored
    // as its code, 2.
    EXPECT_EQ(dm->qrDinNotas.FieldByName(QStringLiteral("TIPENT"))->AsString(), QStringLiteral("2"));
    Digita(3, QStringLiteral("2"));
    // The 4 are shared out: 2 leave now and become pending, 2 stay future.
    EXPECT_DOUBLE_EQ(Campo(3, "QTDFUT"), 2);
    EXPECT_DOUBLE_EQ(Campo(3, "QTDPEN"), 2);
    // the varnish and the sandpaper and MARIA's paint are left out
    QTest::mouseClick(tela->tbDesmarcaTodos, Qt::LeftButton);
    // With every mark removed, one click on a row's APLICA cell marks it again. The clicks go to
    // the viewport because visualRect gives viewport coordinates.
    for (int item : {1, 2, 3}) {
        const QModelIndex c = Celula(item, "APLICA");
        QTest::mouseClick(tela->gridEntrega->viewport(), Qt::LeftButton, {},
                          tela->gridEntrega->visualRect(c).center());
    }
    // Unticked so that F12 does not go on to the receipt.
    tela->ck_ImprimirComprovante->setChecked(false);
    const int antes = Itens();
    QTest::keyClick(tela->gridEntrega, Qt::Key_F12);
    // The one message is the earlier refusal of the 3 rollers, as the list was not cleared; the
    // confirmation itself says nothing.
    EXPECT_EQ(Avisos().size(), 1) << Avisos().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(dm->qrDinNotas.Active());
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
    EXPECT_FALSE(Db.InTransaction());
    // one new item, for the brushes of type 2; the paints now release 7
    EXPECT_EQ(Itens(), antes + 1);
    // The stored value agrees with the grid: 10 sold less 7 released leaves 3.
    EXPECT_DOUBLE_EQ(Db.SelectValue(QStringLiteral("SELECT QTDFUT FROM TT_IVE WHERE NUMITE = 1 AND SEQUEN IN"
                                                   " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"))
                         .toDouble(),
                     3);
    // Items 1 to 5 were there before, so the split brushes get number 6, and that item carries the
    // type chosen in the combo.
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT TIPENT FROM TT_IOR WHERE NUMPED = '00000361' AND NUMITE = 6"))
            .toInt(),
        2);
}

// 11 of the 10 paints: the grid holds no negative future quantity, and the confirmation refuses
// the row with its bounds written the Brazilian way; nothing is written.
TEST_F(TelaEntregaFutura, MaisQueOVendidoRecusadoComOsLimitesEmVirgula) {
    NV_REQUIRE_DB();
    Pesquisa();
    Digita(1, QStringLiteral("11"));
    // The typed 11 is kept as it is, while the future quantity stops at 0 instead of going to 10 -
    // 11 = -1. The row is judged later, on confirming.
    EXPECT_DOUBLE_EQ(Campo(1, "ENTREGAR"), 11);
    EXPECT_DOUBLE_EQ(Campo(1, "QTDFUT"), 0);
    // data() returns the display text, so these two lines check what the user reads, with four
    // decimals and a comma, where Campo checks the number.
    EXPECT_EQ(Celula(1, "ENTREGAR").data().toString(), QStringLiteral("11,0000"));
    EXPECT_EQ(Celula(1, "QTDFUT").data().toString(), QStringLiteral("0,0000"));
    // Kept in a variable because the same query runs before and after the attempt.
    const QString futuro = QStringLiteral("SELECT QTDFUT FROM TT_IVE WHERE NUMITE = 1 AND SEQUEN IN"
                                          " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')");
    const double antesFuturo = Db.SelectValue(futuro).toDouble();
    const int antes = Itens();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text,
              QStringLiteral("A quantidade a ser entregue para o item 001/1-361-1 deve variar entre 0,0000 e "
                             "10,0000!"));
    EXPECT_EQ(Itens(), antes);
    EXPECT_DOUBLE_EQ(Db.SelectValue(futuro).toDouble(), antesFuturo);
}

TEST_F(TelaEntregaFutura, ConferenciaQueFalhaNaoGravaNada) {
    NV_REQUIRE_DB();
    Pesquisa();
    // Item 1 is valid and comes before the varnish, so it would show up as a write if the rows
    // were saved one by one as they pass the checks.
    Digita(1, QStringLiteral("3"));
    Tipo(1, QStringLiteral("Cliente"));
    // the varnish uses lots: without one the confirmation stops at it
    Celula(4, "NUMLOT");
    QTest::keyClick(tela->gridEntrega, Qt::Key_F2);
    QWidget* editor = tela->gridEntrega->CellEditor();
    ASSERT_NE(editor, nullptr);
    // Select all and Delete empty the editor, and Tab then posts the blank lot.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Tab);
    // Clearing the lot number clears FILLOT with it. Item 4 is still the current record, so the
    // field can be read directly.
    EXPECT_TRUE(dm->qrDinNotas.FieldByName(QStringLiteral("FILLOT"))->AsString().isEmpty());
    const int antes = Itens();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(
        dialogos.script.Messages.back().text,
        QStringLiteral("É obrigatório informar o número de lote, para produtos que usam lote 001/1-361-4!"));
    EXPECT_EQ(Itens(), antes);
    // A failed check closes the search: the typed quantities are dropped and the user has to
    // search again.
    EXPECT_FALSE(dm->qrDinNotas.Active());
    EXPECT_FALSE(Db.InTransaction());
}

TEST_F(TelaEntregaFutura, ReplicarEMarcar) {
    NV_REQUIRE_DB();
    Pesquisa();
    // "Replicar" is offered only on the "Entrega Futura" column
    Celula(1, "ENTREGAR");
    EXPECT_FALSE(tela->bt_replicar->isEnabled());
    Celula(1, "QTDFUT");
    // popup() returns at once, unlike exec(), and showing the menu gives its handlers the chance
    // to run before the state is checked.
    tela->pm_Replicar->popup(QPoint());
    tela->pm_Replicar->hide();
    EXPECT_TRUE(tela->bt_replicar->isEnabled());
    EXPECT_EQ(tela->ReplicaremTodos1->text(),
              QStringLiteral("Replicar Entrega Futura p/ Quantidade a Entregar (todos)"));
    // to the ticked rows, with none ticked: nothing changes
    tela->Replicarparamarcados1->trigger();
    EXPECT_DOUBLE_EQ(Campo(1, "ENTREGAR"), 4);
    // Covers the other rows too: with no row ticked, no record at all may have been edited.
    EXPECT_FALSE(dm->qrDinNotas.UpdatesPending());
    // tick "Replicar" on the paints with the space bar and replicate to the ticked rows
    Celula(1, "VIRTUAL");
    QTest::keyClick(tela->gridEntrega, Qt::Key_Space);
    tela->Replicarparamarcados1->trigger();
    // The paints started with 4 to deliver; replicating adds the 6 still future, giving 10 and
    // leaving 0. Item 2 was not ticked and keeps its 2.
    EXPECT_DOUBLE_EQ(Campo(1, "ENTREGAR"), 10);
    EXPECT_DOUBLE_EQ(Campo(1, "QTDFUT"), 0);
    EXPECT_DOUBLE_EQ(Campo(2, "ENTREGAR"), 2);
    // type "7" clears the lot of the varnish
    Tipo(4, QStringLiteral("Venda"));
    // Tipo leaves item 4 current, so this line and the next two read the varnish. "Venda" is
    // stored as code 7.
    EXPECT_EQ(dm->qrDinNotas.FieldByName(QStringLiteral("TIPENT"))->AsString(), QStringLiteral("7"));
    EXPECT_TRUE(dm->qrDinNotas.FieldByName(QStringLiteral("NUMLOT"))->AsString().isEmpty());
    EXPECT_TRUE(dm->qrDinNotas.FieldByName(QStringLiteral("FILLOT"))->AsString().isEmpty());
    // invert: every row unmarked but none
    QTest::mouseClick(tela->tbInverte, Qt::LeftButton);
    // A search brings every row marked, so one inversion must leave none. The comparison adds 1
    // for each row still holding "T".
    int marcadas = 0;
    for (dm->qrDinNotas.First(); !dm->qrDinNotas.Eof(); dm->qrDinNotas.Next())
        marcadas += dm->qrDinNotas.FieldByName(QStringLiteral("APLICA"))->AsString() == QLatin1String("T");
    EXPECT_EQ(marcadas, 0);
    // nothing marked: nothing written
    dialogos.script.Messages.clear();
    QTest::keyClick(tela->gridEntrega, Qt::Key_F12);
    // The exact count matters: the refusal is the sole message, with no second warning or question
    // behind it.
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral("Marque pelo menos uma nota para efetivação de entrega futura!"));
}

TEST_F(TelaEntregaFutura, ComprovanteUmGrupoPorCliente) {
    NV_REQUIRE_DB();
    // Set before the search so that the receipt has a known value to show: 4 to deliver at 12,50
    // each make the 50,00 looked for below.
    Db.ExecSQL(QStringLiteral("UPDATE TT_IOR SET VLRITE = 12.50 WHERE NUMPED = '00000361' AND NUMITE = 1"));
    Pesquisa();
    // The directory and the PDF in it are deleted when this object goes out of scope, so the text
    // has to be read within the test.
    QTemporaryDir pdf;
    const QString arquivo = pdf.filePath(QStringLiteral("comprovante.pdf"));
    bool impresso = false;
    // Takes the place of the user at modal dialogs: the report window is sent to a PDF file
    // instead of a printer, and other dialogs are cancelled. It captures locals by reference, so
    // it may be called only while this test runs.
    dialogos.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel || !rel->Report()) return int(mrCancel);
        rel->Report()->DeviceType = QStringLiteral("PDFFile");
        rel->Report()->TextFileName = arquivo;
        impresso = rel->Report()->Print();
        return int(mrOk);
    };
    // only the paints of HORIZONTE and MARIA's paint stay marked
    QTest::mouseClick(tela->tbDesmarcaTodos, Qt::LeftButton);
    for (int i : {1}) {
        const QModelIndex c = Celula(i, "APLICA");
        QTest::mouseClick(tela->gridEntrega->viewport(), Qt::LeftButton, {},
                          tela->gridEntrega->visualRect(c).center());
    }
    // MARIA's paint belongs to another document, which Celula cannot reach because it looks in
    // 001/1-361 alone. Her row is located here and its cell worked out the same way.
    ASSERT_TRUE(dm->qrDinNotas.Locate(QStringLiteral("DOCUME"), QStringLiteral("001/1-362")));
    const QModelIndex maria = tela->gridEntrega->model()->index(
        dm->qrDinNotas.RecNo() - 1, tela->gridEntrega->ColumnIndex(QStringLiteral("APLICA")));
    QTest::mouseClick(tela->gridEntrega->viewport(), Qt::LeftButton, {},
                      tela->gridEntrega->visualRect(maria).center());
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    ASSERT_TRUE(impresso);
    QProcess texto;
    // "-layout" keeps the columns of the page, so headings and values come out in reading order,
    // and the last "-" sends the text to standard output.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Without the tool the test is skipped at this point, so the part on the unticked receipt
    // below does not run either.
    if (!texto.waitForStarted()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(texto.waitForFinished());
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    // Each text is looked for after the end of the one before, which checks the order and not just
    // the presence. That is how the second "Cliente:" has to come from MARIA's group and not from
    // the first one.
    int pos = 0;
    for (const char* esperado : {"Comprovante de Entrega Futura",
                                 "Cliente:",
                                 "CONSTRUTORA HORIZONTE LTDA HORIZONTE",
                                 "CPF/CNPJ:",
                                 "11444777000161",
                                 "Endereço:",
                                 "AVENIDA INDUSTRIAL",
                                 "Documento",
                                 "Vlr Item",
                                 "001/1-361",
                                 "00000361",
                                 "TINTA ACRÍLICA FOSCA",
                                 "10,00",
                                 "4,00",
                                 "50,00",
                                 "Entrega Futura",
                                 "Cliente:",
                                 "MARIA DA SILVA SANTOS",
                                 "001/1-362",
                                 "Emissão:",
                                 "Página"}) {
        const int at = t.indexOf(QString::fromUtf8(esperado), pos);
        ASSERT_GE(at, 0) << esperado << " after " << pos << " in:\n" << t.toStdString();
        pos = at + int(qstrlen(esperado));
    }
    // One line of paint per customer, and no rollers, because that row was left unmarked.
    EXPECT_EQ(t.count(QStringLiteral("TINTA ACRÍLICA FOSCA")), 2);
    EXPECT_FALSE(t.contains(QStringLiteral("ROLO")));

    // unticked: nothing is printed, the screen returns to the search all the same
    impresso = false;
    // The confirmation above closed the search, so a new one is needed before F12 has rows to
    // confirm.
    Pesquisa();
    tela->ck_ImprimirComprovante->setChecked(false);
    QTest::keyClick(tela->gridEntrega, Qt::Key_F12);
    EXPECT_FALSE(impresso);
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
}

TEST_F(TelaEntregaFutura, ConsultaNotaPedePermissao) {
    NV_REQUIRE_DB();
    Pesquisa();
    QTest::mouseClick(tela->tbConsultaNota, Qt::LeftButton);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral("Usuário sem permissão 038 - Consultar vendas"));
    // The permissions count from 0, so number 038 is at index 37.
    sessao.Permissoes[37] = true;
    QStringList aberta;
    // The hook is shared by all instances of the form and captures a local by reference. It is set
    // back to null below before `aberta` goes out of scope.
    TfrmEfetivaEntregaFutura::AbreConsultaNota = [&aberta](const QString& f, const QString& e,
                                                           const QString& s,
                                                           const QString& n) { aberta << f << e << s << n; };
    Celula(2, "DOCUME");
    QTest::mouseClick(tela->tbConsultaNota, Qt::LeftButton);
    TfrmEfetivaEntregaFutura::AbreConsultaNota = nullptr;
    // The document of the current row, 001/1-361, arrives in parts: 001, 1 and the number padded
    // to six characters, with 000 as the second argument.
    EXPECT_EQ(aberta, (QStringList{QStringLiteral("001"), QStringLiteral("000"), QStringLiteral("1"),
                                   QStringLiteral("   361")}));
}

} // namespace

// Closing with a quantity typed asks whether to abandon it: Cancel keeps the screen and the
// change, No confirms and stays, Yes lets the screen close; without changes it closes at once.
TEST_F(TelaEntregaFutura, FecharComAlteracoesPergunta) {
    NV_REQUIRE_DB();
    tela->ck_ImprimirComprovante->setChecked(false);
    const QString pergunta = QStringLiteral(
        "Foram alterados dados da efetivação de entrega futura.  Deseja abandonar as alterações?");
    // For each answer: whether close() is accepted, and whether the stored future quantity
    // changes.
    struct TCaso {
        int Resposta;
        bool Fecha, Grava;
    } casos[] = {{mrCancel, false, false}, {mrNo, false, true}, {mrYes, true, false}};
    for (const TCaso& c : casos) {
        tela->show();
        Pesquisa();
        ASSERT_TRUE(dm->qrDinNotas.Active()) << c.Resposta;
        Digita(1, QStringLiteral("1"));
        // Read after typing but before closing: the typed quantity is still in the grid alone, so
        // this is the value before the confirmation.
        const double futura =
            Db.SelectValue(QStringLiteral("SELECT QTDFUT FROM TT_IVE WHERE NUMITE = 1 AND SEQUEN IN"
                                          " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"))
                .toDouble();
        dialogos.script.Messages.clear();
        // The answer has to be in place before close(), which asks its question before returning.
        dialogos.script.Answers = {c.Resposta};
        // close() returns false when the window refuses the event, which is the case for both
        // Cancel and No.
        EXPECT_EQ(tela->close(), c.Fecha) << c.Resposta;
        ASSERT_FALSE(dialogos.script.Messages.empty()) << c.Resposta;
        // The question must come first; messages that a confirmation might add after it are not
        // examined.
        EXPECT_EQ(dialogos.script.Messages.front().text, pergunta);
        EXPECT_EQ(dialogos.script.Messages.front().title, QStringLiteral("Abandono de alteração"));
        const double depois =
            Db.SelectValue(QStringLiteral("SELECT QTDFUT FROM TT_IVE WHERE NUMITE = 1 AND SEQUEN IN"
                                          " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"))
                .toDouble();
        // An exact comparison is enough, as both values are read from the same column and an
        // untouched one reads the same twice.
        EXPECT_EQ(depois != futura, c.Grava) << c.Resposta;
        // Cancel leaves the search open with its change. It must be abandoned here, through a
        // button that asks as well, or the next round could not search.
        if (c.Resposta == mrCancel) {
            EXPECT_DOUBLE_EQ(Campo(1, "ENTREGAR"), 1) << "the typed quantity stays";
            dialogos.script.Answers = {mrYes}; // abandoned, back to the search
            QTest::mouseClick(tela->btCancelar, Qt::LeftButton);
            EXPECT_FALSE(dm->qrDinNotas.Active());
        }
    }
    // The last case closed the window, so it is shown again. Nothing is typed this time, and no
    // question may appear.
    tela->show();
    dialogos.script.Messages.clear();
    EXPECT_TRUE(tela->close());
    EXPECT_TRUE(dialogos.script.Messages.empty());
}
