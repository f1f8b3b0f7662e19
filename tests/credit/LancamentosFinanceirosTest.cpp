// The financial module on the server (the queue fed by the documents' tables, one document's
// update, the queue run with a document that cannot be updated) and the ledger-entry dialog
// driven through its window: the entries of a sale, of a payment document and the purchases it
// paid, a bonus turned into current-account credit booked by the financial update, the balances
// of each account, the observation, the inconsistency mark and the refusals.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "credit/NVDATUFIN.h"
#include "credit/NVDCDBON.h"
#include "credit/NVDVISFI.h"
#include "credit/NVFATUFIN.h"
#include "credit/NVFVISFI.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kVenda = "       401";     // cash, card and cheque
const QString kBoleto = "       351";    // two instalments open, one paid
const QString kDocumento = "         1"; // paid purchase 1's first instalment with cheque 3

// Gives each test a transaction of its own, a fixed date and an empty queue, so that what a test
// counts in TL_FIN comes from its own changes. The server tests use it directly and the dialog
// tests through DialogoLancamentos.
class Financeiro : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        Db.Connect();
        Db.StartTransaction(); // every test leaves the suite's database as it found it
        // The value false sets the date for the session and not just for this transaction, yet a
        // rollback still undoes it, since PostgreSQL reverts settings made in a transaction that
        // is rolled back.
        Db.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        Db.SelectValue("SELECT AtualizaFinanceiro()"); // what the demo left pending
    }
    void TearDown() override {
        // The check covers a test that was skipped before SetUp began a transaction.
        if (Db.InTransaction()) Db.Rollback();
    }
    QVariant Valor(const QString& sql) { return Db.SelectValue(sql); }
    QStringList Coluna(TDataSet& q, const char* campo) {
        QStringList r;
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(campo)->AsString().trimmed();
        q.First();
        return r;
    }
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }
    TScopedDialogs d;
    // This module and the next use the fixture's connection, so they see the rows that the test
    // has written but not committed.
    TdmVisualisaLctosFinanceiros dm{&Db};
    TdmAtualizaFinanc contas{&Db};
};

// ---- the server ----

