// The scale on a pseudo-terminal: the test plays the scale on the master side, the program
// opens the slave side as its serial port.
#include "platform/Balanca.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives each test a fresh pseudo-terminal and a TBalanca pointed at its slave end but not yet
// opened. The tests choose the settings and call Ativar themselves.
class BalancaPty : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling one. grantpt
        // and unlockpt must both succeed before the slave side can be opened by the name ptsname
        // gives.
        mestre_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(mestre_, 0);
        ASSERT_EQ(grantpt(mestre_), 0);
        ASSERT_EQ(unlockpt(mestre_), 0);
        balanca_.Modelo = TModeloBalanca::balToledo;
        balanca_.Porta = QString::fromLocal8Bit(ptsname(mestre_));
    }
    void TearDown() override {
        balanca_.Desativar();
        // TearDown runs even when an assertion in SetUp failed, so the descriptor may still be -1.
        if (mestre_ >= 0) close(mestre_);
    }
    // The scale: waits for the request (ENQ) and answers with Resposta; false when no request
    // came within a second.
    bool Responde(const QByteArray& Resposta) {
        pollfd p{mestre_, POLLIN, 0};
        char c = 0;
        // Bytes other than ENQ are read and dropped, and each one starts the one-second wait
        // again. An answer written only in part also returns false.
        while (poll(&p, 1, 1000) > 0 && read(mestre_, &c, 1) == 1)
            if (c == 0x05)
                return write(mestre_, Resposta.constData(), size_t(Resposta.size())) == Resposta.size();
        return false;
    }
    int mestre_ = -1;
    TBalanca balanca_;
};

} // namespace

// the weight answered, in the port's settings of a scale
TEST_F(BalancaPty, ReadsTheWeightTheScaleAnswers) {
    // The literals are split after the STX because a hex escape would also take the digits that
    // follow it. The answers cover a decimal comma (01,250 gives 1.25), bare digits in thousandths
    // after stray bytes (00450 gives 0.45), and letters ended by a carriage return, which give 0.
    const struct {
        QByteArray resposta;
        double peso;
        TParidadeBalanca paridade;
        THandshakeBalanca handshake;
    } casos[] = {
        {QByteArray("\x02"
                    "01,250\x03"),
         1.25, TParidadeBalanca::pNone, THandshakeBalanca::hsNenhum},
        {QByteArray("lixo\x02"
                    "00450\x03"),
         0.45, TParidadeBalanca::pEven, THandshakeBalanca::hsXON_XOFF},
        {QByteArray("\x02"
                    "IIIII\r"),
         0, TParidadeBalanca::pOdd, THandshakeBalanca::hsDTR_DSR},
    };
    for (const auto& c : casos) {
        balanca_.Paridade = c.paridade;
        balanca_.Handshake = c.handshake;
        balanca_.Baud = 9600;
        balanca_.DataBits = 8;
        ASSERT_NO_THROW(balanca_.Ativar()) << c.resposta.toStdString();
        EXPECT_TRUE(balanca_.Ativo());
        bool respondeu = false;
        // LePesoBalanca blocks until the answer comes, so the scale's side needs a thread of its
        // own.
        std::thread escala([&] { respondeu = Responde(c.resposta); });
        double peso = -1;
        // EXPECT and not ASSERT: returning here would destroy a thread not yet joined, which ends
        // the process.
        EXPECT_NO_THROW(peso = balanca_.LePesoBalanca(3000)) << c.resposta.toStdString();
        // The join must come before respondeu is read, as the thread writes it.
        escala.join();
        EXPECT_TRUE(respondeu);
        EXPECT_DOUBLE_EQ(peso, c.peso) << c.resposta.toStdString();
        balanca_.Desativar();
        EXPECT_FALSE(balanca_.Ativo());
    }
}

// a scale that does not answer, a port that does not exist and settings the system has not
TEST_F(BalancaPty, ClearMessagesForWhatCannotBeRead) {
    // Responde is not called here, so the read must give up after its 200 ms.
    balanca_.Ativar();
    try {
        balanca_.LePesoBalanca(200);
        ADD_FAILURE() << "no answer read as a weight";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Tempo esgotado aguardando resposta da balança."));
    }
    balanca_.Desativar();

    // The rows copy balanca_.Porta before the loop overwrites it with the missing port's path.
    // Only the start of each message is compared, because the system's own reason may follow.
    const struct {
        QString porta;
        int baud;
        int bits;
        TStopBitsBalanca parada;
        QString inicio;
    } casos[] = {
        {QStringLiteral("/dev/nvorder-sem-porta"), 2400, 8, TStopBitsBalanca::s1,
         QStringLiteral("Não foi possível abrir a porta /dev/nvorder-sem-porta: ")},
        {balanca_.Porta, 2400, 9, TStopBitsBalanca::s1, QStringLiteral("Bits de dados inválidos: 9")},
        {balanca_.Porta, 0, 8, TStopBitsBalanca::s1, QStringLiteral("Velocidade inválida: 0")},
        {balanca_.Porta, 2401, 8, TStopBitsBalanca::s1,
         QStringLiteral("Não foi possível configurar a porta ")},
        {balanca_.Porta, 2400, 8, TStopBitsBalanca::s1eMeio,
         QStringLiteral("Não foi possível configurar a porta ")},
    };
    for (const auto& c : casos) {
        balanca_.Porta = c.porta;
        balanca_.Baud = c.baud;
        balanca_.DataBits = c.bits;
        balanca_.StopBits = c.parada;
        try {
            balanca_.Ativar();
            ADD_FAILURE() << c.porta.toStdString() << " " << c.baud << " opened";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.startsWith(c.inicio)) << e.Message.toStdString();
        }
        // A refused opening must leave the scale inactive, whether the port or a setting was at
        // fault.
        EXPECT_FALSE(balanca_.Ativo());
    }
}
