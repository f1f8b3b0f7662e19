/*
 * Prices the freight of an order and shares it among the order's lines. CalculeFrete drives the
 * run: it checks the policy and the freight data, adds up the weight, derives the number of
 * vehicle loads, prices the total, applies minimum and discount, checks the lines, then apportions
 * the total. The steps pass results to one another only through fields of DadosFrete and its
 * items, so their order matters. Validation problems go to Mensagens and end the run with false,
 * while a log that cannot be written raises an exception.
 */
#include "business/NVUCalculadorFrete.h"

#include "foundation/NVUFuncoes.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace {

// Serves for money and also for the load ratio in CalculaCapacidadeVeiculo, so a change of
// precision here also moves the point at which an extra load is counted.
double Arred2(double valor) {
    return ArredondaDecimais(valor, 2);
}

QString Num(double valor) {
    return FloatToStr(valor);
}

const QString kPoliticaOrigem = QStringLiteral("TCalculadorFrete.ValidaPoliticaFrete");
const QString kDadosOrigem = QStringLiteral("TCalculadorFrete.ValidaDadosFrete");
const QString kItemOrigem = QStringLiteral("TItemFrete.Valida");

} // namespace

// One file per day: on 5 March 2024 the name is 05_03_24_Order.txt. The folder is joined without a
// separator, so PastaTemporaria must return a path that ends in one. An empty result means there
// is no temporary folder, which GravaLog turns into an exception.
QString TCalculadorFrete::ArquivoLog() {
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty()) return QString();
    return pasta + QStringLiteral("Log/") + Clock().Now().toString(QStringLiteral("dd_MM_yy")) +
           QStringLiteral("_Order.txt");
}

// Does nothing while LogAtivo is off. With it on, a failure to write throws and so interrupts the
// calculation at that step, leaving DadosFrete with the values set so far. The file is opened and
// closed for each line, which keeps the earlier lines on disk if a later step fails.
void TCalculadorFrete::GravaLog(const QString& passo, const QString& mensagem) const {
    if (!LogAtivo) return;
    const QString arquivo = ArquivoLog();
    if (arquivo.isEmpty())
        throw Exception(QStringLiteral("Pasta temporária indisponível para o log do pedido"));
    QDir().mkpath(arquivo.left(arquivo.lastIndexOf(QLatin1Char('/')))); // a failure shows on opening
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Não foi possível gravar o log %1: %2").arg(arquivo, f.errorString()));
    const QByteArray linha = (DateTimeToStr(Clock().Now()) + QStringLiteral(" - ") + passo +
                              QLatin1Char(' ') + mensagem + QStringLiteral("\r\n"))
                                 .toUtf8();
    // Both sides count bytes of the UTF-8 text, where an accented letter takes two; the length of
    // the QString would not match.
    if (f.write(linha) != linha.size())
        throw Exception(QStringLiteral("Não foi possível gravar o log %1: %2").arg(arquivo, f.errorString()));
}

