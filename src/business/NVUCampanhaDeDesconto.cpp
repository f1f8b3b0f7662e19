/*
 * Holds the in-memory objects of a discount campaign run and turns them into JSON and back. A
 * document owns its lines, each line owns the campaigns applied to it, and each of those owns a
 * campaign with its coupon. The helpers follow the same nesting: a DoJSON builds an object and
 * passes the results of the inner readers to its setters, while a ParaJSON walks down through the
 * getters. Ownership moves by released raw pointers into the setters, and missing lists and
 * coupons are created on first access. Money is kept as whole ten-thousandths, so 12.50 is 125000,
 * and per-unit and summed values are worked out when asked for.
 */
#include "business/NVUCampanhaDeDesconto.h"
#include "business/RoundABNT.h"

#include <cmath>

using namespace APIJSON;

namespace {

// Creates the part on first access, so a caller gets a usable pointer without a null check. The
// unique_ptr keeps ownership, so the caller must not delete the result. A getter built on this can
// change its object, which is why such getters cannot be const.
template <class T> T* criaSeAusente(std::unique_ptr<T>& parte) {
    if (!parte) parte = std::make_unique<T>();
    return parte.get();
}

// Takes ownership of the new pointer and destroys the old part; null leaves the part empty. The
// comparison matters when a caller sets back the pointer it got from the getter: reset would
// otherwise delete the very object it had just stored.
template <class T> void substitui(std::unique_ptr<T>& parte, T* nova) {
    if (nova != parte.get()) parte.reset(nova);
}

// Reads each element of a JSON list (absent or not a list: no elements) into a new list.
template <class Lista, class Ler> std::unique_ptr<Lista> leLista(const TJSONValue* lista, Ler ler) {
    // The result is a list even when the JSON has none, so callers can release it straight into a
    // setter.
    auto r = std::make_unique<Lista>();
    // An element that is not an object reaches the reader as null. The DoJSON functions used here
    // answer null with null, so Adiciona is still called once for that element, with a null
    // pointer.
    if (lista && lista->is_array())
        for (const TJSONValue& e : *lista)
            r->Adiciona(ler(e.is_object() ? &e : nullptr).release());
    return r;
}

// Writes the elements in list order. A null list gives an empty JSON list, and an element whose
// writer returns nullopt is skipped, so the JSON can hold fewer entries than Count().
template <class Lista, class Escrever> TJSONValue escreveLista(Lista* lista, Escrever escrever) {
    TJSONValue r = TJSONUtil::NovaLista();
    if (!lista) return r;
    for (int i = 0; i < lista->Count(); ++i)
        if (auto o = escrever(lista->Itens(i))) TJSONUtil::AdicionaNaLista(r, std::move(*o));
    return r;
}

// Returns the member as it is, without checking its type. It is used for the list members, since
// leLista itself tests for an array; nested objects go through LeObjeto instead. A null or
// non-object parent gives null.
const TJSONValue* membro(const TJSONValue* o, const char* nome) {
    return o && o->is_object() ? TJSONUtil::LeValor(o, QString::fromLatin1(nome)) : nullptr;
}

// Spreads a total over a quantity and rounds to a whole ten-thousandth: 100000 (10.00) over 3
// gives 33333, or 3.3333. Multiplying back may therefore miss the total slightly. A zero or
// negative quantity divides by 1, which returns the total itself and avoids a division by zero.
qint64 porQuantidade(qint64 total, double quantidade) {
    const long double divisor = quantidade > 0 ? quantidade : 1.0;
    // nearbyint follows the current rounding mode, by default ties to even, so 5 over 2 is 2.5 and
    // gives 2. Where long double is wider than double, it also keeps digits of large totals that a
    // double would drop.
    return qint64(std::nearbyint(static_cast<long double>(total) / divisor));
}

} // namespace

// ---- objects ----

TCupomDeDesconto* TCampanhaDeDesconto::GetCupom() {
    // A campaign without a coupon thus returns an empty one, so the pointer cannot tell whether a
    // coupon was set; ParaJSON looks at its key for that.
    return criaSeAusente(FCupom);
}

