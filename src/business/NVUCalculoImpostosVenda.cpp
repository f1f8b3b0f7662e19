/*
 * Calculates the taxes of a sale in a fixed sequence that CalculaImpostos drives. The base run
 * first settles the document's flags and the parameters of each item, such as taxation, ST
 * modality, rates, margin and reduction; then come the CST codes, IPI, ICMS, DIFAL, ST, CFOP, ISS,
 * costs with commission, withholdings and totals. The steps hand results to one another solely
 * through the fields of the document and its items, so moving one changes what the next ones read.
 * Data problems are added to the validation messages and the calculation carries on, usually with
 * a value of 0.
 */
#include "business/NVUCalculoImpostosVenda.h"

#include "business/RoundABNT.h"
#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace {

// Two places for money. Rates, the DIFAL shares and the profit figures use the four places of
// Arred4.
double Arred(double v) {
    return RoundABNT(v, 2);
}

double Arred4(double v) {
    return RoundABNT(v, 4);
}

Currency Fixo(double v) {
    return Currency::FromDouble(v);
}

// Ordinal of a domain enumeration: the number the rules test ("nature type 8", "TRIB 4").
template <class E> int Ord(E valor) {
    return static_cast<int>(valor);
}

// The rules below use this ordinal, which is one more than the number in the enumerator's name:
// Tipo0 gives 1 and Tipo3 gives 4.
int Trib(const TImpostosItemDocumento* item) {
    return Ord(item->TipoTributacao);
}

constexpr TEnumTipoTributacao TributacaoNormal = TEnumTipoTributacao::Tipo0; // TRIB 1: taxed

// The comparison is exact, including case and blanks, so callers trim or normalise the text
// beforehand.
bool Em(const QString& valor, std::initializer_list<const char*> opcoes) {
    for (const char* o : opcoes)
        if (valor == QLatin1String(o)) return true;
    return false;
}

bool Em(int valor, std::initializer_list<int> opcoes) {
    return std::find(opcoes.begin(), opcoes.end(), valor) != opcoes.end();
}

// Text made up of blanks counts as empty.
bool Preenchido(const QString& texto) {
    return !texto.trimmed().isEmpty();
}

// Normalises the state code so that " sp" matches the literals "SP" in the lists below. The
// pointer must not be null.
QString Sigla(const TImpostosUF* uf) {
    return uf->SiglaUF().trimmed().toUpper();
}

// Rounding to four places first lets a rate stored as 7.0000001 match 7; a direct comparison of
// doubles would miss it.
bool AliquotaIgual(double aliquota, double valor) {
    return Arred4(aliquota) == valor;
}

} // namespace

// ---- document parameters ----

void TCalculoImpostosVenda::DefineRegraUFDestino() {
    // The rule holds for states outside this list: a destination of PR gives true, SP gives false.
    Documento->RegraUFDestino = !Em(Sigla(Documento->UFDestino()),
                                    {"AM", "BA", "CE", "GO", "MG", "MS", "MT", "PA", "PE", "RN", "SE", "SP"});
}

void TCalculoImpostosVenda::DefineContribuinte() {
    Documento->Contribuinte = Documento->Parceiro()->Contribuinte;
}

// Needs Contribuinte already set, since a partner that is not a contributor counts as final
// consumer whatever the other data say.
void TCalculoImpostosVenda::DefineConsumidorFinal() {
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    const int pessoa = Ord(parceiro->TipoPessoa);
    bool consumidor;
    if (Configuracoes->ConsumidorFinalSempre || Documento->Natureza()->ConsumidorFinal ||
        !Documento->Contribuinte) {
        consumidor = true;
    } else if (Configuracoes->ClienteRevendaSemIE) {
        // With this setting a missing state registration is not held against a reseller: only
        // partner type 2 or the explicit exemption flag makes a consumer.
        consumidor = pessoa == 2 || parceiro->Isento;
    } else {
        // Looks for the word anywhere in the registration, in either case, so "Isento" and "ISENTO
        // PR" both count.
        const bool isentoIE =
            parceiro->InscricaoEstadual.trimmed().toUpper().contains(QLatin1String("ISENTO"));
        // Type 2 is a consumer outright. Type 0 is one unless its document type is 1 and it
        // carries no exemption mark; the remaining types are consumers only through an exemption
        // mark. A type 0 partner with document type 1, registration "123" and no exemption flag is
        // therefore not a consumer.
        consumidor = pessoa == 2 ||
                     (pessoa == 0 && (Ord(parceiro->TipoDocumento) != 1 || isentoIE || parceiro->Isento)) ||
                     (pessoa != 0 && (isentoIE || parceiro->Isento));
    }
    Documento->ConsumidorFinal = consumidor;
}

void TCalculoImpostosVenda::DefineOperacaoInterna() {
    const QString destino = Sigla(Documento->UFDestino());
    // A destination of "EX" is handled as internal, like an equal pair of states. A sale from PR
    // to SC is interstate unless the document forces it internal or the nature is local
    // consumption.
    Documento->OperacaoInterna = Sigla(Documento->UFOrigem()) == destino || destino == QLatin1String("EX") ||
                                 Documento->ForcaOperacaoInterna || Documento->Natureza()->ConsumoLocal;
}

void TCalculoImpostosVenda::DefineIndicadorIPI() {
    const TImpostosFilial* filial = Documento->Filial();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    // The expression lists what switches IPI off, and one match is enough: a branch that does not
    // contribute, regime 0 or 3, a partner with SUFRAMA registration, or a partner of type 5
    // unless the branch is wholesale and set to show IPI on transfers.
    Documento->IndicadorIPI =
        !(!filial->ContribuinteIPI || filial->RegimeTributario == 0 || filial->RegimeTributario == 3 ||
          Preenchido(parceiro->InscricaoSUFRAMA) ||
          (Ord(parceiro->TipoPessoa) == 5 &&
           !(filial->TipoComercio == TEnumTipoComercio::Atacado && filial->DestacaIPITransferencia)));
}

void TCalculoImpostosVenda::DefineNaturezaTributada() {
    Documento->NaturezaTributada = Ord(Documento->Natureza()->Tipo) != 13;
}

void TCalculoImpostosVenda::DefineCreditoSimples() {
    TCalculoImpostosClass::DefineCreditoSimples();
}

// DefineContribuinte has to precede DefineConsumidorFinal, which reads its result. The item steps
// rely on these flags, so they must run afterwards.
void TCalculoImpostosVenda::DefineParametrosDocumento() {
    DefineRegraUFDestino();
    DefineContribuinte();
    DefineConsumidorFinal();
    DefineOperacaoInterna();
    DefineIndicadorIPI();
    DefineNaturezaTributada();
    DefineCreditoSimples();
}

// ---- item parameters ----

void TCalculoImpostosVenda::DefineParametrosItens() {
    // Each step feeds the next: the ST waiver forces normal taxation, the taxation decides whether
    // a modality applies, and the modality may in turn set the taxation back to normal. The ICMS
    // rate must precede the margin and the base reduction, as both pick their percentage by the
    // rate being 4, 7 or 12.
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        DefineIndicadorST(item);
        DefineTributacaoItem(item);
        DefineModalidadeST(item);
        DefineReducaoBaseST(item);
        DefineAliquotaInterna(item);
        DefineAliquotaICMS(item);
        DefineMVA(item);
        DefineReducaoBaseICMS(item);
    }
}

void TCalculoImpostosVenda::DefineIndicadorST(TImpostosItemDocumento* item) {
    // ST is waived only when all four conditions hold: internal operation, origin state with an
    // internal rule, product not under federal substitution, and a buyer that is not a final
    // consumer.
    item->DispensaST = Documento->OperacaoInterna && Documento->UFOrigem()->NormaInterna &&
                       !item->ImpostosProdutoServico()->Federais()->SubstituicaoFederal &&
                       !Documento->ConsumidorFinal;
}

