/*
 * Builds the authorisation window and carries events and answers between its controls and the
 * rules object Regras. The constructor creates the controls by name, and Regras reaches them
 * through the same names by way of the IAutorizacaoTela methods, without knowing their widget
 * classes. User actions travel the other way: a signal or key enters Ato, which opens a scope for
 * repeated reads and calls the matching rule. MostraAutorizacao runs the whole life of the window:
 * prepare, show modally, close, then copy the answers out before the window is destroyed.
 */
#include "order/NVFAUTORIZACAO.h"

#include "order/nvforder.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fits the grid's rows to their wrapped text once before it is painted, after Muda said that
// the rows or the widths changed.
class TAlturasDasMensagens : public QObject {
  public:
    // The grid is the parent and so deletes this object. The filter sits on the viewport because
    // an item view receives its paint events there.
    explicit TAlturasDasMensagens(QTableView* Grade) : QObject(Grade), grade_(Grade) {
        grade_->viewport()->installEventFilter(this);
    }
    // Changes that arrive before the next paint are merged: ten signals in a row set the flag once
    // and cost one measuring. The update request makes sure that a paint follows even if the
    // change itself asked for none.
    void Muda() {
        if (mudou_) return;
        mudou_ = true;
        grade_->viewport()->update();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && mudou_) {
            // Cleared before the rows are resized, so a change reported during the resizing is
            // kept for another paint instead of being lost.
            mudou_ = false;
            grade_->resizeRowsToContents();
        }
        return QObject::eventFilter(o, e);
    }

  private:
    QTableView* grade_;
    // Starts true so that the first paint measures the rows without waiting for a signal.
    bool mudou_ = true;
};

} // namespace

template <typename F> void TfrmAutorizacao::Ato(F&& Acao) {
    // The scope lasts until Acao returns or throws, so everything the rule calls directly shares
    // its reads.
    TRespostasAntecipadas lidas(conexao_, true);
    Acao();
}

// Entering the control in controles_ is what makes it reachable for the rules; a second control
// with the same name would replace the first there. The parent's layout must exist before its
// children are created, or they are not placed in it.
template <typename W> W* TfrmAutorizacao::Cria(const QString& Nome, QWidget* Pai) {
    W* w = new W(Pai);
    w->setObjectName(Nome);
    controles_.insert(Nome, w);
    if (Pai && Pai->layout()) Pai->layout()->addWidget(w);
    return w;
}

