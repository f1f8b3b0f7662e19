#pragma once
// The tint-dispensing queue: a saved quote's paints are handed to the dispensing web service
// (Norvel Vantis Web) by an HTTP GET of its fabrication page for the tinting system, with the
// document key as the query. Five attempts 5 s apart (on the program's clock); then the status
// window shows the reason and lets the user try again. While it works the screen repaints but
// takes no user input.

#include <QString>

class TCustomConnection;

// The service's address, from the first row of GX_CFG.
struct TConfiguracaoDispensa {
    QString Host;
    int Porta = 0;
    QString BaseURL;
    // Host and path not blank, port above 0.
    bool Valida() const;
    // "http://" + host + ":" + port + path + the login page.
    QString Login() const;
};
// No row (or no table columns filled) gives an invalid configuration.
TConfiguracaoDispensa LeConfiguracaoDispensa(TCustomConnection* Db);

// HTTP GET of a path on a host and port. A failure of any kind (refused, time-out, an HTTP
// status that is not success, whatever the body) raises Exception with its reason.
class IClienteHttp {
  public:
    virtual ~IClienteHttp() = default;
    virtual void DefineServidor(const QString& Host, int Porta) = 0;
    virtual QString Get(const QString& Caminho) = 0;
};

// Qt Network; waits at most TempoLimiteMs for the whole reply, letting the program repaint but
// keeping user input out meanwhile.
class TClienteHttpQt : public IClienteHttp {
  public:
    explicit TClienteHttpQt(int TempoLimiteMs = 15000) : tempoLimiteMs_(TempoLimiteMs) {}
    void DefineServidor(const QString& Host, int Porta) override;
    QString Get(const QString& Caminho) override;

  private:
    int tempoLimiteMs_;
    QString host_;
    int porta_ = 0;
};

// The status window: the sending state (non-modal, buttons disabled) and the error state
// (modal); the error state answers mrRetry ("&Atualizar") or mrCancel.
class IStatusDispensa {
  public:
    virtual ~IStatusDispensa() = default;
    virtual void MostraEnviando(const QString& Link) = 0;
    virtual int MostraErro(const QString& Texto, const QString& Link) = 0;
};

// Without a window: nothing while sending; the error asks through the dialog service
// (Retry/Cancel) under "Sistema Tintométrico".
class TStatusDispensaSemJanela : public IStatusDispensa {
  public:
    void MostraEnviando(const QString&) override {}
    int MostraErro(const QString& Texto, const QString& Link) override;
};

class TFilaDispensa {
  public:
    static constexpr int Tentativas = 5;
    static constexpr int EsperaMs = 5000;

    TFilaDispensa(TCustomConnection* Db, IClienteHttp& Http, IStatusDispensa& Status)
        : db_(Db), http_(Http), status_(Status) {}

    // Sends the document's paints (Sistema 1 SelfColor, 2 ShotColor); only quotes ("O") are sent.
    // True when the service queued them; false when the user gave up.
    bool Envia(const QString& CODFIL, const QString& NUMPED, int Sistema, const QString& TIPPED);

    // "001,O,00000012": branch, type and number (zero-padded to 8).
    static QString Consulta(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The fabrication page of a system, ending with "?".
    static QString PaginaFabricacao(int Sistema);
    static QString PaginaLogin() { return QStringLiteral("login?"); }
    // The text of the error state after five failed attempts.
    static QString TextoFalha(int Sistema, const QString& Resposta);
    static QString TextoConfiguracaoInvalida(int Sistema);

    // Requests made by the last Envia (all rounds).
    int Requisicoes() const { return requisicoes_; }

  private:
    // Five attempts; the last reply.
    QString Rodada(const TConfiguracaoDispensa& c, int Sistema, const QString& Consulta);
    void Espera(int Ms);

    TCustomConnection* db_;
    IClienteHttp& http_;
    IStatusDispensa& status_;
    int requisicoes_ = 0;
};
