/*
 * Turns what is typed or scanned in the reference field into separate texts, and works with no
 * state between calls. For quick entry, InterpretaDigitacaoRapida walks the text once from left to
 * right: LeNumero and LeCaracteres share one position that each moves forward, taking a token and
 * then the operator that says what the token was. For barcodes, the template found by
 * LocalizaGabarito is what ConfereDigitoGabarito and ExtraiCamposGabarito need, since both read
 * its ESTRUR. QuantidadePeloValor is plain arithmetic and stands apart from both.
 */
#include "order/NVUDigitacaoRapida.h"

#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/QKUFNGERDocumentos.h"

#include <limits>

namespace {

// The order matters: InterpretaDigitacaoRapida picks the field by index here, 0 for quantity, 3
// for discount, 1 and 2 for value.
const QString kOperadores = QStringLiteral("*$/%");

bool EhDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool EhCaractereDeCodigo(QChar c) {
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7F) return !QStringLiteral("$%'*,/").contains(c);
    static const QString latin1 = QStringLiteral("¢£§¨ª¬²³´¹ºÀÁÂÃÄÇÈÉÌÍÑÒÓÔÕÖÙÚÜàáâãäçèéìíñòóôõöùúü");
    return latin1.contains(c);
}

bool ContemLetra(const QString& Texto) {
    for (QChar c : Texto)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    return false;
}

QString LeCaracteres(const QString& Texto, int& Posicao, const QString& Conjunto, int Maximo) {
    const int inicio = Posicao;
    // A null Conjunto, not merely an empty one, selects the code-character test; an empty set
    // would match nothing.
    while (Posicao < Texto.size() && (Maximo < 0 || Posicao - inicio < Maximo) &&
           (Conjunto.isNull() ? EhCaractereDeCodigo(Texto[Posicao]) : Conjunto.contains(Texto[Posicao])))
        ++Posicao;
    return Texto.mid(inicio, Posicao - inicio);
}

QString LeNumero(const QString& Texto, int& Posicao, QChar Decimal, QChar Milhar) {
    const QString corrida = LeCaracteres(Texto, Posicao, QString());
    if (corrida.isEmpty()) return QString();
    // With the default separators "." is itself a code character, so "1.234,50" reads "1.234" as
    // the run and stops here only at the comma.
    if (Posicao < Texto.size() && (Texto[Posicao] == Decimal || Texto[Posicao] == Milhar)) {
        ++Posicao;
        QString digitos;
        while (Posicao < Texto.size() && EhDigito(Texto[Posicao]))
            digitos += Texto[Posicao++];
        if (digitos.isEmpty()) return QString();
        return corrida + Decimal + digitos;
    }
    return corrida;
}

bool InterpretaDigitacaoRapida(const QString& Texto, TDigitacaoRapida& Resultado, QChar Decimal,
                               QChar Milhar) {
    int pos = 0;
    for (;;) {
        const QString token = LeNumero(Texto, pos, Decimal, Milhar);
        if (token.isEmpty()) return false;
        const QString operador = LeCaracteres(Texto, pos, kOperadores);
        const int indice = operador.isEmpty() ? -1 : int(kOperadores.indexOf(operador));
        // No operator after the token means it is the reference, so the text must end here.
        // "2*10,50$1234" gives quantity 2, value 10,50 and then reference 1234.
        if (indice < 0) {
            if (pos < Texto.size()) return false;
            Resultado.Referencia = token;
            // Tokens may hold letters because references do, so the other three fields are checked
            // only now. On false, Resultado keeps whatever was already filled.
            return !ContemLetra(Resultado.Quantidade) && !ContemLetra(Resultado.Valor) &&
                   !ContemLetra(Resultado.Desconto);
        }
        QString valor = token;
        valor.remove(Milhar);
        if (indice == 0)
            Resultado.Quantidade = valor;
        else if (indice == 3)
            Resultado.Desconto = valor;
        else
            Resultado.Valor = valor;
    }
}

