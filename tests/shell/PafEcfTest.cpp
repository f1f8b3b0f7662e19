/*
 * Checks the rules that tie a state to a profile from 0 to 3 and a profile to its answers.
 * TPerfilPAFECF takes the state's letters, finds the profile and writes "T" or "F" into the text
 * the caller hands over, or throws when the state or the functionality is unknown. The first test
 * goes through the full table of states and functionalities, the second covers letter case and
 * errors, and the last covers the number each requirement gets in a profile.
 */
#include "platform/SysUtils.h"
#include "shell/NVUPerfilPAFECF.h"

#include <gtest/gtest.h>

namespace {

// Aplica writes its answer into the copy held here. The default "?" is neither "T" nor "F", so an
// answer that was never written shows up in the comparison.
QString aplica(const QString& funcionalidade, const QString& uf, QString resposta = QStringLiteral("?")) {
    TPerfilPAFECF().Aplica(funcionalidade, uf, resposta);
    return resposta;
}

// An empty result means that nothing was thrown. Only Exception is caught; any other type reaches
// the test framework.
QString mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    return QString();
}

} // namespace

// Every state against every functionality: the answers follow the state's profile.
TEST(PerfilPAFECF, EveryStateAndFunctionality) {
    const QList<QPair<QString, int>> estados = {
        {"AC", 0}, {"AL", 0}, {"AM", 0}, {"AP", 0}, {"BA", 0}, {"CE", 0}, {"DF", 0}, {"ES", 0}, {"GO", 0},
        {"MA", 0}, {"MG", 0}, {"MT", 0}, {"PA", 0}, {"PB", 0}, {"PE", 0}, {"PR", 0}, {"RJ", 0}, {"RN", 0},
        {"RO", 0}, {"RR", 0}, {"RS", 0}, {"SE", 0}, {"SP", 0}, {"TO", 1}, {"SC", 2}, {"MS", 3}, {"PI", 3}};
    // answers for profiles 0, 1, 2 and 3
    const QList<QPair<QString, QString>> funcionalidades = {
        {"EXIGEPAF", "FTTT"},
        {"EMITIRDAVNAOFISCAL", "TTTT"},
        {"EMITIRPREVENDA", "TTTT"},
        {"REGISTRARNOTAMANUAL", "TFFF"},
        {"GERAR_ESPELHO_MFD", "FTTT"},
        {"GERAR_VENDAS_IDENTIFICADAS", "FTTT"},
        {"GERAR_ARQ_1704", "FTFF"},
        {"BLOQUEAR_NF_ECF_FORA", "FFFF"},
        {"GERAR_LEITURA_MFD", "FTTT"},
        {"GERAR_FISCO_REDUCAO_Z", "FFTF"},
        {"BLOQUEAR_FISCO_REDUCAO_Z", "FFTF"},
        {"GERAR_FISCO_ESTOQUE", "FFTF"},
        {"GERAR_AUTO_REGISTROS_PAFECF", "FFTT"},
        {"PERMITIR_TROCO_TEF", "FFTF"},
    };
    // The profile is the index into the answer string: GERAR_ARQ_1704 has "FTFF", so TO (1) gets
    // "T" and SC (2) gets "F". A further profile would need one more letter in every row.
    for (const auto& [uf, perfil] : estados) {
        EXPECT_EQ(TPerfilPAFECF::PerfilDoEstado(uf), perfil) << uf.toStdString();
        for (const auto& [nome, respostas] : funcionalidades)
            EXPECT_EQ(aplica(nome, uf), QString(respostas[perfil]))
                << uf.toStdString() << " " << nome.toStdString();
    }
}

TEST(PerfilPAFECF, LetterCaseAndErrors) {
    for (const char* uf : {"sp", "Sp", "SP"})
        EXPECT_EQ(TPerfilPAFECF::PerfilDoEstado(QString::fromLatin1(uf)), 0) << uf;
    EXPECT_EQ(aplica(QStringLiteral("exigepaf"), QStringLiteral("sc")), QStringLiteral("T"));
    // Neither an empty text nor one with a blank inside is repaired into a valid state.
    for (const char* uf : {"", "XX", "S P"})
        EXPECT_EQ(mensagemDe([uf] { aplica(QStringLiteral("EXIGEPAF"), QString::fromLatin1(uf)); }),
                  QStringLiteral("Estado informado inválido."))
            << uf;
    // an unknown functionality: untouched in a state of profile 0, an error elsewhere
    EXPECT_EQ(aplica(QStringLiteral("NAO_EXISTE"), QStringLiteral("SP"), QStringLiteral("X")),
              QStringLiteral("X"));
    // names are not trimmed: with a blank around it a known name is unknown too
    for (const char* nome : {"NAO_EXISTE", " EXIGEPAF", "EMITIRPREVENDA "})
        for (const char* uf : {"TO", "SC", "MS"})
            EXPECT_EQ(mensagemDe([=] { aplica(QString::fromLatin1(nome), QString::fromLatin1(uf)); }),
                      QStringLiteral("Requisito/Funcionalidade não definido."))
                << nome << " " << uf;
}

TEST(PerfilPAFECF, RequirementClassification) {
    struct Caso {
        const char* item;
        int p1, p2, p3;
    };
    // Items are matched whole: "XXVIII.2B" has values, but "XXVIII.2" gives 0, as does any other
    // unknown or empty item.
    const Caso casos[] = {{"VII.5A", 1, 3, 3},      {"VII.13", 7, 7, 7},  {"VII.14", 1, 1, 1},
                          {"VII.9", 7, 7, 7},       {"XVI.4A1", 2, 2, 2}, {"XXVIII.2B", 5, 5, 4},
                          {"LVIII.4.2.3", 5, 1, 4}, {"LIX.5", 4, 1, 4},   {"XXVIII.2", 0, 0, 0},
                          {"LIX.6", 0, 0, 0},       {"", 0, 0, 0}};
    for (const Caso& c : casos) {
        const QString item = QString::fromLatin1(c.item);
        EXPECT_EQ(TPerfilPAFECF::Classificacao(item, 1), c.p1) << c.item;
        EXPECT_EQ(TPerfilPAFECF::Classificacao(item, 2), c.p2) << c.item;
        EXPECT_EQ(TPerfilPAFECF::Classificacao(item, 3), c.p3) << c.item;
        // Profile 0 gives 0 even for items that have a value in the other profiles.
        EXPECT_EQ(TPerfilPAFECF::Classificacao(item, 0), 0) << c.item;
    }
}
