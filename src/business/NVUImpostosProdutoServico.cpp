/*
 * Assembles the tax parts of a product or service and checks that the required ones are present.
 * Setters hand each part to a unique_ptr, and the checks look only at whether a part exists, not
 * at its contents. The derived checks build on the base one and turn exceptions into a failed
 * result.
 */
#include "business/NVUImpostosProdutoServico.h"

#include <exception>

TImpostosProdutoServico::~TImpostosProdutoServico() = default;

namespace {
template <class T> void Substitui(std::unique_ptr<T>& atual, T* novo) {
    // Setting the part already held must do nothing: reset with the same pointer would free the
    // object and keep it dangling.
    if (atual.get() != novo) atual.reset(novo);
}
} // namespace

void TImpostosProdutoServico::SetEstaduaisOrigem(TImpostosEstaduais* dados) {
    Substitui(FEstaduaisOrigem, dados);
}
void TImpostosProdutoServico::SetEstaduaisDestino(TImpostosEstaduais* dados) {
    // Needs an object of its own, as passing the origin's would give it two owners. For equal
    // states leave it null and the getter falls back to the origin.
    Substitui(FEstaduaisDestino, dados);
}
void TImpostosProdutoServico::SetFederais(TImpostosFederais* dados) {
    Substitui(FFederais, dados);
}
void TImpostosProdutoServico::SetImpostoImportacao(TImpostoImportacao* dados) {
    Substitui(FImpostoImportacao, dados);
}

bool TImpostosProdutoServico::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosProdutoServico.Valida");
    // No early return, so one call reports both missing parts.
    bool ok = true;
    if (!FFederais) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar os Impostos Federais |TImpostosProdutoServico.Valida|."));
        ok = false;
    }
    if (!FEstaduaisOrigem) {
        v.AdicionaErro(
            QStringLiteral("É obrigatório informar os Impostos Estaduais |TImpostosProdutoServico.Valida|."));
        ok = false;
    }
    return ok;
}

bool TImpostosProduto::Valida() {
    try {
        return TImpostosProdutoServico::Valida();
    } catch (const std::exception&) {
        return false;
    }
}

TImpostosServico::~TImpostosServico() = default;

void TImpostosServico::SetImpostosMunicipais(TImpostosMunicipais* dados) {
    Substitui(FImpostosMunicipais, dados);
}

bool TImpostosServico::Valida() {
    try {
        bool ok = true;
        if (!FImpostosMunicipais) {
            ExigeValidacao(FImpostosValidacao, "TImpostosServico.Valida")
                .AdicionaErro(QStringLiteral(
                    "É obrigatório informar os Impostos Municipais |TImpostosServico.Valida|."));
            ok = false;
        }
        // The base check stands left of && so that it runs, and reports, even when the municipal
        // data is already missing.
        return TImpostosProdutoServico::Valida() && ok;
    } catch (const std::exception&) {
        return false;
    }
}
