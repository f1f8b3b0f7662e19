#pragma once
// "Serviços": the check list of the service products offered with the products. The services
// already attached to the line come ticked; OK answers the key of every ticked service.

#include "platform/Formulario.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class TCustomConnection;

class TfrmServicos : public TFormulario<QDialog> {
  public:
    explicit TfrmServicos(TCustomConnection* Db, QWidget* parent = nullptr);

    QListWidget* cl_Servicos;

    // Ticks every service whose upper-cased description is in Marcados.
    void CheckItens(const QStringList& Marcados);
    // Shows the dialog modally; true with the keys of the ticked services on OK.
    bool Escolhe(const QStringList& Marcados, QStringList& Escolhidos);

    void bt_InvSelecaoClick();
    void bt_MarcaTodosClick();
    void bt_DesmarcaTodosClick();
    QStringList Escolhidos() const;
};
