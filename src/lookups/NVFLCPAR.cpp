/*
 * Runs the partner search window in its general form and for producers, suppliers, carriers and
 * referrers. Each entry goes through Localiza, which sets up the rule object regras_ for the type
 * and lets it decide whether to open the window through MostraDialogo. Inside the window,
 * Pesquisar takes a snapshot of the controls with Filtros and gives it to the rule, while the
 * grid's current row keeps the chosen key up to date. Opening and closing load and save the ticked
 * groups per user. A new or merely selected partner leaves by a separate route,
 * DefineParceiroSelecionado, and the window then closes as cancelled.
 */
#include "lookups/NVFLCPAR.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

// Points to the first instance built, until that instance is destroyed.
TfrmAchaPar* frmAchaPar = nullptr;

namespace {

// Identifies this window in the per-user group settings. AoMostrar and AoFechar must pass the same
// text, or what was saved would not be found again.
const QString kForm = QStringLiteral("_frmAchaPar");

} // namespace

// Builds the two filter pages and the result grid. Signals that set the look of other fields do
// not fire for initial states, so those looks are applied by hand along the way.
TfrmAchaPar::TfrmAchaPar(TdmAchaPar* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    setObjectName(QStringLiteral("frmAchaPar"));
    setWindowTitle(QStringLiteral("Pesquisa parceiros"));
    if (!frmAchaPar) frmAchaPar = this;
    regras_.MostraDialogo = [this] { return Dialogo(); };

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    bt_Novo = new QPushButton(QStringLiteral("&Novo"));
    bt_Novo->setObjectName(QStringLiteral("bt_Novo"));
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btOK = new QPushButton(QStringLiteral("O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    barra->addWidget(bt_Novo);
    barra->addStretch();
    barra->addWidget(btPesquisar);
    barra->addWidget(btOK);
    layout->addLayout(barra);

    pcFiltros = new QTabWidget;
    pcFiltros->setObjectName(QStringLiteral("pcFiltros"));
    layout->addWidget(pcFiltros);

    // page "Geral"
    auto* geral = new QWidget;
    geral->setObjectName(QStringLiteral("tsGeral"));
    auto* lg = new QGridLayout(geral);
    edNomeInicia = EditFiltro("edNomeInicia", 44);
    edNomeContem = EditFiltro("edNomeContem", 44);
    edSobreInicia = EditFiltro("edSobreInicia", 30);
    edSobreContem = EditFiltro("edSobreContem", 30);
    edNomeTratInicia = EditFiltro("edNomeTratInicia", 30);
    edNomeTratContem = EditFiltro("edNomeTratContem", 30);
    lg->addWidget(ParFiltro(QStringLiteral("Nome/Razão Social:"), edNomeInicia, edNomeContem), 0, 0);
    lg->addWidget(ParFiltro(QStringLiteral("Sobrenome/Nome fantasia:"), edSobreInicia, edSobreContem), 0, 1);
    lg->addWidget(ParFiltro(QStringLiteral("Nome de Tratamento:"), edNomeTratInicia, edNomeTratContem), 1, 0);
    auto* gbDoc = new QGroupBox(QStringLiteral("Documento:"));
    auto* ld = new QFormLayout(gbDoc);
    edDocPar = EditFiltro("edDocPar", 15);
    ld->addRow(QStringLiteral("CPF/CNPJ"), edDocPar);
    lg->addWidget(gbDoc, 1, 1);

    auto* gbOutros = new QGroupBox(QStringLiteral("Outros Filtros"));
    auto* lo = new QFormLayout(gbOutros);
    ed_fone = EditFiltro("ed_fone", 20, false);
    // Accepts digits or nothing, and also covers pasted text, which does not pass through the key
    // filter below.
    ed_fone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ed_fone));
    ed_fone->installEventFilter(this);
    ed_codext = EditFiltro("ed_codext", 20, false);
    // Removes apostrophes as they arrive, typed or pasted: "12'3" becomes "123". setText emits
    // textChanged again, but the second pass finds none and stops there.
    connect(ed_codext, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.contains(QLatin1Char('\''))) ed_codext->setText(QString(t).remove(QLatin1Char('\'')));
    });
    ed_placa = EditFiltro("ed_placa", 7);
    cbbTipoPessoa = new QComboBox;
    cbbTipoPessoa->setObjectName(QStringLiteral("cbbTipoPessoa"));
    // Filtros takes the first character of the chosen text as the code, so each entry must begin
    // with its own. The first entry becomes current when the empty list is filled, which makes "N"
    // the default.
    cbbTipoPessoa->addItems({QStringLiteral("N - Nenhum"), QStringLiteral("0 - Fisica"),
                             QStringLiteral("1 - Juridica"), QStringLiteral("2 - Entidade"),
                             QStringLiteral("3 - Especial"), QStringLiteral("4 - M.E."),
                             QStringLiteral("5 - Filial")});
    lo->addRow(QStringLiteral("Telefone:"), ed_fone);
    lo->addRow(QStringLiteral("Cód. Externo:"), ed_codext);
    lo->addRow(QStringLiteral("Placas:"), ed_placa);
    lo->addRow(QStringLiteral("Tipo Pessoa:"), cbbTipoPessoa);
    lg->addWidget(gbOutros, 2, 0);

    rgAtivos = new QGroupBox(QStringLiteral("Situação"));
    rgAtivos->setObjectName(QStringLiteral("rgAtivos"));
    auto* la = new QVBoxLayout(rgAtivos);
    const char* situacoes[] = {"Todos", "Ativos ", "Desativados"};
    for (int i = 0; i < 3; ++i) {
        rbAtivos[i] = new QRadioButton(QLatin1String(situacoes[i]));
        la->addWidget(rbAtivos[i]);
    }
    rbAtivos[0]->setChecked(true);
    lg->addWidget(rgAtivos, 2, 1);
    pcFiltros->addTab(geral, QStringLiteral("Geral"));

    // page "Tipos"
    auto* tipos = new QWidget;
    tipos->setObjectName(QStringLiteral("tsTipos"));
    auto* lt = new QHBoxLayout(tipos);
    gb_TipPar = new QGroupBox(QStringLiteral("Classificação"));
    gb_TipPar->setObjectName(QStringLiteral("gb_TipPar"));
    auto* lp = new QGridLayout(gb_TipPar);
    ch_Usuario = CaixaFiltro("ch_Usuario", QStringLiteral("Usuário"));
    lp->addWidget(ch_Usuario, 0, 0);
    // chPapeis runs parallel to the PapeisParceiro() table, and Filtros uses the same index to
    // fetch each letter.
    for (int i = 0; i < int(chPapeis.size()); ++i) {
        const TCaixaPapelParceiro& p = PapeisParceiro()[i];
        chPapeis[i] = CaixaFiltro(p.Controle, QString::fromUtf8(p.Rotulo));
        // Fills columns of six, with position 0 taken by ch_Usuario: i = 0 goes to row 1 of column
        // 0, i = 4 to row 5, and i = 5 starts column 1 at row 0. Row 6 stays free for the customer
        // box and its period.
        lp->addWidget(chPapeis[i], (i + 1) % 6, (i + 1) / 6);
    }
    ch_Cliente = CaixaFiltro("ch_Cliente", QStringLiteral("Cliente"));
    lp->addWidget(ch_Cliente, 6, 0);
    gb_Periodo = new QGroupBox(QStringLiteral("Período de Vendas"));
    gb_Periodo->setObjectName(QStringLiteral("gb_Periodo"));
    auto* lpe = new QFormLayout(gb_Periodo);
    edInicial = new TDataFiltro;
    edInicial->setObjectName(QStringLiteral("edInicial"));
    edFinal = new TDataFiltro;
    edFinal->setObjectName(QStringLiteral("edFinal"));
    lpe->addRow(QStringLiteral("De"), edInicial);
    lpe->addRow(QStringLiteral("Até"), edFinal);
    lp->addWidget(gb_Periodo, 6, 1);
    lt->addWidget(gb_TipPar);
    auto* direita = new QVBoxLayout;
    gb_Outros = new QGroupBox(QStringLiteral("Outros"));
    gb_Outros->setObjectName(QStringLiteral("gb_Outros"));
    auto* lou = new QVBoxLayout(gb_Outros);
    ch_Prospect = CaixaFiltro("ch_Prospect", QStringLiteral("Em Prospecção"));
    ch_Conjuge = CaixaFiltro("ch_Conjuge", QStringLiteral("Apresentar dados do cônjuge"));
    ch_Contato = CaixaFiltro("ch_Contato", QStringLiteral("Apresentar contatos do cliente"));
    for (QCheckBox* c : {ch_Prospect, ch_Conjuge, ch_Contato})
        lou->addWidget(c);
    direita->addWidget(gb_Outros);
    gb_categorias = new QGroupBox(QStringLiteral("Categorias"));
    gb_categorias->setObjectName(QStringLiteral("gb_categorias"));
    auto* lc = new QFormLayout(gb_categorias);
    // Control names count from 1 and the arrays from 0, so index 0 is "ck_categ1" and "cb_categ1".
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        ck_categ[i] =
            CaixaFiltro(("ck_categ" + n).constData(), QStringLiteral("Categoria ") + QString::number(i + 1));
        cb_categ[i] = new TMapListCombo;
        cb_categ[i]->setObjectName(QLatin1String("cb_categ" + n));
        lc->addRow(ck_categ[i], cb_categ[i]);
        // The box starts unticked, so its combo must start disabled too.
        PintaHabilitado(cb_categ[i], false);
        connect(ck_categ[i], &QCheckBox::toggled, this, [this, i] { CategoriaClick(i); });
    }
    direita->addWidget(gb_categorias);
    lt->addLayout(direita);
    pcFiltros->addTab(tipos, QStringLiteral("Tipos"));
    connect(ch_Cliente, &QCheckBox::toggled, this, [this] { ClienteClick(); });
    // First painting of the period fields, since an unticked box has not emitted toggled.
    ClienteClick();

    GridParceiros = new TwwDBGrid;
    GridParceiros->setObjectName(QStringLiteral("GridParceiros"));
    GridParceiros->SetDataSource(&dm_->SrcParceiro);
    // Adds row selection to the grid's existing options instead of replacing them.
    GridParceiros->SetOptions(GridParceiros->Options() | dgRowSelect);
    GridParceiros->SetReadOnly(true);
    GridParceiros->setEnabled(false);
    GridParceiros->Selected.Assign(ColunasParceiro());
    GridParceiros->ApplySelected();
    // Chooses the image number for each SIGNAT cell: 9 for a value below zero, 50 for zero or
    // more, and -1 when the query has no such field. The value is read for the row being painted,
    // not for the current record, so each row gets its own image.
    GridParceiros->setItemDelegate(
        new TImagemCelula(GridParceiros, QStringLiteral("SIGNAT"), [this](int linha) {
            TDataSet& q = dm_->qrDin_Parceiro;
            TField* f = q.FindField(QStringLiteral("SIGNAT"));
            if (!f) return -1;
            return q.ValueAt(linha, f).toDouble() < 0 ? 9 : 50;
        }));
    DefineGradeResultado(GridParceiros);
    layout->addWidget(GridParceiros, 1);

    // the chosen key follows the grid's current row
    dm_->SrcParceiro.OnDataChange = [this](TDataSource*, TField*) { regras_.AtualizaChave(); };

    connect(bt_Novo, &QPushButton::clicked, this, [this] { Executa([this] { Novo(); }); });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    resize(760, 560);
}

