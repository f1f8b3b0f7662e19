#include "foundation/NVUFNGERDicionario.h"

#include "foundation/NVFRVIEW.h"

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
    Painel->setVisible(!linhas.isEmpty());
}
