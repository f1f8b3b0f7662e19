// The partner history's financial pages: the chart of the monthly sales and purchases, the
// financial summary with the payment indicators, and the debts under the partner's document.
#include "credit/Nvfhipar.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERGrades.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLookup.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Graficos.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colours overdue amounts and balances below zero on the summary page.
const QColor kVermelho(Qt::red);
// 12 integer places and 2 decimals, the negative section apart
const QString kFormatoValor = QStringLiteral("###,###,###,##0.00");
// Given to VLRSAL alone; the other amounts of the summary take the format without a negative
// section.
const QString kFormatoValorNegativo = QStringLiteral("###,###,###,##0.00;-###,###,###,##0.00");
const QColor kAzulMarinho(0, 0, 128);

// Paints a caption or a value in a colour.
void Cor(QWidget* w, const QColor& cor) {
    // Works on a copy of the widget's palette, so the other colour roles stay as they were.
    // WindowText is the role a label draws with and Text the one an edit draws with; setting both
    // lets one helper serve captions and values.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

// Each entry is a field of qr_Divida, a width, a caption and a flag, separated by tabs.
// CarregaDividas and gd_DividasUpdateFooter look up VLRDIV and VENCIMENTO by these same names, so
// a field renamed here must be renamed there.
const QStringList kColunasDividas{
    QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tF"),       QStringLiteral("DOCUME\t27\tDocumento\tF"),
    QStringLiteral("CODFIL\t5\tFilial\tF"),          QStringLiteral("VLRDIV\t15\tValor da Dívida\tF"),
    QStringLiteral("OCORRE\t10\tOcorrências\tF"),    QStringLiteral("DESDIV\t49\tOrigem\tF"),
    QStringLiteral("VENCIMENTO\t10\tVencimento\tF"), QStringLiteral("PLANO\t49\tPlano de Pagamento\tF")};

// The colours of the chart's bars, one per bar, in turn.
const QColor kCoresBarras[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                               QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                               QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                               QColor(0x17, 0xbe, 0xcf)};

} // namespace

