// The write of a partner: one transaction for the row, its roles and details; failures leave
// nothing and keep every edit; the spouse links; the sum of the limits.
#include "partners/NVDGravaParceiro.h"
#include "partners/NVURegrasGravacaoParceiro.h"
#include "platform/Dialogs.h"
#include "ApoioParceiro.h"
#include "Permissoes.h"
#include "business/NVUNorvelException.h"
#include "shell/NVUSessao.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Exercises TGravacaoParceiro against a PostgreSQL database: a test types a partner into the
// cached queries of a TdmParceiro, calls Grava and then reads the tables back with separate SQL.
// The fixture puts its own session into the global Sessao, because the rights that Grava obeys
// come from there. Failures are provoked by triggers that call one shared function,
// falha_de_teste, so rollback and retry go through real database errors.
const QString Cod = QStringLiteral("   751");

} // namespace

class GravacaoParceiro : public DbTest {
  protected:
    // A skip raised in DbTest::SetUp ends only that function, so IsSkipped must be asked before
    // the database or the global session is touched. CREATE OR REPLACE lets falha_de_teste stay in
    // the shared database from one test to the next.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        sessaoAnterior = Sessao;
        Sessao = &sessao;
        sessao.Permissoes = permissoes({1});
        dm = std::make_unique<TdmParceiro>(&Db);
        limpa();
        Db.ExecSQL("CREATE OR REPLACE FUNCTION falha_de_teste() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN RAISE EXCEPTION 'falha de teste'; END $$");
    }
    // gtest calls this after a skip as well; the comparison with &sessao then keeps the null
    // sessaoAnterior from overwriting the global pointer. The triggers must go, since one left
    // behind would make inserts of later tests fail.
    void TearDown() override {
        if (!IsSkipped())
            for (const char* t : {"TT_CLI", "TT_VEI", "TT_REL"})
                Db.ExecSQL(QStringLiteral("DROP TRIGGER IF EXISTS falha_de_teste ON %1")
                               .arg(QString::fromLatin1(t)));
        if (Sessao == &sessao) Sessao = sessaoAnterior;
        DbTest::TearDown();
    }
    // The suite's tests share one database: each starts without the partner of the tests.
    void limpa() {
        // Details go before the TT_CLI row, the order that foreign keys to the partner would
        // demand. Without its three leading blanks the code would match no row.
        for (const char* sql :
             {"DELETE FROM TT_REL WHERE CODPAR = '   751'", "DELETE FROM TT_LIMXFIL WHERE CODCLI = '   751'",
              "DELETE FROM TT_LIM WHERE CODCLI = '   751'", "DELETE FROM TT_VEI WHERE CODCLI = '   751'",
              "DELETE FROM TT_CLI WHERE CODCLI = '   751'"})
            Db.ExecSQL(QString::fromLatin1(sql));
    }
    // A new company with a vehicle, two limits and the supplier role, typed into the caches.
    void digitaNovo() {
        for (TQuery* q : {&dm->Clientes, &dm->Veiculo, &dm->qrlim})
            abre(*q, "001", Cod);
        // Post only puts the row in the query's cache; the tables stay untouched until Grava runs.
        // SIGNAT and VALOR1 are left untyped, because the write has to fill them.
        dm->Clientes.Insert();
        campo(dm->Clientes, "FILCLI")->SetAsString("001");
        campo(dm->Clientes, "CODCLI")->SetAsString(Cod);
        campo(dm->Clientes, "NOMCLI")->SetAsString("TINTAS DO VALE LTDA");
        campo(dm->Clientes, "FLGTIP")->SetAsInteger(1);
        campo(dm->Clientes, "CONBOL")->SetAsInteger(1);
        dm->Clientes.Post();
        dm->Veiculo.Append();
        campo(dm->Veiculo, "PLACAS")->SetAsString("TST7A51");
        campo(dm->Veiculo, "FILCLI")->SetAsString("001");
        campo(dm->Veiculo, "CODCLI")->SetAsString(Cod);
        dm->Veiculo.Post();
        // Two limits of 1000 and 500, so the stored sum of 1500 can come from neither of them
        // alone.
        for (int tipo : {1, 2}) {
            dm->qrlim.Append();
            campo(dm->qrlim, "FILCLI")->SetAsString("001");
            campo(dm->qrlim, "CODCLI")->SetAsString(Cod);
            campo(dm->qrlim, "TIPCCC")->SetAsInteger(tipo);
            campo(dm->qrlim, "LIMCCC")->SetAsFloat(tipo == 1 ? 1000 : 500);
            dm->qrlim.Post();
        }
    }
    // 'F' is ticked and 'T' is not, so a good write leaves one TT_REL row. The callback captures
    // the fixture, so the options must not outlive it.
    TOpcoesGravacao opcoes() {
        TOpcoesGravacao o;
        o.Papeis = {{QLatin1Char('F'), true}, {QLatin1Char('T'), false}};
        o.SomaLimites = true;
        o.AoFalharPapel = [this](const QString& m) { falhasPapel << m; };
        return o;
    }
    // The first value of a statement, as a whole number.
    int conta(const QString& sql) {
        // The statement becomes a scalar subquery, so it must give one column and at most one row;
        // PostgreSQL raises an error for more. The cast lets counts and amounts be compared as
        // integers.
        return Db
            .SelectValue(QStringLiteral("SELECT CAST((") + sql + QStringLiteral(") AS INTEGER)"),
                         {{QStringLiteral("C"), Cod}})
            .toInt();
    }
    // A full write of digitaNovo with opcoes gives 1 + 1 + 2 + 1 = 5, and a rolled-back one must
    // give 0. One total is enough, since no count can be negative and offset another.
    int linhasDoParceiro() {
        return conta(
            "SELECT (SELECT COUNT(*) FROM TT_CLI WHERE CODCLI = :C AND NOMCLI = 'TINTAS DO VALE LTDA')"
            " + (SELECT COUNT(*) FROM TT_VEI WHERE CODCLI = :C)"
            " + (SELECT COUNT(*) FROM TT_LIM WHERE CODCLI = :C)"
            " + (SELECT COUNT(*) FROM TT_REL WHERE CODPAR = :C)");
    }
    // VALOR1 is 1000 + 500, CONBOL is the typed 1, and SIGNAT was not typed, so its 3 comes from
    // the write. The last two checks read the caches, which must hold no pending change after the
    // commit.
    void confereGravado() {
        EXPECT_EQ(conta("SELECT SIGNAT FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C"), 3);
        EXPECT_EQ(conta("SELECT VALOR1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C"), 1500);
        EXPECT_EQ(conta("SELECT CONBOL FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_VEI WHERE CODCLI = :C"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIM WHERE CODCLI = :C"), 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_REL WHERE CODPAR = :C AND TIPPAR = 'F'"), 1);
        EXPECT_FALSE(dm->Clientes.UpdatesPending());
        EXPECT_FALSE(dm->Veiculo.UpdatesPending());
    }
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    std::unique_ptr<TdmParceiro> dm;
    QStringList falhasPapel;
    TScopedDialogs dlg;
};

