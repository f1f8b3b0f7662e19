// The financial update dialog: the run with nothing pending, with pending documents and card
// records to make, the account checks (change cheques in use or not, inactive branches), the
// diagnostics it lists, and the unattended run that closes itself after a clean end; two
// workstations running it at once, and a save left open while a run works its document.

#include "TelaCredito.h"

#include "credit/NVDVISFI.h"
#include "credit/NVFATUFIN.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class AtualizacaoFinanceira : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        if (IsSkipped()) return;
        geral.SelectValue("SELECT AtualizaFinanceiro()"); // what the demo left pending
        tela = std::make_unique<TfrmAtualizaFinanc>(&dm);
    }
    void TearDown() override {
        tela.reset();
        TelaCredito::TearDown();
    }
    void Mostra() {
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        QCoreApplication::processEvents();
    }
    QString Memo() const { return tela->mm_Mensagem->toPlainText(); }
    int Valor(const QString& sql) { return geral.SelectValue(sql).toInt(); }
    TdmAtualizaFinanc dm{&geral};
    std::unique_ptr<TfrmAtualizaFinanc> tela;
};

TEST_F(AtualizacaoFinanceira, NothingPendingStillMakesCardRecordsAndReadsDiagnostics) {
    NV_REQUIRE_DB();
    Mostra();
    EXPECT_TRUE(Memo().startsWith("Rotina para atualização das tabelas"));
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_EQ(Memo(), "\nAtualizado com sucesso!");
    EXPECT_FALSE(tela->bt_Atualizar->isEnabled()) << "a clean run is not repeated";
    EXPECT_TRUE(tela->bt_Sair->isEnabled());
    EXPECT_TRUE(Textos().isEmpty());
    // a card instalment received meanwhile: its card record is made and its entries updated
    geral.ExecSQL(
        "UPDATE TT_REC SET CARTAO = 'MASTER 5500', PAGAME = TIMESTAMP '2026-12-15 09:00:00', VLRPGT = VLRPAR "
        "WHERE CODFIL = '002' AND SEQUEN = '        13' AND NUMPAR = 1");
    tela->bt_Atualizar->setEnabled(true);
    QTest::mouseClick(tela->bt_Atualizar, Qt::LeftButton);
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_TEF WHERE SEQREC = '        13'"), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TV_RFIN_TEF WHERE CODFIL = '002'"), 1);
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(AtualizacaoFinanceira, AccountChecks) {
    NV_REQUIRE_DB();
    // change cheques in use: the inactive branch needs no change-cheque account, an active one does
    EXPECT_TRUE(tela->VerificaContas());
    geral.ExecSQL("UPDATE TD_FIL SET TIP_CT = NULL WHERE CODFIL = '002'");
    EXPECT_FALSE(tela->VerificaContas());
    // change cheques not in use: whatever the branches hold
    geral.ExecSQL("UPDATE TT_CTB SET CHETRO = 'F'");
    EXPECT_TRUE(tela->VerificaContas());
    // the treasury account of every branch, the inactive one too
    EXPECT_TRUE(tela->VerificaTesouraria());
    geral.ExecSQL("UPDATE TD_FIL SET TESSEQ = NULL WHERE CODFIL = '003'");
    EXPECT_FALSE(tela->VerificaTesouraria());
    Mostra();
    QTest::mouseClick(tela->bt_Atualizar, Qt::LeftButton);
    EXPECT_EQ(tela->Estado(), 'T');
    EXPECT_EQ(Memo(),
              "\nConta de tesouraria não informada para alguma filial.\nVerifique no NVConfig em: Outros > "
              "Filiais > Financeiro > Tesouraria");
    EXPECT_TRUE(tela->bt_Atualizar->isEnabled());
    geral.ExecSQL("UPDATE TD_FIL SET TESSEQ = '111' WHERE CODFIL = '003'");
    geral.ExecSQL("UPDATE TT_CTB SET CHETRO = 'T'");
    geral.ExecSQL("UPDATE TT_MCC SET HISTOR = 'Crédito' WHERE SEQUEN = '         1'"); // a pending document
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'C');
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE FLGEST = 'N'"), 1) << "nothing updated";
}

