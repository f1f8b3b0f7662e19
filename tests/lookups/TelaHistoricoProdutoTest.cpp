// The product history screen offscreen, over the demo's year of the cement (CIMENTO-50): the
// search and its second run on the loaded reference, the refusals, the stock tab and its
// columns per warehouse, the average-cost recalculation once per search (counted on the
// server) and its failure, the chart series of each display, the help notice, the print and
// its copies, and the window state kept in the per-user ini file.

#include "support/GuiApp.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVFHIPRO.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVFORIRE.h"
#include "lookups/NVFSALNA.h"
#include "lookups/NVIHIPRB.h"
#include "lookups/NVIHIPRL.h"
#include "lookups/NVUFrmMsg.h"
#include "lookups/NVURegistroLookups.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <gtest/gtest.h>

namespace {

// The text of a PDF as pdftotext reads it; empty when the tool is missing.
QString TextoPdf(const QString& arquivo) {
    // The dash makes pdftotext write to standard output, which is read back here. A tool that
    // cannot start, or that runs past Qt's default wait, also gives an empty string, and the print
    // test takes an empty text as its cue to skip.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    if (!p.waitForStarted() || !p.waitForFinished()) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The series of a chart: bar sets and lines, by title.
struct TSeriesVistas {
    // Titles keep the order in which the chart holds its series. Visiveis mixes bars and lines,
    // and Valores is keyed by title with one number per point, so a whole vector can be compared
    // with a dataset column.
    QStringList Barras, Linhas, Visiveis;
    std::map<QString, std::vector<double>> Valores;
};
// The result is a snapshot: after a click that changes the display, the tests call this again
// before they look at titles, visibility or values.
TSeriesVistas Series(QChartView* v) {
    TSeriesVistas r;
    for (QAbstractSeries* s : v->chart()->series()) {
        if (auto* b = qobject_cast<QBarSeries*>(s)) {
            for (QBarSet* c : b->barSets()) {
                r.Barras << c->label();
                // Visibility belongs to the bar series as a whole, so the sets of one series are
                // listed as visible together or not at all.
                if (b->isVisible()) r.Visiveis << c->label();
                for (int i = 0; i < c->count(); ++i)
                    r.Valores[c->label()].push_back(c->at(i));
            }
        } else if (auto* l = qobject_cast<QLineSeries*>(s)) {
            r.Linhas << l->name();
            if (l->isVisible()) r.Visiveis << l->name();
            // Only y is kept. The x positions are dropped because the comparison is row by row, in
            // the order of the dataset.
            for (const QPointF& p : l->points())
                r.Valores[l->name()].push_back(p.y());
        }
    }
    return r;
}

// Fixture that opens the screen against the test database with its own session and domain module.
// The program reaches both through global pointers, so SetUp swaps them and TearDown restores
// them. Tests call Abre first, then Pesquisa, and read the outcome from the screen, from dm and
// from the scripted messages.
class TelaHistorico : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        // A skip raised inside DbTest::SetUp leaves only that function, so the flag is checked
        // here. Without this return the lines below would try to connect with no database to use.
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(geral);
        geral.Connect();
        database_->Configure(uni);
        uni.Connect();
        // The old pointer is kept before it is replaced, as is the session's below. The new ones
        // point into this fixture, so they must not stay in the globals once the fixture is
        // destroyed.
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "VENDEDOR";
        sessao.FilialAtual = "001";
        sessao.LojaInstalacao = "001";
        sessao.SenhaOperacao = "0";
        sessao.Permissoes[2] = true; // permission 3: the product data
        Sessao = &sessao;
        Db.Connect();
        impressora = qgetenv("PRINTER");
    }
    void TearDown() override {
        // The screen goes first, while the session and domain module it was opened with are still
        // the current ones.
        tela.reset();
        // An empty registration takes out the balance frames that the stock sub-tab test puts in,
        // so they do not carry over to the next test.
        RegistraQuadrosSaldo({});
        qputenv("PRINTER", impressora);
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        DefineParametroTela(QString());
        DefinePastaTemporaria(QString());
    }
    // The period is set after the screen is shown and its events have run, so a search started by
    // a handed reference still uses the screen's own initial dates. A second call builds a new
    // screen and destroys the previous one, which ends the life of any reference returned before.
    TFrmhispro& Abre() {
        tela = std::make_unique<TFrmhispro>(&dm);
        tela->show();
        QCoreApplication::processEvents();
        tela->DtInicial->DefineData(QDate(2026, 1, 1));
        tela->DtFinal->DefineData(QDate::currentDate());
        return *tela;
    }
    // The handler is called directly instead of clicking the button, so a search also runs when
    // btPesquisar is disabled, as it is after a successful search.
    void Pesquisa(const QString& referencia = "CIMENTO-50") {
        tela->ComboCodRef->setText(referencia);
        tela->btPesquisarClick();
    }
    // Messages pile up over the whole test, so a test that has already provoked one clears the
    // script before it checks for silence or for an exact list.
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : dialogos.script.Messages)
            r << m.text;
        return r;
    }
    double Valor(const QString& sql) { return Db.SelectValue(sql).toDouble(); }
    // The average-cost recalculations of the cement so far, as the server counts them.
    double Calculos() { return Valor("SELECT COALESCE(SUM(QTDCAL),0) FROM TT_CMC WHERE CODMAT = '  501'"); }

    QTemporaryDir pasta;
    // Order matters from here down: dominio takes the address of uni, dm that of geral, and the
    // screen that of dm. Members are destroyed in reverse, so each object goes before the one it
    // points to.
    TDatabase geral{"DBGeral"};
    TUniConnection uni{"Db"};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs dialogos;
    QByteArray impressora;
    TDmhispro dm{&geral};
    std::unique_ptr<TFrmhispro> tela;
};

