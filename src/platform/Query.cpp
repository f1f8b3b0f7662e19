/*
 * Runs SQL statements with named parameters on a connection and turns their results into data set
 * rows. Setting the text rebuilds the parameter list; opening, executing or writing passes through
 * Vincula, which gives the text with its markers and the values in marker order. On opening,
 * Carrega makes or reuses the fields and CarregaLinhas appends the rows, at once or page by page.
 * The connection must be set and the parameters bound before a statement runs. The update object
 * keeps one query for each kind of write, while the virtual table holds rows without any
 * statement.
 */
#include "platform/Query.h"

#include "platform/NomesCampos.h"

#include <QSet>
#include <cstring>

// Ties a detail query to its master: when the master scrolls or changes, an open detail is closed
// and opened again, and the opening picks up the master's new values in Vincula. A closed detail
// stays closed.
class TCustomQuery::MasterLink : public TDataLink {
  public:
    explicit MasterLink(TCustomQuery* q) : q_(q) {}
    void DataEvent(TDataEvent ev, TField*) override {
        if (ev != TDataEvent::deDataSetScroll && ev != TDataEvent::deDataSetChange) return;
        TDataSet* m = DataSet();
        // While the master is inserting a row, the detail keeps the rows it has.
        if (!m || !m->Active() || m->State() == TDataSetState::dsInsert) return;
        bool wasActive = q_->Active();
        if (!wasActive) return;
        q_->Close();
        q_->Open();
    }
    TCustomQuery* q_;
};

TCustomQuery::TCustomQuery() {
    SQL.OnChange = [this](TStrings*) { SQLChanged(); };
}

TCustomQuery::~TCustomQuery() {
    // a query freed after applying inside a still-open transaction leaves nothing behind
    if (TCustomConnection::Existe(conn_)) conn_->ForgetPending(this);
}

// Marks the text as unread, closes the query and fits the parameter list to the new text. With
// ParamCheck off the list stays as it was.
void TCustomQuery::SQLChanged() {
    analisado_ = false;
    if (Active()) Close();
    if (!ParamCheck) return;
    const QStringList nomes = ParseSQLParams(SQL.Text());
    // the same names in the same order (mostly the same text set again): each parameter would
    // take back its own value, so they stay as they are
    bool mesmos = nomes.size() == params_.Count();
    for (int i = 0; mesmos && i < params_.Count(); ++i)
        mesmos = params_[i]->Name == nomes[i];
    if (mesmos) return;
    // Types, values and bound flags are set aside before Clear empties the list, so that
    // AssignValues can carry them over to the parameters of the new text.
    TParams old;
    for (int i = 0; i < params_.Count(); ++i) {
        TParam* p = old.Add(params_[i]->Name);
        p->DataType = params_[i]->DataType;
        p->Value = params_[i]->Value;
        p->Bound = params_[i]->Bound;
    }
    params_.Clear();
    for (const QString& n : nomes)
        params_.Add(n);
    params_.AssignValues(old);
}

void TCustomQuery::SetMasterSource(TDataSource* master) {
    if (!master) {
        master_.reset();
        return;
    }
    // The link is made for the first master and reused when another one replaces it.
    if (!master_) master_ = std::make_unique<MasterLink>(this);
    master_->SetDataSource(master);
}

TDataSource* TCustomQuery::MasterSource() const {
    return master_ ? master_->DataSource() : nullptr;
}

std::unique_ptr<TPgResult> TCustomQuery::Run() {
    QString positional;
    std::vector<const TParam*> ordered;
    Vincula(positional, ordered);
    return conn_->Execute(positional, ordered);
}

// Binds the statement and gives it to the connection together with the check of its affected rows.
// When the connection is holding writes, the check may run after this method has returned, so
// Confere is handed over by itself. The wrapper that also stores the count refers to this query
// and to the caller's Confere, and is used just where the write runs at once.
void TCustomQuery::Escreve(const std::function<void(int)>& Confere, const QString& Contexto) {
    QString positional;
    std::vector<const TParam*> ordered;
    Vincula(positional, ordered);
    rowsAffected_ = -1; // while held, known only once the held writes have gone
    if (!conn_->EscritasAdiadas()) {
        // run at once: the count is this query's as ExecSQL leaves it
        conn_->Escreve(
            positional, ordered,
            [this, &Confere](int linhas) {
                rowsAffected_ = linhas;
                if (Confere) Confere(linhas);
            },
            Contexto);
        return;
    }
    conn_->Escreve(positional, ordered, Confere, Contexto);
}

