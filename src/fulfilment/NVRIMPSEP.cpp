/*
 * Loads the built-in layout of the separation report and registers the caller's rows under the
 * name "Separacao"; it neither queries nor filters them.
 */
#include "fulfilment/NVRIMPSEP.h"

#include "platform/DB.h"

#include <QFile>

TfrmRIMPSEP::TfrmRIMPSEP(TDataSet* Linhas) : TReportForm(QStringLiteral("frmRIMPSEP")) {
    rp_impsep = AddReport(QStringLiteral("rp_impsep"));
    ds_impsep = AddDesigner(QStringLiteral("ds_impsep"), rp_impsep);
    QFile f(QStringLiteral(":/relatorios/IMPSEP/IMPSEP.RTM"));
    // Stops the construction if the layout is missing from the resources, before the rows are
    // registered.
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
    rp_impsep->Template.LoadFromText(QString::fromUtf8(f.readAll()), QStringLiteral("IMPSEP.RTM"));
    rp_impsep->Template.FileName = QStringLiteral("IMPSEP.RTM");
    rp_impsep->TextFileName = QStringLiteral("RelatorioSeparacao");
    rp_impsep->RegisterDataSet(QStringLiteral("Separacao"), Linhas);
}
