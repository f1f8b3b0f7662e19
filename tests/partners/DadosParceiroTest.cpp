// The partner data module: the status rule, the partner record as read, the contact-only and
// full update statements, the custom-attribute statements, the record events and the duplicate
// check of the detail grids.
#include "partners/NVDCDPAR.h"
#include "platform/Dialogs.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>
#include <thread>

// Drives the partner data module as a screen would: open a dataset by branch and partner code,
// edit and post it in memory, have the module build the SQL, apply the updates, then read the
// table back with a plain query. The first two tests, on the status rule and the column list, work
// without a database. The others share a fixture holding one module on the test connection, and
// the concurrency tests extend it with a second connection and module. Order matters in a save:
// the post leaves a pending change, and the statement must be built before that change is applied.
TEST(AtualizaSIGNAT, AdvancesOrFlipsTheStatus) {
    struct Caso {
        QVariant antes;
        // True moves the status one step away from zero and keeps its sign; false only turns the
        // sign round. Null and 0 count as 2, hence 3 on a change and -2 on a flip. The step from
        // 98 goes back to 2 and the one from -98 to -2, so the sign survives the wrap.
        bool alteracao;
        qint64 depois;
    } casos[] = {{QVariant(), true, 3},   {0, true, 3},   {2, true, 3},     {97, true, 98},
                 {98, true, 2},           {-2, true, -3}, {-97, true, -98}, {-98, true, -2},
                 {QVariant(), false, -2}, {0, false, -2}, {5, false, -5},   {-5, false, 5}};
    TVirtualTable t;
    t.AddField(QStringLiteral("SIGNAT"), TFieldType::ftInteger);
    t.Open();
    for (const Caso& c : casos) {
        // The field can be written only while its row is being inserted or edited, so each case
        // gets a row of its own and posts it before the next append.
        t.Append();
        t.FieldByName(QStringLiteral("SIGNAT"))->SetValue(c.antes);
        AtualizaSIGNAT(c.alteracao, t.FieldByName(QStringLiteral("SIGNAT")));
        EXPECT_EQ(t.FieldByName(QStringLiteral("SIGNAT"))->AsLargeInt(), c.depois)
            << c.antes.toString().toStdString() << (c.alteracao ? " alteração" : " ativação");
        t.Post();
    }
}

// The contact-only statement relies on this order: its eleven columns must be exactly the head of
// the full list. A new column therefore goes after them, and the count here has to follow.
TEST(ColunasCliente, TheUpdateWrites117ColumnsContactsFirst) {
    EXPECT_EQ(ColunasCliente().size(), 117);
    EXPECT_EQ(ColunasCliente().mid(0, 11), ColunasContatoCliente());
    // Works on a copy, because removeDuplicates changes the list it is called on. It returns how
    // many entries it removed, so 0 means that no column would be assigned twice in one UPDATE.
    QStringList unicas = ColunasCliente();
    EXPECT_EQ(unicas.removeDuplicates(), 0);
}

class DadosParceiro : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to look for it
        // before building a module on a connection that may not be there.
        if (IsSkipped()) return;
        dm = std::make_unique<TdmParceiro>(&Db);
    }
    // A partner row of the test: a natural person with no details.
    void criaParceiro(const QString& cod, const QString& nome) {
        // The code must arrive already padded to six characters with blanks on the left, as in "
        // 501". Status 3 is the starting point of the later checks, where one full save gives 4.
        // EDICRE 'T' makes the stored limit the one that is read, not the credit score.
        Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, FLGTIP, SIGNAT, EDICRE) VALUES ('001', :C, "
                   ":N, 0, 3, 'T')",
                   {{"C", cod}, {"N", nome}});
    }
    std::unique_ptr<TdmParceiro> dm;
    // Messages raised by the module are collected in the script instead of waiting for a user, and
    // the tests read them from there.
    TScopedDialogs dlg;
};

