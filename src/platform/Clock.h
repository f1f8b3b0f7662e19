#pragma once
// One clock for the whole program: waits, retries, time-outs and timers read it, so tests can
// set and advance it instead of sleeping.

#include <QDateTime>

class TClock {
  public:
    virtual ~TClock() = default;
    virtual QDateTime Now() const = 0;
    virtual void Sleep(int ms) = 0;
};

TClock& Clock();
TClock* SetClock(TClock* c); // null restores the system clock
// Fires the active timers (platform/Timer.h) whose time has come on the current clock.
void DisparaTimersVencidos();

// A clock that moves only when told to (tests).
class TManualClock : public TClock {
  public:
    explicit TManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 2), QTime(10, 0)))
        : now_(start) {}
    QDateTime Now() const override { return now_; }
    void Sleep(int ms) override { now_ = now_.addMSecs(ms); }
    // Moves the clock on; the program's timers that fall due meanwhile fire, in order.
    void Advance(int ms) {
        now_ = now_.addMSecs(ms);
        DisparaTimersVencidos();
    }
    void Set(const QDateTime& t) {
        now_ = t;
        DisparaTimersVencidos();
    }

  private:
    QDateTime now_;
};
