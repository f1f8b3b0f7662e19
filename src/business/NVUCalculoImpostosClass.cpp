/*
 * Validates one tax document, spreads its document-level amounts over the items, computes ICMS by
 * substitution (ST), sums the item values into document totals and writes the fiscal remarks.
 * CalculaImpostos covers validation, apportioning and the parameter steps. ST, totals and remarks
 * are separate steps that read what earlier steps left in the items and the document, so their
 * order matters: own ICMS, IPI and the shares before ST, ST before the totals, the totals before
 * the remarks. The steps share Documento and Configuracoes, and problems are collected as messages
 * in the validation object. An exception is raised when the model is incomplete or when messages
 * exist at the end of the run.
 */
#include "business/NVUCalculoImpostosClass.h"

#include "business/RoundABNT.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace {

// Rounds money to cents. Shares are rounded one by one before they are summed, which is why the
// apportioning methods end up with a remainder to place.
double Arred(double v) {
    return RoundABNT(v, 2);
}

QString Valor(double v) {
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

// The comparison is exact, so blanks around a code prevent a match; an empty code matches none of
// the lists used here.
bool Um(const QString& valor, std::initializer_list<const char*> opcoes) {
    for (const char* o : opcoes)
        if (valor == QLatin1String(o)) return true;
    return false;
}

bool TipoUm(TEnumTipoNatureza tipo, std::initializer_list<TEnumTipoNatureza> tipos) {
    for (TEnumTipoNatureza t : tipos)
        if (tipo == t) return true;
    return false;
}

// Separates lines inside a single remark, so that a text of several lines stays one entry of the
// list.
const QString Quebra = QStringLiteral("\r\n");

// ICMS taxation types the shared steps test (TRIB).
constexpr TEnumTipoTributacao TributacaoNormal = TEnumTipoTributacao::Tipo0; // code "0": taxed
constexpr TEnumTipoTributacao TributacaoST = TEnumTipoTributacao::Tipo3;     // code "3": substitution

} // namespace

TCalculoImpostosClass::TCalculoImpostosClass(TImpostos* impostos, TImpostosValidacao* validacao)
    : FImpostos(impostos), FImpostosValidacao(validacao) {}

TCalculoImpostosClass::~TCalculoImpostosClass() = default;

// Prefixes the step with the class name, giving for example "TCalculoImpostosClass.Valida". The
// joined text is a temporary that lives only until the call ends, so its pointer must not be kept.
TImpostosValidacao& TCalculoImpostosClass::Validacao(const char* passo) const {
    return ExigeValidacao(FImpostosValidacao, (QByteArray("TCalculoImpostosClass.") + passo).constData());
}

// Does not return: callers rely on the exception to stop before they use missing parts. The
// exception carries only the general text of message 999, or an empty text without a validation
// object; the details are in the collected messages.
void TCalculoImpostosClass::Falha() const {
    throw Exception(FImpostosValidacao ? FImpostosValidacao->MontaTexto(999) : QString());
}

// The destination state's data win only when the configuration asks for them and they have a
// taxation type; otherwise the origin state's data are used.
TImpostosEstaduais* TCalculoImpostosClass::DadosST(const TImpostosItemDocumento* item) const {
    TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
    TImpostosEstaduais* destino = perfil->EstaduaisDestino();
    if (Configuracoes->UsaImpostosUFDestino && destino->TipoTributacao != TEnumTipoTributacao::Nenhum)
        return destino;
    return perfil->EstaduaisOrigem();
}

// Finds the item by pointer, not by content, and counts from 1 as the validation messages do. 0
// means that the item does not belong to the document.
int TCalculoImpostosClass::PosicaoItem(const TImpostosItemDocumento* item) const {
    for (int i = 0; i < Documento->Itens()->Count(); ++i)
        if (Documento->Itens()->Item(i) == item) return i + 1;
    return 0;
}

// Tests for presence only, not for valid values. The tax profile is tested before its federal and
// state parts are read, and a service must also have its municipal taxes.
bool TCalculoImpostosClass::ModeloCompleto() const {
    if (!Documento || !Configuracoes) return false;
    if (!Documento->Filial() || !Documento->Parceiro() || !Documento->Natureza() || !Documento->UFOrigem() ||
        !Documento->UFDestino())
        return false;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
        if (!perfil || !perfil->Federais() || !perfil->EstaduaisOrigem()) return false;
        if (auto* servico = dynamic_cast<TImpostosServico*>(perfil);
            servico && !servico->ImpostosMunicipais())
            return false;
    }
    return true;
}

// CalculaICMSST uses this to keep the own ICMS of an item to which ST does not apply.
bool TCalculoImpostosClass::VendaInterestadualNaoContribuinte() const {
    return !Documento->OperacaoInterna && Documento->ConsumidorFinal && !Documento->Contribuinte;
}

// Both branches must be tax substitutes and their numbers must differ, so a document issued to the
// branch itself does not count as a transfer. Without a destination branch the answer is false.
bool TCalculoImpostosClass::TransferenciaEntreFiliaisST() const {
    const TImpostosFilial* destino = Documento->FilialDestino();
    return destino && Documento->Natureza()->Tipo == TEnumTipoNatureza::S &&
           Documento->Parceiro()->TipoPessoa == TEnumTipoPessoa::Tipo5 &&
           Documento->Filial()->SubstitutoTributario && destino->SubstitutoTributario &&
           Documento->Filial()->CNPJ != Documento->Parceiro()->NumeroDocumento;
}

