/*
 * Creates numbered messages, stores them and renders them as one text. Rendering walks the list
 * with its own cursor and gathers messages by severity before joining the groups.
 */
#include "business/NVUMensagemValidacaoList.h"

#include <algorithm>

TMensagemValidacao* TMensagemValidacaoList::CriaMensagem(TipoMensagemValidacao severidade,
                                                         const QString& origem,
                                                         const QString& mensagem) const {
    // Only creates the message under the next key; it is not listed until Adiciona receives it.
    return new TMensagemValidacao(QString::number(ProximaChave()), severidade, origem, mensagem);
}

int TMensagemValidacaoList::Adiciona(TMensagemValidacao* mensagem) {
    if (!mensagem) return -1;
    return TNorvelList::Adiciona(mensagem);
}

TMensagemValidacao* TMensagemValidacaoList::AdicionaMensagem(TipoMensagemValidacao severidade,
                                                             const QString& origem, const QString& mensagem) {
    TMensagemValidacao* m = CriaMensagem(severidade, origem, mensagem);
    Adiciona(m);
    return m;
}

TMensagemValidacao* TMensagemValidacaoList::MensagemAtual() const {
    return ItemComo<TMensagemValidacao>(Cursor());
}

QString TMensagemValidacaoList::MontaTexto(int limite, bool agrupado) {
    const QString quebra = QStringLiteral("\r\n");
    QString erros, avisos, debug, informativos;
    int tomadas = 0;
    // Moves the list's shared cursor, so a caller in the middle of its own walk loses its place.
    // The limit counts messages in list order, before grouping: a late error can be left out while
    // earlier notices are shown.
    for (Primeiro(); !Fim() && tomadas < limite; Proximo()) {
        TMensagemValidacao* m = MensagemAtual();
        ++tomadas;
        QString* grupo = nullptr;
        switch (m->Severidade) {
        case tmErro:
            grupo = &erros;
            break;
        case tmAviso:
            grupo = &avisos;
            break;
        case tmInformativo:
            grupo = &informativos;
            break;
        case tmDebug:
            grupo = &debug;
            break;
        }
        if (!grupo) continue; // a severity without a name has no group
        if (!agrupado) {
            // Ungrouped lines carry their source and end in a break; grouped ones drop the source
            // and put the severity name once on top.
            if (!m->Origem.isEmpty()) *grupo += m->Origem + QLatin1Char(' ');
            *grupo += m->Mensagem + quebra;
        } else if (grupo->isEmpty()) {
            *grupo = m->DescricaoSeveridade() + QStringLiteral(": ") + quebra + m->Mensagem;
        } else {
            *grupo += quebra + m->Mensagem;
        }
    }
    // Errors, warnings, debug, then informative, in both modes. Ungrouped error "A" and warning
    // "B" give "A", an empty line, then "B".
    QString texto = erros;
    for (const QString* g : {&avisos, &debug, &informativos})
        if (!g->isEmpty()) texto += quebra + *g;
    // With 5 messages and a limit of 2 the text ends in "Mais (3) mensagens...". A negative limit
    // counts as 0.
    if (limite < Count())
        texto += quebra + QStringLiteral("Mais (%1) mensagens...").arg(Count() - std::max(limite, 0));
    return texto;
}