TCustomConnection::TInstrucao TCustomQuery::Instrucao() {
    TCustomConnection::TInstrucao i;
    Vincula(i.Sql, i.Valores);
    return i;
}

// Gives the statement and its values as the connection takes them: "WHERE A = :X" goes out as
// "WHERE A = $1", with X first in ordered. The entries point into params_, so the list must not
// change while they are in use. Values are appended, so callers pass an empty vector. A missing
// connection, an empty text or an unbound parameter raises.
void TCustomQuery::Vincula(QString& positional, std::vector<const TParam*>& ordered) {
    if (!conn_) throw EDatabaseError(QStringLiteral("%1: Conexão não definida").arg(Name));
    // The text is read once and the outcome kept until SQLChanged clears the flag, so running the
    // same statement again with other values skips the parsing.
    if (!analisado_) {
        const QString text = SQL.Text();
        if (text.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("%1: Nenhum comando SQL disponível").arg(Name));
        nomes_ = ParseSQLParams(text, &posicional_);
        analisado_ = true;
    }
    positional = posicional_;
    QStringList names = nomes_;
    // With ParamCheck off the text goes out as written, colons included, and no values go with it.
    if (!ParamCheck) names.clear(), positional = SQL.Text();
    // master values fill the parameters named after master fields
    if (master_ && master_->DataSet() && master_->DataSet()->Active()) {
        // This happens at each run, so a value set by hand on a parameter named after a master
        // field is replaced. With the master closed, the parameters keep what they have.
        TDataSet* m = master_->DataSet();
        for (int i = 0; i < params_.Count(); ++i)
            if (TField* f = m->FindField(params_[i]->Name)) params_[i]->AssignFieldValue(f, f->Value());
    }
    for (const QString& n : names) {
        TParam* p = params_.FindParam(n);
        // A parameter bound to NULL passes; one that was not given a value is refused. p can be
        // null when the text was set while ParamCheck was off, since the list was not built from
        // it then.
        if (!p || !p->Bound)
            throw EDatabaseError(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(n));
        ordered.push_back(p);
    }
}

namespace {
// A select whose rows may come page by page.
bool Paginavel(const QString& sql) {
    // The test looks at the text alone: a statement that begins with WITH or with a comment, or
    // that holds FOR UPDATE anywhere, is opened whole.
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           !t.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive);
}
} // namespace

// Opens the query whole, or with its first page when LinhasPorPagina is above 0 and the statement
// allows it. The paging state is cleared first, so that after a whole opening InternalFetch finds
// no statement to continue. The line breaks around the wrapped statement keep a "--" comment on
// its last line from swallowing the closing bracket.
void TCustomQuery::InternalOpen() {
    lidas_ = 0;
    paginada_.clear();
    valoresPagina_.clear();
    QString positional;
    std::vector<const TParam*> ordered;
    Vincula(positional, ordered);
    if (LinhasPorPagina <= 0 || !Paginavel(positional)) {
        if (PlanoUnico) conn_->PlanoUnico(positional);
        auto r = conn_->Execute(positional, ordered);
        rowsAffected_ = r->RowsAffected();
        Carrega(*r, -1);
        return;
    }
    // the first page, and one row more to know whether there are others
    paginada_ = QStringLiteral("SELECT * FROM (\n") + positional + QStringLiteral("\n) NV_PAGINA");
    // The values are copied because the parameters may change while the query is open; later pages
    // must select from the same rows as the first, or their offsets would not fit.
    for (const TParam* p : ordered)
        valoresPagina_.push_back(*p);
    // With LinhasPorPagina at 100 this asks for 101 rows and loads at most 100. A 101st row just
    // sets maisLinhas_; lidas_ becomes 100 and the next page 200.
    auto r = conn_->Execute(paginada_ + QStringLiteral(" LIMIT %1").arg(LinhasPorPagina + 1), ordered);
    rowsAffected_ = r->RowsAffected();
    Carrega(*r, LinhasPorPagina);
    lidas_ = std::min(r->Rows(), LinhasPorPagina);
    proximaPagina_ = 2 * LinhasPorPagina;
    maisLinhas_ = r->Rows() > LinhasPorPagina;
}