TEST_F(Financeiro, ChangesOfTheDocumentsTablesQueueTheirDocuments) {
    NV_REQUIRE_DB();
    // Confirms that SetUp emptied the queue; otherwise the list and the count of 3 below would
    // prove nothing.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE FLGEST = 'N'").toInt(), 0);
    Db.ExecSQL(
        "INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR) VALUES "
        "('001', '        77', '001', '    12', 1, TIMESTAMP '2026-12-14 10:00:00', -40, 'Abastecimento')");
    // This single change queues two documents: the purchase whose instalment it is (PAG 1) and the
    // payment document it is now tied to (DOP 1). With the insert above, two statements give three
    // rows.
    Db.ExecSQL(
        "UPDATE TT_PAG SET FILDOP = '001', SEQDOP = '" + kDocumento +
        "', DATPGT = TIMESTAMP '2026-12-14 00:00:00' WHERE CODFIL = '001' AND SEQUEN = 1 AND NUMPAR = 2");
    QStringList fila;
    auto q = AbreConsulta(&Db, {"SELECT ORIGEM || ' ' || FILORI || ' ' || TRIM(SEQORI) AS D FROM TL_FIN "
                                "WHERE FLGEST = 'N' ORDER BY 1"});
    for (; !q->Eof(); q->Next())
        fila << q->FieldByName("D")->AsString();
    EXPECT_EQ(fila, (QStringList{"CCC 001 77", "DOP 001 1", "PAG 001 1"}));
    // The result is the number of documents booked, and a booked document leaves the queue, so the
    // table ends up empty.
    EXPECT_EQ(Valor("SELECT AtualizaFinanceiro()").toInt(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN").toInt(), 0);
    EXPECT_EQ(
        Valor("SELECT COD_TITCTA(FILCTA, SEQCTA) || ' / ' || COD_TITCTA(FILCRT, SEQCRT) FROM TV_RFIN_CCC "
              "WHERE SEQUEN = '        77'")
            .toString(),
        "124 - Conta Corrente de Clientes / 31 - Receita de Vendas");
}

TEST_F(Financeiro, AnOriginOutsideTheNineIsRefused) {
    NV_REQUIRE_DB();
    // The form with three arguments takes one document by origin, branch and number, without going
    // through the queue.
    EXPECT_THROW(Valor("SELECT AtualizaFinanceiro('XYZ', '001', '         1')"), std::exception);
    // After a failed statement PostgreSQL refuses others until the transaction is rolled back. The
    // rollback also undoes what SetUp did in it, the date and the emptied queue included, so what
    // follows must not depend on them.
    Db.Rollback();
    Db.StartTransaction();
    d.script.OnModal = [](QDialog*) { return int(mrCancel); };
    TfrmVisualisaLctosFinanceiros tela(&dm, &contas);
    // The origin reaches the dialog as free text. One it does not know must be refused with a
    // message before the dataset is opened, which the last check confirms.
    tela.MostraLancamentos("TV_RFIN_REC; DROP TABLE TT_RFIN; --", "001", kVenda, "", "");
    EXPECT_EQ(
        Textos(),
        QStringList{"Origem de lançamento financeiro desconhecida: TV_RFIN_REC; DROP TABLE TT_RFIN; --"});
    EXPECT_FALSE(dm.qrLancamentos.Active());
}

// A document whose branch lacks an account its entries need keeps its old entries and turns
// inconsistent; the others of the run are updated.
TEST_F(Financeiro, QueueRunKeepsAFailingDocumentsEntriesAndMarksIt) {
    NV_REQUIRE_DB();
    // Without this row the branch has no account for CHD, which the returned cheque 2 needs and
    // the cleared cheque 1 does not. The same change of value therefore fails for one and succeeds
    // for the other.
    Db.ExecSQL("DELETE FROM TT_CTF WHERE CODFIL = '001' AND FINALI = 'CHD'");
    Db.ExecSQL("UPDATE TT_CHR SET VLRCHE = 100 WHERE CODFIL = '001' AND SEQUEN = '         2'"); // returned
    Db.ExecSQL("UPDATE TT_CHR SET VLRCHE = 190 WHERE CODFIL = '001' AND SEQUEN = '         1'"); // cleared
    // paid with interest: the sale books the instalment, the receipt what was paid
    Db.ExecSQL("UPDATE TT_REC SET VLRPGT = 153.40, VLRPAR = 151 WHERE SEQUEN = '" + kVenda +
               "' AND NUMPAR = 1");
    // Cheque 2, cheque 1 and the sale. Removing the account queued nothing.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE FLGEST = 'N'").toInt(), 3);
    // Failed documents are not counted: cheque 1 and the sale make 2.
    EXPECT_EQ(Valor("SELECT AtualizaFinanceiro()").toInt(), 2);
    // DISTINCT joins equal values, so a lone 190.00 means that no entry of the cheque kept its old
    // value.
    EXPECT_EQ(
        Valor("SELECT STRING_AGG(DISTINCT VLRLAN::TEXT, ',') FROM TV_RFIN_CHR WHERE SEQUEN = '         1'")
            .toString(),
        "190.00");
    // The instalment is worth 151 and 153.40 was paid for it. Both values must appear, since the
    // sale is booked by the first and the receipt by the second.
    EXPECT_EQ(Valor("SELECT STRING_AGG(DISTINCT VLRLAN::TEXT, ',' ORDER BY VLRLAN::TEXT) FROM TV_RFIN_REC"
                    " WHERE SEQUEN = '" +
                    kVenda + "' AND TRIM(NUMPAR) = '1'")
                  .toString(),
              "151.00,153.40");
    // The cheque now says 100 while its entries still say 95.50: the failed update must not leave
    // the document without entries or with half of them.
    EXPECT_EQ(
        Valor("SELECT STRING_AGG(DISTINCT VLRLAN::TEXT, ',') FROM TV_RFIN_CHR WHERE SEQUEN = '         2'")
            .toString(),
        "95.50")
        << "the old entries stay";
    EXPECT_EQ(Valor("SELECT FLGEST || ': ' || MSGERR FROM TL_FIN WHERE ORIGEM = 'CHR'").toString(),
              "I: Conta financeira não informada na filial 001 para: CHD");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TV_DIA WHERE TIPDIA = '09'").toInt(), 1);
    // the next run tries it again only once the cheque changes
    EXPECT_EQ(Valor("SELECT AtualizaFinanceiro()").toInt(), 0);
    EXPECT_EQ(contas.QuantidadePendentes(), 0);
}

// The queue is worked in batches (of 2 here): a document lacking an account undoes only itself
// in its batch, one whose entries cannot even be read (an unknown origin) sends its batch through
// document by document; every other document of every batch is booked.
TEST_F(Financeiro, EachBatchOfTheQueueIsolatesItsFailingDocuments) {
    NV_REQUIRE_DB();
    // The setup covers both kinds of failure: cheque 2 lacks an account, and the XYZ row, put
    // straight into the queue, has an origin that the update does not know.
    Db.ExecSQL("DELETE FROM TT_CTF WHERE CODFIL = '001' AND FINALI = 'CHD'");
    Db.ExecSQL(
        "INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR) VALUES "
        "('001', '        77', '001', '    12', 1, TIMESTAMP '2026-12-14 10:00:00', -40, 'Abastecimento')");
    Db.ExecSQL("UPDATE TT_CHR SET VLRCHE = 190 WHERE CODFIL = '001' AND SEQUEN = '         1'"); // cleared
    Db.ExecSQL("UPDATE TT_CHR SET VLRCHE = 100 WHERE CODFIL = '001' AND SEQUEN = '         2'"); // returned
    Db.ExecSQL("UPDATE TT_REC SET VLRPGT = 153.40, VLRPAR = 151 WHERE SEQUEN = '" + kVenda +
               "' AND NUMPAR = 1");
    Db.ExecSQL("UPDATE TT_TEF SET VLRTEF = 260 WHERE CODFIL = '001' AND SEQUEN = '         1'");
    Db.ExecSQL("INSERT INTO TL_FIN (ORIGEM, FILORI, SEQORI) VALUES ('XYZ', '001', '         1')");
    // batches: CCC 77 + CHR 1, CHR 2 + REC 401, TEF 1 + XYZ 1
    EXPECT_EQ(Valor("SELECT nv_atualiza_fila_financeira(2)").toInt(), 4);
    QStringList fila;
    auto q =
        AbreConsulta(&Db, {"SELECT ORIGEM || ' ' || TRIM(SEQORI) || ' ' || FLGEST || ': ' || MSGERR AS D "
                           "FROM TL_FIN ORDER BY 1"});
    for (; !q->Eof(); q->Next())
        fila << q->FieldByName("D")->AsString();
    EXPECT_EQ(fila, (QStringList{"CHR 2 I: Conta financeira não informada na filial 001 para: CHD",
                                 "XYZ 1 I: Origem financeira desconhecida: XYZ"}));
    // The movement was written as -40 and its entry holds 40.00. There is no DISTINCT here, so a
    // document booked twice would show as 40.00,40.00.
    EXPECT_EQ(Valor("SELECT STRING_AGG(VLRLAN::TEXT, ',' ORDER BY NUMLAN) FROM TV_RFIN_CCC "
                    "WHERE SEQUEN = '        77'")
                  .toString(),
              "40.00");
    // The cheque has two entries of the same value, which DISTINCT would have hidden.
    EXPECT_EQ(Valor("SELECT STRING_AGG(VLRLAN::TEXT, ',' ORDER BY NUMLAN) FROM TV_RFIN_CHR "
                    "WHERE SEQUEN = '         1'")
                  .toString(),
              "190.00,190.00");
    EXPECT_EQ(Valor("SELECT STRING_AGG(VLRLAN::TEXT, ',' ORDER BY NUMLAN) FROM TV_RFIN_REC "
                    "WHERE SEQUEN = '" +
                    kVenda + "' AND TRIM(NUMPAR) = '1'")
                  .toString(),
              "151.00,153.40");
    EXPECT_EQ(Valor("SELECT STRING_AGG(DISTINCT VLRLAN::TEXT, ',') FROM TV_RFIN_CHR "
                    "WHERE SEQUEN = '         2'")
                  .toString(),
              "95.50")
        << "the old entries stay";
    // The one that matters most for the retry: TEF 1 shares its batch with the unknown origin, so
    // it is booked when the batch goes through document by document. A single 260.00 shows that it
    // was neither lost nor booked twice.
    EXPECT_EQ(
        Valor("SELECT STRING_AGG(VLRLAN::TEXT, ',') FROM TV_RFIN_TEF WHERE SEQUEN = '         1'").toString(),
        "260.00");
}

// The queue run is one statement of the program whatever the number of documents pending.
TEST_F(Financeiro, TheQueueRunSendsTheSameStatementsForFewAndManyDocuments) {
    NV_REQUIRE_DB();
    // Queues the given number of documents, runs the update and returns how many statements the
    // program sent for it.
    auto roda = [&](int Inicio, int Documentos) {
        // One INSERT makes all the movements. The series includes both ends, hence the -1: from
        // 9100 with 3 documents it gives 9100 to 9102.
        Db.ExecSQL(QStringLiteral(
                       "INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR) "
                       "SELECT '001', LPAD(S::TEXT, 10, ' '), '001', '    12', 1, "
                       "       TIMESTAMP '2026-12-14 10:00:00', -S, 'Abastecimento' "
                       "  FROM GENERATE_SERIES(%1, %2) S")
                       .arg(Inicio)
                       .arg(Inicio + Documentos - 1));
        EXPECT_EQ(contas.QuantidadePendentes(), Documentos);
        // Reset after the pending count and read before the next one, so that the queries of the
        // test itself are not counted.
        Db.ZeraEstatisticas();
        contas.ExecutaAtualizaFinanceiro();
        const quint64 instrucoes = Db.Estatisticas().Instrucoes;
        EXPECT_EQ(contas.QuantidadePendentes(), 0);
        // The bounds are padded like the keys because they are compared as text. One entry is
        // expected for each document, which shows that the few statements really booked them all.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TV_RFIN_CCC WHERE SEQUEN >= LPAD('%1', 10, ' ') "
                                       "AND SEQUEN <= LPAD('%2', 10, ' ')")
                            .arg(Inicio)
                            .arg(Inicio + Documentos - 1))
                      .toInt(),
                  Documentos);
        return instrucoes;
    };
    const quint64 poucos = roda(9100, 3);
    // Starts at 9200, clear of the first range, so no key repeats. Twenty times the documents must
    // cost the same number of statements.
    const quint64 muitos = roda(9200, 60);
    EXPECT_EQ(muitos, poucos);
    EXPECT_LE(poucos, 3u);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
}

