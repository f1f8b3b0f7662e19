/*
 * Pairs a check box with a date-time picker to form one bound of a date filter, and translates
 * Delphi-style date patterns into Qt ones. Qt's picker has no empty state, so its minimum value
 * plays that part: Data() turns it into an invalid date and SetData() does the reverse. Changes of
 * the box and of the picker both go through Muda, which sets the enabled state and then emits
 * Alterado. The event filter on the two children handles focus, starting from today and emptying
 * the picker.
 */
#include "foundation/nvcItemFiltroData.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

namespace {

// The picker shows its minimum as a blank: that value stands for "no date".
const QDateTime SemData(QDate(1752, 9, 14), QTime(0, 0));

// The time is midnight, which the filter tree treats as a date without a time.
QDateTime Hoje() {
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

QString FormatoDataHoraQt(const QString& formato) {
    QString r;
    // This has to be known before the scan, because the hour usually comes before the marker:
    // "h:nn am/pm" becomes "h:mm AP", while "h:nn" becomes "H:mm".
    const bool ampm = formato.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                      formato.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    // Qt also quotes literals with apostrophes, and one inside the text is doubled.
    auto literal = [&r](QString texto) {
        if (texto.isEmpty()) return;
        texto.replace(QLatin1Char('\''), QLatin1String("''"));
        r += QLatin1Char('\'') + texto + QLatin1Char('\'');
    };
    bool aposHora = false; // "m" right after an hour means minutes
    const qsizetype n = formato.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formato[i];
        const char u = c.toUpper().toLatin1();
        // Length of the run of one letter starting at i, in either case. The caller adds it to i,
        // so "YYYY" is taken as one field.
        auto conta = [&](char x) {
            qsizetype k = i;
            while (k < n && formato[k].toUpper().toLatin1() == x)
                ++k;
            return int(k - i);
        };
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype fim = formato.indexOf(c, i + 1);
            // A quote that is not closed takes the rest of the pattern; i then passes n and the
            // loop ends.
            if (fim < 0) fim = n;
            literal(formato.mid(i + 1, fim - i - 1));
            i = fim + 1;
            continue;
        }
        // The markers are tested before the single letters. Otherwise the "a" would be quoted as a
        // literal and the "m" of "am" read as a month.
        if (formato.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            r += QLatin1String("AP");
            i += 5;
            continue;
        }
        if (formato.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            r += QLatin1String("AP");
            i += 3;
            continue;
        }
        int k = 1;
        bool hora = false;
        switch (u) {
        case 'D':
            k = conta('D');
            // Up to four letters mean the same in Qt and are copied. Five stand for the short date
            // and six or more for the long one, whose "de" is quoted so that Qt does not read its
            // "d" as a day.
            if (k >= 6)
                r += QLatin1String("dddd, d 'de' MMMM 'de' yyyy");
            else if (k == 5)
                r += QLatin1String("dd/MM/yyyy");
            else
                r += QString(k, QLatin1Char('d'));
            break;
        case 'M':
            k = conta('M');
            // One or two letters after an hour are minutes; "MMM" and "MMMM" stay month names even
            // there.
            if (aposHora && k <= 2)
                r += QString(k, QLatin1Char('m'));
            else
                r += QString(std::min(k, 4), QLatin1Char('M'));
            break;
        case 'Y':
            k = conta('Y');
            r += k <= 2 ? QLatin1String("yy") : QLatin1String("yyyy");
            break;
        case 'H':
            k = conta('H');
            r += QString(std::min(k, 2), ampm ? QLatin1Char('h') : QLatin1Char('H'));
            hora = true;
            break;
        case 'N':
            k = conta('N');
            r += QString(std::min(k, 2), QLatin1Char('m'));
            break;
        case 'S':
            k = conta('S');
            r += QString(std::min(k, 2), QLatin1Char('s'));
            break;
        case 'Z':
            k = conta('Z');
            r += k >= 3 ? QLatin1String("zzz") : QLatin1String("z");
            break;
        case 'C':
            r += QLatin1String("dd/MM/yyyy HH:mm:ss");
            break;
        case 'T':
            k = conta('T');
            r += k >= 2 ? QLatin1String("HH:mm:ss") : QLatin1String("HH:mm");
            break;
        case '/':
        case ':':
        case ' ':
        case '.':
        case '-':
        case ',':
            r += c;
            ++i;
            continue; // separators keep the hour context
        default:
            literal(QString(c));
            break;
        }
        // Fields other than an hour end the context. In "HH:MM MM" the first MM gives minutes and
        // clears the flag, so the second gives a month.
        aposHora = hora;
        i += k;
    }
    return r;
}

