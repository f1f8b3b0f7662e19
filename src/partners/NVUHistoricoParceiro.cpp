/*
 * Holds one callback in a function-local static, empty until the history layer registers it, and
 * forwards opening requests to it.
 */
#include "partners/NVUHistoricoParceiro.h"

namespace {
TAbreHistoricoParceiro& Abridor() {
    static TAbreHistoricoParceiro a;
    return a;
}
} // namespace

void RegistraHistoricoParceiro(TAbreHistoricoParceiro Abre) {
    Abridor() = std::move(Abre);
}

bool AbreHistoricoParceiro(const QString& Filial, const QString& Codigo) {
    if (!Abridor()) return false;
    Abridor()(Filial, Codigo);
    return true;
}
