#pragma once
// "Sugestão de Serviços Adicionais ": the terms a line may carry (extended warranty, insurance ...)
// with a tick and a quantity each; the rules are TSugestaoSrvAdicionais'.

#include "order/NVUSugestaoSrvAdicionais.h"
#include "platform/Formulario.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

class TfrmSugestaoServicosAdicionais : public TFormulario<QDialog> {
  public:
    explicit TfrmSugestaoServicosAdicionais(TSugestaoSrvAdicionais& Sugestao, QWidget* parent = nullptr);

    QTableWidget* gd_ServicosAdicionais;
    QPushButton* bt_OK;
    QPushButton* bt_Cancela;

    // Shows the terms modally; true when OK confirmed at least one ticked term with a quantity.
    bool Escolhe();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void MostraLinha(int Linha);
    void CelulaAlterada(int Linha, int Coluna);
    void bt_OKClick();

    TSugestaoSrvAdicionais& sugestao_;
    bool mostrando_ = false;
};
