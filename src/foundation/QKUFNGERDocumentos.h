#pragma once
// General functions: Brazilian document numbers (CPF, CNPJ, state registration) and the
// modulo-10 and modulo-11 check digits of barcodes. Validators return an empty text when the
// value is valid and otherwise the question to show, so the user may accept it anyway.

#include <QString>
#include <cstdint>

// The digits are read by position from the text as given; a missing or non-digit position counts 0.
QString ValidaCPF(const QString& CPF);
QString ValidaCNPJ(const QString& CNPJ);
// Empty when valid for the state UF, otherwise the validator's message; an empty number is invalid.
QString ValidaInscricaoEstadual(const QString& Inscricao, const QString& UF);

QString DigitoModulo11(std::uint32_t Numero);
QString DigitoModulo10(const QString& Numero);
QString DigitoModulo11Base9(const QString& Numero, bool UmParaRestoBaixo);

// True when every character is "0" to "9"; true for an empty text.
bool EhNumerico(const QString& Texto);
