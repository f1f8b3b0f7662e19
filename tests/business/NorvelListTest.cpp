/*
 * Checks how keyed objects are stored, found, walked and freed by their list, and how validation
 * messages built on that list are numbered and turned into report text. Objects are created with
 * new and handed to a list, which indexes them by key and deletes them on Clear or destruction. A
 * cursor walk starts with Primeiro, tests Fim before each Atual and advances with Proximo. The
 * exception test stands apart from the lists.
 */
#include "business/NVUMensagemValidacaoList.h"
#include "business/NVUNorvelException.h"
#include "business/NVUNorvelList.h"

#include <gtest/gtest.h>

namespace {

// Counts the objects freed by their list.
struct Contado : TNorvelObject {
    // Shared by all instances, so a test that left objects alive would upset the exact counts
    // checked later.
    static inline int Vivos = 0;
    explicit Contado(const QString& chave) : TNorvelObject(chave) { ++Vivos; }
    ~Contado() override { --Vivos; }
};

} // namespace

// The match ignores surrounding blanks but not case, and any other key keeps its blanks: " 001/123
// " is stored unchanged.
TEST(NorvelObject, CheckoutPlaceholderBecomesAnEmptyKey) {
    struct Caso {
        const char* chave;
        const char* guardada;
    } casos[] = {
        {"CHECKOUT:ESCOLHA", ""},
        {"  CHECKOUT:ESCOLHA \t", ""},
        {"checkout:escolha", "checkout:escolha"},
        {" 001/123 ", " 001/123 "},
    };
    for (const Caso& c : casos) {
        TNorvelObject o(QString::fromUtf8(c.chave));
        EXPECT_EQ(o.GetKey(), QString::fromUtf8(c.guardada)) << c.chave;
    }
}

TEST(NorvelList, KeyIndexIsCaseInsensitiveAndKeepsTheFirstEntry) {
    TNorvelList lista;
    EXPECT_EQ(lista.Adiciona(new TNorvelObject("ABC")), 0);
    EXPECT_EQ(lista.Adiciona(new TNorvelObject("abc")), 1); // same key: added, not indexed again
    EXPECT_EQ(lista.AdicionaComChave(new TNorvelObject("outra"), 42), 2);
    EXPECT_EQ(lista.Adiciona(nullptr), -1);

    EXPECT_EQ(lista.Count(), 3);
    EXPECT_TRUE(lista.Existe("abc"));
    EXPECT_EQ(lista.IndiceDaChave("aBc"), 0);
    // The duplicate keeps its own spelling and position, although a lookup by key leads to index
    // 0.
    EXPECT_EQ(lista.Item(1)->GetKey(), "abc");
    EXPECT_TRUE(lista.Existe("42"));
    EXPECT_FALSE(lista.Existe("outra")); // registered under the given key only
    EXPECT_EQ(lista.IndiceDaChave("42"), 2);
    // A null key is simply not found, whereas IndiceDaChave throws for an unknown one.
    EXPECT_FALSE(lista.Existe(QVariant()));
    EXPECT_THROW(lista.IndiceDaChave("nada"), EListError);
    EXPECT_THROW(lista.Item(3), EListError);
    EXPECT_THROW(lista.Item(-1), EListError);
}

TEST(NorvelList, CursorWalksForwardAndClearStartsAgain) {
    TNorvelList lista;
    lista.Primeiro();
    EXPECT_TRUE(lista.Fim());
    EXPECT_THROW(lista.Atual(), EListError);

    for (const char* k : {"A", "B", "C"})
        lista.Adiciona(new Contado(k));
    QStringList vistos;
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
        vistos << lista.Atual()->GetKey();
    EXPECT_EQ(vistos, QStringList({"A", "B", "C"}));
    // Walking past C leaves no current object, so Atual throws just as on an empty list.
    EXPECT_THROW(lista.Atual(), EListError);

    lista.Clear();
    EXPECT_EQ(Contado::Vivos, 0); // the list freed its objects
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_FALSE(lista.Existe("A"));
    EXPECT_EQ(lista.Adiciona(new Contado("B")), 0);
    EXPECT_FALSE(lista.Fim()); // the cursor went back to the start
    // B was at index 1 before Clear; finding it at 0 shows that the key index was emptied too.
    EXPECT_EQ(lista.IndiceDaChave("b"), 0);
    {
        TNorvelList outra;
        outra.Adiciona(new Contado("X"));
        // One from lista (B) plus one from outra (X).
        EXPECT_EQ(Contado::Vivos, 2);
    }
    EXPECT_EQ(Contado::Vivos, 1);
}