TEST_F(TelaHistorico, SearchAndSearchingTheLoadedReferenceAgain) {
    NV_REQUIRE_DB();
    DefineParametroTela("CIMENTO-50");
    TFrmhispro& t = Abre();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(LeParametroTela().isEmpty()) << "a handed reference is searched once";
    ASSERT_TRUE(t.PageControl1->isEnabled());
    EXPECT_TRUE(t.btDesfaz->isEnabled());
    EXPECT_FALSE(t.btPesquisar->isEnabled());
    EXPECT_FALSE(t.gbPeriodo->isEnabled());
    EXPECT_TRUE(t.gbPedidoDeCompra->isEnabled());
    EXPECT_EQ(t.edDESMAT->text(), dm.Produto.FieldByName("DESMAT")->AsString());
    EXPECT_TRUE(t.lbDivisao->text().endsWith(':'));
    // the first tab is the chart: the registration log and the charts are loaded
    EXPECT_TRUE(t.Regras().AbaCarregada(taLogCadastro));
    EXPECT_FALSE(t.Regras().AbaCarregada(taPrecos));
    ASSERT_TRUE(dm.qrDin_Grafico.Active());
    const int hoje = dm.qrDin_Grafico.RecordCount(); // the period starts as today alone

    // the loaded reference again reloads the tab, over the period now given, without asking
    // for the permission again
    sessao.Permissoes[2] = false;
    t.DtInicial->DefineData(QDate(2026, 1, 1));
    // The button is disabled while a reference is loaded, so the second search goes straight to
    // the handler. ComboCodRef is left untouched, which is what makes this the same reference.
    t.btPesquisarClick();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    // Today alone yields fewer rows than a period from 1 January, so a larger count shows that the
    // query ran again with the new dates.
    EXPECT_GT(dm.qrDin_Grafico.RecordCount(), hoje) << "the chart is loaded again";
    EXPECT_TRUE(t.isVisible());

    // Desfaz closes everything; another reference without the permission closes the screen
    t.btDesfaz->click();
    EXPECT_FALSE(dm.Produto.Active());
    EXPECT_TRUE(t.btPesquisar->isEnabled());
    EXPECT_FALSE(t.PageControl1->isEnabled());
    Pesquisa("TINTA-ACR-18");
    EXPECT_EQ(Textos(), QStringList{"Usuário não tem permissão para acessar as informações dos produtos!"});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
    EXPECT_FALSE(t.isVisible());

    // a reference that does not exist
    dialogos.script.Messages.clear();
    // The permission is given back so that the refusal below can come only from the unknown
    // reference. The screen closed above is replaced by a new one.
    sessao.Permissoes[2] = true;
    TFrmhispro& u = Abre();
    Pesquisa("NAO-EXISTE");
    EXPECT_EQ(Textos(), (QStringList{"Produto não existe!", "Selecione o Produto!"}));
    EXPECT_FALSE(u.PageControl1->isEnabled());
    EXPECT_TRUE(u.lbDivisao->text().isEmpty());

    // Esc closes the screen
    QTest::keyClick(u.ComboCodRef, Qt::Key_Escape);
    EXPECT_FALSE(u.isVisible());
}

