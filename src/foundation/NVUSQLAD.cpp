/*
 * Collects SQL lines for a query, either straight into its statement or, for a buffered TUniQuery,
 * into a private list that Apply copies over at once. Construction clears the query's existing
 * SQL. The query remains the caller's and must outlive the builder.
 */
#include "foundation/NVUSQLAD.h"

TSqlAdd::TSqlAdd(TCustomUniDataSet* query, bool buffered) : target_(query), buffered_(buffered) {
    if (buffered_) buffer_ = std::make_unique<QStringList>();
    target_->SQL.Clear();
}

TSqlAdd::TSqlAdd(TSDQuery* query) : target_(query) {
    target_->SQL.Clear();
}

TSqlAdd::TSqlAdd(TQuery* query) : target_(query) {
    target_->SQL.Clear();
}

TSqlAdd::~TSqlAdd() = default;

void TSqlAdd::Add(const QString& linha) {
    // the kind of target is tested on every call: SQLDirect, then UniDAC, else BDE
    if (auto* sd = dynamic_cast<TSDQuery*>(target_))
        sd->SQL.Add(linha);
    else if (auto* uni = dynamic_cast<TCustomUniDataSet*>(target_)) {
        if (buffered_)
            buffer_->append(linha);
        else
            uni->SQL.Add(linha);
    } else
        target_->SQL.Add(linha);
}

void TSqlAdd::AddIf(const QString& linha, bool condicao) {
    if (condicao) Add(linha);
}

void TSqlAdd::AddFmt(const QString& formato, bool condicao, const std::vector<QVariant>& argumentos) {
    if (condicao) Add(Format(formato, argumentos));
}

// Assign replaces the whole statement, so a second call does not duplicate lines. Without a buffer
// there is nothing to copy, but a stored procedure is refused either way.
void TSqlAdd::Apply() {
    if (dynamic_cast<TUniStoredProc*>(target_))
        throw Exception(QStringLiteral("Método não permitido para TUniStoredProc."));
    if (auto* uni = dynamic_cast<TUniQuery*>(target_)) {
        if (buffer_) uni->SQL.Assign(*buffer_);
    }
}
