/*
 * Finds a product classification by description or external code and hands its branch and sequence
 * back. LocalizaClasse first asks the data module whether the given key exists and runs the modal
 * dialog when it does not. While the dialog runs, row changes in the list copy the current key
 * into filial_ and sequencia_, and those two members are what the caller gets. The list is closed
 * on the way out, so the copied key must outlive the query it came from.
 */
#include "lookups/NVFLCCLA.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the first instance built and reset by its destructor; AchaClasse relies on it to build a
// single dialog.
Tfrmlccla* frmlccla = nullptr;

Tfrmlccla::Tfrmlccla(Tdmlccla* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm) {
    setObjectName(QStringLiteral("frmlccla"));
    if (!frmlccla) frmlccla = this;
    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QWidget;
    esquerda->setFixedWidth(250);
    auto* le = new QVBoxLayout(esquerda);
    auto* filtros = new QGroupBox(QStringLiteral("Filtros"));
    auto* lf = new QFormLayout(filtros);
    ed_descla = new QLineEdit;
    ed_descla->setObjectName(QStringLiteral("ed_descla"));
    ed_codext = new QLineEdit;
    ed_codext->setObjectName(QStringLiteral("ed_codext"));
    lf->addRow(QStringLiteral("Descrição:"), ed_descla);
    lf->addRow(QStringLiteral("Cod. Externo:"), ed_codext);
    le->addWidget(filtros);
    le->addStretch();
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btPesquisar->setToolTip(QStringLiteral("Localiza. Via Teclado F4."));
    btOK = new QPushButton(QStringLiteral("O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Confirma. Via Teclado F12."));
    le->addWidget(btPesquisar);
    le->addWidget(btOK);
    layout->addWidget(esquerda);

    gd_cla = new TwwDBGrid;
    gd_cla->setObjectName(QStringLiteral("gd_cla"));
    gd_cla->SetDataSource(&dm_->ds_cla);
    gd_cla->SetOptions(gd_cla->Options() | dgRowSelect);
    gd_cla->SetReadOnly(true);
    gd_cla->Selected.Assign(QStringList{QStringLiteral("CODFIL\t19\tFilial\tF"),
                                        QStringLiteral("DESCLA\t40\tDescrição\tF"),
                                        QStringLiteral("CODEXT\t12\tCod. Externo\tF")});
    gd_cla->ApplySelected();
    gd_cla->OnCalcCellColors = [](TwwDBGrid*, TField*, int, QColor&, QColor& fundo, QFont&) {
        fundo = CorDesabilitado;
    };
    DefineGradeResultado(gd_cla);
    layout->addWidget(gd_cla, 1);

    dm_->ds_cla.OnDataChange = [this](TDataSource*, TField*) { AtualizaEscolha(); };
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    resize(700, 420);
}

Tfrmlccla::~Tfrmlccla() {
    // The data module is not destroyed here, so a handler left on its data source would call into
    // a dead form.
    dm_->ds_cla.OnDataChange = nullptr;
    if (frmlccla == this) frmlccla = nullptr;
}

bool Tfrmlccla::LocalizaClasse(QString& Filial, QString& Sequencia) {
    // The result of ExecutaModal is not looked at: after false the caller must test the two
    // arguments, which hold the last current row or are empty.
    if (dm_->Existe(Filial, Sequencia)) return true;
    ExecutaModal();
    Filial = filial_;
    Sequencia = sequencia_;
    return false;
}

void Tfrmlccla::AoMostrar() {
    setWindowTitle(QStringLiteral("Localização de ") + dm_->NomeClassificacao());
    // The dialog is reused, so a key left from the previous call would otherwise come back as this
    // call's choice. The filter texts are kept.
    filial_.clear();
    sequencia_.clear();
    ed_descla->setFocus();
}

void Tfrmlccla::AtualizaEscolha() {
    const TQuery& q = dm_->qr_cla;
    if (!q.Active() || q.IsEmpty()) return; // a closed list keeps the choice
    filial_ = q.FieldByName(QStringLiteral("CODFIL"))->AsString();
    sequencia_ = q.FieldByName(QStringLiteral("SEQUEN"))->AsString();
}

void Tfrmlccla::Pesquisar() {
    dm_->Pesquisa(ed_descla->text(), ed_codext->text());
    // Done after the search because the display handler is attached to the CODFIL field of the
    // query as it stands then.
    MostraFiliais();
    gd_cla->setFocus();
    AtualizaEscolha();
}

void Tfrmlccla::MostraFiliais() {
    if (filiais_.isEmpty())
        for (const QString& item : Dominio().ItensDominio(31, QString(), {}, dm_->Conexao())) {
            // Items hold the text, a tab and the code: "001 (NAME)", tab, "001" is stored as "001"
            // -> "001 (NAME)". An item with no tab, or with nothing before it, is skipped.
            const qsizetype tab = item.lastIndexOf(QLatin1Char('\t'));
            if (tab > 0) filiais_.insert(item.mid(tab + 1).trimmed(), item.left(tab));
        }
    if (TField* f = dm_->qr_cla.FindField(QStringLiteral("CODFIL")))
        f->OnGetText = [this](TField* campo, QString& texto, bool) {
            // A code without an entry is shown as it is stored.
            texto = filiais_.value(campo->AsString().trimmed(), campo->AsString());
        };
}

void Tfrmlccla::Escolher() {
    // Closing first is harmless to the choice: AtualizaEscolha ignores a closed list.
    dm_->qr_cla.Close();
    if ((filial_ + sequencia_).trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nenhuma Classificação foi selecionada"), QStringLiteral("Erro"), 0);
        return;
    }
    accept();
}

bool Tfrmlccla::TeclaPropria(QKeyEvent* e) {
    // With the list already closed the key is left to the base dialog.
    if (e->key() != Qt::Key_Escape || !dm_->qr_cla.Active()) return false;
    dm_->qr_cla.Close(); // the first Esc empties the list; the choice stays
    return true;
}

void Tfrmlccla::AoFechar() {
    dm_->qr_cla.Close();
    // leaving without a choice says so, as OK does
    if (result() != QDialog::Accepted && (filial_ + sequencia_).trimmed().isEmpty())
        Mensagem(QStringLiteral("Nenhuma Classificação foi selecionada"), QStringLiteral("Erro"), 0);
}

Tfrmlccla& AchaClasse(TCustomConnection* Db) {
    // The constructor stores the instance in frmlccla, so the result of new is not kept. Db counts
    // on the first call alone.
    if (!frmlccla) new Tfrmlccla(new Tdmlccla(Db));
    return *frmlccla;
}
