#pragma once
// Windows-1252, the single-byte code page NVORDER's stored data uses: digests, ciphers and files
// shared with other processes are computed over these bytes.

#include <QByteArray>
#include <QString>

// Characters without a Windows-1252 byte become '?'.
QByteArray ToWin1252(const QString& s);
QString FromWin1252(const QByteArray& b);
// True when every character of the text has a Windows-1252 byte.
bool CabeEmWin1252(const QString& s);
