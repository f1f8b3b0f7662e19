// The partner history's prints through the window's report menu: each of the seven written to PDF
// with its title and values, the state line of the sales print, the template path of a template
// and of "Padrão", each sale's own items, the partner without document, and the chart print with
// and without a default printer.

#include "TelaHistorico.h"

#include "foundation/NVUVersao.h"
#include "foundation/uTreeViewNorvel.h"
#include "platform/DBControls.h"
#include "platform/ReportPreview.h"
#include "shell/RBPOPMEN.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Drives the report menu of the partner history window and reads back what was printed. SetUp
// writes one partner with two sales and a purchase, and another without a document; Pesquisa opens
// the window and searches. Imprime triggers a menu item, answers the report dialog through the
// scripted OnModal hook, prints to a PDF and returns its text. The tests compare that text, the
// report name left in relatorio and the messages shown. A search has to come before a print, and a
// test without pdftotext skips its text checks.
class HistoricoImpressao : public TelaHistorico {
  protected:
    void SetUp() override {
        TelaHistorico::SetUp();
        // A skip in the base SetUp returns from that function alone, so this override has to stop
        // by itself before it uses the database.
        if (IsSkipped()) return;
        // The report folder becomes an empty temporary one, so a template is found there just when
        // a test has put it there.
        ExecutaSQL(&Db, {QStringLiteral("UPDATE TT_CFG SET RBPATH = :P")}, {{"P", relatorios.path() + "/"}});
        // The chart test changes PRINTER for the whole process; the value kept here is put back by
        // TearDown.
        impressoraAnterior = qgetenv("PRINTER");
        // a partner with a document, two sales with their items and instalments, a purchase
        Executa("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, NUMDOC, SIGNAT, FILEND, NUMEND) "
                "VALUES ('001', '   981', 'JOANA', 'IMPRESSA', '11122233396', 2, '001', 1)");
        Executa("INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, ENDERE, NUMERO, BAIRRO, NOMCID, SIGEST) "
                "VALUES ('001', '   981', '001', 1, 'RUA DAS TINTAS', '77', 'CENTRO', 'CAMPINAS', 'SP')");
        Executa("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, SIGNAT) VALUES ('001', '   982', 'SEM', "
                "'DOCUMENTO', 2)");
        // The two sales differ in month, state and value so that a printed text can be told apart
        // by its value: 98101 is 320,00 with state Q, 98102 is 129,90 with state A. Together they
        // make the 449,90 that the summary tests look for.
        for (const auto& [numero, data, valor, produto] :
             {std::tuple{98101, "2026-03-05 10:00:00", 320.0, "  501"},
              {98102, "2026-04-06 10:00:00", 129.9, "  900"}}) {
            // Pads the number to ten characters, five spaces and 98101. A later UPDATE has to
            // write the key with the same spaces to hit the row.
            const QString seq = QString::number(numero).rightJustified(10);
            // The first arg call fills %1 to %4 in one pass and the second fills %5. The number is
            // written with a decimal point whatever the locale, as SQL needs.
            Executa(
                QStringLiteral(
                    "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATHOR, DATVEN, FILCLI, "
                    "CODCLI, FLGEST, VLRLIQ, FILVEN, CODVEN, FILPGT, CODPGT, FILFAT, ENDFAT) VALUES "
                    "('001', '000', '1', '%1', '%2', TIMESTAMP '%3', TIMESTAMP '%3', '001', '   981', "
                    "'%4', %5, '001', '  2', '001', '  3', '001', 1)")
                    .arg(QString::number(numero).rightJustified(6), seq, data, numero == 98101 ? "Q" : "A")
                    .arg(valor));
            Executa(QStringLiteral(
                        "INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, "
                        "VLRITE) VALUES ('001', '%1', 1, '001', '%2', 0, 0, 1, %3)")
                        .arg(seq, produto)
                        .arg(valor));
            // One unpaid instalment for the full value of each sale. The sales figure of the
            // summary follows these rows, as the test that changes VLRPAR shows.
            Executa(QStringLiteral(
                        "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, VLRPGT, FLGEST) "
                        "VALUES ('001', '%1', 1, ' 0', TIMESTAMP '%2', %3, 0, 'A')")
                        .arg(seq, data)
                        .arg(valor));
        }
        Executa("INSERT INTO TT_REL (FILPAR, CODPAR, TIPPAR) VALUES ('001', '   981', 'F')");
        // The supplier code is the same 981, so one partner has both sales and a purchase of 75,
        // and the purchases report has something to print.
        Executa(
            "INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, NUMNOT, DATOPE, VLRTOT, FLGEST) "
            "VALUES ('001', 98101, '001', '   981', '1', '98101', TIMESTAMP '2026-03-10 09:00:00', 75, 'A')");
        Executa("INSERT INTO TT_PAG (CODFIL, SEQUEN, NUMPAR, DATVEN, VLRPAR, VLRPGT, FLGEST) "
                "VALUES ('001', 98101, 1, TIMESTAMP '2026-04-10', 75, 0, 'A')");
    }
    void TearDown() override {
        qputenv("PRINTER", impressoraAnterior);
        TelaHistorico::TearDown();
    }
    // the suite shares its database: the fixture's rows are written once
    void Executa(const QString& sql) { ExecutaSQL(&Db, {sql + QStringLiteral(" ON CONFLICT DO NOTHING")}); }
    // Hides the base's Pesquisa without parameters, hence the qualified call. A test that wants to
    // search again in the window already open calls the base one directly.
    void Pesquisa(const QString& codigo, int tipo) {
        Abre();
        Parceiro("001", codigo);
        Tipo(tipo);
        TelaHistorico::Pesquisa();
    }
    // Chooses an item of the report menu as its click does, and returns the PDF's text.
    QString Imprime(QAction* item) {
        // A new name for each print, so the check for the file below cannot be satisfied by the
        // PDF of an earlier print.
        const QString arquivo = pdf.filePath(QStringLiteral("impresso%1.pdf").arg(++impressos));
        // Stays empty when no report dialog comes up, which is how a test sees that nothing was
        // printed.
        relatorio.clear();
        // The hook refers to the local arquivo and stays installed after the return, so a test
        // that opens a dialog by other means must set its own hook first.
        dialogos.script.OnModal = [&](QDialog* f) {
            auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
            // A dialog that is not the report one, or has no report, is cancelled; then relatorio
            // stays empty and no file is written.
            if (!rel || !rel->Report()) return int(mrCancel);
            relatorio = rel->Report()->Name;
            rel->Report()->DeviceType = QStringLiteral("PDFFile");
            rel->Report()->TextFileName = arquivo;
            EXPECT_TRUE(rel->Report()->Print());
            return int(mrOk);
        };
        tela->RBPopupMenu->Popup();
        // Checked after the popup and before the click, because a disabled item would otherwise
        // show up merely as a missing PDF.
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        item->trigger();
        // An empty text means that no PDF was written; the marker below means that the PDF could
        // not be read.
        if (!QFile::exists(arquivo)) return QString();
        QProcess texto;
        // The layout option keeps the columns as they stand on the page, which the checks of order
        // depend on, and the dash sends the text to standard output.
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!texto.waitForStarted() || !texto.waitForFinished()) return QStringLiteral("<sem pdftotext>");
        return QString::fromUtf8(texto.readAllStandardOutput());
    }
    // The texts in this order in the printed text.
    static void EmOrdem(const QString& t, const QStringList& esperados) {
        // Each search starts where the last match ended, so a text listed after another must occur
        // after it, even if it also occurs before. With JOANA found at 40, the next search starts
        // at 45. A failed assertion leaves this helper, not the test that called it.
        int pos = 0;
        for (const QString& e : esperados) {
            const int at = t.indexOf(e, pos);
            ASSERT_GE(at, 0) << e.toStdString() << " after " << pos << " in:\n" << t.toStdString();
            pos = at + int(e.size());
        }
    }

    QTemporaryDir relatorios, pdf;
    QByteArray impressoraAnterior;
    int impressos = 0;
    QString relatorio;
    TScopedDialogs& dialogos = d;
};

