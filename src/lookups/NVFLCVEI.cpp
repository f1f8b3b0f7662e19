/*
 * Searches vehicles by plate, carrier, make and model in a modal dialog and returns the plate of
 * the chosen row. LocalizaVeiculo presets the filters from its arguments, runs the dialog and
 * hands the plate back, empty when cancelled. The flag resultado_ splits the dialog into a filter
 * state and a result state; AlternaEstado is where it changes, and it brings the controls and the
 * query into line. A nested lookup supplies the carrier, either from its button or when the typed
 * code is left.
 */
#include "lookups/NVFLCVEI.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmLocalizaVeiculo* frmLocalizaVeiculo = nullptr;

TfrmLocalizaVeiculo::TfrmLocalizaVeiculo(TdmLocalizaVeiculo* Dm, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm) {
    if (!frmLocalizaVeiculo) frmLocalizaVeiculo = this;
    setObjectName(QStringLiteral("frmLocalizaVeiculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Veículos"));
    resize(820, 460);
    auto* layout = new QVBoxLayout(this);
    auto* condicoes = new QGroupBox(QStringLiteral("Condições de Busca"));
    auto* grade = new QGridLayout(condicoes);
    cb_Ordem = new QComboBox;
    cb_Ordem->setObjectName(QStringLiteral("cb_Ordem"));
    cb_Ordem->addItems({QStringLiteral("Placa"), QStringLiteral("Transportadora")});
    // Opens ordered by carrier; the index is what Filtros passes on as Ordem.
    cb_Ordem->setCurrentIndex(1);
    grade->addWidget(new QLabel(QStringLiteral("Ordenação")), 0, 0);
    grade->addWidget(cb_Ordem, 0, 1);
    ck_Placa = CaixaFiltro("ck_Placa", QStringLiteral("Placa"));
    ed_Placa = EditFiltro("ed_Placa", 10);
    grade->addWidget(ck_Placa, 1, 0);
    grade->addWidget(ed_Placa, 1, 1);
    ck_Transportadora = CaixaFiltro("ck_Transportadora", QStringLiteral("Código"));
    cb_FilTransp = ComboFiltro("cb_FilTransp");
    cb_CodTransp = EditFiltro("cb_CodTransp", 6, false);
    bt_CodTransp = new QToolButton;
    bt_CodTransp->setObjectName(QStringLiteral("bt_CodTransp"));
    bt_CodTransp->setText(QStringLiteral("..."));
    // Shows the carrier's name and cannot be typed in: it is filled from qr_Transp after a lookup.
    ed_RazTransp = new QLineEdit;
    ed_RazTransp->setObjectName(QStringLiteral("ed_RazTransp"));
    ed_RazTransp->setReadOnly(true);
    auto* transp = new QHBoxLayout;
    transp->addWidget(cb_FilTransp);
    transp->addWidget(cb_CodTransp);
    transp->addWidget(bt_CodTransp);
    transp->addWidget(ed_RazTransp, 1);
    grade->addWidget(new QLabel(QStringLiteral("Transportadora")), 2, 0, 1, 2);
    grade->addWidget(ck_Transportadora, 3, 0);
    grade->addLayout(transp, 3, 1);
    ck_Marca = CaixaFiltro("ck_Marca", QStringLiteral("Marca"));
    ed_Marca = EditFiltro("ed_Marca", 30);
    grade->addWidget(ck_Marca, 4, 0);
    grade->addWidget(ed_Marca, 4, 1);
    ck_Modelo = CaixaFiltro("ck_Modelo", QStringLiteral("Modelo"));
    ed_Modelo = EditFiltro("ed_Modelo", 30);
    grade->addWidget(ck_Modelo, 5, 0);
    grade->addWidget(ed_Modelo, 5, 1);
    layout->addWidget(condicoes);

    auto* botoes = new QHBoxLayout;
    bt_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    bt_Pesquisar->setObjectName(QStringLiteral("bt_Pesquisar"));
    bt_Pesquisar->setToolTip(
        QStringLiteral("Localiza veículos conforme os dados informados. Via teclado use F4."));
    bt_Cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
    bt_Cancelar->setToolTip(QStringLiteral("Cancela a pesquisa. Via teclado use Esc."));
    bt_Ok = new QPushButton(QStringLiteral("    O&K"));
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setToolTip(QStringLiteral("Confirma os veículos selecionados. Via teclado use F12."));
    botoes->addStretch();
    for (QPushButton* b : {bt_Pesquisar, bt_Cancelar, bt_Ok}) {
        // In a dialog Qt makes push buttons auto-default, so Enter could click one of them; here
        // Enter belongs to TeclaPropria.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    gd_Vei = new TwwDBGrid;
    gd_Vei->setObjectName(QStringLiteral("gd_Vei"));
    gd_Vei->SetDataSource(&Dm->ds_Vei);
    gd_Vei->SetReadOnly(true);
    gd_Vei->Selected.Assign(
        QStringList{QStringLiteral("NOMTRA\t30\tTransportadora\tT"), QStringLiteral("PLACAS\t7\tPlaca\tT"),
                    QStringLiteral("NOMEST\t10\tEstado\tT"), QStringLiteral("DESVTP\t20\tTipo\tT"),
                    QStringLiteral("DESCOR\t20\tCor\tT"), QStringLiteral("MODVEI\t20\tModelo\tT"),
                    QStringLiteral("MARVEI\t20\tMarca\tT"), QStringLiteral("ANOVEI\t4\tAno\tT")});
    gd_Vei->ApplySelected();
    layout->addWidget(gd_Vei, 1);
    DefineGradeResultado(gd_Vei);

    for (QCheckBox* c : {ck_Placa, ck_Transportadora, ck_Marca, ck_Modelo})
        connect(c, &QCheckBox::toggled, this, [this] { PintaFiltros(); });
    connect(bt_Pesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    // Cancelar drops the result and returns to the filters; it does not close the dialog.
    connect(bt_Cancelar, &QPushButton::clicked, this, [this] { AlternaEstado(false); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    connect(bt_CodTransp, &QToolButton::clicked, this,
            [this] { Executa([this] { EscolheTransportadora(QString(), QString()); }); });
    // Qt emits editingFinished on Enter as well as on loss of focus, so both complete the code.
    connect(cb_CodTransp, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiCodigo(); }); });
    // Branch and code go in as a starting point and come back as the carrier chosen. Being a
    // stored callable, it can be replaced without touching the callers.
    LocalizaTransportadora = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaTransportadora(Filial, Codigo);
    };
    // Has to come last, since it enables, disables and paints controls created throughout the
    // constructor.
    AlternaEstado(false);
}

