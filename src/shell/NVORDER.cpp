#include "shell/NVORDER.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDCabecalhoRelatorio.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUFuncoesImpressora.h"
#include "foundation/NVUVersao.h"
#include "platform/Application.h"
#include "platform/BibliotecaTardia.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"
#include "shell/NVFESPER.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSENHA.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <cstring>

#ifdef Q_OS_WIN
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#else
#include <QScopeGuard>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// ---- single instance ----

#ifndef Q_OS_WIN
// The lock of a running instance: an exclusive flock() on the lock file, which the system lets go
// when the process ends however it ends, so a dead owner's lock is never in the way. Nothing is
// written to the file: QLockFile would write its owner and flush it to disk at every start, which
// on a busy disk costs more than the whole rest of the start-up.
class TTravaArquivo {
  public:
    enum class TEstado { Obtida, Ocupada, Inacessivel };
    explicit TTravaArquivo(const QString& Arquivo) {
        fd_ = ::open(QFile::encodeName(Arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            estado_ = TEstado::Inacessivel;
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        estado_ = errno == EWOULDBLOCK ? TEstado::Ocupada : TEstado::Inacessivel;
        ::close(fd_);
        fd_ = -1;
    }
    ~TTravaArquivo() {
        if (fd_ >= 0) ::close(fd_);
    }
    TTravaArquivo(const TTravaArquivo&) = delete;
    TTravaArquivo& operator=(const TTravaArquivo&) = delete;
    TEstado Estado() const { return estado_; }

  private:
    int fd_ = -1;
    TEstado estado_ = TEstado::Obtida;
};
#endif

TInstanciaUnica::TInstanciaUnica(const QString& Nome) : nome_(Nome) {}

TInstanciaUnica::~TInstanciaUnica() {
#ifdef Q_OS_WIN
    if (servidor_) servidor_->close();
#else
    if (servidor_ >= 0) {
        ::close(servidor_);
        ::unlink(QFile::encodeName(caminhoSocket_).constData());
    }
#endif
}

QString TInstanciaUnica::ArquivoTrava(const QString& Nome) {
    const QString pasta = PastaTemporaria();
    return pasta.isEmpty() ? QString() : pasta + Nome + QStringLiteral(".lock");
}

QString TInstanciaUnica::NomeServidor(const QString& Nome) {
#ifdef Q_OS_WIN
    return Nome + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    // a socket in the user's private folder: other users never see it
    const QString pasta = PastaTemporaria();
    return pasta.isEmpty() ? QString() : pasta + Nome + QStringLiteral(".sock");
#endif
}

namespace {

// The request of a second instance and the first one's answer, one line each.
constexpr char kPedidoAtivacao[] = "ATIVA ";
constexpr char kRespostaAtivacao[] = "OK\n";

// The first instance's answer to a request line: the handle asked for is brought forward.
void RespondePedido(TInstanciaUnica& Instancia, const QByteArray& Linha) {
    if (!Linha.startsWith(kPedidoAtivacao)) return;
    const qint64 handle = Linha.mid(qsizetype(std::strlen(kPedidoAtivacao))).toLongLong();
    if (Instancia.AoPedirAtivacao) Protegido(&Instancia, [&] { Instancia.AoPedirAtivacao(handle); });
}

#ifndef Q_OS_WIN
// The address of a Unix-domain socket; false when the path does not fit in it.
bool EnderecoSocket(const QString& Caminho, sockaddr_un& Endereco) {
    const QByteArray c = QFile::encodeName(Caminho);
    std::memset(&Endereco, 0, sizeof Endereco);
    Endereco.sun_family = AF_UNIX;
    if (c.isEmpty() || size_t(c.size()) >= sizeof Endereco.sun_path) return false;
    std::memcpy(Endereco.sun_path, c.constData(), size_t(c.size()));
    return true;
}

// Waits until the socket can be read (or written); false when the wait passed first.
bool EsperaSocket(int Fd, short Evento, int EsperaMs) {
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        const qint64 resta = EsperaMs - relogio.elapsed();
        if (resta <= 0) return false;
        pollfd p{Fd, Evento, 0};
        const int r = ::poll(&p, 1, int(resta));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}
#endif

} // namespace

bool TInstanciaUnica::Adquire() {
    const QString arquivo = ArquivoTrava(nome_);
    if (arquivo.isEmpty()) return true; // without a private folder there is nothing to guard with
#ifdef Q_OS_WIN
    auto trava = std::make_unique<QLockFile>(arquivo);
    trava->setStaleLockTime(0); // held for the whole run; a dead owner's lock is taken over
    if (!trava->tryLock(0)) {
        // a lock file that cannot be written at all does not keep the program from running
        const QLockFile::LockError e = trava->error();
        return e == QLockFile::PermissionError || e == QLockFile::UnknownError;
    }
    trava_ = std::move(trava);
    const QString servidor = NomeServidor(nome_);
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(servidor); // left by a run that ended without closing it
    servidor_->listen(servidor);
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) return;
                RespondePedido(*this, s->readLine().trimmed());
                s->write(kRespostaAtivacao);
                s->flush();
                s->disconnectFromServer();
            });
        }
    });