// Appends the next page and tells whether more rows remain. Going on from a first page of 100, it
// asks for OFFSET 100 LIMIT 201, loads up to 200 rows and moves lidas_ to 300 and the next page to
// 400. The extra row is not loaded; it comes again as the first row of the page after.
bool TCustomQuery::InternalFetch() {
    if (paginada_.isEmpty()) return false;
    std::vector<const TParam*> valores;
    for (const TParam& p : valoresPagina_)
        valores.push_back(&p);
    auto r = conn_->Execute(
        paginada_ + QStringLiteral(" OFFSET %1 LIMIT %2").arg(lidas_).arg(proximaPagina_ + 1), valores);
    const int linhas = std::min(r->Rows(), proximaPagina_);
    CarregaLinhas(*r, linhas);
    lidas_ += linhas;
    const bool mais = r->Rows() > proximaPagina_;
    proximaPagina_ *= 2;
    return mais;
}

// Settles which field takes each column and then loads the rows. map holds, for each result
// column, the index of its field, or -1 when no field takes it.
void TCustomQuery::Carrega(const TPgResult& r, int Limite) {
    BeginLoad();
    const int cols = r.Columns();
    std::vector<int> map(cols, -1);
    // opened again on the columns of before (a query run line after line): the same fields
    QByteArray assinatura = r.Assinatura();
    if (assinatura == assinatura_ && RetomaCampos(colunas_)) {
        for (int c = 0; c < cols; ++c)
            map[c] = c;
    } else {
        // Asked before the columns are bound, since binding may add fields. The signature is
        // remembered just for fields made entirely from this result, one per column; otherwise the
        // columns are bound again at each opening.
        const bool novos = FieldCount() == 0 && !HasPersistentFields();
        // Cleared before binding, so that an error halfway does not leave a signature that matches
        // half-made fields.
        assinatura_.clear();
        colunas_.clear();
        QStringList colunas;
        for (int c = 0; c < cols; ++c)
            colunas << r.ColumnName(c);
        const QStringList nomes = NomesCamposResultado(colunas);
        std::vector<TColunaResultado> descricoes;
        for (int c = 0; c < cols; ++c) {
            TFieldType t;
            int size, prec, scale;
            r.Describe(c, t, size, prec, scale);
            if (TField* f = BindResultColumn(nomes[c], t, size, prec, scale)) map[c] = f->Index();
            descricoes.push_back({nomes[c], t, size, prec, scale});
        }
        if (novos && FieldCount() == cols) {
            assinatura_ = std::move(assinatura);
            colunas_ = std::move(descricoes);
        }
    }
    if (HasPersistentFields()) {
        // Each persistent data field needs a column: with fields A and B over a result that has A
        // alone, B stays unmarked and the opening fails. Fields of other kinds are not checked.
        std::vector<bool> ligado(FieldCount(), false);
        for (int m : map)
            if (m >= 0) ligado[m] = true;
        for (int i = 0; i < FieldCount(); ++i) {
            TField* f = Fields(i);
            if (f->FieldKind == TFieldKind::fkData && !ligado[i]) {
                // The load is ended before raising, so that the data set is not left in the middle
                // of one.
                EndLoad();
                throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(Name, f->FieldName));
            }
        }
    }
    // each column its field in order, and no other field: the rows go in as they come
    bool direto = int(map.size()) == FieldCount();
    // Columns 0, 1 and 2 on fields 0, 1 and 2 of a three-field data set are direct; a fourth,
    // calculated field makes the map necessary. The map is set before any row goes in and serves
    // the later pages too, as InternalFetch does not come through here.
    for (size_t c = 0; direto && c < map.size(); ++c)
        direto = map[c] == int(c);
    resultMap_ = direto ? std::vector<int>() : map;
    CarregaLinhas(r, Limite < 0 ? r.Rows() : std::min(r.Rows(), Limite));
    EndLoad();
}

