// The simplified sales history: when a search asks before running and when it stops, which
// filters take part, the sales it lists (also those whose seller, customer or nature is
// missing, each once), the lines and instalments of a sale, and the dialog's entry and keys.

#include "support/GuiApp.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVFLCHIVENSIM.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Searches, detail queries and the tests' own edits all run on uni, so rows changed inside an open
// transaction are seen by the searches that follow.
class HistoricoVendas : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip in the base SetUp returns only from that method, so without this check the lines
        // below would go on to configure and connect.
        if (IsSkipped()) return;
        // The type in force is saved before it is replaced, because TearDown puts back whatever is
        // stored here.
        anterior_ = ObtemTipoBanco();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(uni);
        uni.Connect();
    }
    void TearDown() override { DefineTipoBanco(anterior_); }

    // The invoice numbers of the listed sales, in their order.
    QStringList Notas() {
        QStringList r;
        TDataSet& q = dm.qr_Venda;
        // A closed data set gives an empty list, so a comparison fails plainly instead of reading
        // fields with no result open. Numbers are stored padded, "   202" for instance, and come
        // out as "202".
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("NUMNOT")->AsString().trimmed();
        // Reading moves the cursor to the end; going back leaves the first sale current, which the
        // dialog test relies on when it looks at the details.
        q.First();
        return r;
    }
    // Searches by number alone and skips the rules of THistVenSim, so no question or message is
    // involved. The number is passed padded, as the callers do. When nothing is found it returns
    // false before the details are opened.
    bool LocalizaVenda(const QString& numero) {
        TFiltrosVendaSimples f;
        f.Documento = true;
        f.Numero = numero;
        dm.AbrePesquisa(MontaSQLVendaSimples(f, QString()));
        if (dm.qr_Venda.IsEmpty()) return false;
        dm.AbreDetalhes();
        return true;
    }
    // Unlike Notas, values are not trimmed, so padding counts in the comparisons: an instalment
    // reads "1 ", not "1".
    static QStringList Coluna(TDataSet& q, const char* campo) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(campo)->AsString();
        q.First();
        return r;
    }

    // TearDown also runs after a skipped SetUp, and then this initial value is the one it sets.
    TTipoBanco anterior_ = TTipoBanco::tbOracle;
    // Must stay declared before dm, which takes its address: members are destroyed in reverse
    // order, so the connection outlives its user.
    TUniConnection uni{"Db"};
    TdmHistVenSim dm{&uni};
    TScopedDialogs d;
};

} // namespace

