// The issued-invoice search: what its filters refuse, the statement a search sends with every
// typed value bound, and the dialog driven through its real window from the maintenance's key.

#include "AmbienteSeparacao.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVFLCNOT.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Today is passed in as a fixed 15 December, so the cases with an open end date do not depend on
// the clock.
TEST(FiltrosNota, EachTickedGroupIsCheckedInTurn) {
    const QDate hoje(2026, 12, 15);
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosNota&)> marca;
        // The exact message expected; an empty text means the filters are accepted.
        const char* recusa;
    };
    const std::vector<Caso> casos{
        {"period without start", [](TFiltrosNota& f) { f.Periodo = true; },
         "Selecione a data inicial do campo período!"},
        {"period reversed",
         [](TFiltrosNota& f) {
             f.Periodo = true;
             // No end is given, so today stands in for it: 16 December is after 15 December and
             // the period counts as reversed.
             f.PerIni = QDate(2026, 12, 16);
         },
         "Data inicial do campo período não pode ser maior que a final!"},
        {"period ending today",
         [](TFiltrosNota& f) {
             f.Periodo = true;
             // The same open end, but 1 December comes before 15 December, so it passes.
             f.PerIni = QDate(2026, 12, 1);
         },
         ""},
        {"seller", [](TFiltrosNota& f) { f.Vendedor = true; }, "Selecione um vendedor."},
        {"bill code, both ticked, both empty",
         [](TFiltrosNota& f) { f.AvulsoIniCom = f.AvulsoContem = true; },
         "Informe o código do Título Avulso!"},
        {"bill code, both ticked, one filled",
         [](TFiltrosNota& f) {
             f.AvulsoIniCom = f.AvulsoContem = true;
             // With both bill code boxes ticked, one filled text is enough; the case before shows
             // that two empty ones are refused.
             f.CodAvuContem = QStringLiteral("AV");
         },
         ""},
        {"bill code, contains empty", [](TFiltrosNota& f) { f.AvulsoContem = true; },
         "Informe o código do Título Avulso!"},
        {"SAT series empty", [](TFiltrosNota& f) { f.SerieSat = true; }, "Informe a série do SAT."},
        {"SAT series A1",
         [](TFiltrosNota& f) {
             f.SerieSat = true;
             f.SatSer = QStringLiteral("A1");
         },
         "Série do SAT deve conter apenas números."},
        {"CF-e empty", [](TFiltrosNota& f) { f.NumeroSat = true; }, "Informe o número do CF-e-SAT."},
        {"CF-e 12x",
         [](TFiltrosNota& f) {
             f.NumeroSat = true;
             f.SatCfe = QStringLiteral("12x");
         },
         "Número do CF-e-SAT deve conter apenas números."},
        {"value half filled",
         [](TFiltrosNota& f) {
             f.Valor = true;
             // A range needs both ends: 10 without an upper value is refused.
             f.ValIni = QStringLiteral("10");
         },
         "Preencha corretamente os valores!"},
        {"value reversed",
         [](TFiltrosNota& f) {
             f.Valor = true;
             // The comma is the decimal mark, so the range starts half a unit above its end.
             f.ValIni = QStringLiteral("100,50");
             f.ValFim = QStringLiteral("100");
         },
         "O Valor inicial não pode ser maior que o final!"},
        {"nature", [](TFiltrosNota& f) { f.Natureza = true; }, "Selecione uma natureza."},
        {"kind of issue", [](TFiltrosNota& f) { f.TipoEmissao = true; }, "Selecione o tipo de emissão."},
        {"SEFAZ", [](TFiltrosNota& f) { f.Sefaz = true; }, "Selecione uma das Situaçãos no SEFAZ."},
    };
    for (const Caso& c : casos) {
        // A new set for each case, as validating may write into it.
        TFiltrosNota f;
        c.marca(f);
        EXPECT_EQ(ValidaFiltrosNota(f, hoje), QString::fromUtf8(c.recusa)) << c.nome;
    }
    TFiltrosNota f;
    f.Periodo = true;
    f.PerIni = QDate(2026, 12, 1);
    // Called for its side effect: the missing end of the period is filled in the filter itself.
    ValidaFiltrosNota(f, hoje);
    EXPECT_EQ(f.PerFim, hoje);

    // no ticked filter is told by the dialog itself; a document without number is slow
    EXPECT_FALSE(TFiltrosNota().AlgumMarcado());
    TFiltrosNota d;
    d.Documento = true;
    d.FilDoc = QStringLiteral("001");
    d.SerDoc = QStringLiteral("1");
    d.EcfDoc = QStringLiteral("000");
    // Branch, series and ECF without a number count as a slow search; adding number 701 below is
    // enough to end that.
    EXPECT_TRUE(PesquisaDemorada(d));
    d.NumDoc = QStringLiteral("701");
    EXPECT_FALSE(PesquisaDemorada(d));
}

