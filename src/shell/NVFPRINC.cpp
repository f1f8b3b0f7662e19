/*
 * Runs the main window from its assembly to the end of the session. The constructor prepares
 * connections and the MDI area, CompletaMontagem adds menus and status bar, and the login waits in
 * FormActivate for the first activation or showing. The global Sessao carries the state between
 * these stages: AlocaSessao fills it from the ini file, LoginEfetuado decides what follows the
 * login, and closeEvent resets it. AbreTela opens screens by name, looking for one already open
 * before it creates another. closeEvent saves, makes sure that no screen is left, and then
 * disconnects.
 */
#include "shell/NVFPRINC.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUEditorGrades.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERGrades.h"
#include "foundation/NVUVersao.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMdiArea>

#include <algorithm>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

TfrmMenu* frmMenu = nullptr;

namespace {

const QString Geral = QStringLiteral("GERAL");

QString dobraEComercial(QString s) {
    // Qt takes a single "&" in a menu text as the mark of a shortcut letter, so "A & B" has to be
    // given as "A && B" to show as written.
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The background picture's file: a relative name lies beside the executable.
QString caminhoLogo(const QString& nome) {
    const QString n = NormalizePath(nome.trimmed());
    // An empty name stays empty, which FormCreate takes as no picture file. The folder and the
    // name are joined without adding a separator, so ExecutableDir has to end in one.
    if (n.isEmpty() || QFileInfo(n).isAbsolute()) return n;
    return ExecutableDir() + n;
}

// The picture the window shows when the logo file is not found.
QPixmap imagemPadrao() {
    QPixmap p(560, 170);
    // What lies outside the rounded band stays transparent and lets the area's own background show
    // through.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 560, 170);
    fundo.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    fundo.setColorAt(1, QColor(0x4D, 0x7F, 0xAE));
    g.setPen(Qt::NoPen);
    g.setBrush(fundo);
    g.drawRoundedRect(QRectF(24, 24, 512, 122), 14, 14);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(40);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(48, 36, 470, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Norvel Vantis"));
    f.setPixelSize(24);
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(0xDC, 0xE8, 0xF4));
    g.drawText(QRect(50, 92, 470, 40), Qt::AlignLeft | Qt::AlignVCenter, NomeModulo);
    return p;
}

// The MDI area paints the background picture over its own background.
class TClienteMDI : public QMdiArea {
  public:
    explicit TClienteMDI(TfrmMenu* menu) : QMdiArea(menu), menu_(menu) {}

  protected:
    void paintEvent(QPaintEvent* e) override {
        // The base class paints the background and must go first, or it would cover the picture.
        QMdiArea::paintEvent(e);
        const TImagemFundo& f = menu_->ImagemFundo;
        if (f.Width() <= 0 || f.Height() <= 0 || f.Picture.isNull()) return;
        QPainter p(viewport());
        p.drawPixmap(viewport()->width() - f.Width(), 0, f.Picture);
    }

  private:
    TfrmMenu* menu_;
};

} // namespace

// ---- session ----

void AlocaSessao() {
    // A second call keeps the session that exists, so the caller may allocate it before the window
    // does the same.
    if (Sessao) return;
    // dates and numbers of the widgets in the Brazilian form, whatever the machine's locale
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Sessao = new TSessao;
    // Set before the ini file is looked for, so that a session without one still has a logo name.
    Sessao->ImagemLogo = QStringLiteral("Norvelw.bmp");
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    TIniFile ini(arquivo);
    Sessao->ImagemLogo = ini.ReadString(Geral, QStringLiteral("IMAGEM_LOGO"), QStringLiteral("Norvelw.bmp"));
    Sessao->ApelidoUsuario = ini.ReadString(Geral, QStringLiteral("ULTIMO_USUARIO"), QString());
    Sessao->ServidorBanco = ini.ReadString(Geral, QStringLiteral("ULTIMO_SERVIDOR"), QString());
    Sessao->UltimoTipoBanco = ini.ReadString(Geral, QStringLiteral("ULTIMO_TIPO_BANCO"), QStringLiteral("0"));
}

void LiberaSessao() {
    if (!Sessao) return;
    const QString arquivo = ArquivoIni();
    if (!arquivo.isEmpty()) {
        // A failed write must not keep the session from being freed below.
        try {
            TIniFile(arquivo).WriteString(Geral, QStringLiteral("IMAGEM_LOGO"), Sessao->ImagemLogo);
        } catch (...) {
            // the program ends anyway
        }
    }
    delete Sessao;
    // Cleared so that a second call does nothing and AlocaSessao can start a new session.
    Sessao = nullptr;
}

// ---- background picture ----

int TImagemFundo::Width() const {
    // A null area_ survives the cast as null and gives 0. The viewport is measured rather than the
    // widget because frame and scroll bars do not belong to the free area.
    auto* a = qobject_cast<QAbstractScrollArea*>(area_);
    return a ? a->viewport()->width() : 0;
}

int TImagemFundo::Height() const {
    auto* a = qobject_cast<QAbstractScrollArea*>(area_);
    return a ? a->viewport()->height() : 0;
}

bool TImagemFundo::LoadFromFile(const QString& arquivo) {
    // Loaded into a local first, so a file that cannot be read leaves the current picture in
    // place.
    QPixmap p;
    if (!p.load(arquivo)) return false;
    Picture = p;
    if (area_) area_->update();
    return true;
}

// ---- the window ----

TfrmMenu::TfrmMenu(QWidget* parent) : TfrmMenu(TMontagemAdiada{}, parent) {
    CompletaMontagem();
}

TfrmMenu::TfrmMenu(TMontagemAdiada, QWidget* parent) : TFormulario<QMainWindow>(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    if (!frmMenu) frmMenu = this;
    // The session has to exist from here on, as FormCreate writes to it without testing for null.
    AlocaSessao();

    DBGeral.DatabaseName = QStringLiteral("Geral");
    DBGeral.LoginPrompt = false;
    UsoGeral.Name = QStringLiteral("UsoGeral");
    UsoGeral.DatabaseName = QStringLiteral("Geral");
    UsoGeral.SetConnection(&DBGeral);
    SrcConfiguracao.SetDataSet(&Configuracao);
    TmpDados.Name = QStringLiteral("TmpDados");
    dsDados.SetDataSet(&TmpDados);
    RegistraDataSets(this, {&UsoGeral, &Configuracao, &FilialCorrente, &CodigoNovo, &TmpDados});

    area_ = new TClienteMDI(this);
    area_->setObjectName(QStringLiteral("ClientMDI"));
    setCentralWidget(area_);
    ImagemFundo.area_ = area_;
}

void TfrmMenu::CompletaMontagem() {
    // The flag is set before the work begins, so a second call, even from within the first, builds
    // nothing twice.
    if (montada_) return;
    montada_ = true;
    ImagemFundo.Picture = imagemPadrao();
    CriaMenus();
    CriaBarraStatus();
    // Runs last because it looks up the "miSobre" entry by name, and that can be found only once
    // the menus are built.
    FormCreate();
}

TfrmMenu::~TfrmMenu() {
    // the window's children still send events while they go: nothing of this window may read them
    delete observadorJanela_;
    // the screens go before the components they borrow
    if (area_) {
        // subWindowList returns a copy, so deleting the frames does not disturb the loop.
        for (QMdiSubWindow* s : area_->subWindowList())
            delete s;
    }
    if (frmMenu == this) frmMenu = nullptr;
}

void TfrmMenu::FormCreate() {
    // While this is set, closeEvent takes its short way out: no questions, no saving.
    Sessao->SemGravarPreferencias = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(TituloSistema);
    if (QAction* sobre = findChild<QAction*>(QStringLiteral("miSobre")))
        sobre->setText(QStringLiteral("Sobre o ") + dobraEComercial(TituloSistema));
    const QDate hoje = Clock().Now().date();
    // The default period runs from the first of the month to today: on 17 March it is 1 to 17
    // March.
    Sessao->DataInicialPadrao = QDate(hoje.year(), hoje.month(), 1);
    Sessao->DataFinalPadrao = hoje;
    try {
        const QString logo = caminhoLogo(Sessao->ImagemLogo);
        // When the file is missing, the picture drawn by CompletaMontagem stays.
        if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
            area_->setBackground(palette().brush(QPalette::Dark)); // the workspace colour
            ImagemFundo.LoadFromFile(logo);
        } else {
            area_->setBackground(palette().brush(QPalette::Window));
        }
    } catch (...) {
        // a picture that cannot be shown is no reason to stop
    }
    DBGeral.Disconnect();
    // From here on a close goes through the full sequence of closeEvent.
    Sessao->SemGravarPreferencias = false;
}

