/*
 * Turns a filter's text into a tree of condition nodes and evaluates that tree. A lexer cuts the
 * text into tokens, and a recursive descent parser reads them one token ahead, resolving field
 * names in the data set as it goes. The leaf nodes keep pointers to fields and read their values
 * at each evaluation, so one parsed tree serves row after row. It also means that the data set's
 * fields must outlive the tree. Errors of syntax and unknown fields are raised while parsing.
 */
#include "platform/FilterExpr.h"
#include "platform/DB.h"

#include <QRegularExpression>
#include <cmath>

namespace {

enum class Tok { End, Ident, Str, Num, Op, LParen, RParen };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

// Gives one token per call and End once the text is used up. Keywords come out as plain Ident
// tokens; the parser tells them from field names.
class Lexer {
  public:
    explicit Lexer(const QString& s) : s_(s) {}
    Token Next() {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        if (i_ >= s_.size()) return {Tok::End, {}};
        QChar c = s_[i_];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QChar q = c;
            QString v;
            ++i_;
            while (i_ < s_.size()) {
                if (s_[i_] == q) {
                    // A doubled quote inside a literal stands for one quote, so 'D''Oeste' gives
                    // D'Oeste. The other kind of quote needs no doubling.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                        v += q;
                        i_ += 2;
                        continue;
                    }
                    break;
                }
                v += s_[i_++];
            }
            // The loop stops on the closing quote without consuming it, so reaching the end of the
            // text here means that the quote never came.
            if (i_ >= s_.size()) throw EDatabaseError(QStringLiteral("Filtro inválido: texto sem fim"));
            ++i_;
            return {Tok::Str, v};
        }
        if (c == QLatin1Char('(')) return ++i_, Token{Tok::LParen, QStringLiteral("(")};
        if (c == QLatin1Char(')')) return ++i_, Token{Tok::RParen, QStringLiteral(")")};
        // Brackets let a field name hold blanks or signs that would otherwise end it: [Data
        // Pedido] is one Ident.
        if (c == QLatin1Char('[')) {
            int j = s_.indexOf(QLatin1Char(']'), i_);
            if (j < 0) throw EDatabaseError(QStringLiteral("Filtro inválido: nome de campo sem fim"));
            QString name = s_.mid(i_ + 1, j - i_ - 1);
            i_ = j + 1;
            return {Tok::Ident, name};
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') ||
            c == QLatin1Char('!')) {
            QString op(c);
            ++i_;
            // Takes the longest operator, so "<=" is not read as "<" followed by "=". Only "<" may
            // be followed by ">".
            if (i_ < s_.size() &&
                (s_[i_] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[i_] == QLatin1Char('>'))))
                op += s_[i_++];
            return {Tok::Op, op};
        }
        // A minus or a point starts a number only when a digit follows. There is no arithmetic in
        // the syntax, so "-5" is one token.
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i_ + 1 < s_.size() &&
                            s_[i_ + 1].isDigit())) {
            int j = i_ + 1;
            while (j < s_.size() && (s_[j].isDigit() || s_[j] == QLatin1Char('.')))
                ++j;
            Token t{Tok::Num, s_.mid(i_, j - i_)};
            i_ = j;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i_ + 1;
            // Points stay in the name, so a qualified name reaches FindField whole.
            while (j < s_.size() &&
                   (s_[j].isLetterOrNumber() || s_[j] == QLatin1Char('_') || s_[j] == QLatin1Char('.')))
                ++j;
            Token t{Tok::Ident, s_.mid(i_, j - i_)};
            i_ = j;
            return t;
        }
        throw EDatabaseError(QStringLiteral("Filtro inválido: caractere '%1'").arg(c));
    }

  private:
    QString s_;
    int i_ = 0;
};

// One side of a condition: a field, read when evaluated, or a fixed value. NULL leaves both unset,
// and the invalid literal then counts as null.
struct Operand {
    const TField* field = nullptr;
    QVariant literal;
    bool isNullLit = false;
};

QVariant operandValue(const Operand& o) {
    return o.field ? o.field->Value() : o.literal;
}

