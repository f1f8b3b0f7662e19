/*
 * Offers the suggested services as a check list and answers the keys of the ticked ones. The
 * constructor loads the list once from ServicosSugeridos; Escolhe then ticks the services already
 * in use, runs the dialog modally and collects the result. Services are matched on the way in by
 * their visible text, but returned by the key stored in each item.
 */
#include "order/NVFSERVICOS.h"

#include "order/NVUSugestaoSrvAdicionais.h"

#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Item data role that holds the service's key, apart from the text on screen; the constructor
// writes it and Escolhidos reads it.
constexpr int kChave = Qt::UserRole + 1;
}

TfrmServicos::TfrmServicos(TCustomConnection* Db, QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmServicos"));
    setWindowTitle(QStringLiteral("Serviços"));
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& texto, const QString& dica,
                     void (TfrmServicos::*acao)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        // The lambda outlives the constructor, so it copies the method pointer instead of
        // referring to the helper's parameter.
        connect(b, &QToolButton::clicked, this, [this, acao] { (this->*acao)(); });
        barra->addWidget(b);
    };
    botao("bt_InvSelecao", QStringLiteral("Inverter"), QStringLiteral("Inverte a seleção dos serviços"),
          &TfrmServicos::bt_InvSelecaoClick);
    botao("bt_MarcaTodos", QStringLiteral("Marcar"), QStringLiteral("Marca todos os serviços"),
          &TfrmServicos::bt_MarcaTodosClick);
    botao("bt_DesmarcaTodos", QStringLiteral("Desmarcar"), QStringLiteral("Desmarca todos os serviços"),
          &TfrmServicos::bt_DesmarcaTodosClick);
    barra->addStretch();
    v->addLayout(barra);
    cl_Servicos = new QListWidget(this);
    cl_Servicos->setObjectName(QStringLiteral("cl_Servicos"));
    v->addWidget(cl_Servicos);
    for (const TServicoProduto& s : ServicosSugeridos(Db)) {
        auto* item = new QListWidgetItem(s.Servico, cl_Servicos);
        item->setData(kChave, s.Chave);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no check box until an item has a check state, so the flag alone would not be
        // enough.
        item->setCheckState(Qt::Unchecked);
    }
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("O&K"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setToolTip(QStringLiteral("Insere servicos marcados no ítem"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(botoes);
}

// Both sides are upper-cased, so "Montagem" matches "MONTAGEM". Ticks are only added, never
// cleared, and a text with no match in the list is ignored.
void TfrmServicos::CheckItens(const QStringList& Marcados) {
    QStringList maiusculas;
    for (const QString& m : Marcados)
        maiusculas << m.toUpper();
    for (int i = 0; i < cl_Servicos->count(); ++i) {
        QListWidgetItem* item = cl_Servicos->item(i);
        if (maiusculas.contains(item->text().toUpper())) item->setCheckState(Qt::Checked);
    }
}

void TfrmServicos::bt_InvSelecaoClick() {
    for (int i = 0; i < cl_Servicos->count(); ++i) {
        QListWidgetItem* item = cl_Servicos->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmServicos::bt_MarcaTodosClick() {
    for (int i = 0; i < cl_Servicos->count(); ++i)
        cl_Servicos->item(i)->setCheckState(Qt::Checked);
}

void TfrmServicos::bt_DesmarcaTodosClick() {
    for (int i = 0; i < cl_Servicos->count(); ++i)
        cl_Servicos->item(i)->setCheckState(Qt::Unchecked);
}

// Keys come out in list order, not in the order of ticking.
QStringList TfrmServicos::Escolhidos() const {
    QStringList r;
    for (int i = 0; i < cl_Servicos->count(); ++i)
        if (cl_Servicos->item(i)->checkState() == Qt::Checked)
            r << cl_Servicos->item(i)->data(kChave).toString();
    return r;
}

// The output list is written only on OK, so a cancelled dialog leaves the caller's list as it was.
// OK with nothing ticked still returns true, with an empty list. The parameter's trailing
// underscore keeps it from hiding the method Escolhidos called here.
bool TfrmServicos::Escolhe(const QStringList& Marcados, QStringList& Escolhidos_) {
    CheckItens(Marcados);
    if (Dialogs().ShowModal(this) != QDialog::Accepted) return false;
    Escolhidos_ = Escolhidos();
    return true;
}
