/*
 * Shows the suggested products of an order, with a quantity to type, an optional stock panel and a
 * filter between the whole document and one line. The rules and the list belong to the
 * TSugestaoProdutos passed in; this window passes on the user's actions and redraws what comes
 * back. Mostra applies the filter state and runs the dialog modally, and Confirma asks the rules
 * to insert. Two flags, filtroLigado_ and alterando_, keep changes made by the window or the rules
 * from being handled as new user actions.
 */
#include "order/NVFSUGPRO.h"

#include "foundation/NVUFNGEREstoque.h"
#include "order/NVFBotoesDialogo.h"
#include "order/NVUSugestaoProdutos.h"
#include "order/nvforder.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

TfrmSugPro::TfrmSugPro(TSugestaoProdutos& Sugestao, QWidget* parent)
    : TFormulario<QDialog>(parent), sugestao_(Sugestao), dsPro_(&Sugestao.Lista()) {
    setObjectName(QStringLiteral("frmSugPro"));
    setWindowTitle(QStringLiteral("Sugestão de produtos complementares"));
    auto* tudo = new QVBoxLayout(this);

    rgTipoFiltro = new QGroupBox(QStringLiteral("Sugestão para:"), this);
    rgTipoFiltro->setObjectName(QStringLiteral("rgTipoFiltro"));
    auto* lf = new QHBoxLayout(rgTipoFiltro);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), rgTipoFiltro);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbItem = new QRadioButton(rgTipoFiltro);
    rbItem->setObjectName(QStringLiteral("rbItem"));
    lf->addWidget(rbTodos);
    lf->addWidget(rbItem);
    auto* grupo = new QButtonGroup(this);
    // The ids 0 and 1 are the values TrocaFiltro passes on, and AplicaFiltro picks rbItem when
    // ItemFiltro() is 1, so the numbers must agree. idClicked follows clicks only, so setChecked
    // does not trigger it.
    grupo->addButton(rbTodos, 0);
    grupo->addButton(rbItem, 1);
    connect(grupo, &QButtonGroup::idClicked, this, [this](int id) { TrocaFiltro(id); });
    tudo->addWidget(rgTipoFiltro);

    auto* barra = new QHBoxLayout;
    BtnExcluir = new QPushButton(QStringLiteral("Exclui um item"), this);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    btMostraSaldo = new QPushButton(QStringLiteral("Saldo"), this);
    btMostraSaldo->setObjectName(QStringLiteral("btMostraSaldo"));
    btMostraSaldo->setCheckable(true);
    barra->addWidget(BtnExcluir);
    barra->addWidget(btMostraSaldo);
    barra->addStretch();
    tudo->addLayout(barra);

    stSaldo = new QSplitter(Qt::Vertical, this);
    stSaldo->setObjectName(QStringLiteral("stSaldo"));
    // Creating the grid and pnSaldo as children of the splitter is enough to make them its panes,
    // in order of creation: list above, stock below.
    gdsugpro = new TwwDBGrid(stSaldo);
    gdsugpro->setObjectName(QStringLiteral("gdsugpro"));
    gdsugpro->SetTitleLines(2);
    gdsugpro->KeyOptions = dgAllowDelete;
    gdsugpro->Selected.SetText(QStringLiteral("QTDITE\t10\tQtde\tF\n"
                                              "VLRITE\t12\tValor~Unitário\tT\n"
                                              "VLRMOV\t12\tValor~Total\tT\n"
                                              "REFPRO\t20\tReferência\tT\n"
                                              "DESMAT\t30\tDescrição\tT\n"
                                              "ESPMAT\t30\tEspecificação\tT\n"
                                              "ITEDIV\t10\tDivisão\tT\n"
                                              "ITESUB\t10\tSubdivisão\tT"));
    gdsugpro->SetDataSource(&dsPro_);
    pnSaldo = new QWidget(stSaldo);
    pnSaldo->setObjectName(QStringLiteral("pnSaldo"));
    auto* ls = new QVBoxLayout(pnSaldo);
    ls->setContentsMargins(0, 0, 0, 0);
    gdSaldo = new TwwDBGrid(pnSaldo);
    gdSaldo->setObjectName(QStringLiteral("gdSaldo"));
    gdSaldo->SetReadOnly(true);
    dsSaldo_.SetDataSet(&sugestao_.Pedido().dm.qrSaldoSugestao);
    gdSaldo->SetDataSource(&dsSaldo_);
    ls->addWidget(gdSaldo);
    pnSaldo->hide();
    tudo->addWidget(stSaldo, 1);

    const TBotoesDialogo b = CriaBotoesDialogo(
        this, tudo, QStringLiteral("Cancela. Via teclado use Esc"), QStringLiteral("   &OK"),
        QStringLiteral("Confirma. Via teclado use F12"), [this] { Confirma(); });
    btnCancelar = b.Cancelar;
    btnOK = b.OK;

    connect(BtnExcluir, &QPushButton::clicked, this, [this] {
        // Removing a row changes the current product, so the stock panel is brought up to date.
        sugestao_.Exclui();
        MostraSaldo();
    });
    connect(btMostraSaldo, &QPushButton::toggled, this, [this](bool) { MostraSaldo(); });
    // Only a change of QTDITE reaches the rules. While they run, alterando_ blocks further
    // changes, so fields they write cannot start them again.
    gdsugpro->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
        if (alterando_ || !f || f->FieldName.compare(QLatin1String("QTDITE"), Qt::CaseInsensitive) != 0)
            return;
        alterando_ = true;
        try {
            sugestao_.QuantidadeAlterada();
        } catch (...) {
            // Without this reset a single failure would leave later quantity changes ignored.
            alterando_ = false;
            throw;
        }
        alterando_ = false;
    };
    // A null field stands for a change of the record as a whole, such as a move to another row;
    // edits of a single field do not reload the stock.
    dsPro_.OnDataChange = [this](TDataSource*, TField* f) {
        if (!f && pnSaldo->isVisible()) MostraSaldo();
    };
    resize(900, 480);
}

