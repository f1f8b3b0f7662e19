#include "platform/Query.h"
#include "platform/SysUtils.h"
#include "support/TestDb.h"

class ConnectionTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(c);
        c.Connect();
        Db.ExecSQL("DROP TABLE IF EXISTS tt_tst");
        Db.ExecSQL("CREATE TABLE tt_tst (codigo varchar(6) PRIMARY KEY, nome varchar(40))");
    }
    // The server ends the connection's session (as a restart or a killed backend would).
    void derruba() {
        ASSERT_TRUE(
            Db.SelectValue("SELECT pg_terminate_backend(:P, 10000)", {{"P", c.BackendPid()}}).toBool());
    }
    // The error of one statement on the connection.
    EDBError erro(const QString& sql) {
        try {
            c.ExecSQL(sql);
        } catch (const EDBError& e) {
            return e;
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return EDBError(QString());
    }
    TCustomConnection c{"c"};
};

// A session the server ended while the connection sat idle (a restart): the next statement finds it
// out before it is sent and runs on a new session, set up as the first one was.
TEST_F(ConnectionTest, OutsideATransactionTheNextStatementConnectsAgain) {
    const int antes = c.BackendPid();
    derruba();
    EXPECT_EQ(c.ExecSQL("INSERT INTO tt_tst VALUES ('1', 'um')"), 1);
    EXPECT_NE(c.BackendPid(), antes);
    EXPECT_EQ(c.SelectValue("SHOW datestyle").toString(), "ISO, DMY");
    EXPECT_EQ(c.SelectValue("SHOW standard_conforming_strings").toString(), "on");
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(codigo, ',') FROM tt_tst").toString(), "1");

    // a data set opened after another restart reads as well
    derruba();
    TQuery q;
    q.SetConnection(&c);
    q.SQL.Add(QStringLiteral("SELECT codigo FROM tt_tst"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("codigo"))->AsString(), "1");
}

TEST_F(ConnectionTest, ATransactionOpenWhenTheServerWentAwayIsReportedLost) {
    const QString perdida =
        "Conexão com o servidor perdida. A transação em andamento foi desfeita: nada dela foi gravado.";
    {
        TTransactionGuard tx(&c);
        c.ExecSQL("INSERT INTO tt_tst VALUES ('1', 'um')");
        derruba();
        EDBError e = erro("INSERT INTO tt_tst VALUES ('2', 'dois')");
        EXPECT_EQ(e.Message, perdida);
        EXPECT_TRUE(e.SQLState.startsWith("08"));
        // no silent new session inside the transaction: every statement and the commit say so
        EXPECT_TRUE(c.InTransaction());
        EXPECT_EQ(erro("INSERT INTO tt_tst VALUES ('3', 'tres')").Message, perdida);
        try {
            tx.Commit();
            ADD_FAILURE() << "the commit of a lost transaction succeeded";
        } catch (const EDBError& x) {
            EXPECT_EQ(x.Message, perdida);
        }
        EXPECT_FALSE(c.InTransaction());
    }
    // once the owner is done with it, the connection serves again
    EXPECT_EQ(c.ExecSQL("INSERT INTO tt_tst VALUES ('4', 'quatro')"), 1);
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(codigo, ',') FROM tt_tst").toString(), "4");

    // a guard that rolls back (the usual end of a failed save) frees the connection as well
    {
        TTransactionGuard tx(&c);
        derruba();
        EXPECT_EQ(erro("INSERT INTO tt_tst VALUES ('5', 'cinco')").Message, perdida);
    }
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(c.ExecSQL("INSERT INTO tt_tst VALUES ('6', 'seis')"), 1);
}

TEST_F(ConnectionTest, ABackslashInAQuotedValueIsAnOrdinaryCharacter) {
    // a database whose default would read backslashes as escapes
    Db.ExecSQL(
        QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(database_->Name));
    TCustomConnection nova;
    database_->Configure(nova);
    nova.Connect();
    EXPECT_EQ(nova.SelectValue("SHOW standard_conforming_strings").toString(), "on");
    nova.ExecSQL("INSERT INTO tt_tst VALUES ('1', 'um'), ('2', 'dois')");
    // a hostile value through the quoting function: with the backslash read as an escape its doubled
    // quote would end the literal and "OR 1=1" would select every row
    EXPECT_EQ(
        nova.SelectValue("SELECT count(*) FROM tt_tst WHERE nome = " + QuotedStr("\\' OR 1=1 --")).toInt(),
        0);
    EXPECT_EQ(nova.SelectValue("SELECT 'C:\\dados\\' || 'x'").toString(), "C:\\dados\\x");
    Db.ExecSQL(QStringLiteral("ALTER DATABASE %1 RESET standard_conforming_strings").arg(database_->Name));
}

