/*
 * Turns a report template and its data sets into a document of pages, then sends that document to
 * a device. The generator walks each section's rows, evaluates bands into items that hold their
 * values, and places them from top to bottom. Evaluating and placing are separate, so a group that
 * must stay together can wait in a buffer until its height is known. Sub-reports run the same
 * section code recursively, onto the same pages. Page numbers are filled in when an item lands on
 * a page, the page total after the last page is closed.
 */
#include "platform/ReportEngine.h"

#include "platform/Clock.h"
#include "platform/DB.h"
#include "platform/Dialogs.h"
#include "platform/Impressoras.h"
#include "platform/Paths.h"
#include "platform/ReportBarcode.h"
#include "platform/ReportRender.h"
#include "platform/RtfText.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A static inside the function is built on first use, so data sets can be registered even while
// other globals are being initialised. The map holds plain pointers and deletes none: a data set
// must be unregistered before it is destroyed.
std::map<QString, TDataSet*>& sharedDataSets() {
    static std::map<QString, TDataSet*> m;
    return m;
}

bool isDateType(TFieldType t) {
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}

QString trimRight(QString s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

// Link values compare as numbers when both are numbers, else as texts without trailing blanks
// (fixed-width codes).
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    // A null matches only another null, not an empty text or a zero.
    if (na || nb) return na && nb;
    auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    };
    // A number against a text compares as text, so 1 and "01" differ, while "01" and "01  " are
    // equal.
    if (numeric(a) && numeric(b)) return a.toDouble() == b.toDouble();
    return trimRight(a.toString()) == trimRight(b.toString());
}

