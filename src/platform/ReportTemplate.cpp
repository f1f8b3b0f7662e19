/*
 * Turns the JSON text of a report template into the TReportTemplate that the rest of the program
 * uses, and answers a few questions about the loaded result. Loading from a file ends in loading
 * from text, which parses the JSON and hands the root to Parser. Parser walks the tree in a fixed
 * order, since later steps use the kind, default font and page size set by earlier ones. Each JSON
 * object gets its own Reader, which checks types, supplies defaults and finally rejects members
 * nobody asked for. A problem in the template surfaces as an EReportTemplateError, and the
 * template being loaded into is replaced only after the whole parse succeeds.
 */
#include "platform/ReportTemplate.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <nlohmann/json.hpp>
#include <set>

using json = nlohmann::ordered_json;

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Reads one JSON object of the template, remembering which members were read so that a
// misspelt member is reported instead of silently ignored.
class Reader {
  public:
    // Keeps references to the JSON object and to the origin text, so both must outlive the reader.
    // The path is a copy, grown step by step into something like
    // "relatório.groups[0].header.elements[2]" for error messages.
    Reader(const json& j, QString path, const QString& origin)
        : j_(j), path_(std::move(path)), origin_(origin) {
        if (!j_.is_object()) Fail(QStringLiteral("esperado um objeto"));
    }

    // Being noreturn, it lets callers go on as if the check had passed, and lets Choice end
    // without a return value. The member name, when given, is appended to the path.
    [[noreturn]] void Fail(const QString& why, const QString& member = QString()) const {
        QString where = member.isEmpty() ? path_ : path_ + QLatin1Char('.') + member;
        // The three values go into a single arg call, so a "%1" inside a file name or a member
        // value is not taken for a placeholder.
        throw EReportTemplateError(
            QStringLiteral("Modelo de relatório inválido (%1): %2: %3")
                .arg(origin_.isEmpty() ? QStringLiteral("texto") : origin_, where, why));
    }

    QString Path(const QString& member) const { return path_ + QLatin1Char('.') + member; }
    const QString& Origin() const { return origin_; }

    // Returns null both for an absent member and for one written as null, so null in a template
    // means "use the default". The key is recorded before the lookup, which keeps Done from
    // reporting a null member as unknown.
    const json* Get(const char* key) {
        used_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() || it->is_null() ? nullptr : &*it;
    }
    // Only tests presence: it does not mark the member as read, and a member holding null or ""
    // still counts.
    bool Has(const char* key) const { return j_.contains(key); }

