#include "foundation/NVUFNGERDicionario.h"

#include "foundation/NVFRVIEW.h"

#include <QStackedWidget>

void ConfiguraPainelCampos(const QString& Tabela, TwwRecordViewPanel* Painel, TDataSet* DataSet,
                           const QString& CamposExcluidos, TStrings* TiposControle) {
    const QStringList linhas = CamposDoPainel(Tabela, DataSet, CamposExcluidos, TiposControle);
    Painel->Selected.Clear();
    for (const QString& linha : linhas)
        Painel->Selected.Add(linha);
    TDataSource* fonte = Painel->DataSource();
    Painel->SetDataSource(nullptr);
    Painel->SetDataSource(fonte);
    Painel->Rebuild(); // the editors of the fields just chosen
    // a page of a tab control is shown by its tab only; shown here it would cover the current page
    if (!qobject_cast<QStackedWidget*>(Painel->parentWidget())) Painel->setVisible(!linhas.isEmpty());
}
