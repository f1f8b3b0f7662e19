/*
 * Guards the partner's key twice: the setter refuses a blank one, and the check catches an object
 * whose key was never accepted.
 */
#include "business/NVUImpostosParceiro.h"

void TImpostosParceiro::SetChaveParceiro(const QString& chave) {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosParceiro.SetChaveParceiro");
    if (chave.trimmed().isEmpty()) {
        v.AdicionaErro(QStringLiteral(
            "É obrigatório informar a chave do Parceiro |TImpostosParceiro.SetChaveParceiro|."));
        return;
    }
    // Stored as given: the trim serves the blank test only, so surrounding blanks stay in the key.
    FChaveParceiro = chave;
}

bool TImpostosParceiro::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosParceiro.Valida");
    if (FChaveParceiro.trimmed().isEmpty()) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar a chave do Parceiro |TImpostosParceiro.Valida|."));
        return false;
    }
    return true;
}
