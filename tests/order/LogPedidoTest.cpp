// The order trace log: switch, folder, one file per day, line format and encoding.

#include "foundation/PastasTeste.h"
#include "order/NVULogPedido.h"

#include <gtest/gtest.h>

namespace {

// Writes trace lines under a clock the tests set, then compares the day's file byte by byte. The
// clock gives a line both its time and its file, so it must be set before the call that logs.
// TPassosLog goes through the same log, adding numbered steps as a scope opens and closes.
struct LogPedido : ::testing::Test {
    PastasTeste pastas;
    bool ativo = true;
    // The lambda reads the flag when called, so a test can change ativo after the log is built.
    TLogPedido log{[this] { return ativo; }};
    QString Arquivo(const QDate& d) const { return TLogPedido::ArquivoLog(d); }
};

TEST_F(LogPedido, SwitchedOffTouchesNothing) {
    ativo = false;
    log.GravaLogPedido(QStringLiteral("GravaTinta"), QStringLiteral("1"));
    EXPECT_FALSE(QDir(TLogPedido::PastaLog()).exists());
    TLogPedido semChave; // no switch at all: off
    semChave.GravaLogPedido(QStringLiteral("GravaTinta"), QStringLiteral("1"));
    EXPECT_FALSE(QDir(TLogPedido::PastaLog()).exists());
}

TEST_F(LogPedido, LinesOfADayGoToItsFileWithCrLfInWindows1252) {
    pastas.relogio.Set(QDateTime(QDate(2026, 12, 12), QTime(14, 3, 27, 45)));
    log.GravaLogPedido(QStringLiteral("GravaTinta"), QStringLiteral("2"));
    // The clock goes back five hours: lines stay in call order, not sorted by time.
    pastas.relogio.Set(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 3, 7)));
    // An empty step still leaves the space before the line end.
    log.GravaLogPedido(QStringLiteral("VerificaVarejo: 001|1"), QString());
    log.GravaLogPedido(QStringLiteral("Ação"), QStringLiteral("3.1"));

    const QString arquivo = TLogPedido::PastaLog() + QStringLiteral("/12_12_26_Order.txt");
    EXPECT_EQ(Arquivo(QDate(2026, 12, 12)), arquivo);
    EXPECT_EQ(PastasTeste::Le(arquivo), QByteArray("14:03:27:045 - GravaTinta 2\r\n"
                                                   "09:05:03:007 - VerificaVarejo: 001|1 \r\n"
                                                   "09:05:03:007 - A\xe7\xe3o 3.1\r\n"));
}

TEST_F(LogPedido, MidnightStartsANewFile) {
    pastas.relogio.Set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
    log.GravaLogPedido(QStringLiteral("LePedido"), QStringLiteral("1"));
    // One millisecond takes 23:59:59:999 to 00:00:00:000 of the next day, which is also the next
    // year's first file.
    pastas.relogio.Advance(1);
    log.GravaLogPedido(QStringLiteral("LePedido"), QStringLiteral("2"));
    EXPECT_EQ(PastasTeste::Le(Arquivo(QDate(2026, 12, 31))), QByteArray("23:59:59:999 - LePedido 1\r\n"));
    EXPECT_EQ(PastasTeste::Le(Arquivo(QDate(2027, 1, 1))), QByteArray("00:00:00:000 - LePedido 2\r\n"));
}

TEST_F(LogPedido, AFileThatCannotBeWrittenDoesNotStopTheOperation) {
    // a folder in the place of the day's file
    QDir().mkpath(Arquivo(pastas.relogio.Now().date()));
    EXPECT_NO_THROW(log.GravaLogPedido(QStringLiteral("GravaOrcamento"), QStringLiteral("31")));
    // A second call shows that the first failure leaves the log usable.
    EXPECT_NO_THROW(log.GravaLogPedido(QStringLiteral("GravaOrcamento"), QStringLiteral("32")));
}

TEST_F(LogPedido, StepsOfAnOperationEndWhereItStopped) {
    { TPassosLog passos(&log, QStringLiteral("AbreQueryPedido")); }
    try {
        TPassosLog passos(&log, QStringLiteral("AbreQueryItens"));
        // Unwinding destroys passos too, yet step 2 must not be written: only a scope left
        // normally logs it.
        throw std::runtime_error("falha");
    } catch (const std::exception&) {
    }
    EXPECT_EQ(PastasTeste::Le(Arquivo(pastas.relogio.Now().date())),
              QByteArray("14:07:09:000 - AbreQueryPedido 1\r\n14:07:09:000 - AbreQueryPedido 2\r\n"
                         "14:07:09:000 - AbreQueryItens 1\r\n"));
}

} // namespace