TEST_F(DadosParceiro, ThePartnerOpensWithItsComputedColumns) {
    NV_REQUIRE_DB();
    abre(dm->Clientes, "001", "    12");
    ASSERT_FALSE(dm->Clientes.IsEmpty());
    EXPECT_EQ(campo(dm->Clientes, "NOMCLI")->AsString(), "MARIA DA SILVA");
    EXPECT_EQ(campo(dm->Clientes, "OLDESTCIV")->AsInteger(), 2);
    EXPECT_EQ(campo(dm->Clientes, "ULTCOMFORMAT")->AsString(), "20/11/2025");
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "MEDATR")->AsFloat(), 1.5); // 36 days over 24 instalments
    EXPECT_EQ(campo(dm->Clientes, "DATA_CREDITO")->AsDateTime().date(), QDate(2025, 11, 20));
    // The key is built from fixed widths: branch "001", partner "    12" in six, address branch
    // "001", and the address number right-aligned in five as "    1". Losing a blank would make it
    // another key.
    EXPECT_EQ(campo(dm->Clientes, "CODENDERECO")->AsString(), "001    12001    1");
    EXPECT_EQ(campo(dm->Clientes, "VALOR1")->DisplayFormat, campo(dm->Clientes, "LIMPAR")->DisplayFormat);
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "VALOR1")->AsFloat(), 3500); // set by hand

    // a limit from the credit score reads the score's value, not the stored one
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'F' WHERE FILCLI = '001' AND CODCLI = '    12'");
    // Opened again because the dataset still holds the row as it was read before EDICRE changed.
    abre(dm->Clientes, "001", "    12");
    // The expected limit comes from the same database function, so the test does not depend on a
    // particular score. The check that it is above zero keeps two empty results from passing as
    // equal.
    const double score =
        Db.SelectValue("SELECT CreditScore_Pontos('001', '    12', 'LIMITE') FROM DUAL").toDouble();
    EXPECT_GT(score, 0);
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "VALOR1")->AsFloat(), score);

    // with no purchase, the credit date is the analysis date; with neither, it is empty
    abre(dm->Clientes, "001", "    13");
    // A missing date still shows the separators of the mask, so code that looks for "no purchase"
    // in this text cannot compare it with an empty string.
    EXPECT_EQ(campo(dm->Clientes, "ULTCOMFORMAT")->AsString(), "  /  /  ");
    EXPECT_TRUE(campo(dm->Clientes, "DATA_CREDITO")->IsNull());
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "MEDATR")->AsFloat(), 0);
}

TEST_F(DadosParceiro, AContactOnlyUpdateChangesTheElevenContactColumnsAlone) {
    NV_REQUIRE_DB();
    criaParceiro("   501", "ANTES");
    abre(dm->Clientes, "001", "   501");
    dm->Clientes.Edit();
    // NOMCLI is not a contact column. It is changed in memory on purpose, to show that the
    // contact-only statement leaves it out even when the row carries a new value.
    campo(dm->Clientes, "NOMCLI")->SetAsString("DEPOIS");
    campo(dm->Clientes, "CONJUG")->SetAsString("NOVO CONTATO D'AVILA");
    campo(dm->Clientes, "TELCON")->SetAsString("55551234");
    // The status goes from 3 to 4 in memory only; the table must still hold 3 after the save
    // below.
    AtualizaSIGNAT(true, campo(dm->Clientes, "SIGNAT"));
    dm->Clientes.Post();
    // Has to run before the updates are applied, since it decides which columns the pending row
    // will write.
    dm->MontaUpdateCliente(false);
    EXPECT_EQ(dm->UpdateCliente.ModifySQL().Lines().first(), "UPDATE TT_CLI SET   ");
    EXPECT_EQ(dm->UpdateCliente.ModifySQL().Lines().at(11), "  CODCON = :CODCON  ");
    ApplyUpdates(&Db, {&dm->Clientes});
    EXPECT_EQ(Db.SelectValue("SELECT NOMCLI FROM TT_CLI WHERE CODCLI = '   501'").toString(), "ANTES");
    EXPECT_EQ(Db.SelectValue("SELECT SIGNAT FROM TT_CLI WHERE CODCLI = '   501'").toInt(), 3);
    EXPECT_EQ(Db.SelectValue("SELECT CONJUG FROM TT_CLI WHERE CODCLI = '   501'").toString(),
              "NOVO CONTATO D'AVILA");
    EXPECT_EQ(Db.SelectValue("SELECT TELCON FROM TT_CLI WHERE CODCLI = '   501'").toString(), "55551234");

    // the full statement writes the rest
    abre(dm->Clientes, "001", "   501");
    dm->Clientes.Edit();
    campo(dm->Clientes, "NOMCLI")->SetAsString("DEPOIS");
    // The row was read again, so the rule starts from the stored 3 and gives 4. Had the
    // contact-only save written the status, this would end at 5.
    AtualizaSIGNAT(true, campo(dm->Clientes, "SIGNAT"));
    dm->Clientes.Post();
    dm->MontaUpdateCliente(true);
    ApplyUpdates(&Db, {&dm->Clientes});
    EXPECT_EQ(Db.SelectValue("SELECT NOMCLI FROM TT_CLI WHERE CODCLI = '   501'").toString(), "DEPOIS");
    EXPECT_EQ(Db.SelectValue("SELECT SIGNAT FROM TT_CLI WHERE CODCLI = '   501'").toInt(), 4);
}