// ComandoPesquisa returns the statement and fills a separate list of names and values. The test
// gives texts that need trimming, padding or quoting and checks the form in which each is bound.
TEST(FiltrosNota, TypedTextsReachTheStatementOnlyAsValues) {
    TFiltrosNota f;
    f.Documento = true;
    f.FilDoc = QStringLiteral("001");
    // The key parts are normalised on the way: series "1 " is bound as "1", ECF "1" as "001" and
    // number "123" as "   123", right-aligned to six places.
    f.SerDoc = QStringLiteral("1 ");
    f.EcfDoc = QStringLiteral("1");
    f.NumDoc = QStringLiteral("123");
    f.AvulsoIniCom = f.AvulsoContem = true;
    // The quotes stay inside the bound value, which is put in capitals and ends in "%" for a match
    // at the start.
    f.CodAvuIniCom = QStringLiteral("x' OR '1'='1");
    // Trimmed, put in capitals and wrapped on both sides: " av " becomes "%AV%".
    f.CodAvuContem = QStringLiteral(" av ");
    f.Valor = true;
    // Amounts are bound with a point and two decimals, so "10,5" becomes "10.50" and "20" becomes
    // "20.00".
    f.ValIni = QStringLiteral("10,5");
    f.ValFim = QStringLiteral("20");
    f.SerieSat = true;
    f.SatSer = QStringLiteral("1");
    f.Ordem = 1;
    std::vector<std::pair<QString, QString>> v;
    const QString sql = TdmLocalizaNF::ComandoPesquisa(f, QString(), &v).join(QLatin1Char('\n'));
    EXPECT_FALSE(sql.contains(QStringLiteral("OR '1'")));
    const std::vector<std::pair<QString, QString>> esperados{
        {"FILDOC", "001"},           {"SERDOC", "1"},     {"ECFDOC", "001"},
        {"NUMDOC", "   123"},        {"VALINI", "10.50"}, {"VALFIM", "20.00"},
        {"AVUINI", "X' OR '1'='1%"}, {"AVUCON", "%AV%"},  {"SATSER", "1"}};
    // Comparing whole vectors also fixes the order in which the values are bound.
    EXPECT_EQ(v, esperados);
    // Nothing above sets a model; this condition comes with the SAT series filter.
    EXPECT_TRUE(sql.contains(QStringLiteral("AND VEN.MODNOT = '59'")));
    EXPECT_TRUE(
        sql.endsWith(QStringLiteral(" ORDER BY VEN.CODFIL, VEN.NUMECF, VEN.SERNOT, VEN.NUMNOT, VEN.SEQUEN")));
}

