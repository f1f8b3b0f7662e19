// "Manutenção de Renegociação" through its window: the customer typed in, the sales ticked with
// the mouse, a plan chosen with the keyboard, the conditions typed and left, the limits with and
// without permission 213, the new instalments, the checks of OK, the save with F12, the print
// with F11 (nothing written, the PDF read back) and "Desfaz".

#include "TelaCredito.h"

#include "foundation/NVFDUMMY.h"

#include "credit/nvdreneg.h"
#include "credit/nvfreneg.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"
#include "shell/NVUSessao.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Drives the renegotiation window with key presses and clicks, then checks its grids, boxes,
// messages and the rows it writes. The window and the checking queries share the connection whose
// transaction the base class rolls back, so a test sees what F12 saved and still leaves the
// database as it was. The usual order is a customer, ticks on the sales, a plan, then the
// conditions, since each step fills what the next one needs.
class TelaRenegociacao : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it must be asked
        // again here before a window is built on connections that were never opened.
        if (IsSkipped()) return;
        sessao.FilialUsuario = "001";
        // The user code is padded on the left to three characters, like the padded codes in the
        // database.
        sessao.CodigoUsuario = "  4";
        tela = std::make_unique<TfrmRenegocia>(&dm);
        // The search answers with a count on TT_CLI, so Enter on a typed code needs no look-up
        // dialog. The function holds the fixture's pointer, which outlives the window.
        tela->LocalizaParceiro = Busca();
        tela->resize(1366, 680);
        tela->show();
        tela->activateWindow();
        // A fatal failure in SetUp keeps the test body from running, so no test types into a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    }
    void TearDown() override {
        // The window goes first, while the session, the domain module and the clock still point to
        // this test's objects; the base class puts the former ones back afterwards.
        tela.reset();
        TelaCredito::TearDown();
    }
    // Customer codes are typed without padding, always under branch 001.
    void Cliente(const QString& codigo) { Parceiro(tela->edParFil, tela->ComboDlgPar, "001", codigo); }
    // A click on the tick of a sale.
    void Marca(int linha) {
        // The click goes to the viewport because visualRect gives viewport coordinates and that
        // widget receives the mouse. Column 0 holds the tick, and a second call on the same row
        // unticks it.
        TwwDBGrid* g = tela->grdVendas;
        const QModelIndex c = g->model()->index(linha, 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(c).center());
    }
    // Types a value into a condition box and leaves it with Enter.
    void Digita(QLineEdit* e, const QString& valor) {
        e->setFocus();
        // Selecting everything makes the typed value replace the formatted one instead of being
        // inserted into it.
        e->selectAll();
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Reads the preview of the new instalments: column 2 is the number, 3 the due date and 4 the
    // value.
    QStringList Apos(int coluna) { return Coluna(tela->grdAposReneg, coluna); }
    // Reads through the window's own connection, so it also counts rows saved in the transaction
    // that is still open. A NULL comes back as 0.
    int Valor(const QString& sql) { return geral.SelectValue(sql).toInt(); }
    // Teodoro's two sales ticked, the plan of an entry of 25 % chosen with the keyboard.
    void Prepara() {
        // Leaves a debt of 773,16 split into an entry of 193,29 (25 %) and three instalments of
        // 193,29, the figures the tests below start from. The assertion at the end returns from
        // this helper only; the calling test would still go on.
        Cliente("801");
        Marca(0);
        Marca(1);
        tela->cb_Plano->setFocus();
        QTest::keyClick(tela->cb_Plano, Qt::Key_Down);
        ASSERT_EQ(tela->cb_Plano->currentText(), "RENEG 25%+3X");
    }
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after the
    // window.
    Tdmrenegocia dm{&geral};
    std::unique_ptr<TfrmRenegocia> tela;
};

// A suite of its own: another workstation's writes are committed in its database.
using TelaRenegociacaoConcorrente = TelaRenegociacao;

} // namespace

TEST_F(TelaRenegociacao, ClienteSoComChequeOuCartaoNaoTemOQueRenegociar) {
    NV_REQUIRE_DB();
    Cliente("802");
    EXPECT_EQ(Textos(), QStringList{"O Cliente não possui parcelas para renegociar."});
    // The refused customer is not left on the screen: the name stays empty and there is nothing to
    // undo.
    EXPECT_TRUE(tela->DBNOMPAR->text().isEmpty());
    EXPECT_FALSE(tela->btDesfaz->isEnabled());
}