// Returns false at the first validation that fails. The weight, the item value and the product
// subsidy total are added onto what DadosFrete already holds, so the caller must hand them over at
// their starting values, normally zero, for each run.
bool TCalculadorFrete::CalculeFrete(bool logAtivo) {
    LogAtivo = logAtivo;
    const QString passo = QStringLiteral("CalculeFrete");
    GravaLog(passo, QStringLiteral("1"));
    if (!ValidaPoliticaFrete()) {
        GravaLog(passo, QStringLiteral("Result := False porque ValidaPoliticaFrete retornou falso"));
        return false;
    }
    if (!ValidaDadosFrete()) {
        GravaLog(passo, QStringLiteral("Result := False porque ValidaDadosFrete retornou falso"));
        return false;
    }
    // Brackets each step with a "1" and a "2" in the log; a step that shows only its "1" is the
    // one an exception interrupted.
    auto executa = [&](const char* nome, void (TCalculadorFrete::*etapa)()) {
        GravaLog(passo, QLatin1String(nome) + QStringLiteral(" 1"));
        (this->*etapa)();
        GravaLog(passo, QLatin1String(nome) + QStringLiteral(" 2"));
    };
    // The weight comes first because both the number of loads and the price by weight are derived
    // from it. The minimum precedes the discount, so the discount acts on a total already raised.
    executa("CalculaPesoTotal", &TCalculadorFrete::CalculaPesoTotal);
    executa("CalculaCapacidadeVeiculo", &TCalculadorFrete::CalculaCapacidadeVeiculo);
    executa("CalculaValorTotalFrete", &TCalculadorFrete::CalculaValorTotalFrete);
    executa("CalculaFreteMinimo", &TCalculadorFrete::CalculaFreteMinimo);
    executa("CalculaDescontoMinimo", &TCalculadorFrete::CalculaDescontoMinimo);
    // Runs after the total is priced, so a false from here leaves weight, loads and
    // ValorTotalFrete filled in DadosFrete, though no line has received its share.
    if (!ValidaItensFrete()) {
        GravaLog(passo, QStringLiteral("Result := False porque ValidaItensFrete retornou falso"));
        return false;
    }
    // Must precede the apportionment, which divides by ValorItens and deducts the product
    // subsidies calculated here.
    executa("CalculaValorItens", &TCalculadorFrete::CalculaValorItens);
    executa("CalculaRateioItensFrete", &TCalculadorFrete::CalculaRateioItensFrete);
    return true;
}

// Checks only the value that the chosen policy type uses. A missing policy is reported as tmErro
// and a missing value as tmAviso, but both stop the run. Later steps dereference PoliticaFrete
// without testing it, relying on this check.
bool TCalculadorFrete::ValidaPoliticaFrete() {
    if (!PoliticaFrete) {
        Mensagens.AdicionaMensagem(tmErro, kPoliticaOrigem,
                                   QStringLiteral("É obrigatório informar a política de frete."));
        return false;
    }
    const TPoliticaFrete& p = *PoliticaFrete;
    QString texto;
    switch (p.TipoPolitica) {
    case tpfValorPorPeso:
        if (!(p.ValorPorPeso > 0))
            texto = QStringLiteral("É obrigatório informar a coluna DFRE_VALPES para politica de frete "
                                   "\"Valor por Peso\".");
        break;
    case tpfValorPorEntrega:
        if (!(p.ValorPorEntrega > 0))
            texto = QStringLiteral("É obrigatório informar a coluna DFRE_VALENT para politica de frete "
                                   "\"Valor por Entrega\".");
        break;
    case tpfValorVenda:
        if (!(p.PercentualVenda > 0))
            texto = QStringLiteral("Cálculo por valor da venda ainda não implementado.");
        break;
    case tpfValorPorQuantidade:
        if (!(p.ValorPorQuantidade > 0))
            texto = QStringLiteral("É obrigatório informar a coluna DFRE_VALQTD para politica de frete "
                                   "\"Valor por Quantidade\".");
        break;
    case tpfValorPorRegiao:
        // The region price is a field of the calculator and not of the policy, so it has to be
        // filled in before CalculeFrete is called.
        if (!(ValorFreteRegiao > 0))
            texto = QStringLiteral("O veículo selecionado usa política de frete de \"Valor por Região\", mas "
                                   "não foram encontradas faixas de frete para a região do cliente.\n\r"
                                   "Favor cadastrar no Norvel Vantis Rororaziza em \"Principal >> Tabelas >> "
                                   "Fretes por Região e Peso\".");
        break;
    }
    if (texto.isEmpty()) return true;
    Mensagens.AdicionaMensagem(tmAviso, kPoliticaOrigem, texto);
    return false;
}

