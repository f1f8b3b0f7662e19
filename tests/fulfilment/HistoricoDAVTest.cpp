// The DAV movement history: the filters' refusals in order, the DAV number as typed, and the
// screen driven through its real window on the demonstration's customer 630 (DAV "O" 330 sold,
// invoiced, separated and delivered; DAV "S" 330 open): the list and its total, the details of
// the DAV under the cursor, the marks and the graphic DAV read back from its PDF and text file.

#include "AmbienteSeparacao.h"

#include "foundation/NVUFNGER.h"
#include "fulfilment/NVFHIORC.h"
#include "fulfilment/NVRHIORC.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Some rows tick a second filter that is also blank, so the expected message shows which of the
// two is checked first. Vendedor with Regiao, for example, must complain of the seller and name
// cbvendedor, not cbregiao.
TEST(FiltrosHistoricoDAV, TheFirstBlankTickedFilterIsRefusedWithItsControl) {
    // One refusal case: marca changes a blank filter set, and the other two hold the expected
    // message and the name of the control to be focused.
    struct Caso {
        std::function<void(TFiltrosHistoricoDAV&)> marca;
        const char* mensagem;
        const char* controle;
    };
    const std::vector<Caso> casos{
        {[](TFiltrosHistoricoDAV& f) { f.SituacaoOrc = f.Titulo = true; },
         "Selecione a situação do DAV para efetuar a pesquisa.", "cbSituacaoOrc"},
        {[](TFiltrosHistoricoDAV& f) { f.SituacaoRom = f.Vendedor = true; },
         "Selecione a situação do romaneio para efetuar a pesquisa.", "cbSituacaoRom"},
        {[](TFiltrosHistoricoDAV& f) { f.SituacaoSep = true; },
         "Selecione a situação da separação para efetuar a pesquisa.", "cbSituacaoSep"},
        {[](TFiltrosHistoricoDAV& f) { f.Vendedor = f.Regiao = true; },
         "Selecione o vendedor para efetuar a pesquisa.", "cbvendedor"},
        {[](TFiltrosHistoricoDAV& f) { f.Regiao = f.Periodo = true; },
         "Selecione a região para efetuar a pesquisa.", "cbregiao"},
        {[](TFiltrosHistoricoDAV& f) { f.Periodo = true; }, "Selecione o período para efetuar a pesquisa.",
         "dtde"},
        {[](TFiltrosHistoricoDAV& f) {
             // With the start date filled the message stays the same but the control moves on from
             // dtde to dtate, so both ends of the period are required.
             f.Periodo = true;
             f.De = QDate(2026, 1, 1);
         },
         "Selecione o período para efetuar a pesquisa.", "dtate"},
        {[](TFiltrosHistoricoDAV& f) { f.Orcamento = f.Titulo = true; },
         "Selecione o DAV para efetuar a pesquisa.", "cbFILORC"},
        {[](TFiltrosHistoricoDAV& f) {
             // The branch alone is not enough: once FilOrc is filled the refusal names cbNUMPED
             // instead of cbFILORC.
             f.Orcamento = true;
             f.FilOrc = QStringLiteral("001");
         },
         "Selecione o DAV para efetuar a pesquisa.", "cbNUMPED"},
        {[](TFiltrosHistoricoDAV& f) { f.Titulo = true; }, "Selecione o título para efetuar a pesquisa.",
         "cbTitulo"},
    };
    for (const Caso& c : casos) {
        // Each case starts from a new filter set; a tick left over from an earlier row would be
        // refused first and hide the one under test.
        TFiltrosHistoricoDAV f;
        c.marca(f);
        const TRecusaFiltro r = ValidaFiltrosHistoricoDAV(f);
        // The literals hold accented text in UTF-8, so they are decoded as such before comparing;
        // the control names are plain ASCII.
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.Controle, QLatin1String(c.controle)) << c.mensagem;
    }
    // a client needs branch and code; a ticked box without value is no filter
    TFiltrosHistoricoDAV f;
    f.FilCli = QStringLiteral("001");
    EXPECT_FALSE(AlgumFiltroAtivo(f));
    f.CodCli = QStringLiteral("   630");
    EXPECT_TRUE(AlgumFiltroAtivo(f));
}

