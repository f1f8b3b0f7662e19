/*
 * Catches exceptions at the edge of Qt's event delivery and sends them to one process-wide
 * handler, and prepares the application object at start. TApplication::notify and Protegido both
 * catch std::exception and call HandleException, which uses the installed handler or, without one,
 * a message box. The constructor's steps work on the application object, so they run after the
 * QApplication base is built.
 */
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// A function-local static exists from its first use, so a handler can be installed whatever the
// initialisation order of other units.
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

bool CarregaTraducoesQt() {
    static QTranslator* traducao = nullptr; // one for the whole run
    if (traducao) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    // Installing does not transfer ownership; the application frees the translator as its parent.
    // The static is set only after success, so a failed load can be tried again.
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

void PreparaFonteAplicacao() {
    QFont f = QApplication::font();
    if (f.styleStrategy() & QFont::PreferNoShaping) return;
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    QApplication::setFont(f);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    PreparaFonteAplicacao();
    CarregaTraducoesQt();
    InstallQtDialogs();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(receiver, e);
    }
    // After an exception the event is reported to Qt as not handled.
    return false;
}