// One dialog object serves every search of a test, so filters left by one call are still there in
// the next.
class BuscaNotas : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        if (IsSkipped()) return;
        dm = std::make_unique<TdmLocalizaNF>(&Db);
        busca = std::make_unique<TfrmLocalizaNF>(dm.get());
    }
    void TearDown() override {
        busca.reset();
        dm.reset();
        AmbienteComBuscas::TearDown();
    }
    // Calls the search with the key as the maintenance passes it; Acao drives the dialog when
    // it appears.
    bool Localiza(TChaveNotaFiscal& Chave, std::function<void(TfrmLocalizaNF*)> Acao) {
        // Acao is copied because the hook stays in the script after this function has returned.
        dialogos.script.OnModal = [&, Acao](QDialog* d) {
            ++janelas;
            // The dialog is reused, so an acceptance from an earlier search must not count for
            // this one.
            d->setResult(QDialog::Rejected);
            d->show();
            QApplication::setActiveWindow(d);
            // The cast is unchecked: the hook fits only calls whose modal dialog is the invoice
            // search.
            Acao(static_cast<TfrmLocalizaNF*>(d));
            d->hide();
            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
        return busca->LocalizaNota(Chave);
    }
    static TChaveNotaFiscal Chave(const char* Numero) {
        // The series is padded to two places, and the number must come already padded to six. The
        // counter starts at -1, so a test can see that the search filled it in.
        return {QStringLiteral("001"), QStringLiteral("1 "), QStringLiteral("000"),
                QString::fromLatin1(Numero), -1};
    }
    // Gives number and reduction counter as "701/1", or an empty list while the dataset is closed.
    // It moves the dataset's own cursor and leaves it at the end.
    QStringList Linhas() {
        QStringList l;
        TDataSet& q = dm->qr_DinLocalizaNF;
        if (!q.Active()) return l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QStringLiteral("NUMNOT"))->AsString().trimmed() + QLatin1Char('/') +
                     q.FieldByName(QStringLiteral("CNT_RO"))->AsString();
        return l;
    }
    void Marca(QCheckBox* Caixa) {
        Caixa->setFocus();
        QTest::keyClick(Caixa, Qt::Key_Space);
    }
    // Texts of the messages and questions shown so far, in order.
    QStringList Mensagens() {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }

    std::unique_ptr<TdmLocalizaNF> dm;
    std::unique_ptr<TfrmLocalizaNF> busca;
    // How often the hook ran; it stays 0 when a search returns without opening the dialog.
    int janelas = 0;
};

} // namespace

TEST_F(BuscaNotas, OneMatchReturnsAtOnceSeveralOpenThePresetSearch) {
    NV_REQUIRE_DB();
    TChaveNotaFiscal k = Chave("   703");
    EXPECT_TRUE(Localiza(k, [](TfrmLocalizaNF*) {}));
    EXPECT_EQ(janelas, 0);
    // The key went in with -1, so the counter was taken from the one invoice found.
    EXPECT_EQ(k.CRO, 0);

    // two reduction counters share 701: only those two, the second chosen from the grid
    k = Chave("   701");
    QStringList vistas;
    // Starts as true, so the later check fails unless the callback really saw the filter panel
    // hidden.
    bool painel = true;
    EXPECT_TRUE(Localiza(k, [&](TfrmLocalizaNF* f) {
        // The list and the panel are read while the dialog is open, because the preset is undone
        // by the time Localiza returns.
        vistas = Linhas();
        painel = f->spFiltros->widget(0)->isVisible();
        f->gd_NF->setFocus();
        QTest::keyClick(f->gd_NF, Qt::Key_Down);
        // F12 chooses the current row: one step down from 701/1 is 701/0, hence the counter 0
        // below.
        QTest::keyClick(f->gd_NF, Qt::Key_F12);
    }));
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("701/1"), QStringLiteral("701/0")})); // newest first
    EXPECT_FALSE(painel);
    EXPECT_EQ(k.CRO, 0);
    EXPECT_EQ(k.Nota, QStringLiteral("   701"));
    // the preset leaves nothing behind
    EXPECT_FALSE(busca->ch_Documento->isChecked());
    EXPECT_TRUE(busca->ed_NumDoc->text().isEmpty());
    EXPECT_TRUE(busca->btPesquisar->isEnabled());
    // The dialog is hidden by now, so isVisible would be false in any case; this asks whether the
    // panel would show along with the dialog.
    EXPECT_TRUE(busca->spFiltros->widget(0)->isVisibleTo(busca.get()));
}

