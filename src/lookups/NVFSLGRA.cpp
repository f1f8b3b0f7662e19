/*
 * Runs a stock search in two phases that HabilitaPesquisa switches between: criteria open for
 * editing with no result, or a result on show with the criteria locked. btPesquisarClick copies
 * the controls into a TEntradasSaldoGrade, lets regras_ run the search, then hands the resulting
 * column layout to the grid. The display kind chosen above the grid reaches regras_ through
 * TipoExibicao, and UpdateHidden must follow for the grid to show it. The screen, its rules and
 * its data-bound controls all work on the same dm_, so closing a query there also empties what the
 * controls show.
 */
#include "lookups/NVFSLGRA.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGERControles.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLookup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tag 1 lets HabilitaPorTag find the combo, as chFilialClick does for DBFilial. HelpContext 1
// marks a required criterion; DBTabelaAtacado is the one combo built without it.
TMapListCombo* Combo(const char* nome, bool Obrigatorio) {
    auto* c = new TMapListCombo;
    c->setObjectName(QLatin1String(nome));
    c->setProperty("Tag", 1);
    if (Obrigatorio) c->setProperty("HelpContext", 1);
    return c;
}

QGroupBox* Grupo(const char* nome, const QString& titulo) {
    auto* g = new QGroupBox(titulo);
    g->setObjectName(QLatin1String(nome));
    return g;
}

} // namespace