// ---- the dialog ----

class DialogoLancamentos : public Financeiro {
  protected:
    // Shows the document's entries; Acao acts on the dialog while it is open.
    void Mostra(const QString& origem, const QString& sequen, const QString& parcela,
                const std::function<void(TfrmVisualisaLctosFinanceiros&)>& acao) {
        // Set just when the hook meets the entries dialog. It is copied to mostrado at the end, so
        // each call to Mostra starts afresh and a refusal leaves mostrado false.
        bool aberto = false;
        d.script.OnModal = [&](QDialog* f) {
            auto* t = dynamic_cast<TfrmVisualisaLctosFinanceiros*>(f);
            if (!t) return int(mrCancel);
            aberto = true;
            // The hook shows the window itself and waits for it, since the checks of isVisible and
            // the mouse clicks in acao need it on the screen.
            t->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(t));
            acao(*t);
            // Sent to the grid and not to the window, because the key must close the dialog also
            // while the grid has the focus.
            QTest::keyClick(t->gdLancamentos, Qt::Key_Escape);
            EXPECT_FALSE(t->isVisible()) << "Esc closes";
            return int(mrCancel);
        };
        // The sub-instalment goes along with an instalment; without one both are empty and the
        // whole document is meant.
        tela->MostraLancamentos(origem, "001", sequen, parcela, parcela.isEmpty() ? QString() : " 0");
        mostrado = aberto;
    }
    // Reads a column as the grid displays it, through its model. In gdLancamentos the tests use 0
    // for the account, 1 for the contra account and 2 for the instalment.
    QStringList Grade(TwwDBGrid* g, int coluna) {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, coluna).data().toString().trimmed();
        return r;
    }
    // Joins the first three columns of each row into one text, the account and its two amounts, so
    // that a test can compare whole rows.
    QStringList Resultados(TfrmVisualisaLctosFinanceiros& t) {
        QStringList r;
        for (int i = 0; i < t.gdResultados->model()->rowCount(); ++i)
            r << t.gdResultados->model()->index(i, 0).data().toString() + " | " +
                     t.gdResultados->model()->index(i, 1).data().toString() + " | " +
                     t.gdResultados->model()->index(i, 2).data().toString();
        return r;
    }
    void SetUp() override {
        Financeiro::SetUp();
        tela = std::make_unique<TfrmVisualisaLctosFinanceiros>(&dm, &contas);
    }
    void TearDown() override {
        // The window goes first, while the transaction and the modules it was given are still
        // there.
        tela.reset();
        Financeiro::TearDown();
    }
    std::unique_ptr<TfrmVisualisaLctosFinanceiros> tela;
    bool mostrado = false;
};

