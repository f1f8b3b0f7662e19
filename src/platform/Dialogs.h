#pragma once
// Every message box and every modal form runs through this service, so tests and headless runs
// answer them by script and nothing ever blocks on a dialog.

#include <QScrollArea>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Buttons and results of the original's message boxes.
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

class TDialogService {
  public:
    virtual ~TDialogService() = default;
    // Shows a message with the buttons given (a TMsgDlgBtn set) and returns a TModalResult.
    virtual int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) = 0;
    // Runs a form modally and returns its modal result.
    virtual int ShowModal(QDialog* form) = 0;
    // The system's short warning sound (a refused key, a refreshed list).
    virtual void Beep();
};

// The service in use; the default shows real Qt dialogs.
TDialogService& Dialogs();
// Replaces the service (tests); returns the previous one. Passing null restores the default.
TDialogService* SetDialogService(TDialogService* s);

// A scripted service: answers from a queue and records what was asked.
class TScriptedDialogs : public TDialogService {
  public:
    struct Shown {
        QString text, title;
        TMsgDlgType type;
        int buttons;
    };
    std::vector<Shown> Messages;
    std::vector<int> Answers;             // consumed in order; when empty the default button answers
    std::function<int(QDialog*)> OnModal; // acts on a modal form and returns its result
    int Beeps = 0;                        // how many times the warning sound was asked for
    int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) override;
    int ShowModal(QDialog* form) override;
    void Beep() override { ++Beeps; }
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

// Sizes a window to what its layout asks for, never larger than the free area of its screen (room
// left for the window manager's frame), and centres it on the window that opens it (the active
// window, else the screen), inside the screen. Every modal form the default service runs goes
// through it; a form whose body may not fit a small display keeps it in a TScrollBox.
void EncaixaNaTela(QWidget* janela);

// A scrolling body for a form: it asks for the whole size of its contents (a plain QScrollArea asks
// for a small fixed size), so the form opens at its natural size where the screen allows and
// scrolls only where it does not.
class TScrollBox : public QScrollArea {
  public:
    explicit TScrollBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};