// Each case fills a fresh filter, presets the reply to a possible question, and then checks the
// result, the message shown and the sales listed.
TEST_F(HistoricoVendas, WhenASearchAsksStopsOrRuns) {
    NV_REQUIRE_DB();
    THistVenSim regras(dm);
    const QString demorada = "Essa pesquisa fará uma busca demorada. Deseja continuar?";
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosVendaSimples&)> filtro;
        int resposta; // to the question, when asked
        // Empty means that no message at all may appear; otherwise exactly one is expected,
        // whether it is the question or a refusal.
        QString mensagem;
        bool abre;
        QStringList notas; // when open
    } casos[] = {
        {"branch alone asks; yes runs",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "002";
         },
         mrYes,
         demorada,
         true,
         {"50"}},
        {"branch alone asks; no stops",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "002";
         },
         mrNo,
         demorada,
         false,
         {}},
        {"branch with a complete document does not ask",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "001";
             f.Documento = true;
             // Series, ECF and number together make the document complete. The case after this one
             // gives the number alone and is asked, although it finds the same sale.
             f.Serie = "1";
             f.ECF = "000";
             f.Numero = "   202";
         },
         0,
         QString(),
         true,
         {"202"}},
        {"branch with part of the document asks",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "001";
             f.Documento = true;
             f.Numero = "   202";
         },
         mrYes,
         demorada,
         true,
         {"202"}},
        {"branch with a partner does not ask",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "001";
             f.Parceiro = true;
             f.FilialParceiro = "001";
             f.CodigoParceiro = "   101";
         },
         0,
         QString(),
         true,
         {"361", "701", "704", "703", "202"}},
        {"branch with a period does not ask",
         [](TFiltrosVendaSimples& f) {
             f.Filial = true;
             f.ValorFilial = "001";
             f.Periodo = true;
             f.De = QDate(2026, 9, 1);
             f.Ate = QDateTime(QDate(2026, 9, 30), QTime(0, 0));
         },
         0,
         QString(),
         true,
         {"210", "201"}},
        {"seller alone does not ask",
         [](TFiltrosVendaSimples& f) {
             f.Vendedor = true;
             f.FilialVendedor = "001";
             f.ApelidoVendedor = "CAIXA";
         },
         0,
         QString(),
         true,
         {"50"}},
        {"a nickname without the seller's branch filters nothing",
         [](TFiltrosVendaSimples& f) {
             // Having one of the two seller fields is enough to pass the check that stops a later
             // case with "Selecione um vendedor.", but the nickname alone adds no condition. The
             // list is therefore the partner's sales by any seller.
             f.Vendedor = true;
             f.ApelidoVendedor = "CAIXA";
             f.Parceiro = true;
             f.FilialParceiro = "001";
             f.CodigoParceiro = "    12";
         },
         0,
         QString(),
         true,
         {"362", "706", "705", "702", "701", "351", "0000000123", "210", "201", "0000001021"}},
        {"no box ticked",
         [](TFiltrosVendaSimples&) {},
         0,
         "É necessário pelo menos um filtro para a pesquisa.",
         false,
         {}},
        {"seller box without branch or nickname",
         [](TFiltrosVendaSimples& f) {
             f.Vendedor = true;
             // The period is valid here, so the empty seller is the sole reason for the refusal.
             f.Periodo = true;
             f.De = QDate(2026, 1, 1);
         },
         0,
         "Selecione um vendedor.",
         false,
         {}},
        {"period without start",
         [](TFiltrosVendaSimples& f) { f.Periodo = true; },
         0,
         "Selecione a data inicial do campo período!",
         false,
         {}},
        {"period ending before it starts",
         [](TFiltrosVendaSimples& f) {
             f.Periodo = true;
             f.De = QDate(2026, 9, 2);
             f.Ate = QDateTime(QDate(2026, 9, 1), QTime(0, 0));
         },
         0,
         "Data inicial do campo período não pode ser maior que a final!",
         false,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The script is shared by all cases: old messages would spoil the count below, and the
        // answers are replaced, not appended, so that an unused reply does not pass to the next
        // case.
        d.script.Messages.clear();
        d.script.Answers = {c.resposta};
        dm.Fecha();
        TFiltrosVendaSimples f;
        c.filtro(f);
        // A declined question and a refused filter both count as not open; the expected message
        // tells them apart.
        const bool abriu = regras.Pesquisa(f) == THistVenSim::TResultado::Aberta;
        EXPECT_EQ(abriu, c.abre);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(d.script.Messages.empty());
        } else {
            // ASSERT rather than EXPECT, because the next lines index the first message and there
            // may be none.
            ASSERT_EQ(d.script.Messages.size(), 1u);
            EXPECT_EQ(d.script.Messages[0].text, c.mensagem);
            EXPECT_EQ(d.script.Messages[0].title, "Aviso");
        }
        if (abriu) {
            EXPECT_EQ(Notas(), c.notas);
        }
    }
    // an open period ends now
    TFiltrosVendaSimples f;
    // Ate is left invalid; the search fills it in the caller's own filter, which is why it can be
    // checked afterwards. The list grows with the day of the run, so one sale is looked for
    // instead of the whole list.
    f.Periodo = true;
    f.De = QDate(2026, 11, 1);
    ASSERT_EQ(regras.Pesquisa(f), THistVenSim::TResultado::Aberta);
    EXPECT_TRUE(f.Ate.isValid());
    EXPECT_TRUE(Notas().contains("3107"));
}