TEST_F(DadosParceiro, ANewPartnerRowIsInsertedWithItsColumns) {
    NV_REQUIRE_DB();
    // No row has this code yet, so the dataset opens empty but with its fields in place, ready for
    // the insert.
    abre(dm->Clientes, "001", "   502");
    dm->Clientes.Insert();
    campo(dm->Clientes, "FILCLI")->SetAsString("001");
    campo(dm->Clientes, "CODCLI")->SetAsString("   502");
    campo(dm->Clientes, "NOMCLI")->SetAsString("NOVO");
    campo(dm->Clientes, "SIGNAT")->SetAsInteger(2);
    AtualizaSIGNAT(true, campo(dm->Clientes, "SIGNAT"));
    campo(dm->Clientes, "VALOR1")->SetAsFloat(1234.5);
    dm->Clientes.Post();
    // MontaUpdateCliente is not called in this test: a new row goes through the insert statement,
    // which does not depend on the choice between contact-only and full.
    ApplyUpdates(&Db, {&dm->Clientes});
    EXPECT_EQ(Db.SelectValue("SELECT SIGNAT FROM TT_CLI WHERE CODCLI = '   502'").toInt(), 3);
    EXPECT_DOUBLE_EQ(Db.SelectValue("SELECT VALOR1 FROM TT_CLI WHERE CODCLI = '   502'").toDouble(), 1234.5);
}