void TCalculoImpostosVenda::DefineTributacaoItem(TImpostosItemDocumento* item) {
    TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
    TImpostosEstaduais* origem = perfil->EstaduaisOrigem();
    const TImpostosEstaduais* destino = perfil->EstaduaisDestino();
    const TImpostosNatureza* natureza = Documento->Natureza();
    // This writes into the product's origin-state data itself, so DefineModalidadeST and later
    // readers see the adjusted value. The first match wins: nature type 13, then ST retained by
    // the supplier, then a branch that is a tax substitute. Otherwise the registered value stays.
    if (Ord(natureza->Tipo) == 13)
        origem->CalculoSubstituicao = TEnumCalculoSubstituicao::Outro;
    else if (perfil->STRetidoFornecedor)
        origem->CalculoSubstituicao = TEnumCalculoSubstituicao::D;
    else if (Documento->Filial()->SubstitutoTributario)
        origem->CalculoSubstituicao = TEnumCalculoSubstituicao::Outro;

    // The destination state's taxation governs, except when it has none, the nature is local
    // consumption or the nature is type 8.
    if (destino->TipoTributacao == TEnumTipoTributacao::Nenhum || natureza->ConsumoLocal ||
        Ord(natureza->Tipo) == 8)
        item->TipoTributacao = origem->TipoTributacao;
    else
        item->TipoTributacao = destino->TipoTributacao;
    // Comes last so that the waiver overrides the taxation taken from either state.
    if (item->DispensaST) item->TipoTributacao = TributacaoNormal;
}

// Modality 1 means that the ST was retained earlier, 2 that this sale charges it and 0 that there
// is none to charge. Items outside TRIB 4 leave at once with their modality unchanged.
void TCalculoImpostosVenda::DefineModalidadeST(TImpostosItemDocumento* item) {
    if (Trib(item) != 4) return;
    const TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
    const bool interna = Documento->OperacaoInterna;
    const bool contribuinte = Documento->Contribuinte;
    const bool usaDestino = Configuracoes->UsaImpostosUFDestino;
    if (perfil->EstaduaisOrigem()->CalculoSubstituicao != TEnumCalculoSubstituicao::Outro) {
        // For a final consumer the ST counts as retained unless the sale is interstate, to a
        // contributor and destination taxes are in use. For other buyers it counts as retained in
        // internal sales or when the supplier retained it; an interstate resale without that gets
        // modality 2.
        const bool retidoAntes = Documento->ConsumidorFinal ? (interna || !usaDestino || !contribuinte)
                                                            : (interna || perfil->STRetidoFornecedor);
        item->ModalidadeST = retidoAntes ? 1 : 2;
    } else {
        // Here the sale itself charges the ST, for resale and for interstate sales to a
        // contributor consumer under destination taxes. Other consumer sales, such as an internal
        // one, lose the ST and are taxed normally.
        if (!Documento->ConsumidorFinal || (usaDestino && contribuinte && !interna)) {
            item->ModalidadeST = 2;
        } else {
            item->ModalidadeST = 0;
            item->TipoTributacao = TributacaoNormal;
        }
        // The taxation stays as it is: only the charge of ST in this sale goes.
        if (TransferenciaEntreFiliaisST()) item->ModalidadeST = 0;
    }
    // Checked last, because a taxed nature whose substitution code is 51 takes the item out of ST
    // whatever was decided above.
    const TImpostosNatureza* natureza = Documento->Natureza();
    if (natureza->Tributada && natureza->CSTSubstituicao.trimmed() == QLatin1String("51")) {
        item->ModalidadeST = 0;
        item->TipoTributacao = TributacaoNormal;
    }
}

Currency TCalculoImpostosVenda::AliquotaInterestadualRegiao() const {
    const TImpostosUF* destino = Documento->UFDestino();
    // A rate registered for the destination state beats the regional table. With
    // IgnoraRegiaoAliquota it is returned even when it is 0.
    if (Configuracoes->IgnoraRegiaoAliquota || destino->AliquotaInterestadual > 0)
        return Fixo(destino->AliquotaInterestadual);
    // From the listed southern and south-eastern states to the second list the rate is 7,
    // otherwise 12: SP to BA gives 7, while BA to SP and SP to RJ give 12. ES appears among the
    // destinations and not among the origins.
    if (Em(Sigla(Documento->UFOrigem()), {"PR", "RS", "SC", "MG", "RJ", "SP"}) &&
        Em(Sigla(destino), {"AC", "AM", "AP", "PA", "RO", "RR", "TO", "AL", "BA", "CE", "MA",
                            "PB", "PE", "PI", "RN", "SE", "DF", "GO", "MS", "MT", "ES"}))
        return Fixo(7);
    return Fixo(12);
}

void TCalculoImpostosVenda::DefineAliquotaICMS(TImpostosItemDocumento* item) {
    // Services carry no ICMS, so both rates are cleared and the product rules below are skipped.
    if (!item->EhProduto()) {
        item->AliquotaICMS = item->AliquotaICMSAplicada = 0;
        return;
    }
    const TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
    const TImpostosEstaduais* origem = perfil->EstaduaisOrigem();
    const TImpostosEstaduais* destino = perfil->EstaduaisDestino();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    const TImpostosNatureza* natureza = Documento->Natureza();
    const TImpostosUF* ufDestino = Documento->UFDestino();
    const bool interna = Documento->OperacaoInterna;
    const bool consumidor = Documento->ConsumidorFinal;
    const bool contribuinte = Documento->Contribuinte;
    const int origemProduto = Ord(perfil->Origem);
    // Origins 1, 2 and 3 count as imported for the choice of rate; the other origins follow the
    // national rules.
    const bool nacional = !Em(origemProduto, {1, 2, 3});

    double aliquota;
    // Imported goods sold interstate skip this block and take the destination's rate for imports,
    // unless the buyer is a final consumer that is not a contributor, a case sorted out inside.
    if (interna || nacional || (consumidor && !contribuinte)) {
        // A configured internal rate for contributors goes ahead of the product's own rate.
        if (interna && contribuinte && Configuracoes->AliquotaContribuinteInterna > 0) {
            aliquota = Configuracoes->AliquotaContribuinteInterna;
        } else if (interna || (consumidor && (!Configuracoes->UsaImpostosUFDestino || !contribuinte ||
                                              natureza->ConsumoLocal))) {
            if (interna || !consumidor || contribuinte || natureza->ConsumoLocal) {
                // The special rate applies to partner type 3, and to contributors outside Simples
                // when the destination has the special regime for imports and the origin is
                // neither 0 nor 4.
                if (Ord(parceiro->TipoPessoa) == 3 ||
                    (destino->RegimeEspecialImportados && contribuinte && !parceiro->OptanteSimples &&
                     !Em(origemProduto, {0, 4})))
                    aliquota = origem->AliquotaICMSEspecial;
                else
                    aliquota = origem->AliquotaICMS;
            } else {
                // Reached by interstate sales to a consumer that is not a contributor, without
                // local consumption. National goods take the regional rate and imported ones the
                // destination's rate for imports.
                aliquota =
                    nacional ? AliquotaInterestadualRegiao().ToDouble() : ufDestino->AliquotaImportados;
            }
        } else {
            // What remains here is national goods sold interstate under the regional rate.
            aliquota = AliquotaInterestadualRegiao().ToDouble();
        }
    } else {
        aliquota = ufDestino->AliquotaImportados;
    }
    item->AliquotaICMS = aliquota;
    // Saved before the rate may be cleared below, so that CalculaICMS can still price the relief.
    // An item of TRIB 2 with a rate of 12 ends with AliquotaICMS 0 and AliquotaDesoneracao 12; if
    // the rate itself is 0, the destination's internal rate stands in.
    item->AliquotaDesoneracao = aliquota != 0 ? aliquota : ufDestino->AliquotaInterna;
    const int trib = Trib(item);
    // No ICMS is due for an untaxed nature without TextoServin, for TRIB 2 and 3, or for TRIB 5
    // inside the state. ValidaAliquotaICMS accepts a zero rate in these same cases.
    if ((!natureza->Tributada && !Preenchido(natureza->TextoServin)) || trib == 2 || trib == 3 ||
        (trib == 5 && interna)) {
        item->AliquotaICMS = item->AliquotaICMSAplicada = 0;
    } else {
        item->AliquotaICMSAplicada = aliquota;
    }
}

void TCalculoImpostosVenda::DefineMVA(TImpostosItemDocumento* item) {
    if (Trib(item) != 4) return;
    const TImpostosEstaduais* dadosST = DadosST(item);
    const TImpostosEstaduais* destino = item->ImpostosProdutoServico()->EstaduaisDestino();
    double mva = dadosST->PercentualMVA;
    // For nature type 8 with destination data in force, the margin adjusted to the item's rate
    // replaces the plain one. With another rate, or an adjusted margin that is not above 0, the
    // plain margin stays.
    if (Ord(Documento->Natureza()->Tipo) == 8 && destino == dadosST) {
        const double aliquota = item->AliquotaICMS;
        double ajustada = 0;
        if (AliquotaIgual(aliquota, 4))
            ajustada = destino->MVAAjustada4;
        else if (AliquotaIgual(aliquota, 7))
            ajustada = destino->MVAAjustada7;
        else if (AliquotaIgual(aliquota, 12))
            ajustada = destino->MVAAjustada12;
        if (ajustada > 0) mva = ajustada;
    }
    // An interstate sale to a contributor that is the final consumer has no later resale price to
    // estimate, so under destination taxes the margin is 0.
    if (Documento->ConsumidorFinal && Configuracoes->UsaImpostosUFDestino && Documento->Contribuinte &&
        !Documento->OperacaoInterna)
        mva = 0;
    // The percentage is the part of the margin that remains, not the part removed: a margin of 40
    // with 30 here becomes 12.
    const double reducaoSimples = Arred4(dadosST->PercentualReducaoMVASimples);
    if (mva > 0 && Documento->Parceiro()->OptanteSimples && reducaoSimples > 0)
        mva = mva * reducaoSimples / 100;
    item->PercentualMVA = mva;
}