// Each flag clears one group and leaves the others untouched; a null item is ignored. The icms
// flag also clears ISS, while the st flag leaves the retained ST and the FCP-ST values alone.
void TCalculoImpostosClass::ZeraValores(TImpostosItemDocumento* item, bool icms, bool st, bool fcp,
                                        bool desoneracao, bool pisCofins) {
    if (!item) return;
    if (icms) {
        item->BaseICMSIntegral = item->ValorICMSIntegral = 0;
        item->BaseICMS = item->ValorICMS = 0;
        item->BaseISS = item->ValorISS = 0;
    }
    if (st) item->BaseICMSST = item->ValorICMSST = 0;
    if (fcp) item->BaseFCP = item->ValorFCP = 0;
    if (desoneracao) item->ValorICMSDesonerado = Currency();
    if (pisCofins) item->BasePIS = item->BaseCOFINS = item->ValorPIS = item->ValorCOFINS = 0;
}

double TCalculoImpostosClass::ValorLiquidoItem(TImpostosItemDocumento*) {
    return 0;
}

// ---- validation ----

void TCalculoImpostosClass::Valida() {
    // Errors are collected rather than raised, so one run can report several problems, such as a
    // missing document together with missing settings.
    TImpostosValidacao& v = Validacao("Valida");
    if (!Documento)
        v.AdicionaErro(QStringLiteral(
            "É obrigatório informar o Documento para calcular os Impostos |TCalculoImpostosClass.Valida|."));
    if (!Configuracoes)
        v.AdicionaErro(QStringLiteral("É obrigatório informar as configurações para calcular os Impostos "
                                      "|TCalculoImpostosClass.Valida|."));
    // The remaining checks all read the document, so nothing more can be tested without it.
    if (!Documento) return;
    if (!Documento->Valida())
        v.AdicionaErro(QStringLiteral("Houve erro na validação do Documento |FDocumento.Valida|."));
    // Parts the document check found missing were reported there.
    if (Documento->Filial() && !Documento->Filial()->Valida())
        v.AdicionaErro(QStringLiteral("Houve erro na validação da Filial |FDocumento.Filial.Valida|."));
    if (Documento->Parceiro() && !Documento->Parceiro()->Valida())
        v.AdicionaErro(QStringLiteral("Houve erro na validação do Parceiro |FDocumento.Parceiro.Valida|."));
    if (Documento->Natureza() && !Documento->Natureza()->Valida())
        v.AdicionaErro(QStringLiteral("Houve erro na validação da Natureza |FDocumento.Natureza.Valida|."));
    if (Documento->UFOrigem() && !Documento->UFOrigem()->Valida())
        v.AdicionaErro(
            QStringLiteral("Houve erro na validação do Estado de Origem |FDocumento.UFOrigem.Valida|."));
    if (Documento->UFDestino() && !Documento->UFDestino()->Valida())
        v.AdicionaErro(
            QStringLiteral("Houve erro na validação do Estado de Destino |FDocumento.UFDestino.Valida|."));
}

// Reads CSTICMS and ValorICMSST, so it has to run after both are set. Codes 090 and 900 may or may
// not involve ST, so they require a CEST only when ST was charged: 090 with an ST value of 0
// passes, with 12.00 it is reported.
void TCalculoImpostosClass::ValidaCEST() {
    TImpostosValidacao& v = Validacao("ValidaCEST");
    if (!Configuracoes || !Configuracoes->ValidaCEST || !Documento) return;
    int posicao = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        // Counted before any item is skipped, so the message shows the item's place in the
        // document and not its place among the items checked.
        ++posicao;
        if (!item->EhProduto() || !item->ImpostosProdutoServico()->CEST.trimmed().isEmpty()) continue;
        const QString& cst = item->CSTICMS;
        if (Um(cst, {"010", "030", "060", "070", "201", "202", "203", "500"}) ||
            (Um(cst, {"090", "900"}) && item->ValorICMSST > 0))
            v.AdicionaErro(QStringLiteral("É obrigatório informar o CEST quando houver operação com ICMS-ST "
                                          "|TImpostos.ValidaCEST|."),
                           TImpostosValidacao::MontaOrigemItem(posicao));
    }
}

