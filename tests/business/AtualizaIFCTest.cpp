/*
 * Runs the recalculation window and its data module against a PostgreSQL test database, and checks
 * which TT_IFC rows a TM_IFC queue entry recalculates, with what figures, and what stays after an
 * error. A typical test plants calculated rows with Existente, queues work with Enfileira, starts
 * Processa directly or by showing the window, then reads the result through Linhas and Fila. The
 * course of a run is read from HistoricoStatus, to which the form adds one letter per status: A
 * once shown, S for success, E for an error. The expected figures rest on the product, supplier
 * and prices that SetUp writes again before each test.
 */
#include "business/NVDATUIFC.h"
#include "business/NVFATUIFC.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/GuiApp.h"
#include "support/TextosCortados.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// One product (001/12345) with the grades 0/0 and 7/0, one supplier (001/000123) in SP selling it,
// simulated purchases of both grades and the purchasing branch 001 in SP.
class AtualizaIFCTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be checked here
        // before the connection is used.
        if (IsSkipped()) return;
        EnsureApp();
        // The database type is process-wide, so the previous one is kept for TearDown to put back.
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        // These tables are emptied whole, not just for the test product, because the tests count
        // all the rows of TM_IFC and compare every calculated row of the branch.
        for (const char* t : {"TM_IFC", "TT_IFC", "TT_PXF", "TT_IFO", "TT_IPC", "TT_PCS"})
            Db.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Db.ExecSQL("DELETE FROM TT_GRA WHERE FILMAT = '001' AND CODMAT = '12345'");
        Db.ExecSQL("DELETE FROM TT_PRO WHERE FILMAT = '001' AND CODMAT = '12345'");
        Db.ExecSQL("DELETE FROM TD_RGC WHERE CODTAB = 3");
        Db.ExecSQL("DELETE FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '000123'");
        // With this switch at 'F' PendentesIFC reports 0 whatever the queue holds. FILCMP starts
        // null, and only the CFG case that needs a branch fills it in.
        Db.ExecSQL("UPDATE TT_CFG SET FPV_PRECO_SIMULADO = 'T', FILCMP = NULL");
        Db.ExecSQL("UPDATE TT_IDF SET CODLOJ = '001'");
        Db.ExecSQL("UPDATE TD_FIL SET UFLOJA = 'SP', REGTRI = 'N', TIPLUC = 'P' WHERE CODFIL = '001'");
        // Code 3 here, CODRGC 3 in the product and CODFRE 5 in the supplier are what the DRGC "3"
        // and DFRE "5" entries are matched through.
        Db.ExecSQL("INSERT INTO TD_RGC (CODTAB, DESRGC) VALUES (3, 'NORMAL')");
        Db.ExecSQL("INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, ORIPRO, SIGNAT, CODRGC) "
                   "VALUES ('001', '12345', 'TINTA ACRILICA', 0, 2, 3)");
        Db.ExecSQL("INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM) VALUES ('001', '12345', 0, 0), "
                   "('001', '12345', 7, 0)");
        Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, CONTRIBUINTE, CODFRE) "
                   "VALUES ('001', '000123', 'TINTAS BRASIL', 'LTDA', 'T', 5)");
        Db.ExecSQL("INSERT INTO TT_IFO (CODFIL, SEQUEN, FILMAT, CODMAT, FILFOR, CODFOR, UF_ORI, FLGSUB, "
                   "ICMTIP, PERIPI, "
                   "PERICM_INT_ORIG, PERICM_INT_DEST, PERICM_FOR_DEST) "
                   "VALUES ('001', 1, '001', '12345', '001', '000123', 'SP', 'F', '0', 0, 18, 18, 12)");
        // These prices give the bases expected throughout: grade 0/0 has 100 plus 10 from DACSIM =
        // 110, and grade 7/0 has 200 with nothing added = 200.
        Db.ExecSQL("INSERT INTO TT_PXF (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, TIPFOR, PRESIM, "
                   "DACSIM, FRESIM) "
                   "VALUES ('001', '12345', 0, 0, '001', '000123', 'F', 100, 10, 0), "
                   "       ('001', '12345', 7, 0, '001', '000123', 'F', 200, 0, 0)");
        dm = std::make_unique<TdmAtualizaIFC>(&Db);
    }
    // Runs even when SetUp left early on a skip, which is why tipoAnterior has a starting value.
    void TearDown() override { DefineTipoBanco(tipoAnterior); }

    // The calculated rows present, as "colour/size:ICMS base" ordered by grade; "-" for no value.
    QString Linhas() {
        // Only branch 001 is listed, so a row planted for another branch has to be read
        // separately. A null base becomes "-", which keeps an uncalculated row apart from a
        // calculated zero.
        auto r = Db.ExecuteNamed(
            "SELECT CODCOR || '/' || CODTAM || ':' || COALESCE(TRIM(TO_CHAR(BASICM, 'FM999990.00')), '-') "
            "FROM TT_IFC WHERE FILCMP = '001' ORDER BY CODCOR, CODTAM");
        QStringList l;
        for (int i = 0; i < r->Rows(); ++i)
            l << r->Value(i, 0).toString();
        // An empty table gives an empty string, which is how a test sees that no row was left.
        return l.join(' ');
    }
    // Plants a row that counts as already calculated. The base passed in is a marker: 1 differs
    // from the real results 110 and 200, so "1.00" afterwards proves that the run did not touch
    // the row.
    void Existente(int cor, double base) {
        Db.ExecSQL(
            "INSERT INTO TT_IFC (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, UF_ORI, FILCMP, BASICM) "
            "VALUES ('001', '12345', :C, 0, '001', '000123', 'SP', '001', :B)",
            {{"C", cor}, {"B", base}});
    }
    // Entries go in with flag 'N', the state a run picks up and a failed run puts back. A default
    // QVariant gives an entry with a null key.
    void Enfileira(const QString& origem, const QVariant& registro) {
        Db.ExecSQL("INSERT INTO TM_IFC (ORIGEM, REGIST, FLGEST) VALUES (:O, :R, 'N')",
                   {{"O", origem}, {"R", registro}});
    }
    // Counts by flag: 'N' for entries still to be worked, 'P' for entries a run has taken. After a
    // run, 'P' must be 0 whether it succeeded or not.
    int Fila(const char* flag = "N") {
        return Db.SelectValue("SELECT COUNT(*) FROM TM_IFC WHERE FLGEST = :F", {{"F", flag}}).toInt();
    }
    // sendEvent delivers the key at once and straight to the given widget, event filters included,
    // so the tests need neither focus nor an event loop.
    static void Pressiona(QWidget* w, int tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    TTipoBanco tipoAnterior = TTipoBanco::tbPostgreSQL;
    std::unique_ptr<TdmAtualizaIFC> dm;
    TScopedDialogs dialogos;
};