void TCampanhaDeDesconto::SetCupom(TCupomDeDesconto* cupom) {
    substitui(FCupom, cupom);
}

// The campaign exists from construction, unlike the coupon and the lists, which are created on
// demand. Only a later SetCampanhaDeDesconto with null can leave it empty.
TCampanhaDeDescontoDocumentoItemCampanha::TCampanhaDeDescontoDocumentoItemCampanha(const QString& chave)
    : TNorvelObject(chave), FCampanha(std::make_unique<TCampanhaDeDesconto>()) {}

void TCampanhaDeDescontoDocumentoItemCampanha::SetCampanhaDeDesconto(TCampanhaDeDesconto* campanha) {
    substitui(FCampanha, campanha);
}

// Net effect in currency units: positive for a surcharge, negative for a discount. With a
// surcharge of 5000 and a discount of 125000 the result is (5000 - 125000) / 10000 = -12.00. The
// subtraction is done on the integers, so rounding to two places happens once, at the end.
double TCampanhaDeDescontoDocumentoItemCampanha::ValorTotalAcrescimoDesconto() const {
    return RoundABNT(double(ValorTotalAcrescimo - ValorTotalDesconto) / 10000.0, 2);
}

// Uses the quantity this campaign served, not the quantity of the line. The result is a positive
// number of ten-thousandths, like the total it comes from, as long as that total is positive.
qint64 TCampanhaDeDescontoDocumentoItemCampanha::ValorUnitarioDesconto() const {
    return porQuantidade(ValorTotalDesconto, QuantidadeAtendida);
}

qint64 TCampanhaDeDescontoDocumentoItemCampanha::ValorUnitarioAcrescimo() const {
    return porQuantidade(ValorTotalAcrescimo, QuantidadeAtendida);
}

// The sign picks the field: -12.5 goes to ValorTotalDesconto as a positive 125000, while 12.5 goes
// to ValorTotalAcrescimo. Zero counts as a surcharge. Only the chosen field is written; the other
// keeps the value it had.
void TCampanhaDeDescontoDocumentoItemCampanha::SetValorDescontoAcrescimo(double valor) {
    if (valor < 0)
        ValorTotalDesconto = DezMilesimos(std::fabs(valor));
    else
        ValorTotalAcrescimo = DezMilesimos(valor);
}

// The product is created here, while the list of applied campaigns waits for the first
// GetItensCampanha.
TCampanhaDeDescontoDocumentoItem::TCampanhaDeDescontoDocumentoItem(const QString& chave)
    : TNorvelObject(chave), FProduto(std::make_unique<TProdutoServico>()) {}

TCampanhaDeDescontoDocumentoItemCampanhaList* TCampanhaDeDescontoDocumentoItem::GetItensCampanha() {
    return criaSeAusente(FItensCampanha);
}

void TCampanhaDeDescontoDocumentoItem::SetItensCampanha(TCampanhaDeDescontoDocumentoItemCampanhaList* lista) {
    substitui(FItensCampanha, lista);
}

void TCampanhaDeDescontoDocumentoItem::SetProdutoServico(TProdutoServico* produto) {
    substitui(FProduto, produto);
}

// Adds values that were already rounded to cents, one per campaign, so the sum matches the
// individual amounts shown. Two campaigns of -40 ten-thousandths each round to zero and sum to
// zero, although together they would round to -0.01. No campaigns gives 0.
double TCampanhaDeDescontoDocumentoItem::ValorDescontoAcrescimoAplicados() {
    double soma = 0;
    auto* lista = GetItensCampanha();
    for (int i = 0; i < lista->Count(); ++i)
        soma += lista->Itens(i)->ValorTotalAcrescimoDesconto();
    return soma;
}

// Adds the quantity of each campaign without comparing it with the line's Quantidade. Two
// campaigns that each served the same 3 units give 6, so this is not a count of distinct units.
double TCampanhaDeDescontoDocumentoItem::QuantidadeAtendida() {
    double soma = 0;
    auto* lista = GetItensCampanha();
    for (int i = 0; i < lista->Count(); ++i)
        soma += lista->Itens(i)->QuantidadeAtendida;
    return soma;
}