// The CST decides which range the IPI code must fall in, and an item gets at most one message.
// With CST 02, for example, code 301 passes and 300 is reported; with CST 55 the code must lie
// between 101 and 199.
void TCalculoImpostosClass::ValidaCodEnquadramentoIPI() {
    TImpostosValidacao& v = Validacao("ValidaCodEnquadramentoIPI");
    if (!Configuracoes || !Configuracoes->ValidaCodEnquadramentoIPI || !Documento) return;
    int posicao = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        ++posicao;
        if (!item->EhProduto()) continue;
        QString cst = item->CSTIPI;
        // Blanks are removed from a copy, so " 02" is recognised as 02 and the item keeps its
        // original text.
        cst.remove(QLatin1Char(' '));
        const int codigo = item->CodigoEnquadramentoIPI;
        const QString enq = QString::number(codigo);
        QString erro;
        if (cst.isEmpty()) {
            erro = QStringLiteral("CST de IPI não informado.");
        } else if (Um(cst, {"02", "52"})) {
            if (codigo < 301 || codigo > 399)
                erro = QStringLiteral(
                           "Código de Enquadramento do IPI incompatível com CST de Isenção (CST = 02, 52 / "
                           "Cód. Enq. = %1. Faixa permitida: 301 a 399). "
                           "[TImpostos.ValidaCodEnquadramentoIPI]")
                           .arg(enq);
        } else if (Um(cst, {"04", "54"})) {
            if (codigo < 1 || codigo > 99)
                erro = QStringLiteral(
                           "Código de Enquadramento do IPI incompatível com CST de Imunidade (CST = 04, "
                           "54 / Cód. Enq. = %1. Faixa permitida: 001 a 099). "
                           "[TImpostos.ValidaCodEnquadramentoIPI]")
                           .arg(enq);
        } else if (Um(cst, {"05", "55"})) {
            if (codigo < 101 || codigo > 199)
                erro = QStringLiteral(
                           "Código de Enquadramento do IPI incompatível com CST de Suspensão (CST = 05, "
                           "55 / Cód. Enq. = %1. Faixa permitida: 101 a 199). "
                           "[TImpostos.ValidaCodEnquadramentoIPI]")
                           .arg(enq);
        } else if (!((codigo >= 601 && codigo <= 608) || codigo == 999)) {
            // Any CST not handled above ends here, including one that is not in the message's
            // list. With CST 50, codes 608 and 999 pass while 609 is reported.
            erro = QStringLiteral(
                       "Código de Enquadramento incompatível com CST (CST = 00, 50, 01, 51, 03, 53, 49, "
                       "99 / Cód. Enq. = %1. Faixa permitida: 601 a 608 ou 999). "
                       "[TImpostos.ValidaCodEnquadramentoIPI]")
                       .arg(enq);
        }
        if (!erro.isEmpty()) v.AdicionaErro(erro, TImpostosValidacao::MontaOrigemItem(posicao));
    }
}

// These checks look at calculated values, unlike Valida, which looks at the input. They do not
// stop at the first problem: one that adds messages does not keep the next from running.
void TCalculoImpostosClass::ValidaCalculo() {
    ValidaCEST();
    ValidaCodEnquadramentoIPI();
    ValidaAliquotaICMS();
}

// ---- parameters shared by the engines ----

void TCalculoImpostosClass::DefineCreditoSimples() {
    const TImpostosFilial* filial = Documento->Filial();
    // All four conditions must hold: regime 0, a branch that grants the credit, a buyer who is not
    // a final consumer and a buyer who is not under Simples. MontaObservacoesFiscais reads this
    // flag before it mentions the credit.
    Documento->CreditoSimples = filial->RegimeTributario == 0 && filial->PermiteCreditoSimples &&
                                !Documento->ConsumidorFinal && !Documento->Parceiro()->OptanteSimples;
}

// Items that are not under substitution keep the percentage they had.
void TCalculoImpostosClass::DefineReducaoBaseST(TImpostosItemDocumento* item) {
    if (item->TipoTributacao != TributacaoST) return;
    // The destination state decides whether the reduction applies: Outro in any operation, D only
    // inside the state, O only between states. The percentage itself comes from DadosST, which may
    // pick the origin state. It is a rate and not money, hence four decimals.
    const TEnumAplicacaoReducao aplicacao =
        item->ImpostosProdutoServico()->EstaduaisDestino()->AplicacaoReducao;
    const bool interna = Documento->OperacaoInterna;
    if (aplicacao == TEnumAplicacaoReducao::Outro || (aplicacao == TEnumAplicacaoReducao::D && interna) ||
        (aplicacao == TEnumAplicacaoReducao::O && !interna))
        item->PercentualReducaoBaseST = RoundABNT(DadosST(item)->PercentualReducaoConsumidor, 4);
    else
        item->PercentualReducaoBaseST = 0;
}

// Sets the rate CalculaICMSST later applies to the ST base, so it must run before it. Partners of
// type Tipo3 get the special rate of the destination state.
void TCalculoImpostosClass::DefineAliquotaInterna(TImpostosItemDocumento* item) {
    if (!item->EhProduto() || item->TipoTributacao != TributacaoST) return;
    const TImpostosEstaduais* destino = item->ImpostosProdutoServico()->EstaduaisDestino();
    item->AliquotaICMSST = Documento->Parceiro()->TipoPessoa == TEnumTipoPessoa::Tipo3
                               ? destino->AliquotaICMSEspecial
                               : destino->AliquotaICMS;
    // A rate of 0 is taken as not filled in, and the internal rate of the origin state replaces
    // it.
    if (item->AliquotaICMSST == 0) item->AliquotaICMSST = Documento->UFOrigem()->AliquotaInterna;
}

// ---- apportioning ----

