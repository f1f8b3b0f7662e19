// The order queries: every stored document opens whole, the form of a new document has the
// columns of a stored one, and the computed columns of header and lines.

#include "foundation/PastasTeste.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVUDadosPrecoLinhas.h"
#include "order/PedidoTeste.h"

#include <QSet>
#include <cmath>

namespace {

using Consultas = PedidoTeste;

// Names and types of the fields of a data set.
QStringList Estrutura(const TDataSet& ds) {
    // Each entry is name:type:size and the entries keep the field order, so comparing two lists
    // also finds a column that moved or changed its width.
    QStringList s;
    for (int i = 0; i < ds.FieldCount(); ++i)
        s << ds.Fields(i)->FieldName + QLatin1Char(':') +
                 QLatin1String(FieldTypeName(ds.Fields(i)->DataType)) + QLatin1Char(':') +
                 QString::number(ds.Fields(i)->Size);
    return s;
}

TEST_F(Consultas, EveryDemoDocumentOpensWithEveryLine) {
    TUniQuery docs;
    docs.SetConnection(&Db);
    // The expected counts come straight from the tables and not from the module's own queries.
    // SERITE separates the two kinds of rows: NULL for a line of the document, a value for a
    // service attached to one.
    docs.SQL.SetText("SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED,"
                     "  (SELECT COUNT(*) FROM TT_IOR I WHERE I.CODFIL = ORC.CODFIL AND I.TIPPED = ORC.TIPPED"
                     "    AND I.NUMPED = ORC.NUMPED AND I.SERITE IS NULL) AS LINHAS,"
                     "  (SELECT COUNT(*) FROM TT_IOR I WHERE I.CODFIL = ORC.CODFIL AND I.TIPPED = ORC.TIPPED"
                     "    AND I.NUMPED = ORC.NUMPED AND I.SERITE IS NOT NULL) AS SERVICOS"
                     "  FROM TT_ORC ORC ORDER BY 1, 2, 3");
    docs.Open();
    // Keeps the loop below from passing because there was hardly anything to read.
    ASSERT_GE(docs.RecordCount(), 12);
    for (docs.First(); !docs.Eof(); docs.Next()) {
        const QString k = docs.FieldByName("CODFIL")->AsString() + docs.FieldByName("TIPPED")->AsString() +
                          docs.FieldByName("NUMPED")->AsString();
        Le(docs.FieldByName("CODFIL")->AsString(), docs.FieldByName("TIPPED")->AsString(),
           docs.FieldByName("NUMPED")->AsString());
        // Exactly one header row: a look-up that found nothing must not drop it, and one that
        // matched twice must not double it.
        EXPECT_EQ(dm->qr_Pedido.RecordCount(), 1) << k.toStdString();
        EXPECT_EQ(dm->qr_Item.RecordCount(), docs.FieldByName("LINHAS")->AsInteger()) << k.toStdString();
        EXPECT_EQ(dm->qr_Servicos.RecordCount(), docs.FieldByName("SERVICOS")->AsInteger())
            << k.toStdString();
    }

    // the approved document's brush has no retail price and is still there, without price
    Le("001", "O", "00000005");
    // VaiParaItem moves the cursor of the line query, and Item reads from the line it stands on.
    // It is asserted so that the checks below never read another line.
    ASSERT_TRUE(VaiParaItem(2));
    EXPECT_EQ(Item("REFPRO").toString(), "PINCEL-2");
    EXPECT_TRUE(dm->qr_Item.FieldByName("PRECOV")->IsNull());
    EXPECT_EQ(Item("VLRCUS").toDouble(), 39.5);

    // the reserved document reads as open; its line without special order or promotion too
    Le("001", "O", "00000001");
    // The stored state R is shown as A, while ESTA_RESERVADO still tells that the document is
    // reserved. On the line the stored state survives in OLD_FLGEST.
    EXPECT_EQ(Pedido("FLGEST").toString(), "A");
    EXPECT_EQ(Pedido("ESTA_RESERVADO").toString(), "T");
    ASSERT_TRUE(VaiParaItem(1));
    EXPECT_EQ(Item("FLGEST").toString(), "A");
    EXPECT_EQ(Item("OLD_FLGEST").toString(), "R");
    EXPECT_EQ(Item("SITITE").toString(), "Reservado");

    // the service order: its task's minutes, the attached service read apart
    Le("001", "S", "00000001");
    ASSERT_TRUE(VaiParaItem(2));
    // 125 minutes are 2 x 60 + 5, shown as 2:05. A line without minutes shows 0:00 and not an
    // empty text.
    EXPECT_EQ(Item("TARPRE").toInt(), 125);
    EXPECT_EQ(Item("TARPREVIR").toString(), "2:05");
    EXPECT_EQ(Item("COBRARVIR").toString(), "2:00");
    ASSERT_TRUE(VaiParaItem(1));
    EXPECT_EQ(Item("TARPREVIR").toString(), "0:00");
    EXPECT_EQ(dm->qr_Tarefas.RecordCount(), 1);
    EXPECT_EQ(dm->qr_Tarefas.FieldByName("SITUAC")->AsString(), "EM EXECUÇÃO");
    EXPECT_EQ(dm->qr_Servicos.FieldByName("SERITE")->AsInteger(), 1);
}

TEST_F(Consultas, MissingLookUpRowsLeaveTheirColumnsEmpty) {
    TTransactionGuard tx(&Db); // rolled back at the end
    // the open document loses its seller, user, plan, branch, configuration and prices
    Db.ExecSQL("UPDATE TT_ORC SET CODVEN = '999', CODUSU = '999', CODPGT = '999', CODFIL = '009'"
               " WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000002'");
    Db.ExecSQL(
        "UPDATE TT_IOR SET CODFIL = '009' WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000002'");
    Db.ExecSQL("DELETE FROM TT_CFG");
    Db.ExecSQL("DELETE FROM TT_PRE WHERE FILMAT = '001' AND CODMAT IN ('  101', '  501')");
    Db.ExecSQL("DELETE FROM TT_IUF WHERE CODMAT = '  501'");
    Le("009", "O", "00000002");
    // A single inner join among the look-ups would make the header vanish, so the row count is
    // settled before any column is read.
    ASSERT_EQ(dm->qr_Pedido.RecordCount(), 1);
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("VEND_APEUSU")->IsNull());
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("RAZSOC")->IsNull());
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("PLA_DESPGT")->IsNull());
    // The stored total does not depend on the look-ups and has to come through unchanged.
    EXPECT_EQ(Pedido("VLRTOT").toDouble(), 632.8);
    EXPECT_EQ(dm->qr_Item.RecordCount(), 2);
    EXPECT_TRUE(dm->qr_Item.FieldByName("PRECOV")->IsNull());
    EXPECT_EQ(Item("QTDITE").toDouble() > 0, true);
}