// The data module is not owned by the form and may live on, so its handler, which holds this, has
// to be removed; otherwise the next data change would call into a destroyed object. The module
// must therefore still exist at this point.
TfrmAchaPar::~TfrmAchaPar() {
    dm_->SrcParceiro.OnDataChange = nullptr;
    if (frmAchaPar == this) frmAchaPar = nullptr;
}

// Empty when there is no session; the group settings are then read and saved under an empty name.
QString TfrmAchaPar::Apelido() const {
    return Sessao ? Sessao->ApelidoUsuario : QString();
}

// ---- entries ----

bool TfrmAchaPar::LocalizaParceiro(QString& Filial, QString& Codigo, bool PermiteNovo) {
    // Set before Localiza, which leaves the permission alone for the general type and withdraws it
    // for the others.
    regras_.PermiteNovoParceiro = PermiteNovo;
    bt_Novo->setVisible(PermiteNovo);
    return Localiza(TTipoParceiro::Parceiro, Filial, Codigo);
}

bool TfrmAchaPar::LocalizaProdutor(QString& Filial, QString& Codigo) {
    return Localiza(TTipoParceiro::Produtor, Filial, Codigo);
}

bool TfrmAchaPar::LocalizaFornecedor(QString& Filial, QString& Codigo) {
    return Localiza(TTipoParceiro::Fornecedor, Filial, Codigo);
}

