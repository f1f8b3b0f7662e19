/*
 * Reads a weight from a serial scale: Ativar opens and configures the device, LePesoBalanca sends
 * one request and gathers bytes until an answer is complete or the time is up, and
 * InterpretaResposta turns the answer into kilograms. The settings are public fields that Ativar
 * reads, so a change made while the port is open takes effect at the next Ativar. The descriptor
 * porta_ is the only state kept between calls, and -1 means closed. Failures are raised as
 * Exception, and a failed Ativar leaves the port closed.
 */
#include "platform/Balanca.h"

#include "platform/SysUtils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char ENQ = 0x05;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;

struct TNomeModelo {
    TModeloBalanca Modelo;
    const char* Nome;
};
// Both name lookups walk this table, so a new model needs a row here; without one its name reads
// as balNenhum and the model is written as "balNenhum".
constexpr TNomeModelo NomesModelos[] = {
    {TModeloBalanca::balNenhum, "balNenhum"},     {TModeloBalanca::balFilizola, "balFilizola"},
    {TModeloBalanca::balToledo, "balToledo"},     {TModeloBalanca::balToledo2180, "balToledo2180"},
    {TModeloBalanca::balUrano, "balUrano"},       {TModeloBalanca::balLucasTec, "balLucasTec"},
    {TModeloBalanca::balMagna, "balMagna"},       {TModeloBalanca::balDigitron, "balDigitron"},
    {TModeloBalanca::balMagellan, "balMagellan"}, {TModeloBalanca::balUranoPOP, "balUranoPOP"},
    {TModeloBalanca::balLider, "balLider"},
};

// the terminal interface's code of a speed in bauds; 0 for a speed it does not name
speed_t VelocidadeBalanca(int Baud) {
    struct TVelocidade {
        int Baud;
        speed_t Codigo;
    };
    // Only these speeds are accepted: 9600 gives B9600, while 14400 is not listed, gives 0 and
    // makes the configuration fail.
    static constexpr TVelocidade velocidades[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const TVelocidade& v : velocidades)
        if (v.Baud == Baud) return v.Codigo;
    return 0;
}

// The settings of the port on the terminal's attributes: raw bytes, no echo, reads that never
// block (the waits are polls). False, with the reason, for what the system cannot do.
bool ConfiguraTerminalBalanca(termios& t, const TBalanca& b, QString& Motivo) {
    const speed_t velocidade = VelocidadeBalanca(b.Baud);
    if (!velocidade) {
        Motivo = QStringLiteral("velocidade não suportada");
        return false;
    }
    if (b.StopBits == TStopBitsBalanca::s1eMeio) {
        Motivo = QStringLiteral("1,5 bit de parada não é suportado");
        return false;
    }
    // This must come before the settings below: it also resets character size and parity, setting
    // 8 bits and no parity, and would undo them if called later.
    cfmakeraw(&t);
    // CLOCAL ignores the modem's carrier line, which a scale's cable may not drive; CREAD enables
    // the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&t, velocidade);
    cfsetospeed(&t, velocidade);
    // The size is a field of several bits, so it is cleared before the new value is or-ed in.
    // Ativar has already refused sizes outside 5 to 8, which leaves CS8 for 8 alone.
    t.c_cflag &= ~tcflag_t(CSIZE);
    t.c_cflag |= b.DataBits == 5 ? CS5 : b.DataBits == 6 ? CS6 : b.DataBits == 7 ? CS7 : CS8;
    t.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR);
    t.c_iflag &= ~tcflag_t(INPCK | IGNPAR | PARMRK);
    switch (b.Paridade) {
    case TParidadeBalanca::pNone:
        t.c_iflag |= IGNPAR;
        break;
    case TParidadeBalanca::pOdd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case TParidadeBalanca::pEven:
        t.c_cflag |= PARENB;
        break;
    // CMSPAR turns the parity bit into a constant: with PARODD it is always 1 (mark), without it
    // always 0 (space).
    case TParidadeBalanca::pMark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TParidadeBalanca::pSpace:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (b.Paridade != TParidadeBalanca::pNone) t.c_iflag |= INPCK;
    if (b.StopBits == TStopBitsBalanca::s2)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~tcflag_t(CSTOPB);
    t.c_cflag &= ~tcflag_t(CRTSCTS);
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (b.Handshake == THandshakeBalanca::hsXON_XOFF) t.c_iflag |= IXON | IXOFF;
    if (b.Handshake == THandshakeBalanca::hsRTS_CTS) t.c_cflag |= CRTSCTS;
    // With both at zero a read returns at once with whatever has arrived, possibly nothing;
    // LePesoBalanca relies on this to drain the port and then wait in poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return true;
}

QString ErroSistemaBalanca(int Erro) {
    return QString::fromLocal8Bit(std::strerror(Erro));
}

} // namespace

TModeloBalanca ModeloBalanca(const QString& Nome) {
    for (const TNomeModelo& m : NomesModelos)
        if (Nome == QLatin1String(m.Nome)) return m.Modelo;
    return TModeloBalanca::balNenhum;
}

QString NomeModeloBalanca(TModeloBalanca Modelo) {
    for (const TNomeModelo& m : NomesModelos)
        if (m.Modelo == Modelo) return QLatin1String(m.Nome);
    return QStringLiteral("balNenhum");
}

TBalanca::TBalanca() = default;

TBalanca::~TBalanca() {
    Desativar();
}

