#pragma once
// Who the program is: title, module and system names and its version texts.

#include <QString>

class QWidget;

extern const QString TituloSistema;
extern const QString NomeModulo;
extern const QString NomeSistema;
extern const double NumeroVersao;
extern const QString SufixoVersao;
extern const QString VersaoCompacta;
extern const int ReleaseSistema;
extern const QString VersaoBase;
extern const QString DetalheVersao;
extern const QString VersaoPersonalizada;
extern const QString VersaoCompilacao;

// "6.8-R4": major, ".", minor ("0" when none), "-R" and the release.
QString VersaoSistema();
QString MontaVersaoSistema(const QString& compacta, int release);
// The release notes of this version (base address from the settings).
QString EnderecoNotasVersao(const QString& compacta);
void AbreNotasDaVersao(QWidget* dono);
