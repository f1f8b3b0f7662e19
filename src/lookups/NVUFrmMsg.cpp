/*
 * Shows notices in a read-only modal box shared by the whole process. A caller takes the box from
 * Mensagens, fills it with Prepara and runs Mostra, whose result tells which button closed it;
 * closing empties the text for the next use. FrmMensagem points to the shared box: the constructor
 * sets it and the destructor clears it.
 */
#include "lookups/NVUFrmMsg.h"

#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TFrmMensagem* FrmMensagem = nullptr;

TFrmMensagem::TFrmMensagem(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("FrmMensagem"));
    setWindowTitle(QStringLiteral("Aviso"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setMinimumSize(480, 500);
    auto* l = new QVBoxLayout(this);
    re_Mensagem = new QTextEdit;
    re_Mensagem->setObjectName(QStringLiteral("re_Mensagem"));
    re_Mensagem->setReadOnly(true);
    re_Mensagem->setLineWrapMode(QTextEdit::NoWrap);
    re_Mensagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    re_Mensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(re_Mensagem, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    bt_Cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
    bt_Confirmar = new QPushButton(QStringLiteral("O&K"));
    bt_Confirmar->setObjectName(QStringLiteral("bt_Confirmar"));
    barra->addWidget(bt_Cancelar);
    barra->addWidget(bt_Confirmar);
    l->addLayout(barra);
    connect(bt_Confirmar, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(bt_Cancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Only the first box becomes the shared one; a further instance leaves the pointer alone, and
    // so does its destructor.
    if (!FrmMensagem) FrmMensagem = this;
}

TFrmMensagem::~TFrmMensagem() {
    if (FrmMensagem == this) FrmMensagem = nullptr;
}

void TFrmMensagem::Prepara(const QString& Titulo, bool Cancelar, int Altura, bool Limpa,
                           const QString& Texto) {
    // The height never goes below the minimum set in the constructor: 300 becomes 500. The width
    // stays as it is.
    resize(width(), std::max(Altura, minimumHeight()));
    DefineTitulo(Titulo);
    MostraCancelar(Cancelar);
    AdicionaTexto(Texto, Limpa);
}

void TFrmMensagem::DefineTitulo(const QString& Titulo) {
    setWindowTitle(Titulo.isEmpty() ? QStringLiteral("Avisos") : Titulo);
}

void TFrmMensagem::MostraCancelar(bool Mostra) {
    bt_Confirmar->setVisible(true);
    bt_Cancelar->setVisible(Mostra);
}

void TFrmMensagem::AdicionaTexto(const QString& Texto, bool Limpa) {
    if (Limpa) re_Mensagem->clear();
    QTextCursor c(re_Mensagem->document());
    c.movePosition(QTextCursor::End);
    // A new block is opened only after existing text, so the first text does not start with a
    // blank line.
    if (!re_Mensagem->document()->isEmpty()) c.insertBlock();
    c.insertText(Texto); // each line break starts a line of its own
}

int TFrmMensagem::Mostra() {
    return Dialogs().ShowModal(this);
}

void TFrmMensagem::keyPressEvent(QKeyEvent* e) {
    // The keys click the buttons, so they close the box along the same path as the mouse, and the
    // return keeps the key from QDialog's own handling.
    if (e->key() == Qt::Key_F12 && bt_Confirmar->isEnabled()) {
        bt_Confirmar->click();
        return;
    }
    if (e->key() == Qt::Key_F6 && bt_Cancelar->isEnabled()) {
        bt_Cancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmMensagem::done(int r) {
    // QDialog's accept and reject also end here, so the text is cleared on Esc as well as on the
    // buttons. It must be read before the box closes.
    re_Mensagem->clear();
    QDialog::done(r);
}

TFrmMensagem& Mensagens() {
    // The constructor stores the new box in FrmMensagem, which is why the result of new is not
    // kept here. The box has no parent, so no window deletes it.
    if (!FrmMensagem) new TFrmMensagem;
    return *FrmMensagem;
}
