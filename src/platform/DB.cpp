/*
 * Holds the result of a query in memory as rows of variants and gives screens a cursor over it,
 * with editing, filters and cached updates. rows_ owns the records, view_ lists the indexes of
 * those that pass the status filter and the filter, and cur_ is a position in view_. A field
 * stores no value: it asks its data set, which picks the record to read. Edits gather in editBuf_
 * until Post moves them to the row and writes them, or leaves them pending for ApplyUpdates and
 * CommitUpdates. Changes are announced to the data sources, which pass them to their links and
 * then to their own handlers. The SQL text is also read here for its named parameters.
 */
#include "platform/DB.h"

#include "platform/TextoSQL.h"
#include "platform/Connection.h"
#include "platform/FilterExpr.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

const char* FieldTypeName(TFieldType t) {
    switch (t) {
    case TFieldType::ftString:
        return "String";
    case TFieldType::ftFixedChar:
        return "FixedChar";
    case TFieldType::ftSmallint:
        return "Smallint";
    case TFieldType::ftInteger:
        return "Integer";
    case TFieldType::ftLargeint:
        return "Largeint";
    case TFieldType::ftBoolean:
        return "Boolean";
    case TFieldType::ftFloat:
        return "Float";
    case TFieldType::ftCurrency:
        return "Currency";
    case TFieldType::ftFMTBcd:
        return "FMTBcd";
    case TFieldType::ftDate:
        return "Date";
    case TFieldType::ftTime:
        return "Time";
    case TFieldType::ftDateTime:
        return "DateTime";
    case TFieldType::ftMemo:
        return "Memo";
    case TFieldType::ftBlob:
        return "Blob";
    default:
        return "Unknown";
    }
}

// Decides two things here: whether SetValue checks the range of a field and whether valuesMatch
// compares with a tolerance. A boolean does not count as a number.
bool IsNumericType(TFieldType t) {
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftFMTBcd:
        return true;
    default:
        return false;
    }
}

// An invalid variant and a typed null are the same thing to the rest of the code, so null tests go
// through here.
static bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// ================= TField =================

TField::TField(TDataSet* ds, const QString& name, TFieldType type, int size, TFieldKind kind)
    : FieldName(name), DataType(type), Size(size), FieldKind(kind), DisplayLabel(name), ds_(ds) {}

// The same field object gives the value of another row once the cursor moves, or while tempRec_
// points elsewhere, since the data set chooses the record at the moment of the call.
QVariant TField::Value() const {
    return ds_->GetFieldValue(this);
}

// The value is converted first, so that the range check and the stored value both see the field's
// own type. The limits are inclusive and work as a pair: with both at 0 there is no check, while 0
// and 100 accept 0 to 100. A null passes whatever the limits are; a required field is checked
// later, in Post.
void TField::SetValue(const QVariant& v) {
    QVariant c = Convert(v);
    if ((MinValue != 0 || MaxValue != 0) && IsNumericType(DataType) && !isNull(c)) {
        double d = c.toDouble();
        if (d < MinValue || d > MaxValue)
            throw ERangeError(
                QStringLiteral("%1 não é um valor válido para o campo '%2'. A faixa permitida é de %3 a %4")
                    .arg(FloatToStr(d), DisplayLabel, FloatToStr(MinValue), FloatToStr(MaxValue)));
    }
    ds_->SetFieldValue(this, c);
}

bool TField::IsNull() const {
    return isNull(Value());
}

// Brings a value to the form in which this field type is stored. A null comes back as an invalid
// variant, and blank text does the same for numbers, booleans and dates. Text that cannot be read
// as a number throws EConvertError, naming the field by its label.
QVariant TField::Convert(const QVariant& v) const {
    if (isNull(v)) return QVariant();
    // Builds the exception without throwing it; the branches below throw it themselves.
    auto bad = [&]() {
        return EConvertError(
            QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(v.toString(), DisplayLabel));
    };
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown:
        // Numbers and dates use the program's own text functions, not the conversion built into
        // QVariant. A boolean becomes T or F, which the boolean branch below reads back as the
        // same value.
        if (v.typeId() == QMetaType::Double) return FloatToStr(v.toDouble());
        if (v.typeId() == QMetaType::QDate) return DateToStr(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return DateTimeToStr(v.toDateTime());
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        return v.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        // llround takes halves away from zero, so 2.5 is stored as 3 and -2.5 as -3. Text is
        // stricter: toLongLong refuses a fraction, and the conversion fails.
        if (v.typeId() == QMetaType::Double) return qlonglong(std::llround(v.toDouble()));
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            // A box the user emptied means no value, not an error.
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            qlonglong n = s.toLongLong(&ok);
            if (!ok) throw bad();
            return n;
        }
        bool ok = false;
        qlonglong n = v.toLongLong(&ok);
        if (!ok) throw bad();
        return n;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftFMTBcd: {
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            double d = 0;
            if (!TryStrToFloat(s, d)) throw bad();
            return d;
        }
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok) throw bad();
        return d;
    }
    case TFieldType::ftBoolean:
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed().toUpper();
            if (s.isEmpty()) return QVariant();
            // Text outside this list is false and raises no error, so F, N and a mistyped word all
            // store false. AsBoolean accepts the same four words; keep the two lists equal.
            return s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("TRUE") ||
                   s == QLatin1String("1");
        }
        return v.toBool();
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTime: {
        // Dates, times and both together share one QDateTime form. A date alone gets midnight, and
        // a time alone gets the day 30/12/1899, which AsFloat counts as day 0, so that 12:00 reads
        // there as 0.5.
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        else if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            // The ISO form is tried first; what it does not accept goes to StrToDateTime, which
            // reads the program's own date text.
            dt = QDateTime::fromString(s, Qt::ISODate);
            if (!dt.isValid()) dt = StrToDateTime(s);
        } else
            throw bad();
        // Dropping the time lets two dates of the same day compare equal: 15/03/2024 18:30 is kept
        // as 15/03/2024 00:00.
        if (DataType == TFieldType::ftDate) dt.setTime(QTime(0, 0));
        return dt;
    }
    case TFieldType::ftBlob:
        return v.toByteArray();
    }
    return v;
}

// Gives the value in its editing form and does not call OnGetText, unlike Text and DisplayText, so
// a handler that changes what is shown has no effect on it.
QString TField::AsString() const {
    QVariant v = Value();
    if (isNull(v)) return QString();
    return FormatValue(v, false);
}

// Empty text clears a number, date or boolean, but in the three text types it is passed on as
// text, so that an empty string and a null stay apart there.
void TField::SetAsString(const QString& v) {
    if (v.isEmpty() && DataType != TFieldType::ftString && DataType != TFieldType::ftMemo &&
        DataType != TFieldType::ftFixedChar)
        SetValue(QVariant());
    else
        SetValue(v);
}

// Null reads as 0, so a caller that must tell the two apart asks IsNull. The value is converted to
// the field's type first, and what happens to a fraction depends on the form that comes out.
qint64 TField::AsLargeInt() const {
    QVariant v = Value();
    if (isNull(v)) return 0;
    QVariant c = Convert(v);
    // A floating value is rounded, so 3.9 gives 4.
    if (c.typeId() == QMetaType::Double) return qint64(std::llround(c.toDouble()));
    bool ok = false;
    qint64 n = c.toLongLong(&ok);
    if (!ok) {
        // Text that is no whole number gets a second chance as a decimal one. Here the fraction is
        // cut, not rounded: text for 3.9 gives 3.
        double d = 0;
        if (TryStrToFloat(c.toString(), d)) return qint64(d);
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c.toString()));
    }
    return n;
}

// Null reads as 0. Text is parsed, and a date becomes its day number, so that dates can take part
// in arithmetic.
double TField::AsFloat() const {
    QVariant v = Value();
    if (isNull(v)) return 0;
    if (v.typeId() == QMetaType::QString) return StrToFloat(v.toString());
    if (v.typeId() == QMetaType::QDateTime) {
        // days since 30/12/1899, the stored day-number form of a date and time
        QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        // The milliseconds are divided by those of one day: 31/12/1899 06:00 is 108000000 ms after
        // the base and gives 1.25. A moment before the base gives a negative number.
        return base.msecsTo(v.toDateTime()) / 86400000.0;
    }
    return v.toDouble();
}

// A null gives an invalid QDateTime. Text is read as in Convert, ISO form first, so a text field
// that holds a date gives the same result as a date field would.
QDateTime TField::AsDateTime() const {
    QVariant v = Value();
    if (isNull(v)) return QDateTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    return dt.isValid() ? dt : StrToDateTime(s);
}

