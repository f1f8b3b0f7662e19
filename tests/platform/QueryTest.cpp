#include "platform/Query.h"
#include "support/TestDb.h"

#include <functional>

class QueryTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.ExecSQL("DROP TABLE IF EXISTS tt_tst");
        Db.ExecSQL("CREATE TABLE tt_tst (codfil varchar(3) NOT NULL, codigo varchar(6) NOT NULL, "
                   "nome varchar(40), valor numeric(15,2), data timestamp, obs text, "
                   "CONSTRAINT pk_tst PRIMARY KEY (codfil, codigo), "
                   "CONSTRAINT ck_tst_valor CHECK (valor >= 0))");
        Db.ExecSQL("INSERT INTO tt_tst VALUES ('001','     1','Tinta',10.50,'2026-12-31 23:59:59','obs'),"
                   "('001','     2','Pincel',NULL,NULL,NULL)");
    }
    void open(TCustomQuery& q, const QString& sql) {
        q.SetConnection(&Db);
        q.SQL.SetText(sql);
    }
    // An open query in cached-updates mode written through the update object.
    void cacheada(TUniQuery& q, TDataSetUpdateObject& up, const QString& sql) {
        open(q, sql);
        q.CachedUpdates = true;
        q.SetUpdateObject(&up);
        q.Open();
    }
};

TEST_F(QueryTest, ParametersBindByNameInAnyCaseAndUnknownOrUnboundRaise) {
    TUniQuery q;
    open(q, "SELECT nome FROM tt_tst WHERE codfil = :CodFil AND codigo = :CODIGO");
    q.ParamByName("codfil")->SetAsString("001");
    q.ParamByName("Codigo")->SetAsString("     2");
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "Pincel");
    q.Close();
    EXPECT_THROW(q.ParamByName("NAOEXISTE"), EDatabaseError);

    TUniQuery u;
    open(u, "SELECT 1 FROM dual WHERE :A = 'x'");
    EXPECT_THROW(u.Open(), EDatabaseError); // unbound
    u.ParamByName("A")->Clear();            // an explicit NULL is bound
    u.Open();
    EXPECT_TRUE(u.IsEmpty());
}

// A date or time that is not valid is sent as NULL (the server refuses empty text for them).
TEST_F(QueryTest, InvalidDatesBindAsNull) {
    for (const QVariant& v : {QVariant(QDateTime()), QVariant(QDate()), QVariant(QTime())}) {
        TUniQuery q;
        open(q, "SELECT CAST(:D AS TIMESTAMP) IS NULL AS VAZIO");
        q.ParamByName("D")->SetValue(v);
        q.Open();
        EXPECT_TRUE(q.FieldByName("VAZIO")->AsBoolean()) << v.typeName();
    }
}

TEST_F(QueryTest, TextsRoundTripUnchanged) {
    const QString texts[] = {"Pré-Venda", "D'Ávila \"aspas\"", "C:\\dados\\pasta\\",
                             "; DROP TABLE tt_tst; --", "ação ç ã õ é ü ñ €"};
    TUniQuery q;
    open(q, "SELECT CAST(:T AS varchar) AS t FROM dual");
    for (const QString& t : texts) {
        q.Close();
        q.ParamByName("T")->SetAsString(t);
        q.Open();
        EXPECT_EQ(q.FieldByName("T")->AsString(), t);
    }
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_tst").toInt(), 2);
}

TEST_F(QueryTest, LineBreaksInsideALiteralSurviveTheStatementsLines) {
    TUniQuery q;
    open(q, "SELECT 'linha 1\r\nlinha 2\nfim' AS t,\r\n"
            "       'it''s -- no comment' AS u -- it's a comment\r\n"
            "  FROM dual");
    EXPECT_EQ(q.SQL.Count(), 3);
    q.Open();
    EXPECT_EQ(q.FieldByName("T")->AsString(), "linha 1\r\nlinha 2\nfim");
    EXPECT_EQ(q.FieldByName("U")->AsString(), "it's -- no comment");
}