TEST_F(DialogoLancamentos, ASaleListsEveryInstalmentAndTheInstalmentNarrowsOnlyTheObservation) {
    NV_REQUIRE_DB();
    QStringList contasGrade, observacoes;
    // Used for both calls. contasGrade is overwritten each time, while observacoes grows by one
    // text per call.
    auto le = [&](TfrmVisualisaLctosFinanceiros& t) {
        t.pcLancamentos->setCurrentWidget(t.tsLancamentos);
        contasGrade = Grade(t.gdLancamentos, 0);
        // Three instalments with two entries each. The same six rows are expected when instalment
        // 2 is asked for, which shows that the grid is not narrowed.
        EXPECT_EQ(Grade(t.gdLancamentos, 2), (QStringList{"1", "1", "2", "2", "3", "3"}));
        EXPECT_EQ(t.edDocume->text(), "1/000-401");
        EXPECT_EQ(t.edTipo->text(), "Recebimentos");
        EXPECT_EQ(t.edNomCli->text(), "CARLOS ALBERTO PRADO");
        EXPECT_FALSE(t.lb_incon->isVisible());
        observacoes << t.reObservacao->toPlainText();
    };
    Mostra("REC", kVenda, "", le);
    ASSERT_TRUE(mostrado);
    // In each pair the first entry is the sale against the receivables account and the second the
    // receipt, by cash, card and cheque in turn.
    EXPECT_EQ(contasGrade, (QStringList{"121 - Clientes a Receber", "111 - Caixa Geral",
                                        "121 - Clientes a Receber", "122 - Cartões a Receber",
                                        "121 - Clientes a Receber", "113 - Cheques em Carteira"}));
    Mostra("REC", kVenda, "2", le);
    // Without an instalment the observation describes the first one; with 2 it describes the
    // second.
    EXPECT_EQ(observacoes,
              (QStringList{"Venda 1/000-401 de 10/12/2026, plano À VISTA. Parcela 1/0 de 150,00, vencimento "
                           "10/12/2026, paga em 10/12/2026.",
                           "Venda 1/000-401 de 10/12/2026, plano À VISTA. Parcela 2/0 de 250,00, vencimento "
                           "10/12/2026, paga em 10/12/2026."}));
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
}

