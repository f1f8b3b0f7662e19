#pragma once
// The wait for a supervisor's remote approval of a stored document, without its window: the
// elapsed time shown every second and the document's approval state read every five seconds on
// the connection given, outside any transaction of the order screen. As soon as the state is no
// longer "E" (awaiting approval) the wait ends with OK; the seller may stop it (Cancel).

#include "platform/Query.h"
#include "platform/Timer.h"

#include <QDateTime>
#include <functional>

class TAutorizacaoRemota {
  public:
    explicit TAutorizacaoRemota(TCustomConnection* Db);
    TAutorizacaoRemota(const TAutorizacaoRemota&) = delete;
    TAutorizacaoRemota& operator=(const TAutorizacaoRemota&) = delete;

    // The document waited for (FFilial, FTipoPedido, FNumeroPedido).
    void DefineDocumento(const QString& Filial, const QString& TipoPedido, const QString& NumeroPedido);
    // Starts the wait: the time from zero, both timers on.
    void FormShow();
    // Stops both timers.
    void FormClose();
    // The seller stops waiting.
    void bt_CancelarClick();

    // Every second: the elapsed time as "nn:ss" (minutes wrap after 59:59).
    void TimerTimer();
    // Every five seconds: reads the approval state; a state other than "E" ends the wait with OK.
    // The query is closed in every case; a failed read raises.
    void TimerConsultaTimer();

    QString Tempo() const { return tempo_; }
    bool Esperando() const { return Timer.Enabled(); }
    // The result once the wait ended: mrOk (approval state changed) or mrCancel; mrNone while waiting.
    int Resultado() const { return resultado_; }
    // Called when the wait ends (the window closes with the result).
    std::function<void(int Resultado)> AoTerminar;
    // Called when the elapsed time changes.
    std::function<void(const QString& Tempo)> AoMudarTempo;

    TUniQuery qr_Aprova;
    TTimer Timer, TimerConsulta;

  private:
    void Termina(int Resultado);
    QDateTime inicio_;
    QString tempo_ = QStringLiteral("00:00");
    int resultado_ = 0;
};
