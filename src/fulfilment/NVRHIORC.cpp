/*
 * Prints the DAV of the movement history through the order module's layout. The constructor loads
 * the template, binds the pipelines to the data module's sets, then registers the calculations the
 * layout calls by name. Header calculations look up the order pipeline each time they run, while
 * those for documents and items read the data set passed with the call. Texto and Numero absorb
 * missing sets and fields, so a module that lacks some of them still prints, with blanks or zeros.
 */
#include "fulfilment/NVRHIORC.h"

#include "fulfilment/NVDHIORC.h"
#include "order/NVRGRORC.h"
#include "order/NVUImpressaoPedido.h"
#include "platform/Clock.h"
#include "platform/DB.h"

namespace {

// pipeline and the data source it reads
const std::pair<const char*, const char*> kPipelines[] = {
    {"plOrderPedido", "dsPedido"},
    {"plOrderItens", "dsItem"},
    {"plDocFis", "dsDocFis"},
    {"plSugestao", "ds_Sug"},
    {"plind_cli", "ds_IndCli"},
    {"plParentes", "ds_Parentes"},
    {"plContatos", "ds_Contatos"},
    {"plTarefas", "ds_Tarefas"},
    {"plServicos", "ds_Servicos"},
    {"plMultVendedor", "ds_MultVendedor"},
    {"plServicoAdicional", "ds_SrvAdicionais"},
    {"plIDFCFG", "dsIDFCFG"},
};

// A null data set and an absent field both give an empty string, so callers can pass the result of
// a lookup unchecked.
QString Texto(const TDataSet* ds, const char* campo) {
    if (!ds) return QString();
    const TField* f = ds->FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

// The numeric counterpart of Texto: whatever is missing counts as 0.
double Numero(const TDataSet* ds, const char* campo) {
    if (!ds) return 0;
    const TField* f = ds->FindField(QLatin1String(campo));
    return f ? f->AsFloat() : 0;
}

} // namespace

// At most one side is filled, and the discount keeps its negative sign. VLRDES -10, VLRTOT 90 and
// TOTITE 100 give Desconto -10 and PercDesconto (0.9 - 1) x 100 = -10, with both surcharge fields
// 0. When VLRDES is 0 all four stay 0, even if the totals differ.
TDescontoDAV DescontoDAV(double VlrDes, double VlrTot, double TotIte) {
    TDescontoDAV d;
    // A zero item total would divide by zero; the percentage is then 0.
    const double perc = TotIte != 0 ? ((VlrTot / TotIte) - 1) * 100 : 0;
    if (VlrDes < 0) {
        d.Desconto = VlrDes;
        d.PercDesconto = perc;
    } else if (VlrDes > 0) {
        d.Acrescimo = VlrDes;
        d.PercAcrescimo = perc;
    }
    return d;
}

// Dm is taken by reference and only its data sources are used; no query is run here.
TfrmImpMovDav::TfrmImpMovDav(TdmHistoricoOrcamento& Dm) : TReportForm(QStringLiteral("frmImpMovDav")) {
    rpGraficoDAV = AddReport(QStringLiteral("rpGraficoDAV"));
    dsGraficoDAV = AddDesigner(QStringLiteral("dsGraficoDAV"), rpGraficoDAV);
    rpGraficoDAV->Template.LoadFromText(ModeloPedido(QStringLiteral("DAV.RTM")), QStringLiteral("DAV.RTM"));
    rpGraficoDAV->Template.FileName = QStringLiteral("DAV.RTM");
    LigaPipelines(Dm);

    TReport* r = rpGraficoDAV;
    // The lookup is by name at each call, so the calculations hold no data set pointer of their
    // own that a later LigaPipelines could leave outdated.
    const auto pedido = [r] { return r->FindDataSet(QStringLiteral("plOrderPedido")); };
    // Recomputed for each of the four values from the current order row, which keeps amount and
    // percentage on the same side.
    const auto desconto = [pedido] {
        const TDataSet* p = pedido();
        return DescontoDAV(Numero(p, "VLRDES"), Numero(p, "VLRTOT"), Numero(p, "TOTITE"));
    };
    const auto calc = [r](const char* nome, std::function<QVariant(const TReportCalcArgs&)> f) {
        r->RegisterCalc(QLatin1String(nome), std::move(f));
    };
    calc("Titulo", [pedido](const TReportCalcArgs&) -> QVariant {
        return QStringLiteral("DOCUMENTO AUXILIAR DE VENDA – ") + Texto(pedido(), "DES_TIPPED");
    });
    calc("Desconto", [desconto](const TReportCalcArgs&) -> QVariant { return desconto().Desconto; });
    calc("PercentualDesconto",
         [desconto](const TReportCalcArgs&) -> QVariant { return desconto().PercDesconto; });
    calc("Acrescimo", [desconto](const TReportCalcArgs&) -> QVariant { return desconto().Acrescimo; });
    calc("PercentualAcrescimo",
         [desconto](const TReportCalcArgs&) -> QVariant { return desconto().PercAcrescimo; });
    calc("TotalBruto", [pedido](const TReportCalcArgs&) -> QVariant { return Numero(pedido(), "TOTITE"); });
    calc("Entrega", [pedido](const TReportCalcArgs&) -> QVariant {
        return ImpressaoPedido::TextoEntrega(Texto(pedido(), "TIPENT"));
    });
    calc("Supervisor", [pedido](const TReportCalcArgs&) -> QVariant {
        return ImpressaoPedido::SupervisorDAV(Texto(pedido(), "SUP_LIBEROU"), Texto(pedido(), "SUP_NOMUSU"));
    });
    calc("Aprovacao", [pedido](const TReportCalcArgs&) -> QVariant {
        return ImpressaoPedido::TextoAprovacao(Texto(pedido(), "APROVA"));
    });
    calc("EnderecoEntrega", [pedido](const TReportCalcArgs&) -> QVariant {
        // The separators stay even when a part is empty, unlike the billing address below.
        const TDataSet* p = pedido();
        return Texto(p, "EENT_ENDERE") + QLatin1Char(' ') + Texto(p, "EENT_COMPLE") + QStringLiteral(", ") +
               Texto(p, "EENT_NUMERO") + QStringLiteral(", ") + Texto(p, "EENT_BAIRRO");
    });
    calc("CidadeEntrega", [pedido](const TReportCalcArgs&) -> QVariant {
        return Texto(pedido(), "EENT_NOMCID") + QStringLiteral(" - ") + Texto(pedido(), "EENT_SIGEST");
    });
    // the branch's telephone
    calc("FoneEntrega", [pedido](const TReportCalcArgs&) -> QVariant { return Texto(pedido(), "FONFIL"); });
    calc("EnderecoCobranca", [pedido](const TReportCalcArgs&) -> QVariant {
        QStringList partes;
        // Blank parts are dropped before joining, so "Rua A", "10", no district and "Santos" give
        // "Rua A, 10, Santos" without doubled commas. The order of this list is the printed order.
        for (const char* c : {"ECOB_ENDERE", "ECOB_NUMERO", "ECOB_BAIRRO", "ECOB_COMPLE", "ECOB_LOCTRA",
                              "ECOB_CODCEP", "ECOB_NOMCID", "ECOB_SIGEST"})
            if (const QString t = Texto(pedido(), c).trimmed(); !t.isEmpty()) partes << t;
        return partes.join(QStringLiteral(", "));
    });
    // This is the day of printing, taken from the application clock, not a date stored in the DAV.
    calc("DataEmissao", [](const TReportCalcArgs&) -> QVariant {
        return Clock().Now().date().toString(QStringLiteral("dd/MM/yyyy"));
    });
    // Reads the fiscal document row of the calling band: NUMNOT 123, CODSER 1 and NUMECF 001 give
    // "123-1-001". The two hyphens remain when the parts are empty.
    calc("DocumentoFiscal", [](const TReportCalcArgs& a) -> QVariant {
        return Texto(a.DataSet, "NUMNOT").trimmed() + QLatin1Char('-') +
               Texto(a.DataSet, "CODSER").trimmed() + QLatin1Char('-') + Texto(a.DataSet, "NUMECF").trimmed();
    });
    // CODEXT of the item prints empty
    calc("DescricaoItem", [](const TReportCalcArgs& a) -> QVariant {
        return ImpressaoPedido::DescricaoItem(
            Texto(a.DataSet, "FLGEST"), Texto(a.DataSet, "NOMPRO").trimmed(), Texto(a.DataSet, "CODEXT"),
            Texto(a.DataSet, "DESMAR").trimmed());
    });
}

// Can be called again with another module. A source that module lacks is skipped, not cleared, so
// this call does not remove a binding made earlier.
void TfrmImpMovDav::LigaPipelines(TdmHistoricoOrcamento& Dm) {
    for (const auto& [pipeline, fonte] : kPipelines) {
        // a pipeline without its data source in the module stays without data
        if (TDataSource* s = Dm.FonteDados(QLatin1String(fonte)))
            rpGraficoDAV->RegisterDataSet(QLatin1String(pipeline), s->DataSet());
    }
}