TEST_F(QueryTest, ResultColumnsKeepTheirTypes) {
    TQuery q;
    open(q, "SELECT codigo, valor, data, obs, 1::integer AS n, CAST(NULL AS numeric(15,4)) AS nulo "
            "FROM tt_tst ORDER BY codigo");
    q.Open();
    EXPECT_EQ(q.FieldByName("CODIGO")->DataType, TFieldType::ftString);
    EXPECT_EQ(q.FieldByName("CODIGO")->Size, 6);
    EXPECT_EQ(q.FieldByName("VALOR")->DataType, TFieldType::ftFMTBcd);
    EXPECT_EQ(q.FieldByName("VALOR")->Scale, 2);
    EXPECT_EQ(q.FieldByName("NULO")->Scale, 4);
    EXPECT_TRUE(q.FieldByName("NULO")->IsNull());
    EXPECT_EQ(q.FieldByName("DATA")->AsDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(q.FieldByName("OBS")->DataType, TFieldType::ftMemo);
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 1);
    q.Next();
    EXPECT_TRUE(q.FieldByName("VALOR")->IsNull());
    EXPECT_TRUE(q.FieldByName("DATA")->IsNull());
    // every column is writable in the cache, computed ones too
    q.CachedUpdates = true;
    q.Edit();
    q.FieldByName("N")->SetAsInteger(5);
    q.Post();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 5);
}

// A value equal to the one above it in its column is shared, not converted again: each row still
// reads its own values, through nulls and empty texts between equal ones, and editing one row
// leaves the row it shares with as it was; a row's old values are those it was loaded with.
TEST_F(QueryTest, RepeatedValuesOfAColumnLoadAsTheirOwn) {
    TQuery q;
    open(q,
         "SELECT n, t, v, d FROM (VALUES (1, 'A', 1.5, DATE '2026-12-15'), (2, 'A', 1.5, DATE '2026-12-15'),"
         " (3, NULL, NULL, NULL), (4, 'A', 1.5, DATE '2026-12-15'), (5, '', 2.25, DATE '1999-01-31'),"
         " (6, NULL, 2.25, DATE '1999-01-31'), (7, '', NULL, DATE '2026-12-15')) x (n, t, v, d) ORDER BY n");
    q.CachedUpdates = true;
    q.Open();
    struct TLinha {
        QVariant t, v;
        QDate d;
    };
    const std::vector<TLinha> esperado = {
        {"A", 1.5, {2026, 12, 15}}, {"A", 1.5, {2026, 12, 15}}, {{}, {}, {}},
        {"A", 1.5, {2026, 12, 15}}, {"", 2.25, {1999, 1, 31}},  {{}, 2.25, {1999, 1, 31}},
        {"", {}, {2026, 12, 15}},
    };
    for (const TLinha& e : esperado) {
        const int n = q.FieldByName("N")->AsInteger();
        EXPECT_EQ(q.FieldByName("T")->IsNull(), e.t.isNull()) << n;
        if (!e.t.isNull()) {
            EXPECT_EQ(q.FieldByName("T")->AsString(), e.t.toString()) << n;
        }
        EXPECT_EQ(q.FieldByName("V")->IsNull(), e.v.isNull()) << n;
        if (!e.v.isNull()) {
            EXPECT_DOUBLE_EQ(q.FieldByName("V")->AsFloat(), e.v.toDouble()) << n;
        }
        EXPECT_EQ(q.FieldByName("D")->AsDateTime().date(), e.d) << n;
        q.Next();
    }
    // a row's old values are those it was loaded with, through an edit and back
    q.First();
    EXPECT_EQ(q.FieldByName("T")->OldValue().toString(), QStringLiteral("A"));
    q.Edit();
    q.FieldByName("T")->SetAsString("B");
    EXPECT_EQ(q.FieldByName("T")->OldValue().toString(), QStringLiteral("A"));
    q.Post();
    EXPECT_EQ(q.FieldByName("T")->AsString(), QStringLiteral("B"));
    EXPECT_EQ(q.FieldByName("T")->OldValue().toString(), QStringLiteral("A"));
    q.Next();
    EXPECT_EQ(q.FieldByName("T")->AsString(), QStringLiteral("A"));
    EXPECT_EQ(q.FieldByName("T")->OldValue().toString(), QStringLiteral("A"));
    q.First();
    q.RevertRecord();
    EXPECT_EQ(q.FieldByName("T")->AsString(), QStringLiteral("A"));
    EXPECT_FALSE(q.UpdatesPending());
}