#else
    // held for the whole run
    auto trava = std::make_unique<TTravaArquivo>(arquivo);
    // a lock file that cannot be written at all does not keep the program from running
    if (trava->Estado() == TTravaArquivo::TEstado::Inacessivel) return true;
    if (trava->Estado() == TTravaArquivo::TEstado::Ocupada) return false;
    trava_ = std::move(trava);
    // the socket: a second instance's requests, answered from the message loop (a socket that
    // cannot be made leaves the program running without that service)
    sockaddr_un endereco;
    caminhoSocket_ = NomeServidor(nome_);
    if (!EnderecoSocket(caminhoSocket_, endereco)) return true;
    const QByteArray caminho = QFile::encodeName(caminhoSocket_);
    ::unlink(caminho.constData()); // left by a run that ended without closing it
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    // made for its owner alone from the start
    const mode_t mascara = ::umask(0077);
    const bool ligado = ::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    ::umask(mascara);
    if (!ligado || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        if (ligado) ::unlink(caminho.constData());
        return true;
    }
    servidor_ = fd;
    auto* aviso = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(aviso, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int c = ::accept4(servidor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (c < 0) {
                if (errno == EINTR) continue;
                break;
            }
            AtendeConexao(c);
        }
    });
#endif
    return true;
}

#ifndef Q_OS_WIN
void TInstanciaUnica::AtendeConexao(int Fd) {
    // the connection's notifier owns it: the socket is closed when the notifier goes
    auto* aviso = new QSocketNotifier(qintptr(Fd), QSocketNotifier::Read, this);
    auto lido = std::make_shared<QByteArray>();
    // the notifier is stopped first: the answer may turn the message loop
    auto encerra = [aviso, Fd] {
        ::close(Fd);
        aviso->deleteLater();
    };
    connect(aviso, &QSocketNotifier::activated, this, [this, aviso, Fd, lido, encerra] {
        char bloco[256];
        for (;;) {
            const ssize_t n = ::read(Fd, bloco, sizeof bloco);
            if (n > 0) {
                lido->append(bloco, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            const bool fim = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            const qsizetype quebra = lido->indexOf('\n');
            if (quebra >= 0) {
                aviso->setEnabled(false);
                RespondePedido(*this, lido->left(quebra + 1).trimmed());
                (void)::send(Fd, kRespostaAtivacao, std::strlen(kRespostaAtivacao), MSG_NOSIGNAL);
                encerra();
            } else if (fim) {
                aviso->setEnabled(false);
                encerra(); // the other side went without a whole line
            }
            return;
        }
    });
}
#endif

bool TInstanciaUnica::PedeAtivacao(const QString& Nome, qint64 Handle, int EsperaMs) {
    const QString servidor = NomeServidor(Nome);
    if (servidor.isEmpty()) return false;
    const QByteArray pedido = kPedidoAtivacao + QByteArray::number(Handle) + '\n';
#ifdef Q_OS_WIN
    QLocalSocket s;
    s.connectToServer(servidor);
    if (!s.waitForConnected(EsperaMs)) return false;
    s.write(pedido);
    if (!s.waitForBytesWritten(EsperaMs)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(EsperaMs)) return false;
    return s.readLine().trimmed() == QByteArray(kRespostaAtivacao).trimmed();
#else
    sockaddr_un endereco;
    if (!EnderecoSocket(servidor, endereco)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto fecha = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
        // a full queue of connections is waited for; anything else (no socket there) is an answer
        if (errno != EAGAIN && errno != EINPROGRESS) return false;
        if (!EsperaSocket(fd, POLLOUT, EsperaMs)) return false;
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0) return false;
    }
    for (qsizetype enviado = 0; enviado < pedido.size();) {
        const ssize_t n =
            ::send(fd, pedido.constData() + enviado, size_t(pedido.size() - enviado), MSG_NOSIGNAL);
        if (n > 0) {
            enviado += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!EsperaSocket(fd, POLLOUT, EsperaMs)) return false;
        } else {
            return false;
        }
    }
    QByteArray resposta;
    while (!resposta.contains('\n')) {
        char bloco[64];
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n > 0) {
            resposta.append(bloco, qsizetype(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!EsperaSocket(fd, POLLIN, EsperaMs)) return false;
        } else {
            return false; // closed without an answer
        }
    }
    return resposta.left(resposta.indexOf('\n')).trimmed() == QByteArray(kRespostaAtivacao).trimmed();
#endif
}