TEST_F(TelaHistorico, StockThenCostRecalculatesOnceAndWarehousesMakeColumns) {
    NV_REQUIRE_DB();
    // Branches and warehouses are counted in the database, not written as constants, so the
    // expectations follow the demo data.
    const double filiais = Valor("SELECT COUNT(*) FROM TD_FIL");
    const int k = int(Valor("SELECT COUNT(*) FROM TD_MUL"));
    TFrmhispro& t = Abre();
    t.FFilialSaldo = "002";
    Pesquisa();
    // Taken after the search and before the stock tab is shown, so the difference measured below
    // belongs to the tabs alone.
    const double antes = Calculos();

    t.PageControl1->setCurrentIndex(2); // "Saldo de Estoque", "Por Filial"
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Calculos(), antes + filiais) << "one recalculation per branch";
    ASSERT_TRUE(dm.qrDin_Saldo.Active());
    // Three columns per warehouse plus fifteen fixed ones: with 4 warehouses, 3 * 4 + 15 = 27.
    EXPECT_EQ(t.grdSaldo->ColumnCount(), 3 * k + 15);
    EXPECT_EQ(dm.qrDin_Saldo.FieldByName("CODFIL")->AsString(), "002") << "the remembered branch";
    EXPECT_EQ(t.lbSaldosDoDia->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // The loop leaves the cursor at the end of the dataset, so the check of the remembered branch
    // has to come before it. The total is formatted like the footer, since the footer is text.
    double soma = 0;
    for (dm.qrDin_Saldo.First(); !dm.qrDin_Saldo.Eof(); dm.qrDin_Saldo.Next())
        soma += dm.qrDin_Saldo.FieldByName("QTD1")->AsFloat();
    EXPECT_EQ(t.grdSaldo->ColumnFooter("QTD1"), FormatFloat("#,##0.0000", soma));

    t.PageControl1->setCurrentIndex(6); // "Custo Médio"
    EXPECT_EQ(Calculos(), antes + filiais) << "the cost tab does not recalculate again";
    EXPECT_TRUE(dm.qrDin_CusMed.Active());
    EXPECT_GT(dm.qrDin_CusMed.RecordCount(), 0);

    // a new search recalculates once more, at the first of the two tabs; one more warehouse
    // gives three more columns; a remembered branch without stock leaves the first row
    Db.ExecSQL("INSERT INTO TD_MUL (CODTAB, DESMUL, MULATI) VALUES (77, 'VITRINE', 'T')");
    // The warehouses are read again after the insert, before the search that is expected to show
    // the new one.
    dm.AbreEstoques();
    t.FFilialSaldo = "999";
    // The cost tab is the one on display, so this search recalculates at once. With 3 branches the
    // counter goes from antes + 3 to antes + 6, and the stock tab opened next adds nothing.
    t.btPesquisarClick();
    EXPECT_EQ(Calculos(), antes + 2 * filiais);
    t.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(Calculos(), antes + 2 * filiais);
    EXPECT_EQ(t.grdSaldo->ColumnCount(), 3 * (k + 1) + 15);
    EXPECT_EQ(t.grdSaldo->ColumnGroup("QTD" + QString::number(k + 1)), "VITRINE");
    EXPECT_EQ(dm.qrDin_Saldo.FieldByName("CODFIL")->AsString(),
              dm.qrDin_Saldo.ValueAt(0, dm.qrDin_Saldo.FieldByName("CODFIL")).toString())
        << "a remembered branch without stock leaves the first row";
    // Only EXPECT checks follow the insert, so a failed one still reaches this line and the extra
    // warehouse is removed.
    Db.ExecSQL("DELETE FROM TD_MUL WHERE CODTAB = 77");
}

