// The bonus DAV on the server: the products redeemed become a DAV "O" marked as a bonus DAV,
// numbered with its NSU, its lines read back, taxed and totalled, and the bonus consumed, all in
// one transaction; any failure leaves no DAV and the balance as it was.

#include "credit/NVDCDBON.h"
#include "credit/NVURegrasBonus.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class DAVBonus : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        Db.Connect();
        Db.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = TIMESTAMP '2026-10-01 00:00:00'");
        autor.FilialAtual = "001";
        autor.FilialUsuario = "001";
        autor.CodigoUsuario = "  3";
    }
    // A customer with 100 of bonus granted on 01/12.
    void Cliente(const QString& codigo, double bonus = 100) {
        cliente = codigo;
        Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = :C", {{"C", codigo}});
        Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN, HISTOR) VALUES "
                   "('001', '001', :C, TIMESTAMP '2026-12-01 09:00:00', :V, 'Compra')",
                   {{"C", codigo}, {"V", bonus}});
    }
    // A product row as the grid holds it after its reference was found.
    TProdutoBonus Produto(const QString& referencia, double quantidade) {
        auto q = AbreConsulta(&Db, {"SELECT * FROM TV_IPR_FAST WHERE REFPRO = :R"}, {{"R", referencia}});
        TProdutoBonus p;
        p.RefPro = referencia;
        p.DesMat = q->FieldByName("DESMAT")->AsString();
        p.QtdBon = q->FieldByName("QTDBON")->AsFloat();
        p.QtdMul = q->FieldByName("QTDMUL")->AsFloat();
        p.PreCom = q->FieldByName("PRECOM")->AsFloat();
        p.FilMat = q->FieldByName("FILMAT")->AsString();
        p.CodMat = q->FieldByName("CODMAT")->AsString();
        p.CodCor = q->FieldByName("CODCOR")->AsInteger();
        p.CodTam = q->FieldByName("CODTAM")->AsInteger();
        p.QtdReg = quantidade;
        return p;
    }
    // Redeems the products as the OK does; the DAV number.
    QString Resgata(const std::vector<TProdutoBonus>& produtos) {
        dm.AbreConfiguracao("001");
        dm.AbreParceiro("001", cliente);
        const Currency saldo = dm.AtualizaSaldoBonus("001", cliente);
        const TVerificacaoProdutos v = VerificaProdutosBonus(produtos, saldo, false);
        EXPECT_TRUE(v.Mensagens.isEmpty()) << v.Mensagens.toStdString();
        dm.AbreBonus("001", cliente, false);
        return dm.GravaResgateProdutos(autor, "001", cliente, produtos, v.Total, 10);
    }
    double Saldo() { return dm.AtualizaSaldoBonus("001", cliente).ToDouble(); }
    int DAVsBonus() { return Db.SelectValue("SELECT COUNT(*) FROM TT_ORC WHERE FLGBON = 'T'").toInt(); }
    std::unique_ptr<TQuery> Linhas(const QString& numero) {
        return AbreConsulta(&Db,
                            {"SELECT * FROM TT_IOR WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N"
                             " ORDER BY NUMITE"},
                            {{"N", numero}});
    }
    std::unique_ptr<TQuery> Cabecalho(const QString& numero) {
        return AbreConsulta(&Db,
                            {"SELECT * FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N"},
                            {{"N", numero}});
    }
    TAutorBonus autor;
    QString cliente;
    TdmResgateBonus dm{&Db};
};

} // namespace

