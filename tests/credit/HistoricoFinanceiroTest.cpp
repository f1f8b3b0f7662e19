// The partner history's financial pages through the window: the summary equal to the sums made by
// hand, its colours and its permission; the debts under a CNPJ root, a CPF or the partner's key
// with their footer; the chart's bars of a month with sales and purchases.

#include "TelaHistorico.h"

#include "platform/DBControls.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>

namespace {

// Writes partners, sales, purchases and instalments by SQL, searches them through the history
// window and compares what the pages show with totals worked out by hand. The helpers Parceiro950,
// Venda and Compra must run before Pesquisa, which reads the partner, and Pagina then brings up
// the page under test. Expected values are checked both in the data module's datasets and in the
// widgets, since some amounts are computed but kept off the screen. Each test uses partner codes
// and document numbers of its own, so the rows of one case do not add to another's.
class HistoricoFinanceiro : public TelaHistorico {
  protected:
    void Executa(const QString& sql) { ExecutaSQL(&Db, {sql}); }
    // A partner of the test, with its document and its credit columns.
    void Parceiro950(const QString& codigo, const QString& documento, const QString& extras = QString()) {
        // An empty document is stored as NULL, not as an empty text; partner 965 depends on it to
        // stand for someone without a document.
        Executa(QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, NUMDOC, SIGNAT) "
                               "VALUES ('001', '%1', 'CLIENTE', 'TESTE', NULLIF('%2', ''), 2)")
                    .arg(codigo.rightJustified(6), documento));
        // The extras are pasted as they are into the SET clause, so they must be valid SQL
        // assignments such as "VALOR1 = 1000, LIMCHE = 300".
        if (!extras.isEmpty())
            Executa(QStringLiteral("UPDATE TT_CLI SET %1 WHERE FILCLI = '001' AND CODCLI = '%2'")
                        .arg(extras, codigo.rightJustified(6)));
    }
    // A sale of the partner (posted unless told) with its instalments "valor:vencimento:estado[:extra]".
    void Venda(const QString& codigo, int numero, const QString& data, double valor,
               const QString& estado = "A", const QString& lancada = "T", const QStringList& parcelas = {}) {
        // One number gives both keys: 95951 becomes the note " 95951" and the sequence "
        // 95951". It must therefore differ from one sale to the next.
        const QString seq = QString::number(numero).rightJustified(10);
        Executa(
            QStringLiteral(
                "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATHOR, DATVEN, FILCLI, "
                "CODCLI, FLGEST, VLRLIQ, LANVEN) VALUES ('001', '000', '1', '%1', '%2', TIMESTAMP '%3', "
                "TIMESTAMP '%3', '001', '%4', '%5', %6, '%7')")
                .arg(QString::number(numero).rightJustified(6), seq, data, codigo.rightJustified(6), estado)
                .arg(valor)
                .arg(lancada));
        int n = 0;
        for (const QString& p : parcelas) {
            // The colon separates the parts, so a due date here cannot carry a time.
            // "70:2026-02-10:P" gives value 70, due on 10/02/2026, paid.
            const QStringList c = p.split(':');
            // A state of P sets the paid value to the full value and the payment date to the due
            // date, so the instalment counts as settled on time; other states get 0 and NULL. A
            // missing fourth part reads as empty and leaves card and cheque NULL. The arguments
            // fill the lowest free placeholder first, so their order must follow the numbering.
            Executa(QStringLiteral(
                        "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, VLRPGT, "
                        "FLGEST, PAGAME, CARTAO, SEQCHE) VALUES ('001', '%1', %2, ' 0', TIMESTAMP '%3', "
                        "%4, %5, '%6', %7, %8, %9)")
                        .arg(seq)
                        .arg(++n)
                        .arg(c[1], c[0], c[2] == "P" ? c[0] : "0", c[2])
                        .arg(c[2] == "P" ? "TIMESTAMP '" + c[1] + "'" : "NULL",
                             c.value(3) == "cartao" ? "'1234'" : "NULL",
                             c.value(3) == "cheque" ? "'1'" : "NULL"));
        }
    }
    // A purchase from the partner with its payables "valor:vencimento:estado".
    void Compra(const QString& codigo, int numero, const QString& data, double valor, const QString& estado,
                const QStringList& parcelas = {}) {
        // Here the sequence is written as a plain number, unlike the padded text of a sale. The
        // same number also serves as the note number.
        Executa(QStringLiteral(
                    "INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, NUMNOT, DATOPE, VLRTOT, "
                    "FLGEST) VALUES ('001', %1, '001', '%2', '1', '%1', TIMESTAMP '%3', %4, '%5')")
                    .arg(numero)
                    .arg(codigo.rightJustified(6), data)
                    .arg(valor)
                    .arg(estado));
        int n = 0;
        for (const QString& p : parcelas) {
            const QStringList c = p.split(':');
            Executa(
                QStringLiteral("INSERT INTO TT_PAG (CODFIL, SEQUEN, NUMPAR, DATVEN, VLRPAR, VLRPGT, FLGEST) "
                               "VALUES ('001', %1, %2, TIMESTAMP '%3', %4, %5, '%6')")
                    .arg(numero)
                    .arg(++n)
                    .arg(c[1], c[0], c[2] == "P" ? c[0] : "0", c[2]));
        }
    }
    // Opens the screen, types the partner, chooses "Vendas" and searches.
    void Pesquisa(const QString& codigo) {
        Abre();
        Parceiro("001", codigo);
        Tipo(2);
        TelaHistorico::Pesquisa();
    }
    // Shows a page by a click on its tab.
    void Pagina(QWidget* pagina) {
        // Clicks the middle of the tab instead of setting the current page, so the change goes
        // through the tab bar as a user's would. The assertion catches a click that landed
        // elsewhere.
        QTabBar* abas = tela->PageControl2->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(tela->PageControl2->indexOf(pagina)).center());
        ASSERT_EQ(tela->PageControl2->currentWidget(), pagina);
    }
    // Trims the text, so alignment blanks do not matter; a check of the exact padding has to read
    // the widget directly.
    QString Valor(const char* nome) { return tela->Resumo[nome]->text().trimmed(); }
    static QColor CorTexto(QWidget* w) { return w->palette().color(QPalette::Text); }
};