TEST_F(TelaHistorico, AFailedRecalculationRollsBackAndLeavesTheTabUnloaded) {
    NV_REQUIRE_DB();
    TFrmhispro& t = Abre();
    Pesquisa();
    const double antes = Calculos();
    // The trigger fails for branch 003 alone, so branches handled before it have already been
    // written when the error comes. That gives the rollback something to undo.
    Db.ExecSQL(
        "CREATE FUNCTION falha_tela() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.CODFIL = '003' THEN RAISE EXCEPTION 'falha no custo médio'; END IF; RETURN NEW; END $$");
    Db.ExecSQL("CREATE TRIGGER tg_falha_tela BEFORE INSERT OR UPDATE ON TT_CMC FOR EACH ROW EXECUTE FUNCTION "
               "falha_tela()");
    t.PageControl1->setCurrentIndex(6);
    // A fatal check, because the next line indexes the first message.
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(Textos()[0].contains("falha no custo médio")) << Textos()[0].toStdString();
    EXPECT_FALSE(t.Regras().AbaCarregada(taCustoMedio));
    EXPECT_FALSE(dm.qrDin_CusMed.Active());
    EXPECT_FALSE(geral.InTransaction());
    EXPECT_EQ(Calculos(), antes) << "the branches before the failure are undone";

    Db.ExecSQL("DROP TRIGGER tg_falha_tela ON TT_CMC");
    dialogos.script.Messages.clear();
    // Choosing the tab that is already current raises no change signal, so the test leaves tab 6
    // and returns to it to have the load tried again.
    t.PageControl1->setCurrentIndex(0);
    t.PageControl1->setCurrentIndex(6);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(t.Regras().AbaCarregada(taCustoMedio));
    EXPECT_GT(Calculos(), antes);
}

TEST_F(TelaHistorico, StockSubTabsShowTheBalanceScreensFrames) {
    NV_REQUIRE_DB();
    // the demo sandpaper: 36 sheets sold for a future delivery, 24 reserved by another sale
    RegistraQuadrosSaldoEstoque();
    TFrmhispro& t = Abre();
    auto* natureza = qobject_cast<TfreSaldoNatureza*>(t.freSaldoNatureza);
    auto* reservas = qobject_cast<TfreOrigemReservas*>(t.freOrigemReservas);
    // The casts give null when the screen holds no frame or one of another type. The checks are
    // fatal because both pointers are used from here on.
    ASSERT_NE(natureza, nullptr);
    ASSERT_NE(reservas, nullptr);
    Pesquisa("LIXA-180");
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();

    t.pc_SalEst->setCurrentIndex(1); // "Por Natureza", loaded when the stock tab is shown
    EXPECT_FALSE(natureza->Dados().qr_ConsultaFinal.Active());
    t.PageControl1->setCurrentIndex(2);
    // This refers to the frame's own dataset, not to a copy, so the same name shows it closed
    // after Desfaz and open again after the next reference.
    TDataSet& n = natureza->Dados().qr_ConsultaFinal;
    ASSERT_EQ(n.RecordCount(), 1);
    EXPECT_EQ(n.FieldByName("NATUREZA")->AsString(), "VENDA PARA ENTREGA FUTURA");
    EXPECT_DOUBLE_EQ(n.FieldByName("T_0")->AsFloat(), 36);
    EXPECT_EQ(natureza->gd_Saldos->ColumnTitle("T_0"), "LOJA");
    EXPECT_EQ(natureza->gd_Saldos->ColumnTitle("T__1"), "CONSERTO");

    // The stock tab is now on display, so changing the sub-tab loads the frame at once, unlike the
    // change made before the tab was shown.
    t.pc_SalEst->setCurrentIndex(2); // "Origem das Reservas"
    TDataSet& r = reservas->Dados().qr_Consulta;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("DOCUMENTO")->AsString(), "001/1-000-0000000660");
    EXPECT_DOUBLE_EQ(r.FieldByName("QUANTIDADE")->AsFloat(), 24);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();

    // Desfaz closes the nature frame; the next reference fills it again
    t.pc_SalEst->setCurrentIndex(1);
    t.btDesfaz->click();
    EXPECT_FALSE(n.Active());
    Pesquisa("ACR-BR-18");
    // Going through tab 0 guarantees a real tab change, whichever tab is current after the search,
    // and so a load of the stock tab.
    t.PageControl1->setCurrentIndex(0);
    t.PageControl1->setCurrentIndex(2);
    ASSERT_TRUE(n.Active());
    EXPECT_EQ(natureza->Dados().qr_Item.FieldByName("REFPRO")->AsString().trimmed(), "ACR-BR-18");
}