void TfrmMenu::CriaMenus() {
    // Adds one entry and ties it to a method of the window. The method pointer f is captured by
    // value, since the action fires long after this helper has returned.
    auto acao = [this](QMenu* m, const char* nome, const QString& texto, const QKeySequence& atalho,
                       void (TfrmMenu::*f)()) {
        QAction* a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        if (!atalho.isEmpty()) a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, [this, f] { Protegido(this, [&] { (this->*f)(); }); });
        return a;
    };
    // "Principal", "Consultas", "Preferências" and "Visualizar" come first, with the toolbars
    CriaAcoes();
    CriaMenuPrincipal();
    CriaMenusPreferencias();
    // The preferences menu is optional, so it may still be null here.
    if (MenuPreferencias) menuBar()->addMenu(MenuPreferencias);
    CriaBarras();
    // The menu bar shows its menus in the order in which they are added, so moving these calls
    // moves the menus.
    MenuEditar = menuBar()->addMenu(QStringLiteral("&Editar"));
    MenuEditar->setObjectName(QStringLiteral("Editar"));
    acao(MenuEditar, "miRecortar", QStringLiteral("Recortar"), QKeySequence(Qt::CTRL | Qt::Key_X),
         &TfrmMenu::Recortar);
    acao(MenuEditar, "miCopiar", QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TfrmMenu::Copiar);
    acao(MenuEditar, "miColar", QStringLiteral("Colar"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &TfrmMenu::Colar);
    acao(MenuEditar, "miApagar", QStringLiteral("Apagar"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         &TfrmMenu::Apagar);
    acao(MenuEditar, "miSelecionarTudo", QStringLiteral("SelecionarTudo"), QKeySequence(),
         &TfrmMenu::SelecionarTudo);
    MenuJanela = menuBar()->addMenu(QStringLiteral("&Janela"));
    MenuJanela->setObjectName(QStringLiteral("Janela"));
    acao(MenuJanela, "miCascata", QStringLiteral("Cascata"), QKeySequence(), &TfrmMenu::Cascata);
    acao(MenuJanela, "miOrganizarIcones", QStringLiteral("Organizar Ícones"), QKeySequence(),
         &TfrmMenu::OrganizaIcones);
    acao(MenuJanela, "miMinimizarAtual", QStringLiteral("Minimizar Atual"), QKeySequence(),
         &TfrmMenu::MinimizaAtual);
    acao(MenuJanela, "miMinimizarTodas", QStringLiteral("Minimizar Todas"), QKeySequence(),
         &TfrmMenu::MinimizaTodas);
    acao(MenuJanela, "miFecharAtual", QStringLiteral("Fechar Atual"), QKeySequence(), &TfrmMenu::FechaAtual);
    acao(MenuJanela, "miFecharTodas", QStringLiteral("Fechar Todas"), QKeySequence(), &TfrmMenu::FechaTodas);
    CriaMenuAjuda();
    CriaLayoutNovo();
}

void TfrmMenu::CriaBarraStatus() {
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("StatusBar1"));
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    // Makes one sunken panel. The stretch is 1 for a panel that may grow and 0 otherwise; only
    // pnHint asks for it and so takes the width left over.
    auto novo = [&](const char* nome, int largura, bool estica = false) {
        auto* l = new QLabel(painel);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setMinimumWidth(largura);
        linha->addWidget(l, estica ? 1 : 0);
        return l;
    };
    pnCaps = novo("pnCaps", 32);
    pnNum = novo("pnNum", 32);
    pnOver = novo("pnOver", 32);
    pnScr = novo("pnScr", 35);
    pnDate = novo("pnDate", 100);
    pnComputer = novo("pnComputer", 90);
    pnFil = novo("pnFil", 32);
    pnUsuario = novo("pnUsuario", 80);
    pnEmpresa = novo("pnEmpresa", 130);
    pnVersao = novo("pnVersao", 220);
    pnHint = novo("pnHint", 50, true);
    pnOver->setText(QStringLiteral("INS"));
    pnComputer->setText(NomeComputador());
    pnComputer->setToolTip(QStringLiteral("Nome do Computador"));
    statusBar()->addWidget(painel, 1);
    statusBar()->setSizeGripEnabled(false);
    auto relogio = [this] { pnDate->setText(Clock().Now().toString(QStringLiteral("dd/MM/yyyy HH:mm"))); };
    // Called once by hand, as the timer first fires after 15 seconds and the panel would be blank
    // until then. The minute shown can lag by that same interval.
    relogio();
    auto* t = new QTimer(this);
    t->setObjectName(QStringLiteral("tmRelogio"));
    connect(t, &QTimer::timeout, this, relogio);
    t->start(15000);
}

