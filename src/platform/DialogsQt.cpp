/*
 * Shows the program's dialogs with Qt widgets and fits modal forms to the screen. A message box is
 * built from the flags asked for, run, and its clicked button turned back into a modal result.
 * Forms pass through EncaixaNaTela before they run, and TScrollBox gives that function a natural
 * size to work from. InstallQtDialogs registers one static service as the default, so a service
 * set with SetDialogService still comes first.
 */
#include "platform/Dialogs.h"
#include "platform/DialogsQt.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

// Has no event loop of its own: it is painted through the processEvents calls, which can also
// deliver input and timers to the rest of the program while the work runs.
class JanelaProgresso : public QDialog, public TProgressWindow {
  public:
    explicit JanelaProgresso(const QString& titulo) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
        setWindowTitle(titulo);
        setFixedSize(350, 75);
        barra_ = new QProgressBar(this);
        barra_->setGeometry(21, 13, 305, 19);
        // Starts at 1, so n steps show n + 1. QProgressBar ignores a value above its maximum: with
        // a maximum of 10 the ninth step reaches 10 and the tenth changes nothing.
        barra_->setValue(1);
        if (QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
        show();
        QCoreApplication::processEvents();
    }
    void SetMaximum(int maximum) override { barra_->setMaximum(maximum); }
    void Step() override {
        barra_->setValue(barra_->value() + 1);
        QCoreApplication::processEvents();
    }

  private:
    QProgressBar* barra_;
};

// The usual cursor while a dialog waits for the user, whatever busy cursor the caller shows.
struct TCursorNormal {
    // Read before the constructor pushes its arrow. Override cursors form a stack, so the
    // destructor must pop only when something was pushed here.
    const bool ocupado = QApplication::overrideCursor() != nullptr;
    TCursorNormal() {
        if (ocupado) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~TCursorNormal() {
        if (ocupado) QApplication::restoreOverrideCursor();
    }
    TCursorNormal(const TCursorNormal&) = delete;
    TCursorNormal& operator=(const TCursorNormal&) = delete;
};

class QtDialogs : public TDialogService {
  public:
    int MessageDlg(const QString& text, const QString& title, TMsgDlgType type, int buttons) override {
        return MessageDlgPadrao(text, title, type, buttons, 0);
    }
    int MessageDlgPadrao(const QString& text, const QString& title, TMsgDlgType type, int buttons,
                         int defaultButton) override {
        const TCursorNormal cursor;
        // centred on the window it speaks for, which may close (and take the box along) meanwhile
        QPointer<QMessageBox> caixa = new QMessageBox(QApplication::activeWindow());
        QMessageBox& box = *caixa;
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
        // A set without a known flag still gets a button to close the box with.
        if (map.empty()) map.push_back({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
        // Zero means no default and is ruled out first, since ResultadoDoBotao(0) gives mrOk and
        // would pick the OK button.
        for (const auto& [botao, resultado] : map)
            if (defaultButton && resultado == ResultadoDoBotao(defaultButton)) {
                box.setDefaultButton(qobject_cast<QPushButton*>(botao));
                // Escape then answers like Enter: for mbYes | mbNo with default mbNo both give
                // mrNo. With Yes or OK as the default the escape button is left to Qt.
                if (defaultButton != mbYes && defaultButton != mbOK) box.setEscapeButton(botao);
            }
        box.exec();
        // The answer when no button was clicked or the box was destroyed: mbYes | mbNo gives mrNo.
        int resultado = (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
        // box refers to the same object, so it may be touched only after this test.
        if (!caixa) return resultado; // its window went away meanwhile
        for (auto& [btn, res] : map)
            if (box.clickedButton() == btn) resultado = res;
        delete caixa;
        return resultado;
    }
    int ShowModal(QDialog* form) override {
        const TCursorNormal cursor;
        EncaixaNaTela(form);
        // Only Accepted (1) counts as OK; a form that ends with another code, such as mrYes, comes
        // back as mrCancel.
        return form->exec() == QDialog::Accepted ? mrOk : mrCancel;
    }
    QString InputBox(const QString& title, const QString& prompt, const QString& initial) override {
        bool ok = false;
        const QString texto = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                    QLineEdit::Normal, initial, &ok);
        // ok tells a cancelled box from an empty text that was accepted, which is returned empty.
        return ok ? texto : initial;
    }
    void Beep() override { QApplication::beep(); }
    std::unique_ptr<TProgressWindow> ShowProgress(const QString& title) override {
        return std::make_unique<JanelaProgresso>(title);
    }
};

} // namespace

void InstallQtDialogs() {
    static QtDialogs d;
    SetDefaultDialogService(&d);
}

// Settles the size first, because centring and clamping need the outer size. With a free area of
// 1280 x 720 at 0,0, a frame of 8 x 32 and a form asking for 1000 x 900 with a small minimum, the
// height is cut to 688, the outer size is 1008 x 720 and the top lands at 0.
void EncaixaNaTela(QWidget* janela) {
    if (!janela) return;
    QWidget* dono = janela->parentWidget() ? janela->parentWidget()->window() : QApplication::activeWindow();
    // A hidden opener, or the form itself being the active window, gives nothing to centre on, so
    // the screen is used.
    if (dono == janela || (dono && !dono->isVisible())) dono = nullptr;
    QScreen* tela = dono ? dono->screen() : janela->screen();
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect livre = tela->availableGeometry();
    // the frame the window manager adds (title bar, borders), as the opener shows it
    QSize moldura = dono ? dono->frameGeometry().size() - dono->size() : QSize();
    // QSize() is -1 x -1, so this estimate also serves when there is no opener.
    if (moldura.width() <= 0 && moldura.height() <= 0) moldura = QSize(8, 32);

    // Layout and style must be up to date before sizeHint is read.
    if (QLayout* l = janela->layout()) l->activate();
    janela->ensurePolished();
    QSize tamanho = janela->testAttribute(Qt::WA_Resized) ? janela->size() : janela->sizeHint();
    tamanho = tamanho.expandedTo(janela->minimumSize());
    // The minimum is applied last, so it wins over the screen's limit.
    tamanho = tamanho.boundedTo(livre.size() - moldura).expandedTo(janela->minimumSize());
    if (tamanho != janela->size()) janela->resize(tamanho);

    const QSize fora = tamanho + moldura;
    QPoint canto;
    if (janela->testAttribute(Qt::WA_Moved)) {
        canto = janela->pos(); // a form that places itself keeps its place, inside the screen
    } else {
        const QPoint centro = dono ? dono->frameGeometry().center() : livre.center();
        canto = QPoint(centro.x() - fora.width() / 2, centro.y() - fora.height() / 2);
    }
    // QRect::right() is left + width - 1, hence the + 1. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow; an oversized form then starts
    // at the left edge, and likewise at the top.
    canto.setX(std::clamp(canto.x(), livre.left(), std::max(livre.left(), livre.right() + 1 - fora.width())));
    canto.setY(std::clamp(canto.y(), livre.top(), std::max(livre.top(), livre.bottom() + 1 - fora.height())));
    janela->move(canto);
}

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize TScrollBox::sizeHint() const {
    // Without a body there is nothing to measure.
    if (!widget()) return QScrollArea::sizeHint();
    const int borda = 2 * frameWidth();
    // room for the vertical bar, so that a form cut in height does not need a horizontal one too
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QWidget* corpo = widget();
    const QSize natural =
        corpo->sizeHint().expandedTo(corpo->minimumSizeHint()).expandedTo(corpo->minimumSize());
    return natural + QSize(borda + barra, borda);
}