// ---- registry-backed ini ----

namespace {
QString chaveHandle() {
    return NomeModulo + QStringLiteral("/Handle");
}
} // namespace

qint64 LeHandleRegistro() {
    QSettings reg(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NORVEL2000.INI"));
    return reg.value(chaveHandle(), QStringLiteral("0")).toString().toLongLong();
}

void GravaHandleRegistro(qint64 Handle) {
    QSettings reg(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NORVEL2000.INI"));
    reg.setValue(chaveHandle(), QString::number(Handle));
    reg.sync();
}

// ---- creation sequence ----

const QStringList& SequenciaCriacao() {
    static const QStringList l{
        // the shared connection comes first: the modules bind their queries to it as they are made
        QStringLiteral("TdmGeral"),
        QStringLiteral("TdmDominio"),
        QStringLiteral("TdmOrder"),
        QStringLiteral("TdmVendPerd"),
        QStringLiteral("TdmAchaGra"),
        QStringLiteral("TdmAchaPar"),
        QStringLiteral("TdmAchaRef"),
        QStringLiteral("TdmAchaPro"),
        QStringLiteral("TdmHistParc"),
        QStringLiteral("TDmhispro"),
        QStringLiteral("TdmParceiro"),
        QStringLiteral("TdmSalEst"),
        QStringLiteral("Tdmlcdou"),
        QStringLiteral("TdmAchaOrd"),
        QStringLiteral("TdmSERAVU"),
        QStringLiteral("Tdmres"),
        QStringLiteral("Tdmlcdro"),
        QStringLiteral("Tdmlccid"),
        QStringLiteral("TdmLucratividade"),
        QStringLiteral("TdmAchaSimilar"),
        QStringLiteral("TdmRespQuest"),
        QStringLiteral("TdmSimulaRec"),
        QStringLiteral("TdmBuscaProdRef"),
        QStringLiteral("TdmPlanoseProduto"),
        QStringLiteral("TdmRelacaoEmails"),
        QStringLiteral("TdmAlterarSenha"),
        QStringLiteral("TdmValidaDocumento"),
        QStringLiteral("TdmDataPromessa"),
        QStringLiteral("TdmAchaLot"),
        QStringLiteral("TdmLocalizaVeiculo"),
        QStringLiteral("TDUMMY"),
        QStringLiteral("TfrmSenha"),
        QStringLiteral("TfrmMsgDBError"),
        QStringLiteral("TRecordPanelDemo"),
        QStringLiteral("TFrmBuscaProdRef"),
        QStringLiteral("TfrmAutorizacao"),
        QStringLiteral("TdmAchaAcordoComercial"),
        QStringLiteral("TDmHisMov"),
        QStringLiteral("TDmConsultaNota"),
        QStringLiteral("TdmChequesPagos"),
        QStringLiteral("TdmLocalizaNF"),
        QStringLiteral("TdmSaldoGrade"),
        QStringLiteral("TFrmMensagem"),
        QStringLiteral("TdmEfetivaEntregaFutura"),
        QStringLiteral("TfrmReportEntregaFutura"),
        QStringLiteral("TFrmimpBar"),
        QStringLiteral("TFrmimpLin"),
        QStringLiteral("TrelHisMov"),
        QStringLiteral("TFormTeclas"),
        QStringLiteral("TfrmAutoriza"),
        QStringLiteral("TfrmSugestao"),
        QStringLiteral("Tfrmlcdou"),
        QStringLiteral("TFrmBigMessage"),
        QStringLiteral("Tfrmlccid"),
        QStringLiteral("Tfrmlcdro"),
        QStringLiteral("TfrmRespQuest"),
        QStringLiteral("TfrmRelacaoEmails"),
        QStringLiteral("TfrmValidaDocumento"),
        QStringLiteral("TfrmVendasPerdidasOrc"),
        QStringLiteral("TfrmVendasPerdidas"),
        QStringLiteral("TFrmDatPro"),
        QStringLiteral("TdmSeparacaoMer"),
        QStringLiteral("TfrmSepLeg"),
        QStringLiteral("TfrmAchaRCT"),
        QStringLiteral("Tfrmlccla"),
        QStringLiteral("Tdmcaddou"),
        QStringLiteral("Tdmlccla"),
        QStringLiteral("TdmCadRct"),
        QStringLiteral("Tfrmcaddou"),
        QStringLiteral("TfrmVisualisaLctosFinanceiros"),
        QStringLiteral("TdmVisualisaLctosFinanceiros"),
        QStringLiteral("TfrmAchaProFon"),
        QStringLiteral("TdmAchaProFon"),
        QStringLiteral("TdmEtiquetasProd"),
        QStringLiteral("TdmBusEqui"),
        QStringLiteral("TfrmBusEqui"),
        QStringLiteral("TdmDigitacaoAtacado"),
        QStringLiteral("TdmIMPSEP"),
        QStringLiteral("TfrmAlteraEntrega"),
        QStringLiteral("TdmHistoricoOrcamento"),
        QStringLiteral("TfrmAtualizaFinanc"),
        QStringLiteral("TdmVenECo"),
        QStringLiteral("TfrmConexaoSemBde"),
        QStringLiteral("TdmDebitos"),
        QStringLiteral("TdmAchaTinta"),
        QStringLiteral("TdmConsultaServicosAdicionais"),
        QStringLiteral("TfrmSugestaoServicosAdicionais"),
        QStringLiteral("TdmSugestaoServicosAdicionais"),
        QStringLiteral("TdmConsultaServicosAdicionaisAvulsos"),
        QStringLiteral("TfrmRelatorioSERAVU"),
        QStringLiteral("TdmHistVenSim"),
        QStringLiteral("TfrmAutorizacaoRemota"),
        QStringLiteral("TdmResgateBonus"),
        QStringLiteral("TdmAtualizaIFC"),
        QStringLiteral("TfrmAtualizaIFC"),
        QStringLiteral("TdmImpressaoOrdemTingimento"),
        QStringLiteral("Tdmrenegocia"),
        QStringLiteral("TdmSelfColor"),
        QStringLiteral("TdmAchaLis"),
        QStringLiteral("TdmRDInt")};
    return l;
}

const QStringList& FormasImpressao() {
    static const QStringList l{QStringLiteral("TFrmimpBar"), QStringLiteral("TFrmimpLin"),
                               QStringLiteral("TrelHisMov")};
    return l;
}

const QStringList& DialogosIniciais() {
    static const QStringList l{
        QStringLiteral("TfrmAchaLot"),         QStringLiteral("TfrmAchaGra"),
        QStringLiteral("TfrmAchaPar"),         QStringLiteral("TfrmAchaRef"),
        QStringLiteral("TfrmAchaPro"),         QStringLiteral("TfrmAchaOrd"),
        QStringLiteral("TFrmAchaSimilar"),     QStringLiteral("TfrmAchaTinta"),
        QStringLiteral("TfrmAchaLis"),         QStringLiteral("TfrmDigitacaoAtacado"),
        QStringLiteral("TfrmLucratividade"),   QStringLiteral("TfrmConsultaServicosAdicionaisAvulsos"),
        QStringLiteral("TfrmHistVenSim"),      QStringLiteral("TfrmSugPro"),
        QStringLiteral("TfrmLocalizaVeiculo"), QStringLiteral("TfrmAchaAcordoComercial"),
        QStringLiteral("TfrmLocalizaNF")};
    return l;
}

namespace {

// The shared data module as one of the application's modules.
class TModuloGeral : public QObject {
  public:
    TModuloGeral() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmGeral"));
        RegistraDataSets(this, {&dm.qrGeral, &dm.qr_Modelo});
    }
    TdmGeral dm;
};

} // namespace

void LigaCabecalhoRelatorios() {
    TDUMMYCabecalho& cabecalho = DUMMYCabecalho();
    RegisterSharedReportDataSet(QStringLiteral("IDFCFG"), cabecalho.IDFCFG.get());
    RegisterSharedReportDataSet(QStringLiteral("qrFiltros"), cabecalho.qrFiltros.get());
    TFRMRELATORIOS::Hooks().AbreFiltros = [](const QString& filtro) {
        DUMMYCabecalho().DefineFiltros(filtro);
    };
    TFRMRELATORIOS::Hooks().Mensagem = [](const QString& texto, const QString& titulo, TMsgDlgType tipo) {
        Mensagem(texto, titulo, tipo == TMsgDlgType::mtError ? 0 : tipo == TMsgDlgType::mtWarning ? 1 : 2);
    };
}

void RegistraCriacaoShell() {
    RegistraCriacaoInicial(QStringLiteral("TdmGeral"), [] { return new TModuloGeral; });
    RegistraCriacaoInicial(QStringLiteral("TDUMMY"), []() -> QObject* {
        DUMMY(); // the image lists live for the whole process
        LigaCabecalhoRelatorios();
        return nullptr;
    });
    RegistraCriacaoInicial(QStringLiteral("TfrmMsgDBError"), [] { return new TfrmMsgDBError; });
}

// ---- the main block ----

namespace {

// Starts a timer once the login dialog has been painted, and goes.
class TInicioAposLogin : public QObject {
  public:
    explicit TInicioAposLogin(QTimer* Timer) : QObject(Timer), timer_(Timer) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* Alvo, QEvent* e) override {
        if (e->type() == QEvent::Paint && Alvo->isWidgetType() &&
            dynamic_cast<TfrmSenha*>(static_cast<QWidget*>(Alvo)->window())) {
            timer_->start();
            deleteLater();
        }
        return false;
    }

  private:
    QTimer* timer_;
};

} // namespace

