/*
 * Prepares the future-delivery receipt from rows the caller supplies, without a query of its own.
 * The constructor loads the built-in layout, registers the rows as "EntregaFutura" and adds two
 * calculations, which read the row of the data set the engine passes at print time.
 */
#include "fulfilment/NVRENTFUT.h"

#include "platform/DB.h"

#include <QFile>

TfrmReportEntregaFutura::TfrmReportEntregaFutura(TDataSet* Notas)
    : TReportForm(QStringLiteral("frmReportEntregaFutura")) {
    rpEntregaFutura = AddReport(QStringLiteral("rpEntregaFutura"));
    dsEntregaFutura = AddDesigner(QStringLiteral("dsEntregaFutura"), rpEntregaFutura);
    QFile f(QStringLiteral(":/relatorios/ENTFUT/ENTFUT.RTM"));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
    rpEntregaFutura->Template.LoadFromText(QString::fromUtf8(f.readAll()), QStringLiteral("ENTFUT.RTM"));
    rpEntregaFutura->Template.FileName = QStringLiteral("ENTFUT.RTM");
    rpEntregaFutura->TextFileName = QStringLiteral("ComprovanteEntregaFutura");
    rpEntregaFutura->RegisterDataSet(QStringLiteral("EntregaFutura"), Notas);
    const auto texto = [](const TDataSet* ds, const char* campo) {
        return ds->FieldByName(QLatin1String(campo))->AsString();
    };
    // the DAV's delivery address (the document's, not the line's)
    rpEntregaFutura->RegisterCalc(QStringLiteral("Endereco"), [texto](const TReportCalcArgs& a) -> QVariant {
        // Without a data set the result is an invalid QVariant, not a string of bare separators.
        if (!a.DataSet) return QVariant();
        // Separators are fixed: "Rua A", "Fundos", "10" and "Centro" give "Rua A Fundos, 10,
        // Centro", and an empty complement leaves "Rua A , 10, Centro".
        return texto(a.DataSet, "ENT_ENDERE") + QLatin1Char(' ') + texto(a.DataSet, "ENT_COMPLE") +
               QStringLiteral(", ") + texto(a.DataSet, "ENT_NUMERO") + QStringLiteral(", ") +
               texto(a.DataSet, "ENT_BAIRRO");
    });
    // the line's item value times the quantity released now
    rpEntregaFutura->RegisterCalc(QStringLiteral("VlrEntregar"), [](const TReportCalcArgs& a) -> QVariant {
        if (!a.DataSet) return QVariant();
        // An IOR_VLRITE of 25 with 3 in ENTREGAR gives 75.
        return a.DataSet->FieldByName(QStringLiteral("IOR_VLRITE"))->AsFloat() *
               a.DataSet->FieldByName(QStringLiteral("ENTREGAR"))->AsFloat();
    });
}