TEST_F(HistoricoVendas, SalesWithoutSellerCustomerOrNatureAreListedOnce) {
    NV_REQUIRE_DB();
    // a plan code that exists in another branch too
    TTransactionGuard desfaz(&uni);
    // A join on the plan code alone would now match two plans and list the sale twice. One row
    // with the description "BOLETO 30/60/90" shows that the branch of the plan takes part.
    uni.ExecSQL("INSERT INTO TT_PLA (FILPGT, CODPGT, DESPGT, APEPGT) VALUES ('002', '  3', 'BOLETO DA FILIAL "
                "2', 'B2')");
    // These codes are meant to match no seller, nature or customer. Inner joins would drop the
    // sale; it has to stay, with those columns null.
    uni.ExecSQL("UPDATE TT_VEN SET FILVEN = '009', CODVEN = '  9', NATURE = 99, CODCLI = '999999' "
                "WHERE NUMNOT = '   201'");
    TFiltrosVendaSimples f;
    f.Documento = true;
    f.Numero = "   201";
    dm.AbrePesquisa(MontaSQLVendaSimples(f, QString()));
    ASSERT_EQ(Notas(), QStringList{"201"});
    EXPECT_EQ(dm.qr_Venda.FieldByName("DESPGT")->AsString(), "BOLETO 30/60/90");
    EXPECT_TRUE(dm.qr_Venda.FieldByName("APEUSU")->IsNull());
    EXPECT_TRUE(dm.qr_Venda.FieldByName("NOMCLI")->IsNull());
    // The sale itself holds 99, so a null here means that the column comes from the nature looked
    // up, not from the sale.
    EXPECT_TRUE(dm.qr_Venda.FieldByName("NATURE")->IsNull());
}

TEST_F(HistoricoVendas, LinesAndInstalmentsOfTheSale) {
    NV_REQUIRE_DB();
    // the kit's components that are not printed are left out; a line of quantity 0 has no unit value
    ASSERT_TRUE(LocalizaVenda("   202"));
    EXPECT_EQ(Coluna(dm.qr_Item, "REFPRO"), (QStringList{"CIMENTO-50", "KIT-PINTURA", "PINCEL-2"}));
    ASSERT_TRUE(dm.qr_Item.Locate("REFPRO", "PINCEL-2"));
    // Null, not zero or a division error, is what a line without quantity must give.
    EXPECT_TRUE(dm.qr_Item.FieldByName("VLRUNI")->IsNull());
    ASSERT_TRUE(dm.qr_Item.Locate("REFPRO", "CIMENTO-50"));
    // The unit value is the line's value over its quantity: 1.240,00 / 40 = 31.
    EXPECT_EQ(dm.qr_Item.FieldByName("VLRUNI")->AsFloat(), 31);
    EXPECT_EQ(dm.qr_Item.FieldByName("QTDENT")->AsFloat(), 25) << "40 less 15 still to deliver";
    EXPECT_EQ(dm.qr_Item.FieldByName("VLRMOV")->DisplayText(), "1.240,00") << "the dictionary's format";

    // the first sale's instalments, the third renegotiated into two; a return of its cement
    ASSERT_TRUE(LocalizaVenda("   201"));
    // The label joins the instalment and its sub-number: sub-number 0 gives "3 ", 1 gives "3-1".
    // The renegotiated instalment stays listed beside the two that replaced it, hence five rows.
    EXPECT_EQ(Coluna(dm.qr_Parcela, "PARCELA"), (QStringList{"1 ", "2 ", "3 ", "3-1", "3-2"}));
    EXPECT_EQ(Coluna(dm.qr_Parcela, "NUMSUBPAR"), (QStringList{"0", "0", "0", "1", "2"}));
    EXPECT_EQ(Coluna(dm.qr_Parcela, "SITUACAO"),
              (QStringList{"LIQUIDADA", "LIQUIDADA", "RENEGOCIADA", "LIQUIDADA", "ABERTA"}));
    EXPECT_EQ(Coluna(dm.qr_Parcela, "PORTADOR"),
              (QStringList{"BANCO DO BRASIL", "BANCO DO BRASIL", "BANCO DO BRASIL", "CARTEIRA DA LOJA",
                           "CARTEIRA DA LOJA"}));
    ASSERT_TRUE(dm.qr_Item.Locate("REFPRO", "CIMENTO-50"));
    EXPECT_EQ(dm.qr_Item.FieldByName("QTDDEVOLVIDA")->AsFloat(), 2);
}