bool TfrmAchaPar::LocalizaTransportadora(QString& Filial, QString& Codigo) {
    return Localiza(TTipoParceiro::Transportadora, Filial, Codigo);
}

bool TfrmAchaPar::LocalizaIndicador(QString& Filial, QString& Codigo) {
    return Localiza(TTipoParceiro::Indicador, Filial, Codigo);
}

// Common path of the entries. ConfiguraTipo has to come before the title and hints, which are read
// from regras_.Textos for the type just set. Filial and Codigo are passed by reference, so the
// rule can fill them for the caller.
bool TfrmAchaPar::Localiza(TTipoParceiro Tipo, QString& Filial, QString& Codigo) {
    if (Tipo != TTipoParceiro::Parceiro) {
        // a new partner is offered from the general search only
        regras_.PermiteNovoParceiro = false;
        bt_Novo->setVisible(false);
    }
    regras_.ConfiguraTipo(Tipo);
    setWindowTitle(regras_.Textos.Titulo);
    btOK->setToolTip(regras_.Textos.DicaOK);
    btPesquisar->setToolTip(regras_.Textos.DicaPesquisar);
    return regras_.Localiza(Tipo, Filial, Codigo);
}

// value() gives an empty string for a missing position, so with nothing chosen both results are
// empty.
void TfrmAchaPar::ObtemPKParceiro(QString& Filial, QString& Codigo) const {
    Filial = regras_.ChaveEscolhida().value(0);
    Codigo = regras_.ChaveEscolhida().value(1);
}

