#pragma once
// Colours as the program's screens name them: a TColor is a Windows colour number, either an
// RGB value (red in the low byte) or one of the system colours (high byte 0xFF), which are
// painted with the program's own palette of the convention (required fields clInfoBk, editable
// clWindow, not editable clBtnFace).

#include <QColor>

using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;
// system colours
constexpr TColor clWindow = int(0xFF000005u);
constexpr TColor clWindowText = int(0xFF000008u);
constexpr TColor clAppWorkSpace = int(0xFF00000Cu);
constexpr TColor clHighlight = int(0xFF00000Du);
constexpr TColor clHighlightText = int(0xFF00000Eu);
constexpr TColor clBtnFace = int(0xFF00000Fu);
constexpr TColor clInfoBk = int(0xFF000018u);
constexpr TColor clDefault = int(0x20000000u);

// The colour to paint: RGB values as they are, system colours from the convention's palette;
// a colour the program does not know gives Padrao.
QColor CorQt(TColor Cor, const QColor& Padrao = QColor());
// The RGB value of a colour (a colour picked in a dialog, for instance).
TColor CorWindows(const QColor& Cor);