// Regras is declared ahead of the control maps and is therefore built before them. Its constructor
// may keep the reference to this screen but must not call the screen's methods, which need those
// maps.
TfrmAutorizacao::TfrmAutorizacao(TfrmOrder& Pedido, QWidget* Dono)
    : TFormulario<QDialog>(Dono), Regras(Pedido, *this), conexao_(Pedido.Conexao()),
      dsPedido_(std::make_unique<TDataSource>(&Pedido.dm.qr_Pedido)),
      dsAut_(std::make_unique<TDataSource>(&Pedido.dmAutorizacao().qrAUT)),
      dsVdd_(std::make_unique<TDataSource>(&Pedido.dmAutorizacao().qr_Vdd)) {
    setObjectName(QStringLiteral("frmAutorizacao"));
    setWindowTitle(QStringLiteral("Autorização"));
    auto* raiz = new QVBoxLayout(this);

    auto painel = [&](const QString& nome, bool horizontal) {
        QWidget* w = Cria<QWidget>(nome, this);
        if (horizontal)
            new QHBoxLayout(w);
        else
            new QVBoxLayout(w);
        raiz->addWidget(w);
        return w;
    };
    QWidget* aprov = painel(QStringLiteral("pn_Aprov"), true);
    auto* cbAprova = Cria<TDBComboBox>(QStringLiteral("cbAprova"), aprov);
    // Each item is the text shown, a tab and the value it stands for: picking "Reprovado" gives R.
    cbAprova->SetItems(
        {QStringLiteral("Aprovado\tA"), QStringLiteral("Reprovado\tR"), QStringLiteral("Em Aprovação\tE")});
    cbAprova->SetDataSource(dsPedido_.get());
    cbAprova->SetDataField(QStringLiteral("APROVA"));
    // No items are set here; DefineItens can reach this combo by name later.
    auto* lcDescAprov = Cria<TDBComboBox>(QStringLiteral("lcDescAprov"), aprov);
    lcDescAprov->SetDataSource(dsPedido_.get());
    lcDescAprov->SetDataField(QStringLiteral("CHVAPR"));
    auto* cbAprCliente = Cria<TDBComboBox>(QStringLiteral("cbAprCliente"), aprov);
    cbAprCliente->SetItems(
        {QStringLiteral("Aberto\tA"), QStringLiteral("Aprovado\t1"), QStringLiteral("Reprovado\t2")});
    cbAprCliente->SetDataSource(dsPedido_.get());
    cbAprCliente->SetDataField(QStringLiteral("APRCLI"));
    // The activated signal comes from a choice by the user, not from an index set in code, so
    // showing another field value does not run the rule.
    QObject::connect(cbAprova, &QComboBox::activated, this,
                     [this, cbAprova] { Ato([&] { Regras.cbAprovaChange(cbAprova->Value()); }); });

    QWidget* vendedor = painel(QStringLiteral("pnlVendedor"), true);
    Cria<QLabel>(QStringLiteral("lbvendedor"), vendedor)->setText(QStringLiteral("Vendedor"));
    auto* edVendedor = Cria<QLineEdit>(QStringLiteral("edVendedor"), vendedor);
    // the names are shown, not typed: Tab and Enter go past them to the next box
    auto* nomeVendedor = Cria<QLineEdit>(QStringLiteral("ednomven"), vendedor);
    nomeVendedor->setReadOnly(true);
    nomeVendedor->setFocusPolicy(Qt::ClickFocus);
    // editingFinished comes on Enter or when the box loses focus, so the rule sees a finished code
    // and not each typed character. A text set through DefineTexto does not raise it.
    QObject::connect(edVendedor, &QLineEdit::editingFinished, this,
                     [this] { Ato([this] { Regras.edVendedorExit(); }); });

    QWidget* meio = painel(QStringLiteral("pnlMeio"), true);
    Cria<QLabel>(QStringLiteral("lbsup"), meio)->setText(QStringLiteral("Supervisor"));
    auto* edSupervisor = Cria<QLineEdit>(QStringLiteral("edSupervisor"), meio);
    auto* nomeSupervisor = Cria<QLineEdit>(QStringLiteral("edNomSup"), meio);
    nomeSupervisor->setReadOnly(true);
    nomeSupervisor->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(edSupervisor, &QLineEdit::editingFinished, this,
                     [this] { Ato([this] { Regras.edSupervisorExit(); }); });
    Cria<QLabel>(QStringLiteral("lbsenha"), meio)->setText(QStringLiteral("Senha Vendedor"));
    auto* edSenha = Cria<QLineEdit>(QStringLiteral("edSenha"), meio);
    edSenha->setEchoMode(QLineEdit::Password);
    QObject::connect(edSenha, &QLineEdit::editingFinished, this,
                     [this] { Ato([this] { Regras.edSenhaExit(); }); });
    // the seller's and supervisor's codes and the password, clicked into, are typed over
    for (QLineEdit* e : {edVendedor, edSupervisor, edSenha})
        SelecionaTudoAoClicar(e);
    // the codes and the password keep a typing width; the names take the room left and are read
    // whole (a user's name has up to 30 letters): the window grows for them when it must
    const QFontMetrics fm = edSupervisor->fontMetrics();
    // Room for twelve zeros plus 12 pixels for the frame and margins: with zeros 7 pixels wide
    // that is 12 * 7 + 12 = 96 pixels.
    for (QLineEdit* e : {edVendedor, edSupervisor, edSenha})
        e->setFixedWidth(fm.horizontalAdvance(QString(12, QLatin1Char('0'))) + 12);
    for (QLineEdit* e : {nomeVendedor, nomeSupervisor}) {
        e->setMinimumWidth(fm.horizontalAdvance(QString(30, QLatin1Char('A'))) + 12);
        e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QWidget* reserva = painel(QStringLiteral("pnlReserva"), true);
    Cria<QLabel>(QStringLiteral("lblbloco"), reserva)->setText(QStringLiteral("Bloco"));
    Cria<QLineEdit>(QStringLiteral("edBloco"), reserva);
    Cria<QLabel>(QStringLiteral("lbreserva"), reserva)->setText(QStringLiteral("Reserva"));
    Cria<QLineEdit>(QStringLiteral("edReserva"), reserva);
    auto* ckRes = Cria<QCheckBox>(QStringLiteral("ckRes"), reserva);
    ckRes->setText(QStringLiteral("&Reservado"));
    // The clicked signal is not raised by setChecked, so a state set by the rules does not come
    // back as a user action.
    QObject::connect(ckRes, &QCheckBox::clicked, this, [this] { Ato([this] { Regras.ckResClick(); }); });
    auto* separa = Cria<TDBCheckBox>(QStringLiteral("ch_Separa"), reserva);
    separa->setText(QStringLiteral("Separação e conferência de &mercadorias"));
    separa->SetDataSource(dsPedido_.get());
    separa->SetDataField(QStringLiteral("SEPARA"));
    Cria<QCheckBox>(QStringLiteral("ckFabricacaoTintaVantisWeb"), reserva)
        ->setText(QStringLiteral("Enviar Tintas para Fila de Dispensa"));

    QWidget* avisos = painel(QStringLiteral("pnlAvisos"), true);
    for (const char* n : {"lbRestricao", "lb_AvisoReserva", "lb_AvisoReservaParcial"})
        Cria<QLabel>(QLatin1String(n), avisos);

    auto* aloca = Cria<QGroupBox>(QStringLiteral("gbAloca"), this);
    aloca->setTitle(QStringLiteral("A&locação"));
    // The group box needs its layout before lcfilial is created, because Cria places a child
    // through its parent's layout.
    new QHBoxLayout(aloca);
    raiz->addWidget(aloca);
    Cria<TMapListCombo>(QStringLiteral("lcfilial"), aloca);

    QWidget* vdd = painel(QStringLiteral("pn_Vdd"), true);
    auto* gdVdd = Cria<TwwDBGrid>(QStringLiteral("gd_Vdd"), vdd);
    // the columns first: bound before them, the grid would lay out every field of the data set
    gdVdd->Selected.SetText(QStringLiteral("CHAVE\t10\tVendedores\tF"));
    gdVdd->ApplySelected();
    gdVdd->SetDataSource(dsVdd_.get());
    auto* cbVdd = Cria<TMapListCombo>(QStringLiteral("cb_Vdd"), vdd);
    QObject::connect(cbVdd, &QComboBox::activated, this,
                     [this, cbVdd] { Ato([&] { Regras.cb_VddEscolhe(cbVdd->Value()); }); });
    auto* incluir = Cria<QPushButton>(QStringLiteral("bt_IncluirVdd"), vdd);
    incluir->setText(QStringLiteral("+"));
    QObject::connect(incluir, &QPushButton::clicked, this,
                     [this] { Ato([this] { Regras.bt_IncluirVddClick(); }); });
    auto* excluir = Cria<QPushButton>(QStringLiteral("bt_ExcluirVdd"), vdd);
    excluir->setText(QStringLiteral("-"));
    QObject::connect(excluir, &QPushButton::clicked, this,
                     [this] { Ato([this] { Regras.bt_ExcluirVddClick(); }); });

    QWidget* inferior = painel(QStringLiteral("pnlInferior"), false);
    auto* erros = Cria<TwwDBGrid>(QStringLiteral("GridErros"), inferior);
    // Lines are separated by newlines and their parts by tabs: field, width, title. These three
    // lines give the three columns, with COMPLE last so that it is the one stretched below.
    erros->Selected.SetText(
        QStringLiteral("FLGEST_NOVO\t4\tSit.\tF\nAPEUSU\t10\tUsuário\tF\nCOMPLE\t60\tMensagem\tF"));
    erros->ApplySelected();
    erros->SetDataSource(dsAut_.get());
    erros->SetReadOnly(true);
    // the message takes the room the other columns leave and wraps: each request is read whole
    erros->horizontalHeader()->setStretchLastSection(true);
    erros->setWordWrap(true);
    // the rows as tall as their messages, measured again before the grid is painted after the
    // requests or the message's width changed (a header that fits its rows to their contents
    // measures every row again at each look at a row's place, hundreds of times a save)
    auto* alturas = new TAlturasDasMensagens(erros);
    // Connected after the data source is set, so these signals come from the model the grid ended
    // up with. A model put in its place later would need connecting again.
    if (QAbstractItemModel* m = erros->model()) {
        QObject::connect(m, &QAbstractItemModel::modelReset, alturas, &TAlturasDasMensagens::Muda);
        QObject::connect(m, &QAbstractItemModel::dataChanged, alturas, &TAlturasDasMensagens::Muda);
        QObject::connect(m, &QAbstractItemModel::rowsInserted, alturas, &TAlturasDasMensagens::Muda);
        QObject::connect(m, &QAbstractItemModel::layoutChanged, alturas, &TAlturasDasMensagens::Muda);
    }
    // Widening another column or the window changes the width left for the message, and with it
    // the number of wrapped lines.
    QObject::connect(erros->horizontalHeader(), &QHeaderView::sectionResized, alturas,
                     &TAlturasDasMensagens::Muda);

    QWidget* botoes = painel(QStringLiteral("pnlBotoes"), true);
    // One row per button, with the rule it runs. The function keys in the captions are plain text
    // and create no shortcut; keyPressEvent passes those keys to Regras.FormKeyDown. Caption and
    // key handling must be changed together.
    const struct {
        const char* nome;
        const char* texto;
        void (TAutorizacao::*acao)();
    } bts[] = {{"bt_SolicitacaoRemota", "Solicitar A&utorização Remota F3",
                &TAutorizacao::bt_SolicitacaoRemotaClick},
               {"BtnCancelarPedido", "&Desistir F2", &TAutorizacao::BtnCancelarPedidoClick},
               {"BtnCancelar", "Vol&tar Esc", &TAutorizacao::BtnCancelarClick},
               {"BtnOk", "O&K F10", &TAutorizacao::BtnOkClick}};
    for (const auto& b : bts) {
        auto* bt = Cria<QPushButton>(QLatin1String(b.nome), botoes);
        bt->setText(QString::fromUtf8(b.texto));
        // A QPushButton in a dialog is otherwise an automatic default and Enter could press it,
        // while here Enter moves to the next control.
        bt->setAutoDefault(false);
        // Copied into a local so that the lambda can hold it by value; the table is gone once the
        // constructor ends.
        const auto acao = b.acao;
        QObject::connect(bt, &QPushButton::clicked, this, [this, acao] { Ato([&] { (Regras.*acao)(); }); });
    }
}

// Defined here because the header just forward-declares TDataSource, and unique_ptr needs the
// complete type to delete it.
TfrmAutorizacao::~TfrmAutorizacao() = default;

// A mapped combo answers with its value, not the text on display, so it is tested first. An
// unknown name gives a null widget, every cast fails and the result is empty.
QString TfrmAutorizacao::Texto(const QString& Nome) const {
    QWidget* w = Controle(Nome);
    if (auto* c = dynamic_cast<TMapListCombo*>(w)) return c->Value();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QString();
}

// Combos are not covered: a call naming one changes nothing, as does an unknown name.
void TfrmAutorizacao::DefineTexto(const QString& Nome, const QString& Texto) {
    QWidget* w = Controle(Nome);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(Texto);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Texto);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(Texto);
}

