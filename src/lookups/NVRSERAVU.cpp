/*
 * Builds the payment slip's report form: it loads the built-in layout, then registers the service
 * row and the calculated texts the layout can call. The calculations read the data set handed to
 * them at each call, so they follow its current row.
 */
#include "lookups/NVRSERAVU.h"

#include "lookups/NVUSERAVU.h"
#include "platform/DB.h"

#include <QFile>

QString ModeloServicosAvulsos() {
    QFile f(QStringLiteral(":/relatorios/SERVICOAVULSO/ServicosAvulsos.RTM"));
    // The exception leaves the form's constructor too, so no form exists without a layout.
    if (!f.open(QIODevice::ReadOnly)) throw EReportError(QStringLiteral("Modelo do boleto não encontrado."));
    return QString::fromUtf8(f.readAll());
}

TfrmRelatorioSERAVU::TfrmRelatorioSERAVU(TDataSet* Servico)
    : TReportForm(QStringLiteral("frmRelatorioSERAVU")) {
    rpSERAVU = AddReport(QStringLiteral("rpSERAVU"));
    dsSERAVU = AddDesigner(QStringLiteral("dsSERAVU"), rpSERAVU);
    rpSERAVU->Template.LoadFromText(ModeloServicosAvulsos(), QStringLiteral("ServicosAvulsos.RTM"));
    rpSERAVU->Template.FileName = QStringLiteral("ServicosAvulsos.RTM");
    rpSERAVU->TextFileName = QStringLiteral("ServicoAdicionalAvulso");
    rpSERAVU->RegisterDataSet(QStringLiteral("ServicoAdicional"), Servico);
    // A missing data set or field gives an empty text instead of a failure. The calculations copy
    // this helper because they run after the constructor has ended.
    const auto texto = [](const TReportCalcArgs& a, const char* campo) {
        const TField* f = a.DataSet ? a.DataSet->FindField(QLatin1String(campo)) : nullptr;
        return f ? f->AsString().trimmed() : QString();
    };
    rpSERAVU->RegisterCalc(QStringLiteral("LinhaDigitavel"), [texto](const TReportCalcArgs& a) {
        return QVariant(FormataLinhaDigitavel(texto(a, "LIN_DIGITAVEL")));
    });
    rpSERAVU->RegisterCalc(QStringLiteral("Cliente"), [texto](const TReportCalcArgs& a) {
        // The outer trim removes the joining space when either name is empty.
        return QVariant((texto(a, "NOMCLI") + QLatin1Char(' ') + texto(a, "ULTNOM")).trimmed());
    });
    rpSERAVU->RegisterCalc(QStringLiteral("Vigencia"), [texto](const TReportCalcArgs& a) {
        const TField* ini = a.DataSet ? a.DataSet->FindField(QStringLiteral("DATINI")) : nullptr;
        const TField* fim = a.DataSet ? a.DataSet->FindField(QStringLiteral("DATFIM")) : nullptr;
        // Without a start date, or without either date field, only the validity text is printed.
        if (!ini || !fim || ini->IsNull()) return QVariant(texto(a, "VALIDADE"));
        return QVariant(texto(a, "VALIDADE") + QStringLiteral(", de ") +
                        ini->AsDateTime().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                        fim->AsDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    });
}
