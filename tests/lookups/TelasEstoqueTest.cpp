// The stock inquiry screens offscreen: the balance screen opened with a handed reference (the
// remembered branch, footers equal to the column sums, the recalculation refused without its
// permission, the keys), the stock by grade (balance sizes as columns, a price table of another
// branch, the display kinds, a kit's real balance, a grade without balance size) and the
// movement inquiry (an empty period, cancelled movements, balances in date order whatever the
// order shown, the long-period question, the print and its heading).

#include "support/GuiApp.h"
#include "support/ImpressoraPdf.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVFHIPRO.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVFSALNA.h"
#include "lookups/NVFSLEST.h"
#include "lookups/NVFSLGRA.h"
#include "lookups/NVUBuscasEstoque.h"
#include "lookups/NVURegistroLookups.h"
#include "lookups/NvFhimov.h"
#include "lookups/Nvihimov.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The scripted modal handlers return what this gives. Everything but Accepted counts as mrCancel,
// so a dialog whose button refused to close it reads as cancelled.
int resultado(const QDialog* d) {
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
}

// The text of a PDF as pdftotext reads it; empty when the tool is missing.
QString TextoPdf(const QString& arquivo) {
    // The argument "-" sends the text to standard output, which is read after the process ends. A
    // failed start or a timeout gives an empty text, and the print test takes that as its sign to
    // skip.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    if (!p.waitForStarted() || !p.waitForFinished()) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Shared ground of the stock tests. SetUp points the program's globals (Sessao, dmDominio, the
// temporary folder) at members of the fixture, so the screens run as VENDEDOR at branch 001, and
// TearDown puts the earlier ones back. The screens get geral and uni, while the tests check and
// prepare data through Db. What the screens say or ask goes through dialogos, whose message list
// grows until a test clears it.
class TelasEstoque : public DbTest {
  protected:
    // The application must exist before the first widget. After a skip in the base nothing below
    // runs, so no connection is tried without a database.
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        SemBuscasRegistradas(); // a test of the main menu may have left the program's ones
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        // The per-user ini file lives in this folder, so each test starts without remembered
        // choices unless it writes them itself.
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(geral);
        geral.Connect();
        database_->Configure(uni);
        uni.Connect();
        // The earlier pointers are kept because the globals must not point into this fixture after
        // the test, when its members are gone.
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "VENDEDOR";
        sessao.FilialAtual = "001";
        Sessao = &sessao;
        Db.Connect();
        // The day comes from the database and not from the machine, so the periods counted back
        // from it agree with the dates that the queries see.
        hoje = Db.SelectValue("SELECT TRUNC(AGORA()) FROM DUAL").toDateTime().date();
        // The default period runs from the first of the month to today. The screens start with it,
        // as the tests of edFinal and Edperiodo1 check.
        sessao.DataInicialPadrao = QDate(hoje.year(), hoje.month(), 1);
        sessao.DataFinalPadrao = hoje;
        // The print test replaces PRINTER, so its value is kept here and written back in TearDown.
        impressora = qgetenv("PRINTER");
    }
    void TearDown() override {
        // ScreensOpenByName installs the real searches, so they are removed again for the tests
        // that follow.
        SemBuscasRegistradas();
        qputenv("PRINTER", impressora);
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        // Drops a handed reference that no screen took, which would otherwise start a search in
        // the next screen opened.
        DefineParametroTela(QString());
        DefinePastaTemporaria(QString());
    }
    // RegistraLookups installs the real searches and frames; these tests take typed codes
    static void SemBuscasRegistradas() {
        RegistraLocalizaGradeEstoque(nullptr);
        RegistraLocalizaProdutoEstoque(nullptr);
        RegistraQuadrosSaldo({});
    }
    // The texts in the order shown, since the start or since the last clear of Messages. Tests
    // compare the whole list, so one unexpected message is enough to fail them.
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : dialogos.script.Messages)
            r << m.text;
        return r;
    }
    // The expected balance at the end of the day "ate" for the product that the tests know as
    // LIXA-180, in the stock "local" of branch 001. It takes the newest movement row before
    // midnight of the next day and works out its closing from the opening, less QTDVEN and VENFIS,
    // plus QTDCOM and QTDOUT. The balance comes straight from TR_MOV, so it does not depend on the
    // code under test.
    double Fechamento(int local, const QDate& ate) {
        return Db
            .SelectValue(
                "SELECT SALANT - QTDVEN + QTDCOM + QTDOUT - VENFIS FROM TR_MOV WHERE CODFIL = '001' "
                "AND FILMAT = '001' AND CODMAT = '  751' AND CODCOR = 180 AND CODTAM = 11 AND CODMUL = :M "
                "AND DATMOV < :D ORDER BY DATMOV DESC LIMIT 1",
                {{"M", local}, {"D", QDateTime(ate.addDays(1), QTime(0, 0))}})
            .toDouble();
    }

    QTemporaryDir pasta;
    TDatabase geral{"DBGeral"};
    TUniConnection uni{"Db"};
    // Works on uni, so it must stay declared after it: members are built in this order and
    // destroyed in the reverse one.
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs dialogos;
    // Today by the database's clock, set in SetUp once Db is connected.
    QDate hoje;
    QByteArray impressora;
};