// Customer, price table and payment plan exist from the start; the five lists are created by their
// getters when first needed.
TCampanhaDeDescontoDocumento::TCampanhaDeDescontoDocumento(const QString& chave)
    : TNorvelObject(chave), FCliente(std::make_unique<TParceiro>()),
      FTabela(std::make_unique<TTabelaDePrecos>()), FPlano(std::make_unique<TPlanoDePagamento>()) {}

// This and the four list getters below return a list owned by the document, empty if none was set.
// Replacing a list through its setter destroys the old one, so a pointer obtained earlier must not
// be used afterwards.
TCupomDeDescontoList* TCampanhaDeDescontoDocumento::GetCupons() {
    return criaSeAusente(FCupons);
}
TCampanhaDeDescontoDocumentoItemList* TCampanhaDeDescontoDocumento::GetItens() {
    return criaSeAusente(FItens);
}
TCupomDeDescontoList* TCampanhaDeDescontoDocumento::GetCuponsUtilizados() {
    return criaSeAusente(FCuponsUtilizados);
}
TCupomDeDescontoList* TCampanhaDeDescontoDocumento::GetCuponsNaoUtilizados() {
    return criaSeAusente(FCuponsNaoUtilizados);
}
TCampanhaDeDescontoList* TCampanhaDeDescontoDocumento::GetCampanhasFuturas() {
    return criaSeAusente(FCampanhasFuturas);
}
void TCampanhaDeDescontoDocumento::SetCupons(TCupomDeDescontoList* lista) {
    substitui(FCupons, lista);
}
void TCampanhaDeDescontoDocumento::SetItens(TCampanhaDeDescontoDocumentoItemList* lista) {
    substitui(FItens, lista);
}
void TCampanhaDeDescontoDocumento::SetCuponsUtilizados(TCupomDeDescontoList* lista) {
    substitui(FCuponsUtilizados, lista);
}
void TCampanhaDeDescontoDocumento::SetCuponsNaoUtilizados(TCupomDeDescontoList* lista) {
    substitui(FCuponsNaoUtilizados, lista);
}
void TCampanhaDeDescontoDocumento::SetCampanhasFuturas(TCampanhaDeDescontoList* lista) {
    substitui(FCampanhasFuturas, lista);
}
// Null is accepted here and in the two setters below. Their parts are not created again on access
// through criaSeAusente in this code, so null stays in place until another object is set.
void TCampanhaDeDescontoDocumento::SetCliente(TParceiro* cliente) {
    substitui(FCliente, cliente);
}
void TCampanhaDeDescontoDocumento::SetTabelaDePrecos(TTabelaDePrecos* tabela) {
    substitui(FTabela, tabela);
}
void TCampanhaDeDescontoDocumento::SetPlanoDePagamento(TPlanoDePagamento* plano) {
    substitui(FPlano, plano);
}

// True as soon as one line has an entry in its campaign list, whatever amount that entry carries.
// GetItensCampanha creates an empty list on the lines visited that had none, which does not alter
// the answer.
bool TCampanhaDeDescontoDocumento::TemCampanhaAplicada() {
    auto* itens = GetItens();
    for (int i = 0; i < itens->Count(); ++i)
        if (itens->Itens(i)->GetItensCampanha()->Count() > 0) return true;
    return false;
}

// ---- coupon ----

