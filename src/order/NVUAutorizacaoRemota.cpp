/*
 * Two timers drive the wait: one works out the elapsed time from a stored start moment, the other
 * polls the APROVA column of the order. A changed state and the seller's cancel both end in
 * Termina. DefineDocumento has to run before FormShow, because the polling query takes its key
 * from nowhere else.
 */
#include "order/NVUAutorizacaoRemota.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"

TAutorizacaoRemota::TAutorizacaoRemota(TCustomConnection* Db) {
    qr_Aprova.SetConnection(Db);
    qr_Aprova.SQL.SetText(QStringLiteral("SELECT APROVA\n  FROM TT_ORC\n WHERE CODFIL = :CODFIL\n"
                                         "   AND TIPPED = :TIPPED\n   AND NUMPED = :NUMPED"));
    Timer.SetInterval(1000);
    TimerConsulta.SetInterval(5000);
    Timer.OnTimer = [this] { TimerTimer(); };
    TimerConsulta.OnTimer = [this] { TimerConsultaTimer(); };
}

void TAutorizacaoRemota::DefineDocumento(const QString& Filial, const QString& TipoPedido,
                                         const QString& NumeroPedido) {
    qr_Aprova.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Filial);
    qr_Aprova.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TipoPedido);
    qr_Aprova.ParamByName(QStringLiteral("NUMPED"))->SetAsString(NumeroPedido);
}

void TAutorizacaoRemota::FormShow() {
    tempo_ = QStringLiteral("00:00");
    if (AoMudarTempo) AoMudarTempo(tempo_);
    inicio_ = Clock().Now();
    resultado_ = mrNone;
    Timer.SetEnabled(true);
    TimerConsulta.SetEnabled(true);
}

void TAutorizacaoRemota::FormClose() {
    Timer.SetEnabled(false);
    TimerConsulta.SetEnabled(false);
}

void TAutorizacaoRemota::bt_CancelarClick() {
    Termina(mrCancel);
}

void TAutorizacaoRemota::TimerTimer() {
    // Computed from the start moment instead of counting ticks, so a late tick adds no lasting
    // error. 3725 seconds leave 125 after the remainder and show as "02:05".
    const qint64 segundos = inicio_.secsTo(Clock().Now()) % 3600;
    tempo_ = QStringLiteral("%1:%2")
                 .arg(segundos / 60, 2, 10, QLatin1Char('0'))
                 .arg(segundos % 60, 2, 10, QLatin1Char('0'));
    if (AoMudarTempo) AoMudarTempo(tempo_);
}

void TAutorizacaoRemota::TimerConsultaTimer() {
    QString aprova;
    bool achou = false;
    try {
        qr_Aprova.Open();
        // A missing row leaves achou false, so the wait goes on instead of ending as OK.
        achou = !qr_Aprova.IsEmpty();
        if (achou) aprova = qr_Aprova.FieldByName(QStringLiteral("APROVA"))->AsString();
        qr_Aprova.Close();
    } catch (...) {
        qr_Aprova.Close();
        throw;
    }
    if (achou && aprova != QLatin1String("E")) Termina(mrOk);
}

void TAutorizacaoRemota::Termina(int Resultado) {
    resultado_ = Resultado;
    // The timers stop before the callback runs, so no further poll can end the same wait twice.
    FormClose();
    if (AoTerminar) AoTerminar(Resultado);
}