void TCustomQuery::CarregaLinhas(const TPgResult& r, int Linhas) {
    const int cols = r.Columns();
    // Kept from one row to the next on purpose: a column skipped below still holds the value
    // converted for an earlier row.
    std::vector<QVariant> values(cols);
    // A value whose text equals the one above it in its column is not converted again: the
    // row shares the value before (a text shares its string), which keeps large results of
    // repeated descriptions, dates and codes from allocating each of them anew.
    std::vector<QByteArrayView> acima(cols);
    std::vector<unsigned> tipos(cols);
    for (int c = 0; c < cols; ++c)
        tipos[c] = r.ColumnType(c);
    for (int row = 0; row < Linhas; ++row) {
        for (int c = 0; c < cols; ++c) {
            // NULL also forgets the text above, because the converted value is gone with it. A
            // column with A, A, NULL, A is converted at the first and the last row.
            if (r.IsNull(row, c)) {
                if (values[c].isValid()) values[c] = QVariant();
                acima[c] = QByteArrayView();
                continue;
            }
            const QByteArrayView texto = r.Bytes(row, c);
            const QByteArrayView antes = acima[c];
            if (!antes.isNull() && texto.size() == antes.size() &&
                std::memcmp(texto.data(), antes.data(), size_t(texto.size())) == 0)
                continue;
            values[c] = TPgResult::Converte(tipos[c], texto);
            // This is a view into the result's own memory and not a copy, so it is good while r
            // lives, which covers the whole loop.
            acima[c] = texto;
        }
        LoadRow(values);
    }
}

// Reads the current record again through the update object's RefreshSQL, with the parameters
// filled from this data set's fields. The list is empty when there is no such statement, no
// connection or no row found. Names and values are copied out because the query ends with the
// method.
std::vector<std::pair<QString, QVariant>> TCustomQuery::InternalRefreshRecord() {
    auto* up = dynamic_cast<TUniUpdateSQL*>(UpdateObject());
    if (!up || up->RefreshSQL.Count() == 0 || !conn_) return {};
    TUniQuery q;
    q.SetConnection(conn_);
    q.SQL.Assign(up->RefreshSQL);
    AssignParamsFromFields(q.Params(), this);
    q.Open();
    std::vector<std::pair<QString, QVariant>> out;
    if (q.IsEmpty()) return out;
    for (int i = 0; i < q.FieldCount(); ++i)
        out.push_back({q.Fields(i)->FieldName, q.Fields(i)->Value()});
    return out;
}

void TCustomQuery::ExecSQL() {
    rowsAffected_ = Run()->RowsAffected();
}

// The columns ID, NOME, id become ID, NOME, id_2: at position 2 the folded name is already in the
// set, so the position is added.
QStringList NomesCamposResultado(const QStringList& Colunas) {
    QStringList nomes;
    QSet<QString> anteriores;
    for (int c = 0; c < Colunas.size(); ++c) {
        const QString dobrado = Colunas[c].toCaseFolded();
        nomes << (anteriores.contains(dobrado) ? Colunas[c] + QLatin1Char('_') + QString::number(c)
                                               : Colunas[c]);
        anteriores.insert(dobrado);
    }
    return nomes;
}

// Undoes the naming by position: in ID, NOME, id_2 the last name ends with its own "_2" and ID
// came earlier, so it gives id. A column really called TOTAL_2 in that place keeps its name, as no
// TOTAL precedes it.
QStringList ColunasDosCampos(const QStringList& Campos) {
    QStringList colunas;
    QSet<QString> anteriores;
    for (int c = 0; c < Campos.size(); ++c) {
        const QString sufixo = QLatin1Char('_') + QString::number(c);
        const QString base = Campos[c].chopped(Campos[c].endsWith(sufixo) ? sufixo.size() : 0);
        colunas << (base.size() < Campos[c].size() && anteriores.contains(base.toCaseFolded()) ? base
                                                                                               : Campos[c]);
        anteriores.insert(colunas.back().toCaseFolded());
    }
    return colunas;
}

// ================= query helper =================

std::unique_ptr<TQuery> CriaConsulta(TCustomConnection* conexao, const QStringList& sql,
                                     const TValoresSQL& valores) {
    if (!conexao) throw EDatabaseError(QStringLiteral("Nenhum banco de dados aberto na sessão"));
    auto q = std::make_unique<TQuery>();
    q->SetConnection(conexao);
    // The text goes in before the values, because setting it fills the parameter list that
    // FindParam searches.
    q->SQL.Assign(sql);
    for (const auto& [nome, valor] : valores) {
        TParam* p = q->FindParam(nome);
        if (!p) throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(nome));
        p->SetValue(valor); // typed by the value; an invalid or null value binds NULL
    }
    return q;
}

std::unique_ptr<TQuery> AbreConsulta(TCustomConnection* conexao, const QStringList& sql,
                                     const TValoresSQL& valores) {
    auto q = CriaConsulta(conexao, sql, valores);
    q->Open();
    return q;
}