TfrmLocalizaVeiculo::~TfrmLocalizaVeiculo() {
    if (frmLocalizaVeiculo == this) frmLocalizaVeiculo = nullptr;
}

// A filter field is open only when its box is ticked and no result is shown. With Marca ticked,
// for example, ed_Marca is editable during the filter state and turns grey once rows are listed,
// though its box stays ticked.
void TfrmLocalizaVeiculo::PintaFiltros() {
    // each ticked filter's fields are required (clInfoBk), the others are off (clBtnFace)
    auto pinta = [](QWidget* w, bool ligado) {
        w->setEnabled(ligado);
        PintaControle(w, ligado ? CorObrigatorio : CorDesabilitado);
    };
    const bool filtros = !resultado_;
    pinta(ed_Placa, filtros && ck_Placa->isChecked());
    pinta(cb_FilTransp, filtros && ck_Transportadora->isChecked());
    pinta(cb_CodTransp, filtros && ck_Transportadora->isChecked());
    bt_CodTransp->setEnabled(filtros && ck_Transportadora->isChecked());
    pinta(ed_Marca, filtros && ck_Marca->isChecked());
    pinta(ed_Modelo, filtros && ck_Modelo->isChecked());
}

void TfrmLocalizaVeiculo::AlternaEstado(bool Resultado) {
    // Set before PintaFiltros runs below, because that method reads the flag.
    resultado_ = Resultado;
    // Leaving the result state closes the query, so rows exist for picking only while OK is
    // enabled.
    if (!Resultado) dm_->qr_Vei.Close();
    // The list's type is spelled out because the controls are of different classes and share only
    // the QWidget base.
    for (QWidget* w : std::initializer_list<QWidget*>{ck_Placa, ck_Transportadora, ck_Marca, ck_Modelo,
                                                      cb_Ordem, bt_Pesquisar})
        w->setEnabled(!Resultado);
    bt_Cancelar->setEnabled(Resultado);
    bt_Ok->setEnabled(Resultado);
    gd_Vei->setEnabled(Resultado);
    PintaFiltros();
    // Comes after the grid is enabled, as a disabled widget does not take the focus.
    if (Resultado) gd_Vei->setFocus();
}

