/*
 * Lets one click hide the pane beside a splitter bar and the next click bring it back. The
 * alignment decides which side counts as the neighbour: Recolhe finds it through Vizinho and keeps
 * it in vizinho_, from which Restaura shows it again. Changes of state, alignment, size or bar
 * position end in PosicionaBotao, which renews the arrow and moves the button. The button is a
 * child of the splitter but not a pane, and AdotaBotao ties the two by name again whenever the
 * splitter is renamed.
 */
#include "foundation/NVSpliter.h"

#include <QChildEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

const QString PrefixoBotao = QStringLiteral("sb");

Qt::ArrowType setaDoCaractere(const QString& c) {
    if (c == QLatin1String("3")) return Qt::LeftArrow;
    if (c == QLatin1String("4")) return Qt::RightArrow;
    if (c == QLatin1String("5")) return Qt::UpArrow;
    if (c == QLatin1String("6")) return Qt::DownArrow;
    return Qt::NoArrow;
}

// The splitter a button belongs to: the control of its form named as the button without "sb".
TnvSplitter* splitterDoBotao(QWidget* botao) {
    // "sbPainel" gives "Painel". An empty remainder is rejected below, and the button's parent is
    // used when the search finds nothing.
    const QString nome = botao->objectName().mid(PrefixoBotao.size());
    if (QWidget* janela = botao->window())
        if (auto* s = janela->findChild<TnvSplitter*>(nome); s && !nome.isEmpty()) return s;
    return dynamic_cast<TnvSplitter*>(botao->parentWidget());
}

} // namespace