// Builds the three tabs once and appends them to PageControl2 in the order chart, summary, debts.
// It also fills the maps Resumo, RotulosResumo and Indicadores, from which AbreResumoFinanceiro
// and AjustaResumoFinanceiro later take their widgets by name and use them without a null test. It
// must therefore run before either of them, and each name they use must be created here.
void TfrmHistParc::MontaPaginasFinanceiras() {
    TdmHistParc& dm = *dm_;
    // ---- the chart ----
    tsGrafico = new QWidget;
    tsGrafico->setObjectName(QStringLiteral("tsGrafico"));
    auto* lg = new QVBoxLayout(tsGrafico);
    lg->setContentsMargins(0, 0, 0, 0);
    TAparenciaGrafico aparencia;
    aparencia.Titulo = QStringLiteral("Evolução de Movimento Financeiro");
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    titulo.setPointSize(11);
    aparencia.FonteTitulo = titulo;
    aparencia.CorTitulo = kAzulMarinho;
    aparencia.AlinhamentoLegenda = Qt::AlignBottom;
    aparencia.NumerosBrasileiros = true; // the value axis reads "1.500,00"
    DBChartBar = NovoGrafico(QStringLiteral("DBChartBar"), aparencia);
    lg->addWidget(WidgetGrafico(DBChartBar));
    PageControl2->addTab(tsGrafico, QStringLiteral("&Gráfico Financeiro"));

    // ---- the summary ----
    tsResumo = new QWidget;
    tsResumo->setObjectName(QStringLiteral("tsResumo"));
    auto* lr = new QVBoxLayout(tsResumo);
    lr->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea;
    // Lets the content widget grow with the page, which the stretches set at the end of the layout
    // rely on; scroll bars appear only when the page is smaller than the content needs.
    rolagem->setWidgetResizable(true);
    lr->addWidget(rolagem);
    auto* conteudo = new QWidget;
    rolagem->setWidget(conteudo);
    auto* lc = new QGridLayout(conteudo);
    auto* cabecalho = new QLabel(QStringLiteral("Resumo com toda a história deste parceiro"));
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    lc->addWidget(cabecalho, 0, 0, 1, 2);
    // The one name serves as the control's name, the field name in RFP and the key in both maps,
    // so the value and its caption can be hidden or coloured together later. The edit is returned
    // for callers that want to adjust it further.
    const auto campo = [&](QFormLayout* f, const char* rotulo, const char* nome) {
        TDBEdit* e = CampoConsulta(nome, &dm.dsRFP, nome);
        e->setAlignment(Qt::AlignRight);
        // The width is measured on a sample amount in the edit's own font, so a value such as
        // 999.999.999,99 fits whatever font is in use; the 16 pixels leave room around the text.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
        auto* l = new QLabel(QString::fromUtf8(rotulo));
        f->addRow(l, e);
        Resumo[QString::fromLatin1(nome)] = e;
        RotulosResumo[QString::fromLatin1(nome)] = l;
        return e;
    };
    const auto grupo = [&](const QString& legenda, const char* nome) {
        auto* g = new QGroupBox(legenda);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    QGroupBox* historico = grupo(QStringLiteral("Resumo Histórico"), "gbHistorico");
    auto* fh = new QFormLayout(historico);
    campo(fh, "Última Venda:", "ULTCOMFORMAT");
    campo(fh, "Total de Parcelas:", "TOTPAR");
    campo(fh, "Total Atrasos (dias):", "TOTATR");
    campo(fh, "Maior Atraso (dias):", "MAIATR");
    campo(fh, "Atraso Médio (dias):", "MEDATR");
    campo(fh, "Limite de Crédito:", "VALOR1");
    campo(fh, "Validade do Limite de Crédito:", "VALLIM");
    campo(fh, "Limite de Cheque:", "LIMCHE");
    // This value carries a time after the date, so it replaces the narrower minimum width that
    // campo has just set.
    campo(fh, "Data da última análise de crédito:", "DATCRE")
        ->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    campo(fh, "Saldo do Limite de Crédito:", "VLRSALLIM");
    campo(fh, "Saldo do Limite de Cheque:", "VLRSALLIMCHE");
    // Spans two rows on the left, because the indicators and the values are stacked beside it in
    // rows 1 and 2.
    lc->addWidget(historico, 1, 0, 2, 1);

    QGroupBox* indicadores = grupo(QStringLiteral("Indicadores do Cliente"), "gbIndicadores");
    auto* li = new QGridLayout(indicadores);
    const QStringList titulos{QStringLiteral("Situação"), QStringLiteral("Pagto Iniciado"),
                              QStringLiteral("Em dia"), QStringLiteral("Atrasadas"),
                              QStringLiteral("Índice")};
    // Stands above columns 2 and 3, the heading shared by "Em dia" and "Atrasadas"; the five
    // column titles follow in row 1.
    li->addWidget(new QLabel(QStringLiteral("Pontualidade")), 0, 2, 1, 2, Qt::AlignCenter);
    for (int i = 0; i < titulos.size(); ++i)
        li->addWidget(new QLabel(titulos[i]), 1, i);
    // These boxes are plain edits with no data source: AbreResumoFinanceiro writes their text
    // through the Indicadores map. Click focus keeps them out of the tab order while still letting
    // the user select and copy a number.
    const auto indicador = [&](const char* nome, int linha, int coluna) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        PintaControle(e, CorDesabilitado);
        li->addWidget(e, linha, coluna);
        Indicadores[QString::fromLatin1(nome)] = e;
    };
    li->addWidget(new QLabel(QStringLiteral("Quitadas")), 2, 0);
    indicador("quit_p", 2, 2);
    indicador("quit_a", 2, 3);
    indicador("ind_quit", 2, 4);
    li->addWidget(new QLabel(QStringLiteral("Abertas")), 3, 0);
    li->addWidget(new QLabel(QStringLiteral("Sim")), 3, 1);
    indicador("aber_p", 3, 2);
    indicador("aber_a", 3, 3);
    indicador("ind_aber_ini", 3, 4);
    li->addWidget(new QLabel(QStringLiteral("Abertas")), 4, 0);
    li->addWidget(new QLabel(QStringLiteral("Não")), 4, 1);
    indicador("aber_f", 4, 2);
    indicador("aber_s", 4, 3);
    indicador("ind_aber_nao", 4, 4);
    // Renegotiated instalments have a single count, so column 3 of this row stays empty; the index
    // remains in column 4 in line with the other rows.
    li->addWidget(new QLabel(QStringLiteral("Renegociadas")), 5, 0);
    indicador("renego", 5, 2);
    indicador("ind_renego", 5, 4);
    lc->addWidget(indicadores, 1, 1);

    QGroupBox* valores = grupo(QStringLiteral("Valores"), "gbValores");
    auto* lv = new QVBoxLayout(valores);
    QGroupBox* pagar = grupo(QStringLiteral("A pagar (-)"), "gbPagar");
    auto* fp = new QFormLayout(pagar);
    campo(fp, "Vencidas não pagas", "RFF_VLRVEN");
    campo(fp, "A Vencer", "RFF_VLRAVE");
    campo(fp, "Pagas", "RFF_VLRPGT");
    lv->addWidget(pagar);
    QGroupBox* receber = grupo(QStringLiteral("A receber (+)"), "gbReceber");
    auto* fr = new QFormLayout(receber);
    campo(fr, "Vencidas não recebidas", "RFC_VLRVEN");
    campo(fr, "A Vencer", "RFC_VLRAVE");
    campo(fr, "Recebidas em Dinheiro e Outros", "RFC_VLRPGT");
    campo(fr, "Rec. Cartão e Cheque", "RFC_VLRCCH");
    campo(fr, "Rec. Cheque a comp.", "RFC_VLRCHE");
    campo(fr, "Rec. Cartão a baixar", "RFC_VLRCAR");
    lv->addWidget(receber);
    auto* ft = new QFormLayout;
    campo(ft, "Saldo de C/C", "RFC_VLRCCC");
    campo(ft, "Total geral", "VLRSAL");
    lv->addLayout(ft);
    lc->addWidget(valores, 2, 1);
    // Row 3 and column 2 hold nothing; giving them the stretch makes them take the spare space and
    // keeps the groups packed at the top left.
    lc->setRowStretch(3, 1);
    lc->setColumnStretch(2, 1);
    PageControl2->addTab(tsResumo, QStringLiteral("&Resumo Financeiro"));

    // ---- the debts ----
    pg_Dividas = new QWidget;
    pg_Dividas->setObjectName(QStringLiteral("pg_Dividas"));
    auto* ld = new QVBoxLayout(pg_Dividas);
    ld->setContentsMargins(0, 0, 0, 0);
    gd_Dividas = new TwwDBGrid;
    gd_Dividas->setObjectName(QStringLiteral("gd_Dividas"));
    gd_Dividas->SetDataSource(&dm.ds_Divida);
    gd_Dividas->SetReadOnly(true);
    // The options are added to the grid's present ones. The footer has to be on for the total that
    // gd_DividasUpdateFooter writes.
    gd_Dividas->SetOptions(gd_Dividas->Options() | dgRowSelect | dgAlwaysShowSelection | dgShowFooter);
    gd_Dividas->Selected.Assign(kColunasDividas);
    gd_Dividas->ApplySelected();
    ld->addWidget(gd_Dividas);
    PageControl2->addTab(pg_Dividas, QStringLiteral("&Dívidas"));
}

