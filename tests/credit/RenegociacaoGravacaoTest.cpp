// The renegotiation's data on the server: the customer's sales and instalments, the plans'
// conditions from the instalments' totals, and the save: the new sale, its instalments, the
// renegotiation record, the old instalments closed and the old sales marked, all or nothing.

#include "TelaCredito.h"

#include "credit/nvdreneg.h"

namespace {

// Outside the fixture's transaction: the save runs its own, as it does in the program.
class RenegociacaoGravacao : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        if (IsSkipped()) return;
        geral.Commit();
        sessao.FilialUsuario = "001";
        sessao.CodigoUsuario = "  4";
    }
    int Valor(const QString& sql) { return geral.SelectValue(sql).toInt(); }
    QString Texto(const QString& sql) { return geral.SelectValue(sql).toString(); }
    // Teodoro's two sales ticked under the plan of an entry of 25 %, the preview built.
    TPlanoRenegociacao Prepara() {
        EXPECT_TRUE(dm.AbreCliente("001", "   801"));
        for (dm.qrVendas.First(); !dm.qrVendas.Eof(); dm.qrVendas.Next())
            dm.AlternaVenda();
        dm.FiltraParcelas();
        bool excedeu = true;
        EXPECT_TRUE(dm.CarregaPlanos(excedeu));
        EXPECT_FALSE(excedeu);
        const auto p = std::find_if(dm.Planos.begin(), dm.Planos.end(),
                                    [](const TPlanoRenegociacao& x) { return x.CODPGT == " 21"; });
        EXPECT_NE(p, dm.Planos.end());
        dm.CriaNovaVenda("RC", *p);
        dm.MontaParcelas(*p);
        return *p;
    }
    // What a save writes, counted.
    QString Retrato() {
        return Texto(
            "SELECT (SELECT COUNT(*) FROM TT_VEN) || '/' || (SELECT COUNT(*) FROM TT_REC) || '/' || "
            "(SELECT COUNT(*) FROM TT_REC WHERE FLGEST = 'C') || '/' || (SELECT COUNT(*) FROM TT_REN) || '/' "
            "|| (SELECT COUNT(*) FROM TT_VEN WHERE FLGEST = 'Y')");
    }
    Tdmrenegocia dm{&geral};
};

// Suites of their own: each starts from the demo as it is.
class RenegociacaoConcorrencia : public RenegociacaoGravacao {};
class RenegociacaoLimite : public RenegociacaoGravacao {};

} // namespace

