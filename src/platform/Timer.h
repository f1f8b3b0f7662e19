#pragma once
// A timer on the program's clock: with the system clock it fires from the event loop every
// Interval milliseconds; with a manual clock (tests) it fires when the clock is moved past its
// time, so nothing ever waits for it.

#include <QDateTime>
#include <functional>
#include <memory>

class QTimer;

class TTimer {
  public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return interval_; }
    // A running timer starts its period again.
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    // Enabling (again) starts a full period from now.
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

    // The timers enabled now fire once for each period that ended by the clock's time.
    static void DisparaVencidos();

  private:
    void Reinicia();
    void Dispara();
    int interval_ = 1000;
    bool enabled_ = false;
    QDateTime proximo_;
    std::unique_ptr<QTimer> qt_;
};
