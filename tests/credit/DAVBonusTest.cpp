// The bonus DAV on the server: the products redeemed become a DAV "O" marked as a bonus DAV,
// numbered with its NSU, its lines read back, taxed and totalled, and the bonus consumed, all in
// one transaction; any failure leaves no DAV and the balance as it was.

#include "credit/NVDCDBON.h"
#include "credit/NVURegrasBonus.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"
#include "ProdutosBonus.h"
#include "support/TestDb.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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
    TProdutoBonus Produto(const QString& referencia, double quantidade) {
        return ProdutoBonus(Db, referencia, quantidade);
    }
    // Redeems the products as the OK does; the DAV number.
    QString Resgata(const std::vector<TProdutoBonus>& produtos) {
        const Currency total = PreparaResgate(dm, cliente, produtos);
        return dm.GravaResgateProdutos(autor, "001", cliente, produtos, total, 10);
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
    QVariant contador = Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'ORC' AND FILCOD = '001'");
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

    // a number of nine digits does not fit: refused, the counter as it was
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 123456788 WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    const QVariant antes = contador;
    contador = Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    falha(QString::fromUtf8("Não foi possível gerar o número do DAV: o contador chegou a 123456789."));
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = :U WHERE CODTAB = 'ORC' AND FILCOD = '001'", {{"U", antes}});
}

TEST_F(DAVBonus, TheCounterGivesTheDAVNumber) {
    NV_REQUIRE_DB();
    Cliente("   101");
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 1000000122 WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    EXPECT_EQ(Resgata({Produto("BONUS-KIT", 1)}), "00000123");
}

// Two workstations pressing OK at the same moment. The second reaches the DAV counter while the
// first's transaction is still open, waits for it, and then takes the next number and the next
// NSU. When both spend the same partner's bonus, the second fails whole: no DAV, no number kept.
TEST_F(DAVBonus, TwoWorkstationsRedeemingAtOnceGetTheirOwnNumbersAndNsus) {
    NV_REQUIRE_DB();
    TCustomConnection outra{QStringLiteral("Outra")}, observa{QStringLiteral("Observa")};
    for (TCustomConnection* c : {&outra, &observa}) {
        database_->Configure(*c);
        c->Connect();
    }
    outra.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
    const QVariant pidOutra = outra.SelectValue("SELECT pg_backend_pid()");
    TdmResgateBonus dm2(&outra);
    auto contador = [&](const QString& tabela) {
        return Db
            .SelectValue("SELECT ULTCOD FROM TT_COD WHERE FILCOD = '001' AND CODTAB = :T", {{"T", tabela}})
            .toLongLong();
    };
    // the DAV counter where the branch's DAVs are
    Db.ExecSQL(
        "UPDATE TT_COD SET ULTCOD = (SELECT MAX(CAST(NUMPED AS NUMERIC)) FROM TT_ORC WHERE CODFIL = '001'"
        " AND TIPPED = 'O' AND NUMPED ~ '^[0-9]+$') WHERE CODTAB = 'ORC' AND FILCOD = '001'");
    auto saldo = [&](const QString& codigo) {
        return Db
            .SelectValue(
                "SELECT SUM(VLRLAN) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = :C AND DATRES IS NULL",
                {{"C", codigo}})
            .toDouble();
    };
    const struct {
        const char* segundo; // the partner of the second workstation
        bool grava;
    } casos[] = {{"   571", true}, {"   101", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.segundo);
        Cliente(c.segundo);
        Cliente("   101");
        // 2 kits (20 of bonus) and 1 m of sandpaper (2)
        const std::vector<TProdutoBonus> produtos{Produto("BONUS-KIT", 2), Produto("BONUS-LIXA", 1)};
        const Currency total1 = PreparaResgate(dm, "   101", produtos);
        const Currency total2 = PreparaResgate(dm2, c.segundo, produtos);

        Db.StartTransaction(); // the first OK has written everything but not committed yet
        const QString primeiro = dm.GravaResgateProdutos(autor, "001", "   101", produtos, total1, 10);
        std::atomic<bool> terminou{false};
        QString segundo, erro;
        std::thread estacao([&] {
            try {
                segundo = dm2.GravaResgateProdutos(autor, "001", c.segundo, produtos, total2, 10);
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        // the second workstation now waits on a row the first holds (unless it ran through)
        bool esperou = false;
        while (!terminou && !esperou)
            esperou = observa
                          .SelectValue("SELECT COUNT(*) FROM pg_locks WHERE pid = :P AND NOT granted",
                                       {{"P", pidOutra}})
                          .toInt() > 0;
        Db.Commit();
        estacao.join();
        EXPECT_TRUE(esperou);

        auto cab1 = Cabecalho(primeiro);
        ASSERT_EQ(cab1->RecordCount(), 1);
        EXPECT_EQ(Linhas(primeiro)->RecordCount(), 2);
        EXPECT_DOUBLE_EQ(saldo("   101"), 100 - 22);
        if (c.grava) {
            ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
            EXPECT_EQ(segundo.toInt(), primeiro.toInt() + 1);
            auto cab2 = Cabecalho(segundo);
            ASSERT_EQ(cab2->RecordCount(), 1);
            EXPECT_EQ(cab2->FieldByName("CODCLI")->AsString(), c.segundo);
            EXPECT_EQ(cab2->FieldByName("CODSEQ")->AsLargeInt(),
                      cab1->FieldByName("CODSEQ")->AsLargeInt() + 1);
            // the second DAV was read back, taxed and totalled after the wait: its total is its lines'
            auto l = Linhas(segundo);
            ASSERT_EQ(l->RecordCount(), 2);
            double soma = 0;
            for (; !l->Eof(); l->Next())
                soma += l->FieldByName("VLRCUS")->AsFloat() + l->FieldByName("VLRSUB")->AsFloat() +
                        l->FieldByName("VLRIPIFRE")->AsFloat();
            EXPECT_DOUBLE_EQ(cab2->FieldByName("VLRTOT")->AsFloat(), soma);
            EXPECT_DOUBLE_EQ(saldo(c.segundo), 100 - 22);
            EXPECT_EQ(contador("ORC"), segundo.toLongLong());
            EXPECT_EQ(contador("NSU"), cab2->FieldByName("CODSEQ")->AsLargeInt());
        } else {
            // the bonus was spent by the first: the second leaves nothing of its own
            EXPECT_TRUE(erro.startsWith(QStringLiteral("Outra estação utilizou o bônus deste parceiro")))
                << erro.toStdString();
            EXPECT_TRUE(segundo.isEmpty());
            EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O'"
                                     " AND CAST(NUMPED AS NUMERIC) > :N",
                                     {{"N", primeiro.toLongLong()}})
                          .toInt(),
                      0);
            EXPECT_EQ(contador("ORC"), primeiro.toLongLong());
            EXPECT_EQ(contador("NSU"), cab1->FieldByName("CODSEQ")->AsLargeInt());
        }
        EXPECT_FALSE(outra.InTransaction());
    }
}