// Before the window is shown, the wanted visibility is kept apart (isVisible is false for every
// child of a hidden window).
bool TfrmAutorizacao::Visivel(const QString& Nome) const {
    QWidget* w = Controle(Nome);
    if (!w) return false;
    // A wish recorded by Mostra wins; isHidden is asked just for controls that Mostra has not
    // touched. After Mostra(x, true) in a window not yet shown, ocultos_ holds false for x and the
    // answer is already true.
    return !ocultos_.value(Nome, w->isHidden());
}

void TfrmAutorizacao::Mostra(const QString& Nome, bool Sim) {
    if (QWidget* w = Controle(Nome)) {
        w->setVisible(Sim);
        // Stored inverted, as hidden, to match isHidden in Visivel. Unknown names are not
        // recorded.
        ocultos_.insert(Nome, !Sim);
    }
}

bool TfrmAutorizacao::Habilitado(const QString& Nome) const {
    QWidget* w = Controle(Nome);
    // Also false while a panel around the control is disabled, since Qt disables children with
    // their parent.
    return w && w->isEnabled();
}

void TfrmAutorizacao::Habilita(const QString& Nome, bool Sim) {
    if (QWidget* w = Controle(Nome)) w->setEnabled(Sim);
}

bool TfrmAutorizacao::Marcado(const QString& Nome) const {
    auto* b = qobject_cast<QAbstractButton*>(Controle(Nome));
    return b && b->isChecked();
}