TEST_F(TelaRenegociacao, MarcasDaoPlanosEPrevia) {
    NV_REQUIRE_DB();
    Cliente("801");
    EXPECT_EQ(tela->DBNOMPAR->text(), "TEODORO BRANDAO");
    EXPECT_EQ(Coluna(tela->grdVendas, 2), (QStringList{"000 / 1 -    801", "000 / 1 -    802"}));
    EXPECT_EQ(Coluna(tela->grdParcelas, 2).size(), 3);
    // the debts of the sale under the cursor stand out; Down moves them to the other sale's
    const auto escuras = [this] {
        // Collects the sale shown in each row of the debts grid whose background is the highlight
        // grey, so the list has one entry per highlighted debt.
        QStringList l;
        QAbstractItemModel* m = tela->grdParcelas->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (qvariant_cast<QBrush>(m->data(m->index(r, 1), Qt::BackgroundRole)).color() ==
                QColor(0xA0, 0xA0, 0xA0))
                l << m->data(m->index(r, 1)).toString().trimmed();
        return l;
    };
    tela->grdVendas->setFocus();
    tela->grdVendas->setCurrentIndex(tela->grdVendas->model()->index(0, 2));
    // The first sale has two open debts and the second has one, hence two equal entries here and a
    // single one after Down.
    EXPECT_EQ(escuras(), (QStringList{"000 / 1 -    801", "000 / 1 -    801"}));
    QTest::keyClick(tela->grdVendas, Qt::Key_Down);
    EXPECT_EQ(escuras(), (QStringList{"000 / 1 -    802"}));
    QTest::keyClick(tela->grdVendas, Qt::Key_Up);
    EXPECT_FALSE(tela->gb_Condicoes->isEnabled());
    EXPECT_FALSE(tela->btOk->isEnabled());
    Marca(0);
    EXPECT_TRUE(tela->gb_Condicoes->isEnabled());
    // Ticking the first sale brings in its instalments 2 and 3; the second sale adds one more,
    // which makes the three rows expected below.
    EXPECT_EQ(Coluna(tela->grdRenegociacao, 2), (QStringList{"2", "3"}));
    EXPECT_EQ(tela->cb_Plano->count(), 4);
    EXPECT_EQ(tela->cb_Plano->currentText(), "RENEG 1/3+2X");
    Marca(1);
    EXPECT_EQ(Coluna(tela->grdRenegociacao, 2).size(), 3);
    EXPECT_EQ(tela->grdRenegociacao->ColumnFooter("JUROS"), "766,00");
    // a third of 766 as entry and two instalments, 5 % off what is not entry
    EXPECT_EQ(tela->DBVLRENT->text(), "255,33");
    // 766,00 less the entry of 255,33 leaves 510,67; 5 % off gives 485,14, or 242,57 for each of
    // the two instalments. The total is 255,33 + 485,14 = 740,47.
    EXPECT_EQ(tela->DBQTDPAR->text(), "2");
    EXPECT_EQ(tela->DBVLRPAR->text(), "242,57");
    EXPECT_EQ(tela->edTotal->text(), "740,47");
    EXPECT_EQ(Apos(2), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Apos(3), (QStringList{"15/12/2026", "15/01/2027", "15/02/2027"}));
    EXPECT_EQ(tela->grdAposReneg->ColumnFooter("VLRPAR"), "740,47");
    EXPECT_TRUE(tela->btOk->isEnabled());
    // the plan over the face value hides the base column
    tela->cb_Plano->setFocus();
    // Three steps down from the first of the four plans reach the last one.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tela->cb_Plano, Qt::Key_Down);
    EXPECT_EQ(tela->cb_Plano->currentText(), "RENEG ORIG 6X");
    EXPECT_TRUE(tela->grdRenegociacao->isColumnHidden(tela->grdRenegociacao->ColumnIndex("VLRBASE")));
    // This plan has six instalments and no reduction to the 766,00 base: 787,50 / 6 = 131,25 each.
    EXPECT_EQ(tela->edTotal->text(), "787,50");
    EXPECT_EQ(Apos(2).size(), 6);
    // unticking both closes the preview
    Marca(0);
    Marca(1);
    EXPECT_FALSE(tela->gb_Condicoes->isEnabled());
    EXPECT_EQ(tela->grdAposReneg->model()->rowCount(), 0);
    EXPECT_EQ(Textos(), QStringList());
}

