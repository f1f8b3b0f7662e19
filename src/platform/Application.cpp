#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

namespace {
TExceptionHandler& handler() {
    static TExceptionHandler h;
    return h;
}
} // namespace

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler h) {
    TExceptionHandler prev = handler();
    handler() = std::move(h);
    return prev;
}

void HandleException(QObject* sender, const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e)) return;
    try {
        if (handler())
            handler()(sender, e);
        else
            Dialogs().MessageDlg(QString::fromUtf8(e.what()), QStringLiteral("Erro"), TMsgDlgType::mtError,
                                 mbOK);
    } catch (...) {
        // the handler of last resort never raises
    }
}

bool Protegido(QObject* sender, const std::function<void()>& trabalho) {
    try {
        trabalho();
        return true;
    } catch (const std::exception& e) {
        HandleException(sender, e);
    }
    return false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(receiver, e);
    }
    return false;
}
