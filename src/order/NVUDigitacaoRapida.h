#pragma once
// The reference entry of the order screen without the screen: the quick-entry text
// ("3*1234", "2*10,50$5%1234": quantity "*", unit price "$" or "/", discount "%", reference
// last) and the barcode templates of TT_GAB (length and prefix, check digit, the reference,
// value and quantity under the structure mask), and the quantity a price-embedded label
// stands for.

#include <QString>
#include <vector>

// ---- quick entry ----

// The characters a code token is made of: printable ASCII except blank, "$", "%", "'", "*",
// "," and "/", and the accented Latin-1 letters and signs.
bool EhCaractereDeCodigo(QChar c);
// True when the text holds an ASCII letter.
bool ContemLetra(const QString& Texto);
// The run of characters from Posicao that belong to Conjunto (Maximo -1: no limit); Posicao
// moves past it.
QString LeCaracteres(const QString& Texto, int& Posicao, const QString& Conjunto, int Maximo = -1);
// A token from Posicao: a run of code characters, optionally one separator and its digits
// (the separator then becomes Decimal); empty when there is none, or a separator has no digits.
QString LeNumero(const QString& Texto, int& Posicao, QChar Decimal = QLatin1Char(','),
                 QChar Milhar = QLatin1Char('.'));

struct TDigitacaoRapida {
    QString Quantidade, Valor, Desconto, Referencia;
};
// Splits the text; false when it is not well formed (nothing left over, a reference last, no
// letter in quantity, value or discount). Quantity, value and discount lose their thousand
// separators; the reference is kept as typed.
bool InterpretaDigitacaoRapida(const QString& Texto, TDigitacaoRapida& Resultado,
                               QChar Decimal = QLatin1Char(','), QChar Milhar = QLatin1Char('.'));

// ---- barcode templates ----

struct TGabarito {
    QString CODFIL, TIPGAB, DESGAB;
    int TAMMIN = 0, TAMMAX = 0, TAMPRE = 0;
    QString ESTRUR;
};

// The first template whose length range holds the code and whose prefix starts it; -1 none.
int LocalizaGabarito(const std::vector<TGabarito>& Gabaritos, const QString& Codigo);

// Why the code fails its template's check digit; empty when it passes or the template has
// none. Computado receives the digit computed (empty when the informed one is no digit).
QString ConfereDigitoGabarito(const TGabarito& Gabarito, const QString& Codigo, QString* Computado = nullptr);

// The fields of a template code.
struct TCampoGabarito {
    QString Referencia, Valor, Quantidade;
};
TCampoGabarito ExtraiCamposGabarito(const TGabarito& Gabarito, const QString& Codigo);

// A template code may not carry quantity, value or discount operators.
bool TemOperador(const QString& Codigo);

// The quantity whose line total (Preco x quantity, to cents) first reaches Valor, stepping
// by ten-thousandths from Valor / Preco; 0 when Preco or Valor is not above 0.
double QuantidadePeloValor(double Valor, double Preco);
