/*
 * Runs a questionnaire, one question per page, over a data module that the caller owns.
 * CarregaPerguntas must succeed first: it fills Lista and shows the first question. From then on
 * the spin box drives navigation, and MostraPergunta hands the answers of the page left to the
 * module, rebuilds the option controls and puts back the answers kept for the new page. Controls
 * are found again by object names built from question and option codes. The answers wait in the
 * module until GravaRespostas checks the required comments and has them written.
 */
#include "partners/NVFRespQuest.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/RtfText.h"
#include "shell/NVUSessao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    return b;
}

QTextEdit* texto(QWidget* pai, const char* nome) {
    auto* t = new QTextEdit(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setReadOnly(true);
    t->setFrameShape(QFrame::NoFrame);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

// Shows a text (rich text documents as their text) and fits the editor's height to it, plus
// three pixels.
void mostraTexto(QTextEdit* e, const QString& conteudo, int topo) {
    e->setPlainText(RtfToPlainText(conteudo));
    // The wrapping width has to be set before the height is read, because the height depends on
    // it. The vertical scroll bar is off, so text below the computed height would not be visible.
    e->document()->setTextWidth(560);
    e->setGeometry(8, topo, 560, int(e->document()->size().height()) + 3);
    e->show();
}

} // namespace

TfrmRespQuest::TfrmRespQuest(TdmRespQuest& dm, QWidget* parent) : TFormulario<QDialog>(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmRespQuest"));
    setWindowTitle(QStringLiteral("Questionário"));
    resize(640, 480);
    auto* v = new QVBoxLayout(this);
    lbTitulo = new QLabel(this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    v->addWidget(lbTitulo);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    pnlPergunta = new QWidget;
    pnlPergunta->setObjectName(QStringLiteral("pnlPergunta"));
    pnlPergunta->setMinimumSize(600, 400);
    ScrollBox->setWidget(pnlPergunta);
    // The page sets its own size in MostraPergunta; a resizable scroll area would override it.
    ScrollBox->setWidgetResizable(false);
    v->addWidget(ScrollBox, 1);
    wwdbreMSGPER = texto(pnlPergunta, "wwdbreMSGPER");
    lbOBSPER = new QLabel(QStringLiteral(" Comentário para o Operador"), pnlPergunta);
    lbOBSPER->setObjectName(QStringLiteral("lbOBSPER"));
    wwdbreOBSPER = texto(pnlPergunta, "wwdbreOBSPER");
    lbOBSPER->hide();
    wwdbreOBSPER->hide();

    auto* barra = new QHBoxLayout;
    sbPrimeiro = botao(this, "sbPrimeiro", QStringLiteral("|<"));
    sbAnterior = botao(this, "sbAnterior", QStringLiteral("<"));
    SpinEdit = new QSpinBox(this);
    SpinEdit->setObjectName(QStringLiteral("SpinEdit"));
    SpinEdit->setRange(1, 1);
    sbProximo = botao(this, "sbProximo", QStringLiteral(">"));
    sbUltimo = botao(this, "sbUltimo", QStringLiteral(">|"));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    sbLimpaResposta = botao(this, "sbLimpaResposta", QStringLiteral("&Limpar"));
    sbGrava = botao(this, "sbGrava", QStringLiteral("O&K"));
    sbSair = botao(this, "sbSair", QStringLiteral("&Sair"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{sbPrimeiro, sbAnterior, SpinEdit, sbProximo, sbUltimo, lbTotal})
        barra->addWidget(w);
    barra->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{sbLimpaResposta, sbGrava, sbSair})
        barra->addWidget(w);
    v->addLayout(barra);

    connect(SpinEdit, &QSpinBox::valueChanged, this,
            [this] { Protegido(this, [this] { SpinEditChange(); }); });
    // The buttons only move the spin box, and its valueChanged signal turns the page. setValue
    // keeps to the range, so stepping before the first question changes nothing. The target is a
    // function because it must be worked out at the click: Lista is still empty while the
    // constructor runs.
    const auto vai = [this](QToolButton* b, std::function<int()> alvo) {
        connect(b, &QToolButton::clicked, this, [this, alvo] { SpinEdit->setValue(alvo()); });
    };
    vai(sbPrimeiro, [] { return 1; });
    vai(sbAnterior, [this] { return SpinEdit->value() - 1; });
    vai(sbProximo, [this] { return SpinEdit->value() + 1; });
    vai(sbUltimo, [this] { return int(Lista.size()); });
    connect(sbLimpaResposta, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { sbLimpaRespostaClick(); }); });
    connect(sbGrava, &QToolButton::clicked, this, [this] { Protegido(this, [this] { sbGravaClick(); }); });
    connect(sbSair, &QToolButton::clicked, this, [this] { reject(); });
}