TEST_F(DadosParceiro, CustomAttributesAreWrittenAsTypedWithTheBlankAndNullRules) {
    NV_REQUIRE_DB();
    // The custom columns are created by the test itself, before the datasets are opened, so that
    // they appear among the fields from which the statement is built.
    Db.ExecSQL("ALTER TABLE TP_CLI ADD COLUMN APELIDO VARCHAR(30), ADD COLUMN DATVIS TIMESTAMP(0), "
               "ADD COLUMN PESO NUMERIC(10,3), ADD COLUMN ATU_EM TIMESTAMP(0)");
    Db.ExecSQL("ALTER TABLE TP_END ADD COLUMN PORTAO VARCHAR(20), ADD COLUMN ANDAR NUMERIC(3)");
    criaParceiro("   503", "ATRIBUTOS");
    abre(dm->Clientes, "001", "   503");
    // Clientes has to be open on the partner first, because the row appended below gets its key
    // from there.
    abre(dm->ClienteTP, "001", "   503");
    dm->ClienteTP.Append();
    EXPECT_EQ(campo(dm->ClienteTP, "CODCLI")->AsString(), "   503"); // the new row takes the partner's key
    campo(dm->ClienteTP, "APELIDO")->SetAsString("D'AVILA");
    campo(dm->ClienteTP, "DATVIS")->SetAsDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    campo(dm->ClienteTP, "PESO")->SetAsFloat(12.345);
    dm->ClienteTP.Post();
    dm->PreencheUpdate(dm->updClienteTP, dm->ClienteTP, "tp_cli");
    // ATU_EM exists in the table but was given no value here, and it must not appear among the
    // inserted columns.
    EXPECT_FALSE(dm->updClienteTP.InsertSQL().Text().contains("ATU_EM", Qt::CaseInsensitive));
    // The typed text must not be part of the statement. It travels as a parameter, which is why
    // the apostrophe needs no doubling and comes back unchanged.
    EXPECT_FALSE(dm->updClienteTP.InsertSQL().Text().contains("D'AVILA"));
    ApplyUpdates(&Db, {&dm->ClienteTP});
    EXPECT_EQ(Db.SelectValue("SELECT APELIDO FROM TP_CLI WHERE CODCLI = '   503'").toString(), "D'AVILA");
    EXPECT_EQ(Db.SelectValue("SELECT PESO FROM TP_CLI WHERE CODCLI = '   503'").toString(), "12.345");
    EXPECT_EQ(
        Db.SelectValue("SELECT TO_CHAR(DATVIS, 'DD/MM/YYYY HH24:MI') FROM TP_CLI WHERE CODCLI = '   503'")
            .toString(),
        "04/03/2026 09:30");

    // cleared on the stored row: the date becomes NULL, the text a single blank
    abre(dm->ClienteTP, "001", "   503");
    dm->ClienteTP.Edit();
    // Three blanks are stored as one, so a text the user emptied stays distinct from a column that
    // is NULL. A cleared date has no such form and becomes NULL.
    campo(dm->ClienteTP, "APELIDO")->SetAsString("   ");
    campo(dm->ClienteTP, "DATVIS")->Clear();
    dm->ClienteTP.Post();
    // Built again because the pending change is now an update of a stored row, not an insert.
    dm->PreencheUpdate(dm->updClienteTP, dm->ClienteTP, "tp_cli");
    ApplyUpdates(&Db, {&dm->ClienteTP});
    EXPECT_EQ(Db.SelectValue("SELECT APELIDO FROM TP_CLI WHERE CODCLI = '   503'").toString(), " ");
    EXPECT_TRUE(Db.SelectValue("SELECT DATVIS FROM TP_CLI WHERE CODCLI = '   503'").isNull());

    // two addresses changed before one save each keep their own values; a delete removes only its row
    for (int numend : {1, 2})
        Db.ExecSQL("INSERT INTO TP_END (FILCLI, CODCLI, CODFIL, NUMEND, PORTAO, ANDAR) "
                   "VALUES ('001', '   503', '001', :N, 'A', 0)",
                   {{"N", numend}});
    abre(dm->EnderecoTP, "001", "   503");
    ASSERT_EQ(dm->EnderecoTP.RecordCount(), 2);
    // Both rows are posted before anything is saved, so two pending changes wait together. Each
    // value depends on NUMEND: address 1 gets "PORTÃO 1" and 10, address 2 gets "PORTÃO 2" and 20.
    for (dm->EnderecoTP.First(); !dm->EnderecoTP.Eof(); dm->EnderecoTP.Next()) {
        dm->EnderecoTP.Edit();
        const int n = campo(dm->EnderecoTP, "NUMEND")->AsInteger();
        campo(dm->EnderecoTP, "PORTAO")->SetAsString(QStringLiteral("PORTÃO %1").arg(n));
        campo(dm->EnderecoTP, "ANDAR")->SetAsInteger(10 * n);
        dm->EnderecoTP.Post();
    }
    // One call serves both pending rows. If the statement carried the values of the current row
    // instead of parameters, both addresses would end up with the same text.
    dm->PreencheUpdate(dm->updTPend, dm->EnderecoTP, "tp_end");
    ApplyUpdates(&Db, {&dm->EnderecoTP});
    EXPECT_EQ(
        Db.SelectValue("SELECT PORTAO || '/' || ANDAR FROM TP_END WHERE CODCLI = '   503' AND NUMEND = 1")
            .toString(),
        "PORTÃO 1/10");
    EXPECT_EQ(
        Db.SelectValue("SELECT PORTAO || '/' || ANDAR FROM TP_END WHERE CODCLI = '   503' AND NUMEND = 2")
            .toString(),
        "PORTÃO 2/20");
    abre(dm->EnderecoTP, "001", "   503");
    // The delete acts on the current row, so the cursor must first stand on address 2. The count
    // of 1 at the end shows that the delete used the address number and not just the partner's
    // key.
    ASSERT_TRUE(dm->EnderecoTP.Locate("NUMEND", 2));
    dm->EnderecoTP.Delete();
    dm->PreencheUpdate(dm->updTPend, dm->EnderecoTP, "tp_end");
    ApplyUpdates(&Db, {&dm->EnderecoTP});
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TP_END WHERE CODCLI = '   503'").toInt(), 1);
}

