/*
 * Posts JSON to the middleware and turns its replies into results. Executa runs an attempt that
 * obtains a session when needed, wraps the data with the session number and a signature, and posts
 * it; the raw text it leaves is interpreted by TrataRetorno, a separate step for the caller. The
 * session number lives in the caller's variable, passed by reference, so a renewed one remains
 * there for later calls. Transport failures travel as Exception, gaining context on the way up,
 * while errors reported inside a reply become a result object.
 */
#include "business/NVUClientWS.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUSEGURDLL.h"
#include "foundation/NVUVersao.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Segredos.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QUrl>

qint64 SessaoMiddleware = 0;

namespace {

// Exception carries its text as a QString, so Message is preferred; other standard exceptions
// offer just what(), read here as UTF-8.
QString mensagemDe(const std::exception& e) {
    if (auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message;
    return QString::fromUtf8(e.what());
}

// Removes one occurrence at most and leaves the text unchanged when the part is absent.
void removePrimeira(QString& texto, const QString& parte) {
    const qsizetype i = texto.indexOf(parte);
    if (i >= 0) texto.remove(i, parte.size());
}

constexpr qint64 kTempoPadraoSegundos = 600;

} // namespace

// ---- HTTP ----

TClienteHTTP::TClienteHTTP(qint64 tempoLimiteMs) : FTempoLimiteMs(tempoLimiteMs) {}

QByteArray TClienteHTTP::Autorizacao() {
    const QString login = Segredo(QStringLiteral("MiddlewareUsuario"), QStringLiteral("norvel"));
    const QString senha = Segredo(QStringLiteral("MiddlewareSenha"), QStringLiteral("509174"));
    return QByteArrayLiteral("Basic ") + (login + QLatin1Char(':') + senha).toUtf8().toBase64();
}

// An answer with an error status such as 500 returns normally, body included, so callers that care
// must look at status. It stays 0 when the call raises.
QByteArray TClienteHTTP::Post(const QString& url, const QByteArray& corpo, int& status) {
    status = 0;
    if (!QCoreApplication::instance())
        throw Exception(QStringLiteral("Não há aplicação ativa para a comunicação com o Middleware."));
    // straight to the middleware, as configured
    TPedidoHttp pedido;
    pedido.Metodo = QByteArrayLiteral("POST");
    pedido.Url = QUrl(url);
    pedido.TipoConteudo = TipoConteudo();
    pedido.Cabecalhos = {{QByteArrayLiteral("Authorization"), Autorizacao()}};
    pedido.Corpo = corpo;
    pedido.TempoLimiteMs = FTempoLimiteMs;
    TRespostaHttp resposta = ExecutaHttp(pedido);
    // Tested before the status so that a timeout gets its own message. The limit is rounded up to
    // whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, and 1 ms reads as 1 instead of 0.
    if (!resposta.NoTempo)
        throw Exception(QStringLiteral("O Middleware não respondeu dentro do tempo limite de %1 segundo(s).")
                            .arg((FTempoLimiteMs + 999) / 1000));
    // no HTTP answer at all: refused, unknown host, broken connection
    if (resposta.Status == 0) throw Exception(resposta.Erro);
    status = resposta.Status;
    return resposta.Corpo;
}

// ---- client ----

std::unique_ptr<TClienteHTTP> TClientWS::CriaHTTP(qint64 TempoLimite) {
    const qint64 segundos = TempoLimite > 0 ? TempoLimite : kTempoPadraoSegundos;
    // Callers count in seconds and the client in milliseconds: 30 becomes 30000, and 0 becomes
    // 600000.
    return std::make_unique<TClienteHTTP>(segundos * 1000);
}

// Adds a slash between the parts only where one is lacking: "x/rest" and "x/rest/" with service
// "S" both give "x/rest/S". A blank suffix adds nothing, not even a closing slash; any other is
// appended untrimmed.
QString TClientWS::MontaURL(const QString& Base, const QString& Servico, const QString& Sufixo) {
    const QString base = Base.trimmed();
    QString r = base.endsWith(QLatin1Char('/')) ? base + Servico : base + QLatin1Char('/') + Servico;
    if (!Sufixo.trimmed().isEmpty()) {
        if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
        r += Sufixo;
    }
    return r;
}

QString TClientWS::MontaBaseURL(const QString& Host, const QString& Porta) {
    return QStringLiteral("http://") + Host.trimmed() + QLatin1Char(':') + Porta.trimmed() +
           QStringLiteral("/middleware/rest/");
}

// Body of the session request, identifying the machine, user and program. The envelopes of later
// service calls carry the session number in place of these fields.
TJSONValue TClientWS::MontaCabecalho(const QString& TipoRetorno) {
    auto texto = [](const QString& t) { return TJSONUtil::ValorTexto(t, false, false); };
    TJSONValue c = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(c, QStringLiteral("VersaoLayout"), TJSONUtil::ValorInteiro(2, false));
    TJSONUtil::AdicionaPar(c, QStringLiteral("CodigoEmpresa"),
                           TJSONUtil::ValorInteiro(TEnum::CodigoEmpresa(TEnumEmpresa::Empresa0), false));
    TJSONUtil::AdicionaPar(c, QStringLiteral("UserOS"), texto(TFuncoesWindows::UsuarioWindows()));
    TJSONUtil::AdicionaPar(
        c, QStringLiteral("DataSolicitacao"),
        TJSONUtil::ValorDataHora(Clock().Now(), QStringLiteral("DD/MM/YYYY HH:NN:SS"), false));
    TJSONUtil::AdicionaPar(c, QStringLiteral("NomeMaquina"), texto(TFuncoesWindows::NomeComputador()));
    // toInt yields 0 when the text is not a whole number, so the field is still sent as a number.
    TJSONUtil::AdicionaPar(c, QStringLiteral("VersaoBase"),
                           TJSONUtil::ValorInteiro(VersaoBase.toInt(), false));
    TJSONUtil::AdicionaPar(c, QStringLiteral("NomeSistema"), texto(NomeSistema));
    TJSONUtil::AdicionaPar(c, QStringLiteral("VersaoSistema"), texto(VersaoSistema()));
    TJSONUtil::AdicionaPar(c, QStringLiteral("TipoRetorno"), texto(TipoRetorno));
    return c;
}

// Id and Dados are signed as one text, so the signature has to be taken before p is moved into the
// envelope, and a later change to either would no longer match it. For example,
// {"Id":5,"Dados":{"Placa":"AB-1"}} is signed as Id5DadosPlacaAB1.
TJSONValue TClientWS::MontaEnvelope(TJSONValue Dados, qint64 SessaoID) {
    TJSONValue p = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(p, QStringLiteral("Id"), TJSONValue(std::int64_t(SessaoID)));
    TJSONUtil::AdicionaPar(p, QStringLiteral("Dados"), std::move(Dados));
    // the signature covers the letters and digits of the generated text only
    const QString assinatura = HashComChave(0, SomenteAlfanumericos(TJSONUtil::Gera(p)));
    TJSONValue envelope = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(envelope, QStringLiteral("Parametros"), std::move(p));
    TJSONUtil::AdicionaPar(envelope, QStringLiteral("Assinatura"), TJSONValue(assinatura.toStdString()));
    return envelope;
}

QString TClientWS::MontaMensagemErro(const QString& Erro, const QString& BaseURL, const QString& Origem) {
    return QStringLiteral("Erro ao realizar conexão com o Middleware: ") + Erro + QStringLiteral(" [") +
           Origem + QStringLiteral("]. Endereço WS: ") + BaseURL;
}

void TClientWS::ConectaMiddleware(const QString& BaseURL, const QString& TipoRetorno, qint64 TempoLimite,
                                  QString& Retorno) {
    Retorno.clear();
    // Declared outside the try so the error text can show the JSON that was sent; it is still
    // empty if building the header itself failed.
    QString cabecalho;
    try {
        cabecalho = TJSONUtil::Gera(MontaCabecalho(TipoRetorno));
        auto http = CriaHTTP(TempoLimite);
        int status = 0;
        const QByteArray corpo = http->Post(MontaURL(BaseURL, QLatin1String(kServicoConecta), QString()),
                                            cabecalho.toUtf8(), status);
        // Any status but 200 leaves the reply empty without raising, which ObtemSessao reports as
        // session 0.
        Retorno = status == 200 ? QString::fromUtf8(corpo) : QString();
    } catch (const std::exception& e) {
        throw Exception(MontaMensagemErro(mensagemDe(e) + QStringLiteral(" - JSON: ") + cabecalho, BaseURL,
                                          QStringLiteral("TClientWS.ConectaMiddleware")));
    }
}

// Peels the wrapper off the reply as plain text instead of parsing it: {"result":{"SessaoID":42}}
// loses its prefix and then the first "}}", leaving 42. The prefix must match character for
// character, spacing included.
qint64 TClientWS::ObtemSessao(const QString& BaseURL, qint64 TempoLimite) {
    try {
        QString r;
        ConectaMiddleware(BaseURL, QStringLiteral("S"), TempoLimite, r);
        r = r.trimmed();
        if (r.isEmpty()) return 0;
        removePrimeira(r, QStringLiteral("{\"result\":{\"SessaoID\":"));
        removePrimeira(r, QStringLiteral("}}"));
        removePrimeira(r, QStringLiteral("#$D#$A"));
        return TextoParaInt64(r.trimmed());
    } catch (const std::exception& e) {
        throw Exception(mensagemDe(e));
    }
}

namespace {

// Runs one attempt and, on an expired session, calls itself with Forcar set. The counter starts at
// 0 and must be below MaximoRenovacoesSessao (1), so a second expiry reply is simply left in
// Retorno. SessaoID and Retorno are references, so the caller receives the values of the last
// attempt.
void executaTentativa(const QString& BaseURL, const QString& Servico, qint64& SessaoID,
                      const TJSONValue& Dados, bool Forcar, qint64 TempoLimite, QString& Retorno,
                      int renovacoes) {
    Retorno.clear();
    try {
        if (Forcar || SessaoID <= 0) SessaoID = TClientWS::ObtemSessao(BaseURL, TempoLimite);
        {
            // The inner block destroys this client before a renewal starts another exchange.
            auto http = TClientWS::CriaHTTP(TempoLimite);
            // The envelope gets a copy of Dados, keeping the original for a second attempt, whose
            // new Id requires a new signature.
            const QByteArray texto = TJSONUtil::Gera(TClientWS::MontaEnvelope(Dados, SessaoID)).toUtf8();
            // Filled by Post but not consulted: the body of any HTTP status becomes Retorno and is
            // searched for the expiry text.
            int status = 0;
            Retorno = QString::fromUtf8(
                http->Post(TClientWS::MontaURL(BaseURL, Servico, QString()), texto, status));
        }
        // an expired session is renewed and the same data sent again, a bounded number of times
        if (Retorno.contains(QLatin1String(kSessaoExpirada)) &&
            renovacoes < TClientWS::MaximoRenovacoesSessao)
            executaTentativa(BaseURL, Servico, SessaoID, Dados, true, TempoLimite, Retorno, renovacoes + 1);
    } catch (const std::exception& e) {
        const QString msg = mensagemDe(e);
        GravaLogDiario(msg, true);
        throw Exception(QStringLiteral("Erro ao executar serviço [") + Servico + QStringLiteral("] : ") +
                        msg);
    }
}

} // namespace

void TClientWS::Executa(const QString& BaseURL, const QString& Servico, qint64& SessaoID, TJSONValue Dados,
                        bool Forcar, qint64 TempoLimite, QString& Retorno) {
    executaTentativa(BaseURL, Servico, SessaoID, Dados, Forcar, TempoLimite, Retorno, 0);
}

// Builds an error that the caller reads from the control block instead of catching.
std::unique_ptr<TAPIResult> TClientWS::CriaRetornoErro(const QString& Texto) {
    auto r = std::make_unique<TAPIResult>();
    TControle* c = r->GetControle();
    c->Erro = true;
    c->Codigo = TEnumRetornoControle::Outro;
    c->Texto = Texto;
    return r;
}

std::unique_ptr<TAPIResult> TClientWS::TrataRetorno(const QString& Retorno, bool ComConteudo) {
    try {
        const TJSONValue o = TJSONUtil::Interpreta(Retorno);
        // Text that cannot be parsed comes back as a discarded value, so this test precedes any
        // reading. Valid JSON that is not an object, such as [1], is refused too.
        if (o.is_discarded() || !o.is_object())
            return CriaRetornoErro(QStringLiteral("Retorno não é um JSON válido. [TClientWS.TrataRetorno]."));
        // Checked before the normal reading, so "error" wins over any other content. A string is
        // used as it stands and anything else as its JSON text: {"error":{"code":5}} gives
        // {"code":5}.
        if (const TJSONValue* erro = TJSONUtil::LeValor(&o, QStringLiteral("error")))
            return CriaRetornoErro(erro->is_string() ? QString::fromStdString(erro->get<std::string>())
                                                     : TJSONUtil::Gera(*erro));
        return TAPIResultHelper::DoJSON(o, ComConteudo);
    } catch (const std::exception& e) {
        const QString msg = mensagemDe(e);
        GravaLogDiario(msg, true);
        throw Exception(msg + QStringLiteral(" [TClientWS.TrataRetorno]"));
    }
}

QString TFuncoesWindows::NomeComputador() {
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::NomeComputador();
}

QString TFuncoesWindows::UsuarioWindows() {
    return ::UsuarioWindows();
}
