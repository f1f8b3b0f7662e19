/*
 * Lets the user choose a level-1 code in a combo, shows the activities below it as a tree and
 * hands the chosen node's text to the caller. Showing the dialog refills the combo, and picking an
 * entry there rebuilds the tree. Moving through the tree records the node's text in the shared
 * Selecionado, which double click and Ok both read. The caller's AoEscolher then decides whether
 * the dialog closes. One instance serves the whole process, so the callback and the last selection
 * outlive a single opening.
 */
#include "partners/NVFCNAE.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Application.h"
#include "platform/MapListCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

QString TfrmCNAE::Selecionado;

namespace {
// A text counts as finest level when its ninth character is a hyphen: "12345678-" passes,
// "1234567-8" does not. The size is tested first because at() must not be asked for a position
// beyond the end.
bool finoNivel(const QString& texto) {
    return texto.size() >= 9 && texto.at(8) == QLatin1Char('-');
}
} // namespace

TfrmCNAE::TfrmCNAE(TCustomConnection* Conexao, QWidget* parent)
    : TFormulario<QDialog>(parent), conexao_(Conexao) {
    setObjectName(QStringLiteral("frmCNAE"));
    setWindowTitle(QStringLiteral("Pesquisa CNAE - Classificação Nacional de Atividades Econômicas"));
    resize(640, 480);
    auto* g = new QGridLayout(this);
    db_nivel1 = new TMapListCombo(this);
    db_nivel1->setObjectName(QStringLiteral("db_nivel1"));
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    BtContrairTudo = new QPushButton(QStringLiteral("&Contrai"), this);
    BtExpandirTudo = new QPushButton(QStringLiteral("&Expande"), this);
    bt_cancela = new QPushButton(QStringLiteral("C&ancelar"), this);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    g->addWidget(new QLabel(QStringLiteral("Código CNAE:"), this), 0, 0);
    g->addWidget(db_nivel1, 0, 1, 1, 3);
    g->addWidget(TreeView, 1, 0, 1, 4);
    g->addWidget(BtContrairTudo, 2, 0);
    g->addWidget(BtExpandirTudo, 2, 1);
    g->addWidget(bt_cancela, 2, 2);
    g->addWidget(btOk, 2, 3);
    // The activated signal comes from a user's choice only, so filling the combo in FormShow does
    // not build a tree.
    connect(db_nivel1, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { db_nivel1CloseUp(); }); });
    // Clearing the tree can report a null current item; it is ignored, so the last chosen text
    // stays.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* item) {
        if (item) Selecionado = item->text(0);
    });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { TreeViewDblClick(); });
    connect(BtContrairTudo, &QPushButton::clicked, TreeView, &QTreeWidget::collapseAll);
    connect(BtExpandirTudo, &QPushButton::clicked, TreeView, &QTreeWidget::expandAll);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(bt_cancela, &QPushButton::clicked, this, [this] { bt_cancelaClick(); });
}

void TfrmCNAE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Protegido(this, [this] { FormShow(); });
}

void TfrmCNAE::FormShow() {
    CarregaComboDominioFiltro(*db_nivel1, 91, QStringLiteral("NIVNAE = 1"));
}

void TfrmCNAE::db_nivel1CloseUp() {
    if (!db_nivel1->currentText().trimmed().isEmpty()) MontaArvore();
}

// Relies on the nodes arriving with each parent before its children: Pai is an index into the
// items already made. A node with Pai -1 becomes a root, one with Pai 0 hangs under the first
// item.
void TfrmCNAE::MontaArvore() {
    const auto nos = MontaArvoreCNAE(LinhasCNAE(conexao_, db_nivel1->currentText()));
    TreeView->setUpdatesEnabled(false);
    TreeView->clear();
    std::vector<QTreeWidgetItem*> itens;
    for (const TNoCNAE& no : nos) {
        QTreeWidgetItem* item =
            no.Pai < 0 ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(itens[size_t(no.Pai)]);
        item->setText(0, no.Texto);
        item->setData(0, Qt::UserRole, no.Codigo);
        itens.push_back(item);
    }
    TreeView->setUpdatesEnabled(true);
}

// Double clicks on upper levels do nothing here, leaving them to open and close branches. Without
// a callback a finest-level node closes the dialog.
void TfrmCNAE::TreeViewDblClick() {
    if (!finoNivel(Selecionado)) return;
    if (!AoEscolher || AoEscolher(Selecionado)) close();
}

// With a callback set, the text goes to it whatever its level, and its answer alone decides; the
// level test applies only when there is none.
void TfrmCNAE::btOkClick() {
    if (AoEscolher ? AoEscolher(Selecionado) : finoNivel(Selecionado)) close();
}

void TfrmCNAE::bt_cancelaClick() {
    close();
    Mensagem(QStringLiteral("Nenhum código de CNAE foi selecionado!"), QStringLiteral("Aviso"), 1);
}

// The connection is replaced on each call, so the shared dialog queries the present caller's
// database. AoEscolher is not reset, so a caller that needs its own must assign it before showing.
TfrmCNAE& FormCNAE(TCustomConnection* Conexao) {
    static TfrmCNAE* f = nullptr;
    if (!f) f = new TfrmCNAE(Conexao);
    f->DefineConexao(Conexao);
    return *f;
}