TEST_F(AtualizacaoFinanceira, OnlyDiagnosticsOfKinds02And09Count) {
    NV_REQUIRE_DB();
    geral.ExecSQL("INSERT INTO TT_DIA (CODFIL, TIPDIA, TIPERR, MSGERR) VALUES ('001', '05', 'Estoque', "
                  "'Outro assunto')");
    Mostra();
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'S');
    // a document that cannot be updated turns into a diagnostic of kind 09
    geral.ExecSQL("DELETE FROM TT_CTF WHERE CODFIL = '001' AND FINALI = 'CHD'");
    geral.ExecSQL("UPDATE TT_CHR SET OBSERV = 'Reapresentar' WHERE SEQUEN = '         2'");
    tela->bt_Atualizar->setEnabled(true);
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'E');
    EXPECT_TRUE(Memo().startsWith("A auditoria interna do sistema identificou"));
    EXPECT_TRUE(tela->gd_Diag->isEnabled());
    EXPECT_EQ(Coluna(tela->gd_Diag, 0), QStringList{"09"});
    EXPECT_EQ(Coluna(tela->gd_Diag, 5),
              QStringList{"Documento CHR 001-2: Conta financeira não informada na filial 001 para: CHD"});
    // a double click on the row shows its whole detail
    const QModelIndex detalhe = tela->gd_Diag->model()->index(0, 0);
    const QPoint ponto = tela->gd_Diag->visualRect(detalhe).center();
    QTest::mouseClick(tela->gd_Diag->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(tela->gd_Diag->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(Textos().value(0),
              "Documento CHR 001-2: Conta financeira não informada na filial 001 para: CHD");
}

TEST_F(AtualizacaoFinanceira, AnUnattendedRunClosesHalfASecondAfterACleanEnd) {
    NV_REQUIRE_DB();
    tela->Automatico = true;
    Mostra();
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_TRUE(tela->gd_Diag->isHidden()) << "the compact dialog";
    relogio.Advance(499);
    EXPECT_TRUE(tela->isVisible());
    relogio.Advance(1);
    EXPECT_FALSE(tela->isVisible());
    // a run that ends with diagnostics opens the full dialog and stays
    geral.ExecSQL("INSERT INTO TT_DIA (CODFIL, TIPDIA, TIPERR, MSGERR) VALUES ('001', '02', 'TEF', 'Cartão "
                  "sem valor')");
    tela->Automatico = true;
    Mostra();
    EXPECT_EQ(tela->Estado(), 'E');
    EXPECT_FALSE(tela->Automatico);
    EXPECT_FALSE(tela->gd_Diag->isHidden());
    relogio.Advance(1000);
    EXPECT_TRUE(tela->isVisible());
}

// Two workstations (connections of their own, committing what they do) over documents of the
// test's own: sales 990001 to 990004 of partner 001/ 99801, two instalments each, the first
// received by card with its card record still to make, and the partner's current-account entries
// 990001 to 990012. The even ones had their entries made once and a change queued them again.
// The runs work off the demo's queue too, in this suite's own database; the documents of the test
// are deleted at the end.
class AtualizacaoFinanceiraSimultanea : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        if (IsSkipped()) return;
        geral.Rollback(); // what is written here must be seen by the workstations' connections
        for (TCustomConnection* c :
             {static_cast<TCustomConnection*>(&geral), &primeira, &segunda, &observa}) {
            if (c != &geral) {
                database_->Configure(*c);
                c->Connect();
            }
            c->SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        }
        pidPrimeira = primeira.SelectValue("SELECT pg_backend_pid()");
        pidSegunda = segunda.SelectValue("SELECT pg_backend_pid()");
        CriaDocumentos();
    }
    void TearDown() override {
        if (!IsSkipped()) {
            for (TCustomConnection* c : {&primeira, &segunda})
                if (c->InTransaction()) c->Rollback();
            Limpa();
        }
        TelaCredito::TearDown();
    }

    void CriaDocumentos() {
        geral.ExecSQL("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, FILCLI, CODCLI, "
                      "FLGEST, DATHOR, "
                      "VLRTOT, VLRLIQ, VLRNOT) "
                      "SELECT '001', '000', '99', N::TEXT, LPAD(N::TEXT, 10, ' '), TIMESTAMP '2026-12-10 "
                      "09:00:00', '001', "
                      "' 99801', 'E', TIMESTAMP '2026-12-10 09:00:00', 200, 200, 200 FROM "
                      "generate_series(990001, 990004) N");
        geral.ExecSQL(
            "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, "
            "CARTAO) "
            "SELECT '001', LPAD(N::TEXT, 10, ' '), P, ' 0', TIMESTAMP '2026-12-10 00:00:00' + (P - 1) * "
            "INTERVAL "
            "'30 days', CASE P WHEN 1 THEN TIMESTAMP '2026-12-10 09:00:00' END, 100, CASE P WHEN 1 THEN 100 "
            "ELSE 0 END, CASE P WHEN 1 THEN 'P' ELSE 'A' END, CASE P WHEN 1 THEN 'VISA 4111' END "
            "FROM generate_series(990001, 990004) N CROSS JOIN generate_series(1, 2) P");
        Correntes(990001, 990012);
        geral.SelectValue("SELECT SUM(AtualizaFinanceiro(ORIGEM, FILORI, SEQORI)) FROM TL_FIN WHERE FILORI = "
                          "'001' AND SEQORI IN (SELECT LPAD(N::TEXT, 10, ' ') FROM generate_series(990002, "
                          "990012, 2) N)");
        geral.ExecSQL("UPDATE TT_MCC SET VLRLAN = VLRLAN * 2 WHERE CODFIL = '001' AND SEQUEN IN "
                      "(SELECT LPAD(N::TEXT, 10, ' ') FROM generate_series(990002, 990012, 2) N)");
        geral.ExecSQL("UPDATE TT_REC SET VLRPAR = 110 WHERE CODFIL = '001' AND NUMPAR = 2 AND SEQUEN IN "
                      "(SELECT LPAD(N::TEXT, 10, ' ') FROM generate_series(990002, 990004, 2) N)");
    }
    // Current-account entries of the partner, credits and debits by turns.
    void Correntes(int de, int ate) {
        geral.ExecSQL(
            "INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, DATOPE, VLRLAN, HISTOR) "
            "SELECT '001', LPAD(N::TEXT, 10, ' '), '001', ' 99801', TIMESTAMP '2026-12-11 10:00:00', "
            "CASE WHEN N % 2 = 0 THEN 50 ELSE -30 END, 'Lançamento ' || N "
            "FROM generate_series(CAST(:DE AS INTEGER), CAST(:ATE AS INTEGER)) N",
            {{"DE", de}, {"ATE", ate}});
    }
    void Limpa() {
        geral.StartTransaction();
        geral.ExecSQL(
            "CREATE TEMP TABLE DOCS_DO_TESTE ON COMMIT DROP AS "
            "SELECT CAST('TEF' AS VARCHAR(3)) AS ORIGEM, CODFIL AS FILORI, SEQUEN AS SEQORI FROM TT_TEF "
            "WHERE FILREC = '001' AND SEQREC BETWEEN '    990001' AND '    990099' "
            "UNION ALL SELECT O, '001', LPAD(N::TEXT, 10, ' ') FROM generate_series(990001, 990099) N "
            "CROSS JOIN (VALUES ('REC'), ('CCC')) V (O)");
        geral.ExecSQL(
            "DELETE FROM TT_TEF WHERE FILREC = '001' AND SEQREC BETWEEN '    990001' AND '    990099'");
        geral.ExecSQL(
            "DELETE FROM TT_REC WHERE CODFIL = '001' AND SEQUEN BETWEEN '    990001' AND '    990099'");
        geral.ExecSQL(
            "DELETE FROM TT_VEN WHERE CODFIL = '001' AND SEQUEN BETWEEN '    990001' AND '    990099'");
        geral.ExecSQL(
            "DELETE FROM TT_MCC WHERE CODFIL = '001' AND SEQUEN BETWEEN '    990001' AND '    990099'");
        for (const char* t :
             {"TT_RFIN R USING DOCS_DO_TESTE D WHERE R.ORIGEM = D.ORIGEM AND R.CODFIL = D.FILORI "
              "AND R.SEQUEN = D.SEQORI",
              "TL_FIN R USING DOCS_DO_TESTE D WHERE R.ORIGEM = D.ORIGEM AND R.FILORI = D.FILORI "
              "AND R.SEQORI = D.SEQORI"})
            geral.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        geral.Commit();
    }

    // Runs `roda` here while `aberta`, a connection whose transaction is open, commits on another
    // thread as soon as `quem` waits on a lock (the first one it holds) or `roda` ends without
    // waiting. True when `quem` waited.
    bool ComTransacaoAberta(TCustomConnection& aberta, const QVariant& quem,
                            const std::function<void()>& roda) {
        std::atomic<bool> terminou{false}, esperou{false};
        QString erro;
        std::thread fecha([&] {
            try {
                while (!terminou && !esperou)
                    esperou = observa
                                  .SelectValue("SELECT COUNT(*) FROM pg_locks WHERE pid = :P AND NOT granted",
                                               {{"P", quem}})
                                  .toInt() > 0;
                aberta.Commit();
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
        });
        roda();
        terminou = true;
        fecha.join();
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        return esperou;
    }
    static void Atualiza(TfrmAtualizaFinanc& tela) {
        tela.show();
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        QCoreApplication::processEvents();
        tela.bt_Atualizar->setEnabled(true);
        QTest::keyClick(&tela, Qt::Key_F12);
    }
    static QString Memo(const TfrmAtualizaFinanc& tela) { return tela.mm_Mensagem->toPlainText(); }
    // Every document of the test and every one queued before the runs, whose ledger rows are not
    // exactly the entries its sources make now: one line each difference, missing (-) or extra (+).
    QString Diferencas() {
        return geral
            .SelectValue(
                "WITH DOCS AS (SELECT ORIGEM, FILORI, SEQORI FROM FILA_INICIAL UNION "
                "              SELECT 'TEF', CODFIL, SEQUEN FROM TT_TEF WHERE FILREC = '001' AND SEQREC "
                "BETWEEN "
                "'    990001' AND '    990099'),"
                "     ESPERADO AS (SELECT D.ORIGEM, D.FILORI, D.SEQORI, COALESCE(L.NUMPAR, '  0') AS NUMPAR, "
                "                         L.VLRLAN, L.FINDEB, L.FINCRE, L.HISTOR "
                "                    FROM DOCS D CROSS JOIN LATERAL nv_lanfin(D.ORIGEM, D.FILORI, D.SEQORI) "
                "L),"
                "     GRAVADO AS (SELECT R.ORIGEM, R.CODFIL, R.SEQUEN, R.NUMPAR, R.VLRLAN, R.FINDEB, "
                "R.FINCRE, "
                "                        R.HISTOR "
                "                   FROM DOCS D INNER JOIN TT_RFIN R ON R.ORIGEM = D.ORIGEM AND R.CODFIL = "
                "D.FILORI "
                "                                                  AND R.SEQUEN = D.SEQORI)"
                "SELECT STRING_AGG(S || ORIGEM || ' ' || FILORI || '-' || TRIM(SEQORI) || ' ' || NUMPAR || ' "
                "' || "
                "                  VLRLAN || ' ' || HISTOR, E'\\n' ORDER BY ORIGEM, SEQORI, S) "
                "  FROM (SELECT '-' AS S, * FROM (SELECT * FROM ESPERADO EXCEPT ALL SELECT * FROM GRAVADO) A "
                "        UNION ALL "
                "        SELECT '+', * FROM (SELECT * FROM GRAVADO EXCEPT ALL SELECT * FROM ESPERADO) B) X")
            .toString();
    }
    int Valor(const QString& sql) { return geral.SelectValue(sql).toInt(); }

    TCustomConnection primeira{QStringLiteral("Primeira")}, segunda{QStringLiteral("Segunda")},
        observa{QStringLiteral("Observa")};
    QVariant pidPrimeira, pidSegunda;
    TdmAtualizaFinanc dmPrimeira{&primeira}, dmSegunda{&segunda};
};