TEST_F(DAVBonus, ProductsBecomeANumberedTaxedAndTotalledBonusDAV) {
    NV_REQUIRE_DB();
    Cliente("   101");
    // 12 rollers (60 of bonus) and 1.5 m of sandpaper (3 of bonus)
    const QString numero = Resgata({Produto("BONUS-ROLO", 12), Produto("BONUS-LIXA", 1.5)});
    ASSERT_EQ(numero.size(), 8);

    auto cab = Cabecalho(numero);
    ASSERT_EQ(cab->RecordCount(), 1);
    EXPECT_EQ(cab->FieldByName("FLGBON")->AsString() + cab->FieldByName("FLGEST")->AsString() +
                  cab->FieldByName("PREDAV")->AsString() + cab->FieldByName("APROVA")->AsString(),
              "TADA");
    EXPECT_EQ(cab->FieldByName("SIGNAT")->AsInteger(), 2);
    EXPECT_FALSE(cab->FieldByName("CODSEQ")->IsNull());
    EXPECT_EQ(cab->FieldByName("FILCLI")->AsString() + cab->FieldByName("CODCLI")->AsString(), "001   101");
    EXPECT_EQ(cab->FieldByName("FILPGT")->AsString() + cab->FieldByName("CODPGT")->AsString(), "001  1");
    EXPECT_EQ(cab->FieldByName("DATVAL")->AsDateTime().date(), QDate(2026, 12, 25));

    auto l = Linhas(numero);
    ASSERT_EQ(l->RecordCount(), 2);
    double soma = 0;
    for (int i = 1; i <= 2; ++i, l->Next()) {
        EXPECT_EQ(l->FieldByName("NUMITE")->AsInteger(), i);
        EXPECT_EQ(l->FieldByName("ORDITE")->AsInteger(), i);
        EXPECT_EQ(l->FieldByName("FLGEST")->AsString(), "A");
        EXPECT_DOUBLE_EQ(l->FieldByName("ISEICM")->AsFloat(), 0);
        // taxed in the store's state: ICMS 18% on the line
        EXPECT_DOUBLE_EQ(l->FieldByName("TAXICM")->AsFloat(), 18);
        EXPECT_GT(l->FieldByName("VLRICM")->AsFloat(), 0);
        soma += l->FieldByName("VLRCUS")->AsFloat() + l->FieldByName("VLRSUB")->AsFloat() +
                l->FieldByName("VLRIPIFRE")->AsFloat();
    }
    l->First();
    EXPECT_DOUBLE_EQ(l->FieldByName("VLRCUS")->AsFloat(), 144.00);
    EXPECT_DOUBLE_EQ(l->FieldByName("VLRITE")->AsFloat(), 12.00);
    l->Next();
    EXPECT_DOUBLE_EQ(l->FieldByName("VLRCUS")->AsFloat(), 3.75);
    EXPECT_DOUBLE_EQ(l->FieldByName("QTDITE")->AsFloat(), 1.5);
    // the totals equal the lines
    EXPECT_DOUBLE_EQ(cab->FieldByName("VLRTOT")->AsFloat(), soma);
    EXPECT_DOUBLE_EQ(cab->FieldByName("SINAL")->AsFloat(), soma);
    EXPECT_DOUBLE_EQ(cab->FieldByName("PESBRU")->AsFloat(), 13.5 * 0.35);

    // the bonus consumed: 63 of 100
    EXPECT_DOUBLE_EQ(Saldo(), 37);
    EXPECT_FALSE(Db.InTransaction());

    // the next DAV gets the next number and NSU
    Cliente("   101");
    const QString outro = Resgata({Produto("BONUS-KIT", 1)});
    EXPECT_EQ(outro.toInt(), numero.toInt() + 1);
    EXPECT_EQ(Cabecalho(outro)->FieldByName("CODSEQ")->AsLargeInt(),
              cab->FieldByName("CODSEQ")->AsLargeInt() + 1);
}

