#pragma once
// Ini files in the Windows format: "[Section]" headers and "Key=Value" lines. Sections and keys
// are found ignoring case, the file keeps its order, comments and blank lines, and values are
// read and written verbatim (blanks around them trimmed, no escaping). Every read sees the file
// on disk as it is (its lines are kept, process-wide, while the file's inode, size and times are
// unchanged) and every write goes to disk at once, so several objects on one file, and other
// programs, always see the same content.

#include "platform/Classes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TIniFile {
  public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // A value that is not an integer (decimal, or hexadecimal with "$" or "0x") gives the default.
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // Stored as "1" / "0"; any integer other than 0 reads as true.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    void WriteBool(const QString& section, const QString& ident, bool value);

    // The keys of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    void ReadSection(const QString& section, TStrings& strings) const;
    // The names of all sections, in file order.
    QStringList ReadSections() const;
    void ReadSections(TStrings& strings) const;
    // The "Key=Value" lines of a section, in file order.
    QStringList ReadSectionValues(const QString& section) const;
    void ReadSectionValues(const QString& section, TStrings& strings) const;

    void EraseSection(const QString& section);
    // The section made of these keys and values alone, in their order: the file EraseSection and
    // a WriteString of each would leave, written once, and not at all when it is already so.
    void ReplaceSection(const QString& section, const std::vector<std::pair<QString, QString>>& values);
    using TSecao = std::pair<QString, std::vector<std::pair<QString, QString>>>;
    // Several sections replaced in turn (as ReplaceSection each) and written once, not at all when
    // the file ends as it was: sections that take each other's place at the end of the file
    // leave it unchanged when their values are.
    void ReplaceSections(const std::vector<TSecao>& sections);
    // The keys and values of a section in one read of the file, in file order; false when the
    // file has no such section. ValorSecao gives a key's value from them as ReadString reads it.
    bool ReadSectionPairs(const QString& section, std::vector<std::pair<QString, QString>>& values) const;
    void DeleteKey(const QString& section, const QString& ident);
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // Writes are immediate; kept for the callers that flush.
    void UpdateFile() {}
    // Between these two the file is read once and written once, at the end, and not at all when
    // the writes leave it as it was (many keys written in a row; reads see the writes made).
    void BeginUpdate();
    void EndUpdate();

  private:
    QStringList Linhas() const;
    void Grava(const QStringList& lines);
    void Escreve(const QStringList& lines);
    QString fileName_;
    std::optional<QStringList> lote_;
    QStringList antesDoLote_;
    int nivelLote_ = 0;
};

// A value read as ReadInteger reads it: decimal, or hexadecimal with "$" or "0x"; else Def.
int InteiroIni(const QString& Valor, int Def);
// A key's value among a section's pairs (the first of that key, compared ignoring case), or Def.
QString ValorSecao(const std::vector<std::pair<QString, QString>>& Pares, const QString& Chave,
                   const QString& Def = QString());

// The lines of a text file (UTF-8, or Windows-1252 when the bytes are not valid UTF-8; CR LF,
// LF or CR end a line). A missing file has no lines.
QStringList ReadTextLines(const QString& fileName);
// Writes the lines, each ended by CR LF, in UTF-8; raises Exception when the file cannot be written.
void WriteTextLines(const QString& fileName, const QStringList& lines);
