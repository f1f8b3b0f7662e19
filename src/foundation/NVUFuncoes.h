#pragma once
// General helpers: padding, rounding, text to number and date, day-range clauses, the program's
// folders, inline choice, barcode masks, GTIN check digits, CST/CSOSN codes and the daily log.
// Folder texts end with "/"; "\" in a path given to these functions counts as a delimiter too.

#include "foundation/NVUEnumeradores.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// ---- padding and characters ----

// The trimmed text preceded by the fill character up to Tamanho characters; never cut.
QString PreencheEsquerda(const QString& Texto, QChar Caractere, int Tamanho);
// The trimmed text followed by the fill character up to Tamanho characters; never cut.
QString PreencheDireita(const QString& Texto, QChar Caractere, int Tamanho);
QString SomenteNumeros(const QString& Texto);
QString SomenteAlfanumericos(const QString& Texto);
bool EhSomenteDigitos(const QString& Texto);
QChar PrimeiroCaractere(const QString& Texto);

// ---- numbers ----

// Integer part plus Round((fraction + 1e-11) x 10^Decimais) / 10^Decimais, halves to even:
// 2.345 -> 2.35, -2.345 -> -2.34.
double ArredondaDecimais(double Valor, int Decimais);
// Truncation toward zero at Decimais places.
double TruncaDecimais(double Valor, int Decimais);
// Padrao for an empty text; otherwise the text must be an integer (EConvertError).
int TextoParaInteiro(const QString& Texto, int Padrao = 0);
qint64 TextoParaInt64(const QString& Texto);

// ---- dates ----

// "YYYY-MM-DD[ HH:MM:SS]" to a date-time; a blank text gives a null date-time; an impossible
// date or time raises EConvertError.
QDateTime TextoISOParaDataHora(const QString& Texto);
// Campo BETWEEN the first day at 00:00:00 AND the last day at 23:59:59.
QString ClausulaEntreDatas(const QString& Campo, const QDate& DataInicial, const QDate& DataFinal);

// ---- folders and files ----

QString PastaExecutavel();
// The executable's folder, then SubCaminho, then "/"; doubled delimiters reduced to one.
QString PastaDaAplicacao(const QString& SubCaminho);
// Caminho with "/" appended when it does not end with a delimiter; an empty text stays empty
// (a bare "/" would name the root folder).
QString IncluiBarra(const QString& Caminho);
// Names (without folder) of the entries of Pasta whose extension is Extensao, ignoring case;
// hidden entries and folders included.
QStringList ListaArquivos(const QString& Pasta, const QString& Extensao);

// ---- inline choice (both values are evaluated by the caller) ----

inline int IIf(bool Condicao, int SeVerdadeiro, int SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}
inline QString IIf(bool Condicao, const QString& SeVerdadeiro, const QString& SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}
inline QString IIf(bool Condicao, const char* SeVerdadeiro, const char* SeFalso) {
    return QString::fromUtf8(Condicao ? SeVerdadeiro : SeFalso);
}
inline double IIf(bool Condicao, double SeVerdadeiro, double SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}
inline QVariant IIf(bool Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}

// ---- barcode masks, GTIN and tax codes ----

// The characters of Codigo under the field's letters in the mask (a contiguous run), with "."
// before the first decimal place (marked by the field's letter in lower case).
QString ExtraiCampoMascara(const QString& Mascara, const QString& Codigo, TEnumCampoMascara Campo);
// Computes the GS1 check digit of a code of 8 to 17 characters into Digito; true when the
// code's last character is that digit.
bool DigitoGTIN(const QString& Codigo, QString& Digito);
// Reverso 0: CST to CSOSN; 1 or 2: CSOSN to origin plus CST.
QString ConverteCSTCSOSN(const QString& Codigo, std::uint8_t Reverso, bool AlternaST, bool Primeiro);

// ---- logs ----

// The executable's file name with the extension ".log".
QString NomeArquivoLog();
// Base + year/month/day folders of today, ending with "/".
QString PastaDoDia(const QString& Base);
// The folder "Logs" under the log base folder (the executable's by default), with SubPasta and
// the day folders when asked; the folders are created (a failure is left to the writer).
QString PastaLogs(const QString& SubPasta, bool PorDia);
// Appends an entry (an empty line, date and time, the message) to Arquivo in today's log
// folder; never raises.
void GravaLogArquivo(const QString& Arquivo, const QString& Mensagem, bool Ativo);
// Appends an entry to today's daily log; never raises.
void GravaLogDiario(const QString& Mensagem, bool Ativo);
