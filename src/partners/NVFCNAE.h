#pragma once
// "Pesquisa CNAE - Classificação Nacional de Atividades Econômicas": the activities of one
// level-1 code as a tree, from which a code of the finest level is picked.

#include "platform/Formulario.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;
class TCustomConnection;
class TMapListCombo;

class TfrmCNAE : public TFormulario<QDialog> {
  public:
    explicit TfrmCNAE(TCustomConnection* Conexao, QWidget* parent = nullptr);

    TMapListCombo* db_nivel1;
    QTreeWidget* TreeView;
    QPushButton *BtContrairTudo, *BtExpandirTudo, *bt_cancela, *btOk;

    // Applies a chosen node text; true closes the picker.
    std::function<bool(const QString& Texto)> AoEscolher;
    // The text of the node selected last (kept between openings).
    static QString Selecionado;

    void FormShow();
    void db_nivel1CloseUp();
    void MontaArvore();
    void TreeViewDblClick();
    void btOkClick();
    void bt_cancelaClick();
    void DefineConexao(TCustomConnection* Conexao) { conexao_ = Conexao; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    TCustomConnection* conexao_;
};

// The process-wide picker, made on first use.
TfrmCNAE& FormCNAE(TCustomConnection* Conexao);