// The first workstation's run has done everything but not committed when the second runs whole;
// documents saved meanwhile reach only the second. In the end each document's entries are in the
// ledger once, as its sources make them now, the queue is empty, and neither user was told of an
// error.
TEST_F(AtualizacaoFinanceiraSimultanea, TwoWorkstationsUpdateTheSameQueueAtOnce) {
    NV_REQUIRE_DB();
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE FILORI = '001' AND SEQORI BETWEEN '    990001' AND "
                    "'    990099'"),
              16);
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM TT_RFIN WHERE CODFIL = '001' AND SEQUEN BETWEEN '    990001' AND "
                    "'    990099'"),
              8 + 6)
        << "the old entries of the even sales and current-account entries";
    TfrmAtualizaFinanc telaPrimeira(&dmPrimeira), telaSegunda(&dmSegunda);
    primeira.StartTransaction();
    Atualiza(telaPrimeira);
    EXPECT_EQ(Memo(telaPrimeira), "\nAtualizado com sucesso!");
    Correntes(990013, 990016); // saved after the first run took the queue
    geral.ExecSQL(
        "CREATE TEMP TABLE FILA_INICIAL AS SELECT ORIGEM, FILORI, SEQORI FROM TL_FIN WHERE FLGEST = 'N'");
    // runs that wait for each other over the queue's documents can end in a deadlock
    EXPECT_FALSE(ComTransacaoAberta(primeira, pidSegunda, [&] { Atualiza(telaSegunda); }))
        << "the second run waited for the first";
    EXPECT_FALSE(primeira.InTransaction());
    for (const TfrmAtualizaFinanc* t : {&telaPrimeira, &telaSegunda}) {
        EXPECT_EQ(t->Estado(), 'S');
        EXPECT_EQ(Memo(*t), "\nAtualizado com sucesso!");
    }
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
    EXPECT_EQ(Diferencas(), QString());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_TEF WHERE FILREC = '001' AND SEQREC BETWEEN '    990001' AND "
                    "'    990099'"),
              4);
    // 4 sales of 2 instalments (the sale and the receipt or its forecast), 16 current-account
    // entries, 4 card records
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_RFIN R WHERE (R.CODFIL = '001' AND R.SEQUEN BETWEEN '    990001' "
              "AND '    990099') OR (R.ORIGEM = 'TEF' AND EXISTS (SELECT 1 FROM TT_TEF T WHERE T.CODFIL = "
              "R.CODFIL AND T.SEQUEN = R.SEQUEN AND T.FILREC = '001' AND T.SEQREC BETWEEN '    990001' AND "
              "'    990099'))"),
        16 + 16 + 4);
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_DIA WHERE TIPDIA = '02'"),
        Valor("SELECT COUNT(*) FROM (SELECT DISTINCT CODFIL, MSGERR FROM TT_DIA WHERE TIPDIA = '02') D"))
        << "a diagnostic written twice";
    geral.ExecSQL("DROP TABLE FILA_INICIAL");
}

