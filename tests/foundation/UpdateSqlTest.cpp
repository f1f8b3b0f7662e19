/*
 * Checks how cached edits of a TQuery reach the table through the three statements of a
 * TNORVELUpdateSQL. A test edits and posts rows, which stay in the cache, and ApplyUpdates then
 * runs the matching statement for each one. Parameters are filled from the fields by name, and
 * OLD_K takes the key as it was before the edit. Each statement must touch exactly one row.
 */
#include "foundation/NVUUpSQL.h"
#include "support/TestDb.h"

class UpdateSqlTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.ExecSQL("DROP TABLE IF EXISTS tt_upd");
        Db.ExecSQL("CREATE TABLE tt_upd (k varchar(6) PRIMARY KEY, a varchar(20), b varchar(20), m text, "
                   "grupo varchar(2), origem varchar(20))");
        Db.ExecSQL(
            "INSERT INTO tt_upd VALUES ('K1','a1','b1','memo 1','G1',NULL), ('K2','a2','b2',NULL,'G1',NULL)");
        q.SetConnection(&Db);
        q.CachedUpdates = true;
        // The order matters to the tests: First lands on K1 and Last on K2.
        q.SQL.SetText("SELECT k, a, b, m FROM tt_upd ORDER BY k");
        up.ModifySQL().SetText("UPDATE tt_upd SET k = :K, a = :A, b = :B, m = :M WHERE k = :OLD_K");
        // ORIGEM is not among the selected fields, so no field can fill it and its value has to be
        // set on the parameter.
        up.InsertSQL().SetText("INSERT INTO tt_upd (k, a, b, m, origem) VALUES (:K, :A, :B, :M, :ORIGEM)");
        up.DeleteSQL().SetText("DELETE FROM tt_upd WHERE k = :OLD_K");
        q.SetUpdateObject(&up);
        q.Open();
    }
    // concat_ws skips nulls, so a null column shortens the text and shows no empty place; a
    // missing row gives an empty text.
    QString row(const QString& k) {
        return Db
            .SelectValue("SELECT concat_ws('|', k, a, b, m, origem) FROM tt_upd WHERE k = :K", {{"K", k}})
            .toString();
    }
    TQuery q;
    TNORVELUpdateSQL up;
};

TEST_F(UpdateSqlTest, OldKeyInWhereAndUneditedFieldsKeepTheirValues) {
    q.Edit();
    q.FieldByName("K")->SetAsString("K9");
    q.FieldByName("A")->SetAsString("novo");
    q.Post();
    ApplyUpdates(&Db, {&q});
    EXPECT_EQ(row("K9"), "K9|novo|b1|memo 1"); // b and m were not edited: their values went, not null
    EXPECT_EQ(row("K1"), "");
    EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(UpdateSqlTest, UnmatchedParameterKeepsItsValueAndMemoGoesAsText) {
    up.GetQuery(TUpdateKind::ukInsert)->ParamByName("ORIGEM")->SetAsString("balcão");
    q.Append();
    q.FieldByName("K")->SetAsString("K3");
    q.FieldByName("M")->SetAsString("linha 1\nlinha 2 com 'aspas'");
    q.Post();
    ApplyUpdates(&Db, {&q});
    EXPECT_EQ(row("K3"), "K3|linha 1\nlinha 2 com 'aspas'|balcão");
    EXPECT_EQ(up.GetQuery(TUpdateKind::ukInsert)->ParamByName("M")->DataType, TFieldType::ftString);
}

TEST_F(UpdateSqlTest, ZeroOrSeveralRowsFailAndRollBack) {
    // Removed behind the open dataset, which still shows K2, so its update will find zero rows.
    Db.ExecSQL("DELETE FROM tt_upd WHERE k = 'K2'");
    q.Last();
    q.Edit();
    q.FieldByName("A")->SetAsString("x");
    q.Post();
    try {
        ApplyUpdates(&Db, {&q});
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, "Falha na atualização");
    }
    EXPECT_TRUE(q.UpdatesPending());

    // a statement rewritten at run time takes effect at the next apply: now it touches two rows
    up.ModifySQL().SetText("UPDATE tt_upd SET a = :A WHERE grupo = 'G1' OR k = :OLD_K");
    // K1 and K5 are now both in group G1, so the statement touches two rows.
    Db.ExecSQL("INSERT INTO tt_upd (k, grupo) VALUES ('K5', 'G1')");
    EXPECT_THROW(ApplyUpdates(&Db, {&q}), EDatabaseError);
    // No row holds the new value, so the two-row update was undone.
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_upd WHERE a = 'x'").toInt(), 0);

    // The edit is still pending from the failed attempts and goes through now that one row
    // matches.
    up.ModifySQL().SetText("UPDATE tt_upd SET a = :A WHERE k = 'K1'");
    ApplyUpdates(&Db, {&q});
    EXPECT_EQ(row("K1"), "K1|x|b1|memo 1");
}

TEST_F(UpdateSqlTest, DeleteUsesTheOldKey) {
    q.First();
    q.Delete();
    ApplyUpdates(&Db, {&q});
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(k, ',') FROM tt_upd").toString(), "K2");
}
