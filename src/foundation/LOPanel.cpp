/*
 * Places the panel's children by turning their edge rules into linear constraints and evaluating
 * them. A layout pass binds loaded entries, copies the contents rectangle into four panel
 * variables, rebuilds the constraints if they were discarded or a designed bound has moved,
 * computes the edges and then moves the children. While building, constraints collect in pending_;
 * ordering moves them to solved_, which later passes evaluate again without rebuilding.
 * Constraints point straight into the edge variables of metrics_, so a change to the entries or
 * their rules must be followed by DiscardConstraints before the next pass.
 */
#include "foundation/LOPanel.h"
#include "platform/Application.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QEvent>
#include <algorithm>
#include <cmath>

ELayoutIncomplete::ELayoutIncomplete() : ELayoutErr(QStringLiteral("Too complicated layout metrics !")) {}
ELayoutBadRelCtl::ELayoutBadRelCtl()
    : ELayoutErr(QStringLiteral("Relative control has no layout metrics !")) {}

namespace {

// Taken from Qt's registry of user event types, so event() can tell a posted layout request from
// other events.
const QEvent::Type kPedidoLayout = QEvent::Type(QEvent::registerEventType());
// Opens a stream that carries names. A stream without names opens with its entry count, which
// cannot be negative, so the first integer tells the two formats apart.
constexpr qint32 kMarcador = -10;

// A linear expression over edge variables while a constraint is being built.
struct Expressao {
    // Each variable appears once. A term whose coefficients cancel to zero still stays, takes a
    // slot in the constraint and has to be resolved before the target.
    std::vector<std::pair<TLayoutVar*, float>> refs;
    float c = 0;
    // Merges coefficients when the variable is already present; BuildChild relies on this to keep
    // the number of references small.
    void soma(TLayoutVar* v, float k) {
        for (auto& r : refs)
            if (r.first == v) {
                r.second += k;
                return;
            }
        refs.emplace_back(v, k);
    }
    void multiplica(float k) {
        for (auto& r : refs)
            r.second *= k;
        c *= k;
    }
};

// The own edges each edge rule can place.
bool bordaPermitida(int spec, int borda) {
    // Even rules are horizontal, odd ones vertical. The second rule of an axis (2 or 3) may not
    // place the left or top edge directly.
    switch (spec) {
    case 0:
        return borda == leLeft || borda == leRight || borda == leCenter || borda == leWidth;
    case 1:
        return borda == leTop || borda == leBottom || borda == leCenter || borda == leHeight;
    case 2:
        return borda == leRight || borda == leCenter || borda == leWidth;
    default:
        return borda == leBottom || borda == leCenter || borda == leHeight;
    }
}

// Checks the relative edge for the relative kinds only, as the others never read it. BuildChild
// depends on these ranges: its switches treat what falls to the default branch as leHeight or
// lkOffset.
void valida(const TEdgeSpecs& specs) {
    for (int s = 0; s < 4; ++s) {
        const TEdgeSpec& e = specs[s];
        bool ok = e.Kind <= lkAbsolute && bordaPermitida(s, e.OwnEdge);
        if (e.Kind >= lkPercent && e.Kind <= lkOffset && e.RelEdge > leHeight) ok = false;
        if (!ok) throw ELayoutErr(QStringLiteral("Invalid layout metrics !"));
    }
}

// Metrics that keep a control's designed left, top, right and bottom.
TEdgeSpecs mantemProjeto() {
    // Kind stays lkDesigned, so BuildChild only assigns values and adds no constraint; siblings
    // can refer to these edges at once.
    TEdgeSpecs s;
    s[0].OwnEdge = leLeft;
    s[1].OwnEdge = leTop;
    s[2].OwnEdge = leRight;
    s[3].OwnEdge = leBottom;
    return s;
}

} // namespace

TLayoutPanel::TLayoutPanel(QWidget* parent) : QFrame(parent) {
    // The panel's edges are given, not computed. Solve resets only the children's variables, so
    // these stay resolved for good.
    for (TLayoutVar* v : {&panelLeft_, &panelTop_, &panelRight_, &panelBottom_})
        v->Resolved = true;
}

