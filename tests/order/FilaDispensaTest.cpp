// The tint-dispensing queue against a local stand-in of the dispensing web service: attempts,
// waits on the test clock, the error state and its retry, the configuration check, HTTP error
// statuses.

#include "TelaPedidoTeste.h"

#include "order/NVFCONSULTAVANTISWEB.h"
#include "order/NVUDialogosComponentes.h"
#include "order/NVUFilaDispensa.h"
#include "support/GuiApp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>

namespace {

// A one-thread HTTP service: each request gets the next of the replies given (the last one
// repeats), and is recorded by its request line.
struct ServicoFalso {
    // A default Resposta is a 200 with an empty body, which is what a request gets when a test
    // sets no replies.
    struct Resposta {
        int Status = 200;
        QByteArray Corpo;
    };
    QTcpServer servidor;
    std::vector<Resposta> respostas;
    QStringList pedidos;

    // Port 0 lets the system choose a free port, so Porta() is known only after construction. The
    // server lives in the test's own thread and answers through signals, so a reply goes out only
    // while that thread processes events.
    ServicoFalso() {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                // The buffer is shared with the lambda because one request may arrive over several
                // readyRead signals. It is freed when the socket's connections go.
                auto recebido = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recebido] {
                    *recebido += s->readAll();
                    // Nothing is recorded or answered until the blank line that ends the headers
                    // has come, so a request split into pieces still counts once.
                    if (!recebido->contains("\r\n\r\n")) return;
                    pedidos << QString::fromLatin1(recebido->left(recebido->indexOf("\r\n")));
                    // The request is already in pedidos, so the count starts at 1. With three
                    // replies the first request takes index min(1, 3) - 1 = 0, and a fifth takes
                    // min(5, 3) - 1 = 2, the last one again.
                    const Resposta r =
                        respostas.empty() ? Resposta{}
                                          : respostas[std::min(size_t(pedidos.size()), respostas.size()) - 1];
                    s->write("HTTP/1.1 " + QByteArray::number(r.Status) +
                             " X\r\nContent-Type: text/plain\r\n"
                             "Content-Length: " +
                             QByteArray::number(r.Corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.Corpo);
                    // disconnectFromHost sends the pending bytes before it closes, so the reply is
                    // not cut short. The disconnected signal then deletes the socket.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    int Porta() const { return servidor.serverPort(); }
};

// The status window as the queue drives it: what it showed and the answers of its error state.
struct StatusFalso : IStatusDispensa {
    // Links grows with both calls below, so its first entry belongs to the first attempt and,
    // after an error, its last entry belongs to that error.
    int Enviando = 0;
    QStringList Erros, Links;
    std::vector<int> Respostas; // consumed in order; none left: cancel
    void MostraEnviando(const QString& Link) override {
        ++Enviando;
        Links << Link;
    }
    int MostraErro(const QString& Texto, const QString& Link) override {
        Erros << Texto;
        Links << Link;
        // Cancel as the default ends the queue's retry loop when the script runs out. The text and
        // link are recorded before this, so an unanswered error still shows in Erros.
        if (Respostas.empty()) return mrCancel;
        const int r = Respostas.front();
        Respostas.erase(Respostas.begin());
        return r;
    }
};

struct FilaDispensaTeste : TelaPedidoTeste {
    TManualClock relogio;
    TClock* relogioAnterior = nullptr;
    std::unique_ptr<ServicoFalso> servico; // after the application, for its event dispatcher
    StatusFalso status;
    TClienteHttpQt http{5000};

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the application, the server and the database are used.
        if (IsSkipped()) return;
        EnsureApp();
        servico = std::make_unique<ServicoFalso>();
        DesfazNoFim();
        // SetClock hands back the clock in force, which TearDown restores. The queue's waits then
        // advance relogio and cost no real time.
        relogioAnterior = SetClock(&relogio);
        Configura(QStringLiteral("127.0.0.1"), servico->Porta(), QStringLiteral("/vantisweb/"));
    }
    // The clock goes back first because relogio is a member and dies with the fixture. The
    // component dialogs return to their default state so that no hook of one test stays for the
    // next.
    void TearDown() override {
        SetClock(relogioAnterior);
        DialogosComponentes() = TDialogosComponentes{};
        servico.reset();
        TelaPedidoTeste::TearDown();
    }
    // The UPDATE has no WHERE, so each row of GX_CFG gets the same host, port and base.
    void Configura(const QString& Host, int Porta, const QString& Base) {
        ExecutaSQL(Db, "UPDATE GX_CFG SET GX_CFGVANTISWEBHOST = '" + Host + "', GX_CFGVANTISWEBPORT = " +
                           QString::number(Porta) + ", GX_CFGVANTISWEBBASEURL = '" + Base + "'");
    }
    // Sends document 001/O/12 (or of the type given); how long the clock waited, in ms.
    qint64 Envia(int Sistema, bool& Enviado, const QString& Tipo = QStringLiteral("O")) {
        // Only waits move the manual clock, so the difference is the sum of the waits: 0 means
        // that the queue never waited.
        const QDateTime antes = relogio.Now();
        TFilaDispensa fila(&Db, http, status);
        Enviado = fila.Envia(QStringLiteral("001"), QStringLiteral("12"), Sistema, Tipo);
        return antes.msecsTo(relogio.Now());
    }
    // The link expected in the status window shares host, port and base with the request but
    // points to the login page, not to the dispensing address.
    QString Login() const {
        return QStringLiteral("http://127.0.0.1:%1/vantisweb/login?").arg(servico->Porta());
    }
};

} // namespace

TEST_F(FilaDispensaTeste, QueuedAtTheThirdAttemptAfterTwoWaits) {
    NV_REQUIRE_DB();
    // The second reply has neither ERRO nor OK and still counts as a failed attempt. The third is
    // accepted although more text follows its OK.
    servico->respostas = {{200, "ERRO: fila ocupada"}, {200, "tente depois"}, {200, "OK - 2 tintas na fila"}};
    bool enviado = false;
    // Two failures before the success give two waits of 5000 ms.
    EXPECT_EQ(Envia(1, enviado), 10000);
    EXPECT_TRUE(enviado);
    EXPECT_EQ(servico->pedidos.size(), 3);
    // System 1 picks fabricacaoSelfColor, and document "12" is padded with zeros to eight digits.
    EXPECT_EQ(servico->pedidos.first(),
              QStringLiteral("GET /vantisweb/fabricacaoSelfColor?001,O,00000012 HTTP/1.1"));
    EXPECT_EQ(status.Enviando, 3);
    EXPECT_TRUE(status.Erros.isEmpty());
    EXPECT_EQ(status.Links.first(), Login());
}

TEST_F(FilaDispensaTeste, ServiceErrorFiveTimesShowsItsTextAndRetryStartsFiveMore) {
    NV_REQUIRE_DB();
    // A single reply is enough for all ten requests, since the last one repeats.
    servico->respostas = {{200, "ERRO: fórmula sem base"}};
    status.Respostas = {mrRetry, mrCancel};
    bool enviado = true;
    // The fifth failure goes straight to the error and Retry starts without a wait, so two rounds
    // take 40000 ms.
    EXPECT_EQ(Envia(1, enviado), 2 * 4 * 5000); // four waits in each round of five
    EXPECT_FALSE(enviado);
    EXPECT_EQ(servico->pedidos.size(), 10);
    // The assertion stops the test here, because first() on an empty list is not allowed.
    ASSERT_EQ(status.Erros.size(), 2);
    EXPECT_EQ(status.Erros.first(),
              QStringLiteral("Erro ao enviar as tintas para a fila de dispensa do SelfColor.\r\n"
                             "ERRO: fórmula sem base"));
    EXPECT_EQ(status.Links.last(), Login());
}

TEST_F(FilaDispensaTeste, AnHttpErrorStatusFailsWhateverItsBody) {
    NV_REQUIRE_DB();
    // The body alone would pass as a success, so only the 500 can make this attempt fail.
    servico->respostas = {{500, "OK"}};
    bool enviado = true;
    Envia(2, enviado);
    EXPECT_FALSE(enviado);
    // An error status is retried like a refusal, up to five attempts. The script is empty, so the
    // single error is cancelled.
    EXPECT_EQ(servico->pedidos.size(), 5);
    EXPECT_TRUE(servico->pedidos.first().contains(QLatin1String("fabricacaoShotColor?001,O,00000012")));
    ASSERT_EQ(status.Erros.size(), 1);
    // The body is not quoted here, unlike after an ERRO reply: the user gets the general text
    // about the service being online.
    EXPECT_EQ(status.Erros.first(),
              QStringLiteral("Não foi possivel enviar as tintas para a fila de dispensa do ShotColor.\r\n"
                             "Verifique se o Norvel Vantis Web está online e grave o orçamento novamente."));
}

TEST_F(FilaDispensaTeste, InvalidConfigurationSendsNothing) {
    NV_REQUIRE_DB();
    // Each case spoils one value and leaves the other two valid: port 0, a host of blanks only, an
    // empty base.
    struct Caso {
        const char* Host;
        int Porta;
        const char* Base;
    } casos[] = {{"127.0.0.1", 0, "/vantisweb/"}, {" ", 8095, "/vantisweb/"}, {"127.0.0.1", 8095, ""}};
    for (const Caso& c : casos) {
        Configura(QLatin1String(c.Host), c.Porta, QLatin1String(c.Base));
        // A fresh status for each case lets the checks below expect exactly one error.
        status = StatusFalso{};
        bool enviado = true;
        EXPECT_EQ(Envia(1, enviado), 0);
        EXPECT_FALSE(enviado);
        EXPECT_EQ(status.Enviando, 0);
        EXPECT_EQ(status.Erros,
                  QStringList{QStringLiteral("Não foi possivel realizar o processo de Fabricação "
                                             "para SelfColor.\r\nConfiguração inválida ou não "
                                             "encontrada.")});
        // A list with one empty string means one MostraErro without a link and no MostraEnviando,
        // which would have added its own entry.
        EXPECT_EQ(status.Links, QStringList{QString()}) << "no link";
    }
    EXPECT_TRUE(servico->pedidos.isEmpty());
    // Retry reads the configuration again: the port is put right while the error shows
    Configura(QStringLiteral("127.0.0.1"), 0, QStringLiteral("/vantisweb/"));
    servico->respostas = {{200, "OK"}};
    int vezes = 0;
    struct StatusQueCorrige : StatusFalso {
        std::function<void()> Corrige;
        int MostraErro(const QString& t, const QString& l) override {
            // The correction runs before the answer is returned, so the port is already right when
            // Retry makes the queue read the configuration again.
            Corrige();
            return StatusFalso::MostraErro(t, l);
        }
    } corrige;
    // Only one Retry is scripted; a second error would be cancelled and Envia would return false.
    corrige.Respostas = {mrRetry};
    corrige.Corrige = [&] {
        ++vezes;
        ExecutaSQL(Db, "UPDATE GX_CFG SET GX_CFGVANTISWEBPORT = " + QString::number(servico->Porta()));
    };
    TFilaDispensa outra(&Db, http, corrige);
    EXPECT_TRUE(outra.Envia(QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("O")));
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(servico->pedidos.size(), 1);
}

TEST_F(FilaDispensaTeste, OnlyQuotesAreSent) {
    NV_REQUIRE_DB();
    for (const char* tipo : {"P", "S"}) {
        // Starting from true shows that Envia itself writes the false.
        bool enviado = true;
        Envia(1, enviado, QLatin1String(tipo));
        EXPECT_FALSE(enviado);
    }
    EXPECT_TRUE(servico->pedidos.isEmpty());
    EXPECT_EQ(status.Enviando + status.Erros.size(), 0);
    // the screen's call: a pre-sale never reaches the service nor the trace
    Cria();
    pedido->EnviaTintasFilaDispensa(QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("P"));
    EXPECT_FALSE(Rodou(QStringLiteral("EnviaTintasFilaDispensa")));
    EXPECT_TRUE(servico->pedidos.isEmpty());
}

TEST_F(FilaDispensaTeste, TheScreenWithoutAStatusWindowAsksThroughTheDialogs) {
    NV_REQUIRE_DB();
    Cria();
    servico->respostas = {{200, "ERRO: sem conexão com a máquina"}};
    // One Cancel is enough, as the dialog comes only after the five attempts have failed.
    dialogos.script.Answers = {mrCancel};
    pedido->EnviaTintasFilaDispensa(QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("O"));
    EXPECT_EQ(servico->pedidos.size(), 5);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Erro ao enviar as tintas para a fila de dispensa do "
                                                      "ShotColor.\r\nERRO: sem conexão com a máquina")});
    EXPECT_TRUE(Rodou(QStringLiteral("EnviaTintasFilaDispensa")));
}