// ---- the stock balance screen ----

TEST_F(TelasEstoque, BalanceScreenWithAHandedReference) {
    NV_REQUIRE_DB();
    // The section name ends with the user's name, so the remembered branch belongs to VENDEDOR
    // alone. It is written before the screen exists because the screen reads it while opening.
    TIniFile(ArquivoIni()).WriteString("_frmSalEstVENDEDOR", "Filial", "002");
    // The reference is handed over through a global, so it must be set before the screen is shown.
    DefineParametroTela("LIXA-180");
    auto tela = std::make_unique<TfrmSalEst>(&geral, &uni);
    tela->show();
    QCoreApplication::processEvents();
    // A reference that was not found would leave a message here, so the list is checked before the
    // data and its texts go into the failure output.
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(LeParametroTela().isEmpty()) << "a handed reference is searched once";

    TDataSet& r = tela->dm().qrDin_Saldo;
    ASSERT_TRUE(r.Active());
    ASSERT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.FieldByName("CODFIL")->AsString(), "002") << "the remembered branch is the current row";
    // With a result on show the search and the product field are closed and the recalculation is
    // open. Esc turns this round, as the next test checks.
    EXPECT_FALSE(tela->btPesquisar->isEnabled());
    EXPECT_FALSE(tela->ComboDlgProduto->isEnabled());
    EXPECT_TRUE(tela->RecalculaSaldo->isEnabled());
    EXPECT_EQ(tela->DBDESMAT->text(), "LIXA D'ÁGUA");
    EXPECT_EQ(tela->DBNOMDIV->text(), "GRÃO 180:");
    EXPECT_EQ(tela->lb_class1->text(), "Grupo") << "the captions come before the handed search";
    EXPECT_EQ(tela->lb_PrecoVarejo->text(), "2,90");
    EXPECT_FALSE(tela->gb_Promocoes->isVisibleTo(tela.get()));

    // every footer is the sum of its column
    TwwDBGrid* g = tela->griditens;
    EXPECT_EQ(g->ColumnTitle("RES1"), "( - ) Reserva~Atual");
    EXPECT_EQ(g->ColumnGroup("QTD2"), "CONSERTO");
    // Counts the footers compared, because the loop passes over columns without one and would also
    // succeed if no footer were filled.
    int somadas = 0;
    for (int i = 0; i < g->ColumnCount(); ++i) {
        const QString campo = g->Column(i).FieldName;
        const QString rodape = g->ColumnFooter(campo);
        if (rodape.isEmpty()) continue;
        TField* f = r.FieldByName(campo);
        double soma = 0;
        // Rows are read by number, from 0, and not by moving the cursor, which must stay on the
        // remembered branch.
        for (int linha = 0; linha < r.RecordCount(); ++linha)
            soma += r.ValueAt(linha, f).toDouble();
        EXPECT_EQ(rodape, FormatFloat("#,##0.0000", soma)) << campo.toStdString();
        ++somadas;
    }
    // Four groups of six columns and one more: 25 footers in all.
    EXPECT_EQ(somadas, 4 * 6 + 1);

    // the picture of the screen in the documentation (NV_DOCS_DIR: where to save it)
    if (const QString docs = qEnvironmentVariable("NV_DOCS_DIR"); !docs.isEmpty()) {
        tela->resize(1180, 560);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tela->grab().save(QDir(docs).filePath(QStringLiteral("stock-balance.png"))));
    }

    // the grid moves to branch 001: the next opening stands on it
    r.First();
    tela->close();
    EXPECT_EQ(TIniFile(ArquivoIni()).ReadString("_frmSalEstVENDEDOR", "Filial", ""), "001");
}