// Null reads as false. Text is judged by the same words as in Convert, so T, S, TRUE and 1 in
// either case are true.
bool TField::AsBoolean() const {
    QVariant v = Value();
    if (isNull(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("TRUE") ||
               s == QLatin1String("1");
    }
    return v.toBool();
}

QVariant TField::OldValue() const {
    return ds_->GetOldValue(this);
}

// Keeps apart two cases that Value cannot: nullopt means the field was not touched, while a result
// that holds a null means it was changed to null.
std::optional<QVariant> TField::NewValue() const {
    if (!ds_->GetFieldModified(this)) return std::nullopt;
    return Value();
}

bool TField::IsModified() const {
    return ds_->GetFieldModified(this);
}

// Callers test for null first, as a null number would come out here as 0. display chooses between
// the text shown and the text to edit. EditFormat counts for the fractional types alone; whole
// numbers and dates being edited use their plain form, and a time ignores both formats.
QString TField::FormatValue(const QVariant& v, bool display) const {
    switch (DataType) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftFMTBcd: {
        double d = v.toDouble();
        // A format set on the field wins. Without one, a currency being shown gets grouped
        // thousands and two decimals, and the rest falls to FloatToStr, which is also what an
        // editor receives.
        QString fmt = display ? DisplayFormat : (EditFormat.isEmpty() ? QString() : EditFormat);
        if (!fmt.isEmpty()) return FormatFloat(fmt, d);
        if (DataType == TFieldType::ftCurrency && display) return FormatFloat(QStringLiteral("#,##0.00"), d);
        return FloatToStr(d);
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        if (display && !DisplayFormat.isEmpty()) return FormatFloat(DisplayFormat, v.toDouble());
        return QString::number(v.toLongLong());
    case TFieldType::ftDate:
        // For dates DisplayFormat is a Qt date pattern, while for numbers it is a FormatFloat
        // mask.
        if (display && !DisplayFormat.isEmpty()) return v.toDateTime().toString(DisplayFormat);
        return DateToStr(v.toDateTime().date());
    case TFieldType::ftTime:
        return v.toDateTime().time().toString(QString::fromLatin1(BR::LongTimeFormat));
    case TFieldType::ftDateTime:
        if (display && !DisplayFormat.isEmpty()) return v.toDateTime().toString(DisplayFormat);
        return DateTimeToStr(v.toDateTime());
    case TFieldType::ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftBlob:
        // Latin-1 maps each byte to one character, so the bytes can be had back from the text
        // unchanged.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

// OnGetText runs last and may replace the text, also for a null, which arrives as empty text. Its
// last argument is true here and false in Text, so one handler can serve both. The const_cast is
// there because the handler takes a field it may change.
QString TField::DisplayText() const {
    QVariant v = Value();
    QString t = isNull(v) ? QString() : FormatValue(v, true);
    if (OnGetText) OnGetText(const_cast<TField*>(this), t, true);
    return t;
}

QString TField::Text() const {
    QVariant v = Value();
    QString t = isNull(v) ? QString() : FormatValue(v, false);
    if (OnGetText) OnGetText(const_cast<TField*>(this), t, false);
    return t;
}

// With a handler set, storing the value is the handler's own work: SetAsString is not called after
// it.
void TField::SetText(const QString& t) {
    if (OnSetText)
        OnSetText(this, t);
    else
        SetAsString(t);
}

// ================= parameters =================

TParam* TParams::FindParam(const QString& name) const {
    // Long lists get an index by name, short ones are simply scanned. The index is made again when
    // the number of parameters differs from the number indexed. A renamed parameter leaves that
    // number as it was, which is why a hit is checked against the present name before it is
    // returned.
    if (items_.size() > 16) {
        if (indexados_ != items_.size()) {
            porNome_.clear();
            for (size_t i = items_.size(); i-- > 0;) // a repeated name finds its first
                porNome_[items_[i]->Name] = int(i);
            indexados_ = items_.size();
        }
        const auto it = porNome_.constFind(name);
        // a parameter renamed since is found by the searches below
        if (it != porNome_.constEnd() && *it < int(items_.size()) && items_[*it]->Name == name)
            return items_[*it].get();
    }
    // the name as the statement wrote it first (often the very same text); names never differ
    // only in case
    const qsizetype n = name.size();
    // Two strings of the same size that share their data are equal without a look at the
    // characters; otherwise the bytes are compared, which is an exact match.
    for (auto& p : items_)
        if (p->Name.size() == n &&
            (p->Name.constData() == name.constData() ||
             std::memcmp(p->Name.constData(), name.constData(), n * sizeof(QChar)) == 0))
            return p.get();
    // Reached when no name is written exactly the same; this pass lets :codigo find a parameter
    // added as CODIGO.
    for (auto& p : items_)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

// For callers that need the parameter to exist: it throws where FindParam returns null.
TParam* TParams::ParamByName(const QString& name) const {
    TParam* p = FindParam(name);
    if (!p) throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    return p;
}

// Does not look for a name already there; FindParam would give the first of the two. The list owns
// the parameter, and the pointer stays good as the list grows, since the items are held through
// unique_ptr.
TParam* TParams::Add(const QString& name) {
    items_.push_back(std::make_unique<TParam>(name));
    return items_.back().get();
}

// Copies type, value and bound flag by name. Parameters that the other list lacks keep what they
// had, and none are added or removed.
void TParams::AssignValues(const TParams& other) {
    for (auto& p : items_) {
        TParam* o = other.FindParam(p->Name);
        if (o) {
            p->DataType = o->DataType;
            p->Value = o->Value;
            p->Bound = o->Bound;
        }
    }
}

// A digit cannot begin a parameter name, so the :2 in an array slice such as v[1:2] stays plain
// SQL.
static bool identStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
static bool identChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Takes the position of an opening quote and gives the one just after the closing quote, or the
// end of the text when it is not closed. A doubled quote is part of the text: for 'a''b' with i =
// 0 the pair at 2 and 3 is stepped over, the quote at 5 closes, and the result is 6.
int FimTextoCitado(const QString& sql, int i) {
    const int n = int(sql.size());
    // The E counts as a prefix when it stands alone. As the last letter of a longer name it does
    // not, and a backslash is then an ordinary character.
    const bool escapes = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                         (i < 2 || !identChar(sql[i - 2]));
    int j = i + 1;
    while (j < n) {
        if (escapes && sql[j] == QLatin1Char('\\')) {
            // The character after a backslash is skipped with it, so that \' does not close the
            // text. At the very end this can take j past n, which the min below corrects.
            j += 2;
            continue;
        }
        if (sql[j] == QLatin1Char('\'')) {
            if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                j += 2;
                continue;
            }
            break;
        }
        ++j;
    }
    return std::min(j + 1, n);
}

namespace {
// Walks the statement once, stepping over the places where a colon is no parameter: quoted text,
// quoted names, comments and dollar quoting. The names come back without the colon, in order of
// first appearance. For "a = :id and b = :x and c = :ID" they are id and x, and the positional
// text is "a = $1 and b = $2 and c = $1".
QStringList AnalisaParametros(const QString& sql, QString* positional) {
    QStringList names;
    QString out;
    const int n = sql.size();
    int i = 0;
    // Moves i to end and copies the stretch passed over, so that the positional text keeps it
    // letter for letter.
    auto copyUntil = [&](int end) {
        if (positional) out += sql.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        QChar c = sql[i];
        // quoted text ('...' with '' inside; E'...' with backslash escapes)
        if (c == QLatin1Char('\'')) {
            copyUntil(FimTextoCitado(sql, i));
            continue;
        }
        if (c == QLatin1Char('"')) {
            int j = sql.indexOf(QLatin1Char('"'), i + 1);
            copyUntil(j < 0 ? n : j + 1);
            continue;
        }
        // Stops at the line break, not after it; the break is then copied as an ordinary
        // character.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
            continue;
        }
        // A dollar inside a name, as in a$b$, does not open a quotation, hence the look at the
        // character before it.
        if (c == QLatin1Char('$') && (i == 0 || !identChar(sql[i - 1]))) {
            // dollar quoting: $$ ... $$ or $tag$ ... $tag$
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            // A tag may be empty but may not begin with a digit, so a placeholder such as $1 is
            // left as it is. With $f$ the text up to the next $f$ is copied whole, and a :x inside
            // it is no parameter.
            if (j < n && sql[j] == QLatin1Char('$') && (j == i + 1 || !sql[i + 1].isDigit())) {
                QString tag = sql.mid(i, j - i + 1);
                int end = sql.indexOf(tag, j + 1);
                copyUntil(end < 0 ? n : end + tag.size());
                continue;
            }
        }
        if (c == QLatin1Char(':')) {
            // A cast (::) and an assignment (:=) are copied as pairs; in x::date the word date is
            // therefore not read as a parameter.
            if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
                copyUntil(i + 2);
                continue;
            }
            if (i + 1 < n && identStart(sql[i + 1]) && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
                int j = i + 1;
                while (j < n && identChar(sql[j]))
                    ++j;
                QString name = sql.mid(i + 1, j - i - 1);
                int idx = -1;
                // A name seen before, in whatever case, takes the number it already has, so one
                // value serves all its uses.
                for (int k = 0; k < names.size(); ++k)
                    if (names[k].compare(name, Qt::CaseInsensitive) == 0) {
                        idx = k;
                        break;
                    }
                if (idx < 0) {
                    names << name;
                    idx = int(names.size()) - 1;
                }
                // Positions are counted from 1 in the statement and from 0 in the list: the first
                // name becomes $1.
                if (positional) out += QLatin1Char('$') + QString::number(idx + 1);
                i = j;
                continue;
            }
        }
        if (positional) out += c;
        ++i;
    }
    if (positional) *positional = out;
    return names;
}

// The statements of a screen are few and long (a line query of some 24 KB) and are read again for
// every row that reuses them: each text is read once per thread.
struct TParametrosLidos {
    QStringList nomes;
    QString posicional;
};
} // namespace

// Looks in the list of recent texts, then in the table of texts already read, and analyses the
// statement when both miss. Both stores belong to the thread, so no lock is needed. positional may
// be null when the caller wants the names alone.
QStringList ParseSQLParams(const QString& sql, QString* positional) {
    thread_local TRecentesPorTexto<TParametrosLidos> recentes;
    if (const TParametrosLidos* r = recentes.Procura(sql)) {
        if (positional) *positional = r->posicional;
        return r->nomes;
    }
    thread_local QHash<QString, TParametrosLidos> lidos;
    auto it = lidos.constFind(sql);
    if (it == lidos.constEnd()) {
        // Statements built with values inside them would make the table grow without end, so at
        // 512 texts it is emptied and filled anew. This comes before the insert, which gives the
        // iterator used below.
        if (lidos.size() >= 512) lidos.clear();
        TParametrosLidos l;
        l.nomes = AnalisaParametros(sql, &l.posicional);
        it = lidos.insert(sql, l);
    }
    // Texts under 256 characters are left to the table alone.
    if (sql.size() >= 256) recentes.Guarda(sql, *it);
    if (positional) *positional = it->posicional;
    return it->nomes;
}

// ================= data sources =================

TDataLink::~TDataLink() {
    // Takes the link out of the source's list, which would otherwise keep a pointer to a freed
    // object.
    SetDataSource(nullptr);
}

// Keeps both sides in step: the link leaves the old source's list before it enters the new one. No
// event is sent from here, so a link that must show the new source's data has to look at it
// itself.
void TDataLink::SetDataSource(TDataSource* ds) {
    if (src_ == ds) return;
    if (src_) {
        auto& l = src_->links_;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    src_ = ds;
    if (src_) src_->links_.push_back(this);
}

TDataSet* TDataLink::DataSet() const {
    return src_ ? src_->DataSet() : nullptr;
}

TDataSource::~TDataSource() {
    // the controls linked learn that the data set is gone; the owner's own handlers are not called,
    // as the owner is usually being freed itself (a data module's members go one by one)
    OnDataChange = nullptr;
    OnStateChange = nullptr;
    // Done while the links are still attached, so that an enabled source tells them there is no
    // data set any more. They are let go just after.
    SetDataSet(nullptr);
    // Goes over a copy, because SetDataSource removes the link from links_ while the loop runs.
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        l->SetDataSource(nullptr);
}

// The old data set forgets this source before the new one learns of it, and the event goes out
// last, when DataSet already gives the new one.
void TDataSource::SetDataSet(TDataSet* ds) {
    if (ds_ == ds) return;
    if (ds_) ds_->DetachSource(this);
    ds_ = ds;
    if (ds_) ds_->AttachSource(this);
    Notify(TDataEvent::deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const {
    return ds_ ? ds_->State() : TDataSetState::dsInactive;
}

// Links hear an event before the source's own handlers, so a handler finds the controls already up
// to date. A disabled source drops the event and does not keep it for later. OnDataChange gets the
// field when one field changed, and null when the whole record or data set did.
void TDataSource::Notify(TDataEvent ev, TField* field) {
    if (!Enabled) return;
    // A link may attach or detach during its DataEvent, which would upset a loop over links_
    // itself; hence the copy.
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        l->DataEvent(ev, field);
    switch (ev) {
    case TDataEvent::deUpdateState:
        if (OnStateChange) OnStateChange(this);
        break;
    case TDataEvent::deFieldChange:
        if (OnDataChange) OnDataChange(this, field);
        break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
        if (OnDataChange) OnDataChange(this, nullptr);
        break;
    default:
        break;
    }
}

// ================= update objects =================

TDataSetUpdateObject::~TDataSetUpdateObject() {
    // Lets go only when the data set still points here, so that an object put in its place stays
    // connected.
    if (ds_ && ds_->UpdateObject() == this) ds_->SetUpdateObject(nullptr);
}

// Sets this side alone. TDataSet::SetUpdateObject is the one that sets both sides, and it calls
// this.
void TDataSetUpdateObject::SetDataSet(TDataSet* ds) {
    ds_ = ds;
}

// Fills a statement's parameters from the fields of the same name. A parameter without a field
// keeps its value, so the caller can set extra ones by hand.
void AssignParamsFromFields(TParams& params, const TDataSet* ds) {
    for (int i = 0; i < params.Count(); ++i) {
        TParam* p = params[i];
        // The prefix asks for the value from before the change and is cut off to find the field:
        // OLD_CODIGO takes the old value of CODIGO. This lets an update find the row by its former
        // key while it writes the new one.
        bool old = p->Name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        TField* f = ds->FindField(old ? p->Name.mid(4) : p->Name);
        if (!f) continue;
        p->AssignFieldValue(f, old ? f->OldValue() : f->Value());
    }
}

// ================= TDataSet =================

TDataSet::TDataSet() = default;

// Breaks the ties in both directions: the update object and the sources would otherwise point to a
// freed data set.
TDataSet::~TDataSet() {
    if (updateObject_ && updateObject_->GetDataSet() == this) updateObject_->SetDataSet(nullptr);
    // SetDataSet calls DetachSource, which erases from sources_, so the loop needs its own copy.
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->SetDataSet(nullptr);
}

void TDataSet::AttachSource(TDataSource* s) {
    sources_.push_back(s);
}
void TDataSet::DetachSource(TDataSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

// While controls are disabled or rows are being loaded, events are dropped, not queued.
// EnableControls and EndLoad make up for them with a single deDataSetChange.
void TDataSet::DataEventToSources(TDataEvent ev, TField* f) {
    if (disableCount_ > 0 || loading_) return;
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->Notify(ev, f);
}

// Calls may be nested: the one that brings the count to 0 sends the event. A call too many is
// ignored, so the count does not go below 0.
void TDataSet::EnableControls() {
    if (disableCount_ > 0 && --disableCount_ == 0) DataEventToSources(TDataEvent::deDataSetChange, nullptr);
}

// Names are matched without regard to case, since porNome_ is searched by the folded name. Returns
// null when there is no such field.
TField* TDataSet::FindField(const QString& name) const {
    // a plain ASCII name, as field names are, folds in place without a new string: every read
    // and write of a value by name comes here
    constexpr qsizetype kCurto = 64;
    const qsizetype n = name.size();
    if (n <= kCurto) {
        char16_t dobrado[kCurto];
        const QChar* c = name.constData();
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t u = c[i].unicode();
            // One character outside ASCII sends the whole name to toCaseFolded below, as adding a
            // fixed distance folds just A to Z. The folded text lives on the stack and serves for
            // this one search.
            if (u >= 0x80) break;
            dobrado[i] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
        }
        if (i == n)
            return porNome_.value(QString::fromRawData(reinterpret_cast<const QChar*>(dobrado), n), nullptr);
    }
    return porNome_.value(name.toCaseFolded(), nullptr);
}

namespace {
// The last fields found by a name written in the program, by data set and the name's address:
// the same few names are read again and again, line after line. An entry holds only while the
// name's text is what it was, the field is still the data set's at its place and its name is
// still the text the entry holds (held here, so the same address means the same text); a data
// set or a field made again at the same address, or a buffer reused for another name, is
// looked up anew.
struct TAchado {
    // Longer names are not remembered; they go through the search by name each time.
    static constexpr qsizetype kTexto = 32;
    const TDataSet* ds = nullptr;
    const char* nome = nullptr;
    qsizetype tamanho = 0;
    char texto[kTexto] = {};
    size_t indice = 0;
    const TField* campo = nullptr;
    QString nomeCampo;
};

// Gives the one slot where this pair may be. Two pairs can share a slot, the later overwriting the
// earlier, so the caller has to check that the entry is its own. The vector keeps its size, which
// keeps the reference good.
TAchado& Achado(const TDataSet* ds, const char* nome) {
    thread_local std::vector<TAchado> achados(1024);
    const quint64 h =
        quint64(quintptr(ds) >> 4) * 0x9E3779B97F4A7C15ull ^ quint64(quintptr(nome)) * 0xC2B2AE3D27D4EB4Full;
    return achados[(h >> 40) % achados.size()];
}
} // namespace

TField* TDataSet::FindField(QLatin1StringView name) const {
    constexpr qsizetype kCurto = 64;
    const qsizetype n = name.size();
    const char* c = name.data();
    // An entry is stored only for names that fit in texto. Once tamanho equals n, the comparison
    // of n bytes therefore stays inside the array. The position is then tested before the field is
    // fetched, and the pointer before the field's name is read.
    TAchado& a = Achado(this, c);
    // the field is looked at only once it is known to be one of ours
    if (a.ds == this && a.nome == c && a.tamanho == n && std::memcmp(a.texto, c, size_t(n)) == 0 &&
        a.indice < fields_.size() && fields_[a.indice].get() == a.campo &&
        a.campo->FieldName.constData() == a.nomeCampo.constData() &&
        a.campo->FieldName.size() == a.nomeCampo.size())
        return fields_[a.indice].get();
    // Names too long for the buffer, like those with characters outside ASCII below, take the
    // general search through a QString.
    if (n > kCurto) return FindField(QString(name));
    char16_t dobrado[kCurto];
    for (qsizetype i = 0; i < n; ++i) {
        const auto u = static_cast<unsigned char>(c[i]);
        if (u >= 0x80) return FindField(QString(name));
        dobrado[i] = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : char16_t(u);
    }
    TField* f = porNome_.value(QString::fromRawData(reinterpret_cast<const QChar*>(dobrado), n), nullptr);
    // Remembered only when the field's own index leads back to it in fields_, as the quick path
    // above finds it by that index.
    if (f && n <= TAchado::kTexto && size_t(f->Index()) < fields_.size() && fields_[f->Index()].get() == f) {
        a.ds = this;
        a.nome = c;
        a.tamanho = n;
        std::memcpy(a.texto, c, size_t(n));
        a.indice = size_t(f->Index());
        a.campo = f;
        a.nomeCampo = f->FieldName;
    }
    return f;
}

// For code that cannot go on without the field: it throws, with the data set's name, where
// FindField returns null.
TField* TDataSet::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado")
                                 .arg(Name.isEmpty() ? QStringLiteral("DataSet") : Name, name));
    return f;
}

QStringList TDataSet::FieldNames() const {
    QStringList l;
    for (auto& f : fields_)
        l << f->FieldName;
    return l;
}

// Data fields have to be defined before the data set opens, while other kinds may also join an
// open one. A name may appear once, whatever its case. Adding a field marks the list as
// persistent, and Close then keeps it.
TField* TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
    if (Active() && kind == TFieldKind::fkData)
        throw EDatabaseError(QStringLiteral("Não é possível incluir campos com o conjunto de dados aberto"));
    if (FindField(name)) throw EDatabaseError(QStringLiteral("Campo '%1' duplicado").arg(name));
    auto f = std::make_unique<TField>(this, name, type, size, kind);
    f->index_ = int(fields_.size());
    IndexaCampo(f.get());
    fields_.push_back(std::move(f));
    persistent_ = true;
    // Rows already loaded grow by one null, so that index_ stays valid in them. An empty old means
    // that no copy is kept, and it has to stay empty.
    for (auto& r : rows_) {
        r->values.emplace_back();
        if (!r->old.empty()) r->old.emplace_back();
        r->changed.push_back(false);
    }
    return fields_.back().get();
}

// Fields made by AddField stay; those made from the result's columns are set aside for
// RetomaCampos.
void TDataSet::ClearFields() {
    if (persistent_) return;
    // kept for a new open on the same columns: a query opened line after line makes its
    // hundreds of fields once
    guardados_ = std::move(fields_);
    // The index moves together with the fields it points to. The containers moved from are then
    // cleared, so that they are known to be empty.
    guardadosPorNome_ = std::move(porNome_);
    fields_.clear();
    porNome_.clear();
}

// Takes back the fields set aside by ClearFields, and returns false when the caller has to make
// them anew. The number of columns is compared here, and porNome_ returns as it was, so it fits
// columns with the names of the last open.
bool TDataSet::RetomaCampos(const std::vector<TColunaResultado>& Colunas) {
    if (persistent_ || !fields_.empty() || guardados_.empty() || guardados_.size() != Colunas.size())
        return false;
    fields_ = std::move(guardados_);
    porNome_ = std::move(guardadosPorNome_);
    guardados_.clear();
    guardadosPorNome_.clear();
    for (size_t i = 0; i < fields_.size(); ++i) {
        const TColunaResultado& c = Colunas[i];
        TField& f = *fields_[i];
        // Assigning over the object keeps its address, so pointers to the field still hold, but
        // its labels, formats and handlers go back to those of a new field.
        f = TField(this, c.nome, c.tipo, c.size);
        f.Precision = c.precision;
        f.Scale = c.scale;
        f.index_ = int(i);
    }
    return true;
}

// Finds or makes the field for a column of the result. Returns null when the name belongs to a
// field that is not a data field: such a field takes no value from the query.
TField* TDataSet::BindResultColumn(const QString& name, TFieldType type, int size, int precision, int scale) {
    TField* f = FindField(name);
    if (!f) {
        auto nf = std::make_unique<TField>(this, name, type, size);
        nf->index_ = int(fields_.size());
        IndexaCampo(nf.get());
        fields_.push_back(std::move(nf));
        f = fields_.back().get();
    } else if (f->FieldKind != TFieldKind::fkData) {
        return nullptr;
    }
    // A field defined beforehand keeps what it states and gets only what it leaves open: an
    // unknown type, a size or precision of 0, a negative scale. A Currency field over a Float
    // column stays Currency.
    if (f->DataType == TFieldType::ftUnknown) f->DataType = type;
    if (f->Size == 0) f->Size = size;
    if (f->Precision == 0) f->Precision = precision;
    if (f->Scale < 0) f->Scale = scale;
    return f;
}

// Sends its event on a real change alone. Code that enters a state for a moment, such as
// CalcRecord or RecordVisible, assigns state_ directly so that controls do not see it.
void TDataSet::SetState(TDataSetState s) {
    if (state_ == s) return;
    state_ = s;
    DataEventToSources(TDataEvent::deUpdateState, nullptr);
}

// The old values of a new row are nulls in full number, not an empty list. OldValue of an inserted
// row is thus null and not the value just typed.
std::unique_ptr<TDataSet::Record> TDataSet::NewRecord() {
    auto r = std::make_unique<Record>();
    size_t n = fields_.size();
    r->values.resize(n);
    r->old.resize(n);
    r->changed.assign(n, false);
    r->id = nextId_++;
    return r;
}

// loading_ silences the events until EndLoad, or until Open finishes.
void TDataSet::BeginLoad() {
    loading_ = true;
    rows_.clear();
    view_.clear();
}

// Takes the values in the order of the result's columns. With an empty resultMap_, column and
// field have the same position; otherwise resultMap_ gives the field of each column.
void TDataSet::LoadRow(const std::vector<QVariant>& values) {
    const size_t n = fields_.size();
    auto r = std::make_unique<Record>();
    if (resultMap_.empty() && values.size() == n) {
        r->values = values; // the usual case: a field per column and nothing else
    } else {
        r->values.resize(n);
        for (size_t c = 0; c < values.size(); ++c) {
            // With resultMap_ {0, -1, 1}, column 1 is dropped and column 2 goes to field 1. A
            // column past the end of the map is dropped too.
            const int f = resultMap_.empty() ? int(c) : c < resultMap_.size() ? resultMap_[c] : -1;
            if (f >= 0 && size_t(f) < n) r->values[f] = values[c];
        }
    }
    r->changed.assign(n, false);
    r->id = nextId_++;
    // a row as loaded keeps no copy of its values as they were: they are the same until the
    // row is first edited (see AntigosGuardados)
    CalcRecord(r.get());
    // Calculated before it joins rows_: if OnCalcFields throws, the list does not hold a half-made
    // row.
    rows_.push_back(std::move(r));
}

// During Open the state is not yet dsBrowse, so just the flag falls and Open itself builds the
// view and sends the events. On a data set already open, both are done here.
void TDataSet::EndLoad() {
    if (!loading_) return;
    loading_ = false;
    if (Active() && state_ == TDataSetState::dsBrowse) {
        RebuildView(0);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// Runs OnCalcFields for one record, which need not be the current one. Nothing happens without a
// handler or without a calculated field. calcDepth_ stops a handler that changes values from
// starting another calculation inside its own.
void TDataSet::CalcRecord(Record* r) {
    if (!OnCalcFields || calcDepth_ > 0) return;
    bool any = false;
    for (auto& f : fields_)
        if (f->FieldKind == TFieldKind::fkCalculated) any = true;
    if (!any) return;
    Record* saved = tempRec_;
    TDataSetState savedState = state_;
    // From here the fields read and write r, and in dsCalcFields SetFieldValue stores the value
    // without checks or events. Both members go back to what they were on either way out.
    tempRec_ = r;
    state_ = TDataSetState::dsCalcFields;
    ++calcDepth_;
    try {
        OnCalcFields(this);
    } catch (...) {
        --calcDepth_;
        tempRec_ = saved;
        state_ = savedState;
        throw;
    }
    --calcDepth_;
    tempRec_ = saved;
    state_ = savedState;
}

// The state becomes dsBrowse only after InternalOpen has succeeded, so a query that fails leaves
// the data set closed and without rows. The view is built before the events go out, because
// controls read the rows as soon as they hear of them.
void TDataSet::Open() {
    if (Active()) return;
    RunEvent(BeforeOpen);
    rows_.clear();
    view_.clear();
    resultMap_.clear();
    maisLinhas_ = false;
    try {
        InternalOpen();
    } catch (...) {
        loading_ = false;
        rows_.clear();
        throw;
    }
    loading_ = false;
    // Assigned directly, not through SetState, which would send its event before the view exists.
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    RebuildView(0);
    DataEventToSources(TDataEvent::deUpdateState, nullptr);
    DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    RunEvent(AfterOpen);
    RunEvent(AfterScroll);
}

void TDataSet::Close() {
    // Cleared even when the data set is already closed: LeTodasLinhas loops while this is true,
    // and LeMaisLinhas returns at once on a closed data set, so a true left here would loop for
    // ever.
    maisLinhas_ = false;
    if (!Active()) return;
    RunEvent(BeforeClose);
    InternalClose();
    // An edit in progress and cached changes not yet applied are dropped here without a question;
    // BeforeClose is the last moment to save them.
    editBuf_.reset();
    rows_.clear();
    view_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    // the connection it read through may be gone (freed before this data set was closed)
    if (TCustomConnection* c = Connection(); TCustomConnection::Existe(c)) c->ForgetPending(this);
    // The parsed filter was made against the present fields, which may go just below. The text
    // stays, and RecordVisible parses it again after the next open.
    filterExpr_.reset();
    ClearFields();
    SetState(TDataSetState::dsInactive);
    DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    RunEvent(AfterClose);
}

// Posts a pending edit first, then runs a full Close and Open, with the events of both. Controls
// are silent meanwhile and redraw once at the end. EnableControls is called on the failing way
// too, or the count would stay up and the screen dead.
void TDataSet::Refresh() {
    CheckBrowseMode();
    RunEvent(BeforeRefresh);
    TBookmark b = GetBookmark();
    QVariantList keyVals;
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    (void)b;
    EnableControls();
    RunEvent(AfterRefresh);
}

// A row has to pass three tests in turn: its update status, the filter text and OnFilterRecord.
// The handler sees just the rows the text let through, so it can hide more but cannot bring one
// back.
bool TDataSet::RecordVisible(Record* r) {
    if (std::find(statusFilter_.begin(), statusFilter_.end(), r->status) == statusFilter_.end()) return false;
    if (!filtered_) return true;
    // A filter given while the data set was closed is parsed here, at its first use, when the
    // fields exist.
    if (!filterExpr_ && !filterText_.trimmed().isEmpty()) filterExpr_ = TFilterExpr::Parse(filterText_, this);
    bool accept = true;
    Record* saved = tempRec_;
    TDataSetState savedState = state_;
    // Lets the expression and the handler read r through the ordinary fields, though the cursor is
    // elsewhere.
    tempRec_ = r;
    state_ = TDataSetState::dsFilter;
    try {
        if (filterExpr_) accept = filterExpr_->Evaluate(this);
        if (accept && OnFilterRecord) OnFilterRecord(this, accept);
    } catch (...) {
        tempRec_ = saved;
        state_ = savedState;
        throw;
    }
    tempRec_ = saved;
    state_ = savedState;
    return accept;
}

// Tests the rows again and places the cursor on the row with keepId, or on the first one if that
// row is hidden or keepId is 0. With four rows of which the second is hidden, view_ is {0, 2, 3},
// and keeping the third row gives cur_ = 1.
void TDataSet::RebuildView(quint64 keepId) {
    view_.clear();
    for (int i = 0; i < int(rows_.size()); ++i)
        if (RecordVisible(rows_[i].get())) view_.push_back(i);
    cur_ = view_.empty() ? -1 : 0;
    if (keepId)
        for (int i = 0; i < int(view_.size()); ++i)
            if (rows_[view_[i]]->id == keepId) cur_ = i;
    bof_ = true;
    eof_ = view_.empty();
}

TDataSet::Record* TDataSet::CurrentRecord() const {
    if (cur_ < 0 || cur_ >= int(view_.size())) return nullptr;
    return rows_[view_[cur_]].get();
}

// The order matters: a record set for a moment (calculation, filter, apply, drawing of another
// row) comes before the edit buffer, and that before the row at the cursor. Returns null on an
// empty view.
TDataSet::Record* TDataSet::ActiveBuffer() const {
    if (tempRec_) return tempRec_;
    if ((state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) && editBuf_)
        return editBuf_.get();
    return CurrentRecord();
}

// Ids stay with a row while indexes shift on insert and delete. Hidden rows are searched too.
TDataSet::Record* TDataSet::FindById(quint64 id) const {
    for (auto& r : rows_)
        if (r->id == id) return r.get();
    return nullptr;
}

namespace {
// A row loaded and not edited since keeps no copy of its old values; one is made before its
// values first change.
template <typename TRegistro> void AntigosGuardados(TRegistro* r) {
    // A copy already there is left alone: it holds the values from before the first pending
    // change, and a second edit must not replace them.
    if (r && r->old.empty() && !r->values.empty()) r->old = r->values;
}
} // namespace

// Throws on a closed data set, but gives a null when there is no row or when the record has no
// place for the field.
QVariant TDataSet::GetFieldValue(const TField* f) const {
    if (!Active()) throw EDatabaseError(QStringLiteral("%1: Conjunto de dados fechado").arg(Name));
    Record* r = ActiveBuffer();
    if (!r || f->index_ >= int(r->values.size())) return QVariant();
    return r->values[f->index_];
}

QVariant TDataSet::GetOldValue(const TField* f) const {
    Record* r = ActiveBuffer();
    if (!r || f->index_ >= int(r->values.size())) return QVariant();
    // the edit buffer of a row holds its values only: the old values are the row's. A row never
    // edited since it was loaded has no copy: its values are the old ones.
    if (r == editBuf_.get())
        if (Record* linha = CurrentRecord(); linha && linha->id == r->id) r = linha;
    // When a change is being applied, the row already holds the new values, so the copy has to
    // exist by then; Edit makes it before a value can change.
    return r->old.empty() ? r->values[f->index_] : r->old[f->index_];
}

bool TDataSet::GetFieldModified(const TField* f) const {
    Record* r = ActiveBuffer();
    if (!r) return false;
    return r->changed[f->index_];
}

// Stores a value already converted by TField::SetValue. The order is check, store, validate, mark
// as changed, OnChange, calculated fields, event, so that handlers and controls see a finished
// change.
void TDataSet::SetFieldValue(TField* f, const QVariant& v) {
    // Calculating and filtering write straight into the record under work: no edit mode is needed,
    // and nothing is marked as changed.
    if (state_ == TDataSetState::dsCalcFields || state_ == TDataSetState::dsFilter) {
        if (tempRec_) tempRec_->values[f->index_] = v;
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Conjunto de dados não está em modo de edição ou inserção")
                                 .arg(Name.isEmpty() ? QStringLiteral("DataSet") : Name));
    if (f->ReadOnly && f->FieldKind == TFieldKind::fkData)
        throw EDatabaseError(QStringLiteral("O campo '%1' não pode ser modificado").arg(f->FieldName));
    Record* r = editBuf_.get();
    if (!f->OnValidate) {
        r->values[f->index_] = v;
    } else {
        // The new value goes in before OnValidate runs, as the handler reads it through the field.
        // If the handler throws, the former value returns and the field is not marked as changed.
        QVariant before = r->values[f->index_];
        r->values[f->index_] = v;
        try {
            f->OnValidate(f);
        } catch (...) {
            r->values[f->index_] = before;
            throw;
        }
    }
    r->changed[f->index_] = true;
    modified_ = true;
    if (f->OnChange) f->OnChange(f);
    // Only a data field starts a new calculation; a calculated one set by hand does not.
    if (f->FieldKind == TFieldKind::fkData) CalcRecord(r);
    DataEventToSources(TDataEvent::deFieldChange, f);
}

// Checks that the data set is open, not that it is in browse mode; CheckBrowseMode does the
// latter. op is the operation named in the message.
void TDataSet::EnsureBrowse(const char* op) {
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: Operação %2 com o conjunto de dados fechado")
                                 .arg(Name.isEmpty() ? QStringLiteral("DataSet") : Name, QLatin1String(op)));
}

// Does nothing, events included, when the position is the same. bof_ and eof_ are not touched
// here: the callers set them.
void TDataSet::DoScroll(int newCur) {
    if (newCur == cur_) return;
    RunEvent(BeforeScroll);
    cur_ = newCur;
    DataEventToSources(TDataEvent::deDataSetScroll, nullptr);
    RunEvent(AfterScroll);
}

// Posts a pending edit before moving, like the other moves, so a row that cannot be saved keeps
// the cursor where it is.
void TDataSet::First() {
    CheckBrowseMode();
    if (!view_.empty()) DoScroll(0);
    bof_ = true;
    eof_ = view_.empty();
}

// Counts the rows that pass the filters, and first fetches whatever the query still has to give,
// which can be slow on a large result.
int TDataSet::RecordCount() const {
    LeTodasLinhas();
    return int(view_.size());
}

// Fetches one more block of rows. InternalFetch adds them to rows_ and tells whether more remain.
// The view is built anew, which would send the cursor to the first row, so the row is kept by its
// id and bof_ is put back.
void TDataSet::LeMaisLinhas() {
    if (!maisLinhas_ || !Active()) return;
    const Record* atual = CurrentRecord();
    const quint64 id = atual ? atual->id : 0;
    const bool fim = eof_, inicio = bof_;
    bool mais = false;
    try {
        mais = InternalFetch();
    } catch (...) {
        // After a failure no more rows are expected; without this LeTodasLinhas would ask again
        // without end.
        maisLinhas_ = false;
        RebuildView(id);
        throw;
    }
    maisLinhas_ = mais;
    RebuildView(id);
    // An end reported earlier stands only if there is still no row to show.
    eof_ = fim && view_.empty();
    bof_ = inicio;
}

// Const because reading a count needs it, though it does load rows. Needed before whatever depends
// on the whole result: Last, Insert, Locate, Lookup and RecordCount.
void TDataSet::LeTodasLinhas() const {
    auto* ds = const_cast<TDataSet*>(this);
    while (ds->maisLinhas_)
        ds->LeMaisLinhas();
}

// The last row is known only after the whole result is read. eof_ is then true although the cursor
// stands on a real row.
void TDataSet::Last() {
    CheckBrowseMode();
    LeTodasLinhas();
    if (!view_.empty()) DoScroll(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

// eof_ comes when a move fails, not on reaching the last row: with three rows, two calls reach the
// third with eof_ false, and the next call leaves the cursor there and sets it. Loops that run
// until eof_ depend on this to treat the last row.
void TDataSet::Next() {
    CheckBrowseMode();
    // On the last row loaded, another block is asked for before the end is declared.
    if (maisLinhas_ && cur_ >= int(view_.size()) - 1) LeMaisLinhas();
    if (view_.empty() || cur_ >= int(view_.size()) - 1) {
        eof_ = true;
        return;
    }
    bof_ = false;
    DoScroll(cur_ + 1);
    eof_ = false;
}

// The mirror of Next: on the first row the cursor stays and bof_ becomes true.
void TDataSet::Prior() {
    CheckBrowseMode();
    if (view_.empty() || cur_ <= 0) {
        bof_ = true;
        return;
    }
    eof_ = false;
    DoScroll(cur_ - 1);
    bof_ = false;
}

// Returns how many rows were really passed, negative when going back. From the last row but one, a
// distance of 5 gives 1: the first step moves, the second sets eof_ and ends the loop.
int TDataSet::MoveBy(int distance) {
    int moved = 0;
    while (distance > 0 && !eof_) {
        int before = cur_;
        Next();
        if (cur_ != before) ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        int before = cur_;
        Prior();
        if (cur_ != before) --moved;
        ++distance;
    }
    return moved;
}

// Counted from 1 within the visible rows. Rows are fetched until the number is reached; one out of
// range leaves the cursor where it is, without an error.
void TDataSet::SetRecNo(int recNo) {
    CheckBrowseMode();
    while (maisLinhas_ && recNo > int(view_.size()))
        LeMaisLinhas();
    if (recNo < 1 || recNo > int(view_.size())) return;
    DoScroll(recNo - 1);
    bof_ = eof_ = false;
}

// Does nothing if an edit or insert is already under way. Changes go to a copy of the row, so
// Cancel has just to drop the copy.
void TDataSet::Edit() {
    EnsureBrowse("Edit");
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    // With no row to change, editing starts a new one.
    if (view_.empty()) {
        Insert();
        return;
    }
    if (ReadOnly)
        throw EDatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    RunEvent(BeforeEdit);
    Record* r = CurrentRecord();
    AntigosGuardados(r);
    // the edit buffer takes the row's values and which fields the pending cached change already
    // touched; the old values stay with the row alone (GetOldValue reads them there)
    std::vector<QVariant> antigos = std::move(r->old);
    // The copy is made while the old values are moved aside, so they are not copied with the rest.
    // It keeps the row's id, by which GetOldValue finds the row again.
    editBuf_ = std::make_unique<Record>(*r);
    r->old = std::move(antigos);
    modified_ = false;
    SetState(TDataSetState::dsEdit);
    RunEvent(AfterEdit);
}

// The new row lives in editBuf_ alone until Post; rows_ and view_ do not change here. A pending
// edit is posted first, and the remaining rows are fetched so that the place of the new one is
// taken in the complete view.
void TDataSet::Insert() {
    EnsureBrowse("Insert");
    CheckBrowseMode();
    LeTodasLinhas();
    if (ReadOnly)
        throw EDatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    RunEvent(BeforeInsert);
    RunEvent(BeforeScroll);
    editBuf_ = NewRecord();
    editBuf_->status = TUpdateStatus::usInserted;
    // The new row will go before the current one; -1 puts it at the end.
    insertPos_ = cur_ < 0 ? -1 : cur_;
    modified_ = false;
    SetState(TDataSetState::dsInsert);
    try {
        if (OnNewRecord) OnNewRecord(this);
    } catch (...) {
        // A handler that fails to fill in the defaults cancels the insertion, and the data set is
        // back in browse mode.
        editBuf_.reset();
        SetState(TDataSetState::dsBrowse);
        throw;
    }
    // values set by OnNewRecord count as changes of the new row, but not as user modification
    modified_ = false;
    DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    RunEvent(AfterInsert);
    RunEvent(AfterScroll);
}

// An Insert whose place is then changed to the end of the rows.
void TDataSet::Append() {
    EnsureBrowse("Append");
    CheckBrowseMode();
    Insert();
    insertPos_ = -1;
}

// Moving away from a row saves it. What the post throws goes through to the caller, whose own
// operation then does not take place.
void TDataSet::CheckBrowseMode() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

// Ends an edit or insert. Editors hand over their text first, then BeforePost and the required
// fields are checked, then the row is written, or left pending with cached updates. When something
// throws on the way, the data set stays in edit or insert with the user's input, unless a handler
// cancels it.
void TDataSet::Post() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
        // On a closed data set this throws; in browse mode there is nothing to post and the call
        // is harmless.
        if (!Active()) EnsureBrowse("Post");
        return;
    }
    DataEventToSources(TDataEvent::deUpdateState, nullptr); // lets editors write their pending text
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        if (s->OnUpdateData && disableCount_ == 0) s->OnUpdateData(s);
    RunEvent(BeforePost);
    // Checked after BeforePost, so that a handler can still fill in a missing value, and before
    // the row is touched.
    for (auto& f : fields_)
        if (f->Required && f->FieldKind == TFieldKind::fkData && isNull(editBuf_->values[f->index_]))
            throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayLabel));
    bool inserting = state_ == TDataSetState::dsInsert;
    // Repeats only when OnPostError answers daRetry; the failed attempt has put editBuf_ and the
    // state back, so the next one starts from the same point.
    for (;;) {
        try {
            if (inserting) {
                // The buffer itself becomes the row. raw stays good while rows_ shifts its
                // elements, as the record does not move in memory.
                auto rec = std::move(editBuf_);
                Record* raw = rec.get();
                int rowPos;
                // insertPos_ counts visible rows and has to be turned into an index of rows_: with
                // view_ {0, 2, 5} and insertPos_ 1, the new row goes in at index 2, just before
                // the row the cursor was on.
                if (insertPos_ < 0 || insertPos_ >= int(view_.size()))
                    rowPos = int(rows_.size());
                else
                    rowPos = view_[insertPos_];
                rows_.insert(rows_.begin() + rowPos, std::move(rec));
                try {
                    if (!CachedUpdates) {
                        // While the row is applied, the fields that fill the statement's
                        // parameters read this record.
                        tempRec_ = raw;
                        state_ = TDataSetState::dsApply;
                        InternalApplyRow(TUpdateKind::ukInsert);
                        tempRec_ = nullptr;
                        // The row now equals what was written, so it has no pending change, and
                        // its old values are the present ones.
                        raw->status = TUpdateStatus::usUnmodified;
                        raw->old = raw->values;
                        std::fill(raw->changed.begin(), raw->changed.end(), false);
                    }
                } catch (...) {
                    tempRec_ = nullptr;
                    state_ = TDataSetState::dsInsert;
                    // Gives the record back to editBuf_ and takes it out of rows_, so that the
                    // user's input is still there to correct or to try again.
                    auto it =
                        std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == raw; });
                    editBuf_ = std::move(*it);
                    rows_.erase(it);
                    throw;
                }
                quint64 id = raw->id;
                state_ = TDataSetState::dsBrowse;
                editBuf_.reset();
                // an inserted row stays visible even when a filter would hide it, so the user sees what was
                // just added
                view_.clear();
                for (int i = 0; i < int(rows_.size()); ++i)
                    if (rows_[i]->id == id || RecordVisible(rows_[i].get())) view_.push_back(i);
                for (int i = 0; i < int(view_.size()); ++i)
                    if (rows_[view_[i]]->id == id) cur_ = i;
            } else {
                Record* r = CurrentRecord();
                // A row still to be inserted stays an insert however often it is edited, since the
                // database does not know it yet.
                bool keepInserted = r->status == TUpdateStatus::usInserted;
                // Without cached updates the row is written when this edit changed something or
                // when it had a change pending from before.
                const bool aplica =
                    !CachedUpdates && (keepInserted || modified_ || r->status != TUpdateStatus::usUnmodified);
                // the row as it was, to put back when writing it fails (with cached updates
                // nothing is written here: the edit buffer's values simply move in)
                std::optional<Record> backup;
                if (aplica) {
                    backup = *r;
                    // Copied, not moved, so that editBuf_ still has the input if the write fails.
                    r->values = editBuf_->values;
                    r->changed = editBuf_->changed;
                } else {
                    r->values = std::move(editBuf_->values);
                    r->changed = std::move(editBuf_->changed);
                }
                if (!keepInserted && modified_) r->status = TUpdateStatus::usModified;
                // Makes ApplyUpdates write the row again, even if a former version of it went out
                // in the same transaction.
                if (!keepInserted) r->appliedTx = 0;
                if (aplica) {
                    try {
                        tempRec_ = r;
                        state_ = TDataSetState::dsApply;
                        InternalApplyRow(keepInserted ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
                        tempRec_ = nullptr;
                    } catch (...) {
                        tempRec_ = nullptr;
                        // Back to editing, with the row as it was before the attempt and the input
                        // still in editBuf_.
                        state_ = TDataSetState::dsEdit;
                        *r = std::move(*backup);
                        throw;
                    }
                    r->status = TUpdateStatus::usUnmodified;
                    r->old = r->values;
                    std::fill(r->changed.begin(), r->changed.end(), false);
                }
                editBuf_.reset();
                state_ = TDataSetState::dsBrowse;
            }
            break;
        } catch (EAbort&) {
            // An abort goes straight to the caller, without OnPostError.
            throw;
        } catch (EDatabaseError& e) {
            if (dynamic_cast<EConflitoEscrita*>(&e)) throw; // the caller's to answer
            // The answer if the handler does not set one: the same error goes on to the caller.
            TDataAction action = TDataAction::daFail;
            if (OnPostError) OnPostError(this, e, action);
            if (action == TDataAction::daRetry) continue;
            if (action == TDataAction::daAbort) Abort();
            throw;
        }
    }
    modified_ = false;
    bof_ = eof_ = false;
    DataEventToSources(TDataEvent::deUpdateState, nullptr);
    DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    RunEvent(AfterPost);
}

