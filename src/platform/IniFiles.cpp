#include "platform/IniFiles.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // files copied from Windows workstations are in Windows-1252
    return utf8.hasError() ? FromWin1252(bytes) : text;
}

// The lines are looked at through views: finding a key makes no string of any line.
bool headerName(QStringView line, QStringView& name) {
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return false;
    name = t.mid(1, close - 1).trimmed();
    return true;
}

bool headerName(const QString& line, QString& name) {
    QStringView v;
    if (!headerName(QStringView(line), v)) return false;
    name = v.toString();
    return true;
}

bool keyValue(QStringView line, QStringView& key, QStringView& value) {
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool keyValue(const QString& line, QString& key, QString& value) {
    QStringView k, v;
    if (!keyValue(QStringView(line), k, v)) return false;
    key = k.toString();
    value = v.toString();
    return true;
}

bool same(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int findSection(const QStringList& lines, const QString& section, int from = 0) {
    QStringView name;
    for (int i = from; i < lines.size(); ++i)
        if (headerName(QStringView(lines[i]), name) && same(name, section)) return i;
    return -1;
}

int sectionEnd(const QStringList& lines, int header) {
    QStringView name;
    for (int i = header + 1; i < lines.size(); ++i)
        if (headerName(QStringView(lines[i]), name)) return i;
    return int(lines.size());
}

int findKey(const QStringList& lines, int header, const QString& ident) {
    QStringView k, v;
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i)
        if (keyValue(QStringView(lines[i]), k, v) && same(k, ident)) return i;
    return -1;
}

QString oneLine(const QString& s) {
    // a line break would end the value and start a line of its own
    QString t = s;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// A key's value put in the lines: replaced where the key is, else at the end of its section
// (before its trailing blank lines), else in a new section at the end. False when the key's line
// was already the one it would become (the lines left as they were).
bool putValue(QStringList& lines, const QString& section, const QString& ident, const QString& value) {
    QString line = ident.trimmed() + QLatin1Char('=') + oneLine(value);
    int h = findSection(lines, section);
    if (h < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    } else if (int i = findKey(lines, h, ident); i >= 0) {
        if (lines.at(i) == line) return false;
        lines[i] = line;
    } else {
        int pos = sectionEnd(lines, h);
        while (pos > h + 1 && lines[pos - 1].trimmed().isEmpty())
            --pos;
        lines.insert(pos, line);
    }
    return true;
}

// Every block of the section taken out of the lines; false when there was none.
bool eraseSection(QStringList& lines, const QString& section) {
    bool changed = false;
    for (int h = findSection(lines, section); h >= 0; h = findSection(lines, section, h)) {
        lines.erase(lines.begin() + h, lines.begin() + sectionEnd(lines, h));
        changed = true;
    }
    return changed;
}

} // namespace

QStringList ReadTextLines(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = decode(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void WriteTextLines(const QString& fileName, const QStringList& lines) {
    QSaveFile f(fileName);
    f.setDirectWriteFallback(true);
    QByteArray data;
    for (const QString& l : lines)
        data += l.toUtf8() + "\r\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName));
}

namespace {

// What tells one version of a file from another: a write through a new file (WriteTextLines)
// changes the inode, a write in place the times or the size.
struct TMarcaArquivo {
    bool Existe = false;
    quint64 Dispositivo = 0, Inode = 0;
    qint64 Tamanho = 0, Modificado = 0, Alterado = 0; // times in nanoseconds
    bool operator==(const TMarcaArquivo&) const = default;
};

TMarcaArquivo MarcaArquivo(const QString& fileName) {
    TMarcaArquivo m;
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return m;
    m.Existe = true;
    m.Dispositivo = quint64(st.st_dev);
    m.Inode = quint64(st.st_ino);
    m.Tamanho = qint64(st.st_size);
    m.Modificado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    m.Alterado = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return m;
}

// The lines of the ini files read, kept while the file on disk is unchanged: the order screen
// reads a hundred settings of one file when it opens a document. A file changed less than a
// clock tick before it was read is not kept (a second change in the same tick could leave the
// same times and size).
class TLinhasGuardadas {
  public:
    QStringList Le(const QString& fileName) {
        const TMarcaArquivo marca = MarcaArquivo(fileName);
        {
            QMutexLocker trava(&mutex_);
            const auto it = arquivos_.constFind(fileName);
            if (it != arquivos_.constEnd() && it->Marca == marca) return it->Linhas;
        }
        const QStringList lines = ReadTextLines(fileName);
        Guarda(fileName, marca, lines, true);
        return lines;
    }
    // What this program has just written (through a new file, so a new inode): the next read of
    // the unchanged file needs no disk.
    void Escrito(const QString& fileName, const QStringList& lines) {
        Guarda(fileName, MarcaArquivo(fileName), lines, false);
    }

  private:
    struct TArquivo {
        TMarcaArquivo Marca;
        QStringList Linhas;
    };
    void Guarda(const QString& fileName, const TMarcaArquivo& marca, const QStringList& lines, bool Lido) {
        constexpr qint64 kTique = 50 * qint64(1000000);
        const qint64 agora = QDateTime::currentMSecsSinceEpoch() * 1000000;
        QMutexLocker trava(&mutex_);
        if (!marca.Existe || (Lido && agora - std::max(marca.Modificado, marca.Alterado) < kTique)) {
            arquivos_.remove(fileName);
            return;
        }
        if (arquivos_.size() >= 64 && !arquivos_.contains(fileName)) arquivos_.clear();
        arquivos_.insert(fileName, TArquivo{marca, lines});
    }
    QMutex mutex_;
    QHash<QString, TArquivo> arquivos_;
};

TLinhasGuardadas& LinhasGuardadas() {
    static TLinhasGuardadas guardadas;
    return guardadas;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QStringList TIniFile::Linhas() const {
    return lote_ ? *lote_ : LinhasGuardadas().Le(fileName_);
}

void TIniFile::Escreve(const QStringList& lines) {
    WriteTextLines(fileName_, lines);
    LinhasGuardadas().Escrito(fileName_, lines);
}

void TIniFile::Grava(const QStringList& lines) {
    if (lote_)
        *lote_ = lines;
    else
        Escreve(lines);
}

void TIniFile::BeginUpdate() {
    if (nivelLote_++ > 0) return;
    lote_ = LinhasGuardadas().Le(fileName_);
    antesDoLote_ = *lote_;
}

void TIniFile::EndUpdate() {
    if (nivelLote_ == 0 || --nivelLote_ > 0) return;
    const QStringList lines = std::move(*lote_);
    lote_.reset();
    if (lines != antesDoLote_) Escreve(lines);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
    QStringList lines = Linhas();
    int h = findSection(lines, section);
    if (h < 0) return def;
    int i = findKey(lines, h, ident);
    if (i < 0) return def;
    QString k, v;
    keyValue(lines[i], k, v);
    return v;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    // within an update the lines kept are changed in place
    if (lote_) {
        putValue(*lote_, section, ident, value);
        return;
    }
    QStringList lines = Linhas();
    // the same value again leaves the file alone: a write is flushed to disk, slow on a busy one
    if (!putValue(lines, section, ident, value)) return;
    Grava(lines);
}

void TIniFile::ReplaceSection(const QString& section,
                              const std::vector<std::pair<QString, QString>>& values) {
    ReplaceSections({{section, values}});
}

void TIniFile::ReplaceSections(const std::vector<TSecao>& sections) {
    QStringList lines = Linhas();
    const QStringList antes = lines;
    for (const auto& [section, values] : sections) {
        eraseSection(lines, section);
        for (const auto& [ident, value] : values)
            putValue(lines, section, ident, value);
    }
    if (lines == antes) return;
    Grava(lines);
}

bool TIniFile::ReadSectionPairs(const QString& section,
                                std::vector<std::pair<QString, QString>>& values) const {
    values.clear();
    const QStringList lines = Linhas();
    const int h = findSection(lines, section);
    if (h < 0) return false;
    QString k, v;
    for (int i = h + 1, end = sectionEnd(lines, h); i < end; ++i)
        if (keyValue(lines[i], k, v)) values.emplace_back(k, v);
    return true;
}

QString ValorSecao(const std::vector<std::pair<QString, QString>>& Pares, const QString& Chave,
                   const QString& Def) {
    for (const auto& [k, v] : Pares)
        if (same(k, Chave)) return v;
    return Def;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
    return InteiroIni(ReadString(section, ident, QString()), def);
}

int InteiroIni(const QString& Valor, int def) {
    const QString s = Valor.trimmed();
    if (s.isEmpty()) return def;
    bool ok = false;
    int n;
    if (s.startsWith(QLatin1Char('$')))
        n = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = s.mid(2).toInt(&ok, 16);
    else
        n = s.toInt(&ok, 10);
    return ok ? n : def;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList out;
    QStringList lines = Linhas();
    int h = findSection(lines, section);
    if (h < 0) return out;
    QString k, v;
    for (int i = h + 1, end = sectionEnd(lines, h); i < end; ++i)
        if (keyValue(lines[i], k, v)) out << k;
    return out;
}

void TIniFile::ReadSection(const QString& section, TStrings& strings) const {
    strings.Assign(ReadSection(section));
}

QStringList TIniFile::ReadSections() const {
    QStringList out;
    QString name;
    for (const QString& l : Linhas())
        if (headerName(l, name)) out << name;
    return out;
}

void TIniFile::ReadSections(TStrings& strings) const {
    strings.Assign(ReadSections());
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList out;
    QStringList lines = Linhas();
    int h = findSection(lines, section);
    if (h < 0) return out;
    QString k, v;
    for (int i = h + 1, end = sectionEnd(lines, h); i < end; ++i)
        if (keyValue(lines[i], k, v)) out << k + QLatin1Char('=') + v;
    return out;
}

void TIniFile::ReadSectionValues(const QString& section, TStrings& strings) const {
    strings.Assign(ReadSectionValues(section));
}

void TIniFile::EraseSection(const QString& section) {
    QStringList lines = Linhas();
    if (eraseSection(lines, section)) Grava(lines);
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    QStringList lines = Linhas();
    int h = findSection(lines, section);
    if (h < 0) return;
    bool changed = false;
    for (int i = findKey(lines, h, ident); i >= 0; i = findKey(lines, h, ident)) {
        lines.removeAt(i);
        changed = true;
    }
    if (changed) Grava(lines);
}

bool TIniFile::SectionExists(const QString& section) const {
    return findSection(Linhas(), section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
    QStringList lines = Linhas();
    int h = findSection(lines, section);
    return h >= 0 && findKey(lines, h, ident) >= 0;
}
