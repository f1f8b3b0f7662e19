/*
 * Works out the taxes of an import document from foreign currency amounts. CalculaImpostos fixes
 * the document's flags, lets the base class validate, apportion and set the item parameters
 * through the overrides here, then makes several passes over the items: FOB, shares of freight and
 * insurance, customs value, and finally duty, IPI, PIS, COFINS, ICMS and codes. The passes are
 * separate because each sharing needs a document sum that is complete only when the previous pass
 * has ended. Later steps read what earlier ones left in the item's fields, and bad divisors are
 * collected as messages while the run goes on with 0.
 */
#include "business/NVUCalculoImpostosImportacao.h"

#include "business/RoundABNT.h"
#include "foundation/NVUFuncoes.h"

namespace {

// Two places for the ICMS base and its amounts; IPI, PIS, COFINS and the shares of customs
// expenses go through Arred4 instead.
double Arred(double v) {
    return RoundABNT(v, 2);
}

double Arred4(double v) {
    return RoundABNT(v, 4);
}

Currency Fixo(double v) {
    return Currency::FromDouble(v);
}

// The number in the enumerator's name is one less than the TRIB number: Tipo0 is TRIB 1 and Tipo3
// is TRIB 4.
constexpr TEnumTipoTributacao TributacaoNormal = TEnumTipoTributacao::Tipo0; // TRIB 1: taxed
constexpr TEnumTipoTributacao TributacaoST = TEnumTipoTributacao::Tipo3;     // TRIB 4: substitution

QString ChaveDoItem(const TImpostosItemDocumento* item) {
    return QStringLiteral(" Chave do Item (Filial/Código do Produto): ") + item->ChaveProduto;
}

} // namespace

// Returning 0 instead of stopping lets one run gather the messages of several items. The
// document-wide ratios pass no origin, while the unit value passes the item's position.
double TCalculoImpostosImportacao::Divide(double numerador, double divisor, const QString& mensagem,
                                          const QString& origem) {
    if (divisor != 0) return numerador / divisor;
    if (numerador != 0) ImpostosValidacao()->AdicionaErro(mensagem, origem);
    return 0;
}

// Reads the TipoTributacao that CalculaImpostos seeded from the origin state, so that seeding has
// to come first. It may also rewrite the field, which decides the CST later.
void TCalculoImpostosImportacao::DefineModalidadeST(TImpostosItemDocumento* item) {
    const TImpostosEstaduais* origem = item->ImpostosProdutoServico()->EstaduaisOrigem();
    if (item->TipoTributacao == TributacaoST && origem->CalculoSubstituicao == TEnumCalculoSubstituicao::D &&
        !Documento->Filial()->SubstitutoTributario && Configuracoes->STImportacao) {
        item->ModalidadeST = 2;
    } else {
        item->ModalidadeST = 0;
        // Without this change the item would still count as ST when CalculaImpostos picks its CST;
        // as normal it gets 00 or 20 there rather than 10 or 70.
        item->TipoTributacao = TributacaoNormal;
    }
}

// The ICMS rate and reduction are absent from this sequence because CalculaImpostos assigns them
// itself in its main loop. The modality comes before the ST reduction and internal rate, which
// apply to items under ST, and it may take an item out of ST.
void TCalculoImpostosImportacao::DefineParametrosItens() {
    for (TImpostosItemDocumento* item : *Documento->Itens()) {
        DefineIndicadorST(item);
        DefineTributacaoItem(item);
        DefineModalidadeST(item);
        DefineMVA(item);
        DefineReducaoBaseST(item);
        DefineAliquotaInterna(item);
    }
}

// Replaces the base remarks rather than adding to them. With a deferral of 50 and the number " 12
// " the text is "ICMS Diferido. TTD nr. 12"; with neither configured nothing is appended, so no
// blank remark appears.
void TCalculoImpostosImportacao::MontaObservacoesFiscais() {
    QString texto;
    if (Configuracoes->PercentualDiferimentoImportacao > Currency()) texto = QStringLiteral("ICMS Diferido.");
    const QString ttd = Configuracoes->NumeroTTD.trimmed();
    if (!ttd.isEmpty()) {
        if (!texto.isEmpty()) texto += QLatin1Char(' ');
        texto += QStringLiteral("TTD nr. ") + ttd;
    }
    if (!texto.trimmed().isEmpty()) Documento->ObservacoesFiscais << texto;
}