void TCalculoImpostosVenda::DefineReducaoBaseICMS(TImpostosItemDocumento* item) {
    if (!item->EhProduto()) return;
    const TImpostosEstaduais* destino = item->ImpostosProdutoServico()->EstaduaisDestino();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    const TImpostosFilial* filial = Documento->Filial();
    const bool interna = Documento->OperacaoInterna;
    const int pessoa = Ord(parceiro->TipoPessoa);
    const double aliquota = item->AliquotaICMS;
    const bool aliquotaInterestadual =
        AliquotaIgual(aliquota, 4) || AliquotaIgual(aliquota, 7) || AliquotaIgual(aliquota, 12);
    double reducao;
    // An internal reduction registered for the destination settles the matter before the partner
    // and the rate are looked at.
    if (destino->PercentualReducaoInterna > 0) {
        reducao = destino->PercentualReducaoInterna;
    } else if (((pessoa != 3 || !filial->ReducaoConsumidorFinal) && (pessoa == 3 || interna)) ||
               !aliquotaInterestadual) {
        // This branch serves rates other than 4, 7 and 12, internal sales to partners other than
        // type 3, and type 3 partners when the branch's ReducaoConsumidorFinal is off.
        const int tipo = Ord(destino->TipoReducao);
        const int aplicacao = Ord(destino->AplicacaoReducao);
        // The normal reduction applies when its type fits the partner, or in a transfer between ST
        // branches. Failing that, the consumer reduction applies if the branch asks for it or its
        // scope matches: 3 for both kinds of operation, 1 for internal, 2 for interstate.
        if ((tipo == 2 && Documento->Contribuinte) || (tipo == 3 && !parceiro->Isento) ||
            (tipo == 0 && pessoa != 0) || (tipo == 1 && pessoa != 0 && parceiro->Isento) ||
            TransferenciaEntreFiliaisST())
            reducao = destino->PercentualReducao;
        else if (filial->ReducaoConsumidorFinal || aplicacao == 3 || (aplicacao == 1 && interna) ||
                 (aplicacao == 2 && !interna))
            reducao = destino->PercentualReducaoConsumidor;
        else
            reducao = 0;
    } else if (AliquotaIgual(aliquota, 7)) {
        // An interstate rate selects its own reduction, so an item at 7 and one at 12 can differ.
        // A rate of 4 has none.
        reducao = destino->PercentualReducao7;
    } else if (AliquotaIgual(aliquota, 12)) {
        reducao = destino->PercentualReducao12;
    } else {
        reducao = 0; // 4 %
    }
    // Both fields get the same value; the choice of CST and the ICMS base below read
    // PercentualReducaoBaseICMS.
    item->PercentualReducaoBaseICMS = reducao;
    item->PercentualReducaoICMS = reducao;
}

// ---- codes ----

