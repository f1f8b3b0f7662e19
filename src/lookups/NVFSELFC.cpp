/*
 * Searches productions by seller and period and turns the chosen one into text lines for the
 * caller. SelecionaFabricacoes stores the caller's list and branch, then runs the dialog;
 * Pesquisar fills the grid from the filters, and Escolher writes the lines and accepts. An
 * Escolher that ends in a message leaves the dialog open and the caller's list unchanged. The data
 * module belongs to the caller and is closed, not freed, when the dialog closes.
 */
#include "lookups/NVFSELFC.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLookupSelecao.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelfColor::TfrmSelfColor(TdmSelfColor* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm) {
    setObjectName(QStringLiteral("frmSelfColor"));
    setWindowTitle(QStringLiteral("Pesquisa Fabricações SelfColor"));
    resize(820, 480);
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    auto* vendedor = new QGroupBox(QStringLiteral("Vendedor"));
    auto* lv = new QHBoxLayout(vendedor);
    chVendedor = CaixaFiltro("chVendedor", QStringLiteral("Vendedor"));
    cbvendedor = ComboFiltro("cbvendedor");
    lv->addWidget(chVendedor);
    lv->addWidget(cbvendedor, 1);
    filtros->addWidget(vendedor, 1);
    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* lp = new QHBoxLayout(periodo);
    dtde = new TDataFiltro;
    dtde->setObjectName(QStringLiteral("dtde"));
    dtate = new TDataFiltro;
    dtate->setObjectName(QStringLiteral("dtate"));
    lp->addWidget(new QLabel(QStringLiteral("De:")));
    lp->addWidget(dtde);
    lp->addWidget(new QLabel(QStringLiteral("Até:")));
    lp->addWidget(dtate);
    filtros->addWidget(periodo);
    layout->addLayout(filtros);
    layout->addLayout(BotoesPesquisaOk(btPesquisar, "btPesquisar", btOK, "btOK"));
    gdSelfColor = new TwwDBGrid;
    gdSelfColor->setObjectName(QStringLiteral("gdSelfColor"));
    gdSelfColor->SetDataSource(&Dm->ds_BaseCor);
    gdSelfColor->SetReadOnly(true);
    gdSelfColor->Selected.Assign(
        QStringList{QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("ID\t15\tNúmero\tT"),
                    QStringLiteral("APEUSU\t20\tVendedor\tT"), QStringLiteral("DATINC\t15\tData\tT"),
                    QStringLiteral("DESMAT\t40\tProduto\tT"), QStringLiteral("QTDMOV\t10\tQuantidade\tT"),
                    QStringLiteral("VLRMOV\t10\tTotal\tT")});
    gdSelfColor->ApplySelected();
    layout->addWidget(gdSelfColor, 1);
    DefineGradeResultado(gdSelfColor);
    connect(chVendedor, &QCheckBox::toggled, this,
            [this](bool marcado) { PintaHabilitado(cbvendedor, marcado); });
    // The box starts unticked and so sends no toggled signal; the combo's first state has to be
    // set by hand.
    PintaHabilitado(cbvendedor, false);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
}

void TfrmSelfColor::AoMostrar() {
    if (dmDominio) CarregaComboDominio(*cbvendedor, 55);
}

// Runs after Escolher has copied the lines into the caller's list, so closing the queries loses
// nothing of the choice.
void TfrmSelfColor::AoFechar() {
    dm_->Fecha();
}

void TfrmSelfColor::Pesquisar() {
    focusNextChild(); // a day being typed is taken
    TFiltrosSelfColor f;
    f.Filial = filial_;
    f.De = dtde->Data();
    f.Ate = dtate->Data();
    // The dates are checked before the query runs, so after the warning the grid still shows the
    // previous result.
    if (f.PeriodoInvertido()) {
        Mensagem(QStringLiteral("Data inicial maior que data final."), QStringLiteral("Aviso"), 1);
        return;
    }
    // A ticked box with no seller chosen counts as no seller filter, rather than as a search for
    // an empty code.
    f.Vendedor = chVendedor->isChecked() && !cbvendedor->currentText().trimmed().isEmpty();
    f.CodigoVendedor = cbvendedor->Value();
    {
        // The block ends the hourglass as soon as the query returns, also when it throws.
        TCursorEspera espera;
        dm_->Pesquisa(f);
    }
    // The format belongs to the field of the opened query, so it is set again after each search.
    FormataCampoNumerico(dm_->qr_BaseCor.FindField(QStringLiteral("VLRMOV")), 12, 2);
}

void TfrmSelfColor::Escolher() {
    setFocus();
    // Two different empty cases are told apart: no row in the grid here, and below a row whose
    // production yields no lines.
    if (!dm_->qr_BaseCor.Active() || dm_->qr_BaseCor.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhuma produção foi selecionada"), QStringLiteral("Erro"), 0);
        return;
    }
    const std::vector<TLinhaFabricacao> linhas = dm_->LinhasProducao();
    if (linhas.empty()) {
        Mensagem(QStringLiteral("Produção não contém nenhum item"), QStringLiteral("Erro"), 0);
        return;
    }
    QStringList texto;
    // The lines are written to a local list first. A value that EscreveFabricacoes refuses ends in
    // a warning with the dialog still open, and the caller gets either the complete list or none.
    try {
        texto = ListasPedido::EscreveFabricacoes(linhas);
    } catch (const EListaPedido& e) {
        Mensagem(e.Message, QStringLiteral("Aviso"), 1);
        return;
    }
    if (lista_) *lista_ = texto;
    accept();
}

bool TfrmSelfColor::SelecionaFabricacoes(QStringList& Lista, const QString& /*Texto*/,
                                         const QString& Filial) {
    lista_ = &Lista;
    filial_ = Filial;
    const bool ok = ExecutaModal();
    // The pointer refers to the caller's list and is valid for this one run; a later Escolher must
    // not write through it.
    lista_ = nullptr;
    return ok;
}