// A query opened again (a statement run line after line) has fields as new ones for the columns
// it reads now: nothing set on the fields of the last opening stays, a column of another type,
// scale or name gets its own field, repeated names keep their suffix, own fields stay own.
TEST_F(QueryTest, FieldsOfAReopenedQueryAreThoseOfItsColumnsNow) {
    TQuery q;
    open(q,
         "SELECT codigo, valor, valor AS v2, CAST(:N AS numeric(15,2)) AS n FROM tt_tst WHERE codigo = :C");
    q.ParamByName("N")->SetAsFloat(1.5);
    q.ParamByName("C")->SetAsString("     1");
    q.Open();
    ASSERT_EQ(q.FieldNames(), QStringList({"codigo", "valor", "v2", "n"}));
    TField* valor = q.FieldByName("VALOR");
    valor->DisplayFormat = "#,##0.000";
    valor->ReadOnly = true;
    int mudancas = 0;
    valor->OnChange = [&](TField*) { ++mudancas; };
    q.Close();
    q.ParamByName("C")->SetAsString("     2");
    q.Open();
    valor = q.FieldByName("VALOR");
    EXPECT_TRUE(valor->IsNull());
    EXPECT_TRUE(valor->DisplayFormat.isEmpty());
    EXPECT_FALSE(valor->ReadOnly);
    EXPECT_EQ(valor->Index(), 1);
    EXPECT_EQ(valor->Scale, 2);
    q.CachedUpdates = true;
    q.Edit();
    valor->SetAsFloat(3);
    q.Post();
    EXPECT_EQ(mudancas, 0);
    EXPECT_EQ(q.FieldByName("N")->AsFloat(), 1.5);
    q.Close();
    q.CachedUpdates = false;

    struct Caso {
        const char* sql;
        QStringList nomes;
        TFieldType tipoN;
        int escalaN;
    };
    const Caso casos[] = {
        {"SELECT codigo, valor, valor AS v2, CAST(:N AS numeric(15,4)) AS n FROM tt_tst WHERE codigo = :C",
         {"codigo", "valor", "v2", "n"},
         TFieldType::ftFMTBcd,
         4},
        {"SELECT codigo, valor, valor AS v2, CAST(:N AS integer) AS n FROM tt_tst WHERE codigo = :C",
         {"codigo", "valor", "v2", "n"},
         TFieldType::ftInteger,
         -1},
        {"SELECT codigo, valor, valor, CAST(:N AS integer) AS n FROM tt_tst WHERE codigo = :C",
         {"codigo", "valor", "valor_2", "n"},
         TFieldType::ftInteger,
         -1},
        {"SELECT codigo, valor, valor, CAST(:N AS integer) AS n FROM tt_tst WHERE codigo = :C",
         {"codigo", "valor", "valor_2", "n"},
         TFieldType::ftInteger,
         -1},
        {"SELECT codigo, valor, CAST(:N AS integer) AS n FROM tt_tst WHERE codigo = :C",
         {"codigo", "valor", "n"},
         TFieldType::ftInteger,
         -1},
    };
    for (const Caso& c : casos) {
        q.SQL.SetText(c.sql);
        q.ParamByName("N")->SetAsFloat(2);
        q.ParamByName("C")->SetAsString("     1");
        q.Open();
        EXPECT_EQ(q.FieldNames(), c.nomes) << c.sql;
        EXPECT_EQ(q.FieldByName("N")->DataType, c.tipoN) << c.sql;
        EXPECT_EQ(q.FieldByName("N")->Scale, c.escalaN) << c.sql;
        EXPECT_EQ(q.FieldByName("N")->AsInteger(), 2) << c.sql;
        EXPECT_EQ(q.FieldByName("VALOR")->AsFloat(), 10.5) << c.sql;
        EXPECT_EQ(q.FieldByName(c.nomes.back())->Index(), int(c.nomes.size()) - 1) << c.sql;
        q.Close();
    }

    // own fields: the columns are bound to them, whatever came before
    q.SQL.SetText("SELECT codigo, nome FROM tt_tst WHERE codigo = :C");
    q.AddField("nome", TFieldType::ftString, 40);
    q.AddField("codigo", TFieldType::ftString, 6);
    q.ParamByName("C")->SetAsString("     1");
    q.Open();
    EXPECT_EQ(q.FieldNames(), QStringList({"nome", "codigo"}));
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "Tinta");
}