// ---- showing and closing ----

bool TfrmAchaPar::Dialogo() {
    return ExecutaModal();
}

void TfrmAchaPar::AoMostrar() {
    // Clears the selection left by an earlier run, such as the "NEW" mark from Novo, so it cannot
    // be taken for a result of this one.
    DefineParceiroSelecionado(QString(), QString());
    // Kept for AoFechar, so the groups are saved under the same name they were loaded with even if
    // the session changes meanwhile.
    apelido_ = Apelido();
    for (QGroupBox* g : {gb_TipPar, gb_Outros, gb_Periodo})
        LeGrupoUsuario(g, kForm, apelido_);
    pcFiltros->setCurrentIndex(0);
    // Opened before the loop because the category names are read from it; AoFechar closes it.
    dm_->AbreConfiguracao();
    // Reloads each category list and puts its selection back afterwards. The domain numbers run
    // parallel to the combos, so index 1 loads domain 25. NomeCategoria counts from 1, and an
    // empty name falls back to a numbered label such as "Categoria 2".
    for (int i = 0; i < 3; ++i) {
        const int tipos[] = {23, 25, 26};
        const QString valor = cb_categ[i]->Value();
        CarregaComboDominio(*cb_categ[i], tipos[i]);
        cb_categ[i]->SetValue(valor);
        const QString nome = dm_->NomeCategoria(i + 1);
        ck_categ[i]->setText(nome.isEmpty() ? QStringLiteral("Categoria ") + QString::number(i + 1) : nome);
    }
    edNomeInicia->setFocus();
}

// Saves the same three groups that AoMostrar loads; a group added to one list must be added to the
// other.
void TfrmAchaPar::AoFechar() {
    for (QGroupBox* g : {gb_TipPar, gb_Outros, gb_Periodo})
        GravaGrupoUsuario(g, kForm, apelido_);
    dm_->FechaConfiguracao();
}

// ---- filters ----

TFiltrosParceiro TfrmAchaPar::Filtros() const {
    // Returns a copy of the controls' state and changes nothing, so the rule works on values that
    // later typing cannot alter.
    TFiltrosParceiro f;
    f.NomeInicia = edNomeInicia->text();
    f.NomeContem = edNomeContem->text();
    f.SobreInicia = edSobreInicia->text();
    f.SobreContem = edSobreContem->text();
    f.TratInicia = edNomeTratInicia->text();
    f.TratContem = edNomeTratContem->text();
    f.Documento = edDocPar->text();
    f.Telefone = ed_fone->text();
    f.CodigoExterno = ed_codext->text();
    f.Placa = ed_placa->text();
    const QString tipo = cbbTipoPessoa->currentText();
    f.TipoPessoa = tipo.isEmpty() ? QLatin1Char('N') : tipo.at(0);
    f.Situacao = rbAtivos[1]->isChecked()   ? TFiltrosParceiro::Ativos
                 : rbAtivos[2]->isChecked() ? TFiltrosParceiro::Desativados
                                            : TFiltrosParceiro::Todos;
    // Joins the letters of the ticked roles in table order; with none ticked, Papeis stays empty.
    for (int i = 0; i < int(chPapeis.size()); ++i)
        if (chPapeis[i]->isChecked()) f.Papeis += QLatin1Char(PapeisParceiro()[i].Letra);
    f.Usuario = ch_Usuario->isChecked();
    f.Cliente = ch_Cliente->isChecked();
    // The dates are read even when ch_Cliente is unticked and their fields are disabled; f.Cliente
    // goes along so that the rule can tell.
    f.VendasDe = edInicial->Data();
    f.VendasAte = edFinal->Data();
    f.Prospeccao = ch_Prospect->isChecked();
    f.Conjuge = ch_Conjuge->isChecked();
    f.Contatos = ch_Contato->isChecked();
    for (int i = 0; i < 3; ++i) {
        f.Categoria[i] = ck_categ[i]->isChecked();
        f.CodigoCategoria[i] = cb_categ[i]->Value();
    }
    return f;
}

