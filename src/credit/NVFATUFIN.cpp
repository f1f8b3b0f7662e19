/*
 * Takes one run of the financial update from start to end and shows its progress in the dialog.
 * The button, F12 and the queued call from showEvent all enter ExecutaAtualizacao, which stops at
 * the first check that fails and otherwise goes on through the queue to the diagnostics. A
 * one-letter state ties the parts together: MostraStatus turns it into picture and text,
 * AtualizaControles into what can be pressed. Ends with something to report go through Termina; a
 * clean one stays in ExecutaAtualizacao and, when unattended, starts tmrFecha. The enabled state
 * of the buttons is also the lock that the keyboard obeys.
 */
#include "credit/NVFATUFIN.h"

#include "foundation/NVUFNGERControles.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAtualizaFinanc* frmAtualizaFinanc = nullptr;

namespace {

template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// One row per state letter: the picture shown beside the message and whether the text is red. A
// new state needs a row here, or MostraStatus leaves the previous picture and style in place.
struct TStatus {
    char Estado;
    int Figura;
    bool Vermelho;
};
const TStatus kStatus[] = {{'A', 35, false}, {'I', 76, false}, {'S', 50, false}, {'E', 97, true},
                           {'T', 97, true},  {'C', 97, true},  {'O', 97, false}};

} // namespace