TEST_F(Consultas, ANewDocumentHasTheColumnsOfAStoredOne) {
    dm->AbreQueryPedidoSimples();
    // Empty keys together with the last argument set to true ask for the form of a new document:
    // the full set of columns and no rows.
    dm->AbreQueryItens("", "", "", "001", "1", "001", "IOR.NUMITE", true);
    dm->AbreQueryTarefas("", "", "");
    EXPECT_TRUE(dm->qr_Pedido.IsEmpty());
    EXPECT_TRUE(dm->qr_Item.IsEmpty());
    EXPECT_TRUE(dm->qr_Tarefas.IsEmpty());
    // Taken now, because the module that owns these data sets is replaced before the stored
    // document is opened.
    const QStringList cabecalho = Estrutura(dm->qr_Pedido), itens = Estrutura(dm->qr_Item),
                      tarefas = Estrutura(dm->qr_Tarefas);

    // a fresh module, so that the fields come from the stored document alone
    dm = std::make_unique<TdmOrder>(&Db);
    Le("001", "S", "00000001");
    EXPECT_EQ(Estrutura(dm->qr_Pedido), cabecalho);
    EXPECT_EQ(Estrutura(dm->qr_Item), itens);
    EXPECT_EQ(Estrutura(dm->qr_Tarefas), tarefas);
    // Two empty structures would be equal too; the minimum shows that there were real columns to
    // compare.
    EXPECT_GT(cabecalho.size(), 300);
    EXPECT_GT(itens.size(), 300);

    // a document with lines opened in the new-document form: the same columns, no line
    dm->AbreQueryItens("001", "O", "00000002", "001", "1", "001", "IOR.NUMITE", true);
    EXPECT_TRUE(dm->qr_Item.IsEmpty());
    EXPECT_EQ(Estrutura(dm->qr_Item), itens);
}

// The statements readied after the login are the very ones a document opens with: opening
// documents afterwards prepares nothing more, and the rows are the same.
TEST_F(Consultas, ReadiedStatementsAreTheOnesADocumentOpensWith) {
    Le("001", "O", "00000002");
    // Row count and total as read through the ordinary connection; they are compared with what the
    // readied statements return at the end.
    const int linhas = dm->qr_Item.RecordCount();
    const QString total = Pedido("TOTITESUB").toString();
    // A connection of its own, so that the count covers only what this module prepares and nothing
    // that earlier reads left on Db.
    TCustomConnection sessao;
    sessao.CopiaParametros(Db);
    sessao.Connect();
    dm = std::make_unique<TdmOrder>(&sessao);
    dm->AqueceConsultas("001", "1", "001");
    sessao.TerminaAquecimento();
    // The count is taken once the warming up has ended; each statement prepared after this point
    // would raise it and fail the check below.
    const int preparadas = sessao.InstrucoesPreparadas();
    EXPECT_EQ(preparadas, 8);
    // Document 2 comes first, is left for document 1 and is opened again, so statements are reused
    // with other keys. It also comes last because the figures kept above are its own.
    for (const char* numero : {"00000002", "00000001", "00000002"})
        Le("001", "O", numero);
    EXPECT_EQ(sessao.InstrucoesPreparadas(), preparadas);
    EXPECT_EQ(dm->qr_Item.RecordCount(), linhas);
    EXPECT_EQ(Pedido("TOTITESUB").toString(), total);
    // The module works on the local connection but belongs to the fixture, which outlives this
    // function. It has to go before the connection does.
    dm.reset();
}

TEST_F(Consultas, NoColumnIsReadTwice) {
    // The values for all the parameters that the seven statements name between them. Some names
    // stand here in both spellings with the same value, so it makes no difference which of the two
    // a statement picks up.
    const std::vector<std::pair<QString, QVariant>> doc{
        {"CODFIL", "001"},   {"TIPPED", "O"},    {"NUMPED", "00000002"}, {"FILPRE", "001"},
        {"CODPRE", 1},       {"DCODFIL", "001"}, {"UFCLIENTE", "RJ"},    {"FILPED", "001"},
        {"CODMUL", 0},       {"FILPGT", "001"},  {"CODPGT", "  1"},      {"FILMAT", "001"},
        {"CODMAT", "  101"}, {"CODCOR", 1},      {"CODTAM", 1},          {"numped", "00000002"},
        {"codfil", "001"},   {"tipped", "O"}};
    const QStringList consultas{::ConsultasPedido::Cabecalho(false),   ::ConsultasPedido::Itens({}),
                                ::ConsultasPedido::Tarefas(false),     ::ConsultasPedido::DetalhesItens(),
                                ::ConsultasPedido::DetalheProduto(),   ::ConsultasPedido::Servicos(),
                                ::ConsultasPedido::DadosPrecoProduto()};
    for (const QString& sql : consultas) {
        std::vector<std::pair<QString, QVariant>> usados;
        // Each statement gets only the parameters it names. The comparison ignores case, so a
        // parameter written as numped finds its value as well.
        for (const QString& p : ParseSQLParams(sql))
            for (const auto& v : doc)
                if (v.first.compare(p, Qt::CaseInsensitive) == 0) usados.push_back(v);
        auto r = Db.ExecuteNamed(sql, usados);
        QSet<QString> nomes;
        // Names are compared in upper case because fields are looked up by name without regard to
        // case. Of two columns with one name, such a look-up could reach only one.
        for (int c = 0; c < r->Columns(); ++c) {
            EXPECT_FALSE(nomes.contains(r->ColumnName(c).toUpper()))
                << r->ColumnName(c).toStdString() << " in " << sql.left(60).toStdString();
            nomes.insert(r->ColumnName(c).toUpper());
        }
    }
}

