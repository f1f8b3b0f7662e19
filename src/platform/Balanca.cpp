#include "platform/Balanca.h"

#include "platform/SysUtils.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <array>

namespace {

constexpr char ENQ = 0x05;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;

struct TNomeModelo {
    TModeloBalanca Modelo;
    const char* Nome;
};
constexpr TNomeModelo NomesModelos[] = {
    {TModeloBalanca::balNenhum, "balNenhum"},     {TModeloBalanca::balFilizola, "balFilizola"},
    {TModeloBalanca::balToledo, "balToledo"},     {TModeloBalanca::balToledo2180, "balToledo2180"},
    {TModeloBalanca::balUrano, "balUrano"},       {TModeloBalanca::balLucasTec, "balLucasTec"},
    {TModeloBalanca::balMagna, "balMagna"},       {TModeloBalanca::balDigitron, "balDigitron"},
    {TModeloBalanca::balMagellan, "balMagellan"}, {TModeloBalanca::balUranoPOP, "balUranoPOP"},
    {TModeloBalanca::balLider, "balLider"},
};

QString ErroPorta(const QSerialPort& p) {
    return p.errorString();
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
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Porta.trimmed());
    if (m.hasMatch()) return QStringLiteral("ttyS%1").arg(m.captured(1).toInt() - 1);
    return Porta.trimmed();
}

void TBalanca::Ativar() {
    Desativar();
    if (Modelo == TModeloBalanca::balNenhum)
        throw Exception(QStringLiteral("Modelo de balança não definido."));
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(Dispositivo(Porta));
    if (!p->open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(Porta, ErroPorta(*p)));
    const auto paridade = std::array{QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                     QSerialPort::MarkParity, QSerialPort::SpaceParity};
    const auto parada = std::array{QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
    QSerialPort::FlowControl fluxo = QSerialPort::NoFlowControl;
    if (Handshake == THandshakeBalanca::hsXON_XOFF) fluxo = QSerialPort::SoftwareControl;
    if (Handshake == THandshakeBalanca::hsRTS_CTS) fluxo = QSerialPort::HardwareControl;
    if (DataBits < 5 || DataBits > 8)
        throw Exception(QStringLiteral("Bits de dados inválidos: %1").arg(DataBits));
    if (Baud <= 0) throw Exception(QStringLiteral("Velocidade inválida: %1").arg(Baud));
    const bool ok = p->setFlowControl(fluxo) && p->setParity(paridade[size_t(Paridade)]) &&
                    p->setStopBits(parada[size_t(StopBits)]) &&
                    p->setDataBits(QSerialPort::DataBits(DataBits)) && p->setBaudRate(Baud);
    if (!ok)
        throw Exception(
            QStringLiteral("Não foi possível configurar a porta %1: %2").arg(Porta, ErroPorta(*p)));
    if (Handshake == THandshakeBalanca::hsDTR_DSR) p->setDataTerminalReady(true);
    p->clear();
    porta_ = std::move(p);
}

void TBalanca::Desativar() {
    if (porta_) porta_->close();
    porta_.reset();
}

bool TBalanca::Ativo() const {
    return porta_ && porta_->isOpen();
}

double TBalanca::LePesoBalanca(int TimeOutMs) {
    if (!Ativo()) throw Exception(QStringLiteral("Balança não está ativa."));
    porta_->clear();
    porta_->write(QByteArray(1, ENQ));
    porta_->waitForBytesWritten(TimeOutMs);
    QElapsedTimer relogio;
    relogio.start();
    QByteArray lido;
    for (;;) {
        lido += porta_->readAll();
        const int inicio = lido.indexOf(STX);
        const QByteArray corpo = inicio >= 0 ? lido.mid(inicio + 1) : lido;
        int fim = corpo.indexOf(ETX);
        if (fim < 0) fim = corpo.indexOf('\r');
        if (fim >= 0) return InterpretaResposta(corpo.left(fim));
        const qint64 resta = TimeOutMs - relogio.elapsed();
        if (resta <= 0 || !porta_->waitForReadyRead(int(resta)))
            throw Exception(QStringLiteral("Tempo esgotado aguardando resposta da balança."));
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
    if (m.captured(2).isEmpty()) return m.captured(1).toDouble() / 1000.0;
    return (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble();
}
