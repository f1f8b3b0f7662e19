/*
 * Turns the raw text of the scan field into values the screen can act on, with no state of its
 * own. While a document key is pending, MascaraDocumento gives the entry its mask and the LeChave
 * functions cut the text by position. Otherwise LeComando classifies the text, and LeContagem is
 * meant for what it calls a product. CaminhoArquivoPedido stands apart and builds the path of an
 * order's exported file.
 */
#include "fulfilment/NVUSeparacaoEntrada.h"

#include <QDir>

namespace {

// The integer of a text, 0 when it is not one.
int Inteiro(const QString& Texto) {
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString MascaraDocumento(TDocumentoSeparacao Documento) {
    switch (Documento) {
    case TDocumentoSeparacao::Nota:
        return QStringLiteral("!Nccc cc/999-999999;0;_");
    case TDocumentoSeparacao::Pedido:
        return QStringLiteral("!Pccc c/99999999;0;_");
    case TDocumentoSeparacao::Reposicao:
        return QStringLiteral("!Rccc 99999999;0;_");
    case TDocumentoSeparacao::Nenhum:
        break;
    }
    return QString();
}

QChar LetraDocumento(TDocumentoSeparacao Documento) {
    switch (Documento) {
    case TDocumentoSeparacao::Nota:
        return QLatin1Char('N');
    case TDocumentoSeparacao::Pedido:
        return QLatin1Char('P');
    case TDocumentoSeparacao::Reposicao:
        return QLatin1Char('T');
    case TDocumentoSeparacao::Nenhum:
        break;
    }
    return QChar();
}

// The text is cut as it stands, so leading blanks count as positions: "00101002123456" gives
// "001", "01", "002" and "123456". A short text yields short or empty parts.
TChaveNota LeChaveNota(const QString& Texto) {
    return {Texto.mid(0, 3), Texto.mid(3, 2), Texto.mid(5, 3), Texto.mid(8, 6)};
}

TChavePedido LeChavePedido(const QString& Texto) {
    const QString t = Texto.trimmed();
    return {t.mid(0, 3), t.mid(3, 1), t.mid(4, 8)};
}

TChaveReposicao LeChaveReposicao(const QString& Texto) {
    return {Texto.mid(0, 3), Texto.mid(3, 8)};
}

// Commands match the whole text in upper case, so "CX1" is a product, but any text beginning with
// "U" is an identification.
TComandoSeparacao LeComando(const QString& Texto, bool ImprimeEtiqueta) {
    if (Texto == QLatin1String("C")) return TComandoSeparacao::Salva;
    if (Texto == QLatin1String("D")) return TComandoSeparacao::Nada;
    if (Texto == QLatin1String("A")) return TComandoSeparacao::Cancela;
    if (Texto == QLatin1String("R")) return TComandoSeparacao::Reconta;
    if (Texto == QLatin1String("I") && ImprimeEtiqueta) return TComandoSeparacao::Imprime;
    if (Texto.startsWith(QLatin1Char('U'))) return TComandoSeparacao::Identificacao;
    return TComandoSeparacao::Produto;
}

// "3X789" gives 3 of "789"; "F2X789" gives -2 with Falta set when ContagemVisivel is true,
// otherwise 0, because "F2" is no integer. A code that itself holds an "X" needs a quantity before
// it, as in "1XAX5".
TContagemLida LeContagem(const QString& Texto, bool ContagemVisivel) {
    TContagemLida r;
    int p = Texto.indexOf(QLatin1Char('X'));
    if (p < 0) p = Texto.indexOf(QLatin1Char('x'));
    if (p < 0) p = Texto.indexOf(QLatin1Char('*'));
    if (p < 0) {
        r.Codigo = Texto;
        return r;
    }
    const QChar primeiro = Texto.isEmpty() ? QChar() : Texto.at(0).toUpper();
    if (ContagemVisivel && primeiro == QLatin1Char('F')) {
        r.Quantidade = -Inteiro(Texto.mid(1, p - 1));
        r.Falta = true;
    } else {
        r.Quantidade = Inteiro(Texto.left(p));
    }
    r.Codigo = Texto.mid(p + 1);
    return r;
}

// A null CODCTR means no sub-folder, while an empty one that is not null is refused. "/ped/a.txt",
// "12" and "345" give "/ped/UNIDAD12/345.txt".
QString CaminhoArquivoPedido(const QString& PATPED, const QString& CODCTR, const QString& NumPed) {
    const QString caminho = QString(PATPED).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    const qsizetype barra = caminho.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) return QString();
    const QString pasta = caminho.left(barra + 1);
    if (!QDir::isAbsolutePath(pasta)) return QString();
    // a part of the name never names another folder
    const auto simples = [](const QString& p) {
        return !p.isEmpty() && !p.contains(QLatin1Char('/')) && !p.contains(QLatin1Char('\\')) &&
               p != QLatin1String(".") && p != QLatin1String("..");
    };
    const QString numero = NumPed.trimmed(), controle = CODCTR.trimmed();
    if (!simples(numero) || (!CODCTR.isNull() && !simples(controle))) return QString();
    const QString unidade =
        CODCTR.isNull() ? QString() : QStringLiteral("UNIDAD") + controle + QLatin1Char('/');
    return pasta + unidade + numero + QStringLiteral(".txt");
}
