// The DAV search: the statement each filter gives (run on PostgreSQL; the Oracle text of the
// dialect-dependent one), the checks that keep the previous result, the lines of the current
// document and the 10-second refresh while documents awaiting approval are listed.

#include "support/GuiApp.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/nvflcord.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the DAV search at three levels: the statement MontaSQLDAV builds from a set of filters,
// the rules of TAchaOrd that decide whether it runs, and the dialog TfrmAchaOrd driven by
// keystrokes. Extras cuts a statement down to its condition lines so that they can be compared
// literally. Both fixtures read the result through the TdmAchaOrd they own, so a new search
// replaces the rows that the following checks see. The dialog's fixture also puts a manual clock
// and a domain module in place of the global ones and gives them back at the end. The expected
// documents are rows of the test database and change with its data.
QStringList Extras(const TComandoSQL& c) {
    // the lines between the fixed type line and ORDER BY
    QStringList r;
    bool dentro = false;
    for (const QString& l : c.Linhas) {
        // Both prefixes include the five leading blanks of the statement's layout. With another
        // indentation of the WHERE line the list would stay empty, and with another one of ORDER
        // BY the sort line would enter it.
        if (l.startsWith(QLatin1String("     ORDER BY"))) break;
        // The flag is tested before the type line raises it; in the other order that line would be
        // listed twice.
        if (dentro) r << l.trimmed();
        if (l.startsWith(QLatin1String("     WHERE TIPPED IN"))) {
            r << l.trimmed();
            dentro = true;
        }
    }
    return r;
}

class BuscaDAV : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that method, so it has to be asked about
        // again before the connection is opened.
        if (IsSkipped()) return;
        Db.Connect();
    }
    // Branch "001", type "O" and number "00000304" give "001O04", in the order of the result.
    // Numbers with the same last two digits look alike here, so 00000004 of that branch and type
    // would give the same text.
    QStringList Documentos() {
        QStringList r;
        TDataSet& q = dm.qrDin_Pes;
        // A closed query gives the same empty list as an open one without rows.
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("CODFIL")->AsString() + q.FieldByName("TIPPED")->AsString() +
                     q.FieldByName("NUMPED")->AsString().right(2);
        // The walk moves the cursor that the rest of the test shares, so it goes back to the first
        // row.
        q.First();
        return r;
    }
    TdmAchaOrd dm{&Db};
};

} // namespace