void TfrmAutorizacao::Marca(const QString& Nome, bool Sim) {
    if (auto* b = qobject_cast<QAbstractButton*>(Controle(Nome))) {
        // setChecked would emit toggled; it is muted so that a change made by the rules is not
        // heard as one made by the user. The previous blocking state is put back rather than
        // simply switched off, in case a caller had already blocked the control.
        const bool bloqueado = b->blockSignals(true);
        b->setChecked(Sim);
        b->blockSignals(bloqueado);
    }
}

// An empty name means no control should keep the focus. Moving or dropping the focus can end the
// editing of a code box and so run its exit rule from inside this call.
void TfrmAutorizacao::Foca(const QString& Nome) {
    if (Nome.isEmpty()) {
        if (QWidget* f = focusWidget()) f->clearFocus();
        return;
    }
    if (QWidget* w = Controle(Nome)) w->setFocus();
}

void TfrmAutorizacao::DefineItens(const QString& Nome, const QStringList& Itens) {
    // Two separate tests and not an else, so that a control of both types gets its items first and
    // then redraws its field's value.
    if (auto* c = dynamic_cast<TMapListCombo*>(Controle(Nome))) c->SetItems(Itens);
    // a combo on a field shows the field's value among its new items
    if (auto* c = dynamic_cast<TDBComboBox*>(Controle(Nome))) c->Show();
}

