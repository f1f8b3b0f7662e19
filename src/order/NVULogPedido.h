#pragma once
// The order trace log: one text file per day in the folder "Log" of the private temporary
// folder, one line per call ("hh:mm:ss:zzz - Metodo Passo", CR LF, Windows-1252), written only
// while the switch ("GravaLog" of section "Config" of the per-user ini file) is on. Every
// operation of the order screen writes its name and numbered steps here.

#include <QDateTime>
#include <QString>
#include <functional>

class TLogPedido {
  public:
    // Ativo is asked at every call; without it the trace is off.
    explicit TLogPedido(std::function<bool()> Ativo = nullptr);

    // Appends one line when the trace is on. Never raises: a trace that cannot be written
    // costs the traced operation nothing (the failure goes to the error log once per file).
    void GravaLogPedido(const QString& Metodo, const QString& Passo);

    // The folder and the file of a day ("Log/12_12_26_Order.txt").
    static QString PastaLog();
    static QString ArquivoLog(const QDate& Dia);
    // The line of a call made at Momento, without the line break.
    static QString Linha(const QDateTime& Momento, const QString& Metodo, const QString& Passo);

    bool Ativo() const { return ativo_ && ativo_(); }

  private:
    std::function<bool()> ativo_;
    QString ultimaFalha_;
};

// The trace of an operation's entry and end: step "1" at once and step "2" when it returns;
// an operation that leaves with an exception ends its trace at the last step it reached.
class TPassosLog {
  public:
    TPassosLog(TLogPedido* Log, const QString& Metodo);
    ~TPassosLog();
    TPassosLog(const TPassosLog&) = delete;
    TPassosLog& operator=(const TPassosLog&) = delete;
    void Passo(const QString& Passo);

  private:
    TLogPedido* log_;
    QString metodo_;
    int excecoes_;
};