bool nullish(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

class Compare : public TFilterExpr {
  public:
    Compare(Operand a, QString op, Operand b, int opts)
        : a_(std::move(a)), op_(std::move(op)), b_(std::move(b)), opts_(opts) {}
    bool Evaluate(const TDataSet*) const override {
        QVariant x = operandValue(a_), y = operandValue(b_);
        // Null has no order: two nulls are equal, a null differs from any value, and "<", ">",
        // "<=" and ">=" are false as soon as one side is null.
        if (nullish(x) || nullish(y)) {
            bool bothNull = nullish(x) && nullish(y);
            if (op_ == QLatin1String("=")) return bothNull;
            if (op_ == QLatin1String("<>") || op_ == QLatin1String("!=")) return !bothNull;
            return false;
        }
        // The field decides how both sides are compared, the left one first. Two literals have no
        // field and are compared as text.
        const TField* f = a_.field ? a_.field : b_.field;
        int c = 0;
        if (f && (IsNumericType(f->DataType))) {
            double dx = toNum(x), dy = toNum(y);
            // Values closer than 1e-9 count as equal, so a stored 0.1 + 0.2 matches 0.3. The same
            // holds for the order: "<" is false for that pair and "<=" true.
            c = std::fabs(dx - dy) < 1e-9 ? 0 : (dx < dy ? -1 : 1);
        } else if (f && (f->DataType == TFieldType::ftDate || f->DataType == TFieldType::ftDateTime)) {
            // Both sides pass through the field's own conversion, so that a date written as text
            // in the filter is compared as a date and not letter by letter.
            QDateTime dx = f->Convert(x).toDateTime(), dy = f->Convert(y).toDateTime();
            c = dx == dy ? 0 : (dx < dy ? -1 : 1);
        } else {
            QString sx = x.toString(), sy = y.toString();
            Qt::CaseSensitivity cs = (opts_ & foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // 'AB*' keeps "AB" and accepts "ABC"; a lone '*' leaves an empty prefix, which every
            // text that is not null begins with. A star coming from another field's value is taken
            // literally.
            if (op_ == QLatin1String("=") && !(opts_ & foNoPartialCompare) && !b_.field &&
                sy.endsWith(QLatin1Char('*')))
                return sx.startsWith(sy.left(sy.size() - 1), cs);
            c = sx.compare(sy, cs);
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (op_ == QLatin1String("=")) return c == 0;
        if (op_ == QLatin1String("<>") || op_ == QLatin1String("!=")) return c != 0;
        if (op_ == QLatin1String("<")) return c < 0;
        if (op_ == QLatin1String(">")) return c > 0;
        if (op_ == QLatin1String("<=")) return c <= 0;
        if (op_ == QLatin1String(">=")) return c >= 0;
        return false;
    }

  private:
    static double toNum(const QVariant& v) {
        if (v.typeId() == QMetaType::QString) {
            double d = 0;
            TryStrToFloat(v.toString(), d);
            return d;
        }
        return v.toDouble();
    }
    Operand a_;
    QString op_;
    Operand b_;
    int opts_;
};

// Besides null, an empty text counts as null here, unlike in Compare, where an empty text is an
// ordinary value.
class IsNull : public TFilterExpr {
  public:
    IsNull(Operand a, bool negate) : a_(std::move(a)), neg_(negate) {}
    bool Evaluate(const TDataSet*) const override {
        QVariant v = operandValue(a_);
        bool n = nullish(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        return neg_ ? !n : n;
    }

  private:
    Operand a_;
    bool neg_;
};

// The pattern is translated to a regular expression once, in the constructor, so that each row
// only pays for the match.
class Like : public TFilterExpr {
  public:
    Like(Operand a, const QString& pattern, bool negate, int opts) : a_(std::move(a)), neg_(negate) {
        QString rx;
        for (QChar c : pattern) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                rx += QStringLiteral(".*");
            else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
                rx += QLatin1Char('.');
            else
                rx += QRegularExpression::escape(QString(c));
        }
        // Anchored at both ends, so 'AB%' accepts "ABC" but not "XAB"; text in the middle needs a
        // wildcard on each side.
        re_ = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                 (opts & foCaseInsensitive) ? QRegularExpression::CaseInsensitiveOption
                                                            : QRegularExpression::NoPatternOption);
    }
    bool Evaluate(const TDataSet*) const override {
        QVariant v = operandValue(a_);
        // A null satisfies neither LIKE nor NOT LIKE, so this comes before the negation.
        if (nullish(v)) return false;
        bool m = re_.match(v.toString()).hasMatch();
        return neg_ ? !m : m;
    }

  private:
    Operand a_;
    QRegularExpression re_;
    bool neg_;
};

// Joins two conditions, or negates one: for '!' only a_ is set and b_ is null. The right side is
// evaluated only when the left one does not settle the result.
class Logic : public TFilterExpr {
  public:
    Logic(char op, std::unique_ptr<TFilterExpr> a, std::unique_ptr<TFilterExpr> b)
        : op_(op), a_(std::move(a)), b_(std::move(b)) {}
    bool Evaluate(const TDataSet* ds) const override {
        switch (op_) {
        case '&':
            return a_->Evaluate(ds) && b_->Evaluate(ds);
        case '|':
            return a_->Evaluate(ds) || b_->Evaluate(ds);
        default:
            // Plain inversion, without a third "unknown" state: a < 5 is false for a null a, so
            // NOT (a < 5) is true.
            return !a_->Evaluate(ds);
        }
    }

  private:
    char op_;
    std::unique_ptr<TFilterExpr> a_, b_;
};

// Each level of precedence has its method, from OR (loosest) through AND and NOT to a single
// condition. Every method starts with tok_ on its first token and leaves it on the first one it
// did not use.
class Parser {
  public:
    Parser(const QString& text, const TDataSet* ds) : lex_(text), ds_(ds), text_(text) { tok_ = lex_.Next(); }

    std::unique_ptr<TFilterExpr> ParseAll() {
        auto e = parseOr();
        // Anything left after a whole expression is an error, as in "a = 1 b". An empty text fails
        // too, in parseOperand, so callers must handle "no filter" before parsing.
        if (tok_.kind != Tok::End) fail();
        return e;
    }

  private:
    [[noreturn]] void fail() const { throw EDatabaseError(QStringLiteral("Filtro inválido: %1").arg(text_)); }
    bool keyword(const char* kw) const {
        return tok_.kind == Tok::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    void advance() { tok_ = lex_.Next(); }

    std::unique_ptr<TFilterExpr> parseOr() {
        auto l = parseAnd();
        while (keyword("OR")) {
            advance();
            // The tree grows to the left: a OR b AND c gives OR(a, AND(b, c)), because parseAnd
            // takes its whole group before returning here.
            l = std::make_unique<Logic>('|', std::move(l), parseAnd());
        }
        return l;
    }
    std::unique_ptr<TFilterExpr> parseAnd() {
        auto l = parseNot();
        while (keyword("AND")) {
            advance();
            l = std::make_unique<Logic>('&', std::move(l), parseNot());
        }
        return l;
    }
    std::unique_ptr<TFilterExpr> parseNot() {
        if (keyword("NOT")) {
            advance();
            // Calling itself allows repeated NOTs. NOT binds tighter than AND: NOT a = 1 AND b = 2
            // negates the first comparison only.
            return std::make_unique<Logic>('!', parseNot(), nullptr);
        }
        return parsePrimary();
    }
    Operand parseOperand() {
        Operand o;
        if (tok_.kind == Tok::Str)
            o.literal = tok_.text;
        else if (tok_.kind == Tok::Num)
            o.literal = tok_.text.toDouble();
        else if (tok_.kind == Tok::Ident) {
            if (tok_.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                o.isNullLit = true;
            else {
                o.field = ds_->FindField(tok_.text);
                if (!o.field)
                    throw EDatabaseError(
                        QStringLiteral("Filtro inválido: campo '%1' não encontrado").arg(tok_.text));
            }
        } else
            fail();
        advance();
        return o;
    }
    std::unique_ptr<TFilterExpr> parsePrimary() {
        if (tok_.kind == Tok::LParen) {
            advance();
            auto e = parseOr();
            if (tok_.kind != Tok::RParen) fail();
            advance();
            return e;
        }
        Operand a = parseOperand();
        if (keyword("IS")) {
            advance();
            bool neg = false;
            if (keyword("NOT")) {
                neg = true;
                advance();
            }
            if (!keyword("NULL")) fail();
            advance();
            return std::make_unique<IsNull>(std::move(a), neg);
        }
        bool negLike = false;
        // After an operand, NOT can only begin NOT LIKE; a NOT before the condition was already
        // taken by parseNot.
        if (keyword("NOT")) {
            advance();
            negLike = true;
            if (!keyword("LIKE")) fail();
        }
        if (keyword("LIKE")) {
            advance();
            if (tok_.kind != Tok::Str) fail();
            QString pat = tok_.text;
            advance();
            // The options are copied into the node, so changing the data set's FilterOptions later
            // has no effect until the text is parsed again.
            return std::make_unique<Like>(std::move(a), pat, negLike, ds_->FilterOptions);
        }
        if (tok_.kind != Tok::Op) fail();
        QString op = tok_.text;
        advance();
        Operand b = parseOperand();
        // Comparing with NULL becomes an IS NULL test, so that empty texts count as null here too.
        if (b.isNullLit && (op == QLatin1String("=") || op == QLatin1String("<>")))
            return std::make_unique<IsNull>(std::move(a), op != QLatin1String("="));
        return std::make_unique<Compare>(std::move(a), op, std::move(b), ds_->FilterOptions);
    }

    Lexer lex_;
    const TDataSet* ds_;
    QString text_;
    Token tok_;
};

} // namespace

std::unique_ptr<TFilterExpr> TFilterExpr::Parse(const QString& text, const TDataSet* ds) {
    return Parser(text, ds).ParseAll();
}
