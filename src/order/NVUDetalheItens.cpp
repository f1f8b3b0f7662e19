/*
 * Keeps the derived fields of detail lines in step with the six amounts they share. The proration
 * runs in passes over the filtered rows: it zeroes them, hands out rounded shares, then corrects
 * the first row, and it calls CalculaValorDetalhe before each Post. The rows themselves carry the
 * results from pass to pass.
 */
#include "order/NVUDetalheItens.h"

#include "foundation/NVUFuncoes.h"
#include "platform/DB.h"

#include <array>

namespace {

// Parallel to the array item in RateiaDetalhes, so the order matters: VLRTOT takes Item.VLRCUS and
// VLRUNI takes Item.VLRENT.
const std::array<const char*, 6> kCampos{"VLRDES", "DESRAT", "VLRFRE", "VLRSEG", "VLRTOT", "VLRUNI"};

double Valor(const TDataSet& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo))->AsFloat();
}

void Define(TDataSet& ds, const char* campo, double valor) {
    ds.FieldByName(QLatin1String(campo))->SetAsFloat(valor);
}

void Edita(TDataSet& ds) {
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
}

} // namespace

void CalculaValorDetalhe(TDataSet& Detalhes) {
    Edita(Detalhes);
    const double qtd = Valor(Detalhes, "QTDITE");
    const double uni = Valor(Detalhes, "VLRUNI");
    // With 2 units at 10.00 and a discount of 3.00, the discount per unit is 1.50 and VLRITE
    // becomes 8.50.
    const double desconto = qtd != 0 ? Valor(Detalhes, "VLRDES") / qtd : 0;
    Define(Detalhes, "VLRITE", ArredondaDecimais(uni - desconto, 4));
    Define(Detalhes, "VLRCUS", Valor(Detalhes, "VLRTOT"));
    Define(Detalhes, "VLRENT", uni);
}

void RateiaDetalhes(TDataSet& Detalhes, int NumItem, const TValoresDetalhe& Item, double Base) {
    TFiltroLocal filtro(Detalhes, QStringLiteral("ITEPED = %1").arg(NumItem));
    for (Detalhes.First(); !Detalhes.Eof(); Detalhes.Next()) {
        Edita(Detalhes);
        for (const char* c : kCampos)
            Define(Detalhes, c, 0);
        CalculaValorDetalhe(Detalhes);
        Detalhes.Post();
    }
    // The rows were zeroed above, so leaving here keeps no old share and avoids the division by
    // Base.
    if (ArredondaDecimais(Base, 4) == 0) return;

    const std::array<double, 6> item{Item.VLRDES, Item.DESRAT, Item.VLRFRE,
                                     Item.VLRSEG, Item.VLRCUS, Item.VLRENT};
    std::array<double, 6> soma{};
    for (Detalhes.First(); !Detalhes.Eof(); Detalhes.Next()) {
        const double peso = Valor(Detalhes, "PRE_PRECOV") * Valor(Detalhes, "QTDITE");
        Edita(Detalhes);
        for (size_t i = 0; i < kCampos.size(); ++i) {
            // An amount of 10.00 over three equal weights gives 3.33 each; soma reaches 9.99 and
            // the last step adds 0.01 to the first row.
            const double parte = ArredondaDecimais(item[i] / Base * peso, i == 5 ? 4 : 2);
            Define(Detalhes, kCampos[i], parte);
            soma[i] += parte;
        }
        CalculaValorDetalhe(Detalhes);
        Detalhes.Post();
    }

    std::array<double, 6> diferenca{};
    bool ajusta = false;
    for (size_t i = 0; i < kCampos.size(); ++i) {
        diferenca[i] = ArredondaDecimais(item[i] - soma[i], 2);
        if (diferenca[i] != 0) ajusta = true;
    }
    Detalhes.First();
    if (!ajusta || Detalhes.Eof()) return;
    Edita(Detalhes);
    for (size_t i = 0; i < kCampos.size(); ++i)
        if (diferenca[i] != 0) Define(Detalhes, kCampos[i], Valor(Detalhes, kCampos[i]) + diferenca[i]);
    CalculaValorDetalhe(Detalhes);
    Detalhes.Post();
}