// The module passed in wins, then the process-wide one, and one is created only when both are
// null. dm_ reads proprio_, so proprio_ has to stay declared before dm_ in the class.
TfrmAtualizaFinanc::TfrmAtualizaFinanc(TdmAtualizaFinanc* Dm, QWidget* parent)
    : TFormulario<QDialog>(parent),
      proprio_(Dm || dmAtualizaFinanc
                   ? nullptr
                   : std::make_unique<TdmAtualizaFinanc>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm                 ? Dm
          : dmAtualizaFinanc ? dmAtualizaFinanc
                             : proprio_.get()) {
    setObjectName(QStringLiteral("frmAtualizaFinanc"));
    setWindowTitle(QStringLiteral("Atualização Financeira"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Only a query that belongs to this dialog's own module is registered with the form; a module
    // received from elsewhere is left alone.
    if (proprio_) RegistraDataSets(this, {&dm_->qr_Dia});
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    pn_Mensagem = Nomeado(new QWidget, "pn_Mensagem");
    auto* lm = new QHBoxLayout(pn_Mensagem);
    lm->setContentsMargins(0, 0, 0, 0);
    im_Status = Nomeado(new QLabel, "im_Status");
    im_Status->setFixedSize(28, 28);
    mm_Mensagem = Nomeado(new QPlainTextEdit, "mm_Mensagem");
    mm_Mensagem->setReadOnly(true);
    mm_Mensagem->setFrameShape(QFrame::NoFrame);
    mm_Mensagem->setMinimumHeight(44);
    lm->addWidget(im_Status, 0, Qt::AlignTop);
    lm->addWidget(mm_Mensagem, 1);
    l->addWidget(pn_Mensagem);
    gd_Diag = Nomeado(new TwwDBGrid, "gd_Diag");
    gd_Diag->SetDataSource(&dm_->ds_Dia);
    gd_Diag->SetReadOnly(true);
    gd_Diag->SetOptions(gd_Diag->Options() | dgRowSelect | dgAlwaysShowSelection);
    gd_Diag->Selected.Assign(
        QStringList{QStringLiteral("TIPDIA\t4\tTipo\tF"), QStringLiteral("TIPERR\t20\tErro\tF"),
                    QStringLiteral("CODFIL\t4\tFilial\tF"), QStringLiteral("DATOPE\t16\tQuando\tF"),
                    QStringLiteral("APEUSU\t10\tQuem\tF"), QStringLiteral("MSGERR\t60\tDetalhe\tF")});
    gd_Diag->ApplySelected();
    gd_Diag->setToolTip(QStringLiteral("Duplo click para ver mais exibir mais detalhes"));
    // The grid column is 60 characters wide, so a double click shows the whole MSGERR of the
    // current row. The check covers a closed or empty query, which has no row to read.
    connect(gd_Diag, &QAbstractItemView::doubleClicked, this, [this] {
        if (!dm_->qr_Dia.Active() || dm_->qr_Dia.IsEmpty()) return;
        Dialogs().MessageDlg(dm_->qr_Dia.FieldByName(QStringLiteral("MSGERR"))->AsString(),
                             QStringLiteral("Detalhe"), TMsgDlgType::mtInformation, mbOK);
    });
    l->addWidget(gd_Diag, 1);
    pn_Bottom = Nomeado(new QWidget, "pn_Bottom");
    auto* lb = new QHBoxLayout(pn_Bottom);
    lb->setContentsMargins(0, 0, 0, 0);
    bt_Atualizar = Nomeado(new QPushButton(QStringLiteral("&Atualizar financeiro")), "bt_Atualizar");
    bt_Atualizar->setToolTip(QStringLiteral("Confirma a ação. Via teclado use F12."));
    bt_Sair = Nomeado(new QPushButton(QStringLiteral("&Sair")), "bt_Sair");
    bt_Sair->setToolTip(QStringLiteral("Sair"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter could start
    // a run or close the dialog.
    for (QPushButton* b : {bt_Atualizar, bt_Sair})
        b->setAutoDefault(false);
    lb->addStretch();
    lb->addWidget(bt_Atualizar);
    lb->addWidget(bt_Sair);
    l->addWidget(pn_Bottom);
    connect(bt_Atualizar, &QPushButton::clicked, this, [this] { ExecutaAtualizacao(); });
    connect(bt_Sair, &QPushButton::clicked, this, [this] { reject(); });
    tmrFecha.SetInterval(500);
    // The timer switches itself off first so that it fires once for each clean run; reject then
    // reaches done, which closes the query.
    tmrFecha.OnTimer = [this] {
        tmrFecha.SetEnabled(false);
        reject();
    };
    // the grid waits, disabled, for a run's diagnostics
    gd_Diag->setEnabled(false);
    PintaControle(gd_Diag, CorDesabilitado);
    resize(576, 306);
}

// The global pointer is cleared only when it refers to this instance, so destroying a second
// dialog does not lose the first.
TfrmAtualizaFinanc::~TfrmAtualizaFinanc() {
    if (frmAtualizaFinanc == this) frmAtualizaFinanc = nullptr;
}

// Looks the letter up in kStatus for picture and style. The idle state A drops the style sheet,
// the others are bold, and the text is replaced even for a letter not in the table.
void TfrmAtualizaFinanc::MostraStatus(QChar Estado, const QStringList& Linhas) {
    for (const TStatus& s : kStatus) {
        if (Estado != QLatin1Char(s.Estado)) continue;
        CarregaImagem(im_Status, s.Figura, 24);
        mm_Mensagem->setStyleSheet(
            Estado == QLatin1Char('A')
                ? QString()
                : QStringLiteral("font-weight: bold; color: %1;")
                      .arg(s.Vermelho ? QStringLiteral("red") : QStringLiteral("black")));
    }
    mm_Mensagem->setPlainText(Linhas.join(QLatin1Char('\n')));
}

void TfrmAtualizaFinanc::AtualizaControles(QChar Estado) {
    if (Estado == QLatin1Char('I')) {
        bt_Atualizar->setEnabled(false);
        bt_Sair->setEnabled(false);
        dm_->qr_Dia.Close();
        gd_Diag->setEnabled(false);
        PintaControle(gd_Diag, CorDesabilitado);
    } else if (Estado == QLatin1Char('E')) {
        bt_Atualizar->setEnabled(true);
        bt_Sair->setEnabled(true);
        gd_Diag->setEnabled(true);
        PintaControle(gd_Diag, CorJanela);
    } else if (Estado == QLatin1Char('S')) {
        bt_Atualizar->setEnabled(false); // a clean run is not repeated
        bt_Sair->setEnabled(true);
    }
}

// The letter is a layout, not a state: A is the compact one without grid and buttons, anything
// else the full one.
void TfrmAtualizaFinanc::AjustaTamanho(QChar Tamanho) {
    if (Tamanho == QLatin1Char('A')) {
        gd_Diag->hide();
        pn_Bottom->hide();
        setFixedSize(QSize(420, 90));
    } else {
        gd_Diag->show();
        pn_Bottom->show();
        // The compact layout fixed both the minimum and the maximum size, so both limits are
        // lifted before the larger size is set.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A window grows from its top left corner, so it is moved up and left to stay near its
        // place: from (500, 400) it goes to (317, 266).
        move(pos() - QPoint(183, 134));
        setFixedSize(QSize(576, 306));
    }
}

// Lets the new message be painted before the next server call holds this thread. Waiting clicks
// and keys are delivered too, so the buttons must be disabled before this is called.
void TfrmAtualizaFinanc::Repinta() {
    QApplication::processEvents();
}

// A run that did not end cleanly opens the full dialog and is attended from then on.
void TfrmAtualizaFinanc::Termina(QChar Estado) {
    estado_ = Estado;
    // E is passed whatever the real end was, so that the user can read the message, correct the
    // cause and run again; estado_ keeps the real letter.
    AtualizaControles(QLatin1Char('E'));
    if (Automatico) {
        AjustaTamanho(QLatin1Char('E'));
        // Cleared after the resize, so a later run from the button does not close the dialog by
        // itself.
        Automatico = false;
    }
}

void TfrmAtualizaFinanc::ExecutaAtualizacao() {
    const QString rodando = QStringLiteral("Atualizando financeiro...");
    MostraStatus(QLatin1Char('I'), {QString(), rodando});
    AtualizaControles(QLatin1Char('I'));
    Repinta();
    // Runs ahead of the two account checks, so it is done even when one of them then stops the
    // run.
    dm_->ExecutaCriaTEF();
    if (!dm_->VerificaTesouraria()) {
        MostraStatus(QLatin1Char('T'),
                     {QString(), QStringLiteral("Conta de tesouraria não informada para alguma filial."),
                      QStringLiteral("Verifique no NVConfig em: Outros > Filiais > Financeiro > "
                                     "Tesouraria")});
        Termina(QLatin1Char('T'));
        return;
    }
    if (!dm_->VerificaContas()) {
        MostraStatus(QLatin1Char('C'),
                     {QString(), QStringLiteral("Conta de cheque-troco não informada para alguma filial."),
                      QStringLiteral("Verifique no NVConfig em: Outros > Filiais > Contas > Outros")});
        Termina(QLatin1Char('C'));
        return;
    }
    // With nothing pending the queue is skipped, but the diagnostics below are still opened and
    // can still end the run in E.
    const int pendentes = dm_->QuantidadePendentes();
    if (pendentes > 0) {
        MostraStatus(QLatin1Char('I'),
                     {QString(), rodando, QString::number(pendentes) + QStringLiteral(" lançamento(s)")});
        Repinta();
        const TdmAtualizaFinanc::TAtualizacaoFila fila = dm_->ExecutaAtualizaFinanceiro();
        // Both conditions are needed: if another station was at work but this one updated 3
        // documents, the run goes on to the diagnostics.
        if (fila.OutraEstacao && fila.Atualizados == 0) {
            // every queued document was another workstation's run's: nothing is booked here
            MostraStatus(QLatin1Char('O'),
                         {QString(), QStringLiteral("Outra estação está atualizando a fila do financeiro."),
                          QStringLiteral("Nada foi lançado por esta estação. Atualize novamente quando "
                                         "a outra terminar.")});
            Termina(QLatin1Char('O'));
            return;
        }
    }
    // False means there is no diagnostic to list, which is what counts as a clean end.
    if (!dm_->AbreDiagnosticos()) {
        MostraStatus(QLatin1Char('S'), {QString(), QStringLiteral("Atualizado com sucesso!")});
        estado_ = QLatin1Char('S');
        AtualizaControles(QLatin1Char('S'));
        Repinta();
        if (Automatico) tmrFecha.SetEnabled(true);
        return;
    }
    MostraStatus(QLatin1Char('E'),
                 {QStringLiteral(
                     "A auditoria interna do sistema identificou que há operações não processadas. É "
                     "necessário que as mesmas sejam verificadas. Enquanto estas operações não forem "
                     "processadas, os relatórios e consultas podem apresentar informações desatualizadas.")});
    Termina(QLatin1Char('E'));
}

// Each showing starts again from A. The buttons are enabled here because a clean run leaves the
// update button disabled.
void TfrmAtualizaFinanc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    estado_ = QLatin1Char('A');
    MostraStatus(QLatin1Char('A'),
                 {QStringLiteral("Rotina para atualização das tabelas"),
                  QStringLiteral("utilizadas no processo financeiro."),
                  QStringLiteral("Pressione o botão \"Atualizar financeiro\" para iniciar o processo.")});
    bt_Atualizar->setEnabled(true);
    bt_Sair->setEnabled(true);
    if (Automatico) {
        AjustaTamanho(QLatin1Char('A'));
        // the unattended run starts once the dialog is on screen
        QMetaObject::invokeMethod(
            this, [this] { ExecutaAtualizacao(); }, Qt::QueuedConnection);
    }
}

// F12 and Escape follow the enabled state of their buttons, so neither acts during a run. Escape
// is consumed even then, because QDialog would otherwise close the dialog on it.
void TfrmAtualizaFinanc::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12 && bt_Atualizar->isEnabled()) {
        ExecutaAtualizacao();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (bt_Sair->isEnabled()) reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Both accept and reject end here. Stopping the timer keeps a dialog closed by hand within the
// half second from being rejected a second time.
void TfrmAtualizaFinanc::done(int r) {
    tmrFecha.SetEnabled(false);
    dm_->qr_Dia.Close();
    QDialog::done(r);
}
