#pragma once
// Every message box and every modal form runs through this service, so tests and headless runs
// answer them by script and nothing ever blocks on a dialog.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Buttons and results of the message boxes.
enum TMsgDlgBtn { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};
// The result a button answers.
int ResultadoDoBotao(int Botao);

// A progress bar shown while long work runs: counts up to its maximum.
class TProgressWindow {
  public:
    virtual ~TProgressWindow() = default;
    virtual void SetMaximum(int maximum) = 0;
    virtual void Step() = 0;
};

class TDialogService {
  public:
    virtual ~TDialogService() = default;
    // Shows a message with the buttons given (a TMsgDlgBtn set) and returns a TModalResult.
    virtual int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) = 0;
    // The same with the button that Enter answers (one TMsgDlgBtn of the buttons): a question whose
    // first answer would undo work names the safe one.
    virtual int MessageDlgPadrao(const QString& text, const QString& title, TMsgDlgType type, int buttons,
                                 int defaultButton);
    // Runs a form modally and returns its modal result.
    virtual int ShowModal(QDialog* form) = 0;
    // Asks for one line of text (title, prompt, initial text); cancelling returns the initial
    // text. Without a window system nothing is asked and the initial text comes back.
    virtual QString InputBox(const QString& title, const QString& prompt, const QString& initial);
    // The system's short warning sound (a refused key, a refreshed list).
    virtual void Beep();
    // A progress window with this title, shown until the object is destroyed; null where none is
    // shown (no window system).
    virtual std::unique_ptr<TProgressWindow> ShowProgress(const QString& title);
};

// The service in use: the one a test installed, else the default. The program's default shows
// real Qt dialogs (installed by the application object, TApplication); a program without
// widgets logs the message and takes the careful answer (cancel, no, else OK).
TDialogService& Dialogs();
// Replaces the service (tests); returns the previous one. Passing null restores the default.
TDialogService* SetDialogService(TDialogService* s);
// The service used when none was installed.
void SetDefaultDialogService(TDialogService* s);
// Makes the Qt message boxes and modal forms the default (nv_platform_ui).
void InstallQtDialogs();

// A scripted service: answers from a queue and records what was asked.
class TScriptedDialogs : public TDialogService {
  public:
    struct Shown {
        QString text, title;
        TMsgDlgType type;
        int buttons;
        int defaultButton = 0; // the button Enter answers (0: the first)
    };
    std::vector<Shown> Messages;
    std::vector<int> Answers;             // consumed in order; when empty the default button answers
    std::function<int(QDialog*)> OnModal; // acts on a modal form and returns its result
    int Beeps = 0;                        // how many times the warning sound was asked for
    // Input boxes: the answers typed, consumed in order (nullopt cancels; none left: cancel),
    // and what was asked.
    std::vector<std::optional<QString>> InputAnswers;
    struct Input {
        QString title, prompt, initial;
    };
    std::vector<Input> Inputs;
    QString InputBox(const QString& title, const QString& prompt, const QString& initial) override;
    int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) override;
    int MessageDlgPadrao(const QString& text, const QString& title, TMsgDlgType type, int buttons,
                         int defaultButton) override;
    int ShowModal(QDialog* form) override;
    void Beep() override { ++Beeps; }
    // Progress windows asked for: the title, the maximum and the steps counted so far.
    struct Progress {
        QString title;
        int maximum = 0, steps = 0;
    };
    std::vector<Progress> Progresses;
    std::unique_ptr<TProgressWindow> ShowProgress(const QString& title) override;
};

// Installs a scripted service for the lifetime of the object.
class TScopedDialogs {
  public:
    TScopedDialogs() : prev_(SetDialogService(&script)) {}
    ~TScopedDialogs() { SetDialogService(prev_); }
    TScriptedDialogs script;

  private:
    TDialogService* prev_;
};
