/*
 * Builds the registration-record report from a layout held in the program's resources, the
 * caller's data set and three calculated texts. The constructor loads the layout, binds the rows
 * as "FichaCadastral" and registers the calculations as callbacks, which read the data set handed
 * to them in their arguments.
 */
#include "partners/NVRFichaCadastral.h"
#include "platform/DB.h"

#include <QFile>

QString ModeloFichaCadastral() {
    // The ":/" prefix makes this a Qt resource path, so the layout is not looked up in the report
    // folder on disk.
    QFile f(QStringLiteral(":/relatorios/HiParCad/Padrao.RTM"));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo da ficha cadastral não encontrado."));
    return QString::fromUtf8(f.readAll());
}

TfrmRelatorioFichaCadastral::TfrmRelatorioFichaCadastral(TDataSet* Dados)
    : TReportForm(QStringLiteral("frmRelatorioFichaCadastral")) {
    rpHisParCadastros = AddReport(QStringLiteral("rpHisParCadastros"));
    dsHisParCadastros = AddDesigner(QStringLiteral("dsHisParCadastros"), rpHisParCadastros);
    rpHisParCadastros->Template.LoadFromText(ModeloFichaCadastral(), QStringLiteral("Padrao.RTM"));
    rpHisParCadastros->Template.FileName = QStringLiteral("Padrao.RTM");
    rpHisParCadastros->TextFileName = QStringLiteral("FichaCadastral");
    rpHisParCadastros->RegisterDataSet(QStringLiteral("FichaCadastral"), Dados);
    // A missing data set or column gives empty text instead of raising. The lambda captures
    // nothing, so the copies the calculations hold stay valid after the constructor returns.
    const auto texto = [](const TReportCalcArgs& a, const char* campo) {
        const TField* f = a.DataSet ? a.DataSet->FindField(QLatin1String(campo)) : nullptr;
        return f ? f->AsString().trimmed() : QString();
    };
    rpHisParCadastros->RegisterCalc(QStringLiteral("Nome"), [texto](const TReportCalcArgs& a) {
        return QVariant((texto(a, "NOMCLI") + QLatin1Char(' ') + texto(a, "ULTNOM")).trimmed());
    });
    // "RUA", "DAS FLORES", "10" and "CASA 2" give "RUA DAS FLORES, 10 - CASA 2"; an empty number
    // or complement drops its separator too.
    rpHisParCadastros->RegisterCalc(QStringLiteral("Endereco"), [texto](const TReportCalcArgs& a) {
        QString r = (texto(a, "TIPLOG") + QLatin1Char(' ') + texto(a, "ENDERE")).trimmed();
        if (!texto(a, "NUMERO").isEmpty()) r += QStringLiteral(", ") + texto(a, "NUMERO");
        if (!texto(a, "COMPLE").isEmpty()) r += QStringLiteral(" - ") + texto(a, "COMPLE");
        return QVariant(r);
    });
    rpHisParCadastros->RegisterCalc(QStringLiteral("Cidade"), [texto](const TReportCalcArgs& a) {
        QString r = texto(a, "BAIRRO");
        const QString cidade = (texto(a, "NOMCID") + QStringLiteral(" - ") + texto(a, "SIGEST"));
        r += (r.isEmpty() ? QString() : QStringLiteral(" - ")) + cidade;
        if (!texto(a, "CODCEP").isEmpty())
            r += QStringLiteral("  CEP: ") + texto(a, "CODCEP") + texto(a, "CODLOG");
        return QVariant(r);
    });
}
