#pragma once
// The document pre-check before a new partner: whether a typed document is acceptable for the
// chosen country, and which partner already holds it (as its own document, else as the
// document of one of its addresses).

#include "platform/Query.h"

// Brazil ("1058"): a CPF of 11 digits or a CNPJ of 14 digits with valid check digits; another
// country: 5 to 20 characters, no digit check.
bool DocumentoValido(const QString& Pais, const QString& Documento);

class TdmValidaDocumento {
  public:
    explicit TdmValidaDocumento(TCustomConnection* Db);
    ~TdmValidaDocumento();
    TdmValidaDocumento(const TdmValidaDocumento&) = delete;
    TdmValidaDocumento& operator=(const TdmValidaDocumento&) = delete;

    TQuery qr_docume;

    // The partner holding the document: true with its key.
    bool Localiza(const QString& Documento, QString& FilCli, QString& CodCli);
};

extern TdmValidaDocumento* dmValidaDocumento;