TEST_F(HistoricoImpressao, EachOfTheSevenPrintsItsTitleAndValues) {
    NV_REQUIRE_DB();
    // One search of type 1 serves all seven items, the purchases report included.
    Pesquisa("981", 1);
    ASSERT_TRUE(tela->btImpressao->isEnabled());
    struct Caso {
        QAction* item;
        const char* relatorio;
        QStringList textos;
    } casos[] = {
        {tela->MenuImpVendasPadrao,
         "rpHisParVenda",
         {"Histórico de Parceiros - VENDAS", "JOANA", "RUA DAS TINTAS", "001/001/1-98101", "320,00",
          "001/001/1-98102", "129,90", "Resumo com toda a história deste parceiro"}},
        {tela->MenuImpVendasItensPadrao,
         "rpHisParVendaItens",
         {"Histórico de Parceiros - VENDAS", "001/001/1-98101", "Descrição", "320,00", "001/001/1-98102",
          "129,90"}},
        {tela->MenuImpComprasPadrao,
         "rpHisParCompra",
         {"Histórico de Parceiros - COMPRAS", "001/1/-98101", "75,00"}},
        {tela->MenuImpCadastrosPadrao,
         "rpHisParCadastros",
         {"FICHA CADASTRAL", "JOANA IMPRESSA", "11122233396"}},
        {tela->MenuEventos, "rpHistParEventos", {"Histórico de Parceiros - Eventos", "JOANA", "Venda"}},
        {tela->MenuResumo,
         "rpResumoFinanceiro",
         {"Histórico de Parceiros - Resumo Financeiro", "JOANA", "Indicadores do Cliente", "Total geral"}},
        {tela->MenuImpDividas,
         "rpDivida",
         {"Histórico de Parceiros - Dívidas", "11122233396", "Total da Dívida:"}},
    };
    for (const Caso& c : casos) {
        // EmOrdem fails inside a helper shared by all the cases, so the trace is what names the
        // report concerned.
        SCOPED_TRACE(c.relatorio);
        const QString t = Imprime(c.item);
        if (t == "<sem pdftotext>") GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // The messages are added to the failure because a refused print explains itself there.
        EXPECT_EQ(relatorio, c.relatorio) << Textos().join(" | ").toStdString();
        EmOrdem(t, c.textos);
        // the standard item passes the report folder of its entry, never a chosen template
        EXPECT_FALSE(tela->CaminhoImpressao().endsWith(".RTM", Qt::CaseInsensitive));
    }
}