TEST_F(Consultas, KeysAndOrderingAreNeverPartOfTheStatement) {
    TDocumentoTeste d;
    // Eight characters, two of them quotes. The number has to be found as it stands, and NUMPED2
    // only puts zeros in front of it up to ten characters.
    d.NUMPED = "12'4'678";
    d.Itens = 2;
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    Le(k);
    EXPECT_EQ(dm->qr_Pedido.RecordCount(), 1);
    EXPECT_EQ(dm->qr_Item.RecordCount(), 2);
    EXPECT_EQ(Pedido("NUMPED2").toString(), "0012'4'678");

    // Pasted into the statement, this text would turn into a condition that holds for every row.
    // Passed as a value it is simply a number that no document has.
    Le("001", "O", "00000002' OR '1'='1");
    EXPECT_TRUE(dm->qr_Pedido.IsEmpty());
    EXPECT_TRUE(dm->qr_Item.IsEmpty());

    // An ordering cannot be passed as a parameter and does become part of the statement, so its
    // text is checked first and anything beyond a list of columns is refused.
    EXPECT_THROW(
        dm->AbreQueryItens("001", "O", "00000002", "001", "1", "001", "IOR.NUMITE; DELETE FROM TT_IOR"),
        EDatabaseError);
    EXPECT_NO_THROW(
        dm->AbreQueryItens("001", "O", "00000002", "001", "1", "001", "IOR.ORDITE DESC, IOR.NUMITE"));
    EXPECT_EQ(Item("NUMITE").toInt(), 2);
}

TEST_F(Consultas, HeaderTotalsAndStates) {
    TTransactionGuard tx(&Db);
    TDocumentoTeste d;
    // No lines, but a header stored as reserved: the figures that are gathered from the lines have
    // nothing to work on.
    d.Itens = 0;
    d.FLGEST = "R";
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    const std::vector<std::pair<QString, QVariant>> chave{
        {"CODFIL", k.CODFIL}, {"TIPPED", k.TIPPED}, {"NUMPED", k.NUMPED}};
    Db.ExecSQL("UPDATE TT_ORC SET VLRTOT = 150, VLRFRE = 20, VLRDES = -10, DOCNFP = '00000000000000'"
               " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED",
               chave);
    Le(k);
    // a document without lines
    EXPECT_EQ(Pedido("FLGEST").toString(), "A");
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("ESTA_RESERVADO")->IsNull());
    EXPECT_EQ(Pedido("TEM_ITEM_FATURADO").toString(), "F");
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("TOTSUB")->IsNull());
    // The freight is taken out of the total and the discount, stored as a negative value, is added
    // back: 150 - 20 + 10 = 140.
    EXPECT_EQ(Pedido("TOTITESUB").toDouble(), 140);
    // DOCNFP is filled here and gives 1; the updates further down clear it, and then the state is
    // 0.
    EXPECT_EQ(Pedido("STTNFP").toInt(), 1);
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("QTDPARENT")->IsNull());

    // instalments: three due on one day and one on another
    for (int n = 1; n <= 4; ++n)
        Db.ExecSQL("INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATVEN, VLRPAR)"
                   " VALUES (:CODFIL, :TIPPED, :NUMPED, :NUMPAR, :DATVEN, 10)",
                   {{"CODFIL", k.CODFIL},
                    {"TIPPED", k.TIPPED},
                    {"NUMPED", k.NUMPED},
                    {"NUMPAR", n},
                    {"DATVEN", QDateTime(QDate(2027, n < 4 ? 1 : 2, 10), QTime(0, 0))}});
    // the loads a reference vehicle of 100 kg needs for the gross weight
    Db.ExecSQL("INSERT INTO TD_VEI (CODTAB, DESVEI, VEIATI, PESMAX) VALUES (99, 'TESTE', 'T', 100)");
    struct Caso {
        QVariant veiculo;
        double peso;
        int cargas;
    };
    // Without a vehicle the document is one load whatever it weighs. With the 100 kg vehicle the
    // quotient is rounded to the nearest whole number: 0.9 and 1.4 give one load, 1.6 gives two.
    for (const Caso& c : {Caso{QVariant(), 500, 1}, Caso{99, 90, 1}, Caso{99, 140, 1}, Caso{99, 160, 2}}) {
        // A fresh copy of the key in each pass; adding to chave itself would pile up the
        // parameters of earlier passes.
        auto p = chave;
        p.push_back({"CODVEI", c.veiculo});
        p.push_back({"PESBRU", c.peso});
        Db.ExecSQL("UPDATE TT_ORC SET CODVEI = :CODVEI, PESBRU = :PESBRU, DOCNFP = NULL"
                   " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED",
                   p);
        // Computed columns are worked out when the query is opened, so the update shows only after
        // the header is read again.
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        EXPECT_EQ(Pedido("QTDENT").toInt(), c.cargas) << c.peso;
    }
    // The largest number of instalments that fall due on one day: 3 in January, and neither the 4
    // instalments in all nor the 2 different days.
    EXPECT_EQ(Pedido("QTDPARENT").toInt(), 3);
    EXPECT_EQ(Pedido("STTNFP").toInt(), 0);
    EXPECT_EQ(Pedido("PESMAX").toDouble(), 100);
}

