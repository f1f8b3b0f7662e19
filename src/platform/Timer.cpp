#include "platform/Timer.h"

#include "platform/Clock.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// The enabled timers, in the order they were enabled.
std::vector<TTimer*>& Ativos() {
    static std::vector<TTimer*> ativos;
    return ativos;
}

bool RelogioManual() {
    return dynamic_cast<TManualClock*>(&Clock()) != nullptr;
}

} // namespace

void DisparaTimersVencidos() {
    TTimer::DisparaVencidos();
}

TTimer::TTimer() : qt_(std::make_unique<QTimer>()) {
    qt_->setTimerType(Qt::PreciseTimer);
    QObject::connect(qt_.get(), &QTimer::timeout, qt_.get(), [this] {
        // a manual clock alone decides when a timer fires
        if (!RelogioManual()) Dispara();
    });
}

TTimer::~TTimer() {
    SetEnabled(false);
}

void TTimer::SetInterval(int ms) {
    interval_ = std::max(1, ms);
    if (enabled_) Reinicia();
}

void TTimer::SetEnabled(bool enabled) {
    auto& ativos = Ativos();
    ativos.erase(std::remove(ativos.begin(), ativos.end(), this), ativos.end());
    enabled_ = enabled;
    if (!enabled) {
        qt_->stop();
        return;
    }
    ativos.push_back(this);
    Reinicia();
}

void TTimer::Reinicia() {
    proximo_ = Clock().Now().addMSecs(interval_);
    qt_->start(interval_);
}

void TTimer::Dispara() {
    proximo_ = Clock().Now().addMSecs(interval_);
    if (OnTimer) OnTimer();
}

void TTimer::DisparaVencidos() {
    // a handler may stop or destroy timers, its own included: each is looked up again
    const std::vector<TTimer*> vez = Ativos();
    for (TTimer* t : vez) {
        auto vivo = [t] {
            const auto& a = Ativos();
            return std::find(a.begin(), a.end(), t) != a.end();
        };
        while (vivo() && t->proximo_ <= Clock().Now()) {
            t->proximo_ = t->proximo_.addMSecs(t->interval_);
            if (t->OnTimer) t->OnTimer();
        }
    }
}
