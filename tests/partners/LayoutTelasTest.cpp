// The screen gallery (docs/screens.tsv) opened offscreen in a 1366x768 main window, each screen
// and dialog by the steps a user takes: no label or button is narrower than its text, and every
// screen lies within the display.
#include "credit/NVURegistroCredito.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVURegistroExpedicao.h"
#include "lookups/NVURegistroLookups.h"
#include "order/NVURegistroPedido.h"
#include "order/nvdorder.h"
#include "partners/NVURegistroParceiros.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUPassosTela.h"
#include "shell/NVURegistroTelas.h"
#include "shell/nvfConfi.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"
#include "support/TextosCortados.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Opens the gallery's entries one after another in a real main window and measures the widgets
// that result. Galeria reads names and steps, the fixture builds a logged-in TfrmMenu on the test
// database, and the test runs the steps and hands the open dialog or front window to three checks
// of clipped content and one of its place on the display. Findings are gathered as text and
// reported together at the end, so one bad screen does not hide the others.
const QRect Monitor(0, 0, 1366, 768);

// The controls that stick out of the panel holding them (a panel squeezed below what its
// contents need cuts them off), but for the contents of scrolled areas.
QStringList ForaDoPainel(QWidget* janela) {
    // A widget's geometry is relative to its parent, so it is compared with the parent's own rect.
    // With the tolerance of two pixels, a child at x 0 in a panel 100 wide passes at width 102 and
    // is listed at 103.
    QStringList r;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        QWidget* pai = w->parentWidget();
        // Windows are left out because their geometry is not relative to the parent. isVisibleTo
        // also skips controls on hidden pages, which the user cannot see cut.
        if (!pai || !w->isVisibleTo(janela) || w->isWindow() || w->width() <= 0) continue;
        if (qobject_cast<QAbstractScrollArea*>(pai->parentWidget())) continue; // a viewport
        // a frame's margin of a pixel or two is no cut
        if (!pai->rect().adjusted(-2, -2, 2, 2).contains(w->geometry()))
            r << QStringLiteral("%1 in %2: %3,%4 %5x%6 outside %7x%8")
                     .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName(),
                          pai->objectName())
                     .arg(w->x())
                     .arg(w->y())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(pai->width())
                     .arg(pai->height());
    }
    return r;
}

// The boxes that show a value only in part: a read-only box narrower than the amount or number it
// shows, or lower than its font needs (a squeezed row cuts the digits off at the bottom).
QStringList CaixasCortadas(QWidget* janela) {
    // Matches amounts such as "1.234,56" or "-12" but not dates with slashes or words, so longer
    // texts in read-only boxes are not judged by width.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9][0-9.,]*$"));
    QStringList r;
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(janela) || !e->isReadOnly() || e->text().isEmpty() || e->width() <= 0) continue;
        // The inner line edit of a spin box or combo box is sized by its owner, so it is not
        // judged as a box of its own.
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        // Six pixels are added to the text width: a number 60 pixels wide needs 66, so a content
        // width of 65 counts as too narrow.
        const bool estreita = numero.match(e->text().trimmed()).hasMatch() &&
                              e->fontMetrics().horizontalAdvance(e->text()) + 6 > e->contentsRect().width();
        if (estreita || e->height() < e->sizeHint().height())
            r << QStringLiteral("%1: \"%2\" in %3x%4")
                     .arg(e->objectName())
                     .arg(e->text())
                     .arg(e->width())
                     .arg(e->height());
    }
    return r;
}

struct TEntradaGaleria {
    QString nome, passos;
};

std::vector<TEntradaGaleria> Galeria() {
    std::vector<TEntradaGaleria> g;
    QFile f(QStringLiteral(NV_SOURCE_DIR "/docs/screens.tsv"));
    // An unreadable file gives an empty list, which the size check at the start of the test turns
    // into a failure.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return g;
    QTextStream t(&f);
    // NV_TELAS=order- checks only the pictures whose names hold that text
    const QString so = qEnvironmentVariable("NV_TELAS");
    while (!t.atEnd()) {
        const QString linha = t.readLine();
        if (linha.startsWith(QLatin1Char('#')) || linha.trimmed().isEmpty()) continue;
        const QStringList c = linha.split(QLatin1Char('\t'));
        if (!so.isEmpty() && !c.value(0).contains(so)) continue;
        // value() gives an empty string for a missing column, so a line without steps does not
        // read past the end of the list.
        g.push_back({c.value(0), c.value(1)});
    }
    return g;
}

