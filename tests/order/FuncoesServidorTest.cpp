// The server functions the order statements call.

#include "support/OrderFixture.h"
#include "support/TestDb.h"

namespace {

using FuncoesServidor = DbTest;

TEST_F(FuncoesServidor, AnswerWhatTheStatementsRelyOn) {
    const std::pair<const char*, QVariant> casos[] = {
        {"NVLZ(0, 5)", 5},
        {"NVLZ(NULL, 5)", 5},
        {"NVLZ(3, 5)", 3},
        {"RETORNAFLAG('c')", "C"},
        {"RETORNAFLAG('')", QVariant()},
        {"NOMEPRODUTO('', 'TINTA', 1, 'BRANCO', 2, '18L', 'ACRILICA', NULL, NULL, NULL)",
         "TINTA - ACRILICA - BRANCO - 18L"},
        // the coupon's description first; colour 0 adds no name; the outside name of the size
        {"NOMEPRODUTO('TINTA ECF', 'TINTA', 0, 'X', 2, '18L', NULL, 'FOSCA', NULL, '18 LITROS')",
         "TINTA ECF - FOSCA - 18 LITROS"},
        {"RTF2TXT('{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Linha 1\\par Linha 2\\tab fim\\''e7\\''e3o "
         "\\{x\\}}')",
         "Linha 1\nLinha 2\tfimção {x}"},
        {"RTF2TXT('texto simples')", "texto simples"},
        // operating expenses: the most specific row of the branch, else the branch's own, else 0
        {"DESPESAOPERACIONAL('F', '001', 1, 1, NULL, NULL, NULL, 1, '001')", 9},
        {"DESPESAOPERACIONAL('V', '001', 1, 2, NULL, NULL, NULL, 1, '001')", 12},
        {"DESPESAOPERACIONAL('F', '001', 1, 1, NULL, NULL, NULL, 1, '002')", 0},
        {"ENDERECOCOMPLETO('001', '   101', '001', 1)",
         "SEDE - AVENIDA INDUSTRIAL, 2000, GALPÃO 3 - RUDGE RAMOS - SAO BERNARDO DO CAMPO/SP"},
        {"ENDERECOCOMPLETO('001', '   101', '001', 9)", QVariant()},
    };
    for (const auto& [expressao, esperado] : casos) {
        const QVariant v =
            Db.SelectValue(QStringLiteral("SELECT ") + QLatin1String(expressao) + " FROM DUAL");
        if (!esperado.isValid())
            EXPECT_TRUE(v.isNull()) << expressao;
        else if (esperado.typeId() == QMetaType::Int)
            EXPECT_DOUBLE_EQ(v.toDouble(), esperado.toDouble()) << expressao;
        else
            EXPECT_EQ(v.toString(), esperado.toString()) << expressao;
    }
    // the database numbers what the order leaves without number
    Db.ExecSQL(
        "INSERT INTO TT_DOU (CODFIL, NOMDOU, CODCRM, UF_CRM) VALUES ('001', 'DRA. ANA', '12345', 'SP')");
    EXPECT_EQ(Db.SelectValue("SELECT LENGTH(SEQUEN) FROM TT_DOU WHERE NOMDOU = 'DRA. ANA'").toInt(), 10);
}

// The expenses of a price table and classification: the most specific matching row of the branch
// gives both kinds (a kind it leaves empty comes from the branch), and each kind alone agrees.
TEST_F(FuncoesServidor, OperatingExpensesComeFromTheMostSpecificRow) {
    TTransactionGuard desfaz(&Db); // the suite's other tests read the demo's expenses
    Db.ExecSQL("DELETE FROM TT_DPO");
    Db.ExecSQL(
        "INSERT INTO TT_DPO (CODFIL, SEQUEN, FILPRE, CODPRE, CLASS1, CLASS2, DEPART, PERFIX, PERVAR) VALUES"
        " ('001', 1, NULL, NULL, NULL, NULL, NULL, 1, 2)," // the whole branch
        " ('001', 2, NULL, NULL, 5, NULL, NULL, 3, NULL)," // a class, no variable %
        " ('001', 3, NULL, NULL, 5, NULL, NULL, 4, 4),"    // the same weight, later
        " ('001', 4, NULL, NULL, NULL, NULL, 7, 6, 6),"    // a department outweighs classes
        " ('001', 5, '001', 2, NULL, NULL, NULL, 8, 9),"   // a price table outweighs all
        " ('002', 6, NULL, NULL, NULL, 9, NULL, 10, 11)");
    Db.ExecSQL("UPDATE TD_FIL SET PEROPEFIX = 20, PEROPE = 21 WHERE CODFIL IN ('001', '002')");
    struct Caso {
        const char* argumentos; // price table, classes 1-4, department, branch
        double fixo, variavel;
    };
    const Caso casos[] = {
        {"'001', 1, 1, NULL, NULL, NULL, 1, '001'", 1, 2},
        {"'001', 1, 5, NULL, NULL, NULL, 1, '001'", 3, 21},
        {"'001', 1, 5, NULL, NULL, NULL, 7, '001'", 6, 6},
        {"'001', 2, 5, NULL, NULL, NULL, 7, '001'", 8, 9},
        {"'002', 2, 5, NULL, NULL, NULL, 1, '001'", 3, 21},
        {"'001', 1, 1, 9, NULL, NULL, 1, '002'", 10, 11},
        {"'001', 1, 1, 1, NULL, NULL, 1, '002'", 20, 21},
        {"'001', 1, 1, 1, NULL, NULL, 1, '009'", 0, 0},
    };
    for (const Caso& c : casos) {
        const QString a = QLatin1String(c.argumentos);
        auto r = Db.Execute("SELECT D.PERFIX, D.PERVAR, DESPESAOPERACIONAL('F', " + a +
                                "),"
                                " DESPESAOPERACIONAL('v', " +
                                a + "), (SELECT COUNT(*) FROM DESPESASOPERACIONAIS(" + a +
                                ")) FROM DESPESASOPERACIONAIS(" + a + ") D",
                            {});
        ASSERT_EQ(r->Rows(), 1) << c.argumentos;
        EXPECT_DOUBLE_EQ(r->Value(0, 0).toDouble(), c.fixo) << c.argumentos;
        EXPECT_DOUBLE_EQ(r->Value(0, 1).toDouble(), c.variavel) << c.argumentos;
        EXPECT_DOUBLE_EQ(r->Value(0, 2).toDouble(), c.fixo) << c.argumentos;
        EXPECT_DOUBLE_EQ(r->Value(0, 3).toDouble(), c.variavel) << c.argumentos;
        EXPECT_EQ(r->Value(0, 4).toInt(), 1) << c.argumentos;
    }
}

// Pending quantities of an item: open purchase-order lines in, open DAV lines out, under the
// filters of reserved lines, future delivery, warehouse and branch; each direction alone agrees.
TEST_F(FuncoesServidor, PendingQuantitiesInAndOut) {
    TTransactionGuard desfaz(&Db); // the suite's other tests read the demo's pending lines
    // an item of no pending line in the demo
    Db.ExecSQL("INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDPED, QTDREC,"
               " CODMUL, SITIPE) VALUES"
               " ('001', '00000901', 1, '001', '  731', 0, 0, 10, 4, 0, 'A'),"
               " ('001', '00000901', 2, '001', '  731', 0, 0, 5, 9, NULL, 'A')," // received beyond
               " ('001', '00000902', 1, '001', '  731', 0, 0, 7, 0, 1, 'A'),"
               " ('001', '00000903', 1, '001', '  731', 0, 0, 100, 0, 0, 'C'),"
               " ('002', '00000904', 1, '001', '  731', 0, 0, 20, 0, 0, NULL)");
    TDocumentoTeste d;
    d.Itens = 4;
    d.Grades = {{"001", "  731", 0, 0}};
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    const auto linha = [&](int n, const QString& sets) {
        Db.ExecSQL(
            "UPDATE TT_IOR SET " + sets +
                " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED AND NUMITE = :NUMITE",
            {{"CODFIL", k.CODFIL}, {"TIPPED", k.TIPPED}, {"NUMPED", k.NUMPED}, {"NUMITE", n}});
    };
    linha(1, "QTDITE = 3, QTDENT = 1, FLGEST = 'A', CODMUL = 0, TIPENT = 1, FILRES = NULL");
    linha(2, "QTDITE = 5, QTDENT = 0, FLGEST = 'R', CODMUL = 0, TIPENT = 1, FILRES = NULL");
    linha(3, "QTDITE = 11, QTDENT = 0, FLGEST = 'A', CODMUL = 0, TIPENT = 5, FILRES = NULL");
    linha(4, "QTDITE = 13, QTDENT = 0, FLGEST = 'T', CODMUL = 1, TIPENT = 1, FILRES = '002'");
    struct Caso {
        const char *filial, *ignora, *futura, *deposito, *todas;
        double entradas, saidas;
    };
    const Caso casos[] = {
        {"'001'", "'R'", "'F'", "0", "'F'", 6, 2},       {"'001'", "NULL", "'F'", "0", "'F'", 6, 7},
        {"'001'", "NULL", "'T'", "0", "'F'", 6, 18},     {"'001'", "NULL", "'T'", "NULL", "'F'", 13, 18},
        {"'002'", "NULL", "'T'", "NULL", "'F'", 20, 13}, {"'002'", "'R'", "'T'", "NULL", "'T'", 33, 26},
    };
    for (const Caso& c : casos) {
        const QString inicio =
            QStringLiteral("%1, '001', '  731', 0, 0, %2, %3, ").arg(c.filial, c.ignora, c.futura);
        const QString fim = QStringLiteral("%1, %2").arg(c.deposito, c.todas);
        auto r = Db.Execute("SELECT P.ENTRADAS, P.SAIDAS, PEDIDOPENDENTE(" + inicio + "'E', " + fim +
                                "), PEDIDOPENDENTE(" + inicio + "'S', " + fim + ") FROM PEDIDOSPENDENTES(" +
                                inicio + fim + ") P",
                            {});
        ASSERT_EQ(r->Rows(), 1) << inicio.toStdString() << fim.toStdString();
        EXPECT_DOUBLE_EQ(r->Value(0, 0).toDouble(), c.entradas) << inicio.toStdString() << fim.toStdString();
        EXPECT_DOUBLE_EQ(r->Value(0, 1).toDouble(), c.saidas) << inicio.toStdString() << fim.toStdString();
        EXPECT_DOUBLE_EQ(r->Value(0, 2).toDouble(), c.entradas) << inicio.toStdString() << fim.toStdString();
        EXPECT_DOUBLE_EQ(r->Value(0, 3).toDouble(), c.saidas) << inicio.toStdString() << fim.toStdString();
    }
}

} // namespace