TnvItemFiltroData::TnvItemFiltroData(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    resize(180, 23);

    dt_ = new QDateTimeEdit(this);
    dt_->setGeometry(23, 2, 155, 18);
    dt_->setFrame(false);
    dt_->setCalendarPopup(true);
    dt_->setMinimumDateTime(SemData);
    // Qt shows this text while the picker is at its minimum. It is a space because an empty text
    // would turn the feature off and show the date itself.
    dt_->setSpecialValueText(QStringLiteral(" "));
    dt_->setDateTime(SemData);
    dt_->setEnabled(false);
    dt_->installEventFilter(this);

    ck_ = new QCheckBox(this);
    ck_->setGeometry(4, 4, 15, 15);
    ck_->installEventFilter(this);
    setTabOrder(dt_, ck_);

    // The format and names are set before the signals are connected, so building the panel emits
    // no Alterado.
    SetDisplayFormat(QStringLiteral("DD/MM/YYYY HH:NN:SS"));
    RenomeiaPartes();
    connect(this, &QObject::objectNameChanged, this, [this] { RenomeiaPartes(); });
    connect(ck_, &QCheckBox::toggled, this, [this] { Muda(true); });
    connect(dt_, &QDateTimeEdit::dateTimeChanged, this, [this] { Muda(false); });
}

bool TnvItemFiltroData::Checked() const {
    return ck_->isChecked();
}

void TnvItemFiltroData::SetChecked(bool valor) {
    ck_->setChecked(valor);
}

void TnvItemFiltroData::SetDisplayFormat(const QString& formato) {
    displayFormat_ = formato;
    dt_->setDisplayFormat(FormatoDataHoraQt(formato));
}

QDateTime TnvItemFiltroData::Data() const {
    const QDateTime d = dt_->dateTime();
    return d == SemData ? QDateTime() : d;
}

void TnvItemFiltroData::SetData(const QDateTime& data) {
    dt_->setDateTime(data.isValid() ? data : SemData);
}

QString TnvItemFiltroData::DataFormatada() const {
    const QDateTime d = Data();
    if (!d.isValid()) return QString();
    // Day and month names are in Brazilian Portuguese whatever the workstation uses: "DDDDDD"
    // gives "domingo, 10 de março de 2024".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, FormatoDataHoraQt(displayFormat_));
}

void TnvItemFiltroData::Muda(bool porCheckBox) {
    // The enabled state is settled before the signal goes out. Focus moves to the picker only on a
    // switch of the box, so setting a date from code does not pull the user away.
    dt_->setEnabled(ck_->isChecked());
    if (porCheckBox && dt_->isEnabled()) dt_->setFocus();
    Q_EMIT Alterado(porCheckBox);
}

bool TnvItemFiltroData::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == ck_ && evento->type() == QEvent::FocusIn) {
        // The panel takes the focus from the box so that its own keyPressEvent receives Space.
        // Returning false lets the box still handle the event.
        setFocus();
        return false;
    }
    if (alvo == dt_ && !Data().isValid()) {
        // an empty picker starts from today when the user begins to pick or type
        if (evento->type() == QEvent::MouseButtonPress) {
            dt_->setDateTime(Hoje());
        } else if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // The arrow is consumed so that the first press shows today; passed on, it would also
            // step the date. A digit is passed on and edits today's date.
            if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down) {
                dt_->setDateTime(Hoje());
                return true;
            }
            if (!tecla->text().isEmpty() && tecla->text()[0].isDigit()) dt_->setDateTime(Hoje());
        }
    } else if (alvo == dt_ && evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        SetData(QDateTime()); // Delete empties the picker
        return true;
    }
    return QFrame::eventFilter(alvo, evento);
}

void TnvItemFiltroData::keyPressEvent(QKeyEvent* evento) {
    // the panel holds the focus for its check box: Space switches the bound
    if (evento->key() == Qt::Key_Space && evento->modifiers() == Qt::NoModifier) {
        ck_->toggle();
        return;
    }
    // Keys not used here go on to the parent, which is how Enter can reach the filter tree.
    QFrame::keyPressEvent(evento);
}

void TnvItemFiltroData::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    // The margins match the constructor: 180 by 23 gives a picker of 155 by 18. A very small panel
    // stops at zero instead of going negative.
    dt_->setGeometry(23, 2, std::max(0, width() - 25), std::max(0, height() - 5));
}

// Keeps the children findable by name: a panel named "Emissao" holds "ckEmissao" and "dtEmissao".
// It runs again whenever the panel is renamed.
void TnvItemFiltroData::RenomeiaPartes() {
    ck_->setObjectName(QStringLiteral("ck") + objectName());
    dt_->setObjectName(QStringLiteral("dt") + objectName());
}