int LocalizaGabarito(const std::vector<TGabarito>& Gabaritos, const QString& Codigo) {
    const int tamanho = int(Codigo.size());
    for (size_t i = 0; i < Gabaritos.size(); ++i) {
        const TGabarito& g = Gabaritos[i];
        if (tamanho < g.TAMMIN || tamanho > g.TAMMAX) continue;
        // left() with a negative length returns the whole string, so a negative TAMPRE is raised
        // to 0, which matches any code of fitting length.
        const int prefixo = qMax(0, g.TAMPRE);
        if (Codigo.left(prefixo) == g.ESTRUR.left(prefixo)) return int(i);
    }
    return -1;
}

QString ConfereDigitoGabarito(const TGabarito& Gabarito, const QString& Codigo, QString* Computado) {
    if (Gabarito.ESTRUR.isEmpty() || Codigo.isEmpty()) return QString();
    const QChar tipo = Gabarito.ESTRUR.back();
    // The last character of the structure chooses the algorithm; any other ending means there is
    // no digit to check.
    if (tipo != QLatin1Char('D') && tipo != QLatin1Char('0') && tipo != QLatin1Char('7')) return QString();
    const QString informado = Codigo.right(1);
    const QString numero = Codigo.chopped(1);
    if (!EhDigito(informado[0])) return QStringLiteral("Dígito verificador inválido. Não é um número!");
    QString calculado;
    if (tipo == QLatin1Char('D') && Gabarito.ESTRUR.size() == 13)
        DigitoGTIN(Codigo, calculado);
    else if (tipo == QLatin1Char('D'))
        calculado = DigitoModulo11Base9(numero, false);
    else if (tipo == QLatin1Char('0'))
        calculado = DigitoModulo10(numero);
    else {
        // "-" can never equal the informed digit, so a body that is empty or not numeric also
        // fails here.
        bool ok = false;
        const qulonglong n = numero.toULongLong(&ok);
        // a number past the 32-bit range cannot be checked: it never matches
        calculado = ok && n <= std::numeric_limits<std::uint32_t>::max() ? DigitoModulo11(std::uint32_t(n))
                                                                         : QStringLiteral("-");
    }
    if (Computado) *Computado = calculado;
    if (calculado == informado) return QString();
    return QStringLiteral("Código de barras digitado ou lido incorretamente. Dígito verificador não confere."
                          "\r\n\r\nInformado: %1 / Calculado: %2")
        .arg(informado, calculado);
}

TCampoGabarito ExtraiCamposGabarito(const TGabarito& Gabarito, const QString& Codigo) {
    TCampoGabarito r;
    r.Referencia = ExtraiCampoMascara(Gabarito.ESTRUR, Codigo, TEnumCampoMascara::R);
    r.Valor = ExtraiCampoMascara(Gabarito.ESTRUR, Codigo, TEnumCampoMascara::V);
    r.Quantidade = ExtraiCampoMascara(Gabarito.ESTRUR, Codigo, TEnumCampoMascara::Q);
    return r;
}

bool TemOperador(const QString& Codigo) {
    for (QChar c : kOperadores)
        if (Codigo.contains(c)) return true;
    return false;
}

double QuantidadePeloValor(double Valor, double Preco) {
    if (Valor <= 0 || Preco <= 0) return 0;
    double q = ArredondaDecimais(Valor / Preco, 4);
    double t = ArredondaDecimais(Preco * q, 2);
    double passo = TruncaDecimais((Valor - t) / Preco, 4);
    for (;;) {
        // For Valor 10 and Preco 300, q starts at 0.0333 (total 9.99) with step 0; the next round
        // adds 0.0001, and 0.0334 gives 10.02, which ends the loop. The growing step guarantees an
        // end even when it starts at 0.
        q += passo;
        t = ArredondaDecimais(Preco * q, 2);
        if (t >= Valor - 1e-9) break;
        passo += 0.0001;
    }
    return ArredondaDecimais(q, 4);
}
