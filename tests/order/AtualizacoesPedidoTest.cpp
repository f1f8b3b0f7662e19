// Writing the document back through the update objects: row states, a rolled-back apply that
// is sent again, the version column, the statements of each table.

#include "order/PedidoTeste.h"

namespace {

using AtualizacoesPedido = PedidoTeste;

// The tests edit the order's datasets in memory, send the changes with ApplyUpdates and read the
// tables back with separate queries. An edit passes through Edit, Post and ApplyUpdates, and
// becomes lasting when the surrounding TTransactionGuard is committed; a guard that ends without
// Commit rolls back. The datasets, the guards and the checking queries share the connection Db, so
// a test can read its own uncommitted writes. Which fields reach a table depends on the statement
// of its update object, not on what was set in the dataset.
QVariant Valor(TCustomConnection& db, const QString& sql,
               const std::vector<std::pair<QString, QVariant>>& p = {}) {
    return db.SelectValue(sql, p);
}

// The key of the document used by the first test, in the name and value form that Valor takes, so
// the names must match the parameters in the SQL.
const std::vector<std::pair<QString, QVariant>> kDoc2{
    {"CODFIL", "001"}, {"TIPPED", "O"}, {"NUMPED", "00000002"}};

TEST_F(AtualizacoesPedido, EditsSurviveARollbackAndTheCommitAdvancesTheVersion) {
    // Both versions are read before the document is loaded, because the final checks expect
    // exactly one step beyond them, whatever the starting values are.
    const int versaoPedido = Valor(Db,
                                   "SELECT SIGNAT FROM TT_ORC WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED"
                                   " AND NUMPED = :NUMPED",
                                   kDoc2)
                                 .toInt();
    const int versaoItem = Valor(Db,
                                 "SELECT SIGNAT FROM TT_IOR WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED"
                                 " AND NUMPED = :NUMPED AND NUMITE = 1",
                                 kDoc2)
                               .toInt();
    Le("001", "O", "00000002");
    TDataSet& itens = dm->qr_Item;
    TDataSet& pedido = dm->qr_Pedido;
    pedido.Edit();
    pedido.FieldByName("OBSORC")->SetAsString("Conferir a cor.");
    pedido.Post();
    ASSERT_TRUE(VaiParaItem(1));
    itens.Edit();
    itens.FieldByName("QTDITE")->SetAsFloat(4);
    // The same marker is set on the edited line and on the new one below. The update carries the
    // column and the insert does not, so the two rows end up different.
    itens.FieldByName("DUMMY")->SetAsString("X");
    itens.Post();
    ASSERT_TRUE(VaiParaItem(2));
    itens.Delete();
    itens.Append();
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, QVariant>>{{"CODFIL", "001"},
                                                                                    {"TIPPED", "O"},
                                                                                    {"NUMPED", "00000002"},
                                                                                    {"NUMITE", 3},
                                                                                    {"ORDITE", 3},
                                                                                    {"FILMAT", "001"},
                                                                                    {"CODMAT", "  601"},
                                                                                    {"CODCOR", 0},
                                                                                    {"CODTAM", 0},
                                                                                    {"QTDITE", 2},
                                                                                    {"FLGEST", "A"},
                                                                                    {"VLRITE", 7.9},
                                                                                    {"VLRENT", 7.9},
                                                                                    {"VLRCUS", 15.8},
                                                                                    {"VLRPGT", 15.8},
                                                                                    {"DUMMY", "X"}})
        itens.FieldByName(campo)->SetValue(valor);
    itens.Post();