TEST_F(DadosParceiro, EditingThePartnerTellsWhetherItHasSalesAndCancellingDropsTheSpcEdit) {
    NV_REQUIRE_DB();
    std::vector<bool> avisos;
    // The module calls back when the partner enters edit. Each answer is kept, so the comparison
    // below covers the values, their order and the number of calls: one for each edit.
    dm->AoVerificarVendas = [&](bool v) { avisos.push_back(v); };
    abre(dm->Clientes, "001", "    12");
    dm->Clientes.Edit();
    // Leaves the edit before another partner is opened, so no pending change of partner 12 is
    // carried along.
    dm->Clientes.Cancel();
    abre(dm->Clientes, "001", "    13");
    dm->Clientes.Edit();
    EXPECT_EQ(avisos, (std::vector<bool>{true, false}));

    abre(dm->SPC, "001", "    12");
    dm->SPC.Edit();
    campo(dm->SPC, "NACION")->SetAsString("OUTRA");
    // Clientes is still in edit from the step above, so there is an edit to cancel. The SPC
    // dataset must follow it back to browse and lose its unsaved nationality.
    dm->Clientes.Cancel();
    EXPECT_EQ(dm->SPC.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(campo(dm->SPC, "NACION")->AsString(), "BRASILEIRA");
    EXPECT_EQ(campo(dm->SPC, "ANOTRA")->AsInteger(), 12); // 150 months: 12 years
    EXPECT_EQ(campo(dm->SPC, "MESTRA")->AsInteger(), 6);  // and 6 months
}

// The six grids that refuse repeated rows, each with its own keys; text keys hold an apostrophe.
TEST_F(DadosParceiro, TheDuplicateCheckDropsRepeatedAndEmptyRowsOfEachGrid) {
    NV_REQUIRE_DB();
    // One grid with the columns that identify a row, the further columns it must have filled, the
    // name used in the message, and the values of a complete row.
    struct Caso {
        TQuery* ds;
        QStringList chaves, obrigatorios;
        QString assunto;
        std::vector<std::pair<const char*, QVariant>> valores;
    };
    // The codes used by the last two cases are created here, so a change to either has to be made
    // in both places.
    Db.ExecSQL("INSERT INTO TT_CID (CODCID, DESCID) VALUES ('E11', 'DIABETES')");
    Db.ExecSQL("INSERT INTO TT_DRO (CODDRO, DESDRO) VALUES (77, 'METFORMINA')");
    const std::vector<Caso> casos{
        {&dm->qrlim, {"TIPCCC"}, {"LIMCCC"}, "Limite de c/c", {{"TIPCCC", 1}, {"LIMCCC", 500.0}}},
        {&dm->qrdxc,
         {"DIASEM", "DIAMES", "CODCCC"},
         {},
         "Data de vencimento de faturamento",
         {{"DIASEM", 0}, {"DIAMES", 10}, {"CODCCC", 1}}},
        {&dm->Parentes, {"CONTAT"}, {}, "Parente", {{"CONTAT", "ANA D'AVILA"}}},
        {&dm->qr_RFC, {"NOMRFC"}, {}, "", {{"NOMRFC", "LOJAS D'ORO"}}},
        {&dm->qrdoe, {"CODCID"}, {}, "Doenças Crônicas", {{"CODCID", "E11"}}},
        {&dm->qrdru, {"CODDRO"}, {}, "Remédios em Uso", {{"CODDRO", 77}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ds->Name.toStdString());
        // the routine alone, without the check the grid's own events run after a post
        c.ds->BeforePost = nullptr;
        c.ds->AfterPost = nullptr;
        // Partner 30 starts with no rows in these grids, so the counts below come from the test's
        // own rows.
        abre(*c.ds, "001", "    30");
        ASSERT_TRUE(c.ds->IsEmpty());
        // Appends and posts one row, then runs the check on it. With false the key columns stay
        // empty, which for the grids whose values are all keys means a wholly empty row.
        auto inclui = [&](bool comChave) {
            c.ds->Append();
            for (const auto& [nome, valor] : c.valores)
                if (comChave || !c.chaves.contains(QString::fromLatin1(nome)))
                    c.ds->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
            c.ds->Post();
            return dm->VerificaDuplicidade(*c.ds, c.chaves, c.obrigatorios, c.assunto);
        };
        dlg.script.Messages.clear();
        EXPECT_TRUE(inclui(true));
        EXPECT_EQ(c.ds->RecordCount(), 1);
        EXPECT_TRUE(dlg.script.Messages.empty());
        EXPECT_TRUE(inclui(true)); // the same key again: told and dropped
        EXPECT_EQ(c.ds->RecordCount(), 1);
        ASSERT_EQ(dlg.script.Messages.size(), 1u);
        // A grid without a subject still gets the message, which then starts with the blank before
        // "já".
        EXPECT_EQ(dlg.script.Messages[0].text, c.assunto + " já existe! Será apagado.");
        // The result tells the two kinds of dropped row apart: true for a repeated key, which is
        // announced, and false for an incomplete row, which is not.
        EXPECT_FALSE(inclui(false)); // without its key: dropped silently
        EXPECT_EQ(c.ds->RecordCount(), 1);
        EXPECT_EQ(dlg.script.Messages.size(), 1u);
        // Only the limit grid has a required column besides its key. TIPCCC becomes 2 because 1 is
        // already in the grid, and a repeated key would hide the reason for the drop. The row
        // without LIMCCC must go.
        if (!c.obrigatorios.isEmpty()) {
            c.ds->Append();
            for (const auto& [nome, valor] : c.valores)
                if (!c.obrigatorios.contains(QString::fromLatin1(nome)))
                    c.ds->FieldByName(QString::fromLatin1(nome))
                        ->SetValue(nome == QLatin1String("TIPCCC") ? 2 : valor);
            c.ds->Post();
            EXPECT_FALSE(dm->VerificaDuplicidade(*c.ds, c.chaves, c.obrigatorios, c.assunto));
            EXPECT_EQ(c.ds->RecordCount(), 1);
        }
        // The check must leave the dataset unfiltered, otherwise the grid would show only part of
        // its rows afterwards.
        EXPECT_FALSE(c.ds->Filtered());
        // Drops the pending rows, so nothing of this case is left to be saved.
        c.ds->CancelUpdates();
    }
}

// Two workstations on one partner: each has its own connection and data module.
class ConcorrenciaParceiro : public DadosParceiro {
  protected:
    void SetUp() override {
        DadosParceiro::SetUp();
        if (IsSkipped()) return;
        // Gives the second connection the settings of the same test database, so both modules work
        // on the same tables.
        database_->Configure(Db2);
        Db2.Connect();
        dm2 = std::make_unique<TdmParceiro>(&Db2);
        // The saves of these tests are committed, so the row is removed first and criaParceiro can
        // insert it whatever an earlier run left.
        Db.ExecSQL("DELETE FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '   651'");
    }
    // A save of the partner row alone; false with the error's text.
    static bool grava(TdmParceiro& m, TCustomConnection& c, bool completo, QString* erro = nullptr) {
        m.MontaUpdateCliente(completo);
        try {
            // When the apply throws, the guard is destroyed before the handler runs and rolls back
            // a transaction that was not committed. The caller therefore finds the connection
            // free.
            TTransactionGuard tx(&c);
            m.Clientes.ApplyUpdates();
            tx.Commit();
            return true;
        } catch (const EDatabaseError& e) {
            // Only database errors become a false result. Another exception would leave this
            // function, and in the threads of the last test that would end the process.
            if (erro) *erro = e.Message;
            return false;
        }
    }
    static void altera(TdmParceiro& m, const char* coluna, const QString& valor, bool completo) {
        m.Clientes.Edit();
        campo(m.Clientes, coluna)->SetAsString(valor);
        // A contact-only change must leave the status alone, as such a save does not write it.
        if (completo) AtualizaSIGNAT(true, campo(m.Clientes, "SIGNAT"));
        m.Clientes.Post();
    }
    // A column name cannot be a parameter, so it goes into the text; pass only names written in
    // the tests. The read uses the first connection and so sees the second one's work only once it
    // is committed.
    QString valor(const char* coluna) {
        return Db
            .SelectValue(QStringLiteral("SELECT %1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '   651'")
                             .arg(QString::fromLatin1(coluna)))
            .toString();
    }
    // Declared before the module that uses it, so that it is destroyed after it.
    TCustomConnection Db2{QStringLiteral("Db2")};
    std::unique_ptr<TdmParceiro> dm2;
};

TEST_F(ConcorrenciaParceiro, TheLaterSaveIsRefusedRolledBackAndKeepsItsEdits) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* nome;
        // A full save moves the status from 3 to 4, so a later full save that read 3 is refused
        // even though the two changed different columns. A contact-only save leaves 3 behind;
        // there the changed contact column itself gives the refusal.
        bool completoA, completoB;
        const char *colunaA, *colunaB;
        bool recusada;
    } casos[] = {
        {"full after full", true, true, "NOMCLI", "OBSERV", true},
        {"contact-only after contact-only", false, false, "TELCON", "CONJUG", true},
        {"full after contact-only", false, true, "E_MCON", "NOMCLI", true},
        // a contact-only save keeps SIGNAT: only the eleven contact columns guard it
        {"contact-only after full, no contact changed", true, false, "NOMCLI", "CELCON", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Db.ExecSQL("DELETE FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '   651'");
        criaParceiro("   651", "PRIMEIRO");
        abre(dm->Clientes, "001", "   651");
        // Both stations must read the row before either saves. Opened after the first save, the
        // second would hold current values and have nothing to be refused for.
        abre(dm2->Clientes, "001", "   651");
        altera(*dm, c.colunaA, "DA ESTACAO A", c.completoA);
        altera(*dm2, c.colunaB, "DA ESTACAO B", c.completoB);
        ASSERT_TRUE(grava(*dm, Db, c.completoA));
        QString erro;
        EXPECT_EQ(!grava(*dm2, Db2, c.completoB, &erro), c.recusada);
        // The accepted case ends here, since the checks below describe a refusal.
        if (!c.recusada) continue;
        EXPECT_EQ(erro, MsgParceiroAlterado);
        EXPECT_FALSE(Db2.InTransaction());
        EXPECT_EQ(valor(c.colunaA), "DA ESTACAO A");
        // The two stations write different columns, so this also shows that no part of the refused
        // save reached the table.
        EXPECT_NE(valor(c.colunaB), "DA ESTACAO B");
        // the refused workstation keeps its edit for the user to see
        EXPECT_EQ(dm2->Clientes.UpdateStatus(), TUpdateStatus::usModified);
        EXPECT_EQ(campo(dm2->Clientes, c.colunaB)->AsString(), "DA ESTACAO B");
    }
}

TEST_F(ConcorrenciaParceiro, SimultaneousSavesHaveOneWinnerEachRound) {
    NV_REQUIRE_DB();
    criaParceiro("   651", "PRIMEIRO");
    for (int rodada = 0; rodada < 50; ++rodada) {
        // Reading again brings both stations to the same stored status and replaces the loser's
        // edit from the round before. The status climbs from 3 by one each round and ends at 53,
        // below the wrap at 98.
        abre(dm->Clientes, "001", "   651");
        abre(dm2->Clientes, "001", "   651");
        altera(*dm, "OBSERV", QStringLiteral("A%1").arg(rodada), true);
        altera(*dm2, "OBSERV", QStringLiteral("B%1").arg(rodada), true);
        bool ganhouA = false, ganhouB = false;
        // Each thread has its own module, connection and result flag, and the flags are read only
        // after both joins. Sharing one of these between the threads would be a data race.
        std::thread a([&] { ganhouA = grava(*dm, Db, true); });
        std::thread b([&] { ganhouB = grava(*dm2, Db2, true); });
        a.join();
        b.join();
        // Two winners would mean that one save silently overwrote the other; two losers, that
        // nobody could save. It stops the test, since the stored text has no known owner then.
        ASSERT_NE(ganhouA, ganhouB) << "round " << rodada;
        EXPECT_EQ(valor("OBSERV"), QStringLiteral("%1%2").arg(ganhouA ? "A" : "B").arg(rodada));
    }
}
