#pragma once
// Data of the e-mail queue dialog: the partner's addresses, the recipient list, the sender's
// address, the archive root, and the writing of the queued messages (TT_MAI) with their
// attachment rows (TT_ANX).

#include "platform/Query.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

class TdmRelacaoEmails {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmRelacaoEmails(TCustomConnection* Db = nullptr);
    ~TdmRelacaoEmails();
    TdmRelacaoEmails(const TdmRelacaoEmails&) = delete;
    TdmRelacaoEmails& operator=(const TdmRelacaoEmails&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qr_Emails;          // E_MAIL: every address of the partner
    TQuery qr_EmailCli;        // E_MAIL: the same, the preferred one first
    TVirtualTable qr_RelEmail; // E_MAIL: the recipients; a blank row is never posted
    TQuery qrUsuario;          // E_MAIL of the logged-in user
    TQuery qr_cfg;             // PATH_ARQUIVOS
    TQuery qrDin_SeqMail;      // the next value of sqmai
    TQuery qrGravaEmail;       // inserts one queued message
    TQuery qrAnexos;           // inserts one attachment row
    TDataSource dsEmails{&qr_Emails};
    TDataSource dsRelEmail{&qr_RelEmail};

    // Opens the partner's addresses and an empty recipient list.
    void Abre(const QString& FILCLI, const QString& CODCLI);
    void Fecha();
    // Adds one recipient row.
    void IncluiDestinatario(const QString& email);
    // Posts the row being edited; a blank one is dropped.
    void PostaDestinatario();
    QStringList Destinatarios() const;
    QStringList EnderecosParceiro();

    // The user's address (empty when the user has none).
    QString EmailUsuario(const QString& FILUSU, const QString& CODUSU);
    QString CaminhoArquivos();
    // The next message number, right-aligned with blanks to 10 characters.
    QString ProximaSequencia();

    struct TMensagemFila {
        QDateTime DATSOL;
        QString MAI_TO, MAI_FR, ASSUNT, TEXTOS, CODFIL, SEQUEN, FILCLI, CODCLI, FILUSU, CODUSU;
    };
    void GravaMensagem(const TMensagemFila& m);
    void GravaAnexo(const QString& CODFIL, const QString& SEQMAI, const QString& NOMANX,
                    const QString& ANEXO);

  private:
    TCustomConnection* db_;
};

extern TdmRelacaoEmails* dmRelacaoEmails;