TEST_F(GravacaoParceiro, ANewPartnerIsWrittenWholeAndTheLimitsAddUp) {
    NV_REQUIRE_DB();
    digitaNovo();
    TGravacaoParceiro(*dm).Grava(opcoes());
    confereGravado();
    EXPECT_TRUE(falhasPapel.isEmpty());
}

TEST_F(GravacaoParceiro, AFailureLeavesNothingKeepsTheEditsAndARetrySucceeds) {
    NV_REQUIRE_DB();
    // The triggers share one name, so the loop that drops them need not know which table holds the
    // current one. The deferred trigger lets the TT_REL insert succeed and raises only at the
    // commit, so the error cannot be reported as a failed role and has to leave Grava as an
    // exception.
    struct Caso {
        const char* nome;
        const char* gatilho;
    } casos[] = {
        {"the partner row", "CREATE TRIGGER falha_de_teste BEFORE INSERT ON TT_CLI FOR EACH ROW "
                            "WHEN (NEW.CODCLI = '   751') EXECUTE FUNCTION falha_de_teste()"},
        {"a vehicle", "CREATE TRIGGER falha_de_teste BEFORE INSERT ON TT_VEI FOR EACH ROW "
                      "EXECUTE FUNCTION falha_de_teste()"},
        // checked when the transaction commits: the very last write
        {"the commit", "CREATE CONSTRAINT TRIGGER falha_de_teste AFTER INSERT ON TT_REL "
                       "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION falha_de_teste()"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        digitaNovo();
        Db.ExecSQL(QString::fromLatin1(c.gatilho));
        TOpcoesGravacao o = opcoes();
        EXPECT_THROW(TGravacaoParceiro(*dm).Grava(o), EDatabaseError);
        // The rollback must come before the exception reaches the caller: in a transaction aborted
        // by an error, PostgreSQL would refuse the counts that follow.
        EXPECT_FALSE(Db.InTransaction());
        EXPECT_EQ(linhasDoParceiro(), 0);
        // every edit is still there, as typed
        EXPECT_EQ(dm->Clientes.UpdateStatus(), TUpdateStatus::usInserted);
        EXPECT_EQ(campo(dm->Clientes, "CONBOL")->AsInteger(), 1);
        // A good write stores 3 here, so a value the write computes must not stay in the cached
        // row after a failure.
        EXPECT_TRUE(campo(dm->Clientes, "SIGNAT")->IsNull());
        EXPECT_EQ(dm->Veiculo.RecordCount(), 1);
        EXPECT_TRUE(dm->Veiculo.UpdatesPending());
        EXPECT_EQ(dm->qrlim.RecordCount(), 2);

        for (const char* t : {"TT_CLI", "TT_VEI", "TT_REL"})
            Db.ExecSQL(
                QStringLiteral("DROP TRIGGER IF EXISTS falha_de_teste ON %1").arg(QString::fromLatin1(t)));
        // Nothing is typed again: the retry works only because the failed attempt kept the rows as
        // pending inserts.
        TGravacaoParceiro(*dm).Grava(o);
        confereGravado();
    }
}

TEST_F(GravacaoParceiro, AFailedRoleIsReportedAndTheRestIsCommitted) {
    NV_REQUIRE_DB();
    // WHEN limits the error to role 'F', so 'O' can still be inserted. PostgreSQL refuses further
    // statements after an error until a rollback, so the rest can be committed only if the failed
    // insert is undone on its own, as with a savepoint.
    Db.ExecSQL("CREATE TRIGGER falha_de_teste BEFORE INSERT ON TT_REL FOR EACH ROW WHEN (NEW.TIPPAR = 'F') "
               "EXECUTE FUNCTION falha_de_teste()");
    digitaNovo();
    TOpcoesGravacao o = opcoes();
    o.Papeis.push_back({QLatin1Char('O'), true});
    TGravacaoParceiro(*dm).Grava(o);
    // An ASSERT, because the next lines index falhasPapel[0]. Three roles give one message: 'F'
    // fails, 'T' is not ticked and 'O' succeeds.
    ASSERT_EQ(falhasPapel.size(), 1);
    EXPECT_TRUE(falhasPapel[0].startsWith("Problema com a gravação do tipo de cliente. Erro: "));
    EXPECT_TRUE(falhasPapel[0].contains("falha de teste"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_REL WHERE CODPAR = :C"), 1); // the driver role
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIM WHERE CODCLI = :C"), 2);
    EXPECT_EQ(conta("SELECT VALOR1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C"), 1500);
}

TEST_F(GravacaoParceiro, QueuedDeletesRemoveCarriersThenTheLimit) {
    NV_REQUIRE_DB();
    digitaNovo();
    TGravacaoParceiro(*dm).Grava(opcoes());
    Db.ExecSQL("INSERT INTO TT_LIMXFIL (FILCLI, CODCLI, TIPCCC, CODFIL, SEQUEN) VALUES "
               "('001', :C, 2, '001', 9751), ('001', :C, 2, '002', 9752), ('001', :C, 1, '001', 9753)",
               {{QStringLiteral("C"), Cod}});
    abre(dm->Clientes, "001", Cod);
    abre(dm->qrlim, "001", Cod);
    // The entry for limit type 2 takes carriers 9751 and 9752 with it, and 9753, of type 1, goes
    // by its own key, which leaves no carrier. Only the limit of type 1 remains, so the sum falls
    // from 1500 to 1000.
    std::vector<TChavePortador> limites{{QStringLiteral("001"), Cod, 2}};
    std::vector<TChaveItemPortador> itens{{QStringLiteral("001"), QStringLiteral("9753")}};
    TOpcoesGravacao o = opcoes();
    // The lists are passed by pointer and must outlive the call. Grava empties them on success, so
    // a later write does not repeat the deletes.
    o.PortadoresExcluidos = &limites;
    o.ItensPortadorExcluidos = &itens;
    TGravacaoParceiro(*dm).Grava(o);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIMXFIL WHERE CODCLI = :C"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIM WHERE CODCLI = :C"), 1);
    EXPECT_EQ(conta("SELECT VALOR1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C"), 1000);
    EXPECT_TRUE(limites.empty());
    EXPECT_TRUE(itens.empty());
}

TEST_F(GravacaoParceiro, TheSpouseTable) {
    NV_REQUIRE_DB();
    // 752 and 753 are married; 754 names 753 as well; 755 is single
    Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, FLGTIP, SIGNAT, FILCON, CODCON) VALUES "
               "('001', '   752', 'A', 0, 3, '001', '   753'), ('001', '   753', 'B', 0, 3, '001', '   752'),"
               "('001', '   754', 'C', 0, 3, '001', '   753'), ('001', '   755', 'D', 0, 3, NULL, NULL)");
    auto conjuge = [this](const char* cod) {
        return Db
            .SelectValue("SELECT COALESCE(CODCON, '-') FROM TT_CLI WHERE CODCLI = :C",
                         {{QStringLiteral("C"), QString::fromLatin1(cod)}})
            .toString();
    };
    // FILCON and CODCON form one link, so they are set or cleared together. Only the partner named
    // by cod is edited; a change in another partner's link comes from Grava.
    auto casa = [this](const char* cod, const QVariant& fil, const QVariant& con) {
        abre(dm->Clientes, "001", QString::fromLatin1(cod));
        dm->Clientes.Edit();
        campo(dm->Clientes, "FILCON")->SetValue(fil);
        campo(dm->Clientes, "CODCON")->SetValue(con);
        dm->Clientes.Post();
        TGravacaoParceiro(*dm).Grava(TOpcoesGravacao{});
    };
    // 752 takes 755: its former spouse 753 forgets it; 754 keeps naming 753 (not about 752)
    casa("   752", QStringLiteral("001"), QStringLiteral("   755"));
    EXPECT_EQ(conjuge("   752"), "   755");
    EXPECT_EQ(conjuge("   753"), "-");
    EXPECT_EQ(conjuge("   754"), "   753");
    // 753 takes 755 too: 752, which named 755, loses it
    casa("   753", QStringLiteral("001"), QStringLiteral("   755"));
    EXPECT_EQ(conjuge("   753"), "   755");
    EXPECT_EQ(conjuge("   752"), "-");
    // 754 leaves 753, who names 755: 753 keeps its own spouse
    casa("   754", QVariant(), QVariant());
    // The former spouse's link is cleared only if it points back: 753 names 755 and not 754, so it
    // stays.
    EXPECT_EQ(conjuge("   754"), "-");
    EXPECT_EQ(conjuge("   753"), "   755");
}