TEST_F(DialogoLancamentos, ResultsHideAZeroNetAccountAndCountCashToCashNegative) {
    NV_REQUIRE_DB();
    // a cheque received and deposited: the cheques account nets to zero (bank and cheques are cash)
    QStringList r;
    QString de, para;
    auto le = [&](TfrmVisualisaLctosFinanceiros& t) {
        QTest::mouseClick(t.pcLancamentos->tabBar(), Qt::LeftButton, {},
                          t.pcLancamentos->tabBar()->tabRect(1).center());
        EXPECT_TRUE(t.tsResultados->isVisible());
        r = Resultados(t);
        de = t.ed_de->text();
        para = t.ed_para->text();
    };
    Mostra("CHR", "         1", "", le);
    // The cheque of 180 moves from account 121 to 113 and from there to 112. Account 113 gets 180
    // and gives 180, so its net is zero and it has no row; the other two remain, one on each side.
    EXPECT_EQ(r, (QStringList{"121 - Clientes a Receber | 0,0000 | 180,0000",
                              "112 - Banco do Brasil | 180,0000 | 0,0000"}));
    EXPECT_EQ(de, "180,0000");
    EXPECT_EQ(para, "180,0000");
    // the change of a cheque: from the cheques account to the change-cheque account, both cash
    Mostra("CHR", "       901", "", le);
    // Here 20 passes between two cash accounts and the receiving side is shown as -20,0000, yet
    // the total in ed_para below is 20,0000, without the sign.
    EXPECT_EQ(r, (QStringList{"113 - Cheques em Carteira | 20,0000 | 0,0000",
                              "114 - Cheque-Troco | 0,0000 | -20,0000"}));
    EXPECT_EQ(para, "20,0000");
}

