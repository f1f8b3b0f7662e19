/*
 * Builds a small modal dialog and passes its input to regras_, which decides on each character
 * typed in the code field and on the final confirmation. Keys in that field go through eventFilter
 * first, while the OK button, F12 and Enter all lead to Ok(). An accepted customer leaves through
 * ClienteVerificado(), and the caller gets only a true or false.
 */
#include "order/nvfres.h"

#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmres::Tfrmres(TCustomConnection* Db, const QString& Filial, QWidget* parent)
    : TFormulario<QDialog>(parent), regras_(Db, Filial) {
    setObjectName(QStringLiteral("frmres"));
    setWindowTitle(QStringLiteral("Verificação de Restrições"));
    auto* grupo = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* linha = new QHBoxLayout(grupo);
    linha->addWidget(new QLabel(QStringLiteral("Código:"), grupo));
    mksequen = new QLineEdit(grupo);
    mksequen->setObjectName(QStringLiteral("mksequen"));
    linha->addWidget(mksequen);
    edNome = new QLineEdit(grupo);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setReadOnly(true);
    edNome->setMaxLength(30);
    linha->addWidget(edNome, 1);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setToolTip(QStringLiteral("Cancela. Via teclado use Esc"));
    btnOk = new QPushButton(QStringLiteral("    O&K"), this);
    // A focused autoDefault button takes Enter as a click, so with this left on, Enter on Cancel
    // would reject the dialog instead of reaching keyPressEvent and Ok().
    btnOk->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnOk);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(grupo);
    tudo->addLayout(botoes);

    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, [this] { Ok(); });
    mksequen->installEventFilter(this);
    // The callback captures this, which holds because regras_ is a member and goes away with the
    // dialog.
    regras_.LeituraConcluida = [this](const QString& Codigo, const QString& Nome) {
        mksequen->setText(Codigo);
        edNome->setText(Nome.toUpper().left(30));
    };
}

void Tfrmres::Ok() {
    if (!regras_.Confirma(mksequen->text())) {
        if (regras_.FocaCodigo) mksequen->setFocus();
        return;
    }
    // Stored before accept(), so the result is in place once the modal call returns; a refusal
    // returns earlier, leaving it untouched and the dialog open.
    ClienteVerificado() = regras_.Resultado;
    accept();
}

bool Tfrmres::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == mksequen && Evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const QString texto = enter ? QStringLiteral("\r") : k->text();
        // Arrows and function keys carry no text and skip the rules. Backspace and Esc do carry
        // one character, so they act only when Tecla returns true.
        if (texto.size() == 1) {
            bool ok = false;
            const bool digita = regras_.Tecla(texto.at(0), ok);
            if (ok) Ok();
            return !digita; // a character the swipe keeps out of the field is eaten
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

void Tfrmres::keyPressEvent(QKeyEvent* Evento) {
    switch (Evento->key()) {
    case Qt::Key_F12:
        if (btnOk->isEnabled()) Ok();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Ok();
        return;
    default:
        QDialog::keyPressEvent(Evento); // Esc closes with Cancel
    }
}

bool ExecutaVerificacaoRestricoes(TCustomConnection* Db, const QString& Filial,
                                  std::function<bool(int Permissao)> Autoriza,
                                  std::function<void(const QString&, const QString&)> CompletaCadastro) {
    Tfrmres dialogo(Db, Filial);
    // Both callbacks are set before ShowModal, since the rules run while it is open.
    dialogo.Regras().Autoriza = std::move(Autoriza);
    dialogo.Regras().CompletaCadastro = std::move(CompletaCadastro);
    return Dialogs().ShowModal(&dialogo) == mrOk;
}