// The number is brought to exactly eight digits: a short one is filled with zeros on the left, a
// ten-digit one such as 0000001234 loses its two leading zeros, and an empty one becomes eight
// zeros rather than staying empty.
TEST(FiltrosHistoricoDAV, TheDAVNumberAsTyped) {
    EXPECT_EQ(NumeroDAVDigitado(QStringLiteral("1234")), QStringLiteral("00001234"));
    EXPECT_EQ(NumeroDAVDigitado(QStringLiteral("0000001234")), QStringLiteral("00001234"));
    EXPECT_EQ(NumeroDAVDigitado(QString()), QStringLiteral("00000000"));
    EXPECT_EQ(NumeroDAVDigitado(QStringLiteral("12345678")), QStringLiteral("12345678"));
}

TEST(FiltrosHistoricoDAV, TheDiscountOfTheDAVPrintsWithItsSign) {
    // The percentage is taken over the third argument, the value before the discount: -10 over 100
    // gives -10 %, while over the 90 of the total it would give about -11.11 %. A negative value
    // fills the discount side and keeps its sign; a positive one fills the surcharge side, and the
    // opposite side stays zero.
    const TDescontoDAV d = DescontoDAV(-10.00, 90.00, 100.00);
    EXPECT_DOUBLE_EQ(d.Desconto, -10.00);
    EXPECT_NEAR(d.PercDesconto, -10.00, 1e-9);
    EXPECT_DOUBLE_EQ(d.Acrescimo, 0);
    const TDescontoDAV a = DescontoDAV(5.00, 105.00, 100.00);
    EXPECT_DOUBLE_EQ(a.Acrescimo, 5.00);
    EXPECT_NEAR(a.PercAcrescimo, 5.00, 1e-9);
    EXPECT_DOUBLE_EQ(a.Desconto, 0);
}

