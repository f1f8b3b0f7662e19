#pragma once
// The program's splitter: a splitter bar with a small button in its middle; one click hides the
// control beside the bar (on the side the splitter is aligned to), the next shows it again. The
// button's arrow points the way the neighbour will go. The button is tied to the splitter by
// name: "sb" followed by the splitter's name.

#include <QSplitter>
#include <QToolButton>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TnvSplitterButton : public QToolButton {
  public:
    explicit TnvSplitterButton(QWidget* parent = nullptr);
    // The Webdings arrow character shown ("3" left, "4" right, "5" up, "6" down, "n" none).
    QString Caption() const { return text(); }
    bool BroughtToFront = false;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

class TnvSplitter : public QSplitter {
  public:
    // The bar lies between the first two controls added to the splitter.
    explicit TnvSplitter(TAlign align = TAlign::alLeft, QWidget* parent = nullptr);
    ~TnvSplitter() override;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TnvSplitterButton* Button() const { return button_; }

    void Recolhe();
    void Restaura();
    bool Recolhido() const { return recolhido_; }
    // The control the bar resizes: the first visible, enabled control just outside the bar on
    // its aligned side; none for other alignments.
    QWidget* Vizinho() const;
    // The arrow character for the current alignment and state.
    QString Seta() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void childEvent(QChildEvent* e) override;

  private:
    void AdotaBotao();
    void PosicionaBotao();
    TAlign align_;
    TnvSplitterButton* button_ = nullptr;
    QWidget* vizinho_ = nullptr;
    bool recolhido_ = false;
    bool destruindo_ = false;
};
