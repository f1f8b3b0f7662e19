/*
 * Runs a search dialog over a data module that it owns. The two edits feed the module's Pesquisa,
 * and the grid over its query is enabled only when rows were found. A choice goes through
 * EscolheAtual, and the dialog is accepted only if that returns true; the module stays reachable
 * through dm(). The two derived classes supply just their data module and captions.
 */
#include "partners/NVFLCFarmacia.h"
#include "platform/Application.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An upper-case edit of at most 30 characters.
QLineEdit* edicao(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(30);
    // textEdited fires for the user's typing but not for setText, so the correction below does not
    // call this handler again. The cursor is put back because setText moves it to the end, which
    // would disturb typing in the middle.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

void mostra(const QString& texto) {
    Dialogs().MessageDlg(texto, QString(), TMsgDlgType::mtInformation, mbOK);
}

} // namespace

// ds_ points into the query of dm_, so dm_ must stay declared before ds_ in the class. The
// parameter dm is empty after the move; the body has to use dm_.
TfrmPesquisaFarmacia::TfrmPesquisaFarmacia(std::unique_ptr<TdmPesquisaFarmacia> dm, const QString& Titulo,
                                           const QString& Coluna, QWidget* parent)
    : TFormulario<QDialog>(parent), dm_(std::move(dm)), ds_(std::make_unique<TDataSource>(&dm_->qrPes)) {
    setWindowTitle(Titulo);
    resize(520, 400);
    auto* g = new QGridLayout(this);
    edInicia = edicao(this, "edInicia");
    edContem = edicao(this, "edContem");
    btPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btOK = new QPushButton(QStringLiteral("O&K"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    gd = new TwwDBGrid(this);
    gd->setObjectName(QStringLiteral("gd"));
    // Tabs separate field name, width, caption and a last flag: the caption "Doença" gives a
    // second entry ending in "\t40\tDoença\tT".
    gd->Selected.Assign(QStringList{dm_->ColunaCodigo().toLower() + QStringLiteral("\t10\tCódigo\tT"),
                                    dm_->ColunaDescricao().toLower() + QStringLiteral("\t40\t") + Coluna +
                                        QStringLiteral("\tT")});
    gd->SetDataSource(ds_.get());
    gd->ApplySelected();
    gd->SetReadOnly(true);
    gd->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Inicia com"), this), 0, 0);
    g->addWidget(edInicia, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Contém"), this), 1, 0);
    g->addWidget(edContem, 1, 1);
    g->addWidget(btPesquisar, 1, 2);
    g->addWidget(gd, 2, 0, 1, 3);
    g->addWidget(btOK, 3, 2);
    connect(btPesquisar, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btPesquisarClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(gd, &QAbstractItemView::doubleClicked, this, [this] { gdDblClick(); });
}

// Child widgets are deleted by the base destructor, after ds_ and dm_ are gone, so the grid must
// let go of the data source here.
TfrmPesquisaFarmacia::~TfrmPesquisaFarmacia() {
    gd->SetDataSource(nullptr);
}

void TfrmPesquisaFarmacia::btPesquisarClick() {
    focusNextChild();
    // Disabled before the search, so an empty or failing one leaves no grid to pick from.
    gd->setEnabled(false);
    switch (dm_->Pesquisa(edInicia->text(), edContem->text())) {
    case TdmPesquisaFarmacia::TPesquisa::SemCondicao:
        mostra(QStringLiteral("Selecione pelo menos uma condição!"));
        break;
    case TdmPesquisaFarmacia::TPesquisa::SemResultado:
        mostra(QStringLiteral("Nenhum Pedido satisfaz a condição de pesquisa!"));
        break;
    case TdmPesquisaFarmacia::TPesquisa::Encontrada:
        gd->setEnabled(true);
        gd->setFocus();
        break;
    }
}

void TfrmPesquisaFarmacia::gdDblClick() {
    if (dm_->EscolheAtual()) accept();
}

// With no row to choose this closes the dialog as rejected, whereas a double click leaves it open.
void TfrmPesquisaFarmacia::btOKClick() {
    if (dm_->EscolheAtual())
        accept();
    else
        reject();
}

void TfrmPesquisaFarmacia::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F12:
        if (btOK->isEnabled()) btOKClick();
        return;
    // Enter accepts only from the grid; elsewhere it just moves the focus on and starts no search.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (btOK->isEnabled() && gd->hasFocus())
            btOKClick();
        else
            focusNextChild();
        return;
    case Qt::Key_F4:
        if (btPesquisar->isEnabled()) Protegido(this, [this] { btPesquisarClick(); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

Tfrmlccid::Tfrmlccid(TCustomConnection* Db, QWidget* parent)
    : TfrmPesquisaFarmacia(std::make_unique<Tdmlccid>(Db), QStringLiteral("Pesquisa Doenças"),
                           QStringLiteral("Doença"), parent) {
    setObjectName(QStringLiteral("frmlccid"));
}

Tfrmlcdro::Tfrmlcdro(TCustomConnection* Db, QWidget* parent)
    : TfrmPesquisaFarmacia(std::make_unique<Tdmlcdro>(Db), QStringLiteral("Pesquisa Remédios"),
                           QStringLiteral("Remédio"), parent) {
    setObjectName(QStringLiteral("frmlcdro"));
}