// The row itself was not touched during the edit, so dropping the buffer is enough to undo it.
// Outside edit and insert nothing happens.
void TDataSet::Cancel() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    RunEvent(BeforeCancel);
    bool wasInsert = state_ == TDataSetState::dsInsert;
    editBuf_.reset();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    if (wasInsert) {
        if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    } else
        DataEventToSources(TDataEvent::deRecordChange, nullptr);
    RunEvent(AfterCancel);
    if (wasInsert) RunEvent(AfterScroll);
}

// A row being inserted is merely cancelled. For a row being edited the edit is cancelled and the
// row is then deleted. BeforeDelete can still prevent it by throwing, as nothing has been removed
// by then.
void TDataSet::Delete() {
    EnsureBrowse("Delete");
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw EDatabaseError(
            QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    if (state_ == TDataSetState::dsEdit) Cancel();
    RunEvent(BeforeDelete);
    for (;;) {
        try {
            Record* r = CurrentRecord();
            int rowIdx = view_[cur_];
            if (!CachedUpdates) {
                // A row that was inserted but not written has nothing to delete in the database,
                // so it just leaves the list.
                if (r->status != TUpdateStatus::usInserted) {
                    tempRec_ = r;
                    TDataSetState saved = state_;
                    state_ = TDataSetState::dsApply;
                    try {
                        InternalApplyRow(TUpdateKind::ukDelete);
                    } catch (...) {
                        tempRec_ = nullptr;
                        state_ = saved;
                        throw;
                    }
                    tempRec_ = nullptr;
                    state_ = saved;
                }
                rows_.erase(rows_.begin() + rowIdx);
            } else if (r->status == TUpdateStatus::usInserted) {
                rows_.erase(rows_.begin() + rowIdx); // never reached the database
            } else {
                // The row stays in rows_ so that ApplyUpdates can send the delete and
                // CancelUpdates can bring it back. Whether it still shows depends on
                // statusFilter_.
                r->status = TUpdateStatus::usDeleted;
                r->appliedTx = 0;
            }
            break;
        } catch (EAbort&) {
            throw;
        } catch (EDatabaseError& e) {
            if (dynamic_cast<EConflitoEscrita*>(&e)) throw; // the caller's to answer
            TDataAction action = TDataAction::daFail;
            if (OnDeleteError) OnDeleteError(this, e, action);
            if (action == TDataAction::daRetry) continue;
            if (action == TDataAction::daAbort) Abort();
            throw;
        }
    }
    int keep = cur_;
    view_.clear();
    for (int i = 0; i < int(rows_.size()); ++i)
        if (RecordVisible(rows_[i].get())) view_.push_back(i);
    // The cursor keeps its position and so lands on the row that followed. After the last of four
    // rows goes, min(3, 2) puts it on the new last one.
    cur_ = view_.empty() ? -1 : std::min(keep, int(view_.size()) - 1);
    eof_ = view_.empty();
    bof_ = view_.empty();
    DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    RunEvent(AfterDelete);
    RunEvent(AfterScroll);
}

// Undoes the pending change of the current row alone; CancelUpdates does it for all rows. For a
// pending insert, undoing means removing the row.
void TDataSet::RevertRecord() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    Record* r = CurrentRecord();
    if (!r) return;
    if (r->status == TUpdateStatus::usInserted) {
        Delete();
        return;
    }
    // An empty old means the values have not changed since they were loaded, so there is nothing
    // to put back.
    if (!r->old.empty()) r->values = r->old;
    std::fill(r->changed.begin(), r->changed.end(), false);
    r->status = TUpdateStatus::usUnmodified;
    DataEventToSources(TDataEvent::deRecordChange, nullptr);
}

