#include "foundation/InscricaoEstadual.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace {

using Digitos = std::vector<int>;

// Sum of the digits from `inicio` times the weights given, left to right.
int Soma(const Digitos& d, std::size_t inicio, std::initializer_list<int> pesos) {
    int s = 0;
    std::size_t i = inicio;
    for (int p : pesos)
        s += d[i++] * p;
    return s;
}

// Sum of the first n digits with weights falling from `pesoInicial` by one.
int SomaDecrescente(const Digitos& d, int n, int pesoInicial) {
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += d[std::size_t(i)] * (pesoInicial - i);
    return s;
}

// The common modulo-11 digit: remainder 0 or 1 gives 0, otherwise 11 minus the remainder.
int Modulo11(int soma) {
    int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Modulo 11 where 10 and 11 wrap to 0 and 1.
int Modulo11Menos10(int soma) {
    int dv = 11 - soma % 11;
    return dv > 9 ? dv - 10 : dv;
}

// The sum times ten, modulo 11; 10 gives 0.
int Modulo11Vezes10(int soma) {
    int dv = soma * 10 % 11;
    return dv == 10 ? 0 : dv;
}

long long Numero(const Digitos& d, int n) {
    long long v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + d[std::size_t(i)];
    return v;
}

bool Prefixo(const Digitos& d, std::initializer_list<int> aceitos) {
    int p = d[0] * 10 + d[1];
    return std::find(aceitos.begin(), aceitos.end(), p) != aceitos.end();
}

// Nine digits, weights 9..2 over the first eight, common modulo 11.
bool NoveDigitos(const Digitos& d) {
    return Modulo11(SomaDecrescente(d, 8, 9)) == d[8];
}

bool AC_DF(const Digitos& d) {
    return Modulo11(Soma(d, 0, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d[11] &&
           Modulo11(Soma(d, 0, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d[12];
}

bool AC(const Digitos& d) {
    return Prefixo(d, {1}) && AC_DF(d);
}

bool AL(const Digitos& d) {
    return Prefixo(d, {24}) && Modulo11Vezes10(SomaDecrescente(d, 8, 9)) == d[8];
}

bool AP(const Digitos& d) {
    if (!Prefixo(d, {3})) return false;
    long long n = Numero(d, 8);
    int p = 0, dd = 0;
    if (n <= 3017000) {
        p = 5;
    } else if (n <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dv = 11 - (p + SomaDecrescente(d, 8, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dd;
    return dv == d[8];
}

bool AM(const Digitos& d) {
    int s = SomaDecrescente(d, 8, 9);
    return (s < 11 ? 11 - s : Modulo11(s)) == d[8];
}

// Eight or nine digits, the last two are check digits and the second one is computed first;
// the first digit (eight) or the second (nine) picks modulo 10 or modulo 11.
bool BA(const Digitos& d) {
    int n = int(d.size()) - 2;
    int seletor = d.size() == 8 ? d[0] : d[1];
    bool modulo10 = seletor != 6 && seletor != 7 && seletor != 9;
    auto digito = [&](int soma) {
        if (!modulo10) return Modulo11(soma);
        int r = soma % 10;
        return r == 0 ? 0 : 10 - r;
    };
    int dv2 = digito(SomaDecrescente(d, n, n + 1));
    int dv1 = digito(SomaDecrescente(d, n, n + 2) + dv2 * 2);
    return dv1 == d[std::size_t(n)] && dv2 == d[std::size_t(n) + 1];
}

bool GO(const Digitos& d) {
    if (!Prefixo(d, {10, 11, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})) return false;
    int r = SomaDecrescente(d, 8, 9) % 11;
    if (r == 1) {
        // an older range of numbers took 1 for remainder 1
        long long n = Numero(d, 8);
        if (n >= 10103105 && n <= 10119997) return d[8] == 1 || d[8] == 0;
        return d[8] == 0;
    }
    return (r == 0 ? 0 : 11 - r) == d[8];
}

bool MA(const Digitos& d) {
    return Prefixo(d, {12}) && NoveDigitos(d);
}

bool MT(const Digitos& d) {
    return Modulo11(Soma(d, 0, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d[10];
}

bool MS(const Digitos& d) {
    return Prefixo(d, {28, 50}) && NoveDigitos(d);
}

// First digit: a zero is put after the three-digit municipality code, the twelve digits are
// weighted 1, 2, 1, 2 ... and the digits of the products are added up.
bool MG(const Digitos& d) {
    Digitos c(d.begin(), d.begin() + 3);
    c.push_back(0);
    c.insert(c.end(), d.begin() + 3, d.begin() + 11);
    int s = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        int p = c[i] * (i % 2 == 0 ? 1 : 2);
        s += p / 10 + p % 10;
    }
    int dv1 = (10 - s % 10) % 10;
    return dv1 == d[11] && Modulo11(Soma(d, 0, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == d[12];
}

bool PA(const Digitos& d) {
    return Prefixo(d, {15}) && NoveDigitos(d);
}

bool PR(const Digitos& d) {
    return Modulo11(Soma(d, 0, {3, 2, 7, 6, 5, 4, 3, 2})) == d[8] &&
           Modulo11(Soma(d, 0, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == d[9];
}

bool PE(const Digitos& d) {
    if (d.size() == 14) // the older registration
        return Modulo11Menos10(Soma(d, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == d[13];
    return Modulo11(SomaDecrescente(d, 7, 8)) == d[7] && Modulo11(SomaDecrescente(d, 8, 9)) == d[8];
}

bool RJ(const Digitos& d) {
    return Modulo11(Soma(d, 0, {2, 7, 6, 5, 4, 3, 2})) == d[7];
}

bool RN(const Digitos& d) {
    int n = int(d.size()) - 1;
    return Prefixo(d, {20}) && Modulo11Vezes10(SomaDecrescente(d, n, n + 1)) == d[std::size_t(n)];
}

bool RS(const Digitos& d) {
    return Modulo11(Soma(d, 0, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == d[9];
}

bool RO(const Digitos& d) {
    if (d.size() == 9) // the older registration: municipality code and five digits
        return Modulo11Menos10(Soma(d, 3, {6, 5, 4, 3, 2})) == d[8];
    return Modulo11Menos10(Soma(d, 0, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == d[13];
}

bool RR(const Digitos& d) {
    int s = 0;
    for (int i = 0; i < 8; ++i)
        s += d[std::size_t(i)] * (i + 1);
    return Prefixo(d, {24}) && s % 9 == d[8];
}

// Twelve digits, check digits at the ninth and twelfth positions; a rural producer's number
// ("P" and twelve digits) has only the ninth.
bool SP(const Digitos& d, bool produtorRural) {
    bool dv1 = Soma(d, 0, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == d[8];
    if (produtorRural) return dv1;
    return dv1 && Soma(d, 0, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == d[11];
}

// Eleven digits carry the company kind in the third and fourth, left out of the sum.
bool TO(const Digitos& d) {
    if (d.size() == 9) return NoveDigitos(d);
    int tipo = d[2] * 10 + d[3];
    if (tipo != 1 && tipo != 2 && tipo != 3 && tipo != 99) return false;
    return Modulo11(Soma(d, 0, {9, 8}) + Soma(d, 4, {7, 6, 5, 4, 3, 2})) == d[10];
}

struct Regra {
    const char* uf;
    std::array<int, 2> tamanhos; // ascending; 0 when the state has one length
    bool (*valida)(const Digitos&);
};

const Regra* RegraDaUF(const QString& uf) {
    static const Regra regras[] = {
        {"AC", {13}, AC},      {"AL", {9}, AL},          {"AP", {9}, AP},          {"AM", {9}, AM},
        {"BA", {8, 9}, BA},    {"CE", {9}, NoveDigitos}, {"DF", {13}, AC_DF},      {"ES", {9}, NoveDigitos},
        {"GO", {9}, GO},       {"MA", {9}, MA},          {"MT", {11}, MT},         {"MS", {9}, MS},
        {"MG", {13}, MG},      {"PA", {9}, PA},          {"PB", {9}, NoveDigitos}, {"PR", {10}, PR},
        {"PE", {9, 14}, PE},   {"PI", {9}, NoveDigitos}, {"RJ", {8}, RJ},          {"RN", {9, 10}, RN},
        {"RS", {10}, RS},      {"RO", {9, 14}, RO},      {"RR", {9}, RR},          {"SC", {9}, NoveDigitos},
        {"SP", {12}, nullptr}, {"SE", {9}, NoveDigitos}, {"TO", {9, 11}, TO},
    };
    for (const Regra& r : regras)
        if (uf == QLatin1String(r.uf)) return &r;
    return nullptr;
}

} // namespace

QString VerificaInscricaoEstadual(const QString& inscricao, const QString& uf,
                                  const TOpcoesInscricaoEstadual& opcoes) {
    const QString texto = inscricao.trimmed().toUpper();
    if (texto == QLatin1String("ISENTO")) return QString();

    QString numero;
    for (QChar c : texto)
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') && !c.isSpace())
            numero += c;
    if (numero.isEmpty())
        return opcoes.PermiteVazio ? QString() : QStringLiteral("Inscrição Estadual não informada.");

    const QString sigla = uf.trimmed().toUpper();
    if (sigla.isEmpty()) return QStringLiteral("UF da Inscrição Estadual não informada.");
    const Regra* regra = RegraDaUF(sigla);
    if (!regra) return QStringLiteral("UF inválida: ") + sigla;

    // A rural producer of São Paulo writes "P" before the digits.
    const bool produtorRural = sigla == QLatin1String("SP") && numero.startsWith(QLatin1Char('P'));
    if (produtorRural) numero.remove(0, 1);
    Digitos d;
    for (QChar c : numero) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Inscrição Estadual com caracteres inválidos.");
        d.push_back(c.digitValue());
    }

    const QString invalida = QStringLiteral("Inscrição Estadual inválida para ") + sigla + QLatin1Char('.');
    if (std::all_of(d.begin(), d.end(), [](int x) { return x == 0; })) return invalida;

    if (opcoes.AjustarTamanho) {
        for (int t : regra->tamanhos)
            if (t > 0 && int(d.size()) <= t) {
                d.insert(d.begin(), std::size_t(t) - d.size(), 0);
                break;
            }
    }
    if (d.size() != std::size_t(regra->tamanhos[0]) && d.size() != std::size_t(regra->tamanhos[1]))
        return QStringLiteral("Quantidade de dígitos inválida na Inscrição Estadual para ") + sigla +
               QLatin1Char('.');

    bool ok = regra->valida ? regra->valida(d) : SP(d, produtorRural);
    return ok ? QString() : invalida;
}