TEST_F(HistoricoVendas, DialogEntryKeysAndPeriod) {
    NV_REQUIRE_DB();
    EnsureApp();
    QTemporaryDir pasta;
    DefinePastaTemporaria(pasta.path() + "/");
    TdmDominio dominio{&uni};
    // The globals are pointed at local objects and put back at the end. The checks in between are
    // EXPECT, which does not leave the function, so a failed one still reaches the restoring
    // lines.
    TdmDominio* dominioAnterior = dmDominio;
    dmDominio = &dominio;
    TSessao sessao;
    sessao.ApelidoUsuario = "VENDEDOR";
    sessao.DataInicialPadrao = QDate(2026, 9, 1);
    sessao.DataFinalPadrao = QDate(2026, 9, 30);
    TSessao* sessaoAnterior = Sessao;
    Sessao = &sessao;
    TdmAchaPar dmPar{&uni};
    TfrmAchaPar acha(&dmPar);
    TfrmHistVenSim tela(&dm);

    // the branch and the partner come in; the partner is looked up
    bool ok = true;
    // Takes the place of the user while the dialog is modal: it presses the keys and returns the
    // modal result. The cast is unchecked, so it holds only for the history dialog.
    d.script.OnModal = [&](QDialog* dlg) {
        auto* f = static_cast<TfrmHistVenSim*>(dlg);
        EXPECT_TRUE(f->chfilial->isChecked());
        EXPECT_EQ(f->cbFilial->Value(), "001");
        EXPECT_TRUE(f->chParceiro->isChecked());
        EXPECT_EQ(f->cdCodPar->text(), "    12");
        EXPECT_EQ(f->ednome->text(), "MARIA DA SILVA");
        // The start of the period comes from the session's default, not from the arguments.
        EXPECT_EQ(f->dtPerIni->Data(), QDate(2026, 9, 1));
        f->chPeriodo->setChecked(true);
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(d.script.Messages.empty()) << "branch, partner and period: no question";
        EXPECT_EQ(Notas(), (QStringList{"210", "201"}));
        // While a result is open the filters are locked, so what is on the screen keeps matching
        // the list; cancelling unlocks them.
        EXPECT_TRUE(f->btCancelar->isEnabled());
        EXPECT_FALSE(f->btPesquisar->isEnabled());
        EXPECT_FALSE(f->chfilial->isEnabled());
        // Notas left the cursor on the first sale listed, 210, which is the return.
        EXPECT_EQ(dm.qr_Parcela.RecordCount(), 0) << "the return has no instalments";
        // Moving the cursor is enough to refresh the instalments; the test does not call
        // AbreDetalhes. The five rows are those of the instalments test.
        dm.qr_Venda.Locate("NUMNOT", "   201");
        EXPECT_EQ(dm.qr_Parcela.RecordCount(), 5) << "the details follow the sale";
        // Changed after the search and followed by Esc, to show that the period reaches the
        // session even when the dialog is cancelled.
        f->dtPerIni->DefineData(QDate(2026, 8, 1));
        // one Esc cancels the result and closes
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(dm.qr_Venda.Active());
        EXPECT_TRUE(f->btPesquisar->isEnabled());
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    ok = tela.MostraHistorico("001", "001", "    12");
    EXPECT_FALSE(ok);
    EXPECT_EQ(sessao.DataInicialPadrao, QDate(2026, 8, 1)) << "the period is kept for the next inquiry";

    // a blank partner branch leaves the partner filter off; OK ends with true
    d.script.OnModal = [&](QDialog* dlg) {
        auto* f = static_cast<TfrmHistVenSim*>(dlg);
        // The partner's code is still passed in this second call; the blank branch alone keeps the
        // box unticked.
        EXPECT_FALSE(f->chParceiro->isChecked());
        f->chPeriodo->setChecked(true);
        // An invalid date stands for an empty field; the search writes today's date back into it.
        f->dtPerFim->DefineData(QDate());
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_EQ(f->dtPerFim->Data(), QDate::currentDate()) << "an empty end is today";
        QTest::keyClick(f, Qt::Key_F12);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_TRUE(tela.MostraHistorico("001", " ", "    12"));

    // The session and the domain module are locals, so the globals must stop pointing at them
    // before the function ends.
    Sessao = sessaoAnterior;
    dmDominio = dominioAnterior;
    // QTemporaryDir deletes its folder when it goes out of scope, so the path must not stay set
    // for later tests.
    DefinePastaTemporaria(QString());
}