// Reads the current row again from its source and leaves the others alone. A value read becomes
// both the present and the old one, and a column without a field is passed over.
void TDataSet::RefreshRecord() {
    CheckBrowseMode();
    Record* r = CurrentRecord();
    if (!r) return;
    auto cols = InternalRefreshRecord();
    // The loop writes into old by index, which needs the list to have its full size.
    AntigosGuardados(r);
    for (auto& [name, value] : cols) {
        TField* f = FindField(name);
        if (!f) continue;
        r->values[f->index_] = value;
        r->old[f->index_] = value;
        r->changed[f->index_] = false;
    }
    CalcRecord(r);
    DataEventToSources(TDataEvent::deRecordChange, nullptr);
}

// ---- locate, bookmarks ----

static bool valuesMatch(const QVariant& a, const QVariant& b, const TField* f, int options) {
    // A null matches a null and nothing else; it equals neither 0 nor empty text.
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
    // Numbers are compared as doubles with a small tolerance, so that 0.1 + 0.2 finds 0.3. Text
    // that is no number simply does not match.
    if (IsNumericType(f->DataType)) {
        double x = a.toDouble(), y = 0;
        if (b.typeId() == QMetaType::QString) {
            if (!TryStrToFloat(b.toString(), y)) return false;
        } else
            y = b.toDouble();
        return std::fabs(x - y) < 1e-9;
    }
    if (f->DataType == TFieldType::ftDate || f->DataType == TFieldType::ftDateTime) {
        QVariant c;
        try {
            // The value sought passes through the same conversion as a stored one, so a date field
            // ignores the time. Text that is no date is no match, not an error.
            c = f->Convert(b);
        } catch (EConvertError&) {
            return false;
        }
        return a.toDateTime() == c.toDateTime();
    }
    QString x = a.toString(), y = b.toString();
    Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The row's text has to begin with the one sought: "Maria" finds "Maria Silva". Both options
    // count for text alone, not for numbers and dates.
    if (options & loPartialKey) return x.startsWith(y, cs);
    return x.compare(y, cs) == 0;
}