TEST_F(BuscaDAV, FilterToStatementTableRunsOnPostgreSQL) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosDAV&)> filtro;
        bool ocultar;
        QStringList linhas;     // after the type line
        QStringList documentos; // branch, type and the number's last two digits
    } casos[] = {
        {"branch: documents open or withdrawn only",
         [](TFiltrosDAV& f) {
             // Shows both defaults: without a type the type line holds O, S and P, and without a
             // situation FLGEST is held to A and C.
             f.Filial = true;
             f.ValorFilial = "002";
         },
         false,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')", "AND ORC.CODFIL = :CODFIL"},
         {"002O01"}},
        {"situation sold",
         [](TFiltrosDAV& f) {
             // A chosen situation replaces the default FLGEST IN ('A','C') by a bound value, and a
             // chosen type narrows the type line to that one.
             f.Situacao = true;
             f.ValorSituacao = "E";
             f.Tipo = true;
             f.ValorTipo = "O";
         },
         false,
         {"WHERE TIPPED IN ('O')", "AND FLGEST = :FLGEST"},
         // 00000304: the goods separation's invoiced order; 330: the movement history's sold DAV;
         // 361, 362: the future delivery's sales
         {"001O03", "001O04", "001O30", "001O61", "001O62"}},
        {"block 12: zero-padded, the period ignored",
         [](TFiltrosDAV& f) {
             // The dates are filled in so that a period line would show up in the comparison; with
             // a block number none is written.
             f.NumeroBloco = "12";
             f.De = QDate(2001, 1, 1);
             f.Ate = QDate(2001, 1, 2);
         },
         false,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')", "AND ORC.NUMBLO = :NUMBLO"},
         {"001P01"}},
        {"seller 001/  4",
         [](TFiltrosDAV& f) {
             f.Vendedor = true;
             // One text carries the whole key: "001" becomes FILVEN and the padded "  4" becomes
             // CODVEN.
             f.ValorVendedor = "001  4";
         },
         false,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')", "AND ORC.FILVEN = :FILVEN",
          "AND ORC.CODVEN = :CODVEN"},
         {"002O01", "001O08"}},
        {"awaiting approval: quote-only documents left out",
         [](TFiltrosDAV& f) {
             // The TIPENT line comes with the approval filter as long as NaoEntrega is off; the
             // next row sets NaoEntrega and the line is gone.
             f.AprovacaoCredito = true;
             f.ValorAprovacao = "E";
         },
         false,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')", "AND TIPENT <> '6'",
          "AND ORC.APROVA = :APROVA"},
         {"001O07"}},
        {"approved with its reason, quote-only documents considered",
         [](TFiltrosDAV& f) {
             f.AprovacaoCredito = true;
             f.ValorAprovacao = "A";
             f.NaoEntrega = true;
             f.MotivoVisivel = true;
             f.CodigoMotivo = "1";
         },
         false,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')", "AND ORC.APROVA = :APROVA",
          "AND ORC.CHVAPR = :CHVAPR"},
         {"001O05"}},
        {"service orders with tasks in a situation",
         [](TFiltrosDAV& f) {
             f.Tipo = true;
             f.ValorTipo = "S";
             // With TipoTarefa "1" the statement takes the NOT EXISTS form: an order stays when
             // none of its lines has a task in situation 999. An order without tasks therefore
             // passes too.
             f.Tarefas = true;
             f.TipoTarefa = "1";
             f.SituacaoTarefa = "999";
         },
         false,
         {"WHERE TIPPED IN ('S')", "AND FLGEST IN ('A','C')", "AND NOT EXISTS", "(SELECT 1 AS OK",
          "FROM TT_IOR IOR INNER JOIN TT_WOR WOR ON IOR.CODFIL=WOR.FILPED", "AND IOR.TIPPED=WOR.TIPPED",
          "AND IOR.NUMPED=WOR.NUMPED", "AND IOR.NUMITE=WOR.ITEPED", "WHERE IOR.CODFIL = ORC.CODFIL",
          "AND IOR.TIPPED = ORC.TIPPED", "AND IOR.NUMPED = ORC.NUMPED", "AND WOR.FLGSIT = :FLGSIT)"},
         // 330: the movement history's service order, without tasks
         {"001S01", "001S30"}},
        {"lines not cancelled, business unit, comandas hidden",
         [](TFiltrosDAV& f) {
             f.Filial = true;
             f.ValorFilial = "001";
             // ExcetoSituacao turns the comparison into <>. A document qualifies through the IN
             // list as soon as one of its lines is not "C", even if others are.
             f.SituacaoItem = true;
             f.ExcetoSituacao = true;
             f.ValorSituacaoItem = "C";
             f.UnidadeNegocio = true;
             f.IndiceUnidade = 1;
             f.CodigoUnidade = "1";
         },
         true,
         {"WHERE TIPPED IN ('O','S','P')", "AND FLGEST IN ('A','C')",
          "AND (CODFIL,TIPPED,NUMPED) IN (SELECT CODFIL,TIPPED,NUMPED", "FROM TT_IOR",
          "WHERE FLGEST <> :FLGITE)", "AND ORC.CODFIL = :CODFIL", "AND ORC.NUMBLO IS NULL",
          "AND USU.CODCTR = :CODCTR", "AND COMAND = 'F'"},
         {}},
    };
    for (const Caso& c : casos) {
        TFiltrosDAV f;
        c.filtro(f);
        ASSERT_TRUE(f.TemCondicao()) << c.nome;
        // The statement is built once and used for both checks, so the text compared is the very
        // one that runs on the database.
        const TComandoSQL cmd = MontaSQLDAV(f, c.ocultar);
        EXPECT_EQ(Extras(cmd), c.linhas) << c.nome;
        dm.AbrePesquisa(cmd);
        // An empty list here means that the rows are not compared, not that none may come. The
        // statement has still been run by then.
        if (!c.documentos.isEmpty()) {
            EXPECT_EQ(Documentos(), c.documentos) << c.nome;
        }
    }
    // the values reach the statement bound, the block zero-padded
    TFiltrosDAV bloco;
    bloco.NumeroBloco = "12";
    EXPECT_EQ(MontaSQLDAV(bloco, false).ValorParametro("NUMBLO").toString(), "00000012");
    // a period is the day range of ClausulaEntreDatas
    TFiltrosDAV periodo;
    // The end date is stretched to 23:59:59, so a document issued during 31/03 is inside the
    // period. The dates stand in the text itself, unlike the bound filter values.
    periodo.De = QDate(2026, 3, 1);
    periodo.Ate = QDate(2026, 3, 31);
    EXPECT_TRUE(
        MontaSQLDAV(periodo, false)
            .Linhas.contains("       AND ped_em BETWEEN TO_DATE('01/03/2026 00:00:00','DD/MM/YYYY "
                             "HH24:MI:SS') AND TO_DATE('31/03/2026 23:59:59','DD/MM/YYYY HH24:MI:SS')"));
}