std::unique_ptr<TCupomDeDesconto> TCupomDeDescontoHelper::DoJSON(const TJSONValue* o) {
    // Null in gives null out, and the same holds for the other DoJSON functions below. Callers
    // pass that result on to a list or a setter unchecked.
    if (!o) return nullptr;
    auto c = std::make_unique<TCupomDeDesconto>(LeTexto(o, "Chave"));
    c->Filial = LeTexto(o, "Filial");
    c->Sequen = LeTexto(o, "Sequen");
    c->Descricao = LeTexto(o, "Descricao");
    c->DataInclusao = LeData(o, "DataInclusao");
    c->DataAtualizacao = LeData(o, "DataAtualizacao");
    c->Ativo = LeLogico(o, "Ativo");
    c->Numero = LeTexto(o, "Numero");
    // The number may arrive under either name; Numero wins when both are filled. ParaJSON writes
    // the same value under both, so a reader of either name finds it.
    if (c->Numero.isEmpty()) c->Numero = LeTexto(o, "CupomNumero");
    // Enumerations travel as text codes. The conversion here and its counterpart in ParaJSON must
    // stay a matching pair, or a value would change on its way out and back.
    c->TipoDeCodigoImpresso = TEnum::TipoCodigoImpressoDoCodigo(LeTexto(o, "TipoDeCodigoImpresso"));
    c->DataInicioVigencia = LeData(o, "DataInicioVigencia");
    c->DataFinalVigencia = LeData(o, "DataFinalVigencia");
    c->NumeroMaximoDeUso = LeInteiro(o, "NumeroMaximoDeUso");
    c->NumeroMaximoDeUsoPorCliente = LeInteiro(o, "NumeroMaximoDeUsoPorCliente");
    return c;
}

std::optional<TJSONValue> TCupomDeDescontoHelper::ParaJSON(const TCupomDeDesconto* c) {
    // nullopt means there is nothing to write, and escreveLista relies on it to skip null
    // elements. The parameter can be const because only stored fields are read; the writers that
    // call creating getters need a mutable object.
    if (!c) return std::nullopt;
    TJSONValue o = NovoComChave(c->GetKey());
    Texto(o, "Filial", c->Filial);
    Texto(o, "Sequen", c->Sequen);
    Texto(o, "Descricao", c->Descricao);
    Data(o, "DataInclusao", c->DataInclusao);
    Data(o, "DataAtualizacao", c->DataAtualizacao);
    Logico(o, "Ativo", c->Ativo);
    Texto(o, "Numero", c->Numero);
    // Second name for the number, matching the fallback in DoJSON.
    Texto(o, "CupomNumero", c->Numero);
    Texto(o, "TipoDeCodigoImpresso", TEnum::CodigoTipoCodigoImpresso(c->TipoDeCodigoImpresso));
    Data(o, "DataInicioVigencia", c->DataInicioVigencia);
    Data(o, "DataFinalVigencia", c->DataFinalVigencia);
    Inteiro(o, "NumeroMaximoDeUso", c->NumeroMaximoDeUso);
    Inteiro(o, "NumeroMaximoDeUsoPorCliente", c->NumeroMaximoDeUsoPorCliente);
    return o;
}

std::unique_ptr<TCupomDeDescontoList> TCupomDeDescontoHelper::ListaDoJSON(const TJSONValue* lista) {
    return leLista<TCupomDeDescontoList>(lista, [](const TJSONValue* e) { return DoJSON(e); });
}

TJSONValue TCupomDeDescontoHelper::ListaParaJSON(TCupomDeDescontoList* lista) {
    return escreveLista(lista, [](TCupomDeDesconto* c) { return ParaJSON(c); });
}

// ---- campaign ----

std::unique_ptr<TCampanhaDeDesconto> TCampanhaDeDescontoHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto c = std::make_unique<TCampanhaDeDesconto>(LeTexto(o, "Chave"));
    c->Filial = LeTexto(o, "Filial");
    c->Sequen = LeTexto(o, "Sequen");
    c->Descricao = LeTexto(o, "Descricao");
    c->Ativo = LeLogico(o, "Ativo");
    c->DataInicioVigencia = LeData(o, "DataInicioVigencia");
    c->DataFinalVigencia = LeData(o, "DataFinalVigencia");
    c->TipoAplicacao = TEnum::TipoAplicacaoCampanhaDoCodigo(LeTexto(o, "TipoAplicacao"));
    c->CanalAplicacao = TEnum::CanalVendaDoCodigo(LeTexto(o, "CanalAplicacao"));
    c->FilialAplicacao = LeTexto(o, "FilialAplicacao");
    c->PermiteUsoComOutrosDescontos = LeLogico(o, "PermiteUsoComOutrosDescontos");
    c->IgnorarValorCampanhaDescontoMinimo = LeLogico(o, "IgnorarValorCampanhaDescontoMinimo");
    c->ValorMinimoCompra = LeMoeda(o, "ValorMinimoCompra");
    c->SolicitaPermissaoVendaAbaixoCustoReposicao = LeLogico(o, "SolicitaPermissaoVendaAbaixoCustoReposicao");
    c->RegraAcordoComercial = TEnum::RegraAcordoComercialDoCodigo(LeTexto(o, "RegraAcordoComercial"));
    // Without a nested coupon FCupom stays unset, and the first GetCupom creates an empty one.
    if (const TJSONValue* cupom = LeObjeto(o, "Cupom"))
        c->SetCupom(TCupomDeDescontoHelper::DoJSON(cupom).release());
    return c;
}

