// Custom attributes of the partner and of its addresses (TP_CLI, TP_END): an installation adds
// its own columns to these tables, so their statements are written at save time from the
// columns the catalogue lists, every value a bound parameter.
#include "partners/NVDCDPAR.h"

namespace {

// Decides which empty fields SetParams sends as a single space instead of null.
bool ehTexto(const TField* f) {
    return f->DataType == TFieldType::ftString || f->DataType == TFieldType::ftFixedChar ||
           f->DataType == TFieldType::ftMemo;
}

// The table's columns as the catalogue lists them, in their order.
QStringList colunasCatalogo(TCustomConnection* c, const QString& tabela) {
    // The table name is lowered before the comparison, so callers may pass it in either case. Only
    // the current schema is read, which keeps a table of the same name elsewhere from adding its
    // columns.
    auto q = AbreConsulta(c,
                          {QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS"),
                           QStringLiteral(" WHERE TABLE_SCHEMA = CURRENT_SCHEMA()"),
                           QStringLiteral("   AND TABLE_NAME = LOWER(:TABELA)"),
                           QStringLiteral(" ORDER BY ORDINAL_POSITION")},
                          {{QStringLiteral("TABELA"), tabela}});
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

} // namespace

// Fills the parameters of the statement about to run from the current row. Campos, built by
// PreencheUpdate, maps each parameter to its field: V1, V2 and so on are values to write, K1, K2
// and so on are the key in the where clause. The two kinds are treated differently, so the first
// letter of the name matters.
void TUpdateSQLPersonalizado::SetParams(TUpdateKind kind, bool) {
    TDataSet* ds = GetDataSet();
    if (!ds) return;
    TParams& params = GetQuery(kind)->Params();
    for (int i = 0; i < params.Count(); ++i) {
        TParam* p = params[i];
        // The keys of Campos are in upper case, so the parameter name is raised to match. A
        // parameter or field that is not found is skipped and keeps its state.
        auto it = Campos.find(p->Name.toUpper());
        if (it == Campos.end()) continue;
        TField* f = ds->FindField(it->second);
        if (!f) continue;
        QVariant v = f->Value();
        // Key values skip the blank handling below: a blank turned into null or a space might no
        // longer match the stored row.
        if (p->Name.startsWith(QLatin1Char('K'), Qt::CaseInsensitive)) { // the row's key, as it holds it
            p->AssignFieldValue(f, v);
            continue;
        }
        // Null, empty and all-space values are treated alike from here on. In a text column three
        // spaces are stored as one space; in a numeric or date column the same emptiness becomes
        // null.
        if (f->IsNull() || f->AsString().trimmed().isEmpty()) v = QVariant();
        if (!v.isValid() && ehTexto(f)) {
            p->DataType = TFieldType::ftString;
            p->SetValue(QStringLiteral(" "));
        } else if (!v.isValid()) {
            // The type is set before clearing so that the null still carries the column's type.
            p->DataType = f->DataType;
            p->Clear();
        } else if (f->DataType == TFieldType::ftMemo) {
            // Memo text is bound as a plain string instead of with the field's own type.
            p->DataType = TFieldType::ftString;
            p->SetValue(v.toString());
        } else
            p->AssignFieldValue(f, v);
    }
}

// The update objects receive no statements here, because the columns differ by installation.
// PreencheUpdate has to run for each of them before its cached rows are applied.
void TdmParceiro::MontaPersonalizados() {
    ClienteTP.Name = QStringLiteral("ClienteTP");
    ClienteTP.SQL.SetText(QStringLiteral("SELECT * FROM TP_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"));
    ClienteTP.CachedUpdates = true;
    ClienteTP.SetUpdateObject(&updClienteTP);
    ClienteTP.AfterInsert = [this](TDataSet* ds) { ClienteTPAfterInsert(ds); };

    EnderecoTP.Name = QStringLiteral("EnderecoTP");
    EnderecoTP.SQL.SetText(
        QStringLiteral("SELECT * FROM TP_END WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"));
    EnderecoTP.CachedUpdates = true;
    EnderecoTP.SetUpdateObject(&updTPend);
    EnderecoTP.AfterInsert = [this](TDataSet* ds) { EnderecoTPAfterInsert(ds); };
}

// The new attribute row takes its key from the current partner, so Clientes must already be on the
// right row with its key filled.
void TdmParceiro::ClienteTPAfterInsert(TDataSet* DataSet) {
    for (const char* c : {"FILCLI", "CODCLI"})
        DataSet->FieldByName(QString::fromLatin1(c))
            ->SetValue(Clientes.FieldByName(QString::fromLatin1(c))->Value());
}

// An address is identified by four columns, all copied from the current row of Enderecos, which
// must stand on the address the attributes belong to.
void TdmParceiro::EnderecoTPAfterInsert(TDataSet* DataSet) {
    for (const char* c : {"FILCLI", "CODCLI", "CODFIL", "NUMEND"})
        DataSet->FieldByName(QString::fromLatin1(c))
            ->SetValue(Enderecos.FieldByName(QString::fromLatin1(c))->Value());
}

// Writes the insert, update and delete statements for the columns found both in the catalogue and
// in the data set, and records in Campos which field feeds each parameter, for SetParams to use.
void TdmParceiro::PreencheUpdate(TUpdateSQLPersonalizado& ObjetoUpdate, TDataSet& Conjunto,
                                 const QString& NomeTabela) {
    QStringList chaves{QStringLiteral("FILCLI"), QStringLiteral("CODCLI")};
    if (NomeTabela.compare(QLatin1String("tp_end"), Qt::CaseInsensitive) == 0)
        chaves << QStringLiteral("CODFIL") << QStringLiteral("NUMEND");
    // The map is rebuilt from nothing, so parameters of an earlier call cannot point to the wrong
    // field.
    ObjetoUpdate.Campos.clear();
    QStringList colunas, valores, atribuicoes, condicoes;
    int n = 0;
    for (const QString& coluna : colunasCatalogo(db_, NomeTabela)) {
        // ATU_EM is left out of both the insert and the update, so its value in the data set is
        // never sent.
        if (coluna.compare(QLatin1String("ATU_EM"), Qt::CaseInsensitive) == 0) continue;
        TField* f = Conjunto.FindField(coluna);
        if (!f) continue;
        // The counter grows only for columns that are kept, so the numbers have no gaps: with
        // FILCLI, ATU_EM and CODCLI in the catalogue, FILCLI gets V1 and CODCLI gets V2.
        const QString parametro = QStringLiteral("V%1").arg(++n);
        ObjetoUpdate.Campos[parametro] = f->FieldName;
        colunas << QuotedIdent(coluna);
        valores << QLatin1Char(':') + parametro;
        // Key columns go into the insert but not into the set clause, so an update leaves the key
        // alone.
        if (!chaves.contains(coluna, Qt::CaseInsensitive))
            atribuicoes << QuotedIdent(coluna) + QStringLiteral(" = :") + parametro;
    }
    for (int i = 0; i < chaves.size(); ++i) {
        const QString parametro = QStringLiteral("K%1").arg(i + 1);
        ObjetoUpdate.Campos[parametro] = chaves[i];
        // For TP_END this gives filcli = :K1, codcli = :K2, codfil = :K3 and numend = :K4. The
        // space after the name is relied on below, where the first name is cut out again at that
        // point.
        condicoes << chaves[i].toLower() + QStringLiteral(" = :") + parametro;
    }
    // The update and the delete share this clause. With no attribute columns, the update sets
    // filcli to :K1, the value it is matched on, which keeps the statement valid without changing
    // the row.
    const QString onde = QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    ObjetoUpdate.InsertSQL().SetText(QStringLiteral("insert into ") + NomeTabela + QStringLiteral(" (") +
                                     colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                                     valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // a table without attributes beyond its key has nothing to update
    ObjetoUpdate.ModifySQL().SetText(atribuicoes.isEmpty()
                                         ? QStringLiteral("update ") + NomeTabela + QStringLiteral(" set ") +
                                               condicoes.first().section(QLatin1Char(' '), 0, 0) +
                                               QStringLiteral(" = :K1") + onde
                                         : QStringLiteral("update ") + NomeTabela + QStringLiteral(" set ") +
                                               atribuicoes.join(QStringLiteral(", ")) + onde);
    ObjetoUpdate.DeleteSQL().SetText(QStringLiteral("delete from ") + NomeTabela + onde);
}