TEST_F(RenegociacaoGravacao, ClienteVendasPlanosEGravacaoCompleta) {
    NV_REQUIRE_DB();
    // a customer whose open instalments were all paid by cheque or card has nothing to renegotiate
    EXPECT_FALSE(dm.AbreCliente("001", "   802"));
    EXPECT_FALSE(dm.qrVendas.Active());

    const TPlanoRenegociacao plano = Prepara();
    EXPECT_EQ(dm.qrVendas.RecordCount(), 2);
    EXPECT_EQ(dm.qrParcelas.RecordCount(), 3) << "the instalment paid by cheque is not a debt to renegotiate";
    EXPECT_EQ(dm.qrItens.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(dm.TotalOriginal, 750);
    EXPECT_DOUBLE_EQ(dm.TotalCorrigido, 766);
    ASSERT_EQ(dm.Planos.size(), 4u);
    EXPECT_EQ(dm.Planos[0].APEPGT, "RENEG 1/3+2X");
    // updated base: 766 less half of the 16 of interest, plus 2 %
    EXPECT_NEAR(plano.VLRBASE, 773.16, 0.000001);
    EXPECT_EQ(plano.QTDPAR, 3);
    EXPECT_NEAR(plano.VLRENT, 193.29, 0.00005);
    EXPECT_NEAR(plano.VLRPAR, 193.29, 0.00005);
    // the plan over the face value starts from 750 plus its 5 %
    EXPECT_DOUBLE_EQ(dm.Planos[3].VLRBASE, 787.5);
    dm.CalculaPercentualVenda();
    dm.qrVendas.First();
    EXPECT_NEAR(dm.qrVendas.FieldByName("PERCENTUAL")->AsFloat(), 46.1538, 0.00001);
    ASSERT_EQ(dm.qrApos.RecordCount(), 4);
    const QString venda = dm.qr_VenApos.FieldByName("SEQUEN")->AsString();
    EXPECT_EQ(dm.qr_VenApos.FieldByName("NUMNOT")->AsString(), "     1");
    EXPECT_EQ(dm.qr_VenApos.FieldByName("CODAVU")->AsString(), "RC000001");

    // a failure forced at each write leaves nothing written
    const QString antes = Retrato();
    geral.ExecSQL("CREATE FUNCTION nv_falha_forcada() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN RAISE EXCEPTION 'falha forçada'; END $$");
    for (const char* gatilho :
         {"BEFORE INSERT ON TT_VEN", "BEFORE UPDATE ON TT_REC", "BEFORE INSERT ON TT_REC",
          "BEFORE INSERT ON TT_REN", "BEFORE UPDATE ON TT_VEN"}) {
        geral.ExecSQL(
            QStringLiteral("CREATE TRIGGER tg_falha %1 FOR EACH ROW EXECUTE FUNCTION nv_falha_forcada()")
                .arg(QLatin1String(gatilho)));
        EXPECT_THROW(dm.Grava(plano, "1"), std::exception) << gatilho;
        EXPECT_FALSE(geral.InTransaction());
        EXPECT_EQ(Retrato(), antes) << gatilho;
        geral.ExecSQL(QStringLiteral("DROP TRIGGER tg_falha ON %1")
                          .arg(QString::fromLatin1(gatilho).section(QLatin1Char(' '), 3)));
    }
    geral.ExecSQL("DROP FUNCTION nv_falha_forcada()");

    // the same preview saves once the failure is gone; 801's paid instalment came from a second
    // renegotiation, so this one is its third
    geral.ExecSQL("UPDATE TT_REC SET RENEGO = 1 WHERE SEQUEN = '       801' AND NUMPAR = 1");
    dm.Grava(plano, "1");
    const QString nova = "CODFIL = '001' AND SEQUEN = '" + venda + "'";
    EXPECT_EQ(
        Texto("SELECT SIGNAT || FLGEST || CODCTR || SERNOT || CODNAT || TITAVU FROM TT_VEN WHERE " + nova),
        "3A1RC18T");
    EXPECT_EQ(Texto("SELECT VLRNOT FROM TT_VEN WHERE " + nova), "773.16");
    EXPECT_EQ(Texto("SELECT STRING_AGG(NUMPAR || ':' || VLRPAR || ':' || TO_CHAR(DATVEN, 'DD/MM/YYYY'), ' ' "
                    "ORDER BY NUMPAR) FROM TT_REC WHERE " +
                    nova),
              "1:193.29:20/12/2026 2:193.29:19/01/2027 3:193.29:19/02/2027 4:193.29:19/03/2027");
    EXPECT_EQ(Texto("SELECT STRING_AGG(TRIM(SEQUEN) || '-' || NUMPAR || FLGEST || RENEGO || FILREN || "
                    "(SEQREN = '" +
                    venda +
                    "') || TO_CHAR(PAGAME, 'DD/MM/YYYY') || CODUSU, ' ' ORDER BY SEQUEN, NUMPAR) "
                    "FROM TT_REC WHERE SEQUEN IN ('       801', '       802')"),
              "801-2C2001true15/12/2026  4 801-3C2001true15/12/2026  4 802-1C0001true15/12/2026  4");
    EXPECT_EQ(Texto("SELECT STRING_AGG(FLGEST, '' ORDER BY SEQUEN, NUMPAR) FROM TT_REC WHERE FILREN IS NULL "
                    "AND SEQUEN IN ('       801', '       802')"),
              "PA")
        << "the instalment paid and the one paid by cheque stay as they were";
    EXPECT_EQ(Texto("SELECT STRING_AGG(TRIM(SEQUEN) || FLGEST || QTDREN, ' ' ORDER BY SEQUEN) FROM TT_VEN "
                    "WHERE SEQUEN IN ('       801', '       802')"),
              "801Y1 802Y1");
    EXPECT_EQ(
        Texto("SELECT FILCLI || CODCLI || CODPGT || VLRPRI || '/' || VLRPAR || '/' || QTDPAR || "
              "TO_CHAR(DATPRI, 'DD/MM/YYYY') || TO_CHAR(DATSEQ, 'DD/MM/YYYY') || TO_CHAR(DATOPE, 'YYYY') "
              "FROM TT_REN"),
        "001   801 21193.29/193.29/320/12/202619/01/20272026");
    // next time the customer shows the new sale in place of the old ones
    ASSERT_TRUE(dm.AbreCliente("001", "   801"));
    EXPECT_EQ(dm.qrVendas.RecordCount(), 1);
    EXPECT_EQ(dm.qrVendas.FieldByName("SEQUEN")->AsString(), venda);
    EXPECT_EQ(dm.qrParcelas.RecordCount(), 4);
}

TEST_F(RenegociacaoConcorrencia, ParcelaPagaPorOutraConexaoAntesDoOkFalhaSemGravarNada) {
    NV_REQUIRE_DB();
    const TPlanoRenegociacao plano = Prepara();
    const QString antes = Retrato();
    TDatabase caixa{"Caixa"};
    database_->Configure(caixa);
    caixa.Connect();
    caixa.ExecSQL("UPDATE TT_REC SET FLGEST = 'P', PAGAME = TIMESTAMP '2026-12-15 09:30:00', VLRPGT = VLRPAR "
                  "WHERE CODFIL = '001' AND SEQUEN = '       801' AND NUMPAR = 2");
    try {
        dm.Grava(plano, "1");
        ADD_FAILURE() << "the save took an instalment paid meanwhile";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Alguma parcela ou venda a renegociar foi baixada ou alterada por outro "
                  "usuário. Carregue o cliente novamente.");
    }
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(Texto("SELECT FLGEST FROM TT_REC WHERE SEQUEN = '       801' AND NUMPAR = 2"), "P");
}