int ExecutaSQL(TCustomConnection* conexao, const QStringList& sql, const TValoresSQL& valores) {
    auto q = CriaConsulta(conexao, sql, valores);
    q->ExecSQL();
    return q->RowsAffected();
}

// ================= TUniUpdateSQL =================

TUniUpdateSQL::TUniUpdateSQL() {
    // This order must match the numbers of TUpdateKind: the handlers find a query by its place in
    // this list, and Query finds it by int(k). A changed text is passed on to a query already
    // made; one not made yet takes the text when it is created.
    TStrings* lists[] = {&ModifySQL, &InsertSQL, &DeleteSQL};
    for (int k = 0; k < 3; ++k)
        lists[k]->OnChange = [this, k](TStrings* s) {
            if (queries_[k]) queries_[k]->SQL.Assign(*s);
        };
}

TUniUpdateSQL::~TUniUpdateSQL() = default;

TStrings& TUniUpdateSQL::SQL(TUpdateKind k) {
    switch (k) {
    case TUpdateKind::ukInsert:
        return InsertSQL;
    case TUpdateKind::ukDelete:
        return DeleteSQL;
    default:
        return ModifySQL;
    }
}

TUniQuery* TUniUpdateSQL::Query(TUpdateKind k) {
    int i = int(k);
    if (!queries_[i]) {
        queries_[i] = std::make_unique<TUniQuery>();
        queries_[i]->SQL.Assign(SQL(k));
    }
    // Set at each call, not just at creation, so the query follows the data set to another
    // connection.
    queries_[i]->SetConnection(ds_ ? ds_->Connection() : nullptr);
    return queries_[i].get();
}

void TUniUpdateSQL::ExecSQL(TUpdateKind kind, const QString& Contexto) {
    TUniQuery* q = Query(kind);
    AssignParamsFromFields(q->Params(), ds_);
    auto* uni = dynamic_cast<TCustomUniDataSet*>(ds_);
    const bool strict = uni ? uni->Options.StrictUpdate : true;
    // the values are taken now; the statement may wait for the connection's other writes
    q->Escreve(
        [strict](int linhas) {
            // With StrictUpdate, exactly one row must be touched: 0 raises EConflitoEscrita and 3
            // raises EDatabaseError, so a caller can tell a row no longer found from a statement
            // that hit too many. Without it, any count passes. strict is captured by value because
            // the check may run after this method has returned.
            if (!strict || linhas == 1) return;
            const QString falha =
                QStringLiteral("Falha na atualização. %1 registros encontrados").arg(linhas);
            if (linhas == 0) throw EConflitoEscrita(falha);
            throw EDatabaseError(falha);
        },
        Contexto);
}

void TUniUpdateSQL::Apply(TUpdateKind kind) {
    ExecSQL(kind);
}

// ================= TVirtualTable =================

void TVirtualTable::InternalOpen() {
    // Moves the rows that LoadFrom prepared into the data set. pending_ is emptied afterwards, so
    // a later opening starts without rows.
    BeginLoad();
    for (auto& r : pending_)
        LoadRow(r);
    pending_.clear();
    EndLoad();
}

// Empties the table by closing it and opening it again with nothing pending; the fields stay
// defined, and a closed table stays closed.
void TVirtualTable::Clear() {
    bool wasActive = Active();
    Close();
    if (wasActive) Open();
}

void TVirtualTable::LoadFrom(TDataSet* src) {
    Close();
    // Persistent fields keep their own structure, and just the rows are taken from the source.
    if (!HasPersistentFields())
        for (int i = 0; i < src->FieldCount(); ++i) {
            TField* s = src->Fields(i);
            TField* f = AddField(s->FieldName, s->DataType, s->Size);
            f->Precision = s->Precision;
            f->Scale = s->Scale;
            f->DisplayLabel = s->DisplayLabel;
            f->DisplayFormat = s->DisplayFormat;
        }
    pending_.clear();
    // A closed source gives its structure and no rows.
    if (src->Active()) {
        for (int r = 0; r < src->RecordCount(); ++r) {
            std::vector<QVariant> row(FieldCount());
            for (int i = 0; i < FieldCount(); ++i) {
                // Matched by name and not by position, since persistent fields may differ from the
                // source's; a field that the source lacks gets an empty value.
                TField* s = src->FindField(Fields(i)->FieldName);
                row[i] = s ? src->ValueAt(r, s) : QVariant();
            }
            pending_.push_back(std::move(row));
        }
    }
    Open();
}