// Reads PoliticaFrete without a null test, so it may only run after ValidaPoliticaFrete has
// succeeded. Region and quantity are both checked before returning, which lets the user see both
// problems at once.
bool TCalculadorFrete::ValidaDadosFrete() {
    if (!DadosFrete) {
        Mensagens.AdicionaMensagem(tmErro, kDadosOrigem,
                                   QStringLiteral("É obrigatório informar os dados do frete."));
        return false;
    }
    bool valido = true;
    if (PoliticaFrete->TipoPolitica == tpfValorPorRegiao && DadosFrete->Regiao == 0) {
        Mensagens.AdicionaMensagem(
            tmAviso, kDadosOrigem,
            QStringLiteral(
                "O veículo selecionado usa a política de frete \"Valor por Região\", e o cliente não "
                "tem uma região cadastrada.\n\rFavor preencher a Região no Norvel Vantis Rororaziza, "
                "em \"Principal >> Parceiro >> Cadastro >>> Endereços\"."));
        valido = false;
    }
    // QtdItens is supplied by the caller and not summed from the lines; it later serves as a price
    // factor and as a divisor.
    if (!(DadosFrete->QtdItens > 0)) {
        Mensagens.AdicionaMensagem(tmErro, kDadosOrigem,
                                   QStringLiteral("É obrigatório informar a quantidade total de itens."));
        valido = false;
    }
    return valido;
}

// Goes through the whole list even after a failure, so that one run reports the problems of every
// line.
bool TCalculadorFrete::ValidaItensFrete() {
    bool valido = true;
    // A missing weight blocks the weight policy only under these two control types. Under the
    // others the line passes and, weighing zero, gets a zero share in RateiaPeso.
    const bool controlaPeso = DadosFrete->TipoControle == 1 || DadosFrete->TipoControle == 2;
    for (int i = 0; i < DadosFrete->Itens.Count(); ++i) {
        const TItemFrete& item = *DadosFrete->Itens.Items(i);
        const QString prefixo = QStringLiteral("Item: ") + item.Chave + QLatin1Char(' ');
        // Severity affects only how the message is recorded: a tmAviso makes the validation fail
        // just as a tmErro does.
        auto erro = [&](TipoMensagemValidacao severidade, const QString& texto) {
            Mensagens.AdicionaMensagem(severidade, kItemOrigem, prefixo + texto);
            valido = false;
        };
        if (item.Chave.trimmed().isEmpty())
            erro(tmErro, QStringLiteral("É obrigatório informar a Chave do Item."));
        if (!(item.Quantidade > 0))
            erro(tmErro, QStringLiteral("É obrigatório informar a Quantidade do Item."));
        if (!(item.ValorItem > 0)) erro(tmErro, QStringLiteral("É obrigatório informar o Valor do Item."));
        if (PoliticaFrete->TipoPolitica == tpfValorPorPeso && !(item.PesoBruto > 0) && controlaPeso)
            erro(tmAviso,
                 QStringLiteral("O produto usa a politica de frete \"Valor por Peso\", mas o produto "
                                "não tem peso cadastrado, favor informa-lo em:\r\nPrincipal >> "
                                "Produto >> Cadastro >>> Grade >>> Itens."));
    }
    return valido;
}

// Sums quantity times unit weight over the lines delivered with freight. Lines of 3 units at 10
// and 2 units at 5 give 40. The result is the divisor for every share by weight.
void TCalculadorFrete::CalculaPesoTotal() {
    if (!DadosFrete) return;
    TDadosFrete& d = *DadosFrete;
    for (int i = 0; i < d.Itens.Count(); ++i) {
        const TItemFrete& item = *d.Itens.Items(i);
        if (!item.EntregaComFrete()) continue;
        d.PesoBruto += item.Quantidade * item.PesoBruto;
        GravaLog(QStringLiteral("CalculaPesoTotal"),
                 QStringLiteral("DadosFrete.PesoBruto = ") + Num(d.PesoBruto));
    }
}

void TCalculadorFrete::CalculaCapacidadeVeiculo() {
    if (!DadosFrete) return;
    TDadosFrete& d = *DadosFrete;
    const QString passo = QStringLiteral("CalculaCapacidadeVeiculo");
    // A maximum weight of zero means no limit: everything goes in one delivery, and the division
    // below is avoided.
    if (d.PesoMaximoVeiculo == 0) {
        d.QtdEntrega = 1;
        d.CargaParcial = false;
        GravaLog(passo, QStringLiteral("QtdEntrega = 1  peso max = 0"));
        return;
    }
    const double razao = d.PesoBruto / d.PesoMaximoVeiculo;
    const double cargasCheias = TruncaDecimais(razao, 0);
    // Less than one full load still takes one trip. A weight of 400 on a vehicle for 1000 gives
    // 0.4, truncated to 0, hence one partial delivery.
    if (cargasCheias < 1) {
        d.QtdEntrega = 1;
        d.CargaParcial = true;
        GravaLog(passo,
                 QStringLiteral("QtdEntrega = 1  DadosFrete.PesoBruto / DadosFrete.PesoMaximoVeiculo < 1"));
        return;
    }
    // an excess below half a hundredth of a load is ignored
    d.CargaParcial = Arred2(razao) > cargasCheias;
    // With a maximum of 1000, a weight of 2500 gives 2.5 against 2 full loads, so 3 deliveries
    // with the last one partial. A weight of 2004 gives 2.004, rounded to 2.00, so 2 deliveries
    // and no partial load.
    d.QtdEntrega = d.CargaParcial ? cargasCheias + 1 : cargasCheias;
    GravaLog(passo, QStringLiteral("QtdEntrega = ") + Num(d.QtdEntrega));
}

