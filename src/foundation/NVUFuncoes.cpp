/*
 * Small helpers for text filtering and padding, decimal rounding, strict conversion of text to
 * numbers and dates, folder names, barcode and tax codes, and a daily log file. The conversions
 * build on each other: dates go through TextoParaInteiro and that through converteInteiro, so
 * malformed text surfaces as EConvertError. The log functions form a chain too, in which
 * GravaLogDiario names the file, GravaLogArquivo writes it, and PastaLogs with PastaDoDia builds
 * and creates its folder. Conversions raise on bad input, while log writing swallows its failures.
 */
#include "foundation/NVUFuncoes.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <cfenv>
#include <array>
#include <cmath>
#include <limits>

// ---- padding and characters ----

QString PreencheEsquerda(const QString& Texto, QChar Caractere, int Tamanho) {
    // Trimming comes first, so outer blanks don't count toward Tamanho: " 7 " filled with '0' to 3
    // gives "007".
    QString t = Texto.trimmed();
    return t.size() >= Tamanho ? t : QString(Tamanho - t.size(), Caractere) + t;
}

QString PreencheDireita(const QString& Texto, QChar Caractere, int Tamanho) {
    QString t = Texto.trimmed();
    return t.size() >= Tamanho ? t : t + QString(Tamanho - t.size(), Caractere);
}

