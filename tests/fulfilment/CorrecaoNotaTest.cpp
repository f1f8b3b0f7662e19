// The checks of an invoice's corrections before they are saved, as a table of cases.

#include "fulfilment/NVUCorrecaoNota.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// An invoice as loaded: customer 001/12, both addresses the same, a seller.
TCorrecaoNota Carregada() {
    // FilialCliente and CodigoCliente start equal to their Carregado twins, so a case that alters
    // one side alone makes the customer count as changed. Items, entries and indicator stay empty,
    // which lets the untouched invoice pass.
    TCorrecaoNota c;
    c.FilialCliente = c.FilialClienteCarregado = QStringLiteral("001");
    c.CodigoCliente = c.CodigoClienteCarregado = QStringLiteral("    12");
    c.EnderecoEntrega = c.EnderecoFaturamento = c.EnderecoCobranca = QStringLiteral("SAO PAULO/RES/001//SP");
    c.Vendedor = QStringLiteral("001  2");
    return c;
}

// The refusal of item 3 for its kind of IPI situation.
QString Ipi(const char* Tipo) {
    // The text begins with a line break because each refused item adds a line of its own. The
    // number is fixed at 3 since the item lambda below puts the tested pair there.
    return QStringLiteral(
               "\r\nIncompatibilidade entre enquadramento legal do IPI e CST do IPI de %1 no Item: 3")
        .arg(QString::fromUtf8(Tipo));
}

} // namespace

// Each case edits a freshly loaded invoice and compares the whole answer of ValidaCorrecaoNota; an
// empty string means nothing was refused.
TEST(CorrecaoNota, RefusalsInTheOrderTheUserFixesThem) {
    struct Caso {
        const char* nome;
        std::function<void(TCorrecaoNota&)> muda;
        QString recusa;
    };
    const QString comissoes = QStringLiteral(
        "Não é permitido alterar os vendedores/indicador dessa venda porque existem comissões já pagas ou "
        "autorizadas.\nVerifique em Principal->A Pagar->Comissões");
    // Item 1 carries a pair that passes, so the expected text shows that a refusal names the item
    // by its own number 3, not by its place in the list, which would be 2. The inner lambda copies
    // both pointers; they point to string literals and stay valid when the case runs later.
    const auto item = [](const char* situacao, const char* enquadramento) {
        return [=](TCorrecaoNota& c) {
            c.Itens = {{QStringLiteral("1"), QStringLiteral("50"), QString()},
                       {QStringLiteral("3"), QString::fromUtf8(situacao), QString::fromUtf8(enquadramento)}};
        };
    };
    // The IPI cases pin the bounds as excluded: exemption (2, 52) passes at 350 and 399 but not at
    // 300 or 400, immunity (4, 54) passes at 50 but not at 0 or 100, suspension (5, 55) passes at
    // 150 but not at 100 or 200. Situation 50, an empty framework and a situation that is no
    // number give no refusal.
    const std::vector<Caso> casos{
        {"as loaded", [](TCorrecaoNota&) {}, QString()},
        {"no customer code", [](TCorrecaoNota& c) { c.CodigoCliente = QStringLiteral("      "); },
         QStringLiteral("Informe os dados do cliente")},
        {"no customer branch", [](TCorrecaoNota& c) { c.FilialCliente.clear(); },
         QStringLiteral("Informe os dados do cliente")},
        {"blank address, same customer",
         [](TCorrecaoNota& c) { c.EnderecoEntrega = c.EnderecoFaturamento = c.EnderecoCobranca = QString(); },
         QString()},
        {"blank address, customer changed",
         [](TCorrecaoNota& c) {
             // CodigoClienteCarregado keeps 12, so the customer now differs and blank addresses
             // are no longer accepted; one blank among the three is enough.
             c.CodigoCliente = QStringLiteral("   101");
             c.EnderecoCobranca.clear();
         },
         QStringLiteral("Informe os endereços do cliente")},
        {"customer changed with its addresses",
         [](TCorrecaoNota& c) { c.CodigoCliente = QStringLiteral("   101"); }, QString()},
        {"no seller", [](TCorrecaoNota& c) { c.Vendedor.clear(); }, QStringLiteral("Informe o vendedor!")},
        {"indicator branch without code", [](TCorrecaoNota& c) { c.FilialIndicador = QStringLiteral("001"); },
         QStringLiteral("Informe o código do indicador!")},
        {"indicator whole",
         [](TCorrecaoNota& c) {
             c.FilialIndicador = QStringLiteral("001");
             c.CodigoIndicador = QStringLiteral("   101");
         },
         QString()},
        {"delivery elsewhere without fiscal note",
         [](TCorrecaoNota& c) { c.EnderecoFaturamento = QStringLiteral("RIO DE JANEIRO/COM/001//RJ"); },
         QStringLiteral(
             "Endereço de entrega diferente do endereço de fatura, Favor preencher o Campo Observação "
             "fiscal!")},
        {"delivery elsewhere with fiscal note",
         [](TCorrecaoNota& c) {
             // The billing address alone moves while delivery stays in SAO PAULO, and that
             // difference calls for the fiscal note.
             c.EnderecoFaturamento = QStringLiteral("RIO DE JANEIRO/COM/001//RJ");
             c.ObservacaoFiscal = QStringLiteral("Entrega na obra.");
         },
         QString()},
        {"sellers changed, one commission paid",
         [](TCorrecaoNota& c) {
             // The refusal needs both conditions: the two cases after this one set one of them
             // each and pass.
             c.ComissoesAfetadas = true;
             c.ComissoesPagas = 1;
         },
         comissoes},
        {"sellers changed, none paid", [](TCorrecaoNota& c) { c.ComissoesAfetadas = true; }, QString()},
        {"paid commissions, sellers unchanged", [](TCorrecaoNota& c) { c.ComissoesPagas = 2; }, QString()},
        {"entry without document (filtered out or not)",
         [](TCorrecaoNota& c) {
             // The first entry is complete and the second has a lone blank as its document, so the
             // check must go past the first entry and treat blanks as missing.
             c.Lancamentos = {{QStringLiteral("NF1"), QStringLiteral("1"), QStringLiteral("10")},
                              {QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("5")}};
         },
         QStringLiteral("Existem lançamentos em conta corrente sem um número de documento definido")},
        {"entry without type",
         [](TCorrecaoNota& c) {
             c.Lancamentos = {{QStringLiteral("NF1"), QString(), QStringLiteral("10")}};
         },
         QStringLiteral("Existem lançamentos em conta corrente sem um tipo de conta definido")},
        {"entry without value",
         [](TCorrecaoNota& c) {
             c.Lancamentos = {{QStringLiteral("NF1"), QStringLiteral("1"), QString()}};
         },
         QStringLiteral("Existem lançamentos em conta corrente sem um valor definido")},
        {"exemption 52 in 350", item("52", "350"), QString()},
        {"exemption 52 in 250", item("52", "250"), Ipi("Isenção")},
        {"exemption 2 on the bound 300", item("2", "300"), Ipi("Isenção")},
        {"exemption 2 just under the bound 400", item("2", "399"), QString()},
        {"exemption 2 on the bound 400", item("2", "400"), Ipi("Isenção")},
        {"immunity 54 in 50", item("54", "050"), QString()},
        {"immunity 4 on the bound 100", item("4", "100"), Ipi("Imunidade")},
        {"immunity 54 on the bound 0", item("54", "000"), Ipi("Imunidade")},
        {"suspension 55 in 150", item("55", "150"), QString()},
        {"suspension 5 on the bound 200", item("5", "200"), Ipi("Suspensão")},
        {"suspension 55 on the bound 100", item("55", "100"), Ipi("Suspensão")},
        {"taxed 50 in any framework", item("50", "999"), QString()},
        {"no framework", item("52", ""), QString()},
        {"situation not a number", item("XX", "250"), QString()},
        // the first refusal is told: the customer before the IPI lines
        {"customer and IPI",
         [&](TCorrecaoNota& c) {
             // The second pair of parentheses applies the edit at once. The expected text then has
             // no IPI line, although item 3 is incompatible.
             item("52", "250")(c);
             c.CodigoCliente.clear();
         },
         QStringLiteral("Informe os dados do cliente")},
    };
    for (const Caso& caso : casos) {
        TCorrecaoNota c = Carregada();
        caso.muda(c);
        EXPECT_EQ(ValidaCorrecaoNota(c), caso.recusa) << caso.nome;
    }
}