std::optional<TJSONValue> TCampanhaDeDescontoHelper::ParaJSON(TCampanhaDeDesconto* c) {
    if (!c) return std::nullopt;
    // Creates the coupon if the campaign had none, so the pointer is valid for the key test
    // further down, at the price of changing the campaign while writing it.
    TCupomDeDesconto* cupom = c->GetCupom();
    TJSONValue o = NovoComChave(c->GetKey());
    Texto(o, "Filial", c->Filial);
    Texto(o, "Sequen", c->Sequen);
    Texto(o, "Descricao", c->Descricao);
    Logico(o, "Ativo", c->Ativo);
    Data(o, "DataInicioVigencia", c->DataInicioVigencia);
    Data(o, "DataFinalVigencia", c->DataFinalVigencia);
    Texto(o, "TipoAplicacao", TEnum::CodigoTipoAplicacaoCampanha(c->TipoAplicacao));
    Texto(o, "CanalAplicacao", TEnum::CodigoCanalVenda(c->CanalAplicacao));
    Texto(o, "FilialAplicacao", c->FilialAplicacao);
    Logico(o, "PermiteUsoComOutrosDescontos", c->PermiteUsoComOutrosDescontos);
    Logico(o, "IgnorarValorCampanhaDescontoMinimo", c->IgnorarValorCampanhaDescontoMinimo);
    Moeda(o, "ValorMinimoCompra", c->ValorMinimoCompra);
    Logico(o, "SolicitaPermissaoVendaAbaixoCustoReposicao", c->SolicitaPermissaoVendaAbaixoCustoReposicao);
    Texto(o, "RegraAcordoComercial", TEnum::CodigoRegraAcordoComercial(c->RegraAcordoComercial));
    // The key decides whether there is a coupon to write. This keeps the empty object made by
    // GetCupom out of the JSON, but it also means that a coupon with a number and no key is left
    // out.
    if (!cupom->GetKey().isEmpty()) Objeto(o, "Cupom", TCupomDeDescontoHelper::ParaJSON(cupom));
    return o;
}

std::unique_ptr<TCampanhaDeDescontoList> TCampanhaDeDescontoHelper::ListaDoJSON(const TJSONValue* lista) {
    return leLista<TCampanhaDeDescontoList>(lista, [](const TJSONValue* e) { return DoJSON(e); });
}

TJSONValue TCampanhaDeDescontoHelper::ListaParaJSON(TCampanhaDeDescontoList* lista) {
    return escreveLista(lista, [](TCampanhaDeDesconto* c) { return ParaJSON(c); });
}

// ---- campaign applied to a line ----

std::unique_ptr<TCampanhaDeDescontoDocumentoItemCampanha>
TCampanhaDeDescontoDocumentoItemCampanhaHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto i = std::make_unique<TCampanhaDeDescontoDocumentoItemCampanha>(LeTexto(o, "Chave"));
    // The campaign made by the constructor is replaced only when the JSON brings one, so a missing
    // member leaves an empty campaign rather than null.
    if (const TJSONValue* campanha = LeObjeto(o, "CampanhaDeDesconto"))
        i->SetCampanhaDeDesconto(TCampanhaDeDescontoHelper::DoJSON(campanha).release());
    i->TipoAplicacao = TEnum::TipoAplicacaoItemCampanhaDoCodigo(LeTexto(o, "TipoAplicacao"));
    i->ValorAplicado = LeQuantidade(o, "ValorAplicado");
    i->QuantidadeAtendida = LeQuantidade(o, "QuantidadeAtendida");
    i->SolicitaPermissaoDeDescontoAcimaDoPermitido =
        LeLogico(o, "SolicitaPermissaoDeDescontoAcimaDoPermitido");
    i->ValorTotalDesconto = LeMoeda(o, "ValorTotalDesconto");
    i->ValorTotalAcrescimo = LeMoeda(o, "ValorTotalAcrescimo");
    // the net value decides: it overwrites the total on its side
    i->SetValorDescontoAcrescimo(LeQuantidade(o, "ValorTotalAcrescimoDesconto"));
    return i;
}