// Both early exits set Finalizado, so FormCloseQuery would let the window go without asking about
// unsaved answers.
bool TfrmRespQuest::CarregaPerguntas() {
    Finalizado = false;
    if (!dm_.ClienteExiste()) {
        Mensagem(QStringLiteral("Cliente não encontrado"), QStringLiteral("Aviso"), 1);
        Finalizado = true;
        return false;
    }
    Lista = dm_.PerguntasDevidas();
    if (Lista.empty()) {
        Finalizado = true;
        return false;
    }
    dm_.qrRespCli.Close();
    dm_.qrRespCli.Open();
    // With signals blocked, the new range and value do not reach SpinEditChange, which would store
    // and show a page too early. The first page is shown explicitly below.
    const QSignalBlocker bloqueio(SpinEdit);
    SpinEdit->setRange(1, int(Lista.size()));
    SpinEdit->setValue(1);
    // Padded with zeros to three digits: 7 questions show as "007".
    lbTotal->setText(QStringLiteral("%1").arg(Lista.size(), 3, 10, QLatin1Char('0')));
    // -1 means that no page is shown: Opcao and Comentario then return null, and GuardaPagina
    // stores nothing.
    Atual = -1;
    MostraPergunta(0, false);
    return true;
}

// Common part of the control names. FILPER "01", CODPER "5 " and CODOPC "A" give "_01_5_A"; only
// CODPER is trimmed. Atual must be a valid index here, so a caller has to make sure that a page is
// set.
QString TfrmRespQuest::ChaveOpcao(const QString& CODOPC) const {
    const TPerguntaQuestionario& p = Lista[size_t(Atual)];
    return QLatin1Char('_') + p.FILPER + QLatin1Char('_') + p.CODPER.trimmed() + QLatin1Char('_') + CODOPC;
}

QAbstractButton* TfrmRespQuest::Opcao(const QString& CODOPC) const {
    if (Atual < 0) return nullptr;
    const QString chave = ChaveOpcao(CODOPC);
    if (auto* r = pnlPergunta->findChild<QAbstractButton*>(QStringLiteral("rb") + chave)) return r;
    return pnlPergunta->findChild<QAbstractButton*>(QStringLiteral("ck") + chave);
}

QLineEdit* TfrmRespQuest::Comentario(const QString& CODOPC) const {
    return Atual < 0 ? nullptr
                     : pnlPergunta->findChild<QLineEdit*>(QStringLiteral("ed") + ChaveOpcao(CODOPC));
}

// Deletes at once instead of using deleteLater: a control still alive would be found by name when
// the same page is rebuilt, and CriaOpcao would take it for a duplicate. For the same reason each
// control created for a page must be entered in dinamicos_.
void TfrmRespQuest::RemoveOpcoes() {
    for (QWidget* w : dinamicos_)
        delete w;
    dinamicos_.clear();
}

// Leaves dinamicos_ empty while Atual stays the same. A caller that remains on the page must
// therefore show it again; sbGravaClick and FormCloseQuery test for this.
void TfrmRespQuest::GuardaPagina() {
    if (Atual >= 0 && Atual < int(Lista.size())) {
        const TPerguntaQuestionario& p = Lista[size_t(Atual)];
        // The number falls back to 0 when the question cannot be located.
        const int numero =
            dm_.LocalizaPergunta(p) ? dm_.qrPerguntas.FieldByName(QStringLiteral("NUMIQV"))->AsInteger() : 0;
        for (QWidget* w : dinamicos_) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            // Comment edits fail the cast to a button. The required-comment markers are tool
            // buttons and pass it, so they are excluded by type. What remains are the checked
            // options.
            if (!b || !b->isChecked() || qobject_cast<QToolButton*>(w)) continue;
            const QString codigo = b->property("CODOPC").toString();
            const QLineEdit* ed = Comentario(codigo);
            // An option created without an edit is stored with an empty comment.
            dm_.GuardaResposta(p, numero, codigo, ed ? ed->text() : QString());
        }
    }
    RemoveOpcoes();
}