namespace {
// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// ASCII only, so SomenteAlfanumericos drops accented letters such as "ç".
bool letraAZ(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
} // namespace

QString SomenteNumeros(const QString& Texto) {
    QString r;
    for (QChar c : Texto)
        if (digito(c)) r += c;
    return r;
}

QString SomenteAlfanumericos(const QString& Texto) {
    QString r;
    for (QChar c : Texto)
        if (digito(c) || letraAZ(c)) r += c;
    return r;
}

bool EhSomenteDigitos(const QString& Texto) {
    for (QChar c : Texto)
        if (!digito(c)) return false;
    // An empty text also gets here and counts as all digits; a caller that needs a value must test
    // for empty first.
    return true;
}

QChar PrimeiroCaractere(const QString& Texto) {
    return Texto.isEmpty() ? QLatin1Char(' ') : Texto[0];
}

// ---- numbers ----

namespace {

// 10 to the power of Decimais, in extended precision: exact from a table up to 10^18, which
// every amount rounds to (the power function costs more than all the rest of a rounding)
long double PotenciaDez(int Decimais) {
    // The table is filled by repeated multiplication at compile time, so a rounding costs one
    // look-up.
    static constexpr auto kPotencias = [] {
        std::array<long double, 19> p{};
        long double v = 1.0L;
        for (long double& x : p) {
            x = v;
            v *= 10.0L;
        }
        return p;
    }();
    return Decimais >= 0 && Decimais < int(kPotencias.size()) ? kPotencias[size_t(Decimais)]
                                                              : std::pow(10.0L, Decimais);
}

} // namespace

double ArredondaDecimais(double Valor, int Decimais) {
    // computed in extended precision, as the money of the screens always was
    const long double p = PotenciaDez(Decimais);
    // Only the fraction is scaled, which keeps large integer parts out of the multiplication. The
    // added 1e-11 lifts binary values that sit just under a half: 2.345 gives 34.500000001,
    // rounded to 35. It is added whatever the sign, so -2.345 gives -34.499999999 and rounds to
    // -34.
    const long double inteira = std::trunc(static_cast<long double>(Valor));
    const long double f = (static_cast<long double>(Valor) - inteira) + 1e-11L;
    const double m = static_cast<double>(f * p);
    // nearbyint obeys the current rounding mode, so round-to-nearest is forced for this one call
    // and the caller's mode is put back.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(m);
    std::fesetround(modo);
    return static_cast<double>(inteira + r / p);
}

double TruncaDecimais(double Valor, int Decimais) {
    const long double p = PotenciaDez(Decimais);
    // No 1e-11 is added here: 2.349 at 2 places gives 34.9, cut to 34, hence 2.34; -2.349 gives
    // -2.34.
    const long double inteira = std::trunc(static_cast<long double>(Valor));
    const double m = static_cast<double>((static_cast<long double>(Valor) - inteira) * p);
    return static_cast<double>(inteira + std::trunc(m) / p);
}

namespace {

// The standard integer conversion: leading blanks, a sign, decimal digits or "$"/"0x" hexadecimal.
bool converteInteiro(const QString& texto, qint64 minimo, qint64 maximo, qint64& valor) {
    // Steps over blanks, one sign and one prefix; what is left must be digits of the chosen base.
    // "-$1F" gives -31, while "12 " fails on its trailing blank and "$" alone fails as empty.
    int i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+')))
        negativo = texto[i++] == QLatin1Char('-');
    int base = 10;
    if (i < texto.size() && texto[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (texto.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    QString corpo = texto.mid(i);
    if (corpo.isEmpty()) return false;
    // Checked character by character because toULongLong tolerates a plus sign of its own, which
    // would let "-+5" through.
    for (QChar c : corpo)
        if (!(base == 10 ? digito(c) : (digito(c) || QString(QStringLiteral("abcdefABCDEF")).contains(c))))
            return false;
    bool ok = false;
    qulonglong u = corpo.toULongLong(&ok, base);
    if (!ok) return false;
    if (negativo) {
        // The magnitude of minimo is built as -(minimo + 1) + 1 in unsigned arithmetic, because
        // negating the lowest qint64 would overflow. For int it is 2147483648; a value exactly
        // there is returned as minimo without being negated.
        if (u > qulonglong(-(minimo + 1)) + 1) return false;
        valor = u == qulonglong(-(minimo + 1)) + 1 ? minimo : -qint64(u);
    } else {
        if (u > qulonglong(maximo)) return false;
        valor = qint64(u);
    }
    return true;
}

[[noreturn]] void inteiroInvalido(const QString& texto) {
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

} // namespace

int TextoParaInteiro(const QString& Texto, int Padrao) {
    // Only a truly empty text takes the default; one made of blanks goes on to the conversion and
    // raises.
    if (Texto.isEmpty()) return Padrao;
    qint64 v = 0;
    if (!converteInteiro(Texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        inteiroInvalido(Texto);
    return int(v);
}

qint64 TextoParaInt64(const QString& Texto) {
    if (Texto.isEmpty()) return 0;
    qint64 v = 0;
    if (!converteInteiro(Texto, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), v))
        inteiroInvalido(Texto);
    return v;
}

// ---- dates ----

QDateTime TextoISOParaDataHora(const QString& Texto) {
    if (Texto.trimmed().isEmpty()) return QDateTime();
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
    // Pieces are cut at fixed positions and the separators are not checked, so "2024/03/05" reads
    // like "2024-03-05". The time needs all 19 characters; with fewer it stays 00:00:00.
    if (Texto.size() >= 10) {
        ano = TextoParaInteiro(Texto.mid(0, 4));
        mes = TextoParaInteiro(Texto.mid(5, 2));
        dia = TextoParaInteiro(Texto.mid(8, 2));
    }
    if (Texto.size() > 18) {
        hora = TextoParaInteiro(Texto.mid(11, 2));
        minuto = TextoParaInteiro(Texto.mid(14, 2));
        segundo = TextoParaInteiro(Texto.mid(17, 2));
    }
    QDate d(ano, mes, dia);
    // A text shorter than 10 characters leaves the year at 0 and ends here as an invalid date.
    if (ano < 1 || !d.isValid()) throw EConvertError(QStringLiteral("Data inválida: '%1'").arg(Texto));
    QTime t(hora, minuto, segundo);
    if (!t.isValid()) throw EConvertError(QStringLiteral("Hora inválida: '%1'").arg(Texto));
    return QDateTime(d, t);
}

QString ClausulaEntreDatas(const QString& Campo, const QDate& DataInicial, const QDate& DataFinal) {
    // Campo is inserted as it stands, and DateToStr must yield DD/MM/YYYY to fit the mask. Ending
    // at 23:59:59 keeps the whole last day in the range.
    return Campo + QStringLiteral(" BETWEEN TO_DATE('") + DateToStr(DataInicial) +
           QStringLiteral(" 00:00:00','DD/MM/YYYY HH24:MI:SS'") + QStringLiteral(") AND TO_DATE('") +
           DateToStr(DataFinal) + QStringLiteral(" 23:59:59") + QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
}

// ---- folders and files ----

QString PastaExecutavel() {
    return ExecutableDir();
}

QString PastaDaAplicacao(const QString& SubCaminho) {
    QString p = NormalizePath(WithTrailingDelimiter(ExecutableDir() + NormalizePath(SubCaminho)));
    // One pass may leave a pair behind ("////" becomes "//"), hence the loop.
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

QString IncluiBarra(const QString& Caminho) {
    return WithTrailingDelimiter(Caminho);
}

QStringList ListaArquivos(const QString& Pasta, const QString& Extensao) {
    QStringList r;
    QDir dir(NormalizePath(Pasta));
    const QStringList nomes =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : nomes) {
        // Only the part after the last dot counts, and Extensao comes without the dot: "a.tar.gz"
        // matches "gz". A name with no dot is left out.
        int ponto = n.lastIndexOf(QLatin1Char('.'));
        if (ponto >= 0 && n.mid(ponto + 1).compare(Extensao, Qt::CaseInsensitive) == 0) r << n;
    }
    return r;
}

// ---- barcode masks, GTIN and tax codes ----

QString ExtraiCampoMascara(const QString& Mascara, const QString& Codigo, TEnumCampoMascara Campo) {
    const QChar letra = TEnum::CodigoCampoMascara(Campo).at(0);
    const QChar maiuscula = letra.toUpper();
    QString mascara;
    for (QChar c : Mascara)
        mascara += c.toUpper();
    // The search ignores case, so lower-case decimal places belong to the run. With field letter
    // P, mask "2CCCCPPpp" and code "212341050", the run is positions 5 to 8 and yields "1050".
    int primeiro = mascara.indexOf(maiuscula);
    if (primeiro < 0) return QString();
    int ultimo = mascara.lastIndexOf(maiuscula);
    // Blanks may interrupt the run, but another field's letter inside it makes the mask ambiguous
    // and gives an empty result.
    for (int i = primeiro; i <= ultimo; ++i)
        if (mascara[i] != QLatin1Char(' ') && mascara[i] != maiuscula) return QString();
    QString r = Codigo.mid(primeiro, ultimo - primeiro + 1);
    // Marking decimals by case only works for letters; any other symbol equals its own lower case
    // and would get a dot in front. In the example the first "p" is at 7, so the dot goes in at 7
    // - 5 = 2, giving "10.50".
    if (letra.isLetter()) {
        int decimal = Mascara.indexOf(letra.toLower());
        if (decimal >= primeiro && decimal - primeiro <= r.size())
            r.insert(decimal - primeiro, QLatin1Char('.'));
    }
    return r;
}

bool DigitoGTIN(const QString& Codigo, QString& Digito) {
    const QString t = Codigo.trimmed();
    // A wrong length leaves Digito untouched, whereas a wrong check digit still returns the right
    // one in it.
    if (t.size() < 8 || t.size() > 17) return false;
    int soma = 0, peso = 3;
    // Weights 3 and 1 alternate leftward from the character before the check digit. For "12345670"
    // the sum is 60, so the digit is 0. A non-digit adds nothing but still uses up its weight.
    for (int i = int(t.size()) - 2; i >= 0; --i) {
        int v = digito(t[i]) ? t[i].digitValue() : 0;
        soma += v * peso;
        peso = peso == 3 ? 1 : 3;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    int d = (10 - soma % 10) % 10;
    Digito = QString::number(d);
    return t.back() == QChar(QLatin1Char(char('0' + d)));
}

QString ConverteCSTCSOSN(const QString& Codigo, std::uint8_t Reverso, bool AlternaST, bool Primeiro) {
    // Matches two-character codes exactly; others come back unchanged. Several CST share one
    // CSOSN, so converting back need not restore the original: "20" becomes "101" and then "000".
    if (Reverso == 0) {
        auto primeiroOu = [&](const char* a, const char* b) { return QString::fromLatin1(Primeiro ? a : b); };
        if (Codigo == QLatin1String("00") || Codigo == QLatin1String("20")) return primeiroOu("101", "102");
        if (Codigo == QLatin1String("10") || Codigo == QLatin1String("70")) return primeiroOu("201", "202");
        if (Codigo == QLatin1String("30"))
            return AlternaST ? QStringLiteral("103") : primeiroOu("101", "102");
        if (Codigo == QLatin1String("40"))
            return AlternaST ? primeiroOu("300", "103") : primeiroOu("101", "102");
        if (Codigo == QLatin1String("41") || Codigo == QLatin1String("51")) return QStringLiteral("400");
        if (Codigo == QLatin1String("60")) return QStringLiteral("500");
        if (Codigo == QLatin1String("90")) return QStringLiteral("900");
        return Codigo;
    }
    if (Reverso != 1 && Reverso != 2) return Codigo;
    bool ok = false;
    int n = Codigo.trimmed().toInt(&ok);
    // Anything but a three-digit number passes through unchanged; three-digit codes not listed
    // below become "090".
    if (!ok || n < 100 || n > 999) return Codigo;
    switch (n) {
    case 101:
    case 102:
        return QStringLiteral("000");
    case 201:
    case 202:
        return QStringLiteral("010");
    case 203:
        return QStringLiteral("030");
    case 103:
    case 300:
        return QStringLiteral("040");
    case 400:
        return QStringLiteral("041");
    case 500:
        return QStringLiteral("060");
    default:
        return QStringLiteral("090");
    }
}

// ---- logs ----

QString NomeArquivoLog() {
    QString n = ExecutableName();
    int ponto = n.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, not the start of an extension, so it is kept.
    if (ponto > 0) n.truncate(ponto);
    return n + QStringLiteral(".log");
}

QString PastaDoDia(const QString& Base) {
    QString b = Base;
    // Ending delimiters are removed so that exactly one separates Base from the year.
    while (!b.isEmpty() && IsPathDelimiter(b.back()))
        b.chop(1);
    const QDate hoje = Clock().Now().date();
    return b + QLatin1Char('/') + hoje.toString(QStringLiteral("yyyy")) + QLatin1Char('/') +
           hoje.toString(QStringLiteral("MM")) + QLatin1Char('/') + hoje.toString(QStringLiteral("dd")) +
           QLatin1Char('/');
}

QString PastaLogs(const QString& SubPasta, bool PorDia) {
    QString p = LogBaseDir() + QStringLiteral("Logs/");
    // SubPasta comes before the day folders, so each subfolder has its own year/month/day tree.
    if (!SubPasta.trimmed().isEmpty()) p += WithTrailingDelimiter(NormalizePath(SubPasta));
    if (PorDia) p = PastaDoDia(p);
    QDir().mkpath(p);
    return p;
}

void GravaLogArquivo(const QString& Arquivo, const QString& Mensagem, bool Ativo) {
    if (!Ativo) return;
    try {
        QString pasta = PastaLogs(QString(), true);
        QFile f(pasta.trimmed().isEmpty() ? QStringLiteral("./") + Arquivo : pasta + Arquivo);
        // Append mode keeps the day's earlier entries; a file that cannot be opened drops the
        // message silently, so logging does not stop the caller.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        const QString entrada = QStringLiteral("\r\n") + DateTimeToStr(Clock().Now()) +
                                QStringLiteral("\r\n") + Mensagem + QStringLiteral("\r\n");
        f.write(entrada.toUtf8());
    } catch (...) {
        // a daily log that cannot be written is lost
    }
}

void GravaLogDiario(const QString& Mensagem, bool Ativo) {
    GravaLogArquivo(NomeArquivoLog(), Mensagem, Ativo);
}
