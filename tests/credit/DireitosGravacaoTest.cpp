// The rights that guard the credit writes, asked by the data modules themselves: called without
// the right, the bonus adjustment (375), a renegotiation with an instalment other than the plan's
// (213) and the payment promise (161) write nothing; with it they write. And what no right lets
// through: a negative instalment and a promise without a valid date.

#include "TelaCredito.h"

#include "credit/NVDCDBON.h"
#include "credit/nvddatpro.h"
#include "credit/nvdreneg.h"
#include "shell/NVUSessao.h"

#include <functional>

namespace {

class DireitosGravacao : public TelaCredito {
  protected:
    QString Texto(const QString& sql) { return geral.SelectValue(sql).toString(); }

    // A manual adjustment of 5 for Ana Beatriz, dated today.
    void AjusteBonus() {
        TdmResgateBonus dm(&geral);
        dm.AbreConfiguracao("001");
        dm.AtualizaSaldoBonus("001", "   106");
        dm.AbreBonus("001", "   106", true);
        dm.NovoLancamentoBonus(TAutorBonus{"001", "001", "  3"}, "001", "   106", QDate(2026, 12, 15));
        dm.qrBonus.FieldByName("VLRLAN")->SetAsFloat(5);
        dm.GravaAjuste(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }

    // Teodoro's two sales under the plan of an entry of 25 %, the entry's title raised by Acrescimo
    // (and the last instalment taken out with MenosUma).
    void Renegociacao(double Acrescimo, bool MenosUma = false) {
        Tdmrenegocia dm(&geral);
        ASSERT_TRUE(dm.AbreCliente("001", "   801"));
        for (dm.qrVendas.First(); !dm.qrVendas.Eof(); dm.qrVendas.Next())
            dm.AlternaVenda();
        dm.FiltraParcelas();
        bool excedeu = false;
        ASSERT_TRUE(dm.CarregaPlanos(excedeu));
        const auto p = std::find_if(dm.Planos.begin(), dm.Planos.end(),
                                    [](const TPlanoRenegociacao& x) { return x.CODPGT == " 21"; });
        ASSERT_NE(p, dm.Planos.end());
        dm.CriaNovaVenda("RC", *p);
        dm.MontaParcelas(*p);
        dm.qrApos.First();
        dm.qrApos.Edit();
        TField* v = dm.qrApos.FieldByName("VLRPAR");
        v->SetAsFloat(v->AsFloat() + Acrescimo);
        dm.qrApos.Post();
        if (MenosUma) {
            dm.qrApos.Last();
            dm.qrApos.Delete();
        }
        dm.Grava(*p, "1");
    }

    // A promise for the second instalment of the demo's boleto sale of "    12".
    void Promessa(const QDate& Data) {
        TdmDataPromessa dm(&geral);
        TPromessa p;
        p.FilCli = "001";
        p.CodCli = "    12";
        p.CodFil = "001";
        p.Sequen = "       351";
        p.NumPar = 2;
        p.SubPar = " 0";
        p.Data = Data;
        p.FilialAtual = "001";
        dm.GravaPromessa(p);
    }
};

} // namespace

TEST_F(DireitosGravacao, EachWriteAsksItsRight) {
    NV_REQUIRE_DB();
    const struct {
        int direito;
        const char* recusa;
        std::function<void()> grava;
        const char* retrato; // what the write changes
    } casos[] = {
        {375, "Usuário não tem permissão para lançamento avulso de bônus.", [this] { AjusteBonus(); },
         "SELECT COUNT(*) || '/' || SUM(VLRLAN) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106'"},
        {213, "Usuário não possui a permissão \"213 - Aceitar venda fora do plano\"",
         [this] { Renegociacao(1); },
         "SELECT (SELECT COUNT(*) FROM TT_REN) || '/' || (SELECT COUNT(*) FROM TT_VEN WHERE FLGEST = 'Y')"},
        {161,
         "Usuário não tem permissão para gerar ou alterar cobrança para cliente (Cobrança -> 161 Gerar "
         "Cobrança).",
         [this] { Promessa(QDate(2026, 12, 20)); },
         "SELECT (SELECT COUNT(*) FROM TT_COB WHERE SEQREC = '       351') || '/' || "
         "(SELECT STRING_AGG(COALESCE(TO_CHAR(DATPRO, 'DD/MM/YYYY'), '-'), ',' ORDER BY SEQUEN) FROM TT_SUP "
         "WHERE FILCLI = '001' AND CODCLI = '    12')"},
    };
    for (const auto& c : casos) {
        const QString antes = Texto(c.retrato);
        sessao.Permissoes[size_t(c.direito - 1)] = false;
        try {
            c.grava();
            ADD_FAILURE() << c.direito << " written without the right";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.recusa) << c.direito;
        }
        EXPECT_EQ(Texto(c.retrato), antes) << c.direito;
        sessao.Permissoes[size_t(c.direito - 1)] = true;
        c.grava();
        EXPECT_NE(Texto(c.retrato), antes) << c.direito;
    }
    // the renegotiation record keeps the entry as its title was saved
    EXPECT_EQ(
        Texto("SELECT STRING_AGG(REN.VLRPRI || '=' || REC.VLRPAR, ' ') FROM TT_REN REN, TT_REC REC "
              "WHERE REN.FILCLI = '001' AND REN.CODCLI = '   801' AND REC.NUMPAR = 1 "
              "AND (REC.CODFIL, REC.SEQUEN) IN (SELECT R.FILREN, R.SEQREN FROM TT_REC R INNER JOIN TT_VEN V "
              "ON V.CODFIL = R.CODFIL AND V.SEQUEN = R.SEQUEN WHERE V.CODCLI = '   801')"),
        "194.29=194.29");
}

// Fewer instalments than the plan makes, each of the plan's value, are outside the plan too.
TEST_F(DireitosGravacao, FewerInstalmentsThanThePlanNeedTheRight) {
    NV_REQUIRE_DB();
    const QString renegociacoes = Texto("SELECT COUNT(*) FROM TT_REN");
    sessao.Permissoes[212] = false;
    try {
        Renegociacao(0, true);
        ADD_FAILURE() << "written without the right";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Usuário não possui a permissão \"213 - Aceitar venda fora do plano\"");
    }
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM TT_REN"), renegociacoes);
}

TEST_F(DireitosGravacao, NoRightLetsANegativeInstalmentOrAPromiseWithoutDateThrough) {
    NV_REQUIRE_DB();
    const QString renegociacoes = Texto("SELECT COUNT(*) FROM TT_REN");
    try {
        Renegociacao(-194.30); // the entry's title at -0,01
        ADD_FAILURE() << "a negative instalment was saved";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "O Valor da Parcela nº 1 não pode ser negativo!");
    }
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM TT_REN"), renegociacoes);

    Promessa(QDate(2026, 12, 20));
    const QString datas = "SELECT STRING_AGG(COALESCE(TO_CHAR(DATPRO, 'DD/MM/YYYY'), '-'), ',') FROM TT_SUP "
                          "WHERE FILCLI = '001' AND CODCLI = '    12'";
    const QString antes = Texto(datas);
    EXPECT_TRUE(antes.contains("20/12/2026"));
    for (const QDate& d : {QDate(), QDate(2026, 12, 14)}) {
        try {
            Promessa(d);
            ADD_FAILURE() << "a promise without a valid date was written";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "Data de Promessa não pode ser vazia ou menor que a Data Atual!");
        }
        EXPECT_EQ(Texto(datas), antes);
    }
}