TEST_F(TelaRenegociacao, AjustesDentroEForaDoPlanoComESemPermissao) {
    NV_REQUIRE_DB();
    Prepara();
    // The first due date is five days after the test's today, the second 30 days after the first,
    // and the others follow month by month.
    EXPECT_EQ(Apos(3), (QStringList{"20/12/2026", "19/01/2027", "19/02/2027", "19/03/2027"}));
    // within the plan: taken, the instalments follow
    Digita(tela->DBVLRENT, "300");
    EXPECT_EQ(Textos(), QStringList());
    // (773,16 - 300,00) / 3 = 157,72, so the total stays and the instalments absorb the change of
    // entry.
    EXPECT_EQ(tela->DBVLRPAR->text(), "157,72");
    EXPECT_EQ(Coluna(tela->grdAposReneg, 4).first(), "300,00");
    // beyond it, Yes without 213: refused and the old value back
    sessao.Permissoes[212] = false;
    d.script.Answers = {mrYes};
    Digita(tela->DBVLRENT, "500");
    // The question comes first and the permission is looked at after the Yes, hence two messages
    // in this order. After a No there is just the question.
    EXPECT_EQ(Textos(), (QStringList{"O valor da entrada está fora dos limites para este plano, Continuar?",
                                     "Usuário sem permissão \"213 - Aceitar venda fora do plano\""}));
    EXPECT_EQ(tela->DBVLRENT->text(), "300,00");
    // No: refused as well
    d.script.Messages.clear();
    d.script.Answers = {mrNo};
    Digita(tela->DBQTDPAR, "8");
    EXPECT_EQ(Textos(),
              QStringList{"O número de parcelas está fora\ndos limites para este plano. Continuar?"});
    EXPECT_EQ(tela->DBQTDPAR->text(), "3");
    // with 213 the answer Yes takes it
    sessao.Permissoes[212] = true;
    d.script.Messages.clear();
    d.script.Answers = {mrYes};
    Digita(tela->DBVLRENT, "500");
    EXPECT_EQ(Textos().size(), 1);
    // (773,16 - 500,00) / 3 is 91,0533, written as 91,05. Three of those make 273,15, and the
    // missing cent goes to the entry, which therefore shows 500,01 and not the 500 typed.
    EXPECT_EQ(tela->DBVLRENT->text(), "500,01");
    EXPECT_EQ(tela->DBVLRPAR->text(), "91,05");
    // the discount rate: 10 % off within the plan
    d.script.Messages.clear();
    Digita(tela->dbVTAXDES, "-10");
    EXPECT_EQ(Textos(), QStringList());
    // The rate applies to what is left after the plan's own entry, not the 500 typed before:
    // 773,16 - 193,29 = 579,87, and 10 % of that is 57,99. The total becomes 773,16 - 57,99 =
    // 715,17.
    EXPECT_EQ(tela->DBVLRDES->text(), "-57,99");
    EXPECT_EQ(tela->edTotal->text(), "715,17");
    EXPECT_EQ(tela->grdAposReneg->ColumnFooter("VLRPAR"), "715,17");
    // the total is never typed
    tela->edTotal->setFocus();
    QTest::keyClicks(tela->edTotal, "1");
    EXPECT_EQ(tela->edTotal->text(), "715,17");
    // a value of a new instalment changes only with 213
    sessao.Permissoes[212] = false;
    TwwDBGrid* g = tela->grdAposReneg;
    g->setFocus();
    // Row 1, column 4 is the value of the second instalment. F2 opens its editor and Enter tries
    // to post it, which is when the permission is checked.
    g->setCurrentIndex(g->model()->index(1, 4));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->CellEditor());
    QTest::keyClicks(g->CellEditor(), "1");
    QTest::keyClick(g->CellEditor(), Qt::Key_Return);
    EXPECT_TRUE(Textos().contains("Usuário não possui a permissão \"213 - Aceitar venda fora do plano\""));
    // The refused value gives way to the calculated one: 579,87 less 10 %, divided by 3, is
    // 173,96.
    EXPECT_EQ(Apos(4).at(1), "173,96");
    // not even 213 makes an instalment negative
    sessao.Permissoes[212] = true;
    d.script.Messages.clear();
    g->setCurrentIndex(g->model()->index(1, 4));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->CellEditor());
    // Ctrl+A makes the typed text replace the whole value, so the cell really receives -0,01.
    QTest::keyClick(g->CellEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(g->CellEditor(), "-0,01");
    QTest::keyClick(g->CellEditor(), Qt::Key_Return);
    EXPECT_EQ(Textos(), QStringList{"O Valor da Parcela nº 2 não pode ser negativo!"});
    EXPECT_EQ(Apos(4).at(1), "173,96");
}

