/*
 * Converts between Windows colour numbers and QColor, painting the system colours from a fixed
 * palette.
 */
#include "platform/Graphics.h"

QColor CorQt(TColor Cor, const QColor& Padrao) {
    switch (Cor) {
    case clWindow:
        return QColor(Qt::white);
    case clWindowText:
        return QColor(Qt::black);
    case clBtnFace:
        return QColor(0xF0, 0xF0, 0xF0);
    case clInfoBk:
        return QColor(0xFF, 0xFF, 0xE1);
    case clHighlight:
        return QColor(0x00, 0x78, 0xD7);
    case clHighlightText:
        return QColor(Qt::white);
    case clAppWorkSpace:
        return QColor(0xAB, 0xAB, 0xAB);
    default:
        break;
    }
    // System colours have the high byte 0xFF and so are negative as int; clDefault is positive and
    // needs its own test.
    if (Cor < 0 || Cor == clDefault) return Padrao;
    return QColor(Cor & 0xFF, (Cor >> 8) & 0xFF, (Cor >> 16) & 0xFF);
}

TColor CorWindows(const QColor& Cor) {
    return Cor.red() | (Cor.green() << 8) | (Cor.blue() << 16);
}
