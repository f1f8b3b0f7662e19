#pragma once
// Client of the head-office middleware: opens a session, posts the caller's data in a signed
// envelope to a service path and turns the reply into a TAPIResult. Calls block the caller
// until the reply arrives or the time limit passes (a local event loop; a QCoreApplication
// must exist, its own loop need not run).

#include "business/NVUAPIResult.h"
#include "foundation/NVUJSONUtil.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The process-wide middleware session: 0 or less means none. TClientWS::Executa overwrites it
// with every session it opens.
extern qint64 SessaoMiddleware;

// Services of the middleware in use, relative to the base address.
inline constexpr const char* kServicoConecta = "TConexaoAPI/ConectaMiddleware";
inline constexpr const char* kServicoConsultaPlaca = "TVeiculoAPI/ConsultaPlaca";
inline constexpr const char* kServicoCampanhaDesconto = "TVantisAPI/CalculaDescontoDaCampanha";
// Text of a reply whose session has expired.
inline constexpr const char* kSessaoExpirada = "ID de acesso expirado [Norvel Middleware].";

// One HTTP client of the middleware: JSON posts with basic authentication and a bounded wait.
class TClienteHTTP {
  public:
    // Wait for the whole exchange, in milliseconds.
    explicit TClienteHTTP(qint64 tempoLimiteMs);

    qint64 TempoLimiteMs() const { return FTempoLimiteMs; }
    // "Basic " and the Base64 of login:password (from the protected settings).
    static QByteArray Autorizacao();
    static QByteArray TipoConteudo() { return QByteArrayLiteral("application/json;charset=UTF-8"); }

    // Posts the body and returns the reply body with its HTTP status. No answer within the time
    // limit, a refused connection or any other transport failure raises Exception.
    QByteArray Post(const QString& url, const QByteArray& corpo, int& status);

  private:
    qint64 FTempoLimiteMs;
};

class TClientWS {
  public:
    TClientWS() = delete;

    // Posts Dados (taken over) to the service and leaves the raw reply text in Retorno. Opens a
    // session first when Forcar or when SessaoID holds none. A reply saying the session has
    // expired is retried once with a fresh session.
    static void Executa(const QString& BaseURL, const QString& Servico, qint64& SessaoID, TJSONValue Dados,
                        bool Forcar, qint64 TempoLimite, QString& Retorno);
    // The reply as a result; never absent. A reply that is not a JSON object or carries "error"
    // becomes an error result.
    static std::unique_ptr<TAPIResult> TrataRetorno(const QString& Retorno, bool ComConteudo);

    static void ConectaMiddleware(const QString& BaseURL, const QString& TipoRetorno, qint64 TempoLimite,
                                  QString& Retorno);
    static qint64 ObtemSessao(const QString& BaseURL, qint64 TempoLimite);
    static TJSONValue MontaCabecalho(const QString& TipoRetorno);
    static TJSONValue MontaEnvelope(TJSONValue Dados, qint64 SessaoID);
    static QString MontaURL(const QString& Base, const QString& Servico, const QString& Sufixo);
    // TempoLimite in seconds; 0 or less waits 600 s.
    static std::unique_ptr<TClienteHTTP> CriaHTTP(qint64 TempoLimite);
    static std::unique_ptr<TAPIResult> CriaRetornoErro(const QString& Texto);
    static QString MontaMensagemErro(const QString& Erro, const QString& BaseURL, const QString& Origem);
    // "http://" + host + ":" + port + "/middleware/rest/", the base address of every service.
    static QString MontaBaseURL(const QString& Host, const QString& Porta);

    // How many times a call is repeated while the replies say the session has expired.
    static constexpr int MaximoRenovacoesSessao = 1;
};

class TFuncoesWindows {
  public:
    TFuncoesWindows() = delete;
    static QString NomeComputador();
    static QString UsuarioWindows();
};