TEST_F(QueryTest, ServerErrorsKeepTheirFields) {
    try {
        Db.ExecSQL("INSERT INTO tt_tst (codfil, codigo) VALUES ('001','     1')");
        FAIL();
    } catch (const EDBError& e) {
        EXPECT_EQ(e.SQLState, "23505");
        EXPECT_EQ(e.Constraint, "pk_tst");
        EXPECT_EQ(e.Table, "tt_tst");
        EXPECT_FALSE(e.Detail.isEmpty());
    }
    try {
        Db.ExecSQL("INSERT INTO tt_tst (codfil, codigo, nome) VALUES ('001', NULL, 'x')");
        FAIL();
    } catch (const EDBError& e) {
        EXPECT_EQ(e.SQLState, "23502");
        EXPECT_EQ(e.Column, "codigo");
    }
    try {
        Db.ExecSQL("SELECT raise_application_error(20010, 'Limite de crédito excedido.')");
        FAIL();
    } catch (const EDBError& e) {
        EXPECT_EQ(e.Message, "PG-20010 Limite de crédito excedido.");
        EXPECT_EQ(e.ErrorCode, 20010);
        EXPECT_EQ(e.SQLState, "P0001");
    }
}

namespace {
// A minimal update object over tt_tst for the cached-update tests.
struct Updater : TUniUpdateSQL {
    Updater() {
        InsertSQL.SetText(
            "INSERT INTO tt_tst (codfil, codigo, nome, valor) VALUES (:CODFIL, :CODIGO, :NOME, :VALOR)");
        ModifySQL.SetText("UPDATE tt_tst SET nome = :NOME, valor = :VALOR WHERE codfil = :OLD_CODFIL AND "
                          "codigo = :OLD_CODIGO");
        DeleteSQL.SetText("DELETE FROM tt_tst WHERE codfil = :OLD_CODFIL AND codigo = :OLD_CODIGO");
    }
};
} // namespace

TEST_F(QueryTest, AppliedRowsStayPendingUntilCommitAndRetryAfterRollback) {
    TUniQuery q;
    Updater up;
    cacheada(q, up, "SELECT codfil, codigo, nome, valor FROM tt_tst ORDER BY codigo");
    q.Edit();
    q.FieldByName("VALOR")->SetAsFloat(20);
    q.Post();
    q.Append();
    q.FieldByName("CODFIL")->SetAsString("001");
    q.FieldByName("CODIGO")->SetAsString("     3");
    q.FieldByName("NOME")->SetAsString("Rolo");
    q.FieldByName("VALOR")->SetAsFloat(-1); // violates the check: the save fails
    q.Post();

    EXPECT_THROW(ApplyUpdates(&Db, {&q}), EDBError);
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_TRUE(q.UpdatesPending()); // edits and status kept after the rollback
    EXPECT_EQ(Db.SelectValue("SELECT valor FROM tt_tst WHERE codigo = '     1'").toDouble(), 10.5);

    q.Last();
    q.Edit();
    q.FieldByName("VALOR")->SetAsFloat(7);
    q.Post();
    Db.StartTransaction();
    q.ApplyUpdates();
    q.ApplyUpdates(); // nothing is written twice in one transaction
    EXPECT_TRUE(q.UpdatesPending());
    Db.Commit();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Db.SelectValue("SELECT valor FROM tt_tst WHERE codigo = '     1'").toDouble(), 20.0);
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_tst").toInt(), 3);

    // re-reading one row takes the server's values
    up.RefreshSQL.SetText("SELECT nome, valor FROM tt_tst WHERE codfil = :CODFIL AND codigo = :CODIGO");
    Db.ExecSQL("UPDATE tt_tst SET nome = 'Relido' WHERE codigo = '     1'");
    q.First();
    q.RefreshRecord();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "Relido");
    EXPECT_FALSE(q.UpdatesPending());

    // a strict update that finds no row is a conflict: it reaches the caller as such, past the
    // data set's error event (the program's shows the failure and stops the action)
    Db.ExecSQL("DELETE FROM tt_tst WHERE codigo = '     3'");
    q.Last();
    q.Edit();
    q.FieldByName("NOME")->SetAsString("sumiu");
    q.Post();
    bool evento = false;
    q.OnUpdateError = [&](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) {
        evento = true;
        a = TUpdateAction::uaAbort;
    };
    EXPECT_THROW(q.ApplyUpdates(), EConflitoEscrita);
    EXPECT_FALSE(evento);
}