    // Lists the NUMITE values of the modified, inserted and deleted rows, in that order, one text
    // per state. For the edits above this gives "1", "3" and "2"; a state without rows gives an
    // empty text.
    const auto estados = [&] {
        QStringList s;
        for (TUpdateStatus st :
             {TUpdateStatus::usModified, TUpdateStatus::usInserted, TUpdateStatus::usDeleted}) {
            itens.SetUpdateStatusFilter({st});
            QStringList n;
            for (itens.First(); !itens.Eof(); itens.Next())
                n << itens.FieldByName("NUMITE")->AsString();
            s << n.join(QLatin1Char(','));
        }
        // The normal view hides deleted rows. Leaving the last filter of the loop in place would
        // show nothing but those to the code that follows.
        itens.SetUpdateStatusFilter(
            {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
        return s;
    };
    EXPECT_EQ(estados(), QStringList({"1", "3", "2"}));

    QStringList enviados;
    // Keeps just the statements that write, so reads and transaction commands on the same
    // connection do not disturb the count or the comparison of the two attempts.
    Db.OnTrace = [&](const QString& sql) {
        if (sql.startsWith("INSERT") || sql.startsWith("UPDATE") || sql.startsWith("DELETE")) enviados << sql;
    };
    {
        TTransactionGuard tx(&Db);
        pedido.ApplyUpdates();
        itens.ApplyUpdates();
    } // rolled back
    const QStringList primeira = enviados;
    // Four statements: the update of the header, and one update, one insert and one delete for the
    // lines.
    ASSERT_EQ(primeira.size(), 4);
    // Applying does not settle the row states by itself. After the rollback the rows are still
    // pending, which is what lets the same edits be sent again.
    EXPECT_EQ(estados(), QStringList({"1", "3", "2"}));
    // The table still has its two original lines. This count alone would also be 2 after a commit,
    // with one line deleted and one inserted, so the row states and the later reading complete the
    // proof.
    EXPECT_EQ(Valor(Db,
                    "SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED"
                    " AND NUMPED = :NUMPED",
                    kDoc2)
                  .toInt(),
              2);

    // Cleared so that the second attempt is recorded alone and can be compared whole with the
    // first.
    enviados.clear();
    {
        TTransactionGuard tx(&Db);
        pedido.ApplyUpdates();
        itens.ApplyUpdates();
        tx.Commit();
    }
    // The trace function holds references to locals of this test, so it is detached before they go
    // out of scope.
    Db.OnTrace = nullptr;
    // The retry must send the same statements in the same order, with nothing lost or doubled by
    // the first attempt.
    EXPECT_EQ(enviados, primeira);
    // After the commit no row is pending in any of the three states, so another apply would have
    // nothing of these edits to send.
    EXPECT_EQ(estados(), QStringList({"", "", ""}));

    TUniQuery gravado;
    gravado.SetConnection(&Db);
    gravado.SQL.SetText(
        "SELECT NUMITE, QTDITE, SIGNAT, DUMMY FROM TT_IOR WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED"
        " AND NUMPED = :NUMPED ORDER BY NUMITE");
    for (const auto& [n, v] : kDoc2)
        gravado.ParamByName(n)->SetAsString(v.toString());
    gravado.Open();
    ASSERT_EQ(gravado.RecordCount(), 2);
    EXPECT_EQ(gravado.FieldByName("NUMITE")->AsInteger(), 1);
    EXPECT_EQ(gravado.FieldByName("QTDITE")->AsFloat(), 4);
    // The version moved by one although the update was sent twice, because the first sending was
    // rolled back. The remainder covers the wrap: 99999 + 1 = 100000, which gives 0.
    EXPECT_EQ(gravado.FieldByName("SIGNAT")->AsInteger(), (versaoItem + 1) % 100000);
    EXPECT_EQ(gravado.FieldByName("DUMMY")->AsString(), "X"); // a rewrite writes it
    gravado.Next();
    EXPECT_EQ(gravado.FieldByName("NUMITE")->AsInteger(), 3);
    EXPECT_EQ(gravado.FieldByName("SIGNAT")->AsInteger(), 2); // a new line starts at 2
    EXPECT_TRUE(gravado.FieldByName("DUMMY")->IsNull());      // an insert never writes it
    EXPECT_EQ(
        Valor(Db,
              "SELECT SIGNAT FROM TT_ORC WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED",
              kDoc2)
            .toInt(),
        (versaoPedido + 1) % 100000);
}

TEST_F(AtualizacoesPedido, TheVersionRule) {
    // The version counts from 0 to 99999 and then starts again at 0. A negative value simply moves
    // up by one, from -5 to -4.
    for (const auto& [antes, depois] :
         std::vector<std::pair<int, int>>{{2, 3}, {99998, 99999}, {99999, 0}, {-5, -4}})
        EXPECT_EQ(TdmOrder::ProximoSignat(antes), depois) << antes;
    // The guard is never committed, so the forced version and the edit vanish when the test ends.
    TTransactionGuard tx(&Db);
    Db.ExecSQL(
        "UPDATE TT_ORC SET SIGNAT = 99999 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000006'");
    // Loaded after the forced update, so the dataset holds 99999 as the version it read, and the
    // apply below has to write the wrapped 0.
    Le("001", "O", "00000006");
    dm->qr_Pedido.Edit();
    dm->qr_Pedido.FieldByName("OBSORC")->SetAsString("x");
    dm->qr_Pedido.Post();
    dm->qr_Pedido.ApplyUpdates();
    EXPECT_EQ(
        Valor(Db, "SELECT SIGNAT FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000006'")
            .toInt(),
        0);
}

TEST_F(AtualizacoesPedido, TheHeaderStatements) {
    const QString insert = dm->upPedido.InsertSQL.Text(), modify = dm->upPedido.ModifySQL.Text();
    // Insert and update carry different columns: DATAPR is written just by the update and PREDAV
    // just by the insert. Some parameters also differ from their column, as with RESERV, which
    // takes its value from ESTA_RESERVADO.
    EXPECT_FALSE(insert.contains("DATAPR"));
    EXPECT_TRUE(insert.contains("PREDAV"));
    EXPECT_TRUE(modify.contains("DATAPR = :DATAPR"));
    EXPECT_FALSE(modify.contains("PREDAV"));
    EXPECT_TRUE(modify.contains("RESERV = :ESTA_RESERVADO"));
    EXPECT_TRUE(modify.contains("NOMCLI = :CLI_SEM_CADASTRO"));
    EXPECT_TRUE(dm->upItem.ModifySQL.Text().contains("OBSERV = :OBSERV_ITEM"));
    EXPECT_FALSE(dm->upItem.InsertSQL.Text().contains("DUMMY"));

    // a reserved header is written back open, keeping its reservation in RESERV
    TTransactionGuard tx(&Db);
    Le("001", "O", "00000001");
    dm->qr_Pedido.Edit();
    // Both fields are changed in the dataset, but the update carries DATAPR alone, so "P" must not
    // reach the table.
    dm->qr_Pedido.FieldByName("PREDAV")->SetAsString("P");
    dm->qr_Pedido.FieldByName("DATAPR")->SetAsDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    dm->qr_Pedido.Post();
    dm->qr_Pedido.ApplyUpdates();
    TUniQuery q;
    q.SetConnection(&Db);
    q.SQL.SetText("SELECT FLGEST, RESERV, PREDAV, DATAPR FROM TT_ORC"
                  " WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000001'");
    q.Open();
    // The state is written as "A" while the reservation survives as "T" in RESERV, although the
    // test set neither field.
    EXPECT_EQ(q.FieldByName("FLGEST")->AsString(), "A");
    EXPECT_EQ(q.FieldByName("RESERV")->AsString(), "T");
    // Still the stored value, since the update has no PREDAV to write.
    EXPECT_EQ(q.FieldByName("PREDAV")->AsString(), "D");
    EXPECT_EQ(q.FieldByName("DATAPR")->AsDateTime(), QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
}

TEST_F(AtualizacoesPedido, ARenumberedDocumentMovesWithItsLinesAndAHeaderNeverLeavesAlone) {
    TDocumentoTeste d;
    d.Itens = 3;
    // A document of its own, with three lines, because this test commits a change of key.
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    Le(k);
    // The number is text of eight digits with leading zeros: 00000012 would become 00000512.
    const QString novo = QString::number(k.NUMPED.toInt() + 500).rightJustified(8, QLatin1Char('0'));
    {
        TTransactionGuard tx(&Db);
        dm->qr_Pedido.Edit();
        dm->qr_Pedido.FieldByName("NUMPED")->SetAsString(novo);
        dm->qr_Pedido.Post();
        // The lines carry the document number in their own key, so each one has to be given the
        // new number along with the header.
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
            dm->qr_Item.Edit();
            dm->qr_Item.FieldByName("NUMPED")->SetAsString(novo);
            dm->qr_Item.Post();
        }
        // Header and lines go in one call and one transaction, so the document is never committed
        // with its header under one number and its lines under another.
        ApplyUpdates(&Db, {&dm->qr_Pedido, &dm->qr_Item});
        tx.Commit();
    }
    // All three lines are found under the new number, so none was left behind or lost in the move.
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = :CODFIL AND NUMPED = :NUMPED",
                    {{"CODFIL", k.CODFIL}, {"NUMPED", novo}})
                  .toInt(),
              3);

