/*
 * Shows a small dialog and works through the queue of supplier-tax entries in one transaction.
 * Processa counts the entries, opens the queue, marks and handles them one by one through
 * FAtualizacao, then runs the collected lists, clears the queue and commits. Status letters drive
 * the message, the picture and the layout, and an error leaves the window open for another try
 * with Enter. FExecutando and FFechamentoPedido tie the loop to closeEvent, because a manual run
 * handles window events between entries and may be asked to close midway.
 */
#include "business/NVFATUIFC.h"

#include "business/NVDATUIFC.h"
#include "business/NVUAtualizaIFC.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/SysUtils.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TfrmAtualizaIFC::TfrmAtualizaIFC(QWidget* owner, TdmAtualizaIFC* modulo)
    : TFormulario<QDialog>(owner), dm(modulo ? modulo : dmAtualizaIFC) {
    // With neither an argument nor a global module, the form owns one. That module registers
    // itself as the global one, so forms built while this one lives will share it.
    if (!dm) {
        FDmProprio = std::make_unique<TdmAtualizaIFC>();
        dm = FDmProprio.get();
    }
    setObjectName(QStringLiteral("frmAtualizaIFC"));
    setWindowTitle(QStringLiteral("Atualizando Simulação de Compra"));

    pn_ProgressBar = new QFrame(this);
    ProgressBar = new QProgressBar(pn_ProgressBar);
    auto* lp = new QHBoxLayout(pn_ProgressBar);
    lp->setContentsMargins(2, 2, 2, 2);
    lp->addWidget(ProgressBar);

    pn_Geral = new QFrame(this);
    pn_Mensagem = new QFrame(pn_Geral);
    im_Status = new QLabel(pn_Mensagem);
    mm_Mensagem = new QPlainTextEdit(pn_Mensagem);
    mm_Mensagem->setReadOnly(true);
    mm_Mensagem->setFrameShape(QFrame::NoFrame);
    auto* lm = new QHBoxLayout(pn_Mensagem);
    lm->setContentsMargins(2, 2, 2, 2);
    lm->addWidget(im_Status, 0, Qt::AlignTop);
    lm->addWidget(mm_Mensagem, 1);
    mm_Log = new QPlainTextEdit(pn_Geral);
    mm_Log->setReadOnly(true);
    auto* lg = new QVBoxLayout(pn_Geral);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(pn_Mensagem);
    lg->addWidget(mm_Log, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(pn_Geral, 1);
    l->addWidget(pn_ProgressBar);

    // The filter sees keys before the text boxes do, so Enter and Esc work whichever box has the
    // focus.
    mm_Mensagem->installEventFilter(this);
    mm_Log->installEventFilter(this);
    FormCreate();
}

TfrmAtualizaIFC::~TfrmAtualizaIFC() = default;

void TfrmAtualizaIFC::FormCreate() {
    // This runs inside the constructor, so a caller has to set Automatico after building the form
    // and before showing it.
    Automatico = false;
    FAtualizacao = std::make_unique<TAtualizacaoIFC>(dm);
}

void TfrmAtualizaIFC::FormShow() {
    MostraStatus(QLatin1Char('A'));
    AjustaLayout(QLatin1Char('A'));
}

void TfrmAtualizaIFC::FormActivate() {
    // Both the timer in showEvent and the activation change lead here; FAtivado lets only the
    // first of them start the automatic run.
    if (FAtivado || !Automatico) return;
    FAtivado = true;
    Protegido(this, [this] { Processa(); });
}

bool TfrmAtualizaIFC::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Escape) {
        // During a run this is just a request, since closeEvent refuses to close until the loop
        // has ended.
        close();
        return true;
    }
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && PodeRecalcular) {
        Protegido(this, [this] { Processa(); });
        return true;
    }
    return false;
}

void TfrmAtualizaIFC::FormClose() {
    // From here on the list accessors return null; Processa builds a new object if the form is
    // shown again.
    FAtualizacao.reset();
}

