// The label list's detail panel: switched on, the grid leaves out the description, the
// "Especificação" and the division names, and the panel below it shows them for the row under the
// cursor, with the unit.
#include "fulfilment/NVFETQPR.h"

#include "platform/DB.h"
#include "platform/DBGrid.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The columns the panel shows instead of the grid.
const QStringList ColunasDetalhe = {QStringLiteral("DESMAT"), QStringLiteral("ESPMAT"),
                                    QStringLiteral("NOMDIV"), QStringLiteral("NOMSUB")};
constexpr int AlturaGradeDetalhe = 327;

QString CampoDaLinha(const QString& Linha) {
    return Linha.section(QLatin1Char('\t'), 0, 0).trimmed().toUpper();
}

} // namespace

void TfrmEtiquetasProd::MontaDetalhe() {
    btZoom = new QToolButton;
    btZoom->setObjectName(QStringLiteral("btZoom"));
    btZoom->setText(QStringLiteral("Detalhes"));
    btZoom->setCheckable(true);
    btZoom->setToolTip(QStringLiteral("Ativa exibição detalhada"));
    pnlZoom = new QWidget;
    pnlZoom->setObjectName(QStringLiteral("pnlZoom"));
    auto* lz = new QVBoxLayout(pnlZoom);
    lz->setContentsMargins(0, 0, 0, 0);
    lvProduto = new QTreeWidget;
    lvProduto->setObjectName(QStringLiteral("lvProduto"));
    lvProduto->setRootIsDecorated(false);
    lvProduto->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Especificação"),
                                QStringLiteral("Unid."), QStringLiteral("Divisão"),
                                QStringLiteral("Subdivisão")});
    // every text whole: the columns follow their contents, the last one takes the rest
    lvProduto->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lvProduto->header()->setStretchLastSection(true);
    lz->addWidget(lvProduto);
    pnlZoom->hide();
    connect(btZoom, &QToolButton::clicked, this, [this] { btZoomClick(); });
    fonteDetalhe_ = std::make_unique<TDataSource>(&dm_.DinProduto);
    fonteDetalhe_->OnDataChange = [this](TDataSource*, TField*) { DBGridItensChanged(); };
}

void TfrmEtiquetasProd::btZoomClick() {
    const bool liga = pnlZoom->isHidden();
    QStringList linhas = gdEtiquetas->Selected.Lines();
    if (liga) {
        // each line taken out is kept with its place, to come back there
        for (int i = linhas.size() - 1; i >= 0; --i)
            if (ColunasDetalhe.contains(CampoDaLinha(linhas[i])))
                colunasDetalhe_.prepend(QString::number(i) + QLatin1Char('\n') + linhas.takeAt(i));
        gdEtiquetas->setMaximumHeight(AlturaGradeDetalhe);
    } else {
        for (const QString& guardada : std::as_const(colunasDetalhe_)) {
            const int lugar = guardada.section(QLatin1Char('\n'), 0, 0).toInt();
            linhas.insert(std::min(lugar, int(linhas.size())), guardada.section(QLatin1Char('\n'), 1));
        }
        colunasDetalhe_.clear();
        gdEtiquetas->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    gdEtiquetas->Selected.Assign(linhas);
    gdEtiquetas->ApplySelected();
    btZoom->setChecked(liga);
    btZoom->setToolTip(liga ? QStringLiteral("Desativa exibição detalhada")
                            : QStringLiteral("Ativa exibição detalhada"));
    pnlZoom->setVisible(liga);
    DBGridItensChanged();
}

void TfrmEtiquetasProd::DBGridItensChanged() {
    if (pnlZoom->isHidden()) return;
    TDataSet& lista = dm_.DinProduto;
    const auto valor = [&lista](const char* campo) {
        TField* f = lista.Active() && !lista.IsEmpty() ? lista.FindField(QLatin1String(campo)) : nullptr;
        return f ? f->AsString().trimmed() : QString();
    };
    QTreeWidgetItem* titulos = lvProduto->headerItem();
    titulos->setText(3, valor("NOMDIV"));
    titulos->setText(4, valor("NOMSUB"));
    lvProduto->clear();
    if (lista.Active() && !lista.IsEmpty())
        lvProduto->addTopLevelItem(
            new QTreeWidgetItem(QStringList{valor("DESMAT"), valor("ESPMAT"), valor("MEDUNI")}));
}