// The sales period can be edited only while customers are being searched.
void TfrmAchaPar::ClienteClick() {
    PintaHabilitado(edInicial, ch_Cliente->isChecked());
    PintaHabilitado(edFinal, ch_Cliente->isChecked());
}

// Unticking also drops the selected code, so a category ticked again starts with no choice.
void TfrmAchaPar::CategoriaClick(int i) {
    const bool marcado = ck_categ[i]->isChecked();
    PintaHabilitado(cb_categ[i], marcado);
    if (!marcado) cb_categ[i]->setCurrentIndex(-1);
}

// ---- actions ----

void TfrmAchaPar::Pesquisar() {
    // The search's outcome and the presence of rows are judged separately: the outcome decides on
    // columns and focus, the query itself decides whether the grid can be used.
    const TFiltrosParceiro filtros = Filtros();
    TAchaParceiro::TResultado r;
    {
        TCursorEspera espera;
        GridParceiros->setEnabled(false);
        try {
            r = regras_.Pesquisa(filtros);
        } catch (...) {
            // After a failure the grid follows whatever rows the query still has; without this it
            // would stay disabled. The error then goes on to the caller.
            GridParceiros->setEnabled(dm_->qrDin_Parceiro.Active() && !dm_->qrDin_Parceiro.IsEmpty());
            throw;
        }
    }
    const bool temLinhas = dm_->qrDin_Parceiro.Active() && !dm_->qrDin_Parceiro.IsEmpty();
    if (r == TAchaParceiro::TResultado::Encontrada) {
        // Applies the standard columns again for the new result.
        GridParceiros->Selected.Assign(ColunasParceiro());
        GridParceiros->ApplySelected();
    }
    GridParceiros->setEnabled(temLinhas);
    // Has to follow the enabling above, since a disabled grid cannot take the focus.
    if (r == TAchaParceiro::TResultado::Encontrada) GridParceiros->setFocus();
}

// If the rule does not confirm, the window stays open for another choice.
void TfrmAchaPar::Escolher() {
    if (regras_.ConfirmaEscolha()) accept();
}

void TfrmAchaPar::Novo() {
    // Marks the selection as a new partner before the registry opens, so the mark is already there
    // for whatever runs next.
    DefineParceiroSelecionado(QStringLiteral("NEW"), QStringLiteral("NEW"));
    // An opener that has been registered takes precedence over the main menu. With neither
    // present, only the mark is left and the window closes.
    if (const TAbreCadastroParceiro& abre = CadastroParceiroRegistrado())
        abre();
    else if (frmMenu)
        frmMenu->acParceiroExecute(); // until the partner registry installs its own opener
    // Closes as cancelled because no existing partner was chosen; the "NEW" mark is what tells
    // this apart from a plain cancel.
    reject();
}

bool TfrmAchaPar::PodePesquisar() const {
    return btPesquisar->isEnabled();
}

bool TfrmAchaPar::PodeEscolher() const {
    return btOK->isEnabled();
}

// F10 and F7 work only when the caller allowed new partners; otherwise they go back to the base
// class unhandled.
bool TfrmAchaPar::TeclaPropria(QKeyEvent* e) {
    if (!regras_.PermiteNovoParceiro) return false;
    if (e->key() == Qt::Key_F10) {
        Executa([this] { Novo(); });
        return true;
    }
    // Selects the current row's partner without confirming it as the search result, hence reject.
    // With no row key the window stays open, but the key still counts as handled.
    if (e->key() == Qt::Key_F7) {
        QString filial, codigo;
        if (regras_.ChaveLinhaAtual(filial, codigo)) {
            DefineParceiroSelecionado(filial, codigo);
            reject();
        }
        return true;
    }
    return false;
}

// Beeps and swallows printable characters other than digits in the phone field: "a" is stopped,
// "7" passes. Backspace and Ctrl combinations carry no printable text, so editing and pasting
// still work.
bool TfrmAchaPar::eventFilter(QObject* o, QEvent* e) {
    if (o == ed_fone && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) {
            Dialogs().Beep();
            return true;
        }
    }
    return TfrmLookup::eventFilter(o, e);
}

// Creates the data module and then the form on first use. The constructor stores itself in
// frmAchaPar, which is why the result of new is not kept.
TfrmAchaPar& AchaPar() {
    if (!frmAchaPar) {
        if (!dmAchaPar) dmAchaPar = new TdmAchaPar;
        new TfrmAchaPar(dmAchaPar);
    }
    return *frmAchaPar;
}