TEST_F(DAVBonus, TaxesFollowTheCustomerAndTheProduct) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* cliente;
        const char* ajuste; // run before the redemption
        double taxicm1, iseicm1, vlrcus1, taxicm2;
        double vlrtot;
    };
    const Caso casos[] = {
        // another delivery state: no tax at all
        {"   572", "", 0, 0, 100, 0, 100 + 2.5},
        // no delivery state: taxed in the branch's state
        {"   101", "UPDATE TT_END SET SIGEST = NULL WHERE FILCLI = '001' AND CODCLI = '   101'", 18, 0, 100,
         18, 102.5},
        // the consumer-sale partner is taxed as Simples, exempt, "ISENTO"
        {"     1", "", 18, 0, 100, 18, 102.5},
        // a product that is not goods keeps its taxes at zero
        {"   101", "UPDATE TT_PRO SET TIPPRO = '1' WHERE FILMAT = '001' AND CODMAT = '  572'", 18, 0, 100, 0,
         102.5},
        // the exempt public customer: 18% of 100 deducted
        {"   571", "", 18, 18, 82, 18, 82 + 2.05},
        // a product without a price in the configured table is still taxed and totalled
        {"   101", "DELETE FROM TT_PRE WHERE FILMAT = '001' AND CODMAT = '  572'", 18, 0, 100, 18, 102.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cliente) + " " + c.ajuste);
        Db.StartTransaction();
        if (*c.ajuste) Db.ExecSQL(c.ajuste);
        Cliente(c.cliente);
        const QString numero = Resgata({Produto("BONUS-KIT", 2), Produto("BONUS-LIXA", 1)});
        auto l = Linhas(numero);
        ASSERT_EQ(l->RecordCount(), 2);
        EXPECT_DOUBLE_EQ(l->FieldByName("TAXICM")->AsFloat(), c.taxicm1);
        EXPECT_DOUBLE_EQ(l->FieldByName("ISEICM")->AsFloat(), c.iseicm1);
        EXPECT_DOUBLE_EQ(l->FieldByName("VLRCUS")->AsFloat(), c.vlrcus1);
        if (c.taxicm1 == 0) {
            EXPECT_DOUBLE_EQ(l->FieldByName("VLRICM")->AsFloat(), 0);
        }
        l->Next();
        EXPECT_DOUBLE_EQ(l->FieldByName("TAXICM")->AsFloat(), c.taxicm2);
        EXPECT_DOUBLE_EQ(Cabecalho(numero)->FieldByName("VLRTOT")->AsFloat(), c.vlrtot);
        Db.Rollback();
    }
}

TEST_F(DAVBonus, AFailureLeavesNoDAVAndTheBalance) {
    NV_REQUIRE_DB();
    Cliente("   101");
    const QVariant contador =
        Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    const int davs = DAVsBonus();
    const QString linhasBonus =
        "SELECT COUNT(*) FROM TT_IOR IOR INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL"
        " AND ORC.TIPPED = IOR.TIPPED AND ORC.NUMPED = IOR.NUMPED WHERE ORC.FLGBON = 'T'";
    const int linhas = Db.SelectValue(linhasBonus).toInt();
    auto falha = [&](const QString& esperado) {
        try {
            Resgata({Produto("BONUS-ROLO", 6)});
            ADD_FAILURE() << "written";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
        }
        EXPECT_EQ(DAVsBonus(), davs);
        EXPECT_EQ(Db.SelectValue(linhasBonus).toInt(), linhas);
        EXPECT_DOUBLE_EQ(Saldo(), 100);
        EXPECT_EQ(Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'ORC' AND FILCOD = '001'"),
                  contador);
        EXPECT_FALSE(Db.InTransaction());
    };
    Db.ExecSQL("UPDATE TT_CFG SET VC_FILCLI = NULL, VC_CODCLI = NULL");
    falha("Informe o código do cliente destinado para Venda Ao Consumidor no NVConfig.");
    Db.ExecSQL("UPDATE TT_CFG SET VC_FILCLI = '001', VC_CODCLI = '     1', NATVEN = NULL");
    falha("Informe a natureza de Venda Ao Consumidor no NVConfig.");
    Db.ExecSQL("UPDATE TT_CFG SET NATVEN = 1");
}

TEST_F(DAVBonus, TheCounterGivesTheDAVNumber) {
    NV_REQUIRE_DB();
    Cliente("   101");
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 1000000122 WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    EXPECT_EQ(Resgata({Produto("BONUS-KIT", 1)}), "00000123");
}
