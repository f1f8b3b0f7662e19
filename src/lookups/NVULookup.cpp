/*
 * Holds what look-up dialogs share: the call protocol, statements with bound values, text forms
 * for searching, and saved filter groups. Localiza tries the caller's key directly and opens the
 * dialog through a callback only when that fails. The dialog records its choice in escolhida_,
 * which Localiza then hands back. Statements gather lines and values in TComandoSQL and reach a
 * query through AplicaEm, with typed LIKE texts escaped beforehand.
 */
#include "lookups/NVULookup.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUMensagens.h"
#include "platform/IniFiles.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

namespace {
const QString kErro = QStringLiteral("Erro");
}

TCustomConnection* ConexaoUniDAC(TCustomConnection* Db) {
    if (Db) return Db;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

TCustomConnection* ConexaoBDE(TCustomConnection* Db) {
    if (Db) return Db;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

bool TLookup::Localiza(QStringList& Chave) {
    // A choice left from an earlier call is dropped first, so ConfirmaEscolha cannot accept it in
    // this one.
    LimpaChaveEscolhida();
    inicial_ = Chave;
    bool ok = ChaveCompleta(Chave) && AcertoDireto(Chave);
    // An incomplete key skips the direct search and goes to the dialog. With no dialog installed
    // the call just returns false.
    if (!ok && MostraDialogo && MostraDialogo()) {
        // The choice is taken without another check, so the dialog must close with OK only after
        // ConfirmaEscolha agrees; otherwise an empty key would overwrite the caller's.
        inicial_ = escolhida_;
        ok = true;
    }
    if (ok) Chave = inicial_;
    return ok;
}

bool TLookup::TemEscolha() const {
    // One part with more than blanks is enough here, whereas ChaveCompleta demands it of every
    // part.
    return !escolhida_.join(QString()).trimmed().isEmpty();
}

bool TLookup::ConfirmaEscolha() const {
    if (TemEscolha()) return true;
    MostraNadaSelecionado();
    return false;
}

void TLookup::MostraNadaSelecionado() const {
    Mensagem(Textos.NadaSelecionado, kErro, 0);
}

void TLookup::MostraNadaEncontrado() const {
    // an answer, not a fault: shown as information and kept out of the error log
    Mensagem(Textos.NadaEncontrado, kErro, 2);
}

void TLookup::MostraSemFiltro() const {
    Mensagem(Textos.SemFiltro, kErro, 0);
}

bool TLookup::ChaveCompleta(const QStringList& Chave) const {
    if (Chave.isEmpty()) return false;
    for (const QString& parte : Chave)
        if (parte.trimmed().isEmpty()) return false;
    return true;
}

// ---- statements ----

void TComandoSQL::Parametro(const QString& Nome, const QVariant& Valor) {
    // Binding a name again, in whatever case, replaces its value instead of adding a second entry,
    // so a name appears once in the list.
    for (auto& p : Parametros)
        if (p.first.compare(Nome, Qt::CaseInsensitive) == 0) {
            p.second = Valor;
            return;
        }
    Parametros.emplace_back(Nome, Valor);
}

QVariant TComandoSQL::ValorParametro(const QString& Nome) const {
    for (const auto& p : Parametros)
        if (p.first.compare(Nome, Qt::CaseInsensitive) == 0) return p.second;
    // An unbound name gives an invalid QVariant.
    return {};
}

void TComandoSQL::AplicaEm(TCustomQuery& Query) const {
    // The text goes in before the values, because the parameters looked up below belong to the
    // statement.
    Query.SQL.Assign(Linhas);
    for (const auto& [nome, valor] : Parametros) {
        TParam* p = Query.ParamByName(nome);
        // Dates and date-times use their own setters, so a QDate is bound as a pure date with no
        // time part.
        if (valor.typeId() == QMetaType::QDate)
            p->SetAsDate(valor.toDate());
        else if (valor.typeId() == QMetaType::QDateTime)
            p->SetAsDateTime(valor.toDateTime());
        else
            p->SetValue(valor);
    }
}

QString ApelidoUsuarioModelo(TCustomConnection* Db, const QString& Apelido, const QString& FilialUsuario,
                             const QString& CodigoUsuario) {
    // A failed query gives the same empty result as a user without a template, so callers cannot
    // tell the two apart.
    try {
        TQuery q;
        q.SetConnection(Db);
        TComandoSQL c;
        c.Add(QStringLiteral("SELECT INT.APEUSU"));
        c.Add(QStringLiteral("  FROM TT_USU USU LEFT OUTER JOIN TT_INI INI ON USU.FILUSU = INI.FILUSU AND "
                             "USU.CODUSU = INI.CODUSU"));
        // FILINI and CODINI point to the template user's row in the same table; the inner join
        // drops users whose pair matches nobody.
        c.Add(QStringLiteral("INNER JOIN TT_USU INT ON USU.FILINI = INT.FILUSU AND USU.CODINI = INT.CODUSU"));
        c.Add(QStringLiteral(" WHERE USU.APEUSU = :APEUSU"));
        c.Add(QStringLiteral("   AND USU.FILUSU = :FILUSU"));
        c.Add(QStringLiteral("   AND USU.CODUSU = :CODUSU"));
        c.Parametro(QStringLiteral("APEUSU"), Apelido);
        c.Parametro(QStringLiteral("FILUSU"), FilialUsuario);
        c.Parametro(QStringLiteral("CODUSU"), CodigoUsuario);
        c.AplicaEm(q);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0)->AsString();
    } catch (const Exception&) {
        return {};
    }
}

// ---- typed texts ----

QString FormaBusca(const QString& Texto) {
    // NFD splits each accented letter into its base letter and the marks, which go
    const QString decomposto = Texto.normalized(QString::NormalizationForm_D);
    // For example, "Ação" splits into base letters, a cedilla and a tilde; the marks are skipped
    // and the result is "ACAO".
    QString r;
    r.reserve(decomposto.size());
    for (QChar c : decomposto)
        if (c == QChar(0x00DF))
            r += QLatin1String("ss"); // as the server writes it, whatever its locale's upper case
        else if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toUpper();
}

QString LiteralLike(const QString& Texto, bool Curinga) {
    QString r;
    r.reserve(Texto.size() + 4);
    for (QChar c : Texto) {
        // The backslash is escaped too, or a typed one would act on the character after it.
        // "50%_a" becomes "50\%\_a", or "50%\_a" with Curinga.
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || (c == QLatin1Char('%') && !Curinga))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString EscapeLike() {
    // The doubled backslash is C++ notation; the SQL text receives a single one, the same
    // character LiteralLike inserts.
    return QStringLiteral(" ESCAPE '\\'");
}

QString PadraoIniciaCom(const QString& Texto) {
    // An empty text leaves just "%", which matches every non-null value, so callers must decide
    // beforehand whether the filter counts.
    return LiteralLike(Texto) + QLatin1Char('%');
}

QString PadraoContem(const QString& Texto) {
    return QLatin1Char('%') + LiteralLike(Texto) + QLatin1Char('%');
}

bool TemLetraOuDigito(const QString& Texto) {
    for (QChar c : Texto)
        if (c.isLetterOrNumber()) return true;
    return false;
}

QString PrimeiraPalavra(const QString& Texto) {
    const int i = Texto.indexOf(QLatin1Char(' '));
    // A text that starts with a blank gives an empty word.
    return i < 0 ? Texto : Texto.left(i);
}

// ---- filter groups ----

QString SecaoGrupo(const QString& Form, const QString& Apelido, const QString& Grupo) {
    return Form + Apelido + Grupo;
}

void GravaGrupoIni(TIniFile& Ini, const QString& Secao, const std::vector<TItemGrupo>& Itens) {
    // Unticked boxes and null dates are not written below, so without this erase their old values
    // would return at the next read.
    Ini.EraseSection(Secao);
    for (const TItemGrupo& item : Itens) {
        if (item.Tipo == TItemGrupo::tiCaixa && item.Marcado)
            Ini.WriteString(Secao, item.Nome, QStringLiteral("True"));
        else if (item.Tipo == TItemGrupo::tiData && item.Data.isValid())
            Ini.WriteString(Secao, item.Nome, DateToStr(item.Data));
    }
}

void LeGrupoIni(const TIniFile& Ini, const QString& Secao, std::vector<TItemGrupo>& Itens) {
    for (TItemGrupo& item : Itens) {
        const QString valor = Ini.ReadString(Secao, item.Nome, QString()).trimmed();
        if (item.Tipo == TItemGrupo::tiCaixa) {
            if (valor.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) item.Marcado = true;
        } else {
            // A missing key reads as empty text, which is no valid date, so the item keeps the
            // date it had.
            const QDate d = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
            if (d.isValid()) item.Data = d;
        }
    }
}

void PercorreMarcadas(TDataSet& Dados, const std::function<void()>& Linha) {
    if (!Dados.Active() || Dados.IsEmpty()) return;
    // Posting comes before the bookmark, so the mark is taken on the stored row, and before the
    // controls are disabled, so a failed post leaves them enabled.
    if (Dados.State() == TDataSetState::dsEdit || Dados.State() == TDataSetState::dsInsert) Dados.Post();
    Dados.DisableControls();
    const TBookmark marca = Dados.GetBookmark();
    try {
        TField* v = Dados.FieldByName(QStringLiteral("VIRTUAL"));
        // Next continues from the current row, so Linha must leave the cursor where it found it.
        for (Dados.First(); !Dados.Eof(); Dados.Next())
            if (v->AsString() == QLatin1String("T")) Linha();
    } catch (...) {
        // An error from Linha, or from looking up VIRTUAL, still restores the row and the controls
        // before it goes on to the caller.
        Dados.GotoBookmark(marca);
        Dados.EnableControls();
        throw;
    }
    // The cursor returns before the controls are enabled, so the grids repaint on the original
    // row.
    Dados.GotoBookmark(marca);
    Dados.EnableControls();
}