void TCalculoImpostosClass::RateiaDescontoAcrescimo() {
    TImpostosValidacao& v = Validacao("RateiaDescontoAcrescimo");
    // Without item value there is nothing to share by, and nature A takes no part; in both cases
    // the shares already in the items stay as they were.
    if (Documento->ValorItens == 0 || Documento->Natureza()->Tipo == TEnumTipoNatureza::A) return;
    const double valor = Documento->DescontoAcrescimo;
    // Zero counts as a surcharge, so it is spread over all items and sets their shares to 0.
    const bool acrescimo = valor >= 0;
    // A discount is shared only among items that accept one, so the value of promotion items
    // without discount leaves the base. A surcharge falls on all items and uses the full value.
    const double base =
        acrescimo ? Documento->ValorItens : Documento->ValorItens - Documento->ValorItensPromocaoSemDesconto;
    // When every item is in promotion without discount the base is 0; returning here also avoids a
    // division by zero.
    if (Arred(base) <= 0) {
        v.AdicionaErro(QStringLiteral("Não é permitido desconto para documento exclusivamente em promoção. "
                                      "|TCalculoImpostosClass.RateiaDescontoAcrescimo|."));
        return;
    }
    auto aceitaDesconto = [](const TImpostosItemDocumento* item) {
        return !item->EmPromocao || item->PermiteDescontoPromocao;
    };
    double soma = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        // A discount of -10.00 over items of 33.33, 33.33 and 33.34 gives -3.33 three times, in
        // sum -9.99. The missing -0.01 is placed below. Items that refuse a discount are set to 0,
        // which also removes a share from an earlier run.
        item->DescontoAcrescimoRateado =
            (aceitaDesconto(item) || acrescimo) ? Arred(valor * item->PrecoVenda() / base) : 0;
        soma += item->DescontoAcrescimoRateado;
    }
    // The remainder is worked out on absolute amounts and then gets the sign of the document's
    // amount. For -10.00 with shares of -9.99 it is 0.01, which becomes -0.01; with shares of
    // -10.01 it is -0.01, which becomes 0.01 and takes the excess back.
    double resto = Arred(Arred(std::fabs(valor)) - std::fabs(soma));
    if (valor < 0) resto = -resto;
    if (resto == 0) return;
    TImpostosItemDocumento* ajuste = nullptr;
    // The first item that accepts a discount and can absorb the remainder takes all of it; it is
    // not split further.
    for (TImpostosItemDocumento* item : *Documento->Itens())
        if (aceitaDesconto(item) && item->AceitaAjuste(resto)) {
            ajuste = item;
            break;
        }
    // A surcharge is shared by every item: when no item outside promotion is there, the first one takes
    // the remainder, so that the shares add up to the document's amount.
    if (!ajuste && acrescimo && Documento->Itens()->Count() > 0) ajuste = Documento->Itens()->Item(0);
    // No item is found only for a discount that no item can absorb or for a document without
    // items; the shares then stay as rounded.
    if (ajuste) ajuste->DescontoAcrescimoRateado = Arred(ajuste->DescontoAcrescimoRateado + resto);
}

// The member pointer selects the item field to fill, so insurance and other expenses share one
// routine. Insurance of 10.00 over three items of 50.00 gives 3.33 each, in sum 9.99; the first
// item takes the remaining 0.01 and ends with 3.34. With a total of 0 the fields are left
// unchanged.
void TCalculoImpostosClass::RateiaProporcional(double valor, double TImpostosItemDocumento::*campo) {
    const double total = Documento->ValorItens;
    if (total == 0) return;
    double soma = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        item->*campo = Arred(valor * item->PrecoVenda() / total);
        soma += item->*campo;
    }
    // Rounding the difference removes the tiny errors of binary fractions; without it the
    // comparison with 0 could find a remainder where there is none.
    const double resto = Arred(valor - soma);
    if (resto != 0 && Documento->Itens()->Count() > 0) {
        TImpostosItemDocumento* primeiro = Documento->Itens()->Item(0);
        primeiro->*campo = Arred(primeiro->*campo + resto);
    }
}

void TCalculoImpostosClass::RateiaOutrasDespesas() {
    RateiaProporcional(Documento->OutrasDespesas, &TImpostosItemDocumento::OutrasDespesasRateadas);
}

void TCalculoImpostosClass::RateiaSeguro() {
    RateiaProporcional(Documento->Seguro, &TImpostosItemDocumento::SeguroRateado);
}

void TCalculoImpostosClass::RateiaValorMonetario() {
    const double total = Documento->ValorItens;
    if (total == 0) return;
    const double valor = Documento->ValorMonetario;
    // Same method as RateiaProporcional, repeated because the target field is a Currency and not a
    // double. Summing in Currency keeps the total of the shares exact.
    Currency soma;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        item->ValorMonetarioRateado = Currency::FromDouble(Arred(valor * item->PrecoVenda() / total));
        soma += item->ValorMonetarioRateado;
    }
    const Currency resto = Currency::FromDouble(Arred(valor - soma.ToDouble()));
    if (!resto.IsZero() && Documento->Itens()->Count() > 0)
        Documento->Itens()->Item(0)->ValorMonetarioRateado += resto;
}

