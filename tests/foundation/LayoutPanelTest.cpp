/*
 * Lays out children of a TLayoutPanel from edge specifications and compares the resulting
 * rectangles. A child gets two horizontal and two vertical specifications, each tying one of its
 * own edges, its centre or its size to the panel or to a sibling. SetChildMetrics records them and
 * DoLayout solves and applies them. Children are placed before their metrics are set, because
 * designed values come from that geometry. The later tests cover cycles, foreign controls, moved
 * or deleted children and metrics saved and bound again by name.
 */
#include "foundation/LOPanel.h"
#include "support/GuiApp.h"

#include <gtest/gtest.h>

namespace {

// A null control means the panel itself. The third field of the specification is 0 in all these
// cases.
TEdgeSpec E(QWidget* rel, std::uint8_t propria, std::uint8_t relativa, std::uint8_t tipo, int valor) {
    return TEdgeSpec{rel, propria, 0, relativa, tipo, valor};
}

// Keeps the designed left, top, right and bottom.
TEdgeSpecs mantem() {
    return {E(nullptr, leLeft, leLeft, lkDesigned, 0), E(nullptr, leTop, leTop, lkDesigned, 0),
            E(nullptr, leRight, leRight, lkDesigned, 0), E(nullptr, leBottom, leBottom, lkDesigned, 0)};
}

// Must be a base class: bases are built before members, and the QWidget inside Painel needs the
// application object to exist already.
struct ComApp {
    ComApp() { EnsureApp(); }
};

// A 200 x 100 panel: client area 0..199, 0..99.
struct Painel : ComApp {
    TLayoutPanel p;
    Painel() { p.resize(200, 100); }
    QWidget* filho(const char* nome, QRect g) {
        // The panel is the parent, so it deletes the children and the tests do not have to.
        auto* w = new QWidget(&p);
        w->setObjectName(QString::fromLatin1(nome));
        w->setGeometry(g);
        return w;
    }
};

} // namespace

TEST(LayoutPanel, EdgesOffsetsAndCentre) {
    Painel t;
    QWidget* a = t.filho("a", {50, 10, 30, 20});
    TEdgeSpecs s = mantem();
    s[0] = E(nullptr, leLeft, leLeft, lkAfter, 4);
    s[2] = E(nullptr, leRight, leRight, lkBefore, 4);
    t.p.SetChildMetrics(a, s);

    // centred on the panel keeping the designed size: only solvable by substitution
    QWidget* b = t.filho("b", {0, 40, 31, 20});
    QWidget* c = t.filho("c", {0, 70, 30, 21});
    // Slots 0 and 1 fix the centres, slots 2 and 3 the sizes, so neither left nor top is given
    // directly; each follows from centre and size taken together.
    TEdgeSpecs centro = {
        E(nullptr, leCenter, leCenter, lkOffset, 0), E(nullptr, leCenter, leCenter, lkOffset, 0),
        E(nullptr, leWidth, leLeft, lkDesigned, 0), E(nullptr, leHeight, leTop, lkDesigned, 0)};
    t.p.SetChildMetrics(b, centro);
    t.p.SetChildMetrics(c, centro);
    t.p.DoLayout();

    EXPECT_EQ(a->geometry(), QRect(5, 10, 190, 20)); // left 5, right 194
    EXPECT_EQ(b->geometry(), QRect(84, 40, 31, 20)); // (0 + 199 - 31 + 1) / 2 = 84.5, halves to even
    EXPECT_EQ(c->geometry(), QRect(85, 40, 30, 21)); // top (0 + 99 - 21 + 1) / 2 = 39.5 -> 40
}