// The grid is a child widget, destroyed by the base class after this class's members are gone.
// Clearing both handlers keeps them from running on a half-destroyed window.
TfrmSugPro::~TfrmSugPro() {
    gdsugpro->OnFieldChanged = nullptr;
    dsPro_.OnDataChange = nullptr;
}

void TfrmSugPro::AplicaFiltro() {
    rgTipoFiltro->setVisible(sugestao_.FiltroVisivel());
    rgTipoFiltro->setEnabled(sugestao_.FiltroVisivel());
    rbItem->setText(sugestao_.TextoItemLinha());
    (sugestao_.ItemFiltro() == 1 ? rbItem : rbTodos)->setChecked(true);
}

bool TfrmSugPro::Mostra() {
    AplicaFiltro();
    gdsugpro->ApplySelected();
    const bool ok = Dialogs().ShowModal(this) == QDialog::Accepted;
    // Rethrows what Confirma stored, now that the modal loop is over. The exchange empties falha_
    // first, so a later call does not throw the same failure again.
    if (falha_) std::rethrow_exception(std::exchange(falha_, nullptr));
    return ok;
}

void TfrmSugPro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Filter clicks count only from here until done, while the window is on screen.
    filtroLigado_ = true;
    gdsugpro->setFocus();
}

void TfrmSugPro::done(int r) {
    filtroLigado_ = false;
    QDialog::done(r);
}

// The flag stays down while the list and the radio buttons are rebuilt. If the rules ask for the
// window to close, it is rejected and the flag is left down.
void TfrmSugPro::TrocaFiltro(int Item) {
    if (!filtroLigado_) return;
    filtroLigado_ = false;
    sugestao_.TrocaFiltro(Item);
    AplicaFiltro();
    gdsugpro->ApplySelected();
    if (sugestao_.FecharJanela()) {
        reject();
        return;
    }
    filtroLigado_ = true;
    if (pnSaldo->isVisible()) MostraSaldo();
}

void TfrmSugPro::MostraSaldo() {
    pnSaldo->setVisible(btMostraSaldo->isChecked());
    if (!btMostraSaldo->isChecked()) return;
    TUniQuery& saldo = sugestao_.Pedido().dm.qrSaldoSugestao;
    TDataSet& l = sugestao_.Lista();
    const QString ref =
        l.Active() && !l.IsEmpty() ? l.FieldByName(QStringLiteral("REFPRO"))->AsString() : QString();
    // With the list closed or empty there is no reference; closing the query keeps the previous
    // product's stock from staying on screen.
    if (ref.isEmpty()) {
        saldo.Close();
        return;
    }
    MontaGradeSaldoDepositos(&saldo, gdSaldo, ref, Sessao && Sessao->ApenasEstoquesAtivos);
}

void TfrmSugPro::Confirma() {
    // F12 does not move the focus, so a quantity still being typed has to be written to the record
    // before the rules read it.
    gdsugpro->UpdateRecord();
    try {
        sugestao_.Confirma();
    } catch (...) {
        // Qt does not support exceptions passing through its event loop, so the failure is kept
        // and the window closed; Mostra throws it to the caller.
        falha_ = std::current_exception();
        reject();
        return;
    }
    accept();
}

void TfrmSugPro::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F12:
        Confirma();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Outside the two grids, Enter moves to the next control instead of reaching QDialog,
        // which would press the default button.
        if (!gdsugpro->hasFocus() && !gdSaldo->hasFocus()) {
            focusNextChild();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}
