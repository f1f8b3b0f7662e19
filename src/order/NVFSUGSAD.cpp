/*
 * Shows additional-service terms in a table where the user ticks a term and types its quantity.
 * Row numbers are the indexes of sugestao_.Termos(), and the terms, not the cells, hold the real
 * state. An edit goes from CelulaAlterada to the rules, and MostraLinha then redraws the whole row
 * from the term. Since redrawing changes cells too, mostrando_ marks those changes so that they
 * are not taken for edits.
 */
#include "order/NVFSUGSAD.h"

#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The values are the table's column numbers, 0 to 6, so cColunas comes out as 7, the column count.
// The header labels in the constructor must keep this same order.
enum Coluna { cSelecionar, cServico, cValidade, cValor, cPercentual, cQuantidade, cTotal, cColunas };

// A null value gives an empty cell, while a real zero shows as a formatted amount with two
// decimals.
QString Dinheiro(const QVariant& v) {
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("#,##0.00"), v.toDouble());
}

} // namespace

TfrmSugestaoServicosAdicionais::TfrmSugestaoServicosAdicionais(TSugestaoSrvAdicionais& Sugestao,
                                                               QWidget* parent)
    : TFormulario<QDialog>(parent), sugestao_(Sugestao) {
    setObjectName(QStringLiteral("frmSugestaoServicosAdicionais"));
    setWindowTitle(QStringLiteral("Sugestão de Serviços Adicionais "));
    auto* v = new QVBoxLayout(this);
    gd_ServicosAdicionais = new QTableWidget(0, cColunas, this);
    gd_ServicosAdicionais->setObjectName(QStringLiteral("gd_ServicosAdicionais"));
    gd_ServicosAdicionais->setHorizontalHeaderLabels({QStringLiteral("Selecionar"), QStringLiteral("Serviço"),
                                                      QStringLiteral("Validade"), QStringLiteral("Valor"),
                                                      QStringLiteral("Percentual"),
                                                      QStringLiteral("Quantidade"), QStringLiteral("Total")});
    gd_ServicosAdicionais->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(gd_ServicosAdicionais);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    bt_OK = new QPushButton(QStringLiteral("&OK"), this);
    bt_OK->setObjectName(QStringLiteral("bt_OK"));
    bt_OK->setToolTip(
        QStringLiteral("Localiza os Serviços Adicionais conforme os dados informados. Via teclado use F4."));
    bt_Cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    bt_Cancela->setObjectName(QStringLiteral("bt_Cancela"));
    botoes->addWidget(bt_OK);
    botoes->addWidget(bt_Cancela);
    v->addLayout(botoes);
    connect(bt_OK, &QPushButton::clicked, this, [this] { bt_OKClick(); });
    connect(bt_Cancela, &QPushButton::clicked, this, &QDialog::reject);

    mostrando_ = true;
    gd_ServicosAdicionais->setRowCount(int(sugestao_.Termos().size()));
    for (int l = 0; l < gd_ServicosAdicionais->rowCount(); ++l)
        MostraLinha(l);
    mostrando_ = false;
    // Connected only after the rows are filled, so building the table reports no edits.
    connect(gd_ServicosAdicionais, &QTableWidget::cellChanged, this,
            [this](int l, int c) { CelulaAlterada(l, c); });
    // every column readable at once: the service's name and its values side by side
    gd_ServicosAdicionais->resizeColumnsToContents();
    // Sets a minimum, not a fixed width: a fitted width of 180 grows to 260, one of 340 stays.
    gd_ServicosAdicionais->setColumnWidth(cServico,
                                          std::max(gd_ServicosAdicionais->columnWidth(cServico), 260));
    resize(820, 320);
    if (gd_ServicosAdicionais->rowCount() > 0) gd_ServicosAdicionais->setCurrentCell(0, cQuantidade);
}

// Replaces every cell of the row. The earlier value of mostrando_ is put back at the end, so a
// call made while the constructor is filling the table does not lower the flag too soon.
void TfrmSugestaoServicosAdicionais::MostraLinha(int Linha) {
    const TTermoSrvAdicional& t = sugestao_.Termos().at(size_t(Linha));
    const bool antes = mostrando_;
    mostrando_ = true;
    auto celula = [&](int c, const QString& texto, bool editavel) {
        auto* item = new QTableWidgetItem(texto);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editavel) f |= Qt::ItemIsEditable;
        // The tick cell is checkable but not editable: the box can be toggled, but no text can be
        // typed beside it.
        if (c == cSelecionar) f |= Qt::ItemIsUserCheckable;
        item->setFlags(f);
        // White marks the cells the user can change; the others take the button colour.
        item->setBackground(editavel || c == cSelecionar ? QColor(Qt::white)
                                                         : palette().color(QPalette::Button));
        // The table owns its items and deletes the one being replaced, so an item pointer taken
        // before this call must not be used afterwards.
        gd_ServicosAdicionais->setItem(Linha, c, item);
        return item;
    };
    // The item is already in the table when its state is set, which signals another cell change;
    // mostrando_ must still be up here.
    celula(cSelecionar, QString(), false)->setCheckState(t.Selecionado ? Qt::Checked : Qt::Unchecked);
    celula(cServico, t.DESSAD, false);
    celula(cValidade, t.VALIDADE, false);
    celula(cValor, Dinheiro(t.VALSAD), false);
    celula(cPercentual, Dinheiro(t.PERSAD), false);
    celula(cQuantidade, QString::number(t.QTDSAD), true);
    celula(cTotal, Dinheiro(t.VLRTOT), false);
    mostrando_ = antes;
}

void TfrmSugestaoServicosAdicionais::CelulaAlterada(int Linha, int Coluna) {
    if (mostrando_) return;
    QTableWidgetItem* item = gd_ServicosAdicionais->item(Linha, Coluna);
    if (!item) return;
    if (Coluna == cSelecionar) {
        sugestao_.Marca(Linha, item->checkState() == Qt::Checked);
    } else if (Coluna == cQuantidade) {
        // only digits reach the quantity; anything else counts as none
        bool ok = false;
        // Spaces around the number do not matter: " 3 " gives 3. A text such as "2x" or an empty
        // cell fails to convert and gives 0.
        const int q = item->text().trimmed().toInt(&ok);
        sugestao_.DefineQuantidade(Linha, ok ? q : 0);
    }
    // Redrawn after any edit, so the row shows what the rules kept, including a new total, rather
    // than what was typed.
    MostraLinha(Linha);
}

void TfrmSugestaoServicosAdicionais::bt_OKClick() {
    // With nothing chosen, OK ends like Cancel, so Escolhe returns false and its caller has a
    // single case to handle.
    if (sugestao_.Escolhidos().empty())
        reject();
    else
        accept();
}

void TfrmSugestaoServicosAdicionais::keyPressEvent(QKeyEvent* e) {
    // F4 takes the same path as the button, including the check for an empty choice.
    if (e->key() == Qt::Key_F4 && bt_OK->isEnabled()) {
        bt_OKClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmSugestaoServicosAdicionais::Escolhe() {
    return Dialogs().ShowModal(this) == QDialog::Accepted;
}
