#pragma once
// The application object: every exception that escapes an event handler ends in the
// application's exception handler (the database-error dialog installs itself there); a silent
// abort (EAbort) ends nowhere.

#include <QApplication>
#include <exception>
#include <functional>

using TExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

// Replaces the handler and returns the previous one.
TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler h);
// Passes an exception to the current handler (a plain message box when there is none);
// EAbort is dropped. Never raises.
void HandleException(QObject* sender, const std::exception& e);
// Runs a piece of work, handing any exception to the application's handler; true when it ran
// through.
bool Protegido(QObject* sender, const std::function<void()>& trabalho);

// Qt's own texts (standard dialogs, edit context menus) in Brazilian Portuguese, from the Qt
// translations of the system; true when they were found. TApplication loads them at start.
bool CarregaTraducoesQt();

// Text in the program's scripts is drawn without the shaping engine (no ligatures or kerning,
// which Latin text does not need): a grid of a few hundred cells paints in a fraction of the
// time. Scripts that need shaping still get it. TApplication does this at start.
void PreparaFonteAplicacao();

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
