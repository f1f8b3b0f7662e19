/*
 * Asks for the reason a sale was lost, with optional remarks. Both controls are bound to the
 * caller's data source, so the answers land in its CODVPE and MSGVPE fields and the dialog returns
 * only whether it was confirmed. PerguntaVendaPerdida runs Pergunta, which loads the reasons and
 * then shows the dialog modally.
 */
#include "order/NVFVPEORC.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVendasPerdidasOrc::TfrmVendasPerdidasOrc(TDataSource* Cabecalho, QWidget* parent)
    : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmVendasPerdidasOrc"));
    setWindowTitle(QStringLiteral("Venda Perdida"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    dbMotivo = new TDBComboBox;
    dbMotivo->setObjectName(QStringLiteral("dbMotivo"));
    dbMotivo->SetDataSource(Cabecalho);
    dbMotivo->SetDataField(QStringLiteral("CODVPE"));
    PintaControle(dbMotivo, CorObrigatorio);
    dbObs = new TDBMemo;
    dbObs->setObjectName(QStringLiteral("dbObs"));
    dbObs->SetDataSource(Cabecalho);
    dbObs->SetDataField(QStringLiteral("MSGVPE"));
    campos->addWidget(new QLabel(QStringLiteral("Motivo:")), 0, 0);
    campos->addWidget(dbMotivo, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Observações:")), 1, 0, 1, 2);
    campos->addWidget(dbObs, 2, 0, 1, 2);
    layout->addLayout(campos, 1);
    auto* botoes = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("O&K"));
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setToolTip(QStringLiteral("Grava as informações da venda não efetivada. Via teclado use F12."));
    // Keeps Enter from pressing OK merely because this is the dialog's button.
    btOk->setAutoDefault(false);
    CarregaGlifo(btOk, 50, 16);
    botoes->addStretch();
    botoes->addWidget(btOk);
    layout->addLayout(botoes);
    connect(btOk, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btOkClick(); }); });
    resize(420, 260);
}

void TfrmVendasPerdidasOrc::FormShow() {
    CarregaComboDominio(*dbMotivo, 54);
    dbMotivo->Show();
}

void TfrmVendasPerdidasOrc::btOkClick() {
    // F12 leaves the focus in the memo, so its text is written to the field explicitly. This
    // happens even when the missing reason then keeps the dialog open.
    dbObs->UpdateRecord();
    // A reason made only of spaces counts as missing.
    if (dbMotivo->Value().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe um motivo para a perda da venda."), QStringLiteral("Erro!"), 2);
        dbMotivo->setFocus();
        return;
    }
    accept();
}

bool TfrmVendasPerdidasOrc::Pergunta() {
    FormShow();
    return Dialogs().ShowModal(this) == mrOk;
}

void TfrmVendasPerdidasOrc::keyPressEvent(QKeyEvent* e) {
    // Ctrl+F12 and Alt+F12 go on to QDialog; Shift+F12 still confirms.
    if (e->key() == Qt::Key_F12 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Protegido(this, [this] { btOkClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool PerguntaVendaPerdida(TDataSource* Cabecalho, QWidget* Pai) {
    static bool mostrando = false;
    // A call made while the dialog is open gets true, the same answer as a confirmed one, without
    // a second window.
    if (mostrando) return true;
    mostrando = true;
    // Lowers the flag on every way out, exceptions included. Declared before dialogo, it is
    // destroyed after it, so the flag falls only once the dialog is gone.
    struct TFim {
        ~TFim() { mostrando = false; }
    } fim;
    TfrmVendasPerdidasOrc dialogo(Cabecalho, Pai);
    return dialogo.Pergunta();
}
