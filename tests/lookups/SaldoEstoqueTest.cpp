// The stock balance's rules on the server against the demo stock: today's figures from the
// balances, an earlier day's from the daily movements, tomorrow refused, packs divided and
// truncated, the kit's columns, barcode and base reference, the branch without balances, the
// future deliveries per nature, the reserving documents, the pending purchases and the
// recalculation with its permission and its all-or-nothing transaction.

#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDSALNA.h"
#include "lookups/NVUSLEST.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

class SaldoEstoque : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        Db.Connect();
        hoje = Db.SelectValue("SELECT TRUNC(AGORA()) FROM DUAL").toDateTime().date();
        regras.LeParametros(&Db);
    }
    void TearDown() override { DefinePastaTemporaria(QString()); }

    // The active locations' numbers by code.
    std::map<int, QString> Numeros() {
        std::map<int, QString> r;
        const auto locais = dm.AbreEstoques();
        for (size_t i = 0; i < locais.size(); ++i)
            r[locais[i].Codigo] = QString::number(i + 1);
        return r;
    }
    // The result's row of a branch (and reference), as field -> value.
    std::map<QString, QVariant> Linha(const QString& filial, const QString& refpro = QString()) {
        std::map<QString, QVariant> r;
        TDataSet& q = dm.qrDin_Saldo;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("CODFIL")->AsString() == filial &&
                (refpro.isEmpty() || q.FieldByName("REFPRO")->AsString() == refpro)) {
                for (int i = 0; i < q.FieldCount(); ++i)
                    r[q.Fields(i)->FieldName.toUpper()] = q.Fields(i)->Value();
                break;
            }
        return r;
    }
    QStringList Filiais() {
        QStringList r;
        TDataSet& q = dm.qrDin_Saldo;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("CODFIL")->AsString();
        return r;
    }
    // Quantity and reserve of the sandpaper's balance row (grain, sheet size 11).
    std::pair<double, double> Balanco(int cor, int local, const QString& filial = "001") {
        const QVariant q =
            Db.SelectValue("SELECT QTDEST FROM TT_SAL WHERE CODFIL = :F AND FILMAT = '001' AND "
                           "CODMAT = '  751' AND CODCOR = :C AND CODTAM = 11 AND CODMUL = :M",
                           {{"F", filial}, {"C", cor}, {"M", local}});
        const QVariant r =
            Db.SelectValue("SELECT RESERV FROM TT_SAL WHERE CODFIL = :F AND FILMAT = '001' AND "
                           "CODMAT = '  751' AND CODCOR = :C AND CODTAM = 11 AND CODMUL = :M",
                           {{"F", filial}, {"C", cor}, {"M", local}});
        return {q.toDouble(), r.toDouble()};
    }
    // The closing balance of the last movement day before a date (by reading the daily rows).
    double Fechamento(int cor, int local, const QDate& ate) {
        const QVariant v = Db.SelectValue(
            "SELECT SALANT - QTDVEN + QTDCOM + QTDOUT - VENFIS FROM TR_MOV WHERE CODFIL = '001' AND FILMAT = "
            "'001' "
            "AND CODMAT = '  751' AND CODCOR = :C AND CODTAM = 11 AND CODMUL = :M AND DATMOV < :D "
            "ORDER BY DATMOV DESC LIMIT 1",
            {{"C", cor}, {"M", local}, {"D", QDateTime(ate.addDays(1), QTime(0, 0))}});
        return v.toDouble();
    }

    QTemporaryDir pasta;
    TdmSalEst dm{&Db};
    TConsultaSaldoEstoque regras{dm};
    TScopedDialogs dialogos;
    QDate hoje;
};

} // namespace

