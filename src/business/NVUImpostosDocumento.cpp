/*
 * Keeps the parts of a tax document, checks that they are present and adds up its items. The
 * setters take ownership of what they receive; origin and destination state may be one object, so
 * only one of the two owning pointers may hold it. The totalling methods walk the item list, some
 * overwriting document fields and others only returning a sum. UFDestino may be null until Valida
 * has run, because that is where a missing destination falls back to the origin.
 */
#include "business/NVUImpostosDocumento.h"

TImpostosDocumento::TImpostosDocumento(TImpostosValidacao* validacao)
    : FImpostosValidacao(validacao), FItens(std::make_unique<TImpostosItemDocumentoList>()) {}

TImpostosDocumento::~TImpostosDocumento() = default;

namespace {
// Setting the part already held must do nothing: reset with the same pointer would delete the
// object and leave the document pointing at freed memory.
template <class T> void Substitui(std::unique_ptr<T>& atual, T* novo) {
    if (atual.get() != novo) atual.reset(novo);
}
} // namespace

void TImpostosDocumento::SetParceiro(TImpostosParceiro* parceiro) {
    Substitui(FParceiro, parceiro);
}
void TImpostosDocumento::SetFilial(TImpostosFilial* filial) {
    Substitui(FFilial, filial);
}
void TImpostosDocumento::SetNatureza(TImpostosNatureza* natureza) {
    Substitui(FNatureza, natureza);
}
void TImpostosDocumento::SetFilialDestino(TImpostosFilial* filial) {
    Substitui(FFilialDestino, filial);
}

// The order matters: the destination is detached from the old origin before the reset at the end
// frees it, otherwise FUFDestino would dangle. If the new origin is the current destination,
// ownership moves here and FUFDestino keeps pointing at it.
void TImpostosDocumento::SetUFOrigem(TImpostosUF* uf) {
    if (FUFOrigem.get() == uf) return;
    if (FUFDestino == FUFOrigem.get()) FUFDestino = nullptr; // the old origin no longer stands for both
    if (uf && uf == FUFDestinoProprio.get()) FUFDestinoProprio.release(); // now owned as the origin
    FUFOrigem.reset(uf);
}

void TImpostosDocumento::SetUFDestino(TImpostosUF* uf) {
    if (FUFDestino == uf) return;
    if (uf == FUFOrigem.get()) {
        // The origin already owns this state; holding it here as well would delete it twice. The
        // former separate destination is freed.
        FUFDestinoProprio.reset();
    } else {
        FUFDestinoProprio.reset(uf);
    }
    FUFDestino = uf;
}

// Checks everything without stopping at the first failure, so one call reports all the missing
// parts together.
bool TImpostosDocumento::Valida() {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosDocumento.Valida");
    bool ok = true;
    auto falta = [&](bool presente, const char* texto) {
        if (presente) return;
        v.AdicionaErro(QString::fromUtf8(texto));
        ok = false;
    };
    falta(FFilial != nullptr, "É obrigatório informar a Filial do Documento |TImpostosDocumento.Valida|.");
    falta(FParceiro != nullptr,
          "É obrigatório informar o Parceiro do Documento |TImpostosDocumento.Valida|.");
    falta(FNatureza != nullptr,
          "É obrigatório informar a Natureza do Documento |TImpostosDocumento.Valida|.");
    falta(FUFOrigem != nullptr,
          "É obrigatório informar o Estado de Origem do Documento |TImpostosDocumento.Valida|.");
    // Only a nature of type S needs a destination branch. With no nature at all this test passes,
    // as that gap has just been reported.
    falta(!(FNatureza && FNatureza->Tipo == TEnumTipoNatureza::S && !FFilialDestino),
          "É obrigatório informar a Filial de Destino do Documento para Saída via Transferência "
          "|TImpostosDocumento.Valida|.");
    int posicao = 0;
    for (TImpostosItemDocumento* item : *FItens) {
        // Positions in messages count from 1, so the first item is reported as item 1.
        ++posicao;
        if (TImpostosProdutoServico* perfil = item->ImpostosProdutoServico()) {
            if (!perfil->Valida()) ok = false;
        } else {
            v.AdicionaErro(QStringLiteral("É obrigatório informar os Impostos do Produto ou Serviço do Item "
                                          "|TImpostosDocumento.Valida|."),
                           TImpostosValidacao::MontaOrigemItem(posicao));
            ok = false;
        }
    }
    // Done even when the check failed; if the origin is missing too, the destination stays null.
    // SetUFOrigem undoes this link, so Valida must run again after the origin changes.
    if (!FUFDestino) FUFDestino = FUFOrigem.get();
    return ok;
}

