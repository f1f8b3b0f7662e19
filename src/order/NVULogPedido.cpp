/*
 * Appends timestamped trace lines to a daily text file and brackets an operation with its entry
 * and exit steps. TPassosLog hands each step to a borrowed TLogPedido, which tests the switch,
 * builds path and line, and writes. The log object must outlive the tracer, because the destructor
 * writes too.
 */
#include "order/NVULogPedido.h"

#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <exception>

TLogPedido::TLogPedido(std::function<bool()> Ativo) : ativo_(std::move(Ativo)) {}

QString TLogPedido::PastaLog() {
    const QString temp = PastaTemporaria();
    // Without a temporary folder the path is relative, hence under the working directory.
    return temp.isEmpty() ? QStringLiteral("Log") : WithTrailingDelimiter(temp) + QStringLiteral("Log");
}

QString TLogPedido::ArquivoLog(const QDate& Dia) {
    return PastaLog() + QLatin1Char('/') + Dia.toString(QStringLiteral("dd_MM_yy")) +
           QStringLiteral("_Order.txt");
}

QString TLogPedido::Linha(const QDateTime& Momento, const QString& Metodo, const QString& Passo) {
    return Momento.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(':') +
           QStringLiteral("%1").arg(Momento.time().msec(), 3, 10, QLatin1Char('0')) + QStringLiteral(" - ") +
           Metodo + QLatin1Char(' ') + Passo;
}

void TLogPedido::GravaLogPedido(const QString& Metodo, const QString& Passo) {
    if (!Ativo()) return;
    // One clock reading serves both file name and line, so a call around midnight cannot put its
    // line in another day's file.
    const QDateTime agora = Clock().Now();
    const QString pasta = PastaLog();
    if (!QDir(pasta).exists()) QDir().mkdir(pasta); // one level; a failure shows at the open
    const QString arquivo = ArquivoLog(agora.date());
    QFile f(arquivo);
    bool gravou = false;
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QByteArray linha = ToWin1252(Linha(agora, Metodo, Passo)) + "\r\n";
        gravou = f.write(linha) == linha.size();
        f.close();
    }
    if (gravou) {
        // A success forgets the last failure, so a later one on the same file is reported again.
        ultimaFalha_.clear();
        return;
    }
    if (ultimaFalha_ == arquivo) return;
    ultimaFalha_ = arquivo;
    try {
        GravaLogErro(QStringLiteral("Não foi possível gravar o log do pedido em ") + arquivo +
                         QStringLiteral(": ") + f.errorString(),
                     QStringLiteral("Log do Pedido"), Metodo + QLatin1Char(' ') + Passo);
    } catch (...) {
        // the error log is out of reach as well: the trace stays silent
    }
}

TPassosLog::TPassosLog(TLogPedido* Log, const QString& Metodo)
    : log_(Log), metodo_(Metodo), excecoes_(std::uncaught_exceptions()) {
    Passo(QStringLiteral("1"));
}

TPassosLog::~TPassosLog() {
    // Comparing counts rather than testing for zero keeps step "2" for an operation that ends
    // normally while an outer exception is unwinding.
    if (std::uncaught_exceptions() == excecoes_) Passo(QStringLiteral("2"));
}

void TPassosLog::Passo(const QString& Passo) {
    if (log_) log_->GravaLogPedido(metodo_, Passo);
}
