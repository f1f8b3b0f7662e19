/*
 * Asks for a country of origin and a document number, validates the number and looks up the FilCli
 * and CodCli that belong to it. ValidaDocumento is the entry point: it resets the dialog with
 * FormShow, runs it modally and copies out what bt_OkClick stored. FormValidaDocumento hands out
 * one shared instance, so that reset is what keeps the values of one use from reaching the next.
 */
#include "partners/NVFValidaDocumento.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVDValidaDocumento.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Brasil = QStringLiteral("1058");
}

TfrmValidaDocumento::TfrmValidaDocumento(TdmValidaDocumento* dm, QWidget* parent)
    : TFormulario<QDialog>(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmValidaDocumento"));
    setWindowTitle(QStringLiteral("Validação de Documento"));
    auto* g = new QGridLayout(this);
    cb_PaisOrigem = new TMapListCombo(this);
    cb_PaisOrigem->setObjectName(QStringLiteral("cb_PaisOrigem"));
    edNUMDOC = new QLineEdit(this);
    edNUMDOC->setObjectName(QStringLiteral("edNUMDOC"));
    edNUMDOC->setMaxLength(21);
    edNUMDOC->installEventFilter(this);
    bt_ConsultaDocumento = new QPushButton(QStringLiteral("Consultar"), this);
    bt_ConsultaDocumento->setObjectName(QStringLiteral("bt_ConsultaDocumento"));
    bt_Ok = new QPushButton(QStringLiteral("&Ok"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    g->addWidget(new QLabel(QStringLiteral("País de Origem:"), this), 0, 0);
    g->addWidget(cb_PaisOrigem, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Documento:"), this), 1, 0);
    g->addWidget(edNUMDOC, 1, 1);
    g->addWidget(bt_ConsultaDocumento, 1, 2);
    g->addWidget(bt_Ok, 2, 1);
    g->addWidget(bt_Cancel, 2, 2);
    connect(cb_PaisOrigem, &QComboBox::currentIndexChanged, this, [this] { cb_PaisOrigemChange(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_OkClick(); }); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The combo is filled before Brasil is selected in it. The change handler is called directly
// because selecting a value that is already current may raise no signal, and the button must still
// be right.
void TfrmValidaDocumento::FormShow() {
    filcli_.clear();
    codcli_.clear();
    documento_.clear();
    edNUMDOC->clear();
    Dominio().CarregaComboDominioFiltro(*cb_PaisOrigem, 99, QString());
    cb_PaisOrigem->SetValue(Brasil);
    cb_PaisOrigemChange();
    edNUMDOC->setFocus();
}

void TfrmValidaDocumento::cb_PaisOrigemChange() {
    // the consultation of Brazilian documents has no action of its own
    bt_ConsultaDocumento->setEnabled(cb_PaisOrigem->Value() == Brasil);
}

QString TfrmValidaDocumento::PaisOrigem() const {
    return cb_PaisOrigem->Value();
}

// An invalid number leaves the dialog open with the text in place. The number is kept as typed,
// without trimming. If it is blank or there is no data module, the lookup is skipped and both
// codes stay empty from FormShow.
void TfrmValidaDocumento::bt_OkClick() {
    const QString documento = edNUMDOC->text();
    if (!DocumentoValido(cb_PaisOrigem->Value(), documento)) {
        Mensagem(QStringLiteral("Número de documento inválido."), QStringLiteral("ERRO!"), 0);
        edNUMDOC->setFocus();
        return;
    }
    documento_ = documento;
    if (!documento.trimmed().isEmpty() && dm_) dm_->Localiza(documento, filcli_, codcli_);
    accept();
}

// Cancelling empties all three outputs, whatever the caller had in them. After OK the codes can be
// empty too, for instance with a blank number, so they do not tell a cancel from an OK.
void TfrmValidaDocumento::ValidaDocumento(QString& FilCli, QString& CodCli, QString& DocumentoDigitado) {
    FormShow();
    if (Dialogs().ShowModal(this) != mrOk) {
        FilCli.clear();
        CodCli.clear();
        DocumentoDigitado.clear();
        return;
    }
    FilCli = filcli_;
    CodCli = codcli_;
    DocumentoDigitado = documento_;
}

void TfrmValidaDocumento::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bt_Ok->click();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F12:
        if (bt_Ok->isEnabled()) bt_Ok->click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Sees the keys of the number edit before the edit does; returning true swallows them.
bool TfrmValidaDocumento::eventFilter(QObject* o, QEvent* e) {
    if (o == edNUMDOC && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl+V takes the clipboard's text whole (letters included)
        if (k->matches(QKeySequence::Paste)) {
            const QString texto = QApplication::clipboard()->text();
            // setText still obeys the maximum length: a clipboard of 25 characters leaves the
            // first 21.
            if (!texto.isEmpty()) edNUMDOC->setText(texto);
            return true;
        }
        const QString t = k->text();
        const bool controle = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
                              k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || t.isEmpty();
        // "7" passes, while "a" and "-" are swallowed. Keys without text, such as the arrows,
        // count as control keys and go through.
        if (!controle && !(t.size() == 1 && t.at(0).isDigit())) return true;
    }
    return QDialog::eventFilter(o, e);
}

// The dialog is created at the first call and kept without a parent. The data module is set at
// every call because the dialog may outlive the one given before.
TfrmValidaDocumento& FormValidaDocumento(TdmValidaDocumento* dm) {
    static TfrmValidaDocumento* f = nullptr;
    if (!f) f = new TfrmValidaDocumento(dm);
    f->DefineDados(dm);
    return *f;
}