// Without cached updates a post or a delete writes the row at once: one another workstation removed
// meanwhile is a conflict that reaches the caller past the data set's error events.
TEST_F(QueryTest, APostOrDeleteOverARowRemovedElsewhereIsAConflict) {
    const struct {
        const char* caso;
        std::function<void(TDataSet&)> escreve;
    } casos[] = {{"post",
                  [](TDataSet& q) {
                      q.Edit();
                      q.FieldByName("NOME")->SetAsString("sumiu");
                      q.Post();
                  }},
                 {"delete", [](TDataSet& q) { q.Delete(); }}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TUniQuery q;
        Updater up;
        open(q, "SELECT codfil, codigo, nome, valor FROM tt_tst WHERE codigo = '     1'");
        q.SetUpdateObject(&up);
        q.Open();
        bool evento = false;
        q.OnPostError = q.OnDeleteError = [&](TDataSet*, EDatabaseError&, TDataAction& a) {
            evento = true;
            a = TDataAction::daAbort;
        };
        Db.ExecSQL("DELETE FROM tt_tst WHERE codigo = '     1'");
        EXPECT_THROW(c.escreve(q), EConflitoEscrita);
        EXPECT_FALSE(evento);
        Db.ExecSQL("INSERT INTO tt_tst (codfil, codigo, nome) VALUES ('001', '     1', 'Tinta')");
    }
}

// Held writes go in one batch before the next read or the commit: the read sees them; a failure
// among them is raised there, after its context, and the whole transaction is undone; a rollback
// drops what is still held and the connection goes on one statement at a time.
TEST_F(QueryTest, HeldWritesGoTogetherBeforeTheNextReadOrTheCommit) {
    TUniQuery q;
    Updater up;
    cacheada(q, up, "SELECT codfil, codigo, nome, valor FROM tt_tst ORDER BY codigo");
    const auto edita = [&](int linha, const char* nome, double valor) {
        q.SetRecNo(linha);
        q.Edit();
        q.FieldByName("NOME")->SetAsString(nome);
        q.FieldByName("VALOR")->SetAsFloat(valor);
        q.Post();
    };
    const auto nomes = [&] {
        return Db.SelectValue("SELECT string_agg(nome, ',' ORDER BY codigo) FROM tt_tst");
    };
    QStringList enviados;
    Db.OnTrace = [&](const QString& sql) { enviados << sql.section(QLatin1Char(' '), 0, 0).toUpper(); };

    edita(1, "Tinta fosca", 11);
    edita(2, "Pincel largo", 3);
    {
        TTransactionGuard g(&Db);
        TEscritasAdiadas juntas(&Db);
        EXPECT_TRUE(Db.EscritasAdiadas());
        q.ApplyUpdates();
        EXPECT_EQ(nomes().toString(), "Tinta fosca,Pincel largo"); // sent before the read
        g.Commit();
    }
    EXPECT_EQ((QStringList{"BEGIN", "UPDATE", "UPDATE", "SELECT", "COMMIT"}), enviados);
    EXPECT_FALSE(q.UpdatesPending());

    // a refused write: raised at the commit with its context, nothing kept, the edit still pending
    edita(1, "Tinta", -1);
    {
        TTransactionGuard g(&Db);
        TEscritasAdiadas juntas(&Db);
        up.ExecSQL(TUpdateKind::ukModify, QStringLiteral("Linha 1: "));
        try {
            g.Commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const EDBError& e) {
            EXPECT_TRUE(e.Message.startsWith("Linha 1: ")) << e.Message.toStdString();
            EXPECT_EQ(e.Constraint, "ck_tst_valor");
        }
    }
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(nomes().toString(), "Tinta fosca,Pincel largo");

    // a strict update that finds no row is raised at the next read
    Db.ExecSQL("DELETE FROM tt_tst WHERE codigo = '     2'");
    edita(2, "sumiu", 1);
    {
        TTransactionGuard g(&Db);
        TEscritasAdiadas juntas(&Db);
        up.ExecSQL(TUpdateKind::ukModify);
        EXPECT_THROW(nomes(), EConflitoEscrita);
    }

    // a rollback drops what is held; the connection answers one statement at a time again
    edita(1, "Descartado", 5);
    {
        TTransactionGuard g(&Db);
        TEscritasAdiadas juntas(&Db);
        up.ExecSQL(TUpdateKind::ukModify);
    }
    EXPECT_FALSE(Db.EscritasAdiadas());
    EXPECT_EQ(nomes().toString(), "Tinta fosca");
    Db.OnTrace = nullptr;
}

