// The data of the partner's registration record: a row per address (per guarantor address),
// the credit-bureau marks, the date and the credit limit written out by the server.
#include "partners/NVDFichaCadastral.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <QDate>
#include <gtest/gtest.h>

// Opens the registration record's data set for one partner and compares its rows with what the
// tables hold. The expected row count is the partner's addresses times those of the guarantor, so
// the tests first check the address counts and then link a guarantor by updating TT_CLI. The same
// data set is then read for its marks, its names and the texts the server writes out.
class FichaCadastral : public DbTest {
  protected:
    int linhas(const QString& cod) {
        TdmFichaCadastral f(&Db);
        f.Abre("001", cod);
        return f.DimHistorico.RecordCount();
    }
    // Counts straight in the table, so the code must come padded to six characters as stored;
    // linhas also takes it as typed.
    int enderecos(const QString& cod) {
        return Db
            .SelectValue("SELECT COUNT(*) FROM TT_END WHERE FILCLI = '001' AND CODCLI = :C", {{"C", cod}})
            .toInt();
    }
};

TEST_F(FichaCadastral, ARowPerAddressRepeatedForEachAddressOfTheGuarantor) {
    NV_REQUIRE_DB();
    ASSERT_EQ(enderecos("    20"), 2);
    EXPECT_EQ(linhas("20"), 2); // the code as typed
    // the married customer's single address, once for each of her guarantor's two addresses
    ASSERT_EQ(enderecos("    12"), 1);
    // The guarantor has two addresses, so one address of partner 12 gives 1 x 2 = 2 rows.
    Db.ExecSQL(
        "UPDATE TT_CLI SET FILFIA = '001', CODFIA = '    20' WHERE FILCLI = '001' AND CODCLI = '    12'");
    EXPECT_EQ(linhas("12"), 2);
    // a guarantor with two addresses for a partner with two: four rows
    Db.ExecSQL(
        "UPDATE TT_CLI SET FILFIA = '001', CODFIA = '    20' WHERE FILCLI = '001' AND CODCLI = '    20'");
    // Partner 20 is its own guarantor here: 2 x 2 = 4 rows.
    EXPECT_EQ(linhas("20"), 4);

    TdmFichaCadastral f(&Db);
    f.Abre("001", "12");
    TQuery& q = f.DimHistorico;
    const QString guarda = Db.SelectValue("SELECT TRIM(NOMCLI) || ' ' || ULTNOM FROM TT_CLI "
                                          "WHERE FILCLI = '001' AND CODCLI = '    20'")
                               .toString();
    // Both sides are reduced to single blanks, so padding between the parts of the name does not
    // count.
    EXPECT_EQ(campo(q, "NOMCLI_FIA")->AsString().simplified(), guarda.simplified());
    EXPECT_EQ(campo(q, "CONSPC")->AsString(), "Sim");
    EXPECT_EQ(campo(q, "CARLOJ")->AsString(), "Não");
}

TEST_F(FichaCadastral, WithoutCreditBureauDataTheMarksReadNaoAndTheLimitAndDateAreWrittenOut) {
    NV_REQUIRE_DB();
    TdmFichaCadastral f(&Db);
    f.Abre("001", "   101");
    TQuery& q = f.DimHistorico;
    for (const char* marca : {"CONSPC", "CON_TC", "CON_LT", "CON_LR", "TEM_TC", "TEM_CC", "CARLOJ", "TEMAUT"})
        EXPECT_EQ(campo(q, marca)->AsString(), "Não") << marca;
    EXPECT_TRUE(campo(q, "FIRATU")->IsNull());
    EXPECT_EQ(campo(q, "ESTRAN")->AsString(), "Não");
    EXPECT_EQ(campo(q, "VALOR1_EXTENSO")->AsString(), "cinquenta mil reais");
    // The date comes from the server, which also writes DATA_EXTENSO; the clock of the test
    // machine could be on another day.
    const QDate hoje = Db.SelectValue("SELECT AGORA()").toDateTime().date();
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The day has two digits and the month is taken from a list that starts at 0, so 5 March 2024
    // would read "05 de Março de 2024".
    EXPECT_EQ(campo(q, "DATA_EXTENSO")->AsString(), QStringLiteral("%1 de %2 de %3")
                                                        .arg(hoje.day(), 2, 10, QLatin1Char('0'))
                                                        .arg(QString::fromUtf8(meses[hoje.month() - 1]))
                                                        .arg(hoje.year()));

    // amounts in words as the documents write them
    const struct {
        const char* valor;
        const char* texto;
    } valores[] = {{"1", "um real"},
                   {"0.01", "um centavo"},
                   {"1234.56", "um mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
                   {"2000000", "dois milhoes de reais"},
                   {"101.10", "cento e um reais e dez centavos"},
                   {"0", "zero reais"}};
    // The amount goes into the SQL as text, so 0.01 is not rounded through a double. The cases
    // cover the singular (1), cents without reais (0.01), "de" after round millions (2000000) and
    // zero, which still names the currency.
    for (const auto& v : valores)
        EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT EXTENSO(%1)").arg(QLatin1String(v.valor))).toString(),
                  v.texto)
            << v.valor;
}