// The first two limits are the minimum and maximum width, and 0 means no limit. The right edge
// normally gives way: 10 to 20 widens to 10 to 49. When the left edge was derived from the panel's
// right, the left edge gives way instead.
TEST(LayoutPanel, SizeLimitsKeepTheOppositeEdge) {
    Painel t;
    QWidget* estreito = t.filho("estreito", {0, 0, 10, 10});
    TEdgeSpecs s = mantem();
    s[0] = E(nullptr, leLeft, leLeft, lkOffset, 10);
    s[2] = E(nullptr, leRight, leLeft, lkOffset, 20); // width 11
    t.p.SetChildMetrics(estreito, s, 40, 0);

    QWidget* largo = t.filho("largo", {0, 20, 10, 10});
    // The left edge at 10 is kept from the previous child, so the span is 10 to 199, which the
    // maximum then cuts to 50.
    s[2] = E(nullptr, leRight, leRight, lkOffset, 0); // width 190
    t.p.SetChildMetrics(largo, s, 0, 50);

    // left placed from the panel's right, right kept at 179: the left edge moves
    QWidget* invertido = t.filho("invertido", {160, 40, 20, 10});
    s = mantem();
    // 199 - 0 - 1 = 198 lies beyond the right edge at 179, so the raw width is negative. The
    // minimum of 40 counted back from 179 gives 140.
    s[0] = E(nullptr, leLeft, leRight, lkBefore, 0); // left 198
    t.p.SetChildMetrics(invertido, s, 40, 0);
    t.p.DoLayout();

    EXPECT_EQ(estreito->geometry(), QRect(10, 0, 40, 10));
    EXPECT_EQ(largo->geometry(), QRect(10, 20, 50, 10));
    EXPECT_EQ(invertido->geometry(), QRect(140, 40, 40, 10));
}

TEST(LayoutPanel, CircularMetricsRaiseAndLeaveTheChildren) {
    Painel t;
    QWidget* a = t.filho("a", {10, 10, 20, 20});
    QWidget* b = t.filho("b", {50, 10, 20, 20});
    TEdgeSpecs sa = mantem(), sb = mantem();
    sa[0] = E(b, leLeft, leRight, lkAfter, 0);  // a's left after b's right
    sb[2] = E(a, leRight, leLeft, lkBefore, 0); // b's right before a's left
    t.p.SetChildMetrics(a, sa);
    t.p.SetChildMetrics(b, sb);
    EXPECT_THROW(t.p.DoLayout(), ELayoutIncomplete);
    // The error is raised before any child is moved, so a failed layout leaves the old positions
    // in place.
    EXPECT_EQ(a->geometry(), QRect(10, 10, 20, 20));
    EXPECT_EQ(b->geometry(), QRect(50, 10, 20, 20));

    // a relative control that is not one of the panel's children
    QWidget fora;
    Painel u;
    QWidget* c = u.filho("c", {0, 0, 10, 10});
    TEdgeSpecs sc = mantem();
    sc[0] = E(&fora, leLeft, leRight, lkAfter, 0);
    // The foreign control is accepted here and found out when the layout is solved or saved.
    u.p.SetChildMetrics(c, sc);
    EXPECT_THROW(u.p.DoLayout(), ELayoutBadRelCtl);
    EXPECT_THROW(u.p.SaveChildMetrics(), ELayoutBadRelCtl);

    // an own edge of the other axis is refused at once
    sc = mantem();
    // Slot 0 takes a horizontal edge, so a top edge there is refused before any layout runs.
    sc[0] = E(nullptr, leTop, leTop, lkDesigned, 0);
    EXPECT_THROW(u.p.SetChildMetrics(c, sc), ELayoutErr);
}

TEST(LayoutPanel, MovedChildRebuildsFromItsNewPlace) {
    Painel t;
    QWidget* a = t.filho("a", {20, 10, 30, 20});
    TEdgeSpecs s = mantem();
    s[2] = E(nullptr, leRight, leRight, lkBefore, 9);
    t.p.SetChildMetrics(a, s);
    t.p.DoLayout();
    EXPECT_EQ(a->geometry(), QRect(20, 10, 170, 20));
    // A move made outside the layout becomes the new designed place. The right edge stays at 199 -
    // 9 - 1 = 189, so the width shrinks from 170 to 130.
    a->move(60, 30);
    t.p.DoLayout();
    EXPECT_EQ(a->geometry(), QRect(60, 30, 130, 20));
    // and the panel growing moves the right edge only
    t.p.resize(300, 100);
    t.p.DoLayout();
    EXPECT_EQ(a->geometry(), QRect(60, 30, 230, 20));
}

