#pragma once
// Edit masks in the notation the screens declare them ("!Pccc c/99999999;0;_"): the mask, then
// after ";" whether the literal characters belong to the field's text ("0": they do not) and
// the character shown in the positions not typed yet. Mask characters: "L"/"l" a letter,
// "A"/"a" a letter or digit, "C"/"c" any character, "0"/"9" a digit (upper case and "0":
// required), "#" a digit or sign, ">" and "<" upper and lower case from there on, "<>" no
// conversion, "!" kept for the notation, "\" makes the next character a literal; anything
// else is a literal. The widget side is Qt's input mask, which this unit writes.

#include <QString>
#include <vector>

class TEditMask {
  public:
    TEditMask() = default;
    explicit TEditMask(const QString& Mask);

    bool IsEmpty() const { return positions_.empty(); }
    // The same mask as a QLineEdit input mask (with its blank character).
    QString QtInputMask() const;
    // Whether the literals are part of the text.
    bool SavesLiterals() const { return savesLiterals_; }
    QChar BlankChar() const { return blank_; }
    // The text the program reads from the text a masked field shows: the literals left out when
    // they are not saved, and every position not typed yet as a blank.
    QString Text(const QString& Displayed) const;
    // A value stored without the literals shown through the mask (the literals put in their
    // places); a value stored with them is shown as it is.
    QString Format(const QString& Value) const;
    // Positions of the mask (literal or editable), in order.
    int Length() const { return int(positions_.size()); }
    bool IsLiteral(int Position) const { return positions_.at(Position).literal; }

  private:
    struct TPosition {
        QChar qt; // Qt's mask character (or the literal itself)
        bool literal = false;
        QChar prefix; // a case switch that goes before it in Qt's mask
    };
    std::vector<TPosition> positions_;
    bool savesLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
};
