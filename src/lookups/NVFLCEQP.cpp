/*
 * Finds a piece of equipment of a customer and returns its branch and sequence.
 * LocalizaEquipamento tries the key it was given and otherwise runs the dialog, where Pesquisar
 * turns the boxes into a TFiltrosEquipamento for the data module. Row changes in the list reach
 * LinhaAtual, which keeps codfil_ and sequen_ equal to the current row, and done reads those two
 * to decide between accepted and rejected. When a partner is already selected in the application,
 * AoMostrar fills it in and locks the customer boxes.
 */
#include "lookups/NVFLCEQP.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/RtfText.h"
#include "platform/TreeCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

// Set by the first instance built and cleared by its destructor; BusEqui creates the form when it
// is null.
TfrmBusEqui* frmBusEqui = nullptr;

TfrmBusEqui::TfrmBusEqui(TdmBusEqui* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm) {
    if (!frmBusEqui) frmBusEqui = this;
    setObjectName(QStringLiteral("frmBusEqui"));
    setWindowTitle(QStringLiteral("Busca Equipamento"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    auto* cliente = new QGroupBox(QStringLiteral("Cliente:"));
    auto* lc = new QGridLayout(cliente);
    cb_filcli = ComboFiltro("cb_filcli");
    ed_codcli = EditFiltro("ed_codcli", 6, false);
    bt_codcli = new QToolButton;
    bt_codcli->setObjectName(QStringLiteral("bt_codcli"));
    bt_codcli->setText(QStringLiteral("..."));
    ed_nomcli = new QLineEdit;
    ed_nomcli->setObjectName(QStringLiteral("ed_nomcli"));
    ed_nomcli->setReadOnly(true);
    lc->addWidget(new QLabel(QStringLiteral("Filial:")), 0, 0);
    lc->addWidget(cb_filcli, 1, 0);
    lc->addWidget(new QLabel(QStringLiteral("Código:")), 0, 1);
    lc->addWidget(ed_codcli, 1, 1);
    lc->addWidget(bt_codcli, 1, 2);
    lc->addWidget(ed_nomcli, 1, 3);
    lc->setColumnStretch(3, 1);
    layout->addWidget(cliente);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Equipamento:"));
    auto* lt = new QHBoxLayout(tipo);
    ck_teq = CaixaFiltro("ck_teq", QString());
    cb_equi = new TfcTreeCombo;
    cb_equi->setObjectName(QStringLiteral("cb_equi"));
    ck_filho = CaixaFiltro("ck_filho", QStringLiteral("Buscar Componentes"));
    lt->addWidget(ck_teq);
    lt->addWidget(cb_equi, 1);
    lt->addWidget(ck_filho);
    layout->addWidget(tipo);
    auto* botoes = new QHBoxLayout;
    bt_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    bt_pesquisar->setObjectName(QStringLiteral("bt_pesquisar"));
    bt_pesquisar->setToolTip(QStringLiteral("Localiza Equipamentos. Via teclado use F4."));
    bt_ok = new QPushButton(QStringLiteral("O&K"));
    bt_ok->setObjectName(QStringLiteral("bt_ok"));
    bt_ok->setToolTip(QStringLiteral("Seleciona Equipamento. Via teclado use F12."));
    botoes->addStretch();
    for (QPushButton* b : {bt_pesquisar, bt_ok}) {
        // In a QDialog Enter presses an auto-default button; with that off, Enter in a filter box
        // does not start a search or close the dialog.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    gd_eqp = new TwwDBGrid;
    gd_eqp->setObjectName(QStringLiteral("gd_eqp"));
    gd_eqp->SetDataSource(&Dm->ds_eqp);
    gd_eqp->SetReadOnly(true);
    gd_eqp->SetTitleLines(2);
    gd_eqp->Selected.Assign(
        QStringList{QStringLiteral("IMGEQP\t3\t \tT"), QStringLiteral("CODFIL\t3\tFilial\tT"),
                    QStringLiteral("SEQUEN\t10\tCódigo\tT"), QStringLiteral("DESEQP\t20\tDescrição\tT"),
                    QStringLiteral("NUMSER\t20\tNº de Série\tT"),
                    QStringLiteral("DESTIP\t15\tTipo de ~ Equipamento\tT")});
    gd_eqp->ApplySelected();
    gd_eqp->setItemDelegate(new TImagemCelula(gd_eqp, QStringLiteral("IMGEQP"), [this](int linha) {
        TDataSet& q = dm_->qr_buseqp;
        const QVariant v = q.ValueAt(linha, q.FieldByName(QStringLiteral("IMGEQP")));
        // A null picture number must not go through toInt, which would give 0, an index like the
        // others; -1 stands for no value.
        return v.isNull() ? -1 : v.toInt();
    }));
    layout->addWidget(gd_eqp, 1);
    mm_observ = new QTextEdit;
    mm_observ->setObjectName(QStringLiteral("mm_observ"));
    mm_observ->setReadOnly(true);
    mm_observ->setMaximumHeight(90);
    layout->addWidget(mm_observ);
    DefineGradeResultado(gd_eqp);

    connect(ck_teq, &QCheckBox::toggled, this, [this] { PintaTipo(); });
    connect(bt_pesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(bt_ok, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    connect(bt_codcli, &QToolButton::clicked, this, [this] { Executa([this] { EscolheCliente(true); }); });
    connect(ed_codcli, &QLineEdit::editingFinished, this, [this] {
        // The box is disabled while the customer is imposed; an editingFinished that arrives then
        // must not start a partner search.
        if (ed_codcli->isEnabled()) Executa([this] { EscolheCliente(false); });
    });
    Dm->ds_eqp.OnDataChange = [this](TDataSource*, TField* campo) {
        // A change of one field comes with that field; a move to another row, or a list opened or
        // closed, comes with null, and that is when the key has to be read again.
        if (!campo) LinhaAtual();
    };
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo);
    };
    PintaTipo();
}

TfrmBusEqui::~TfrmBusEqui() {
    // The data module outlives the form, so the handler that captures it has to go.
    dm_->ds_eqp.OnDataChange = nullptr;
    if (frmBusEqui == this) frmBusEqui = nullptr;
}

// The type combo and "Buscar Componentes" follow the type box, so they can be used only while it
// is ticked. The constructor calls this once to set the starting state.
void TfrmBusEqui::PintaTipo() {
    const bool tipo = ck_teq->isChecked();
    cb_equi->setEnabled(tipo);
    ck_filho->setEnabled(tipo);
    PintaControle(cb_equi, tipo ? CorJanela : CorDesabilitado);
}

// Without a row both key parts and the note become empty, and that is what makes done reject. The
// note may be stored as RTF or as plain text; RTF is reduced to its text before it is shown.
void TfrmBusEqui::LinhaAtual() {
    TDataSet& q = dm_->qr_buseqp;
    const bool linha = q.Active() && !q.IsEmpty();
    codfil_ = linha ? q.FieldByName(QStringLiteral("CODFIL"))->AsString() : QString();
    sequen_ = linha ? q.FieldByName(QStringLiteral("SEQUEN"))->AsString() : QString();
    const QString observ = linha ? q.FieldByName(QStringLiteral("OBSERV"))->AsString() : QString();
    mm_observ->setPlainText(IsRtf(observ) ? RtfToPlainText(observ) : observ);
}

void TfrmBusEqui::CarregaTiposEquipamento() {
    cb_equi->ClearNodes();
    // A std::function is used because the lambda calls itself for the children of each node, to
    // whatever depth the tree has.
    std::function<void(QStandardItem*, const std::vector<TTipoEquipamento>&)> adiciona =
        [&](QStandardItem* pai, const std::vector<TTipoEquipamento>& nos) {
            for (const TTipoEquipamento& no : nos) {
                const QIcon imagem = no.ImgEqp >= 0 ? DUMMY().ImgListTipProduto.Icon(no.ImgEqp) : QIcon();
                // The node key is branch and sequence run together. Pesquisar cuts it again after
                // three characters, so the branch code must be three long: "001" + "25" gives
                // "00125", split into "001" and "25".
                QStandardItem* item = cb_equi->AddNode(pai, no.DesTip, imagem, no.CodFil + no.Sequen);
                adiciona(item, no.Filhos);
            }
        };
    adiciona(nullptr, dm_->TiposEquipamento());
}

// With Botao the key starts empty, so the name lookup is skipped and the partner search opens.
// Otherwise the typed key is tried first and the search opens when it names nobody.
void TfrmBusEqui::EscolheCliente(bool Botao) {
    QString filial = Botao ? QString() : cb_filcli->Value();
    // Codes are padded on the left with spaces to six characters, so "123" becomes "   123". An
    // empty box becomes six spaces, which the trimmed test below still treats as no code.
    QString codigo = Botao ? QString() : PreencheEsquerda(ed_codcli->text().trimmed(), QLatin1Char(' '), 6);
    QString nome;
    bool achou =
        !filial.trimmed().isEmpty() && !codigo.trimmed().isEmpty() && dm_->NomeCliente(filial, codigo, nome);
    if (!achou && LocalizaParceiro && LocalizaParceiro(filial, codigo))
        achou = dm_->NomeCliente(filial, codigo, nome);
    // The boxes take the key as it stands at the end of both attempts; the name is emptied when no
    // customer was found, so it cannot stay from an earlier one.
    cb_filcli->SetValue(filial);
    ed_codcli->setText(codigo);
    ed_nomcli->setText(achou ? nome : QString());
}

void TfrmBusEqui::AoMostrar() {
    // The list is loaded before a value is set, so that the branch has an item to select.
    if (dmDominio) CarregaComboDominio(*cb_filcli, 31);
    CarregaTiposEquipamento();
    codfil_.clear();
    sequen_.clear();
    const QString filial = FilialParceiroSelecionado(), codigo = CodigoParceiroSelecionado();
    // The customer is fixed only when the selected partner has both a branch and a code; with one
    // of them blank the boxes start empty and open.
    const bool preso = !filial.trimmed().isEmpty() && !codigo.trimmed().isEmpty();
    if (preso) {
        cb_filcli->SetValue(filial);
        ed_codcli->setText(codigo);
        EscolheCliente(false);
    } else {
        cb_filcli->SetValue(QString());
        ed_codcli->clear();
        ed_nomcli->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cb_filcli, ed_codcli}) {
        w->setEnabled(!preso);
        PintaControle(w, preso ? CorDesabilitado : CorObrigatorio);
    }
    bt_codcli->setEnabled(!preso);
}

void TfrmBusEqui::Pesquisar() {
    // ValidaCliente answers with the message to show; an empty text means that the customer is
    // complete.
    const QString falta = TdmBusEqui::ValidaCliente(cb_filcli->Value(), ed_codcli->text());
    if (!falta.isEmpty()) {
        Dialogs().MessageDlg(falta, QString(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TFiltrosEquipamento f;
    f.FilCli = cb_filcli->Value();
    f.CodCli = ed_codcli->text();
    const QString chave = cb_equi->SelectedKey();
    // A ticked box with nothing picked in the tree does not restrict the search by type.
    f.Tipo = ck_teq->isChecked() && !chave.isEmpty();
    f.FilTeq = chave.left(3);
    f.SeqTeq = chave.mid(3);
    f.Componentes = ck_filho->isChecked();
    bool achou = false;
    {
        // The inner block ends the wait cursor before a message box can open.
        TCursorEspera espera;
        achou = dm_->Pesquisa(f);
    }
    if (!achou) {
        Dialogs().MessageDlg(QStringLiteral("Nenhum equipamento satisfaz a condição."), QString(),
                             TMsgDlgType::mtInformation, mbOK);
        // An empty result has to clear the key and the note of the row that was current before.
        LinhaAtual();
        return;
    }
    gd_eqp->setFocus();
}

void TfrmBusEqui::Escolher() {
    accept();
}

// QDialog sends accept, reject and the window's close button through done, so overriding it here
// is what makes Esc take the current row as OK does. The code it receives is ignored and the key
// alone decides.
void TfrmBusEqui::done(int r) {
    // every way out takes the current equipment; without one nothing is chosen
    (void)r;
    if ((codfil_ + sequen_).trimmed().isEmpty()) {
        Dialogs().MessageDlg(QStringLiteral("Nenhum equipamento foi selecionado."), QString(),
                             TMsgDlgType::mtInformation, mbOK);
        QDialog::done(QDialog::Rejected);
        return;
    }
    QDialog::done(QDialog::Accepted);
}

bool TfrmBusEqui::LocalizaEquipamento(QString& CodFil, QString& Sequen) {
    // A key that matches is answered without a dialog, and it is rewritten with the values of the
    // database row. A blank or unknown key goes on to the dialog.
    if (!(CodFil + Sequen).trimmed().isEmpty() && dm_->AbreEquipamento(CodFil, Sequen)) {
        CodFil = dm_->qr_buseqp.FieldByName(QStringLiteral("CODFIL"))->AsString();
        Sequen = dm_->qr_buseqp.FieldByName(QStringLiteral("SEQUEN"))->AsString();
        return true;
    }
    // Rows of an earlier search must not be listed, and so selectable, when the dialog opens.
    dm_->qr_buseqp.Close();
    const bool ok = ExecutaModal();
    CodFil = ok ? codfil_ : QString();
    Sequen = ok ? sequen_ : QString();
    return ok && !(CodFil + Sequen).trimmed().isEmpty();
}

TfrmBusEqui& BusEqui() {
    if (!frmBusEqui) {
        // The data module is created before the form, whose constructor connects the grid to it.
        if (!dmBusEqui) dmBusEqui = new TdmBusEqui;
        new TfrmBusEqui(dmBusEqui);
    }
    return *frmBusEqui;
}
