#pragma once
// Four-decimal fixed-point money: a 64-bit count of ten-thousandths. Conversions to and from floating
// point are always explicit.

#include <QString>
#include <QtGlobal>
#include <compare>

class Currency {
  public:
    constexpr Currency() = default;

    static constexpr Currency FromRaw(qint64 decimilesimos) { return Currency(decimilesimos); }
    // Rounded to the nearest ten-thousandth, an exact half to the even neighbour; a value that is not a
    // number or does not fit raises EConvertError.
    static Currency FromDouble(double valor);

    constexpr qint64 Raw() const { return valor_; }
    double ToDouble() const { return static_cast<double>(valor_) / 10000.0; }
    constexpr bool IsZero() const { return valor_ == 0; }
    // Brazilian text with four decimals, for messages and test output: "-1234,5600".
    QString ToString() const;

    constexpr Currency operator-() const { return Currency(-valor_); }
    constexpr Currency& operator+=(Currency o) {
        valor_ += o.valor_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o) {
        valor_ -= o.valor_;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

  private:
    constexpr explicit Currency(qint64 v) : valor_(v) {}
    qint64 valor_ = 0;
};