// Texts are copied even for unticked boxes; the flag beside each text tells whether it counts.
TFiltrosVeiculo TfrmLocalizaVeiculo::Filtros() const {
    TFiltrosVeiculo f;
    f.Placa = ck_Placa->isChecked();
    f.TextoPlaca = ed_Placa->text();
    f.Transportadora = ck_Transportadora->isChecked();
    f.FilTransp = cb_FilTransp->Value();
    f.CodTransp = cb_CodTransp->text();
    f.Marca = ck_Marca->isChecked();
    f.TextoMarca = ed_Marca->text();
    f.Modelo = ck_Modelo->isChecked();
    f.TextoModelo = ed_Modelo->text();
    f.Ordem = cb_Ordem->currentIndex();
    return f;
}

void TfrmLocalizaVeiculo::Pesquisar() {
    const TFiltrosVeiculo f = Filtros();
    const TFalhaVeiculo falha = TdmLocalizaVeiculo::Valida(f);
    if (!falha.Vazia()) {
        Mensagem(falha.Mensagem, QStringLiteral("Aviso"), 1);
        // The failed check names its control by object name, so the names set in the constructor
        // must match those used by Valida. An unknown name just leaves the focus where it is.
        if (auto* w = findChild<QWidget*>(falha.Controle)) w->setFocus();
        return;
    }
    bool achou = false;
    {
        // The inner block ends the wait cursor before the "nothing found" message opens.
        TCursorEspera espera;
        achou = dm_->Pesquisa(f);
    }
    // The state is not switched here, so the filters stay open for another try.
    if (!achou) {
        Mensagem(QStringLiteral("Nenhum veículo satisfaz a condição!"), QStringLiteral("Aviso"), 1);
        ck_Placa->setFocus();
        return;
    }
    gd_Vei->UpdateHidden();
    AlternaEstado(true);
}

void TfrmLocalizaVeiculo::Escolher() {
    // Emptied first, so a failed attempt leaves no plate from an earlier one. The list gets the
    // plate of the current row, hence one entry at most.
    placas_.clear();
    TDataSet& q = dm_->qr_Vei;
    if (q.Active() && !q.IsEmpty()) placas_ << q.FieldByName(QStringLiteral("PLACAS"))->AsString();
    if (placas_.isEmpty()) {
        Mensagem(QStringLiteral("Nenhum item selecionado!"), QStringLiteral("Aviso"), 1);
        return;
    }
    accept();
}

// Serves both ways in: the button passes empty texts, while SaiCodigo and LocalizaVeiculo pass a
// known branch and code. The lookup works on local copies, so when it finds nothing the filter
// controls keep their contents.
void TfrmLocalizaVeiculo::EscolheTransportadora(const QString& FilTransp, const QString& CodTransp) {
    QString filial = FilTransp, codigo = CodTransp;
    const bool achou = LocalizaTransportadora && LocalizaTransportadora(filial, codigo);
    dm_->qr_Transp.Close();
    if (!achou) return;
    cb_FilTransp->SetValue(filial);
    // Codes are right-aligned in six places: "42" becomes four blanks followed by 42.
    cb_CodTransp->setText(PreencheEsquerda(codigo.trimmed(), QLatin1Char(' '), 6));
    // Opened with what the controls now hold, the same values Filtros will send, so the name shown
    // belongs to the carrier searched for.
    dm_->AbreTransportadora(cb_FilTransp->Value(), cb_CodTransp->text());
    ed_RazTransp->setText(dm_->qr_Transp.IsEmpty()
                              ? QString()
                              : dm_->qr_Transp.FieldByName(QStringLiteral("NOMCLI"))->AsString());
}