// Needs the weight and the number of loads already calculated. The results are not rounded here;
// rounding happens in the discount and in the shares of the lines.
void TCalculadorFrete::CalculaValorTotalFrete() {
    const TPoliticaFrete& p = *PoliticaFrete;
    TDadosFrete& d = *DadosFrete;
    const QString passo = QStringLiteral("CalculaValorTotalFrete");
    // Under these control types the delivery and region policies charge their price once, whatever
    // the number of loads.
    const bool valorUnico = d.TipoControle == 1 || d.TipoControle == 2;
    switch (p.TipoPolitica) {
    case tpfValorPorPeso:
        d.ValorTotalFrete = p.ValorPorPeso * d.PesoBruto;
        GravaLog(passo, QStringLiteral("Por peso = ") + Num(d.ValorTotalFrete));
        break;
    case tpfValorPorEntrega:
        d.ValorTotalFrete = valorUnico ? p.ValorPorEntrega : p.ValorPorEntrega * d.QtdEntrega;
        GravaLog(passo, QStringLiteral("Por quantidade de entrega = ") + Num(d.ValorTotalFrete));
        break;
    case tpfValorPorQuantidade:
        d.ValorTotalFrete = p.ValorPorQuantidade * d.QtdItens;
        GravaLog(passo, QStringLiteral("Por quantidade = ") + Num(d.ValorTotalFrete));
        break;
    case tpfValorPorRegiao:
        // The last, partial load has its own price. With 3 deliveries, a region price of 100 and
        // 40 for the remainder, the total is 100 * 2 + 40 = 240; with a full last load it would be
        // 300.
        if (valorUnico || !d.FretePorEntrega)
            d.ValorTotalFrete = ValorFreteRegiao;
        else if (d.CargaParcial)
            d.ValorTotalFrete = ValorFreteRegiao * (d.QtdEntrega - 1) + ValorFreteRegiaoRestante;
        else
            d.ValorTotalFrete = ValorFreteRegiao * d.QtdEntrega;
        GravaLog(passo, QStringLiteral("Por região = ") + Num(d.ValorTotalFrete));
        break;
    case tpfValorVenda:
        break;
    }
}

// A minimum of zero switches the rule off, and region prices are exempt. It is not applied again
// after the discount: a freight of 30 raised to a minimum of 50 can still drop to 45 with a 10%
// discount.
void TCalculadorFrete::CalculaFreteMinimo() {
    const TPoliticaFrete& p = *PoliticaFrete;
    TDadosFrete& d = *DadosFrete;
    if (p.TipoPolitica == tpfValorPorRegiao) return;
    if (p.FreteMinimo > 0 && d.ValorTotalFrete < p.FreteMinimo) {
        d.ValorTotalFrete = p.FreteMinimo;
        GravaLog(QStringLiteral("CalculaFreteMinimo"),
                 QStringLiteral("DadosFrete.ValorTotalFrete = ") + Num(d.ValorTotalFrete));
    }
}

