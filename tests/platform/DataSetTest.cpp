/*
 * Drives the data set classes through TVirtualTable, an in-memory table that needs no connection,
 * and then the Qt item model laid over it. Most tests start from the four rows of Tabela, and many
 * compare what codes() collects, since that walk sees just the rows the filters in force let
 * through. Changes go through Edit or Append, assignments to fields, then Post or Cancel; with
 * CachedUpdates on, posted changes stay pending until ApplyUpdates or CancelUpdates settles them.
 */
#include "platform/DataSetModel.h"
#include "platform/Query.h"

#include <gtest/gtest.h>

namespace {

// A small in-memory table: CODIGO, NOME, VALOR, DATA.
struct Tabela {
    TVirtualTable t;
    Tabela() {
        t.Name = "Tabela";
        t.AddField("CODIGO", TFieldType::ftString, 6);
        t.AddField("NOME", TFieldType::ftString, 40);
        t.AddField("VALOR", TFieldType::ftFMTBcd);
        t.AddField("DATA", TFieldType::ftDateTime);
        t.Open();
        // Codes are padded on the left to six characters, and the padding is part of the stored
        // value: filters and Locate must give it, while codes() trims it.
        add("     1", "Tinta Acrílica", 120.5, QDate(2026, 1, 10));
        add("     2", "Pincel", 12.0, QDate(2026, 2, 1));
        add("     3", "Rolo de lã", 35.9, QDate(2026, 3, 15));
        // A zero value and an invalid date make add() skip both fields, so this row has VALOR and
        // DATA null; the null tests rely on it.
        add("    10", "Massa corrida", 0, QDate());
    }
    void add(const char* cod, const char* nome, double valor, QDate d) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsString(QString::fromUtf8(cod));
        t.FieldByName("NOME")->SetAsString(QString::fromUtf8(nome));
        if (valor != 0) t.FieldByName("VALOR")->SetAsFloat(valor);
        if (d.isValid()) t.FieldByName("DATA")->SetAsDateTime(QDateTime(d, QTime(0, 0)));
        t.Post();
    }
    // Walks the visible rows and returns their codes without the padding. The walk moves the
    // cursor, so the current row is marked first and returned to if the mark still holds.
    QStringList codes() {
        QStringList l;
        TBookmark b = t.GetBookmark();
        for (t.First(); !t.Eof(); t.Next())
            l << t.FieldByName("CODIGO")->AsString().trimmed();
        if (t.BookmarkValid(b)) t.GotoBookmark(b);
        return l;
    }
};

} // namespace

TEST(DataSet, NavigationEditAndCancel) {
    Tabela tb;
    auto& t = tb.t;
    EXPECT_EQ(t.RecordCount(), 4);
    t.First();
    EXPECT_TRUE(t.Bof());
    t.Next();
    EXPECT_EQ(t.FieldByName("nome")->AsString(), "Pincel");
    t.Edit();
    t.FieldByName("NOME")->SetAsString("Trincha");
    EXPECT_EQ(t.FieldByName("NOME")->OldValue().toString(), "Pincel");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "Pincel");
    t.Last();
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_THROW(t.FieldByName("NOME")->SetAsString("x"), EDatabaseError); // not in edit mode
    EXPECT_THROW(t.FieldByName("NAOEXISTE"), EDatabaseError);
    t.First();
    t.Delete();
    EXPECT_EQ(tb.codes(), QStringList({"2", "3", "10"}));
}

// A field is found by its name in any case: plain names, accented ones, long ones; a name that
// is not a field's finds nothing.
TEST(DataSet, FieldsByNameInAnyCase) {
    TVirtualTable t;
    const QString longo =
        QStringLiteral("COLUNA_DE_UM_NOME_MUITO_MAIS_LONGO_QUE_O_DE_QUALQUER_CAMPO_DA_TELA_X");
    for (const QString& nome :
         {QStringLiteral("CODMAT"), QStringLiteral("descri"), QStringLiteral("Especificação"), longo})
        t.AddField(nome, TFieldType::ftString, 10);
    const struct {
        QString busca, campo;
    } casos[] = {
        {QStringLiteral("CODMAT"), QStringLiteral("CODMAT")},
        {QStringLiteral("codMat"), QStringLiteral("CODMAT")},
        {QStringLiteral("DESCRI"), QStringLiteral("descri")},
        {QStringLiteral("ESPECIFICAÇÃO"), QStringLiteral("Especificação")},
        {QStringLiteral("especificação"), QStringLiteral("Especificação")},
        {longo.toLower(), longo},
        {QStringLiteral("CODMA"), QString()},
        {QStringLiteral("CODMAT "), QString()},
        {QStringLiteral("ESPECIFICACAO"), QString()},
        {longo + QLatin1Char('Y'), QString()},
    };
    for (const auto& c : casos) {
        const TField* f = t.FindField(c.busca);
        EXPECT_EQ(f ? f->FieldName : QString(), c.campo) << c.busca.toStdString();
        // the same name written in the program as Latin-1 bytes
        const QByteArray latin1 = c.busca.toLatin1();
        const TField* l = t.FindField(QLatin1String(latin1));
        EXPECT_EQ(l ? l->FieldName : QString(), c.campo) << c.busca.toStdString();
    }
}