TEST_F(TelaRenegociacao, PrimeiroVencimentoDesdeHojeDentroDoPrazoDoPlano) {
    NV_REQUIRE_DB();
    Prepara();
    // Starts at the day section so that the eight digits run on through day, month and year, then
    // Enter leaves the box and triggers the checks.
    const auto data = [this](const char* ddmmaaaa) {
        tela->ed_PriPar->setFocus();
        tela->ed_PriPar->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(tela->ed_PriPar, QLatin1String(ddmmaaaa));
        QTest::keyClick(tela->ed_PriPar, Qt::Key_Return);
    };
    // yesterday is before today and outside the plan's 0 to 30 days: the first refusal only
    data("14122026");
    EXPECT_EQ(Textos(), QStringList{"A data da primeira parcela deve ser maior ou igual a hoje."});
    EXPECT_TRUE(tela->ed_PriPar->hasFocus());
    EXPECT_EQ(Apos(3).first(), "20/12/2026");
    d.script.Messages.clear();
    // 15/01/2027 is 31 days after the test's today, one beyond the plan's limit. Here the box
    // itself also goes back to the date it had.
    data("15012027");
    EXPECT_EQ(Textos(), QStringList{"A data da primeira parcela está fora dos limites deste plano."});
    EXPECT_EQ(tela->ed_PriPar->Data(), QDate(2026, 12, 20));
    EXPECT_EQ(Apos(3).first(), "20/12/2026");
    // the last day of the plan: the entry then, the instalments 30 days later and monthly
    d.script.Messages.clear();
    // 15/12/2026 plus 30 days is 14/01/2027, the limit itself, which is accepted. Another 30 days
    // give 13/02, and the following dates keep day 13.
    data("14012027");
    EXPECT_EQ(Textos(), QStringList());
    EXPECT_EQ(Apos(3), (QStringList{"14/01/2027", "13/02/2027", "13/03/2027", "13/04/2027"}));
}

TEST_F(TelaRenegociacao, NoventaENoveParcelasEGravacaoComF12) {
    NV_REQUIRE_DB();
    Prepara();
    // Answers for the questions about values outside the plan, which 99 instalments and a zero
    // entry both raise.
    d.script.Answers = {mrYes, mrYes, mrYes};
    Digita(tela->DBQTDPAR, "99");
    // The entry counts as an instalment of its own, so 99 plus the entry make 100 rows. The window
    // still previews them; it is the save that refuses.
    EXPECT_EQ(Apos(2).size(), 100);
    EXPECT_EQ(Apos(2).last(), "100");
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(Textos().last(), "Renegociação não pode gerar mais que 99 parcelas!");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_REN"), 0);
    // A zero entry gets no row, which brings the count down to the 99 that can be saved.
    Digita(tela->DBVLRENT, "0");
    EXPECT_EQ(Apos(2).size(), 99);
    d.script.Messages.clear();
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("|").toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_REN"), 1);
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_REC REC JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = "
              "REC.SEQUEN WHERE VEN.SERNOT = 'RC' AND VEN.CODCLI = '   801'"),
        99);
    // 773,16 / 99 is 7,8097. Writing 7,81 in all 99 rows would give 773,19, so this sum proves
    // that the rounding difference is settled within the instalments.
    EXPECT_EQ(
        geral
            .SelectValue("SELECT SUM(VLRPAR) FROM TT_REC WHERE FILREN IS NULL AND SEQUEN IN (SELECT SEQUEN "
                         "FROM TT_VEN WHERE SERNOT = 'RC')")
            .toString(),
        "773.16");
    // The three old debts of the two sales are marked 'C' and kept, not deleted.
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_REC WHERE FLGEST = 'C' AND SEQUEN IN ('       801', '       802')"),
        3);
    // the screen is empty again
    EXPECT_TRUE(tela->DBNOMPAR->text().isEmpty());
    EXPECT_FALSE(tela->btOk->isEnabled());
}