// Runs the same movements for two partners who differ only in their credit columns, so any
// difference in limit, average and colour comes from those columns. The due dates of 2020 and 2099
// keep overdue and not due apart whatever day the test runs.
TEST_F(HistoricoFinanceiro, SummaryIsTheHandSumsWithItsColoursAndNeedsPermission147) {
    NV_REQUIRE_DB();
    // sales: overdue 100, not due 200, card to settle 50, paid in cash 70, paid by cheque 30; a
    // cheque to clear of 40; a current account of -25; payables overdue 15, not due 25, paid 35
    const auto movimento = [this](const QString& codigo) {
        // Gives 95951 and 95952, so the second partner's sale and purchase do not collide with the
        // first's, which are still in the tables.
        const int numero = 95000 + codigo.toInt();
        Venda(codigo, numero, "2026-01-10 10:00:00", 500, "A", "T",
              {"100:2020-01-10:A", "200:2099-01-10:A", "50:2099-02-10:A:cartao", "70:2026-02-10:P",
               "30:2026-03-10:P:cheque"});
        Executa(QStringLiteral(
                    "INSERT INTO TT_CHR (CODFIL, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCHE, DATVEN, VLRCHE, "
                    "FLGEST) VALUES ('001', '001', '%1', '001', '1', '9', TIMESTAMP '2099-01-01', 40, 'A')")
                    .arg(codigo.rightJustified(6)));
        Executa(
            QStringLiteral("INSERT INTO TT_CCC (FILCLI, CODCLI, TIPCCC, SALDO) VALUES ('001', '%1', 1, -25)")
                .arg(codigo.rightJustified(6)));
        Compra(codigo, numero, "2026-01-05 09:00:00", 75, "A",
               {"15:2020-01-05:A", "25:2099-01-05:A", "35:2026-02-05:P"});
    };
    // The same 365 comes off VALOR1 in both cases: 1000 - 365 = 635 and 100 - 365 = -265, the
    // negative one shown in red. The average delay is TOTATR over TOTPAR, 10 / 4 = 2.5; with
    // TOTPAR at 0 it must be 0 rather than a division by zero.
    struct Caso {
        const char* codigo;
        const char* extras;
        const char* saldoLimite;
        double medio;
        bool vermelho;
    } casos[] = {
        {"951", "VALOR1 = 1000, LIMCHE = 300, TOTPAR = 4, TOTATR = 10, MAIATR = 5", "635,00", 2.5, false},
        {"952", "VALOR1 = 100, LIMCHE = 300, TOTPAR = 0, TOTATR = 7", "-265,00", 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Parceiro950(c.codigo, "", c.extras);
        movimento(c.codigo);
        Pesquisa(c.codigo);
        Pagina(tela->tsResumo);
        TDataSet& rfp = dm.RFP;
        ASSERT_TRUE(rfp.Active());
        // Receivables of 490, less payables of 75, less the 25 of the current account, make 390.
        // It is read from the dataset because the widget for this total is hidden on screen.
        EXPECT_NEAR(rfp.FieldByName("VLRSAL")->AsFloat(),
                    (100 + 200 + 70 + 50 + 40 + 30) - (15 + 25 + 35) - 25, 0.001);
        EXPECT_NEAR(rfp.FieldByName("VLRSALLIMCHE")->AsFloat(), 300 - 40, 0.001);
        EXPECT_EQ(Valor("VLRSALLIM"), c.saldoLimite);
        EXPECT_DOUBLE_EQ(rfp.FieldByName("MEDATR")->AsFloat(), c.medio);
        EXPECT_EQ(Valor("ULTCOMFORMAT"), "/  /"); // no purchase: "  /  /  "
        // Repeated on the untrimmed text, since Valor cuts the outer blanks of the empty date
        // mask.
        EXPECT_EQ(tela->Resumo["ULTCOMFORMAT"]->text(), "  /  /  ");
        EXPECT_EQ(Valor("RFC_VLRVEN"), "100,00");
        EXPECT_EQ(Valor("RFC_VLRCAR"), "50,00");
        EXPECT_EQ(Valor("RFC_VLRCCH"), "30,00");
        EXPECT_EQ(Valor("RFC_VLRCCC"), "-25,00");
        EXPECT_EQ(Valor("RFF_VLRAVE"), "25,00");
        EXPECT_EQ(CorTexto(tela->Resumo["VLRSALLIM"]), c.vermelho ? QColor(Qt::red) : QColor(Qt::black));
        // The caption takes its colour from another palette role than the field, so both are
        // checked.
        EXPECT_EQ(tela->RotulosResumo["VLRSALLIM"]->palette().color(QPalette::WindowText),
                  c.vermelho ? QColor(Qt::red) : QColor(Qt::black));
        // on screen the paid payables and the grand total stay hidden
        EXPECT_FALSE(tela->Resumo["VLRSAL"]->isVisible());
        // A widget is visible only when its page is shown too. This line proves that the page is
        // up, so the hidden total above is hidden in its own right.
        EXPECT_TRUE(tela->Resumo["RFC_VLRPGT"]->isVisible());
        // the indicators: one settled on time, one open overdue, two open not due (card and cheque left out)
        EXPECT_EQ(tela->Indicadores["quit_p"]->text(), "1");
        // Three of the five instalments are counted, one in each indicator: 70 paid on its due
        // date, 100 overdue and 200 not yet due. The 50 by card and the 30 by cheque stay out.
        EXPECT_EQ(tela->Indicadores["aber_s"]->text(), "1");
        EXPECT_EQ(tela->Indicadores["aber_f"]->text(), "1");
        EXPECT_EQ(tela->Indicadores["renego"]->text(), "     0");
        tela->close();
    }
    // without 147 the message, and nothing of the partner's finances read
    sessao.Permissoes[146] = false;
    // Right 147 sits at index 146, as the list starts at zero. Partner 951 already has movements
    // from the loop, so empty datasets mean the data was withheld, not that there was none.
    Pesquisa("951");
    Pagina(tela->tsResumo);
    EXPECT_TRUE(dm.RFP.IsEmpty());
    EXPECT_TRUE(dm.qr_IndCli.IsEmpty());
    EXPECT_TRUE(
        Textos().contains("Você não tem a permissão \"147 - Ver pagamentos a funcionários\", alguns dados "
                          "financeiros não serão exibidos!"));
}

// The root of a CNPJ is its first eight digits, so 961 and 962 share 12345678 while 963 has
// another. The eleven digits of 964 are a CPF, matched on its own, and 965 has only its key to go
// by.
TEST_F(HistoricoFinanceiro, DebtsFollowTheDocumentAndTotalInTheFooter) {
    NV_REQUIRE_DB();
    // a company and another establishment of it, a person, a partner without document
    Parceiro950("961", "12345678000190");
    Parceiro950("962", "12345678000270");
    Parceiro950("963", "98765432000110");
    Parceiro950("964", "39053344705");
    Parceiro950("965", "");
    // Every debt is an open, overdue 100, so the footer must be the row count times 100: partner
    // 961 lists its own two and the three of 962, giving 5 rows and 500,00.
    const auto divida = [this](const char* codigo, int numero) {
        Venda(codigo, numero, "2026-01-10 10:00:00", 100, "A", "T", {"100:2020-01-10:A"});
    };
    divida("961", 96101);
    divida("961", 96102);
    divida("962", 96201);
    divida("962", 96202);
    divida("962", 96203);
    divida("963", 96301);
    divida("964", 96401);
    divida("965", 96501);
    struct Caso {
        const char* codigo;
        int linhas;
        const char* rodape;
    } casos[] = {{"961", 5, "500,00"}, {"964", 1, "100,00"}, {"965", 1, "100,00"}};
    // The row of 965 also shows that a null document does not pull in other partners: one debt,
    // 100,00.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Pesquisa(c.codigo);
        Pagina(tela->pg_Dividas);
        ASSERT_TRUE(dm.qr_Divida.Active());
        EXPECT_EQ(dm.qr_Divida.RecordCount(), c.linhas);
        EXPECT_EQ(tela->gd_Dividas->ColumnFooter("VLRDIV"), c.rodape);
        tela->close();
    }
    // the CNPJ's root lists both establishments, never the other company
    Pesquisa("962");
    Pagina(tela->pg_Dividas);
    QStringList documentos = Coluna(dm.qr_Divida, "NUMDOC");
    // The five rows repeat each document, two and three times; removing repeats and sorting makes
    // the check independent of the query's order.
    documentos.removeDuplicates();
    documentos.sort();
    EXPECT_EQ(documentos, (QStringList{"12345678000190", "12345678000270"}));
}