QString TBalanca::Dispositivo(const QString& Porta) {
    // Numbers start at 1, so "COM0" does not match and is taken as a device name. "com3" matches
    // in any case and gives "ttyS2", since the system counts from 0.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Porta.trimmed());
    if (m.hasMatch()) return QStringLiteral("ttyS%1").arg(m.captured(1).toInt() - 1);
    return Porta.trimmed();
}

void TBalanca::Ativar() {
    // Closes a port left open by an earlier activation, so that its descriptor is not lost when
    // porta_ is replaced.
    Desativar();
    if (Modelo == TModeloBalanca::balNenhum)
        throw Exception(QStringLiteral("Modelo de balança não definido."));
    // a device name without a folder is one of the system's devices (/dev)
    QString caminho = Dispositivo(Porta);
    if (!caminho.startsWith(QLatin1Char('/'))) caminho.prepend(QStringLiteral("/dev/"));
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the device from
    // becoming the program's controlling terminal, and O_CLOEXEC keeps child programs from
    // inheriting it.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Exception(
            QStringLiteral("Não foi possível abrir a porta %1: %2").arg(Porta, ErroSistemaBalanca(errno)));
    // no other program reads the scale while it is open here
    ::ioctl(fd, TIOCEXCL);
    // Stored before the checks, so that Desativar can close the descriptor on each failure path
    // below.
    porta_ = fd;
    if (DataBits < 5 || DataBits > 8) {
        Desativar();
        throw Exception(QStringLiteral("Bits de dados inválidos: %1").arg(DataBits));
    }
    if (Baud <= 0) {
        Desativar();
        throw Exception(QStringLiteral("Velocidade inválida: %1").arg(Baud));
    }
    termios t{};
    QString motivo;
    // Each step runs only if the previous one succeeded, so motivo keeps the reason of the first
    // failure. errno is read right after the failing call, before Desativar can change it.
    bool ok = ::tcgetattr(fd, &t) == 0;
    if (!ok) motivo = ErroSistemaBalanca(errno);
    ok = ok && ConfiguraTerminalBalanca(t, *this, motivo);
    if (ok && ::tcsetattr(fd, TCSANOW, &t) != 0) {
        ok = false;
        motivo = ErroSistemaBalanca(errno);
    }
    if (!ok) {
        Desativar();
        throw Exception(QStringLiteral("Não foi possível configurar a porta %1: %2").arg(Porta, motivo));
    }
    if (Handshake == THandshakeBalanca::hsDTR_DSR) {
        const int dtr = TIOCM_DTR;
        ::ioctl(fd, TIOCMBIS, &dtr);
    }
    ::tcflush(fd, TCIOFLUSH);
}

void TBalanca::Desativar() {
    if (porta_ >= 0) ::close(porta_);
    // Resetting to -1 makes a second call harmless, such as the destructor's after an explicit
    // Desativar.
    porta_ = -1;
}

bool TBalanca::Ativo() const {
    return porta_ >= 0;
}

double TBalanca::LePesoBalanca(int TimeOutMs) {
    if (!Ativo()) throw Exception(QStringLiteral("Balança não está ativa."));
    ::tcflush(porta_, TCIOFLUSH);
    QElapsedTimer relogio;
    relogio.start();
    ssize_t escrito;
    do
        escrito = ::write(porta_, &ENQ, 1);
    while (escrito < 0 && errno == EINTR);
    // Bytes pile up here across passes and the whole buffer is examined each time, because an
    // answer may arrive in several pieces.
    QByteArray lido;
    for (;;) {
        char bloco[256];
        ssize_t n;
        while ((n = ::read(porta_, bloco, sizeof bloco)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) lido.append(bloco, n);
        const int inicio = lido.indexOf(STX);
        // Anything before STX is dropped. Without an STX the answer is taken from the first byte
        // received.
        const QByteArray corpo = inicio >= 0 ? lido.mid(inicio + 1) : lido;
        int fim = corpo.indexOf(ETX);
        // CR counts as the end only when no ETX has arrived. With STX, "01250" and ETX received,
        // the body handed on is "01250".
        if (fim < 0) fim = corpo.indexOf('\r');
        if (fim >= 0) return InterpretaResposta(corpo.left(fim));
        // The limit covers the whole exchange, not each wait: with 1000 ms allowed and 300
        // elapsed, poll waits at most 700. An interrupted poll goes round again with the time
        // recomputed, so signals do not extend it.
        const qint64 resta = TimeOutMs - relogio.elapsed();
        pollfd espera{porta_, POLLIN, 0};
        const int pronto = resta > 0 ? ::poll(&espera, 1, int(resta)) : 0;
        if (pronto < 0 && errno == EINTR) continue;
        if (pronto <= 0) throw Exception(QStringLiteral("Tempo esgotado aguardando resposta da balança."));
    }
}

double TBalanca::InterpretaResposta(const QByteArray& Resposta) {
    const QString texto = QString::fromLatin1(Resposta).trimmed();
    // a weight that is not stable, negative or over the capacity
    static const QRegularExpression estado(QStringLiteral("^(I+|N+|S+)$"));
    if (estado.match(texto).hasMatch()) return 0;
    static const QRegularExpression numero(QStringLiteral("([0-9]+)(?:[.,]([0-9]+))?"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (!m.hasMatch()) throw Exception(QStringLiteral("Resposta inválida da balança: %1").arg(texto));
    // Without a separator the digits are grams: "01250" gives 1250 / 1000 = 1.25.
    if (m.captured(2).isEmpty()) return m.captured(1).toDouble() / 1000.0;
    return (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble();
}