bool TfrmMenu::CriaTabelaSessao() {
    // Calling again replaces the table: the old one is closed before its file is deleted, and the
    // file leaves the list that closeEvent works through.
    if (TmpDados.Active()) {
        TmpDados.Close();
        if (!tabelaSessao_.isEmpty()) {
            QFile::remove(tabelaSessao_);
            Sessao->ArquivosTemporarios.removeAll(tabelaSessao_);
        }
    }
    tabelaSessao_ = CriaTabelaTemporaria(); // empty: that routine has shown its message
    if (tabelaSessao_.isEmpty()) return false;
    // Listed before the table is opened, so that closeEvent removes the file even if one of the
    // next steps fails.
    Sessao->ArquivosTemporarios << tabelaSessao_;
    try {
        // The fields stay defined after a Close, so they are added only the first time; adding
        // them again would duplicate them.
        if (TmpDados.FieldCount() == 0) {
            TmpDados.AddField(QStringLiteral("FILCODPLA"), TFieldType::ftString, 6);
            TmpDados.AddField(QStringLiteral("FILCODVEN"), TFieldType::ftString, 6);
            TmpDados.AddField(QStringLiteral("DESEND"), TFieldType::ftString, 20);
            TmpDados.AddField(QStringLiteral("FILCODPGT"), TFieldType::ftString, 8);
        }
        TmpDados.Open();
        // Leaves the table open on a new record, ready to receive values.
        TmpDados.Insert();
        return true;
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Erro na criação do arquivo temporário: ") + tabelaSessao_,
                 QStringLiteral("Erro"), 0);
        return false;
    }
}