TEST_F(Consultas, LineStatesStockLocationsAndZeroDivisors) {
    TTransactionGuard tx(&Db);
    TDocumentoTeste d;
    d.Itens = 4;
    d.FLGEST_ITENS = "R";
    d.Grades = {{"001", "  501", 0, 0}};
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    // Changes one line of the document. The assignments go into the statement as SQL text, while
    // the key and the line number are passed as values.
    const auto linha = [&](int n, const QString& sets) {
        Db.ExecSQL("UPDATE TT_IOR SET " + sets +
                       " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"
                       " AND NUMITE = :NUMITE",
                   {{"CODFIL", k.CODFIL}, {"TIPPED", k.TIPPED}, {"NUMPED", k.NUMPED}, {"NUMITE", n}});
    };
    linha(2, "FLGENC = 'T'");
    // A quantity of zero with a rebate of 10, so that any value per unit would have to divide by
    // zero.
    linha(3, "PROMOC = 'Q', VLRABA = 10, QTDITE = 0");
    // a purchase item of no quantity behind the grade
    Db.ExecSQL("INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, BASIPI)"
               " VALUES ('001', 77, 1, '001', '  501', 0, 0, 0, 100)");
    Db.ExecSQL("UPDATE TT_GRA SET FILCOM = '001', SEQCOM = 77, ITECOM = 1 WHERE CODMAT = '  501'");

    struct Caso {
        QVariant local1, local2, local3;
        QString locali;
    };
    for (const Caso& c : {Caso{"A", QVariant(), "C", "A, C"}, Caso{QVariant(), "B", QVariant(), "B"},
                          Caso{QVariant(), QVariant(), QVariant(), "PÁTIO"}}) {
        // The filled locations are joined with a comma and the empty ones are passed over, so A,
        // nothing and C give "A, C". With all three empty a fixed text takes their place.
        Db.ExecSQL("UPDATE TT_SAL SET LOCAL1 = :L1, LOCAL2 = :L2, LOCAL3 = :L3"
                   " WHERE CODFIL = '001' AND CODMAT = '  501' AND CODMUL = 0",
                   {{"L1", c.local1}, {"L2", c.local2}, {"L3", c.local3}});
        Le(k);
        ASSERT_EQ(dm->qr_Item.RecordCount(), 4);
        // The column has a fixed width of 40, so the expected text is filled up with blanks: "A,
        // C" is followed by 36 of them.
        EXPECT_EQ(Item("LOCALI").toString(), c.locali.leftJustified(40, QLatin1Char(' ')));
    }
    const std::pair<int, const char*> estados[] = {{1, "A"}, {2, "R"}, {3, "R"}};
    for (const auto& [n, estado] : estados) {
        ASSERT_TRUE(VaiParaItem(n));
        EXPECT_EQ(Item("FLGEST").toString(), estado) << n;
        EXPECT_EQ(Item("SITITE").toString(), "Reservado");
    }
    ASSERT_TRUE(VaiParaItem(3)); // promotional, rebate over no quantity
    EXPECT_EQ(Item("VLRDES").toDouble(), 0);
    // Values per unit come out as 0 where the divisor is 0 and do not stop the whole document from
    // opening. The rebate as a whole is still there, as -10 in TOTDES.
    EXPECT_EQ(Item("UNI_VLRABA").toDouble(), 0);
    EXPECT_EQ(Item("TOTDES").toDouble(), -10);
    EXPECT_EQ(Item("ICO_BASIPI").toDouble(), 0);
    EXPECT_EQ(Pedido("ESTA_RESERVADO").toString(), "T");
    // The highest line number in the document, here the same as its number of lines.
    EXPECT_EQ(Item("MAXITE").toInt(), 4);
}