void TCalculoImpostosVenda::DefineCSTICMS() {
    // For each item a two-digit code is derived and then overridden in turn by the nature's codes,
    // by the transfer rule and by the conversion to CSOSN. It needs the taxation, modality and
    // reduction already set on the item, and CalculaICMS depends on the code it leaves.
    const TImpostosNatureza* natureza = Documento->Natureza();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    const TImpostosFilial* filial = Documento->Filial();
    const int tipo = Ord(natureza->Tipo);
    const bool interna = Documento->OperacaoInterna;
    const bool contribuinte = Documento->Contribuinte;
    const QString cstNormal = natureza->CSTNormal.trimmed();
    const QString cstSubstituicao = natureza->CSTSubstituicao.trimmed();
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        const TImpostosEstaduais* origem = item->ImpostosProdutoServico()->EstaduaisOrigem();
        const int trib = Trib(item);
        QString c;
        // These nature types keep the code informed on the item, although a code of the nature can
        // still replace it further down.
        if (Em(tipo, {3, 10, 12})) {
            // When the nature has both codes this derivation is skipped and c stays empty here,
            // because one of the two assignments below is sure to fill it.
            c = item->CSTInformado;
        } else if (cstNormal.isEmpty() || cstSubstituicao.isEmpty()) {
            if (natureza->Tributada &&
                (Configuracoes->DispensaTesteNatureza || !item->TestaNatureza || natureza->EhSaida())) {
                const bool reducao = item->PercentualReducaoBaseICMS != 0;
                const bool diferimentoSimples =
                    !parceiro->OptanteSimples ||
                    (!parceiro->SemDiferimentoSimples && Configuracoes->CST51ParaSimples);
                // Deferral is tested ahead of the taxation, so an internal sale to a contributor
                // that is not a consumer gets 51 even for an ST item. Simples partners need the
                // configuration to allow it and must not be marked as outside deferral.
                if (origem->PercentualDiferimento > 0 && interna && contribuinte &&
                    !Documento->ConsumidorFinal && diferimentoSimples)
                    c = QStringLiteral("51");
                else if (tipo == 13)
                    c = QStringLiteral("90");
                else if (trib == 2)
                    c = QStringLiteral("41");
                else if (trib == 3 || (trib == 5 && interna))
                    c = QStringLiteral("40");
                else if (trib == 4) {
                    // ST charged now gives 10, or 70 with a reduced base. ST retained before gives
                    // 60, except in an interstate sale to a consumer that is not a contributor:
                    // that one is taxed like a normal sale and gets 00 or 20.
                    if (item->ModalidadeST != 1)
                        c = reducao ? QStringLiteral("70") : QStringLiteral("10");
                    else if (VendaInterestadualNaoContribuinte())
                        c = reducao ? QStringLiteral("20") : QStringLiteral("00");
                    else
                        c = QStringLiteral("60");
                } else if (trib == 1 && reducao)
                    c = QStringLiteral("20");
                else
                    c = QStringLiteral("00");
            } else if (tipo == 8) {
                // From here on the nature is not taxed, or its entry test is in force. Type 8
                // takes 51; ST items and the listed CFOPs take 90 for a contributor and 41 for
                // others.
                c = QStringLiteral("51");
            } else if (trib == 4 ||
                       Em(natureza->CFOPInterno.left(4), {"5929", "6929", "5927", "6927", "5922", "6922"})) {
                c = contribuinte ? QStringLiteral("90") : QStringLiteral("41");
            } else {
                c = QStringLiteral("41");
            }
        }
        // A code given by the nature beats the derived one, CSTNormal for items outside ST and
        // CSTSubstituicao for items under it.
        if (trib != 4 && !cstNormal.isEmpty()) c = cstNormal;
        if (trib == 4 && !cstSubstituicao.isEmpty()) c = cstSubstituicao;
        // Transfers configured this way leave with 50, and CalculaICMS clears their ICMS on seeing
        // that code.
        if (Configuracoes->CSTTributadoTransferencia && interna &&
            (Em(c, {"00", "20"}) || TransferenciaEntreFiliaisST()) && Em(tipo, {4, 8, 10}))
            c = QStringLiteral("50");
        // Converted after the overrides so that the nature's and the transfer codes go through the
        // regime's rule too.
        c = ConverteCSTCSOSN(c, filial->RegimeTributario, Configuracoes->CSOSNAlternativoST,
                             Documento->CreditoSimples);
        // The benefit is looked up by CST, so regime 0 has none and the field is cleared. With a
        // code outside the list the previous benefit stays.
        if (filial->RegimeTributario != 0) {
            if (Em(c, {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"}))
                item->CodigoBeneficio = origem->CodigoBeneficioCST(c);
        } else {
            item->CodigoBeneficio.clear();
        }
        // Later steps compare three characters, such as "060", or take the last two, so "60" must
        // be stored as "060". A three-digit CSOSN needs no padding.
        item->CSTICMS = PreencheEsquerda(c, QLatin1Char('0'), 3);
    }
}

void TCalculoImpostosVenda::DefineCSTIPI() {
    const int tipo = Ord(Documento->Natureza()->Tipo);
    const bool suframa = Preenchido(Documento->Parceiro()->InscricaoSUFRAMA);
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        const TImpostosFederais* federais = item->ImpostosProdutoServico()->Federais();
        const QString situacao = federais->SituacaoIPI.trimmed();
        QString cst;
        if (!situacao.isEmpty()) {
            // Only the second character of the product's situation is used, and the nature decides
            // the first. A situation ending in 1 becomes 01 for the listed types and 51 for the
            // rest; one ending in 9 becomes 49 or 99. A one-character situation is padded, so its
            // sole character still ends up in second place.
            const QChar d = PreencheEsquerda(situacao, QLatin1Char('X'), 2).at(1);
            const bool nove = d == QLatin1Char('9');
            QChar primeiro;
            if (Em(tipo, {0, 2, 4, 13, 14}))
                primeiro = nove ? QLatin1Char('4') : QLatin1Char('0');
            else
                primeiro = nove ? QLatin1Char('9') : QLatin1Char('5');
            cst = QString(primeiro) + d;
        }
        item->CSTIPI = cst;
        item->CodigoEnquadramentoIPI = federais->CodigoEnquadramentoIPI;
        // The code changes to 05 or 55, staying in the range that the nature had chosen; an empty
        // code is left empty. The 131 survives CalculaIPI because a SUFRAMA registration has
        // already switched IndicadorIPI off, and the code is rewritten there only when IPI is
        // charged.
        if (suframa && !cst.isEmpty()) {
            item->CSTIPI = (cst.at(0) == QLatin1Char('0') || cst.at(0) == QLatin1Char('4'))
                               ? QStringLiteral("05")
                               : QStringLiteral("55");
            item->CodigoEnquadramentoIPI = 131;
        }
    }
}

QString TCalculoImpostosVenda::CSTPISCOFINS(const QString& cstNatureza,
                                            const TImpostosItemDocumento* item) const {
    const int tipo = Ord(Documento->Natureza()->Tipo);
    const QString codigo = cstNatureza.trimmed();
    // Codes are compared as text, which works for two digits. The nature's code is taken up to 49
    // for any type, from 50 for types 0, 4 and 14, and as 99 for types 8, 9 and 10. A nature of
    // type 1 with code 50 is passed over in favour of the product's situation.
    if (!codigo.isEmpty() && ((Em(tipo, {8, 9, 10}) && codigo == QLatin1String("99")) ||
                              codigo.compare(QLatin1String("49")) <= 0 ||
                              (Em(tipo, {0, 4, 14}) && codigo.compare(QLatin1String("50")) >= 0)))
        return codigo;
    // The product's PIS situation serves COFINS as well, since both callers come through here.
    const QString situacao = item->ImpostosProdutoServico()->Federais()->SituacaoPIS;
    const quint8 regime = Documento->Filial()->RegimeTributario;
    // Regimes 0 and 3 keep just the listed situations, so a product with 01 goes out as 99.
    if ((regime == 0 || regime == 3) && !Em(situacao.trimmed(), {"02", "03", "04", "05", "08"}))
        return QStringLiteral("99");
    return situacao;
}

void TCalculoImpostosVenda::DefineCSTPIS() {
    for (TImpostosItemDocumento* item : *Documento->Itens())
        item->CSTPIS = CSTPISCOFINS(Documento->Natureza()->CSTPIS, item);
}

void TCalculoImpostosVenda::DefineCSTCOFINS() {
    for (TImpostosItemDocumento* item : *Documento->Itens())
        item->CSTCOFINS = CSTPISCOFINS(Documento->Natureza()->CSTCOFINS, item);
}

void TCalculoImpostosVenda::DefineCFOP() {
    // The nature gives the general CFOP, internal or interstate, and each item moves it to the
    // variant that fits its ST status and whether the goods are resold or made by the company.
    // Codes outside the known families pass unchanged.
    const TImpostosNatureza* natureza = Documento->Natureza();
    const bool interna = Documento->OperacaoInterna;
    const bool contribuinte = Documento->Contribuinte;
    const bool sempreRevenda = Documento->Filial()->SempreRevenda;
    const QString cfopNatureza = interna ? natureza->CFOPInterno : natureza->CFOPInterestadual;
    // The families are recognised by the first four digits, while the results written below have
    // six.
    const QString n = cfopNatureza.left(4);
    // ST of the document as it stands before this run's totals
    const bool stDocumento = Arred(Documento->ValorICMSST) != 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        // SempreRevenda makes the branch's own production count as resale too.
        const bool revenda = !item->ImpostosProdutoServico()->ProducaoPropria || sempreRevenda;
        auto par = [revenda](const char* deRevenda, const char* producaoPropria) {
            return QString::fromLatin1(revenda ? deRevenda : producaoPropria);
        };
        const bool st = Trib(item) == 4;
        const bool retido = item->ModalidadeST == 1;
        QString cfop;
        if (interna) {
            if (st) {
                if (Em(n, {"5101", "5102", "5401", "5403", "5405"})) {
                    // With no ST amount in the document, resale takes 5405 and own production
                    // 5401. With one, resale splits by modality: 5405 when the ST was retained
                    // earlier, 5403 when charged now.
                    if (!stDocumento)
                        cfop = par("540500", "540100");
                    else
                        cfop = QLatin1String(!revenda ? "540100" : retido ? "540500" : "540300");
                } else if (Em(n, {"1201", "1202", "1410", "1411"}))
                    cfop = par("141100", "141000");
                else if (Em(n, {"5151", "5152", "5408", "5409"}))
                    cfop = par("540900", "540800");
                else if (Em(n, {"5201", "5202", "5410", "5411"}))
                    cfop = par("541100", "541000");
                else
                    cfop = cfopNatureza;
            } else {
                // The families overlap on purpose: a nature registered with 5405 still gives 5102
                // to a resold item outside ST, and the ST branch above does the reverse.
                if (Em(n, {"5101", "5102", "5401", "5403", "5405"}))
                    cfop = par("510200", "510100");
                else if (Em(n, {"1201", "1202", "1410", "1411"}))
                    cfop = par("120200", "120100");
                else if (Em(n, {"5151", "5152", "5408", "5409"}))
                    cfop = par("515200", "515100");
                else if (Em(n, {"5201", "5202", "5410", "5411"}))
                    cfop = par("520200", "520100");
                else
                    cfop = cfopNatureza;
            }
        } else {
            if (st) {
                if (Em(n, {"6101", "6102", "6401", "6403", "6404"})) {
                    // A buyer that is not a contributor takes precedence over ST: 6108 for resale,
                    // 6107 for own production.
                    if (!contribuinte)
                        cfop = par("610800", "610700");
                    else if (!stDocumento)
                        cfop = par("640400", "640100");
                    else
                        cfop = QLatin1String(!revenda ? "640100" : retido ? "640400" : "640300");
                } else if (Em(n, {"2201", "2202", "2410", "2411"}))
                    cfop = par("241100", "241000");
                else if (Em(n, {"6201", "6202", "6410", "6411"}))
                    cfop = par("641100", "641000");
                else if (Em(n, {"6408", "6409", "6151", "6152"}))
                    cfop = par("640900", "640800");
                else
                    cfop = cfopNatureza;
            } else {
                // Outside ST the contributor flag chooses between 6102 or 6101 and 6108 or 6107,
                // again by resale or own production.
                if (Em(n, {"6101", "6102", "6107", "6108", "6401", "6403", "6404"}))
                    cfop = contribuinte ? par("610200", "610100") : par("610800", "610700");
                else if (Em(n, {"6201", "6202", "6410", "6411"}))
                    cfop = par("620200", "620100");
                else if (Em(n, {"2201", "2202", "2410", "2411"}))
                    cfop = par("220200", "220100");
                else if (Em(n, {"6151", "6152", "6408", "6409"}))
                    cfop = par("615200", "615100");
                else
                    cfop = cfopNatureza;
            }
        }
        item->CFOP = cfop;
    }
}

// ---- amounts ----