// Each case starts from both grades at the marker 1, so the expected text shows exactly which rows
// the origin reaches. IFO recalculates both grades, PXF and IFC just the grade in their key, and
// the other matching origins only grade 0/0.
TEST_F(AtualizaIFCTest, EachOriginRecalculatesItsRows) {
    NV_REQUIRE_DB();
    // The key of a calculated row: product (3 + 5), colour and size left-aligned in 5 positions
    // each, supplier (3 + 6), state and purchasing branch.
    const QString chave7 = QStringLiteral("00112345") + "7    " + "0    " + "001000123SP001";
    struct Caso {
        QString origem;
        QVariant registro;
        // Empty stands for a null FILCMP in TT_CFG.
        QString cfgFilcmp;
        QString esperado;
    };
    // The key layouts differ by origin: PXF right-aligns colour and size in 5 positions ("    7",
    // "    0"), while IFC left-aligns them, and IFO is the branch plus SEQUEN right-aligned in 10.
    // Keys that match nothing, an unknown origin, and a null or blank key must leave both rows at
    // 1.00 and still end in success.
    const Caso casos[] = {
        {"PRO", "00112345", {}, "0/0:110.00 7/0:1.00"},
        {"GRA", "00112345", {}, "0/0:110.00 7/0:1.00"},
        {"PXF", "00112345    7    0001000123", {}, "0/0:1.00 7/0:200.00"},
        {"IFC", chave7, {}, "0/0:1.00 7/0:200.00"},
        {"IFO", "001         1", {}, "0/0:110.00 7/0:200.00"},
        {"IFO", "001         9", {}, "0/0:1.00 7/0:1.00"},
        {"DFIL", "001", {}, "0/0:110.00 7/0:1.00"},
        {"DFIL", "002", {}, "0/0:1.00 7/0:1.00"},
        {"DFRE", "5", {}, "0/0:110.00 7/0:1.00"},
        {"DFRE", "6", {}, "0/0:1.00 7/0:1.00"},
        {"DRGC", "3", {}, "0/0:110.00 7/0:1.00"},
        {"CLI", "001000123", {}, "0/0:110.00 7/0:1.00"},
        {"CLI", "001000124", {}, "0/0:1.00 7/0:1.00"},
        {"CFG", "1", "001", "0/0:110.00"},
        {"CFG", "1", {}, "0/0:1.00 7/0:1.00"},
        {"XYZ", "00112345", {}, "0/0:1.00 7/0:1.00"},
        {"PRO", QVariant(), {}, "0/0:1.00 7/0:1.00"},
        {"PRO", "   ", {}, "0/0:1.00 7/0:1.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.origem + " [" + c.registro.toString() + "]").toStdString());
        // The rows of the previous case would otherwise already hold calculated bases and hide an
        // entry that did nothing.
        Db.ExecSQL("DELETE FROM TT_IFC");
        Db.ExecSQL("UPDATE TT_CFG SET FILCMP = :F",
                   {{"F", c.cfgFilcmp.isEmpty() ? QVariant() : QVariant(c.cfgFilcmp)}});
        Existente(0, 1);
        Existente(7, 1);
        Enfileira(c.origem, c.registro);
        TfrmAtualizaIFC form(nullptr, dm.get());
        form.Processa();
        // "IPS" is the full course of a run without a visible window; the log is printed on a
        // mismatch because it holds the error text.
        EXPECT_EQ(form.HistoricoStatus, "IPS") << form.mm_Log->toPlainText().toStdString();
        EXPECT_EQ(Linhas(), c.esperado);
        // Entries without effect are removed as well, otherwise they would come back on every run.
        EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TM_IFC").toInt(), 0);
        // A configuration entry with a branch set empties the whole table and builds it again,
        // which is why grade 7/0 is missing from that case's expected text. Without a branch the
        // entry changes nothing.
        if (c.origem == "CFG" && !c.cfgFilcmp.isEmpty()) {
            // Stops the test here on a wrong size, since front() on an empty list is undefined.
            ASSERT_EQ(form.ListaDeletes()->size(), 1u);
            EXPECT_EQ(form.ListaDeletes()->front().SQL, "DELETE FROM TT_IFC");
        }
    }
}

// Covers the path where rows do not exist yet: they are inserted with their keys first and
// calculated afterwards within the same run.
TEST_F(AtualizaIFCTest, MissingRowsAreInsertedWithTheirKeysAndComputed) {
    NV_REQUIRE_DB();
    // no calculated row yet: the IFO entry inserts every grade of the product for the configured branch
    Enfileira("IFO", "001         1");
    // Price 0 for colour 7 separates the two steps: its row must appear, but with a null base.
    Db.ExecSQL("UPDATE TT_PXF SET PRESIM = 0 WHERE CODCOR = 7");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IPS") << form.mm_Log->toPlainText().toStdString();
    // a grade whose simulated price is 0 is inserted and keeps no values
    EXPECT_EQ(Linhas(), "0/0:110.00 7/0:-");
    // Sorted on a copy, because the test does not depend on the order in which the rows were
    // inserted.
    QStringList chaves = *form.ListaChaves();
    chaves.sort();
    EXPECT_EQ(chaves, QStringList({"00112345"
                                   "0    0    "
                                   "001000123SP001",
                                   "00112345"
                                   "7    0    "
                                   "001000123SP001"}));
    // 18 % of the base 110 is 19.8; the freight is 0 because FRESIM is 0.
    auto r = Db.ExecuteNamed("SELECT PERICM, VLRICM, VLRFRE, LUCMVA FROM TT_IFC WHERE CODCOR = 0");
    EXPECT_DOUBLE_EQ(r->Value(0, 0).toDouble(), 18);
    EXPECT_DOUBLE_EQ(r->Value(0, 1).toDouble(), 19.8);
    EXPECT_DOUBLE_EQ(r->Value(0, 2).toDouble(), 0);

    // a product with a negative signature keeps its values
    Db.ExecSQL("UPDATE TT_PRO SET SIGNAT = -1");
    // Base 5 marks both rows anew. A recalculation would put 110 back in grade 0/0, so 5.00 in
    // both proves the product was passed over.
    Db.ExecSQL("UPDATE TT_IFC SET BASICM = 5");
    Enfileira("PRO", "00112345");
    form.Processa();
    EXPECT_EQ(Linhas(), "0/0:5.00 7/0:5.00");
}

TEST_F(AtualizaIFCTest, ASuppliersTaxDataReachesEveryGradeWhateverItsSequence) {
    NV_REQUIRE_DB();
    // the last digits of SEQUEN are not a colour: 7 names an existing grade, 12345 and 1234567 reach
    // into the colour and size positions; each entry recalculates both grades
    struct Caso {
        // The number stored in TT_IFO; registro is the same number as queue text, padded with
        // blanks or, in one case, with zeros, and both forms must find the row.
        int sequen;
        QString registro;
        bool soUmaGrade; // only grade 7/0 calculated before: 0/0 is inserted and calculated
    } casos[] = {
        {0, "001         0", false},     {7, "001         7", false},       {7, "0010000000007", false},
        {12345, "001     12345", false}, {1234567, "001   1234567", false}, {7, "001         7", true},
    };
    // One form serves all the cases, so its status history keeps growing ("IPSIPS...") and only
    // the last three letters belong to the current case.
    TfrmAtualizaIFC form(nullptr, dm.get());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro.toStdString());
        Db.ExecSQL("DELETE FROM TT_IFC");
        // The fixture has a single TT_IFO row, so changing its sequence is enough to make it match
        // the entry of the case.
        Db.ExecSQL("UPDATE TT_IFO SET SEQUEN = :S", {{"S", c.sequen}});
        if (!c.soUmaGrade) Existente(0, 1);
        Existente(7, 1);
        Enfileira("IFO", c.registro);
        form.Processa();
        EXPECT_EQ(form.HistoricoStatus.right(3), "IPS") << form.mm_Log->toPlainText().toStdString();
        EXPECT_EQ(Linhas(), "0/0:110.00 7/0:200.00");
    }
}