    // deleting the header alone fails at the commit and leaves everything in place
    Le(k.CODFIL, k.TIPPED, novo);
    // The guard lives inside the block, so the exception ends it and the transaction is rolled
    // back before the count below is read.
    EXPECT_THROW(
        {
            TTransactionGuard tx(&Db);
            dm->qr_Pedido.Delete();
            dm->qr_Pedido.ApplyUpdates();
            tx.Commit();
        },
        EDBError);
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM TT_ORC WHERE CODFIL = :CODFIL AND NUMPED = :NUMPED",
                    {{"CODFIL", k.CODFIL}, {"NUMPED", novo}})
                  .toInt(),
              1);
}

TEST_F(AtualizacoesPedido, DetailTablesWriteOnlyWhatTheirStatementsCarry) {
    // Never committed: the rows inserted here and the changes applied to them are undone when the
    // test ends.
    TTransactionGuard tx(&Db);
    // a service that does not add to the total is neither read nor touched
    Db.ExecSQL("INSERT INTO TT_SAV (CODFIL, FILPED, TIPPED, NUMPED, NUMITE, CODSAD, VALSAD, SOMTOT)"
               " VALUES ('001', '001', 'O', '00000002', 2, 2, 12, 'F')");
    dm->AbreQuerySrvAdicionais("001", "O", "00000002");
    TDataSet& sav = dm->qr_SrvAdicionais;
    // The document now has two services, but the one just inserted with SOMTOT "F" is left out of
    // the dataset.
    ASSERT_EQ(sav.RecordCount(), 1);
    EXPECT_EQ(sav.FieldByName("VALIDADE")->AsString(), "GARANTIA ESTENDIDA - 1 ano(s)");
    sav.Edit();
    // Four fields are changed, yet the update carries just the value. The code, line and validity
    // set here must be dropped, and the reading below finds them still at 1.
    sav.FieldByName("VALSAD")->SetAsFloat(30);
    sav.FieldByName("CODSAD")->SetAsInteger(2);
    sav.FieldByName("NUMITE")->SetAsInteger(2);
    sav.FieldByName("VALIDA")->SetAsInteger(9);
    sav.Post();
    sav.Append(); // a new service gets its number and contract from the database
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, QVariant>>{{"CODFIL", "001"},
                                                                                    {"FILPED", "001"},
                                                                                    {"TIPPED", "O"},
                                                                                    {"NUMPED", "00000002"},
                                                                                    {"NUMITE", 2},
                                                                                    {"CODSAD", 2},
                                                                                    {"VALSAD", 12},
                                                                                    {"FLGEST", "A"},
                                                                                    {"SOMTOT", "T"}})
        sav.FieldByName(campo)->SetValue(valor);
    sav.Post();
    sav.ApplyUpdates();
    TUniQuery q;
    q.SetConnection(&Db);
    // SOMTOT in descending order puts "T" before "F", and NUMSEQ orders the rest. The edited
    // service therefore comes first, the new one second and the one left out of the dataset last.
    q.SQL.SetText(
        "SELECT SEQUEN, NUMSEQ, CODSAD, NUMITE, VALIDA, VALSAD, SOMTOT FROM TT_SAV"
        " WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000002' ORDER BY SOMTOT DESC, NUMSEQ");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("VALSAD")->AsFloat(), 30);
    EXPECT_EQ(q.FieldByName("CODSAD")->AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("NUMITE")->AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("VALIDA")->AsInteger(), 1);
    q.Next();
    // Trimmed first, so that a number made of blanks alone does not count as filled.
    EXPECT_FALSE(q.FieldByName("SEQUEN")->AsString().trimmed().isEmpty());
    EXPECT_FALSE(q.FieldByName("NUMSEQ")->IsNull());
    q.Next();
    EXPECT_EQ(q.FieldByName("SOMTOT")->AsString(), "F");
    // Still the 12 it was inserted with: applying the other services did not touch it.
    EXPECT_EQ(q.FieldByName("VALSAD")->AsFloat(), 12);

    // a tint base changes only its state and movement; its colorants are never deleted
    Db.ExecSQL("INSERT INTO TT_BSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, PRECOV, VLRMOV, "
               "FILPED, TIPPED,"
               " NUMPED, ITEPED, FLGEST, FLGORI) VALUES ('001', '         1', '001', '  101', 1, 1, 1, 50, "
               "50, '001',"
               " 'O', '00000002', 1, 'A', 'O')");
    Db.ExecSQL(
        "INSERT INTO TT_CSC (CODFIL, ID, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, PRECOV, FILPED,"
        " TIPPED, NUMPED, ITEPED) VALUES ('001', '         1', 1, '001', '  201', 0, 0, 0.5, 2, '001', 'O',"
        " '00000002', 1)");
    // Opened after the direct inserts, so the datasets contain the base and its colorant.
    dm->AbreQueryBSC("001", "O", "00000002");
    dm->AbreQueryCSC("001", "O", "00000002");
    EXPECT_EQ(dm->qr_CSC.FieldByName("MAXITE")->AsInteger(), 1);
    dm->qr_BSC.Edit();
    // State, quantity and value are meant to be written; the price 99 and the branch "002" are set
    // to show that the update ignores them.
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, QVariant>>{
             {"FLGEST", "C"}, {"QTDMOV", 2}, {"VLRMOV", 100}, {"PRECOV", 99}, {"FILMAT", "002"}})
        dm->qr_BSC.FieldByName(campo)->SetValue(valor);
    dm->qr_BSC.Post();
    // The row is deleted in the dataset, yet the apply below must leave it in the table.
    dm->qr_CSC.Delete();
    ApplyUpdates(&Db, {&dm->qr_BSC, &dm->qr_CSC});
    // One text checks five columns: state "C", quantity 2.0000 and value 100.00 are new, while
    // price 50.0000 and branch "001" are the old ones. The last two have no separator, hence
    // "50.0000001".
    EXPECT_EQ(Valor(Db, "SELECT FLGEST || QTDMOV || '/' || VLRMOV || '/' || PRECOV || FILMAT FROM TT_BSC"
                        " WHERE CODFIL = '001' AND ID = '         1'")
                  .toString(),
              "C2.0000/100.00/50.0000001");
    EXPECT_EQ(Valor(Db, "SELECT COUNT(*) FROM TT_CSC WHERE CODFIL = '001' AND ID = '         1'").toInt(), 1);

    // a task written by the order gets its number and title from the database
    dm->AbreQueryTarefas("001", "O", "00000002");
    dm->qr_Tarefas.Append();
    // The insert gives neither a task number nor TITWOR; the text goes in as TAREFA.
    for (const auto& [campo, valor] :
         std::vector<std::pair<const char*, QVariant>>{{"CODFIL", "001"},
                                                       {"FILPED", "001"},
                                                       {"TIPPED", "O"},
                                                       {"NUMPED", "00000002"},
                                                       {"ITEPED", 1},
                                                       {"TARPRE", 60},
                                                       {"TAREFA", "Aplicar textura"}})
        dm->qr_Tarefas.FieldByName(campo)->SetValue(valor);
    dm->qr_Tarefas.Post();
    dm->qr_Tarefas.ApplyUpdates();
    // The title comes back equal to the text given as TAREFA, which shows that the row was
    // completed on its way into the table.
    EXPECT_EQ(
        Valor(Db, "SELECT TITWOR FROM TT_WOR WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000002'")
            .toString(),
        "Aplicar textura");
}

} // namespace