TInicioNVORDER::TInicioNVORDER(TOpcoesInicio Opcoes) : opcoes_(std::move(Opcoes)), instancia_(NomeSistema) {
    AlocaSessao();
}

TInicioNVORDER::~TInicioNVORDER() {
    // what the start-up made goes in the reverse order
    for (auto it = criados_.rbegin(); it != criados_.rend(); ++it)
        delete it->data();
    criados_.clear();
    delete menu_;
    delete espera_.data();
    LiberaSessao();
}

bool TInicioNVORDER::VerificaInstancia() {
    if (instancia_.Adquire()) {
        instancia_.AoPedirAtivacao = [this](qint64 h) {
            // a stale handle names no window of this run: nothing happens
            if (!menu_ || handle_ == 0 || h != handle_) return;
            // asked while the login dialog is still alone: the window is completed and shown first
            if (!menu_->MontagemCompleta()) MostraJanela();
            menu_->TrazParaFrente();
        };
        return true;
    }
    const qint64 handle = LeHandleRegistro();
    if (handle != 0)
        TInstanciaUnica::PedeAtivacao(instancia_.Nome(), handle);
    else
        Dialogs().MessageDlg(QStringLiteral("Não foi possível carregar o ") + TituloSistema +
                                 QStringLiteral(".\r\n") +
                                 QStringLiteral("Feche um ou mais aplicativos e tente novamente."),
                             TituloSistema, TMsgDlgType::mtError, mbOK);
    return false;
}