TEST(NorvelException, CarriesMessageAndCode400) {
    try {
        throw TNorvelException("Cliente bloqueado.");
    } catch (const Exception& e) {
        // Catching by reference to the base keeps the thrown object's real type, so the cast can
        // reach Codigo and Mensagem.
        auto* n = dynamic_cast<const TNorvelException*>(&e);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Codigo, 400);
        EXPECT_EQ(n->Mensagem, "Cliente bloqueado.");
        EXPECT_EQ(e.Message, "Cliente bloqueado.");
        EXPECT_STREQ(e.what(), "Cliente bloqueado.");
    }
}

TEST(MensagemValidacao, SeverityNamesAndSequentialKeys) {
    const std::pair<int, const char*> nomes[] = {
        {0, "Erro"}, {1, "Aviso"}, {2, "Informativo"}, {3, "Debug"}, {7, ""}};
    for (auto [sev, nome] : nomes)
        EXPECT_EQ(TMensagemValidacao("1", TipoMensagemValidacao(sev), "", "").DescricaoSeveridade(), nome);

    TMensagemValidacaoList lista;
    const QDateTime antes = QDateTime::currentDateTime();
    TMensagemValidacao* primeira = lista.AdicionaMensagem(tmErro, "[ITEM: 1]", "a");
    // The caller owns a message that was created but not added; it has already used up key 2.
    std::unique_ptr<TMensagemValidacao> solta(lista.CriaMensagem(tmAviso, "", "b"));
    EXPECT_EQ(lista.Count(), 1); // created, not added
    EXPECT_EQ(primeira->GetKey(), "1");
    EXPECT_EQ(solta->GetKey(), "2");
    EXPECT_GE(primeira->DataHora, antes);
    // release hands ownership to the list, so the object is not deleted twice.
    EXPECT_EQ(lista.Adiciona(solta.release()), 1);
    EXPECT_EQ(lista.Adiciona(nullptr), -1);
    // Neither adding an existing message nor the refused null advances the numbering.
    EXPECT_EQ(lista.AdicionaMensagem(tmInformativo, "", "c")->GetKey(), "3");
}

TEST(MensagemValidacao, ReportTextGroupsBySeverity) {
    TMensagemValidacaoList lista;
    lista.AdicionaMensagem(tmErro, "[ITEM: 2]", "Sem CEST.");
    lista.AdicionaMensagem(tmInformativo, "", "Calculado.");
    EXPECT_EQ(lista.MontaTexto(999, false), "[ITEM: 2] Sem CEST.\r\n\r\nCalculado.\r\n");

    TMensagemValidacaoList erros;
    erros.AdicionaMensagem(tmErro, "", "E1");
    erros.AdicionaMensagem(tmErro, "", "E2");
    // The limit of 1 prints E1 and counts the rest: 2 - 1 = 1.
    EXPECT_EQ(erros.MontaTexto(1, true), "Erro: \r\nE1\r\nMais (1) mensagens...");

    // Errors, warnings, debug, information, whatever the order they came in.
    TMensagemValidacaoList todas;
    todas.AdicionaMensagem(tmInformativo, "", "I");
    todas.AdicionaMensagem(tmDebug, "", "D");
    todas.AdicionaMensagem(tmAviso, "", "A1");
    todas.AdicionaMensagem(tmErro, "", "E");
    todas.AdicionaMensagem(tmAviso, "", "A2");
    EXPECT_EQ(todas.MontaTexto(999, true),
              "Erro: \r\nE\r\nAviso: \r\nA1\r\nA2\r\nDebug: \r\nD\r\nInformativo: \r\nI");
    // Without errors the text starts with the separator.
    EXPECT_EQ(todas.MontaTexto(1, false), "\r\nI\r\n\r\nMais (4) mensagens...");
}

TEST(MensagemValidacao, CurrentMessageOfAnotherClassIsAnInvalidCast) {
    TMensagemValidacaoList lista;
    // The base list accepts any TNorvelObject, so the wrong class is noticed only when
    // MensagemAtual casts it.
    static_cast<TNorvelList&>(lista).Adiciona(new TNorvelObject("x"));
    lista.Primeiro();
    EXPECT_THROW(lista.MensagemAtual(), EInvalidCast);
}
