/*
 * Builds the label report in its constructor: creates the report and its designer, loads the
 * template from the embedded resource or from the layout's own file, then registers the print rows
 * and the characteristics under the names given by the data module. The module keeps ownership of
 * those datasets.
 */
#include "fulfilment/NVFRETIQ.h"

#include <QFile>

TfrmEtiquetasProdutos::TfrmEtiquetasProdutos(TdmEtiquetasProd& Dm, const TFormatoEtiqueta& Formato)
    : TReportForm(QStringLiteral("frmEtiquetasProdutos")) {
    rpEtiquetasProd = AddReport(QStringLiteral("rpEtiquetasProd"));
    dsgEtiquetasProd = AddDesigner(QStringLiteral("dsgEtiquetasProd"), rpEtiquetasProd);
    if (Formato.Embutido) {
        QFile f(QStringLiteral(":/relatorios/ETIQUETAS/ETIQUETAS.RTM"));
        if (!f.open(QIODevice::ReadOnly))
            throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
        rpEtiquetasProd->Template.LoadFromText(QString::fromUtf8(f.readAll()),
                                               QStringLiteral("ETIQUETAS.RTM"));
        rpEtiquetasProd->Template.FileName = QStringLiteral("ETIQUETAS.RTM");
    } else {
        rpEtiquetasProd->Template.LoadFromFile(Formato.Arquivo);
    }
    rpEtiquetasProd->TextFileName = QStringLiteral("Etiquetas");
    rpEtiquetasProd->RegisterDataSet(TdmEtiquetasProd::NomeImpressao, Dm.qrImpressao.get());
    // Names and datasets are paired by index, so NomesCaracteristicas needs at least as many
    // entries as qrCaracterizacao, in the same order.
    for (std::size_t i = 0; i < Dm.qrCaracterizacao.size(); ++i)
        rpEtiquetasProd->RegisterDataSet(TdmEtiquetasProd::NomesCaracteristicas[i],
                                         Dm.qrCaracterizacao[i].get());
}
