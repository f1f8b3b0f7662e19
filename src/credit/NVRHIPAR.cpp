/*
 * Builds the partner history's report forms by sending each report through one helper. The helper
 * creates the report and its designer, loads the built-in layout, then registers the same nine
 * data sets and two footer calculations. Reports therefore differ by name and layout folder, while
 * the names a layout can refer to are the same in all of them. The forms hold pointers into the
 * data module, which has to outlive any printing or preview.
 */
#include "credit/NVRHIPAR.h"

#include "credit/NVDHIPAR.h"
#include "platform/Clock.h"

#include <QFile>

// Reads the layout from the resources compiled into the program: "HiParVen" gives
// ":/relatorios/HiParVen/Padrao.RTM". A missing resource throws, so the constructor of the form
// asking for it fails instead of leaving a report without a layout.
QString ModeloHistorico(const QString& Pasta) {
    QFile f(QStringLiteral(":/relatorios/%1/Padrao.RTM").arg(Pasta));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório %1 não encontrado.").arg(Pasta));
    return QString::fromUtf8(f.readAll());
}

namespace {

// A report of the form with its built-in layout, the history's data sets and the footer.
TReport* Relatorio(TReportForm& Form, const QString& Nome, const QString& Designer, const QString& Pasta,
                   TdmHistParc& Dm, const TRodapeHistorico& Rodape) {
    TReport* r = Form.AddReport(Nome);
    Form.AddDesigner(Designer, r);
    r->Template.LoadFromText(ModeloHistorico(Pasta), QStringLiteral("Padrao.RTM"));
    r->Template.FileName = QStringLiteral("Padrao.RTM");
    r->TextFileName = Nome;
    // These names are the link between layout and data: renaming one here breaks the layouts that
    // use it. Addresses are registered, not copies, so a report reads whatever the module's data
    // sets hold when it runs.
    r->RegisterDataSet(QStringLiteral("Historico"), &Dm.DimHistorico);
    r->RegisterDataSet(QStringLiteral("Itens"), &Dm.DimHistoricoItem);
    r->RegisterDataSet(QStringLiteral("Resumo"), &Dm.RFP);
    r->RegisterDataSet(QStringLiteral("Indicadores"), &Dm.qr_IndCli);
    r->RegisterDataSet(QStringLiteral("Contatos"), &Dm.qrContatos);
    r->RegisterDataSet(QStringLiteral("Eventos"), &Dm.DimEventos);
    r->RegisterDataSet(QStringLiteral("Parceiro"), &Dm.Parceiro);
    r->RegisterDataSet(QStringLiteral("Dividas"), &Dm.qr_Divida);
    r->RegisterDataSet(QStringLiteral("Grafico"), &Dm.DimGrafico);
    // The footer is captured by value because the constructor's reference may be gone when the
    // report prints. The clock is read inside the calculation, so the time is that of printing and
    // not of opening the form.
    r->RegisterCalc(QStringLiteral("Emissao"), [Rodape](const TReportCalcArgs&) {
        const QDateTime agora = Clock().Now();
        return QVariant(QStringLiteral("Emitido em %1 às %2 por %3 - Filial %4")
                            .arg(agora.toString(QStringLiteral("dd/MM/yyyy")),
                                 agora.toString(QStringLiteral("HH:mm:ss")), Rodape.Usuario, Rodape.Filial));
    });
    r->RegisterCalc(QStringLiteral("Versao"), [Rodape](const TReportCalcArgs&) {
        return QVariant(QStringLiteral("NVORDER - Versão ") + Rodape.Versao);
    });
    return r;
}

} // namespace

TfrmReportBuilderShared::TfrmReportBuilderShared(TdmHistParc& Dm, const TRodapeHistorico& Rodape)
    : TReportForm(QStringLiteral("frmReportBuilderShared")) {
    rpHisParVenda = Relatorio(*this, QStringLiteral("rpHisParVenda"), QStringLiteral("dsHisParVenda"),
                              QStringLiteral("HiParVen"), Dm, Rodape);
    rpHisParVendaItens =
        Relatorio(*this, QStringLiteral("rpHisParVendaItens"), QStringLiteral("dsHisParVendaItens"),
                  QStringLiteral("HiParVenIte"), Dm, Rodape);
    rpHisParCompra = Relatorio(*this, QStringLiteral("rpHisParCompra"), QStringLiteral("dsHisParCompra"),
                               QStringLiteral("HiParCom"), Dm, Rodape);
    rpHistParEventos = Relatorio(*this, QStringLiteral("rpHistParEventos"),
                                 QStringLiteral("dsHistParEventos"), QStringLiteral("HiParEve"), Dm, Rodape);
    rpResumoFinanceiro =
        Relatorio(*this, QStringLiteral("rpResumoFinanceiro"), QStringLiteral("dsResumoFinanceiro"),
                  QStringLiteral("HiParRes"), Dm, Rodape);
    rpDivida = Relatorio(*this, QStringLiteral("rpDivida"), QStringLiteral("dsDivida"),
                         QStringLiteral("HiParDiv"), Dm, Rodape);
}

TfrmGraficoHiparFin::TfrmGraficoHiparFin(TdmHistParc& Dm, const TRodapeHistorico& Rodape)
    : TReportForm(QStringLiteral("frmGraficoHiparFin")) {
    rpGrafico = Relatorio(*this, QStringLiteral("rpGrafico"), QStringLiteral("dsGrafico"),
                          QStringLiteral("HiParGra"), Dm, Rodape);
}