// Rebuilds the page for Indice from nothing; an index out of range is ignored. Without Guardar,
// whatever is ticked or typed on the current page is thrown away.
void TfrmRespQuest::MostraPergunta(int Indice, bool Guardar) {
    if (Indice < 0 || Indice >= int(Lista.size())) return;
    pnlPergunta->setUpdatesEnabled(false);
    if (Guardar)
        GuardaPagina();
    else
        RemoveOpcoes();
    // Atual may change only after GuardaPagina, which stores under the old question, and before
    // any option is created or looked up, since the control names are built from it.
    Atual = Indice;
    const TPerguntaQuestionario& p = Lista[size_t(Atual)];
    dm_.LocalizaPergunta(p);
    TQuery& q = dm_.qrPerguntas;
    const int n = int(Lista.size());
    sbPrimeiro->setEnabled(n > 1 && Atual > 0);
    sbAnterior->setEnabled(n > 1 && Atual > 0);
    sbProximo->setEnabled(n > 1 && Atual < n - 1);
    sbUltimo->setEnabled(n > 1 && Atual < n - 1);
    lbTitulo->setText(q.FieldByName(QStringLiteral("TITPER"))->AsString());

    mostraTexto(wwdbreMSGPER, q.FieldByName(QStringLiteral("MSGPER"))->AsString(), 8);
    int baixo = wwdbreMSGPER->geometry().bottom();
    const QString operador = q.FieldByName(QStringLiteral("OBSPER"))->AsString();
    // The operator's comment needs some text and at least one of these three flags at "T"; the
    // other flags of the call have no say here.
    const bool comOperador = !operador.isEmpty() && (dm_.Canais.RegSAC == QLatin1String("T") ||
                                                     dm_.Canais.RegMkt == QLatin1String("T") ||
                                                     dm_.Canais.RegWor == QLatin1String("T"));
    lbOBSPER->setVisible(comOperador);
    wwdbreOBSPER->setVisible(comOperador);
    if (comOperador) {
        lbOBSPER->move(8, baixo + 7);
        mostraTexto(wwdbreOBSPER, operador, lbOBSPER->geometry().bottom() + 11);
        baixo = wwdbreOBSPER->geometry().bottom();
    }

    const bool multipla = q.FieldByName(QStringLiteral("MULESC"))->AsString() == QLatin1String("T");
    dm_.AbreOpcoes(p);
    TQuery& o = dm_.qrOpcoes;
    // bottom() is top + height - 1. A message 40 pixels high without an operator comment ends at 8
    // + 40 - 1 = 47, so the first option goes to 64.
    int topo = baixo + 17;
    // A first row with an empty option code counts as a question without options.
    if (!o.IsEmpty() && !o.FieldByName(QStringLiteral("CODOPC"))->AsString().isEmpty())
        for (o.First(); !o.Eof(); o.Next())
            CriaOpcao(o.FieldByName(QStringLiteral("CODOPC"))->AsString(),
                      o.FieldByName(QStringLiteral("NOMOPC"))->AsString(),
                      o.FieldByName(QStringLiteral("COMENT"))->IsNull()
                          ? 3
                          : o.FieldByName(QStringLiteral("COMENT"))->AsInteger(),
                      multipla, topo);
    // Each option moves topo by 23. Twenty options starting at 64 end at 524 and give a page 544
    // high; short pages keep the minimum of 400.
    pnlPergunta->resize(600, std::max(400, topo + 20));

    // the answers kept for this question come back onto the page
    for (const TRespostaQuestionario& r : dm_.RetiraRespostas(p)) {
        QAbstractButton* b = Opcao(r.CODOPC);
        if (!b) continue;
        if (QLineEdit* ed = Comentario(r.CODOPC)) ed->setText(r.COMENT);
        // click() is used because radio options show their comment edit on the clicked signal,
        // which setChecked does not emit.
        b->click();
        // If the same option comes twice, the click unticks a check box that was already ticked,
        // and that clears its comment. The tick is therefore set again, and the text is written
        // once more after it.
        if (!b->isChecked()) b->setChecked(true);
        if (QLineEdit* ed = Comentario(r.CODOPC)) ed->setText(r.COMENT);
    }
    {
        // The page may have been opened by GravaRespostas and not by the spin box. Blocking keeps
        // this update from calling SpinEditChange, which would store and rebuild the page again.
        const QSignalBlocker bloqueio(SpinEdit);
        SpinEdit->setValue(Atual + 1);
    }
    pnlPergunta->setUpdatesEnabled(true);
}

