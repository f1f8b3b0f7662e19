/*
 * Takes words typed by the user, has the data module search for products, and returns the REFPRO
 * of the row chosen in the grid. LocalizaFonetica seeds the dialog and runs it; AoMostrar starts a
 * search at once when a seed was given. The data source's change event keeps filmat_ and codmat_
 * on the current row, and Escolher tests that pair before it accepts. The product query has to
 * stay open until Escolher has read the reference from it, as AoFechar closes it.
 */
#include "lookups/NVFLCPROFON.h"

#include "foundation/NVSpliter.h"
#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"
#include "platform/SysUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmAchaProFon* frmAchaProFon = nullptr;

TfrmAchaProFon::TfrmAchaProFon(TdmAchaProFon* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm) {
    // The first form built registers itself here. AchaProFon relies on this: it creates the form
    // without storing the pointer.
    if (!frmAchaProFon) frmAchaProFon = this;
    setObjectName(QStringLiteral("frmAchaProFon"));
    setWindowTitle(QStringLiteral("Pesquisa Fonética de produtos"));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    ttSplitter1 = new TnvSplitter(TAlign::alLeft);
    ttSplitter1->setObjectName(QStringLiteral("ttSplitter1"));
    pnFiltros = new QWidget;
    pnFiltros->setObjectName(QStringLiteral("pnFiltros"));
    auto* filtros = new QVBoxLayout(pnFiltros);
    auto* paginas = new QTabWidget;
    auto* geral = new QWidget;
    auto* campos = new QFormLayout(geral);
    edNMProduto = EditFiltro("edNMProduto", 30);
    campos->addRow(QStringLiteral("Produto:"), edNMProduto);
    paginas->addTab(geral, QStringLiteral("Geral"));
    filtros->addWidget(paginas, 1);
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btOK = new QPushButton(QStringLiteral("   O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    for (QPushButton* b : {btPesquisar, btOK}) {
        // Auto-default buttons in a dialog react to Enter on their own; this is turned off so that
        // TeclaPropria decides what Enter does.
        b->setAutoDefault(false);
        filtros->addWidget(b);
    }
    GridProdutos = new TwwDBGrid;
    GridProdutos->setObjectName(QStringLiteral("GridProdutos"));
    GridProdutos->SetDataSource(&Dm->SrcProduto);
    GridProdutos->SetReadOnly(true);
    GridProdutos->SetOptions(GridProdutos->Options() | dgRowSelect);
    GridProdutos->Selected.Assign(
        QStringList{QStringLiteral("FILMAT\t3\tFilial\tF"), QStringLiteral("CODMAT\t5\tCódigo\tF"),
                    QStringLiteral("REFPRO\t20\tReferência\tF"), QStringLiteral("DESMAT\t30\tDescrição\tF"),
                    QStringLiteral("ESPMAT\t30\tEspecificação\tF"), QStringLiteral("NOMDIV\t20\tDivisão\tF"),
                    QStringLiteral("NOMSUB\t20\tSub-Divisão\tF")});
    GridProdutos->ApplySelected();
    GridProdutos->setEnabled(false);
    ttSplitter1->addWidget(pnFiltros);
    ttSplitter1->addWidget(GridProdutos);
    layout->addWidget(ttSplitter1);
    DefineGradeResultado(GridProdutos);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    // A null field stands for a change of row or of the whole result, not of one column, so only
    // then is the key read again.
    Dm->SrcProduto.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) LinhaAtual();
    };
}

TfrmAchaProFon::~TfrmAchaProFon() {
    // The data source belongs to the data module, which this form does not delete; a handler left
    // in place would call into a destroyed form.
    dm_->SrcProduto.OnDataChange = nullptr;
    if (frmAchaProFon == this) frmAchaProFon = nullptr;
}

void TfrmAchaProFon::LinhaAtual() {
    TDataSet& q = dm_->qrDin_Produto;
    const bool linha = q.Active() && !q.IsEmpty();
    filmat_ = linha ? q.FieldByName(QStringLiteral("FILMAT"))->AsString() : QString();
    codmat_ = linha ? q.FieldByName(QStringLiteral("CODMAT"))->AsString() : QString();
}

bool TfrmAchaProFon::LocalizaFonetica(QString& Texto, const QString& TextoPedido) {
    referencia_.clear();
    filmat_.clear();
    codmat_.clear();
    edNMProduto->setText(TextoPedido);
    // Must be set before the dialog runs, as AoMostrar reads it. With Texto "ABC" and TextoPedido
    // "mesa" the box ends up showing "ABC" and is searched; with Texto blank, "mesa" stays and
    // waits for the button.
    inicial_ = Texto;
    const bool ok = ExecutaModal();
    Texto = ok ? referencia_ : QString();
    return true;
}

void TfrmAchaProFon::Pesquisar() {
    GridProdutos->setEnabled(false);
    filmat_.clear();
    codmat_.clear();
    const QString texto = edNMProduto->text();
    if (texto.trimmed().isEmpty()) {
        dm_->Pesquisa(texto); // the message; nothing is sent
        throw EAbort();
    }
    bool achou = false;
    {
        TCursorEspera espera;
        achou = dm_->Pesquisa(texto);
    }
    if (!achou) {
        ttSplitter1->Restaura();
        edNMProduto->setFocus();
        return;
    }
    LinhaAtual();
    GridProdutos->setEnabled(true);
    GridProdutos->setFocus();
}

void TfrmAchaProFon::Escolher() {
    if ((filmat_ + codmat_).trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nenhum produto foi selecionado"), QStringLiteral("Erro"), 0);
        return;
    }
    // Read before accept, while the query still stands on the chosen row.
    referencia_ = dm_->qrDin_Produto.FieldByName(QStringLiteral("REFPRO"))->AsString();
    accept();
}

bool TfrmAchaProFon::TeclaPropria(QKeyEvent* e) {
    // Enter chooses whatever has the focus, once a result is open
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btOK->isEnabled() &&
        dm_->qrDin_Produto.Active()) {
        // A search that found no row also lands here; the key is then blank and Escolher shows its
        // message instead of closing.
        Executa([this] { Escolher(); });
        return true;
    }
    return false;
}

void TfrmAchaProFon::AoMostrar() {
    if (!inicial_.trimmed().isEmpty()) {
        edNMProduto->setText(inicial_);
        Executa([this] { Pesquisar(); });
    } else {
        ttSplitter1->Restaura();
    }
}

void TfrmAchaProFon::AoFechar() {
    dm_->CFG.Close();
    dm_->qrDin_Produto.Close();
}

TfrmAchaProFon& AchaProFon() {
    if (!frmAchaProFon) {
        if (!dmAchaProFon) dmAchaProFon = new TdmAchaProFon;
        new TfrmAchaProFon(dmAchaProFon);
    }
    return *frmAchaProFon;
}