// ---- the chart ----

void TfrmHistParc::AbreGrafico() {
    // The filter is read from the controls on each call, so the chart follows the partner, period
    // and branch shown at that moment. The data module fills DimGrafico from it, and the rows are
    // then turned into one drawing description.
    TFiltroFinanceiro f;
    f.FilCli = filPesquisa_;
    f.CodCli = codPesquisa_;
    f.Periodo = CheckBoxPer->isChecked();
    f.Inicial = DtInicial->Data();
    f.Final = DtFinal->Data();
    f.FilFil = edFilFil->Value().trimmed();
    TdmHistParc& dm = *dm_;
    dm.AbreGrafico(f);
    // one bar per row, each of its own colour: a stacked series of one set per row
    TGraficoDados d;
    TGraficoSerie serie;
    serie.Tipo = TTipoSerieGrafico::BarrasEmpilhadas;
    serie.Nome = QStringLiteral("Movimento Financeiro");
    serie.LarguraBarra = 0.8;
    // Taken before the walk because each set needs one value per category, including the months
    // not yet read.
    const int linhas = dm.DimGrafico.RecordCount();
    int i = 0;
    for (dm.DimGrafico.First(); !dm.DimGrafico.Eof(); dm.DimGrafico.Next(), ++i) {
        const QString mes = dm.DimGrafico.FieldByName(QStringLiteral("MESANO"))->AsString().trimmed();
        const double valor = dm.DimGrafico.FieldByName(QStringLiteral("VALOR"))->AsFloat();
        d.Categorias << mes;
        TGraficoConjunto barra;
        // The set's title is what the legend shows, so the legend lists each month together with
        // its value.
        barra.Titulo = mes + QStringLiteral(": ") + FormatFloat(QStringLiteral("###,##0.00"), valor);
        QLinearGradient gradiente(0, 0, 1, 0);
        gradiente.setCoordinateMode(QGradient::ObjectBoundingMode);
        // With ten colours, the eleventh bar (i = 10) takes the first one again.
        const QColor cor = kCoresBarras[size_t(i) % std::size(kCoresBarras)];
        gradiente.setColorAt(0, cor.lighter(140));
        gradiente.setColorAt(1, cor);
        barra.Pincel = QBrush(gradiente);
        barra.Cor = cor;
        // With three months and 500 in the second, the second set is 0, 500, 0. Stacking adds only
        // zeros to it, so each month shows a single full-width bar in its own colour.
        for (int j = 0; j < linhas; ++j)
            barra.Valores.push_back(j == i ? valor : 0);
        serie.Conjuntos.push_back(std::move(barra));
    }
    // The walk ended past the last row; later readers of DimGrafico find it at the start again.
    dm.DimGrafico.First();
    d.Series.push_back(std::move(serie));
    d.AnguloCategorias = -90;
    d.FormatoValores = QStringLiteral("%.2f");
    d.Legenda = linhas > 0;
    DesenhaGrafico(DBChartBar, d);
}