void TfrmAtualizaIFC::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
    // The zero timer puts the run off until the event loop is reached again, after the show event
    // has been handled.
    if (Automatico) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfrmAtualizaIFC::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfrmAtualizaIFC::closeEvent(QCloseEvent* e) {
    // A run in progress stops after its current entry and closes the window itself.
    if (FExecutando) {
        FFechamentoPedido = true;
        // Going on to FormClose here would destroy FAtualizacao while Processa is still using it.
        e->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(e);
}

void TfrmAtualizaIFC::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key())) QDialog::keyPressEvent(e);
}

bool TfrmAtualizaIFC::eventFilter(QObject* o, QEvent* e) {
    if ((o == mm_Mensagem || o == mm_Log) && e->type() == QEvent::KeyPress)
        if (FormKeyDown(static_cast<QKeyEvent*>(e)->key())) return true;
    return QDialog::eventFilter(o, e);
}

void TfrmAtualizaIFC::AtualizaTela() {
    // Handling events here is what lets a close request arrive in the middle of a manual run; an
    // automatic run skips it.
    if (!Automatico) QCoreApplication::processEvents();
}

void TfrmAtualizaIFC::PedeFechamento() {
    // Closing from the event loop lets Processa return first, so FAtualizacao is not destroyed
    // under it.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmAtualizaIFC::MostraStatus(QChar letra) {
    // Each status change withdraws the permission to retry, even for an unknown letter, which is
    // recorded in the history and changes nothing else.
    PodeRecalcular = false;
    HistoricoStatus += letra;
    QStringList linhas;
    int imagem = -1;
    QColor cor = Qt::black;
    bool negrito = true;
    switch (letra.unicode()) {
    case 'A':
        imagem = 35;
        // The opening message keeps the weight and colour the box already has; the other letters
        // use bold in black or red.
        negrito = mm_Mensagem->font().bold();
        cor = mm_Mensagem->palette().color(QPalette::Text);
        linhas << QString() << QStringLiteral("Iniciando processo de atualização ")
               << QStringLiteral("de Impostos de Fornecedores...") << QString();
        break;
    case 'I':
        imagem = 76;
        linhas << QString() << QStringLiteral("Atualizando Impostos de Fornecedores...");
        break;
    case 'P':
        imagem = 76;
        linhas << QString() << QStringLiteral("Efetivando alterações...");
        break;
    case 'S':
        imagem = 50;
        linhas << QString() << QStringLiteral("Atualizado com sucesso!") << QString();
        break;
    case 'E':
        imagem = 97;
        cor = Qt::red;
        linhas << QStringLiteral("Ocorreu um erro ao tentar atualizar os Impostos de Fornecedores")
               << QStringLiteral("Pressione [ENTER] para tentar calcular novamente")
               << QStringLiteral("Pressione [ESC] para fechar esta tela");
        break;
    default:
        return;
    }
    CarregaImagem(im_Status, imagem, 24);
    QFont f = mm_Mensagem->font();
    f.setBold(negrito);
    mm_Mensagem->setFont(f);
    QPalette p = mm_Mensagem->palette();
    p.setColor(QPalette::Text, cor);
    mm_Mensagem->setPalette(p);
    mm_Mensagem->setPlainText(linhas.join(QLatin1Char('\n')));
    // every line of the message in sight, and the whole title in the title bar
    const QFontMetrics medida(f);
    int largura = 0;
    for (const QString& l : linhas)
        largura = std::max(largura, medida.horizontalAdvance(l));
    // Both sides of the document margin and of the frame are counted, plus 6 spare pixels: a
    // margin of 4 with no frame gives 8 + 0 + 6 = 14.
    const int margem = int(2 * mm_Mensagem->document()->documentMargin()) + 2 * mm_Mensagem->frameWidth() + 6;
    mm_Mensagem->setMinimumSize(largura + margem, int(linhas.size()) * medida.lineSpacing() + margem);
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 110);
    if (letra == QLatin1Char('E')) PodeRecalcular = true;
}