// Moves to the first visible row whose fields match all the values; field names are separated by
// semicolons. Without a match the cursor stays. An unknown field, or a number of values unlike
// that of the fields, throws.
bool TDataSet::Locate(const QString& keyFields, const QVariantList& values, int options) {
    CheckBrowseMode();
    LeTodasLinhas();
    QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<TField*> fs;
    for (auto& n : names)
        fs.push_back(FieldByName(n.trimmed()));
    if (int(fs.size()) != values.size())
        throw EDatabaseError(QStringLiteral("Número de valores diferente do número de campos em Locate"));
    for (int i = 0; i < int(view_.size()); ++i) {
        Record* r = rows_[view_[i]].get();
        bool ok = true;
        for (size_t k = 0; k < fs.size() && ok; ++k)
            ok = valuesMatch(r->values[fs[k]->index_], values[int(k)], fs[k], options);
        if (ok) {
            DoScroll(i);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// Like Locate but without moving the cursor or posting an edit, so values typed and not yet posted
// are not seen. The match is exact and minds case. One result field gives its plain value, several
// give a list in their order, and no match gives an invalid variant. A value missing from the list
// counts as null.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields) {
    LeTodasLinhas();
    QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<TField*> fs;
    for (auto& n : names)
        fs.push_back(FieldByName(n.trimmed()));
    QStringList res = resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < int(view_.size()); ++i) {
        Record* r = rows_[view_[i]].get();
        bool ok = true;
        for (size_t k = 0; k < fs.size() && ok; ++k)
            ok = valuesMatch(r->values[fs[k]->index_], values.value(int(k)), fs[k], 0);
        if (!ok) continue;
        if (res.size() == 1) return r->values[FieldByName(res[0].trimmed())->index_];
        QVariantList out;
        for (auto& n : res)
            out << r->values[FieldByName(n.trimmed())->index_];
        return out;
    }
    return QVariant();
}

// The bookmark is the row's id, so it survives a change of filter or of row positions. 0 means
// that there was no row.
TBookmark TDataSet::GetBookmark() const {
    Record* r = CurrentRecord();
    return r ? r->id : 0;
}

// A row hidden by a filter is not valid here, and GotoBookmark would throw for it.
bool TDataSet::BookmarkValid(TBookmark b) const {
    if (!b) return false;
    for (int i : view_)
        if (rows_[i]->id == b) return true;
    return false;
}

// Throws when the row is not in the view; ask BookmarkValid first when that may happen.
void TDataSet::GotoBookmark(TBookmark b) {
    CheckBrowseMode();
    for (int i = 0; i < int(view_.size()); ++i)
        if (rows_[view_[i]]->id == b) {
            DoScroll(i);
            bof_ = eof_ = false;
            return;
        }
    throw EDatabaseError(QStringLiteral("Registro não encontrado"));
}

// ---- filters ----

void TDataSet::SetFilter(const QString& f) {
    // The text is kept even while the data set is closed or not filtered, and takes effect once
    // both allow it. On an open data set it is parsed at once.
    filterText_ = f;
    filterExpr_.reset();
    if (Active() && !f.trimmed().isEmpty()) filterExpr_ = TFilterExpr::Parse(f, this);
    if (Active() && filtered_) {
        CheckBrowseMode();
        // The cursor stays on its row if the new filter lets it through, and otherwise goes to the
        // first one.
        quint64 keep = GetBookmark();
        RebuildView(keep);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// Switches the filter text and OnFilterRecord together. Posts a pending edit and leaves the cursor
// on the first row, so a caller that needs its place keeps a bookmark.
void TDataSet::SetFiltered(bool f) {
    if (filtered_ == f) return;
    filtered_ = f;
    if (Active()) {
        CheckBrowseMode();
        RebuildView(0);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// ---- cached updates ----

void TDataSet::SetUpdateObject(TDataSetUpdateObject* u) {
    // Keeps the pointers of both sides in agreement: the former object lets go of this data set,
    // and the new one learns of it. The data set does not own the object.
    if (updateObject_ == u) return;
    TDataSetUpdateObject* old = updateObject_;
    updateObject_ = u;
    if (old && old->GetDataSet() == this) old->SetDataSet(nullptr);
    if (u && u->GetDataSet() != this) u->SetDataSet(this);
}

// Looks at all rows, also those the filters hide, as a deleted row may be. An edit not yet posted
// does not count.
bool TDataSet::UpdatesPending() const {
    for (auto& r : rows_)
        if (r->status != TUpdateStatus::usUnmodified) return true;
    return false;
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == TDataSetState::dsInsert) return TUpdateStatus::usInserted;
    Record* r = ActiveBuffer();
    return r ? r->status : TUpdateStatus::usUnmodified;
}

TUpdateStatus TDataSet::UpdateStatusAt(int row) const {
    if (row < 0 || row >= int(view_.size())) return TUpdateStatus::usUnmodified;
    return rows_[view_[row]]->status;
}

// Chooses the rows shown by their pending change, for instance the deleted ones alone. An empty
// list hides them all.
void TDataSet::SetUpdateStatusFilter(std::initializer_list<TUpdateStatus> statuses) {
    CheckBrowseMode();
    statusFilter_.assign(statuses.begin(), statuses.end());
    if (Active()) {
        RebuildView(0);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// Writes one row. OnUpdateRecord has the first word: applied, skip and defer end the matter, abort
// throws, and another answer hands the row to the update object. Without a handler the update
// object writes it directly.
void TDataSet::InternalApplyRow(TUpdateKind kind) {
    if (OnUpdateRecord) {
        TUpdateAction action = TUpdateAction::uaFail;
        OnUpdateRecord(this, kind, action);
        // Tells ApplyOne that the row was put off and has to stay pending.
        if (action == TUpdateAction::uaDefer) adiado_ = true;
        if (action == TUpdateAction::uaApplied || action == TUpdateAction::uaSkip ||
            action == TUpdateAction::uaDefer)
            return;
        if (action == TUpdateAction::uaAbort) Abort();
        if (updateObject_) updateObject_->Apply(kind);
        return;
    }
    if (updateObject_) updateObject_->Apply(kind);
}

// Writes one row as if it were the current one and asks OnUpdateError what to do about a failure.
// True means the row counts as written, a skipped one included; false means it stays pending.
// Retry goes round the loop, and fail passes the error on.
bool TDataSet::ApplyOne(Record* r, TUpdateKind kind) {
    for (;;) {
        Record* saved = tempRec_;
        TDataSetState savedState = state_;
        tempRec_ = r;
        state_ = TDataSetState::dsApply;
        adiado_ = false;
        try {
            // Thrown inside the try, so that OnUpdateError hears of this as of another database
            // error.
            if (!OnUpdateRecord && !updateObject_)
                throw EDatabaseError(QStringLiteral("%1: não há objeto de atualização").arg(Name));
            InternalApplyRow(kind);
            tempRec_ = saved;
            state_ = savedState;
            return !adiado_;
        } catch (EAbort&) {
            tempRec_ = saved;
            state_ = savedState;
            throw;
        } catch (EDatabaseError& e) {
            TUpdateAction action = TUpdateAction::uaFail;
            // a conflict is the caller's to answer
            if (OnUpdateError && !dynamic_cast<EConflitoEscrita*>(&e)) OnUpdateError(this, e, kind, action);
            // Put back before the answer is acted on, since some of the ways out leave the
            // function right there.
            tempRec_ = saved;
            state_ = savedState;
            switch (action) {
            case TUpdateAction::uaRetry:
                continue;
            case TUpdateAction::uaSkip:
            case TUpdateAction::uaApplied:
                return true;
            case TUpdateAction::uaDefer:
                return false;
            case TUpdateAction::uaAbort:
                Abort();
            default:
                throw;
            }
        }
    }
}

// Writes the pending rows in the order they have in rows_. Outside a transaction they are settled
// at once by CommitUpdates. Inside one they stay pending, marked with its number, until
// CommitUpdates is called with that number; after a rollback the next transaction has another
// number, and they are written again.
void TDataSet::ApplyUpdates() {
    CheckBrowseMode();
    TCustomConnection* conn = Connection();
    const quint64 tx = conn && conn->InTransaction() ? conn->TransactionNumber() : 0;
    // A mark for rows written without a transaction. It has to differ from 0, which means not
    // written.
    const quint64 semTransacao = quint64(-1);
    // inside a transaction the connection learns of the writes before the first one, so that a
    // rollback to a savepoint reaches them even when a later row fails
    if (tx) conn->AddPending(this);
    std::vector<Record*> linhas;
    for (auto& r : rows_)
        linhas.push_back(r.get());
    try {
        for (Record* r : linhas) {
            if (r->status == TUpdateStatus::usUnmodified) continue;
            if (tx && r->appliedTx == tx) continue; // already written in this transaction
            TUpdateKind kind = r->status == TUpdateStatus::usInserted  ? TUpdateKind::ukInsert
                               : r->status == TUpdateStatus::usDeleted ? TUpdateKind::ukDelete
                                                                       : TUpdateKind::ukModify;
            // A deferred row gets no mark, so the next ApplyUpdates tries it again.
            if (!ApplyOne(r, kind)) continue;
            r->appliedTx = tx ? tx : semTransacao;
            // The connection's write mark at this point tells, on a rollback to a savepoint, which
            // rows were written after it.
            r->appliedMark = tx ? conn->MarcaEscrita() : 0;
        }
    } catch (...) {
        // without a transaction every row written so far is on the server for good
        if (!tx) CommitUpdates(semTransacao);
        throw;
    }
    if (!tx) CommitUpdates(semTransacao);
}

// Writes the current row with the kind given and leaves its status and marks as they were.
void TDataSet::ApplyRecord(TUpdateKind kind) {
    CheckBrowseMode();
    Record* r = CurrentRecord();
    if (!r) return;
    ApplyOne(r, kind);
}

// For a rollback to a savepoint: rows written after it count as not written again. With marks 3, 5
// and 8 and marca 5, only the row with 8 is reset; the one equal to marca stays.
void TDataSet::UndoAppliedAfter(quint64 transacao, quint64 marca) {
    for (auto& r : rows_)
        if (r->appliedTx == transacao && r->appliedMark > marca) {
            r->appliedTx = 0;
            r->appliedMark = 0;
        }
}

// Settles the rows written in the transaction given; the rest stay pending. A row edited after it
// was written has appliedTx 0 and is therefore not taken for a settled one. The cursor keeps its
// row if that row is still there.
void TDataSet::CommitUpdates(quint64 transacao) {
    quint64 keep = GetBookmark();
    bool any = false;
    for (size_t i = 0; i < rows_.size();) {
        Record* r = rows_[i].get();
        if (r->status != TUpdateStatus::usUnmodified && r->appliedTx != 0 && r->appliedTx == transacao) {
            any = true;
            if (r->status == TUpdateStatus::usDeleted) {
                // The next row moves into this index, so i stays as it is.
                rows_.erase(rows_.begin() + i);
                continue;
            }
            r->status = TUpdateStatus::usUnmodified;
            // the values written are the old ones now: a row without old values reads them there
            r->old.clear();
            r->old.shrink_to_fit();
            std::fill(r->changed.begin(), r->changed.end(), false);
            r->appliedTx = 0;
        }
        ++i;
    }
    if (any && Active()) {
        RebuildView(keep);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// Drops the pending changes of all rows: inserted ones vanish, changed and deleted ones return
// with their old values. An edit in progress is cancelled first, and the cursor ends on the first
// row.
void TDataSet::CancelUpdates() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    for (size_t i = 0; i < rows_.size();) {
        Record* r = rows_[i].get();
        if (r->status == TUpdateStatus::usInserted) {
            rows_.erase(rows_.begin() + i);
            continue;
        }
        if (!r->old.empty()) r->values = r->old;
        r->status = TUpdateStatus::usUnmodified;
        std::fill(r->changed.begin(), r->changed.end(), false);
        r->appliedTx = 0;
        ++i;
    }
    if (Active()) {
        RebuildView(0);
        DataEventToSources(TDataEvent::deDataSetChange, nullptr);
    }
}

// ---- view access ----

QVariant TDataSet::ValueAt(int row, const TField* f) const {
    // For lists that show several rows: row counts visible rows from 0. The row being edited shows
    // what is in the buffer, and the others what they store. Outside the range the result is null.
    if ((state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) && editBuf_) {
        if (state_ == TDataSetState::dsEdit && row == cur_) return editBuf_->values[f->index_];
    }
    if (row < 0 || row >= int(view_.size())) return QVariant();
    return rows_[view_[row]]->values[f->index_];
}

QString TDataSet::DisplayTextAt(int row, const TField* f) const {
    // while a row is inserted the fields show the new row, not the stored row the cursor left
    if (row == cur_ && !tempRec_ && state_ != TDataSetState::dsInsert) return f->DisplayText();
    if (row < 0 || row >= int(view_.size())) return QString();
    // Pointing tempRec_ at the row lets the field and its OnGetText read it without a move of the
    // cursor or scroll events. It has to be put back even when the handler throws, or later reads
    // would all come from that row.
    auto* self = const_cast<TDataSet*>(this);
    Record* saved = self->tempRec_;
    self->tempRec_ = rows_[view_[row]].get();
    QString t;
    try {
        t = f->DisplayText();
    } catch (...) {
        self->tempRec_ = saved;
        throw;
    }
    self->tempRec_ = saved;
    return t;
}

// ================= local filter =================

TFiltroLocal::TFiltroLocal(TDataSet& ds, const QString& Filtro)
    : ds_(ds), filtro_(ds.Filter()), filtrado_(ds.Filtered()), evento_(ds.OnFilterRecord) {
    // The filter is off while the text changes, so the rows are tested against the new one once,
    // when it is switched on again. An OnFilterRecord already set stays in force and works
    // together with the new text.
    ds_.SetFiltered(false);
    ds_.SetFilter(Filtro);
    ds_.SetFiltered(true);
}

TFiltroLocal::TFiltroLocal(TDataSet& ds, std::function<bool(const TDataSet&)> Aceita)
    : ds_(ds), filtro_(ds.Filter()), filtrado_(ds.Filtered()), evento_(ds.OnFilterRecord) {
    ds_.SetFiltered(false);
    // Takes the place of the data set's own handler until the destructor returns it. The filter
    // text is emptied as well, so that Aceita alone decides.
    ds_.OnFilterRecord = [Aceita = std::move(Aceita)](TDataSet* d, bool& aceita) { aceita = Aceita(*d); };
    ds_.SetFilter(QString());
    ds_.SetFiltered(true);
}

// Puts back the text, the handler and the switch, again with the filter off meanwhile. The data
// set has to outlive this object. The cursor's place is not kept.
TFiltroLocal::~TFiltroLocal() {
    ds_.SetFiltered(false);
    ds_.OnFilterRecord = evento_;
    ds_.SetFilter(filtro_);
    ds_.SetFiltered(filtrado_);
}
