/*
 * Builds the report and its designer on the base form, fills the template from a layout compiled
 * in as a Qt resource, and registers the caller's rows under the name plItemVolume.
 */
#include "fulfilment/NVRSEPARA.h"

#include "platform/DB.h"

#include <QFile>

TfrmReportSeparacao::TfrmReportSeparacao(TDataSet* Linhas)
    : TReportForm(QStringLiteral("frmReportSeparacao")) {
    rpSeparacao = AddReport(QStringLiteral("rpSeparacao"));
    dsSeparacao = AddDesigner(QStringLiteral("dsSeparacao"), rpSeparacao);
    QFile f(QStringLiteral(":/relatorios/SEPARACAO/SEPARACAO.RTM"));
    // Throwing here ends the construction, so no form exists without its layout.
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
    rpSeparacao->Template.LoadFromText(QString::fromUtf8(f.readAll()), QStringLiteral("SEPARACAO.RTM"));
    rpSeparacao->Template.FileName = QStringLiteral("SEPARACAO.RTM");
    rpSeparacao->TextFileName = QStringLiteral("Separacao");
    rpSeparacao->RegisterDataSet(QStringLiteral("plItemVolume"), Linhas);
}