// The product detail of every demo grade carries the expenses of its classification and its
// pending quantities as the server functions give them, and the stock of a kit's reference in
// whole kits, with both pending settings on and expenses of a class and of the price table.
TEST_F(Consultas, ProductDetailStockExpensesAndPendingOfEveryGrade) {
    TTransactionGuard tx(&Db);
    Db.ExecSQL(
        "UPDATE TT_IPC SET VLRBOO = 'T', IPCATI = 'T' WHERE ID_PCS IN"
        " (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS IN ('CONSID_ENTPEN_SALREA', 'CONSID_SAIPEN_SALREA'))");
    // Row 801 belongs to the price table 001/1 and has only a fixed part; row 802 belongs to class
    // 2 and has both parts. This makes fixed and variable expenses differ, so a mix-up of the two
    // columns would be noticed.
    Db.ExecSQL("INSERT INTO TT_DPO (CODFIL, SEQUEN, FILPRE, CODPRE, CLASS1, PERFIX, PERVAR) VALUES"
               " ('001', 801, '001', 1, NULL, 2.5, NULL), ('001', 802, NULL, NULL, 2, 7, 3)");
    // The reference values call the server functions once per grade, whatever way the detail query
    // takes to the same figures. A grade counts as a kit when any grade with the same REFPRO has
    // components, and its stock is cut down to whole kits.
    auto esperados = Db.Execute(
        "SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM,"
        " DESPESAOPERACIONAL('F', '001', 1, PRO.CODCL1, PRO.CODCL2, PRO.CODCL3, PRO.CODCL4, PRO.CODDEP, "
        "'001'),"
        " DESPESAOPERACIONAL('V', '001', 1, PRO.CODCL1, PRO.CODCL2, PRO.CODCL3, PRO.CODCL4, PRO.CODDEP, "
        "'001'),"
        " PEDIDOPENDENTE('001', GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, 'R', 'F', 'E', 0, 'F'),"
        " PEDIDOPENDENTE('001', GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, 'R', 'F', 'S', 0, 'F'),"
        " CASE WHEN K.KIT THEN TRUNC(COALESCE(SALDOKIT(TRUNC(AGORA()), GRA.FILMAT, GRA.CODMAT, GRA.CODCOR,"
        "   GRA.CODTAM, '001', 0), 0)) ELSE COALESCE(SAL.QTDEST, 0) END, K.KIT"
        " FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"
        " LEFT JOIN TT_SAL SAL ON SAL.CODFIL = '001' AND SAL.FILMAT = GRA.FILMAT AND SAL.CODMAT = GRA.CODMAT"
        "  AND SAL.CODCOR = GRA.CODCOR AND SAL.CODTAM = GRA.CODTAM AND SAL.CODMUL = 0"
        " CROSS JOIN LATERAL (SELECT EXISTS (SELECT 1 FROM TT_GRA GK INNER JOIN TT_KIT KK"
        "   ON KK.FILMAT = GK.FILMAT AND KK.CODMAT = GK.CODMAT AND KK.CODCOR = GK.CODCOR"
        "   AND KK.CODTAM = GK.CODTAM WHERE GK.REFPRO = GRA.REFPRO) AS KIT) K",
        {});
    ASSERT_GT(esperados->Rows(), 20);
    int kits = 0, pendentes = 0, despesas = 0;
    for (int i = 0; i < esperados->Rows(); ++i) {
        const auto v = [&](int c) { return esperados->Value(i, c); };
        const std::string grade =
            (v(1).toString() + "/" + v(2).toString() + "/" + v(3).toString()).toStdString();
        // Opened with the same branch, price table and classification source as the reference
        // query; with any other branch or table the two sides would answer different questions.
        dm->AbreQueryDetalhe("001", "001", "1", 0, "001", "  1", v(0).toString(), v(1).toString(),
                             v(2).toInt(), v(3).toInt(), "001", "SP");
        ASSERT_EQ(dm->qr_Detalhe.RecordCount(), 1) << grade;
        const auto campo = [&](const char* nome) { return dm->qr_Detalhe.FieldByName(nome)->AsFloat(); };
        EXPECT_DOUBLE_EQ(campo("PERFIX"), v(4).toDouble()) << grade;
        EXPECT_DOUBLE_EQ(campo("PERVAR"), v(5).toDouble()) << grade;
        EXPECT_DOUBLE_EQ(campo("QTDENT_PEN"), v(6).toDouble()) << grade;
        EXPECT_DOUBLE_EQ(campo("QTDSAI_PEN"), v(7).toDouble()) << grade;
        // The pending balance has no sign: 2 coming in and 5 going out give 3, and so do 5 and 2.
        EXPECT_DOUBLE_EQ(campo("QTDPEN"), std::abs(v(6).toDouble() - v(7).toDouble())) << grade;
        EXPECT_DOUBLE_EQ(campo("QTDEST"), v(8).toDouble()) << grade;
        // The three counters record how often a case really occurred. Without them the comparisons
        // could all hold as zero against zero.
        kits += v(9).toBool() && v(8).toDouble() > 0;
        pendentes += v(6).toDouble() > 0 && v(7).toDouble() > 0;
        despesas += v(4).toDouble() != v(5).toDouble();
    }
    // the demo holds every case
    EXPECT_GT(kits, 0);
    EXPECT_GT(pendentes, 0);
    EXPECT_GT(despesas, 0);
}