// A name written in the program finds its field again on later reads; a data set made again
// (likely at the same address) with other fields and the same text buffer holding another name
// each find the fields as they are now.
TEST(DataSet, FieldsFoundAgainByTheSameNameAreTheCurrentOnes) {
    // Even rounds have CODMAT and odd ones OUTRO instead, so an answer remembered from the round
    // before would be wrong. The second read can come from what the first left behind.
    for (int vez = 0; vez < 4; ++vez) {
        auto t = std::make_unique<TVirtualTable>();
        t->AddField(vez % 2 ? QStringLiteral("OUTRO") : QStringLiteral("CODMAT"), TFieldType::ftString, 6);
        t->AddField(QStringLiteral("NOME"), TFieldType::ftString, 10);
        for (int leitura = 0; leitura < 2; ++leitura) {
            EXPECT_EQ(t->FindField(QLatin1String("CODMAT")) != nullptr, vez % 2 == 0) << vez;
            EXPECT_EQ(t->FindField(QLatin1String("nome")), t->FieldByName(QStringLiteral("NOME")));
        }
    }
    TVirtualTable t;
    t.AddField(QStringLiteral("A"), TFieldType::ftString, 6);
    t.AddField(QStringLiteral("B"), TFieldType::ftString, 6);
    char nome[2] = "A";
    EXPECT_EQ(t.FindField(QLatin1String(nome, 1))->FieldName, "A");
    nome[0] = 'B';
    EXPECT_EQ(t.FindField(QLatin1String(nome, 1))->FieldName, "B");
    nome[0] = 'C';
    EXPECT_EQ(t.FindField(QLatin1String(nome, 1)), nullptr);
}

TEST(DataSet, TypedValuesAndDisplayFormats) {
    Tabela tb;
    auto& t = tb.t;
    t.First();
    // The field object is taken once and reads whatever row is current, so after Last() the same v
    // gives the last row's value.
    TField* v = t.FieldByName("VALOR");
    v->DisplayFormat = "#,##0.00";
    EXPECT_EQ(v->DisplayText(), "120,50");
    EXPECT_DOUBLE_EQ(v->AsFloat(), 120.5);
    EXPECT_EQ(t.FieldByName("DATA")->AsString(), "10/01/2026");
    t.Last();
    EXPECT_TRUE(v->IsNull());
    // Null reads as 0, so IsNull is the way to tell it from a stored zero.
    EXPECT_EQ(v->AsFloat(), 0);
    t.Edit();
    // Text is read with a point for thousands and a comma for decimals, so this is 1234.56.
    v->SetAsString("1.234,56");
    EXPECT_DOUBLE_EQ(v->AsFloat(), 1234.56);
    EXPECT_THROW(v->SetAsString("abc"), EConvertError);
    t.Post();
}