TEST_F(BuscaDAV, ReasonsInTheDatabasesIdentifierCase) {
    NV_REQUIRE_DB();
    // The database type is a global setting that the statement's text depends on, so it is set
    // before each call and put back at the end. The checks in between are EXPECT, which go on
    // after a mismatch and so let the last line run.
    const TTipoBanco anterior = ObtemTipoBanco();
    DefineTipoBanco(TTipoBanco::tbOracle);
    TdmAchaOrd oracle(&Db);
    oracle.AbreAprovacao("A");
    EXPECT_EQ(oracle.qr_Aprovacao.SQL.Lines(), (QStringList{"SELECT CODTAB, DESAPR, APROVA", "  FROM TD_APR",
                                                            " WHERE APROVA = :APROVA", " ORDER BY DESAPR"}));
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    dm.AbreAprovacao("A");
    EXPECT_EQ(dm.qr_Aprovacao.SQL.Lines().first(), "select codtab, desapr, aprova");
    EXPECT_FALSE(dm.qr_Aprovacao.IsEmpty());
    DefineTipoBanco(anterior);
}

TEST_F(BuscaDAV, StopsKeepThePreviousResult) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TAchaOrd regras(dm);
    TFiltrosDAV ok;
    ok.Filial = true;
    ok.ValorFilial = "002";
    // The search that must survive: each refused one below has to leave 002O01 in the result.
    ASSERT_EQ(regras.Pesquisa(ok, false), TAchaOrd::TResultado::Encontrada);
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosDAV&)> filtro;
        QString mensagem;
    } casos[] = {
        {"start after end",
         [](TFiltrosDAV& f) {
             // Branch 001 has other documents, so a result that still shows 002O01 proves that the
             // refused search did not run.
             f.Filial = true;
             f.ValorFilial = "001";
             f.De = QDate(2026, 3, 2);
             f.Ate = QDate(2026, 3, 1);
         },
         "Data inicial maior que data final."},
        {"only a product",
         [](TFiltrosDAV& f) {
             // A product does not count as a condition by itself. The null start date makes sure
             // that no period counts as one either.
             f.Produto = true;
             f.Referencia = "X";
             f.FILMAT = "001";
             f.CODMAT = "1";
             f.De = QDate();
         },
         "Selecione pelo menos uma condição!"},
    };
    for (const Caso& c : casos) {
        d.script.Messages.clear();
        TFiltrosDAV f;
        c.filtro(f);
        EXPECT_EQ(regras.Pesquisa(f, false), TAchaOrd::TResultado::Parada) << c.nome;
        // ASSERT, because the next lines index the first message.
        ASSERT_EQ(d.script.Messages.size(), 1u) << c.nome;
        EXPECT_EQ(d.script.Messages[0].text, c.mensagem);
        EXPECT_EQ(d.script.Messages[0].title, "Aviso");
        EXPECT_EQ(Documentos(), (QStringList{"002O01"})) << c.nome;
    }
}