QString normaliseBreaks(QString s) {
    // The pairs go first; replacing single \r first would turn each \r\n into two breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

void RegisterSharedReportDataSet(const QString& name, TDataSet* ds) {
    // Names are stored in upper case, so lookups ignore case; registering a name again replaces
    // its data set.
    sharedDataSets()[name.toUpper()] = ds;
}
void UnregisterSharedReportDataSet(const QString& name) {
    sharedDataSets().erase(name.toUpper());
}
TDataSet* FindSharedReportDataSet(const QString& name) {
    auto it = sharedDataSets().find(name.toUpper());
    return it == sharedDataSets().end() ? nullptr : it->second;
}

namespace {
// A page number as its element shows it: through the element's mask, or plain.
QString NumeroPagina(int Numero, const TReportItem& Item) {
    return Item.PageMask.isEmpty() ? QString::number(Numero) : FormatFloat(Item.PageMask, Numero);
}
} // namespace

// Reads the mask in runs of the same letter, in either case, and the run's length picks the form.
// For 5 March 2024 14:07, "dd/mm/yyyy hh:mm" gives "05/03/2024 14:07": the first mm follows a day
// and is the month, the second follows hh and is the minute. Day and month names are Brazilian
// whatever the system's language.
QString FormatDateTimeMask(const QString& mask, const QDateTime& dt) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    bool afterHour = false; // "m" right after an hour means minutes
    const int n = int(mask.size());
    int i = 0;
    while (i < n) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { // quoted literal
            int k = int(mask.indexOf(c, i + 1));
            // An unclosed quote makes the rest of the mask literal; i then passes n and the loop
            // ends.
            if (k < 0) k = n;
            out += mask.mid(i + 1, k - i - 1);
            i = k + 1;
            continue;
        }
        const QChar lc = c.toLower();
        int len = 1;
        while (i + len < n && mask[i + len].toLower() == lc)
            ++len;
        if (lc == QLatin1Char('d')) {
            out += len >= 4   ? br.dayName(d.dayOfWeek(), QLocale::LongFormat)
                   : len == 3 ? br.dayName(d.dayOfWeek(), QLocale::ShortFormat)
                   : len == 2 ? two(d.day())
                              : QString::number(d.day());
        } else if (lc == QLatin1Char('m') && afterHour && len <= 2) {
            out += len == 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (lc == QLatin1Char('m')) {
            out += len >= 4   ? br.monthName(d.month(), QLocale::LongFormat)
                   : len == 3 ? br.monthName(d.month(), QLocale::ShortFormat)
                   : len == 2 ? two(d.month())
                              : QString::number(d.month());
        } else if (lc == QLatin1Char('y')) {
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year());
        } else if (lc == QLatin1Char('h')) {
            out += len >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (lc == QLatin1Char('n')) {
            out += len >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (lc == QLatin1Char('s')) {
            out += len >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += mask.mid(i, len);
        }
        // Only letters change the flag, so the colon in "hh:mm" does not make the mm a month.
        if (lc.isLetter()) afterHour = lc == QLatin1Char('h');
        i += len;
    }
    return out;
}

// ================= generation =================

class TReportGenerator {
  public:
    // Keeps references to the report and its template, which must stay unchanged until Run ends:
    // elements are also remembered by address. A text template is laid out in characters even when
    // that was not asked for.
    TReportGenerator(TReport& r, bool characters)
        : rpt_(r), t_(r.Template), chars_(characters || r.Template.IsText()),
          doc_(std::make_shared<TReportDocument>()) {}

    // Fixes the page geometry, runs the main section and closes the last page. It serves one run,
    // since the document and the page state are members that are not reset.
    std::shared_ptr<TReportDocument> Run() {
        const TReportPageSetup& p = t_.Page;
        doc_->Kind = t_.Kind;
        doc_->CharacterLayout = chars_;
        doc_->PageSize = t_.PageSize();
        doc_->MarginLeft = p.Left;
        doc_->MarginTop = p.Top;
        doc_->Title = t_.ReportName.isEmpty() ? rpt_.Name : t_.ReportName;
        doc_->Printed = Clock().Now();
        const double h = doc_->PageSize.height();
        const double footer = t_.PageFooter.Present ? t_.PageFooter.Height : 0;
        // A page height of 0 means endless paper, so no band overflows. On a page of 297 with a
        // bottom margin of 10 and a footer of 8, the body ends at 279; with a top margin of 10 and
        // a header of 20, emptyRoom_ is 249.
        bodyBottom_ = h > 0 ? h - p.Bottom - footer : std::numeric_limits<double>::infinity();
        emptyRoom_ = bodyBottom_ - p.Top - (t_.PageHeader.Present ? t_.PageHeader.Height : 0);
        // Distance between the left edges of two columns. A width of 210, margins of 10, a gap of
        // 5 and 3 columns give (210 - 20 + 5) / 3 = 65, that is 60 of column and 5 of gap.
        if (p.DetailColumns > 1)
            columnStep_ = (doc_->PageSize.width() - p.Left - p.Right + p.ColumnGap) / p.DetailColumns;

        Section main;
        Setup(main, t_.Main, p.Left);
        // Page headers and footers are evaluated against the main section, even when a sub-report
        // causes the break. The pointer must be set before the first page starts and is cleared
        // because main is a local.
        mainCtx_ = &main;
        RunSection(main, {}, {});
        // A report that placed no band still gets one page with its header and footer.
        if (!pageOpen_) StartPage();
        FinishPage();
        mainCtx_ = nullptr;

        // The total is known only now, so {pages} stayed in the texts until this point.
        for (auto& page : doc_->Pages)
            for (auto& it : page.Items)
                if (it.PageNumbers) {
                    it.Text.replace(QLatin1String("{pages}"), NumeroPagina(doc_->PageCount(), it));
                    it.PageNumbers = false;
                }
        return doc_;
    }

  private:
    struct Acc {
        // rows counts each row and values only the non-null ones: 10, null and 20 give rows 3,
        // values 2, sum 30 and an average of 15.
        double sum = 0, min = 0, max = 0;
        int rows = 0, values = 0;
    };
    // One run of a section's bands over its data set.
    struct Section {
        // State of one run. A sub-report gets a new Section each time it is printed, so its totals
        // start from zero.
        const TReportSection* sec = nullptr;
        TDataSet* ds = nullptr;
        double x = 0; // left edge of the section's elements on the page
        // Keyed by the element's address in the template, so the bands' element lists must not be
        // reallocated during a run.
        std::map<const TReportElement*, Acc> accs;
        std::vector<std::vector<const TReportElement*>> groupAggs; // reset when their group opens
    };
    struct Instance {
        // A band evaluated for one row. It no longer depends on the data set, so it can be placed
        // after the cursor has moved on, or placed again on later pages.
        double Height = 0;
        std::vector<TReportItem> Items; // y relative to the band's top
        bool Columnar = false;
    };
    struct Flow {
        // One step of the output stream: a band, or the beginning or end of a group. Begin and End
        // come in pairs, also for a group without a header, because page handling keeps one
        // reprint_ entry per open group.
        enum Kind { Band, Begin, End } kind = Band;
        Instance inst;
        bool hasInst = false, keep = false, reprint = false, newPage = false;
        double minSpace = 0;
    };

    // ---- sections ----

    void Setup(Section& s, const TReportSection& sec, double x) {
        s.sec = &sec;
        s.x = x;
        // Without a data set name ds stays null and the detail prints once; an unregistered name
        // throws.
        if (!sec.DataSet.isEmpty()) s.ds = rpt_.DataSetByName(sec.DataSet);
        auto collect = [&](const TReportBand& b, std::vector<const TReportElement*>* into) {
            for (const TReportElement& e : b.Elements)
                if (e.Kind == TReportElementKind::Aggregate) {
                    s.accs[&e] = Acc();
                    if (into) into->push_back(&e);
                }
        };
        // Totals of the title, detail and summary run over the whole section. Those in a group's
        // header and footer are also listed under the group, so that they restart with it.
        collect(sec.Title, nullptr);
        collect(sec.Detail, nullptr);
        collect(sec.Summary, nullptr);
        s.groupAggs.resize(sec.Groups.size());
        for (size_t i = 0; i < sec.Groups.size(); ++i) {
            collect(sec.Groups[i].Header, &s.groupAggs[i]);
            collect(sec.Groups[i].Footer, &s.groupAggs[i]);
        }
    }

    // Prints the title, then each row's detail between its group headers and footers, then the
    // summary. With masterFields, only rows whose detailFields equal the master's current values
    // count; the two lists go in parallel, by index. Rows must arrive ordered by the group fields,
    // because a key that comes back later opens a new group. With no matching row the title and
    // summary still print.
    void RunSection(Section& s, const QStringList& masterFields, const QStringList& detailFields,
                    TDataSet* master = nullptr) {
        const TReportSection& sec = *s.sec;
        EmitBand(s, sec.Title, false);
        TDataSet* ds = s.ds;
        if (!ds) {
            EmitBand(s, sec.Detail, true);
            EmitBand(s, sec.Summary, false);
            return;
        }
        if (!ds->Active()) ds->Open();
        QVariantList masterValues;
        if (!masterFields.isEmpty()) {
            if (!master)
                throw EReportError(
                    QStringLiteral(
                        "O sub-relatório de %1 está ligado a campos mestres sem conjunto de dados mestre.")
                        .arg(sec.DataSet));
            // Read once, before the walk below moves a cursor that the master might share.
            for (const QString& f : masterFields)
                masterValues << master->FieldByName(f)->Value();
        }
        // The caller, or an outer section over the same data set, may be in the middle of its own
        // walk, so the position is put back at the end. 0 stands for no position to restore.
        const TBookmark saved = ds->IsEmpty() ? 0 : ds->GetBookmark();
        const int ng = int(sec.Groups.size());
        std::vector<QVariantList> keys(ng);
        TBookmark last = 0;
        bool any = false;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (!masterValues.isEmpty()) {
                bool match = true;
                for (int i = 0; i < detailFields.size() && match; ++i)
                    match = sameValue(ds->FieldByName(detailFields[i])->Value(), masterValues[i]);
                if (!match) continue;
            }
            // level is the outermost group to reopen, or -1 for none. With groups customer (0) and
            // month (1), the first row gives 0, a new month of the same customer gives 1, and a
            // new customer gives 0, which restarts the month too even if it is equal.
            int level = any ? -1 : 0;
            if (any)
                for (int i = 0; i < ng && level < 0; ++i)
                    if (!SameKey(GroupKey(ds, sec.Groups[i]), keys[i])) level = i;
            if (level >= 0 && level < ng) {
                if (any) {
                    // Footers must show the row that ended the group, so the cursor goes back to
                    // the last row printed, which need not be the previous one when a link filter
                    // skips rows, and then returns.
                    const TBookmark cur = ds->GetBookmark();
                    ds->GotoBookmark(last);
                    CloseGroups(s, level);
                    ds->GotoBookmark(cur);
                }
                for (int i = level; i < ng; ++i) {
                    // Inner groups restart with the outer one, so their totals and keys are
                    // renewed from level inwards.
                    for (const TReportElement* e : s.groupAggs[i])
                        s.accs[e] = Acc();
                    keys[i] = GroupKey(ds, sec.Groups[i]);
                    OpenGroup(s, sec.Groups[i]);
                }
            }
            // Before the detail is evaluated, so a running total in the detail includes its own
            // row.
            Accumulate(s);
            EmitBand(s, sec.Detail, true);
            last = ds->GetBookmark();
            any = true;
        }
        if (any) {
            // The walk ended past the last row; the closing footers and the summary need the last
            // printed one.
            ds->GotoBookmark(last);
            CloseGroups(s, 0);
        }
        EmitBand(s, sec.Summary, false);
        if (saved && ds->BookmarkValid(saved)) ds->GotoBookmark(saved);
    }

    static QVariantList GroupKey(TDataSet* ds, const TReportGroup& g) {
        QVariantList k;
        for (const QString& f : g.Fields)
            k << ds->FieldByName(f)->Value();
        return k;
    }
    static bool SameKey(const QVariantList& a, const QVariantList& b) {
        // Fields compare by sameValue, so trailing blanks in a code do not break a group.
        if (a.size() != b.size()) return false;
        for (int i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }

    // The header is evaluated now, while the cursor is on the group's first row, though it may be
    // placed much later.
    void OpenGroup(Section& s, const TReportGroup& g) {
        Flow f;
        f.kind = Flow::Begin;
        f.keep = g.KeepTogether;
        f.reprint = g.ReprintHeader;
        f.newPage = g.NewPage;
        f.minSpace = g.MinSpace;
        const bool header = g.Header.Present && Visible(g.Header.VisibleIf, s);
        if (header) {
            f.inst = Evaluate(g.Header, s);
            f.hasInst = true;
        }
        if (g.KeepTogether) {
            // Counted before the header's sub-reports are emitted, so that they enter the buffer
            // after this Begin.
            ++keepDepth_;
            buffer_.push_back(std::move(f));
        } else {
            Emit(std::move(f));
        }
        if (header) EmitSubReports(s, g.Header);
    }

    // Closes from the innermost group out to level. Each footer goes before its End, so it belongs
    // to the group's measured height.
    void CloseGroups(Section& s, int level) {
        for (int i = int(s.sec->Groups.size()) - 1; i >= level; --i) {
            const TReportGroup& g = s.sec->Groups[i];
            EmitBand(s, g.Footer, false);
            Flow f;
            f.kind = Flow::End;
            f.keep = g.KeepTogether;
            Emit(std::move(f));
            // Only the end of the outermost kept group releases the buffer; a kept group inside it
            // waits with it. Process gets the whole list and an index because a Begin looks ahead
            // to its End.
            if (g.KeepTogether && --keepDepth_ == 0) {
                std::vector<Flow> items = std::move(buffer_);
                buffer_.clear();
                for (size_t k = 0; k < items.size(); ++k)
                    Process(items, k);
            }
        }
    }

    void EmitBand(Section& s, const TReportBand& band, bool detail) {
        if (!band.Present || !Visible(band.VisibleIf, s)) return;
        Flow f;
        f.inst = Evaluate(band, s);
        // Only the detail of the main section fills columns; its other bands and those of
        // sub-reports take the full width.
        f.inst.Columnar = detail && s.sec == &t_.Main && t_.Page.DetailColumns > 1;
        Emit(std::move(f));
        // Sub-reports flow below the finished band, whatever Y their element has.
        EmitSubReports(s, band);
    }

    // Runs each visible sub-report of the band on the row the section is on. A drill-down is
    // skipped unless the report expands them. The child's elements shift right by the element's X,
    // and its own bands may hold sub-reports in turn.
    void EmitSubReports(Section& s, const TReportBand& band) {
        for (const TReportElement& e : band.Elements) {
            if (e.Kind != TReportElementKind::SubReport || !Visible(e.VisibleIf, s)) continue;
            if (e.DrillDown && !rpt_.ExpandDrillDowns) continue;
            Section sub;
            Setup(sub, *e.Sub, s.x + e.X);
            RunSection(sub, e.MasterFields, e.DetailFields, s.ds);
        }
    }

    // Adds the current row to each aggregate of the section, including groups' ones, which were
    // reset just before if their group has changed.
    void Accumulate(Section& s) {
        for (auto& [e, acc] : s.accs) {
            ++acc.rows;
            if (e->Field.isEmpty()) continue;
            TField* f = DataSetOf(*e, s)->FieldByName(e->Field);
            if (f->IsNull()) continue;
            const double v = f->AsFloat();
            // The first value seeds both limits; starting from 0 would give a minimum of 0 for 5
            // and 3.
            if (acc.values++ == 0) acc.min = acc.max = v;
            acc.min = std::min(acc.min, v);
            acc.max = std::max(acc.max, v);
            acc.sum += v;
        }
    }

    // ---- bands to items ----

    bool Visible(const QString& calc, Section& s) {
        // No calculation means visible; an unregistered name throws in RunCalc.
        return calc.isEmpty() || rpt_.RunCalc(calc, s.ds).toBool();
    }

    // An element's own data set wins over the section's. It is read at whatever row it stands on,
    // since nothing here moves it.
    TDataSet* DataSetOf(const TReportElement& e, Section& s) {
        TDataSet* ds = e.DataSet.isEmpty() ? s.ds : rpt_.DataSetByName(e.DataSet);
        if (!ds)
            throw EReportError(QStringLiteral("O campo %1 do relatório %2 não tem conjunto de dados.")
                                   .arg(e.Field, doc_->Title));
        if (!ds->Active()) ds->Open();
        return ds;
    }

    // An empty data set and a null both print blank. For numbers the zero test comes before the
    // mask, so a mask cannot bring a suppressed zero back; without a mask the field's own display
    // text is used.
    QString FieldText(const TReportElement& e, Section& s) {
        TDataSet* ds = DataSetOf(e, s);
        if (ds->IsEmpty()) return QString();
        TField* f = ds->FieldByName(e.Field);
        if (f->IsNull()) return QString();
        if (IsNumericType(f->DataType)) {
            if (e.BlankWhenZero && f->AsFloat() == 0) return QString();
            if (!e.Mask.isEmpty()) return FormatFloat(e.Mask, f->AsFloat());
        } else if (isDateType(f->DataType) && !e.Mask.isEmpty()) {
            const QDateTime d = f->AsDateTime();
            return d.isValid() ? FormatDateTimeMask(e.Mask, d) : QString();
        }
        return f->DisplayText();
    }

    // The counterpart of FieldText for calculations and aggregates, where the variant's type picks
    // the format. Masks apply to numbers and dates and are ignored for other types; a date alone
    // is formatted as midnight.
    static QString ValueText(const QVariant& v, const TReportElement& e) {
        if (!v.isValid() || v.isNull()) return QString();
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const double d = v.toDouble();
            if (e.BlankWhenZero && d == 0) return QString();
            if (!e.Mask.isEmpty()) return FormatFloat(e.Mask, d);
            return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ? FloatToStr(d)
                                                                                     : v.toString();
        }
        case QMetaType::QDate:
            return e.Mask.isEmpty() ? DateToStr(v.toDate())
                                    : FormatDateTimeMask(e.Mask, QDateTime(v.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime:
            return e.Mask.isEmpty() ? DateTimeToStr(v.toDateTime())
                                    : FormatDateTimeMask(e.Mask, v.toDateTime());
        default:
            return v.toString();
        }
    }

    QString AggregateText(const TReportElement& e, Section& s) {
        const Acc& a = s.accs[&e];
        double v = 0;
        switch (e.Function) {
        case TReportAggregate::Sum:
            v = a.sum;
            break;
        case TReportAggregate::Count:
            // Without a field the rows are counted, with one only its non-null values.
            v = e.Field.isEmpty() ? a.rows : a.values;
            break;
        case TReportAggregate::Avg:
            // A group with no values averages 0 instead of dividing by zero.
            v = a.values ? a.sum / a.values : 0;
            break;
        case TReportAggregate::Min:
            v = a.min;
            break;
        case TReportAggregate::Max:
            v = a.max;
            break;
        }
        // As an integer, so that an unmasked count prints without going through the floating-point
        // format.
        if (e.Function == TReportAggregate::Count) return ValueText(QVariant(qlonglong(v)), e);
        return ValueText(QVariant(v), e);
    }

    // A field may hold the picture's bytes or a file name; without a field, the element names the
    // file. Relative names are taken from the template's folder.
    QImage LoadImage(const TReportElement& e, Section& s) {
        QString file;
        if (!e.Field.isEmpty()) {
            TDataSet* ds = DataSetOf(e, s);
            if (ds->IsEmpty()) return QImage();
            TField* f = ds->FieldByName(e.Field);
            if (f->IsNull()) return QImage();
            const QVariant v = f->Value();
            if (v.typeId() == QMetaType::QByteArray) {
                QImage img;
                img.loadFromData(v.toByteArray());
                return img;
            }
            file = f->AsString().trimmed();
        } else {
            file = e.File;
        }
        file = NormalizePath(file);
        if (QFileInfo(file).isRelative() && !t_.Folder().isEmpty()) file = QDir(t_.Folder()).filePath(file);
        // Cached by full name for this run, so a logo repeated on each row is read once. A file
        // that failed to load is cached too, as a null image.
        auto it = images_.find(file);
        if (it != images_.end()) return it->second;
        QImage img(file); // a missing picture prints as nothing
        images_[file] = img;
        return img;
    }

    // Reads the chart's rows into a structure of its own, with the same master link as a
    // sub-report. The master values are taken before the cursor moves and the position is restored
    // afterwards, because the chart may use the very data set the section is walking.
    std::shared_ptr<const TReportChartData> ChartData(const TReportElement& e, Section& s) {
        auto c = std::make_shared<TReportChartData>();
        c->Type = e.ChartType;
        c->Title = e.ChartTitle;
        c->Legend = e.Legend;
        for (const TReportChartSeries& ser : e.Series)
            c->SeriesList.push_back({ser.Title, ser.Color, {}});
        TDataSet* ds = rpt_.DataSetByName(e.DataSet);
        if (!ds->Active()) ds->Open();
        QVariantList masterValues;
        if (!e.MasterFields.isEmpty()) {
            if (!s.ds)
                throw EReportError(
                    QStringLiteral(
                        "O gráfico de %1 está ligado a campos mestres sem conjunto de dados mestre.")
                        .arg(e.DataSet));
            for (const QString& f : e.MasterFields)
                masterValues << s.ds->FieldByName(f)->Value();
        }
        const TBookmark saved = ds->IsEmpty() ? 0 : ds->GetBookmark();
        int row = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            bool match = true;
            for (int i = 0; i < masterValues.size() && match; ++i)
                match = sameValue(ds->FieldByName(e.DetailFields[i])->Value(), masterValues[i]);
            if (!match) continue;
            ++row;
            // Without a category field the labels are 1, 2, 3..., counting only matching rows.
            c->Categories << (e.CategoryField.isEmpty() ? QString::number(row)
                                                        : ds->FieldByName(e.CategoryField)->DisplayText());
            // SeriesList was filled from e.Series in the same order, so one index serves both.
            for (size_t i = 0; i < e.Series.size(); ++i)
                c->SeriesList[i].Values.push_back(ds->FieldByName(e.Series[i].Field)->AsFloat());
        }
        if (saved && ds->BookmarkValid(saved)) ds->GotoBookmark(saved);
        return c;
    }

    // Height a text needs in its element (template units).
    double Measure(const TReportElement& e, const QString& text) const {
        if (text.isEmpty()) return 0;
        // A text template measures in character cells, so the number of lines is already the
        // height.
        if (t_.IsText()) return double(WrapReportText(text, int(std::lround(e.Width)), e.Wrap).size());
        // Character output of a millimetre template: the width becomes a number of columns, and
        // the lines become millimetres again.
        if (chars_)
            return double(
                       WrapReportText(text, int(std::lround(e.Width / kReportCharWidthMm)), e.Wrap).size()) *
                   kReportLineHeightMm;
        return MeasureReportTextMm(text, e.Font, e.Width, e.Wrap);
    }

    // Freezes the band for the current row: values, pictures and charts are resolved here and not
    // looked up again when it is placed. Sub-reports are left to EmitSubReports.
    Instance Evaluate(const TReportBand& band, Section& s) {
        Instance inst;
        inst.Height = band.Height;
        using K = TReportElementKind;
        for (const TReportElement& e : band.Elements) {
            if (e.Kind == K::SubReport || !Visible(e.VisibleIf, s)) continue;
            TReportItem it;
            // x is already the page position, while y stays relative to the band until PutAt adds
            // the band's top.
            it.Rect = QRectF(s.x + e.X, e.Y, e.Width, e.Height);
            it.Font = e.Font;
            it.Color = e.Color;
            it.Fill = e.Fill;
            it.Align = e.Align;
            it.VAlign = e.VAlign;
            it.Wrap = e.Wrap;
            it.Frame = e.Frame;
            it.Pen = e.Pen;
            bool text = true;
            switch (e.Kind) {
            case K::Text:
                it.Text = e.Text;
                break;
            case K::Field:
                it.Text = FieldText(e, s);
                break;
            case K::Calc:
                it.Text = ValueText(rpt_.RunCalc(e.Calc, s.ds), e);
                break;
            case K::Aggregate:
                it.Text = AggregateText(e, s);
                break;
            case K::System: {
                QString pattern = e.Text.isEmpty() ? QStringLiteral("{page}") : e.Text;
                // One time for the whole run, so pages agree even if generation crosses midnight.
                const QDateTime& now = doc_->Printed;
                pattern.replace(QLatin1String("{date}"), FormatDateTimeMask(e.DateFormat, now));
                pattern.replace(QLatin1String("{time}"), FormatDateTimeMask(e.TimeFormat, now));
                pattern.replace(QLatin1String("{dateTime}"),
                                FormatDateTimeMask(e.DateFormat + QLatin1Char(' ') + e.TimeFormat, now));
                it.Text = pattern;
                // Without the closing brace the test finds both {page} and {pages}.
                it.PageNumbers = pattern.contains(QLatin1String("{page"));
                it.PageMask = e.Mask;
                break;
            }
            case K::RichText: {
                QString rtf = e.Field.isEmpty() ? e.Text : FieldText(e, s);
                it.Text = RtfToPlainText(rtf);
                break;
            }
            case K::Line:
                it.Kind = TReportItemKind::Line;
                it.Text = e.Text; // fill character of text layouts
                text = false;
                break;
            case K::Rect:
                it.Kind = TReportItemKind::Rect;
                text = false;
                break;
            case K::Image:
                it.Kind = TReportItemKind::Image;
                it.KeepAspect = e.KeepAspect;
                // Character layouts carry no pictures, charts or bar codes, so the work of loading
                // them is skipped; the item itself stays.
                if (!chars_) it.Image = LoadImage(e, s);
                text = false;
                break;
            case K::Chart:
                it.Kind = TReportItemKind::Chart;
                if (!chars_) it.Chart = ChartData(e, s);
                text = false;
                break;
            case K::Barcode: {
                it.Kind = TReportItemKind::Barcode;
                const QString data = e.Field.isEmpty() ? e.Text : FieldText(e, s);
                if (!chars_) it.Barcode = MakeReportBarcode(e.Symbology, data, e.ShowText);
                text = false;
                break;
            }
            case K::SubReport:
                break;
            }
            if (text) {
                // Done before measuring, which has to count the same lines that will be drawn.
                it.Text = normaliseBreaks(it.Text);
                // Stretching only grows. In a band of 6, an element at Y 1 with height 4 that
                // needs 12 becomes 12 high and the band 13. Elements below it in the same band are
                // not pushed down.
                if (e.Stretch) {
                    const double need = Measure(e, it.Text);
                    if (need > it.Rect.height()) it.Rect.setHeight(need);
                    inst.Height = std::max(inst.Height, e.Y + it.Rect.height());
                }
            }
            inst.Items.push_back(std::move(it));
        }
        return inst;
    }

    // ---- pages ----

    void Emit(Flow&& f) {
        // While any kept group is open, everything queues behind it, nested groups and sub-reports
        // included, which preserves the printing order.
        if (keepDepth_ > 0) {
            buffer_.push_back(std::move(f));
            return;
        }
        std::vector<Flow> one;
        one.push_back(std::move(f));
        Process(one, 0);
    }

    // Height of a kept group from its beginning to its end, as it would be placed.
    double GroupHeight(const std::vector<Flow>& items, size_t from) const {
        // Adds full-width bands one by one and columnar ones by row, each row as high as its
        // tallest cell. With 3 columns, a header of 8 and four details of 10 give 8 + 10 + 10 =
        // 28.
        double h = 0, rowH = 0;
        int col = 0, depth = 0;
        const int cols = t_.Page.DetailColumns;
        for (size_t i = from; i < items.size(); ++i) {
            const Flow& f = items[i];
            if (f.inst.Columnar && cols > 1) {
                rowH = std::max(rowH, f.inst.Height);
                if (++col == cols) h += rowH, col = 0, rowH = 0;
            } else {
                if (col > 0) h += rowH, col = 0, rowH = 0;
                if (f.kind == Flow::Band || f.hasInst) h += f.inst.Height;
            }
            if (f.kind == Flow::Begin) ++depth;
            // depth counts nested groups, so the scan stops at the End of the group it started
            // from.
            if (f.kind == Flow::End && --depth == 0) break;
        }
        return h + (col > 0 ? rowH : 0);
    }

    void Process(const std::vector<Flow>& items, size_t i) {
        const Flow& f = items[i];
        switch (f.kind) {
        case Flow::Band:
            Place(f.inst);
            break;
        case Flow::Begin: {
            if (f.newPage) NewPage();
            // Asks for room for more than the header, so that it is not left alone at the foot of
            // a page. The 1e-9 absorbs rounding from summed heights.
            if (f.minSpace > 0 && pageOpen_ && !fresh_ && bodyBottom_ - curY_ < f.minSpace - 1e-9) NewPage();
            if (f.keep && pageOpen_ && !fresh_) {
                const double h = GroupHeight(items, i);
                // Moves the group only when it overflows here and fits an empty page. With the
                // body ending at 279, a group of 100 at 200 moves; one higher than emptyRoom_
                // starts where it is and splits.
                if (curY_ + h > bodyBottom_ + 1e-9 && h <= emptyRoom_) NewPage();
            }
            if (f.hasInst) Place(f.inst);
            // Pushed after the header is placed: if placing it starts a page, StartPage must not
            // print this header as well. A group without reprinting pushes an empty entry to match
            // the pop at its End.
            reprint_.push_back(f.reprint && f.hasInst ? std::optional<Instance>(f.inst) : std::nullopt);
            break;
        }
        case Flow::End:
            if (!reprint_.empty()) reprint_.pop_back();
            break;
        }
    }

    // Does nothing while the page holds only its headers, so consecutive requests leave no blank
    // pages.
    void NewPage() {
        if (pageOpen_ && !fresh_) {
            FinishPage();
            StartPage();
        }
    }

    void PutAt(const Instance& inst, double y, double dx = 0) {
        auto& page = doc_->Pages.back();
        // Works on copies, so a reprinted header keeps its {page} marker and shows the right
        // number on each page.
        for (TReportItem it : inst.Items) {
            it.Rect.translate(dx, y);
            // The page being filled is the last one, so the page count is its number. The flag
            // stays on for {pages}, which Run resolves.
            if (it.PageNumbers) it.Text.replace(QLatin1String("{page}"), NumeroPagina(doc_->PageCount(), it));
            page.Items.push_back(std::move(it));
        }
    }

    // Adds the page first, because PutAt writes to the last one and numbers by the count. Then
    // come the page header and the open groups' reprinted headers, outermost first.
    void StartPage() {
        doc_->Pages.emplace_back();
        pageOpen_ = true;
        col_ = 0;
        curY_ = t_.Page.Top;
        if (t_.PageHeader.Present && Visible(t_.PageHeader.VisibleIf, *mainCtx_)) {
            Instance h = Evaluate(t_.PageHeader, *mainCtx_);
            PutAt(h, curY_);
            curY_ += h.Height;
        }
        for (const auto& r : reprint_)
            if (r) {
                PutAt(*r, curY_);
                curY_ += r->Height;
            }
        // Headers do not count as content. The first band is then accepted whatever its height,
        // which stops an oversized one from starting pages forever.
        fresh_ = true;
    }

    void FinishPage() {
        // Moves curY_ below a half-filled row of columns, which the footer needs on endless paper.
        CloseRow();
        if (t_.PageFooter.Present && Visible(t_.PageFooter.VisibleIf, *mainCtx_)) {
            Instance f = Evaluate(t_.PageFooter, *mainCtx_);
            const double h = doc_->PageSize.height();
            // On a sheet the footer is anchored to the bottom margin; on endless paper it follows
            // the last band.
            PutAt(f, h > 0 ? h - t_.Page.Bottom - f.Height : curY_);
        }
        pageOpen_ = false;
    }

    void CloseRow() {
        // col_ above 0 means a row is open; the next band then starts below its tallest cell.
        if (col_ > 0) {
            curY_ = rowTop_ + rowHeight_;
            col_ = 0;
        }
    }

    // Puts one band on the page, starting a page when none is open or the band does not fit.
    // Columnar bands fill across and then down; any other band closes the open row first.
    void Place(const Instance& inst) {
        if (!pageOpen_) StartPage();
        if (inst.Columnar && columnStep_ > 0) {
            if (col_ == 0) {
                if (!fresh_ && curY_ + inst.Height > bodyBottom_ + 1e-9) {
                    FinishPage();
                    StartPage();
                }
                rowTop_ = curY_;
                rowHeight_ = 0;
            } else if (rowTop_ + inst.Height > bodyBottom_ + 1e-9) {
                // A cell too tall for the rest of the page opens a new row on the next one;
                // StartPage has set col_ back to 0, so it lands in the first column.
                FinishPage();
                StartPage();
                rowTop_ = curY_;
                rowHeight_ = 0;
            }
            PutAt(inst, rowTop_, col_ * columnStep_);
            rowHeight_ = std::max(rowHeight_, inst.Height);
            fresh_ = false;
            if (++col_ == t_.Page.DetailColumns) CloseRow();
            return;
        }
        CloseRow();
        // A band higher than a whole page is placed on a fresh page and runs past its end; bands
        // are not split.
        if (!fresh_ && curY_ + inst.Height > bodyBottom_ + 1e-9) {
            FinishPage();
            StartPage();
        }
        PutAt(inst, curY_);
        curY_ += inst.Height;
        fresh_ = false;
    }

    TReport& rpt_;
    const TReportTemplate& t_;
    const bool chars_;
    std::shared_ptr<TReportDocument> doc_;
    Section* mainCtx_ = nullptr;
    std::map<QString, QImage> images_;

    // fresh_ is true until the first body band lands on the page.
    bool pageOpen_ = false, fresh_ = true;
    // curY_ is where the next full-width band goes; during a columnar row it stays at the row's
    // top until CloseRow.
    double curY_ = 0, bodyBottom_ = 0, emptyRoom_ = 0, columnStep_ = 0;
    int col_ = 0;
    double rowTop_ = 0, rowHeight_ = 0;
    // Output held back while keepDepth_, the number of open kept groups, is above zero.
    std::vector<Flow> buffer_;
    int keepDepth_ = 0;
    // A stack with one entry per group opened on the pages, outermost first; empty entries are
    // groups that do not reprint.
    std::vector<std::optional<Instance>> reprint_;
};

