/*
 * Hands a saved quote's paints to the dispensing web service and keeps trying until the service
 * accepts them or the user stops. Envia reads the address from the database, passes it to the HTTP
 * client and runs a round of attempts through Rodada; a reply that starts with "OK" ends it, and
 * another outcome goes to the status object, whose answer decides on a new round. DefineServidor
 * has to run before Get, because the client keeps host and port between calls. Request failures
 * travel as exceptions up to Rodada, which turns them into reply text.
 */
#include "order/NVUFilaDispensa.h"

#include "business/NVUClientWS.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFuncoes.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUrl>
#include <memory>

namespace {

// Lets the program repaint and run its timers.
void DeixaMensagensRodarem() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// While the paints are sent the program takes no user input: keys, clicks and the like are
// dropped (not kept for later), everything else (painting, timers, the network) goes on.
class TEntradaIgnorada : public QObject {
  public:
    TEntradaIgnorada() {
        // A filter on the application object sees the events of all objects in its thread, so
        // windows need no filter of their own.
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEntradaIgnorada() override {
        // what arrived meanwhile is dropped here, before input is taken again
        DeixaMensagensRodarem();
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

QString NomeSistema(int Sistema) {
    // A system number other than 1 is named as ShotColor; PaginaFabricacao picks its page by the
    // same test.
    return TEnum::DescricaoTintometrico(Sistema == 1 ? TEnumTintometrico::SelfColor
                                                     : TEnumTintometrico::ShotColor);
}

} // namespace

bool TConfiguracaoDispensa::Valida() const {
    return !Host.trimmed().isEmpty() && Porta >= 1 && !BaseURL.trimmed().isEmpty();
}

QString TConfiguracaoDispensa::Login() const {
    // The parts are joined without separators, so BaseURL has to bring its own leading slash and
    // whatever must stand before the page name.
    return QStringLiteral("http://") + Host.trimmed() + QLatin1Char(':') + QString::number(Porta) +
           BaseURL.trimmed() + TFilaDispensa::PaginaLogin();
}

TConfiguracaoDispensa LeConfiguracaoDispensa(TCustomConnection* Db) {
    TConfiguracaoDispensa c;
    const auto q = AbreConsulta(Db, {QStringLiteral("SELECT GX_CFGVANTISWEBHOST, GX_CFGVANTISWEBPORT, "
                                                    "GX_CFGVANTISWEBBASEURL"),
                                     QStringLiteral("  FROM GX_CFG"), QStringLiteral(" ORDER BY GX_CFGID")});
    // The default port 0 makes this result fail Valida, so Envia shows the configuration message
    // instead of sending.
    if (q->IsEmpty()) return c;
    c.Host = q->FieldByName(QStringLiteral("GX_CFGVANTISWEBHOST"))->AsString();
    c.Porta = q->FieldByName(QStringLiteral("GX_CFGVANTISWEBPORT"))->AsInteger();
    c.BaseURL = q->FieldByName(QStringLiteral("GX_CFGVANTISWEBBASEURL"))->AsString();
    return c;
}

// ---- HTTP ----

void TClienteHttpQt::DefineServidor(const QString& Host, int Porta) {
    host_ = Host.trimmed();
    porta_ = Porta;
}

QString TClienteHttpQt::Get(const QString& Caminho) {
    if (!QCoreApplication::instance())
        throw Exception(QStringLiteral("Não há aplicação ativa para a comunicação com o Norvel Vantis Web."));
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host_);
    url.setPort(porta_);
    // Path and query are set apart because setPath would encode a "?" as part of the path.
    const int q = int(Caminho.indexOf(QLatin1Char('?')));
    url.setPath(q < 0 ? Caminho : Caminho.left(q));
    if (q >= 0) url.setQuery(Caminho.mid(q + 1));
    TPedidoHttp pedido;
    pedido.Url = url;
    pedido.TempoLimiteMs = tempoLimiteMs_;
    const TRespostaHttp resposta = ExecutaHttp(pedido);
    // The limit is shown in whole seconds, rounded up: 15000 ms reads 15 and 1500 ms reads 2.
    if (!resposta.NoTempo)
        throw Exception(
            QStringLiteral("O Norvel Vantis Web não respondeu dentro do tempo limite de %1 segundo(s).")
                .arg((tempoLimiteMs_ + 999) / 1000));
    // Status 0 is tested before the range so that the message carries the client's own reason
    // rather than "HTTP 0".
    if (resposta.Status == 0) throw Exception(resposta.Erro);
    if (resposta.Status < 200 || resposta.Status > 299)
        throw Exception(QStringLiteral("HTTP %1 %2").arg(resposta.Status).arg(resposta.Motivo).trimmed());
    return QString::fromUtf8(resposta.Corpo);
}

// ---- status without a window ----

int TStatusDispensaSemJanela::MostraErro(const QString& Texto, const QString& /*Link*/) {
    // An answer other than Retry becomes mrCancel, which ends the loop in Envia.
    return Dialogs().MessageDlg(Texto, QStringLiteral("Sistema Tintométrico"), TMsgDlgType::mtError,
                                mbRetry | mbCancel) == mrRetry
               ? mrRetry
               : mrCancel;
}

// ---- the queue ----

QString TFilaDispensa::Consulta(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return CODFIL.trimmed() + QLatin1Char(',') + TIPPED.trimmed() + QLatin1Char(',') +
           PreencheEsquerda(NUMPED, QLatin1Char('0'), 8);
}

QString TFilaDispensa::PaginaFabricacao(int Sistema) {
    return Sistema == 1 ? QStringLiteral("fabricacaoSelfColor?") : QStringLiteral("fabricacaoShotColor?");
}

QString TFilaDispensa::TextoFalha(int Sistema, const QString& Resposta) {
    // A reply beginning with "ERRO" is shown in full; for other text, such as a time-out message
    // from Get, the general advice below is used.
    if (Resposta.startsWith(QLatin1String("ERRO")))
        return QStringLiteral("Erro ao enviar as tintas para a fila de dispensa do ") + NomeSistema(Sistema) +
               QStringLiteral(".\r\n") + Resposta;
    return QStringLiteral("Não foi possivel enviar as tintas para a fila de dispensa do ") +
           NomeSistema(Sistema) +
           QStringLiteral(".\r\nVerifique se o Norvel Vantis Web está online e grave o orçamento novamente.");
}

QString TFilaDispensa::TextoConfiguracaoInvalida(int Sistema) {
    return QStringLiteral("Não foi possivel realizar o processo de Fabricação para ") + NomeSistema(Sistema) +
           QStringLiteral(".\r\nConfiguração inválida ou não encontrada.");
}

void TFilaDispensa::Espera(int Ms) {
    // on the program's clock, in small steps so that the screen keeps repainting
    const QDateTime fim = Clock().Now().addMSecs(Ms);
    // What is left is read from the clock after each step, so time spent on events counts towards
    // the wait; with 20 ms left the last sleep is 20, not 50.
    for (qint64 falta = Ms; falta > 0; falta = Clock().Now().msecsTo(fim)) {
        DeixaMensagensRodarem();
        Clock().Sleep(int(std::min<qint64>(falta, 50)));
    }
}

QString TFilaDispensa::Rodada(const TConfiguracaoDispensa& c, int Sistema, const QString& Consulta) {
    // The guard lives for the whole round, waits included, and is gone when Rodada returns, so the
    // user can answer MostraErro; held in Envia it would block that window's input.
    TEntradaIgnorada semEntrada;
    QString resposta;
    for (int tentativa = 1; tentativa <= Tentativas; ++tentativa) {
        DeixaMensagensRodarem();
        status_.MostraEnviando(c.Login());
        DeixaMensagensRodarem();
        ++requisicoes_;
        try {
            resposta = http_.Get(c.BaseURL.trimmed() + PaginaFabricacao(Sistema) + Consulta);
        } catch (const std::exception& e) {
            resposta = QString::fromUtf8(e.what());
        }
        if (resposta.startsWith(QLatin1String("OK"))) break;
        // No wait follows the last attempt: five failures mean four waits, 20 s besides the
        // requests themselves.
        if (tentativa < Tentativas) Espera(EsperaMs);
    }
    return resposta;
}

bool TFilaDispensa::Envia(const QString& CODFIL, const QString& NUMPED, int Sistema, const QString& TIPPED) {
    // Reset before the type test, so a document that is not a quote reports 0 requests and not the
    // previous call's count.
    requisicoes_ = 0;
    if (TIPPED.trimmed() != QLatin1String("O")) return false;
    const QString consulta = Consulta(CODFIL, TIPPED, NUMPED);
    for (;;) {
        // Read again on each round, so settings corrected while the error is shown take effect on
        // retry.
        const TConfiguracaoDispensa c = LeConfiguracaoDispensa(db_);
        QString texto, link;
        if (!c.Valida()) {
            texto = TextoConfiguracaoInvalida(Sistema);
        } else {
            http_.DefineServidor(c.Host, c.Porta);
            const QString resposta = Rodada(c, Sistema, consulta);
            if (resposta.startsWith(QLatin1String("OK"))) return true;
            texto = TextoFalha(Sistema, resposta);
            link = c.Login();
        }
        if (status_.MostraErro(texto, link) != mrRetry) return false;
    }
}