TEST_F(DialogoLancamentos, APaymentDocumentFollowsItsPaymentsIntoThePurchasesAndBack) {
    NV_REQUIRE_DB();
    QStringList origens, nomes, tipos;
    auto le = [&](TfrmVisualisaLctosFinanceiros& t) {
        // The same reader serves three documents, so it starts from empty lists each time.
        origens.clear();
        nomes.clear();
        TDataSet& q = t.Dm().qrLancamentos;
        for (q.First(); !q.Eof(); q.Next()) {
            origens << q.FieldByName("ORIGEM")->AsString() + " " + q.FieldByName("VLRLAN")->AsString();
            nomes << q.FieldByName("NOMCLI")->AsString();
        }
        q.First();
    };
    Mostra("DOP", kDocumento, "", le);
    // Sorted because the test is about which entries are found and not about their order in the
    // grid.
    origens.sort();
    // the freight billed on purchase 1's invoice, purchase 1, the cheque the document passed on;
    // the payment itself is the document's own entry
    EXPECT_EQ(origens, (QStringList{"COM 120", "COM 2608", "DOP 250"}));
    EXPECT_TRUE(nomes.contains("TINTAS SUPREMA INDUSTRIA LTDA")) << "a payee of the sundry partner's branch";
    // Starting from the purchase must give the same three entries as from the payment document:
    // the link is followed both ways.
    Mostra("COM", "         1", "", le);
    origens.sort();
    EXPECT_EQ(origens, (QStringList{"COM 120", "COM 2608", "DOP 250"}));
    // sundry payees
    Mostra("DOP", "         2", "", le);
    EXPECT_EQ(nomes, QStringList{"DIVERSOS"});
}

// The movement of a bonus redeemed as credit is booked by the financial update between the
// register's cash account and the redemption's managerial account.
TEST_F(DialogoLancamentos, ABonusCreditIsBookedByTheFinancialUpdate) {
    NV_REQUIRE_DB();
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN, HISTOR) VALUES "
               "('001', '001', '   106', TIMESTAMP '2026-12-14 10:00:00', 50, 'Compra')");
    // The steps come in the order the redemption uses them: configuration, balance, open bonuses,
    // and then the credit.
    TdmResgateBonus bonus(&Db);
    bonus.AbreConfiguracao("001");
    bonus.AtualizaSaldoBonus("001", "   106");
    bonus.AbreBonus("001", "   106", false);
    const TAutorBonus autor{"001", "001", "  2"};
    // A bonus of 50 gives a credit of 5, and 5 is the amount that the entries show further on.
    EXPECT_EQ(bonus.GravaCredito(autor, "001", "   106", Currency::FromDouble(50)), Currency::FromDouble(5));
    // The number of the movement is not known beforehand, so it is found by its origin mark and
    // handed to the dialog later.
    const QString seq = Valor("SELECT SEQUEN FROM TT_FIN WHERE ORILAN = 'B'").toString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE ORIGEM = 'FIN' AND FLGEST = 'N'").toInt(), 1);

    TfrmAtualizaFinanc atualizacao(&contas);
    atualizacao.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&atualizacao));
    // The update runs through its own window here, as a user would start it, and not by the SQL
    // call of the server tests.
    QTest::mouseClick(atualizacao.bt_Atualizar, Qt::LeftButton);
    // The text of the window is added to the failure because it tells which document stopped the
    // update.
    EXPECT_EQ(atualizacao.Estado(), 'S') << atualizacao.mm_Mensagem->toPlainText().toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN").toInt(), 0);
    atualizacao.close();

    QStringList contasGrade, contraGrade, resultados;
    QString tipo, documento, de, para;
    Mostra("FIN", seq, "", [&](TfrmVisualisaLctosFinanceiros& t) {
        t.pcLancamentos->setCurrentWidget(t.tsLancamentos);
        contasGrade = Grade(t.gdLancamentos, 0);
        contraGrade = Grade(t.gdLancamentos, 1);
        tipo = t.edTipo->text();
        documento = t.reObservacao->toPlainText();
        t.pcLancamentos->setCurrentWidget(t.tsResultados);
        resultados = Resultados(t);
        de = t.ed_de->text();
        para = t.ed_para->text();
    });
    ASSERT_TRUE(mostrado) << Textos().join('\n').toStdString();
    EXPECT_EQ(contasGrade, QStringList{"501 - Caixa da Loja"});
    EXPECT_EQ(contraGrade, QStringList{"502 - Resgate de Bônus"});
    EXPECT_EQ(tipo, "Financeira Numeraria");
    EXPECT_EQ(documento, "RESGATE DE BÔNUS");
    // One entry gives two rows, each with -5,0000 on its own side, while ed_para shows the total
    // without the sign.
    EXPECT_EQ(resultados, (QStringList{"501 - Caixa da Loja | -5,0000 | 0,0000",
                                       "502 - Resgate de Bônus | 0,0000 | -5,0000"}));
    EXPECT_EQ(para, "5,0000");
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
}

