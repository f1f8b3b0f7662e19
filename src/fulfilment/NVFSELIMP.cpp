/*
 * Lets the user pick the label printer from a list that behaves like a radio group. The
 * constructor reads the printer names and the one in use, each show refills the list through
 * FormActivate, and Marca keeps the tick and the current row on the same item. Whatever way the
 * dialog ends, done stores the current row's printer.
 */
#include "fulfilment/NVFSELIMP.h"

#include "fulfilment/NVDETQPR.h"
#include "platform/Impressoras.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmSelecaoImp::TfrmSelecaoImp(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmSelecaoImp"));
    setWindowTitle(QStringLiteral("Seleção de Impressora"));
    auto* l = new QVBoxLayout(this);
    cl_Impressoras = new QListWidget;
    cl_Impressoras->setObjectName(QStringLiteral("cl_Impressoras"));
    pnRodape = new QLabel(QStringLiteral("Digite o nº da impressora e tecle <Enter>"));
    pnRodape->setObjectName(QStringLiteral("pnRodape"));
    pnRodape->setFrameShape(QFrame::StyledPanel);
    l->addWidget(cl_Impressoras, 1);
    l->addWidget(pnRodape);
    resize(420, 260);
    Impressoras = NomesImpressoras();
    Atual = ImpressoraEtiquetasUsuario();
    if (Atual.isEmpty()) Atual = NomeImpressoraPadrao();
    // This text stands in for a printer name; when it matches no entry, FormActivate falls back to
    // the first one.
    if (Atual.isEmpty()) Atual = QStringLiteral("Nenhuma impressora Padrão foi detectada");
    connect(cl_Impressoras, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { Marca(i); });
    connect(cl_Impressoras, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* i) { Marca(i); });
}

void TfrmSelecaoImp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmSelecaoImp::FormActivate() {
    cl_Impressoras->clear();
    QListWidgetItem* escolhido = nullptr;
    // The number leads the text so that the list's keyboard search finds it: typing 2 goes to "2 -
    // ...".
    for (int i = 0; i < Impressoras.size(); ++i) {
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 - %2").arg(i + 1).arg(Impressoras[i]), cl_Impressoras);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (!escolhido && Impressoras[i] == Atual) escolhido = item;
    }
    if (!escolhido && cl_Impressoras->count() > 0) escolhido = cl_Impressoras->item(0);
    if (escolhido) cl_Impressoras->setCurrentItem(escolhido);
    Marca(escolhido);
    cl_Impressoras->setFocus();
}

// Ticks one item and clears the others. setCurrentItem fires currentItemChanged, which calls Marca
// again; the test on the current item ends that recursion. Null arrives when the list is empty or
// being cleared.
void TfrmSelecaoImp::Marca(QListWidgetItem* item) {
    if (!item) return;
    for (int i = 0; i < cl_Impressoras->count(); ++i)
        cl_Impressoras->item(i)->setCheckState(cl_Impressoras->item(i) == item ? Qt::Checked : Qt::Unchecked);
    if (cl_Impressoras->currentItem() != item) cl_Impressoras->setCurrentItem(item);
}

QString TfrmSelecaoImp::Escolhida() const {
    const QListWidgetItem* item = cl_Impressoras->currentItem();
    if (!item) return {};
    const QString texto = item->text();
    // Cuts at the first hyphen, the one after the number, so "2 - HP-Laser" gives "HP-Laser".
    return texto.mid(texto.indexOf(QLatin1Char('-')) + 1).trimmed();
}

void TfrmSelecaoImp::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmSelecaoImp::done(int r) {
    // closing applies the choice; without printers nothing changes
    const QString escolhida = Escolhida();
    if (!escolhida.isEmpty()) GravaImpressoraEtiquetasUsuario(escolhida);
    QDialog::done(r);
}