// ---- form opener ----

QObject* TfrmMenu::BuscaTela(const QString& Nome) const {
    // The MDI frames are searched first, ignoring case, and then the application's other objects.
    // A blank name finds nothing.
    const QString nome = Nome.trimmed();
    if (nome.isEmpty()) return nullptr;
    for (QMdiSubWindow* s : FilhosMDI())
        if (s->widget() && s->widget()->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return s->widget();
    return BuscaComponente(QCoreApplication::instance(), nome);
}

QList<QMdiSubWindow*> TfrmMenu::FilhosMDI() const {
    return area_ ? area_->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow*>();
}

void TfrmMenu::AbreTela(const QString& Nome) {
    // Opens the named screen, or brings it forward if BuscaTela finds it already open. A new one
    // is created by its registered factory and placed either in an MDI frame or as a window of its
    // own; in both cases the grid and splitter settings are applied at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // the cursor comes back also when the screen fails to open
    auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString nome = Nome.trimmed().toLower();
    bool editor = true;
    if (QObject* aberta = BuscaTela(nome)) {
        if (auto* w = qobject_cast<QWidget*>(aberta); w && AtivaFormMDI(w)) {
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            // A frame that is still minimized at this point is left as it is.
            if (!sub->isMinimized()) {
                area_->setActiveSubWindow(sub);
                sub->raise();
            }
        }
    } else {
        const TTelaRegistrada* tela = TelaRegistrada(nome);
        // An unknown name, or one registered without a factory, ends here without a message.
        if (!tela || !tela->Fabrica) return;
        editor = tela->EditorNaCriacao;
        QWidget* form = tela->Fabrica();
        if (!form) return;
        // BuscaTela goes by the object name, so a nameless screen would not be found next time and
        // would be opened twice.
        if (form->objectName().isEmpty()) form->setObjectName(nome);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (tela->MDI) {
            // Taken before the form goes into a frame, which may resize it. The attribute tells
            // whether a size was ever set on the form; if not, its current size is used further
            // down.
            const bool dimensionada = form->testAttribute(Qt::WA_Resized);
            const QSize desenho = form->size();
            QMdiSubWindow* sub = area_->addSubWindow(form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // a screen that freed itself takes its frame along; the frame may be the one freeing it,
            // and is then no longer a frame but only an object
            QPointer<QObject> ps(sub);
            connect(form, &QObject::destroyed, sub, [ps] {
                if (ps) ps->deleteLater();
            });
            sub->show();
            // the screen keeps its designed size inside the frame, grown to what its controls ask
            // for and kept within the free area of the main window
            const QSize quadro = sub->size() - form->size();
            const QSize livre = area_->viewport()->size();
            // With a frame 10 wider and 30 higher than its form, a design of 600x400 and a hint of
            // 620x380, this gives 620x400 and then 630x430. The next step cuts that down if the
            // free area is smaller.
            QSize tamanho = (dimensionada ? desenho : form->size()).expandedTo(form->sizeHint()) + quadro;
            tamanho = tamanho.boundedTo(livre);
            sub->resize(tamanho);
            // centred on the free area; never beyond its top-left corner
            sub->move(std::max(0, (livre.width() - sub->width()) / 2),
                      std::max(0, (livre.height() - sub->height()) / 2));
            area_->setActiveSubWindow(sub);
            // The message form may not exist yet, and only data sets that are TQuery objects are
            // connected to it.
            if (frmMsgDBError)
                for (TDataSet* ds : DataSetsDe(form))
                    if (dynamic_cast<TQuery*>(ds)) frmMsgDBError->Conecta(ds);
        } else {
            const QPoint origem = area_->viewport()->mapToGlobal(QPoint(0, 0));
            // The final size is needed before the move, since the centring is computed from it.
            form->adjustSize();
            // A window of its own is placed in screen coordinates: with an area 1000 wide and a
            // form 400 wide it starts 300 to the right of the area's corner.
            form->move(origem.x() + (ImagemFundo.Width() - form->width()) / 2,
                       origem.y() + (ImagemFundo.Height() - form->height()) / 2);
            form->show();
        }
    }
    // Looked up again instead of keeping the pointer, because the screen may have closed itself
    // while being shown. This also covers the screen that was already open.
    if (auto* w = qobject_cast<QWidget*>(BuscaTela(nome))) {
        ConfigSalvaGridLocal(w, editor);
        SetaTamanhoSplitterLocal(w);
    }
}

QWidget* TfrmMenu::CriaForm(const TFabricaTela& Fabrica) {
    // Creates a screen without a registered name and gives it the grid settings; showing and
    // placing it is left to the caller. A missing factory gives null.
    if (!Fabrica) return nullptr;
    QWidget* form = Fabrica();
    if (form) ConfigSalvaGridLocal(form, true);
    return form;
}

void TfrmMenu::ConfigSalvaGridLocal(QWidget* Form, bool EditorGrade) {
    if (!Form) return;
    // Without a session the layouts go under an empty user name.
    ConfigSalvaGrid(
        Form, Sessao ? Sessao->ApelidoUsuario : QString(),
        [this](TwwDBGrid* g, int de, int para) { GradeColunaMovida(g, de, para); },
        [this](TwwDBGrid* g, int c) { GradeLarguraAlterada(g, c); });
    if (EditorGrade) {
        // The open screen of that name is preferred, and the form itself serves when none is
        // found, as happens with one just made by CriaForm that has no name.
        auto* dono = qobject_cast<QWidget*>(BuscaTela(Form->objectName()));
        InstalaEditorGrades(dono ? dono : Form);
    }
}

void TfrmMenu::SetaTamanhoSplitterLocal(QWidget* Form) {
    SetaTamanhoSplitter(Form, 20);
}

void TfrmMenu::GradeColunaMovida(TwwDBGrid* Grade, int, int) {
    // The column positions are not needed, as the grid itself is handed over after the change.
    Protegido(Grade, [Grade] { AtualizaLayoutGrade(Grade, true); });
}

void TfrmMenu::GradeLarguraAlterada(TwwDBGrid* Grade, int) {
    Protegido(Grade, [Grade] { AtualizaLayoutGrade(Grade, true); });
}

// ---- "Janela" ----

void TfrmMenu::Cascata() {
    area_->cascadeSubWindows();
}

void TfrmMenu::OrganizaIcones() {
    // Minimized frames are set side by side along the bottom: with widths of 160 they start at 0,
    // 160 and 320. Frames that are not minimized take up no place in the row.
    int x = 0;
    for (QMdiSubWindow* s : FilhosMDI()) {
        if (!s->isMinimized()) continue;
        s->move(x, area_->viewport()->height() - s->height());
        x += s->width();
    }
}

void TfrmMenu::MinimizaAtual() {
    if (QMdiSubWindow* s = area_->activeSubWindow()) s->showMinimized();
}

void TfrmMenu::MinimizaTodas() {
    const QList<QMdiSubWindow*> filhos = FilhosMDI();
    // Goes from the newest screen to the oldest.
    for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
        (*it)->showMinimized();
}

void TfrmMenu::FechaAtual() {
    if (QMdiSubWindow* s = area_->activeSubWindow()) s->close();
}

void TfrmMenu::FechaTodas() {
    // Works on a copy of the list, so frames that go away while closing do not upset the loop.
    const QList<QMdiSubWindow*> filhos = FilhosMDI();
    for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
        (*it)->close();
}

// ---- "Editar" ----

void TfrmMenu::Recortar() {
    // Acts on the widget with the focus when it is one of these three kinds of text field. With
    // another widget, or none at all, the casts give null and nothing happens.
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->cut();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->cut();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->cut();
}

void TfrmMenu::Copiar() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->copy();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->copy();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->copy();
}

void TfrmMenu::Colar() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->paste();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->paste();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->paste();
}