double TCalculoImpostosVenda::BasePorDentro(double valor, double aliquotas,
                                            const TImpostosItemDocumento* item, const char* passo) {
    // Finds the base that already contains its own tax: 820 at 18% is divided by 0.82 and gives
    // 1000. From 100% upwards no such base exists, so the item is reported and 0 returned, which
    // callers use as it is.
    const double divisor = 1 - aliquotas / 100;
    if (divisor > 0) return valor / divisor;
    ImpostosValidacao()->AdicionaErro(
        QStringLiteral("A soma das alíquotas (%1%) deve ser menor que 100% para calcular a base por dentro. "
                       "Chave do Item (Filial/Código do Produto): %2 Verifique as alíquotas do Estado de "
                       "Destino. [TCalculoImpostosVenda.%3]")
            .arg(FormatFloat(QStringLiteral("0.00"), aliquotas), item->ChaveProduto, QLatin1String(passo)),
        TImpostosValidacao::MontaOrigemItem(PosicaoItem(item)));
    return 0;
}

void TCalculoImpostosVenda::CalculaIPI() {
    // Has to run before CalculaICMS, which may add ValorIPI to its base, and after DefineCSTIPI,
    // whose code it reads.
    TImpostosValidacao& v = ExigeValidacao(ImpostosValidacao(), "TCalculoImpostosVenda.CalculaIPI");
    const TImpostosFilial* filial = Documento->Filial();
    const TImpostosFilial* filialDestino = Documento->FilialDestino();
    const bool transferencia = Ord(Documento->Parceiro()->TipoPessoa) == 5;
    const bool cobraIPI = filial->ContribuinteIPI && Documento->IndicadorIPI;
    int posicao = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        ++posicao;
        if (!item->EhProduto()) continue;
        const TImpostosFederais* federais = item->ImpostosProdutoServico()->Federais();
        double base = 0;
        // Transfers have a base only for nature type 8 from a wholesale branch, built on the
        // destination branch's price; other transfers keep 0. A price of 100 at 60%, with freight
        // of 5 and insurance of 1, gives 66.
        if (transferencia) {
            if (Ord(Documento->Natureza()->Tipo) == 8 && filial->TipoComercio == TEnumTipoComercio::Atacado) {
                // The message is collected and the loop goes on, so one run lists each product
                // lacking a price.
                if (item->PrecoVendaFilialDestino <= 0)
                    v.AdicionaErro(
                        QStringLiteral("Preço de Venda não pode ser igual a ZERO na Filial de Destino. "
                                       "Chave do Item (Filial/Código do Produto): ") +
                            item->ChaveProduto +
                            QStringLiteral(" Informe no Cadastro de Produtos. "
                                           "[TCalculoImpostosVenda.CalculaIPI]"),
                        TImpostosValidacao::MontaOrigemItem(posicao));
                double preco = Arred(item->PrecoVendaFilialDestino);
                // The percentage depends on the receiving branch: the wholesale one if that branch
                // exists and is wholesale, otherwise the transfer one. At 0 or below the full
                // price is kept.
                const double percentual =
                    filialDestino && filialDestino->TipoComercio == TEnumTipoComercio::Atacado
                        ? Configuracoes->PercentualIPIAtacado
                        : Configuracoes->PercentualIPITransferencia;
                item->PercentualBaseIPITransferencia = Fixo(percentual);
                if (percentual > 0) preco = Arred(preco * percentual / 100);
                base = item->FreteRateado + preco + item->SeguroRateado;
            }
        } else {
            double valor = item->ValorBrutoItem();
            // Discounts are negative amounts, so subtracting them adds them back: a gross value of
            // 90 after a discount of 10 returns to 100. Surcharges are positive and stay in the
            // base.
            if (Configuracoes->IPIBaseSemDescontos) {
                if (item->ValorVariacaoItem() < 0) valor -= item->ValorVariacaoItem();
                if (item->DescontoAcrescimoRateado < 0) valor -= item->DescontoAcrescimoRateado;
            }
            // The product's IPI factor is divided out only when the tax is really charged.
            base = cobraIPI ? Arred(valor / federais->FatorIPI()) : Arred(valor);
        }
        const double baseIPIItem = Fixo(base).ToDouble();

        // Cleared first, so an item that no longer pays IPI keeps nothing from an earlier
        // calculation.
        item->AliquotaIPI = item->BaseIPI = item->ValorIPI = item->ValorIPIFrete = 0;
        if (federais->AliquotaIPI > 0 && cobraIPI) {
            item->AliquotaIPI = Arred4(federais->AliquotaIPI);
            item->BaseIPI = baseIPIItem;
            item->ValorIPI = Arred(item->AliquotaIPI * item->BaseIPI / 100);
            // An item without an IPI code gets no framework code either.
            item->CodigoEnquadramentoIPI = item->CSTIPI.isEmpty() ? 0 : federais->CodigoEnquadramentoIPI;
            // The tax on freight is kept apart from ValorIPI, under the same condition by which
            // CalculaICMS takes IPI into its base. At 10%, a freight of 30 gives 3.
            item->ValorIPIFrete = (Documento->ConsumidorFinal || filial->IncluiIPIBaseICMS)
                                      ? Arred(item->AliquotaIPI * item->FreteRateado / 100)
                                      : 0;
        } else if (federais->AliquotaIPI > 0) {
            // A branch that does not charge IPI shows it for information only.
            item->AliquotaIPIInformativo = Arred4(federais->AliquotaIPI);
            item->BaseIPIInformativo = baseIPIItem;
            item->ValorIPIInformativo = Arred(item->AliquotaIPIInformativo * item->BaseIPIInformativo / 100);
        }
    }
}

void TCalculoImpostosVenda::CalculaICMSSTRetido(TImpostosItemDocumento* item) {
    // CalculaICMS calls this for cancelled items as well, to clear the effective values.
    if (item->Cancelado) {
        item->PercentualReducaoEfetiva = item->BaseICMSEfetiva = Currency();
        item->AliquotaICMSEfetiva = item->ValorICMSEfetivo = Currency();
        return;
    }
    // Effective ICMS is worked out just for products sold to a final consumer whose ST was
    // retained before, recognised by CST 060 or CSOSN 500, and with an ST rate above 0. Other
    // items keep their effective fields as they were.
    if (!item->EhProduto() || item->AliquotaICMSST <= 0 || !Em(item->CSTICMS, {"060", "500"}) ||
        !Documento->ConsumidorFinal)
        return;
    const bool cobraIPI = Documento->Filial()->ContribuinteIPI && Documento->IndicadorIPI;
    // BaseICMSBruta must already be set by CalculaICMS for this item. It contains IPI for a final
    // consumer, which is why a charged IPI is taken out again below when the operation is not
    // forced to be internal.
    double valor = item->BaseICMSBruta.ToDouble();
    if (Documento->ForcaOperacaoInterna && !cobraIPI)
        valor += item->ValorIPI;
    else if (!Documento->ForcaOperacaoInterna && cobraIPI)
        valor -= item->ValorIPI;
    item->PercentualReducaoEfetiva = Fixo(item->PercentualReducaoBaseICMS);
    item->BaseICMSEfetiva = Fixo(Arred(valor));
    item->AliquotaICMSEfetiva = Fixo(item->AliquotaICMSST);
    // A base of 500 at an ST rate of 18 gives 90.
    item->ValorICMSEfetivo =
        Fixo(Arred(item->AliquotaICMSEfetiva.ToDouble() * item->BaseICMSEfetiva.ToDouble() / 100));
}