TLayoutPanel::~TLayoutPanel() {
    // children are destroyed after this part of the panel: their signals must not reach it
    for (auto& m : metrics_)
        disconnect(m->Watch);
    metrics_.clear();
}

// Leaves out child windows such as dialogs. The order is that of QObject's child list, which
// raising or lowering a widget changes; stored indices and binding by position both count in it.
QList<QWidget*> TLayoutPanel::Children() const {
    QList<QWidget*> r;
    for (QObject* o : children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) r << static_cast<QWidget*>(o);
    return r;
}

TChildMetrics* TLayoutPanel::FindMetrics(const QObject* control) const {
    // Without this test a null argument would match the first entry not yet bound, whose Control
    // is also null.
    if (!control) return nullptr;
    for (const auto& m : metrics_)
        if (static_cast<const QObject*>(m->Control) == control) return m.get();
    return nullptr;
}

int TLayoutPanel::ScaleUnit() const {
    const QFont f = font();
    // Qt reports a pixel size of -1 for a font set in points; that size is then converted at 72
    // points to the inch and negated. 9 points at 96 dpi give -12.
    if (f.pixelSize() > 0) return f.pixelSize();
    return -qRound(f.pointSizeF() * logicalDpiY() / 72.0);
}

int TLayoutPanel::Scaled(const TEdgeSpec& s) const {
    if (!s.Scaled) return s.Value;
    // Adding 4 before dividing by 8 rounds to the nearest pixel: 3 eighths of a 13 pixel font are
    // (39 + 4) / 8 = 5. The product is taken in 64 bits so that it cannot overflow.
    return int((qint64(s.Value) * scale_ + 4) / 8);
}

void TLayoutPanel::Watch(TChildMetrics& m) {
    // Drops an earlier connection so that an entry holds one at most. The signal comes from the
    // QObject destructor, when the widget part is already gone, so the handler may only compare
    // the address.
    disconnect(m.Watch);
    m.Watch = connect(m.Control, &QObject::destroyed, this, [this](QObject* o) { RemoveChildMetrics(o); });
}

void TLayoutPanel::RequestLayout() {
    // Several changes in a row share one posted event, and the pass runs after the caller has
    // finished them all.
    if (requested_) return;
    requested_ = true;
    QCoreApplication::postEvent(this, new QEvent(kPedidoLayout));
}

// Clears everything that points into constraints_ before freeing it. The edge values are lost too,
// so BuildChild has to read them again from the controls' geometry.
void TLayoutPanel::DiscardConstraints() {
    for (auto& m : metrics_) {
        for (TLayoutVar* v : {&m->Left, &m->Top, &m->Right, &m->Bottom})
            *v = TLayoutVar{};
        m->Built = false;
    }
    pending_.clear();
    solved_.clear();
    constraints_.clear();
    rebuild_ = true;
}

void TLayoutPanel::SetChildMetrics(QWidget* control, const TEdgeSpecs& specs, int minWidth, int maxWidth,
                                   int minHeight, int maxHeight) {
    // Both checks come before the first change, so a refused call leaves the existing metrics as
    // they were.
    valida(specs);
    const QList<QWidget*> filhos = Children();
    if (!control || !filhos.contains(control))
        throw ELayoutErr(QStringLiteral("Control is not a child of the layout panel !"));
    // DoLayout returns at once while this is above zero, so no pass sees half-updated entries.
    ++disable_;
    TChildMetrics* m = FindMetrics(control);
    if (!m) {
        metrics_.push_back(std::make_unique<TChildMetrics>());
        m = metrics_.back().get();
        m->Control = control;
        Watch(*m);
    }
    m->Name = control->objectName();
    m->Specs = specs;
    m->RelIndex = {-1, -1, -1, -1};
    m->MinWidth = minWidth;
    m->MaxWidth = maxWidth;
    m->MinHeight = minHeight;
    m->MaxHeight = maxHeight;
    // BuildChild needs an entry for every sibling a rule reads. A relative that is no child of the
    // panel gets none here, and the pass then raises ELayoutBadRelCtl.
    for (const TEdgeSpec& s : specs) {
        if (s.Kind == lkDesigned || s.Kind == lkAbsolute || !s.RelCtl) continue;
        if (!filhos.contains(s.RelCtl) || FindMetrics(s.RelCtl)) continue;
        // The entries are held by pointer, so growing the vector leaves m and the addresses of the
        // edge variables valid.
        metrics_.push_back(std::make_unique<TChildMetrics>());
        TChildMetrics* r = metrics_.back().get();
        r->Control = s.RelCtl;
        r->Name = s.RelCtl->objectName();
        r->Specs = mantemProjeto();
        Watch(*r);
    }
    DiscardConstraints();
    // New metrics may fail in a new way, so the next error is reported again.
    reported_ = false;
    --disable_;
    RequestLayout();
}