void TfrmMenu::Apagar() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Without a selection del would erase the character after the cursor, so it runs only when
        // something is selected.
        if (e->hasSelectedText()) e->del();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // textCursor returns a copy; setting it back moves the visible cursor to where the text
        // was removed.
        QTextCursor c = t->textCursor();
        c.removeSelectedText();
        t->setTextCursor(c);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = p->textCursor();
        c.removeSelectedText();
        p->setTextCursor(c);
    }
}

void TfrmMenu::SelecionarTudo() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->selectAll();
}

// ---- events ----

namespace {

// The splash goes when it is still the active window.
void FechaEspera() {
    if (auto* espera = qobject_cast<QWidget*>(
            BuscaComponente(QCoreApplication::instance(), QStringLiteral("FRMESPERA"))))
        if (espera->isActiveWindow()) espera->deleteLater();
}

} // namespace

void TfrmMenu::FormActivate() {
    // a re-activation while the first one runs (a modal dialog of it closing) starts nothing
    if (ativando_ || fechando_) return;
    if (!ativado_) {
        // The first activation runs the login and what depends on it; later ones skip to the last
        // line.
        ativando_ = true;
        // Runs on every way out, the early return and an exception included, so the login is not
        // started again by the next activation.
        auto fim = qScopeGuard([this] {
            ativando_ = false;
            ativado_ = true;
        });
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            FechaEspera();
            ExecutaLogin();
        }
        if (!Sessao->LoginEfetuado) return; // the login was left: the window closed
        // The branch's settings come from the database and are skipped without a connection; the
        // menu tree is built in either case.
        if (DBGeral.Connected()) CarregaConfiguracoesFilial();
        MontaArvoreMenu();
    }
    // Worked out again at each activation that gets this far, not just at the first.
    Sessao->EmitePreVenda = PerfilEmitePreVenda();
}