void TCalculoImpostosVenda::CalculaICMS() {
    // Builds each product's gross and reduced bases, then applies the rate, relief, deferral, the
    // Simples rules and FCP in that order. It reads the CST and ValorIPI, so both must be ready.
    TImpostosValidacao& v = ExigeValidacao(ImpostosValidacao(), "TCalculoImpostosVenda.CalculaICMS");
    const TImpostosNatureza* natureza = Documento->Natureza();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    const TImpostosFilial* filial = Documento->Filial();
    const TImpostosUF* ufDestino = Documento->UFDestino();
    const TImpostosUF* ufOrigem = Documento->UFOrigem();
    const int tipo = Ord(natureza->Tipo);
    const int pessoa = Ord(parceiro->TipoPessoa);
    const bool interna = Documento->OperacaoInterna;
    const bool consumidor = Documento->ConsumidorFinal;
    const bool suframa = Preenchido(parceiro->InscricaoSUFRAMA);
    // Relief is calculated for everyone, unless the configuration limits it to partners with
    // SUFRAMA registration.
    const bool desonera = !(Configuracoes->DesoneracaoSomenteSUFRAMA && !suframa);
    int posicao = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        ++posicao;
        if (item->Cancelado) {
            // A cancelled item is cleared and skipped, so it adds nothing to the ICMS fields that
            // are totalled later.
            item->BaseICMSIntegral = item->BaseICMS = item->ValorICMSIntegral = item->ValorICMS = 0;
            item->AliquotaICMSAplicada = item->AliquotaICMS = 0;
            item->ValorICMSReduzidoPorDentro = item->ValorICMSIntegralPorDentro = 0;
            CalculaICMSSTRetido(item);
            continue;
        }
        if (item->EhProduto()) {
            const TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
            const TImpostosEstaduais* origem = perfil->EstaduaisOrigem();
            const int trib = Trib(item);

            double bruta = item->ValorMercadoriaItem();
            // A final consumer cannot deduct the IPI, so it joins the ICMS base; for other buyers
            // the branch's setting decides.
            if (consumidor || filial->IncluiIPIBaseICMS) bruta += item->ValorIPI;
            bruta = Arred(bruta);
            // The variation and apportioned amounts are added with their sign, so a negative
            // variation lowers the base.
            bruta = item->ValorVariacaoItem() + bruta + item->OutrasDespesasRateadas + item->FreteRateado +
                    item->SeguroRateado;
            // A gross base of 1000 with a reduction of 33.33% loses 333.30 and leaves 666.70.
            double reduzida = bruta - Arred(item->PercentualReducaoBaseICMS * bruta / 100);
            // Kept for the relief below, which compares against the base as reduced, before any
            // grossing up or entry costs.
            const double reduzidaAntes = reduzida;
            item->BaseICMSBruta = Fixo(bruta);
            CalculaICMSSTRetido(item);

            // Bases grossed up by the destination's internal rate plus its FCP.
            const double internaDestino = ufDestino->AliquotaInterna;
            const double aliquotasPorDentro = internaDestino + item->AliquotaFCPUFDestino;
            // BasePorDentro below reports a total of 100% or more; the guards on this divisor then
            // just yield 0, so the item gets one message instead of several.
            const double divisor = 1 - aliquotasPorDentro / 100;
            const double brutaPorDentro = BasePorDentro(bruta, aliquotasPorDentro, item, "CalculaICMS");
            if (internaDestino != 0 && Configuracoes->BaseDuplaICMS)
                reduzida = divisor > 0 ? reduzida / divisor : 0;
            const double reduzidaPorDentro = divisor > 0 ? reduzida / divisor : 0;

            // On these transfers the entry freight, IPI and retained ST go into both bases, so the
            // difference between gross and reduced stays the same.
            if (pessoa == 5 && tipo == 8 && filial->BaseICMSMajorada) {
                const double entrada =
                    perfil->FreteEntrada + perfil->ValorIPIEntrada + perfil->ValorICMSSTRetido;
                reduzida += entrada;
                bruta += entrada;
            }

            // Although the ST was retained, this sale owes ICMS like a normal one, in line with
            // the 00 or 20 chosen by DefineCSTICMS.
            const bool stNaoContribuinte = trib == 4 && VendaInterestadualNaoContribuinte();
            const QString c2 = item->CSTICMS.right(2);
            const double aliquota = item->AliquotaICMS;
            // ICMS is charged for normal taxation, for ST not retained earlier, for retained ST
            // sold interstate to a non-contributor, and for TRIB 5 outside the state. Nature types
            // 7 and 13 are left out in any case.
            if (aliquota > 0 &&
                (trib == 1 || stNaoContribuinte || (trib == 4 && item->ModalidadeST != 1) ||
                 (trib == 5 && !interna)) &&
                tipo != 7 && tipo != 13) {
                item->BaseICMSIntegral = bruta;
                item->BaseICMS = reduzida;
                item->AliquotaICMSAplicada = aliquota;
                item->ValorICMS = Arred(aliquota * reduzida / 100);
                item->ValorICMSIntegral = Arred(aliquota * bruta / 100);
                // The relief is the tax on the gross base less the tax on the reduced one. At 18%,
                // with bases of 1000 and 666.70, that is 180.00 less 120.01, or 59.99.
                if (Em(c2, {"20", "30", "40", "41", "50", "70", "90"}) && desonera)
                    item->ValorICMSDesonerado =
                        Fixo(Arred(aliquota * bruta / 100) - Arred(aliquota * reduzidaAntes / 100));
                item->ValorICMSReduzidoPorDentro = Arred(aliquota * reduzidaPorDentro / 100);
                item->ValorICMSIntegralPorDentro = Arred(aliquota * brutaPorDentro / 100);
                // Under these codes the whole tax is relieved, so the full amount replaces the
                // difference computed just above.
                if (Em(c2, {"40", "41", "50"}) && desonera)
                    item->ValorICMSDesonerado = Fixo(Arred(item->AliquotaDesoneracao * bruta / 100));
                // Such transfers show no ICMS. The relief already stored remains, so this has to
                // follow its calculation.
                if (Configuracoes->CSTTributadoTransferencia && interna && c2 == QLatin1String("50") &&
                    Em(tipo, {4, 8, 10})) {
                    item->BaseICMS = item->AliquotaICMSAplicada = item->ValorICMS = 0;
                    item->ValorICMSIntegral = item->BaseICMSIntegral = 0;
                }
            } else if (aliquota == 0 || trib == 2 || trib == 3 || (trib == 5 && interna)) {
                // The rate was cleared for these items, so the saved relief rate is used: 12% on
                // 1000 gives 120.
                if (tipo != 7 && tipo != 13 && desonera)
                    item->ValorICMSDesonerado = Fixo(Arred(item->AliquotaDesoneracao * bruta / 100));
            }

            // Under 51 the tax is calculated in full and then split. With 180 of ICMS and 100%
            // deferred, 180 goes to the deferred and operation amounts and ValorICMS drops to 0.
            // Nature type 8 without a percentage defers everything; other natures without one are
            // reported.
            if (c2 == QLatin1String("51")) {
                double diferimento = origem->PercentualDiferimento;
                if (diferimento == 0 && tipo == 8) diferimento = 100;
                item->PercentualDiferimento = Fixo(diferimento);
                if (diferimento > 0) {
                    const double diferido = Arred(diferimento * item->ValorICMS / 100);
                    item->ValorICMSDiferido = Fixo(diferido);
                    item->ValorICMSOperacao = Fixo(item->ValorICMS);
                    item->ValorICMS = item->ValorICMS - diferido;
                } else {
                    v.AdicionaErro(
                        QStringLiteral("% de Diferimento deve ser informado para CST 51. Chave do Item "
                                       "(Filial/Código do Produto): ") +
                            item->ChaveProduto +
                            QStringLiteral(" Informe no Cadastro de Produtos -> Impostos Estaduais. "
                                           "[TCalculoImpostosVenda.CalculaICMS]"),
                        TImpostosValidacao::MontaOrigemItem(posicao));
                }
            }

            if (filial->RegimeTributario == 0) {
                // The Simples credit uses the full ICMS base, so it must be taken before
                // ZeraValores clears the ICMS group below.
                if (Documento->CreditoSimples && (trib == 1 || (trib == 4 && item->ModalidadeST != 1)))
                    item->CreditoSimplesNacional =
                        Arred(filial->AliquotaCreditoSimples.ToDouble() * item->BaseICMSIntegral / 100);
                // CSOSN 201 keeps its ICMS for the ST that deducts it.
                if (item->CSTICMS != QLatin1String("201")) ZeraValores(item, true, true, false, true, false);
            }

            item->ValorICMSEntidadeIsenta = 0;
            // The ICMS that an exempt entity would have paid in an internal sale is shown
            // separately. It uses the origin state's rate and reduction, not the item's own.
            if (pessoa == 2 && Ord(parceiro->TipoEntidade) == 0 && parceiro->EntidadeIsenta && interna) {
                double reducao = 0;
                if (filial->ReducaoConsumidorFinal) {
                    const int aplicacao = Ord(origem->AplicacaoReducao);
                    reducao = (aplicacao == 3 || (aplicacao == 1 && interna) || (aplicacao == 2 && !interna))
                                  ? origem->PercentualReducaoConsumidor
                                  : origem->PercentualReducao;
                }
                // A price of 1000 with a discount of 50 and freight of 20 gives 970; reduced by
                // 10% it is 873, and 18% of that is 157.14.
                const double base =
                    Arred((item->PrecoVenda() + item->DescontoAcrescimoRateado + item->FreteRateado) *
                          (1 - reducao / 100));
                item->ValorICMSEntidadeIsenta = Arred(origem->AliquotaICMS * base / 100);
            }

            // The product's own FCP rate wins and the origin state's is the fallback. The amount
            // is taken on the full ICMS base, without the reduction.
            item->AliquotaFCP = origem->AliquotaFCP != 0 ? origem->AliquotaFCP : ufOrigem->AliquotaFCP;
            if (item->AliquotaFCP > 0) {
                item->BaseFCP = item->BaseICMSIntegral;
                item->ValorFCP = Arred(item->AliquotaFCP * item->BaseFCP / 100);
            }
            item->AliquotaICMSSTComFCP = item->AliquotaICMSST + item->AliquotaFCP;
        }

        // Keeps reason and amount consistent: a relief without a reason gets 9, one for a SUFRAMA
        // partner under the listed codes gets 7 even over a reason already given, and without
        // relief the reason is cleared.
        if (!item->ValorICMSDesonerado.IsZero()) {
            if (item->MotivoDesoneracao == 0) item->MotivoDesoneracao = 9;
            if (suframa && Em(item->CSTICMS, {"030", "040", "041", "050"})) item->MotivoDesoneracao = 7;
        } else {
            item->MotivoDesoneracao = 0;
        }
    }
}