void TLayoutPanel::RemoveChildMetrics(QObject* control) {
    auto it = std::find_if(metrics_.begin(), metrics_.end(),
                           [control](const auto& m) { return static_cast<QObject*>(m->Control) == control; });
    // A destroyed control can arrive twice, through its destroyed signal and through childEvent;
    // the second call finds no entry and ends here.
    if (it == metrics_.end()) return;
    const TChildMetrics& r = **it;
    for (auto& m : metrics_) {
        if (m.get() == &r) continue;
        for (int s = 0; s < 4; ++s) {
            TEdgeSpec& e = m->Specs[s];
            if (static_cast<QObject*>(e.RelCtl) != control) continue;
            // A first rule inherits the relative of the removed control's same rule. If C's left
            // lies after B's right and B's left is tied to A, C then lies after A's right. If B
            // was tied to the panel, C takes over B's relative edge as well, since its own named
            // an edge of B.
            if (s < 2) {
                e.RelCtl = r.Specs[s].RelCtl;
                if (!e.RelCtl) e.RelEdge = r.Specs[s].RelEdge;
                continue;
            }
            const int tamanho = s == 2 ? leWidth : leHeight;
            // A size copied from the removed control has no substitute, so the current size is
            // kept as designed.
            if (e.OwnEdge == tamanho) {
                e.Kind = lkDesigned;
                e.RelCtl = nullptr;
                continue;
            }
            // When the removed control's second rule only gave its size, its position came from
            // the first rule, so that one supplies the new relative.
            const TEdgeSpec& origem = r.Specs[s].OwnEdge == tamanho ? r.Specs[s - 2] : r.Specs[s];
            e.RelCtl = origem.RelCtl;
            if (!e.RelCtl) e.RelEdge = origem.RelEdge;
        }
    }
    disconnect((*it)->Watch);
    metrics_.erase(it);
    // The constraints may still point at edges of the erased entry and must go before anything
    // evaluates them.
    DiscardConstraints();
    reported_ = false;
    RequestLayout();
}