TEST_F(RenegociacaoLimite, TotalCorrigidoAcimaDoMaximoELimitado) {
    NV_REQUIRE_DB();
    geral.ExecSQL("UPDATE TT_REC SET VLRPAR = 99999999.00 WHERE SEQUEN = '       802' AND NUMPAR = 1");
    ASSERT_TRUE(dm.AbreCliente("001", "   801"));
    dm.AlternaVenda();
    dm.qrVendas.Next();
    dm.AlternaVenda();
    dm.FiltraParcelas();
    bool excedeu = false;
    ASSERT_TRUE(dm.CarregaPlanos(excedeu));
    EXPECT_TRUE(excedeu);
    EXPECT_DOUBLE_EQ(dm.Planos[3].VLRBASE, (99999999.00 + 400) * 1.05) << "over the face value: not capped";
    const double base = 99999999.99 - 0.5 * (99999999.99 - (99999999.00 + 400));
    EXPECT_NEAR(dm.Planos[1].VLRBASE, base * 1.02, 0.0001);
    dm.RateiaValorBase(dm.Planos[1]);
    dm.qrRenegocia.First();
    EXPECT_NEAR(dm.qrRenegocia.FieldByName("VLRBASE")->AsFloat(), dm.Planos[1].VLRBASE * 211 / 99999999.99,
                0.01);
    geral.ExecSQL("UPDATE TT_REC SET VLRPAR = 350.00 WHERE SEQUEN = '       802' AND NUMPAR = 1");
}
