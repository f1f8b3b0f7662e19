/*
 * Checks the form of a document number and finds who already uses it. The two are independent:
 * DocumentoValido never reads the database, and Localiza looks up the text exactly as given,
 * without validating it.
 */
#include "partners/NVDValidaDocumento.h"
#include "foundation/QKUFNGERDocumentos.h"

TdmValidaDocumento* dmValidaDocumento = nullptr;

bool DocumentoValido(const QString& Pais, const QString& Documento) {
    // For any country but "1058" only the length counts, 5 to 20 characters, and letters are
    // accepted.
    if (Pais != QLatin1String("1058")) return Documento.size() >= 5 && Documento.size() <= 20;
    // a pasted text may hold letters; a Brazilian document is digits only
    if (!EhNumerico(Documento)) return false;
    // The validators return a text that is empty when the number is right, so isEmpty means valid.
    if (Documento.size() == 11) return ValidaCPF(Documento).isEmpty();
    if (Documento.size() == 14) return ValidaCNPJ(Documento).isEmpty();
    return false;
}

TdmValidaDocumento::TdmValidaDocumento(TCustomConnection* Db) {
    qr_docume.Name = QStringLiteral("qr_docume");
    qr_docume.SetConnection(Db);
    // ORDEM puts matches from TT_CLI before those from TT_END, so a document present in both
    // yields the TT_CLI key.
    qr_docume.SQL.SetText(
        QStringLiteral("SELECT FILCLI, CODCLI FROM (\n"
                       "  SELECT 1 AS ORDEM, FILCLI, CODCLI FROM TT_CLI WHERE NUMDOC = :NUMDOC\n"
                       "  UNION ALL\n"
                       "  SELECT 2, FILCLI, CODCLI FROM TT_END WHERE NUMDOC = :NUMDOC) DOC\n"
                       " ORDER BY ORDEM, FILCLI, CODCLI"));
    // The first instance alive becomes the global one; later ones leave it alone, and the
    // destructor clears it only for its owner.
    if (!dmValidaDocumento) dmValidaDocumento = this;
}

TdmValidaDocumento::~TdmValidaDocumento() {
    if (dmValidaDocumento == this) dmValidaDocumento = nullptr;
}

bool TdmValidaDocumento::Localiza(const QString& Documento, QString& FilCli, QString& CodCli) {
    qr_docume.Close();
    qr_docume.ParamByName(QStringLiteral("NUMDOC"))->SetAsString(Documento);
    qr_docume.Open();
    const bool achou = !qr_docume.IsEmpty();
    // Only the first row is used, and without a match FilCli and CodCli keep the caller's values.
    if (achou) {
        FilCli = qr_docume.FieldByName(QStringLiteral("FILCLI"))->AsString();
        CodCli = qr_docume.FieldByName(QStringLiteral("CODCLI"))->AsString();
    }
    qr_docume.Close();
    return achou;
}