TEST_F(TelaHistorico, ChartSeriesOfEachDisplayAndTheHelpNotice) {
    NV_REQUIRE_DB();
    TFrmhispro& t = Abre();
    Pesquisa();
    TDataSet& g = dm.qrDin_Grafico;
    // With no rows, the comparisons below would match two empty vectors and prove nothing.
    ASSERT_GT(g.RecordCount(), 0);
    // Reads a field row by row through ValueAt, without First or Next, and reads the dataset at
    // the moment of the call.
    auto coluna = [&g](const char* campo) {
        std::vector<double> r;
        for (int i = 0; i < g.RecordCount(); ++i)
            r.push_back(g.ValueAt(i, g.FieldByName(campo)).toDouble());
        return r;
    };

    EXPECT_EQ(t.NotebookGra->currentWidget(), t.DBChartBar);
    TSeriesVistas s = Series(t.DBChartBar);
    EXPECT_EQ(t.DBChartBar->chart()->title(), "Valores");
    EXPECT_EQ(s.Barras, (QStringList{"Compras", "Vendas", "Tot. Outros Lançtos se positivos",
                                     "Tot. Outros Lançtos se negativos"}));
    EXPECT_EQ(s.Linhas, QStringList{"Saldo"});
    // The balance line exists in the values display but is hidden; the quantities display below
    // shows it.
    EXPECT_FALSE(s.Visiveis.contains("Saldo"));
    EXPECT_EQ(s.Valores["Vendas"], coluna("VLRVEN"));
    EXPECT_EQ(s.Valores["Tot. Outros Lançtos se negativos"], coluna("VLROUT_NEG"));

    t.rbQuantidades->click();
    s = Series(t.DBChartBar);
    EXPECT_EQ(t.DBChartBar->chart()->title(), "Quantidades");
    EXPECT_TRUE(s.Visiveis.contains("Saldo"));
    EXPECT_EQ(s.Valores["Vendas"], coluna("QTDVEN"));
    EXPECT_EQ(s.Valores["Saldo"], coluna("SALDO"));

    t.rbGiros->click();
    EXPECT_EQ(t.NotebookGra->currentWidget(), t.GiroBar);
    s = Series(t.GiroBar);
    EXPECT_EQ(s.Barras, QStringList{"Giro de Estoque"});
    EXPECT_EQ(s.Valores["Giro de Estoque"].size(), size_t(dm.qrDin_Giro.RecordCount()));
    // The kind of chart and the quantity shown are independent choices: turnover stays selected
    // when the kind changes to lines, and the lines stay when values are chosen next.
    t.TipoGrafico->setCurrentIndex(1); // "Linhas"
    EXPECT_EQ(t.NotebookGra->currentWidget(), t.GiroLin);
    EXPECT_EQ(Series(t.GiroLin).Linhas, QStringList{"Giro de Estoque"});
    t.rbValores->click();
    EXPECT_EQ(t.NotebookGra->currentWidget(), t.DBChartLin);
    s = Series(t.DBChartLin);
    // The line chart has its own order and spelling: sales come first, and "Positivos" and
    // "Negativos" take a capital that the bar titles lack.
    EXPECT_EQ(s.Linhas, (QStringList{"Vendas", "Compras", "Tot. Outros Lançtos se Positivos",
                                     "Tot. Outros Lançtos se Negativos", "Saldo"}));
    EXPECT_EQ(s.Valores["Compras"], coluna("VLRCOM"));

    // a picture of the chart tab for the user guide (NV_DOCS_DIR: where to save it)
    t.rbQuantidades->click();
    t.TipoGrafico->setCurrentIndex(0);
    if (const QString d = qEnvironmentVariable("NV_DOCS_DIR"); !d.isEmpty()) {
        t.resize(1100, 640);
        t.grab().save(d + "/product-history.png");
    }

    // the average-cost notice ends with the help page's address, a setting
    TIniFile(ArquivoIni()).WriteString("GERAL", "EnderecoAjudaCustoMedio", "https://ajuda.exemplo/custo");
    QString titulo, texto;
    // Starts as true so that the check below passes only if the notice really appeared and its
    // Cancel button was hidden.
    bool cancelar = true;
    // The texts are copied while the dialog is alive, because it may be gone when click returns.
    // mrOk is the answer given to the notice.
    dialogos.script.OnModal = [&](QDialog* d) {
        if (auto* m = dynamic_cast<TFrmMensagem*>(d)) {
            titulo = m->windowTitle();
            texto = m->re_Mensagem->toPlainText();
            cancelar = m->bt_Cancelar->isVisibleTo(m);
        }
        return int(mrOk);
    };
    t.PageControl1->setCurrentIndex(6);
    t.btHelp->click();
    EXPECT_EQ(titulo, "Informações");
    EXPECT_FALSE(cancelar);
    const QStringList linhas = texto.split('\n');
    // Fatal, because lines up to index 12 are read below; the address is the last of the 13.
    ASSERT_EQ(linhas.size(), 13);
    EXPECT_EQ(linhas[0], "Observação:");
    EXPECT_EQ(linhas[8], "I = [ (D + G da linha anterior) / B]");
    EXPECT_EQ(linhas[12], "https://ajuda.exemplo/custo");
}