// A document's lines read their pending quantities as PEDIDOPENDENTE gives each line and their
// operating expenses as DESPESAOPERACIONAL gives each line's classification, also where lines
// repeat an item or a classification (asked once for all of them) and where they differ only in
// the reserve branch or the location, empty ones included.
TEST_F(Consultas, PendingQuantitiesAndExpensesOfRepeatedItemsAreEachLinesOwn) {
    TTransactionGuard tx(&Db);
    Db.ExecSQL(
        "UPDATE TT_IPC SET VLRBOO = 'T', IPCATI = 'T' WHERE ID_PCS IN"
        " (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS IN ('CONSID_ENTPEN_SALREA', 'CONSID_SAIPEN_SALREA'))");
    // besides the general ones and those of class 1: class 2's, and department 3's under the
    // document's price table
    Db.ExecSQL("INSERT INTO TT_DPO (CODFIL, SEQUEN, FILPRE, CODPRE, CLASS1, DEPART, PERFIX, PERVAR) VALUES"
               " ('001', 802, NULL, NULL, 2, NULL, 7, 3), ('001', 803, '001', 1, NULL, 3, 5, NULL)");
    // the open quote's paint (line 1) and putty (line 4) again, as new lines 11 to 18
    const struct {
        int Origem, Numite;
        const char *Filres, *Codmul; // as SQL values
    } linhas[] = {{1, 11, "'001'", "0"},   {1, 12, "NULL", "0"}, {1, 13, "'001'", "1"},
                  {1, 14, "'002'", "0"},   {1, 15, "NULL", "0"}, {1, 16, "'001'", "NULL"},
                  {4, 17, "'001'", "NULL"}};
    // WHERE FALSE takes over the columns of the table and no rows. ON COMMIT DROP ties the table
    // to the transaction held open by tx.
    Db.ExecSQL("CREATE TEMP TABLE NOVAS ON COMMIT DROP AS SELECT * FROM TT_IOR WHERE FALSE");
    for (const auto& l : linhas) {
        Db.ExecSQL(QStringLiteral("INSERT INTO NOVAS SELECT * FROM TT_IOR WHERE CODFIL = '001'"
                                  " AND TIPPED = 'O' AND NUMPED = '00000301' AND NUMITE = %1")
                       .arg(l.Origem));
        // Each copy is renumbered before the next one is made. Its original number is therefore
        // unique in NOVAS and the condition hits only the fresh copy.
        Db.ExecSQL(QStringLiteral("UPDATE NOVAS SET NUMITE = %1, FILRES = %2, CODMUL = %3 WHERE NUMITE = %4")
                       .arg(l.Numite)
                       .arg(QLatin1String(l.Filres), QLatin1String(l.Codmul))
                       .arg(l.Origem));
    }
    // and the paint in a colour whose grade is gone: a line without a classification
    Db.ExecSQL("INSERT INTO NOVAS SELECT * FROM TT_IOR WHERE CODFIL = '001' AND TIPPED = 'O'"
               " AND NUMPED = '00000301' AND NUMITE = 1");
    // Colour 99 has no grade, so the look-up by grade finds nothing for this line, although the
    // product itself is known.
    Db.ExecSQL("UPDATE NOVAS SET NUMITE = 18, CODCOR = 99 WHERE NUMITE = 1");
    // The lines go back only after all of them have numbers of their own, since they share the
    // rest of the key with the lines they were copied from.
    Db.ExecSQL("INSERT INTO TT_IOR SELECT * FROM NOVAS");
    auto esperados = Db.Execute(
        "SELECT IOR.NUMITE,"
        " PEDIDOPENDENTE(IOR.FILRES, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, 'R', 'F', 'E',"
        "   IOR.CODMUL, 'F'),"
        " PEDIDOPENDENTE(IOR.FILRES, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, 'R', 'F', 'S',"
        "   IOR.CODMUL, 'F'),"
        " DESPESAOPERACIONAL('F', ORC.FILPRE, ORC.CODPRE, V.CLASS1, V.CLASS2, V.CLASS3, V.CLASS4, V.DEPART,"
        "   IOR.CODFIL),"
        " DESPESAOPERACIONAL('V', ORC.FILPRE, ORC.CODPRE, V.CLASS1, V.CLASS2, V.CLASS3, V.CLASS4, V.DEPART,"
        "   IOR.CODFIL)"
        " FROM TT_IOR IOR INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
        "   AND ORC.NUMPED = IOR.NUMPED"
        " LEFT JOIN TV_IPR_FAST V ON V.FILMAT = IOR.FILMAT AND V.CODMAT = IOR.CODMAT"
        "   AND V.CODCOR = IOR.CODCOR AND V.CODTAM = IOR.CODTAM"
        " WHERE IOR.CODFIL = '001' AND IOR.TIPPED = 'O' AND IOR.NUMPED = '00000301'"
        "   AND IOR.SERITE IS NULL",
        {});
    // Five lines the quote had before, seven copies from the table above and the one without a
    // grade: 5 + 7 + 1 = 13.
    ASSERT_EQ(esperados->Rows(), 13);
    Le("001", "O", "00000301");
    ASSERT_EQ(dm->qr_Item.RecordCount(), 13);
    int ambos = 0;
    QSet<QString> despesas;
    for (int i = 0; i < esperados->Rows(); ++i) {
        const int n = esperados->Value(i, 0).toInt();
        const double e = esperados->Value(i, 1).toDouble(), sai = esperados->Value(i, 2).toDouble();
        // The reference query has no ordering, so the lines are matched by number and not by
        // position.
        ASSERT_TRUE(VaiParaItem(n)) << n;
        EXPECT_DOUBLE_EQ(Item("QTDENT_PEN").toDouble(), e) << n;
        EXPECT_DOUBLE_EQ(Item("QTDSAI_PEN").toDouble(), sai) << n;
        EXPECT_DOUBLE_EQ(Item("QTDPEN").toDouble(), std::abs(e - sai)) << n;
        // Compared as text, because as numbers an expense that is missing and one of zero would
        // look the same.
        EXPECT_EQ(Item("PERFIX").toString(), esperados->Value(i, 3).toString()) << n;
        EXPECT_EQ(Item("PERVAR").toString(), esperados->Value(i, 4).toString()) << n;
        ambos += e > 0 && sai > 0;
        // Collects the different pairs of fixed and variable expense. The count at the end proves
        // that the lines did not all receive the same answer.
        despesas << esperados->Value(i, 3).toString() + QLatin1Char('/') + esperados->Value(i, 4).toString();
    }
    EXPECT_GE(ambos, 3);           // the paint's own reserve branch and location, repeated
    EXPECT_EQ(despesas.size(), 4); // classes 1 and 2, department 3, no classification
}