// Item 2 lies inside the exemption range and leaves no line, while the others keep their numbers 1
// and 4. Situation 05 counts as 5, hence Suspensão, and 999 is above its range.
TEST(CorrecaoNota, EveryIncompatibleItemOnItsOwnLine) {
    const std::vector<TItemCorrecao> itens{
        {QStringLiteral("1"), QStringLiteral("52"), QStringLiteral("250")},
        {QStringLiteral("2"), QStringLiteral("52"), QStringLiteral("350")},
        {QStringLiteral("4"), QStringLiteral("05"), QStringLiteral("999")}};
    EXPECT_EQ(IncompatibilidadesIPI(itens),
              QStringLiteral(
                  "\r\nIncompatibilidade entre enquadramento legal do IPI e CST do IPI de Isenção no Item: 1"
                  "\r\nIncompatibilidade entre enquadramento legal do IPI e CST do IPI de Suspensão no Item: "
                  "4"));
}

TEST(CorrecaoNota, TheRelatedInvoiceNoteKeepsALineOfItsOwn) {
    const QString nota =
        QStringLiteral("Nota Fiscal 000 - 1 /   705 emitida na filial 001 está relacionada a esta");
    // The blank typed after the note gives way to the line break, a text before it is parted by
    // one, and a note already on its own line comes back unchanged, so no breaks pile up.
    const struct {
        QString digitado, gravado;
    } casos[] = {
        {nota + QStringLiteral(" Portao azul."), nota + QStringLiteral("\nPortao azul.")},
        {QStringLiteral("Entregar.") + nota, QStringLiteral("Entregar.\n") + nota},
        {QStringLiteral("Entregar.\n") + nota + QStringLiteral("\nConferido"),
         QStringLiteral("Entregar.\n") + nota + QStringLiteral("\nConferido")},
        {QStringLiteral("Sem a nota."), QStringLiteral("Sem a nota.")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NotaEmLinhaPropria(c.digitado, nota), c.gravado) << c.digitado.toStdString();
    // With an empty note there is nothing to set apart, and the text comes back as typed.
    EXPECT_EQ(NotaEmLinhaPropria(QStringLiteral("Texto"), QString()), QStringLiteral("Texto"));
}