std::optional<TJSONValue>
TCampanhaDeDescontoDocumentoItemCampanhaHelper::ParaJSON(TCampanhaDeDescontoDocumentoItemCampanha* i) {
    if (!i) return std::nullopt;
    TCampanhaDeDesconto* campanha = i->GetCampanhaDeDesconto();
    // The campaign may have been set to null, yet its key and coupon are read below without a
    // check. The new one is handed to the item, which owns it from then on, so nothing leaks and
    // later calls find it too.
    if (!campanha) {
        campanha = new TCampanhaDeDesconto();
        i->SetCampanhaDeDesconto(campanha);
    }
    TJSONValue o = NovoComChave(i->GetKey());
    Objeto(o, "CampanhaDeDesconto", TCampanhaDeDescontoHelper::ParaJSON(campanha));
    // The campaign and coupon keys are repeated beside the nested object for readers that want
    // only the keys. DoJSON ignores both and takes them from the nested campaign. The coupon key
    // is passed on here even when empty, whereas the nested coupon is then omitted.
    Texto(o, "CampanhaDescontoChave", campanha->GetKey());
    Texto(o, "CupomDescontoChave", campanha->GetCupom()->GetKey());
    Texto(o, "TipoAplicacao", TEnum::CodigoTipoAplicacaoItemCampanha(i->TipoAplicacao));
    Quantidade(o, "ValorAplicado", i->ValorAplicado);
    Quantidade(o, "QuantidadeAtendida", i->QuantidadeAtendida);
    Logico(o, "SolicitaPermissaoDeDescontoAcimaDoPermitido", i->SolicitaPermissaoDeDescontoAcimaDoPermitido);
    Moeda(o, "ValorTotalDesconto", i->ValorTotalDesconto);
    // The two unit values are derived from the totals and the served quantity at the moment of
    // writing. DoJSON does not read them back, so editing them in the JSON has no effect on the
    // object.
    Moeda(o, "ValorUnitarioDesconto", i->ValorUnitarioDesconto());
    Moeda(o, "ValorTotalAcrescimo", i->ValorTotalAcrescimo);
    Moeda(o, "ValorUnitarioAcrescimo", i->ValorUnitarioAcrescimo());
    // Written in currency units, with its sign, unlike the totals above, which are handed over as
    // ten-thousandths. This is the value DoJSON feeds to SetValorDescontoAcrescimo.
    Quantidade(o, "ValorTotalAcrescimoDesconto", i->ValorTotalAcrescimoDesconto());
    return o;
}

std::unique_ptr<TCampanhaDeDescontoDocumentoItemCampanhaList>
TCampanhaDeDescontoDocumentoItemCampanhaHelper::ListaDoJSON(const TJSONValue* lista) {
    return leLista<TCampanhaDeDescontoDocumentoItemCampanhaList>(
        lista, [](const TJSONValue* e) { return DoJSON(e); });
}

TJSONValue TCampanhaDeDescontoDocumentoItemCampanhaHelper::ListaParaJSON(
    TCampanhaDeDescontoDocumentoItemCampanhaList* lista) {
    return escreveLista(lista, [](TCampanhaDeDescontoDocumentoItemCampanha* i) { return ParaJSON(i); });
}

// ---- line ----