TEST_F(AtualizaIFCTest, TheConsumerReductionOfTheSTBaseReachesTheSupplierTaxes) {
    NV_REQUIRE_DB();
    // an ST item with a 10 % reduction and 40 % MVA, price 100 at 18 %: the ST base is reduced before the
    // MVA (90 x 1.4 = 126) and the ST value is 18 % of it less the own ICMS on the whole price (22.68 - 18)
    Db.ExecSQL("UPDATE TT_IFO SET ICMTIP = '3', REDICM = 10, PERMVA = 40");
    // Without DACSIM the base before the reduction is exactly 100, which keeps the figures easy to
    // follow.
    Db.ExecSQL("UPDATE TT_PXF SET DACSIM = 0");
    Existente(0, 1);
    Enfileira("PXF", "00112345    0    0001000123");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IPS") << form.mm_Log->toPlainText().toStdString();
    auto r = Db.ExecuteNamed("SELECT BASICM, VLRICM, BAS_ST, VLR_ST, REDICM FROM TT_IFC WHERE CODCOR = 0");
    ASSERT_EQ(r->Rows(), 1);
    EXPECT_DOUBLE_EQ(r->Value(0, 0).toDouble(), 90);
    EXPECT_DOUBLE_EQ(r->Value(0, 1).toDouble(), 16.2);
    EXPECT_DOUBLE_EQ(r->Value(0, 2).toDouble(), 126);
    EXPECT_DOUBLE_EQ(r->Value(0, 3).toDouble(), 4.68);
    EXPECT_DOUBLE_EQ(r->Value(0, 4).toDouble(), 10);
}

