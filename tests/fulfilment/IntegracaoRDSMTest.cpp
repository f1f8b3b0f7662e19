// The marketing-integration flags through their real window, on the demonstration's site DAVs of
// December: NF-e 650 (DAV 651, status empty), 651 (652), 652 (653, already finished there) and
// 655 (656, with a pre-sale "P" 656 of the same number); 654 is invoiced on paper and 655's NF-e is
// not authorised, so neither is ever listed.

#include "AmbienteSeparacao.h"

#include "fulfilment/NVFRDINT.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each case starts from an unticked filter set and ticks groups without giving them usable values.
// ValidaFiltrosRDInt answers with one refusal, a message plus the control it points at, so a set
// with two faults shows which group is checked first.
TEST(FiltrosRDInt, RefusalsInTheScreensOrder) {
    struct Caso {
        std::function<void(TFiltrosRDInt&)> marca;
        const char* mensagem;
        // Object name of the control the refusal points at; empty when nothing is ticked, as then
        // no single control is at fault.
        const char* controle;
    };
    const QDate d(2026, 12, 7);
    // The first and fourth cases tick two groups, both without a value: the expected messages put
    // branch before period and partner before status.
    const std::vector<Caso> casos{
        {[](TFiltrosRDInt& f) { f.Filial = f.Periodo = true; }, "Selecione a filial para efetuar a pesquisa.",
         "cb_Filial"},
        {[d](TFiltrosRDInt& f) {
             f.Periodo = true;
             f.De = d;
             // From 7 December to 6 December: the start lies after the end, and the refusal points
             // at the start date.
             f.Ate = d.addDays(-1);
         },
         "Data inicial não deve ser maior que a final.", "dt_VendaDe"},
        {[d](TFiltrosRDInt& f) {
             f.Periodo = true;
             // Only the start is given, so the refusal points at the end date instead.
             f.De = d;
         },
         "Selecione o Peridodo de venda para efetuar a pesquisa.", "dt_VendaAte"},
        {[](TFiltrosRDInt& f) { f.Parceiro = f.Status = true; },
         "Selecione o Parceiro para efetuar a pesquisa.", "cb_Parceiro"},
        {[](TFiltrosRDInt& f) { f.Origem = true; }, "Selecione a Origem da Venda para efetuar a pesquisa.",
         "cb_OrigemVenda"},
        {[](TFiltrosRDInt& f) { f.Natureza = true; },
         "Selecione a Natureza de operação para efetuar a pesquisa.", "cb_Natureza"},
        {[](TFiltrosRDInt& f) { f.Status = true; }, "Selecione o Status de envio para efetuar a pesquisa.",
         "cb_Status"},
        {[](TFiltrosRDInt&) {}, "Selecione ao menos uma condição de pesquisa.", ""},
    };
    for (const Caso& c : casos) {
        TFiltrosRDInt f;
        c.marca(f);
        const TRecusaFiltro r = ValidaFiltrosRDInt(f);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.Controle, QLatin1String(c.controle)) << c.mensagem;
    }
    // "Não Enviado" is a value: chosen, it passes
    TFiltrosRDInt f;
    f.Status = true;
    // Assigning a null string counts as a choice, while the case above that ticks Status and never
    // touches RdsEnv is refused. The validator therefore cannot judge this field by emptiness
    // alone.
    f.RdsEnv = QString();
    EXPECT_TRUE(ValidaFiltrosRDInt(f).Mensagem.isEmpty());
}