TEST(LayoutPanel, RemovedSiblingIsBridged) {
    Painel t;
    QWidget* a = t.filho("a", {10, 10, 20, 20});
    QWidget* b = t.filho("b", {0, 10, 20, 20});
    QWidget* c = t.filho("c", {0, 10, 20, 20});
    TEdgeSpecs s = mantem();
    s[0] = E(nullptr, leLeft, leLeft, lkDesigned, 0);
    s[2] = E(nullptr, leWidth, leLeft, lkDesigned, 0);
    // Chains a, b and c: a ends at 29, so b starts at 29 + 6 + 1 = 36, ends at 55, and c starts at
    // 62.
    TEdgeSpecs depoisDeA = s, depoisDeB = s;
    depoisDeA[0] = E(a, leLeft, leRight, lkAfter, 6);
    depoisDeB[0] = E(b, leLeft, leRight, lkAfter, 6);
    t.p.SetChildMetrics(a, s);
    t.p.SetChildMetrics(b, depoisDeA);
    t.p.SetChildMetrics(c, depoisDeB);
    t.p.DoLayout();
    EXPECT_EQ(b->x(), 36);
    EXPECT_EQ(c->x(), 62);
    // Deleting the widget is enough to drop its metrics. c, which referred to b, takes over b's
    // link to a and so lands at 36.
    delete b;
    EXPECT_EQ(t.p.Metrics().size(), 2u);
    t.p.DoLayout();
    EXPECT_EQ(c->x(), 36); // now after a
}

TEST(LayoutPanel, StoredMetricsBindByName) {
    Painel t;
    QWidget* a = t.filho("Botao1", {10, 50, 40, 20});
    QWidget* b = t.filho("Botao2", {0, 50, 40, 20});
    t.filho("Rotulo", {5, 5, 100, 20}); // no metrics: stored keeping its bounds
    TEdgeSpecs s = mantem();
    // Slot 1 may hold the bottom edge, with the height in slot 3. The bottom is 99 - 5 - 1 = 93,
    // so the top of a 20 pixel child is 74.
    s[1] = E(nullptr, leBottom, leBottom, lkBefore, 5);
    s[2] = E(nullptr, leWidth, leLeft, lkDesigned, 0);
    s[3] = E(nullptr, leHeight, leTop, lkDesigned, 0);
    t.p.SetChildMetrics(a, s);
    s[0] = E(a, leLeft, leRight, lkAfter, 6);
    t.p.SetChildMetrics(b, s, 0, 0, 10, 0);
    t.p.DoLayout();
    const QByteArray guardado = t.p.SaveChildMetrics();

    // another panel whose children come in another order and with names in another case
    Painel u;
    QWidget* rotulo = u.filho("rotulo", {5, 5, 100, 20});
    QWidget* b2 = u.filho("BOTAO2", {0, 0, 40, 20});
    QWidget* a2 = u.filho("botao1", {10, 0, 40, 20});
    // Loading also performs the layout, since the positions below are right without a call to
    // DoLayout. The second button depends on the first, which was created after it here, so links
    // are resolved by name regardless of creation order.
    u.p.LoadChildMetrics(guardado);
    ASSERT_EQ(u.p.Metrics().size(), 3u);
    EXPECT_EQ(a2->geometry(), QRect(10, 74, 40, 20));
    EXPECT_EQ(b2->geometry(), QRect(56, 74, 40, 20));
    EXPECT_EQ(rotulo->geometry(), QRect(5, 5, 100, 20));
    EXPECT_EQ(u.p.FindMetrics(b2)->MinHeight, 10);
}
