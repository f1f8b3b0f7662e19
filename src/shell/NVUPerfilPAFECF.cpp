/*
 * Decides whether a functionality applies in a state by passing through two tables. The state
 * gives a profile from 0 to 3, the functionality's code gives a requirement item, and item and
 * profile together give a class, which Aplica turns into "T" or "F" by a rule that depends on the
 * code. Profile 0 has no column in the class table and takes the fixed class 6 instead. The tables
 * are built on first use and only read afterwards.
 */
#include "shell/NVUPerfilPAFECF.h"
#include "foundation/NVUEnumeradores.h"
#include "platform/SysUtils.h"

#include <QHash>
#include <array>

namespace {

using TClasses = std::array<int, 3>; // profiles 1, 2 and 3

const QHash<QString, TClasses>& tabelaRequisitos() {
    // The static is filled by a lambda that runs once, on the first call; later calls return the
    // same table.
    static const QHash<QString, TClasses> tabela = [] {
        QHash<QString, TClasses> t;
        auto um = [&t](const QString& item, TClasses c) { t.insert(item, c); };
        // Both ends are included: "IV" from 2 to 5 writes IV.2, IV.3, IV.4 and IV.5. An insert
        // under an existing key replaces its classes, so an item listed twice would keep the last
        // ones.
        auto faixa = [&t](const QString& capitulo, int de, int ate, TClasses c) {
            for (int i = de; i <= ate; ++i)
                t.insert(capitulo + QLatin1Char('.') + QString::number(i), c);
        };
        um(QStringLiteral("IV.1"), {1, 1, 1});
        faixa(QStringLiteral("IV"), 2, 5, {4, 4, 4});
        faixa(QStringLiteral("V"), 1, 10, {1, 1, 1});
        um(QStringLiteral("V.11"), {4, 4, 4});
        faixa(QStringLiteral("VII"), 1, 8, {1, 1, 1});
        faixa(QStringLiteral("VII"), 11, 12, {1, 1, 1});
        faixa(QStringLiteral("VII"), 14, 22, {1, 1, 1});
        um(QStringLiteral("VII.5A"), {1, 3, 3});
        for (int i : {9, 10, 13})
            t.insert(QStringLiteral("VII.") + QString::number(i), {7, 7, 7});
        um(QStringLiteral("VII.23"), {1, 1, 3});
        um(QStringLiteral("VII.24"), {1, 3, 3});
        um(QStringLiteral("XII.1"), {1, 1, 1});
        faixa(QStringLiteral("XII"), 2, 5, {7, 7, 7});
        faixa(QStringLiteral("XVI"), 1, 4, {1, 1, 1});
        for (const char* i : {"XVI.4A", "XVI.4B", "XVI.4C"})
            um(QString::fromLatin1(i), {1, 1, 1});
        um(QStringLiteral("XVI.4A1"), {2, 2, 2});
        um(QStringLiteral("XVI.4A2"), {4, 4, 4});
        faixa(QStringLiteral("XXVI"), 1, 4, {1, 1, 1});
        faixa(QStringLiteral("XXVI"), 5, 7, {4, 1, 1});
        for (int i : {1, 3, 4, 6, 8, 9})
            t.insert(QStringLiteral("XXVIII.") + QString::number(i), {1, 1, 1});
        um(QStringLiteral("XXVIII.2A"), {1, 1, 4});
        um(QStringLiteral("XXVIII.2B"), {5, 5, 4});
        um(QStringLiteral("XXVIII.3A"), {5, 5, 4});
        um(QStringLiteral("XXVIII.5"), {7, 7, 7});
        um(QStringLiteral("XXVIII.7"), {5, 5, 5});
        faixa(QStringLiteral("LVIII"), 1, 8, {4, 1, 4});
        um(QStringLiteral("LVIII.4.2.3"), {5, 1, 4});
        um(QStringLiteral("LVIII.4.3"), {5, 1, 4});
        faixa(QStringLiteral("LIX"), 1, 5, {4, 1, 4});
        return t;
    }();
    return tabela;
}

// The requirement item of each functionality, by its code (0 and 1 have none).
const char* const RequisitoPorCodigo[] = {"",        "",          "IV.3",   "V.11",     "XXVIII.7",
                                          "VII.19",  "VII.22",    "VII.5A", "XXVIII.7", "XII.1",
                                          "LVIII.4", "LVIII.4.3", "LIX.1",  "XXVI.5",   "XVI.4A1"};

int codigoDa(const QString& funcionalidade) {
    // compared as given, upper-cased: a name with blanks around it is no functionality
    return int(TEnum::OpcaoPerfilPAFECFDoCodigo(funcionalidade.toUpper()));
}

} // namespace