// Without right 147 the summary print shows what the user may see: the partner without the
// financial values a holder of the right sees, after the notice; the footer carries the version
// the status bar shows.
TEST_F(HistoricoImpressao, TheSummaryWithoutRight147PrintsThePartnerWithoutItsFinances) {
    NV_REQUIRE_DB();
    Pesquisa("981", 1);
    const QString comDireito = Imprime(tela->MenuResumo);
    if (comDireito == "<sem pdftotext>") GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The control for the check at the end: with the right, the total 320,00 + 129,90 is printed,
    // so its absence later is due to the right.
    EXPECT_TRUE(comDireito.contains("449,90")) << comDireito.toStdString();
    // The list counts from zero, so right 147 is at index 146. The search is then made again
    // without it.
    sessao.Permissoes[146] = false;
    Pesquisa("981", 1);
    const QString t = Imprime(tela->MenuResumo);
    EXPECT_EQ(relatorio, "rpResumoFinanceiro");
    EXPECT_EQ(Textos(),
              QStringList{"Você não tem a permissão \"147 - Ver pagamentos a funcionários\", alguns "
                          "dados financeiros não serão exibidos!"});
    EmOrdem(
        t, {"Histórico de Parceiros - Resumo Financeiro", "JOANA", "VENDEDOR", "Versão " + VersaoCompilacao});
    EXPECT_FALSE(t.contains("449,90")) << t.toStdString();
}