    // The default replaces an absent or null member only; an explicit "" comes back as an empty
    // string.
    QString Str(const char* key, const QString& def = QString()) {
        const json* v = Get(key);
        if (!v) return def;
        if (!v->is_string()) Fail(QStringLiteral("esperado um texto"), q(key));
        return q(v->get<std::string>());
    }
    // Values below `min` are refused, so unless a caller passes another minimum no negative number
    // gets through. The default itself is not checked against it.
    double Num(const char* key, double def, double min = 0) {
        const json* v = Get(key);
        if (!v) return def;
        if (!v->is_number()) Fail(QStringLiteral("esperado um número"), q(key));
        double d = v->get<double>();
        if (d < min) Fail(QStringLiteral("valor abaixo de %1").arg(min), q(key));
        return d;
    }
    bool Flag(const char* key, bool def) {
        const json* v = Get(key);
        if (!v) return def;
        if (!v->is_boolean()) Fail(QStringLiteral("esperado true ou false"), q(key));
        return v->get<bool>();
    }
    // An empty string counts as no colour given and yields the default, which may be an invalid
    // QColor meaning "none".
    QColor Color(const char* key, const QColor& def) {
        QString s = Str(key);
        if (s.isEmpty()) return def;
        QColor c = QColor::fromString(s);
        if (!c.isValid()) Fail(QStringLiteral("cor desconhecida \"%1\"").arg(s), q(key));
        return c;
    }
    // A list of names: "A;B" or ["A", "B"].
    QStringList Names(const char* key) {
        const json* v = Get(key);
        if (!v) return {};
        QStringList out;
        if (v->is_string()) {
            // "Cod; Num;" gives "Cod" and "Num": the empty piece after the last semicolon is
            // dropped and the blank before "Num" is trimmed.
            for (const QString& s : q(v->get<std::string>()).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                out << s.trimmed();
        } else if (v->is_array()) {
            for (const json& e : *v) {
                if (!e.is_string()) Fail(QStringLiteral("esperada uma lista de nomes"), q(key));
                out << q(e.get<std::string>()).trimmed();
            }
        } else {
            Fail(QStringLiteral("esperada uma lista de nomes"), q(key));
        }
        return out;
    }
    // Compares without regard to case and returns the value paired with the name. Names that did
    // not match are collected on the way, so by the time the loop runs out they form the full list
    // of options shown in the error.
    template <typename E>
    E Choice(const char* key, E def, std::initializer_list<std::pair<const char*, E>> options) {
        QString s = Str(key);
        if (s.isEmpty()) return def;
        QStringList names;
        for (auto& [name, value] : options) {
            if (s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
            names << QLatin1String(name);
        }
        Fail(QStringLiteral("valor \"%1\" desconhecido (use %2)").arg(s, names.join(QStringLiteral(", "))),
             q(key));
    }

    // Reports the first member that was never read.
    void Done() const {
        // Must run after the last read of the object, because a member not yet asked for looks the
        // same as a misspelt one. The JSON type keeps the members in file order, so the one
        // reported is the first in the text.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key())) Fail(QStringLiteral("propriedade desconhecida"), q(it.key()));
    }

  private:
    const json& j_;
    QString path_;
    const QString& origin_;
    std::set<std::string> used_;
};

// Fills a template from the JSON root. Methods that create their own Reader also call Done on it;
// ReadSection borrows its caller's Reader and leaves Done to the caller.
class Parser {
  public:
    // Holds references to the template and the origin text, which have to stay alive while Run
    // works.
    Parser(TReportTemplate& t, const QString& origin) : t_(t), origin_(origin) {}

    // The order of the steps matters: the kind decides how the page is read, and elements take
    // their default font from the template and their default width from the page size. Reading a
    // band before the font or the page would give its elements the wrong defaults.
    void Run(const json& root) {
        Reader r(root, QStringLiteral("relatório"), origin_);
        QString ext = QFileInfo(origin_).suffix().toUpper();
        // The file extension only picks the default kind; an explicit "kind" member wins over it.
        // With no origin the extension is empty and the default is graphic.
        bool textByExt = ext == QLatin1String("R40") || ext == QLatin1String("R80");
        t_.Kind = r.Choice("kind", textByExt ? TReportKind::Text : TReportKind::Graphic,
                           {{"graphic", TReportKind::Graphic}, {"text", TReportKind::Text}});
        t_.ReportName = r.Str("report");
        if (const json* f = r.Get("font")) t_.Font = ReadFont(*f, r.Path(QStringLiteral("font")), t_.Font);
        ReadPage(r.Get("page"), ext);
        text_ = t_.IsText();
        t_.PageHeader = ReadBand(r.Get("pageHeader"), r.Path(QStringLiteral("pageHeader")));
        t_.PageFooter = ReadBand(r.Get("pageFooter"), r.Path(QStringLiteral("pageFooter")));
        // Page bands go through the same ReadBand as the others, so the kinds they may not hold
        // are refused here afterwards. HasDrillDown relies on this when it leaves the page bands
        // out of its search.
        for (const TReportBand* b : {&t_.PageHeader, &t_.PageFooter})
            for (const TReportElement& e : b->Elements)
                if (e.Kind == TReportElementKind::Aggregate || e.Kind == TReportElementKind::SubReport)
                    r.Fail(
                        QStringLiteral("totais e sub-relatórios não cabem no cabeçalho ou rodapé de página"),
                        b == &t_.PageHeader ? QStringLiteral("pageHeader") : QStringLiteral("pageFooter"));
        ReadSection(r, t_.Main, 0);
        r.Done();
    }

  private:
    // Starts from `base`, so a font object needs to name only what differs: {"bold": true} keeps
    // the family and size of the template font.
    TReportFont ReadFont(const json& j, const QString& path, const TReportFont& base) {
        Reader r(j, path, origin_);
        TReportFont f = base;
        f.Family = r.Str("family", f.Family);
        f.Size = r.Num("size", f.Size, 1);
        f.Bold = r.Flag("bold", f.Bold);
        f.Italic = r.Flag("italic", f.Italic);
        f.Underline = r.Flag("underline", f.Underline);
        r.Done();
        return f;
    }

    void ReadPage(const json* j, const QString& ext) {
        TReportPageSetup& p = t_.Page;
        // In a text template, widths and heights count character columns and lines instead of
        // millimetres. The extension R40 gives 40 columns and anything else 80; the margins start
        // at zero, and a height of 0 exempts the page from the vertical margin check below.
        if (t_.IsText()) {
            p = TReportPageSetup();
            p.Size = QStringLiteral("text");
            p.Width = ext == QLatin1String("R40") ? 40 : 80;
            p.Height = 0;
            p.Left = p.Top = p.Right = p.Bottom = 0;
        }
        // Without a "page" object the values already in the setup stand, including the text
        // defaults just assigned.
        if (!j) return;
        Reader r(*j, QStringLiteral("relatório.page"), origin_);
        // Each branch reads only the members that suit its kind. "size" or "orientation" in a text
        // template, or "width" in a graphic one, is therefore left unread and reported by Done as
        // unknown.
        if (t_.IsText()) {
            p.Width = r.Num("width", p.Width, 1);
            p.Height = r.Num("height", p.Height);
        } else {
            // Fetched raw because the member has two forms: [width, height] in mm, or the name of
            // a paper.
            const json* size = r.Get("size");
            if (size && size->is_array()) {
                if (size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
                    r.Fail(QStringLiteral("esperado [largura, altura] em mm"), QStringLiteral("size"));
                p.Size = QStringLiteral("custom");
                p.Width = (*size)[0].get<double>();
                p.Height = (*size)[1].get<double>();
                if (p.Width <= 0 || p.Height <= 0)
                    r.Fail(QStringLiteral("tamanho inválido"), QStringLiteral("size"));
            } else if (size) {
                if (!size->is_string())
                    r.Fail(QStringLiteral("esperado um nome de papel"), QStringLiteral("size"));
                p.Size = q(size->get<std::string>());
                static const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
                    {"A3", QPageSize::A3}, {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
                    {"A6", QPageSize::A6}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
                bool found = false;
                for (auto& [name, id] : papers)
                    if (p.Size.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                        // The paper is stored upright, A4 as 210 by 297 mm. Orientation is kept
                        // apart in Landscape, and PageSize() does the swap.
                        QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
                        p.Width = mm.width();
                        p.Height = mm.height();
                        found = true;
                    }
                if (!found)
                    r.Fail(QStringLiteral("papel \"%1\" desconhecido (use A3, A4, A5, A6, Letter, Legal ou "
                                          "[largura, altura])")
                               .arg(p.Size),
                           QStringLiteral("size"));
            }
            p.Landscape = r.Choice("orientation", false, {{"portrait", false}, {"landscape", true}});
        }
        // One number sets all four margins; a list must have exactly four, in the order left, top,
        // right, bottom.
        if (const json* m = r.Get("margins")) {
            if (m->is_number()) {
                p.Left = p.Top = p.Right = p.Bottom = m->get<double>();
            } else if (m->is_array() && m->size() == 4) {
                double v[4];
                for (int i = 0; i < 4; ++i) {
                    if (!(*m)[i].is_number())
                        r.Fail(QStringLiteral("esperado um número"), QStringLiteral("margins"));
                    v[i] = (*m)[i].get<double>();
                }
                p.Left = v[0], p.Top = v[1], p.Right = v[2], p.Bottom = v[3];
            } else {
                r.Fail(QStringLiteral("esperado um número ou [esquerda, topo, direita, base]"),
                       QStringLiteral("margins"));
            }
        }
        // The fraction is cut off, so 2.9 gives 2 columns; the minimum of 1 keeps the count from
        // reaching zero.
        p.DetailColumns = int(r.Num("detailColumns", 1, 1));
        p.ColumnGap = r.Num("columnGap", 0);
        r.Done();
        // Checked against the oriented size, so it has to come after size, orientation and
        // margins. On upright A4, left and right margins of 105 mm each add up to 210 and are
        // refused, as no width would remain.
        QSizeF sz = t_.PageSize();
        if (p.Left + p.Right >= sz.width() || (sz.height() > 0 && p.Top + p.Bottom >= sz.height()))
            r.Fail(QStringLiteral("as margens não deixam espaço na página"), QStringLiteral("margins"));
    }

    // Serves both the main section, whose members sit in the root object, and sub-reports, whose
    // members sit in the element's own object. `depth` counts the sub-reports around this section
    // and is passed on through every band to its elements.
    void ReadSection(Reader& r, TReportSection& s, int depth) {
        s.DataSet = r.Str("dataSet");
        s.Title = ReadBand(r.Get("title"), r.Path(QStringLiteral("title")), depth);
        s.Detail = ReadBand(r.Get("detail"), r.Path(QStringLiteral("detail")), depth);
        s.Summary = ReadBand(r.Get("summary"), r.Path(QStringLiteral("summary")), depth);
        if (const json* g = r.Get("groups")) {
            if (!g->is_array()) r.Fail(QStringLiteral("esperada uma lista"), QStringLiteral("groups"));
            int i = 0;
            for (const json& gj : *g) {
                QString path = r.Path(QStringLiteral("groups[%1]").arg(i++));
                Reader gr(gj, path, origin_);
                TReportGroup grp;
                grp.Name = gr.Str("name");
                // A group may break on several fields, written as "A;B" or as a list; at least one
                // is required.
                grp.Fields = gr.Names("field");
                if (grp.Fields.isEmpty())
                    gr.Fail(QStringLiteral("falta o campo que quebra o grupo"), QStringLiteral("field"));
                grp.KeepTogether = gr.Flag("keepTogether", false);
                grp.NewPage = gr.Flag("newPage", false);
                grp.MinSpace = gr.Num("minSpace", 0);
                grp.ReprintHeader = gr.Flag("reprintHeader", false);
                grp.Header = ReadBand(gr.Get("header"), gr.Path(QStringLiteral("header")), depth);
                grp.Footer = ReadBand(gr.Get("footer"), gr.Path(QStringLiteral("footer")), depth);
                gr.Done();
                s.Groups.push_back(std::move(grp));
            }
            // Runs after the whole list is read, so an empty "groups" list is accepted in a
            // section without a data set.
            if (s.DataSet.isEmpty() && !s.Groups.empty())
                r.Fail(QStringLiteral("grupos precisam de um conjunto de dados"), QStringLiteral("dataSet"));
        }
    }

    // An absent or null member gives a band with Present unset, while an empty object {} gives one
    // that is present but has no elements.
    TReportBand ReadBand(const json* j, const QString& path, int depth = 0) {
        TReportBand b;
        if (!j) return b;
        Reader r(*j, path, origin_);
        b.Present = true;
        b.Name = r.Str("name");
        b.VisibleIf = r.Str("visibleIf");
        if (const json* els = r.Get("elements")) {
            if (!els->is_array()) r.Fail(QStringLiteral("esperada uma lista"), QStringLiteral("elements"));
            int i = 0;
            for (const json& e : *els)
                b.Elements.push_back(ReadElement(e, r.Path(QStringLiteral("elements[%1]").arg(i++)), depth));
        }
        // The default height reaches down to the lowest element: one at y 2 with height 5 and one
        // at y 10 with height 4 give 14. Sub-reports are left out of this measure. An explicit
        // "height" wins even when it is smaller.
        double bottom = 0;
        for (const TReportElement& e : b.Elements)
            if (e.Kind != TReportElementKind::SubReport) bottom = std::max(bottom, e.Y + e.Height);
        b.Height = r.Num("height", bottom);
        r.Done();
        return b;
    }

    // Reads one element in three steps: the type, then the general members with defaults that
    // depend on it, then the checks that belong to that type alone.
    TReportElement ReadElement(const json& j, const QString& path, int depth) {
        Reader r(j, path, origin_);
        TReportElement e;
        QString type = r.Str("type");
        static const std::pair<const char*, TReportElementKind> kinds[] = {
            {"text", TReportElementKind::Text},           {"field", TReportElementKind::Field},
            {"calc", TReportElementKind::Calc},           {"system", TReportElementKind::System},
            {"aggregate", TReportElementKind::Aggregate}, {"line", TReportElementKind::Line},
            {"rect", TReportElementKind::Rect},           {"image", TReportElementKind::Image},
            {"richText", TReportElementKind::RichText},   {"chart", TReportElementKind::Chart},
            {"barcode", TReportElementKind::Barcode},     {"subreport", TReportElementKind::SubReport}};
        bool known = false;
        QStringList names;
        // Unlike the values read through Choice, the type must match in exact case. The loop runs
        // to the end even after a match, and the names it gathers serve the error message.
        for (auto& [name, kind] : kinds) {
            names << QLatin1String(name);
            if (type == QLatin1String(name)) {
                e.Kind = kind;
                known = true;
            }
        }
        if (!known)
            r.Fail(type.isEmpty() ? QStringLiteral("falta o tipo do elemento")
                                  : QStringLiteral("tipo \"%1\" desconhecido (use %2)")
                                        .arg(type, names.join(QStringLiteral(", "))),
                   QStringLiteral("type"));
        using K = TReportElementKind;
        // The members from here to "drillDown" are read whatever the type. A "pen" on a text
        // element is thus accepted without complaint, and Done reports only names that were not
        // asked for at all.
        e.Name = r.Str("name");
        e.VisibleIf = r.Str("visibleIf");
        e.X = r.Num("x", 0);
        e.Y = r.Num("y", 0);
        const TReportPageSetup& p = t_.Page;
        // X counts from the left margin, so the default width runs from there to the right margin.
        // On upright A4 with side margins of 10 mm, an element at x 30 gets 210 - 10 - 10 - 30 =
        // 160 mm. An element starting beyond the right margin gets 0 instead of a negative width.
        double room = t_.PageSize().width() - p.Right - p.Left - e.X;
        e.Width = r.Num("width", std::max(0.0, room));
        e.Font = t_.Font;
        if (const json* f = r.Get("font")) e.Font = ReadFont(*f, r.Path(QStringLiteral("font")), e.Font);
        // One line of text: a single row in text templates, otherwise the point size turned into
        // mm plus 20 percent for spacing. A 10 point font gives 10 * 25.4 / 72 * 1.2, about 4.23
        // mm. The element's own font must be read first, as its size counts here.
        double lineHeight = text_ ? 1 : e.Font.Size * 25.4 / 72 * 1.2;
        // Lines and sub-reports get a default height of 0 instead of one text line.
        bool flat = e.Kind == K::Line || e.Kind == K::SubReport;
        e.Height = r.Num("height", flat ? 0 : lineHeight);
        e.Color = r.Color("color", e.Color);
        // Defaults to an invalid colour, which marks an element for which no fill was given.
        e.Fill = r.Color("fill", QColor());
        e.Align = r.Choice(
            "align", TReportAlign::Left,
            {{"left", TReportAlign::Left}, {"center", TReportAlign::Center}, {"right", TReportAlign::Right}});
        e.VAlign = r.Choice("valign", TReportVAlign::Top,
                            {{"top", TReportVAlign::Top},
                             {"middle", TReportVAlign::Middle},
                             {"bottom", TReportVAlign::Bottom}});
        // Wrapping is on by default for rich text and off for the other types.
        e.Wrap = r.Flag("wrap", e.Kind == K::RichText);
        e.Stretch = r.Flag("stretch", false);
        e.Frame = r.Flag("frame", false);
        e.Text = r.Str("text");
        e.DataSet = r.Str("dataSet");
        e.Field = r.Str("field");
        e.Mask = r.Str("mask");
        e.Calc = r.Str("calc");
        e.BlankWhenZero = r.Flag("blankWhenZero", false);
        e.DateFormat = r.Str("dateFormat", e.DateFormat);
        e.TimeFormat = r.Str("timeFormat", e.TimeFormat);
        e.Function = r.Choice("function", TReportAggregate::Sum,
                              {{"sum", TReportAggregate::Sum},
                               {"count", TReportAggregate::Count},
                               {"avg", TReportAggregate::Avg},
                               {"min", TReportAggregate::Min},
                               {"max", TReportAggregate::Max}});
        e.Pen = r.Num("pen", e.Pen);
        e.File = r.Str("file");
        e.KeepAspect = r.Flag("keepAspect", true);
        e.ChartType = r.Choice("chartType", TReportChartType::Bar,
                               {{"bar", TReportChartType::Bar},
                                {"line", TReportChartType::Line},
                                {"pie", TReportChartType::Pie}});
        e.CategoryField = r.Str("categoryField");
        e.ChartTitle = r.Str("title");
        e.Legend = r.Flag("legend", true);
        // Order in the list is kept. Each series needs a field, and its title falls back to the
        // field name when the member is absent.
        if (const json* s = r.Get("series")) {
            if (!s->is_array()) r.Fail(QStringLiteral("esperada uma lista"), QStringLiteral("series"));
            int i = 0;
            for (const json& sj : *s) {
                Reader sr(sj, r.Path(QStringLiteral("series[%1]").arg(i++)), origin_);
                TReportChartSeries ser;
                ser.Field = sr.Str("field");
                if (ser.Field.isEmpty()) sr.Fail(QStringLiteral("falta o campo"), QStringLiteral("field"));
                ser.Title = sr.Str("title", ser.Field);
                ser.Color = sr.Color("color", QColor());
                sr.Done();
                e.Series.push_back(ser);
            }
        }
        // Lowered here because the barcode check below compares exactly against lower-case names;
        // "EAN13" in a template is therefore valid.
        e.Symbology = r.Str("symbology", e.Symbology).toLower();
        e.ShowText = r.Flag("showText", true);
        e.MasterFields = r.Names("masterFields");
        e.DetailFields = r.Names("detailFields");
        // Master and detail fields are matched by count, so when only the master names are given
        // the same names serve for both sides. Giving detail fields alone fails the size check.
        if (e.DetailFields.isEmpty()) e.DetailFields = e.MasterFields;
        if (e.DetailFields.size() != e.MasterFields.size())
            r.Fail(QStringLiteral("masterFields e detailFields precisam ter o mesmo número de campos"),
                   QStringLiteral("detailFields"));
        e.DrillDown = r.Flag("drillDown", false);

        // Requirements of each type, checked once the members are in place. Types without a case
        // here have nothing mandatory beyond "type".
        switch (e.Kind) {
        case K::Field:
        case K::RichText:
            // Rich text may do without a field if a "text" member exists. Testing presence rather
            // than content lets an empty text through.
            if (e.Field.isEmpty() && !(e.Kind == K::RichText && r.Has("text")))
                r.Fail(QStringLiteral("falta o campo"), QStringLiteral("field"));
            break;
        case K::Calc:
            if (e.Calc.isEmpty()) r.Fail(QStringLiteral("falta o nome do cálculo"), QStringLiteral("calc"));
            break;
        case K::Aggregate:
            // Counting needs no field, but the other functions do. Since the function defaults to
            // sum, an aggregate with neither member is refused.
            if (e.Field.isEmpty() && e.Function != TReportAggregate::Count)
                r.Fail(QStringLiteral("falta o campo"), QStringLiteral("field"));
            break;
        case K::Image:
            if (e.File.isEmpty() && e.Field.isEmpty())
                r.Fail(QStringLiteral("falta o arquivo ou o campo"), QStringLiteral("file"));
            break;
        case K::Chart:
            if (e.DataSet.isEmpty())
                r.Fail(QStringLiteral("falta o conjunto de dados"), QStringLiteral("dataSet"));
            if (e.Series.empty())
                r.Fail(QStringLiteral("falta ao menos uma série"), QStringLiteral("series"));
            break;
        case K::Barcode: {
            static const QStringList symbologies = {QStringLiteral("ean13"),   QStringLiteral("ean8"),
                                                    QStringLiteral("code128"), QStringLiteral("code39"),
                                                    QStringLiteral("itf14"),   QStringLiteral("i2of5"),
                                                    QStringLiteral("qrcode")};
            if (!symbologies.contains(e.Symbology))
                r.Fail(QStringLiteral("código \"%1\" desconhecido (use %2)")
                           .arg(e.Symbology, symbologies.join(QStringLiteral(", "))),
                       QStringLiteral("symbology"));
            if (e.Field.isEmpty() && e.Text.isEmpty())
                r.Fail(QStringLiteral("falta o campo ou o texto"), QStringLiteral("field"));
            break;
        }
        case K::SubReport: {
            // Limits the recursion between sections, bands and elements. The main section has
            // depth 0, so sub-reports may nest eight deep, and one found inside a section of depth
            // 8 is refused.
            if (depth >= 8) r.Fail(QStringLiteral("sub-relatórios aninhados demais"));
            e.Sub = std::make_shared<TReportSection>();
            // Reads the section from the element's own object through the same Reader, which is
            // why Done waits until after the switch: called earlier, it would report members such
            // as "detail" as unknown.
            ReadSection(r, *e.Sub, depth + 1);
            if (e.Sub->DataSet.isEmpty())
                r.Fail(QStringLiteral("falta o conjunto de dados"), QStringLiteral("dataSet"));
            break;
        }
        default:
            break;
        }
        r.Done();
        return e;
    }

    TReportTemplate& t_;
    const QString& origin_;
    bool text_ = false;
};

// Declared ahead because bands and sections search each other: a band may hold a sub-report, whose
// section has bands again.
bool sectionHasDrillDown(const TReportSection& s);

bool bandHasDrillDown(const TReportBand& b) {
    // Stops at the first sub-report that is marked for drill-down or has one nested at any depth
    // inside it. The parser gives each sub-report element its section, so Sub can be followed
    // here.
    for (const TReportElement& e : b.Elements)
        if (e.Kind == TReportElementKind::SubReport && (e.DrillDown || sectionHasDrillDown(*e.Sub)))
            return true;
    return false;
}

bool sectionHasDrillDown(const TReportSection& s) {
    if (bandHasDrillDown(s.Title) || bandHasDrillDown(s.Detail) || bandHasDrillDown(s.Summary)) return true;
    for (const TReportGroup& g : s.Groups)
        if (bandHasDrillDown(g.Header) || bandHasDrillDown(g.Footer)) return true;
    return false;
}

} // namespace

// The normalized path is also passed as the origin, which puts it in error messages and lets the
// extension choose the text layout. FileName is set last, because LoadFromText carries over the
// earlier name and must succeed before the new one applies.
void TReportTemplate::LoadFromFile(const QString& path) {
    QString file = NormalizePath(path);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportTemplateError(
            QStringLiteral("Não foi possível abrir o modelo de relatório %1: %2").arg(file, f.errorString()));
    LoadFromText(QString::fromUtf8(f.readAll()), file);
    FileName = file;
}

// Syntax errors from the JSON library are rethrown as EReportTemplateError, so callers have one
// type to catch for a bad template. Comments in the JSON are allowed.
void TReportTemplate::LoadFromText(const QString& text, const QString& origin) {
    json root;
    try {
        root = json::parse(text.toStdString(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        throw EReportTemplateError(
            QStringLiteral("Modelo de relatório inválido (%1): %2")
                .arg(origin.isEmpty() ? QStringLiteral("texto") : origin, QString::fromUtf8(e.what())));
    }
    // Parsing fills a fresh template, so nothing from an earlier load leaks into the new one, and
    // an exception leaves the current object as it was.
    TReportTemplate t;
    t.origin_ = origin;
    // Passes the copy held by `t`, since the parser and its readers keep references to the origin
    // while they run.
    Parser(t, t.origin_).Run(root);
    t.Source = text;
    // The fresh template has no file name of its own, so the current one is carried over the
    // assignment below. Text loaded after a file therefore keeps that file's name, and Folder()
    // still answers with its folder.
    t.FileName = FileName;
    *this = std::move(t);
}

// Writes the text as it was loaded, so comments and layout survive. Changes made to the template's
// fields after loading are not part of it. An existing file is overwritten.
void TReportTemplate::SaveToFile(const QString& path) const {
    QFile f(NormalizePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Source.toUtf8()) < 0)
        throw EReportError(QStringLiteral("Não foi possível gravar o modelo de relatório %1: %2")
                               .arg(f.fileName(), f.errorString()));
}

// Size as the page is used, with the stored sides swapped for landscape: A4 becomes 297 by 210.
// Text layouts ignore orientation.
QSizeF TReportTemplate::PageSize() const {
    if (IsText() || !Page.Landscape) return {Page.Width, Page.Height};
    return {Page.Height, Page.Width};
}

// Only the main section is searched, including everything nested in it; the parser refuses
// sub-reports in page headers and footers.
bool TReportTemplate::HasDrillDown() const {
    return sectionHasDrillDown(Main);
}

// The file name takes precedence over the origin given with the text. With neither, the result is
// empty rather than the current directory, which an absolute path made from an empty name could
// suggest.
QString TReportTemplate::Folder() const {
    QString src = FileName.isEmpty() ? origin_ : FileName;
    return src.isEmpty() ? QString() : QFileInfo(src).absolutePath();
}