TEST_F(DialogoLancamentos, InconsistentUpdateStillListsWithTheMark) {
    NV_REQUIRE_DB();
    Db.ExecSQL("DELETE FROM TT_CTF WHERE CODFIL = '001' AND FINALI = 'CHD'");
    Db.ExecSQL("UPDATE TT_CHR SET VLRCHE = 100 WHERE CODFIL = '001' AND SEQUEN = '         2'");
    Valor("SELECT AtualizaFinanceiro()");
    bool marcado = false;
    QString observacao;
    Mostra("CHR", "         2", "", [&](TfrmVisualisaLctosFinanceiros& t) {
        marcado = t.lb_lcto->isVisible() && t.lb_incon->isVisible();
        observacao = t.reObservacao->toPlainText();
    });
    ASSERT_TRUE(mostrado);
    EXPECT_TRUE(marcado);
    EXPECT_TRUE(observacao.endsWith(
        "Atualização inconsistente: Conta financeira não informada na filial 001 para: CHD"))
        << observacao.toStdString();
    // The SQL call shows no message, so this one comes from the dialog: it tries the document
    // again although the queue run would pass it over, reports the failure and still lists the old
    // entries.
    EXPECT_EQ(Textos(),
              QStringList{"Erro atualizando financeiro. Erro: Conta financeira não informada na filial 001 "
                          "para: CHD"});
}

TEST_F(DialogoLancamentos, WithoutChangeChequeAccountNothingIsUpdatedAndTheEntriesShow) {
    NV_REQUIRE_DB();
    // The sale is of branch 001 and the account is taken from branch 002: a single branch without
    // it is enough to stop the update.
    Db.ExecSQL("UPDATE TD_FIL SET SEQ_CT = NULL WHERE CODFIL = '002'");
    // Puts the sale in the queue, so that there is an update to be left undone.
    Db.ExecSQL("UPDATE TT_REC SET VLRPGT = 151, VLRPAR = 151 WHERE SEQUEN = '" + kVenda + "' AND NUMPAR = 1");
    Mostra("REC", kVenda, "", [](TfrmVisualisaLctosFinanceiros&) {});
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(Textos(),
              QStringList{"Conta de cheque-troco não informada para alguma filial.\nVerifique no NVConfig "
                          "em: Outros > Filiais > Contas > Outros\nNão será feito a Atualização Financeira"});
    // The row must still be there, so the change can be booked once the account has been set.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE ORIGEM = 'REC' AND SEQORI = '" + kVenda + "'").toInt(),
              1)
        << "still pending";
}

TEST_F(DialogoLancamentos, ADocumentWithoutEntriesOnlyWarns) {
    NV_REQUIRE_DB();
    // No document has this number. The hook is then not called with the entries dialog, mostrado
    // stays false and the dataset is left closed.
    Mostra("TEF", "  nenhum", "", [](TfrmVisualisaLctosFinanceiros&) {});
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(Textos(), QStringList{"Este documento não possui lançamento financeiro! Verifique!"});
    EXPECT_FALSE(dm.qrLancamentos.Active());
}

} // namespace