// The first workstation's run holds the whole queue, not committed yet, when the second runs: the
// second books nothing and says that another workstation is updating the queue, not that it
// updated; the entries are the first's, once each, and a later run there finds the queue done.
TEST_F(AtualizacaoFinanceiraSimultanea, ARunWhileAnotherHoldsTheWholeQueueSaysItBookedNothing) {
    NV_REQUIRE_DB();
    TfrmAtualizaFinanc telaPrimeira(&dmPrimeira), telaSegunda(&dmSegunda);
    primeira.StartTransaction();
    Atualiza(telaPrimeira);
    ASSERT_EQ(telaPrimeira.Estado(), 'S');
    EXPECT_FALSE(ComTransacaoAberta(primeira, pidSegunda, [&] { Atualiza(telaSegunda); }))
        << "the second run waited for the first";
    EXPECT_EQ(telaSegunda.Estado(), 'O');
    EXPECT_EQ(Memo(telaSegunda),
              "\nOutra estação está atualizando a fila do financeiro.\nNada foi lançado por "
              "esta estação. Atualize novamente quando a outra terminar.");
    EXPECT_TRUE(telaSegunda.bt_Atualizar->isEnabled());
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_RFIN R WHERE R.CODFIL = '001' AND R.SEQUEN BETWEEN '    990001' "
                    "AND '    990099' AND R.ORIGEM IN ('REC', 'CCC')"),
              16 + 12);
    // the other has finished: nothing left to book
    QTest::mouseClick(telaSegunda.bt_Atualizar, Qt::LeftButton);
    EXPECT_EQ(telaSegunda.Estado(), 'S');
    EXPECT_EQ(Memo(telaSegunda), "\nAtualizado com sucesso!");
}

