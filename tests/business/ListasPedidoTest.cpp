/*
 * Checks the keyed lists behind sold items, delivery types and stock validation. Sold items travel
 * from separate fields to one fixed-width key, back through the record's constructor into fields,
 * and then into a list that adds up quantities under equal keys. The other two lists take the key
 * beside the object, give back its position and find the object by that key. A counting record
 * type shows when the sold-item list frees what it was given.
 */
#include "business/NVUItensVendidos.h"
#include "business/NVUTipoEntrega.h"
#include "business/NVUValidacaoEstoque.h"

#include <gtest/gtest.h>

namespace {
// Counts the records alive, to see the list free them.
struct Contado : TItensVendidos {
    // The count is shared by the whole test program and compared with exact numbers, so a Contado
    // left alive by an earlier test would upset the checks.
    static inline int Vivos = 0;
    Contado(const QString& chave, double quantidade) : TItensVendidos(chave) {
        Quantidade = quantidade;
        ++Vivos;
    }
    // The list holds TItensVendidos pointers; the count falls correctly because the base
    // destructor is virtual.
    ~Contado() override { --Vivos; }
};
} // namespace

// The key is 3 + 5 + 5 + 5 = 18 characters: the branch trimmed and filled with zeros, the others
// right-aligned with spaces. So " 12 " becomes "012" and colour 7 becomes four spaces and a 7.
TEST(ItensVendidos, KeyIsBuiltAndParsedBack) {
    struct Caso {
        const char* filmat;
        const char* codmat;
        int codcor, codtam;
        const char* chave;
    } casos[] = {
        {"1", "123", 7, 40, "001  123    7   40"},
        {" 12 ", "AB12C", 0, 12345, "012AB12C    012345"},
        {"", "", 0, 0,
         "000"
         "     "
         "    0"
         "    0"},
    };
    for (const Caso& c : casos) {
        const QString chave = TItensVendidosHelper::MontaChave(c.filmat, c.codmat, c.codcor, c.codtam);
        EXPECT_EQ(chave, QString::fromLatin1(c.chave)) << c.chave;
        ASSERT_EQ(chave.size(), 18);
        TItensVendidos item(chave);
        EXPECT_EQ(item.GetKey(), chave);
        EXPECT_EQ(item.FILMAT, chave.mid(0, 3));
        EXPECT_EQ(item.CODMAT, chave.mid(3, 5));
        EXPECT_EQ(item.CODCOR, c.codcor);
        EXPECT_EQ(item.CODTAM, c.codtam);
        EXPECT_EQ(item.Quantidade, 0);
        // The parsed fields keep their padding, and building the key from them again must change
        // nothing.
        EXPECT_EQ(TItensVendidosHelper::MontaChave(item.FILMAT, item.CODMAT, item.CODCOR, item.CODTAM),
                  chave);
    }
    // longer values are never cut; colour and size that are no numbers read as 0
    EXPECT_EQ(TItensVendidosHelper::MontaChave("1234", "1234567", 123456, 7), "12341234567123456    7");
    // Colour is cut from position 8 as "  x7 " and size from position 13 as " 4 0"; a stray letter
    // or an inner space makes the whole number 0.
    TItensVendidos estranho("001  123  x7  4 0");
    EXPECT_EQ(estranho.CODCOR, 0);
    EXPECT_EQ(estranho.CODTAM, 0);
}

TEST(ItensVendidos, AcumulaSumsDuplicatesAndFreesTheExtraRecord) {
    const QString a = TItensVendidosHelper::MontaChave("1", "123", 7, 40);
    const QString b = TItensVendidosHelper::MontaChave("1", "123", 7, 42);
    {
        TItensVendidosList lista;
        TItensVendidos* primeiro = lista.Acumula(new Contado(a, 2));
        TItensVendidos* segundo = lista.Acumula(new Contado(b, 1));
        EXPECT_EQ(lista.Localiza(b), segundo);
        // The key is already there, so 3.5 is added to the first record (2 + 3.5 = 5.5) and the
        // new object is freed. Callers must go on with the returned pointer, not with the one they
        // passed in.
        EXPECT_EQ(lista.Acumula(new Contado(a, 3.5)), primeiro);
        EXPECT_EQ(Contado::Vivos, 2);
        EXPECT_EQ(lista.Count(), 2);
        EXPECT_DOUBLE_EQ(lista.Localiza(a)->Quantidade, 5.5);
        EXPECT_DOUBLE_EQ(lista.Localiza(b)->Quantidade, 1);
        EXPECT_EQ(lista.Localiza(TItensVendidosHelper::MontaChave("1", "999", 7, 40)), nullptr);
        EXPECT_EQ(lista.Acumula(nullptr), nullptr);
    }
    EXPECT_EQ(Contado::Vivos, 0);
}

TEST(TipoEntrega, DefaultsBranchDeliveryAndLookUp) {
    struct {
        int valor;
        quint8 esperado;
    } casos[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}, {258, 0}};
    // Just 1 and 2 are kept, the rest becomes 0. The value 258 would turn into 2 if it were
    // narrowed to eight bits before the check.
    for (const auto& c : casos)
        EXPECT_EQ(TTipoEntrega::ConverteEntregaFilial(c.valor), c.esperado) << c.valor;

    TTipoEntregaList lista;
    auto* tipo = new TTipoEntrega("2");
    EXPECT_EQ(tipo->PrazoEntrega, -1);
    EXPECT_FALSE(tipo->Ativo);
    EXPECT_EQ(tipo->EntregaFilial, 0);
    // Adiciona answers with the zero-based position, so the second record gets 1.
    EXPECT_EQ(lista.Adiciona(new TTipoEntrega("0"), "0"), 0);
    EXPECT_EQ(lista.Adiciona(tipo, "2"), 1);
    EXPECT_EQ(lista.Localiza("2"), tipo);
    EXPECT_EQ(lista.Localiza("7"), nullptr);
}

TEST(ValidacaoEstoque, RegisteredUnderTheGivenKey) {
    TValidacaoEstoqueList lista;
    auto* registro = new TValidacaoEstoque("001  123    7   40|001");
    EXPECT_EQ(registro->QuantidadeSolicitada, 0);
    EXPECT_EQ(registro->QuantidadeDisponivel, 0);
    EXPECT_EQ(lista.Adiciona(new TValidacaoEstoque("x"), "outra"), 0);
    EXPECT_EQ(lista.Adiciona(registro, "P1"), 1);
    EXPECT_EQ(lista.Localiza("P1"), registro);
    EXPECT_EQ(lista.Localiza("x"), nullptr); // the object's own key is not indexed
    EXPECT_EQ(lista.Localiza("P2"), nullptr);
}