// ---- the summary ----

void TfrmHistParc::AbreResumoFinanceiro(bool Impressao) {
    // Index 146 holds the permission that the message calls 147. A missing session counts as
    // having no permission. In that case the partner is loaded without its finances, and the
    // method returns before any formatting, indicator or colour is applied.
    if (!(Sessao && Sessao->Permissoes[146])) {
        Mensagem(
            QStringLiteral("Você não tem a permissão \"147 - Ver pagamentos a funcionários\", alguns dados "
                           "financeiros não serão exibidos!"),
            QString(), 2);
        // the summary and the prints show the partner without its finances
        if (!codPesquisa_.trimmed().isEmpty()) dm_->AbreResumo(filPesquisa_, codPesquisa_, false);
        return;
    }
    if (codPesquisa_.trimmed().isEmpty()) return;
    TdmHistParc& dm = *dm_;
    // the values show formatted: the fields are formatted before the controls read them
    dm.RFP.DisableControls();
    // Should AbreResumo or the formatting throw, the guard still enables the controls, which would
    // otherwise stay cut off from the data.
    auto mostra = qScopeGuard([&dm] { dm.RFP.EnableControls(); });
    dm.AbreResumo(filPesquisa_, codPesquisa_);
    // A column absent from the result is skipped instead of raising an error.
    for (const char* nome : {"RFF_VLRVEN", "RFF_VLRAVE", "RFF_VLRPGT", "RFC_VLRVEN", "RFC_VLRAVE",
                             "RFC_VLRCAR", "RFC_VLRCHE", "RFC_VLRCCH", "RFC_VLRPGT", "RFC_VLRCCC", "VALOR1",
                             "LIMCHE", "VLRSALLIM", "VLRSALLIMCHE", "VLRSAL"})
        if (TField* f = dm.RFP.FindField(QLatin1String(nome)))
            f->DisplayFormat = qstrcmp(nome, "VLRSAL") == 0 ? kFormatoValorNegativo : kFormatoValor;
    // On the normal path the controls are enabled here, ahead of the steps below that work on the
    // text already shown. Dismissing the guard keeps that to one enable for the one disable.
    mostra.dismiss();
    dm.RFP.EnableControls();
    // A text longer than its box would otherwise show its end; this brings the beginning into
    // view.
    for (auto& [nome, edit] : Resumo)
        edit->setCursorPosition(0);
    const auto valor = [&dm](const char* nome) {
        TField* f = dm.RFP.IsEmpty() ? nullptr : dm.RFP.FindField(QLatin1String(nome));
        return f ? f->AsFloat() : 0.0;
    };
    // Zero counts as positive and stays black. Setting black explicitly also clears the red left
    // by a partner shown before.
    for (const char* nome : {"VLRSALLIM", "VLRSALLIMCHE"}) {
        const QColor cor = valor(nome) >= 0 ? QColor(Qt::black) : kVermelho;
        Cor(Resumo[QLatin1String(nome)], cor);
        Cor(RotulosResumo[QLatin1String(nome)], cor);
    }
    // the indicators, each row's share of the customer's instalments as its index
    const auto indicador = [&dm](const char* nome) {
        TField* f = dm.qr_IndCli.IsEmpty() ? nullptr : dm.qr_IndCli.FindField(QLatin1String(nome));
        return f ? f->AsInteger() : 0;
    };
    // Each of the seven counts goes into the total and into exactly one index below, so the four
    // indices add up to 100, apart from rounding.
    int total = 0;
    for (const char* nome : {"quit_p", "quit_a", "aber_p", "aber_a", "aber_f", "aber_s", "renego"}) {
        Indicadores[QLatin1String(nome)]->setText(QString::number(indicador(nome)));
        total += indicador(nome);
    }
    // With 6 settled on time, 2 settled late and a total of 10, the settled index is 100.0 * 8 /
    // 10 = 80. A partner without instalments gets a fixed text, which avoids dividing by zero.
    const auto indice = [total](int n) {
        return total == 0 ? QStringLiteral("0,00") : FormatFloat(QStringLiteral("0.00"), 100.0 * n / total);
    };
    Indicadores[QStringLiteral("ind_quit")]->setText(indice(indicador("quit_p") + indicador("quit_a")));
    Indicadores[QStringLiteral("ind_aber_ini")]->setText(indice(indicador("aber_p") + indicador("aber_a")));
    Indicadores[QStringLiteral("ind_aber_nao")]->setText(indice(indicador("aber_f") + indicador("aber_s")));
    Indicadores[QStringLiteral("ind_renego")]->setText(indice(indicador("renego")));
    // Overrides the right alignment given when the box was built and the plain number written by
    // the loop above.
    QLineEdit* renego = Indicadores[QStringLiteral("renego")];
    renego->setAlignment(Qt::AlignLeft);
    renego->setText(PreencheEsquerda(QString::number(indicador("renego")), QLatin1Char(' '), 6));
    AjustaResumoFinanceiro(Impressao);
}