// Named values meet the statement's names whatever their case; a name with no value and a value
// with no name are each refused by name, before anything is sent.
TEST_F(ConnectionTest, NamedValuesMeetTheirNamesWhateverTheCase) {
    c.ExecSQL("INSERT INTO tt_tst VALUES ('1', 'um'), ('2', 'dois')");
    const QString sql =
        QStringLiteral("SELECT nome FROM tt_tst WHERE codigo = :COD OR nome = :Nome ORDER BY 1");
    auto r = c.ExecuteNamed(sql, {{"nome", "dois"}, {"cod", "1"}});
    ASSERT_EQ(r->Rows(), 2);
    EXPECT_EQ(r->Value(0, 0).toString(), "dois");
    EXPECT_EQ(r->Value(1, 0).toString(), "um");
    // the same name twice: the first value counts, and neither is left over
    auto repetido = c.ExecuteNamed(sql, {{"COD", "2"}, {"NOME", "x"}, {"Cod", "1"}});
    ASSERT_EQ(repetido->Rows(), 1);
    EXPECT_EQ(repetido->Value(0, 0).toString(), "dois");
    const struct {
        std::vector<std::pair<QString, QVariant>> valores;
        QString mensagem;
    } casos[] = {
        {{{"COD", "1"}}, QStringLiteral("Nenhum valor para o parâmetro 'Nome'")},
        {{{"COD", "1"}, {"NOM", "x"}}, QStringLiteral("Nenhum valor para o parâmetro 'Nome'")},
        {{{"COD", "1"}, {"NOME", "x"}, {"CODX", "2"}}, QStringLiteral("Parâmetro 'CODX' não encontrado")},
    };
    for (const auto& caso : casos) {
        try {
            c.ExecuteNamed(sql, caso.valores);
            ADD_FAILURE() << "accepted: " << caso.mensagem.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, caso.mensagem);
        }
    }
}

// A value marked secret (a password's digest) reaches the server as it is, and never the
// slowest-statement note: not from a query, a statement run alone or with others
// in one round trip, a held write, or reads answered ahead as arrays of many lines' values.
TEST_F(ConnectionTest, ASecretValueNeverReachesTheSlowestStatementNote) {
    const QString segredo = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    c.ExecSQL("INSERT INTO tt_tst VALUES ('1', :N)", {{"N", segredo}});
    c.ZeraEstatisticas();
    TParam senha(QStringLiteral("S")), outra(QStringLiteral("S")), codigo(QStringLiteral("C"));
    senha.SetAsSecret(segredo);
    outra.SetAsSecret(QStringLiteral("outra ") + segredo);
    codigo.SetAsString(QStringLiteral("1"));
    const QString le = QStringLiteral("SELECT COUNT(*) FROM tt_tst WHERE nome = $1 AND codigo = $2");
    std::vector<qint64> achados;
    // a query with a named value
    TQuery q;
    q.SetConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT COUNT(*) AS N FROM tt_tst WHERE nome = :SENHA"));
    q.ParamByName(QStringLiteral("SENHA"))->SetAsSecret(segredo);
    q.Open();
    achados.push_back(q.FieldByName(QStringLiteral("N"))->AsInteger());
    // alone, and with others in one round trip
    achados.push_back(c.Execute(le, {&senha, &codigo})->Value(0, 0).toLongLong());
    for (const auto& r : c.ExecuteJuntas({{le, {&senha, &codigo}}, {le, {&outra, &codigo}}}))
        achados.push_back(r->Value(0, 0).toLongLong());
    // reads of many lines answered ahead: the values go as arrays
    {
        TRespostasAntecipadas respostas(&c);
        c.Antecipa({{le, {&senha, &codigo}}, {le, {&outra, &codigo}}});
        achados.push_back(c.Execute(le, {&senha, &codigo})->Value(0, 0).toLongLong());
    }
    // a held write, sent with the commit
    c.StartTransaction();
    c.AdiaEscritas(true);
    c.Escreve(QStringLiteral("UPDATE tt_tst SET nome = $1 WHERE codigo = $2"), {&outra, &codigo},
              [](int linhas) { EXPECT_EQ(linhas, 1); });
    c.Commit();
    c.AdiaEscritas(false);
    EXPECT_EQ(achados, (std::vector<qint64>{1, 1, 1, 0, 1}));
    EXPECT_EQ(Db.SelectValue("SELECT nome FROM tt_tst WHERE codigo = '1'").toString(),
              outra.Value.toString());

    for (const TParam& p : c.Estatisticas().ValoresMaisLenta)
        EXPECT_FALSE(p.Value.toString().contains(segredo)) << c.Estatisticas().MaisLenta.toStdString();
}