// Completes a typed code and looks the carrier up, provided the branch is filled in too.
void TfrmLocalizaVeiculo::SaiCodigo() {
    cb_CodTransp->setText(PreencheEsquerda(cb_CodTransp->text().trimmed(), QLatin1Char(' '), 6));
    dm_->qr_Transp.Close();
    // The old name goes before the lookup, so it cannot stand beside a new code that was not
    // found.
    ed_RazTransp->clear();
    // An empty code has just been padded to blanks, so it has to be trimmed again to be seen as
    // empty.
    if (!cb_FilTransp->Value().trimmed().isEmpty() && !cb_CodTransp->text().trimmed().isEmpty())
        EscolheTransportadora(cb_FilTransp->Value(), cb_CodTransp->text());
}

// Plate and carrier filters are set anew from the arguments, and unticked when blank. Make, model
// and ordering are not touched and carry over from the previous call.
void TfrmLocalizaVeiculo::LocalizaVeiculo(const QString& FilTransp, const QString& CodTransp,
                                          const QString& PlacaInicial, QString& Placa) {
    placas_.clear();
    // Empties placas_ on every way out, an exception included. The plate is copied into Placa
    // before this destructor runs.
    struct TLimpa {
        QStringList& l;
        ~TLimpa() { l.clear(); }
    } limpa{placas_};
    // The branches are loaded before SetValue below looks for one among them.
    if (dmDominio) CarregaComboDominio(*cb_FilTransp, 31);
    const bool placa = !PlacaInicial.trimmed().isEmpty();
    ck_Placa->setChecked(placa);
    ed_Placa->setText(placa ? PlacaInicial : QString());
    ed_RazTransp->clear();
    if (!FilTransp.trimmed().isEmpty() && !CodTransp.trimmed().isEmpty()) {
        ck_Transportadora->setChecked(true);
        cb_FilTransp->SetValue(FilTransp);
        cb_CodTransp->setText(CodTransp);
        // Runs before this dialog is shown, and may replace the branch and code just set with the
        // ones the lookup returns.
        EscolheTransportadora(FilTransp, CodTransp);
    } else {
        ck_Transportadora->setChecked(false);
        cb_FilTransp->SetValue(QString());
        cb_CodTransp->clear();
        dm_->qr_Transp.Close();
    }
    // Setting a box to the state it already had emits no signal, so the fields are repainted here
    // whatever changed above.
    AlternaEstado(false);
    const bool ok = ExecutaModal();
    // Placa is overwritten even on cancel: the caller gets an empty text, not its former value.
    Placa = ok && !placas_.isEmpty() ? placas_.first() : QString();
}

bool TfrmLocalizaVeiculo::TeclaPropria(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        // Esc leaves the result first, then closes
        if (resultado_) {
            AlternaEstado(false);
            return true;
        }
        return false;
    // Enter picks the current row once a result is shown; during the filter state the key is left
    // to the base class.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (bt_Ok->isEnabled()) {
            Executa([this] { Escolher(); });
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TfrmLocalizaVeiculo::PodePesquisar() const {
    return bt_Pesquisar->isEnabled();
}

bool TfrmLocalizaVeiculo::PodeEscolher() const {
    return bt_Ok->isEnabled();
}

// Closes the query and returns to the filters, but leaves placas_ alone, because LocalizaVeiculo
// still reads it after the dialog has closed.
void TfrmLocalizaVeiculo::AoFechar() {
    AlternaEstado(false);
}

// Creates the data module and the dialog on first use; the constructor registers the dialog in
// frmLocalizaVeiculo, so the result of new is not kept.
TfrmLocalizaVeiculo& LocalizaVeiculoDlg() {
    if (!frmLocalizaVeiculo) {
        if (!dmLocalizaVeiculo) dmLocalizaVeiculo = new TdmLocalizaVeiculo;
        new TfrmLocalizaVeiculo(dmLocalizaVeiculo);
    }
    return *frmLocalizaVeiculo;
}