void TCalculoImpostosClass::RateiaFrete() {
    // Freight already set per item must not be overwritten, and without a positive item value
    // there is no base to share by.
    if (Documento->FretePorItem || Documento->ValorItens <= 0) return;
    // As soon as one item has delivery, only items with delivery carry freight; when none has, all
    // items share it.
    const bool soEntregues = Documento->TemItemComEntrega();
    double base = Documento->ValorItens;
    if (soEntregues) {
        // Freight of 20.00 with items of 60.00 and 30.00 delivered and one of 40.00 not delivered:
        // the base falls from 130.00 to 90.00, and the shares are 13.33, 6.67 and 0.
        for (TImpostosItemDocumento* item : *Documento->Itens())
            if (!item->TemEntrega()) base -= Arred(item->PrecoVenda());
        base = Arred(base);
    }
    if (base <= 0) return; // delivered items without value: nothing to share by
    const double frete = Documento->Frete;
    double soma = 0;
    TImpostosItemDocumento* ajuste = nullptr;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        const bool participa = !soEntregues || item->TemEntrega();
        item->FreteRateado = participa ? Arred(frete * (item->PrecoVenda() / base)) : 0;
        soma += item->FreteRateado;
        // The remainder goes to the first item that takes part, so an item without delivery does
        // not end up with a cent of freight.
        if (participa && !ajuste) ajuste = item;
    }
    const double resto = Arred(frete - soma);
    if (resto != 0 && ajuste) ajuste->FreteRateado = Arred(ajuste->FreteRateado + resto);
}

void TCalculoImpostosClass::RateiaValoresDocumento() {
    // With Rateia the document's amounts are pushed down to the items. Otherwise no share is
    // written here and the document's own Soma methods run instead.
    if (Documento->Rateia) {
        RateiaDescontoAcrescimo();
        RateiaOutrasDespesas();
        RateiaFrete();
        RateiaSeguro();
        RateiaValorMonetario();
    } else {
        Documento->SomaFrete();
        Documento->SomaSeguro();
        Documento->SomaOutrasDespesas();
        Documento->SomaDescontoAcrescimo();
        Documento->SomaValorMonetario();
    }
}

// ---- substitution ----

void TCalculoImpostosClass::CalculaICMSST() {
    TImpostosDocumento* doc = Documento;
    const TImpostosNatureza* natureza = doc->Natureza();
    const TImpostosParceiro* parceiro = doc->Parceiro();
    const TImpostosFilial* filial = doc->Filial();
    const TImpostosUF* destinoUF = doc->UFDestino();
    const bool interna = doc->OperacaoInterna;
    for (TImpostosItemDocumento* item : *doc->Itens()) {
        TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
        if (item->EhProduto()) {
            // Cleared before the decision, so an item that no longer qualifies does not keep ST
            // values from an earlier run.
            item->BaseICMSST = item->ValorICMSST = 0;
            item->BaseICMSSTRetido = item->ValorICMSSTRetido = 0;
            item->BaseFCPST = item->ValorFCPST = 0;
            if (item->TipoTributacao == TributacaoST) {
                const TImpostosEstaduais* origem = perfil->EstaduaisOrigem();
                const TImpostosEstaduais* destino = perfil->EstaduaisDestino();
                const QString uf = destinoUF->SiglaUF().trimmed();
                // Every condition must hold. Partners of type Tipo3 are left out inside the state,
                // PI and TO are left out between states, and one of the two states must have an
                // MVA. A partner of type Tipo5 with the issuing branch's own number qualifies only
                // under natures F and O.
                const bool aplica = (natureza->Tributada || !natureza->TextoServin.trimmed().isEmpty()) &&
                                    (parceiro->TipoPessoa != TEnumTipoPessoa::Tipo3 || !interna) &&
                                    ((uf != QLatin1String("PI") && uf != QLatin1String("TO")) || interna) &&
                                    (origem->PercentualMVA > 0 || destino->PercentualMVA > 0) &&
                                    item->ModalidadeST == 2 &&
                                    (parceiro->TipoPessoa != TEnumTipoPessoa::Tipo5 ||
                                     filial->CNPJ != parceiro->NumeroDocumento ||
                                     TipoUm(natureza->Tipo, {TEnumTipoNatureza::F, TEnumTipoNatureza::O}));
                if (aplica) {
                    // The base includes IPI and the item's shares of freight, insurance and other
                    // expenses, so the apportioning must already have run.
                    double base = item->ValorMercadoriaItem() + item->ValorIPI + item->ValorVariacaoItem() +
                                  item->FreteRateado + item->SeguroRateado + item->OutrasDespesasRateadas;
                    // The reduction comes before the gross-up and the margin, so both work on the
                    // reduced amount: 1,000.00 with a 10% reduction goes on as 900.00.
                    base -= Arred(item->PercentualReducaoBaseST * base / 100);
                    const bool majorada =
                        !interna && doc->ConsumidorFinal && doc->Contribuinte && destinoUF->BaseMajorada;
                    // Grosses the base up so that it contains the destination state's tax. With an
                    // internal rate of 18 and FCP of 2 the divisor is 0.80, and 1,000.00 becomes
                    // 1,250.00. Rates adding up to 100 or more give no usable divisor, and the
                    // base stays as it is.
                    const double divisor =
                        1 - (destinoUF->AliquotaInterna + item->AliquotaFCPUFDestino) / 100;
                    if (majorada && divisor > 0) base /= divisor;
                    // The margin is added on top of the grossed-up base: 1,250.00 with an MVA of
                    // 40% gives 1,750.00.
                    item->BaseICMSST = Arred(base + item->PercentualMVA * base / 100);
                    // The ICMS of the operation itself, to be deducted from the ST. It stays 0
                    // when the nature is not taxed. Otherwise the reduced or the full value is
                    // taken according to the origin state, in the PorDentro version when the base
                    // was to be grossed up.
                    double proprio = 0;
                    if (doc->NaturezaTributada) {
                        if (origem->ReduzBaseST)
                            proprio = majorada ? item->ValorICMSReduzidoPorDentro : item->ValorICMS;
                        else
                            proprio = majorada ? item->ValorICMSIntegralPorDentro : item->ValorICMSIntegral;
                    }
                    // At 18%, a base of 1,750.00 gives 315.00; less own ICMS of 120.00, the ST is
                    // 195.00. When the own ICMS is the larger, the result is held at 0.
                    item->ValorICMSST = Arred(item->AliquotaICMSST * item->BaseICMSST / 100 - proprio);
                    if (item->ValorICMSST < 0) item->ValorICMSST = 0;
                    // Must follow the ST value, which needs the base. FCP-ST copies the base after
                    // this point, so it becomes 0 as well.
                    if (!natureza->TextoServin.trimmed().isEmpty()) item->BaseICMSST = 0;
                    item->AliquotaFCPST = interna ? item->AliquotaFCP : item->AliquotaFCPUFDestino;
                    if (item->AliquotaFCPST > 0) {
                        item->BaseFCPST = item->BaseICMSST;
                        item->ValorFCPST = Arred(item->AliquotaFCPST * item->BaseFCPST / 100);
                    }
                } else if (!VendaInterestadualNaoContribuinte()) {
                    // An ST item to which the calculation does not apply loses its own ICMS, ST
                    // and FCP values. The interstate sale to a final consumer who is not a
                    // contributor is the exception and keeps them.
                    ZeraValores(item, true, true, true, false, false);
                }
            }
        }
        // Retained ST comes from the tax profile and is not calculated. It is copied for services
        // too, and after the clearing above, which would otherwise erase it.
        item->BaseICMSSTRetido = perfil->BaseICMSSTRetido;
        item->ValorICMSSTRetido = perfil->ValorICMSSTRetido;
        item->ValorICMSEntradaItem = perfil->ValorICMSEntrada;
        // A branch of regime 0 shows no own ICMS, FCP or exempted ICMS, but keeps the ST. This has
        // to come last: clearing sooner would take away the own ICMS deducted above and raise the
        // ST.
        if (filial->RegimeTributario == 0) ZeraValores(item, true, false, true, true, false);
    }
}