void TfrmAutorizacao::DefineTamanho(int Largura, int Altura) {
    resize(Largura, Altura);
}

void TfrmAutorizacao::Fecha(int Resultado) {
    // done hides the window and ends the modal loop without a closeEvent, so FormClose is not
    // reached from here; MostraAutorizacao calls it afterwards.
    done(Resultado);
}

void TfrmAutorizacao::closeEvent(QCloseEvent* e) {
    // The rules run first, while the window is still open; the base class then rejects the dialog.
    Regras.FormClose();
    QDialog::closeEvent(e);
}

void TfrmAutorizacao::keyPressEvent(QKeyEvent* e) {
    int tecla = e->key();
    // Taken before the rules are asked, so an Enter arriving here is not passed to FormKeyDown.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        focusNextChild(); // Enter moves to the next control
        return;
    }
    // FormKeyDown can set the key to 0 to say that it has dealt with it. A key left unchanged goes
    // on to QDialog, where Escape rejects the dialog.
    Ato([&] { Regras.FormKeyDown(tecla); });
    if (tecla == 0) return;
    QDialog::keyPressEvent(e);
}

TRespostaTelaAutorizacao MostraAutorizacao(TfrmOrder& Pedido, const TParametrosAutorizacao& Parametros) {
    TRespostaTelaAutorizacao r;
    // The callback returns the result as a number and fills the other answers in r by reference;
    // if it were not run, they would stay false.
    r.Resultado = ExibeAutorizacao([&] {
        // the showing is one scope for the reads: the settings, the approval reasons and a user
        // typed again in another box are read once while it shows (a write drops them)
        TRespostasAntecipadas lidas(Pedido.Conexao(), true);
        TfrmAutorizacao tela(Pedido);
        tela.Ato([&] {
            // Both steps run before the window is visible, which is why Visivel relies on recorded
            // wishes. The parameters must be in place before FormShow.
            tela.Regras.Prepara(Parametros);
            tela.Regras.FormShow();
        });
        Dialogs().ShowModal(&tela);
        // Needed for the ways out through done. After a close from the title bar closeEvent has
        // already called it, so FormClose must tolerate a second call.
        tela.Regras.FormClose();
        r.SolicitaRemota = tela.Regras.FSolicitaRemota;
        r.EnviarTintas = tela.Regras.FEnviarTintas;
        // This answer comes from the order itself, the other two from the rules. They are copied
        // now because tela ends with the callback.
        r.Reservar = Pedido.FReservarItens;
        // Leaving without a result set counts as going back, the same as the default in
        // TRespostaTelaAutorizacao.
        return tela.Regras.Resultado == TAutorizacao::Nenhum ? int(TAutorizacao::Voltar)
                                                             : tela.Regras.Resultado;
    });
    return r;
}
