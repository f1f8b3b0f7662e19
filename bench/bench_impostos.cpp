// Taxes of a 1,000-line sales document through the tax calculation service: the calculation alone (run
// again on the same service, which starts each run from the caller's inputs) and building the model plus
// the calculation, as the order screen does after every change of totals.

#include "business/NVUImpostos.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Lines per document. It also scales the items-processed figure of both benchmarks, so changing it
// keeps the per-line rate correct.
constexpr int kLinhas = 1000;

Currency Fixo(double v) {
    return Currency::FromDouble(v);
}

// SP to a contributor in RJ, discount and freight over the lines; a mix of taxed lines with IPI and
// reduced bases, lines under ST with MVA, exempt lines and a few services.
std::unique_ptr<TImpostos> Documento() {
    // A fresh model on each call, with no state shared between calls, so one benchmark can build
    // it once and the other on every iteration.
    auto impostos = std::make_unique<TImpostos>();
    TImpostosValidacao* v = impostos->ImpostosValidacao();
    auto* cfg = new TImpostosConfiguracoes(v);
    cfg->SetChaveParceiroVendaAoConsumidor(QStringLiteral("001000001"));
    cfg->PercentualPartilhaICMS = 100;
    impostos->SetConfiguracoes(cfg);

    auto* doc = new TImpostosDocumento(v);
    impostos->SetDocumento(doc);
    auto* filial = new TImpostosFilial(v);
    filial->UF = QStringLiteral("SP");
    filial->RegimeTributario = 1;
    filial->AliquotaPIS = Fixo(1.65);
    filial->AliquotaCOFINS = Fixo(7.6);
    filial->PercentualDespesaVariavel = 5;
    doc->SetFilial(filial);
    auto* parceiro = new TImpostosParceiro(v);
    // Deliberately a different key from the one given to SetChaveParceiroVendaAoConsumidor above,
    // so the two do not match.
    parceiro->SetChaveParceiro(QStringLiteral("001000123"));
    parceiro->Contribuinte = true;
    parceiro->TipoPessoa = TEnumTipoPessoa::Tipo1;
    parceiro->TipoDocumento = TEnumTipoDocumento::IE;
    parceiro->InscricaoEstadual = QStringLiteral("110042490114");
    parceiro->Isento = false;
    doc->SetParceiro(parceiro);
    auto* natureza = new TImpostosNatureza(v);
    natureza->CFOPInterno = QStringLiteral("510200");
    natureza->CFOPInterestadual = QStringLiteral("610200");
    doc->SetNatureza(natureza);
    auto* sp = new TImpostosUF(v);
    sp->SetSiglaUF(QStringLiteral("SP"));
    // The state rates, 18 here and 20 for RJ, are repeated on every line as origem and destino
    // AliquotaICMS; change them together to keep the document consistent.
    sp->AliquotaInterna = 18;
    doc->SetUFOrigem(sp);
    auto* rj = new TImpostosUF(v);
    rj->SetSiglaUF(QStringLiteral("RJ"));
    rj->AliquotaInterna = 20;
    doc->SetUFDestino(rj);
    // Negative because the field carries both directions by sign: this is a discount of 150. Like
    // the freight, it is set on the document and on no line.
    doc->DescontoAcrescimo = -150;
    doc->Frete = 320;

    for (int n = 0; n < kLinhas; ++n) {
        // The last line of each fifty is a service: n = 49, 99, ... 999, which makes 20 of the
        // 1,000.
        const bool servico = n % 50 == 49;
        // Held through the common type so that the state and federal taxes below are filled the
        // same way for a product and a service.
        TImpostosProdutoServico* perfil;
        if (servico) {
            auto* s = new TImpostosServico(v);
            s->SetImpostosMunicipais(new TImpostosMunicipais{5});
            perfil = s;
        } else {
            perfil = new TImpostosProduto(v);
        }
        auto* origem = new TImpostosEstaduais(v);
        auto* destino = new TImpostosEstaduais(v);
        auto* federais = new TImpostosFederais;
        origem->AliquotaICMS = 18;
        destino->AliquotaICMS = 20;
        // Four equal groups of 250 lines. Services have an odd n, so they fall only in case 1 (n =
        // 49) and the default case (n = 99).
        switch (n % 4) {
        case 0:
            origem->TipoTributacao = destino->TipoTributacao = TEnumTipoTributacao::Tipo0;
            break;
        case 1:
            origem->TipoTributacao = destino->TipoTributacao = TEnumTipoTributacao::Tipo0;
            destino->PercentualReducao = 33.33;
            break;
        case 2:
            origem->TipoTributacao = destino->TipoTributacao = TEnumTipoTributacao::Tipo3;
            destino->PercentualMVA = 40;
            break;
        default:
            origem->TipoTributacao = destino->TipoTributacao = TEnumTipoTributacao::Tipo2;
            break;
        }
        federais->SituacaoIPI = QStringLiteral("50");
        // Every third line has IPI, 334 in all. As 3 and 4 share no factor, these lines spread
        // over all four tax groups.
        federais->AliquotaIPI = n % 3 == 0 ? 10 : 0;
        federais->SituacaoPIS = QStringLiteral("01");
        federais->PercentualCSLL = 1.08;
        federais->AliquotaIR = 1.2;
        perfil->SetEstaduaisOrigem(origem);
        perfil->SetEstaduaisDestino(destino);
        perfil->SetFederais(federais);

        auto* item = new TImpostosItemDocumento(v);
        const double quantidade = 1 + n % 5;
        const double preco = 10 + n % 97;
        item->Chave = QString::number(n + 1);
        // The sale price is the line's total, not the unit price: n = 7 gives quantity 3 at 17, so
        // 51, and a cost of 30.6.
        item->SetPrecoVenda(preco * quantidade);
        item->SetPrecoUnitarioSemVariacoes(preco);
        item->SetQuantidadeVendida(quantidade);
        item->CustoProduto = preco * quantidade * 0.6;
        item->PercentualDespesaVariavel = -1;
        item->Comissao().PercentualVendedor = 2;
        item->SetImpostosProdutoServico(perfil);
        doc->Itens()->Add(item);
    }
    return impostos;
}

void BM_CalculaDocumento1000Linhas(benchmark::State& state) {
    // Built before the loop, so its cost stays out of the measured time.
    auto impostos = Documento();
    for (auto _ : state) {
        impostos->Calcula();
        // Uses a result of the calculation so that the compiler cannot drop the work as unused.
        benchmark::DoNotOptimize(impostos->Documento()->ValorICMS);
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_CalculaDocumento1000Linhas)->Unit(benchmark::kMillisecond);

void BM_MontaECalculaDocumento1000Linhas(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop, and destroyed at the end of each pass, so the time covers
        // construction, calculation and release of the model.
        auto impostos = Documento();
        impostos->Calcula();
        benchmark::DoNotOptimize(impostos->Documento()->ValorICMS);
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_MontaECalculaDocumento1000Linhas)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