// A cashier's change to a queued current-account entry, not committed yet when a run of the
// queue or the ledger dialog's update of that one document reaches it: neither may take the
// entry off the queue with entries made from what it was before the change.
TEST_F(AtualizacaoFinanceiraSimultanea, AChangeSavedWhileTheEntryIsUpdatedIsNotLost) {
    NV_REQUIRE_DB();
    TfrmAtualizaFinanc tela(&dmPrimeira);
    TdmVisualisaLctosFinanceiros lancamentos(&primeira);
    const struct {
        const char* quem;
        std::function<void()> atualiza;
    } casos[] = {
        {"the queue run",
         [&] {
             Atualiza(tela);
             EXPECT_EQ(tela.Estado(), 'S');
         }},
        {"the ledger dialog", [&] { lancamentos.AtualizaDocumento("CCC", "001", "    990002"); }},
    };
    const QString lancado =
        "SELECT STRING_AGG(VLRLAN || ' ' || HISTOR, ', ') FROM TT_RFIN WHERE ORIGEM = 'CCC' "
        "AND CODFIL = '001' AND SEQUEN = '    990002'";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quem);
        geral.SelectValue("SELECT AtualizaFinanceiro()");
        geral.ExecSQL("UPDATE TT_MCC SET VLRLAN = 40, HISTOR = 'Antes' WHERE CODFIL = '001' AND SEQUEN = "
                      "'    990002'");
        segunda.StartTransaction();
        segunda.ExecSQL("UPDATE TT_MCC SET VLRLAN = 75, HISTOR = 'Ajuste' WHERE CODFIL = '001' AND SEQUEN = "
                        "'    990002'");
        ComTransacaoAberta(segunda, pidPrimeira, [&] {
            try {
                c.atualiza();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
        EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
        const QString entrada = geral.SelectValue(lancado).toString();
        const int naFila = Valor("SELECT COUNT(*) FROM TL_FIN WHERE ORIGEM = 'CCC' AND FILORI = '001' AND "
                                 "SEQORI = '    990002' AND FLGEST = 'N'");
        EXPECT_TRUE(entrada == "75.00 Ajuste" || naFila == 1)
            << "entered as " << entrada.toStdString() << " and off the queue";
        // the next run enters the change
        geral.SelectValue("SELECT AtualizaFinanceiro()");
        EXPECT_EQ(geral.SelectValue(lancado).toString(), "75.00 Ajuste");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN"), 0);
    }
}

} // namespace