// Drives one window through the starting, error and success statuses and checks at each that no
// text is cut off.
TEST_F(AtualizaIFCTest, EachStatusShowsItsWholeMessageAndTheWholeTitle) {
    NV_REQUIRE_DB();
    Existente(0, 1);
    Enfileira("PRO", "00112345");
    // A rate of 0.004 is treated as not informed, so the calculation fails although the column is
    // not zero.
    Db.ExecSQL("UPDATE TT_IFO SET PERICM_INT_ORIG = 0.004");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.show(); // the starting status
    // Pending events are handled first so that the layout is up to date. A scroll bar maximum of 0
    // means the whole message fits without scrolling.
    auto cabe = [&form](const char* estado) {
        QCoreApplication::processEvents();
        EXPECT_EQ(form.mm_Mensagem->verticalScrollBar()->maximum(), 0) << estado;
        EXPECT_EQ(TextosCortados(&form), QStringList()) << estado;
    };
    cabe("A");
    form.Processa(); // fails on the rate: the error status with its three lines and the log
    EXPECT_EQ(form.HistoricoStatus.right(1), "E");
    cabe("E");
    // The failed run left its entry in the queue, so with the rate corrected the second run has
    // real work to do and reaches success.
    Db.ExecSQL("UPDATE TT_IFO SET PERICM_INT_ORIG = 18");
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus.right(1), "S");
    cabe("S");
}