int TPerfilPAFECF::PerfilDoEstado(const QString& Estado) {
    static const QHash<QString, int> perfis = [] {
        QHash<QString, int> p;
        for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MT",
                               "PA", "PB", "PE", "PR", "RJ", "RN", "RO", "RR", "RS", "SE", "SP"})
            p.insert(QString::fromLatin1(uf), 0);
        p.insert(QStringLiteral("TO"), 1);
        p.insert(QStringLiteral("SC"), 2);
        p.insert(QStringLiteral("MS"), 3);
        p.insert(QStringLiteral("PI"), 3);
        return p;
    }();
    // Letter case is ignored but blanks are not: "sp" gives 0, while " SP" or an empty text raises
    // the exception.
    const auto it = perfis.constFind(Estado.toUpper());
    if (it == perfis.constEnd()) throw Exception(QStringLiteral("Estado informado inválido."));
    return it.value();
}

int TPerfilPAFECF::Classificacao(const QString& Requisito, int Perfil) {
    // Keeps the index below within the three columns; profile 0 would otherwise read before the
    // first. For example, "VII.23" has {1, 1, 3}, so profile 3 gives 3.
    if (Perfil < 1 || Perfil > 3) return 0;
    const auto it = tabelaRequisitos().constFind(Requisito);
    return it == tabelaRequisitos().constEnd() ? 0 : it.value()[std::size_t(Perfil - 1)];
}

QString TPerfilPAFECF::RequisitoDaFuncionalidade(const QString& Funcionalidade) {
    // The code is the array index and is not checked here, so each code that the enumeration can
    // yield needs its entry, in the same order.
    return QString::fromLatin1(RequisitoPorCodigo[codigoDa(Funcionalidade)]);
}

void TPerfilPAFECF::Aplica(const QString& Funcionalidade, const QString& Estado, QString& Resposta) const {
    // The state is resolved first, so an invalid one raises before the functionality is looked at
    // and Resposta stays untouched.
    const int perfil = PerfilDoEstado(Estado);
    const int codigo = codigoDa(Funcionalidade);
    // Code 1 has no requirement item; it is answered from the profile alone and must return before
    // the class lookup, which would find 0 and raise.
    if (codigo == 1) {
        Resposta = perfil != 0 ? QStringLiteral("T") : QStringLiteral("F");
        return;
    }
    const int classe = perfil == 0 ? 6 : Classificacao(RequisitoDaFuncionalidade(Funcionalidade), perfil);
    if (classe == 0) throw Exception(QStringLiteral("Requisito/Funcionalidade não definido."));
    auto sim = [&Resposta](bool s) { Resposta = s ? QStringLiteral("T") : QStringLiteral("F"); };
    // Class 6 makes these codes "T" throughout profile 0, whereas the later ranges give "F" there.
    // Codes 4 and 8 share item XXVIII.7 and still differ: in SP, code 4 answers "T" and code 8
    // "F".
    if (codigo >= 2 && codigo <= 4)
        sim(classe != 5);
    else if (codigo >= 5 && codigo <= 13)
        sim(classe <= 2);
    else if (codigo == 14)
        sim(classe == 1 || (classe == 2 && Estado.toUpper() == QLatin1String("SC")));
    // code 0 (an unknown functionality in a state of profile 0) leaves the answer alone
}
