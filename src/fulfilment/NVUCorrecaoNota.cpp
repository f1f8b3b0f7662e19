/*
 * Checks the corrections of an invoice in a fixed order and returns the text of the first refusal.
 * The IPI check comes last and differs from the others: it goes through all items and joins its
 * findings in one text. A separate text function keeps a generated note on its own line. Nothing
 * here holds state or changes its arguments.
 */
#include "fulfilment/NVUCorrecaoNota.h"

namespace {

// Text made only of white space counts as blank.
bool Vazio(const QString& s) {
    return s.trimmed().isEmpty();
}

// Strictly between the bounds.
bool Entre(int Valor, int De, int Ate) {
    // With 300 and 400, the values 301 to 399 pass and both bounds fail.
    return Valor > De && Valor < Ate;
}

} // namespace

QString IncompatibilidadesIPI(const std::vector<TItemCorrecao>& Itens) {
    QString linhas;
    for (const TItemCorrecao& i : Itens) {
        if (Vazio(i.CODENQ)) continue;
        // a situation that is not a number reads as 0: none of the three
        const int situacao = i.SITIPI.trimmed().toInt();
        // A framework that is not a number reads as 0, which lies outside all three ranges, so it
        // is reported when the situation is one of those checked.
        const int enquadramento = i.CODENQ.trimmed().toInt();
        QString tipo;
        // Situation 52 with framework 301 passes; with 400 it is reported as "Isenção".
        if ((situacao == 2 || situacao == 52) && !Entre(enquadramento, 300, 400))
            tipo = QStringLiteral("Isenção");
        else if ((situacao == 4 || situacao == 54) && !Entre(enquadramento, 0, 100))
            tipo = QStringLiteral("Imunidade");
        else if ((situacao == 5 || situacao == 55) && !Entre(enquadramento, 100, 200))
            tipo = QStringLiteral("Suspensão");
        if (tipo.isEmpty()) continue;
        linhas += QStringLiteral("\r\nIncompatibilidade entre enquadramento legal do IPI e CST do IPI de ") +
                  tipo + QStringLiteral(" no Item: ") + i.NUMITE.trimmed();
    }
    return linhas;
}

QString ValidaCorrecaoNota(const TCorrecaoNota& c) {
    if (Vazio(c.FilialCliente) || Vazio(c.CodigoCliente))
        return QStringLiteral("Informe os dados do cliente");
    // a blank address is accepted while the customer is the one the invoice was issued to
    const bool clienteTrocado = c.FilialCliente.trimmed() != c.FilialClienteCarregado.trimmed() ||
                                c.CodigoCliente.trimmed() != c.CodigoClienteCarregado.trimmed();
    if (clienteTrocado &&
        (Vazio(c.EnderecoEntrega) || Vazio(c.EnderecoFaturamento) || Vazio(c.EnderecoCobranca)))
        return QStringLiteral("Informe os endereços do cliente");
    if (Vazio(c.Vendedor)) return QStringLiteral("Informe o vendedor!");
    // Leaving both indicator fields blank is accepted; a branch without its code is not.
    if (!Vazio(c.FilialIndicador) && Vazio(c.CodigoIndicador))
        return QStringLiteral("Informe o código do indicador!");
    if (c.EnderecoEntrega != c.EnderecoFaturamento && Vazio(c.ObservacaoFiscal))
        return QStringLiteral("Endereço de entrega diferente do endereço de fatura, Favor preencher o Campo "
                              "Observação fiscal!");
    // The count matters only together with the flag, so paid commissions do not block corrections
    // that leave sellers and indicator alone.
    if (c.ComissoesAfetadas && c.ComissoesPagas > 0)
        return QStringLiteral(
            "Não é permitido alterar os vendedores/indicador dessa venda porque existem "
            "comissões já pagas ou autorizadas.\nVerifique em Principal->A Pagar->Comissões");
    // The values are still text here: "0" counts as filled in.
    for (const TLancamentoCorrecao& l : c.Lancamentos) {
        if (Vazio(l.NUMDOC))
            return QStringLiteral(
                "Existem lançamentos em conta corrente sem um número de documento definido");
        if (Vazio(l.TIPCCC))
            return QStringLiteral("Existem lançamentos em conta corrente sem um tipo de conta definido");
        if (Vazio(l.VLRLAN))
            return QStringLiteral("Existem lançamentos em conta corrente sem um valor definido");
    }
    return IncompatibilidadesIPI(c.Itens);
}

QString NotaEmLinhaPropria(const QString& Texto, const QString& Nota) {
    // An empty note must be ruled out first, because indexOf finds an empty string at position 0.
    const int i = Nota.isEmpty() ? -1 : Texto.indexOf(Nota);
    if (i < 0) return Texto;
    QString antes = Texto.left(i), depois = Texto.mid(i + Nota.size());
    const auto espaco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // "abc  NOTA xyz" becomes "abc", "NOTA" and "xyz" on three lines. Blanks next to the note are
    // dropped, and a side that already has its line break is left alone, so a second call changes
    // nothing.
    if (!antes.isEmpty() && !antes.endsWith(QLatin1Char('\n'))) {
        while (!antes.isEmpty() && espaco(antes.back()))
            antes.chop(1);
        antes += QLatin1Char('\n');
    }
    if (!depois.isEmpty() && !depois.startsWith(QLatin1Char('\n'))) {
        while (!depois.isEmpty() && espaco(depois.front()))
            depois.remove(0, 1);
        depois.prepend(QLatin1Char('\n'));
    }
    return antes + Nota + depois;
}
