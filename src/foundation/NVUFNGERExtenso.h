#pragma once
// Month arithmetic on dates, labour hours written as "H:MM" and amounts written in words on
// documents.

#include <QDateTime>
#include <QString>

// ---- dates ----

int DiaDaData(const QDateTime& Data);
// The last day of Data's month, at Data's time of day.
QDateTime UltimoDiaDoMes(const QDateTime& Data);
// The same day one month later, or the last day of that month when it is shorter; same time.
QDateTime MesmoDiaProximoMes(const QDateTime& Data);

// ---- hours ----

// "8" -> "8:00", "8:" -> "8:00", ":30" -> "0:30", "8:5" -> "8:50" (one digit is tens of minutes).
QString NormalizaHora(const QString& Hora);
// False for an empty text or when the first minute digit is 6 or above.
bool MinutosValidos(const QString& Hora);
// 125 -> "2:05", -90 -> "-1:30", -30 -> "-0:30".
QString MinutosParaHora(int Minutos);
// "2:05" -> "125", "3" -> "180", "-1:30" -> "-90"; a part that is not an integer raises EConvertError.
QString HoraParaMinutos(const QString& Hora);

// ---- amounts in words ----

// The words of a string of digits followed by a blank ("vinte e um "); only zeros give an
// empty text. A character that is not a digit, or more than 18 digits, raises EConvertError.
QString NumeroPorExtenso(const QString& Digitos, bool Masculino);
// An amount ("1234,56"; "." thousands separators and "-" are ignored) in words; ComMoeda adds
// the currency names of TT_CFG (read on the session's BDE database).
QString ValorPorExtenso(const QString& Valor, bool ComMoeda, bool Masculino);
