#pragma once
// The system's printers and printing on them, over Qt PrintSupport. A screen never calls Qt
// PrintSupport itself: it asks here.

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPainter;
class QWidget;

QStringList NomesImpressoras();
QString NomeImpressoraPadrao();
// Whether the system has a default printer (with a name).
bool ExisteImpressoraPadrao();

// The print dialog over one of the system's printers, named NomeDialogo; Mostra shows it and
// says whether it was accepted.
struct TEscolhaImpressora {
    bool Aceita = false;
    QString Impressora;
    int Copias = 1;
};
TEscolhaImpressora EscolheImpressora(QWidget* Pai, const QString& NomeDialogo, bool ComIntervaloPaginas,
                                     const std::function<bool(QDialog&)>& Mostra);

// Pages painted one by one on a printer in high resolution, on the whole paper.
struct TTrabalhoImpressao {
    QString Impressora; // empty: the system's default
    QPageLayout Pagina;
    int Copias = 1;
    // set: the print dialog comes first, shown through it (true: accepted)
    std::function<bool(QDialog&)> Dialogo;
    int Paginas = 0;
    std::function<void(QPainter& Pintor, int Pagina, double PontosPorMm)> Pinta;
};
struct TResultadoImpressao {
    enum class TEstado { Impresso, Cancelado, NaoIniciado, Interrompido };
    TEstado Estado = TEstado::Impresso;
    QString Destino; // the printer's name, or the file printed to
    QString Arquivo; // the file printed to (the dialog may choose one), or empty
};
TResultadoImpressao Imprime(const TTrabalhoImpressao& Trabalho);
