// The delivery-change choice and the reading of a user's column.

#include "order/NVUAlteraEntrega.h"
#include "support/TestDb.h"

namespace {

// Confirma compares a chosen delivery type and quantity with the current type and the available
// quantity, and returns the error text, empty when accepted. The object's fields carry the outcome
// to the caller until LimpaEscolha clears them. The second test reads single user columns by
// branch and code.
TEST(AlteraEntrega, TheChoiceIsCheckedAgainstTheCurrentTypeAndTheAvailableQuantity) {
    const QString mesmoTipo = QStringLiteral("O novo tipo de entrega deve ser diferente de Cliente Leva");
    const QString quantidade =
        QStringLiteral("\n\rA nova quantidade de entrega deve ser maior que ZERO e, menor ou "
                       "igual a quantidade disponível");
    struct Caso {
        const char* tipo;
        double quantidade;
        const char* disponivel;
        QString erro;
    };
    const Caso casos[] = {
        {"0", 2, "5", mesmoTipo},              // same type, valid quantity: the first message alone
        {"0", 0, "5", mesmoTipo + quantidade}, // both, joined by the line break
        {"1", 0, "5", quantidade},
        {"1", 5.00001, "5.0000", QString()}, // compared at 4 decimals: equal is accepted
        {"1", 5.001, "5.0000", quantidade},
        {"1", 2.5, "3.5", QString()}, // the available quantity as the dialog shows it
        {"1", 1, "abc", quantidade},
    };
    // Each case gets a fresh object whose current type is "0", so no accepted choice leaks into
    // the next one.
    for (const Caso& c : casos) {
        TAlteraEntrega a;
        a.FTipoEntrega = QStringLiteral("0");
        EXPECT_EQ(a.Confirma(QLatin1String(c.tipo), c.quantidade, QLatin1String(c.disponivel),
                             QStringLiteral("Cliente Leva")),
                  c.erro)
            << c.tipo << ' ' << c.quantidade;
        EXPECT_EQ(a.FConfirmado, c.erro.isEmpty());
        // A refusal must leave the old type in place; just an accepted choice replaces it.
        EXPECT_EQ(a.FTipoEntrega, c.erro.isEmpty() ? QLatin1String(c.tipo) : QLatin1String("0"));
    }
    TAlteraEntrega a;
    a.FTipoEntrega = "0";
    a.Confirma("2", 1.23456, "9", "Cliente Leva");
    // The accepted quantity is stored rounded to four decimals: 1.23456 becomes 1.2346.
    EXPECT_EQ(a.FQuantidade, 1.2346);
    a.LimpaEscolha();
    EXPECT_TRUE(a.FTipoEntrega.isEmpty());
    EXPECT_EQ(a.FQuantidade, 0);
    EXPECT_FALSE(a.FConfirmado);
}

using LeCampo = DbTest;

TEST_F(LeCampo, OneColumnOfAUser) {
    EXPECT_EQ(LeCampoUsuario(&Db, "001", "  2", "APEUSU"), "VENDEDOR");
    EXPECT_EQ(LeCampoUsuario(&Db, "001", "  2", "nomusu"), "VENDEDOR DE DEMONSTRAÇÃO");
    EXPECT_EQ(LeCampoUsuario(&Db, "001", "999", "APEUSU"), "");
    // The code is matched as plain data, quotes included, so this finds no user and gives an empty
    // text, as the unknown "999" does.
    EXPECT_EQ(LeCampoUsuario(&Db, "001", "' OR '1'='1", "APEUSU"), "");
    EXPECT_THROW(LeCampoUsuario(&Db, "001", "  2", "CSENHA"), EDatabaseError);
    // A column name outside the accepted ones raises an error instead of reaching the statement.
    EXPECT_THROW(LeCampoUsuario(&Db, "001", "  2", "APEUSU FROM TT_USU; DELETE FROM TT_USU; --"),
                 EDatabaseError);
}

} // namespace