// Creates one option at height Topo and advances Topo for the next. A duplicate name is reported
// and skipped before that, so it leaves no gap.
void TfrmRespQuest::CriaOpcao(const QString& CODOPC, const QString& Nome, int Coment, bool Multipla,
                              int& Topo) {
    const QString chave = ChaveOpcao(CODOPC);
    const QString nome = (Multipla ? QStringLiteral("ck") : QStringLiteral("rb")) + chave;
    if (pnlPergunta->findChild<QWidget*>(nome)) {
        Mensagem(QStringLiteral("Componente já criado. Componente.Nome = ") + nome, QStringLiteral("Aviso"),
                 1);
        return;
    }
    QAbstractButton* b = Multipla ? static_cast<QAbstractButton*>(new QCheckBox(Nome, pnlPergunta))
                                  : static_cast<QAbstractButton*>(new QRadioButton(Nome, pnlPergunta));
    b->setObjectName(nome);
    b->setProperty("CODOPC", CODOPC);
    b->setProperty("Tag", Coment);
    // The options share pnlPergunta as parent, so auto-exclusive radio buttons form one group in
    // which a single choice holds. Check boxes stay independent.
    b->setAutoExclusive(!Multipla);
    b->setGeometry(16, Topo, 150, 17);
    b->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    b->show();
    dinamicos_.push_back(b);
    // Every value but 1 gets an edit, hidden until its option is chosen.
    if (Coment != 1) {
        auto* ed = new QLineEdit(pnlPergunta);
        ed->setObjectName(QStringLiteral("ed") + chave);
        ed->setToolTip(QStringLiteral("Comentário"));
        ed->setGeometry(190, Topo - 2, 200, 21);
        ed->hide();
        dinamicos_.push_back(ed);
    }
    // toggled also reports a setChecked, and unticking a box hides and clears its own comment. A
    // radio button instead hides the comments of the others when it is clicked.
    if (Multipla)
        connect(b, &QAbstractButton::toggled, this,
                [this, CODOPC](bool marcado) { MostraComentario(CODOPC, marcado); });
    else
        connect(b, &QAbstractButton::clicked, this, [this, CODOPC] {
            // the other options' comments go (hiding one removes its marker from the list)
            QStringList outras;
            for (QWidget* w : dinamicos_)
                if (auto* outro = qobject_cast<QRadioButton*>(w))
                    if (outro->property("CODOPC").toString() != CODOPC)
                        outras << outro->property("CODOPC").toString();
            for (const QString& outra : outras)
                MostraComentario(outra, false);
            MostraComentario(CODOPC, true);
        });
    Topo += 23;
}

// A comment edit shown beside its option (with the marker when the comment is required), or
// hidden and cleared.
void TfrmRespQuest::MostraComentario(const QString& CODOPC, bool Mostra) {
    QLineEdit* ed = Comentario(CODOPC);
    if (!ed) return;
    const QString marcador = QStringLiteral("sb") + ChaveOpcao(CODOPC);
    QWidget* existente = pnlPergunta->findChild<QWidget*>(marcador);
    if (!Mostra) {
        ed->clear();
        ed->hide();
        if (existente) {
            // The pointer leaves the list before the delete; otherwise RemoveOpcoes would delete
            // it a second time.
            dinamicos_.erase(std::remove(dinamicos_.begin(), dinamicos_.end(), existente), dinamicos_.end());
            delete existente;
        }
        return;
    }
    ed->show();
    const QAbstractButton* b = Opcao(CODOPC);
    // Clicking a chosen radio button again comes back here, so an existing marker is kept and no
    // second one is added.
    if (b && b->property("Tag").toInt() == 2 && !existente) {
        auto* sb = new QToolButton(pnlPergunta);
        sb->setObjectName(marcador);
        sb->setAutoRaise(true);
        sb->setToolTip(QStringLiteral("Exige Comentario"));
        sb->setGeometry(395, ed->y(), 25, 15);
        sb->show();
        dinamicos_.push_back(sb);
    }
}