// Starts all four edges from the present geometry, then applies the rules in order. A fixed edge
// just gets a value; any other rule becomes a constraint on one edge of its axis. Edges are
// inclusive: x 10 and width 50 give a right edge of 59.
void TLayoutPanel::BuildChild(TChildMetrics& m) {
    const QRect g = m.Control->geometry();
    m.Left.Value = g.x();
    m.Top.Value = g.y();
    m.Right.Value = g.x() + g.width() - 1;
    m.Bottom.Value = g.y() + g.height() - 1;
    for (int s = 0; s < 4; ++s) {
        const TEdgeSpec& sp = m.Specs[s];
        const bool horizontal = s % 2 == 0;
        const int u = Scaled(sp);
        const int pos = horizontal ? g.x() : g.y();
        const int tam = horizontal ? g.width() : g.height();
        TLayoutVar& inicio = horizontal ? m.Left : m.Top;
        TLayoutVar& fim = horizontal ? m.Right : m.Bottom;
        const int bordaInicio = horizontal ? leLeft : leTop;
        const int bordaFim = horizontal ? leRight : leBottom;
        const int bordaTamanho = horizontal ? leWidth : leHeight;

        // fixed assignments
        if (s < 2) {
            // A fixed first rule adds no constraint, so Solve counts the edge as known unless the
            // second rule constrains it.
            if (sp.Kind == lkDesigned && sp.OwnEdge == bordaInicio) {
                inicio.Value = pos;
                continue;
            }
            if (sp.Kind == lkDesigned && sp.OwnEdge == bordaFim) {
                fim.Value = pos + tam - 1;
                continue;
            }
            if (sp.Kind == lkAbsolute && (sp.OwnEdge == bordaInicio || sp.OwnEdge == bordaFim)) {
                (sp.OwnEdge == bordaInicio ? inicio : fim).Value = u;
                continue;
            }
        } else if (sp.OwnEdge == bordaFim && (sp.Kind == lkDesigned || sp.Kind == lkAbsolute)) {
            fim.Value = sp.Kind == lkDesigned ? pos + tam - 1 : u;
            continue;
        }

        // the value V
        Expressao v;
        // Builds V, the quantity the own edge, centre or size must equal, from the sibling's
        // variables or, without a relative, from the panel's.
        if (sp.Kind >= lkPercent && sp.Kind <= lkOffset) {
            TLayoutVar *rl = &panelLeft_, *rt = &panelTop_, *rr = &panelRight_, *rb = &panelBottom_;
            if (sp.RelCtl) {
                TChildMetrics* rel = FindMetrics(sp.RelCtl);
                if (!rel) throw ELayoutBadRelCtl();
                rl = &rel->Left;
                rt = &rel->Top;
                rr = &rel->Right;
                rb = &rel->Bottom;
            }
            switch (sp.RelEdge) {
            case leLeft:
                v.soma(rl, 1);
                break;
            case leTop:
                v.soma(rt, 1);
                break;
            case leRight:
                v.soma(rr, 1);
                break;
            case leBottom:
                v.soma(rb, 1);
                break;
            // The centre follows the axis of the rule, whereas left, width and the others name
            // their axis themselves; a height can therefore follow a sibling's width.
            case leCenter:
                v.soma(horizontal ? rl : rt, 0.5f);
                v.soma(horizontal ? rr : rb, 0.5f);
                break;
            case leWidth:
                v.soma(rr, 1);
                v.soma(rl, -1);
                // Inclusive edges need the extra pixel: 59 - 10 + 1 = 50.
                v.c += 1;
                break;
            default:
                v.soma(rb, 1);
                v.soma(rt, -1);
                v.c += 1;
                break;
            }
            switch (sp.Kind) {
            // Works on the unscaled Value and includes the constant: half of the width above is
            // (59 - 10 + 1) x 0.5 = 25.
            case lkPercent:
                v.multiplica(float(sp.Value) / 100.0f);
                break;
            // The extra pixel leaves exactly u free pixels between two inclusive edges: 5 before a
            // left edge at 100 gives 94, with 95 to 99 free. lkAfter mirrors this.
            case lkBefore:
                v.c += float(-u - 1);
                break;
            case lkAfter:
                v.c += float(u + 1);
                break;
            default:
                v.c += float(u);
                break;
            }
        } else if (sp.Kind == lkAbsolute)
            v.c = float(u);
        else
            v.c = sp.OwnEdge == leCenter ? float(pos) + float(tam) / 2.0f : float(tam);

        // the own edge
        const bool primeiroNoFim = s >= 2 && m.Specs[s - 2].OwnEdge == bordaFim;
        TLayoutVar* alvo = s < 2 ? (sp.OwnEdge == bordaFim ? &fim : &inicio) : &fim;
        Expressao e = v;
        bool substitui = false;
        // From (start + end) / 2 = V follows target = 2V - other edge: V 100 with the other edge
        // at 149 gives 51.
        if (sp.OwnEdge == leCenter) {
            TLayoutVar* outro = &fim;
            alvo = &inicio;
            if (s >= 2 && !primeiroNoFim) {
                alvo = &fim;
                outro = &inicio;
            }
            e.multiplica(2);
            e.soma(outro, -1);
        } else if (sp.OwnEdge == bordaTamanho) {
            // Start = end - size + 1, so size 50 with the end at 59 gives 10. The other branch
            // solves the same equation for the end.
            if (s < 2 || primeiroNoFim) {
                alvo = &inicio;
                e.multiplica(-1);
                e.soma(&fim, 1);
                e.c += 1;
            } else {
                alvo = &fim;
                e.soma(&inicio, 1);
                e.c -= 1;
                substitui = true;
            }
        }
        // Refs and Coefs of a constraint have room for three terms.
        if (e.refs.size() > 3) throw ELayoutIncomplete();

        // The later rule wins. The old constraint leaves pending_, or the edge would be computed
        // twice; constraints_ owns it until the next discard.
        if (TConstraint* velho = alvo->Constraint) {
            pending_.erase(std::remove(pending_.begin(), pending_.end(), velho), pending_.end());
            alvo->Constraint = nullptr;
        }
        auto k = std::make_unique<TConstraint>();
        k->Target = alvo;
        k->Start = alvo == &inicio;
        // Evaluate measures the size against this edge and keeps it in place when clamping.
        k->Opposite = k->Start ? &fim : &inicio;
        k->Count = int(e.refs.size());
        for (int i = 0; i < k->Count; ++i) {
            k->Refs[i] = e.refs[i].first;
            k->Coefs[i] = e.refs[i].second;
        }
        k->Constant = e.c;
        k->MinSize = horizontal ? m.MinWidth : m.MinHeight;
        k->MaxSize = horizontal ? m.MaxWidth : m.MaxHeight;
        alvo->Constraint = k.get();
        pending_.push_back(k.get());
        TConstraint* novo = k.get();
        constraints_.push_back(std::move(k));

        // y = right (bottom) refers to x = left (top): when x's constraint refers to y, put
        // y's expression into it so that the two no longer depend on each other
        TConstraint* a = inicio.Constraint;
        if (!substitui || !a) continue;
        auto coef = [](const TConstraint* c, const TLayoutVar* var, float& out) {
            for (int i = 0; i < c->Count; ++i)
                if (c->Refs[i] == var) {
                    out = c->Coefs[i];
                    return true;
                }
            return false;
        };
        // Example: centre 100 gives left = 200 - right, width 51 gives right = left + 50. Here ca
        // is -1 and ck is 1, so the left becomes (200 - 50) / 2 = 75, and the right follows as
        // 125.
        float ca = 0, ck = 0;
        if (!coef(a, &fim, ca) || !coef(novo, &inicio, ck)) continue;
        Expressao r;
        r.c = a->Constant + ca * novo->Constant;
        for (int i = 0; i < a->Count; ++i)
            if (a->Refs[i] != &fim) r.refs.emplace_back(a->Refs[i], a->Coefs[i]);
        for (int i = 0; i < novo->Count; ++i)
            if (novo->Refs[i] != &inicio && novo->Refs[i] != &fim) r.soma(novo->Refs[i], ca * novo->Coefs[i]);
        // Zero means both rules give a size and nothing fixes the position. In that case, or with
        // more than three references, the two edges keep waiting for each other and Solve raises
        // ELayoutIncomplete.
        const float divisor = 1.0f - ca * ck;
        if (r.refs.size() > 3 || divisor == 0.0f) continue;
        r.multiplica(1.0f / divisor);
        a->Count = int(r.refs.size());
        for (int i = 0; i < a->Count; ++i) {
            a->Refs[i] = r.refs[i].first;
            a->Coefs[i] = r.refs[i].second;
        }
        a->Constant = r.c;
    }
    // DesignChanged compares only built entries, as the others hold no edge values yet.
    m.Built = true;
}

