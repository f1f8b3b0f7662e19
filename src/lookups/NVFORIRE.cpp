/*
 * Shows the result of the reservation query of dados_ in a read-only grid whose columns come from
 * TOrigemReservas::Layout.
 */
#include "lookups/NVFORIRE.h"

#include "foundation/NVUFNGER.h"
#include "platform/DBGrid.h"
#include "shell/NVURegistroTelas.h"

#include <QVBoxLayout>

TfreOrigemReservas::TfreOrigemReservas(TCustomConnection* Geral, QWidget* parent)
    : TFormulario<QWidget>(parent), dados_(Geral) {
    setObjectName(QStringLiteral("freOrigemReservas"));
    RegistraDataSets(this, {&dados_.qr_Consulta});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gd_Dados = new TwwDBGrid;
    gd_Dados->setObjectName(QStringLiteral("gd_Dados"));
    gd_Dados->SetDataSource(&dados_.ds_Consulta);
    gd_Dados->SetReadOnly(true);
    gd_Dados->SetOptions(gd_Dados->Options() | dgRowSelect);
    gd_Dados->Selected.Assign(TOrigemReservas::Layout());
    gd_Dados->ApplySelected();
    layout->addWidget(gd_Dados);
}

// The grid is a child widget and is deleted by the QWidget base, after the member dados_ is gone;
// it must let go of the data source first.
TfreOrigemReservas::~TfreOrigemReservas() {
    gd_Dados->SetDataSource(nullptr);
}

void TfreOrigemReservas::CarregaReservas(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                                         const QString& CodTam) {
    // When the load reports false, the grid and its columns stay as they are. The number format is
    // set on the field, so it follows the opening and precedes ApplySelected.
    if (!dados_.CarregaReservas(FilMat, CodMat, CodCor, CodTam)) return;
    if (TField* f = dados_.qr_Consulta.FindField(QStringLiteral("QUANTIDADE")))
        FormataCampoNumerico(f, 10, 4);
    gd_Dados->ApplySelected();
}