TEST_F(FilaDispensaTeste, WhileSendingTheScreenRepaintsButTakesNoInput) {
    NV_REQUIRE_DB();
    // The failed first reply forces a second attempt, so the screen is exercised during a wait as
    // well as during the requests.
    servico->respostas = {{200, "tente depois"}, {200, "OK"}};
    QLineEdit campo;
    int pinturas = 0;
    struct StatusQueDigita : StatusFalso {
        std::function<void()> Durante;
        void MostraEnviando(const QString& l) override {
            StatusFalso::MostraEnviando(l);
            Durante();
        }
    } durante;
    // This runs once for each attempt, so two attempts post two keys and start two timers.
    durante.Durante = [&] {
        // a key typed into the screen and a timer of the screen (its repaint) while sending
        QCoreApplication::postEvent(
            &campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QTimer::singleShot(0, &campo, [&] { ++pinturas; });
    };
    TFilaDispensa fila(&Db, http, durante);
    EXPECT_TRUE(fila.Envia(QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("O")));
    // A key that was merely held back would be delivered here, so the empty field below proves
    // that it was discarded.
    QCoreApplication::processEvents();
    EXPECT_EQ(pinturas, 2);
    EXPECT_TRUE(campo.text().isEmpty()) << "the key was dropped, not kept for later";
    // sendEvent delivers at once, so the event can live on the stack. It still passes the
    // application's event filters, so one left installed after sending would swallow this key.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&campo, &tecla);
    EXPECT_EQ(campo.text(), QStringLiteral("b")) << "input is taken again afterwards";
}

TEST_F(FilaDispensaTeste, StatusWindowStates) {
    NV_REQUIRE_DB();
    TfrmConsultaVantisWeb janela;
    janela.MostraEnviando(Login());
    EXPECT_FALSE(janela.pnMensagemEnvio->isHidden());
    EXPECT_TRUE(janela.lbMensagemErro->isHidden());
    EXPECT_FALSE(janela.btCancelar->isEnabled());
    EXPECT_FALSE(janela.btAtualizar->isEnabled());
    EXPECT_FALSE(janela.lLinkVantisWeb->isHidden());
    EXPECT_EQ(janela.Link(), Login());
    struct Caso {
        int Resposta, Esperado;
        const char* Link;
    } casos[] = {{mrOk, mrRetry, "http://h:1/b/login?"}, {mrCancel, mrCancel, "  "}};
    // The same window serves both cases. OK comes back as Retry while Cancel stays Cancel, and a
    // link of blanks hides the link label.
    for (const Caso& c : casos) {
        bool erroVisivel = false, linkVisivel = false;
        // The hook runs in place of the modal loop, so it reads the controls as the user would see
        // them while the error is open.
        dialogos.script.OnModal = [&](QDialog*) {
            erroVisivel = !janela.lbMensagemErro->isHidden() && janela.pnMensagemEnvio->isHidden() &&
                          janela.btAtualizar->isEnabled() && janela.btCancelar->isEnabled();
            linkVisivel = !janela.lLinkVantisWeb->isHidden();
            return c.Resposta;
        };
        EXPECT_EQ(janela.MostraErro(QStringLiteral("falhou"), QLatin1String(c.Link)), c.Esperado);
        EXPECT_TRUE(erroVisivel);
        EXPECT_EQ(linkVisivel, !QLatin1String(c.Link).trimmed().isEmpty());
        EXPECT_EQ(janela.lbMensagemErro->text(), QStringLiteral("falhou"));
    }
}