// ValorMinimoDesconto is the total from which the discount applies, with zero meaning from any
// amount, and it is compared with the total after the minimum. At 15%, a freight of 200 becomes
// 170.
void TCalculadorFrete::CalculaDescontoMinimo() {
    const TPoliticaFrete& p = *PoliticaFrete;
    TDadosFrete& d = *DadosFrete;
    if (p.TipoPolitica == tpfValorPorRegiao) return;
    if (p.PercentualDesconto > 0 &&
        (p.ValorMinimoDesconto == 0 || d.ValorTotalFrete >= p.ValorMinimoDesconto)) {
        d.ValorTotalFrete = Arred2((1 - p.PercentualDesconto / 100) * d.ValorTotalFrete);
        GravaLog(QStringLiteral("CalculaDescontoMinimo"),
                 QStringLiteral("DadosFrete.ValorTotalFrete = ") + Num(d.ValorTotalFrete));
    }
}

// Sums value and product subsidy over the lines that bear freight. Here ValorItem is still a unit
// price, hence the product with Quantidade.
void TCalculadorFrete::CalculaValorItens() {
    TDadosFrete& d = *DadosFrete;
    const QString passo = QStringLiteral("CalculaValorItens");
    for (int i = 0; i < d.Itens.Count(); ++i) {
        TItemFrete& item = *d.Itens.Items(i);
        if (!item.SuportaFrete()) continue;
        const QString prefixo = QStringLiteral("Item ") + QString::number(i);
        d.ValorItens += item.ValorItem * item.Quantidade;
        GravaLog(passo, prefixo + Num(d.ValorItens));
        if (item.PercentualSubsidioValorProduto > 0) {
            // Rounded per line before summing, so the document total matches the lines to the
            // cent. Two units at 80 with 5% give a subsidy of 8.
            item.ValorSubsidioValorProduto =
                Arred2(item.ValorItem * item.Quantidade * item.PercentualSubsidioValorProduto / 100);
            d.ValorTotalSubsidioValorProduto += item.ValorSubsidioValorProduto;
            GravaLog(passo, prefixo + QStringLiteral(" -> ValorSubsidioValorProduto = ") +
                                Num(item.ValorSubsidioValorProduto));
            GravaLog(passo, prefixo + QStringLiteral(" -> ValorTotalSubsidioValorProduto = ") +
                                Num(d.ValorTotalSubsidioValorProduto));
        } else {
            // Clears any earlier value, since AplicaSubsidios deducts this field without looking
            // at the percentage.
            item.ValorSubsidioValorProduto = 0;
        }
    }
}

// Expects ValorFreteSemSubsidio already set and turns it into the net freight. A gross share of
// 100 with a 20% cost subsidy and a product subsidy of 8 leaves 72. The result may be negative;
// CalculaRateioItensFrete then raises it to zero.
void TCalculadorFrete::AplicaSubsidios(TItemFrete& item, const QString& prefixo) const {
    const QString passo = QStringLiteral("CalculaRateioItensFrete");
    GravaLog(passo,
             prefixo + QStringLiteral("ValorFreteSemSubsidio ->  = ") + Num(item.ValorFreteSemSubsidio));
    item.ValorSubsidioCustoFrete =
        Arred2(item.PercentualSubsidioCustoFrete / 100 * item.ValorFreteSemSubsidio);
    GravaLog(passo,
             prefixo + QStringLiteral("ValorSubsidioCustoFrete ->  = ") + Num(item.ValorSubsidioCustoFrete));
    item.SetValorFrete(item.ValorFreteSemSubsidio -
                       (item.ValorSubsidioValorProduto + item.ValorSubsidioCustoFrete));
    GravaLog(passo, prefixo + QStringLiteral(" -> Valor Frete = ") + Num(item.ValorFrete()));
}

// Callers must make sure PesoBruto is above zero, as it is the divisor. For a total of 300 and a
// weight of 40, a line of 3 units at 10 receives 300 / 40 * 30 = 225; a 10% surcharge makes its
// gross share 247.50.
void TCalculadorFrete::RateiaPeso(TItemFrete& item, double total, const QString& prefixo) const {
    const double rateado = Arred2(total / DadosFrete->PesoBruto * (item.PesoBruto * item.Quantidade));
    GravaLog(QStringLiteral("CalculaRateioItensFrete"),
             prefixo + QStringLiteral("nValorFreteRateado ->  = ") + Num(rateado));
    item.ValorFreteSemSubsidio = Arred2((item.PercentualAcrescimoFrete / 100 + 1) * rateado);
    AplicaSubsidios(item, prefixo);
}