TEST_F(QueryTest, RowsAppliedAfterARollbackToASavepointArePendingAgain) {
    // two data sets saved in one transaction, the second under a savepoint that a failure rolls back
    TUniQuery a, b;
    Updater ua, ub;
    cacheada(a, ua, "SELECT codfil, codigo, nome, valor FROM tt_tst WHERE 1 = 0");
    cacheada(b, ub, "SELECT codfil, codigo, nome, valor FROM tt_tst WHERE 1 = 0");
    auto novo = [](TUniQuery& q, const char* codigo, double valor) {
        q.Append();
        q.FieldByName("CODFIL")->SetAsString("002");
        q.FieldByName("CODIGO")->SetAsString(codigo);
        q.FieldByName("VALOR")->SetAsFloat(valor);
        q.Post();
    };
    novo(a, "    10", 1);
    novo(b, "    20", 2);
    novo(b, "    21", -1); // violates the check

    TTransactionGuard tx(&Db);
    a.ApplyUpdates();
    Db.Savepoint("Itens");
    EXPECT_THROW(b.ApplyUpdates(), EDBError); // "    20" was written before the failure
    Db.RollbackToSavepoint("ITENS");
    b.Last();
    b.Edit();
    b.FieldByName("VALOR")->SetAsFloat(3);
    b.Post();
    b.ApplyUpdates(); // both rows of b again; a's row, before the savepoint, is not sent twice
    Db.ReleaseSavepoint("itens");
    tx.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(TRIM(codigo), ',' ORDER BY codigo) FROM tt_tst "
                             "WHERE codfil = '002'")
                  .toString(),
              "10,20,21");
    EXPECT_FALSE(a.UpdatesPending());
    EXPECT_FALSE(b.UpdatesPending());

    // nested savepoints: rolling back to the outer one undoes what followed both
    TUniQuery c;
    Updater uc;
    cacheada(c, uc, "SELECT codfil, codigo, nome, valor FROM tt_tst WHERE codfil = '002' ORDER BY codigo");
    c.Edit();
    c.FieldByName("NOME")->SetAsString("dez");
    c.Post();
    Db.StartTransaction();
    Db.Savepoint("externo");
    Db.Savepoint("interno");
    c.ApplyUpdates();
    Db.RollbackToSavepoint("externo");
    c.ApplyUpdates();
    Db.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT nome FROM tt_tst WHERE codfil = '002' AND codigo = '    10'").toString(),
              "dez");
    EXPECT_FALSE(c.UpdatesPending());
}