TEST_F(TelaRenegociacao, ImprimirNaoGravaEOPdfMostraARenegociacao) {
    NV_REQUIRE_DB();
    Prepara();
    QTemporaryDir pdf;
    const QString arquivo = pdf.filePath("renegociacao.pdf");
    bool impresso = false;
    // Runs while F11 has the preview open: it sends the report to a PDF file instead of the
    // screen. Another kind of dialog is cancelled, and then the flag stays false and the test
    // fails below.
    d.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel || !rel->Report()) return int(mrCancel);
        rel->Report()->DeviceType = "PDFFile";
        rel->Report()->TextFileName = arquivo;
        impresso = rel->Report()->Print();
        return int(mrOk);
    };
    // Joins four counts into one text: renegotiations, debts, debts marked 'C' and sales.
    // Comparing it before and after F11 shows a row added to or removed from these tables, or a
    // debt cancelled.
    const QString retrato =
        "SELECT (SELECT COUNT(*) FROM TT_REN) || '/' || (SELECT COUNT(*) FROM TT_REC) || '/' || "
        "(SELECT COUNT(*) FROM TT_REC WHERE FLGEST = 'C') || '/' || (SELECT COUNT(*) FROM TT_VEN)";
    const QString antes = geral.SelectValue(retrato).toString();
    QTest::keyClick(tela.get(), Qt::Key_F11);
    ASSERT_TRUE(impresso) << Textos().join("|").toStdString();
    EXPECT_EQ(geral.SelectValue(retrato).toString(), antes);
    // The temporary directory disappears with the test; setting this variable keeps a copy of the
    // PDF to look at. QFile::copy does not replace a file that already exists.
    if (qEnvironmentVariableIsSet("NV_RENEGOCIA_PDF"))
        QFile::copy(arquivo, qEnvironmentVariable("NV_RENEGOCIA_PDF"));
    EXPECT_EQ(tela->DBNOMPAR->text(), "TEODORO BRANDAO") << "printing keeps the screen";
    QProcess texto;
    texto.start("pdftotext", {"-layout", arquivo, "-"});
    // By now the checks that nothing was written have already run; without the tool, just the
    // reading of the PDF is left out.
    if (!texto.waitForStarted()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(texto.waitForFinished());
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    // Each text is searched from where the previous one was found, so the order on the page is
    // checked too. A missing text leaves the position alone, and the rest are still looked for.
    int pos = 0;
    for (const char* esperado :
         {"Renegociação de Dívidas", "Cliente:", "TEODORO BRANDAO TEODORO",
          "Plano:", "RENEGOCIAÇÃO ENTRADA DE 25% + 3X", "Entrada:", "193,29", "Vendas Renegociadas",
          "000 / 1 -    801", "Parcelas Renegociadas", "10/11/2026", "Itens em Aberto", "PINTURA",
          "Situação Após a Renegociação", "19/03/2027", "773,16", "Página: 1"}) {
        const int p = t.indexOf(QString::fromUtf8(esperado), pos);
        EXPECT_GE(p, 0) << esperado << "\n" << t.toStdString();
        if (p >= 0) pos = p;
    }
}

// 1 % off: the instalments of 191,3567 are written as 191,36 and the entry's title takes the cent
// they leave (193,28). The "Entrada" box, the print and the record say what the title holds.
TEST_F(TelaRenegociacao, AEntradaMostradaEImpressaEAQueSeGrava) {
    NV_REQUIRE_DB();
    Prepara();
    // 1 % of 579,87 is 5,80, which leaves a total of 767,36. Three instalments of 191,36 take
    // 574,08, and the entry is the remainder: 193,28 instead of 193,29.
    Digita(tela->dbVTAXDES, "-1");
    EXPECT_EQ(Textos(), QStringList());
    EXPECT_EQ(Apos(4), (QStringList{"193,28", "191,36", "191,36", "191,36"}));
    EXPECT_EQ(tela->DBVLRENT->text(), "193,28");
    EXPECT_EQ(tela->edTotal->text(), "767,36");
    EXPECT_EQ(tela->grdAposReneg->ColumnFooter("VLRPAR"), "767,36");

    QTemporaryDir pdf;
    const QString arquivo = pdf.filePath("renegociacao.pdf");
    d.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel || !rel->Report()) return int(mrCancel);
        rel->Report()->DeviceType = "PDFFile";
        rel->Report()->TextFileName = arquivo;
        rel->Report()->Print();
        return int(mrOk);
    };
    QTest::keyClick(tela.get(), Qt::Key_F11);
    // Removed before the save, so that no later dialog can print over the file read next.
    d.script.OnModal = nullptr;
    QProcess texto;
    texto.start("pdftotext", {"-layout", arquivo, "-"});
    // Without pdftotext this part is passed over instead of skipping the test, because the saved
    // values still have to be checked.
    if (texto.waitForStarted() && texto.waitForFinished()) {
        const QString t = QString::fromUtf8(texto.readAllStandardOutput());
        EXPECT_TRUE(t.contains(QRegularExpression("Entrada:\\s+193,28"))) << t.toStdString();
    }

    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("|").toStdString();
    EXPECT_EQ(geral.SelectValue("SELECT VLRPRI FROM TT_REN").toString(), "193.28");
    // Instalment 1 of the new sale is the entry's title; it must equal the entry kept in the
    // renegotiation record.
    EXPECT_EQ(geral
                  .SelectValue("SELECT VLRPAR FROM TT_REC WHERE NUMPAR = 1 AND SEQUEN IN (SELECT SEQUEN FROM "
                               "TT_VEN WHERE SERNOT = 'RC')")
                  .toString(),
              "193.28");
}

