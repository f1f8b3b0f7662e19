/*
 * Checks how TSqlAdd puts a statement together line by line for several query classes. Built
 * plainly, it needs no further call for the lines to reach the query; built with true as second
 * argument, it holds them back until Apply.
 */
#include "foundation/NVUSQLAD.h"

#include <gtest/gtest.h>

TEST(SqlAdd, LinesOverEveryQueryKind) {
    TQuery bde;
    TSDQuery sd;
    TUniQuery uni;
    for (TCustomQuery* q : std::initializer_list<TCustomQuery*>{&bde, &sd, &uni})
        q->SQL.SetText("SELECT antigo");
    {
        TSqlAdd a(&bde), b(&sd), c(&uni);
        EXPECT_EQ(bde.SQL.Count(), 0); // creating the builder empties the statement
        for (TSqlAdd* s : {&a, &b, &c}) {
            s->Add("SELECT *");
            // An empty line is kept as a line, whereas a false condition adds none, so five calls
            // give four lines.
            s->Add("");
            s->AddIf("  FROM TT_USU", true);
            s->AddIf(" WHERE nunca", false);
            s->AddFmt(" WHERE FILUSU = '%s' AND NIVUSU > %d", true, {QString("001"), 2});
        }
    }
    QStringList expected{"SELECT *", "", "  FROM TT_USU", " WHERE FILUSU = '001' AND NIVUSU > 2"};
    EXPECT_EQ(bde.SQL.Lines(), expected);
    EXPECT_EQ(sd.SQL.Lines(), expected);
    EXPECT_EQ(uni.SQL.Lines(), expected);
}

TEST(SqlAdd, FormatIsEvaluatedOnlyWhenTheConditionHolds) {
    TUniQuery q;
    TSqlAdd s(&q);
    EXPECT_NO_THROW(s.AddFmt("%d", false, {QString("não é número")}));
    EXPECT_EQ(q.SQL.Count(), 0);
    EXPECT_THROW(s.AddFmt("%d", true, {QString("não é número")}), EConvertError);
}

TEST(SqlAdd, BufferedUniDACBuilder) {
    TUniQuery q;
    q.SQL.SetText("SELECT velho");
    int changes = 0;
    {
        TSqlAdd s(&q, true);
        // Hooked in after the builder has emptied the statement, so that change is not counted.
        // The former handler must still be called, as it keeps the parameters in step with the
        // text.
        auto prev = q.SQL.OnChange;
        q.SQL.OnChange = [&](TStrings* t) {
            ++changes;
            prev(t);
        };
        s.Add("SELECT :A");
        s.Add("  FROM DUAL");
        EXPECT_EQ(q.SQL.Count(), 0);
        s.Apply();
        EXPECT_EQ(q.SQL.Lines(), QStringList({"SELECT :A", "  FROM DUAL"}));
        EXPECT_EQ(changes, 1); // statement and parameters rebuilt once
        EXPECT_EQ(q.ParamCount(), 1);
    }
    TUniQuery r;
    r.SQL.SetText("SELECT velho");
    {
        TSqlAdd s(&r, true);
        s.Add("SELECT 1");
    }
    EXPECT_EQ(r.SQL.Count(), 0); // freed without Apply: empty

    TUniStoredProc sp;
    // The builder accepts a stored procedure; only Apply refuses it.
    TSqlAdd s(&sp, true);
    try {
        s.Apply();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Método não permitido para TUniStoredProc.");
    }
}