TEST_F(QueryTest, WithoutATransactionRowsWrittenBeforeAFailureAreDone) {
    TUniQuery q;
    Updater up;
    cacheada(q, up, "SELECT codfil, codigo, nome, valor FROM tt_tst WHERE 1 = 0");
    for (auto [codigo, valor] : {std::pair{"    30", 1.0}, std::pair{"    31", -1.0}}) {
        q.Append();
        q.FieldByName("CODFIL")->SetAsString("003");
        q.FieldByName("CODIGO")->SetAsString(codigo);
        q.FieldByName("VALOR")->SetAsFloat(valor);
        q.Post();
    }
    EXPECT_THROW(q.ApplyUpdates(), EDBError);
    q.Last();
    q.Edit();
    q.FieldByName("VALOR")->SetAsFloat(2);
    q.Post();
    q.ApplyUpdates(); // the first row is on the server already: only the second is sent
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_tst WHERE codfil = '003'").toInt(), 2);
    EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(QueryTest, TransactionsSavepointsAndFailedCommit) {
    TTransactionGuard outer(&Db);
    Db.ExecSQL("UPDATE tt_tst SET nome = 'A' WHERE codigo = '     1'");
    Db.Savepoint("tolera");
    EXPECT_THROW(Db.ExecSQL("INSERT INTO tt_tst (codfil, codigo) VALUES ('001','     1')"), EDBError);
    Db.RollbackToSavepoint("tolera");
    Db.ExecSQL("UPDATE tt_tst SET nome = 'B' WHERE codigo = '     2'");
    {
        TTransactionGuard inner(&Db); // joins the open transaction
        EXPECT_FALSE(inner.OwnsTransaction());
    }
    EXPECT_TRUE(Db.InTransaction());
    outer.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(nome, ',' ORDER BY codigo) FROM tt_tst").toString(), "A,B");

    // a COMMIT after a failed statement is reported, not taken as success
    Db.StartTransaction();
    Db.ExecSQL("UPDATE tt_tst SET nome = 'C'");
    EXPECT_THROW(Db.ExecSQL("SELECT 1/0"), EDBError);
    EXPECT_THROW(Db.Commit(), EDBError);
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_tst WHERE nome = 'C'").toInt(), 0);
}

TEST_F(QueryTest, HelperRunsAStatementWithItsValuesOnTheConnectionGiven) {
    EXPECT_EQ(ExecutaSQL(&Db, {"UPDATE tt_tst SET nome = :NOME, data = :DATA", " WHERE codigo = :Codigo"},
                         {{"nome", "D'Ávila; --"}, {"DATA", QVariant()}, {"CODIGO", "     1"}}),
              1);
    auto q =
        AbreConsulta(&Db, {"SELECT nome, data FROM tt_tst WHERE codigo = :CODIGO"}, {{"CODIGO", "     1"}});
    EXPECT_EQ(q->Connection(), &Db);
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "D'Ávila; --");
    EXPECT_TRUE(q->FieldByName("DATA")->IsNull());
    // a value the statement does not name, or no connection, is refused before anything runs
    EXPECT_THROW(CriaConsulta(&Db, {"SELECT 1 FROM dual"}, {{"X", 1}}), EDatabaseError);
    EXPECT_THROW(ExecutaSQL(nullptr, {"DELETE FROM tt_tst"}), EDatabaseError);
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM tt_tst").toInt(), 2);
}

TEST_F(QueryTest, MasterSourceReopensTheDetail) {
    TUniQuery m, d;
    open(m, "SELECT codigo FROM tt_tst ORDER BY codigo");
    open(d, "SELECT nome FROM tt_tst WHERE codigo = :CODIGO");
    TDataSource ms(&m);
    d.SetMasterSource(&ms);
    m.Open();
    d.Open();
    EXPECT_EQ(d.FieldByName("NOME")->AsString(), "Tinta");
    m.Next();
    EXPECT_EQ(d.FieldByName("NOME")->AsString(), "Pincel");
}

// A query that outlives its connection (a process-wide look-up over a data module freed first)
// is destroyed without touching the freed connection.
TEST(QueryLifetime, QueryOutlivesItsConnection) {
    auto conexao = std::make_unique<TUniConnection>();
    const TCustomConnection* endereco = conexao.get();
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(conexao.get());
    EXPECT_TRUE(TCustomConnection::Existe(endereco));
    conexao.reset();
    EXPECT_FALSE(TCustomConnection::Existe(endereco));
    q.reset(); // must not reach the freed connection
}
