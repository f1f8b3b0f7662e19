/*
 * Checks that the branch has a state: blanks alone count as missing, which adds an error and
 * returns false.
 */
#include "business/NVUImpostosFilial.h"

bool TImpostosFilial::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosFilial.Valida");
    if (UF.trimmed().isEmpty()) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar um estado para a Filial |TImpostosFilial.Valida|."));
        return false;
    }
    return true;
}