// Follows one run from failure to a successful retry on the same form, checking that the first
// leaves the database as it found it.
TEST_F(AtualizaIFCTest, AFailedRateRollsBackAndEnterRetries) {
    NV_REQUIRE_DB();
    Existente(0, 1);
    Enfileira("PRO", "00112345");
    Enfileira("DFIL", "001");
    Db.ExecSQL("UPDATE TT_IFO SET PERICM_INT_ORIG = 0.004");
    TfrmAtualizaIFC form(nullptr, dm.get());
    // An automatic run that succeeds closes by itself; this one must stay available for the retry
    // because it ends in an error.
    form.Automatico = true;
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IE");
    EXPECT_TRUE(form.PodeRecalcular);
    // The message has to identify the missing rate, the product, the state and the supplier, so
    // that the user can find the record to correct.
    EXPECT_TRUE(
        form.mm_Log->toPlainText().startsWith("Erro ao processar registro. Erro: % ICMS Interno na Origem "
                                              "não informado. Guia Impostos de Fornecedores do "
                                              "Cadastro de Produtos. Produto 001/12345 TINTA ACRILICA. UF "
                                              "SP. Fornecedor 001/000123 TINTAS BRASIL LTDA."))
        << form.mm_Log->toPlainText().toStdString();
    EXPECT_TRUE(form.mm_Mensagem->toPlainText().contains("Pressione [ENTER] para tentar calcular novamente"));
    // nothing saved, the entries are new again
    EXPECT_EQ(Linhas(), "0/0:1.00");
    EXPECT_EQ(Fila("N"), 2);
    // The mark of the user who took the entries must go too, not just the flag.
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TM_IFC WHERE USERID IS NOT NULL").toInt(), 0);

    // the window stays open on the error; Enter in the log runs again once the rate is there
    Db.ExecSQL("UPDATE TT_IFO SET PERICM_INT_ORIG = 18");
    // The key goes to the log, not to the form, so the retry has to work while a child widget
    // receives the keyboard. The second run adds its letters to the first: "IE" + "IPS".
    Pressiona(form.mm_Log, Qt::Key_Return);
    EXPECT_EQ(form.HistoricoStatus, "IEIPS");
    EXPECT_EQ(Linhas(), "0/0:110.00");
    EXPECT_EQ(Fila("N") + Fila("P"), 0);
    // Enter does nothing outside the error status
    Pressiona(&form, Qt::Key_Return);
    EXPECT_EQ(form.HistoricoStatus, "IEIPS");
}

// Here the failure comes at a later stage than with an existing row, hence "IPE" instead of "IE",
// and the log shows the prefix of the outer step followed by that of the row.
TEST_F(AtualizaIFCTest, AFailureInsideTheListsNamesEveryStep) {
    NV_REQUIRE_DB();
    // the inserted rows are computed while the lists are worked: the rate message comes through both prefixes
    Db.ExecSQL("UPDATE TT_IFO SET ICMTIP = '3', PERICM_FOR_DEST = 0");
    Enfileira("IFO", "001         1");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IPE");
    EXPECT_TRUE(form.mm_Log->toPlainText().startsWith(
        "ProcessaListas: Erro ao processar registros de Impostos de Fornecedores Calculados.\n"
        "Erro ao processar registro. Erro: % ICMS Interestadual no Destino não informado. Guia"))
        << form.mm_Log->toPlainText().toStdString();
    // The rows inserted before the failure are rolled back with the rest, so the table is empty
    // again.
    EXPECT_EQ(Linhas(), "");
    EXPECT_EQ(Fila("N"), 1);
}

