/*
 * Keeps a state's code non-blank and reports to the collector when it is not, both on setting and
 * on checking.
 */
#include "business/NVUImpostosUF.h"

void TImpostosUF::SetSiglaUF(const QString& sigla) {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosUF.SetSiglaUF");
    if (sigla.trimmed().isEmpty()) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar uma sigla para o Estado |TImpostosUF.SetSiglaUF|."));
        return;
    }
    // Reached only with visible text; it is stored untrimmed, blanks around it included.
    FSiglaUF = sigla;
}

bool TImpostosUF::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosUF.Valida");
    if (FSiglaUF.trimmed().isEmpty()) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar uma sigla para o Estado |TImpostosUF.Valida|."));
        return false;
    }
    return true;
}