void TfrmAtualizaIFC::AjustaLayout(QChar letra) {
    if (letra == QLatin1Char('A')) {
        resize(280, 85);
        mm_Log->hide();
        pn_ProgressBar->show();
    } else if (letra == QLatin1Char('E')) {
        resize(450, 180);
        mm_Log->show();
        pn_ProgressBar->hide();
    }
}
int TfrmAtualizaIFC::PendentesIFC() {
    return TAtualizacaoIFC::PendentesIFC(dm->Db());
}

void TfrmAtualizaIFC::Processa() {
    // Events handled by AtualizaTela could call this again in the middle of a run.
    if (FExecutando) return;
    AjustaLayout(QLatin1Char('A'));
    MostraStatus(QLatin1Char('I'));
    mm_Log->clear();
    AtualizaTela();

    // The count is taken before the transaction starts and serves the early exit, the message and
    // the bar's range; the loop itself goes by the end of the queue.
    int n = PendentesIFC();
    if (n <= 0) {
        MostraStatus(QLatin1Char('S'));
        if (Automatico) {
            Clock().Sleep(500);
            PedeFechamento();
        }
        return;
    }
    mm_Mensagem->appendPlainText(QString::number(n) + QStringLiteral(" lançamento(s)"));
    ProgressBar->setRange(0, n);
    ProgressBar->setValue(0);

    if (!FAtualizacao) FAtualizacao = std::make_unique<TAtualizacaoIFC>(dm); // closed and shown again
    TCustomConnection* db = dm->Db();
    FExecutando = true;
    FFechamentoPedido = false;
    try {
        // Declared inside the try block, the guard is already destroyed when the catch body
        // starts, so the error is shown after the transaction object has gone.
        TTransactionGuard transacao(db);
        FAtualizacao->AbreFila();
        FAtualizacao->Inicia();
        {
            TUniQuery& fila = dm->qr_MIFC;
            fila.DisableControls();
            // Its destructor turns the controls back on at the end of the block, also when an
            // entry throws.
            struct Reabilita {
                TUniQuery& q;
                ~Reabilita() { q.EnableControls(); }
            } reabilita{fila};
            fila.First();
            // A close request stops the run after the current entry.
            while (!fila.Eof() && !FFechamentoPedido) {
                QString origem = fila.FieldByName(QStringLiteral("ORIGEM"))->AsString();
                QString registro = fila.FieldByName(QStringLiteral("REGIST"))->AsString();
                // An entry another workstation has taken is left to it.
                if (FAtualizacao->MarcaFila(origem, registro))
                    FAtualizacao->ProcessaRegistro(origem, registro);
                // Entries left to another workstation move the bar too, since it counts the rows
                // visited and not the rows handled.
                ProgressBar->setValue(ProgressBar->value() + 1);
                AtualizaTela();
                fila.Next();
            }
        }
        MostraStatus(QLatin1Char('P'));
        AtualizaTela();
        // A close request does not drop finished work: if it comes during the second of five
        // entries, the loop ends after two, and their lists are still run and committed.
        FAtualizacao->ProcessaListas();
        FAtualizacao->LimpaFila();
        transacao.Commit();
        // This must come before PedeFechamento, or closeEvent would refuse the close as if the run
        // were still going.
        FExecutando = false;
        MostraStatus(QLatin1Char('S'));
        if (Automatico || FFechamentoPedido) PedeFechamento();
    } catch (const std::exception& e) {
        FExecutando = false;
        FAtualizacao->Descarta();
        mm_Log->appendPlainText(TextoErroIFC(e));
        MostraStatus(QLatin1Char('E'));
        AjustaLayout(QLatin1Char('E'));
        // An error keeps even an automatic window open so that the log can be read; it closes by
        // itself only if that was asked for during the run.
        if (FFechamentoPedido) PedeFechamento();
    }
}