void TCalculoImpostosVenda::CalculaDIFAL() {
    const TImpostosNatureza* natureza = Documento->Natureza();
    const TImpostosUF* ufDestino = Documento->UFDestino();
    const int tipo = Ord(natureza->Tipo);
    // Document-level test, made once: an interstate sale to a final consumer that is not a
    // contributor, taxed and not for local consumption, from a branch outside regime 0, with
    // nature types 0, 2, 4 and 13 excluded and DIFAL not switched off.
    const bool documentoComDIFAL = !Documento->OperacaoInterna && Documento->ConsumidorFinal &&
                                   !Documento->Contribuinte && !natureza->ConsumoLocal &&
                                   natureza->Tributada && !Em(tipo, {0, 2, 4, 13}) &&
                                   Documento->Filial()->RegimeTributario != 0 && !Configuracoes->SemDIFAL;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        if (!documentoComDIFAL || !item->EhProduto() || item->QuantidadeVendida() <= 0 || item->Cancelado ||
            Em(Trib(item), {2, 3})) {
            // Items without DIFAL are cleared explicitly, so a recalculation after the partner or
            // the nature changes leaves no old shares behind.
            item->AliquotaInternaUFDestino = item->AliquotaInterestadualDIFAL = item->PercentualPartilha = 0;
            item->BaseICMSUFDestino = item->ValorICMSUFDestino = item->ValorICMSUFOrigem = 0;
            item->AliquotaFCPUFDestino = item->BaseFCPUFDestino = item->ValorFCPUFDestino = 0;
            continue;
        }
        const TImpostosEstaduais* destino = item->ImpostosProdutoServico()->EstaduaisDestino();
        // The product's rate for the destination comes first and the state's general one second,
        // as with the FCP of the origin.
        item->AliquotaFCPUFDestino =
            destino->AliquotaFCP != 0 ? destino->AliquotaFCP : ufDestino->AliquotaFCP;
        item->PercentualPartilha = Configuracoes->PercentualPartilhaICMS;
        item->AliquotaInternaUFDestino = ufDestino->AliquotaInterna;
        item->AliquotaInterestadualDIFAL = item->AliquotaICMS;

        // Starts from the base that CalculaICMS charged, so this step has to follow it. The
        // optional adjustments run in this order: double base, reduction, then grossing up with
        // FCP included.
        double base = item->BaseICMS;
        // Takes the interstate tax out and puts the internal one in: a base of 1000 with 120 of
        // ICMS and an internal rate of 18 gives 880 / 0.82, or 1073.17.
        if (Configuracoes->BaseDuplaDIFAL)
            base = Arred(
                BasePorDentro(base - item->ValorICMS, item->AliquotaInternaUFDestino, item, "CalculaDIFAL"));
        if (destino->PercentualReducaoBaseDIFAL > 0)
            base = base - Arred(destino->PercentualReducaoBaseDIFAL * base / 100);
        if (ufDestino->BaseMajorada)
            base = BasePorDentro(base, item->AliquotaInternaUFDestino + item->AliquotaFCPUFDestino, item,
                                 "CalculaDIFAL");

        item->BaseICMSUFDestino = Arred(base);
        // Each rate uses its own base, destination and origin. With both at 1000 and rates of 18
        // and 12 the difference is 60.
        const double diferenca = item->AliquotaInternaUFDestino * item->BaseICMSUFDestino / 100 -
                                 item->AliquotaInterestadualDIFAL * item->BaseICMS / 100;
        item->ValorICMSUFDestino = Arred4(diferenca * item->PercentualPartilha / 100);
        // The origin takes the remainder, so the two shares add up to the difference apart from
        // rounding. A share of 100% leaves it 0.
        item->ValorICMSUFOrigem = Arred4(diferenca - item->ValorICMSUFDestino);
        if (item->AliquotaFCPUFDestino > 0) {
            item->BaseFCPUFDestino = Arred(base);
            item->ValorFCPUFDestino = Arred(item->AliquotaFCPUFDestino * base / 100);
        } else {
            item->BaseFCPUFDestino = item->ValorFCPUFDestino = 0;
        }
    }
}

void TCalculoImpostosVenda::CalculaISS() {
    // Regime 0 leaves the ISS fields as they were.
    if (Documento->Filial()->RegimeTributario == 0) return;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        if (!item->EhServico() || item->QuantidadeVendida() <= 0) continue;
        // The cast is valid only because the test above let through nothing but services.
        const auto* servico = static_cast<const TImpostosServico*>(item->ImpostosProdutoServico());
        item->BaseISS = item->ValorMercadoriaItem() + item->ValorVariacaoItem() +
                        item->OutrasDespesasRateadas + item->FreteRateado + item->SeguroRateado;
        // A base of 1000 at a municipal rate of 5% gives 50.
        item->ValorISS = Arred(servico->ImpostosMunicipais()->AliquotaISS * item->BaseISS / 100);
    }
}

void TCalculoImpostosVenda::CalculaRetencoes() {
    const TImpostosFilial* filial = Documento->Filial();
    const TImpostosParceiro* parceiro = Documento->Parceiro();
    // The minimum is compared with the services of the whole document, so small items are still
    // withheld from when together they reach it. A minimum of 0 disables the test.
    const double servicos = Documento->SomaPrecosServicos();
    const bool abaixoDoMinimo = filial->ValorMinimoRetencao > Currency() &&
                                Arred(servicos) < Arred(filial->ValorMinimoRetencao.ToDouble());
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        // Withholding applies to services for partners of type 1 outside Simples whose profile is
        // marked for it. Items that fail this test are skipped without clearing.
        if (!item->EhServico() || Ord(parceiro->TipoPessoa) != 1 || parceiro->OptanteSimples ||
            !item->ImpostosProdutoServico()->Federais()->RetemCOFINS)
            continue;
        if (abaixoDoMinimo) {
            item->BaseRetencao = 0;
            item->AliquotaPISRetencao = item->AliquotaCOFINSRetencao = item->AliquotaCSLLRetencao = 0;
            item->ValorPISRetido = item->ValorCOFINSRetido = item->ValorCSLLRetido = 0;
            continue;
        }
        item->BaseRetencao = item->PrecoVenda();
        item->AliquotaPISRetencao = filial->AliquotaPISRetencao.ToDouble();
        item->AliquotaCOFINSRetencao = filial->AliquotaCOFINSRetencao.ToDouble();
        item->AliquotaCSLLRetencao = filial->AliquotaCSLLRetencao.ToDouble();
        // On a base of 1000, rates of 0.65, 3 and 1 withhold 6.50, 30.00 and 10.00.
        item->ValorPISRetido = Arred(item->AliquotaPISRetencao * item->BaseRetencao / 100);
        item->ValorCOFINSRetido = Arred(item->AliquotaCOFINSRetencao * item->BaseRetencao / 100);
        item->ValorCSLLRetido = Arred(item->AliquotaCSLLRetencao * item->BaseRetencao / 100);
    }
}