// Finds an evaluation order by repeated sweeps: a constraint moves to solved_ once all its
// references are resolved, which may free others. A chain stored back to front needs one sweep per
// link.
void TLayoutPanel::Solve() {
    for (auto it = solved_.rbegin(); it != solved_.rend(); ++it)
        pending_.push_back(*it);
    solved_.clear();
    // An edge without a constraint already has its final value from BuildChild.
    for (auto& m : metrics_)
        for (TLayoutVar* v : {&m->Left, &m->Top, &m->Right, &m->Bottom})
            v->Resolved = v->Constraint == nullptr;
    bool moveu = true;
    while (moveu) {
        moveu = false;
        for (std::size_t i = 0; i < pending_.size();) {
            TConstraint* c = pending_[i];
            bool pronto = true;
            for (int r = 0; r < c->Count; ++r)
                pronto = pronto && c->Refs[r]->Resolved;
            if (!pronto) {
                // Advances only here; after an erase the next constraint has moved into slot i.
                ++i;
                continue;
            }
            c->Target->Resolved = true;
            // the size cannot be clamped against an edge computed later
            if (!c->Opposite->Resolved) c->MinSize = c->MaxSize = 0;
            solved_.push_back(c);
            pending_.erase(pending_.begin() + std::ptrdiff_t(i));
            moveu = true;
        }
    }
    // What is left depends on itself in a circle, or on an edge within such a circle.
    if (!pending_.empty()) throw ELayoutIncomplete();
}