// ---- totals and remarks ----

void TCalculoImpostosClass::SomaTotaisDocumento() {
    TImpostosDocumento* d = Documento;
    double baseICMSST = 0, baseIPI = 0, baseICMS = 0, baseICMSSTRetido = 0, valorICMSST = 0, valorIPI = 0,
           valorICMS = 0, valorICMSSTRetido = 0, creditoSimples = 0, icmsUFOrigem = 0, baseUFDestino = 0,
           icmsUFDestino = 0, fcpUFDestino = 0, valorFCP = 0, valorFCPST = 0, baseFCPST = 0, baseFCP = 0,
           baseISS = 0, valorISS = 0, pisRetido = 0, cofinsRetido = 0, csllRetido = 0;
    Currency desonerado;
    // Negative values are skipped rather than subtracted: items of 10.00 and -2.00 give a total of
    // 10.00.
    auto soma = [](double& total, double valor) {
        if (valor > 0) total += valor;
    };
    for (TImpostosItemDocumento* i : *d->Itens()) {
        if (i->EhProduto()) {
            soma(baseICMSST, i->BaseICMSST);
            soma(baseIPI, i->BaseIPI);
            soma(baseICMS, i->BaseICMS);
            soma(baseICMSSTRetido, i->BaseICMSSTRetido);
            soma(valorICMSST, i->ValorICMSST);
            soma(valorIPI, i->ValorIPI);
            soma(valorICMS, i->ValorICMS);
            soma(valorICMSSTRetido, i->ValorICMSSTRetido);
            soma(creditoSimples, i->CreditoSimplesNacional);
            soma(icmsUFOrigem, i->ValorICMSUFOrigem);
            soma(baseUFDestino, i->BaseICMSUFDestino);
            soma(icmsUFDestino, i->ValorICMSUFDestino);
            soma(fcpUFDestino, i->ValorFCPUFDestino);
            soma(valorFCP, i->ValorFCP);
            soma(valorFCPST, i->ValorFCPST);
            soma(baseFCPST, i->BaseFCPST);
            if (i->ValorICMSDesonerado > Currency()) desonerado += i->ValorICMSDesonerado;
            soma(baseFCP, i->BaseFCP);
            // The document has a single FCP base, so the item's own base and the base for the
            // destination state are added into the same total.
            soma(baseFCP, i->BaseFCPUFDestino);
        } else if (i->EhServico()) {
            soma(baseISS, i->BaseISS);
            soma(valorISS, i->ValorISS);
            soma(pisRetido, i->ValorPISRetido);
            soma(cofinsRetido, i->ValorCOFINSRetido);
            soma(csllRetido, i->ValorCSLLRetido);
        }
    }
    // The sums are built in local variables and then assigned, so repeating the step replaces the
    // old totals instead of adding to them.
    d->BaseICMSST = baseICMSST;
    d->BaseIPI = baseIPI;
    d->BaseICMS = baseICMS;
    d->BaseICMSSTRetido = baseICMSSTRetido;
    d->ValorICMSST = valorICMSST;
    d->ValorIPI = valorIPI;
    d->ValorICMS = valorICMS;
    d->ValorICMSSTRetido = valorICMSSTRetido;
    d->CreditoSimplesNacional = creditoSimples;
    d->ValorICMSUFOrigem = icmsUFOrigem;
    d->BaseICMSUFDestino = baseUFDestino;
    d->ValorICMSUFDestino = icmsUFDestino;
    d->ValorFCPUFDestino = fcpUFDestino;
    d->ValorFCP = valorFCP;
    d->ValorFCPST = valorFCPST;
    d->BaseFCPST = baseFCPST;
    d->ValorICMSDesonerado = desonerado;
    d->BaseFCP = baseFCP;
    d->BaseISS = baseISS;
    d->ValorISS = valorISS;
    d->ValorPISRetido = pisRetido;
    d->ValorCOFINSRetido = cofinsRetido;
    d->ValorCSLLRetido = csllRetido;
    // Called last, once the new tax totals are in the document.
    d->SomaValores();
}