void TCalculoImpostosVenda::CalculaCustosComissao() {
    TImpostosDocumento* doc = Documento;
    const TImpostosFilial* filial = doc->Filial();
    const TImpostosNatureza* natureza = doc->Natureza();
    const bool transferencia = Ord(doc->Parceiro()->TipoPessoa) == 5;
    const bool cobraIPI = filial->ContribuinteIPI && doc->IndicadorIPI;
    for (TImpostosItemDocumento* item : *doc->Itens()) {
        TImpostosFederais* federais = item->ImpostosProdutoServico()->Federais();
        // Missing product rates are filled from the branch and written back into the product's
        // federal data, so later readers of that profile see them as well.
        if (!(federais->AliquotaPIS > 0)) federais->AliquotaPIS = filial->AliquotaPIS.ToDouble();
        if (!(federais->AliquotaCOFINS > 0)) federais->AliquotaCOFINS = filial->AliquotaCOFINS.ToDouble();

        const double bruto = item->ValorBrutoItem();
        item->BasePIS = item->BaseCOFINS = item->AliquotaPIS = item->AliquotaCOFINS = 0;
        item->ValorPIS = item->ValorCOFINS = 0;
        // Neither tax is due in a transfer, for an exempt product, for a situation other than 01,
        // 02 or 03, or with neither a rate nor a unit value. The zeros set just above then stand.
        if ((federais->AliquotaPIS == 0 && federais->ValorPISUnidade == 0) || transferencia ||
            federais->IsentoPIS || !Em(federais->SituacaoPIS.trimmed(), {"01", "02", "03"})) {
            // no PIS or COFINS
        } else if (federais->ValorPISUnidade > 0 && federais->ValorCOFINSUnidade > 0) {
            // Taxed by quantity: both unit values must be set, and the bases and rates stay 0.
            item->ValorPIS = federais->ValorPISUnidade * item->QuantidadeVendida();
            item->ValorCOFINS = item->QuantidadeVendida() * federais->ValorCOFINSUnidade;
        } else {
            // IPI contained in the price is divided out first. A gross value of 1100 with a factor
            // of 1.1 gives 1000, and if ICMS of 180 is excluded the base is 820; 1.65% of that is
            // 13.53.
            double base = (cobraIPI || federais->IPIIncluidoNoPreco) ? Arred(bruto / federais->FatorIPI())
                                                                     : Arred(bruto);
            if (federais->ExcluiICMSBasePISCOFINS) base -= item->ValorICMS;
            item->BasePIS = item->BaseCOFINS = base;
            item->AliquotaPIS = federais->AliquotaPIS;
            item->AliquotaCOFINS = federais->AliquotaCOFINS;
            item->ValorPIS = Arred(item->AliquotaPIS * item->BasePIS / 100);
            item->ValorCOFINS = Arred(item->AliquotaCOFINS * item->BaseCOFINS / 100);
        }
        item->AliquotaPISImportacao = item->ValorPISImportacao = 0;
        item->AliquotaCOFINSImportacao = item->ValorCOFINSImportacao = 0;

        item->ValorComissao = item->ValorComissaoSugestao = 0;
        // The guard prevents a division by zero and commission on free items. The instalments and
        // the down payment are split by the item's part of the document: a price of 200 in 1000,
        // with 800 in instalments and 200 down, passes 160 and 40.
        if (doc->ValorItens > 0 && item->PrecoVenda() > 0 && bruto > 0) {
            const double preco = item->PrecoVenda();
            item->ValorComissao = Arred(item->Comissao().Calcula(preco * doc->ValorParcelas / doc->ValorItens,
                                                                 preco * doc->ValorEntrada / doc->ValorItens,
                                                                 preco, bruto, item->CustoComMargem));
            if (item->ProdutoSugerido && natureza->Financeira)
                item->ValorComissaoSugestao = Arred(item->Comissao().ComissaoSugestao(bruto));
        }

        // A negative percentage on the item means that it has none of its own and the branch's is
        // used; 0 is a real value and means no expense.
        const double variavel = item->PercentualDespesaVariavel >= 0 ? item->PercentualDespesaVariavel
                                                                     : filial->PercentualDespesaVariavel;
        const double fixa =
            item->PercentualDespesaFixa >= 0 ? item->PercentualDespesaFixa : filial->PercentualDespesaFixa;
        item->ValorDespesaVariavel = Arred(bruto * variavel / 100);
        item->ValorDespesaFixa = Arred(bruto * fixa / 100);

        // Must follow the taxes, commission and expenses above, since ValorLiquidoItem subtracts
        // those fields.
        item->ValorLucro = ValorLiquidoItem(item);
        item->PercentualLucro = bruto > 0 ? Arred4(item->ValorLucro / bruto * 100) : 0;

        auto sobreLucro = [&](double percentual) {
            // In regime 2 these taxes fall on profit, so the rate is scaled by the margin: 9% with
            // a profit of 20% becomes 1.8% of the gross value. A loss gives 0 instead of a
            // negative tax.
            if (filial->RegimeTributario != 2) return percentual;
            return std::max(0.0, Arred4(percentual * item->PercentualLucro / 100));
        };
        item->ValorCSLL = Arred4(bruto * sobreLucro(federais->PercentualCSLL) / 100);
        item->ValorIR = Arred4(bruto * sobreLucro(federais->AliquotaIR) / 100);
    }
    if (Ord(natureza->Tipo) == 6)
        for (TImpostosItemDocumento* item : *doc->Itens())
            ZeraValores(item, false, false, false, false, true);
}

double TCalculoImpostosVenda::ValorLiquidoItem(TImpostosItemDocumento* item) {
    // Gross value less product cost, taxes, commission, expenses, CSLL and IR. The item's fields
    // must already be filled, as CalculaCustosComissao does before calling it.
    const TImpostosFederais* federais = item->ImpostosProdutoServico()->Federais();
    const double a = item->ValorBrutoItem();
    const double cs = federais->PercentualCSLL;
    const double ir = federais->AliquotaIR;
    const double custos = item->CustoProduto + item->ValorPIS + item->ValorCOFINS + item->ValorIPI +
                          item->ValorComissao + item->ValorDespesaVariavel + item->ValorICMS +
                          item->ValorDespesaFixa;
    if (Documento->Filial()->RegimeTributario == 2) {
        // CSLL and IR are levied on the profit being sought, so it is solved for: 1000 gross with
        // costs of 760 leaves 240, and with 9% and 15% the result is 240 / 1.24, or 193.5484.
        const double divisor = 1 + cs / 100 + ir / 100;
        return divisor > 0 ? Arred4((a - custos) / divisor) : 0;
    }
    // In the other regimes both taxes fall on the gross value. With the same 240 left and rates of
    // 1.08 and 1.2, 10.80 and 12.00 come off, leaving 217.20.
    return a - Arred4(a * cs / 100) - Arred4(a * ir / 100) - custos;
}

void TCalculoImpostosVenda::ValidaAliquotaICMS() {
    TImpostosValidacao& v = ExigeValidacao(ImpostosValidacao(), "TCalculoImpostosVenda.ValidaAliquotaICMS");
    // Unlike the calculation steps, this check accepts a missing document or nature and simply
    // finds nothing to report.
    if (!Documento || Documento->DispensaValidaAliquota) return;
    const TImpostosNatureza* natureza = Documento->Natureza();
    if (!natureza || !(natureza->Tributada || Preenchido(natureza->TextoServin))) return;
    int posicao = 0;
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        ++posicao;
        const int trib = Trib(item);
        if (item->EhServico() || item->AliquotaICMS != 0) continue;
        // A zero rate is an error only where ICMS should be due: TRIB 1, TRIB 4, and TRIB 5
        // outside the state. It must run after DefineAliquotaICMS has set the rates.
        if (trib == 1 || trib == 4 || (trib == 5 && !Documento->OperacaoInterna))
            v.AdicionaErro(
                QStringLiteral("Alíquota de ICMS não pode ser igual a ZERO. Chave do Item (Filial/Código "
                               "do Produto): ") +
                    item->ChaveProduto +
                    QStringLiteral(" Informe no Cadastro de Produtos ou na Tabela de Configurações da UF. "
                                   "[TCalculoImpostosVenda.ValidaAliquotaICMS]"),
                TImpostosValidacao::MontaOrigemItem(posicao));
    }
}

// ---- the run ----

void TCalculoImpostosVenda::CalculaImpostos() {
    // Raises the messages collected during validation and parameter setting, so the steps below
    // run on items that are complete.
    TCalculoImpostosClass::CalculaImpostos();
    // The codes come before the amounts because CalculaIPI and CalculaICMS branch on them.
    DefineCSTICMS();
    DefineCSTIPI();
    DefineCSTPIS();
    DefineCSTCOFINS();
    // IPI precedes ICMS, whose base may include it.
    CalculaIPI();
    CalculaICMS();
    // DIFAL takes the ICMS base, rate and amount of the step above as its starting point.
    CalculaDIFAL();
    CalculaICMSST();
    DefineCFOP();
    CalculaISS();
    // Profit subtracts ICMS and IPI, and the PIS base may exclude ICMS, so this waits until both
    // are final.
    CalculaCustosComissao();
    CalculaRetencoes();
    // Sums the items into the document, hence after the last step that changes an item.
    SomaTotaisDocumento();
    MontaObservacoesFiscais();
}