// ================= the report =================

TReport::TReport(const QString& name) : Name(name) {}
TReport::~TReport() = default;

void TReport::RegisterDataSet(const QString& name, TDataSet* ds) {
    dataSets_[name.toUpper()] = ds;
}

TDataSet* TReport::FindDataSet(const QString& name) const {
    auto it = dataSets_.find(name.toUpper());
    // The report's own registration hides a shared one of the same name.
    if (it != dataSets_.end()) return it->second;
    return FindSharedReportDataSet(name);
}

TDataSet* TReport::DataSetByName(const QString& name) const {
    TDataSet* ds = FindDataSet(name);
    if (!ds)
        throw EReportError(
            QStringLiteral("O conjunto de dados %1 não está registrado no relatório %2.").arg(name, Name));
    return ds;
}

void TReport::RegisterCalc(const QString& name, TReportCalc calc) {
    calcs_[name.toUpper()] = std::move(calc);
}

QVariant TReport::RunCalc(const QString& name, TDataSet* ds) {
    auto it = calcs_.find(name.toUpper());
    if (it == calcs_.end())
        throw EReportError(
            QStringLiteral("O cálculo %1 não está registrado no relatório %2.").arg(name, Name));
    // ds is null for a section without a data set, so a calculation used there must allow for it.
    return it->second(TReportCalcArgs{this, ds, name});
}