TEST_F(TelasEstoque, BalanceScreenKeysAndTheRecalculationRefused) {
    NV_REQUIRE_DB();
    // The seller gets a password that works, so the refusal below comes from the missing
    // permission and not from a failed login. The table holds the MD5 in hexadecimal, not the
    // password.
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = :S WHERE APEUSU = 'VENDEDOR'", {{"S", MD5Hexa("vendedor")}});
    auto tela = std::make_unique<TfrmSalEst>(&geral, &uni);
    tela->show();
    QCoreApplication::processEvents();
    // Nothing was handed over, so the screen opens ready for a search and with today as the final
    // date.
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
    EXPECT_EQ(tela->edFinal->Data(), hoje);

    // F4 with an empty product
    QTest::keyClick(tela->ComboDlgProduto, Qt::Key_F4);
    EXPECT_EQ(Textos(), QStringList{"Preencha o Campo Produto!"});
    // Enter in the field searches
    tela->ComboDlgProduto->setText("ACR-BR-18");
    QTest::keyClick(tela->ComboDlgProduto, Qt::Key_Return);
    ASSERT_FALSE(tela->btPesquisar->isEnabled());
    EXPECT_TRUE(tela->gb_Promocoes->isHidden());

    // the recalculation asks for a supervisor; a seller is refused and nothing changes
    const double antes = Db.SelectValue("SELECT SUM(QTDEST) FROM TT_SAL").toDouble();
    // Plays the supervisor's dialog: it fills in the seller's name and password and presses OK.
    // Other dialogs are cancelled. The label check inside runs only if the dialog opens, and the
    // refusal message expected below shows that the click had its effect.
    dialogos.script.OnModal = [](QDialog* d) {
        auto* f = dynamic_cast<TfrmAutoriza*>(d);
        if (!f) return int(mrCancel);
        EXPECT_EQ(f->Label1->text(), "Supervisor");
        f->edNome->setText("VENDEDOR");
        f->edSenha->setText("vendedor");
        f->btnOk->click();
        return resultado(d);
    };
    // The message of the empty product is still in the list and would spoil the comparison of the
    // whole list below.
    dialogos.script.Messages.clear();
    tela->RecalculaSaldo->click();
    EXPECT_EQ(Textos(), QStringList{"Usuário não tem permissão para recalcular saldo."});
    // The sum over the whole table shows that the refusal came before any balance was written.
    EXPECT_DOUBLE_EQ(Db.SelectValue("SELECT SUM(QTDEST) FROM TT_SAL").toDouble(), antes);

    // Esc cancels the result; a second Esc closes the screen
    QTest::keyClick(tela->griditens, Qt::Key_Escape);
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
    EXPECT_FALSE(tela->dm().qrDin_Saldo.Active());
    EXPECT_FALSE(tela->lb_PrecoVarejo->isVisibleTo(tela.get()));
    EXPECT_TRUE(tela->isVisible());
    QTest::keyClick(tela->ComboDlgProduto, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(TelasEstoque, ScreensOpenByName) {
    NV_REQUIRE_DB();
    // Starts from an empty registry, so the names found below can only come from RegistraLookups.
    LimpaRegistrosTelas();
    RegistraLookups();
    for (const char* nome : {"frmsalest", "frmsaldograde", "frmhismov"}) {
        const TTelaRegistrada* t = TelaRegistrada(nome);
        ASSERT_NE(t, nullptr) << nome;
        // The factory hands over a bare pointer and the test owns the widget. Names are registered
        // in lower case, so the object name is lowered before comparing.
        std::unique_ptr<QWidget> w(t->Fabrica());
        EXPECT_EQ(w->objectName().toLower(), QString::fromLatin1(nome));
    }
    // The registry is shared by the whole program, so it is emptied again for the other tests.
    LimpaRegistrosTelas();
}

TEST_F(TelasEstoque, SupervisorsRecalculationKeepsTheBranchAndItsFooters) {
    NV_REQUIRE_DB();
    TIniFile(ArquivoIni()).WriteString("_frmSalEstVENDEDOR", "Filial", "002");
    // a balance out of step with its movements
    Db.ExecSQL("UPDATE TT_SAL SET QTDEST = 999 WHERE CODFIL = '001' AND FILMAT = '001' AND CODMAT = '  751' "
               "AND CODCOR = 180 AND CODMUL = 0");
    DefineParametroTela("LIXA-180");
    auto tela = std::make_unique<TfrmSalEst>(&geral, &uni);
    tela->show();
    QCoreApplication::processEvents();
    TDataSet& r = tela->dm().qrDin_Saldo;
    ASSERT_TRUE(r.Active());
    ASSERT_EQ(r.FieldByName("CODFIL")->AsString(), "002");
    TwwDBGrid* g = tela->griditens;
    // The footer adds up both branches, so 999,0000 also says that branch 002 adds nothing to this
    // column.
    EXPECT_EQ(g->ColumnFooter("QTD1"), "999,0000");

    // This time the dialog gets a user who may recalculate, so the click goes on to write the
    // balances.
    dialogos.script.OnModal = [](QDialog* d) {
        auto* f = dynamic_cast<TfrmAutoriza*>(d);
        if (!f) return int(mrCancel);
        f->edNome->setText("SUPERVISOR");
        f->edSenha->setText("supervisor");
        f->btnOk->click();
        return resultado(d);
    };
    tela->RecalculaSaldo->click();
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    // What the recalculation must arrive at: the closing of the last movement up to today in stock
    // 0.
    const double fechamento = Fechamento(0, hoje);
    // If the movements happened to close at 999, the footer would be the same before and after and
    // the test would prove nothing.
    ASSERT_NE(fechamento, 999);
    EXPECT_EQ(r.FieldByName("CODFIL")->AsString(), "002") << "the user's branch stays current";
    EXPECT_EQ(g->ColumnFooter("QTD1"), FormatFloat("#,##0.0000", fechamento)) << "the footers follow";
    tela->close();
    // The recalculation rewrites and reloads the balances. Had it left the grid on another row,
    // closing would remember the wrong branch.
    EXPECT_EQ(TIniFile(ArquivoIni()).ReadString("_frmSalEstVENDEDOR", "Filial", ""), "002");
}

// ---- stock by grade ----

TEST_F(TelasEstoque, StockByGradeShowsBalanceSizesOnly) {
    NV_REQUIRE_DB();
    TfrmSaldoGrade tela(&uni);
    tela.show();
    QCoreApplication::processEvents();
    // The screen proposes a retail table and stock 0 by itself. The test changes only the table.
    EXPECT_EQ(tela.DBTabelaVarejo->Value(), "0011");
    EXPECT_EQ(tela.DBEstoque->Value(), "0");
    tela.edREFBAS->setText("LIXA-AGUA");
    // Setting the text moves no focus, so the exit handler that looks the product up is called by
    // hand.
    tela.edREFBASExit();
    EXPECT_EQ(tela.DBDESMAT->text(), "LIXA D'ÁGUA");
    // the promotional table belongs to branch 001 only
    ASSERT_TRUE(tela.DBTabelaVarejo->SetValue("0013"));
    tela.btPesquisarClick();
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(tela.btPesquisar->isEnabled());

    TwwDBGrid* g = tela.grdPesquisa;
    // The columns carry the size code after their prefix: SLD11 is the balance of size 11 and
    // VAR11 its retail price. An index of -1 means that the grid has no such column.
    EXPECT_GE(g->ColumnIndex("SLD11"), 0);
    EXPECT_EQ(g->ColumnIndex("SLD12"), -1) << "the pack is kept under the sheet";
    EXPECT_EQ(g->ColumnTitle("SLD11"), "FOLHA");
    EXPECT_EQ(g->ColumnGroup("VAR11"), "Preço Varejo");
    TDataSet& q = tela.dm().qrPesquisa;
    ASSERT_EQ(q.RecordCount(), 4); // two branches by two grains
    for (q.First(); !q.Eof(); q.Next()) {
        const bool loja = q.FieldByName("CODFIL")->AsString() == "001";
        const bool grao180 = q.FieldByName("CODCOR")->AsInteger() == 180;
        if (loja)
            EXPECT_GT(q.FieldByName("VAR11")->AsFloat(), 0);
        else
            EXPECT_EQ(q.FieldByName("VAR11")->DisplayText(), "0,00");
        // The expected real balance of each row: in branch 001, 349 - 24 = 325 for CODCOR 180 and
        // 138 for the other, and 0 in the other branch. With a single size on show the total must
        // equal that size's column.
        const double real = loja ? (grao180 ? 349 - 24 : 138) : 0;
        EXPECT_DOUBLE_EQ(q.FieldByName("SLD11")->AsFloat(), real);
        EXPECT_DOUBLE_EQ(q.FieldByName("SLDTOT")->AsFloat(), real);
    }
    // The loop ended past the last row, so the cursor goes back to a record before fields are read
    // again.
    q.First();
    EXPECT_TRUE(q.FieldByName("FILIAL")->AsString().startsWith("001 - "));

    // the display kinds
    EXPECT_TRUE(q.FieldByName("SLD11")->Visible);
    EXPECT_FALSE(q.FieldByName("VAR11")->Visible);
    tela.edFiltroColunas->setCurrentIndex(1);
    EXPECT_FALSE(q.FieldByName("SLD11")->Visible);
    EXPECT_FALSE(q.FieldByName("SLDTOT")->Visible);
    EXPECT_TRUE(q.FieldByName("VAR11")->Visible);
    // Without a wholesale table the third kind only warns and its columns stay hidden.
    tela.DBTabelaAtacado->setCurrentIndex(-1);
    tela.edFiltroColunas->setCurrentIndex(2);
    EXPECT_EQ(Textos(), QStringList{"Tabela de Preço de Atacado não configurada."});
    EXPECT_FALSE(q.FieldByName("ATA11")->Visible);

    // Esc cancels, then the checks are collected into one message
    QTest::keyClick(tela.grdPesquisa, Qt::Key_Escape);
    EXPECT_TRUE(tela.btPesquisar->isEnabled());
    dialogos.script.Messages.clear();
    // Three things are wrong at once: no reference, no product found and no retail table. The size
    // check below makes sure they come as one message of several lines and not as three windows.
    tela.edREFBAS->clear();
    tela.edREFBASExit();
    tela.DBTabelaVarejo->setCurrentIndex(-1);
    tela.btPesquisarClick();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              "Erro ao realizar pesquisa.\nPreencha o Campo \"Referência básica\" do Produto!\n"
              "Produto não Localizada!\nTabela de Preço Varejo não informada!\n");
}

TEST_F(TelasEstoque, StockByGradeKitSignsAndAGradeWithoutBalanceSize) {
    NV_REQUIRE_DB();
    // written on the screen's connection and undone at the end: the suite's other tests read the
    // demo's sizes, purchases and balance rule
    TTransactionGuard desfaz(&uni);
    // the kit gets a grade of one size; 5 kits still to come by purchase count in its real balance
    uni.ExecSQL(
        "INSERT INTO TD_SUB (CODTAB, DESSUB, CODSAL) VALUES (8, 'ÚNICO', NULL), (9, 'SEM SALDO', 99)");
    uni.ExecSQL("INSERT INTO TT_SUB (CODITE, CODSUB, FATCON, NOMEXT, ORDSUB) VALUES (0, 8, 1, 'ÚNICO', 1), "
                "(11, 9, 1, 'FOLHA', 1)");
    uni.ExecSQL(
        "INSERT INTO TD_GRA (CODTAB, DESGRA, GRAATI, TIPGRA, CODSUB) VALUES (8, 'ÚNICO', 'T', 'S', 8), "
        "(9, 'SEM SALDO', 'T', 'S', 9)");
    // Five ordered and none received, so five are still to come.
    uni.ExecSQL(
        "INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDPED, QTDREC, "
        "SITIPE) VALUES ('001', '00000009', 1, '001', '  900', 0, 0, 0, 5, 0, 'A')");
    uni.ExecSQL("UPDATE TT_IPC SET VLRBOO = 'T' WHERE ID_PCS IN (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS = "
                "'CONSID_ENTPEN_SALREA')");
    // Built on the same connection as the inserts, because rows of an open transaction cannot be
    // seen from another one.
    TdmSaldoGrade dm(&uni);
    TSaldoGrade regras(dm);
    ASSERT_TRUE(regras.MontaSaldoGrade("001", "  900", 8, "001", "0011", "", "0", hoje));
    // 4 kits from the components, 1 reserved, 5 on their way
    EXPECT_DOUBLE_EQ(dm.qrPesquisa.FieldByName("SLD0")->AsFloat(), 4 - 1 + 5);

    // No size of this grade can carry a balance, so the search finds nothing. It must also close
    // the result left by the kit's search above.
    EXPECT_FALSE(regras.MontaSaldoGrade("001", "  751", 9, "", "0011", "", "0", hoje));
    EXPECT_EQ(Textos(), QStringList{"Nenhum registro satisfaz a condição."});
    EXPECT_FALSE(dm.qrPesquisa.Active());
    // A size code may be negative, but a minus sign cannot stand in a plain column name, so an
    // underscore takes its place.
    EXPECT_EQ(SufixoTamanho(-3), "_3");
}

// ---- stock movement inquiry ----

class TelaMovimentacao : public TelasEstoque {
  protected:
    // Opens the screen and fills in what a search needs besides the period: the branch, the
    // reference and stock 0. The exit handler is called by hand because setting the text moves no
    // focus.
    void SetUp() override {
        TelasEstoque::SetUp();
        if (IsSkipped()) return;
        tela = std::make_unique<TFrmhismov>(&geral);
        tela->show();
        QCoreApplication::processEvents();
        tela->Edfilial->SetValue("001");
        tela->Edrefpro->setText("LIXA-180");
        tela->EdrefproExit();
        tela->cbEstoque->SetValue("0");
    }
    // The screen goes first, while the session and the domain module it was opened with are still
    // in place. After a skipped SetUp the pointer is empty and the reset does nothing.
    void TearDown() override {
        tela.reset();
        TelasEstoque::TearDown();
    }
    // Both ends are counted in days back from today, so Periodo(37, 31) starts 37 days ago and
    // ends 31 days ago. A first number smaller than the second gives a reversed period, which one
    // of the refused cases needs.
    void Periodo(int de, int ate) {
        tela->Edperiodo1->DefineData(hoje.addDays(-de));
        tela->Edperiodo2->DefineData(hoje.addDays(-ate));
    }
    // A result on show keeps the fields closed, so an earlier search is cancelled before the new
    // one starts.
    void Pesquisa() {
        if (tela->btCancelar->isEnabled()) tela->btCancelarClick();
        tela->btPesquisarClick();
    }
    TDataSet& q() { return tela->Dm().qrDin_Estoque; }
    std::unique_ptr<TFrmhismov> tela;
};

TEST_F(TelaMovimentacao, EmptyPeriodCancelledRowsAndBalancesInDateOrder) {
    NV_REQUIRE_DB();
    EXPECT_EQ(tela->Edperiodo1->Data(), sessao.DataInicialPadrao);
    EXPECT_EQ(tela->lbNOMDIV->text(), "GRÃO 180:");
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
    EXPECT_FALSE(tela->Btimprimir->isEnabled());

    // no movement of the store between the 37th and the 31st day before: one row at the end
    Periodo(37, 31);
    Pesquisa();
    ASSERT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    ASSERT_EQ(q().RecordCount(), 1);
    EXPECT_EQ(q().FieldByName("DATMOV")->AsDateTime().date(), hoje.addDays(-31));
    // With no movement in the period, opening and closing are both the balance at the end of the
    // day before its last day, 32 days back.
    EXPECT_DOUBLE_EQ(q().FieldByName("SALANT")->AsFloat(), Fechamento(0, hoje.addDays(-32)));
    EXPECT_DOUBLE_EQ(q().FieldByName("SALATU")->AsFloat(), Fechamento(0, hoje.addDays(-32)));
    EXPECT_TRUE(tela->Btimprimir->isEnabled());
    EXPECT_FALSE(tela->Edrefpro->isEnabled());

    // cancelled movements and those that move no stock keep the balance and are grey
    Periodo(55, 25);
    Pesquisa();
    ASSERT_EQ(q().RecordCount(), 6);
    // The closing balance of each movement by its SEQUEN, kept so that the search in another order
    // can be compared row by row.
    std::map<qint64, double> porData;
    // The period starts 55 days back, so the first row must open with the closing of day 56.
    double anterior = Fechamento(0, hoje.addDays(-56));
    int cinzas = 0;
    // Follows the chain of balances: each row opens with the closing of the row before. A
    // cancelled row closes as it opened, whatever its QTDMOV, and the others add QTDMOV, which is
    // negative for an exit.
    for (int linha = 0; linha < q().RecordCount(); ++linha) {
        // Record numbers start at 1, while the loop and the grid's rows start at 0.
        q().SetRecNo(linha + 1);
        const bool cancelada = q().FieldByName("SITMOV")->AsString() == "C";
        const double antes = q().FieldByName("SALANT")->AsFloat(),
                     depois = q().FieldByName("SALATU")->AsFloat();
        EXPECT_DOUBLE_EQ(antes, anterior) << linha;
        EXPECT_DOUBLE_EQ(depois, cancelada ? antes : antes + q().FieldByName("QTDMOV")->AsFloat()) << linha;
        QColor texto, fundo = Qt::white;
        QFont fonte;
        // The colour handler is called directly with a white background. It works on the current
        // record, which is why the cursor was moved first.
        tela->GrdEstoque->OnCalcCellColors(tela->GrdEstoque, q().FieldByName("DOCUME"), linha, texto, fundo,
                                           fonte);
        EXPECT_EQ(fundo == CorDesabilitado, cancelada) << linha;
        cinzas += cancelada;
        porData[q().FieldByName("SEQUEN")->AsLargeInt()] = depois;
        anterior = depois;
    }
    // Makes sure that the period really holds cancelled rows. Without them the grey check would
    // pass on normal rows alone.
    EXPECT_EQ(cinzas, 2);
    EXPECT_EQ(q().FieldByName("SITUACAO")->AsString(), "NORMAL");

    // ordered by quantity each row keeps the balance it has in date order, and the opening
    // balance column is hidden
    tela->btCancelarClick();
    // Index 2 orders by quantity. Exits are negative, so the smallest number, the largest exit,
    // comes first.
    tela->cbOrdenacao->setCurrentIndex(2);
    Pesquisa();
    ASSERT_EQ(q().RecordCount(), 6);
    EXPECT_FALSE(q().FieldByName("SALANT")->Visible);
    EXPECT_LT(q().FieldByName("QTDMOV")->AsFloat(), -40); // the largest exit first
    for (q().First(); !q().Eof(); q().Next())
        EXPECT_DOUBLE_EQ(q().FieldByName("SALATU")->AsFloat(),
                         porData[q().FieldByName("SEQUEN")->AsLargeInt()]);
}

TEST_F(TelaMovimentacao, LongPeriodsAskChecksAndKits) {
    NV_REQUIRE_DB();
    // The scripted answer to the one question expected: No, which must leave the result closed.
    dialogos.script.Answers = {mrNo};
    Periodo(91, 0);
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Esta pesquisa fará uma busca demorada. Confirma mesmo assim?"});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Movimentação de Produtos");
    EXPECT_FALSE(q().Active());
    dialogos.script.Messages.clear();
    // 90 days back is the longest period searched without a question. 91 days, tried above,
    // already asks.
    Periodo(90, 0);
    Pesquisa();
    EXPECT_TRUE(Textos().isEmpty());
    EXPECT_TRUE(q().Active());
    EXPECT_EQ(q().RecordCount(), 12); // every movement of the store's sheets

    // Each case breaks one condition and leaves the others good, so the single message expected
    // can only come from that condition.
    struct Caso {
        const char* filial;
        const char* referencia;
        const char* estoque;
        int de, ate;
        const char* texto;
    } casos[] = {
        {"", "LIXA-180", "0", 5, 0, "Informe a Filial!..."},
        {"001", "", "0", 5, 0, "Informe a Referência!..."},
        {"001", "LIXA-180", "", 5, 0, "Informe o Estoque!..."},
        {"001", "LIXA-180", "0", 0, 5, "O Período Inicial deve ser menor do que o Período Final!..."},
        {"001", "NADA", "0", 5, 0, "A Referência não existe!..."},
        {"001", "KIT-PINTURA", "0", 5, 0,
         "O produto informado é um Kit! Movimentação apenas dos produtos que compõem este Kit!"},
    };
    for (const Caso& c : casos) {
        tela->btCancelarClick();
        tela->Edfilial->SetValue(c.filial);
        tela->Edrefpro->setText(c.referencia);
        // Forgets the product found for the case before, so the search has to look up the
        // reference just typed and cannot go on with the old one.
        tela->Dm().LocalizaGrade.Close();
        tela->cbEstoque->SetValue(c.estoque);
        Periodo(c.de, c.ate);
        dialogos.script.Messages.clear();
        tela->btPesquisarClick();
        EXPECT_EQ(Textos(), QStringList{QString::fromUtf8(c.texto)}) << c.texto;
        EXPECT_FALSE(q().Active()) << c.texto;
    }
}