// Holds the data module, the window built on it and a log of the SQL sent. The tests act through
// keys and clicks where they can, so focus, key handling and the grid cursor are exercised
// together with the queries.
class TelaHistoricoDAV : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before anything is built on the connection.
        if (IsSkipped()) return;
        // An empty screen parameter makes the window open on blank filters; a value left by
        // another test would make it list a DAV on opening.
        DefineParametroTela(QString());
        // The trace stores every statement reported by the connection, which lets a test prove
        // that a refused search sent nothing. It captures this fixture, so TearDown must detach
        // it.
        Db.OnTrace = [this](const QString& sql) { enviados << sql; };
        dm = std::make_unique<TdmHistoricoOrcamento>(&Db, &uni);
    }
    // The window was given a raw pointer to the data module, so it goes first, then the module,
    // which points at the connection, and the base comes last. GoogleTest also calls this after a
    // skipped SetUp, when both pointers are still empty and the resets do nothing.
    void TearDown() override {
        tela.reset();
        dm.reset();
        Db.OnTrace = nullptr;
        AmbienteComBuscas::TearDown();
    }
    // Calling it again replaces the window while keeping the same data module; the new window is
    // constructed before the old one is destroyed. It is made the active window because the focus
    // checks depend on that.
    void Abre() {
        tela = std::make_unique<TfrmHistoricoOrcamento>(dm.get());
        tela->show();
        QApplication::setActiveWindow(tela.get());
        QCoreApplication::processEvents();
    }
    // The search is started by F4 sent to its button, and the pending events are then handled so
    // that the caller sees the finished state.
    void Pesquisa() {
        QTest::keyClick(tela->btPesquisar, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    // Space toggles the box, so this ticks it only if it was clear; a second call on the same box
    // would untick it.
    void Marca(QCheckBox* Caixa) {
        Caixa->setFocus();
        QTest::keyClick(Caixa, Qt::Key_Space);
    }
    // The client typed into the window: branch chosen, code typed and left.
    void Cliente(const char* Codigo) {
        // The branch must be in place before the code is left, because Return on the code looks
        // the client up in that branch and fills ednome.
        tela->cbfilcli->SetValue(QStringLiteral("001"));
        tela->cdcliente->setFocus();
        QTest::keyClicks(tela->cdcliente, QLatin1String(Codigo));
        QTest::keyClick(tela->cdcliente, Qt::Key_Return);
    }
    // Linha counts from zero in the order shown, not by item number. The column is found by its
    // field name, so moving columns does not break the click, and the position is in viewport
    // coordinates, which is why the viewport receives it.
    void ClicaMarca(int Linha) {
        TwwDBGrid* g = tela->gridItensOrcamento;
        const QModelIndex c = g->model()->index(Linha, g->ColumnIndex(QStringLiteral("REPLICAR")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(c).center());
    }
    // Prints with the template given (empty: the built-in layout) into a PDF; the text of the PDF.
    QString ImprimePdf(const QString& Modelo = QString()) {
        const QString arquivo = pasta.filePath(QStringLiteral("dav.pdf"));
        // Without this, a print that wrote nothing could be mistaken for a good one by reading the
        // PDF of the previous call.
        QFile::remove(arquivo);
        bool impresso = false;
        // This stands in for the user at the modal preview. It refers to locals of this method, so
        // it is detached as soon as the print call returns.
        dialogos.script.OnModal = [&](QDialog* f) {
            auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
            // Another dialog, or a preview with no report loaded, is cancelled; impresso then
            // stays false and the caller gets an empty string.
            if (!rel || !rel->Report()) return int(mrCancel);
            // Asking for the designer before printing produces the message about right 418 that
            // the graphic DAV test looks for; the printing goes on after it.
            rel->Editar();
            rel->Report()->DeviceType = QStringLiteral("PDFFile");
            rel->Report()->TextFileName = arquivo;
            impresso = rel->Report()->Print();
            return int(mrOk);
        };
        // The handler is called directly because a click could not carry a template name. The
        // preview runs inside this call, so impresso is settled when it returns.
        tela->btImprimirClick(Modelo);
        dialogos.script.OnModal = nullptr;
        if (!impresso) return QString();
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // A missing tool gives this marker instead of an empty text, so callers can tell "cannot
        // be checked here", which skips the test, from "nothing printed", which fails it.
        if (!texto.waitForStarted()) return QStringLiteral("<sem pdftotext>");
        texto.waitForFinished();
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    // Declared before the window so that, members being destroyed in reverse order, the module
    // would outlive it even without TearDown.
    std::unique_ptr<TdmHistoricoOrcamento> dm;
    std::unique_ptr<TfrmHistoricoOrcamento> tela;
    QStringList enviados;
};

} // namespace

TEST_F(TelaHistoricoDAV, WithoutAFilterNothingReachesTheServer) {
    NV_REQUIRE_DB();
    Abre();
    // the working branch filled, the code waits
    EXPECT_EQ(tela->cbfilcli->Value(), QStringLiteral("001"));
    EXPECT_TRUE(tela->cdcliente->hasFocus());
    // Opening the window may query the database on its own, so the log is emptied to count only
    // what the searches send.
    enviados.clear();
    // a client with only its branch is no filter, nor is nothing at all
    Pesquisa();
    EXPECT_EQ(tela->cbfilcli->Value(), QStringLiteral("001"));
    tela->cbfilcli->SetValue(QString());
    Pesquisa();
    EXPECT_EQ(Mensagens(), (QStringList{QStringLiteral("Selecione pelo menos uma condição!"),
                                        QStringLiteral("Selecione pelo menos uma condição!")}));
    EXPECT_TRUE(enviados.isEmpty()) << enviados.join(QLatin1Char('\n')).toStdString();
    // a ticked filter left blank: its message and its control focused
    Marca(tela->ckPeriodo);
    // Only the first date is given, which is why the refusal must put the focus on dtate.
    tela->dtde->DefineData(QDate(2026, 11, 1));
    Pesquisa();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Selecione o período para efetuar a pesquisa."));
    EXPECT_TRUE(tela->dtate->hasFocus());
    EXPECT_TRUE(enviados.isEmpty());
    // The button is disabled while a result is listed, so finding it enabled shows that the window
    // is still at its filters.
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
}

// The partner search opened from the button and given up: no client is left, but the branch box
// keeps its branch for the next code typed.
TEST_F(TelaHistoricoDAV, AGivenUpPartnerSearchKeepsTheBranch) {
    NV_REQUIRE_DB();
    Abre();
    Cliente("630");
    ASSERT_EQ(tela->ednome->text(), QStringLiteral("OFICINA AURORA PINTURAS LTDA"));
    int buscas = 0;
    // Every modal dialog is cancelled and counted; the count of one shows that the search did open
    // and did not come back after being given up.
    dialogos.script.OnModal = [&](QDialog*) {
        ++buscas;
        return int(mrCancel);
    };
    QTest::mouseClick(tela->btCliente, Qt::LeftButton);
    dialogos.script.OnModal = nullptr;
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(tela->cbfilcli->Value(), QStringLiteral("001"));
    EXPECT_TRUE(tela->cdcliente->text().isEmpty());
    EXPECT_TRUE(tela->ednome->text().isEmpty());
    // the next code typed finds its client in that branch
    tela->cdcliente->setFocus();
    // The branch is not set again here, so the name can only be found if the value kept in the box
    // is really used by the lookup.
    QTest::keyClicks(tela->cdcliente, QStringLiteral("630"));
    QTest::keyClick(tela->cdcliente, Qt::Key_Return);
    EXPECT_EQ(tela->ednome->text(), QStringLiteral("OFICINA AURORA PINTURAS LTDA"));
}

TEST_F(TelaHistoricoDAV, TheClientsDAVsTheirTotalAndTheDetailsOfTheCurrentOne) {
    NV_REQUIRE_DB();
    Abre();
    Cliente("630");
    // The code typed as 630 is padded on the left to six characters, the form in which the client
    // table keeps it.
    EXPECT_EQ(tela->cdcliente->text(), QStringLiteral("   630"));
    EXPECT_EQ(tela->ednome->text(), QStringLiteral("OFICINA AURORA PINTURAS LTDA"));
    Pesquisa();
    ASSERT_TRUE(dm->qrOrcamento.Active()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // the sold DAV in two regions, the service order of the same number; the entry adds an instalment
    EXPECT_EQ(
        LinhasDe(dm->qrOrcamento, {"LPNPED", "TIPPED", "TITULO", "SITUAC", "DESREG", "QTDPAR", "VLRTOT"}),
        (QStringList{"0000000330 O Orçamento Vendido ZONA NORTE 3 370,91",
                     "0000000330 O Orçamento Vendido ZONA SUL 3 370,91",
                     "0000000330 S Ordem de Serviço Em Aberto ZONA NORTE 1 74,70"}));
    // each DAV counted once: 370,91 + 74,70
    EXPECT_EQ(tela->gridOrcamento->ColumnFooter(QStringLiteral("VLRTOT")), QStringLiteral("445,61"));
    EXPECT_TRUE(tela->gridOrcamento->hasFocus());
    // A listed result locks the search button; Esc in the list unlocks it, as checked further
    // down.
    EXPECT_FALSE(tela->btPesquisar->isEnabled());
    EXPECT_TRUE(tela->btImprimir->isEnabled());
    // the search tied the open separation line of the delivered paint to its manifest
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT SEQROM FROM TT_IVO WHERE FILPED = '001' AND TIPPED = 'O'"
                                            " AND NUMPED = '00000330' AND NUMITE = 2"))
                  .toString(),
              QStringLiteral("0000000630"));

    // the details of the first DAV
    EXPECT_EQ(LinhasDe(dm->qrItensOrcamento, {"REPLICAR", "ORDITE", "SITUAC", "DESMAT", "VLRCUS"}),
              (QStringList{"T 1 Vendido TINTA PREPARADA 240,00", "T 2 Vendido TINTA ACRÍLICA FOSCA 80,91",
                           "T 3 Vendido SERVIÇO DE PINTURA 50,00"}));
    EXPECT_EQ(LinhasDe(dm->qrNotas, {"NUMNOT", "FLGEST"}),
              (QStringList{"630 Quitado", "631 Aberto", "632 Cancelado"}));
    // The carrier's name is read from its own record, so the check does not depend on how the
    // demonstration data spells it.
    EXPECT_EQ(LinhasDe(dm->qrRomaneios, {"SEQUEN", "FLGEST", "PLACAS", "NOMTRA", "NOMMOT"}),
              (QStringList{"0000000630 Entregue ABC1D23 " +
                           Db.SelectValue(QStringLiteral("SELECT NOMCLI FROM TT_CLI WHERE CODCLI = '   103'"))
                               .toString()
                               .trimmed() +
                           " WALDIR COSTA NUNES"}));
    EXPECT_EQ(
        LinhasDe(dm->qrItemRomaneio, {"SEQUEN", "REFPRO", "ENTREG", "SITUACAO"}),
        (QStringList{"0000000630 ACR-BR-18 Entregue Separado", "0000000630 TINTA-PREP Entregue Entregue"}));
    // The same delivery shows two origins: the item already invoiced names its invoice, the other
    // one still names the DAV, and both carry the same load.
    EXPECT_EQ(LinhasDe(dm->qr_Ivo, {"DOCUME", "DOCITE", "SITUACAO", "CARGAS"}),
              (QStringList{"NF 1/000-630 1 Entregue ABC1D23-001/0000000630",
                           "Orçamento 001-O/330 2 Separado ABC1D23-001/0000000630"}));

    // marks: one click unmarks, the buttons mark all, none and the reverse
    tela->pcDetalhes->setCurrentIndex(0);
    // Row 1 is the second row, item 2, so items 1 and 3 remain marked; reversing that leaves only
    // item 2.
    ClicaMarca(1);
    EXPECT_EQ(dm->ItensMarcados(), (QList<int>{1, 3}));
    QTest::mouseClick(tela->bt_InverteSelecao, Qt::LeftButton);
    EXPECT_EQ(dm->ItensMarcados(), (QList<int>{2}));
    QTest::mouseClick(tela->bt_DesmarcarTodos, Qt::LeftButton);
    EXPECT_TRUE(dm->ItensMarcados().isEmpty());

    // the service order: its own separation line, the marks back to "T"
    tela->gridOrcamento->setFocus();
    QTest::keyClick(tela->gridOrcamento, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End already reached the last row, so Down has nowhere to go; the next check makes sure
    // that the cursor is on the service order before its details are read.
    QTest::keyClick(tela->gridOrcamento, Qt::Key_Down);
    ASSERT_EQ(dm->qrOrcamento.FieldByName(QStringLiteral("TIPPED"))->AsString(), QStringLiteral("S"));
    // Both DAVs have branch 001 and number 330, so the details come out right only if the type is
    // part of their key.
    EXPECT_EQ(LinhasDe(dm->qr_Ivo, {"DOCUME", "DOCITE", "SITUACAO"}),
              (QStringList{"Orçamento 001-S/330 1 Aberto"}));
    // The marks were all cleared on the previous DAV, yet this item arrives marked: marks are set
    // anew for each DAV and do not carry over.
    EXPECT_EQ(LinhasDe(dm->qrItensOrcamento, {"REPLICAR", "DESMAT"}), (QStringList{"T ROLO DE LÃ 23CM"}));
    // A DAV without invoices must show an empty set, not the rows left by the one before it.
    EXPECT_TRUE(dm->qrNotas.IsEmpty());
    EXPECT_TRUE(dm->qrRomaneios.IsEmpty());

    // Esc returns to the filters with every data set closed
    QTest::keyClick(tela->gridOrcamento, Qt::Key_Escape);
    EXPECT_TRUE(tela->btPesquisar->isEnabled());
    EXPECT_FALSE(dm->qrOrcamento.Active());
    EXPECT_FALSE(dm->qr_Ivo.Active());

    // a one-day period takes the whole day: the service order was opened at 14:00 on the 22nd
    Marca(tela->ckPeriodo);
    tela->dtde->DefineData(QDate(2026, 11, 22));
    // Both ends fall on the same date. An upper limit taken as midnight at the start of that day
    // would leave out the order opened at 14:00.
    tela->dtate->DefineData(QDate(2026, 11, 22));
    Pesquisa();
    EXPECT_EQ(LinhasDe(dm->qrOrcamento, {"LPNPED", "TIPPED"}), (QStringList{"0000000330 S"}));
}

TEST_F(TelaHistoricoDAV, TheScreenParameterListsOneDAVAtOnce) {
    NV_REQUIRE_DB();
    // The parameter is read by position: three characters of branch, one of type and eight of
    // number, here 001, S and 00000330. It must be set before the window is built and is cleared
    // right after.
    DefineParametroTela(QStringLiteral("001S00000330"));
    Abre();
    DefineParametroTela(QString());
    EXPECT_TRUE(tela->ckOrcamento->isChecked());
    EXPECT_TRUE(tela->ckTitulo->isChecked());
    // No search was started by the test, so the list shows that opening with a parameter runs it.
    // The sold DAV of the same number is kept out by the type filter.
    EXPECT_EQ(LinhasDe(dm->qrOrcamento, {"CODFIL", "LPNPED", "TIPPED"}), (QStringList{"001 0000000330 S"}));

    // the DAV number as typed, and nothing matching
    QTest::keyClick(tela->gridOrcamento, Qt::Key_Escape);
    tela->cbNUMPED->clear();
    tela->cbNUMPED->setFocus();
    // Ten digits are typed on purpose: leaving the box must cut them to the eight that the search
    // uses.
    QTest::keyClicks(tela->cbNUMPED, QStringLiteral("0000000331"));
    QTest::keyClick(tela->cbNUMPED, Qt::Key_Return);
    EXPECT_EQ(tela->cbNUMPED->text(), QStringLiteral("00000331"));
    Pesquisa();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Nenhum DAV satisfaz a condição"));
    // A search that finds nothing closes the data set again instead of leaving it open and empty,
    // and the focus goes back to the first client box.
    EXPECT_FALSE(dm->qrOrcamento.Active());
    EXPECT_TRUE(tela->cbfilcli->hasFocus());
    tela->cbNUMPED->setFocus();
    tela->cbNUMPED->clear();
    QTest::keyClick(tela->cbNUMPED, Qt::Key_Return);
    EXPECT_EQ(tela->cbNUMPED->text(), QStringLiteral("00000000"));
}

TEST_F(TelaHistoricoDAV, AFailingManifestLinkIsShownAndTheSearchGoesOn) {
    NV_REQUIRE_DB();
    // Renaming the function makes the call inside the search fail for real, without touching the
    // program.
    Db.ExecSQL(QStringLiteral("ALTER FUNCTION VINCULA_ROMANEIO() RENAME TO VINCULA_ROMANEIO_GUARDADA"));
    Abre();
    Cliente("630");
    Pesquisa();
    // The name is restored before the first assertion, because a failed ASSERT leaves the test at
    // once and would leave the function missing for the tests that follow.
    Db.ExecSQL(QStringLiteral("ALTER FUNCTION VINCULA_ROMANEIO_GUARDADA() RENAME TO VINCULA_ROMANEIO"));
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_TRUE(
        Mensagens().first().startsWith(QStringLiteral("Erro ao executar função VINCULA_ROMANEIO. Erro: ")));
    EXPECT_EQ(dm->qrOrcamento.RecordCount(), 3);
    // The failed call must not leave a transaction open, or the statements after it would run
    // inside it.
    EXPECT_FALSE(Db.InTransaction());
}

TEST_F(TelaHistoricoDAV, TheGraphicDAVOfTheMarkedItems) {
    NV_REQUIRE_DB();
    // a discount of 10.00 on items of 100.00
    Db.ExecSQL(
        QStringLiteral("UPDATE TT_ORC SET VLRDES = -10, VLRTOT = 90 WHERE CODFIL = '001' AND TIPPED = 'O'"
                       " AND NUMPED = '00000330'"));
    Abre();
    Cliente("630");
    Pesquisa();
    ASSERT_TRUE(dm->qrItensOrcamento.Active());

    // nothing marked: the warning, no data set of the print opened
    QTest::mouseClick(tela->bt_DesmarcarTodos, Qt::LeftButton);
    QTest::mouseClick(tela->btImprimir, Qt::LeftButton);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("É necessário selecionar ao menos um item para impressão."));
    EXPECT_FALSE(dm->qrPedido.Active());
    EXPECT_FALSE(dm->qrdyn_Item.Active());

    // every item marked: the tinted paint has no price in the DAV's table, the service prints
    // under its paint; the designer is refused without right 418
    QTest::mouseClick(tela->bt_MarcarTodos, Qt::LeftButton);
    const QString t = ImprimePdf();
    if (t == QLatin1String("<sem pdftotext>")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_FALSE(t.isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        Mensagens().contains(QStringLiteral("Usuário sem permissão para editar relatório.\nPermissão: 418 - "
                                            "Acessar a edição de Report de DAV.")));
    EXPECT_EQ(LinhasDe(dm->qrdyn_Item, {"NUMITE", "REFPRO"}), (QStringList{"2 ACR-BR-18"}));
    // Each text is searched from the end of the one before, so the loop checks the order on the
    // page as well as the presence. It also keeps the amount "-10,00" from being matched inside
    // "-10,00 %", which comes just before it.
    int pos = 0;
    for (const char* esperado : {"DOCUMENTO AUXILIAR DE VENDA",
                                 "ORCAMENTO",
                                 "0000000330",
                                 "OFICINA AURORA PINTURAS LTDA",
                                 "630-1-000",
                                 "ACR-BR-18",
                                 "80,91",
                                 "Serviço",
                                 "SERVIÇO DE PINTURA",
                                 "50,00",
                                 "Serviço Adicional",
                                 "GARANTIA ESTENDIDA - 1 ano(s)",
                                 "15,00",
                                 "Total Bruto:",
                                 "100,00",
                                 "Desconto",
                                 "-10,00 %",
                                 "-10,00",
                                 "Total Líquido:",
                                 "90,00"}) {
        const int at = t.indexOf(QString::fromUtf8(esperado), pos);
        ASSERT_GE(at, 0) << esperado << " after " << pos << " in:\n" << t.toStdString();
        pos = at + int(qstrlen(esperado));
    }
    // The marked paint without a price gets no line of its own, although the service that belongs
    // to it is printed.
    EXPECT_FALSE(t.contains(QStringLiteral("TINTA PREPARADA")));
    // the text target: the 80-column layout chosen, written to imprime.txt byte for byte
    QFile::remove(PastaTemporaria() + QStringLiteral("imprime.txt"));
    // The returned PDF text is ignored, since this template's result is the text file. The path
    // joins adjacent string literals, so the macro must itself be a literal.
    ImprimePdf(QStringLiteral(NV_RELATORIOS_FONTE "/MOVDAV/MOVDAV.R80"));
    QFile gerado(PastaTemporaria() + QStringLiteral("imprime.txt"));
    ASSERT_TRUE(gerado.open(QIODevice::ReadOnly));
    QFile esperado(QStringLiteral(NV_DADOS_TESTE "/imprime_movdav.txt"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    // Read once and kept, because a second readAll would start at the end of the file and the
    // failure message needs the content too.
    const QByteArray texto = gerado.readAll();
    EXPECT_EQ(QString::fromUtf8(texto), QString::fromUtf8(esperado.readAll())) << texto.toStdString();
}

TEST_F(TelaHistoricoDAV, ConsultarOpensTheInvoiceMaintenanceOnTheLinkedDocument) {
    NV_REQUIRE_DB();
    QStringList abertas;
    // The opener is static and so shared by all windows. The previous one is kept to be put back
    // at the end, since the replacement refers to a list local to this test.
    auto anterior = TfrmHistoricoOrcamento::AbreConsultaNota;
    TfrmHistoricoOrcamento::AbreConsultaNota = [&abertas](const QString& CodFil, const QString& NumEcf,
                                                          const QString& CodSer, const QString& NumNot) {
        // Series and number are trimmed of their padding, so an invoice reads as 001/000/1/630:
        // branch, ECF number, series and note.
        abertas << CodFil + QLatin1Char('/') + NumEcf + QLatin1Char('/') + CodSer.trimmed() +
                       QLatin1Char('/') + NumNot.trimmed();
    };
    Abre();
    Cliente("630");
    Pesquisa();
    ASSERT_TRUE(dm->qrNotas.Active());
    tela->pcDetalhes->setCurrentIndex(1); // "Notas Vinculadas"
    // without right 38: refused, nothing opened
    QTest::mouseClick(tela->btConsultaNota, Qt::LeftButton);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Usuário sem permissão 038 - Consultar vendas"));
    // with it: the invoice under the cursor, the second one after a move in its grid
    sessao.Permissoes[37] = true;
    // The permissions are indexed from zero, so entry 37 is right 38. The change takes effect on
    // the next click, with the window still open.
    QTest::mouseClick(tela->btConsultaNota, Qt::LeftButton);
    tela->gridNotas->setFocus();
    QTest::keyClick(tela->gridNotas, Qt::Key_Down);
    QTest::mouseClick(tela->btConsultaNota, Qt::LeftButton);
    // Two entries for three clicks: the refused one never reached the opener, and the second
    // follows the cursor moved in the invoice grid.
    EXPECT_EQ(abertas, (QStringList{"001/000/1/630", "001/000/1/631"}));
    // the service order of the same number has none
    tela->gridOrcamento->setFocus();
    QTest::keyClick(tela->gridOrcamento, Qt::Key_End, Qt::ControlModifier);
    QTest::mouseClick(tela->btConsultaNota, Qt::LeftButton);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("DAV sem nota vinculada."));
    EXPECT_EQ(abertas.size(), 2);
    TfrmHistoricoOrcamento::AbreConsultaNota = anterior;
}

TEST_F(TelaHistoricoDAV, PrintingTwiceGivesTheSameDocument) {
    NV_REQUIRE_DB();
    Abre();
    Cliente("630");
    Pesquisa();
    ASSERT_TRUE(dm->qrItensOrcamento.Active());
    const QString primeiro = ImprimePdf();
    if (primeiro == QLatin1String("<sem pdftotext>"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_FALSE(primeiro.isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // The second print runs on the same window and data module, so it catches a cursor, total or
    // filter left changed by the first. The helper deletes the old PDF, so the first file cannot
    // be read twice.
    EXPECT_EQ(ImprimePdf(), primeiro);
    // the text layout too, byte for byte
    const QString arquivo = PastaTemporaria() + QStringLiteral("imprime.txt");
    // Deletes the old file, prints and returns the new one's bytes, or an empty array if no file
    // was written.
    const auto texto = [&] {
        QFile::remove(arquivo);
        ImprimePdf(QStringLiteral(NV_RELATORIOS_FONTE "/MOVDAV/MOVDAV.R80"));
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray uma = texto();
    // Without this check two failed prints would both be empty and would pass as equal.
    ASSERT_FALSE(uma.isEmpty());
    EXPECT_EQ(texto(), uma);
}

// The items' delivery-type column of the graphic DAV is filled only when the store sends
// deliveries (TT_CFG.ENVIAR_ENTREGA "T").
TEST_F(TelaHistoricoDAV, TheDeliveryTypeColumnFollowsTheStoresDeliverySetting) {
    NV_REQUIRE_DB();
    Db.ExecSQL(QStringLiteral("UPDATE TT_IOR SET TIPENT = 0 WHERE CODFIL = '001' AND TIPPED = 'O'"
                              " AND NUMPED = '00000330'"));
    // Delivery type 0 prints as "Cliente Leva" only under "T". The third pair is stored as NULL
    // through NULLIF, so a setting never filled must behave like "F".
    for (const auto& [envia, esperado] :
         {std::pair{"T", "Cliente Leva"}, std::pair{"F", ""}, std::pair{"", ""}}) {
        Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET ENVIAR_ENTREGA = NULLIF(:E, '')"),
                   {{"E", QString::fromLatin1(envia)}});
        // All three passes share one data module, so the setting has to be read again and not
        // remembered from the first pass.
        Abre();
        Cliente("630");
        Pesquisa();
        ASSERT_TRUE(dm->qrItensOrcamento.Active());
        QTest::mouseClick(tela->bt_MarcarTodos, Qt::LeftButton);
        const QString t = ImprimePdf();
        if (t == QLatin1String("<sem pdftotext>"))
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(dm->qrdyn_Item.Active()) << envia;
        // Printing walks through the items, so the cursor is brought back to the first one before
        // its field is read.
        dm->qrdyn_Item.First();
        EXPECT_EQ(dm->qrdyn_Item.FieldByName(QStringLiteral("DESTIPENT"))->AsString(),
                  QString::fromUtf8(esperado))
            << envia;
    }
}