TEST_F(SaldoEstoque, TodayFromBalancesEarlierDayFromMovementsTomorrowRefused) {
    NV_REQUIRE_DB();
    auto n = Numeros();
    ASSERT_EQ(n.size(), 4u); // 0, -1, 1, 2 (3 is inactive)
    EXPECT_EQ(n[0], "1");
    EXPECT_EQ(n[-1], "2");

    ASSERT_EQ(regras.Pesquisa("LIXA-180", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_FALSE(regras.Historico());
    auto r = Linha("001");
    for (int local : {0, -1, 1}) {
        const auto [qtd, res] = Balanco(180, local);
        EXPECT_DOUBLE_EQ(r["QTD" + n[local]].toDouble(), qtd) << local;
        EXPECT_DOUBLE_EQ(r["RES" + n[local]].toDouble(), res) << local;
        EXPECT_DOUBLE_EQ(r["SLD" + n[local]].toDouble(), qtd - res) << local;
    }
    EXPECT_DOUBLE_EQ(r["QTD" + n[2]].toDouble(), 0); // no stock in the showroom
    EXPECT_EQ(r["LOC1"].toString(), "GÔNDOLA 6");
    EXPECT_EQ(r["LOC2"].toString(), "CORREDOR 6");     // the item's own place
    EXPECT_DOUBLE_EQ(r["QTDPEDENT1"].toDouble(), 500); // the purchase order still to come
    EXPECT_DOUBLE_EQ(r["QTDPED"].toDouble(), 0);
    // the branch without balance rows is listed, after the others, with nothing
    EXPECT_EQ(Filiais(), (QStringList{"001", "002"}));
    EXPECT_DOUBLE_EQ(Linha("002")["QTD1"].toDouble(), 0);
    // the footers are the sums of the columns
    EXPECT_EQ(regras.Rodapes().at("QTD1"), FormatFloat("#,##0.0000", Balanco(180, 0).first));
    EXPECT_EQ(regras.Rodapes().count("LOC1"), 0u);

    // yesterday: the closing balance of each location's last movement day, from the movements
    const QDate ontem = hoje.addDays(-1);
    ASSERT_EQ(regras.Pesquisa("LIXA-180", ontem), TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_TRUE(regras.Historico());
    r = Linha("001");
    for (int local : {0, -1, 1}) {
        EXPECT_DOUBLE_EQ(r["QTD" + n[local]].toDouble(), Fechamento(180, local, ontem)) << local;
        EXPECT_DOUBLE_EQ(r["RES" + n[local]].toDouble(), 0) << local;
        EXPECT_DOUBLE_EQ(r["SLD" + n[local]].toDouble(), Fechamento(180, local, ontem)) << local;
    }
    EXPECT_NE(Fechamento(180, 0, ontem), Balanco(180, 0).first) << "today's movement is not in yesterday's";
    EXPECT_EQ(dm.qrDin_Saldo.FindField("LOC1"), nullptr);
    EXPECT_EQ(Filiais(), (QStringList{"001", "002"}));

    // tomorrow is refused and leaves the result as it was
    TCampoSaldo campo;
    EXPECT_EQ(regras.Pesquisa("LIXA-180", hoje.addDays(1), &campo),
              TConsultaSaldoEstoque::TResultado::Parada);
    EXPECT_EQ(campo, TCampoSaldo::Data);
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text, "Data não pode ser maior que hoje!");
    EXPECT_TRUE(regras.Historico());
}

TEST_F(SaldoEstoque, PacksKitsBarcodesAndBaseReferences) {
    NV_REQUIRE_DB();
    auto n = Numeros();
    // a pack of 12 draws on the sheets' balance: divided and truncated
    ASSERT_EQ(regras.Pesquisa("LIXA-180-PC12", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    auto r = Linha("001");
    const auto [qtd, res] = Balanco(180, 0);
    EXPECT_DOUBLE_EQ(r["QTD1"].toDouble(), std::trunc(qtd / 12));
    EXPECT_DOUBLE_EQ(r["RES1"].toDouble(), std::trunc(res / 12));
    EXPECT_DOUBLE_EQ(r["SLD1"].toDouble(), std::trunc((qtd - res) / 12));
    EXPECT_DOUBLE_EQ(r["CODTAM"].toDouble(), 12);
    // and so do its balances at an earlier day
    ASSERT_EQ(regras.Pesquisa("LIXA-180-PC12", hoje.addDays(-1)),
              TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_DOUBLE_EQ(Linha("001")["QTD1"].toDouble(), std::trunc(Fechamento(180, 0, hoje.addDays(-1)) / 12));

    // a kit: balance from its components, reserve, real balance and places only
    ASSERT_EQ(regras.Pesquisa("KIT-PINTURA", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_TRUE(regras.Kit());
    r = Linha("001");
    EXPECT_DOUBLE_EQ(r["QTD1"].toDouble(), 4); // 40 cans, 9 rollers two by two
    EXPECT_DOUBLE_EQ(r["RES1"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(r["SLD1"].toDouble(), 3);
    EXPECT_TRUE(r.count("LOC1"));
    for (const char* ausente : {"QTDPEDENT1", "SLDTRA1", "QTDPEDSAI1"})
        EXPECT_EQ(dm.qrDin_Saldo.FindField(ausente), nullptr) << ausente;
    EXPECT_EQ(regras.Rodapes().count("QTDPEDENT1"), 0u);

    // a barcode is found today, not in the history (which knows the reference only)
    EXPECT_EQ(regras.Pesquisa("7891234567956", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_EQ(Linha("001")["REFPRO"].toString(), "LIXA-180-PC12");
    dialogos.script.Messages.clear();
    EXPECT_EQ(regras.Pesquisa("7891234567956", hoje.addDays(-1)), TConsultaSaldoEstoque::TResultado::Vazia);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, "A pesquisa não retornou nenhum resultado");

    // the base reference of a product without grades finds its item today; that of a product
    // with grades is refused
    EXPECT_EQ(regras.Pesquisa("ROLO-23", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    dialogos.script.Messages.clear();
    TCampoSaldo campo;
    EXPECT_EQ(regras.Pesquisa("LIXA-AGUA", hoje, &campo), TConsultaSaldoEstoque::TResultado::Parada);
    EXPECT_EQ(campo, TCampoSaldo::Produto);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
    EXPECT_TRUE(
        dialogos.script.Messages[0].text.startsWith("Não são permitidas pesquisas pela referência básica"));

    // a text that could change the statement is only a value
    EXPECT_EQ(regras.Pesquisa("LIXA-180' OR '1'='1", hoje), TConsultaSaldoEstoque::TResultado::Vazia);
    EXPECT_EQ(regras.Pesquisa("   ", hoje, &campo), TConsultaSaldoEstoque::TResultado::Parada);
    EXPECT_EQ(campo, TCampoSaldo::Produto);
}

TEST_F(SaldoEstoque, RealBalanceFollowsTheInstallationsSwitches) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_IPC SET VLRBOO = 'T' WHERE ID_PCS IN (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS IN "
               "('CONSID_ENTPEN_SALREA', 'CONSID_SAIPEN_SALREA'))");
    regras.LeParametros(&Db);
    EXPECT_TRUE(regras.FConsideraEntradasPendentes);
    ASSERT_EQ(regras.Pesquisa("ACR-BR-18", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    auto r = Linha("001");
    // 40 in the store, 5 reserved, 12 still to come by purchase, 3 open in a DAV
    EXPECT_DOUBLE_EQ(r["SLD1"].toDouble(), 40 - 5 + r["QTDPEDENT1"].toDouble() - r["QTDPEDSAI1"].toDouble());
    EXPECT_DOUBLE_EQ(r["QTDPEDENT1"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(r["SLDTRA1"].toDouble(), 6); // the transfer on its way
    const QStringList layout = regras.Layout();
    EXPECT_TRUE(layout.contains("QTDPEDENT1\t12\t( + ) Entradas~Pendentes\tF\tLOJA"));
    EXPECT_TRUE(layout.contains("QTDPEDSAI1\t12\t( - ) Saídas~Pendentes\tF\tLOJA"));
    Db.ExecSQL("UPDATE TT_IPC SET VLRBOO = 'F' WHERE ID_PCS IN (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS IN "
               "('CONSID_ENTPEN_SALREA', 'CONSID_SAIPEN_SALREA'))");
}

TEST_F(SaldoEstoque, FutureDeliveriesPerNatureReservationsAndPendingPurchases) {
    NV_REQUIRE_DB();
    TSaldoNatureza natureza(&Db);
    natureza.CarregaSaldos("LIXA-180");
    TDataSet& q = natureza.qr_ConsultaFinal;
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODFIL")->AsString(), "001");
    EXPECT_EQ(q.FieldByName("NATUREZA")->AsString(), "VENDA PARA ENTREGA FUTURA");
    EXPECT_DOUBLE_EQ(q.FieldByName("T_0")->AsFloat(), 36);
    ASSERT_NE(q.FindField("T__1"), nullptr); // location -1
    EXPECT_DOUBLE_EQ(q.FieldByName("T__1")->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(natureza.qr_Item.FieldByName("TRANSITO")->AsFloat(), 0);
    const auto titulos = natureza.TitulosColunas();
    ASSERT_EQ(titulos.size(), 6u);
    EXPECT_EQ(titulos[0], (std::pair<QString, QString>("CODFIL", "Filial")));
    EXPECT_EQ(titulos[1], (std::pair<QString, QString>("NATUREZA", "Natureza")));
    EXPECT_EQ(titulos[3], (std::pair<QString, QString>("T__1", "CONSERTO")));
    EXPECT_EQ(SufixoLocal(-12), "_12");

    TOrigemReservas reservas(&Db);
    ASSERT_TRUE(reservas.CarregaReservas("001", "  751", "180", "11"));
    TDataSet& res = reservas.qr_Consulta;
    ASSERT_EQ(res.RecordCount(), 1); // the future delivery has nothing pending to leave now
    EXPECT_EQ(res.FieldByName("DOCUMENTO")->AsString(), "001/1-000-0000000660");
    EXPECT_EQ(res.FieldByName("TIPO")->AsString(), "VENDA DE MERCADORIA");
    EXPECT_DOUBLE_EQ(res.FieldByName("QUANTIDADE")->AsFloat(), 24);
    ASSERT_TRUE(reservas.CarregaReservas("001", "  101", "1", "1"));
    ASSERT_EQ(res.RecordCount(), 1);
    EXPECT_EQ(res.FieldByName("DOCUMENTO")->AsString(), "001/00000001");
    EXPECT_EQ(res.FieldByName("TIPO")->AsString(), "Orçamento");
    EXPECT_TRUE(res.FieldByName("CLIENTE")->AsString().startsWith("MARIA DA SILVA"));
    // reservations made up to the configured day are no longer listed
    Db.ExecSQL("UPDATE TT_CFG SET IGNORA_RESERVA = AGORA()");
    ASSERT_TRUE(reservas.CarregaReservas("001", "  101", "1", "1"));
    EXPECT_EQ(res.RecordCount(), 0);
    Db.ExecSQL("UPDATE TT_CFG SET IGNORA_RESERVA = NULL");

    ASSERT_EQ(regras.Pesquisa("LIXA-220", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    TDataSet& e = dm.qr_EntregasPendentes;
    ASSERT_EQ(e.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(e.FieldByName("QTDITE")->AsFloat(), 200); // 300 ordered, 100 received
    EXPECT_EQ(e.FieldByName("SITUACAO")->AsString(), "Autorizado");
    EXPECT_FALSE(e.FieldByName("NOMCLI")->AsString().isEmpty());
    EXPECT_FALSE(regras.MostraPromocoes());
    EXPECT_DOUBLE_EQ(regras.PrecoVarejo(), 3.10);
    ASSERT_EQ(regras.Pesquisa("ROLO-23", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);
    EXPECT_TRUE(regras.MostraPromocoes());
    EXPECT_EQ(dm.qrDin_Promocoes.FieldByName("TABELA")->AsString(), "VAREJO");
    EXPECT_EQ(dm.qrDin_Promocoes.FieldByName("PLANO")->AsString(), "QUALQUER");
}

TEST_F(SaldoEstoque, RecalculationNeedsPermission150AndIsAllOrNothing) {
    NV_REQUIRE_DB();
    const auto [qtd, res] = Balanco(180, 0);
    Db.ExecSQL("UPDATE TT_SAL SET QTDEST = 999 WHERE FILMAT = '001' AND CODMAT = '  751' AND CODCOR = 180 "
               "AND CODMUL IN (0, 1)");
    ASSERT_EQ(regras.Pesquisa("LIXA-180", hoje), TConsultaSaldoEstoque::TResultado::Encontrada);

    QString permissoes(1000, QLatin1Char('S'));
    permissoes[149] = QLatin1Char('N');
    EXPECT_FALSE(regras.Recalcula(permissoes));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, "Usuário não tem permissão para recalcular saldo.");
    EXPECT_DOUBLE_EQ(Balanco(180, 0).first, 999);
    EXPECT_FALSE(regras.Recalcula(QString(100, QLatin1Char('S')))); // a short permission text holds nothing

    // a failing rebuild leaves every balance as it was
    Db.ExecSQL("CREATE FUNCTION tg_teste_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "RAISE EXCEPTION 'deposito bloqueado'; END $$");
    Db.ExecSQL("CREATE TRIGGER TG_TESTE_FALHA BEFORE UPDATE ON TT_SAL FOR EACH ROW WHEN (NEW.CODMUL = 1) "
               "EXECUTE FUNCTION tg_teste_falha()");
    permissoes[149] = QLatin1Char('S');
    EXPECT_THROW(regras.Recalcula(permissoes), EDBError);
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_DOUBLE_EQ(Balanco(180, 0).first, 999);
    EXPECT_DOUBLE_EQ(Balanco(180, 1).first, 999);
    Db.ExecSQL("DROP TRIGGER TG_TESTE_FALHA ON TT_SAL");

    // with the permission every balance row is rebuilt from its movements, reserve kept, and the
    // footers follow
    EXPECT_TRUE(regras.Recalcula(permissoes));
    EXPECT_DOUBLE_EQ(Balanco(180, 0).first, qtd);
    EXPECT_DOUBLE_EQ(Balanco(180, 0).second, res);
    EXPECT_DOUBLE_EQ(Balanco(180, 1).first, Fechamento(180, 1, hoje));
    EXPECT_DOUBLE_EQ(Linha("001")["QTD1"].toDouble(), qtd);
    EXPECT_EQ(regras.Rodapes().at("QTD1"), FormatFloat("#,##0.0000", qtd));
    // branch 002 moved nothing: no balance row appears for it
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_SAL WHERE CODFIL = '002' AND CODMAT = '  751'").toInt(),
              0);
}

TEST_F(SaldoEstoque, StatementsBindTheirValuesAndTheOracleFormOfTheRebuild) {
    NV_REQUIRE_DB();
    const std::vector<TLocalEstoque> locais{{0, "LOJA"}, {-1, "CONSERTO"}};
    const TComandoSQL atual = MontaSQLSaldoAtual("X'Y", locais, false, hoje, false);
    EXPECT_FALSE(atual.Texto().contains("X'Y"));
    EXPECT_EQ(atual.ValorParametro("REFPRO").toString(), "X'Y");
    EXPECT_TRUE(atual.Texto().contains("SUM(CASE MUL.CODTAB WHEN -1 THEN"));
    const TComandoSQL historico = MontaSQLSaldoHistorico("X", locais, hoje);
    EXPECT_EQ(historico.ValorParametro("FIMDIA").toDateTime(), QDateTime(hoje, QTime(23, 59, 59)));
    EXPECT_TRUE(historico.Texto().contains("group by FIL.CODFIL, MOV.CODMUL"));

    TChaveGrade chave{"001", "  751", 180, 11};
    EXPECT_EQ(MontaSQLAtualizaMov("001", chave, -1).Texto(),
              "select ATUALIZAMOV(:CODFIL, :FILMAT, :CODMAT, :CODCOR, :CODTAM, :CODMUL);");
    DefineTipoBanco(TTipoBanco::tbOracle);
    EXPECT_EQ(MontaSQLAtualizaMov("001", chave, -1).Texto(),
              "DECLARE v varchar2(254); BEGIN v:= ATUALIZAMOV(:CODFIL, :FILMAT, :CODMAT, :CODCOR, :CODTAM, "
              ":CODMUL); END;");
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    EXPECT_EQ(MontaSQLAtualizaMov("001", chave, -1).ValorParametro("CODMUL").toInt(), -1);

    // the layouts: the first one names fields the placeholder lacks; the grid hides them
    const QStringList inicial = LayoutSaldoInicial(locais);
    EXPECT_EQ(inicial.first(), "CODFIL\t3\t Filial \tF\t");
    EXPECT_TRUE(inicial.contains("SLDTRA2\t10\tSaldo em~Trânsito\tF\tCONSERTO"));
    EXPECT_EQ(inicial.last(), "DESMUL\t30\tEstoque\tF\t");
    EXPECT_EQ(LayoutSaldo(locais, false, false).last(), "QTDPED\t10\tPedido~Pendente\tF\t");
}
