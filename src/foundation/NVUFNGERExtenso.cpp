/*
 * Computes month dates, converts labour hours between text and minutes, and spells amounts in
 * Portuguese words without accents. The date and hour functions are independent helpers with no
 * shared state. For amounts, ValorPorExtenso splits the text at the comma, has NumeroPorExtenso
 * spell each side and adds the currency names read from TT_CFG. NumeroPorExtenso cuts the digits
 * into groups of three and has Grupo spell each one.
 */
#include "foundation/NVUFNGERExtenso.h"

#include "platform/Connection.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <array>
#include <vector>

// ---- dates ----

int DiaDaData(const QDateTime& Data) {
    return Data.date().day();
}

QDateTime UltimoDiaDoMes(const QDateTime& Data) {
    const QDate d = Data.date();
    return QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), Data.time());
}

// Repeated calls do not return to the starting day: 31 January 2023 gives 28 February, and that
// gives 28 March.
QDateTime MesmoDiaProximoMes(const QDateTime& Data) {
    // QDate::addMonths keeps the day or falls back to the last day of a shorter month
    return QDateTime(Data.date().addMonths(1), Data.time());
}

// ---- hours ----

QString NormalizaHora(const QString& Hora) {
    QString h = Hora.trimmed();
    if (h.isEmpty()) return QStringLiteral("0:00");
    const int p = h.indexOf(QLatin1Char(':'));
    if (p < 0) return h + QStringLiteral(":00");
    if (p == 0) h.prepend(QLatin1Char('0'));
    // The colon is searched again because a prepended zero has moved it. Nothing after it runs
    // both appends ("8:" to "8:00"); one digit runs the second alone ("8:5" to "8:50").
    const int depois = h.size() - h.indexOf(QLatin1Char(':')) - 1;
    if (depois == 0) h += QLatin1Char('0');
    if (depois < 2) h += QLatin1Char('0');
    return h;
}

bool MinutosValidos(const QString& Hora) {
    if (Hora.isEmpty()) return false;
    const int p = Hora.indexOf(QLatin1Char(':'));
    // Hours without a colon, or with nothing after it, have no minutes to refuse.
    if (p < 0 || p + 1 >= Hora.size()) return true;
    return Hora.at(p + 1) < QLatin1Char('6');
}

QString MinutosParaHora(int Minutos) {
    const int horas = Minutos / 60;
    // C++ division truncates toward zero and the remainder keeps the sign: -90 gives -1 and -30.
    // The hours already carry the minus, so the minutes lose theirs.
    const int minutos = std::abs(Minutos % 60);
    // -30 has no hours to carry the sign
    const QString sinal = (Minutos < 0 && horas == 0) ? QStringLiteral("-") : QString();
    return sinal + QString::number(horas) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minutos, 2, 10, QLatin1Char('0'));
}

namespace {
int ParteInteira(const QString& Texto) {
    bool ok = false;
    const int v = Texto.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Texto));
    return v;
}
} // namespace

QString HoraParaMinutos(const QString& Hora) {
    QString h = Hora.trimmed();
    if (h.isEmpty()) return QStringLiteral("0");
    // The sign is taken off first so that it covers both parts: "-1:30" is 1 * 60 + 30 = 90, then
    // -90. Left on the hours, it would give -60 + 30 = -30.
    const bool negativo = h.startsWith(QLatin1Char('-'));
    if (negativo) h.remove(0, 1);
    const int p = h.indexOf(QLatin1Char(':'));
    int total = 0;
    if (p >= 0)
        total = ParteInteira(h.left(p)) * 60 + ParteInteira(h.mid(p + 1));
    else
        total = ParteInteira(h) * 60;
    return QString::number(negativo ? -total : total);
}

// ---- amounts in words ----