TEST_F(TelaHistorico, PrintCopiesAndItsText) {
    NV_REQUIRE_DB();
    TFrmhispro& t = Abre();
    Pesquisa();

    // Names a printer that is not installed, so F8 must end in the message instead of the setup
    // dialog.
    qputenv("PRINTER", "NVORDER_NENHUMA_IMPRESSORA");
    QTest::keyClick(t.PageControl1, Qt::Key_F8);
    EXPECT_EQ(Textos(),
              QStringList{"Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                          "configurada no Windows."});

    // the print itself, written to PDF by the report engine, in both forms
    for (bool linhas : {false, true}) {
        std::unique_ptr<TFrmimpGraficos> f;
        if (linhas)
            f = std::make_unique<TFrmimpLin>(dm, "CIMENTO-50");
        else
            f = std::make_unique<TFrmimpBar>(dm, "CIMENTO-50");
        EXPECT_EQ(f->Caption, linhas ? "Imprime Gráficos de Linhas" : "Imprime Gráficos de Barras");
        const QString arquivo = pasta.filePath(linhas ? "linhas.pdf" : "barras.pdf");
        // Device and file name are set before Print, which then writes the file that TextoPdf
        // reads.
        f->Relatorio->DeviceType = "PDFFile";
        f->Relatorio->TextFileName = arquivo;
        f->Relatorio->Print();
        const QString texto = TextoPdf(arquivo);
        // This skip ends the whole test, so the preview checks further down do not run either.
        if (texto.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        EXPECT_TRUE(texto.contains("CIMENTO-50")) << texto.toStdString();
        for (const char* rotulo : {"Referência:", "Valores:", "Quantidades:", "Giro:", "Descrição:"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;
        EXPECT_TRUE(texto.contains(dm.Produto.FieldByName("DESMAT")->AsString().trimmed()));
    }

    // with a default printer: the setup dialog, then one preview per copy; cancelled, none
    const QString pdf = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    if (pdf.isEmpty()) GTEST_SKIP() << "no printer set up for the tests";
    qputenv("PRINTER", pdf.toUtf8());
    // Both are captured by reference: the callback counts the previews and reads the number of
    // copies at each call, so setting copias to 0 later turns the setup dialog's answer into a
    // cancel.
    int previas = 0, copias = 3;
    dialogos.script.OnModal = [&](QDialog* d) {
        if (auto* janela = dynamic_cast<TFRMRELATORIOS*>(d)) {
            ++previas;
            // Three copies are expected as three previews of one copy each, not as one preview
            // with a copy count of 3.
            EXPECT_EQ(janela->Report()->Copies, 1);
            EXPECT_GT(janela->Report()->Document()->PageCount(), 0);
            return int(mrCancel);
        }
        if (auto* p = dynamic_cast<QPrintDialog*>(d)) {
            if (copias == 0) return int(mrCancel);
            p->printer()->setCopyCount(copias);
            return int(mrOk);
        }
        return int(mrCancel);
    };
    // The refusal from the F8 attempt is still in the list and would fail the check for silence.
    dialogos.script.Messages.clear();
    t.btimprime->click();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(previas, 3);
    previas = 0;
    copias = 0;
    t.btimprime->click();
    EXPECT_EQ(previas, 0);
}

TEST_F(TelaHistorico, WindowStateKeptPerUser) {
    NV_REQUIRE_DB();
    const QString secao = "_frmHisProVENDEDOR";
    // pagina is the tab expected on opening, not always the one saved. "0" stands for a maximized
    // window and "1" for a normal one. An empty state expects the first tab and 1200 by 640,
    // although the file holds 700 by 520.
    struct Caso {
        const char* wstate;
        bool maximizada;
        int pagina;
        QSize tamanho; // normal windows
    } casos[] = {{"0", true, 4, {}}, {"1", false, 5, {700, 520}}, {"", false, 0, {1200, 640}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.wstate);
        {
            TIniFile ini(ArquivoIni());
            // Each case starts from an empty section, since closing the screen in the previous
            // case wrote its own values there.
            ini.EraseSection(secao);
            ini.WriteString(secao, "WState", c.wstate);
            ini.WriteString(secao, "Largura", "700");
            ini.WriteString(secao, "Altura", "520");
            // In the last case pagina is 0 but "3" is written, so opening on tab 0 shows that the
            // saved page is passed over when the window state is empty.
            ini.WriteString(secao, "Pagina", QString::number(c.pagina == 0 ? 3 : c.pagina));
            ini.WriteString(secao, "Filial", "002");
            ini.WriteBool(secao, "ckSituacaoPedidoDeCompra", true);
        }
        TFrmhispro& t = Abre();
        EXPECT_EQ(t.isMaximized(), c.maximizada);
        EXPECT_EQ(t.PageControl1->currentIndex(), c.pagina);
        if (!c.maximizada) {
            EXPECT_EQ(t.size(), c.tamanho);
        }
        EXPECT_EQ(t.FFilialSaldo, "002");
        // This tests the first character of the text, not a number: "0" begins with the character
        // '0', which is not zero, so it counts as true, and only the empty text gives false. The
        // check box is therefore expected back in the first two cases.
        EXPECT_EQ(t.ckSituacaoPedidoDeCompra->isChecked(), *c.wstate != 0);
        EXPECT_EQ(t.EDSituacaoPedidoDeCompra->isEnabled(), *c.wstate != 0);
        // Closing is what saves the state, so the file is opened for reading only afterwards. In
        // the last case the empty state has become "1" and the page "0", while the branch is "002"
        // in all three.
        t.close();
        TIniFile ini(ArquivoIni());
        EXPECT_EQ(ini.ReadString(secao, "WState", "?"), c.maximizada ? "0" : "1");
        EXPECT_EQ(ini.ReadString(secao, "Pagina", "?"), QString::number(c.pagina));
        EXPECT_EQ(ini.ReadString(secao, "Filial", "?"), "002");
    }
}

} // namespace
