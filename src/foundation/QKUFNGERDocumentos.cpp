/*
 * Checks Brazilian document numbers and computes check digits. The CPF and CNPJ validators weight
 * digits by position and compare the results with the digits typed at the end, while state
 * registrations go to VerificaInscricaoEstadual. DigitoModulo10 and DigitoModulo11Base9 instead
 * trim the text and weight it from the right, answering "0" when it holds anything but digits.
 */
#include "foundation/QKUFNGERDocumentos.h"
#include "foundation/InscricaoEstadual.h"

#include <initializer_list>

namespace {

// Digit at a 1-based position of the untrimmed text; missing or not a digit: 0.
int DigitoNaPosicao(const QString& texto, int posicao) {
    if (posicao < 1 || posicao > texto.size()) return 0;
    QChar c = texto[posicao - 1];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.digitValue() : 0;
}

// Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
int DigitoVerificador(int soma) {
    int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

int SomaPonderada(const QString& texto, std::initializer_list<int> pesos) {
    int soma = 0, posicao = 1;
    for (int p : pesos)
        soma += DigitoNaPosicao(texto, posicao++) * p;
    return soma;
}

QString Digito(int d) {
    return QString::number(d);
}

} // namespace

QString ValidaCPF(const QString& CPF) {
    if (CPF.trimmed().isEmpty()) return QString();
    int d1 = DigitoVerificador(SomaPonderada(CPF, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The second digit covers the computed first one, at weight 2, and not the one typed.
    int d2 = DigitoVerificador(SomaPonderada(CPF, {11, 10, 9, 8, 7, 6, 5, 4, 3}) + 2 * d1);
    if (d1 == DigitoNaPosicao(CPF, 10) && d2 == DigitoNaPosicao(CPF, 11)) return QString();
    return QStringLiteral("CPF inválido! Aceitar com erro?");
}

QString ValidaCNPJ(const QString& CNPJ) {
    if (CNPJ.trimmed().isEmpty()) return QString();
    int d1 = DigitoVerificador(SomaPonderada(CNPJ, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    int d2 = DigitoVerificador(SomaPonderada(CNPJ, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3}) + 2 * d1);
    // The length counts every character as given, so a CNPJ with punctuation fails.
    if (CNPJ.size() == 14 && d1 == DigitoNaPosicao(CNPJ, 13) && d2 == DigitoNaPosicao(CNPJ, 14))
        return QString();
    return QStringLiteral("CNPJ inválido! Aceitar com erro?");
}

QString ValidaInscricaoEstadual(const QString& Inscricao, const QString& UF) {
    TOpcoesInscricaoEstadual opcoes;
    opcoes.PermiteVazio = false;
    opcoes.AjustarTamanho = true;
    return VerificaInscricaoEstadual(Inscricao, UF, opcoes);
}

QString DigitoModulo11(std::uint32_t Numero) {
    // A 32-bit number has at most 10 digits, so it always fits the 12 weights; 12 gives 1*3 + 2*2
    // = 7 and the digit 4.
    const QString texto = QString::number(Numero).rightJustified(12, QLatin1Char('0'));
    static const int pesos[12] = {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += texto[i].digitValue() * pesos[i];
    return Digito(DigitoVerificador(soma));
}

QString DigitoModulo10(const QString& Numero) {
    const QString texto = Numero.trimmed();
    if (!EhNumerico(texto)) return QStringLiteral("0");
    int soma = 0, peso = 2;
    for (int i = int(texto.size()) - 1; i >= 0; --i) {
        int p = texto[i].digitValue() * peso;
        // Subtracting 9 adds the two digits of a product: for "18", 8*2 = 16 counts 7, plus 1*1
        // makes 8, and the digit is 2.
        soma += p > 9 ? p - 9 : p;
        peso = peso == 2 ? 1 : 2;
    }
    return Digito(soma % 10 == 0 ? 0 : 10 - soma % 10);
}

QString DigitoModulo11Base9(const QString& Numero, bool UmParaRestoBaixo) {
    const QString texto = Numero.trimmed();
    if (!EhNumerico(texto)) return QStringLiteral("0");
    int soma = 0, peso = 2;
    for (int i = int(texto.size()) - 1; i >= 0; --i) {
        soma += texto[i].digitValue() * peso;
        // Weights run from 2 to 9 and start again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    int r = soma % 11;
    if (r < 2) return UmParaRestoBaixo ? QStringLiteral("1") : QStringLiteral("0");
    return Digito(11 - r);
}

bool EhNumerico(const QString& Texto) {
    for (QChar c : Texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