// Adapts the page for the screen only; a call made for a print leaves the widgets untouched.
// AbreResumoFinanceiro runs it last, after the values are loaded and formatted.
void TfrmHistParc::AjustaResumoFinanceiro(bool Impressao) {
    if (Impressao) return;
    for (const char* nome : {"RFF_VLRPGT", "VLRSAL"}) {
        Resumo[QLatin1String(nome)]->hide();
        RotulosResumo[QLatin1String(nome)]->hide();
    }
    Resumo[QStringLiteral("RFC_VLRPGT")]->show();
    RotulosResumo[QStringLiteral("RFC_VLRPGT")]->show();
    // Overdue amounts are red whatever their value, even zero, unlike the limit balances, whose
    // colour follows the sign.
    for (const char* nome : {"RFF_VLRVEN", "RFC_VLRVEN"}) {
        Cor(Resumo[QLatin1String(nome)], kVermelho);
        Cor(RotulosResumo[QLatin1String(nome)], kVermelho);
    }
    TDataSet& rfp = dm_->RFP;
    const double saldo = rfp.IsEmpty() ? 0 : rfp.FieldByName(QStringLiteral("VLRSAL"))->AsFloat();
    const QColor cor = saldo >= 0 ? QColor(Qt::blue) : kVermelho;
    Cor(Resumo[QStringLiteral("VLRSAL")], cor);
    Cor(RotulosResumo[QStringLiteral("VLRSAL")], cor);
}

