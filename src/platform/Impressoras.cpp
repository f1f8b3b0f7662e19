// Printers and printing over Qt PrintSupport (platform/Impressoras.h).

#include "platform/Impressoras.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

QStringList NomesImpressoras() {
    return QPrinterInfo::availablePrinterNames();
}

QString NomeImpressoraPadrao() {
    return QPrinterInfo::defaultPrinterName();
}

bool ExisteImpressoraPadrao() {
    QPrinterInfo p = QPrinterInfo::defaultPrinter();
    return !p.isNull() && !p.printerName().isEmpty();
}

// Mostra runs the dialog and tells whether the user accepted. The dialog writes the choice into
// the local printer object, from which it is read afterwards; nothing is printed.
TEscolhaImpressora EscolheImpressora(QWidget* Pai, const QString& NomeDialogo, bool ComIntervaloPaginas,
                                     const std::function<bool(QDialog&)>& Mostra) {
    TEscolhaImpressora escolha;
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, Pai);
    dialogo.setObjectName(NomeDialogo);
    if (ComIntervaloPaginas) dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    escolha.Aceita = Mostra(dialogo);
    if (!escolha.Aceita) return escolha;
    escolha.Impressora = impressora.printerName();
    escolha.Copias = impressora.copyCount();
    return escolha;
}

TResultadoImpressao Imprime(const TTrabalhoImpressao& t) {
    using TEstado = TResultadoImpressao::TEstado;
    TResultadoImpressao r;
    QPrinter impressora(QPrinter::HighResolution);
    if (!t.Impressora.isEmpty()) impressora.setPrinterName(t.Impressora);
    impressora.setFullPage(true);
    impressora.setPageLayout(t.Pagina);
    // A missing or negative number of copies still prints one.
    impressora.setCopyCount(std::max(1, t.Copias));
    if (t.Dialogo) {
        QPrintDialog dialogo(&impressora);
        if (!t.Dialogo(dialogo)) {
            r.Estado = TEstado::Cancelado;
            return r;
        }
    }
    // Read after the dialog, which may have changed the printer or sent the output to a file.
    r.Destino =
        impressora.outputFileName().isEmpty() ? impressora.printerName() : impressora.outputFileName();
    QPainter p;
    if (!p.begin(&impressora)) {
        r.Estado = TEstado::NaoIniciado;
        return r;
    }
    for (int i = 0; i < t.Paginas; ++i) {
        // Opening the painter already started the first page, so a new one is asked for only from
        // the second on.
        if (i > 0 && !impressora.newPage()) {
            r.Estado = TEstado::Interrompido;
            return r;
        }
        // Gives the device's dots per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2.
        t.Pinta(p, i, impressora.resolution() / 25.4);
    }
    // Ending the painter closes the document, so it comes before the job is reported as printed.
    p.end();
    r.Estado = TEstado::Impresso;
    r.Arquivo = impressora.outputFileName();
    return r;
}