// Relies on the order of solved_: each reference has its value by the time it is read. After a
// resize only the panel's four values differ, so this is enough to place everything again.
void TLayoutPanel::Evaluate() {
    for (TConstraint* c : solved_) {
        float v = c->Constant;
        for (int i = 0; i < c->Count; ++i)
            v += float(c->Refs[i]->Value) * c->Coefs[i];
        int r = int(std::nearbyint(v)); // halves to the even integer
        const int o = c->Opposite->Value;
        // Reads r by reference, so the maximum is tested on the size the minimum has already
        // corrected and wins if the two conflict. With the left at 10 and a minimum of 50, a right
        // edge of 30 (size 21) becomes 59.
        auto tamanho = [&] { return c->Start ? o - r + 1 : r - o + 1; };
        if (c->MinSize > 0 && std::abs(tamanho()) < c->MinSize)
            r = c->Start ? o - c->MinSize + 1 : o + c->MinSize - 1;
        if (c->MaxSize > 0 && std::abs(tamanho()) > c->MaxSize)
            r = c->Start ? o - c->MaxSize + 1 : o + c->MaxSize - 1;
        c->Target->Value = r;
    }
}

// Compares each control's present bounds with the edges of the last pass, for designed rules only.
// A control moved or sized from outside thus supplies a new design, while edges computed by other
// rules are simply put back.
bool TLayoutPanel::DesignChanged() const {
    for (const auto& m : metrics_) {
        if (!m->Control || !m->Built) continue;
        const QRect g = m->Control->geometry();
        for (int s = 0; s < 4; ++s) {
            const TEdgeSpec& sp = m->Specs[s];
            if (sp.Kind != lkDesigned) continue;
            const bool horizontal = s % 2 == 0;
            const int pos = horizontal ? g.x() : g.y();
            const int tam = horizontal ? g.width() : g.height();
            const TLayoutVar& inicio = horizontal ? m->Left : m->Top;
            const TLayoutVar& fim = horizontal ? m->Right : m->Bottom;
            bool mudou = false;
            switch (sp.OwnEdge) {
            case leLeft:
            case leTop:
                mudou = inicio.Value != pos;
                break;
            case leRight:
            case leBottom:
                mudou = pos + tam != fim.Value + 1;
                break;
            case leCenter:
                // Growing equally on both sides is no change: 10 to 59 and 9 to 60 share the
                // centre 34.5.
                mudou = std::nearbyint(pos / 2.0 + (pos + tam - 1) / 2.0) !=
                        std::nearbyint(inicio.Value / 2.0 + fim.Value / 2.0);
                break;
            default:
                mudou = fim.Value - inicio.Value + 1 != tam;
                break;
            }
            if (mudou) return true;
        }
    }
    return false;
}

// Works in two rounds: entries get their controls first, and only then are stored indices turned
// into relatives, since an index may name an entry further down the list.
void TLayoutPanel::Bind() {
    const QList<QWidget*> filhos = Children();
    std::vector<bool> novo(metrics_.size(), false);
    auto porNome = [&](const QString& nome) -> QWidget* {
        if (nome.isEmpty()) return nullptr;
        for (QWidget* c : filhos)
            if (c->objectName().compare(nome, Qt::CaseInsensitive) == 0) return c;
        return nullptr;
    };
    for (std::size_t i = 0; i < metrics_.size(); ++i) {
        TChildMetrics& m = *metrics_[i];
        if (m.Control) continue;
        QWidget* w = porNome(m.Name);
        // A control belongs to one entry only; if the name match is taken, the child at the
        // entry's own position is tried.
        if (w && FindMetrics(w)) w = nullptr;
        if (!w && i < std::size_t(filhos.size()) && !FindMetrics(filhos[int(i)])) w = filhos[int(i)];
        // The entry stays without a control, and passes skip it.
        if (!w) continue;
        m.Control = w;
        if (m.Name.isEmpty()) m.Name = w->objectName();
        Watch(m);
        novo[i] = true;
    }
    auto controleDaEntrada = [&](int idx) -> QWidget* {
        // An index outside the child list, -1 among them, gives null, which the rules read as the
        // panel.
        if (idx < 0 || idx >= filhos.size()) return nullptr;
        if (idx < int(metrics_.size())) {
            const TChildMetrics& e = *metrics_[std::size_t(idx)];
            if (e.Control) return e.Control;
            if (QWidget* w = porNome(e.Name)) return w;
        }
        return filhos[idx];
    };
    for (std::size_t i = 0; i < metrics_.size(); ++i) {
        // Entries bound earlier already hold their relatives and have indices of -1; resolving
        // them again would tie them all to the panel.
        if (!novo[i]) continue;
        TChildMetrics& m = *metrics_[i];
        for (int s = 0; s < 4; ++s) {
            m.Specs[s].RelCtl = controleDaEntrada(m.RelIndex[s]);
            m.RelIndex[s] = -1;
        }
    }
}