TnvSplitterButton::TnvSplitterButton(QWidget* parent) : QToolButton(parent) {
    setFont(QFont(QStringLiteral("Webdings"), 10));
    setAutoRaise(true);
    setText(QStringLiteral("n"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void TnvSplitterButton::paintEvent(QPaintEvent*) {
    // the arrow is drawn by the style: the Webdings font is not found everywhere
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // The letter only carries the state; it is removed from the option so that the style does not
    // draw it beside the arrow.
    opt.text.clear();
    opt.arrowType = setaDoCaractere(text());
    if (opt.arrowType != Qt::NoArrow) opt.features |= QStyleOptionToolButton::Arrow;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    // With no arrow a 3 by 3 dot marks the middle: in a 12 by 12 button the centre is 5,5 and the
    // dot covers 4 to 6 both ways.
    if (opt.arrowType == Qt::NoArrow)
        p.fillRect(rect().center().x() - 1, rect().center().y() - 1, 3, 3, palette().buttonText());
}

TnvSplitter::TnvSplitter(TAlign align, QWidget* parent) : QSplitter(parent), align_(align) {
    setOrientation((align == TAlign::alTop || align == TAlign::alBottom) ? Qt::Vertical : Qt::Horizontal);
    setHandleWidth(8);
    setChildrenCollapsible(false); // no snapping
    // The name is still empty here, so this creates a button called "sb"; the search for one the
    // form already holds happens on objectNameChanged.
    AdotaBotao();
    connect(this, &QObject::objectNameChanged, this, [this] { AdotaBotao(); });
    connect(this, &QSplitter::splitterMoved, this, [this] { PosicionaBotao(); });
}

TnvSplitter::~TnvSplitter() {
    destruindo_ = true;
}

void TnvSplitter::AdotaBotao() {
    const QString nome = PrefixoBotao + objectName();
    // a button the form already holds under the name is taken instead of a new one
    if (!objectName().isEmpty())
        if (QWidget* janela = window(); janela && janela != this)
            for (auto* b : janela->findChildren<TnvSplitterButton*>(nome))
                if (b != button_) {
                    delete button_;
                    button_ = b;
                    button_->setParent(this);
                    // Clears the mark so that the block below connects the adopted button.
                    button_->setProperty("nvConectado", QVariant());
                    break;
                }
    if (!button_) {
        // Created without a parent on purpose: childEvent recognises the button by its class,
        // which works only once it is fully constructed.
        button_ = new TnvSplitterButton;
        button_->setParent(this);
    }
    button_->setObjectName(nome);
    // Runs again on each renaming; without the mark a second handler would be connected and one
    // click would hide and show the neighbour at once.
    if (!button_->property("nvConectado").toBool()) {
        button_->setProperty("nvConectado", true);
        QToolButton* b = button_;
        connect(b, &QToolButton::clicked, b, [b] {
            // The splitter is looked up at the click, not captured, so the names in force at that
            // moment decide.
            if (TnvSplitter* s = splitterDoBotao(b)) {
                if (s->Recolhido())
                    s->Restaura();
                else
                    s->Recolhe();
            }
        });
    }
    // setParent hides a widget, so the button has to be shown again.
    button_->show();
    PosicionaBotao();
}

// A neighbour already hidden stays hidden; Restaura brings back the remembered control whatever
// the new alignment is.
void TnvSplitter::SetAlign(TAlign align) {
    align_ = align;
    setOrientation((align == TAlign::alTop || align == TAlign::alBottom) ? Qt::Vertical : Qt::Horizontal);
    PosicionaBotao();
}

void TnvSplitter::childEvent(QChildEvent* e) {
    // the button lies over the bar: it is not one of the splitter's panes
    if (dynamic_cast<TnvSplitterButton*>(e->child())) {
        // Skipping QSplitter's handler keeps the button out of count(), so widget(i) and handle(1)
        // refer to real panes only.
        QObject::childEvent(e);
        return;
    }
    QSplitter::childEvent(e);
}

// The arrow points toward the neighbour while it is visible and away from it once hidden: alTop
// gives "5" (up), then "6" (down).
QString TnvSplitter::Seta() const {
    switch (align_) {
    case TAlign::alTop:
        return recolhido_ ? QStringLiteral("6") : QStringLiteral("5");
    case TAlign::alBottom:
        return recolhido_ ? QStringLiteral("5") : QStringLiteral("6");
    case TAlign::alLeft:
        return recolhido_ ? QStringLiteral("4") : QStringLiteral("3");
    case TAlign::alRight:
        return recolhido_ ? QStringLiteral("3") : QStringLiteral("4");
    default:
        return QStringLiteral("n");
    }
}

// Probes one pixel just outside the bar. With a bar at x 100 and 8 wide, alLeft tests x 99 and
// alRight tests x 108, both at the bar's top edge.
QWidget* TnvSplitter::Vizinho() const {
    if (count() < 2) return nullptr;
    // handle(1) is the bar between the first two panes; handle(0) has no pane before it and is not
    // shown.
    const QRect barra = handle(1)->geometry();
    QPoint ponto = barra.topLeft();
    switch (align_) {
    case TAlign::alTop:
        ponto.ry() -= 1;
        break;
    case TAlign::alBottom:
        ponto.ry() += barra.height();
        break;
    case TAlign::alLeft:
        ponto.rx() -= 1;
        break;
    case TAlign::alRight:
        ponto.rx() += barra.width();
        break;
    default:
        return nullptr;
    }
    const bool antes = align_ == TAlign::alTop || align_ == TAlign::alLeft;
    for (int i = 0; i < count(); ++i) {
        QWidget* w = widget(i);
        if (w->isHidden() || !w->isEnabled()) continue;
        QRect r = w->geometry();
        // a control without width or height is widened toward the bar
        if (r.width() == 0) {
            r.setWidth(1);
            // A pane of no width at x 100, with the bar also at 100, becomes the single column 99,
            // where the probe point lies.
            if (antes) r.translate(-1, 0);
        }
        if (r.height() == 0) {
            r.setHeight(1);
            if (antes) r.translate(0, -1);
        }
        if (r.contains(ponto)) return w;
    }
    return nullptr;
}

void TnvSplitter::Recolhe() {
    if (recolhido_) return;
    QWidget* v = Vizinho();
    if (!v) return;
    // Remembered because Vizinho skips hidden controls and could not find it again.
    vizinho_ = v;
    v->hide();
    recolhido_ = true;
    PosicionaBotao();
}

// Does nothing unless a neighbour was hidden by Recolhe, so calling it twice is harmless.
void TnvSplitter::Restaura() {
    if (!recolhido_ || !vizinho_) return;
    vizinho_->show();
    vizinho_ = nullptr;
    recolhido_ = false;
    PosicionaBotao();
}

void TnvSplitter::PosicionaBotao() {
    if (destruindo_ || !button_) return;
    QSize tamanho(12, 12);
    if (align_ == TAlign::alLeft || align_ == TAlign::alRight)
        tamanho = QSize(11, 12);
    else if (align_ == TAlign::alTop || align_ == TAlign::alBottom)
        tamanho = QSize(12, 11);
    button_->resize(tamanho);
    const QString seta = Seta();
    if (button_->text() != seta) button_->setText(seta);
    QPoint centro = rect().center();
    if (recolhido_) {
        // the bar goes with its hidden neighbour: the button waits at that edge
        switch (align_) {
        case TAlign::alLeft:
            centro.setX(tamanho.width() / 2);
            break;
        case TAlign::alRight:
            // For a width of 200 and a button of 11 the centre is 200 - 5 - 1 = 194, so the button
            // covers 189 to 199, flush with the edge.
            centro.setX(width() - tamanho.width() / 2 - 1);
            break;
        case TAlign::alTop:
            centro.setY(tamanho.height() / 2);
            break;
        case TAlign::alBottom:
            centro.setY(height() - tamanho.height() / 2 - 1);
            break;
        default:
            break;
        }
    } else if (count() >= 2) {
        // With fewer than two panes there is no bar, and the centre of the whole splitter is kept.
        centro = handle(1)->geometry().center();
    }
    button_->move(centro.x() - tamanho.width() / 2, centro.y() - tamanho.height() / 2);
    button_->raise();
    button_->BroughtToFront = true;
}

void TnvSplitter::resizeEvent(QResizeEvent* e) {
    // The base class lays out panes and bar first; PosicionaBotao then reads the bar's new
    // geometry.
    QSplitter::resizeEvent(e);
    PosicionaBotao();
}

void TnvSplitter::showEvent(QShowEvent* e) {
    QSplitter::showEvent(e);
    PosicionaBotao();
}