// Needs the totals from SomaTotaisDocumento. Remarks are appended and the lists are not emptied
// here, so a second call on the same document would repeat them.
void TCalculoImpostosClass::MontaObservacoesFiscais() {
    TImpostosDocumento* d = Documento;
    const TImpostosNatureza* natureza = d->Natureza();
    const TImpostosFilial* filial = d->Filial();
    QStringList& obs = d->ObservacoesFiscais;
    const TEnumTipoNatureza tipo = natureza->Tipo;

    // Retained ST.
    if (!TipoUm(tipo, {TEnumTipoNatureza::M, TEnumTipoNatureza::R}) && natureza->Tributada) {
        // Written on each item that qualifies. Cancelled items are left out, and so are all items
        // when a branch of regime 0 sells to a final consumer.
        for (TImpostosItemDocumento* item : *d->Itens()) {
            const TImpostosEstaduais* origem = item->ImpostosProdutoServico()->EstaduaisOrigem();
            if ((filial->RegimeTributario != 0 || !d->ConsumidorFinal) &&
                origem->CalculoSubstituicao == TEnumCalculoSubstituicao::D &&
                origem->TipoTributacao == TributacaoST && item->ValorICMSSTRetido > 0 &&
                item->ValorICMSST == 0 && !item->Cancelado)
                item->ObservacoesItem << QStringLiteral("Base Calc.ICMS Subst.: ") +
                                             Valor(item->BaseICMSSTRetido) + QStringLiteral(" ICMS Sub.: ") +
                                             Valor(item->ValorICMSSTRetido) + QStringLiteral(".");
        }
        // The first matching item is enough, because the remark quotes document totals and must
        // appear once. The amounts depend on the buyer and the settings, while the statement that
        // the tax was collected is added in either case.
        for (TImpostosItemDocumento* item : *d->Itens()) {
            const TImpostosEstaduais* origem = item->ImpostosProdutoServico()->EstaduaisOrigem();
            if (origem->CalculoSubstituicao != TEnumCalculoSubstituicao::D ||
                item->TipoTributacao != TributacaoST || item->ValorICMSST != 0)
                continue;
            if (!d->ConsumidorFinal && Configuracoes->MostraSTRetidoObservacao)
                obs << QStringLiteral("BASE DE CALCULO DO ICMS ST = R$ ") + Valor(d->BaseICMSSTRetido) +
                           Quebra + QStringLiteral("ICMS ST RETIDO = R$ ") + Valor(d->ValorICMSSTRetido);
            QString recolhido = QStringLiteral("Imposto Recolhido por Substituição");
            if (!filial->ObservacaoST.trimmed().isEmpty())
                recolhido += QStringLiteral(" - ") + filial->ObservacaoST;
            obs << recolhido;
            break;
        }
    }

    // Basic productive process.
    for (TImpostosItemDocumento* item : *d->Itens())
        if (Um(item->CSTPIS, {"06", "49"}) &&
            item->ImpostosProdutoServico()->Origem == TEnumOrigemProduto::Origem4) {
            obs << QStringLiteral("Produto fabricado conforme processo produtivo básico.");
            break;
        }

    if (tipo == TEnumTipoNatureza::F && d->ValorICMSST > 0)
        obs << QStringLiteral("Incluso em OUTRAS TAXAS R$ ") + Valor(d->ValorICMSST) +
                   QStringLiteral(
                       " referente ao ICMS por substituição tributária a ser destacado nas notas fiscais "
                       "de REMESSA posteriores (CFOP 5/6.116 ou 5/6.117).");

    // Simples Nacional.
    if (filial->RegimeTributario == 0 || filial->RegimeTributario == 3) {
        QString texto = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.");
        // A branch barred from collecting through Simples gets that notice in place of any credit
        // text, even when the document carries a credit.
        if (filial->TributacaoSimples == TEnumTributacaoSimples::O) {
            texto += Quebra +
                     QStringLiteral("ESTABELECIMENTO IMPEDIDO DE RECOLHER O ICMS/ISS PELO SIMPLES NACIONAL, "
                                    "NOS TERMOS DO § 1º DO ART. 20 DA LC 123/2006.");
        } else if (d->CreditoSimples &&
                   TipoUm(tipo, {TEnumTipoNatureza::M, TEnumTipoNatureza::F, TEnumTipoNatureza::V}) &&
                   d->CreditoSimplesNacional > 0 && filial->AliquotaCreditoSimples > Currency()) {
            // Nature M cites the resolution and gives no amount; natures F and V state the credit
            // and its rate.
            if (tipo == TEnumTipoNatureza::M)
                texto +=
                    Quebra + QStringLiteral("Nota fiscal emitida nos termos do artigo 57, parágrafo 10° da "
                                            "Resolução n° 94/2011.");
            else
                texto += Quebra +
                         QStringLiteral("PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ ") +
                         Valor(d->CreditoSimplesNacional) + QStringLiteral(" CORRESPONDENTE À ALÍQUOTA DE ") +
                         Valor(filial->AliquotaCreditoSimples.ToDouble()) +
                         QStringLiteral("%, NOS TERMOS DO ART. 23 DA LC 123/2006.");
        }
        texto += Quebra + QStringLiteral("NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI.");
        obs << texto;
    }

    // Leaves natures D, M and R out of the interstate and FCP remarks.
    const bool comFCP = !TipoUm(tipo, {TEnumTipoNatureza::D, TEnumTipoNatureza::M, TEnumTipoNatureza::R});
    // One of the three values is enough to show the whole line. Its last figure is the sum of
    // destination ICMS and FCP: 60.00 and 10.00 are shown as 70.00.
    if ((d->ValorFCPUFDestino != 0 || d->ValorICMSUFOrigem != 0 || d->ValorICMSUFDestino != 0) && comFCP)
        obs << QStringLiteral("ICMS Interestadual p/ Não Contribuinte: BC UF Destino: R$ ") +
                   Valor(d->BaseICMSUFDestino) + QStringLiteral(" Valor DIFA UF Origem: R$ ") +
                   Valor(d->ValorICMSUFOrigem) + QStringLiteral(" Valor DIFA UF Destino: R$ ") +
                   Valor(d->ValorICMSUFDestino) + QStringLiteral(" Valor ICMS FCP: R$ ") +
                   Valor(d->ValorFCPUFDestino) + QStringLiteral(" Valor Total ICMS UF Destino: R$ ") +
                   Valor(d->ValorICMSUFDestino + d->ValorFCPUFDestino);

    if (d->Parceiro()->TipoPessoa == TEnumTipoPessoa::Tipo5 && tipo == TEnumTipoNatureza::S &&
        filial->BaseICMSMajorada)
        for (TImpostosItemDocumento* item : *d->Itens())
            if (item->EhProduto() && item->AliquotaICMS > 0 &&
                (item->TipoTributacao == TributacaoNormal ||
                 (item->TipoTributacao == TributacaoST && item->ModalidadeST != 1))) {
                // One qualifying product is enough, and the loop stops there so that the remark
                // appears once.
                obs << QStringLiteral("Base de ICMS Majorada conf. lei complementar 87 de 1996.");
                break;
            }

    if (!d->ValorICMSDesonerado.IsZero())
        obs << QStringLiteral("Valor de ICMS desonerado: R$ ") + Valor(d->ValorICMSDesonerado.ToDouble()) +
                   QStringLiteral(".");

    if (d->ValorFCP > 0 && comFCP)
        obs << QStringLiteral("Inf. Fisco: FCP: vBCFCP: R$ ") + Valor(d->BaseFCP) +
                   QStringLiteral(" vFCP: R$ ") + Valor(d->ValorFCP);
    // The base is shown in full, but the value is the distance between FCP-ST and own FCP: 30.00
    // and 12.00 are shown as 18.00.
    if (d->ValorFCPST > 0 && comFCP)
        obs << QStringLiteral("Inf. Fisco: FCP: vBCFCPST: R$ ") + Valor(d->BaseFCPST) +
                   QStringLiteral(" vFCPST: R$ ") + Valor(std::fabs(d->ValorFCPST - d->ValorFCP));
}

// ---- the run ----

void TCalculoImpostosClass::CalculaImpostos() {
    TImpostosValidacao& v = Validacao("CalculaImpostos");
    // Valida only collects messages. The presence test after it has to stop the run, since the
    // following steps read the parts without testing them.
    Valida();
    // Missing parts were reported by the checks; the steps need them all.
    if (!ModeloCompleto()) Falha();
    RateiaValoresDocumento();
    DefineParametrosDocumento();
    DefineParametrosItens();
    // Validation errors in a complete model do not stop the run until this point, so messages
    // added by the later steps reach the caller along with them.
    if (v.TemMensagens()) Falha();
}