// The part before the base call tolerates a null document and items without data. The part after
// it dereferences them unchecked, relying on the base run to raise its messages first.
void TCalculoImpostosImportacao::CalculaImpostos() {
    // An import is an internal operation to a contributor that is not a final consumer.
    if (Documento) {
        // These flags stand during the base run because this class leaves
        // DefineParametrosDocumento and the single Define steps for them empty.
        Documento->OperacaoInterna = true;
        Documento->Contribuinte = true;
        Documento->NaturezaTributada = true;
        Documento->ConsumidorFinal = false;
        // DefineTributacaoItem does nothing for imports, so the taxation that DefineModalidadeST
        // tests has to be seeded here, before the base run.
        for (TImpostosItemDocumento* item : *Documento->Itens()) // items without data are reported below
            if (item->ImpostosProdutoServico() && item->ImpostosProdutoServico()->EstaduaisOrigem())
                item->TipoTributacao = item->ImpostosProdutoServico()->EstaduaisOrigem()->TipoTributacao;
    }
    TCalculoImpostosClass::CalculaImpostos();

    TImpostosDocumento* doc = Documento;
    const TImpostosConfiguracoes* cfg = Configuracoes;
    const TImpostosFilial* filial = doc->Filial();
    const QString classe = QStringLiteral(" [TCalculoImpostosImportacao.CalculaImpostos]");

    // The FOB of the whole document must be known before insurance can be shared, hence a pass of
    // its own.
    for (TImpostosItemDocumento* item : *doc->Itens())
        item->FOBMoeda = Fixo(item->PrecoUnitarioMoeda * item->QuantidadeVendida());

    const double pesos = doc->SomaPesoRateioFrete().ToDouble();
    const double fob = doc->SomaFOBMoeda().ToDouble();
    const double frete = doc->FreteInternacionalMoeda.ToDouble();
    const double seguro = doc->SeguroInternacionalMoeda.ToDouble();
    const QString semPeso =
        QStringLiteral("A soma dos pesos para rateio do frete internacional é ZERO. Informe o "
                       "peso de rateio dos itens.") +
        classe;
    const QString semFOB =
        QStringLiteral(
            "A soma dos valores FOB dos itens é ZERO. Não é possível ratear o seguro internacional.") +
        classe;
    // Freight is shared by weight and insurance by FOB. A freight of 300 over a total weight of
    // 150 gives 2 per unit of weight, so an item weighing 40 takes 80; an insurance of 50 over a
    // FOB of 10000 gives 0.005, so an item with FOB 2000 takes 10.
    const double fretePorPeso = Divide(frete, pesos, semPeso);
    const double seguroPorFOB = Divide(seguro, fob, semFOB);
    for (TImpostosItemDocumento* item : *doc->Itens()) {
        item->FreteMoeda = Fixo(fretePorPeso * item->PesoRateioFrete.ToDouble());
        item->SeguroMoeda = Fixo(seguroPorFOB * item->FOBMoeda.ToDouble());
    }

    int posicao = 0;
    for (TImpostosItemDocumento* item : *doc->Itens()) {
        ++posicao;
        item->CIFMoeda = item->FOBMoeda + item->FreteMoeda + item->SeguroMoeda;
        // The addition is not converted: it joins after the exchange. A CIF of 2090 at a rate of 5
        // plus an addition of 100 gives 10550.
        item->ValorAduaneiro =
            Fixo(item->CIFMoeda.ToDouble() * doc->TaxaCambio.ToDouble()) + item->AcrescimoValor;
        item->ValorAduaneiroUnitario =
            Fixo(Divide(item->ValorAduaneiro.ToDouble(), item->QuantidadeVendida(),
                        QStringLiteral("Quantidade Vendida igual a ZERO. Não é possível calcular o valor "
                                       "aduaneiro unitário.") +
                            ChaveDoItem(item) + classe,
                        TImpostosValidacao::MontaOrigemItem(posicao)));
    }

    // Summed after the loop above, since the expenses are shared in proportion to the finished
    // customs values.
    const double aduaneiro = doc->SomaValorAduaneiro().ToDouble();
    const QString semAduaneiro =
        QStringLiteral("A soma dos valores aduaneiros dos itens é ZERO. Não é possível "
                       "ratear as despesas aduaneiras.") +
        classe;
    const double despesa1 = doc->DespesaAduaneira1.ToDouble();
    const double despesa2 = doc->DespesaAduaneira2.ToDouble();
    // Reported once for the document; the item loop tests the same zero again and gives each item
    // a share of 0 instead of dividing.
    if (aduaneiro == 0 && (despesa1 != 0 || despesa2 != 0)) ImpostosValidacao()->AdicionaErro(semAduaneiro);
    const double aliquotaICMSImportacao = cfg->AliquotaICMSImportacao.ToDouble();
    const double diferimento = cfg->PercentualDiferimentoImportacao.ToDouble();
    const QString semAliquotaPorDentro =
        QStringLiteral("A alíquota de ICMS de importação deve ser menor que 100%.") + classe;

    posicao = 0;
    // The order inside the loop matters: duty enters the IPI base, and duty, IPI, PIS, COFINS and
    // the first expense's share all enter the ICMS base.
    for (TImpostosItemDocumento* item : *doc->Itens()) {
        ++posicao;
        TImpostosProdutoServico* perfil = item->ImpostosProdutoServico();
        const TImpostosEstaduais* origem = perfil->EstaduaisOrigem();
        const TImpostosFederais* federais = perfil->Federais();
        const double valorAduaneiro = item->ValorAduaneiro.ToDouble();
        const double quantidade = item->QuantidadeVendida();

        // Freight and insurance have exchange rates of their own, so these amounts can differ from
        // the ones contained in the customs value, which was converted at TaxaCambio.
        item->FreteRateado = item->FreteMoeda.ToDouble() * doc->TaxaCambioFrete.ToDouble();
        item->SeguroRateado = item->SeguroMoeda.ToDouble() * doc->TaxaCambioSeguro.ToDouble();

        item->SetPrecoVenda(item->PrecoUnitarioMoeda * doc->TaxaCambio.ToDouble() * quantidade +
                            item->AcrescimoValor.ToDouble() + item->FreteRateado + item->SeguroRateado);
        // a zero quantity was reported with the customs unit value
        item->ValorItem = quantidade > 0 ? RoundABNT(item->PrecoVenda() / quantidade, 10) : 0;
        // A zero quantity gives a ValorItem of 0 and leaves the earlier unit price untouched.
        if (item->ValorItem > 0) item->SetPrecoUnitarioSemVariacoes(item->ValorItem);

        // A product without import duty data is charged none.
        item->AliquotaII = Fixo(perfil->ImpostoImportacao() ? perfil->ImpostoImportacao()->AliquotaII : 0);
        item->BaseII = item->ValorAduaneiro;
        item->ValorII = Fixo(item->BaseII.ToDouble() * item->AliquotaII.ToDouble() / 100);
        const double valorII = item->ValorII.ToDouble();

        item->AliquotaIPI = federais->AliquotaIPI;
        // A customs value of 10000 with 10% duty gives a base of 11000, so 5% IPI is 550.
        item->BaseIPI = valorAduaneiro + valorII;
        item->ValorIPI = Arred4(item->BaseIPI * item->AliquotaIPI / 100);

        // PIS and COFINS take the customs value alone as base, without duty or IPI, at the
        // product's import rates.
        item->AliquotaPIS = federais->AliquotaPISImportacao;
        item->BasePIS = valorAduaneiro;
        item->ValorPIS = Arred4(item->BasePIS * item->AliquotaPIS / 100);
        item->AliquotaCOFINS = federais->AliquotaCOFINSImportacao;
        item->BaseCOFINS = valorAduaneiro;
        item->ValorCOFINS = Arred4(item->BaseCOFINS * item->AliquotaCOFINS / 100);

        // An expense of 300 gives 75 to an item that holds 2500 of a total customs value of 10000.
        item->DespesaAduaneira1Rateada =
            Fixo(aduaneiro != 0 ? Arred4(valorAduaneiro * despesa1 / aduaneiro) : 0);
        item->DespesaAduaneira2Rateada =
            Fixo(aduaneiro != 0 ? Arred4(valorAduaneiro * despesa2 / aduaneiro) : 0);

        // A configured import rate above 0 wins over the product's origin rate.
        if (cfg->CalculaICMSImportacao)
            item->AliquotaICMS = aliquotaICMSImportacao > 0 ? aliquotaICMSImportacao : origem->AliquotaICMS;
        else
            item->AliquotaICMS = 0;
        item->PercentualReducaoICMS = origem->PercentualReducao;

        if (cfg->CalculaICMSImportacao) {
            // grossed up by the configured import rate, whatever the item's rate came from
            const double soma = valorAduaneiro + valorII + item->ValorIPI + item->ValorPIS +
                                item->ValorCOFINS + item->DespesaAduaneira1Rateada.ToDouble();
            const double divisor = 1 - aliquotaICMSImportacao / 100;
            if (divisor > 0) {
                // The tax is part of its own base. A sum of 8200 at 18% without reduction is
                // divided by 0.82, giving 10000, and 18% of that is 1800, the difference between
                // base and sum.
                item->BaseICMS = Arred(soma * (1 - item->PercentualReducaoICMS / 100) / divisor);
            } else {
                // At 100% or more the divisor would be zero or negative, so the base becomes 0 and
                // the item is reported.
                item->BaseICMS = 0;
                ImpostosValidacao()->AdicionaErro(semAliquotaPorDentro,
                                                  TImpostosValidacao::MontaOrigemItem(posicao));
            }
            item->PercentualDiferimento = cfg->PercentualDiferimentoImportacao;
            item->ValorICMS = Arred(item->BaseICMS * item->AliquotaICMS / 100);
            item->ValorICMSIntegral = item->ValorICMS;
            // An ICMS of 1800 with 40% deferred leaves 720 as deferred, 1800 as the operation's
            // amount and 1080 as ValorICMS; ValorICMSIntegral was taken before and keeps 1800.
            if (diferimento > 0) {
                const double diferido = Arred(diferimento * item->ValorICMS / 100);
                item->ValorICMSDiferido = Fixo(diferido);
                item->ValorICMSOperacao = Fixo(item->ValorICMS);
                item->ValorICMS = item->ValorICMS - diferido;
            }
        } else {
            item->BaseICMS = 0;
            item->ValorICMS = item->ValorICMSIntegral = 0;
        }

        item->FOBReais = Fixo(item->FOBMoeda.ToDouble() * doc->TaxaCambioFOB.ToDouble());
        // Replaces whatever the base run apportioned here. IPI and ICMS are left out, while both
        // customs expenses are in.
        item->OutrasDespesasRateadas = item->ValorPIS + valorII + item->ValorCOFINS +
                                       item->DespesaAduaneira1Rateada.ToDouble() +
                                       item->DespesaAduaneira2Rateada.ToDouble();

        // Mind the names: these Importacao fields receive the product's regular rate, or the
        // branch's when the product has none, whereas AliquotaPIS and AliquotaCOFINS above hold
        // the import rates. Both pairs use the same base.
        item->AliquotaPISImportacao =
            federais->AliquotaPIS > 0 ? federais->AliquotaPIS : filial->AliquotaPIS.ToDouble();
        item->ValorPISImportacao = Arred4(item->BasePIS * item->AliquotaPISImportacao / 100);
        item->AliquotaCOFINSImportacao =
            federais->AliquotaCOFINS > 0 ? federais->AliquotaCOFINS : filial->AliquotaCOFINS.ToDouble();
        item->ValorCOFINSImportacao = Arred4(item->BaseCOFINS * item->AliquotaCOFINSImportacao / 100);

        if (diferimento > 0) {
            // The first digit is the product's origin and the other two are the deferral code.
            switch (static_cast<int>(perfil->Origem)) {
            case 0:
                item->CSTICMS = QStringLiteral("051");
                break;
            case 1:
                item->CSTICMS = QStringLiteral("151");
                break;
            case 2:
                item->CSTICMS = QStringLiteral("251");
                break;
            default:
                break; // other origins keep their code
            }
        } else {
            QString c;
            if (item->TipoTributacao == TributacaoST &&
                origem->CalculoSubstituicao == TEnumCalculoSubstituicao::D && !filial->SubstitutoTributario &&
                cfg->STImportacao)
                c = item->PercentualReducaoBaseICMS != 0 ? QStringLiteral("70") : QStringLiteral("10");
            else
                c = item->PercentualReducaoICMS != 0 ? QStringLiteral("20") : QStringLiteral("00");
            // Pads the two digits to the three that the field holds, so "20" becomes "020".
            item->CSTICMS = PreencheEsquerda(c, QLatin1Char('0'), 3);
        }

        item->PercentualReducaoBaseST = 0;
        item->PercentualMVA = origem->PercentualMVA;
        item->CSTIPI = QStringLiteral("00");
        item->ValorIR = 0;
        item->CSTPIS = QStringLiteral("50");
        item->CSTCOFINS = QStringLiteral("50");
        item->CFOP = doc->Natureza()->CFOPInterno;
    }

    // The shared ST step works on the finished items, and the totals add up item fields, so they
    // follow the steps that write them.
    CalculaICMSST();
    SomaTotaisDocumento();
    MontaObservacoesFiscais();
}
