// The module of printers (libnvimpressao.so, loaded on first use: platform/Impressoras.h). It
// links Qt PrintSupport and nothing of the program: whatever it needs comes in its arguments.

#include "platform/BibliotecaTardia.h"
#include "platform/Impressoras.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

NV_ENTRADA_MODULO void NvNomesImpressoras(QStringList* Nomes) {
    *Nomes = QPrinterInfo::availablePrinterNames();
}

NV_ENTRADA_MODULO void NvNomeImpressoraPadrao(QString* Nome) {
    *Nome = QPrinterInfo::defaultPrinterName();
}

NV_ENTRADA_MODULO bool NvExisteImpressoraPadrao() {
    QPrinterInfo p = QPrinterInfo::defaultPrinter();
    // A default printer counts only if it also has a name.
    return !p.isNull() && !p.printerName().isEmpty();
}

NV_ENTRADA_MODULO void NvEscolheImpressora(QWidget* Pai, const QString* NomeDialogo, bool ComIntervaloPaginas,
                                           const std::function<bool(QDialog&)>* Mostra,
                                           TEscolhaImpressora* Escolha) {
    // The dialog works on this printer object, so the printer must be declared first and outlive
    // it; the accepted choices are read back from it.
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, Pai);
    dialogo.setObjectName(*NomeDialogo);
    if (ComIntervaloPaginas) dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    Escolha->Aceita = (*Mostra)(dialogo);
    // When refused, the printer name and copies keep the values the caller gave them.
    if (!Escolha->Aceita) return;
    Escolha->Impressora = impressora.printerName();
    Escolha->Copias = impressora.copyCount();
}

NV_ENTRADA_MODULO void NvImprime(const TTrabalhoImpressao* Trabalho, TResultadoImpressao* Resultado) {
    using TEstado = TResultadoImpressao::TEstado;
    const TTrabalhoImpressao& t = *Trabalho;
    TResultadoImpressao& r = *Resultado;
    QPrinter impressora(QPrinter::HighResolution);
    if (!t.Impressora.isEmpty()) impressora.setPrinterName(t.Impressora);
    impressora.setFullPage(true);
    impressora.setPageLayout(t.Pagina);
    // Zero or negative copies become 1.
    impressora.setCopyCount(std::max(1, t.Copias));
    // The dialog comes after the job's settings, so it starts from them and its choices prevail.
    if (t.Dialogo) {
        QPrintDialog dialogo(&impressora);
        if (!t.Dialogo(dialogo)) {
            r.Estado = TEstado::Cancelado;
            return;
        }
    }
    // Read after the dialog, which may change the printer or the file, and before painting starts,
    // so a job that fails to start or is interrupted still reports its destination.
    r.Destino =
        impressora.outputFileName().isEmpty() ? impressora.printerName() : impressora.outputFileName();
    QPainter p;
    if (!p.begin(&impressora)) {
        r.Estado = TEstado::NaoIniciado;
        return;
    }
    for (int i = 0; i < t.Paginas; ++i) {
        // begin already opens the first page, so three pages take two newPage calls and no blank
        // page is left over.
        if (i > 0 && !impressora.newPage()) {
            r.Estado = TEstado::Interrompido;
            return;
        }
        // Dots per inch over 25.4 mm: at 600 dpi, about 23.6 dots per mm. Read after the dialog,
        // so it fits the printer chosen there.
        t.Pinta(p, i, impressora.resolution() / 25.4);
    }
    // Ends the painting, and with it the print job, before the result is filled in.
    p.end();
    r.Estado = TEstado::Impresso;
    r.Arquivo = impressora.outputFileName();
}
