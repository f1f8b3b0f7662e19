/*
 * Prints a sales document through the report engine, using the layout that kModelos gives for its
 * kind. TfrmImpGra creates the reports, loads their layouts and, in Registra, ties them to the
 * data sets and computed values. ImprimePedido hands the preview a factory for that form and then
 * shows it or prints directly, while ImprimePedidoPdf builds the form itself and writes a file.
 * The order's data sets are reached through pointers held in imp_, so they must outlive the form.
 * They are not opened here: what is open at print time is what gets printed.
 */
#include "order/NVRGRORC.h"

#include "order/NVUImpressaoPedido.h"
#include "order/nvdorder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ReportEngine.h"
#include "shell/NVUSessao.h"

#include <QFile>
#include <QToolButton>

namespace {

// A null set, a closed set and an unknown field all read as empty text, so the computed values can
// run whatever state the order is in.
QString Texto(const TDataSet* ds, const char* campo) {
    const TField* f = ds && ds->Active() ? ds->FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}
// Null values, missing fields and closed sets count as 0, which lets the totals add fields without
// checks of their own.
double Numero(const TDataSet* ds, const char* campo) {
    const TField* f = ds && ds->Active() ? ds->FindField(QLatin1String(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// One row per printable kind. Relatorio has to equal a name passed to AddReport in the TfrmImpGra
// constructor, which looks the report up by it; an empty Designer means the kind has no layout
// designer.
struct TModelo {
    TImpressaoPedido::TRelatorio Tipo;
    const char* Relatorio;
    const char* Designer;
    const char* Arquivo;
};
const TModelo kModelos[] = {
    {TImpressaoPedido::TRelatorio::DAV, "rpGraficoDAV", "dsGraficoDAV", "DAV.RTM"},
    {TImpressaoPedido::TRelatorio::Orcamento, "rpGrafico", "dsGrafico", "Orcamento.RTM"},
    {TImpressaoPedido::TRelatorio::PreVenda, "rpPreVenda", "", "PreVenda.RTM"},
};
const TModelo& Modelo(TImpressaoPedido::TRelatorio Tipo) {
    for (const TModelo& m : kModelos)
        if (m.Tipo == Tipo) return m;
    // A kind without a row prints with the first one, so the DAV has to stay at the top of the
    // table.
    return kModelos[0];
}

} // namespace

QString ModeloPedido(const QString& Arquivo) {
    // The ":/" prefix makes this a Qt resource built into the program, so a new layout must also
    // be added to the resources or the constructor of the form raises EReportError.
    QFile f(QStringLiteral(":/relatorios/ORCAMENT/") + Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do DAV não encontrado: ") + Arquivo);
    return QString::fromUtf8(f.readAll());
}

TfrmImpGra::TfrmImpGra(const TImpressaoPedido& Impressao)
    : TReportForm(QStringLiteral("frmImpGra")), imp_(Impressao) {
    idfcfg_.AddField(QStringLiteral("VERSAO"), TFieldType::ftString, 20);
    idfcfg_.AddField(QStringLiteral("APEUSU"), TFieldType::ftString, 30);
    idfcfg_.Open();
    // One row is appended and posted so that the header bands have a record to read; without a
    // session the user's short name is empty. Registra uses this set when no shared IDFCFG set is
    // found.
    idfcfg_.Append();
    idfcfg_.FieldByName(QStringLiteral("APEUSU"))->SetAsString(Sessao ? Sessao->ApelidoUsuario : QString());
    idfcfg_.Post();
    // vazio_ is opened and left without rows. It takes the place of closed or absent data sets, so
    // their bands find an open set with nothing to print.
    vazio_.AddField(QStringLiteral("NUMITE"), TFieldType::ftInteger);
    vazio_.AddField(QStringLiteral("SERITE"), TFieldType::ftInteger);
    vazio_.Open();
    rpGraficoDAV = AddReport(QStringLiteral("rpGraficoDAV"));
    dsGraficoDAV = AddDesigner(QStringLiteral("dsGraficoDAV"), rpGraficoDAV);
    rpGrafico = AddReport(QStringLiteral("rpGrafico"));
    dsGrafico = AddDesigner(QStringLiteral("dsGrafico"), rpGrafico);
    rpPreVenda = AddReport(QStringLiteral("rpPreVenda"));
    // This loop must follow the AddReport calls, since FindReport can find just what they created.
    // A fourth kind needs both a row in kModelos and its own AddReport above.
    for (const TModelo& m : kModelos) {
        TReport* r = FindReport(QLatin1String(m.Relatorio));
        r->Template.LoadFromText(ModeloPedido(QLatin1String(m.Arquivo)), QLatin1String(m.Arquivo));
        r->Template.FileName = QLatin1String(m.Arquivo);
        Registra(r);
    }
}

TReport* TfrmImpGra::Relatorio(TImpressaoPedido::TRelatorio Tipo) const {
    return FindReport(QLatin1String(Modelo(Tipo).Relatorio));
}

void TfrmImpGra::Registra(TReport* r) {
    TdmOrder* dm = imp_.Dm;
    // a data set that is not open prints nothing rather than being opened without its key
    const auto liga = [&](const char* nome, TDataSet* ds) {
        r->RegisterDataSet(QLatin1String(nome), ds && ds->Active() ? ds : &vazio_);
    };
    liga("plOrderPedido", dm ? &dm->qr_Pedido : nullptr);
    liga("plOrderItens", imp_.Itens);
    liga("plServicos", dm ? &dm->qr_Servicos : nullptr);
    liga("plServicoAdicional", dm ? &dm->qr_SrvAdicionais : nullptr);
    liga("plSugestao", dm ? &dm->qrSug : nullptr);
    liga("plind_cli", dm ? &dm->qr_ind_cli : nullptr);
    liga("plParentes", dm ? &dm->qrParentes : nullptr);
    liga("plContatos", dm ? &dm->qrContatos : nullptr);
    liga("plTarefas", dm ? &dm->qr_Tarefas : nullptr);
    liga("plMultVendedor", dm ? &dm->qr_MultVendedor : nullptr);
    liga("plDocFis", dm ? &dm->qr_DocFis : nullptr);
    // A header set shared by the program wins over the local single-row one.
    TDataSet* cabecalhoRelatorio = FindSharedReportDataSet(QStringLiteral("IDFCFG"));
    r->RegisterDataSet(QStringLiteral("plIDFCFG"), cabecalhoRelatorio ? cabecalhoRelatorio : &idfcfg_);

    const TDataSet* p = dm ? &dm->qr_Pedido : nullptr;
    // The functions registered here run while the report prints, after Registra has returned. They
    // therefore capture pointers by value and read the fields at that time, not now.
    const auto calc = [r](const char* nome, std::function<QVariant(const TReportCalcArgs&)> f) {
        r->RegisterCalc(QLatin1String(nome), std::move(f));
    };
    calc("Titulo", [p](const TReportCalcArgs&) {
        return QVariant(QStringLiteral("DOCUMENTO AUXILIAR DE VENDA – ") + Texto(p, "DES_TIPPED"));
    });
    calc("EnderecoEntrega", [p](const TReportCalcArgs&) {
        return QVariant(Texto(p, "EENT_ENDERE") + QLatin1Char(' ') + Texto(p, "EENT_COMPLE") +
                        QStringLiteral(", ") + Texto(p, "EENT_NUMERO") + QStringLiteral(", ") +
                        Texto(p, "EENT_BAIRRO"));
    });
    calc("CidadeEntrega", [p](const TReportCalcArgs&) {
        return QVariant(Texto(p, "EENT_NOMCID") + QStringLiteral(" - ") + Texto(p, "EENT_SIGEST"));
    });
    calc("FoneEntrega", [p](const TReportCalcArgs&) {
        return QVariant(QLatin1Char('(') + Texto(p, "EENT_CODDDD") + QStringLiteral(") ") +
                        Texto(p, "EENT_NUMFON"));
    });
    // Empty parts are dropped together with their separator: street "Rua A", number "10" and city
    // "Recife" with the rest blank give "Rua A, 10, Recife". The delivery address above keeps its
    // commas even when parts are blank.
    calc("EnderecoCobranca", [p](const TReportCalcArgs&) {
        QStringList partes;
        for (const char* c : {"ECOB_ENDERE", "ECOB_NUMERO", "ECOB_BAIRRO", "ECOB_COMPLE", "ECOB_CODCEP",
                              "ECOB_NOMCID", "ECOB_SIGEST"})
            if (const QString t = Texto(p, c); !t.isEmpty()) partes << t;
        return QVariant(partes.join(QStringLiteral(", ")));
    });
    calc("DataEmissao", [](const TReportCalcArgs&) {
        return QVariant(Clock().Now().date().toString(QStringLiteral("dd/MM/yyyy")));
    });
    // Reads from the data set the engine passes in, not from the order header, so the value
    // follows the row being printed.
    calc("DocumentoFiscal", [](const TReportCalcArgs& a) {
        return QVariant(Texto(a.DataSet, "NUMNOT") + QLatin1Char('-') + Texto(a.DataSet, "CODSER") +
                        QLatin1Char('-') + Texto(a.DataSet, "NUMECF"));
    });
    calc("DescricaoItem", [](const TReportCalcArgs& a) {
        return QVariant(ImpressaoPedido::DescricaoItem(Texto(a.DataSet, "FLGEST"), Texto(a.DataSet, "NOMPRO"),
                                                       Texto(a.DataSet, "CODEXT"),
                                                       Texto(a.DataSet, "DESMAR")));
    });
    // the supervisor who released a request of the document; none when the seller saved alone
    calc("Supervisor", [p](const TReportCalcArgs&) {
        return QVariant(ImpressaoPedido::SupervisorDAV(Texto(p, "SUP_LIBEROU"), Texto(p, "SUP_NOMUSU")));
    });
    calc("TotalBruto",
         [p](const TReportCalcArgs&) { return QVariant(Numero(p, "TOTITE") + Numero(p, "VLRSAD")); });
    // The discount and surcharge values share this one calculation over VLRDES and TOTITE, so
    // amounts and percentages on the page come from the same header figures.
    const auto ajuste = [p] {
        return ImpressaoPedido::DescontoAcrescimo(Numero(p, "VLRDES"), Numero(p, "TOTITE"));
    };
    calc("Desconto", [ajuste](const TReportCalcArgs&) { return QVariant(ajuste().Desconto); });
    calc("PercentualDesconto",
         [ajuste](const TReportCalcArgs&) { return QVariant(ajuste().PercentualDesconto); });
    calc("Acrescimo", [ajuste](const TReportCalcArgs&) { return QVariant(ajuste().Acrescimo); });
    calc("PercentualAcrescimo",
         [ajuste](const TReportCalcArgs&) { return QVariant(ajuste().PercentualAcrescimo); });
    calc("Aprovacao", [p](const TReportCalcArgs&) {
        return QVariant(ImpressaoPedido::TextoAprovacao(Texto(p, "APROVA")));
    });
    calc("Entrega",
         [p](const TReportCalcArgs&) { return QVariant(ImpressaoPedido::TextoEntrega(Texto(p, "TIPENT"))); });
    // the lines' total plus their services'
    TDataSet* itens = imp_.Itens;
    TDataSet* servicos = dm ? &dm->qr_Servicos : nullptr;
    // Walks the lines and then the services, adding VLRCUS: lines of 10 and 20 with a service of 5
    // give 35. A closed or absent set adds nothing.
    calc("TotalOrcamento", [itens, servicos](const TReportCalcArgs&) {
        double total = 0;
        for (TDataSet* ds : {itens, servicos}) {
            if (!ds || !ds->Active()) continue;
            // The report may be in the middle of these same rows when it asks for the total, so
            // the current row is remembered and restored; otherwise printing would go on from the
            // end of the set.
            const TBookmark b = ds->GetBookmark();
            for (ds->First(); !ds->Eof(); ds->Next())
                total += Numero(ds, "VLRCUS");
            if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
        }
        return QVariant(total);
    });
}

void ImprimePedido(const TImpressaoPedido& Impressao) {
    const TModelo& m = Modelo(Impressao.Relatorio);
    // The document is captured by value, so the factory holds its own copy of the request.
    const auto classe = [Impressao] { return std::make_unique<TfrmImpGra>(Impressao); };
    // Direct printing builds a separate preview object per model and printer pair of the user's
    // preference and shows no window. With no pairs the loop does nothing, and the normal preview
    // is not used as a fallback.
    if (Impressao.Direto) {
        for (const auto& par :
             ImpressaoPedido::ImpressoesDiretas(Sessao ? Sessao->ImpressaoAutomatica : QString())) {
            TReportForm* form = nullptr;
            TFRMRELATORIOS r(nullptr, classe, form, QLatin1String(m.Relatorio), QString(), QString(),
                             QString(), Impressao.FILCLI, Impressao.CODCLI, QString(), Impressao.CODFIL,
                             Impressao.NUMPED, false, true, QString());
            r.ImprimeDireto(par.Modelo, par.Impressora);
        }
        return;
    }
    TReportForm* form = nullptr;
    // The designer's name is passed just for layout editing and e-mail. The pre-sale has an empty
    // name in kModelos, so it gets none in either case.
    const bool designer = Impressao.AlterarFormato || Impressao.Email;
    TFRMRELATORIOS r(nullptr, classe, form, QLatin1String(m.Relatorio),
                     designer ? QLatin1String(m.Designer) : QString(), Impressao.Modelo, QString(),
                     Impressao.FILCLI, Impressao.CODCLI, QString(), Impressao.CODFIL, Impressao.NUMPED, false,
                     true, QString());
    // While the layout is being edited, saving, printing and sending from the preview are switched
    // off.
    if (Impressao.AlterarFormato)
        for (QToolButton* b : {r.SpdBtnSalvar, r.SpdBtnImprimir, r.SpdBtnEnviar})
            b->setEnabled(false);
    if (Impressao.Email) {
        r.SpdBtnImprimir->setEnabled(false);
        r.SpdBtnEnviar->setToolTip(QStringLiteral("Envia o relatório por e-mail (F8)"));
    }
    // The preview is shown modally unless it is already visible by this point.
    if (!r.isVisible()) Dialogs().ShowModal(&r);
}

void ImprimePedidoPdf(const TImpressaoPedido& Impressao, const QString& Arquivo) {
    TfrmImpGra form(Impressao);
    TReport* r = form.Relatorio(Impressao.Relatorio);
    // The constructor has already loaded the shipped layout, so an empty or no longer existing
    // template path simply leaves that one in use.
    if (!Impressao.Modelo.isEmpty() && QFile::exists(Impressao.Modelo))
        r->Template.LoadFromFile(Impressao.Modelo);
    // Device and file name must be set before Print, which reads them to write the PDF instead of
    // going to a printer.
    r->DeviceType = QStringLiteral("PDFFile");
    r->TextFileName = Arquivo;
    r->Print();
}