TEST_F(AtualizaIFCTest, AFailedCalculationLeavesEveryEntryQueued) {
    NV_REQUIRE_DB();
    // purchasing branch 999 does not exist: the tax document has no destination state nor partner key
    Db.ExecSQL("INSERT INTO TT_IFC (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, UF_ORI, FILCMP, BASICM) "
               "VALUES ('001', '12345', 0, 0, '001', '000123', 'SP', '999', 3)");
    // This row could be calculated without trouble (its base would be 200). It is there to show
    // that one failing row also holds back the good ones.
    Existente(7, 1);
    Enfileira("PRO", "00112345");
    Enfileira("PXF", "00112345    7    0001000123");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IE");
    const QString log = form.mm_Log->toPlainText();
    EXPECT_TRUE(log.startsWith("Erro ao processar registro. Erro: ")) << log.toStdString();
    // The log carries the name of the method that failed, so the cause can be traced through the
    // layers above it.
    EXPECT_TRUE(log.contains("|TImpostosParceiro.SetChaveParceiro|")) << log.toStdString();
    // Read directly, because Linhas lists only branch 001.
    EXPECT_EQ(Db.SelectValue("SELECT BASICM FROM TT_IFC WHERE FILCMP = '999'").toDouble(), 3);
    EXPECT_EQ(Linhas(), "7/0:1.00");
    EXPECT_EQ(Fila("N"), 2);
}

// Keys and origins holding quotes and SQL fragments must be compared as plain values: they match
// no row, the run ends in success and the entries are consumed.
TEST_F(AtualizaIFCTest, HostileQueueTextsAreInert) {
    NV_REQUIRE_DB();
    Existente(0, 1);
    Existente(7, 1);
    for (const char* origem : {"DFIL", "PRO", "PXF", "CLI", "IFC", "IFO", "GRA"})
        Enfileira(origem, "001' OR '1'='1'; DELETE FROM TT_PRO; --");
    // These two begin with the valid codes 3 and 5. The rows staying at 1.00 shows that the
    // leading number alone is not accepted as a match.
    Enfileira("DRGC", "3 OR 1=1");
    Enfileira("DFRE", "5); DELETE FROM TT_PRO; --");
    Enfileira("PRO' --", "00112345");
    Enfileira("PRO", "0'OR'1'");
    Enfileira("DFIL", "'--");
    // Counted before the run, so the test does not depend on how many other products the database
    // holds.
    const int produtos = Db.SelectValue("SELECT COUNT(*) FROM TT_PRO").toInt();
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IPS") << form.mm_Log->toPlainText().toStdString();
    EXPECT_EQ(Linhas(), "0/0:1.00 7/0:1.00");
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_PRO").toInt(), produtos);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TM_IFC").toInt(), 0);
}

TEST_F(AtualizaIFCTest, AnEntryAnotherWorkstationHoldsIsLeftToIt) {
    NV_REQUIRE_DB();
    Existente(0, 1);
    Existente(7, 1);
    Enfileira("PRO", "00112345");
    Enfileira("IFC", QStringLiteral("00112345") + "7    " + "0    " + "001000123SP001");
    // A second session on the same database plays the other workstation, since row locks only hold
    // back other sessions.
    TCustomConnection outra;
    database_->Configure(outra);
    outra.Connect();
    // Held by pointer so that the transaction, and with it the lock, can be ended in the middle of
    // the test.
    auto retem = std::make_unique<TTransactionGuard>(&outra);
    outra.ExecSQL("SELECT 1 FROM TM_IFC WHERE ORIGEM = 'PRO' FOR UPDATE");

    TfrmAtualizaIFC form(nullptr, dm.get());
    form.Processa();
    EXPECT_EQ(form.HistoricoStatus, "IPS") << form.mm_Log->toPlainText().toStdString();
    // Only the free IFC entry was worked: grade 7/0 has its new base, while 0/0, which the held
    // PRO entry would have recalculated, keeps its marker.
    EXPECT_EQ(Linhas(), "0/0:1.00 7/0:200.00");
    retem.reset(); // the other session gives its rows up
    // the held entry is still new, for the next run
    EXPECT_EQ(Db.SelectValue("SELECT ORIGEM FROM TM_IFC WHERE FLGEST = 'N'").toString(), "PRO");
    EXPECT_EQ(Fila("P"), 0);
}