// March must show 100 + 50 = 150 of sales and 70 of purchases. The sales of 999 and 888 and the
// purchase of 500 are large enough to change a bar visibly if one slipped in. April has no
// movement and May no purchase, so neither may produce a bar.
TEST_F(HistoricoFinanceiro, ChartHasOneBarPerMonthAndKindLeavingCancelledUnpostedAndReturnedOut) {
    NV_REQUIRE_DB();
    Parceiro950("971", "");
    Venda("971", 97101, "2026-03-05 10:00:00", 100);
    Venda("971", 97102, "2026-03-20 10:00:00", 50);
    Venda("971", 97103, "2026-03-21 10:00:00", 999, "C");
    Venda("971", 97104, "2026-03-22 10:00:00", 888, "A", "F");
    // State Q counts as a purchase here and D, below, does not. No payables are given, so the bar
    // must come from the purchase itself.
    Compra("971", 97101, "2026-03-10 09:00:00", 70, "Q");
    Compra("971", 97102, "2026-03-11 09:00:00", 500, "D");
    Venda("971", 97105, "2026-05-02 10:00:00", 20);
    Pesquisa("971");
    Pagina(tela->tsGrafico);
    QChart* grafico = tela->DBChartBar->chart();
    // Checked before taking the first series, which would be invalid on an empty list.
    ASSERT_EQ(grafico->series().size(), 1);
    auto* serie = qobject_cast<QStackedBarSeries*>(grafico->series().first());
    ASSERT_TRUE(serie);
    QStringList barras;
    for (QBarSet* b : serie->barSets())
        barras << b->label();
    // Each bar is a set of its own whose label carries the amount; months come in order, with
    // sales before purchases. The axis categories checked below are the same names without the
    // amount.
    EXPECT_EQ(barras, (QStringList{"03/2026V: 150,00", "03/2026C: 70,00", "05/2026V: 20,00"}));
    auto* eixo = qobject_cast<QBarCategoryAxis*>(grafico->axes(Qt::Horizontal).first());
    ASSERT_TRUE(eixo);
    EXPECT_EQ(eixo->categories(), (QStringList{"03/2026V", "03/2026C", "05/2026V"}));
    // the value axis as drawn: amounts with a decimal comma
    tela->resize(1366, 768);
    // Lets the pending resize and layout events run, so the scene holds the labels of the chart at
    // its new size.
    QCoreApplication::processEvents();
    QStringList valores;
    for (QGraphicsItem* item : tela->DBChartBar->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible()) {
            // Keeps any visible text starting with a digit, which may include month names such as
            // 03/2026V. They do no harm, as neither check below matches them.
            const QString t = texto->toPlainText();
            if (!t.isEmpty() && t.front().isDigit()) valores << t;
        }
    EXPECT_TRUE(valores.contains("0,00")) << valores.join(" | ").toStdString();
    // Looks for a dot followed by exactly two final digits, as in 50.00; a thousands dot as in
    // 1.000,00 does not match. Requiring "0,00" first keeps this from passing on an empty list.
    EXPECT_FALSE(valores.filter(QRegularExpression("\\.\\d\\d$")).size())
        << valores.join(" | ").toStdString();
}

} // namespace