// Restarts from zero, so repeated calls do not accumulate. An item without a profile counts in
// ValorItens only. Example: goods of 100 and a service of 50 on promotion without discount give
// 150 in total, 100 goods, 50 services and 50 in both promotion values.
void TImpostosDocumento::SomaValores() {
    ValorItens = ValorProdutos = ValorServicos = ValorItensPromocao = ValorItensPromocaoSemDesconto = 0;
    for (TImpostosItemDocumento* item : *FItens) {
        const double preco = item->PrecoVenda();
        ValorItens += preco;
        if (item->EhProduto()) ValorProdutos += preco;
        if (item->EhServico()) ValorServicos += preco;
        if (item->EmPromocao) {
            ValorItensPromocao += preco;
            if (!item->PermiteDescontoPromocao) ValorItensPromocaoSemDesconto += preco;
        }
    }
}

// Overwrites the document's freight, so the items' shares must be filled in first; with no items
// it becomes 0. The next three methods behave the same way.
void TImpostosDocumento::SomaFrete() {
    Frete = 0;
    for (TImpostosItemDocumento* item : *FItens)
        Frete += item->FreteRateado;
}

void TImpostosDocumento::SomaOutrasDespesas() {
    OutrasDespesas = 0;
    for (TImpostosItemDocumento* item : *FItens)
        OutrasDespesas += item->OutrasDespesasRateadas;
}

void TImpostosDocumento::SomaSeguro() {
    Seguro = 0;
    for (TImpostosItemDocumento* item : *FItens)
        Seguro += item->SeguroRateado;
}

void TImpostosDocumento::SomaDescontoAcrescimo() {
    DescontoAcrescimo = 0;
    for (TImpostosItemDocumento* item : *FItens)
        DescontoAcrescimo += item->DescontoAcrescimoRateado;
}

void TImpostosDocumento::SomaValorMonetario() {
    // Added up in Currency, the type of the items' shares, and converted to double once at the
    // end.
    Currency soma;
    for (TImpostosItemDocumento* item : *FItens)
        soma += item->ValorMonetarioRateado;
    ValorMonetario = soma.ToDouble();
}

bool TImpostosDocumento::TemItemComEntrega() const {
    for (TImpostosItemDocumento* item : *FItens)
        if (item->TemEntrega()) return true;
    return false;
}

double TImpostosDocumento::SomaPrecosVenda() const {
    double soma = 0;
    for (TImpostosItemDocumento* item : *FItens)
        soma += item->PrecoVenda();
    return soma;
}

double TImpostosDocumento::SomaPrecosServicos() const {
    double soma = 0;
    for (TImpostosItemDocumento* item : *FItens)
        if (item->EhServico()) soma += item->PrecoVenda();
    return soma;
}

Currency TImpostosDocumento::SomaPesoRateioFrete() const {
    Currency soma;
    for (TImpostosItemDocumento* item : *FItens)
        soma += item->PesoRateioFrete;
    return soma;
}

Currency TImpostosDocumento::SomaFOBMoeda() const {
    Currency soma;
    for (TImpostosItemDocumento* item : *FItens)
        soma += item->FOBMoeda;
    return soma;
}

Currency TImpostosDocumento::SomaValorAduaneiro() const {
    Currency soma;
    for (TImpostosItemDocumento* item : *FItens)
        soma += item->ValorAduaneiro;
    return soma;
}

TImpostosItemDocumento* TImpostosDocumento::LocalizaItem(const QString& chave) const {
    for (TImpostosItemDocumento* item : *FItens)
        if (item->Chave == chave) return item;
    return nullptr;
}

// ValorItens and the other item sums are left alone; SomaValores restarts them itself. A
// destination state filled in by Valida also stays.
void TImpostosDocumento::LimpaResultados() {
    OperacaoInterna = Contribuinte = ConsumidorFinal = IndicadorIPI = NaturezaTributada = CreditoSimples =
        false;
    // The one flag that rests at true, matching its initial value in the class; clearing it with
    // the others would make a second run start differently from the first.
    RegraUFDestino = true;
    BaseICMS = ValorICMS = BaseICMSST = ValorICMSST = BaseIPI = ValorIPI = 0;
    BaseICMSSTRetido = ValorICMSSTRetido = CreditoSimplesNacional = 0;
    ValorICMSUFOrigem = BaseICMSUFDestino = ValorICMSUFDestino = ValorFCPUFDestino = 0;
    BaseFCP = ValorFCP = BaseFCPST = ValorFCPST = 0;
    ValorICMSDesonerado = Currency();
    BaseISS = ValorISS = ValorPISRetido = ValorCOFINSRetido = ValorCSLLRetido = 0;
    ObservacoesFiscais.clear();
    for (TImpostosItemDocumento* item : *FItens)
        item->LimpaResultados();
}