// The events read for a print while the summary shows: the summary is read again with them.
TEST_F(HistoricoImpressao, EventsReadAgainReloadTheSummaryOnShow) {
    NV_REQUIRE_DB();
    Pesquisa("981", 1);
    QTabBar* abas = tela->PageControl2->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {},
                      abas->tabRect(tela->PageControl2->indexOf(tela->tsResumo)).center());
    ASSERT_EQ(tela->PageControl2->currentWidget(), tela->tsResumo);
    // searched again on the summary: only the summary is read, the events wait for a print
    TelaHistorico::Pesquisa();
    EXPECT_EQ(tela->Resumo["RFC_VLRVEN"]->text().trimmed(), "449,90");
    EXPECT_FALSE(dm.DimEventos.Active());
    // Changes the second sale behind the window's back: 320 + 100 gives 420,00. The window can
    // show that value after the print just by reading the summary again.
    ExecutaSQL(&Db, {QStringLiteral(
                        "UPDATE TT_REC SET VLRPAR = 100 WHERE CODFIL = '001' AND SEQUEN = '     98102'")});
    Imprime(tela->MenuEventos);
    EXPECT_EQ(relatorio, "rpHistParEventos");
    EXPECT_EQ(tela->Resumo["RFC_VLRVEN"]->text().trimmed(), "420,00");
}

TEST_F(HistoricoImpressao, SalesStateLineTemplatePathAndEachSalesOwnItems) {
    NV_REQUIRE_DB();
    // a template of the "Vendas" folder is the path; "Padrão" the folder itself
    QDir(relatorios.path()).mkpath("HiParVen");
    const QString modelo = relatorios.filePath("HiParVen/MEU.RTM");
    // Copied before the window opens, so the template is in place whenever the menu reads the
    // folder.
    QFile::copy(QStringLiteral(NV_SOURCE_DIR "/reports/HiParVen/Padrao.RTM"), modelo);
    Pesquisa("981", 2);
    // only "Quitadas" ticked in the "Venda" branch, with the keyboard
    tela->pcFiltros->setCurrentIndex(1);
    // Starts from nothing ticked, so the one item ticked below makes up the whole filter.
    QTest::mouseClick(tela->bt_Desmarca, Qt::LeftButton);
    tela->Tree->setFocus();
    QTest::keyClick(tela->Tree, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tela->Tree, Qt::Key_Down);
    // The three steps down rely on the order of the tree; if that changes, the test stops here
    // instead of ticking another state.
    ASSERT_EQ(tela->Tree->currentItem()->text(0), "Quitadas");
    QTest::keyClick(tela->Tree, Qt::Key_Space);
    const QString t = Imprime(tela->MenuImpVendasPadrao);
    EXPECT_TRUE(dm.DimHistorico.SQL.Text().contains("VEN.FLGEST IN ( 'Q' )"))
        << dm.DimHistorico.SQL.Text().toStdString();
    // Both paths are cleaned because the configured folder ends in a slash, and the spelling of
    // the path is not what is tested.
    EXPECT_EQ(QDir::cleanPath(tela->CaminhoImpressao()), QDir::cleanPath(relatorios.filePath("HiParVen")));
    // No skip here, since the template checks that follow need no PDF text.
    if (t != "<sem pdftotext>") {
        EXPECT_TRUE(t.contains("001/001/1-98101"));
        EXPECT_FALSE(t.contains("001/001/1-98102")); // open, not settled
    }
    tela->RBPopupMenu->Popup();
    QList<TRBMenuItem*> modelos;
    // Keeps the template items that belong to the sales submenu. The folder holds just MEU.RTM, so
    // exactly one is expected.
    for (TRBMenuItem* m : tela->RBPopupMenu->ItensModelo())
        if (tela->MenuVendas->actions().contains(m)) modelos << m;
    ASSERT_EQ(modelos.size(), 1);
    // Replaces the hook left by Imprime. The print can be cancelled, as the test needs no more
    // than the path the click has chosen.
    dialogos.script.OnModal = [](QDialog*) { return int(mrCancel); };
    modelos.first()->trigger();
    EXPECT_EQ(QDir::cleanPath(tela->CaminhoImpressao()), QDir::cleanPath(modelo));

    // every sale: with items, each sale shows only its own lines
    QTest::mouseClick(tela->bt_Marca, Qt::LeftButton);
    const QString itens = Imprime(tela->MenuImpVendasItensPadrao);
    if (itens == "<sem pdftotext>") GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The headers of the two sales cut the text in two: from the first to the second lie the lines
    // of 98101, and from the second to the end those of 98102. If each sale listed the items of
    // both, 129,90 would turn up in the first part.
    const int venda1 = itens.indexOf("001/001/1-98101"), venda2 = itens.indexOf("001/001/1-98102");
    ASSERT_GE(venda1, 0);
    ASSERT_GT(venda2, venda1);
    const QString entre = itens.mid(venda1, venda2 - venda1), depois = itens.mid(venda2);
    EXPECT_TRUE(entre.contains("320,00"));
    EXPECT_FALSE(entre.contains("129,90")) << entre.toStdString();
    EXPECT_TRUE(depois.contains("129,90"));
    EXPECT_FALSE(depois.contains("320,00")) << depois.toStdString();
    EXPECT_FALSE(dm.DimHistoricoItem.Active()); // the items go when the print ends
}

