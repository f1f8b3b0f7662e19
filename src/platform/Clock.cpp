/*
 * Serves the system clock until another is set; that one is only borrowed, so its owner must put
 * back the returned predecessor before destroying it.
 */
#include "platform/Clock.h"

#include <QThread>

namespace {
class SystemClock : public TClock {
  public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    void Sleep(int ms) override { QThread::msleep(ms); }
};
SystemClock systemClock;
TClock* current = nullptr;
} // namespace

TClock& Clock() {
    return current ? *current : systemClock;
}

TClock* SetClock(TClock* c) {
    TClock* prev = current;
    current = c;
    return prev;
}
