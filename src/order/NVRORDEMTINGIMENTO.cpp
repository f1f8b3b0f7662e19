/*
 * Shows the tinting order of one stored document in the report preview. The form loads its layout
 * and registers its own data module's query; ImprimeOrdemTingimento supplies the factory that
 * creates the form and opens that query.
 */
#include "order/NVRORDEMTINGIMENTO.h"

#include "order/NVRGRORC.h"
#include "platform/Dialogs.h"
#include "platform/ReportEngine.h"

TfrmImpressaoOrdemTingimento::TfrmImpressaoOrdemTingimento(TCustomConnection* Db)
    : TReportForm(QStringLiteral("frmImpressaoOrdemTingimento")), dm(Db) {
    rpOrdemTingimento = AddReport(QStringLiteral("rpOrdemTingimento"));
    dsOrdemTingimento = AddDesigner(QStringLiteral("dsOrdemTingimento"), rpOrdemTingimento);
    rpOrdemTingimento->Template.LoadFromText(ModeloPedido(QStringLiteral("OrdemTingimento.RTM")),
                                             QStringLiteral("OrdemTingimento.RTM"));
    rpOrdemTingimento->Template.FileName = QStringLiteral("OrdemTingimento.RTM");
    rpOrdemTingimento->RegisterDataSet(QStringLiteral("plItemXItemTinta"), &dm.qr_ItemXItemTinta);
}

void ImprimeOrdemTingimento(TCustomConnection* Db, const QString& CODFIL, const QString& TIPPED,
                            const QString& NUMPED) {
    TReportForm* form = nullptr;
    // The query is opened inside the factory, so the form is handed over with its rows loaded.
    // Capturing by reference is enough because the preview and its modal display both end within
    // this function.
    const auto classe = [&]() -> std::unique_ptr<TReportForm> {
        auto f = std::make_unique<TfrmImpressaoOrdemTingimento>(Db);
        f->AbreOrdemTingimento(CODFIL, TIPPED, NUMPED);
        return f;
    };
    TFRMRELATORIOS r(nullptr, classe, form, QStringLiteral("rpOrdemTingimento"), QString(), QString(),
                     QString(), QString(), QString(), QString(), CODFIL, NUMPED, false, true, QString());
    if (!r.isVisible()) Dialogs().ShowModal(&r);
}
