/*
 * One window serves two stages of a job: a passive "sending" panel and an error panel that waits
 * for a decision. Estado swaps the panels and enables the buttons together, so the buttons and Esc
 * respond only after a failure. MostraEnviando shows the window without blocking, and MostraErro
 * brings it back as a modal dialog and turns its result into mrRetry or mrCancel. Both pass the
 * address to DefineLink, and the event filter opens it when the label is clicked.
 */
#include "order/NVFCONSULTAVANTISWEB.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmConsultaVantisWeb::TfrmConsultaVantisWeb(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmConsultaVantisWeb"));
    setWindowTitle(QStringLiteral("Sistema Tintométrico"));
    pnMensagemEnvio = new QWidget(this);
    pnMensagemEnvio->setObjectName(QStringLiteral("pnMensagemEnvio"));
    auto* envio = new QVBoxLayout(pnMensagemEnvio);
    auto* enviando = new QLabel(QStringLiteral("Enviando tintas para fila de dispensa"), pnMensagemEnvio);
    enviando->setAlignment(Qt::AlignCenter);
    QFont grande = enviando->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    enviando->setFont(grande);
    envio->addWidget(enviando);

    pnMensagemErro = new QWidget(this);
    pnMensagemErro->setObjectName(QStringLiteral("pnMensagemErro"));
    auto* erro = new QHBoxLayout(pnMensagemErro);
    auto* icone = new QLabel(pnMensagemErro);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icone->setAlignment(Qt::AlignTop);
    lbMensagemErro = new QLabel(QStringLiteral("Mensagem de Erro"), pnMensagemErro);
    lbMensagemErro->setObjectName(QStringLiteral("lbMensagemErro"));
    lbMensagemErro->setWordWrap(true);
    erro->addWidget(icone);
    erro->addWidget(lbMensagemErro, 1);

    lLinkVantisWeb = new QLabel(QStringLiteral("Norvel Vantis Web"), this);
    lLinkVantisWeb->setObjectName(QStringLiteral("lLinkVantisWeb"));
    QFont negrito = lLinkVantisWeb->font();
    negrito.setBold(true);
    negrito.setUnderline(true);
    lLinkVantisWeb->setFont(negrito);
    lLinkVantisWeb->setCursor(Qt::PointingHandCursor);
    // A plain-text QLabel emits no click signal, so hovering and clicking reach the form through
    // eventFilter.
    lLinkVantisWeb->installEventFilter(this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setToolTip(QStringLiteral("Cancelar transmissão para Tintômetro. Via teclado use Esc."));
    btAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    btAtualizar->setToolTip(QStringLiteral("Retentar transmissão para Tintômetro."));
    // reject stands for giving up and accept for trying again; MostraErro translates the two.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btAtualizar, &QPushButton::clicked, this, &QDialog::accept);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pnMensagemEnvio);
    v->addWidget(pnMensagemErro, 1);
    auto* barra = new QHBoxLayout;
    barra->addWidget(lLinkVantisWeb);
    barra->addStretch();
    barra->addWidget(btCancelar);
    barra->addWidget(btAtualizar);
    v->addLayout(barra);
    resize(480, 180);
    Estado(false);
    DefineLink(QString());
}

void TfrmConsultaVantisWeb::DefineLink(const QString& Endereco) {
    link_ = Endereco;
    lLinkVantisWeb->setVisible(!Endereco.trimmed().isEmpty());
}

// The enabled state of btCancelar is also what keyPressEvent tests before it lets Esc close the
// window.
void TfrmConsultaVantisWeb::Estado(bool Erro) {
    pnMensagemEnvio->setVisible(!Erro);
    pnMensagemErro->setVisible(Erro);
    lbMensagemErro->setVisible(Erro);
    btCancelar->setEnabled(Erro);
    btAtualizar->setEnabled(Erro);
}

void TfrmConsultaVantisWeb::MostraEnviando(const QString& Link) {
    Estado(false);
    DefineLink(Link);
    // move takes the top left corner, so half the window is subtracted: at 480 x 180,
    // rect().center() is (239, 89), and a centre of (600, 400) puts the corner at (361, 311). When
    // this window is itself the active one it stays where it is.
    if (QWidget* principal = QApplication::activeWindow(); principal && principal != this)
        move(principal->geometry().center() - rect().center());
    show();
    raise();
    // Asks for painting at once instead of a queued paint event, as the caller may go on working
    // without returning to the event loop.
    repaint();
}

int TfrmConsultaVantisWeb::MostraErro(const QString& Texto, const QString& Link) {
    // The window may still be up from MostraEnviando, and Qt applies a change of modality only to
    // a hidden window.
    hide();
    lbMensagemErro->setText(Texto);
    Estado(true);
    DefineLink(Link);
    return Dialogs().ShowModal(this) == mrOk ? mrRetry : mrCancel;
}

void TfrmConsultaVantisWeb::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // While sending, Esc is swallowed here; passed on, QDialog would close the window.
        if (btCancelar->isEnabled()) reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmConsultaVantisWeb::eventFilter(QObject* o, QEvent* e) {
    if (o == lLinkVantisWeb) {
        QPalette p = lLinkVantisWeb->palette();
        switch (e->type()) {
        case QEvent::Enter:
            p.setColor(QPalette::WindowText, Qt::blue);
            lLinkVantisWeb->setPalette(p);
            break;
        case QEvent::Leave:
            p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
            lLinkVantisWeb->setPalette(p);
            break;
        case QEvent::MouseButtonRelease:
            if (!link_.trimmed().isEmpty()) AbreNoDesktop(link_);
            // The release of any mouse button is consumed, even when the address is blank and
            // nothing opens.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}