TEST_F(HistoricoImpressao, APartnerWithoutDocumentPrintsNothingUntilItsDebtsAreListed) {
    NV_REQUIRE_DB();
    Pesquisa("982", 1);
    dm.DimEventos.Close(); // no event of its own either way
    // The returned text is not needed: the empty relatorio shows that the refusal came before the
    // report dialog.
    Imprime(tela->MenuImpCadastrosPadrao);
    EXPECT_TRUE(relatorio.isEmpty());
    EXPECT_TRUE(Textos().contains("Parceiro não possui documento (CPF/CNPJ)."));
}

TEST_F(HistoricoImpressao, TheChartPrintsOnlyWithADefaultPrinter) {
    NV_REQUIRE_DB();
    Pesquisa("981", 2);
    // Names a printer that is not expected to exist, so the menu has to refuse with its message.
    qputenv("PRINTER", "NVORDER_NENHUMA_IMPRESSORA");
    tela->MenuGrafico->trigger();
    EXPECT_TRUE(Textos().contains("Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                                  "configurada no Windows."));
    const QString impressora = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    // Printing for real needs a printer named by the environment; without one the test ends after
    // the refusal.
    if (impressora.isEmpty()) GTEST_SKIP() << "no printer set up for the tests";
    qputenv("PRINTER", impressora.toUtf8());
    const QString arquivo = pdf.filePath("grafico.pdf");
    bool impresso = false, naImpressora = false;
    dialogos.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel || !rel->Report()) return int(mrCancel);
        rel->Report()->DeviceType = QStringLiteral("Printer");
        rel->Report()->PrinterName = impressora;
        // The same report is printed twice, first to the printer and then to a PDF, because the
        // text can be read back from the PDF alone.
        naImpressora = rel->Report()->Print();
        rel->Report()->DeviceType = QStringLiteral("PDFFile");
        rel->Report()->TextFileName = arquivo;
        impresso = rel->Report()->Print();
        return int(mrOk);
    };
    tela->MenuGrafico->trigger();
    EXPECT_TRUE(naImpressora);
    ASSERT_TRUE(impresso);
    EXPECT_EQ(tela->PageControl2->currentWidget(), tela->tsGrafico);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    if (!texto.waitForStarted() || !texto.waitForFinished()) GTEST_SKIP() << "pdftotext is not installed";
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(t.contains("Evolução de Movimento Financeiro")) << t.toStdString();
    EXPECT_TRUE(t.contains("JOANA"));
}

} // namespace