// regras_ is built from dm_, so dm_ has to stay declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
TfrmSaldoGrade::TfrmSaldoGrade(TCustomConnection* Uni, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Uni), regras_(dm_) {
    setObjectName(QStringLiteral("frmSaldoGrade"));
    setWindowTitle(QStringLiteral("Saldo Por Grade"));
    resize(960, 540);
    for (TDataSet* d : dm_.DataSets())
        RegistraDataSets(this, {d});

    const TPainelConsulta painel = MontaPainelConsulta(this, "nvsEsq", true);
    nvsEsq = painel.Divisor;
    painel.Painel->setMinimumWidth(270);
    QVBoxLayout* le = painel.Condicoes;

    gbFilial = Grupo("gbFilial", QStringLiteral("Filial"));
    auto* lfi = new QHBoxLayout(gbFilial);
    chFilial = new QCheckBox;
    chFilial->setObjectName(QStringLiteral("chFilial"));
    DBFilial = Combo("DBFilial", true);
    lfi->addWidget(chFilial);
    lfi->addWidget(DBFilial, 1);
    le->addWidget(gbFilial);

    gbProduto = Grupo("gbProduto", QStringLiteral("Produto:"));
    auto* lp = new QFormLayout(gbProduto);
    edREFBAS = new QLineEdit;
    edREFBAS->setObjectName(QStringLiteral("edREFBAS"));
    edREFBAS->setMaxLength(20);
    edREFBAS->setProperty("Tag", 1);
    edREFBAS->setProperty("HelpContext", 1);
    btREFBAS = new QToolButton;
    btREFBAS->setObjectName(QStringLiteral("btREFBAS"));
    btREFBAS->setText(QStringLiteral("..."));
    auto* linha = new QHBoxLayout;
    linha->addWidget(edREFBAS);
    linha->addWidget(btREFBAS);
    lp->addRow(QStringLiteral("Referência básica:"), linha);
    DBDESMAT = CampoConsulta("DBDESMAT", &dm_.dsProduto, "DESMAT");
    DBESPMAT = CampoConsulta("DBESPMAT", &dm_.dsProduto, "ESPMAT");
    DBDESDEP = CampoConsulta("DBDESDEP", &dm_.dsProduto, "DESDEP");
    lp->addRow(QStringLiteral("Descrição:"), DBDESMAT);
    lp->addRow(QStringLiteral("Especificação:"), DBESPMAT);
    lp->addRow(QStringLiteral("Departamento"), DBDESDEP);
    // GrupoClasses fills both arrays by position, and they are then copied to the named members:
    // index 0 is LBCLASS1 with DBCLASS1, index 3 is LBCLASS4 with DBCLASS4. The label texts come
    // later, from the configuration read in FormShow.
    std::array<QLabel*, 4> rotulos;
    std::array<TDBEdit*, 4> classes;
    gbClasses = GrupoClasses(&dm_.dsProduto, "LBCLASS", "DBCLASS", rotulos, classes);
    LBCLASS1 = rotulos[0], LBCLASS2 = rotulos[1], LBCLASS3 = rotulos[2], LBCLASS4 = rotulos[3];
    DBCLASS1 = classes[0], DBCLASS2 = classes[1], DBCLASS3 = classes[2], DBCLASS4 = classes[3];
    lp->addRow(gbClasses);
    le->addWidget(gbProduto);

    gbSaldo = Grupo("gbSaldo", QStringLiteral("Consulta Saldo:"));
    auto* ls = new QFormLayout(gbSaldo);
    edSaldoAte = new TDataFiltro;
    edSaldoAte->setObjectName(QStringLiteral("edSaldoAte"));
    edSaldoAte->setProperty("Tag", 1);
    edSaldoAte->setProperty("HelpContext", 1);
    ls->addRow(QStringLiteral("Saldo até Dia:"), edSaldoAte);
    le->addWidget(gbSaldo);

    gbEstoque = Grupo("gbEstoque", QStringLiteral("Estoque:"));
    auto* les = new QHBoxLayout(gbEstoque);
    DBEstoque = Combo("DBEstoque", true);
    les->addWidget(DBEstoque);
    le->addWidget(gbEstoque);

    gbTabelas = Grupo("gbTabelas", QStringLiteral("Tabela de Preço:"));
    auto* lt = new QFormLayout(gbTabelas);
    DBTabelaVarejo = Combo("DBTabelaVarejo", true);
    DBTabelaAtacado = Combo("DBTabelaAtacado", false);
    lt->addRow(QStringLiteral("Varejo:"), DBTabelaVarejo);
    lt->addRow(QStringLiteral("Atacado:"), DBTabelaAtacado);
    le->addWidget(gbTabelas);
    le->addStretch();

    auto* botoes = new QHBoxLayout;
    btCancelar = new QPushButton(QStringLiteral("&Cancela"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setToolTip(QStringLiteral("Cancela a pesquisa. Via teclado use Esc."));
    btCancelar->setEnabled(false);
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btPesquisar->setToolTip(
        QStringLiteral("Localizar bônus conforme os dados informados. Via teclado use F4"));
    for (QPushButton* b : {btCancelar, btPesquisar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    le->addLayout(botoes);

    auto* direita = new QWidget;
    auto* ld = new QVBoxLayout(direita);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Tipo de Exibição:")));
    edFiltroColunas = new QComboBox;
    edFiltroColunas->setObjectName(QStringLiteral("edFiltroColunas"));
    // The item data, not the caption, is what Tipo() returns. "E" has to stay the first item,
    // because edFiltroColunasChange falls back to index 0 and to 'E' together.
    edFiltroColunas->addItem(QStringLiteral("Estoque"), QStringLiteral("E"));
    edFiltroColunas->addItem(QStringLiteral("Preço Varejo"), QStringLiteral("V"));
    edFiltroColunas->addItem(QStringLiteral("Preço Atacado"), QStringLiteral("A"));
    topo->addWidget(edFiltroColunas);
    topo->addStretch();
    ld->addLayout(topo);
    grdPesquisa = new TwwDBGrid;
    grdPesquisa->setObjectName(QStringLiteral("grdPesquisa"));
    grdPesquisa->SetDataSource(&dm_.dsPesquisa);
    grdPesquisa->SetReadOnly(true);
    grdPesquisa->SetTitleLines(3);
    // Text is forced to black, and the FILIAL and ITEDIV columns take the disabled colour, which
    // sets the row headings apart from the values. The field may be null, so it is tested before
    // its name is read.
    grdPesquisa->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        texto = Qt::black;
        if (f && (f->FieldName.compare(QLatin1String("FILIAL"), Qt::CaseInsensitive) == 0 ||
                  f->FieldName.compare(QLatin1String("ITEDIV"), Qt::CaseInsensitive) == 0))
            fundo = CorDesabilitado;
    };
    ld->addWidget(grdPesquisa, 1);
    nvsEsq->addWidget(direita);
    nvsEsq->setStretchFactor(1, 1);

    // The signals are connected only after the controls are filled. Adding the first item to an
    // empty combo already changes its index, so an earlier connection would run
    // edFiltroColunasChange on a half-built screen.
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    connect(chFilial, &QCheckBox::toggled, this, [this] { chFilialClick(); });
    connect(btREFBAS, &QToolButton::clicked, this, [this] { edREFBASCustomDlg(); });
    connect(edFiltroColunas, &QComboBox::currentIndexChanged, this, [this] { edFiltroColunasChange(); });
    FiltraEventos(this);
}

// The child controls are deleted by the QWidget destructor, which runs after dm_ has been
// destroyed. They are therefore detached here, while the data sources they point to still exist.
TfrmSaldoGrade::~TfrmSaldoGrade() {
    DesligaControles(this);
}

// Qt may send several show events to one window. The flag lets only the first one load the
// defaults, so criteria already typed are not overwritten, and it is set before FormShow so that a
// nested show event cannot start a second load.
void TfrmSaldoGrade::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// Fills the lists first and sets the defaults afterwards, since SetValue picks an entry from a
// list that must already be loaded. HabilitaPesquisa(true) comes last and puts the screen into its
// editing phase.
void TfrmSaldoGrade::FormShow() {
    Protegido(this, [this] {
        CarregaComboDominio(*DBFilial, 31);
        // Both price lists come from domain 159, split by VAREJO: 0 goes only to retail, 1, 3 and
        // 4 only to wholesale, and 2 appears in both.
        CarregaComboDominioFiltro(*DBTabelaVarejo, 159, QStringLiteral("VAREJO IN (0, 2)"));
        CarregaComboDominioFiltro(*DBTabelaAtacado, 159, QStringLiteral("VAREJO IN (1, 2, 3, 4)"));
        CarregaComboDominio(*DBEstoque, 68);
        dm_.AbreConfiguracao();
        QLabel* rotulos[] = {LBCLASS1, LBCLASS2, LBCLASS3, LBCLASS4};
        // The captions come from the fields CLASS1 to CLASS4, so i = 0 reads CLASS1 and i = 3
        // reads CLASS4. Without a configuration row there is nothing to read and the labels are
        // left blank.
        for (int i = 0; i < 4; ++i)
            rotulos[i]->setText(
                dm_.qrCFG.IsEmpty()
                    ? QString()
                    : dm_.qrCFG.FieldByName(QStringLiteral("CLASS%1").arg(i + 1))->AsString());
        if (!dm_.qrCFG.IsEmpty())
            DBTabelaVarejo->SetValue(dm_.qrCFG.FieldByName(QStringLiteral("PREVAR"))->AsString());
        if (DBTabelaAtacado->count() > 0) DBTabelaAtacado->setCurrentIndex(0);
        edSaldoAte->DefineData(Clock().Now().date());
        DBEstoque->SetValue(QStringLiteral("0"));
        HabilitaPesquisa(true);
    });
}

// Gives the one-letter code of the current display kind. With no current item the data converts to
// an empty text, and 'E' is the answer.
QChar TfrmSaldoGrade::Tipo() const {
    const QString t = edFiltroColunas->currentData().toString();
    return t.isEmpty() ? QLatin1Char('E') : t.at(0);
}

// Switches the phase: true opens the criteria and btPesquisar, false locks them and leaves
// btCancelar as the way back. The two buttons are therefore not enabled together.
void TfrmSaldoGrade::HabilitaPesquisa(bool Habilita) {
    btCancelar->setEnabled(!Habilita);
    btPesquisar->setEnabled(Habilita);
    for (QWidget* w : std::initializer_list<QWidget*>{chFilial, DBFilial, edREFBAS, btREFBAS, edSaldoAte,
                                                      DBTabelaVarejo, DBTabelaAtacado, DBEstoque})
        w->setEnabled(Habilita);
    // The loop above has just enabled DBFilial regardless of its check box, so chFilialClick has
    // to run after it to disable the combo again when the box is clear. In the result phase the
    // display kind is applied instead, because the search has just brought a new layout.
    if (Habilita)
        chFilialClick();
    else
        regras_.TipoExibicao(Tipo(), !DBTabelaAtacado->Value().isEmpty());
    grdPesquisa->UpdateHidden();
    // The parent of gbFilial is the panel that holds all the criteria groups, so this repaints the
    // whole left side and not only the branch group.
    PintaControles(gbFilial->parentWidget());
}

// The branch combo is usable only while the box is both checked and enabled; the second test keeps
// it locked during a result. Clearing the box also drops the chosen branch, so no leftover value
// goes into the next search.
void TfrmSaldoGrade::chFilialClick() {
    HabilitaPorTag(gbFilial, 1, chFilial->isChecked() && chFilial->isEnabled());
    if (!chFilial->isChecked()) DBFilial->setCurrentIndex(-1);
}

void TfrmSaldoGrade::FechaPesquisa() {
    regras_.FechaPesquisa();
}

// Works on a copy that regras_ may complete or replace. The field is rewritten only on success; a
// failed choice leaves the typed text in place.
void TfrmSaldoGrade::SelecionaProduto(const QString& RefBas) {
    QString referencia = RefBas;
    if (regras_.SelecionaProduto(referencia)) edREFBAS->setText(referencia);
}

// A blank reference closes the product query, so the description, department and class fields stop
// showing the previous product.
void TfrmSaldoGrade::edREFBASExit() {
    Protegido(this, [this] {
        if (edREFBAS->text().trimmed().isEmpty())
            dm_.qrProduto.Close();
        else
            SelecionaProduto(edREFBAS->text());
    });
}

// An empty reference stands for "nothing typed" and takes the same route as a typed one, so the
// result is written back in one place.
void TfrmSaldoGrade::edREFBASCustomDlg() {
    Protegido(this, [this] { SelecionaProduto(QString()); });
}

// F4 starts the search without moving the focus, so the exit handling of edREFBAS would not have
// run for a reference just typed. It is called by hand here, before the text is read.
void TfrmSaldoGrade::btPesquisarClick() {
    if (QWidget* f = QApplication::focusWidget(); f == edREFBAS) edREFBASExit();
    Protegido(this, [this] {
        TEntradasSaldoGrade e;
        e.Referencia = edREFBAS->text();
        e.FilialMarcada = chFilial->isChecked();
        e.Filial = DBFilial->Value();
        e.Data = edSaldoAte->Data();
        e.Estoque = DBEstoque->Value();
        e.TabelaVarejo = DBTabelaVarejo->Value();
        e.TabelaAtacado = DBTabelaAtacado->Value();
        TCampoSaldoGrade campo = TCampoSaldoGrade::Nenhum;
        // On failure campo names the criterion to correct, and the focus goes there if that
        // control is enabled; DBFilial, for one, is disabled while its box is clear.
        if (!regras_.Pesquisa(e, &campo)) {
            QWidget* alvo = nullptr;
            switch (campo) {
            case TCampoSaldoGrade::Referencia:
                alvo = edREFBAS;
                break;
            case TCampoSaldoGrade::Data:
                alvo = edSaldoAte;
                break;
            case TCampoSaldoGrade::Filial:
                alvo = DBFilial;
                break;
            case TCampoSaldoGrade::TabelaVarejo:
                alvo = DBTabelaVarejo;
                break;
            case TCampoSaldoGrade::Estoque:
                alvo = DBEstoque;
                break;
            default:
                break;
            }
            if (alvo && alvo->isEnabled()) alvo->setFocus();
            if (campo == TCampoSaldoGrade::Nenhum) btCancelarClick(); // an empty pivot resets the screen
            return;
        }
        // The layout must be in the grid before HabilitaPesquisa(false), which applies the display
        // kind and then updates the hidden columns of that layout.
        grdPesquisa->Selected.Assign(regras_.Layout());
        grdPesquisa->ApplySelected();
        HabilitaPesquisa(false);
    });
}

void TfrmSaldoGrade::btCancelarClick() {
    FechaPesquisa();
    HabilitaPesquisa(true);
}

// The wholesale display needs a wholesale table. If 'A' is chosen with DBTabelaAtacado empty, the
// combo goes back to index 0 and the display kind to 'E'. The blocker keeps that index change from
// calling this method again.
void TfrmSaldoGrade::edFiltroColunasChange() {
    Protegido(this, [this] {
        const bool atacado = !DBTabelaAtacado->Value().isEmpty();
        regras_.TipoExibicao(Tipo(), atacado);
        if (Tipo() == QLatin1Char('A') && !atacado) {
            const QSignalBlocker b(edFiltroColunas);
            edFiltroColunas->setCurrentIndex(0);
            regras_.TipoExibicao(QLatin1Char('E'), atacado);
        }
        grdPesquisa->UpdateHidden();
    });
}

bool TfrmSaldoGrade::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // F4 is consumed even while a result is on show and the search is disabled. With Ctrl held
        // it is left alone, so Ctrl+F4 keeps its usual meaning.
        if (k->key() == Qt::Key_F4 && !(k->modifiers() & Qt::ControlModifier)) {
            if (btPesquisar->isEnabled()) btPesquisarClick();
            return true;
        }
        // Esc goes back one step at a time: with a result on show it returns to the criteria, and
        // only from there does it close the screen.
        if (k->key() == Qt::Key_Escape) {
            if (!btCancelar->isEnabled())
                close();
            else
                btCancelarClick();
            return true;
        }
        // Enter moves to the next control, except in the grid. The grid's direct children are
        // tested too, since the key may arrive at an inner widget and not at the grid itself.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto* ativo = qobject_cast<QWidget*>(o);
            if (ativo == grdPesquisa || (ativo && ativo->parentWidget() == grdPesquisa)) return false;
            focusNextChild();
            return true;
        }
    }
    // Disabling a focused field makes Qt take the focus away from it. The enabled test keeps
    // HabilitaPesquisa(false) from setting off another product lookup that way.
    if (o == edREFBAS && SaidaDoCampo(e) && edREFBAS->isEnabled()) edREFBASExit();
    return QWidget::eventFilter(o, e);
}

// Closes what the screen opened: the search result through regras_, the product query of the
// reference lookup, and the configuration read in FormShow.
void TfrmSaldoGrade::closeEvent(QCloseEvent* e) {
    regras_.FechaPesquisa();
    dm_.qrProduto.Close();
    dm_.qrCFG.Close();
    QWidget::closeEvent(e);
}