void TInicioNVORDER::IniciaJanela() {
    espera_ = new TfrmEspera;
    espera_->show();
    espera_->repaint();
    QCoreApplication::processEvents();
    menu_ = new TfrmMenu;
    handle_ = qint64(menu_->winId());
    PreparaCriacao();
}

void TInicioNVORDER::PreparaCriacao() {
    // the print system is asked for its default printer (slow where it has network printers to
    // list) only when a form that needs one is to be made
    bool formaImpressao = false;
    for (const QString& classe : FormasImpressao())
        if (FabricaInicial(classe)) formaImpressao = true;
    if (formaImpressao)
        impressora_ = opcoes_.ExisteImpressora ? opcoes_.ExisteImpressora()
                                               : TFuncoesImpressora::ExisteImpressoraPadrao();
    if (!FabricaInicial(QStringLiteral("TdmGeral"))) RegistraCriacaoShell();

    // what is still to make, in its order: the forms and data modules, then the dialogs
    concluida_ = false;
    QStringList feitas;
    auto cria = [&](const QString& classe) {
        feitas << classe.toLower();
        if (TFabricaObjeto f = FabricaInicial(classe))
            pendentes_ << [this, f] {
                if (QObject* o = f()) criados_ << QPointer<QObject>(o);
            };
    };
    for (const QString& classe : SequenciaCriacao()) {
        if (FormasImpressao().contains(classe) && !impressora_) {
            feitas << classe.toLower();
            continue;
        }
        cria(classe);
    }
    // classes registered outside the known sequence come after it, in registration order
    for (const QString& classe : ClassesIniciais())
        if (!feitas.contains(classe.toLower())) cria(classe);
    auto dialogo = [this](const TFabricaTela& f) {
        pendentes_ << [this, f] {
            if (QWidget* w = menu_->CriaForm(f)) criados_ << QPointer<QObject>(w);
        };
    };
    for (const QString& classe : DialogosIniciais())
        if (TFabricaTela f = FabricaDialogoInicial(classe)) dialogo(f);
    for (const QString& classe : DialogosRegistrados())
        if (!DialogosIniciais().contains(classe)) dialogo(FabricaDialogoInicial(classe));
}