// The spin box counts from 1 and Lista from 0: the value 3 shows Lista[2]. The page left is stored
// first.
void TfrmRespQuest::SpinEditChange() {
    int valor = SpinEdit->value();
    if (valor > int(Lista.size())) valor = int(Lista.size());
    if (valor < 1) valor = 1;
    MostraPergunta(valor - 1, true);
}

// Rebuilds the same page without GuardaPagina, so the ticks and comments on the screen are
// dropped.
void TfrmRespQuest::sbLimpaRespostaClick() {
    MostraPergunta(Atual, false);
}

// Works on the answers kept in the module, not on the controls, so GuardaPagina has to run first.
// The page with a missing comment is then shown without storing, since its controls have already
// been read and removed.
bool TfrmRespQuest::GravaRespostas() {
    int indice = -1;
    const QStringList faltando = dm_.ComentariosFaltando(Lista, indice);
    if (!faltando.isEmpty()) {
        Mensagem(faltando.join(QStringLiteral("\n\r")), QStringLiteral("Erro"), 0);
        if (indice >= 0) MostraPergunta(indice, false);
        return false;
    }
    dm_.GravaRespostas();
    Finalizado = true;
    return true;
}

void TfrmRespQuest::sbGravaClick() {
    GuardaPagina();
    if (GravaRespostas())
        done(QDialog::Accepted);
    else if (dinamicos_.empty())
        MostraPergunta(Atual, false);
}

// Returns whether the window may close. "No" closes without writing, "Yes" closes only if the
// answers could be written, and any other reply keeps the window open.
bool TfrmRespQuest::FormCloseQuery() {
    if (Finalizado) return true;
    const int r = Mensagem(QStringLiteral("Deseja gravar as alterações antes de sair da tela?"),
                           QStringLiteral("Aviso"), 4);
    if (r == mrNo) return true;
    if (r != mrYes) return false;
    GuardaPagina();
    if (GravaRespostas()) return true;
    if (dinamicos_.empty()) MostraPergunta(Atual, false);
    return false;
}

// "Sair", Esc and the title bar's close all ask the close question once, here.
void TfrmRespQuest::closeEvent(QCloseEvent* e) {
    // A hidden window has nothing left to ask, so its event passes. For a visible one the event is
    // refused and reject decides.
    if (!isVisible()) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    reject();
}

// QDialog's accept and reject both end here, so the queries are closed whichever way the dialog
// finishes. They stay open while a refused close keeps the page in use.
void TfrmRespQuest::done(int Resultado) {
    for (TQuery* q : {&dm_.qrPerguntas, &dm_.qrOpcoes, &dm_.qrRespCli})
        q->Close();
    QDialog::done(Resultado);
}

// fechando_ stops a second request from asking again while the question is still on the screen.
void TfrmRespQuest::reject() {
    if (fechando_) return;
    fechando_ = true;
    bool fecha = true;
    Protegido(this, [&] { fecha = FormCloseQuery(); });
    fechando_ = false;
    if (!fecha) return;
    Finalizado = true;
    QDialog::reject();
}

void TfrmRespQuest::keyPressEvent(QKeyEvent* e) {
    // A disabled button ignores its key, so Page Up does nothing on the first question.
    const auto aciona = [](QToolButton* b) {
        if (b->isEnabled()) b->click();
    };
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F12:
        Protegido(this, [this] { sbGravaClick(); });
        return;
    case Qt::Key_PageUp:
        aciona(sbAnterior);
        return;
    case Qt::Key_PageDown:
        aciona(sbProximo);
        return;
    case Qt::Key_End:
        aciona(sbUltimo);
        return;
    case Qt::Key_Home:
        aciona(sbPrimeiro);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void AbreQuestionario(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                      const QString& RegMkt, const QString&, const QString& RegPre, const QString& RegVen,
                      const QString& RegCli, const QString& RegSAC, const QString& RegWor) {
    // dm is declared before the window, which holds a reference to it, so the window is destroyed
    // first. Without a session, FilialAtual keeps the value the module gave it.
    TdmRespQuest dm(Db);
    if (Sessao) dm.FilialAtual = Sessao->FilialAtual;
    // The flags are passed by position, so their order must match the fields of the structure; the
    // unnamed parameter is left out.
    dm.IniciaChamada(FilCli, CodCli, {RegMkt, RegPre, RegVen, RegCli, RegSAC, RegWor});
    TfrmRespQuest janela(dm);
    if (janela.CarregaPerguntas()) Dialogs().ShowModal(&janela);
}
