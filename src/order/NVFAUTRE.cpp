/*
 * Shows a small modal window while Espera waits for a remote decision on a document. The window
 * holds no waiting logic: its show, close, cancel and Escape events go to Espera, which answers
 * through two callbacks, one for the time text and one to end the dialog. Aguarda ties this
 * together and returns the outcome.
 */
#include "order/NVFAUTRE.h"

#include "platform/Dialogs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The window flags name no close button, leaving Cancelar and Escape as the visible ways to give
// up.
TfrmAutorizacaoRemota::TfrmAutorizacaoRemota(TCustomConnection* Db, QWidget* parent)
    : TFormulario<QDialog>(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint), Espera(Db) {
    setObjectName(QStringLiteral("frmAutorizacaoRemota"));
    setWindowTitle(QStringLiteral("Autorização Remota"));
    setFixedSize(461, 100);
    lb_Mensagem = new QLabel(QStringLiteral("Aguardando autorização do supervisor..."), this);
    QFont grande = lb_Mensagem->font();
    grande.setPixelSize(19);
    lb_Mensagem->setFont(grande);
    lb_Tempo = new QLabel(QStringLiteral("00:00"), this);
    QFont negrito = lb_Tempo->font();
    negrito.setBold(true);
    lb_Tempo->setFont(negrito);
    lb_Tempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bt_Cancelar = new QToolButton(this);
    bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
    bt_Cancelar->setText(QStringLiteral("&Cancelar"));
    bt_Cancelar->setToolTip(QStringLiteral("Parar de esperar pela autorização. Via teclado use Esc."));
    auto* topo = new QHBoxLayout;
    topo->addWidget(lb_Mensagem, 1);
    topo->addWidget(lb_Tempo);
    auto* base = new QHBoxLayout;
    base->addStretch(1);
    base->addWidget(bt_Cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo, 1);
    v->addLayout(base);
    connect(bt_Cancelar, &QToolButton::clicked, this, [this] { Espera.bt_CancelarClick(); });
    Espera.AoMudarTempo = [this](const QString& t) { lb_Tempo->setText(t); };
    // Any result other than mrOk rejects the dialog.
    Espera.AoTerminar = [this](int r) { done(r == mrOk ? QDialog::Accepted : QDialog::Rejected); };
}

TfrmAutorizacaoRemota::~TfrmAutorizacaoRemota() = default;

int TfrmAutorizacaoRemota::Aguarda(const QString& Filial, const QString& TipoPedido,
                                   const QString& NumeroPedido) {
    // Must come before the showing, because showEvent starts Espera, which needs the document by
    // then.
    Espera.DefineDocumento(Filial, TipoPedido, NumeroPedido);
    Dialogs().ShowModal(this);
    // The outcome is read from Espera, not from the dialog's own code, and anything but mrOk
    // becomes mrCancel.
    return Espera.Resultado() == mrOk ? int(mrOk) : int(mrCancel);
}

void TfrmAutorizacaoRemota::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Espera.FormShow();
}

void TfrmAutorizacaoRemota::closeEvent(QCloseEvent* e) {
    Espera.FormClose();
    QDialog::closeEvent(e);
}

void TfrmAutorizacaoRemota::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Handled here because QDialog would reject on its own without telling Espera.
        Espera.bt_CancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