std::unique_ptr<TCampanhaDeDescontoDocumentoItem>
TCampanhaDeDescontoDocumentoItemHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto i = std::make_unique<TCampanhaDeDescontoDocumentoItem>(LeTexto(o, "Chave"));
    i->NumeroItem = LeInteiro(o, "NumeroItem");
    // Whatever the product reader returns takes the place of the product made by the constructor,
    // even a null; there is no test first, as there is for the campaign of an applied item.
    i->SetProdutoServico(TProdutoServicoHelper::DoJSON(LeObjeto(o, "ProdutoServico")).release());
    i->Quantidade = LeQuantidade(o, "Quantidade");
    i->ValorUnitario = LeMoeda(o, "ValorUnitario");
    i->ValorDesconto = LeMoeda(o, "ValorDesconto");
    i->ValorAcrescimo = LeMoeda(o, "ValorAcrescimo");
    i->ValorTotalSemAcrescimoDesconto = LeMoeda(o, "ValorTotalSemAcrescimoDesconto");
    i->ValorTotal = LeMoeda(o, "ValorTotal");
    // The member name must match the one in ParaJSON letter for letter, or the flag would be lost
    // between writing and reading.
    i->PrecoPromocinal = LeLogico(o, "PrecoPromocinal");
    i->PrecoDeTabela = LeMoeda(o, "PrecoDeTabela");
    i->ChaveOrigem = LeTexto(o, "ChaveOrigem");
    i->PossuiAcordoComercial = LeLogico(o, "PossuiAcordoComercial");
    // ListaDoJSON returns a list even for an absent member, so a line read from JSON has its own,
    // possibly empty, campaign list.
    i->SetItensCampanha(
        TCampanhaDeDescontoDocumentoItemCampanhaHelper::ListaDoJSON(membro(o, "ItensCampanha")).release());
    return i;
}

std::optional<TJSONValue>
TCampanhaDeDescontoDocumentoItemHelper::ParaJSON(TCampanhaDeDescontoDocumentoItem* i) {
    if (!i) return std::nullopt;
    TJSONValue o = NovoComChave(i->GetKey());
    Inteiro(o, "NumeroItem", i->NumeroItem);
    Objeto(o, "ProdutoServico", TProdutoServicoHelper::ParaJSON(i->GetProdutoServico()));
    Quantidade(o, "Quantidade", i->Quantidade);
    Moeda(o, "ValorUnitario", i->ValorUnitario);
    Moeda(o, "ValorDesconto", i->ValorDesconto);
    Moeda(o, "ValorAcrescimo", i->ValorAcrescimo);
    Moeda(o, "ValorTotalSemAcrescimoDesconto", i->ValorTotalSemAcrescimoDesconto);
    Moeda(o, "ValorTotal", i->ValorTotal);
    Logico(o, "PrecoPromocinal", i->PrecoPromocinal);
    Moeda(o, "PrecoDeTabela", i->PrecoDeTabela);
    Texto(o, "ChaveOrigem", i->ChaveOrigem);
    Logico(o, "PossuiAcordoComercial", i->PossuiAcordoComercial);
    Objeto(o, "ItensCampanha",
           TCampanhaDeDescontoDocumentoItemCampanhaHelper::ListaParaJSON(i->GetItensCampanha()));
    // These two sums are computed from the campaign list just written and are not read by DoJSON.
    // After reading, they follow from the entries of ItensCampanha again.
    Numero(o, "ValorDescontoAcrescimoAplicados", i->ValorDescontoAcrescimoAplicados());
    Numero(o, "QuantidadeAtendida", i->QuantidadeAtendida());
    return o;
}

std::unique_ptr<TCampanhaDeDescontoDocumentoItemList>
TCampanhaDeDescontoDocumentoItemHelper::ListaDoJSON(const TJSONValue* lista) {
    return leLista<TCampanhaDeDescontoDocumentoItemList>(lista,
                                                         [](const TJSONValue* e) { return DoJSON(e); });
}

TJSONValue
TCampanhaDeDescontoDocumentoItemHelper::ListaParaJSON(TCampanhaDeDescontoDocumentoItemList* lista) {
    return escreveLista(lista, [](TCampanhaDeDescontoDocumentoItem* i) { return ParaJSON(i); });
}

// ---- document ----

