#pragma once
// Product redemptions on the server, as the OK of "Resgate de Bônus" runs them: the product rows
// as the grid holds them after their references were found, and what the screen reads before.

#include "credit/NVDCDBON.h"
#include "credit/NVURegrasBonus.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"

#include <gtest/gtest.h>
#include <vector>

// A product row of the grade with the reference, Quantidade to redeem.
inline TProdutoBonus ProdutoBonus(TCustomConnection& Db, const QString& Referencia, double Quantidade) {
    auto q = AbreConsulta(&Db, {"SELECT * FROM TV_IPR_FAST WHERE REFPRO = :R"}, {{"R", Referencia}});
    TProdutoBonus p;
    p.RefPro = Referencia;
    p.DesMat = q->FieldByName("DESMAT")->AsString();
    p.QtdBon = q->FieldByName("QTDBON")->AsFloat();
    p.QtdMul = q->FieldByName("QTDMUL")->AsFloat();
    p.PreCom = q->FieldByName("PRECOM")->AsFloat();
    p.FilMat = q->FieldByName("FILMAT")->AsString();
    p.CodMat = q->FieldByName("CODMAT")->AsString();
    p.CodCor = q->FieldByName("CODCOR")->AsInteger();
    p.CodTam = q->FieldByName("CODTAM")->AsInteger();
    p.QtdReg = Quantidade;
    return p;
}

// What the screen does before its OK: the configuration, the partner of branch 001, the balance,
// the checks of the products and the bonus rows offered; the bonus to spend.
inline Currency PreparaResgate(TdmResgateBonus& Dm, const QString& Codigo,
                               const std::vector<TProdutoBonus>& Produtos) {
    Dm.AbreConfiguracao("001");
    Dm.AbreParceiro("001", Codigo);
    const Currency saldo = Dm.AtualizaSaldoBonus("001", Codigo);
    const TVerificacaoProdutos v = VerificaProdutosBonus(Produtos, saldo, false);
    EXPECT_TRUE(v.Mensagens.isEmpty()) << v.Mensagens.toStdString();
    Dm.AbreBonus("001", Codigo, false);
    return v.Total;
}