// Gives each line its gross share, deducts its subsidies, then settles the differences between the
// sums and the total. At the end ValorTotalFrete is replaced by the sum of the net freights, so
// with subsidies it falls below the priced total.
void TCalculadorFrete::CalculaRateioItensFrete() {
    TDadosFrete& d = *DadosFrete;
    const TTipoPoliticaFrete tipo = PoliticaFrete->TipoPolitica;
    const QString passo = QStringLiteral("CalculaRateioItensFrete");
    const double total = d.ValorTotalFrete;
    double somaFrete = 0, somaSemSubsidio = 0, somaSubsidioCusto = 0;

    for (int i = 0; i < d.Itens.Count(); ++i) {
        TItemFrete& item = *d.Itens.Items(i);
        const QString prefixo = QStringLiteral("Item ") + QString::number(i);
        if (!item.SuportaFrete()) {
            GravaLog(passo,
                     prefixo + QStringLiteral(" -> Zera Frete, produto não é material e tipo de entrega é "
                                              "cliente leva ou retira no depósito"));
            item.ZeraFrete();
        } else if (total == 0) {
            // Also keeps a zero total away from the region share below, which divides by it.
            GravaLog(passo, prefixo + QStringLiteral(" -> Zera Frete, frete total = 0"));
            item.ZeraFrete();
        } else {
            switch (tipo) {
            case tpfValorPorPeso:
                GravaLog(passo, prefixo + QStringLiteral(" -> Rateio por peso. Peso -> ") + Num(d.PesoBruto));
                // Weight can be zero here although the total is not, because CalculaFreteMinimo
                // may have raised a freight of zero to the minimum.
                if (d.PesoBruto > 0)
                    RateiaPeso(item, total, prefixo);
                else
                    item.ZeraFrete();
                break;
            case tpfValorPorEntrega:
                GravaLog(passo, prefixo + QStringLiteral(" -> Rateio por quantidade de entrega."));
                if (d.PesoBruto > 0) {
                    RateiaPeso(item, total, prefixo);
                } else if (d.ValorItens > 0) {
                    // the line keeps the delivered value, net of the ICMS exemption
                    item.ValorItem = item.ValorItem * item.QuantidadeEntrega - item.ValorIsencaoICMS;
                    GravaLog(passo, prefixo + QStringLiteral("ValorItem ->  = ") + Num(item.ValorItem));
                    // ValorItem has just been overwritten with the value of the whole line, so it
                    // is not multiplied by the quantity again, and code running later must not
                    // read it as a unit price. With a total of 60 and ValorItens of 300, a line
                    // now worth 100 receives 20.
                    item.ValorFreteSemSubsidio = Arred2(total / d.ValorItens * item.ValorItem);
                    AplicaSubsidios(item, prefixo);
                } else {
                    item.ZeraFrete();
                }
                break;
            case tpfValorPorQuantidade:
                GravaLog(passo, prefixo + QStringLiteral(" -> Rateio por quantidade."));
                if (d.QtdItens > 0) {
                    // QtdItens covers the whole document, so lines that bear no freight still
                    // count in the divisor; their part is left over for the corrections after the
                    // loop.
                    item.ValorFreteSemSubsidio = Arred2(total / d.QtdItens * item.Quantidade);
                    AplicaSubsidios(item, prefixo);
                } else {
                    item.ZeraFrete();
                }
                break;
            case tpfValorPorRegiao:
                GravaLog(passo, prefixo + QStringLiteral(" -> Rateio por Região."));
                if (d.ValorItens > 0) {
                    // by weight; a document without any registered weight shares by item value instead
                    const double rateado =
                        d.PesoBruto > 0 ? Arred2(total / d.PesoBruto * (item.PesoBruto * item.Quantidade))
                                        : Arred2(total / d.ValorItens * (item.ValorItem * item.Quantidade));
                    GravaLog(passo, prefixo + QStringLiteral("nValorFreteRateado ->  = ") + Num(rateado));
                    // Unlike RateiaPeso, the region share takes no PercentualAcrescimoFrete.
                    item.ValorFreteSemSubsidio = rateado;
                    GravaLog(passo, prefixo + QStringLiteral("ValorFreteSemSubsidio ->  = ") + Num(rateado));
                    // The line's own ValorSubsidioValorProduto is not used for regions. With a
                    // share of 100 out of a total of 400, a document subsidy of 40 and a 20% cost
                    // subsidy, the deduction is 100 * 40 / 400 + 20 = 30 and the net freight is
                    // 70.
                    item.ValorSubsidioCustoFrete = Arred2(item.PercentualSubsidioCustoFrete / 100 * rateado);
                    GravaLog(passo, prefixo + QStringLiteral("ValorSubsidioCustoFrete ->  = ") +
                                        Num(item.ValorSubsidioCustoFrete));
                    // the value subsidy of the whole document, in proportion to the line's share
                    item.SetValorFrete(Arred2(rateado - (rateado * d.ValorTotalSubsidioValorProduto / total +
                                                         item.ValorSubsidioCustoFrete)));
                    GravaLog(passo, prefixo + QStringLiteral(" -> Valor Frete = ") + Num(item.ValorFrete()));
                } else {
                    item.ZeraFrete();
                }
                break;
            case tpfValorVenda:
                break; // nothing is apportioned
            }
            if (item.ValorFrete() < 0) {
                GravaLog(passo,
                         prefixo + QStringLiteral(" -> Subsídio é maior que frete, por isso zera frete."));
                // Only the net freight is raised to zero; the cost subsidy stays as calculated and
                // still enters the sum below.
                item.SetValorFrete(0);
                // a line without a share of its own has no negative gross share either
                if (item.ValorFreteSemSubsidio < 0) item.ValorFreteSemSubsidio = 0;
            }
        }
        GravaLog(passo, prefixo + QStringLiteral(" -> oItemFrete.ValorFreteSemSubsidio = ") +
                            Num(item.ValorFreteSemSubsidio));
        // Summed after the correction of negatives, so that an excess of subsidy on one line does
        // not reduce the freight of the others.
        somaFrete += item.ValorFrete();
        somaSemSubsidio += item.ValorFreteSemSubsidio;
        somaSubsidioCusto += item.ValorSubsidioCustoFrete;
    }

    // Stored before ValorTotalSubsidios() is consulted below, so that a total drawn from this
    // field reflects the current run.
    d.ValorTotalSubsidioCustoFrete = somaSubsidioCusto;
    // Sorts in descending order, which puts the line with the largest net freight at index 0.
    auto maiorFrete = [](const TItemFrete& a, const TItemFrete& b) {
        return a.ValorFrete() > b.ValorFrete();
    };
    // rounding differences go to the line with the largest freight
    if (total > 0 && somaFrete > 0 && d.ValorTotalSubsidios() == 0 && total - somaFrete != 0) {
        // Reached only without subsidies: with them, the gap between total and sum includes the
        // subsidy itself, and closing it would charge the customer for it.
        GravaLog(passo, QStringLiteral("Diferença 1"));
        d.Itens.Ordena(maiorFrete);
        TItemFrete& primeiro = *d.Itens.Items(0);
        primeiro.SetValorFrete(primeiro.ValorFrete() + (total - somaFrete));
        somaFrete = total;
        // Sorting moved the lines, so they are put in key order again; the order in which they
        // arrived is not kept.
        d.Itens.OrdenaPorChave();
    }
    if (total > 0 && somaSemSubsidio > 0 && total - somaSemSubsidio != 0) {
        GravaLog(passo, QStringLiteral("Diferença 2"));
        // Gross shares must add up to the total even with subsidies, so this correction has no
        // subsidy condition. The line is still chosen by its net freight, not by its gross share.
        d.Itens.Ordena(maiorFrete);
        d.Itens.Items(0)->ValorFreteSemSubsidio += total - somaSemSubsidio;
        d.Itens.OrdenaPorChave();
    }
    // Holds what is actually charged, after subsidies; it becomes zero when they consume the
    // freight of every line.
    d.ValorTotalFrete = somaFrete > 0 ? somaFrete : 0;
    GravaLog(passo, QStringLiteral("Valor Total de Frete -> ") + Num(d.ValorTotalFrete));
}