TEST_F(TelaRenegociacao, DesfazPerguntaEEscLimpa) {
    NV_REQUIRE_DB();
    Prepara();
    // Answering No to the question leaves the customer loaded; the Yes further down is what
    // empties the screen.
    d.script.Answers = {mrNo};
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_EQ(Textos(), QStringList{"Foram inseridos dados. Deseja abandonar as alterações?"});
    EXPECT_EQ(tela->DBNOMPAR->text(), "TEODORO BRANDAO");
    d.script.Answers = {mrYes};
    QTest::mouseClick(tela->btDesfaz, Qt::LeftButton);
    EXPECT_TRUE(tela->DBNOMPAR->text().isEmpty());
    EXPECT_FALSE(tela->btDesfaz->isEnabled());
}

TEST_F(TelaRenegociacao, SalvaEImprimeGravaEImprime) {
    NV_REQUIRE_DB();
    Prepara();
    bool impresso = false;
    d.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        // Nothing is printed here: it is enough that the preview opened with a report in it.
        impresso = rel && rel->Report();
        return int(mrOk);
    };
    // the menu of OK: "Salva e Imprime" › "Padrão"
    tela->MenuPadrao->trigger();
    // Icons have no comparison of their own, so both are drawn at 16 pixels and their images
    // compared.
    EXPECT_EQ(tela->btOk->icon().pixmap(16).toImage(), DUMMY().img_forms_cor_16.Icon(33).pixmap(16).toImage())
        << "OK now saves and prints";
    EXPECT_TRUE(impresso);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_REN"), 1);
    EXPECT_TRUE(tela->MenuItemSalvaImprime->isChecked());
    EXPECT_FALSE(tela->MenuItemSalva->isChecked());
    EXPECT_TRUE(tela->DBNOMPAR->text().isEmpty());
}

// Another workstation's cashier receives one of the ticked instalments before F12: the save is
// refused in the screen's own words, writes nothing, and the screen keeps its work.
TEST_F(TelaRenegociacaoConcorrente, AnInstalmentReceivedElsewhereBeforeF12RefusesTheSave) {
    NV_REQUIRE_DB();
    // The base class rolls back at the end only if a transaction is open, so ending it here does
    // no harm there.
    geral.Rollback(); // the save runs in a transaction of its own, as in the program
    Prepara();
    TCustomConnection caixa{QStringLiteral("Caixa")};
    database_->Configure(caixa);
    caixa.Connect();
    // Comes after the sales were ticked, so the window still holds instalment 2 as open while the
    // database already has it as paid.
    caixa.ExecSQL("UPDATE TT_REC SET FLGEST = 'P', PAGAME = TIMESTAMP '2026-12-15 09:30:00', VLRPGT = VLRPAR "
                  "WHERE CODFIL = '001' AND SEQUEN = '       801' AND NUMPAR = 2");
    d.script.Answers = {mrYes, mrYes, mrYes};
    d.script.Messages.clear();
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(Textos(),
              QStringList{"Erro: Alguma parcela ou venda a renegociar foi baixada ou alterada por outro "
                          "usuário. Carregue o cliente novamente."});
    // All three counts at zero show that the save is all or nothing: no record, no new sale, and
    // not even the debts untouched by the cashier were cancelled.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_REN"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_VEN WHERE SERNOT = 'RC'"), 0);
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_REC WHERE FLGEST = 'C' AND SEQUEN IN ('       801', '       802')"),
        0);
    EXPECT_TRUE(tela->btOk->isEnabled());
}
