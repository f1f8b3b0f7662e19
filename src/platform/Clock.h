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

// A clock that moves only when told to (tests).
class TManualClock : public TClock {
  public:
    explicit TManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 2), QTime(10, 0)))
        : now_(start) {}
    QDateTime Now() const override { return now_; }
    void Sleep(int ms) override { now_ = now_.addMSecs(ms); }
    void Advance(int ms) { now_ = now_.addMSecs(ms); }
    void Set(const QDateTime& t) { now_ = t; }

  private:
    QDateTime now_;
};
