// HTTP exchanges over Qt Network (platform/Http.h).

#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <limits>
#include <memory>

namespace {

// Waits for a reply on a local loop that takes no user input, never longer than TempoLimiteMs; a
// reply still open then is aborted. True when it finished.
bool EsperaResposta(QNetworkReply& Resposta, qint64 TempoLimiteMs) {
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&Resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    // QTimer takes an int, so longer limits are cut to its maximum instead of overflowing. A limit
    // of 0 expires on the loop's first pass.
    limite.start(int(std::min<qint64>(TempoLimiteMs, std::numeric_limits<int>::max())));
    // A reply that has already finished will not emit the signal again, and the loop would then
    // wait for the whole time limit.
    if (!Resposta.isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();
    if (Resposta.isFinished()) return true;
    Resposta.abort();
    return false;
}

} // namespace

TRespostaHttp ExecutaHttp(const TPedidoHttp& p) {
    TRespostaHttp r;
    QNetworkAccessManager rede;
    rede.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest pedido(p.Url);
    if (!p.TipoConteudo.isEmpty()) pedido.setHeader(QNetworkRequest::ContentTypeHeader, p.TipoConteudo);
    for (const auto& [nome, valor] : p.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Declared after the network manager, so the reply is destroyed first and the manager does not
    // delete it a second time.
    std::unique_ptr<QNetworkReply> resposta(p.Metodo == "GET" ? rede.get(pedido)
                                            : p.Metodo == "POST"
                                                ? rede.post(pedido, p.Corpo)
                                                : rede.sendCustomRequest(pedido, p.Metodo, p.Corpo));
    r.NoTempo = EsperaResposta(*resposta, p.TempoLimiteMs);
    // After a timeout the other fields keep their defaults. A refused connection does not stop
    // here: its reply finished in time, with Status 0 and the reason in Erro.
    if (!r.NoTempo) return r;
    const QVariant codigo = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.Status = codigo.isValid() ? codigo.toInt() : 0;
    r.Motivo = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    r.Erro = resposta->errorString();
    r.Corpo = resposta->readAll();
    return r;
}