void TLayoutPanel::DoLayout() {
    if (disable_ > 0 || metrics_.empty()) return;
    // Binding waits until the pass so that children created after loading can still be matched.
    if (loaded_) {
        Bind();
        loaded_ = false;
    }
    // Runs before anything is measured, so changes the callback makes to the panel or to metrics
    // count in this pass.
    if (BeforeLayout) BeforeLayout(this);
    scale_ = ScaleUnit();
    const QRect cliente = contentsRect();
    panelLeft_.Value = cliente.left();
    panelTop_.Value = cliente.top();
    panelRight_.Value = cliente.right();
    panelBottom_.Value = cliente.bottom();
    // Must come before Evaluate, which would overwrite the edge values being compared.
    if (!rebuild_ && DesignChanged()) DiscardConstraints();
    if (rebuild_) {
        try {
            for (auto& m : metrics_)
                if (m->Control && !m->Built) BuildChild(*m);
            Solve();
        } catch (...) {
            // Drops the partly built constraints and leaves rebuild_ set, so the next pass starts
            // afresh. No child has been moved yet.
            DiscardConstraints();
            throw;
        }
        rebuild_ = false;
    }
    Evaluate();
    // setGeometry can run event handlers that ask for a layout; the counter turns a nested pass
    // away while the children are being moved.
    ++disable_;
    for (auto& m : metrics_) {
        if (!m->Control) continue;
        const QRect r(m->Left.Value, m->Top.Value, m->Right.Value - m->Left.Value + 1,
                      m->Bottom.Value - m->Top.Value + 1);
        // Skipping equal bounds spares the child needless move and resize events.
        if (m->Control->geometry() != r) m->Control->setGeometry(r);
    }
    --disable_;
    if (AfterLayout) AfterLayout(this);
}

void TLayoutPanel::AlignControls() {
    try {
        DoLayout();
        // A pass without an error arms reporting again.
        reported_ = false;
    } catch (const std::exception& e) {
        // one report per failure: the same metrics fail again at every resize
        if (reported_) return;
        reported_ = true;
        HandleException(this, e);
    }
}

void TLayoutPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    AlignControls();
}

void TLayoutPanel::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    AlignControls();
}

void TLayoutPanel::childEvent(QChildEvent* e) {
    QFrame::childEvent(e);
    if (e->removed())
        RemoveChildMetrics(e->child());
    else if (e->added() && loaded_)
        RequestLayout();
}

bool TLayoutPanel::event(QEvent* e) {
    if (e->type() == kPedidoLayout) {
        // Cleared before the pass, so that a request made during it is posted anew instead of
        // being lost.
        requested_ = false;
        AlignControls();
        return true;
    }
    return QFrame::event(e);
}