std::unique_ptr<TCampanhaDeDescontoDocumento>
TCampanhaDeDescontoDocumentoHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto d = std::make_unique<TCampanhaDeDescontoDocumento>(LeTexto(o, "Chave"));
    // Customer, price table and payment plan are replaced unconditionally by what their readers
    // return, so the objects made by the constructor do not survive this function.
    d->SetCliente(TParceiroHelper::DoJSON(LeObjeto(o, "Cliente")).release());
    d->Filial = LeTexto(o, "Filial");
    d->CNPJFilial = LeTexto(o, "CNPJFilial");
    d->CanalVenda = TEnum::CanalVendaDoCodigo(LeTexto(o, "CanalVenda"));
    d->ValorTotal = LeMoeda(o, "ValorTotal");
    d->DataVenda = LeData(o, "DataVenda");
    d->SetTabelaDePrecos(TTabelaDePrecosHelper::DoJSON(LeObjeto(o, "TabelaDePrecos")).release());
    d->SetPlanoDePagamento(TPlanoDePagamentoHelper::DoJSON(LeObjeto(o, "PlanoDePagamento")).release());
    // The five lists go through membro, which hands over the raw value; an absent member or one of
    // another type becomes an empty list instead of failing the whole document.
    d->SetItens(TCampanhaDeDescontoDocumentoItemHelper::ListaDoJSON(membro(o, "Itens")).release());
    d->SetCupons(TCupomDeDescontoHelper::ListaDoJSON(membro(o, "Cupons")).release());
    d->SetCuponsUtilizados(TCupomDeDescontoHelper::ListaDoJSON(membro(o, "CuponsUtilizados")).release());
    d->SetCuponsNaoUtilizados(
        TCupomDeDescontoHelper::ListaDoJSON(membro(o, "CuponsNaoUtilizados")).release());
    d->SetCampanhasFuturas(TCampanhaDeDescontoHelper::ListaDoJSON(membro(o, "CampanhasFuturas")).release());
    return d;
}

// Takes a mutable document because the getters create missing lists on the way. Absent lists are
// therefore written as empty JSON lists, not as null.
std::optional<TJSONValue> TCampanhaDeDescontoDocumentoHelper::ParaJSON(TCampanhaDeDescontoDocumento* d) {
    if (!d) return std::nullopt;
    TJSONValue o = NovoComChave(d->GetKey());
    Texto(o, "Filial", d->Filial);
    Texto(o, "CNPJFilial", d->CNPJFilial);
    Texto(o, "CanalVenda", TEnum::CodigoCanalVenda(d->CanalVenda));
    Objeto(o, "Cliente", TParceiroHelper::ParaJSON(d->GetCliente()));
    // The stored total is written as it stands; it is not recomputed from the lines, so whoever
    // changes the lines must also update it.
    Moeda(o, "ValorTotal", d->ValorTotal);
    Data(o, "DataVenda", d->DataVenda);
    Objeto(o, "TabelaDePrecos", TTabelaDePrecosHelper::ParaJSON(d->GetTabelaDePrecos()));
    Objeto(o, "Itens", TCampanhaDeDescontoDocumentoItemHelper::ListaParaJSON(d->GetItens()));
    Objeto(o, "Cupons", TCupomDeDescontoHelper::ListaParaJSON(d->GetCupons()));
    Objeto(o, "CuponsUtilizados", TCupomDeDescontoHelper::ListaParaJSON(d->GetCuponsUtilizados()));
    Objeto(o, "CuponsNaoUtilizados", TCupomDeDescontoHelper::ListaParaJSON(d->GetCuponsNaoUtilizados()));
    Objeto(o, "CampanhasFuturas", TCampanhaDeDescontoHelper::ListaParaJSON(d->GetCampanhasFuturas()));
    Objeto(o, "PlanoDePagamento", TPlanoDePagamentoHelper::ParaJSON(d->GetPlanoDePagamento()));
    // Derived from the lines at the time of writing and ignored by DoJSON, so a reader of the JSON
    // can learn whether a campaign took effect without walking through the lines.
    Logico(o, "TemCampanhaAplicada", d->TemCampanhaAplicada());
    return o;
}