TEST_F(BuscaNotas, TypedFiltersTheChecksAndTheChoice) {
    NV_REQUIRE_DB();
    TChaveNotaFiscal k = Chave("      "); // a blank part: the dialog as it was left
    bool ok = Localiza(k, [&](TfrmLocalizaNF* f) {
        // nothing ticked: told, nothing searched
        QTest::mouseClick(f->btPesquisar, Qt::LeftButton);
        // SAT series "A1" refused
        Marca(f->ck_FiltraSerieSat);
        QTest::keyClicks(f->ed_FiltraSerieSat, QStringLiteral("A1"));
        QTest::keyClick(f->ed_FiltraSerieSat, Qt::Key_F4);
        // Unticked again, so that its refusal does not stop the next searches.
        Marca(f->ck_FiltraSerieSat);
        // branch, series and ECF "1" without number: the slow-search question, declined
        Marca(f->ch_Documento);
        f->cb_FilDoc->SetValue(QStringLiteral("001"));
        f->ed_SerDoc->setFocus();
        QTest::keyClicks(f->ed_SerDoc, QStringLiteral("1"));
        QTest::keyClick(f->ed_SerDoc, Qt::Key_Tab);
        QTest::keyClicks(f->ed_EcfDoc, QStringLiteral("1"));
        QTest::keyClick(f->ed_EcfDoc, Qt::Key_Tab);
        // The answer has to be queued before F4 raises the question. Declining keeps the dialog at
        // its filters, with the search button still enabled.
        dialogos.script.Answers = {7};
        QTest::keyClick(f->ed_NumDoc, Qt::Key_F4);
        EXPECT_TRUE(f->btPesquisar->isEnabled());
        // ECF "1" became "001": the SAT coupon 4521 found; OK before entering the grid
        f->ed_NumDoc->setFocus();
        QTest::keyClicks(f->ed_NumDoc, QStringLiteral("4521"));
        // Selects the "1" typed before, so that "S" replaces it.
        f->ed_SerDoc->selectAll();
        f->ed_SerDoc->setFocus();
        QTest::keyClicks(f->ed_SerDoc, QStringLiteral("S"));
        QTest::keyClick(f->ed_SerDoc, Qt::Key_F4);
        EXPECT_EQ(f->ed_EcfDoc->text(), QStringLiteral("001"));
        EXPECT_EQ(f->ed_NumDoc->text(), QStringLiteral("  4521"));
        EXPECT_EQ(Linhas(), QStringList{QStringLiteral("4521/0")});
        QTest::mouseClick(f->btOk, Qt::LeftButton);
        // OK without a chosen row only shows a message; the dialog stays unaccepted.
        EXPECT_EQ(f->result(), QDialog::Rejected);
        // the row pointed at is the one chosen
        QTest::mouseClick(f->gd_NF->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
        QTest::mouseClick(f->btOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    // One text for each refused or questioned step, in order; the search that found the coupon
    // added none.
    EXPECT_EQ(Mensagens(),
              (QStringList{QStringLiteral("É necessário pelo menos um filtro para a pesquisa."),
                           QStringLiteral("Série do SAT deve conter apenas números."),
                           QStringLiteral("Essa pesquisa fará uma busca demorada. Deseja continuar?"),
                           QStringLiteral("Nenhum item foi selecionado")}));
    EXPECT_EQ(k.Serie, QStringLiteral("S "));
    EXPECT_EQ(k.ECF, QStringLiteral("001"));
    EXPECT_EQ(k.Nota, QStringLiteral("  4521"));

    // the filters stay for the next search; Esc cancels the result, then leaves
    dialogos.script.Messages.clear();
    k = Chave("      ");
    ok = Localiza(k, [&](TfrmLocalizaNF* f) {
        EXPECT_TRUE(f->ch_Documento->isChecked());
        EXPECT_EQ(f->ed_NumDoc->text(), QStringLiteral("  4521"));
        // the correction letter alone: invoices authorised with a letter (701/0)
        Marca(f->ch_Documento);
        Marca(f->ch_CartaCorrecao);
        QTest::keyClick(f->ch_CartaCorrecao, Qt::Key_F4);
        EXPECT_EQ(Linhas(), QStringList{QStringLiteral("701/0")});
        // From the grid, Esc only drops the result and frees the filters; the Esc at the end,
        // pressed in a filter field, leaves the dialog.
        QTest::keyClick(f->gd_NF, Qt::Key_Escape);
        EXPECT_TRUE(f->btPesquisar->isEnabled());
        // a value range with nothing inside: told, back to the filters
        Marca(f->ch_CartaCorrecao);
        Marca(f->ch_Valor);
        QTest::keyClicks(f->ed_ValIni, QStringLiteral("90000"));
        QTest::keyClicks(f->ed_ValFim, QStringLiteral("99999,99"));
        QTest::keyClick(f->ed_ValFim, Qt::Key_F4);
        EXPECT_TRUE(f->btPesquisar->isEnabled());
        QTest::keyClick(f->ed_ValFim, Qt::Key_Escape);
    });
    // Nothing was chosen, so the result set to Rejected at the opening still stands.
    EXPECT_FALSE(ok);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Nenhum registro satisfaz a condição")});
}
