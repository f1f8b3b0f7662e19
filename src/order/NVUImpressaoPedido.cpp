/*
 * Turns the stored codes and amounts of an order into printable texts, figures and SQL fragments.
 * The functions are free and keep no state, so each result depends on its arguments alone. Two of
 * them meet through a query: the column built by ColunaSupervisorLiberou yields the flag that
 * SupervisorDAV tests. Unknown codes fall back to a neutral result instead of raising.
 */
#include "order/NVUImpressaoPedido.h"

#include <cmath>

namespace ImpressaoPedido {

// The code is compared untrimmed, unlike in TextoEntrega, so "A " gives back Atual.
QString TextoAprovacao(const QString& APROVA, const QString& Atual) {
    if (APROVA == QLatin1String("A")) return QStringLiteral("Aprovado");
    if (APROVA == QLatin1String("E")) return QStringLiteral("Em Aberto");
    if (APROVA == QLatin1String("R")) return QStringLiteral("Reprovado");
    return Atual;
}

QString TextoEntrega(const QString& TIPENT) {
    const QString t = TIPENT.trimmed();
    if (t == QLatin1String("0")) return QStringLiteral("Cliente Leva");
    if (t == QLatin1String("1")) return QStringLiteral("Depósito Entrega");
    if (t == QLatin1String("5")) return QStringLiteral("Entrega Futura");
    if (t == QLatin1String("6")) return QStringLiteral("Não entrega");
    return QString();
}

QString DescricaoItem(const QString& FLGEST, const QString& NOMPRO, const QString& CODEXT,
                      const QString& DESMAR) {
    // the name, the external code and the brand, each once: the name read with the lines may
    // already end with the brand, and a commercial name may hold it as well
    const QStringList todas = (NOMPRO + QLatin1Char(' ') + CODEXT + QLatin1Char(' ') + DESMAR)
                                  .simplified()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList palavras;
    for (qsizetype i = 0; i < todas.size();) {
        qsizetype repetidas = 0;
        // Tries the longest run first: the last n words kept against the next n. "Porta Alfa Sul"
        // with brand "Alfa Sul" and no external code matches at n = 2, so both repeated words are
        // skipped.
        for (qsizetype n = std::min(palavras.size(), todas.size() - i); n > 0 && !repetidas; --n)
            if (palavras.mid(palavras.size() - n) == todas.mid(i, n)) repetidas = n;
        if (repetidas)
            i += repetidas;
        else
            palavras << todas[i++];
    }
    const QString d = palavras.join(QLatin1Char(' '));
    return FLGEST == QLatin1String("C") ? QStringLiteral("Cancelado - ") + d : d;
}

// EXISTS keeps one row per document however many requests were released. Orc enters the SQL text
// as given, so it must be an alias fixed in code.
QString ColunaSupervisorLiberou(const QString& Orc) {
    return QStringLiteral("CAST(CASE WHEN EXISTS (SELECT 1 FROM TT_AUT AUT WHERE AUT.FILPED = %1.CODFIL"
                          " AND AUT.TIPPED = %1.TIPPED AND AUT.NUMPED = %1.NUMPED AND AUT.FLGEST = 'A'"
                          " AND AUT.FILUSU = %1.FILUSU AND AUT.CODUSU = %1.CODUSU) THEN 'T' ELSE 'F' END"
                          " AS CHAR(1)) AS SUP_LIBEROU")
        .arg(Orc);
}

QString SupervisorDAV(const QString& SUP_LIBEROU, const QString& SUP_NOMUSU) {
    return SUP_LIBEROU == QLatin1String("T") ? SUP_NOMUSU : QString();
}

TDescontoAcrescimo DescontoAcrescimo(double VLRDES, double TOTITE) {
    TDescontoAcrescimo r;
    // A zero TOTITE would divide by zero, so the percentage is then 0. With -15 on 200 it is -7.5,
    // returned as 7.5 while Desconto stays -15.
    const double percentual = TOTITE != 0 ? VLRDES * 100.0 / TOTITE : 0;
    if (VLRDES < 0) {
        r.Desconto = VLRDES;
        r.PercentualDesconto = std::abs(percentual);
    } else if (VLRDES > 0) {
        r.Acrescimo = VLRDES;
        r.PercentualAcrescimo = percentual;
    }
    return r;
}

QString FiltroServicos(const QString& NUMITE) {
    const QString n = NUMITE.trimmed();
    return QStringLiteral("SERITE = '%1'").arg(n.isEmpty() ? QStringLiteral("0") : n);
}

std::vector<TImpressaoDireta> ImpressoesDiretas(const QString& Preferencia) {
    std::vector<TImpressaoDireta> r;
    QString atual, modelo;
    bool temModelo = false;
    for (const QChar c : Preferencia) {
        if (c == QLatin1Char(';')) {
            modelo = atual;
            temModelo = true;
            atual.clear();
        } else if (c == QLatin1Char('|')) {
            // A piece with no ";" before its "|" yields no pair: "X|A;P|" gives only A with P.
            if (temModelo) r.push_back({modelo, atual});
            temModelo = false;
            atual.clear();
        } else {
            atual += c;
        }
    }
    return r;
}

} // namespace ImpressaoPedido