// What pricing a line again reads of a grade, alone or with the grades of many lines at once
// (in two parts), is the full detail's own: under the same names the same values, for every
// demo grade, for a customer of the store's state and one of another; the stock, kit and
// descriptions stay out of it.
TEST_F(Consultas, PriceDataOfEveryGradeIsTheDetailsOwn) {
    auto grades = Db.Execute("SELECT FILMAT, CODMAT, CODCOR, CODTAM FROM TT_GRA ORDER BY 1, 2, 3, 4", {});
    ASSERT_GT(grades->Rows(), 20);
    TDataSet &detalhe = dm->qr_Detalhe, &preco = dm->qr_DetalhePreco;
    const auto v = [&](int i, int c) { return grades->Value(i, c); };
    int lidas = 0;
    for (const char* uf : {"SP", "RJ"}) {
        // One reader per state, since the tax columns depend on it. Grades are first added, then
        // read together when a part is closed, and can be looked up after that.
        TDadosPrecoLinhas juntas(&Db, "001", "001", "1", "001", uf);
        for (int i = 0; i < grades->Rows(); ++i) {
            // Closing a part half way splits the grades over two reads, so the look-ups below have
            // to find grades of the first part as well as of the second.
            if (i == grades->Rows() / 2) juntas.FechaParte();
            juntas.Acrescenta(v(i, 0).toString(), v(i, 1).toString(), v(i, 2).toInt(), v(i, 3).toInt(), 0);
        }
        // The grades added since the first part was closed would otherwise not have been read.
        juntas.FechaParte();
        for (int i = 0; i < grades->Rows(); ++i) {
            const std::string grade =
                (v(i, 1).toString() + "/" + v(i, 2).toString() + "/" + v(i, 3).toString() + " " + uf)
                    .toStdString();
            dm->AbreQueryDetalhe("001", "001", "1", 0, "001", "  1", v(i, 0).toString(), v(i, 1).toString(),
                                 v(i, 2).toInt(), v(i, 3).toInt(), "001", uf);
            dm->AbreQueryDetalhePreco("001", "001", "1", 0, "001", "  1", v(i, 0).toString(),
                                      v(i, 1).toString(), v(i, 2).toInt(), v(i, 3).toInt(), "001", uf);
            // The same grade from the shared reading. A null pointer means it was not found, which
            // is right only where the full detail is empty too.
            TDataSet* junta =
                juntas.Localiza(v(i, 0).toString(), v(i, 1).toString(), v(i, 2).toInt(), v(i, 3).toInt(), 0);
            ASSERT_EQ(preco.RecordCount(), detalhe.RecordCount()) << grade;
            ASSERT_EQ(junta != nullptr, !detalhe.IsEmpty()) << grade;
            if (!junta) continue;
            ++lidas;
            // Both short forms go through the same comparison: the one read for a single grade and
            // the one read for many.
            for (const TDataSet* ds :
                 {static_cast<const TDataSet*>(&preco), static_cast<const TDataSet*>(junta)})
                for (int c = 0; c < ds->FieldCount(); ++c) {
                    const TField* p = ds->Fields(c);
                    // Belongs to the shared reading alone, to tell its lines apart, so the full
                    // detail has nothing to compare it with.
                    if (p->FieldName.compare(QLatin1String("LINHA_CODMUL"), Qt::CaseInsensitive) == 0)
                        continue;
                    const TField* d = detalhe.FindField(p->FieldName);
                    ASSERT_NE(d, nullptr) << p->FieldName.toStdString();
                    // NULL is compared apart from the text, since an empty value and an empty text
                    // could look alike as strings.
                    EXPECT_EQ(p->IsNull(), d->IsNull()) << grade << " " << p->FieldName.toStdString();
                    EXPECT_EQ(p->AsString(), d->AsString()) << grade << " " << p->FieldName.toStdString();
                }
        }
    }
    // More than 20 grades in two states give more than 40 readings, which shows that the grades
    // were really found and not passed over by the continue above.
    EXPECT_GT(lidas, 40);
    // The loop above accepts any column that the full detail has too, so a column added to the
    // price query by mistake would go unnoticed there. These are the ones that must stay out.
    for (const char* c : {"QTDEST", "QTDPEN", "HEADER_KIT", "DESMAT", "PREINF", "PERFIX"})
        EXPECT_EQ(preco.FindField(QLatin1String(c)), nullptr) << c;
}

TEST_F(Consultas, TaxParametersOfTheCustomersState) {
    TTransactionGuard tx(&Db);
    // the building company is invoiced in Rio de Janeiro
    Le("001", "O", "00000002");
    ASSERT_TRUE(VaiParaItem(1));
    EXPECT_EQ(Pedido("EFAT_SIGEST").toString(), "RJ");
    // The columns ending in _DEST follow the customer's state and the plain ones do not: 12
    // against 18 for the same product.
    EXPECT_EQ(Item("ICM_RESICM_DEST").toDouble(), 12);
    EXPECT_EQ(Item("IUF_PERFCP_DEST").toDouble(), 2);
    EXPECT_EQ(Item("ICM_RESICM").toDouble(), 18);
    EXPECT_EQ(Pedido("DEST2_PERICM").toDouble(), 20);
    // an invoicing address without state: no tax row of the customer's state
    Db.ExecSQL("UPDATE TT_END SET SIGEST = NULL WHERE FILCLI = '001' AND CODCLI = '   101' AND NUMEND = 2");
    Le("001", "O", "00000002");
    ASSERT_TRUE(VaiParaItem(1));
    // Without a state these columns stay empty; they do not fall back on the values of the store's
    // own state, which are still there in ICM_RESICM.
    for (const char* c : {"ICM_RESICM_DEST", "IUF_REGESP_DEST", "IUF_PERFCP_DEST", "IUF_SUBTRI_DEST"})
        EXPECT_TRUE(dm->qr_Item.FieldByName(c)->IsNull()) << c;
    EXPECT_EQ(Item("ICM_RESICM").toDouble(), 18);
}

