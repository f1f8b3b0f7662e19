#pragma once
// The delivery-change choice of one line of a saved document (new delivery type and new
// quantity, validated against the line's current type and available quantity), and the
// reading of one column of a user's record.

#include <QString>

class TCustomConnection;

class TAlteraEntrega {
  public:
    // Set by the caller to the line's current delivery type; the chosen type after a valid OK.
    QString FTipoEntrega;
    double FQuantidade = 0; // the new quantity, 4 decimals, after a valid OK
    bool FConfirmado = false;

    // No type chosen, quantity 0, not confirmed.
    void LimpaEscolha();
    // Checks the choice; the error text (empty when valid) is what the dialog shows as a
    // warning, leaving the choice unconfirmed. TipoAtual is the current type's text and
    // Disponivel the available quantity as the dialog shows it.
    QString Confirma(const QString& TipoEscolhido, double NovaQuantidade, const QString& Disponivel,
                     const QString& TipoAtual);
};

// The value, as text, of column Coluna of the user FILUSU/CODUSU (TT_USU); empty for a
// missing user. Coluna must be a column of the user's record: any other text raises
// EDatabaseError before the database is asked.
QString LeCampoUsuario(TCustomConnection* Db, const QString& FILUSU, const QString& CODUSU,
                       const QString& Coluna);
// The statement LeCampoUsuario reads (:FILUSU and :CODUSU as texts); raises as it does.
QStringList SQLCampoUsuario(const QString& Coluna);
