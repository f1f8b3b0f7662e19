#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtDialogs : public TDialogService {
  public:
    int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) override {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(text);
        switch (type) {
        case TMsgDlgType::mtWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case TMsgDlgType::mtError:
            box.setIcon(QMessageBox::Critical);
            break;
        case TMsgDlgType::mtInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case TMsgDlgType::mtConfirmation:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            break;
        }
        struct B {
            int flag;
            const char* text;
            int result;
            QMessageBox::ButtonRole role;
        };
        static const B all[] = {{mbYes, "&Sim", mrYes, QMessageBox::YesRole},
                                {mbNo, "&Não", mrNo, QMessageBox::NoRole},
                                {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
                                {mbCancel, "Cancelar", mrCancel, QMessageBox::RejectRole},
                                {mbAbort, "&Abortar", mrAbort, QMessageBox::RejectRole},
                                {mbRetry, "&Repetir", mrRetry, QMessageBox::AcceptRole},
                                {mbIgnore, "&Ignorar", mrIgnore, QMessageBox::AcceptRole}};
        std::vector<std::pair<QAbstractButton*, int>> map;
        for (const B& b : all)
            if (buttons & b.flag) map.push_back({box.addButton(QString::fromUtf8(b.text), b.role), b.result});
        if (map.empty()) map.push_back({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
        box.exec();
        for (auto& [btn, res] : map)
            if (box.clickedButton() == btn) return res;
        return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
    }
    int ShowModal(QDialog* form) override { return form->exec() == QDialog::Accepted ? mrOk : mrCancel; }
};

QtDialogs& defaultService() {
    static QtDialogs d;
    return d;
}

TDialogService* current = nullptr;

} // namespace

void TDialogService::Beep() {
    QApplication::beep();
}

TDialogService& Dialogs() {
    return current ? *current : defaultService();
}

TDialogService* SetDialogService(TDialogService* s) {
    TDialogService* prev = current;
    current = s;
    return prev;
}

int TScriptedDialogs::MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) {
    Messages.push_back({text, title, type, buttons});
    if (!Answers.empty()) {
        int a = Answers.front();
        Answers.erase(Answers.begin());
        return a;
    }
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    return mrOk;
}

int TScriptedDialogs::ShowModal(QDialog* form) {
    if (OnModal) return OnModal(form);
    return mrCancel;
}