TEST(DataSet, FiltersInTheOriginalSyntax) {
    Tabela tb;
    auto& t = tb.t;
    // The expected codes are trimmed. "*" is a wildcard under = as well as LIKE, and dates are day
    // first: '01/02/2026' is 1 February, which keeps row 2 of that very day and row 3, and drops
    // row 1 of 10 January. Row 10 has no date or value, so comparisons of those fields leave it
    // out.
    struct Case {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"CODIGO = '     2'", {"2"}},
        {"NOME = 'Rolo*'", {"3"}},
        {"NOME LIKE '*de*'", {"3"}},
        {"VALOR > 30 AND VALOR < 200", {"1", "3"}},
        {"VALOR IS NULL", {"10"}},
        {"NOT (VALOR IS NULL) AND (NOME = 'Pincel' OR CODIGO = '     1')", {"1", "2"}},
        {"CODIGO <> '     1'", {"2", "3", "10"}},
        {"DATA >= '01/02/2026'", {"2", "3"}},
        {"NOME = 'Rolo de lã'", {"3"}},
    };
    t.SetFiltered(true);
    for (const auto& c : cases) {
        t.SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(tb.codes(), c.expected) << c.filter;
    }
    t.FilterOptions = foCaseInsensitive;
    t.SetFilter("NOME = 'PINCEL'");
    EXPECT_EQ(tb.codes(), QStringList({"2"}));
    EXPECT_THROW(t.SetFilter("NOME = "), EDatabaseError);
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST(DataSet, LocateLookupAndBookmarks) {
    Tabela tb;
    auto& t = tb.t;
    // Field names are joined by semicolons and the values come in the same order. All must match
    // in one row: code 3 with Pincel, which is the name of row 2, finds nothing.
    EXPECT_TRUE(t.Locate("CODIGO;NOME", {"     3", "Rolo de lã"}));
    EXPECT_EQ(t.RecNo(), 3);
    TBookmark b = t.GetBookmark();
    EXPECT_FALSE(t.Locate("CODIGO;NOME", {"     3", "Pincel"}));
    EXPECT_TRUE(t.Locate("NOME", QVariant("tinta"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t.RecNo(), 1);
    t.GotoBookmark(b);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.Lookup("CODIGO", {"     2"}, "NOME").toString(), "Pincel");
    t.First();
    t.Delete();
    EXPECT_TRUE(t.BookmarkValid(b));
    EXPECT_TRUE(t.Locate("VALOR", QVariant(12.0)));
}

TEST(DataSet, EventsAbortAndDisableControls) {
    Tabela tb;
    auto& t = tb.t;
    TDataSource src(&t);
    QStringList changes;
    src.OnDataChange = [&](TDataSource*, TField* f) {
        // f is null when the notice is not about one field; those are left out of the list.
        if (f) changes << f->FieldName;
    };
    t.First();
    t.Edit();
    t.FieldByName("NOME")->SetAsString("A"); // code assignments notify too
    EXPECT_EQ(changes, QStringList({"NOME"}));
    t.DisableControls();
    t.DisableControls();
    t.FieldByName("NOME")->SetAsString("B");
    t.EnableControls();
    t.FieldByName("NOME")->SetAsString("C");
    EXPECT_EQ(changes.size(), 1); // nested disable still silences
    t.EnableControls();
    t.FieldByName("NOME")->SetAsString("D");
    EXPECT_EQ(changes.size(), 2);

    // an event may stop an action silently; the edit stays pending
    t.BeforePost = [](TDataSet*) { Abort(); };
    EXPECT_THROW(t.Post(), EAbort);
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    t.BeforePost = nullptr;
    t.Post();
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "D");

    // a handler may re-enter the data set
    t.FieldByName("VALOR")->OnChange = [&](TField*) { t.FieldByName("NOME")->SetAsString("reentrou"); };
    // The handler runs inside the assignment to VALOR and writes to NOME in the same row, so it
    // needs the edit state this call opens.
    t.Edit();
    t.FieldByName("VALOR")->SetAsFloat(1);
    t.Post();
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "reentrou");

    // OnNewRecord defaults and calculated fields
    TVirtualTable c;
    c.AddField("QTD", TFieldType::ftInteger);
    c.AddField("PRECO", TFieldType::ftFloat);
    c.AddField("TOTAL", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    c.OnNewRecord = [](TDataSet* d) { d->FieldByName("QTD")->SetAsInteger(1); };
    c.OnCalcFields = [](TDataSet* d) {
        d->FieldByName("TOTAL")->SetAsFloat(d->FieldByName("QTD")->AsInteger() *
                                            d->FieldByName("PRECO")->AsFloat());
    };
    c.Open();
    c.Append();
    c.FieldByName("PRECO")->SetAsFloat(2.5);
    c.FieldByName("QTD")->SetAsInteger(4);
    c.Post();
    // TOTAL is worked out again after the assignments: 4 * 2.5 = 10, not the 2.5 that the default
    // quantity of 1 would give.
    EXPECT_DOUBLE_EQ(c.FieldByName("TOTAL")->AsFloat(), 10.0);

    // while a row is edited its old values are those of the row, also for a calculated field
    TVirtualTable o;
    o.AddField("PRECO", TFieldType::ftFloat);
    o.AddField("ANTES", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    o.OnCalcFields = [](TDataSet* d) {
        d->FieldByName("ANTES")->SetValue(d->FieldByName("PRECO")->OldValue());
    };
    o.Open();
    o.Append();
    o.FieldByName("PRECO")->SetAsFloat(2.5);
    o.Post();
    // Turned on after the first Post, so 2.5 counts as the value stored and becomes the old value
    // of the changes that follow.
    o.CachedUpdates = true;
    o.Edit();
    o.FieldByName("PRECO")->SetAsFloat(3);
    EXPECT_DOUBLE_EQ(o.FieldByName("PRECO")->OldValue().toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(o.FieldByName("ANTES")->AsFloat(), 2.5);
    o.Post();
    o.Edit();
    o.FieldByName("PRECO")->SetAsFloat(4);
    // The old value is still 2.5 and not the 3 posted before: with cached updates it is the value
    // from before the pending changes. Cancel, below, undoes just the open edit and so gives 3.
    EXPECT_DOUBLE_EQ(o.FieldByName("PRECO")->OldValue().toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(o.FieldByName("ANTES")->AsFloat(), 2.5);
    o.Cancel();
    EXPECT_DOUBLE_EQ(o.FieldByName("PRECO")->AsFloat(), 3);
}

TEST(DataSet, CachedUpdatesStatusAndUpdateRecord) {
    Tabela tb;
    auto& t = tb.t;
    // Turned on once the four rows are in, so they start as unmodified and what follows is one
    // change of each kind: row 1 modified, row 2 deleted, code 11 inserted.
    t.CachedUpdates = true;
    t.First();
    t.Edit();
    t.FieldByName("NOME")->SetAsString("Tinta Epóxi");
    t.Post();
    t.Next();
    t.Delete();
    t.Append();
    t.FieldByName("CODIGO")->SetAsString("    11");
    t.Post();
    EXPECT_TRUE(t.UpdatesPending());

    // Deleted rows are out of normal view but are kept until the updates are applied, and this
    // filter brings them up.
    t.SetUpdateStatusFilter({TUpdateStatus::usDeleted});
    EXPECT_EQ(tb.codes(), QStringList({"2"}));
    t.SetUpdateStatusFilter({TUpdateStatus::usModified, TUpdateStatus::usInserted});
    EXPECT_EQ(tb.codes(), QStringList({"1", "11"}));
    t.SetUpdateStatusFilter(
        {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});

    QStringList applied;
    // Called for each pending row. It notes the kind of change, the code and the old name;
    // uaApplied says the row is dealt with, so it stops being pending. An inserted row has no old
    // name, hence "I11:".
    t.OnUpdateRecord = [&](TDataSet* d, TUpdateKind k, TUpdateAction& a) {
        QString what = k == TUpdateKind::ukInsert ? "I" : k == TUpdateKind::ukDelete ? "D" : "M";
        applied << what + d->FieldByName("CODIGO")->AsString().trimmed() + ":" +
                       d->FieldByName("NOME")->OldValue().toString();
        a = TUpdateAction::uaApplied;
    };
    t.ApplyUpdates(); // no connection: committed at once
    EXPECT_EQ(applied, QStringList({"M1:Tinta Acrílica", "D2:Pincel", "I11:"}));
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(tb.codes(), QStringList({"1", "3", "10", "11"}));
    // what was written is the rows' old values now
    t.First();
    EXPECT_EQ(t.FieldByName("NOME")->OldValue().toString(), "Tinta Epóxi");
    t.Last();
    EXPECT_EQ(t.FieldByName("CODIGO")->OldValue().toString().trimmed(), "11");

    // CancelUpdates restores values read and drops inserted rows
    t.First();
    t.Edit();
    t.FieldByName("NOME")->SetAsString("X");
    t.Post();
    t.Append();
    t.FieldByName("CODIGO")->SetAsString("    12");
    t.Post();
    t.CancelUpdates();
    t.First();
    // The name goes back to Tinta Epóxi, not Tinta Acrílica, because ApplyUpdates above made the
    // applied value the new starting point. Code 12 is dropped, which leaves four rows.
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "Tinta Epóxi");
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST(DataSetModel, ShowsRowsAndWritesEdits) {
    Tabela tb;
    TDataSource src(&tb.t);
    TDataSetModel m(&src);
    m.SetColumns(
        {{"CODIGO", 6, "Código", true, "", ""}, {"NOME", 30, "Descrição~do produto", false, "", ""}});
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Descrição\ndo produto");
    EXPECT_EQ(m.data(m.index(2, 1), Qt::DisplayRole).toString(), "Rolo de lã");
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    // Tabela leaves the cursor on the last row added, so this edit has to reach row 1 while
    // another row is current.
    EXPECT_TRUE(m.setData(m.index(1, 1), "Trincha", Qt::EditRole));
    tb.t.Post();
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), "Trincha");
    m.OnCellColors = [](int row, TField*, QColor& fg, QColor&, QFont&) {
        if (row == 0) fg = Qt::red;
    };
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST(DataSetModel, ARowBeingAppendedLeavesTheRowItCameFromAsStored) {
    Tabela tb;
    TDataSource src(&tb.t);
    TDataSetModel m(&src);
    m.SetColumns({{"CODIGO", 6, "Código", true, "", ""}, {"NOME", 30, "Descrição", false, "", ""}});
    // Append is called from model row 3. The new row is counted and shown as row 4 before it is
    // posted, and must not be drawn over the row the cursor was on.
    tb.t.Last();
    tb.t.Append();
    tb.t.FieldByName("NOME")->SetAsString("Lixa");
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.data(m.index(3, 1), Qt::DisplayRole).toString(), "Massa corrida");
    EXPECT_EQ(m.data(m.index(4, 1), Qt::DisplayRole).toString(), "Lixa");
}
