/*
 * Turns chosen rows into text entries and reads them back, in two layouts. Paints and gift-list
 * items go through Escapa and Junta and return through Separa, where an unescaped separator ends
 * each value. Production lines go through Campo, where position alone tells the fields apart. Each
 * reader repeats its writer's field order, fills a local record and copies it to the caller's only
 * once everything has parsed, so a refused entry changes nothing.
 */
#include "lookups/NVUListasPedido.h"

#include "foundation/NVUFuncoes.h"

namespace {

const QChar Separador = QLatin1Char(';');
const QChar Escape = QLatin1Char('\\');

// Runs on each text before Junta, which adds its separators raw. For example, a;b\c becomes
// a\;b\\c, and Separa turns it back.
QString Escapa(const QString& Texto) {
    QString r;
    r.reserve(Texto.size());
    for (const QChar c : Texto) {
        if (c == Separador || c == Escape) r += Escape;
        r += c;
    }
    return r;
}

// Each value followed by the separator.
QString Junta(const QStringList& Valores) {
    QString r;
    for (const QString& v : Valores)
        r += v + Separador;
    return r;
}

// The values of an entry written by Junta (escapes undone); false when it does not end with
// an unescaped separator or ends inside an escape.
bool Separa(const QString& Entrada, QStringList& Valores) {
    Valores.clear();
    QString atual;
    // aberto is true while characters have been read since the last separator. So "1;2;" yields
    // two values, while "1;2" fails because its last value was never closed. An empty entry passes
    // with no values, and the callers' count check is what refuses it.
    bool escapado = false, aberto = false;
    for (const QChar c : Entrada) {
        aberto = true;
        if (escapado) {
            atual += c;
            escapado = false;
        } else if (c == Escape) {
            escapado = true;
        } else if (c == Separador) {
            Valores << atual;
            atual.clear();
            aberto = false;
        } else {
            atual += c;
        }
    }
    return !escapado && !aberto;
}

bool Numero(const QString& Texto, double& Valor) {
    return TryStrToFloat(Texto.trimmed(), Valor);
}

QString Campo(const QString& Valor, int Largura, const char* Nome) {
    // The length is measured after trimming, so outer blanks never cause a refusal. With width 3,
    // "1" becomes two blanks and "1", while "1234" raises.
    const QString v = Valor.trimmed();
    if (v.size() > Largura)
        throw EListaPedido(QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 caracteres).")
                               .arg(v, QLatin1String(Nome))
                               .arg(Largura));
    return PreencheEsquerda(v, QLatin1Char(' '), Largura);
}

} // namespace

namespace ListasPedido {

QString EscreveTinta(const TTintaEscolhida& T) {
    return Junta({Escapa(T.CodFil), Escapa(T.Sequen), Escapa(T.Descri), Escapa(T.Especificacao),
                  FloatToStr(T.Quantidade), FloatToStr(T.Preco), FloatToStr(T.PesoBruto),
                  FloatToStr(T.PesoLiquido)});
}

bool LeTinta(const QString& Entrada, TTintaEscolhida& T) {
    QStringList v;
    // The count must match the values EscreveTinta joins: four texts, then four numbers.
    if (!Separa(Entrada, v) || v.size() != 8) return false;
    TTintaEscolhida r;
    r.CodFil = v[0];
    r.Sequen = v[1];
    r.Descri = v[2];
    r.Especificacao = v[3];
    if (!Numero(v[4], r.Quantidade) || !Numero(v[5], r.Preco) || !Numero(v[6], r.PesoBruto) ||
        !Numero(v[7], r.PesoLiquido))
        return false;
    T = r;
    return true;
}

QString EscreveFabricacao(const TLinhaFabricacao& L) {
    QString r = Campo(L.CodFil, LarguraCodFil, "CODFIL") + Campo(L.Id, LarguraId, "ID") +
                Campo(L.RefPro, LarguraRefPro, "REFPRO") +
                Campo(FloatToStr(L.Preco), LarguraPreco, "PRECOV") +
                Campo(FloatToStr(L.Quantidade), LarguraQuantidade, "QTDITE") +
                Campo(L.FilPre, LarguraFilPre, "FILPRE") + Campo(L.CodPre, LarguraCodPre, "CODPRE");
    // The presence of this last field shows only in the line's length: 77 characters without it,
    // 82 with it.
    if (!L.NumIte.trimmed().isEmpty()) r += Campo(L.NumIte, LarguraNumIte, "NUMITE");
    return r;
}

bool LeFabricacao(const QString& Linha, TLinhaFabricacao& L) {
    constexpr int base = LarguraCodFil + LarguraId + LarguraRefPro + LarguraPreco + LarguraQuantidade +
                         LarguraFilPre + LarguraCodPre;
    // Only the two exact lengths are accepted. The line must arrive with its leading blanks, since
    // trimming it would shift every field.
    if (Linha.size() != base && Linha.size() != base + LarguraNumIte) return false;
    int pos = 0;
    // Each call cuts the next field and moves pos past it, so the calls below must keep the order
    // in which EscreveFabricacao wrote the fields.
    auto proximo = [&](int largura) {
        const QString v = Linha.mid(pos, largura).trimmed();
        pos += largura;
        return v;
    };
    TLinhaFabricacao r;
    r.CodFil = proximo(LarguraCodFil);
    r.Id = proximo(LarguraId);
    r.RefPro = proximo(LarguraRefPro);
    // The || evaluates left to right, so the price is cut before the quantity.
    if (!Numero(proximo(LarguraPreco), r.Preco) || !Numero(proximo(LarguraQuantidade), r.Quantidade))
        return false;
    r.FilPre = proximo(LarguraFilPre);
    r.CodPre = proximo(LarguraCodPre);
    if (Linha.size() > base) r.NumIte = proximo(LarguraNumIte);
    L = r;
    return true;
}

QStringList EscreveFabricacoes(const std::vector<TLinhaFabricacao>& Linhas) {
    QStringList r;
    for (const TLinhaFabricacao& l : Linhas)
        r << EscreveFabricacao(l);
    return r;
}

QString EscreveItemLista(const TItemListaEscolhido& I) {
    return Junta(
        {Escapa(I.RefPro), Escapa(I.CodFil), Escapa(I.Sequen), Escapa(I.NumIte), FloatToStr(I.Quantidade)});
}

bool LeItemLista(const QString& Entrada, TItemListaEscolhido& I) {
    QStringList v;
    if (!Separa(Entrada, v) || v.size() != 5) return false;
    TItemListaEscolhido r;
    r.RefPro = v[0];
    r.CodFil = v[1];
    r.Sequen = v[2];
    r.NumIte = v[3];
    if (!Numero(v[4], r.Quantidade)) return false;
    I = r;
    return true;
}

} // namespace ListasPedido