std::shared_ptr<const TReportDocument> TReport::Generate(bool characterLayout) {
    // Runs before the generator reads the template, so the handler may still change template and
    // data.
    if (BeforePrint) BeforePrint(this);
    std::shared_ptr<const TReportDocument> doc = TReportGenerator(*this, characterLayout).Run();
    // A character layout of a graphic template is made for one export and must not replace the
    // document that Document() hands out.
    if (!characterLayout || Template.IsText()) doc_ = doc;
    return doc;
}

std::shared_ptr<const TReportDocument> TReport::Document() {
    // Generates once and then returns the same pages; later data changes show only after another
    // Generate.
    if (!doc_) Generate();
    return doc_;
}

// Sends the report to the device named in DeviceType, in any letter case. False means the user
// cancelled; other failures throw. OutputFiles lists what this call wrote, so it is emptied first.
bool TReport::Print() {
    OutputFiles.clear();
    const QString dev = DeviceType;
    if (dev.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0) {
        Generate();
        return true;
    }
    if (dev.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0) {
        TTrabalhoImpressao trabalho;
        const QString name = PrinterName.trimmed();
        if (!name.isEmpty()) {
            // Takes the system's own spelling of the name. An unknown name is an error only
            // without the dialog, where the user could not choose another; the check comes before
            // the pages are generated.
            for (const QString& n : NomesImpressoras())
                if (n.compare(name, Qt::CaseInsensitive) == 0) trabalho.Impressora = n;
            if (trabalho.Impressora.isEmpty() && !ShowPrintDialog)
                throw EReportError(QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(name));
        } else if (!ShowPrintDialog) {
            trabalho.Impressora = NomeImpressoraPadrao();
            if (trabalho.Impressora.isEmpty())
                throw EReportError(QStringLiteral("Nenhuma impressora padrão está configurada."));
        }
        std::shared_ptr<const TReportDocument> doc = Generate();
        trabalho.Pagina = ReportPageLayout(*doc);
        trabalho.Copias = Copies;
        if (ShowPrintDialog)
            trabalho.Dialogo = [](QDialog& dlg) { return Dialogs().ShowModal(&dlg) == mrOk; };
        trabalho.Paginas = doc->PageCount();
        // Captures the local doc by reference, so it may be called only until Print returns.
        trabalho.Pinta = [&doc](QPainter& p, int page, double pxPerMm) {
            PaintReportPage(p, *doc, page, pxPerMm);
        };
        const TResultadoImpressao r = Imprime(trabalho);
        switch (r.Estado) {
        case TResultadoImpressao::TEstado::Cancelado:
            return false;
        case TResultadoImpressao::TEstado::NaoIniciado:
            throw EReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(r.Destino));
        case TResultadoImpressao::TEstado::Interrompido:
            throw EReportError(QStringLiteral("A impressão foi interrompida."));
        case TResultadoImpressao::TEstado::Impresso:
            break;
        }
        if (!r.Arquivo.isEmpty()) OutputFiles << r.Arquivo;
        return true;
    }
    // The remaining devices write files, so a name is required before any page is generated.
    if (TextFileName.trimmed().isEmpty())
        throw EReportError(QStringLiteral("Nenhum arquivo de saída foi informado."));
    const QString file = NormalizePath(TextFileName);
    if (dev.compare(QLatin1String("ReportTextFile"), Qt::CaseInsensitive) == 0) {
        // Text files need the character layout whatever the template's kind; the other formats use
        // the normal one.
        WriteReportText(*Generate(true), file);
        OutputFiles << file;
    } else if (dev.compare(QLatin1String("PDFFile"), Qt::CaseInsensitive) == 0) {
        WriteReportPdf(*Generate(), file);
        OutputFiles << file;
    } else if (dev.compare(QLatin1String("GraphicFile"), Qt::CaseInsensitive) == 0) {
        // The image and HTML writers return the list of files themselves, as one report may give
        // several.
        OutputFiles = WriteReportImages(*Generate(), file, ImageResolution);
    } else if (dev.compare(QLatin1String("HTMLFile"), Qt::CaseInsensitive) == 0 ||
               dev.compare(QLatin1String("HTMLLayerFile"), Qt::CaseInsensitive) == 0) {
        OutputFiles = WriteReportHtml(*Generate(), file, ImageResolution);
    } else {
        throw EReportError(QStringLiteral("O relatório não pode ser gravado no formato %1.").arg(dev));
    }
    return true;
}
