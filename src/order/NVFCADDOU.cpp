/*
 * Registers doctors in a modal dialog and returns the name of the one saved. The dialog has two
 * states, switched by HabilitaCampos: idle, where Novo is the one button enabled, and entering,
 * where the fields, Desfaz and OK are enabled. Cadastra prepares the fields, runs the dialog and
 * hands back nomeGravado_, which is set after a successful write. Buttons and keys lead to the
 * same three handlers, with Tecla deciding what a key means in the current state.
 */
#include "order/NVFCADDOU.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "order/NVUMedicos.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmcaddou::Tfrmcaddou(TCustomConnection* Conexao, QWidget* parent)
    : TFormulario<QDialog>(parent), conexao_(Conexao) {
    setObjectName(QStringLiteral("frmcaddou"));
    setWindowTitle(QStringLiteral("Cadastro de Médicos"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    cbFilial = new TMapListCombo;
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    edNome = new QLineEdit;
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(60);
    edCRM = new QLineEdit;
    edCRM->setObjectName(QStringLiteral("edCRM"));
    edCRM->setMaxLength(6);
    cbUF = new TMapListCombo;
    cbUF->setObjectName(QStringLiteral("cbUF"));
    campos->addWidget(new QLabel(QStringLiteral("Filial")), 0, 0);
    campos->addWidget(cbFilial, 0, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Nome")), 1, 0);
    campos->addWidget(edNome, 1, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("CRM")), 2, 0);
    campos->addWidget(edCRM, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("UF")), 2, 2);
    campos->addWidget(cbUF, 2, 3);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    // Adds the button to the row at once, so the order of the calls is the order on screen, after
    // the stretch that pushes them to the right.
    auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch();
    bt_novo = botao("bt_novo", QStringLiteral("&Novo"),
                    QStringLiteral("Insere um Novo Médico. Via Teclado use F10."));
    bt_desfaz = botao("bt_desfaz", QStringLiteral("&Desfaz"),
                      QStringLiteral("Desfaz Alterações.Via Teclado use ESC."));
    bt_ok = botao("bt_ok", QStringLiteral("&OK"), QStringLiteral("Grava Registro. Via Teclado use F12."));
    layout->addLayout(botoes);
    connect(bt_novo, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_novoClick(); }); });
    connect(bt_desfaz, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_desfazClick(); }); });
    connect(bt_ok, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_okClick(); }); });
    // The fields would otherwise see a key first and might use it up, so F10, F12 and Escape are
    // caught ahead of them.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilial, edNome, edCRM, cbUF})
        w->installEventFilter(this);
    HabilitaCampos(false);
}

// Gives the last name saved during this showing, or empty when none was. Saving one doctor and
// then pressing Novo and Desfaz also gives empty, because Desfaz clears the name.
QString Tfrmcaddou::Cadastra() {
    FormShow();
    Dialogs().ShowModal(this);
    return nomeGravado_;
}

void Tfrmcaddou::FormShow() {
    nomeGravado_.clear();
    CarregaComboDominio(*cbUF, 53);
    CarregaComboDominio(*cbFilial, 31);
    if (novo_)
        bt_novoClick();
    else
        HabilitaCampos(false);
}

void Tfrmcaddou::bt_novoClick() {
    cbFilial->setCurrentIndex(-1);
    edNome->clear();
    edCRM->clear();
    cbUF->setCurrentIndex(-1);
    HabilitaCampos(true);
    // Comes after HabilitaCampos, since a disabled control cannot take the focus.
    cbFilial->setFocus();
}

void Tfrmcaddou::bt_desfazClick() {
    nomeGravado_.clear();
    cbFilial->setCurrentIndex(-1);
    edNome->clear();
    edCRM->clear();
    cbUF->setCurrentIndex(-1);
    HabilitaCampos(false);
}

bool Tfrmcaddou::ValidaCampos(QString& Mensagem) const {
    const QString falta = Medicos::Valida({cbFilial->Value(), edNome->text(), edCRM->text(), cbUF->Value()});
    // Adds to the text the caller already has, while the return value depends on this check alone.
    Mensagem += falta;
    return falta.isEmpty();
}

void Tfrmcaddou::bt_okClick() {
    QString falta;
    if (!ValidaCampos(falta)) {
        Dialogs().MessageDlg(falta, QString(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The trimmed name is both written and returned, so the caller gets exactly what was passed to
    // Grava.
    const QString nome = edNome->text().trimmed();
    try {
        Medicos::Grava(conexao_, {cbFilial->Value(), nome, edCRM->text(), cbUF->Value()});
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort goes up to the caller without the
        // error box.
        throw;
    } catch (const std::exception& e) {
        // rolled back: the doctor stays on screen for another try
        Dialogs().MessageDlg(QStringLiteral("Não foi Possível Gravar Médico.\n") +
                                 QString::fromUtf8(e.what()),
                             QString(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Reached after the write has succeeded. The fields keep their text but are locked until Novo.
    nomeGravado_ = nome;
    HabilitaCampos(false);
}

void Tfrmcaddou::HabilitaCampos(bool B) {
    for (QWidget* w : std::initializer_list<QWidget*>{bt_desfaz, bt_ok})
        w->setEnabled(B);
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilial, edNome, edCRM, cbUF}) {
        w->setEnabled(B);
        PintaControle(w, B ? CorJanela : CorDesabilitado);
    }
    // The opposite of the other two buttons, so a new entry cannot wipe one in progress. Tecla
    // reads the state back from these buttons, which makes their enabled flags part of the logic.
    bt_novo->setEnabled(!B);
}

// True means the key is used up. F10 and F12 are used up even when their button is disabled: F12
// in the idle state neither saves nor closes.
bool Tfrmcaddou::Tecla(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (e->key()) {
    // A modifier pressed alone must not count as "any key", or reaching for Shift or Alt would
    // close the idle window.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    case Qt::Key_F10:
        if (bt_novo->isEnabled()) Protegido(this, [this] { bt_novoClick(); });
        return true;
    case Qt::Key_F12:
        if (bt_ok->isEnabled()) Protegido(this, [this] { bt_okClick(); });
        return true;
    default:
        break;
    }
    if (bt_desfaz->isEnabled()) {
        // While entering, the remaining keys belong to the fields: a letter is typed, and Escape
        // undoes the entry instead of closing.
        if (e->key() != Qt::Key_Escape) return false;
        Protegido(this, [this] { bt_desfazClick(); });
        return true;
    }
    // nothing being entered: any key closes
    reject();
    return true;
}

void Tfrmcaddou::keyPressEvent(QKeyEvent* e) {
    // Serves keys that arrive with the focus outside the fields, or that a field left unused.
    if (!Tecla(e)) QDialog::keyPressEvent(e);
}

bool Tfrmcaddou::eventFilter(QObject* o, QEvent* e) {
    // Returning true keeps the key from the field. Other keys go on as usual and may reach
    // keyPressEvent later, where Tecla is asked again.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}