TEST_F(TelaMovimentacao, PrintWithoutAndWithADefaultPrinter) {
    NV_REQUIRE_DB();
    Periodo(20, 0);
    Pesquisa();
    ASSERT_TRUE(tela->Btimprimir->isEnabled());

    // A printer name that does not exist leaves the system without a usable default printer. F8
    // must then warn and not open a preview.
    qputenv("PRINTER", "NVORDER_NENHUMA_IMPRESSORA");
    QTest::keyClick(tela->GrdEstoque, Qt::Key_F8);
    EXPECT_EQ(Textos(),
              QStringList{"Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                          "configurada no Windows."});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");

    // the print itself, written to PDF by the report engine
    THistoricoMovimento& regras = tela->Regras();
    // Built straight on the rules behind the screen, so the contents can be checked without the
    // printer test and the preview.
    TrelHisMov relatorio(regras);
    const QString arquivo = pasta.filePath("historico.pdf");
    relatorio.QuickRep1->DeviceType = "PDFFile";
    relatorio.QuickRep1->TextFileName = arquivo;
    relatorio.QuickRep1->Print();
    const QString texto = TextoPdf(arquivo);
    // The skip also leaves the test here, so the part with a real print queue below runs only
    // where pdftotext is installed.
    if (texto.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(texto.contains("Histórico de Movimentação do Produto")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("NORVEL TINTAS E MATERIAIS")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LIXA-180"));
    EXPECT_TRUE(texto.contains("1-0000000655")); // today's sale
    EXPECT_TRUE(texto.contains("Versão 2.55"));

    // through the screen: the printer setup, the preview and its print on the PDF printer of
    // the print system, when the tests have one
    const QString pdf = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    const QString saida = qEnvironmentVariable("NV_TEST_PDF_PRINTER_DIR");
    if (pdf.isEmpty() || saida.isEmpty()) GTEST_SKIP() << "no PDF printer set up for the tests";
    qputenv("PRINTER", pdf.toUtf8());
    QDir pasta(saida);
    // The files already there, so that the new one can be told apart from those of earlier runs.
    const QStringList antes = PdfsImpressos(pasta);
    int previas = 0;
    // Serves two windows, one inside the other: the click on the preview's print button opens the
    // print dialog, which comes back to this same handler and is given the PDF printer. The
    // preview is then closed as cancelled, and previas makes sure it opened once.
    dialogos.script.OnModal = [&](QDialog* d) {
        if (auto* janela = dynamic_cast<TFRMRELATORIOS*>(d)) {
            ++previas;
            EXPECT_EQ(janela->Report()->PrinterName, pdf);
            janela->SpdBtnImprimir->click();
            return int(mrCancel);
        }
        if (auto* p = dynamic_cast<QPrintDialog*>(d)) {
            p->printer()->setPrinterName(pdf);
            return int(mrOk);
        }
        return int(mrCancel);
    };
    dialogos.script.Messages.clear();
    tela->Btimprimir->click();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(previas, 1);
    // The print system writes the file after the click has returned, so the test has to wait for
    // it. The two ends checked below show a complete PDF and not one cut short.
    const QByteArray conteudo = AguardaPdfImpresso(pasta, antes);
    ASSERT_FALSE(conteudo.isEmpty()) << "nothing printed into " << saida.toStdString();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    EXPECT_TRUE(conteudo.trimmed().endsWith("%%EOF"));
}

} // namespace