class LayoutTelas : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        // Temporary and program folders point into tmp, which QTemporaryDir removes with the
        // fixture.
        DefinePastaTemporaria(tmp.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(tmp.path() + QStringLiteral("/bin/"));
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = QStringLiteral("PostgreSQL");
        dmg.Db.Connect();
        LimpaRegistrosTelas();
        DefineParceiroSelecionado(QString(), QString());
        menu = std::make_unique<TfrmMenu>();
        database_->Configure(menu->DBGeral);
        menu->DBGeral.Connect();
        menu->CriaMenusPreferencias();
        menu->resize(Monitor.size());
        // The session is filled in as if a login had taken place, with all permissions on, so that
        // steps are not stopped by a login or a missing right.
        TSessao& s = *Sessao;
        s.PedeLogin = false;
        s.LoginEfetuado = true;
        s.UFFilial = QStringLiteral("SP");
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
        s.FilialAtual = QStringLiteral("001");
        s.FilialPreco = QStringLiteral("001");
        s.CodigoPreco = QStringLiteral("1");
        s.OperacoesDisp = QStringLiteral("O,S,P");
        s.EmiteDAVNaoFiscal = true;
        s.SenhaOperacao = QStringLiteral("0");
        s.Permissoes.fill(true);
        menu->show();
        menu->setGeometry(Monitor);
        // Pending layout and resize events must run before anything is measured or opened in the
        // window.
        QCoreApplication::processEvents();
        RegistraParceiros();
        RegistraTelasPedido();
        RegistraTelasPreferencias();
        RegistraLookups();
        RegistraCredito();
        RegistraExpedicao();
        // the data modules and dialogs of the start-up, on the test's database
        for (const QString& c : ClassesIniciais())
            if (c != QLatin1String("TdmGeral"))
                if (TFabricaObjeto f = FabricaInicial(c))
                    if (QObject* o = f()) criados.emplace_back(o);
    }
    // Also runs after a skip, when menu is null. Queued "no" answers serve the questions that
    // closing windows may ask. The menu goes before the created modules, and these go in reverse
    // order of creation, so that later objects do not outlive earlier ones.
    void TearDown() override {
        if (menu) {
            dialogos.script.Answers.assign(20, mrNo);
            menu->FechaTodas();
            // Objects released with deleteLater need their DeferredDelete events sent explicitly
            // here; several rounds catch deletions that are posted by the previous one.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
        }
        menu.reset();
        for (auto it = criados.rbegin(); it != criados.rend(); ++it)
            it->reset();
        dmOrder = nullptr;
        LiberaSessao();
        LimpaRegistrosTelas();
        DefineTipoBanco(tipoAnterior);
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }

    QTemporaryDir tmp;
    // Set at construction too, so that TearDown restores the right type even when SetUp stopped at
    // a skip.
    TTipoBanco tipoAnterior = TipoBancoAtual;
    TdmGeral dmg;
    TdmDominio dominio;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    std::vector<std::unique_ptr<QObject>> criados;
};

} // namespace

TEST_F(LayoutTelas, EveryScreenOfTheGalleryFitsItsTextsAndTheDisplay) {
    NV_REQUIRE_DB();
    const std::vector<TEntradaGaleria> galeria = Galeria();
    // Without a filter at least 11 entries are required, with NV_TELAS at least one, so a mistyped
    // filter fails instead of passing with nothing checked.
    ASSERT_GT(galeria.size(), qEnvironmentVariableIsEmpty("NV_TELAS") ? 10u : 0u);
    ASSERT_TRUE(menu->screen()->geometry().contains(Monitor)) << "run with the display of 1366x768 (ctest)";
    QStringList falhas;
    const auto confere = [&](const QString& nome, QWidget* janela, const QRect& ondeEsta) {
        for (const QString& c : TextosCortados(janela) + ForaDoPainel(janela) + CaixasCortadas(janela))
            falhas << nome + QStringLiteral(": ") + c;
        if (!Monitor.contains(ondeEsta))
            falhas << nome + QStringLiteral(": outside the display ") +
                          QStringLiteral("%1,%2 %3x%4")
                              .arg(ondeEsta.x())
                              .arg(ondeEsta.y())
                              .arg(ondeEsta.width())
                              .arg(ondeEsta.height());
    };
    for (const TEntradaGaleria& e : galeria) {
        SCOPED_TRACE(e.nome.toStdString());
        bool dialogo = false;
        // a modal dialog is checked while it is open, at the size it opens with
        dialogos.script.OnModal = [&](QDialog* d) {
            // Tells the code after the steps that a dialog was checked, so the window behind it is
            // not measured for this entry.
            dialogo = true;
            d->show();
            QCoreApplication::processEvents();
            // Only the size counts for a dialog: it is placed at 0,0, so one 780 high fails
            // against the 768 of the display wherever it would open.
            confere(e.nome, d, QRect(QPoint(0, 0), d->frameGeometry().size()));
            d->hide();
            return int(mrCancel);
        };
        dialogos.script.Answers.clear();
        for (const QString& p : PassosTela(e.passos))
            EXPECT_TRUE(ExecutaPassoTela(*menu, p)) << p.toStdString();
        QCoreApplication::processEvents();
        if (!dialogo) {
            QWidget* frente = JanelaDaFrente(*menu);
            QRect onde = frente->frameGeometry();
            // A screen inside the MDI area is measured with its frame, in coordinates of the menu.
            // These equal display coordinates because the menu's geometry was set to Monitor.
            if (auto* s = qobject_cast<QMdiSubWindow*>(frente->parentWidget()))
                onde = QRect(s->mapTo(menu.get(), QPoint(0, 0)), s->size());
            confere(e.nome, frente, onde);
        }
        // The handler refers to variables of this loop turn, so it is removed before they go out
        // of scope. Closing everything then keeps this entry's windows from being taken for the
        // next one's front window.
        dialogos.script.OnModal = nullptr;
        dialogos.script.Answers.assign(20, mrNo);
        menu->FechaTodas();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}