TEST_F(Consultas, SmallReadsAroundTheDocument) {
    TTransactionGuard tx(&Db);
    EXPECT_FALSE(dm->ExistePagamentoLojaVirtual("001", "00000002", "O"));
    Db.ExecSQL(
        "INSERT INTO TT_RDV (CODFIL, TIPPED, NUMPED, SEQUEN, VLRREC) VALUES ('001', 'O', '00000002', 1, 10)");
    EXPECT_TRUE(dm->ExistePagamentoLojaVirtual("001", "00000002", "O"));

    EXPECT_TRUE(dm->TransportadoraPossuiRNTC("001", "   103"));
    EXPECT_FALSE(dm->TransportadoraPossuiRNTC("001", "    12"));
    // The quotes are part of the value that is looked for, so no carrier matches and the answer is
    // false.
    EXPECT_FALSE(dm->TransportadoraPossuiRNTC("001", "' OR '1'='1"));

    // the weight to deliver leaves out lines taken by the customer or at the depot and cancelled lines
    Le("001", "O", "00000002");
    TDataSet& itens = dm->qr_Item;
    ASSERT_TRUE(VaiParaItem(1));
    itens.Edit();
    itens.FieldByName("PESBRU")->SetAsFloat(1.23456);
    itens.FieldByName("QTDITE")->SetAsFloat(2);
    itens.FieldByName("TIPENT")->SetAsInteger(1);
    itens.Post();
    ASSERT_TRUE(VaiParaItem(2));
    itens.Edit();
    itens.FieldByName("TIPENT")->SetAsInteger(3);
    itens.Post();
    dm->CalculaPesoEntrega();
    EXPECT_DOUBLE_EQ(Pedido("PESBRU_ENT").toDouble(), 2.4691);
    EXPECT_EQ(Item("NUMITE").toInt(), 2); // the current line is kept
    for (const char* s : {"0", "C"}) {
        ASSERT_TRUE(VaiParaItem(1));
        itens.Edit();
        if (QLatin1String(s) == QLatin1String("C"))
            itens.FieldByName("FLGEST")->SetAsString("C");
        else
            itens.FieldByName("TIPENT")->SetAsInteger(0);
        itens.Post();
        dm->CalculaPesoEntrega();
        EXPECT_DOUBLE_EQ(Pedido("PESBRU_ENT").toDouble(), 0) << s;
    }

    // the customer's addresses usable on invoices, the main one first; the charging ones
    dm->AbreQueryEndereco("001", "   101");
    EXPECT_EQ(dm->qr_Endereco.RecordCount(), 2);
    EXPECT_EQ(dm->qr_Endereco.FieldByName("NUMENDPRI")->AsString(), "T");
    // City and state are put together in one column, with a dash between them.
    EXPECT_EQ(dm->qr_Endereco.FieldByName("CIDEST")->AsString(), "SAO BERNARDO DO CAMPO - SP");
    dm->AbreQueryEndCob("001", "   101");
    ASSERT_EQ(dm->qr_endcob.RecordCount(), 1);
    EXPECT_EQ(dm->qr_endcob.FieldByName("NUMEND")->AsInteger(), 2);
    // An empty customer key is not an error; it opens as an empty list.
    dm->AbreQueryEndFat("", "");
    EXPECT_TRUE(dm->qr_EndFat.IsEmpty());
}

TEST_F(Consultas, PlansTablesAndConfiguration) {
    TTransactionGuard tx(&Db);
    const auto planos = [&](const QString& filial) {
        // The parameter is changed while the query is closed, and opening it again reads the plans
        // for the other branch.
        dm->qr_Plano.Close();
        dm->qr_Plano.ParamByName("FILSEL")->SetAsString(filial);
        dm->qr_Plano.Open();
        QStringList l;
        for (dm->qr_Plano.First(); !dm->qr_Plano.Eof(); dm->qr_Plano.Next())
            l << dm->qr_Plano.FieldByName("CODPGT")->AsString().trimmed();
        // Sorted as text after the blanks are cut off, which is why 10 to 14 stand before 3 in the
        // expected lists.
        l.sort();
        return l;
    };
    // no renegotiation plan (7), none restricted to another branch (4 is branch 002's); 10 to 14
    // are the payment plans of the instalment rules
    EXPECT_EQ(planos("001"), QStringList({"1", "10", "11", "12", "13", "14", "3", "5"}));
    EXPECT_EQ(planos("002"), QStringList({"1", "10", "11", "12", "13", "14", "3", "4", "5"}));

    // A positive number of decimals is taken as it is; zero, NULL and a negative one all give 4.
    for (const auto& [valor, esperado] :
         std::vector<std::pair<QVariant, int>>{{2, 2}, {0, 4}, {QVariant(), 4}, {-1, 4}}) {
        Db.ExecSQL("UPDATE TT_CFG SET CKPAPREDEC = :V", {{"V", valor}});
        dm->qr_CFG.Close();
        dm->qr_CFG.Open();
        EXPECT_EQ(dm->qr_CFG.FieldByName("CKPAPREDEC")->AsInteger(), esperado)
            << valor.toString().toStdString();
    }
    dm->qr_TabPre.ParamByName("CODFIL")->SetAsString("001");
    dm->qr_TabPre.Open();
    EXPECT_TRUE(dm->qr_TabPre.Locate("DESPRE", "VAREJO"));
    // The branch followed by the table's code filled up to five characters with blanks, so 001 and
    // 1 become one text of eight characters.
    EXPECT_EQ(dm->qr_TabPre.FieldByName("FILCODPRE")->AsString(), "001    1");
    EXPECT_FALSE(dm->qr_TabPre.Locate("DESPRE", "VAREJO 2022")); // deactivated
}

TEST_F(Consultas, TheQueriesWriteTheirStepsIntoTheTrace) {
    // Supplies the clock whose date gives the trace file its name, so the test reads the file of
    // the same day that it wrote to.
    PastasTeste pastas;
    TLogPedido log([] { return true; });
    // The module is made anew because it receives the log when it is constructed.
    dm = std::make_unique<TdmOrder>(&Db, &log);
    Le("001", "O", "00000002");
    TTransactionGuard tx(&Db);
    // With the stock table under another name the line query fails at the server, after its first
    // step has already been written.
    Db.ExecSQL("ALTER TABLE TT_SAL RENAME TO TT_SAL_FORA");
    EXPECT_THROW(dm->AbreQueryItens("001", "O", "00000002", "001", "1", "001"), EDBError);
    QStringList passos;
    for (const QByteArray& l :
         PastasTeste::Le(TLogPedido::ArquivoLog(pastas.relogio.Now().date())).split('\n'))
        if (!l.isEmpty()) passos << QString::fromLatin1(l.mid(15)).trimmed();
    // The steps of the line detail lie between steps 1 and 2 of the line query because it is
    // opened from there. The last entry has no step 2 after it: the trace ends where the query
    // failed.
    EXPECT_EQ(passos, QStringList({"AbreQueryPedido 1", "AbreQueryPedido 2", "AbreQueryItens 1",
                                   "AbreQueryDetalheItem 1", "AbreQueryDetalheItem 2", "AbreQueryItens 2",
                                   "AbreQueryTarefas 1", "AbreQueryTarefas 2", "AbreQueryItens 1"}));
}

} // namespace