TEST_F(GravacaoParceiro, AMovedRoleCannotBeUnticked) {
    NV_REQUIRE_DB();
    // a table of odd names and long columns refers to the role as well
    Db.ExecSQL(
        "CREATE TABLE \"Uso do Papel\" (filial_do_parceiro VARCHAR(3), \"Código do Parceiro\" VARCHAR(6), "
        "papel_do_parceiro CHAR(1), FOREIGN KEY (filial_do_parceiro, \"Código do Parceiro\", "
        "papel_do_parceiro) REFERENCES TT_REL (FILPAR, CODPAR, TIPPAR))");
    Db.ExecSQL("INSERT INTO \"Uso do Papel\" VALUES ('001', '    13', 'O')");
    // The dependencies are read while the extra table exists. d holds the result, so the table can
    // be dropped before the checks and does not remain if one of them fails.
    const std::vector<TDependenciaPapel> d = dm->CarregaDependencias();
    Db.ExecSQL("DROP TABLE \"Uso do Papel\"");
    auto tabela = [&](const char* nome) {
        for (const TDependenciaPapel& t : d)
            if (t.Tabela == QString::fromUtf8(nome)) return t;
        return TDependenciaPapel{};
    };
    const TDependenciaPapel uso = tabela("Uso do Papel");
    EXPECT_EQ(uso.ColunaFilial, "filial_do_parceiro");
    EXPECT_EQ(uso.ColunaCodigo, "Código do Parceiro");
    EXPECT_EQ(uso.ColunaTipo, "papel_do_parceiro");
    // PostgreSQL folds unquoted names to lower case, hence tt_proxfor and filfor; the quoted names
    // above keep their capitals, blanks and accents.
    const TDependenciaPapel fornecedor = tabela("tt_proxfor");
    EXPECT_EQ(fornecedor.ColunaFilial, "filfor");
    EXPECT_EQ(fornecedor.ColunaCodigo, "codfor");
    EXPECT_EQ(fornecedor.ColunaTipo, "tipfor");

    const std::vector<TDependenciaPapel> demo{fornecedor};
    // The code comes here without its leading blanks and in the lambda below with them; both forms
    // must find the same rows.
    EXPECT_TRUE(dm->PapelMovimentado(demo, "001", "20", QLatin1Char('F')));
    EXPECT_FALSE(dm->PapelMovimentado(demo, "001", "20", QLatin1Char('T')));
    EXPECT_FALSE(dm->PapelMovimentado(demo, "001", "12", QLatin1Char('F')));

    // the supplier of the demo unticks "Fornecedor" and "Transportador"
    std::vector<TPapelCadastro> papeis{{QLatin1Char('F'), QStringLiteral("Fornecedor"), true, false},
                                       {QLatin1Char('T'), QStringLiteral("Transportador"), true, false}};
    // 'T' is unticked too but has no movement for this partner, so the exact text expected below
    // names only Fornecedor.
    auto movimentado = [&](QChar l) { return dm->PapelMovimentado(demo, "001", "    20", l); };
    TResultadoValidacao r;
    RegraRemocaoPapeis(true, papeis, movimentado, r);
    EXPECT_EQ(r.Erros, "\n\rParceiro não pode deixar de ser Fornecedor\n\r pois já foi movimentado!");
}

