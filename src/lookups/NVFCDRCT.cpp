/*
 * Shows a small dialog that takes one prescription at a time and hands it to the data module to be
 * written. It has two states, switched by HabilitaCampos: idle, with just the new button enabled,
 * and editing, with the fields, undo and OK enabled. Novo fills the fields and enters editing; Ok
 * or Desfaz leaves it. The caller sets Pedido and FNovaReceita before showing the dialog, and
 * reads FNumeroReceita after a successful write.
 */
#include "lookups/NVFCDRCT.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLRCT.h"
#include "lookups/NVFLookup.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadRct::TfrmCadRct(TdmCadRct* Dm, QWidget* parent) : TFormulario<QDialog>(parent), dm_(Dm) {
    setObjectName(QStringLiteral("frmCadRct"));
    setWindowTitle(QStringLiteral("Cadastro de Receitas"));
    setFixedSize(311, 215);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    cb_codfil = ComboFiltro("cb_codfil");
    ed_numrct = new QLineEdit;
    ed_numrct->setObjectName(QStringLiteral("ed_numrct"));
    ed_numrct->setMaxLength(20);
    cb_datrct = new QDateEdit;
    cb_datrct->setObjectName(QStringLiteral("cb_datrct"));
    cb_datrct->setCalendarPopup(true);
    cb_datrct->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ed_nompac = new QLineEdit;
    ed_nompac->setObjectName(QStringLiteral("ed_nompac"));
    ed_nompac->setMaxLength(60);
    ed_rg_pac = new QLineEdit;
    ed_rg_pac->setObjectName(QStringLiteral("ed_rg_pac"));
    ed_rg_pac->setMaxLength(20);
    campos->addRow(QStringLiteral("Filial:"), cb_codfil);
    campos->addRow(QStringLiteral("Nº Receita:"), ed_numrct);
    campos->addRow(QStringLiteral("Data Receita:"), cb_datrct);
    campos->addRow(QStringLiteral("Comprador:"), ed_nompac);
    campos->addRow(QStringLiteral("RG Comprador:"), ed_rg_pac);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    bt_novo = new QPushButton(QStringLiteral("&Novo"));
    bt_novo->setObjectName(QStringLiteral("bt_novo"));
    bt_desfaz = new QPushButton(QStringLiteral("&Desfaz"));
    bt_desfaz->setObjectName(QStringLiteral("bt_desfaz"));
    bt_ok = new QPushButton(QStringLiteral("O&K"));
    bt_ok->setObjectName(QStringLiteral("bt_ok"));
    // In a QDialog push buttons are auto-default, so Enter in a field would click one of them;
    // this turns it off.
    for (QPushButton* b : {bt_novo, bt_desfaz, bt_ok}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    for (QLineEdit* e : {ed_numrct, ed_rg_pac})
        e->installEventFilter(this);
    connect(bt_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(bt_desfaz, &QPushButton::clicked, this, [this] { Desfaz(); });
    connect(bt_ok, &QPushButton::clicked, this, [this] { Ok(); });
    HabilitaCampos(false);
}

void TfrmCadRct::HabilitaCampos(bool H) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cb_codfil, ed_numrct, cb_datrct, ed_nompac, ed_rg_pac}) {
        w->setEnabled(H);
        PintaControle(w, H ? CorJanela : CorDesabilitado);
    }
    bt_desfaz->setEnabled(H);
    bt_ok->setEnabled(H);
    bt_novo->setEnabled(!H);
    // Novo and Ok test this flag and not the buttons, because F10 and F12 reach them without a
    // click.
    editando_ = H;
}

void TfrmCadRct::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (dmDominio) CarregaComboDominio(*cb_codfil, 31);
    // The fields are enabled and filled as soon as the dialog shows when the look-up asked for a
    // new prescription.
    if (FNovaReceita) Novo();
}

