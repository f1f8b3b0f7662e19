/*
 * Chooses which dialog service answers the program and supplies the two that show no window: one
 * that logs, one that follows a script. Dialogs() looks for the installed service, then the
 * default, then a static fallback, at each call, so a replacement takes effect at once. Both
 * pointers own nothing, so a service must outlive its installation.
 */
#include "platform/Dialogs.h"

#include <QtGlobal>

namespace {

// Where no window system is linked in (a program of the libraries without widgets) and no
// service was installed: the message goes to the log and the answer is the careful one
// (cancel, else no, else OK); no form is run.
class SemJanelas : public TDialogService {
  public:
    int MessageDlg(const QString& text, const QString& title, TMsgDlgType, int buttons) override {
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
        if (buttons & mbCancel) return mrCancel;
        if (buttons & mbNo) return mrNo;
        return mrOk;
    }
    int ShowModal(QDialog*) override { return mrCancel; }
};

TDialogService* current = nullptr;
TDialogService* padrao = nullptr;

} // namespace

void TDialogService::Beep() {
    // no sound without a window system
}

// Takes one flag, not a set: mbYes | mbNo is 3, matches no case and gives mrOk, as mbOK itself
// does through the default.
int ResultadoDoBotao(int Botao) {
    switch (Botao) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    default:
        return mrOk;
    }
}

// Drops the default button, so a service that cannot show one need not override this.
int TDialogService::MessageDlgPadrao(const QString& text, const QString& title, TMsgDlgType type, int buttons,
                                     int) {
    return MessageDlg(text, title, type, buttons);
}

QString TDialogService::InputBox(const QString&, const QString&, const QString& initial) {
    return initial;
}

std::unique_ptr<TProgressWindow> TDialogService::ShowProgress(const QString&) {
    return nullptr;
}

TDialogService& Dialogs() {
    if (current) return *current;
    if (padrao) return *padrao;
    static SemJanelas semJanelas;
    return semJanelas;
}

TDialogService* SetDialogService(TDialogService* s) {
    // May be null; handing it back later restores that state exactly, which lets scoped installs
    // nest.
    TDialogService* prev = current;
    current = s;
    return prev;
}

void SetDefaultDialogService(TDialogService* s) {
    padrao = s;
}

int TScriptedDialogs::MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) {
    Messages.push_back({text, title, type, buttons});
    if (!Answers.empty()) {
        int a = Answers.front();
        Answers.erase(Answers.begin());
        return a;
    }
    // With no queued answer OK wins over Yes: mbYes | mbNo gives mrYes, and a set with neither
    // gives mrOk.
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    return mrOk;
}

int TScriptedDialogs::MessageDlgPadrao(const QString& text, const QString& title, TMsgDlgType type,
                                       int buttons, int defaultButton) {
    // A queued answer goes through MessageDlg, which uses it up and records the message; so does a
    // default that is not among the buttons. The default is then added to that record.
    if (!Answers.empty() || !(buttons & defaultButton)) {
        const int r = MessageDlg(text, title, type, buttons);
        Messages.back().defaultButton = defaultButton;
        return r;
    }
    Messages.push_back({text, title, type, buttons, defaultButton});
    return ResultadoDoBotao(defaultButton);
}

int TScriptedDialogs::ShowModal(QDialog* form) {
    if (OnModal) return OnModal(form);
    return mrCancel;
}

QString TScriptedDialogs::InputBox(const QString& title, const QString& prompt, const QString& initial) {
    Inputs.push_back({title, prompt, initial});
    if (InputAnswers.empty()) return initial;
    // Copied before the erase, which destroys the front element.
    const std::optional<QString> a = InputAnswers.front();
    InputAnswers.erase(InputAnswers.begin());
    return a ? *a : initial;
}

std::unique_ptr<TProgressWindow> TScriptedDialogs::ShowProgress(const QString& title) {
    // Keeps an index, not a reference, because a later push_back may move the elements of
    // Progresses. The service must outlive this window.
    struct Registro : TProgressWindow {
        TScriptedDialogs* dono;
        std::size_t indice;
        Registro(TScriptedDialogs* d, std::size_t i) : dono(d), indice(i) {}
        void SetMaximum(int maximum) override { dono->Progresses[indice].maximum = maximum; }
        void Step() override { ++dono->Progresses[indice].steps; }
    };
    Progresses.push_back({title});
    return std::make_unique<Registro>(this, Progresses.size() - 1);
}