// The write follows the session's rights, whatever the form let the user type: without
// permission 001 nor 032 nothing is written; with 032 alone, only the spouse and contact columns
// of an existing partner and its contacts.
TEST_F(GravacaoParceiro, TheSessionsRightsDecideWhatIsWritten) {
    NV_REQUIRE_DB();
    sessao.Permissoes = permissoes({});
    // The partner is typed once: both refused writes keep the edits in the caches, and the write
    // under permission 1 stores them.
    digitaNovo();
    EXPECT_THROW(TGravacaoParceiro(*dm).Grava(opcoes()), TNorvelException);
    EXPECT_EQ(linhasDoParceiro(), 0);
    // a new partner needs 001 even with the contact right
    sessao.Permissoes = permissoes({32});
    EXPECT_THROW(TGravacaoParceiro(*dm).Grava(opcoes()), TNorvelException);
    EXPECT_EQ(linhasDoParceiro(), 0);
    sessao.Permissoes = permissoes({1});
    TGravacaoParceiro(*dm).Grava(opcoes());

    sessao.Permissoes = permissoes({32});
    for (TQuery* q : {&dm->Clientes, &dm->Veiculo})
        abre(*q, "001", Cod);
    dm->Clientes.Edit();
    // The name and the second vehicle lie outside the contact right. Grava raises no error for
    // them but leaves them out, so the old name and a count of one vehicle are expected while
    // E_MCON is stored.
    campo(dm->Clientes, "NOMCLI")->SetAsString("OUTRO NOME");
    campo(dm->Clientes, "E_MCON")->SetAsString("contato@vale.com.br");
    dm->Clientes.Post();
    dm->Veiculo.Append();
    campo(dm->Veiculo, "PLACAS")->SetAsString("TST7B51");
    campo(dm->Veiculo, "FILCLI")->SetAsString("001");
    campo(dm->Veiculo, "CODCLI")->SetAsString(Cod);
    dm->Veiculo.Post();
    TGravacaoParceiro(*dm).Grava(opcoes());
    EXPECT_EQ(Db.SelectValue("SELECT NOMCLI || '|' || E_MCON FROM TT_CLI WHERE CODCLI = :C",
                             {{QStringLiteral("C"), Cod}})
                  .toString(),
              QStringLiteral("TINTAS DO VALE LTDA|contato@vale.com.br"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_VEI WHERE CODCLI = :C"), 1);

    sessao.Permissoes = permissoes({});
    dm->Clientes.Edit();
    campo(dm->Clientes, "E_MCON")->SetAsString("outro@vale.com.br");
    dm->Clientes.Post();
    EXPECT_THROW(TGravacaoParceiro(*dm).Grava(opcoes()), TNorvelException);
    EXPECT_EQ(Db.SelectValue("SELECT E_MCON FROM TT_CLI WHERE CODCLI = :C", {{QStringLiteral("C"), Cod}})
                  .toString(),
              QStringLiteral("contato@vale.com.br"));
}
