/*
 * Binds an edit and a grid to the queries of dados_, whose result columns are known once it has
 * loaded. CarregaSaldos therefore loads first, then formats the quantity fields, and lastly
 * rebuilds the grid's columns through TitulosColunas.
 */
#include "lookups/NVFSALNA.h"

#include "foundation/NVUFNGER.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "shell/NVURegistroTelas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfreSaldoNatureza::TfreSaldoNatureza(TCustomConnection* Geral, QWidget* parent)
    : TFormulario<QWidget>(parent), dados_(Geral) {
    setObjectName(QStringLiteral("freSaldoNatureza"));
    RegistraDataSets(this, {&dados_.qr_Item, &dados_.qr_PrimeiraDimensao, &dados_.qr_ConsultaFinal});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral("Saldos"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(GroupBox1);
    auto* lg = new QVBoxLayout(GroupBox1);
    auto* painel = new QHBoxLayout;
    painel->addWidget(new QLabel(QStringLiteral("Em trânsito:")));
    wwDBEdit4 = new TDBEdit;
    wwDBEdit4->setObjectName(QStringLiteral("wwDBEdit4"));
    wwDBEdit4->SetDataSource(&dados_.ds_Item);
    wwDBEdit4->SetDataField(QStringLiteral("TRANSITO"));
    wwDBEdit4->SetReadOnly(true);
    wwDBEdit4->setMaximumWidth(120);
    painel->addWidget(wwDBEdit4);
    painel->addStretch();
    lg->addLayout(painel);
    gd_Saldos = new TwwDBGrid;
    gd_Saldos->setObjectName(QStringLiteral("gd_Saldos"));
    gd_Saldos->SetDataSource(&dados_.ds_ConsultaFinal);
    gd_Saldos->SetReadOnly(true);
    gd_Saldos->SetOptions(gd_Saldos->Options() | dgRowSelect);
    lg->addWidget(gd_Saldos, 1);
}

// Both controls are deleted by the QWidget base after the member dados_ has been destroyed, so
// they are cut off from its data sources here.
TfreSaldoNatureza::~TfreSaldoNatureza() {
    gd_Saldos->SetDataSource(nullptr);
    wwDBEdit4->SetDataSource(nullptr);
}

void TfreSaldoNatureza::CarregaSaldos(const QString& RefPro) {
    dados_.CarregaSaldos(RefPro);
    if (TField* f = dados_.qr_Item.FindField(QStringLiteral("TRANSITO")))
        FormataCampoNumerico(f, 10, 4, true);
    // Columns whose name starts with "T_" are the numeric ones: they get the same 10 and 4 format
    // as TRANSITO, the others keep their text. A listed column the query lacks is skipped.
    for (const auto& [campo, titulo] : dados_.TitulosColunas())
        if (campo.startsWith(QLatin1String("T_")))
            if (TField* f = dados_.qr_ConsultaFinal.FindField(campo)) FormataCampoNumerico(f, 10, 4, true);
    TitulosColunas();
}

void TfreSaldoNatureza::TitulosColunas() {
    QStringList linhas;
    // Each line is field, width, title and flag parted by tabs: a field T_1 titled Loja becomes
    // "T_1", "12", "Loja", "T", while a field without the prefix gets width 30.
    for (const auto& [campo, titulo] : dados_.TitulosColunas())
        linhas << campo + QStringLiteral("\t") +
                      QString::number(campo.startsWith(QLatin1String("T_")) ? 12 : 30) + QLatin1Char('\t') +
                      titulo + QStringLiteral("\tT\t");
    gd_Saldos->Selected.Assign(linhas);
    gd_Saldos->ApplySelected();
}