void TfrmCadRct::Novo() {
    if (editando_) return; // one new prescription at a time
    HabilitaCampos(true);
    // Novo can be called before the dialog was ever shown, and the branch can be selected once the
    // list has entries.
    if (dmDominio && cb_codfil->count() == 0) CarregaComboDominio(*cb_codfil, 31);
    cb_codfil->SetValue(Sessao ? Sessao->FilialAtual : QString());
    cb_datrct->setDate(Clock().Now().date());
    if (dm_->GeraNumeroReceita)
        ed_numrct->setText(dm_->ProximoNumero());
    else
        ed_numrct->setText(Pedido.Aberto ? Pedido.NumRct : QString());
    // Trimmed because either part may be empty: "Ana" with no last name gives "Ana" and not "Ana
    // ".
    ed_nompac->setText(Pedido.Aberto ? (Pedido.NomCli + QStringLiteral(" ") + Pedido.UltNom).trimmed()
                                     : QString());
    ed_rg_pac->setText(Pedido.Aberto ? Pedido.InsEst : QString());
    ed_numrct->setFocus();
}

void TfrmCadRct::Desfaz() {
    // The branch and the date keep their values here, since Novo sets both again.
    for (QLineEdit* e : {ed_numrct, ed_nompac, ed_rg_pac})
        e->clear();
    HabilitaCampos(false);
}

TReceita TfrmCadRct::Receita() const {
    return {cb_codfil->Value(), ed_numrct->text(), cb_datrct->date(), ed_nompac->text(), ed_rg_pac->text()};
}

QString TfrmCadRct::ValidaReceita() const {
    return TdmCadRct::ValidaReceita(Receita());
}

bool TfrmCadRct::Ok() {
    if (!editando_) return false;
    const QString falta = ValidaReceita();
    if (!falta.isEmpty()) {
        Mensagem(falta, QStringLiteral("Aviso"), 1);
        return false;
    }
    // One copy of the fields is both written and used for FNumeroReceita, so the number reported
    // is the number handed to Grava.
    const TReceita r = Receita();
    try {
        dm_->Grava(r);
    } catch (const Exception& e) {
        // the row stays on the screen for correction
        Mensagem(QStringLiteral("Não foi possível gravar receita.\n") + e.Message, QStringLiteral("Erro"), 0);
        return false;
    }
    // Reached just when Grava did not throw; after a failure the dialog stays in editing and
    // FNumeroReceita keeps its former value.
    FNumeroReceita = r.NumRct;
    HabilitaCampos(false);
    return true;
}

bool TfrmCadRct::LocalizaReceita(bool Tipo, const QString& NumRct, QString& CodFil, QString& Sequen,
                                 QString& NomPac) {
    TLocalizaReceita regra(*dm_);
    // The rule object knows no window, so the chooser comes to it as a callback. It captures this
    // and dm_, which is fine as regra lives no longer than this call.
    regra.MostraEscolha = [this] {
        TfrmAchaRCT escolha(dm_, this);
        return escolha.Escolhe();
    };
    return regra.LocalizaReceita(Tipo, FNovaReceita, NumRct, CodFil, Sequen, NomPac);
}

void TfrmCadRct::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F10:
        Novo();
        return;
    case Qt::Key_F12:
        Ok();
        return;
    case Qt::Key_Escape:
        // Escape works in two steps: the first press drops the prescription being typed, the next
        // one closes the dialog. It is handled here because QDialog would close at once.
        if (bt_desfaz->isEnabled())
            Desfaz();
        else
            reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfrmCadRct::eventFilter(QObject* o, QEvent* e) {
    if ((o == ed_numrct || o == ed_rg_pac) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Keys that type nothing visible have to pass, or the field could not be edited:
        // Backspace, arrows (empty text) and control characters.
        const bool tecla = k->key() == Qt::Key_Backspace || t.isEmpty() || !t.at(0).isPrint();
        const bool digito = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
        // "7" goes on to the field; "a" or "-" beeps, and returning true keeps it from the field.
        if (!tecla && !digito) {
            Dialogs().Beep();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
