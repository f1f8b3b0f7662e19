#pragma once
// Exceptions, silent abort and text formatting shared by every layer.

#include <QString>
#include <QVariant>
#include <QDateTime>
#include <exception>
#include <vector>

class Exception : public std::exception {
  public:
    explicit Exception(const QString& msg) : Message(msg), utf8_(msg.toUtf8()) {}
    ~Exception() override = default;
    const char* what() const noexcept override { return utf8_.constData(); }
    void SetMessage(const QString& msg) {
        Message = msg;
        utf8_ = msg.toUtf8();
    }
    QString Message;

  private:
    QByteArray utf8_;
};

// Stops an action silently: handlers at the top swallow it without a message.
class EAbort : public Exception {
  public:
    EAbort() : Exception(QStringLiteral("Operação abortada")) {}
};
[[noreturn]] void Abort();

class EConvertError : public Exception {
    using Exception::Exception;
};

// Delphi-style Format: %s %d %u %x %f %g %e %n %m with optional width, precision and '-' flag;
// a placeholder that does not fit its argument raises EConvertError.
QString Format(const QString& fmt, const std::vector<QVariant>& args);

// A text as an SQL literal: in single quotes, every quote inside doubled.
QString QuotedStr(const QString& s);
// A name as an SQL quoted identifier (a column label, a catalog name read from the server): in
// double quotes, every double quote inside doubled. Names of the program's own tables and
// columns are never quoted.
QString QuotedIdent(const QString& s);

// Number and date texts in the system's fixed Brazilian form ("," decimals, "." thousands, DD/MM/YYYY).
namespace BR {
inline constexpr QChar DecimalSeparator = QLatin1Char(',');
inline constexpr QChar ThousandSeparator = QLatin1Char('.');
inline const char* const ShortDateFormat = "dd/MM/yyyy";
inline const char* const LongTimeFormat = "HH:mm:ss";
} // namespace BR

// Display-format patterns of the platform ("#,##0.00", "0.000", sections split by ';').
QString FormatFloat(const QString& pattern, double value);
QString FloatToStr(double value);
QString DateToStr(const QDate& d);
QString DateTimeToStr(const QDateTime& dt);
double StrToFloat(const QString& text); // accepts "," or "." as decimal separator; raises EConvertError
bool TryStrToFloat(const QString& text, double& out);
QDateTime StrToDateTime(const QString& text); // DD/MM/YYYY [HH:MM[:SS]]; raises EConvertError