namespace {
const std::array<const char*, 10> kUnidadesM{"",      "um",   "dois", "tres", "quatro",
                                             "cinco", "seis", "sete", "oito", "nove"};
const std::array<const char*, 10> kUnidadesF{"",      "uma",  "duas", "tres", "quatro",
                                             "cinco", "seis", "sete", "oito", "nove"};
const std::array<const char*, 10> kDezenas{"dez",    "onze",      "doze",      "treze",   "quatorze",
                                           "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const std::array<const char*, 10> kDezenasCheias{"",          "",         "vinte",   "trinta",  "quarenta",
                                                 "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> kCentenas{
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Scale words from the millions up: singular and plural.
const std::array<std::pair<const char*, const char*>, 4> kEscalas{
    {{"milhao", "milhoes"}, {"bilhao", "bilhoes"}, {"trilhao", "trilhoes"}, {"quatrilhao", "quatrilhoes"}}};

// Spells one group, 1 to 999; 0 gives an empty text. 100 alone is "cem", while 101 to 199 take
// "cento" from the table. 342 becomes "trezentos", then r = 42 gives "quarenta e dois", and " e "
// joins them.
QString Grupo(int v, bool masculino) {
    if (v == 100) return QStringLiteral("cem");
    const auto& unidades = masculino ? kUnidadesM : kUnidadesF;
    QStringList partes;
    if (v / 100) partes << QLatin1String(kCentenas[v / 100]);
    const int r = v % 100;
    if (r >= 20) {
        QString t = QLatin1String(kDezenasCheias[r / 10]);
        if (r % 10) t += QStringLiteral(" e ") + QLatin1String(unidades[r % 10]);
        partes << t;
    } else if (r >= 10) {
        partes << QLatin1String(kDezenas[r - 10]);
    } else if (r > 0) {
        partes << QLatin1String(unidades[r]);
    }
    return partes.join(QStringLiteral(" e "));
}
} // namespace

QString NumeroPorExtenso(const QString& Digitos, bool Masculino) {
    for (QChar c : Digitos)
        if (!c.isDigit() || c.unicode() > 127)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Digitos));
    QString d = Digitos;
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    if (d.isEmpty()) return QString();
    // Eighteen digits make six groups, so k reaches 5 and k - 2 reaches 3, the last entry of
    // kEscalas. A higher limit needs more scale words.
    if (d.size() > 18) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Digitos));

    // groups of three digits, the units group first
    std::vector<int> grupos;
    // Cutting from the right leaves the short group at the top: "1234567" gives 567, 234, 1.
    for (int fim = d.size(); fim > 0; fim -= 3) {
        const int ini = std::max(0, fim - 3);
        grupos.push_back(d.mid(ini, fim - ini).toInt());
    }
    int ultimo = 0; // the lowest group that is not zero
    // Stops inside the vector: the leading zeros are gone, so the highest group is not zero.
    while (grupos[ultimo] == 0)
        ++ultimo;

    QString r;
    for (int k = int(grupos.size()) - 1; k >= 0; --k) {
        const int v = grupos[k];
        if (v == 0) continue;
        QString t;
        if (k == 0) {
            t = Grupo(v, Masculino);
        } else if (k == 1) {
            // "um mil" from 1,000 to 1,999, as the documents write it; "mil" inside larger numbers
            t = v == 1 ? (grupos.size() == 2 ? QStringLiteral("um mil") : QStringLiteral("mil"))
                       : Grupo(v, Masculino) + QStringLiteral(" mil");
        } else {
            const auto& e = kEscalas[k - 2];
            t = Grupo(v, true) + QLatin1Char(' ') + QLatin1String(v == 1 ? e.first : e.second);
        }
        // "e" goes before the last spoken group when it is below 100 or a whole number of
        // hundreds: 1200 is "um mil e duzentos", 1050 "um mil e cinquenta", but 1234 "um mil
        // duzentos e trinta e quatro".
        if (!r.isEmpty())
            r += (k == ultimo && (v < 100 || v % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        r += t;
    }
    return r + QLatin1Char(' ');
}

QString ValorPorExtenso(const QString& Valor, bool ComMoeda, bool Masculino) {
    QString v = Valor;
    v.remove(QLatin1Char('-'));
    v.remove(QLatin1Char('.'));
    v = v.trimmed();

    QString singInt, plurInt, singDec, plurDec;
    if (ComMoeda) {
        TQuery q;
        q.SetConnection(Session().FirstDatabase());
        q.SQL.Add(QStringLiteral("SELECT SINGULDEC, SINGULINT, PLURALDEC, PLURALINT FROM TT_CFG"));
        q.Open();
        singDec = q.FieldByName(QStringLiteral("SINGULDEC"))->AsString().trimmed().toLower();
        singInt = q.FieldByName(QStringLiteral("SINGULINT"))->AsString().trimmed().toLower();
        plurDec = q.FieldByName(QStringLiteral("PLURALDEC"))->AsString().trimmed().toLower();
        plurInt = q.FieldByName(QStringLiteral("PLURALINT"))->AsString().trimmed().toLower();
    }

    QString inteiro = v, decimais;
    const int p = v.indexOf(QLatin1Char(','));
    if (p >= 0) {
        inteiro = v.left(p);
        // Digits past the second are cut, not rounded: "1,999" keeps "99".
        decimais = v.mid(p + 1, 2);
        if (decimais.size() == 1) decimais += QLatin1Char('0'); // "0,5" is fifty cents
    }

    const QString I = NumeroPorExtenso(inteiro, Masculino);
    const QString D = decimais.isEmpty() ? QString() : NumeroPorExtenso(decimais, Masculino);

    QString parteInteira;
    if (!I.isEmpty()) {
        // "um milhao de reais": whole millions take "de" before the currency
        QString digitos = inteiro;
        while (digitos.startsWith(QLatin1Char('0')))
            digitos.remove(0, 1);
        // "1000000" has seven digits and ends in six zeros, so it takes "de"; "1500000" does not.
        // Without a currency name nothing would follow "de", so it is left out.
        const bool milhoesExatos = digitos.size() > 6 && digitos.endsWith(QStringLiteral("000000"));
        parteInteira = I + ((milhoesExatos && !plurInt.isEmpty()) ? QStringLiteral("de ") : QString()) +
                       (I == QStringLiteral("um ") ? singInt : plurInt);
    }
    // NumeroPorExtenso returns nothing for zeros, so an empty side means zero. Without cents the
    // whole part stands alone, or "zero" when both are empty; "0,50" gives the cents alone.
    if (D.isEmpty()) return I.isEmpty() ? QStringLiteral("zero ") + plurInt : parteInteira;
    const QString parteDecimal = D + (D == QStringLiteral("um ") ? singDec : plurDec);
    return parteInteira.isEmpty() ? parteDecimal : parteInteira + QStringLiteral(" e ") + parteDecimal;
}
