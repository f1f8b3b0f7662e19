// Statements sent again and again: prepared once per connection, several in one round trip,
// reads answered ahead for many sets of values at once, rows read page by page and cached
// changes written together.

#include "platform/DataSetModel.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSet>

class InstrucoesRepetidasTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.ExecSQL("DROP TABLE IF EXISTS tt_rep");
        Db.ExecSQL("CREATE TABLE tt_rep (codfil char(3) NOT NULL, codigo varchar(6) NOT NULL, "
                   "nome varchar(40), valor numeric(15,2), data timestamp, "
                   "CONSTRAINT pk_rep PRIMARY KEY (codfil, codigo))");
        Db.ExecSQL(
            "INSERT INTO tt_rep SELECT CASE WHEN G % 2 = 0 THEN '001' ELSE '2  ' END, LPAD(G::TEXT, 6, ' '), "
            "CASE G % 4 WHEN 0 THEN 'D''Ávila \"x\" {a,b}' WHEN 1 THEN 'C:\\dados\\' WHEN 2 THEN NULL "
            "ELSE 'Tinta ' || G END, G * 1.25, TIMESTAMP '2026-01-01' + G * INTERVAL '1 day' "
            "FROM GENERATE_SERIES(1, 20) G");
    }
    // The rows of a result as text, in order.
    static QStringList Linhas(const TPgResult& r) {
        QStringList l;
        for (int i = 0; i < r.Rows(); ++i) {
            QStringList c;
            for (int k = 0; k < r.Columns(); ++k)
                c << r.ColumnName(k) + QLatin1Char('=') +
                         (r.IsNull(i, k) ? QStringLiteral("<null>") : QString::fromUtf8(r.RawValue(i, k)));
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    static std::vector<const TParam*> Ponteiros(const std::vector<TParam>& p) {
        std::vector<const TParam*> v;
        for (const TParam& x : p)
            v.push_back(&x);
        return v;
    }
    static std::vector<TParam> Valores(std::initializer_list<QVariant> l) {
        std::vector<TParam> v;
        int n = 0;
        for (const QVariant& x : l) {
            v.emplace_back(QStringLiteral("P%1").arg(++n));
            v.back().SetValue(x);
        }
        return v;
    }
};

// The second time a text comes it is prepared; from then on it is only bound and run, with the
// same answers. A table that changed shape under a prepared statement is read again.
TEST_F(InstrucoesRepetidasTest, RepeatedStatementsArePreparedOnceAndAnswerTheSame) {
    NV_REQUIRE_DB();
    const QString sql =
        QStringLiteral("SELECT codigo, nome FROM tt_rep WHERE codfil = $1 AND valor > $2 ORDER BY codigo");
    const int antes = Db.InstrucoesPreparadas();
    QStringList primeira;
    for (int vez = 0; vez < 4; ++vez) {
        const std::vector<TParam> v = Valores({QStringLiteral("001"), 5.0});
        const QStringList r = Linhas(*Db.Execute(sql, Ponteiros(v)));
        if (vez == 0) primeira = r;
        EXPECT_EQ(r, primeira) << vez;
    }
    EXPECT_EQ(primeira.size(), 8);
    EXPECT_EQ(Db.InstrucoesPreparadas(), antes + 1);

    const QString todas = QStringLiteral("SELECT * FROM tt_rep WHERE codigo = $1");
    const std::vector<TParam> v = Valores({QStringLiteral("     3")});
    Db.Execute(todas, Ponteiros(v));
    Db.Execute(todas, Ponteiros(v));
    Db.ExecSQL("ALTER TABLE tt_rep ADD COLUMN extra integer DEFAULT 7");
    auto r = Db.Execute(todas, Ponteiros(v));
    ASSERT_EQ(r->Columns(), 6);
    EXPECT_EQ(r->ColumnName(5), "extra");
}

// A long read marked to be planned once: prepared at its first run, then run on the server's one
// plan for every set of values (no plan per run), with the answers of any other read; the session
// keeps its own way of planning everything else, also after a run that failed in a transaction.
TEST_F(InstrucoesRepetidasTest, StatementsOfOnePlanAreNotPlannedAtEachRun) {
    NV_REQUIRE_DB();
    const QString sql =
        QStringLiteral("SELECT codigo, nome FROM tt_rep WHERE codfil = $1 AND valor > $2 ORDER BY codigo");
    const QString solto = sql + QStringLiteral(" LIMIT 100"); // the same read, not marked
    Db.PlanoUnico(sql);
    const auto modo = [&] { return Db.SelectValue(QStringLiteral("SHOW plan_cache_mode")).toString(); };
    const QString padrao = modo();
    for (const auto& [filial, valor] : {std::pair{"001", 5.0}, {"2  ", 1.0}, {"001", 20.0}}) {
        const std::vector<TParam> v = Valores({QString::fromLatin1(filial), valor});
        EXPECT_EQ(Linhas(*Db.Execute(sql, Ponteiros(v))), Linhas(*Db.Execute(solto, Ponteiros(v))))
            << filial << valor;
    }
    auto planos = Db.Execute(
        QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement = $1"),
        Ponteiros(Valores({sql})));
    ASSERT_EQ(planos->Rows(), 1) << "prepared at its first run";
    EXPECT_EQ(planos->Value(0, 0).toInt(), 3);
    EXPECT_EQ(planos->Value(0, 1).toInt(), 0);
    EXPECT_EQ(modo(), padrao);

    const QString falha = QStringLiteral("SELECT 1 / $1");
    Db.PlanoUnico(falha);
    Db.StartTransaction();
    EXPECT_THROW(Db.Execute(falha, Ponteiros(Valores({0}))), EDBError);
    Db.Rollback();
    EXPECT_EQ(modo(), padrao);
    EXPECT_EQ(Db.Execute(falha, Ponteiros(Valores({1})))->Value(0, 0).toInt(), 1);
    EXPECT_EQ(modo(), padrao);

    // sent ahead with other reads: the same one plan, a failure leaving the setting as it was
    const QString junta =
        QStringLiteral("SELECT codigo FROM tt_rep WHERE codfil = $1 AND valor >= $2 ORDER BY codigo");
    Db.PlanoUnico(junta);
    for (const auto& [filial, valor] : {std::pair{"001", 5.0}, {"2  ", 1.0}}) {
        const std::vector<TParam> v = Valores({QString::fromLatin1(filial), valor});
        const std::vector<TParam> zero = Valores({0});
        const QStringList sozinha = Linhas(*Db.Execute(junta, Ponteiros(v)));
        TRespostasAntecipadas respostas(&Db);
        Db.Antecipa({{falha, Ponteiros(zero)}, {junta, Ponteiros(v)}});
        EXPECT_EQ(Linhas(*Db.Execute(junta, Ponteiros(v))), sozinha) << filial;
        EXPECT_THROW(Db.Execute(falha, Ponteiros(zero)), EDBError);
        EXPECT_EQ(modo(), padrao);
    }
    planos = Db.Execute(
        QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement = $1"),
        Ponteiros(Valores({junta})));
    ASSERT_EQ(planos->Rows(), 1);
    EXPECT_EQ(planos->Value(0, 0).toInt(), 4);
    EXPECT_EQ(planos->Value(0, 1).toInt(), 0);
}

// Statements readied in idle time: prepared and run once without the caller waiting, then only
// bound and run when they come; a statement sent meanwhile waits for the one in flight and gets
// its own answer; a failing one and writes are not kept; nothing goes inside a transaction.
TEST_F(InstrucoesRepetidasTest, ReadiedStatementsArePreparedInTheBackground) {
    NV_REQUIRE_DB();
    EnsureApp(); // an event loop reads the answers
    const QString leitura =
        QStringLiteral("SELECT codigo, nome FROM tt_rep WHERE codfil = $1 AND valor > $2 ORDER BY codigo");
    const std::vector<TParam> nenhum = Valores({QStringLiteral("~~~"), 0.0});
    const std::vector<TParam> chave = Valores({QStringLiteral("     4")});
    const std::vector<TCustomConnection::TInstrucao> lista{
        {QStringLiteral("SELECT * FROM tt_nao_existe WHERE codigo = $1"), Ponteiros(chave)},
        {leitura, Ponteiros(nenhum)},
        {QStringLiteral("UPDATE tt_rep SET valor = 0 WHERE codigo = $1"), Ponteiros(chave)},
        {QStringLiteral("SELECT COUNT(*) FROM tt_rep WHERE codigo = $1"), Ponteiros(chave)}};
    const int antes = Db.InstrucoesPreparadas();

    {
        TTransactionGuard tx(&Db); // rolled back
        Db.Aquece(lista);
        EXPECT_FALSE(Db.Aquecendo());
    }
    Db.Aquece(lista);
    EXPECT_TRUE(Db.Aquecendo());
    // a statement of the program while the first one is in flight
    EXPECT_EQ(Db.SelectValue("SELECT nome FROM tt_rep WHERE codigo = '     1'").toString(), "C:\\dados\\");
    // the rest as the event loop reads the answers
    for (int i = 0; i < 200 && Db.Aquecendo(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Db.TerminaAquecimento();
    EXPECT_FALSE(Db.Aquecendo());
    EXPECT_EQ(Db.InstrucoesPreparadas(), antes + 2);
    EXPECT_EQ(Db.SelectValue("SELECT valor FROM tt_rep WHERE codigo = '     4'").toDouble(), 5.0);

    // the readied reads answer as sent alone, without preparing anything more
    const std::vector<TParam> v = Valores({QStringLiteral("001"), 5.0});
    const QStringList r = Linhas(*Db.Execute(leitura, Ponteiros(v)));
    EXPECT_EQ(r.size(), 8);
    EXPECT_EQ(r.first(), "codigo=     6|nome=<null>");
    EXPECT_EQ(Db.Execute(QStringLiteral("SELECT COUNT(*) FROM tt_rep WHERE codigo = $1"), Ponteiros(chave))
                  ->Value(0, 0)
                  .toInt(),
              1);
    EXPECT_EQ(Db.InstrucoesPreparadas(), antes + 2);
}

// Several statements in one round trip, each answered as alone; a failure among them is
// raised after the others ran.
TEST_F(InstrucoesRepetidasTest, SeveralStatementsGoInOneRoundTrip) {
    NV_REQUIRE_DB();
    const std::vector<TParam> a = Valores({QStringLiteral("     2")}), b = Valores({QStringLiteral("2  ")});
    const std::vector<TCustomConnection::TInstrucao> lista{
        {QStringLiteral("SELECT nome FROM tt_rep WHERE codigo = $1"), Ponteiros(a)},
        {QStringLiteral("SELECT COUNT(*) FROM tt_rep WHERE codfil = $1"), Ponteiros(b)},
        {QStringLiteral("UPDATE tt_rep SET valor = 0 WHERE codigo = $1"), Ponteiros(a)}};
    Db.ZeraEstatisticas();
    auto r = Db.ExecuteJuntas(lista);
    EXPECT_EQ(Db.Estatisticas().IdasEVoltas, 1u);
    EXPECT_EQ(Db.Estatisticas().Instrucoes, 3u);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0]->IsNull(0, 0));
    EXPECT_EQ(r[1]->Value(0, 0).toInt(), 10);
    EXPECT_EQ(r[2]->RowsAffected(), 1);

    const std::vector<TCustomConnection::TInstrucao> falha{
        {QStringLiteral("SELECT 1/0"), {}},
        {QStringLiteral("UPDATE tt_rep SET valor = 1 WHERE codigo = $1"), Ponteiros(a)}};
    EXPECT_THROW(Db.ExecuteJuntas(falha), EDBError);
    EXPECT_EQ(Db.SelectValue("SELECT valor FROM tt_rep WHERE codigo = '     2'").toDouble(), 1.0);
}

// Reads answered ahead give what each read gives alone: several rows in their order, none, an
// aggregate, nulls, quotes, backslashes and braces in the values, blank-padded codes compared
// as the column's type. Anticipated answers reach nothing on the server; a write drops them.
TEST_F(InstrucoesRepetidasTest, AnticipatedAnswersEqualEachReadAlone) {
    NV_REQUIRE_DB();
    struct TCaso {
        QString sql;
        std::vector<std::vector<TParam>> valores;
    };
    const std::vector<TCaso> casos{
        {QStringLiteral("SELECT codigo, nome, valor, data FROM tt_rep WHERE codfil = $1 AND valor >= $2 "
                        "ORDER BY valor DESC"),
         {Valores({QStringLiteral("001"), 10.0}), Valores({QStringLiteral("2"), 0.0}),
          Valores({QStringLiteral("2  "), 20.0}), Valores({QStringLiteral("XYZ"), 0.0}),
          Valores({QVariant(), 0.0})}},
        {QStringLiteral("SELECT COUNT(*) AS N, MAX(nome) AS M FROM tt_rep WHERE nome = $1 OR data < $2"),
         {Valores({QStringLiteral("D'Ávila \"x\" {a,b}"), QDateTime(QDate(2026, 1, 3), QTime(0, 0))}),
          Valores({QStringLiteral("C:\\dados\\"), QDateTime()}), Valores({QVariant(), QVariant()})}},
        {QStringLiteral("SELECT $1 AS ECO, CAST($2 AS INTEGER) + 1 AS SOMA FROM DUAL"),
         {Valores({QStringLiteral("a,b"), 1}), Valores({QStringLiteral("NULL"), 2}),
          Valores({QVariant(), 3})}},
    };
    std::vector<QStringList> sozinhas;
    std::vector<TCustomConnection::TInstrucao> lote;
    for (const TCaso& c : casos)
        for (const auto& v : c.valores) {
            sozinhas.push_back(Linhas(*Db.Execute(c.sql, Ponteiros(v))));
            lote.push_back({c.sql, Ponteiros(v)});
        }
    TRespostasAntecipadas respostas(&Db);
    Db.ZeraEstatisticas();
    Db.Antecipa(lote);
    EXPECT_EQ(Db.Estatisticas().Instrucoes, casos.size()); // one statement per text
    Db.ZeraEstatisticas();
    for (size_t k = 0; k < lote.size(); ++k)
        EXPECT_EQ(Linhas(*Db.Execute(lote[k].Sql, lote[k].Valores)), sozinhas[k]) << k;
    EXPECT_EQ(Db.Estatisticas().Instrucoes, 0u);
    EXPECT_EQ(Db.Estatisticas().Antecipadas, lote.size());

    Db.ExecSQL("UPDATE tt_rep SET valor = 0");
    Db.ZeraEstatisticas();
    Db.Execute(lote[0].Sql, lote[0].Valores);
    EXPECT_EQ(Db.Estatisticas().Instrucoes, 1u);
}

// Reads answered ahead in parts: each part goes without waiting and its answers are read when
// one of them is wanted. A read the same values already wait for is not sent again; a part
// that fails answers none of its reads, which go alone and fail or answer as they would alone;
// a write while answers are on their way drops them, and the reads after it see the write.
TEST_F(InstrucoesRepetidasTest, AnticipatedPartsAreReadAsTheyAreWanted) {
    NV_REQUIRE_DB();
    const QString sql = QStringLiteral("SELECT nome, valor FROM tt_rep WHERE codigo = $1 ORDER BY codfil");
    const QString divide = QStringLiteral("SELECT 10 / CAST($1 AS INTEGER) AS Q FROM DUAL");
    std::vector<std::vector<TParam>> codigos;
    std::vector<QStringList> sozinhas;
    for (int k = 1; k <= 20; ++k) {
        codigos.push_back(Valores({QStringLiteral("%1").arg(k, 6)}));
        sozinhas.push_back(Linhas(*Db.Execute(sql, Ponteiros(codigos.back()))));
    }
    const std::vector<TParam> zero = Valores({0}), cinco = Valores({5});
    {
        TRespostasAntecipadas respostas(&Db);
        std::vector<TCustomConnection::TInstrucao> primeira, segunda;
        for (int k = 0; k < 5; ++k)
            primeira.push_back({sql, Ponteiros(codigos[k])});
        primeira.push_back({divide, Ponteiros(zero)});
        primeira.push_back({divide, Ponteiros(cinco)});
        for (int k = 0; k < 20; ++k)
            segunda.push_back({sql, Ponteiros(codigos[k])});
        Db.TiposParametros(sql, Ponteiros(codigos[0])); // known: each part goes in one round trip
        Db.TiposParametros(divide, Ponteiros(zero));
        Db.ZeraEstatisticas();
        Db.Antecipa(primeira);
        Db.Antecipa(segunda);
        EXPECT_EQ(Db.Estatisticas().Instrucoes, 3u);
        EXPECT_EQ(Db.Estatisticas().IdasEVoltas, 2u);

        Db.ZeraEstatisticas();
        EXPECT_EQ(Linhas(*Db.Execute(sql, Ponteiros(codigos[3]))), sozinhas[3]);
        EXPECT_EQ(Db.Estatisticas().Instrucoes, 0u);
        EXPECT_THROW(Db.Execute(divide, Ponteiros(zero)), EDatabaseError);
        EXPECT_EQ(Db.Execute(divide, Ponteiros(cinco))->Value(0, 0).toInt(), 2);
        EXPECT_EQ(Db.Estatisticas().Instrucoes, 2u);
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(Linhas(*Db.Execute(sql, Ponteiros(codigos[k]))), sozinhas[k]) << k;
        EXPECT_EQ(Db.Estatisticas().Instrucoes, 2u);
        EXPECT_EQ(Db.Estatisticas().Antecipadas, 21u);
    }
    TRespostasAntecipadas respostas(&Db);
    std::vector<TCustomConnection::TInstrucao> lote;
    for (int k = 0; k < 4; ++k)
        lote.push_back({sql, Ponteiros(codigos[k])});
    Db.Antecipa(lote);
    Db.ExecSQL("UPDATE tt_rep SET nome = 'novo' WHERE codigo = '     2'");
    Db.ZeraEstatisticas();
    EXPECT_EQ(Db.Execute(sql, Ponteiros(codigos[1]))->Value(0, 0).toString(), "novo");
    EXPECT_EQ(Linhas(*Db.Execute(sql, Ponteiros(codigos[2]))), sozinhas[2]);
    EXPECT_EQ(Db.Estatisticas().Instrucoes, 2u);
}

// While reads are kept, a read repeated with the same values goes to the server once; other
// values, a read taking a sequence's value, a read locking its rows and any write go again.
TEST_F(InstrucoesRepetidasTest, KeptReadsGoOnceUntilAWrite) {
    NV_REQUIRE_DB();
    Db.ExecSQL("CREATE TEMPORARY SEQUENCE tt_rep_seq");
    const QString sql = QStringLiteral("SELECT nome FROM tt_rep WHERE codigo = $1");
    const QString sequencia = QStringLiteral("SELECT NEXTVAL('tt_rep_seq') FROM DUAL");
    const std::vector<TParam> a = Valores({QStringLiteral("     4")}),
                              b = Valores({QStringLiteral("     5")});
    TRespostasAntecipadas guardadas(&Db, true);
    Db.ZeraEstatisticas();
    const QStringList primeira = Linhas(*Db.Execute(sql, Ponteiros(a)));
    EXPECT_EQ(Linhas(*Db.Execute(sql, Ponteiros(a))), primeira);
    Db.Execute(sql, Ponteiros(b));
    EXPECT_EQ(Db.Estatisticas().Instrucoes, 2u);
    EXPECT_NE(Db.Execute(sequencia, {})->Value(0, 0), Db.Execute(sequencia, {})->Value(0, 0));
    for (const char* trava : {" FOR UPDATE", " FOR SHARE", "\n   for no key update"}) {
        const QString travando = sql + QLatin1String(trava);
        Db.ZeraEstatisticas();
        Db.Execute(travando, Ponteiros(a));
        Db.Execute(travando, Ponteiros(a));
        EXPECT_EQ(Db.Estatisticas().Instrucoes, 2u) << trava;
    }
    Db.ExecSQL("UPDATE tt_rep SET nome = 'outro' WHERE codigo = '     4'");
    EXPECT_EQ(Db.Execute(sql, Ponteiros(a))->Value(0, 0).toString(), "outro");
}

// A select read page by page: the first page at once, the rest as it is needed (by the data set
// or by a grid scrolling), the same rows in the same order as read whole.
TEST_F(InstrucoesRepetidasTest, PagesReadAsNeededGiveTheWholeResult) {
    NV_REQUIRE_DB();
    TUniQuery inteira;
    inteira.SetConnection(&Db);
    inteira.SQL.SetText("SELECT codigo, nome FROM tt_rep WHERE valor > :V ORDER BY codigo");
    inteira.ParamByName("V")->SetValue(1.0);
    inteira.Open();
    QStringList esperado;
    for (inteira.First(); !inteira.Eof(); inteira.Next())
        esperado << inteira.FieldByName("CODIGO")->AsString();
    ASSERT_EQ(esperado.size(), 20);

    TUniQuery q;
    q.SetConnection(&Db);
    q.LinhasPorPagina = 3;
    q.SQL.SetText(inteira.SQL.Text());
    q.ParamByName("V")->SetValue(1.0);
    q.Open();
    EXPECT_EQ(q.LinhasLidas(), 3);
    EXPECT_TRUE(q.MaisLinhas());
    q.LeMaisLinhas();
    EXPECT_EQ(q.LinhasLidas(), 9);
    QStringList lidas;
    for (q.First(); !q.Eof(); q.Next())
        lidas << q.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(lidas, esperado);
    EXPECT_FALSE(q.MaisLinhas());

    // a grid shows the rows read and asks for the next page as it scrolls to the end
    q.Close();
    q.Open();
    TDataSource fonte(&q);
    TDataSetModel modelo(&fonte);
    EXPECT_EQ(modelo.rowCount(), 3);
    ASSERT_TRUE(modelo.canFetchMore(QModelIndex()));
    modelo.fetchMore(QModelIndex());
    EXPECT_EQ(modelo.rowCount(), 9);
    EXPECT_EQ(modelo.data(modelo.index(8, 0), Qt::DisplayRole).toString(), esperado[8]);
    while (modelo.canFetchMore(QModelIndex()))
        modelo.fetchMore(QModelIndex());
    EXPECT_EQ(modelo.rowCount(), 20);

    q.Close();
    q.Open();
    EXPECT_EQ(q.RecordCount(), 20);
    q.Close();
    q.Open();
    EXPECT_TRUE(q.Locate("CODIGO", QStringLiteral("    19")));
    q.Close();
    q.Open();
    q.Last();
    EXPECT_EQ(q.FieldByName("CODIGO")->AsString(), "    20");

    // a query left with pages to read on a connection freed since closes without reaching it,
    // and opens again on another
    {
        auto outra = std::make_unique<TCustomConnection>();
        outra->CopiaParametros(Db);
        outra->Connect();
        q.Close();
        q.SetConnection(outra.get());
        q.Open();
        EXPECT_TRUE(q.MaisLinhas());
    }
    q.Close();
    EXPECT_FALSE(q.Active());
    q.SetConnection(&Db);
    q.Open();
    EXPECT_EQ(q.LinhasLidas(), 3);
}

// The cached changes of a save go together: a thousand rows in a few round trips, and a
// failing row still fails the whole save.
TEST_F(InstrucoesRepetidasTest, CachedChangesGoTogether) {
    NV_REQUIRE_DB();
    TUniQuery q;
    TUniUpdateSQL up;
    q.SetConnection(&Db);
    q.CachedUpdates = true;
    q.SQL.SetText("SELECT codfil, codigo, nome, valor FROM tt_rep WHERE codfil = 'XYZ'");
    up.InsertSQL.SetText(
        "INSERT INTO tt_rep (codfil, codigo, nome, valor) VALUES (:CODFIL, :CODIGO, :NOME, :VALOR)");
    q.SetUpdateObject(&up);
    q.Open();
    for (int i = 0; i < 1000; ++i) {
        q.Append();
        q.FieldByName("CODFIL")->SetAsString("XYZ");
        q.FieldByName("CODIGO")->SetAsString(QString::number(i));
        q.FieldByName("VALOR")->SetAsFloat(i);
        q.Post();
    }
    Db.ZeraEstatisticas();
    ApplyUpdates(&Db, {&q});
    EXPECT_LE(Db.Estatisticas().IdasEVoltas, 8u);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM tt_rep WHERE codfil = 'XYZ'").toInt(), 1000);
    EXPECT_FALSE(q.UpdatesPending());

    q.Append();
    q.FieldByName("CODFIL")->SetAsString("XYZ");
    q.FieldByName("CODIGO")->SetAsString("5000");
    q.Post();
    q.Append();
    q.FieldByName("CODFIL")->SetAsString("XYZ");
    q.FieldByName("CODIGO")->SetAsString("1"); // already there
    q.Post();
    EXPECT_THROW(ApplyUpdates(&Db, {&q}), EDBError);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM tt_rep WHERE codfil = 'XYZ'").toInt(), 1000);
    EXPECT_TRUE(q.UpdatesPending());
}

// A list value goes as one array parameter: every row of a table's values found in one
// statement, texts with quotes, backslashes, braces and commas, nulls, numbers and dates as the
// single values would go.
TEST_F(InstrucoesRepetidasTest, ListValuesGoAsArrays) {
    NV_REQUIRE_DB();
    QVariantList lista;
    auto todos = Db.ExecuteNamed(QStringLiteral("SELECT nome FROM tt_rep ORDER BY codigo"));
    for (int i = 0; i < todos->Rows(); ++i)
        lista << (todos->IsNull(i, 0) ? QVariant() : QVariant(todos->Value(i, 0).toString()));
    auto r = Db.ExecuteNamed(QStringLiteral("SELECT CAST(:NOMES AS VARCHAR(40)[]) IS NOT DISTINCT FROM"
                                            " (SELECT ARRAY_AGG(nome ORDER BY codigo) FROM tt_rep),"
                                            " CARDINALITY(CAST(:NOMES AS VARCHAR(40)[]))"),
                             {{QStringLiteral("NOMES"), lista}});
    EXPECT_TRUE(r->Value(0, 0).toBool());
    EXPECT_EQ(r->Value(0, 1).toInt(), 20);
    const QVariantList valores{1.25, 2.0 / 3, QVariant(), 7};
    const QVariantList datas{QDate(2026, 3, 1), QDate(), QDateTime(QDate(2026, 3, 2), QTime(10, 30))};
    auto v = Db.ExecuteNamed(QStringLiteral("SELECT CAST(:V AS FLOAT8[]), CAST(:D AS TIMESTAMP[])"),
                             {{QStringLiteral("V"), valores}, {QStringLiteral("D"), datas}});
    EXPECT_EQ(QString::fromUtf8(v->RawValue(0, 0)), QStringLiteral("{1.25,0.6666666666666666,NULL,7}"));
    EXPECT_EQ(QString::fromUtf8(v->RawValue(0, 1)),
              QStringLiteral("{\"2026-03-01 00:00:00\",NULL,\"2026-03-02 10:30:00\"}"));
}