QByteArray TLayoutPanel::SaveChildMetrics() {
    // Until bound, the entries know their relatives only as indices, while the code below reads
    // the controls.
    if (loaded_) {
        Bind();
        loaded_ = false;
    }
    if (metrics_.empty()) return {};
    const QList<QWidget*> filhos = Children();
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    // Fixes the encoding, which LoadChildMetrics must match along with the field order: name, four
    // rules of six integers, four limits.
    ds.setVersion(QDataStream::Qt_6_0);
    ds << kMarcador << qint32(filhos.size());
    for (QWidget* w : filhos) {
        ds << w->objectName();
        const TChildMetrics* m = FindMetrics(w);
        TEdgeSpecs specs;
        std::array<qint32, 4> limites{};
        if (m) {
            specs = m->Specs;
            limites = {m->MinWidth, m->MaxWidth, m->MinHeight, m->MaxHeight};
        } else {
            // Children without metrics are written too, keeping position and size, so that every
            // index in the stream matches the child order.
            specs[0].OwnEdge = leLeft;
            specs[1].OwnEdge = leTop;
            specs[2].OwnEdge = leWidth;
            specs[3].OwnEdge = leHeight;
        }
        for (const TEdgeSpec& s : specs) {
            qint32 rel = -1;
            if (s.RelCtl) {
                rel = qint32(filhos.indexOf(s.RelCtl));
                // A lost relative matters only to the kinds that read it; for the others -1 is
                // stored.
                const bool usaRelativo = s.Kind >= lkPercent && s.Kind <= lkOffset;
                if (usaRelativo && (rel < 0 || !FindMetrics(s.RelCtl))) throw ELayoutBadRelCtl();
            }
            ds << rel << qint32(s.OwnEdge) << qint32(s.Scaled) << qint32(s.RelEdge) << qint32(s.Kind)
               << qint32(s.Value);
        }
        for (qint32 l : limites)
            ds << l;
    }
    return out;
}

void TLayoutPanel::LoadChildMetrics(const QByteArray& stream) {
    QDataStream ds(stream);
    ds.setVersion(QDataStream::Qt_6_0);
    qint32 primeiro = 0, quantos = 0;
    ds >> primeiro;
    const bool comNomes = primeiro == kMarcador;
    if (comNomes)
        ds >> quantos;
    else
        quantos = primeiro;
    if (ds.status() != QDataStream::Ok || quantos < 0 || quantos > 100000)
        throw ELayoutErr(QStringLiteral("Invalid layout metrics !"));
    // Everything is read and checked in a separate list first, so a bad stream leaves the current
    // metrics untouched.
    std::vector<std::unique_ptr<TChildMetrics>> lidos;
    for (qint32 i = 0; i < quantos; ++i) {
        auto m = std::make_unique<TChildMetrics>();
        if (comNomes) ds >> m->Name;
        for (int s = 0; s < 4; ++s) {
            qint32 rel, propria, escala, borda, tipo, valor;
            ds >> rel >> propria >> escala >> borda >> tipo >> valor;
            // Tested before narrowing to eight bits, where 261 would turn into a valid 5.
            if (propria < 0 || propria > 255 || borda < 0 || borda > 255 || tipo < 0 || tipo > 255)
                throw ELayoutErr(QStringLiteral("Invalid layout metrics !"));
            m->RelIndex[s] = rel;
            m->Specs[s] = TEdgeSpec{nullptr,
                                    std::uint8_t(propria),
                                    std::uint8_t(escala != 0),
                                    std::uint8_t(borda),
                                    std::uint8_t(tipo),
                                    valor};
        }
        qint32 l[4];
        ds >> l[0] >> l[1] >> l[2] >> l[3];
        m->MinWidth = l[0];
        m->MaxWidth = l[1];
        m->MinHeight = l[2];
        m->MaxHeight = l[3];
        // Reads past the end yield zeros, which pass the range test above; the stream status
        // reveals the cut.
        if (ds.status() != QDataStream::Ok) throw ELayoutErr(QStringLiteral("Invalid layout metrics !"));
        valida(m->Specs);
        lidos.push_back(std::move(m));
    }
    // The connections belong to the panel and would outlive the old entries, then fire beside
    // those of the new ones.
    for (auto& m : metrics_)
        disconnect(m->Watch);
    metrics_ = std::move(lidos);
    DiscardConstraints();
    reported_ = false;
    loaded_ = true;
    // With no names to wait for, entries bind by position to the children that exist now.
    if (!comNomes) {
        Bind();
        loaded_ = false;
    }
    // Runs at once only if enough children exist; otherwise childEvent requests a pass as they are
    // added. Unlike AlignControls, an error here reaches the caller.
    if (Children().size() >= quantos) DoLayout();
}
