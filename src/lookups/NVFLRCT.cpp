/*
 * Runs a modal grid of prescriptions and reports which of three ways it ended. Buttons, keys and
 * the double click all end in Fecha, which stores the outcome in como_ and accepts the dialog;
 * Escolhe presets como_, shows the dialog and returns what is left there. The row itself is not
 * returned, only how the dialog was closed.
 */
#include "lookups/NVFLRCT.h"

#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAchaRCT::TfrmAchaRCT(TdmCadRct* Dm, QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmAchaRCT"));
    setWindowTitle(QStringLiteral("Busca Receita"));
    resize(560, 300);
    auto* layout = new QVBoxLayout(this);
    gridReceitas = new TwwDBGrid;
    gridReceitas->setObjectName(QStringLiteral("gridReceitas"));
    // The grid works on a data source inside Dm, so Dm must outlive this dialog.
    gridReceitas->SetDataSource(&Dm->dsDin_rct);
    gridReceitas->SetReadOnly(true);
    gridReceitas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReceitas->Selected.Assign(
        QStringList{QStringLiteral("NUMRCT\t15\tNº Receita\tT"), QStringLiteral("NOMPAC\t30\tPaciente\tT"),
                    QStringLiteral("DATRCT\t10\tData\tT"), QStringLiteral("RG_PAC\t15\tRG Paciente\tT")});
    gridReceitas->ApplySelected();
    // Both need the filter: key presses arrive at the grid, mouse events at its viewport.
    gridReceitas->installEventFilter(this);
    gridReceitas->viewport()->installEventFilter(this);
    layout->addWidget(gridReceitas, 1);
    auto* botoes = new QHBoxLayout;
    bt_Novo = new QPushButton(QStringLiteral("&Novo"));
    bt_Novo->setObjectName(QStringLiteral("bt_Novo"));
    bt_desfaz = new QPushButton(QStringLiteral("&Desfaz"));
    bt_desfaz->setObjectName(QStringLiteral("bt_desfaz"));
    btOK = new QPushButton(QStringLiteral("O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    botoes->addStretch();
    for (QPushButton* b : {bt_Novo, bt_desfaz, btOK}) {
        // An autoDefault button presses itself on Enter, so Enter with the focus on Novo would ask
        // for a new prescription. With it off, the key climbs to keyPressEvent and takes the
        // current one.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(bt_Novo, &QPushButton::clicked, this, [this] { Fecha(TEscolhaReceita::Nova); });
    connect(bt_desfaz, &QPushButton::clicked, this, [this] { Fecha(TEscolhaReceita::Desfeita); });
    connect(btOK, &QPushButton::clicked, this, [this] { Fecha(TEscolhaReceita::Escolhida); });
}

// Even Desfeita goes through accept(), so the dialog's result code cannot tell the outcomes apart;
// only como_ does.
void TfrmAchaRCT::Fecha(TEscolhaReceita Como) {
    como_ = Como;
    accept();
}

TEscolhaReceita TfrmAchaRCT::Escolhe() {
    como_ = TEscolhaReceita::Escolhida; // closing the window takes the current prescription
    Dialogs().ShowModal(this);
    return como_;
}

void TfrmAchaRCT::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F10:
        Fecha(TEscolhaReceita::Nova);
        return;
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Fecha(TEscolhaReceita::Escolhida);
        return;
    // Must not fall through to QDialog, whose Esc calls reject() and would leave como_ at
    // Escolhida, turning a cancel into a choice.
    case Qt::Key_Escape:
        Fecha(TEscolhaReceita::Desfeita);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfrmAchaRCT::eventFilter(QObject* o, QEvent* e) {
    if (o == gridReceitas->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        Fecha(TEscolhaReceita::Escolhida);
        return true;
    }
    // Takes Enter before the grid can act on it. Other keys go to the grid first and reach
    // keyPressEvent only if it ignores them.
    if (o == gridReceitas && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Fecha(TEscolhaReceita::Escolhida);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
