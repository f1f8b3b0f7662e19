/*
 * Checks that a nature of operation has a known type and tells output operations from input ones.
 * The type decides where it can; the internal CFOP is consulted only for types outside both lists.
 */
#include "business/NVUImpostosNatureza.h"

bool TImpostosNatureza::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosNatureza.Valida");
    if (Tipo == TEnumTipoNatureza::Outro) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar o Tipo da Natureza |TImpostosNatureza.Valida|."));
        return false;
    }
    return true;
}

bool TImpostosNatureza::EhSaida() const {
    switch (Tipo) {
    case TEnumTipoNatureza::C:
    case TEnumTipoNatureza::M:
    case TEnumTipoNatureza::A:
    case TEnumTipoNatureza::F:
    case TEnumTipoNatureza::S:
    case TEnumTipoNatureza::V:
    case TEnumTipoNatureza::R:
        return true;
    case TEnumTipoNatureza::P:
    case TEnumTipoNatureza::D:
    case TEnumTipoNatureza::E:
    case TEnumTipoNatureza::O:
    case TEnumTipoNatureza::I:
        return false;
    default:
        // First digit decides: "5102" gives true, "1102" false, and an empty CFOP true.
        return !CFOPInterno.startsWith(QLatin1Char('1')) && !CFOPInterno.startsWith(QLatin1Char('2'));
    }
}
