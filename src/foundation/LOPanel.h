#pragma once
// A panel that places its children by layout metrics instead of fixed coordinates. Each child
// has four edge rules (first horizontal, first vertical, second horizontal, second
// vertical) tying an edge, its centre or its size to an edge, the centre or the size of a
// sibling or of the panel, by a percentage, an offset or an absolute value, or keeping what was
// designed. Every layout pass turns them into linear constraints over the children's edges,
// orders and evaluates them, clamps the sizes and moves the children.

#include "platform/SysUtils.h"

#include <QByteArray>
#include <QFrame>
#include <QMetaObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ELayoutErr : public Exception {
  public:
    using Exception::Exception;
};
class ELayoutIncomplete : public ELayoutErr {
  public:
    ELayoutIncomplete();
};
class ELayoutBadRelCtl : public ELayoutErr {
  public:
    ELayoutBadRelCtl();
};

// What of a control an edge rule fixes (own edge) or reads (relative edge).
enum TLayoutEdge : std::uint8_t {
    leLeft = 0,
    leTop = 1,
    leRight = 2,
    leBottom = 3,
    leCenter = 4,
    leWidth = 5,
    leHeight = 6
};
// How the value is obtained.
enum TLayoutKind : std::uint8_t {
    lkDesigned = 0, // keep the designed position or size
    lkPercent = 1,  // percentage of the relative edge
    lkBefore = 2,   // value pixels before the relative edge
    lkAfter = 3,    // value pixels after it
    lkOffset = 4,   // relative edge plus value
    lkAbsolute = 5  // the value itself
};

struct TEdgeSpec {
    QWidget* RelCtl = nullptr; // a sibling; none means the panel itself
    std::uint8_t OwnEdge = leLeft;
    std::uint8_t Scaled = 0; // value in eighths of the panel's font height
    std::uint8_t RelEdge = leLeft;
    std::uint8_t Kind = lkDesigned;
    std::int32_t Value = 0;
};
using TEdgeSpecs = std::array<TEdgeSpec, 4>;

struct TConstraint;

// One edge coordinate of a child, in pixels of the panel's client area (right and bottom inclusive).
struct TLayoutVar {
    int Value = 0;
    TConstraint* Constraint = nullptr;
    bool Resolved = false;
};

// target = constant + sum(coefficient x reference), then the size of its axis is clamped.
struct TConstraint {
    TLayoutVar* Target = nullptr;
    TLayoutVar* Opposite = nullptr;
    bool Start = false; // the target is a left or top edge
    int Count = 0;
    std::array<TLayoutVar*, 3> Refs{};
    std::array<float, 3> Coefs{};
    float Constant = 0;
    int MinSize = 0, MaxSize = 0;
};

struct TChildMetrics {
    QWidget* Control = nullptr; // none until bound after loading
    QString Name;
    TEdgeSpecs Specs;
    int MinWidth = 0, MaxWidth = 0, MinHeight = 0, MaxHeight = 0; // 0: none
    TLayoutVar Left, Top, Right, Bottom;
    bool Built = false;
    // relative controls as stored (index of an entry; -1 the panel) until the entry is bound
    std::array<int, 4> RelIndex{-1, -1, -1, -1};
    QMetaObject::Connection Watch;
};

class TLayoutPanel : public QFrame {
  public:
    explicit TLayoutPanel(QWidget* parent = nullptr);
    ~TLayoutPanel() override;

    // Replaces (or adds) a child's metrics; relatives of kinds 1 to 4 that are children without
    // metrics get metrics keeping their designed bounds. Raises ELayoutErr for a combination the
    // panel cannot place (an own edge of the other axis, an unknown kind or edge).
    void SetChildMetrics(QWidget* control, const TEdgeSpecs& specs, int minWidth = 0, int maxWidth = 0,
                         int minHeight = 0, int maxHeight = 0);
    // Drops a child's metrics, re-pointing the edge rules of the others that referred to it.
    void RemoveChildMetrics(QObject* control);
    const std::vector<std::unique_ptr<TChildMetrics>>& Metrics() const { return metrics_; }
    TChildMetrics* FindMetrics(const QObject* control) const;

    bool LayoutEnabled() const { return disable_ == 0; }
    void DisableLayout() { ++disable_; }
    void EnableLayout() {
        if (disable_ > 0) --disable_;
    }
    std::function<void(TLayoutPanel*)> BeforeLayout, AfterLayout;

    // One layout pass; raises ELayoutBadRelCtl or ELayoutIncomplete (the children then keep
    // their bounds).
    void DoLayout();
    // The pass the panel runs by itself (resize, show, changed metrics): errors go to the
    // application's exception handler, each failure once.
    void AlignControls();

    // The stored property "ChildMetrics": every child in control order, each with its name and
    // its relatives as positions in that order (-1 the panel); empty when there are no metrics.
    QByteArray SaveChildMetrics();
    // Replaces every metrics entry; entries bind to children by name (or position) at the next
    // pass, or at once for a stream without names.
    void LoadChildMetrics(const QByteArray& stream);

    // The scale unit: the font height as the font stores it (negative for a size in points).
    int ScaleUnit() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void childEvent(QChildEvent* e) override;
    bool event(QEvent* e) override;

  private:
    QList<QWidget*> Children() const;
    void DiscardConstraints();
    void Bind();
    void BuildChild(TChildMetrics& m);
    void Solve();
    void Evaluate();
    bool DesignChanged() const;
    int Scaled(const TEdgeSpec& s) const;
    void Watch(TChildMetrics& m);
    void RequestLayout();

    std::vector<std::unique_ptr<TChildMetrics>> metrics_;
    std::vector<std::unique_ptr<TConstraint>> constraints_;
    std::vector<TConstraint*> pending_, solved_;
    TLayoutVar panelLeft_, panelTop_, panelRight_, panelBottom_;
    bool rebuild_ = true;
    bool loaded_ = false;
    bool reported_ = false;
    bool requested_ = false;
    int disable_ = 0;
    int scale_ = 0;
};