// Opens the real window for each test and gives helpers that act on it by key and mouse. Results
// are read in two places: Linhas shows what the open dataset holds, Flags what the table has
// stored.
class TelaIntegracaoRDSM : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to stop by
        // itself before it builds a window without its environment.
        if (IsSkipped()) return;
        uni.OnTrace = [this](const QString& sql) { enviados << sql; };
        dm = std::make_unique<TdmRDInt>(&uni);
        tela = std::make_unique<TfrmIntegracaoRDSM>(dm.get());
        tela->show();
        // The tests check which control has the focus, which needs an active window; the pending
        // events are handled before the first key is sent.
        QApplication::setActiveWindow(tela.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window was given a plain pointer to the data module, so it goes first.
        tela.reset();
        dm.reset();
        // The trace handler captures this fixture and must not stay on the connection after it.
        uni.OnTrace = nullptr;
        AmbienteComBuscas::TearDown();
    }
    // This toggles instead of setting: a second call on the same box unticks it, which the tests
    // use to drop a filter.
    void Marca(QCheckBox* Caixa) {
        Caixa->setFocus();
        QTest::keyClick(Caixa, Qt::Key_Space);
    }
    // The first week of December, typed, and F4.
    void PesquisaSemana() {
        // The period box must be unticked on entry, or this would switch the filter off.
        Marca(tela->ck_PeriodoVenda);
        Digita(tela->dt_VendaDe, "01122026");
        Digita(tela->dt_VendaAte, "07122026");
        QTest::keyClick(tela->dt_VendaAte, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    static void Digita(QDateEdit* Data, const char* Texto) {
        Data->setFocus();
        // Typing starts in the day section and runs on into month and year, so "01122026" becomes
        // 01/12/2026.
        Data->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(Data, QLatin1String(Texto));
    }
    QStringList Linhas(std::initializer_list<const char*> Campos) {
        return LinhasDe(dm->qr_integracao, Campos);
    }
    // Toggles "Integrar?" on the row of that DAV with a click.
    void Integra(const char* NumPed) {
        TDataSet& l = dm->qr_integracao;
        int linha = -1;
        for (int i = 0; i < l.RecordCount(); ++i)
            if (l.ValueAt(i, l.FieldByName(QStringLiteral("NUMPED"))).toString() == QLatin1String(NumPed))
                linha = i;
        // A failed ASSERT leaves only this helper; the calling test goes on without the click.
        ASSERT_GE(linha, 0) << NumPed;
        TwwDBGrid* g = tela->gr_Integracao;
        // The dataset's row number serves as the grid's row, and the column is found by field
        // name, so the order of the columns does not matter.
        const QModelIndex c = g->model()->index(linha, g->ColumnIndex(QStringLiteral("RDSINT")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(c).center());
    }
    // Reads the stored row, not the window's copy. A missing value shows as "-" and an empty one
    // as nothing, so "F//-" has an empty status and "F/-/-" a missing one. TipPed separates the
    // two orders numbered 656.
    QString Flags(const char* NumPed, const char* TipPed = "O") {
        return Db
            .SelectValue(
                QStringLiteral("SELECT COALESCE(RDSINT, '-')||'/'||COALESCE(RDSENV, '-')||'/'||"
                               "COALESCE(TO_CHAR(RDSDTI, 'DD/MM/YYYY HH24:MI'), '-') FROM TT_ORC "
                               "WHERE CODFIL = '001' AND TIPPED = :T AND NUMPED = :N"),
                {{QStringLiteral("T"), QLatin1String(TipPed)}, {QStringLiteral("N"), QLatin1String(NumPed)}})
            .toString();
    }

    std::unique_ptr<TdmRDInt> dm;
    std::unique_ptr<TfrmIntegracaoRDSM> tela;
    // Text of each statement traced on the connection, in the order sent.
    QStringList enviados;
};

// The scheduling on a database of its own.
class TelaIntegracaoRDSMAgenda : public TelaIntegracaoRDSM {};

} // namespace

// The steps build on each other: the second save and the last search depend on the flags stored by
// the first save.
TEST_F(TelaIntegracaoRDSM, OnlyAuthorisedElectronicDocumentsTickedAndSaved) {
    NV_REQUIRE_DB();
    EXPECT_TRUE(tela->ck_Filial->hasFocus());
    // a reversed period is refused, nothing sent
    Marca(tela->ck_PeriodoVenda);
    Digita(tela->dt_VendaDe, "07122026");
    Digita(tela->dt_VendaAte, "01122026");
    // Drops what opening the window may have sent, so that the check below sees only the refused
    // search.
    enviados.clear();
    QTest::keyClick(tela->dt_VendaAte, Qt::Key_F4);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Data inicial não deve ser maior que a final."));
    EXPECT_TRUE(tela->dt_VendaDe->hasFocus());
    EXPECT_TRUE(enviados.isEmpty());
    // Unticks the period, because PesquisaSemana ticks it again.
    Marca(tela->ck_PeriodoVenda);

    PesquisaSemana();
    ASSERT_TRUE(dm->qr_integracao.Active()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Linhas({"NUMPED", "NUMNOT", "TIPNOT", "FLGEST", "RDSINT", "RDSENV", "NOMCLI"}),
              (QStringList{"00000656 655 N.F.F Em Aberto F Não Enviado MARINA SALGADO REIS",
                           "00000653 652 N.F.F Em Aberto T Finalizado ATELIÊ CASA VIVA DECORAÇÕES LTDA",
                           "00000652 651 N.F.F Quitado F Não Enviado MARINA SALGADO REIS",
                           "00000651 650 N.F.F Em Aberto F Não Enviado ATELIÊ CASA VIVA DECORAÇÕES LTDA"}));
    EXPECT_FALSE(tela->bt_Pesquisar->isEnabled());
    EXPECT_FALSE(tela->bt_Replicar->isEnabled());

    // two ticked: "T" and "E" written; the finished one ticked goes back to "E"; the pre-sale
    // of the same number untouched
    Integra("00000656");
    Integra("00000652");
    QTest::keyClick(tela->gr_Integracao, Qt::Key_F12);
    EXPECT_TRUE(dm->qr_integracao.Active());
    EXPECT_FALSE(dm->qr_integracao.UpdatesPending());
    EXPECT_EQ(Flags("00000656"), QStringLiteral("T/E/-"));
    EXPECT_EQ(Flags("00000652"), QStringLiteral("T/E/-"));
    // Nobody clicked 653 here: it came already ticked, and saving still turns its "Finalizado"
    // into "E".
    EXPECT_EQ(Flags("00000653"), QStringLiteral("T/E/06/12/2026 08:00"));
    EXPECT_EQ(Flags("00000651"), QStringLiteral("F//-"));
    EXPECT_EQ(Flags("00000656", "P"), QStringLiteral("F/-/-"));
    EXPECT_EQ(Linhas({"RDSINT", "RDSENV"}),
              (QStringList{"T Enviado", "T Enviado", "T Enviado", "F Não Enviado"}));

    // unticking a "T" row writes "F" and keeps its status
    Integra("00000652");
    QTest::keyClick(tela->gr_Integracao, Qt::Key_F12);
    EXPECT_EQ(Flags("00000652"), QStringLiteral("F/E/-"));

    // Esc returns to the filters; "Não Enviado" now keeps only the DAV never sent
    QTest::keyClick(tela->gr_Integracao, Qt::Key_Escape);
    EXPECT_TRUE(tela->bt_Pesquisar->isEnabled());
    Marca(tela->ck_Status);
    tela->cb_Status->setFocus();
    QTest::keyClicks(tela->cb_Status, QStringLiteral("N"));
    QTest::keyClick(tela->cb_Status, Qt::Key_F4);
    // The period filter is still on. 656, 652 and 653 all hold "E" by now, even the unticked 652,
    // so only the empty status of 651 matches.
    EXPECT_EQ(Linhas({"NUMPED"}), (QStringList{"00000651"}));
    // no typed value inside any statement
    for (const QString& s : enviados)
        EXPECT_FALSE(s.contains(QStringLiteral("2026-12")) || s.contains(QStringLiteral("'001'")))
            << s.toStdString();
}

// It needs DAVs 651, 652 and 656 still unsent, and the saves of the other test would already have
// marked two of them "E".
TEST_F(TelaIntegracaoRDSMAgenda, TheTickedRowsAreScheduledAndSavedByOK) {
    NV_REQUIRE_DB();
    // the partner typed: its name shown, its DAVs listed
    Marca(tela->ck_Parceiro);
    tela->cb_Parceiro->setFocus();
    QTest::keyClicks(tela->cb_Parceiro, QStringLiteral("650"));
    QTest::keyClick(tela->cb_Parceiro, Qt::Key_Return);
    EXPECT_EQ(tela->db_NOMCLI->text(), QStringLiteral("MARINA"));
    // Unticks the partner again so that it does not narrow the status search.
    Marca(tela->ck_Parceiro);
    // "Não Enviado": the empty status (651) and the missing one (652, 656)
    Marca(tela->ck_Status);
    tela->cb_Status->setFocus();
    QTest::keyClicks(tela->cb_Status, QStringLiteral("N"));
    QTest::keyClick(tela->cb_Status, Qt::Key_F4);
    EXPECT_EQ(Linhas({"NUMPED", "RDSENV"}),
              (QStringList{"00000656 Não Enviado", "00000652 Não Enviado", "00000651 Não Enviado"}));

    // nothing ticked: the message, nothing asked
    bool perguntou = false;
    // The hook stands in for the user at the modal dialog: it types date and time, and its return
    // value is the button pressed.
    dialogos.script.OnModal = [&](QDialog* d) {
        perguntou = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione a data do agendamento"));
        auto* data = d->findChild<QDateEdit*>(QStringLiteral("dtData"));
        auto* hora = d->findChild<QTimeEdit*>(QStringLiteral("dtHora"));
        // Without both editors it cancels instead of using a null pointer.
        if (!data || !hora) return int(mrCancel);
        data->setFocus();
        data->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(data, QStringLiteral("20122026"));
        hora->setFocus();
        hora->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(hora, QStringLiteral("093000"));
        return int(mrOk);
    };
    dm->qr_integracao.First();
    // 653 is finished and so not in this list; its stored flags are kept to compare after the
    // save.
    const QString finalizado = Flags("00000653");
    QTest::mouseClick(tela->bt_Agendamento, Qt::LeftButton);
    EXPECT_EQ(Mensagens().last(), QStringLiteral(" Selecione os Registros a serem agendados."));
    EXPECT_FALSE(perguntou);

    // three ticked with the space bar: scheduled, shown, pending until OK
    TwwDBGrid* g = tela->gr_Integracao;
    g->setFocus();
    for (const char* n : {"00000656", "00000652", "00000651"}) {
        TDataSet& l = dm->qr_integracao;
        for (int i = 0; i < l.RecordCount(); ++i)
            if (l.ValueAt(i, l.FieldByName(QStringLiteral("NUMPED"))).toString() == QLatin1String(n))
                g->setCurrentIndex(g->model()->index(i, g->ColumnIndex(QStringLiteral("RDSINT"))));
        QTest::keyClick(g, Qt::Key_Space);
    }
    QTest::mouseClick(tela->bt_Agendamento, Qt::LeftButton);
    EXPECT_TRUE(perguntou);
    EXPECT_EQ(Mensagens().last(), QStringLiteral("3 Registros agendados para integração"));
    EXPECT_EQ(Linhas({"NUMPED", "RDSINT", "RDSENV", "RDSDTI"}),
              (QStringList{"00000656 T Enviado 20/12/2026 09:30", "00000652 T Enviado 20/12/2026 09:30",
                           "00000651 T Enviado 20/12/2026 09:30"}));
    // The grid already shows the tick, the status and the date, but the table still has its old
    // values: scheduling changes only the dataset.
    EXPECT_EQ(Flags("00000656"), QStringLiteral("F/-/-"));
    QTest::mouseClick(tela->bt_Confirmar, Qt::LeftButton);
    EXPECT_EQ(Flags("00000656"), QStringLiteral("T/E/20/12/2026 09:30"));
    EXPECT_EQ(Flags("00000651"), QStringLiteral("T/E/20/12/2026 09:30"));
    EXPECT_EQ(Flags("00000653"), finalizado);
    // The pre-sale shares the number 656, so a save that did not tell the order types apart would
    // change it too.
    EXPECT_EQ(Flags("00000656", "P"), QStringLiteral("F/-/-"));
}
