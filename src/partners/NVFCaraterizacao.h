#pragma once
// The characterisation editor of a partner or of one of its addresses, embedded in the partner
// form: the groups and attributes of TCaracterizacao in a data inspector, each value checked and
// stored as it is typed, with "Expande" and "contrai" for the whole tree.

#include "partners/NVUCaracterizacao.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <vector>

class QPushButton;
class QTreeWidgetItem;
class TDataInspector;

class TfrmCaraterizacaoCadastro : public TFormulario<QWidget> {
  public:
    explicit TfrmCaraterizacaoCadastro(TCustomConnection* Db, QWidget* parent = nullptr);

    TCaracterizacao Dados;
    TDataInspector* di_Caracterizacao;
    QPushButton *btnExpandeTudo, *btnContraiTudo;

    void CarregaCliente(const QString& FilCli, const QString& CodCli);
    void CarregaEndereco(const QString& FilCli, const QString& CodCli, const QString& FilEnd, int NumEnd);
    QString VerificaObrigatorios() const { return Dados.VerificaObrigatorios(); }
    void GravaCaracterizacao() { Dados.GravaCaracterizacao(); }
    // Expands or collapses every top item and keeps the choice for the next time.
    void ExpandeTudo(bool Expandir);
    // The item of an attribute (key "1" + code); null when the tree has none.
    QTreeWidgetItem* ItemAtributo(int Codigo) const;

  private:
    void Mostra();
    void ItemAlterado(QTreeWidgetItem* Item);
    std::vector<QTreeWidgetItem*> itens_;
};