// ---- the debts ----

void TfrmHistParc::AbreDivida() {
    // The open partner record is preferred; the searched branch and code stand in when there is
    // none, and the document is then empty. Active is tested first so that IsEmpty is asked only
    // of an open dataset.
    TDataSet& p = dm_->Parceiro;
    const bool ha = p.Active() && !p.IsEmpty();
    const QString documento = ha ? p.FieldByName(QStringLiteral("NUMDOC"))->AsString().trimmed() : QString();
    const QString filial = ha ? p.FieldByName(QStringLiteral("FILCLI"))->AsString() : filPesquisa_;
    const QString codigo = ha ? p.FieldByName(QStringLiteral("CODCLI"))->AsString() : codPesquisa_;
    dm_->PreparaDivida(documento, filial, codigo);
    // Writes the footer from totalDivida_ as it stands; the sum itself is made in CarregaDividas.
    gd_DividasUpdateFooter();
}

// Reopens the debts query and rebuilds what depends on its rows: the field formats, the total and
// the footer. The formats come after Open, when the fields of the result can be found.
void TfrmHistParc::CarregaDividas() {
    TdmHistParc& dm = *dm_;
    dm.qr_Divida.Close();
    dm.qr_Divida.Open();
    if (!dm.qr_Divida.IsEmpty())
        if (TField* f = dm.qr_Divida.FindField(QStringLiteral("VLRDIV")))
            FormataCampoNumerico(f, 12, 2, false, 2);
    if (TField* f = dm.qr_Divida.FindField(QStringLiteral("VENCIMENTO")))
        f->DisplayFormat = QStringLiteral("dd/MM/yyyy");
    // The sum walks the same dataset the grid shows, so painting is held back to keep the grid
    // from redrawing at each row.
    gd_Dividas->setUpdatesEnabled(false);
    // Starts from zero so that a reload does not add to the previous sum: debts of 100.50 and
    // 49.50 give 150.00 each time.
    totalDivida_ = 0;
    for (dm.qr_Divida.First(); !dm.qr_Divida.Eof(); dm.qr_Divida.Next())
        totalDivida_ += dm.qr_Divida.FieldByName(QStringLiteral("VLRDIV"))->AsFloat();
    dm.qr_Divida.First();
    gd_Dividas->setUpdatesEnabled(true);
    gd_Dividas->ApplySelected();
    gd_DividasUpdateFooter();
}

// Addresses the footer by field name, not position, so the total stays under its column if the
// column list is reordered. It only formats the stored sum and moves no cursor.
void TfrmHistParc::gd_DividasUpdateFooter() {
    gd_Dividas->SetColumnFooter(QStringLiteral("VLRDIV"),
                                FormatFloat(QStringLiteral("#,##0.00"), totalDivida_));
}