void TInicioNVORDER::MostraJanela() {
    if (!menu_ || janelaMostrada_) return;
    janelaMostrada_ = true;
    // the splash, with the version, while the window is completed and the forms are made (the
    // login dialog, painted already, stays over it); it goes once they are all made
    if (!espera_ && !concluida_) {
        espera_ = new TfrmEspera;
        espera_->show();
    }
    menu_->ConcluiJanela = nullptr;
    menu_->CompletaMontagem();
    PreparaCriacao();
    menu_->showMaximized();
    // the login dialog came first: it stays over the window that comes after it
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    if (opcoes_.AoExibir) opcoes_.AoExibir();
}

void TInicioNVORDER::CriaProximo() {
    if (concluida_ || !menu_) return;
    if (pendentes_.isEmpty()) {
        ConcluiPartida();
        return;
    }
    pendentes_.takeFirst()();
}

void TInicioNVORDER::ConcluiPartida() {
    if (concluida_) return;
    while (!pendentes_.isEmpty())
        pendentes_.takeFirst()();
    concluida_ = true;
    delete espera_.data();
    if (menu_) menu_->ConcluiPartida = nullptr;
    ConectaErrosBanco();
    // a second start finds this window from here on (Executa has it written already)
    if (!handleAoFundo_) GravaHandleRegistro(handle_);
    // the database client loads while the user types, after what the start-up made (a thread
    // loading a library holds the loader's lock, which the window's own loading would wait for)
    CarregaClienteBancoAoFundo();
}

void TInicioNVORDER::Inicia() {
    IniciaJanela();
    ConcluiPartida();
}

void TInicioNVORDER::ConectaErrosBanco() {
    if (!frmMsgDBError) return;
    QList<QObject*> donos{menu_};
    for (const QPointer<QObject>& o : criados_)
        if (o) donos << o.data();
    for (QObject* dono : donos)
        for (TDataSet* ds : DataSetsDe(dono))
            if (dynamic_cast<TQuery*>(ds) || dynamic_cast<TCustomUniDataSet*>(ds)) frmMsgDBError->Conecta(ds);
}

int TInicioNVORDER::Executa() {
    if (!VerificaInstancia()) return 0;
    // The login dialog is the program's first window, over a main window that has no more than
    // its frame yet (nothing is made before the dialog). Once the dialog has been painted, the
    // splash shows, the main window is completed and shown under it, then the forms, data
    // modules and dialogs are made one at a time as the message loop turns, and the splash goes;
    // a login makes whatever is still missing before it goes to the database.
    menu_ = new TfrmMenu(TfrmMenu::TMontagemAdiada{});
    // the dialog is centred on the window, which fills the screen once shown
    if (QScreen* tela = menu_->screen()) menu_->setGeometry(tela->availableGeometry());
    handle_ = qint64(menu_->winId());
    // a second start finds this window from here on: the file is written (and flushed to disk,
    // slow on a busy one) by a thread of its own
    handleAoFundo_ = true;
    const qint64 h = handle_;
    QThreadPool::globalInstance()->start([h] { GravaHandleRegistro(h); });
    pendentes_ = {[this] { MostraJanela(); }};
    concluida_ = false;
    menu_->ConcluiJanela = [this] { MostraJanela(); };
    menu_->ConcluiPartida = [this] { ConcluiPartida(); };
    auto* proximo = new QTimer(menu_);
    proximo->setInterval(0);
    QObject::connect(proximo, &QTimer::timeout, menu_, [this, proximo] {
        if (concluida_) {
            proximo->deleteLater();
            return;
        }
        Protegido(menu_, [this] { CriaProximo(); });
    });
    new TInicioAposLogin(proximo);
    // the first activation runs the login loop (the window itself shows only under the dialog)
    QTimer::singleShot(0, menu_, [this] { Protegido(menu_, [this] { menu_->FormActivate(); }); });
    return QApplication::exec();
}
