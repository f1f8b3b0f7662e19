/*
 * Writes a data set's changed rows to the database through one statement per kind of change. Apply
 * obtains the query for the kind, fills its parameters from the fields and executes it, expecting
 * exactly one affected row. Queries are created on first use and kept, and SQLChanged carries
 * later edits of the text into them.
 */
#include "foundation/NVUUpSQL.h"
#include "foundation/NVUFuncoesBanco.h"

TNORVELUpdateSQL::TNORVELUpdateSQL() {
    for (auto& s : sql_)
        s.OnChange = [this](TStrings* sender) { SQLChanged(sender); };
}

TNORVELUpdateSQL::~TNORVELUpdateSQL() = default;

void TNORVELUpdateSQL::SQLChanged(TStrings* sender) {
    // The sender's address tells which statement changed. A query not yet created is skipped,
    // because GetQuery copies the current text when it creates it.
    for (int k = 0; k < 3; ++k)
        if (&sql_[k] == sender && queries_[k]) {
            // a statement rewritten at run time takes effect at the next apply
            queries_[k]->Params().Clear();
            queries_[k]->SQL.Assign(*sender);
        }
}

TQuery* TNORVELUpdateSQL::GetQuery(TUpdateKind kind) {
    int k = int(kind);
    if (!queries_[k]) {
        queries_[k] = std::make_unique<TQuery>();
        queries_[k]->SQL.Assign(sql_[k]);
        if (auto* q = dynamic_cast<TQuery*>(ds_)) {
            queries_[k]->DatabaseName = q->DatabaseName;
            queries_[k]->SessionName = q->SessionName;
        } else {
            queries_[k]->DatabaseName = DatabaseName;
            queries_[k]->SessionName = SessionName;
        }
    }
    // Set again on every call, so a kept query follows the data set if its connection changes.
    TCustomConnection* c = ds_ ? ds_->Connection() : nullptr;
    queries_[k]->SetConnection(c ? c : Database);
    return queries_[k].get();
}

void TNORVELUpdateSQL::Apply(TUpdateKind kind) {
    TQuery* q = GetQuery(kind);
    SetParams(kind, MemoComoTexto(q->Connection()));
    ExecSQL(kind);
}

void TNORVELUpdateSQL::SetParams(TUpdateKind kind, bool postgreSQL) {
    if (!ds_) return;
    TParams& params = GetQuery(kind)->Params();
    for (int i = 0; i < params.Count(); ++i) {
        TParam* p = params[i];
        // "OLD_CODIGO" loses four characters and reads the old value of field CODIGO.
        bool old = p->Name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        TField* f = ds_->FindField(old ? p->Name.mid(4) : p->Name);
        if (!f) continue; // keeps its value
        if (old) {
            p->AssignFieldValue(f, f->OldValue());
            continue;
        }
        // A field without a new value sends its old one, so an unedited column is written back
        // unchanged instead of being set to null.
        std::optional<QVariant> nv = f->NewValue();
        QVariant v = nv ? *nv : f->OldValue();
        if (postgreSQL && f->DataType == TFieldType::ftMemo) {
            p->DataType = TFieldType::ftString;
            // An invalid value stays null; converting it would store an empty string.
            p->SetValue(v.isValid() ? QVariant(v.toString()) : QVariant());
        } else
            p->AssignFieldValue(f, v);
    }
}

void TNORVELUpdateSQL::ExecSQL(TUpdateKind kind) {
    TQuery* q = GetQuery(kind);
    q->ExecSQL();
    // no row as it was read: another workstation changed or removed it
    if (q->RowsAffected() == 0) throw EConflitoEscrita(QStringLiteral("Falha na atualização"));
    // The statement has already run when two or more rows are reported, and nothing here undoes
    // it.
    if (q->RowsAffected() != 1) throw EDatabaseError(QStringLiteral("Falha na atualização"));
}
