#pragma once
// HTTP exchanges of the web-service clients, over Qt Network.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct TPedidoHttp {
    QByteArray Metodo = QByteArrayLiteral("GET"); // "GET" or "POST"
    QUrl Url;
    QByteArray TipoConteudo; // the Content-Type header, when not empty
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo; // of a POST
    qint64 TempoLimiteMs = 0;
};

struct TRespostaHttp {
    bool NoTempo = false; // false: no reply within the time limit (the exchange was aborted)
    int Status = 0;       // the HTTP status; 0 when no HTTP answer came (refused, unknown host ...)
    QString Motivo;       // the status line's reason phrase
    QString Erro;         // the transport's error text
    QByteArray Corpo;
};

// Sends the request straight to the server (no proxy, redirects not followed) and waits for the
// reply on a local loop that takes no user input, never longer than the time limit (a
// QCoreApplication must exist, its own loop need not run).
TRespostaHttp ExecutaHttp(const TPedidoHttp& Pedido);
