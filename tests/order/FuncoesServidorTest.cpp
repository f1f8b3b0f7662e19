// The server functions the order statements call.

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

} // namespace