namespace {

class TelaAchaOrd : public DbTest {
  protected:
    // The temporary folder, the clock, the connection and the domain module are in place before
    // the form is built, so the form never meets the earlier ones.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        relogioAnterior = SetClock(&relogio);
        database_->Configure(uni);
        uni.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        tela = std::make_unique<TfrmAchaOrd>(&dm);
    }
    // The form goes first, while the objects it was built on still stand. The globals must then
    // let go of relogio and dominio, which are members and die with the fixture.
    void TearDown() override {
        tela.reset();
        dmDominio = dominioAnterior;
        SetClock(relogioAnterior);
        DefinePastaTemporaria(QString());
    }
    // Takes the place of the modal loop: the script hands over the dialog, acao works on it, and
    // its result becomes mrOk or mrCancel. An action that ends without accepting counts as a
    // cancel. The handler refers to the acao of the running call, so each call installs its own.
    bool Localiza(const QString& tipos, const std::function<void(TfrmAchaOrd*)>& acao) {
        d.script.OnModal = [&](QDialog* dlg) {
            // The cast is unchecked, so no other dialog may go modal during acao.
            auto* f = static_cast<TfrmAchaOrd*>(dlg);
            acao(f);
            return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
        return tela->LocalizaDAV(tipos);
    }

    QTemporaryDir pasta;
    TManualClock relogio{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;
    // Declared before dominio and dm, which take its address; members are built in this order and
    // destroyed in reverse.
    TUniConnection uni{"Db"};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    TdmAchaOrd dm{&uni};
    TScopedDialogs d;
    std::unique_ptr<TfrmAchaOrd> tela;
};

} // namespace

TEST_F(TelaAchaOrd, OnlyServiceOrdersLockTheTypeAndEnableTheTasks) {
    NV_REQUIRE_DB();
    // With a single type there is nothing to choose, so the type box is checked and locked on it.
    Localiza("S", [](TfrmAchaOrd* f) {
        EXPECT_EQ(f->windowTitle(), "Pesquisa DAV/Pré-Venda");
        EXPECT_TRUE(f->ck_Operacao->isChecked());
        EXPECT_FALSE(f->ck_Operacao->isEnabled());
        EXPECT_EQ(f->cb_Operacao->currentText(), "DAV-OS");
        EXPECT_FALSE(f->cb_Operacao->isEnabled());
        EXPECT_TRUE(f->chSituacao->isEnabled());
        EXPECT_EQ(f->focusWidget(), f->chfilial);
        f->reject();
    });
    // The same form object is opened again, so the lock left by "S" has to be undone by this
    // opening.
    Localiza("OP", [](TfrmAchaOrd* f) {
        EXPECT_FALSE(f->ck_Operacao->isChecked());
        EXPECT_TRUE(f->ck_Operacao->isEnabled());
        // Each entry holds the text shown and the value, parted by a tab. Service orders are
        // absent because "OP" does not name them.
        EXPECT_EQ(f->cb_Operacao->Items(), (QStringList{"DAV\tO", "Pré-Venda\tP"}));
        EXPECT_FALSE(f->chSituacao->isEnabled());
        f->reject();
    });
}

TEST_F(TelaAchaOrd, LinesFollowTheChosenDocumentAndOkLeavesItForTheCaller) {
    NV_REQUIRE_DB();
    const bool ok = Localiza("OSP", [this](TfrmAchaOrd* f) {
        // An empty start date keeps a period from narrowing the search.
        f->dtde->DefineData(QDate());
        f->chVendedor->setChecked(true);
        f->cbvendedor->SetValue("001  2");
        QTest::keyClick(f->ed_NumRes, Qt::Key_F4);
        // An ASSERT that fails here leaves only this action; the dialog then counts as cancelled
        // and the check of ok reports it as well.
        ASSERT_TRUE(f->gdPedido->isEnabled());
        TDataSet& q = dm.qrDin_Pes;
        ASSERT_TRUE(q.Locate("TIPPED;NUMPED", QVariantList{"O", "00000004"}));
        EXPECT_TRUE(dm.qr_Item.Active());
        const int linhas3 = dm.qr_Item.RecordCount();
        EXPECT_GT(linhas3, 0);
        for (dm.qr_Item.First(); !dm.qr_Item.Eof(); dm.qr_Item.Next()) {
            EXPECT_FALSE(dm.qr_Item.FieldByName("REFPRO")->AsString().isEmpty());
        }
        ASSERT_TRUE(q.Locate("TIPPED;NUMPED", QVariantList{"O", "00000002"}));
        // Moving from 00000004 to 00000002 must bind the new number, or the lines shown would
        // belong to the previous document.
        EXPECT_EQ(dm.qr_Item.ParamByName("NUMPED")->AsString(), "00000002");
        QTest::keyClick(f->gdPedido, Qt::Key_F12);
    });
    EXPECT_TRUE(ok);
    // The caller gets no key back, only true; it reads the chosen document from the row on which
    // the cursor was left.
    EXPECT_EQ(dm.qrDin_Pes.FieldByName("NUMPED")->AsString(), "00000002");
    EXPECT_EQ(dm.qrDin_Pes.FieldByName("LPNPED")->AsString(), "0000000002");

    // nothing found: OK tells that no document is chosen
    d.script.Messages.clear();
    EXPECT_FALSE(Localiza("OSP", [](TfrmAchaOrd* f) {
        f->ed_NumRes->setText("NADA");
        QTest::keyClick(f->ed_NumRes, Qt::Key_F4);
        // F12 is refused without a document and leaves the dialog open, so reject is what ends it.
        // The search and the refusal give one message each.
        QTest::keyClick(f->ed_NumRes, Qt::Key_F12);
        f->reject();
    }));
    ASSERT_EQ(d.script.Messages.size(), 2u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum Pedido satisfaz a condição de pesquisa!");
    EXPECT_EQ(d.script.Messages[1].text, "Nenhum pedido foi selecionado!");
}

TEST_F(TelaAchaOrd, AwaitingApprovalRefreshesEveryTenSecondsWithABeep) {
    NV_REQUIRE_DB();
    Localiza("OSP", [this](TfrmAchaOrd* f) {
        f->dtde->DefineData(QDate());
        f->pcFiltros->setCurrentIndex(1);
        f->chAprov->setChecked(true);
        f->cbAprova->SetValue("E");
        f->AprovacaoFechada();
        EXPECT_FALSE(f->ck_TipoEntrega->isChecked());
        EXPECT_FALSE(f->lcDescAprova->isVisible());
        QTest::keyClick(f->ed_NumRes, Qt::Key_F4);
        ASSERT_EQ(dm.qrDin_Pes.RecordCount(), 1);
        // another document starts awaiting approval: the next refresh lists it
        uni.ExecSQL(
            "UPDATE TT_ORC SET APROVA = 'E' WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000008'");
        // Stops one millisecond short of the interval, so nothing may have happened yet; the
        // single step that follows completes the 10,000.
        relogio.Advance(9999);
        EXPECT_EQ(d.script.Beeps, 0);
        EXPECT_EQ(dm.qrDin_Pes.RecordCount(), 1);
        relogio.Advance(1);
        EXPECT_EQ(d.script.Beeps, 1);
        EXPECT_EQ(dm.qrDin_Pes.RecordCount(), 2);
        // Two more intervals pass, at 20 and 30 seconds: one beep plus two makes three.
        relogio.Advance(20000);
        EXPECT_EQ(d.script.Beeps, 3);
        // another value: the next tick stops the refresh without a beep
        f->cbAprova->SetValue("A");
        relogio.Advance(10000);
        EXPECT_EQ(d.script.Beeps, 3);
        EXPECT_FALSE(f->Regras().Timer().Enabled());
        f->reject();
    });
    // closing the dialog stops it too
    Localiza("OSP", [this](TfrmAchaOrd* f) {
        f->cbAprova->SetValue("E");
        QTest::keyClick(f->ed_NumRes, Qt::Key_F4);
        EXPECT_TRUE(f->Regras().Timer().Enabled());
        f->reject();
    });
    EXPECT_FALSE(tela->Regras().Timer().Enabled());
    const int bipes = d.script.Beeps;
    // Six intervals pass; a timer still running would have beeped.
    relogio.Advance(60000);
    EXPECT_EQ(d.script.Beeps, bipes);
}

// The kilometres are a number: the box takes digits only, and a text that is not one reaches no
// statement.
TEST_F(TelaAchaOrd, KilometresTakeDigitsOnly) {
    NV_REQUIRE_DB();
    Localiza("OSP", [](TfrmAchaOrd* f) {
        f->ed_Km->setFocus();
        // Letters, the comma and the blank are dropped one by one as they are typed, which leaves
        // 123.
        QTest::keyClicks(f->ed_Km, "1a2,b3 ");
        EXPECT_EQ(f->ed_Km->text(), "123");
        f->reject();
    });
    TFiltrosDAV filtro;
    // Set directly, the text does not pass through the box, so the filter itself has to turn "12a"
    // away.
    filtro.Km = "12a";
    EXPECT_FALSE(filtro.TemCondicao());
    EXPECT_FALSE(MontaSQLDAV(filtro, false).Texto().contains("QTD_KM ="));
    // Blanks around the digits are accepted, and the value is bound as the number 120.
    filtro.Km = " 120 ";
    ASSERT_TRUE(filtro.TemCondicao());
    const TComandoSQL c = MontaSQLDAV(filtro, false);
    EXPECT_TRUE(c.Linhas.contains("       AND ORC.QTD_KM = :QTD_KM"));
    EXPECT_EQ(c.ValorParametro("QTD_KM").toLongLong(), 120);
    dm.AbrePesquisa(c); // a number for the numeric column
}
