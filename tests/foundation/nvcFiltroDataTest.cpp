/*
 * Exercises a date-range filter widget, in which each row holds a lower and an upper bound that
 * can be switched on separately, and the function that turns Delphi date patterns into Qt ones. A
 * test sets the bounds through De and Ate, then reads back the SQL text from MontaCondicoes or the
 * readable line from Resumo. The fixture builds a new filter for each test with row 0 already on
 * DATHOR, so rows added later start at index 1. The database kind is set by a free function and
 * outlives the fixture, which is why TearDown resets it.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/nvcFiltroData.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "support/GuiApp.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Takes day, month, year, the reverse of QDate's own order. Without a time it gives midnight, and
// the expected SQL depends on that: a midnight lower bound is written without a time, a midnight
// upper bound as 23:59:59.
QDateTime Dia(int d, int m, int a, int h = 0, int min = 0, int s = 0) {
    return {QDate(a, m, d), QTime(h, min, s)};
}

// {} is a bound that is off and empty, while {true, {}} is on with no date, which asks for null
// values.
struct Limite {
    bool ligado = false;
    QDateTime data; // invalid: empty picker
};

// Writes both the date and the switch on each call, so a table case can't inherit a bound from the
// case before it on the same row.
void Define(TnvItemFiltroData* item, const Limite& l) {
    item->SetData(l.data);
    item->SetChecked(l.ligado);
}

class FiltroDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before any widget is constructed, so this must come
        // before the filter is made.
        EnsureApp();
        filtro = std::make_unique<TnvFiltroData>();
        filtro->AdicionaFiltro("Emissão", "DATHOR");
    }
    void TearDown() override { DefineTipoBanco(TTipoBanco::tbOracle); }
    std::unique_ptr<TnvFiltroData> filtro;
};

} // namespace

TEST_F(FiltroDataTest, ConditionsOfOneRow) {
    struct Caso {
        Limite de, ate;
        QString condicao; // empty: nothing appended
    };
    // A bound that is on without a date outweighs the other one: {on, 1 May} with {on, empty}
    // gives only IS NULL, and the 1 May limit is dropped. The blank after IS NULL is part of the
    // text compared.
    const Caso casos[] = {
        {{}, {}, ""},
        {{false, Dia(1, 5, 2024)}, {false, Dia(31, 5, 2024)}, ""},
        {{true, Dia(1, 5, 2024)}, {}, "DATHOR >= TO_DATE('01/05/2024','DD/MM/YYYY')"},
        {{}, {true, Dia(31, 5, 2024)}, "DATHOR <= TO_DATE('31/05/2024 23:59:59','DD/MM/YYYY HH24:MI:SS')"},
        {{true, Dia(1, 5, 2024)},
         {true, Dia(31, 5, 2024)},
         "DATHOR >= TO_DATE('01/05/2024','DD/MM/YYYY') AND "
         "DATHOR <= TO_DATE('31/05/2024 23:59:59','DD/MM/YYYY HH24:MI:SS')"},
        {{true, Dia(1, 5, 2024, 8, 30)},
         {true, Dia(1, 5, 2024, 18, 0, 5)},
         "DATHOR >= TO_DATE('01/05/2024 08:30:00','DD/MM/YYYY HH24:MI:SS') AND "
         "DATHOR <= TO_DATE('01/05/2024 18:00:05','DD/MM/YYYY HH24:MI:SS')"},
        {{true, Dia(1, 5, 2024)}, {true, {}}, "DATHOR IS NULL "},
        {{true, {}}, {true, Dia(31, 5, 2024)}, "DATHOR IS NULL "},
        {{true, {}}, {}, "DATHOR IS NULL "},
    };
    // the same text on both database kinds: the schema's TO_DATE keeps the time of day
    for (TTipoBanco tipo : {TTipoBanco::tbOracle, TTipoBanco::tbPostgreSQL}) {
        DefineTipoBanco(tipo);
        for (const Caso& c : casos) {
            Define(filtro->De(0), c.de);
            Define(filtro->Ate(0), c.ate);
            // The entry already in the list shows that MontaCondicoes appends and does not clear.
            // A row with two bounds adds a single string joined by AND, so the list grows by one
            // at most here.
            QStringList condicoes{"ANTES"};
            filtro->MontaCondicoes(condicoes);
            QStringList esperado{"ANTES"};
            if (!c.condicao.isEmpty()) esperado << c.condicao;
            EXPECT_EQ(condicoes, esperado) << c.condicao.toStdString();
        }
    }
}

TEST_F(FiltroDataTest, BoundsOutOfOrderNameTheRow) {
    filtro->AdicionaFiltro("Vencimento", "DATVEN");
    Define(filtro->De(0), {true, Dia(1, 5, 2024)});
    Define(filtro->De(1), {true, Dia(10, 5, 2024, 12)});
    Define(filtro->Ate(1), {true, Dia(10, 5, 2024, 9)}); // same day, earlier hour: accepted
    QStringList condicoes;
    filtro->MontaCondicoes(condicoes);
    EXPECT_EQ(condicoes.size(), 2);

    // 9 May is a day before the lower bound of 10 May, so this row is refused, whereas 12:00
    // against 09:00 on one day passed above.
    Define(filtro->Ate(1), {true, Dia(9, 5, 2024)});
    condicoes.clear();
    try {
        filtro->MontaCondicoes(condicoes);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "As datas devem estar em ordem cronológica em Vencimento");
    }
    // the earlier row stays, nothing of the refused row
    EXPECT_EQ(condicoes, QStringList({"DATHOR >= TO_DATE('01/05/2024','DD/MM/YYYY')"}));

    // The overload for TStrings must give the same texts. Switching off the upper bound first
    // removes the conflict, so row 1 yields its lower limit alone.
    TStrings linhas;
    Define(filtro->Ate(1), {});
    filtro->MontaCondicoes(linhas);
    EXPECT_EQ(linhas.Lines(),
              QStringList({"DATHOR >= TO_DATE('01/05/2024','DD/MM/YYYY')",
                           "DATVEN >= TO_DATE('10/05/2024 12:00:00','DD/MM/YYYY HH24:MI:SS')"}));
}

TEST_F(FiltroDataTest, SummaryFollowsEveryChange) {
    TnvItemFiltroData* de = filtro->De(0);
    TnvItemFiltroData* ate = filtro->Ate(0);
    EXPECT_EQ(filtro->Titulo(0), "Emissão");
    EXPECT_EQ(filtro->Resumo(0), "<Sem Filtro>");
    de->SetData(Dia(1, 5, 2024));
    EXPECT_EQ(filtro->Resumo(0), "<Sem Filtro>"); // a date alone does not switch the bound on
    de->SetChecked(true);
    EXPECT_EQ(filtro->Resumo(0), "Desde 01/05/2024 00:00:00 ");
    ate->SetChecked(true);
    EXPECT_EQ(filtro->Resumo(0), "Igual a Nulo");
    ate->SetData(Dia(31, 5, 2024, 23, 59, 59));
    EXPECT_EQ(filtro->Resumo(0), "Desde 01/05/2024 00:00:00 Até 31/05/2024 23:59:59");
    ate->SetDisplayFormat("DD/MM/YY");
    // Each bound is shown in its own format. The quotes keep the "d" of "de" from being read as a
    // day, so 2 May becomes "02 de maio".
    de->SetDisplayFormat("DD \"de\" mmmm");
    de->SetData(Dia(2, 5, 2024));
    EXPECT_EQ(filtro->Resumo(0), "Desde 02 de maio Até 31/05/24");
    de->SetData({});
    EXPECT_EQ(filtro->Resumo(0), "Igual a Nulo");
    de->AceitaNulo = false; // an empty lower bound is then passed over
    // Switching off and on again makes the summary get rebuilt after AceitaNulo has changed.
    de->SetChecked(false);
    de->SetChecked(true);
    EXPECT_EQ(filtro->Resumo(0), "Até 31/05/24");
}

TEST_F(FiltroDataTest, CheckBoxSwitchesThePicker) {
    TnvItemFiltroData* de = filtro->De(0);
    de->setObjectName("Inicio");
    EXPECT_EQ(de->CheckBox()->objectName(), "ckInicio");
    EXPECT_EQ(de->Seletor()->objectName(), "dtInicio");
    EXPECT_FALSE(de->Seletor()->isEnabled());
    EXPECT_FALSE(de->Data().isValid()); // starts empty

    // Focus can only be checked in an active window, so the filter is shown and pending events are
    // handled before the click.
    filtro->show();
    filtro->activateWindow();
    QCoreApplication::processEvents();
    de->CheckBox()->click();
    EXPECT_TRUE(de->Checked());
    EXPECT_TRUE(de->Seletor()->isEnabled());
    ASSERT_TRUE(filtro->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), de->Seletor());

    // Enter goes on to the next row: the upper bound, whose picker is off, then the next filter
    filtro->AdicionaFiltro("Vencimento", "DATVEN");
    filtro->Ate(1)->SetChecked(true);
    de->Seletor()->setFocus();
    // Looks up the focused widget on each call, so repeated calls walk through the rows from
    // wherever the last one ended.
    auto enter = [] {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tecla);
    };
    enter();
    EXPECT_EQ(QApplication::focusWidget(), filtro->Ate(0));
    enter();
    EXPECT_EQ(filtro->currentItem(), filtro->topLevelItem(1));
    enter();
    enter();
    EXPECT_EQ(QApplication::focusWidget(), filtro->Ate(1)->Seletor());
    de->CheckBox()->click();
    EXPECT_FALSE(de->Seletor()->isEnabled());

    // Delete empties a picker
    de->SetChecked(true);
    de->SetData(Dia(3, 5, 2024));
    // Sent straight to the picker, so focus plays no part. The bound stays on with its date gone,
    // hence the null summary.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(de->Seletor(), &del);
    EXPECT_FALSE(de->Data().isValid());
    EXPECT_EQ(filtro->Resumo(0), "Igual a Nulo");
}

TEST_F(FiltroDataTest, PanelsBelongToTheControl) {
    // Not deleted here: the filter takes ownership, and the QPointer below turns null once the
    // filter has destroyed the panel.
    auto* de = new TnvItemFiltroData;
    auto* ate = new TnvItemFiltroData;
    de->Expressao = "T.DATEMI";
    ate->Expressao = "T.DATEMI";
    EXPECT_EQ(filtro->AdicionaFiltro("Entrega", de, ate, "De", "Até"), 1);
    EXPECT_EQ(filtro->De(1), de);
    EXPECT_EQ(filtro->Ate(1), ate);
    EXPECT_EQ(filtro->QuantidadeFiltros(), 2);
    de->SetData(Dia(5, 6, 2024));
    de->SetChecked(true);
    EXPECT_EQ(filtro->Resumo(1), "De 05/06/2024 00:00:00 ");
    QPointer<TnvItemFiltroData> vigia(de);
    filtro.reset();
    EXPECT_TRUE(vigia.isNull());
}

TEST(FormatoDataHora, DelphiPatternsAsQtFormats) {
    // The hour letter depends on the whole pattern: "hh" becomes "HH" unless am/pm follows, when
    // it stays "hh". Letters with no meaning in a pattern, such as "X", come out quoted.
    const std::pair<const char*, const char*> casos[] = {
        {"DD/MM/YYYY HH:NN:SS", "dd/MM/yyyy HH:mm:ss"},
        {"dd/mm/yy", "dd/MM/yy"},
        {"hh:mm", "HH:mm"}, // "m" after an hour is minutes
        {"hh:nn am/pm", "hh:mm AP"},
        {"mmmm/yyyy", "MMMM/yyyy"},
        {"\"dia\" d", "'dia' d"},
        {"ddddd", "dd/MM/yyyy"},
        {"dd 'de' mmm", "dd 'de' MMM"},
        {"HH:NN:SS.ZZZ", "HH:mm:ss.zzz"},
        {"Xd", "'X'd"},
    };
    for (const auto& [delphi, qt] : casos)
        EXPECT_EQ(FormatoDataHoraQt(delphi), qt) << delphi;
}
