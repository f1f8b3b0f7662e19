/*
 * Serves HTTP from inside the test process: bytes are gathered per socket until a request is
 * whole, responde chooses the answer, and the request is logged before the reply goes out. Tests
 * steer it through the two reply functions and afterwards read what arrived. It all runs on Qt
 * signals, so the thread that owns the object must keep its event loop turning while a client
 * waits.
 */
#pragma once
// A small middleware on loopback for the tests of its clients: it checks the basic-auth header
// and every envelope (member order and signature over the letters and digits of "Parametros"
// with the test key), hands out session numbers and answers services through a handler.

#include "business/NVUClientWS.h"
#include "foundation/NVUFuncoes.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace middleware_teste {

// The client under test must be given these same values, or it gets a 401 for the login or a
// signature error for the key.
inline const QByteArray kChaveTeste = "chave-do-teste";
inline const QByteArray kLoginTeste = "loja01";
inline const QByteArray kSenhaTeste = "s3nh@";

// Lists the keys in iteration order, so comparing the result checks order as well as names.
// Anything but an object gives an empty list, which makes a body that failed to parse simply
// compare unequal.
inline std::vector<std::string> membros(const TJSONValue& o) {
    std::vector<std::string> r;
    if (o.is_object())
        for (auto it = o.begin(); it != o.end(); ++it)
            r.push_back(it.key());
    return r;
}

// What the stand-in received in one request.
struct Pedido {
    QString caminho;
    QByteArray autorizacao;
    QByteArray tipoConteudo;
    QByteArray corpo;
    bool envelopeValido = false; // member order and signature checked
    // Stays zero, and dados stays unset, for session requests and for refused ones.
    qint64 id = 0;
    TJSONValue dados;
};

struct Resposta {
    int status = 200;
    QByteArray corpo;
    bool silencio = false; // never answers
};

class MiddlewareSimulado : public QObject {
  public:
    std::vector<Pedido> pedidos;
    // Raised before use, so the first session handed out is 42.
    qint64 proximaSessao = 41;
    // Session reply (null: the usual one with the next number).
    std::function<Resposta()> respostaSessao;
    // Service reply for a request whose envelope was accepted.
    std::function<Resposta(const Pedido&)> respostaServico;
    // A test can change this to have every request refused.
    QByteArray autorizacaoEsperada = "Basic " + (kLoginTeste + ":" + kSenhaTeste).toBase64();

    MiddlewareSimulado() {
        // One signal may stand for several waiting connections, hence the loop.
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { recebe(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, which Base then reads back.
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    QString Base() const {
        return TClientWS::MontaBaseURL("127.0.0.1", QString::number(servidor.serverPort()));
    }
    std::vector<Pedido> Servicos() const {
        std::vector<Pedido> r;
        for (const Pedido& p : pedidos)
            if (!p.caminho.endsWith(kServicoConecta)) r.push_back(p);
        return r;
    }
    // Counts session requests that were refused as well as those answered.
    int Sessoes() const { return int(pedidos.size() - Servicos().size()); }

    // Parameters {"Id":42,"Dados":{"a":"b"}} reduce to "Id42Dadosab". The key is appended after
    // the filtering, so its hyphens stay, and the MD5 is given in upper-case hex.
    static QString Assina(const TJSONValue& parametros) {
        const QByteArray s =
            SomenteAlfanumericos(QString::fromStdString(parametros.dump())).toLatin1() + kChaveTeste;
        return QString::fromLatin1(QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex().toUpper());
    }

  private:
    QTcpServer servidor;
    std::map<QTcpSocket*, QByteArray> buffers;

    void recebe(QTcpSocket* s) {
        QByteArray& b = buffers[s];
        b += s->readAll();
        const qsizetype fim = b.indexOf("\r\n\r\n");
        if (fim < 0) return;
        const QList<QByteArray> linhas = b.left(fim).split('\n');
        Pedido p;
        qsizetype tamanho = 0;
        p.caminho = QString::fromLatin1(linhas[0].split(' ').value(1));
        for (const QByteArray& l : linhas) {
            const qsizetype dp = l.indexOf(':');
            if (dp < 0) continue;
            const QByteArray nome = l.left(dp).trimmed().toLower(), valor = l.mid(dp + 1).trimmed();
            if (nome == "content-length") tamanho = valor.toLongLong();
            if (nome == "authorization") p.autorizacao = valor;
            if (nome == "content-type") p.tipoConteudo = valor;
        }
        // With the blank line at 120 and a Content-Length of 30, the request is whole at 154
        // bytes. Until then the buffer is kept for the next readyRead.
        if (b.size() < fim + 4 + tamanho) return;
        p.corpo = b.mid(fim + 4, tamanho);
        // Ends the life of b, which refers to this entry; the body has already been copied out.
        buffers.erase(s);
        Resposta r = responde(p);
        // Logged after responde, which fills in the envelope fields, and before the silence check,
        // so unanswered requests are listed too.
        pedidos.push_back(p);
        if (r.silencio) return;
        const QByteArray razao = r.status == 200 ? "OK" : "Status";
        s->write("HTTP/1.1 " + QByteArray::number(r.status) + " " + razao +
                 "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(r.corpo.size()) + "\r\n\r\n" + r.corpo);
        s->disconnectFromHost();
    }

    Resposta responde(Pedido& p) {
        if (p.autorizacao != autorizacaoEsperada) return {401, R"({"error":"Acesso negado"})"};
        if (p.caminho.endsWith(kServicoConecta)) {
            if (respostaSessao) return respostaSessao();
            return {200, R"({"result":{"SessaoID":)" + QByteArray::number(++proximaSessao) + "}}"};
        }
        // The last argument turns exceptions off, so bad JSON gives a discarded value.
        const TJSONValue env = TJSONValue::parse(p.corpo.toStdString(), nullptr, false);
        // The order of these tests matters: the member lists are compared first, so the lookups by
        // key run only once those keys are known to exist. A refusal here carries status 200 with
        // the error in the body.
        if (membros(env) != std::vector<std::string>{"Parametros", "Assinatura"} ||
            membros(env["Parametros"]) != std::vector<std::string>{"Id", "Dados"} ||
            !env["Assinatura"].is_string() ||
            QString::fromStdString(env["Assinatura"].get<std::string>()) != Assina(env["Parametros"]))
            return {200, R"({"error":"Assinatura inválida"})"};
        p.envelopeValido = true;
        p.id = env["Parametros"]["Id"].get<qint64>();
        p.dados = env["Parametros"]["Dados"];
        if (respostaServico) return respostaServico(p);
        return {200, R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"}}})"};
    }
};

} // namespace middleware_teste