void TfrmMenu::TrazParaFrente() {
    // Only the minimized flag is taken away, so a window that was maximized comes back maximized.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TfrmMenu::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The same event also announces the loss of activation, which must not start anything.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Protegido(this, [this] { FormActivate(); });
}

void TfrmMenu::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A display without a window manager never activates the window: the first showing then
    // starts the session itself (an activation that came first has already done it).
    if (!ativado_)
        QTimer::singleShot(0, this, [this] {
            // Tested again because the window may have been activated, or hidden, between the
            // showing and this call.
            if (!ativado_ && isVisible()) Protegido(this, [this] { FormActivate(); });
        });
}

void TfrmMenu::closeEvent(QCloseEvent* e) {
    // a close while the window is still being created frees it at once
    if (Sessao->SemGravarPreferencias || fechando_) {
        // A second close arriving while the first still runs also ends here, without asking or
        // saving; the outer call does that work.
        QMainWindow::closeEvent(e);
        return;
    }
    fechando_ = true;
    // Lifts the mark on every return, so a close that was refused can be tried again later.
    auto fim = qScopeGuard([this] { fechando_ = false; });

    // The question is asked only while screens are open; without them the window closes at once.
    if (TelasAbertas() &&
        Dialogs().MessageDlg(QStringLiteral("Fechar o ") + TituloSistema + QStringLiteral("?"),
                             QStringLiteral("Saída"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo) {
        e->ignore();
        // With a user logged in, a "no" simply leaves the program running.
        if (!Sessao->CodigoUsuario.trimmed().isEmpty()) return;
        // nobody logged in yet: the login again; leaving it closes the window after all
        Sessao->PedeLogin = true;
        FechaEspera();
        ExecutaLogin();
        if (Sessao->LoginEfetuado) return;
    }

    // A failure while saving or cleaning up is shown and the window closes all the same.
    try {
        // Without a login, or without leave to save, the screens are just closed and no preference
        // is written.
        if (Sessao->LoginEfetuado && Sessao->PodeGravarPreferencias) {
            GravaIniOrder();
            GravaIniColunas();
            GravaIniBarras();
            GravaIniLayout();
            SalvaSessao();
        } else {
            area_->closeAllSubWindows();
        }
    } catch (const std::exception& ex) {
        HandleException(this, ex);
    }
    // every screen is asked to close; one that refuses keeps the program open
    if (TelasAbertas()) {
        e->ignore();
        return;
    }
    try {
        // The table is closed before the temporary files are deleted, as its own file is among
        // them.
        TmpDados.Close();
        for (const QString& arquivo : Sessao->ArquivosTemporarios)
            if (QFileInfo(arquivo).isFile()) QFile::remove(arquivo);
        DBGeral.Disconnect();
    } catch (const std::exception& ex) {
        HandleException(this, ex);
    }
    DesarmaTempoOcioso();
    // the session ends: nobody logged in, no rights, no password kept
    Sessao->ArquivosTemporarios.clear();
    // The session object itself stays, since LiberaSessao still writes the logo name from it.
    Sessao->LoginEfetuado = false;
    Sessao->PodeGravarPreferencias = false;
    Sessao->PedeLogin = false;
    Sessao->SenhaBanco.clear();
    Sessao->Permissoes = TPermissoes{};
    // Needed after a "no" that led to an abandoned login: the event was marked as ignored above
    // and has to be accepted again.
    e->accept();
    QMainWindow::closeEvent(e);
}
