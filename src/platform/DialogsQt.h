#pragma once
// The dialog service's window side (nv_platform_ui): Qt message boxes and modal forms, fitted to
// the screen.

#include <QScrollArea>

// Sizes a window to what its layout asks for, never larger than the free area of its screen (room
// left for the window manager's frame), and centres it on the window that opens it (the active
// window, else the screen), inside the screen. Every modal form the default service runs goes
// through it; a form whose body may not fit a small display keeps it in a TScrollBox.
void EncaixaNaTela(QWidget* janela);

// A scrolling body for a form: it asks for the whole size of its contents (a plain QScrollArea asks
// for a small fixed size), so the form opens at its natural size where the screen allows and
// scrolls only where it does not.
class TScrollBox : public QScrollArea {
  public:
    explicit TScrollBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};