TEST_F(AtualizaIFCTest, PendingEntriesFollowTheSwitch) {
    NV_REQUIRE_DB();
    Enfileira("PRO", "00112345");
    Enfileira("PRO", "00112345");
    Enfileira("DFIL", "001");
    TfrmAtualizaIFC form(nullptr, dm.get());
    // Three entries are queued but two are counted: the repeated PRO entry with the same key
    // counts once.
    EXPECT_EQ(form.PendentesIFC(), 2);
    Db.ExecSQL("UPDATE TT_CFG SET FPV_PRECO_SIMULADO = 'F'");
    EXPECT_EQ(form.PendentesIFC(), 0);
    // Renaming the table forces a database error. The switch is turned on again so that the count
    // really has to read the table.
    Db.ExecSQL("ALTER TABLE TM_IFC RENAME TO TM_IFC_X");
    Db.ExecSQL("UPDATE TT_CFG SET FPV_PRECO_SIMULADO = 'T'");
    try {
        form.PendentesIFC();
        // Records the failure without leaving the test, so the table still gets its name back
        // below.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith("Erro verificando número de atualizações. Erro: "))
            << e.Message.toStdString();
    }
    Db.ExecSQL("ALTER TABLE TM_IFC_X RENAME TO TM_IFC");
}

TEST_F(AtualizaIFCTest, TheWindowShowsTheRunAndClosesByItselfWhenAutomatic) {
    NV_REQUIRE_DB();
    // A manual clock lets the closing delay pass without real waiting and makes it measurable to
    // the millisecond.
    TManualClock relogio;
    TClock* anterior = SetClock(&relogio);
    Existente(0, 1);
    Enfileira("PRO", "00112345");
    {
        TfrmAtualizaIFC form(nullptr, dm.get());
        form.Automatico = true;
        form.show();
        // Showing the window starts the run through the event loop. The limit of 50 rounds keeps a
        // window that never closes from hanging the test.
        for (int i = 0; i < 50 && form.isVisible(); ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.HistoricoStatus, "AIPS");
        EXPECT_EQ(Linhas(), "0/0:110.00");
        EXPECT_EQ(form.ProgressBar->value(), 1);
    }
    {
        // nothing pending: success at once, closed after half a second
        TfrmAtualizaIFC form(nullptr, dm.get());
        form.Automatico = true;
        QDateTime antes = relogio.Now();
        form.show();
        for (int i = 0; i < 50 && form.isVisible(); ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        // The P status is missing: with an empty queue the run goes straight to success.
        EXPECT_EQ(form.HistoricoStatus, "AIS");
        EXPECT_EQ(antes.msecsTo(relogio.Now()), 500);
    }
    {
        // a failed automatic run keeps the window open on the error layout; Esc closes it
        Db.ExecSQL("UPDATE TT_IFO SET PERICM_INT_ORIG = 0");
        Enfileira("PRO", "00112345");
        TfrmAtualizaIFC form(nullptr, dm.get());
        form.Automatico = true;
        form.show();
        // The loop does not stop early here, because the window has to prove that it stays open
        // through all the rounds.
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.HistoricoStatus, "AIE");
        EXPECT_TRUE(form.mm_Log->isVisible());
        EXPECT_FALSE(form.pn_ProgressBar->isVisible());
        Pressiona(form.mm_Mensagem, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    // relogio is local, so the previous clock must be back before the function ends. The forms
    // live in inner blocks and are gone by then.
    SetClock(anterior);
}

TEST_F(AtualizaIFCTest, ClosingDuringARunStopsAfterTheCurrentEntry) {
    NV_REQUIRE_DB();
    Existente(0, 1);
    Existente(7, 1);
    Enfileira("PRO", "00112345");
    Enfileira("PXF", "00112345    7    0001000123");
    TfrmAtualizaIFC form(nullptr, dm.get());
    form.show();
    // The progress value becomes 1 when the first entry is done, so the window is closed from
    // within Processa, with the second entry still waiting.
    QObject::connect(form.ProgressBar, &QProgressBar::valueChanged, &form, [&form](int v) {
        if (v == 1) form.close();
    });
    form.Processa();
    for (int i = 0; i < 50 && form.isVisible(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    // Stopping early counts as success, and the single "IPS" shows that showing the window and
    // calling Processa did not add up to two runs.
    EXPECT_EQ(form.HistoricoStatus, "AIPS");
    // one entry was worked and committed, the other waits for the next run
    EXPECT_EQ(Fila("N"), 1);
    EXPECT_EQ(Fila("P"), 0);
    // The order in which the two entries are taken is not fixed, so either result is accepted, but
    // not both rows recalculated.
    QString linhas = Linhas();
    EXPECT_TRUE(linhas == "0/0:110.00 7/0:1.00" || linhas == "0/0:1.00 7/0:200.00") << linhas.toStdString();
}

} // namespace
