#pragma once
// Plain text of the RTF documents that other programs write into text columns (observations,
// product descriptions). Formatting, pictures, tables of fonts and colours are dropped. And the
// RTF document of a plain text, for the columns that keep rich text.

#include <QByteArray>
#include <QString>

// True when the text is an RTF document ("{\rtf" after leading blanks).
bool IsRtf(const QString& text);

// The document's text: paragraphs and line breaks become "\n", tabs "\t", characters written as
// \'hh in the document's code page (Windows-1252 unless \ansicpg says otherwise) or as \uN are
// decoded. A text that is not RTF comes back unchanged.
QString RtfToPlainText(const QString& rtf);

// The same for the raw bytes of a file or blob; bytes outside RTF escapes are read as Windows-1252.
QString RtfToPlainText(const QByteArray& rtf);

// A plain text as an RTF document (Windows-1252, one paragraph per line, tabs kept; characters
// outside the code page as \uN). An empty text gives an empty text.
QString PlainTextToRtf(const QString& text);

// The document with one more paragraph at its end holding the line (escaped as PlainTextToRtf
// does). A text that is not RTF gets the line after a line break ("\n"; none when it is empty).
QString RtfAppendLine(const QString& rtf, const QString& line);
