/*
 * Tests how the main window opens screens by name and looks after them as MDI children, then how
 * it starts a session, edits text, prepares its queries and is drawn. RegistraTela links a name to
 * a factory, and AbreTela either brings back the open screen of that name or builds one, places it
 * and applies the user's grid settings. Principal gives a test its own folder, session and
 * registry, while tela and descarta reach the screen inside a frame and flush closed windows.
 * Registry, session, folders and creation counter are global, so tests depend on Principal to
 * reset them.
 */
#include "TelasTeste.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUArquivoIni.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A private temporary folder, a fresh session and registry, the main window on screen.
struct Principal {
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMsgDBError> erros;
    std::unique_ptr<TfrmMenu> menu;
    // Folders are redirected before the window is made, since it reads the ini file on
    // construction. The registry and the counter are cleared because an earlier test may have left
    // values. The final event round settles the layout before sizes are read.
    explicit Principal(const QString& apelido = QStringLiteral("ANA")) {
        EnsureApp();
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        LimpaRegistrosTelas();
        TfrmTeste::Criadas = 0;
        erros = std::make_unique<TfrmMsgDBError>();
        menu = std::make_unique<TfrmMenu>();
        Sessao->ApelidoUsuario = apelido;
        menu->setWindowState(Qt::WindowNoState);
        menu->resize(1000, 700);
        menu->show();
        QCoreApplication::processEvents();
    }
    ~Principal() {
        // The window is destroyed before the error dialog and the session, and the folders are
        // reset last, so late writes still reach the temporary folder.
        menu.reset();
        erros.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    QList<QMdiSubWindow*> filhos() const { return menu->FilhosMDI(); }
    // Lets closed windows go.
    static void descarta() {
        // processEvents alone does not run deferred deletions, so they are sent explicitly. Three
        // rounds are made because deleting a screen may in turn schedule the deletion of its
        // frame.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

// The cast is unchecked, so the frame must hold a TfrmTeste; with another kind of screen the
// result would be invalid.
TfrmTeste* tela(QMdiSubWindow* s) {
    return static_cast<TfrmTeste*>(s->widget());
}

} // namespace

TEST(FormOpener, AnyLetterCaseOpensOneScreenAndAMinimisedOneIsRestored) {
    Principal p;
    RegistraTela(QStringLiteral("frmTeste"), [] { return new TfrmTeste(QStringLiteral("frmTeste")); });
    p.menu->AbreTela(QStringLiteral("FrmTeste"));
    p.menu->AbreTela(QStringLiteral("FRMTESTE"));
    ASSERT_EQ(p.filhos().size(), 1);
    EXPECT_EQ(TfrmTeste::Criadas, 1);
    QMdiSubWindow* sub = p.filhos()[0];
    // Opening the name again must restore and activate this frame instead of building a second
    // screen, so the counter stays at 1.
    sub->showMinimized();
    p.menu->AbreTela(QStringLiteral("frmteste"));
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(p.menu->AreaMDI()->activeSubWindow(), sub);
    EXPECT_EQ(TfrmTeste::Criadas, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FormOpener, ANewScreenIsCentredHookedAndGetsTheUsersSettings) {
    Principal p;
    RegistraTela(QStringLiteral("frmteste"), [] { return new TfrmTeste(QStringLiteral("frmTeste")); });
    RegistraTela(QStringLiteral("frmgrande"),
                 [] { return new TfrmTeste(QStringLiteral("frmGrande"), QSize(1600, 1200)); });
    p.menu->AbreTela(QStringLiteral("frmteste"));
    p.menu->AbreTela(QStringLiteral("frmgrande"));
    ASSERT_EQ(p.filhos().size(), 2);
    // centred on the main window's free area; a screen larger than it is kept within it
    const QSize livre = p.menu->AreaMDI()->viewport()->size();
    ASSERT_GT(livre.width(), 0);
    for (QMdiSubWindow* s : p.filhos()) {
        // Half of the spare room goes on either side: a screen 400 wide in an area of 900 starts
        // at 250. For one wider than the area the difference is negative, and the limit of 0 keeps
        // its top left corner visible.
        EXPECT_EQ(s->pos(), QPoint(std::max(0, (livre.width() - s->width()) / 2),
                                   std::max(0, (livre.height() - s->height()) / 2)))
            << s->widget()->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), livre).contains(s->geometry()))
            << s->widget()->objectName().toStdString();
    }
    EXPECT_EQ(p.filhos()[1]->size(), livre) << "a screen larger than the free area gets all of it";

    TfrmTeste* t = tela(p.filhos()[0]);
    EXPECT_TRUE(t->grade->IniAttributes.Enabled);
    // The section joins an underscore, the screen name, the grid name and the user's short name,
    // so two users keep separate settings for the same grid.
    EXPECT_EQ(t->grade->IniAttributes.SectionName, QStringLiteral("_frmTestegrdItensANA"));
    EXPECT_EQ(t->grade->IniAttributes.FileName, ArquivoIni());
    ASSERT_NE(t->grade->IndicatorButton(), nullptr);
    EXPECT_EQ(t->divisor->property("MinSize").toInt(), 20);
    EXPECT_FALSE(t->divisor->childrenCollapsible());
    // the BDE data sets of a screen get the database-error dialog; its UniDAC queries do not
    EXPECT_TRUE(bool(t->qrBDE.OnPostError) && bool(t->qrBDE.OnEditError) && bool(t->qrBDE.OnDeleteError) &&
                bool(t->qrBDE.OnUpdateError));
    EXPECT_FALSE(t->qrUni.OnPostError);
    EXPECT_FALSE(t->itens.OnPostError);
}

TEST(FormOpener, AScreenClosedAndOpenedAgainReadsItsSettingsAnew) {
    Principal p;
    RegistraTela(QStringLiteral("frmteste"), [] { return new TfrmTeste(QStringLiteral("frmTeste")); });
    p.menu->AbreTela(QStringLiteral("frmteste"));
    TfrmTeste* t = tela(p.filhos()[0]);
    // Takes the third column, VLRITE, to the front, which pushes CODPRO to index 1; the next call
    // then gives CODPRO the width 9. Both changes are expected after reopening.
    t->grade->MoveColumn(2, 0); // the main window's handler keeps the new order
    t->grade->ResizeColumn(1, 9);
    p.menu->FechaTodas();
    // Closed frames stay alive until their deferred deletion runs, so they are flushed first; the
    // counter reaching 2 below proves that a new screen was built.
    Principal::descarta();
    EXPECT_TRUE(p.filhos().isEmpty());

    p.menu->AbreTela(QStringLiteral("frmteste"));
    ASSERT_EQ(p.filhos().size(), 1);
    EXPECT_EQ(TfrmTeste::Criadas, 2);
    TwwDBGrid* g = tela(p.filhos()[0])->grade;
    EXPECT_EQ(g->Column(0).FieldName, QStringLiteral("VLRITE"));
    EXPECT_EQ(g->Column(1).FieldName, QStringLiteral("CODPRO"));
    EXPECT_EQ(g->Column(1).Width, 9);
}

TEST(FormOpener, TheOrderScreenGetsTheEditorButtonOnlyWhenOpenedAgain) {
    Principal p;
    RegistraTela(
        QStringLiteral("frmorder"), [] { return new TfrmTeste(QStringLiteral("frmOrder")); }, true, false);
    p.menu->AbreTela(QStringLiteral("frmOrder"));
    TwwDBGrid* g = tela(p.filhos()[0])->grade;
    EXPECT_TRUE(g->IniAttributes.Enabled);
    EXPECT_EQ(g->IndicatorButton(), nullptr);
    // The screen is still open, so this call builds nothing and g stays valid; it is the second
    // opening that adds the button to the same grid.
    p.menu->AbreTela(QStringLiteral("frmorder"));
    EXPECT_NE(g->IndicatorButton(), nullptr);
}

TEST(FormOpener, AnUnknownNameOpensNothingAndAFailingScreenGivesTheCursorBack) {
    Principal p;
    p.menu->AbreTela(QStringLiteral("frmnaoexiste"));
    EXPECT_TRUE(p.filhos().isEmpty());
    EXPECT_TRUE(p.dialogos.script.Messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The factory throws in the middle of opening. The exception must reach the caller, yet the
    // wait cursor must be removed first, or it would stay on for the whole application.
    RegistraTela(QStringLiteral("frmfalha"), []() -> QWidget* { throw Exception(QStringLiteral("falhou")); });
    EXPECT_THROW(p.menu->AbreTela(QStringLiteral("frmfalha")), Exception);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FormOpener, WindowMenuActsOnTheChildren) {
    Principal p;
    RegistraTela(QStringLiteral("frmum"), [] { return new TfrmTeste(QStringLiteral("frmUm")); });
    RegistraTela(QStringLiteral("frmdois"), [] { return new TfrmTeste(QStringLiteral("frmDois")); });
    p.menu->AbreTela(QStringLiteral("frmum"));
    p.menu->AbreTela(QStringLiteral("frmdois"));
    p.menu->MinimizaTodas();
    for (QMdiSubWindow* s : p.filhos())
        EXPECT_TRUE(s->isMinimized());
    // Reopening restores this one screen and makes it the active one, which is why FechaAtual
    // closes it and leaves frmUm.
    p.menu->AbreTela(QStringLiteral("frmdois"));
    EXPECT_FALSE(p.filhos()[1]->isMinimized());
    p.menu->FechaAtual();
    Principal::descarta();
    ASSERT_EQ(p.filhos().size(), 1);
    EXPECT_EQ(p.filhos()[0]->widget()->objectName(), QStringLiteral("frmUm"));
    // a screen that frees itself takes its frame along
    p.filhos()[0]->widget()->close();
    Principal::descarta();
    EXPECT_TRUE(p.filhos().isEmpty());
}

// Does without Principal because the ini file and the broken picture must exist before the main
// window is constructed.
TEST(MainWindow, SessionStartsFromTheIniFileAndBeforeAnyLogin) {
    QTemporaryDir dir;
    EnsureApp();
    DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
    SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
    QDir().mkpath(dir.path() + QStringLiteral("/bin"));
    TIniFile ini(ArquivoIni());
    ini.WriteString(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_USUARIO"), QStringLiteral("VENDEDOR"));
    ini.WriteString(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_SERVIDOR"), QStringLiteral("LOJA01"));
    ini.WriteString(QStringLiteral("GERAL"), QStringLiteral("IMAGEM_LOGO"), QStringLiteral("ruim.bmp"));
    QFile ruim(dir.path() + QStringLiteral("/bin/ruim.bmp"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("não é uma imagem");
    ruim.close();
    {
        // The inner block ends the window before LiberaSessao runs. The logo name changed in the
        // session is then looked for in the ini file, after both are gone.
        TfrmMenu menu;
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("Norvel Vantis Order"));
        EXPECT_EQ(Sessao->ApelidoUsuario, QStringLiteral("VENDEDOR"));
        EXPECT_EQ(Sessao->ServidorBanco, QStringLiteral("LOJA01"));
        EXPECT_EQ(Sessao->UltimoTipoBanco, QStringLiteral("0"));
        EXPECT_TRUE(
            std::none_of(Sessao->Permissoes.begin(), Sessao->Permissoes.end(), [](bool b) { return b; }));
        EXPECT_TRUE(Sessao->FilialAtual.isEmpty());
        EXPECT_TRUE(Sessao->ValidaEstoqueOrder);
        EXPECT_TRUE(Sessao->PedeLogin);
        EXPECT_FALSE(Sessao->LoginEfetuado);
        EXPECT_FALSE(Sessao->SemGravarPreferencias);
        EXPECT_EQ(Sessao->DataInicialPadrao.day(), 1);
        EXPECT_FALSE(menu.ImagemFundo.Picture.isNull()) << "an unreadable picture leaves the default one";
        EXPECT_EQ(Session().FirstDatabase(), &menu.DBGeral);
        EXPECT_FALSE(menu.DBGeral.Connected());
        EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("miSobre"))->text(),
                  QStringLiteral("Sobre o Norvel Vantis Order"));
        Sessao->ImagemLogo = QStringLiteral("outra.png");
    }
    LiberaSessao();
    EXPECT_EQ(
        TIniFile(ArquivoIni()).ReadString(QStringLiteral("GERAL"), QStringLiteral("IMAGEM_LOGO"), QString()),
        QStringLiteral("outra.png"));
    DefinePastaTemporaria(QString());
    SetExecutableDir(QString());
}

TEST(MainWindow, EditMenuActsOnTheFocusedTextEdit) {
    Principal p;
    auto* edit = new QLineEdit(p.menu.get());
    edit->setText(QStringLiteral("Tinta acrílica"));
    edit->show();
    edit->setFocus();
    p.menu->activateWindow();
    QCoreApplication::processEvents();
    // The edit commands act on the widget with the focus, so without keyboard focus the test would
    // say nothing about them and is skipped.
    if (QApplication::focusWidget() != edit) GTEST_SKIP() << "the platform gives no keyboard focus";
    p.menu->SelecionarTudo();
    p.menu->Copiar();
    p.menu->Apagar();
    EXPECT_TRUE(edit->text().isEmpty());
    p.menu->Colar();
    EXPECT_EQ(edit->text(), QStringLiteral("Tinta acrílica"));
}

// Tests of one suite must share one fixture class, so those needing a database cannot join the
// plain MainWindow suite.
class MainWindowDb : public DbTest {};

TEST_F(MainWindowDb, LentQueriesRunOnTheSchemaAndTheTemporaryTableHasItsRecord) {
    NV_REQUIRE_DB();
    Principal p;
    database_->Configure(p.menu->DBGeral);
    p.menu->DBGeral.Connect();
    // Opening the queries runs their SQL on the real schema, so a missing table raises an error,
    // while FindField returns null for a missing column.
    p.menu->Configuracao.Open();
    EXPECT_NE(p.menu->Configuracao.FindField(QStringLiteral("VALIDA_ESTOQUE_ORDER")), nullptr);
    EXPECT_NE(p.menu->Configuracao.FindField(QStringLiteral("SEMESTLOTE")), nullptr);
    p.menu->FilialCorrente.Open();
    p.menu->CodigoNovo.ParamByName(QStringLiteral("TAB"))->SetAsString(QStringLiteral("CLI"));
    p.menu->CodigoNovo.Open();
    EXPECT_NE(p.menu->CodigoNovo.FindField(QStringLiteral("ULTCOD")), nullptr);
    // The temporary table checked from here on has to work with the window's connection closed.
    p.menu->DBGeral.Disconnect();

    ASSERT_TRUE(p.menu->CriaTabelaSessao());
    EXPECT_EQ(p.menu->TmpDados.State(), TDataSetState::dsInsert);
    EXPECT_EQ(p.menu->TmpDados.FieldByName(QStringLiteral("DESEND"))->Size, 20);
    p.menu->TmpDados.FieldByName(QStringLiteral("FILCODPLA"))->SetAsString(QStringLiteral("001  1"));
    // The second call must replace the table: the value just set is gone and the session lists one
    // file instead of two.
    ASSERT_TRUE(p.menu->CriaTabelaSessao());
    EXPECT_TRUE(p.menu->TmpDados.FieldByName(QStringLiteral("FILCODPLA"))->IsNull())
        << "made anew at every login";
    ASSERT_EQ(Sessao->ArquivosTemporarios.size(), 1) << "the previous table is deleted";
    const QString tabela = Sessao->ArquivosTemporarios.first();

    // a table that cannot be made is reported by its name, and the session goes on without it
    auto& mensagens = p.dialogos.script.Messages;
    mensagens.clear();
    // Throwing just before the table opens imitates a full disk. The handler is removed right
    // after the call so that later openings work normally.
    p.menu->TmpDados.BeforeOpen = [](TDataSet*) { throw EDatabaseError(QStringLiteral("disco cheio")); };
    EXPECT_FALSE(p.menu->CriaTabelaSessao());
    p.menu->TmpDados.BeforeOpen = nullptr;
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].text,
              "Erro na criação do arquivo temporário: " + Sessao->ArquivosTemporarios.value(0));
    EXPECT_EQ(mensagens[0].title, "Erro");
    // The failed attempt has already recorded its new file name, which the message quotes, so the
    // entry differs from the previous one. For an empty list, value(0) would give an empty text
    // instead of failing.
    EXPECT_NE(Sessao->ArquivosTemporarios.value(0), tabela);
}

namespace {

// A look-up screen as the later subsystems build them: filters beside a grid of items with
// grouped titles, footers and coloured cells.
class TfrmConsultaItens : public QWidget {
  public:
    // Fills the in-memory table first and builds the widgets around it afterwards, so the grid
    // finds its fields and rows when the columns are applied.
    TfrmConsultaItens() {
        setObjectName(QStringLiteral("frmConsultaItens"));
        setWindowTitle(QStringLiteral("Consulta de Itens"));
        resize(760, 380);
        itens.AddField(QStringLiteral("CODPRO"), TFieldType::ftString, 6);
        itens.AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        itens.AddField(QStringLiteral("UNIMED"), TFieldType::ftString, 3);
        itens.AddField(QStringLiteral("QTDEST"), TFieldType::ftInteger);
        itens.AddField(QStringLiteral("VLRUNI"), TFieldType::ftFMTBcd)->DisplayFormat =
            QStringLiteral("#,##0.00");
        itens.AddField(QStringLiteral("VLRTOT"), TFieldType::ftFMTBcd)->DisplayFormat =
            QStringLiteral("#,##0.00");
        itens.Open();
        struct Linha {
            const char *cod, *descri, *un;
            int qtd;
            double vlr;
        };
        const Linha linhas[] = {{"1020", "Tinta Acrílica Fosca Branco Neve 18L", "LT", 42, 389.90},
                                {"1021", "Tinta Acrílica Semibrilho Gelo 3,6L", "GL", 3, 119.50},
                                {"2210", "Massa Corrida PVA 25kg", "BD", 18, 96.00},
                                {"3105", "Rolo de Lã 23cm com Cabo", "UN", 65, 34.90},
                                {"3110", "Pincel Cerdas Gris 2\"", "UN", 0, 12.80},
                                {"4001", "Fita Crepe 48mm x 50m", "RL", 120, 9.75},
                                {"5030", "Lixa d'Água Grão 220", "FL", 300, 2.10}};
        double total = 0;
        for (const Linha& l : linhas) {
            itens.Append();
            itens.FieldByName(QStringLiteral("CODPRO"))->SetAsString(QString::fromUtf8(l.cod));
            itens.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QString::fromUtf8(l.descri));
            itens.FieldByName(QStringLiteral("UNIMED"))->SetAsString(QString::fromUtf8(l.un));
            itens.FieldByName(QStringLiteral("QTDEST"))->SetAsInteger(l.qtd);
            itens.FieldByName(QStringLiteral("VLRUNI"))->SetAsFloat(l.vlr);
            // The total is worked out here for each row, for example 42 x 389.90 = 16375.80, and
            // added up for the footer, which ends at 22530.80.
            itens.FieldByName(QStringLiteral("VLRTOT"))->SetAsFloat(l.vlr * l.qtd);
            itens.Post();
            total += l.vlr * l.qtd;
        }
        itens.First();

        auto* raiz = new QVBoxLayout(this);
        auto* divisor = new TnvSplitter(TAlign::alLeft, this);
        divisor->setObjectName(QStringLiteral("spFiltros"));
        auto* filtros = new QWidget;
        auto* f = new QVBoxLayout(filtros);
        f->addWidget(new QLabel(QStringLiteral("Descrição")));
        f->addWidget(new QLineEdit(QStringLiteral("TINTA")));
        f->addWidget(new QLabel(QStringLiteral("Filial")));
        f->addWidget(new QLineEdit(QStringLiteral("001")));
        f->addStretch(1);
        divisor->addWidget(filtros);
        grade = new TwwDBGrid;
        grade->setObjectName(QStringLiteral("grdItens"));
        grade->SetOptions(grade->Options() | dgShowFooter);
        grade->SetDataSource(&src);
        // An entry holds field name, width, title and a flag, separated by tabs, with an optional
        // group title at the end; VLRUNI and VLRTOT share the group Valores. ApplySelected then
        // turns the list into columns.
        grade->Selected.Assign(
            QStringList{QStringLiteral("CODPRO\t6\tCódigo\tT"), QStringLiteral("DESCRI\t34\tDescrição\tT"),
                        QStringLiteral("UNIMED\t4\tUn.\tT"), QStringLiteral("QTDEST\t7\tEstoque\tT\tSaldo"),
                        QStringLiteral("VLRUNI\t10\tUnitário\tT\tValores"),
                        QStringLiteral("VLRTOT\t12\tTotal\tT\tValores")});
        grade->ApplySelected();
        // Footers are plain text and do not follow the data: this count has to be changed by hand
        // when a row is added above.
        grade->SetColumnFooter(QStringLiteral("DESCRI"), QStringLiteral("7 itens"));
        grade->SetColumnFooter(QStringLiteral("VLRTOT"), FormatFloat(QStringLiteral("#,##0.00"), total));
        // Called for the cell being painted, so the value is fetched by row number without moving
        // the current record. Stock of 3 or less turns red, which here means items 1021, with 3,
        // and 3110, with 0.
        grade->OnCalcCellColors = [this](TwwDBGrid*, TField* campo, int linha, QColor& texto, QColor&,
                                         QFont&) {
            if (campo->FieldName == QLatin1String("QTDEST") && itens.ValueAt(linha, campo).toInt() <= 3)
                texto = QColor(0xC0, 0x20, 0x20);
        };
        divisor->addWidget(grade);
        divisor->setSizes({170, 590});
        raiz->addWidget(divisor);
    }
    TVirtualTable itens;
    TDataSource src{&itens};
    TwwDBGrid* grade;
};

} // namespace

// The main window with a screen open can be taken as a picture.
TEST(MainWindow, PictureWithAScreenOpen) {
    Principal p(QStringLiteral("VENDEDOR"));
    RegistraTela(QStringLiteral("frmconsultaitens"), [] { return new TfrmConsultaItens; });
    p.menu->resize(1100, 700);
    // No login takes place in this test, so the panels are filled by hand.
    p.menu->pnFil->setText(QStringLiteral("001"));
    p.menu->pnUsuario->setText(QStringLiteral("VENDEDOR"));
    p.menu->pnEmpresa->setText(QStringLiteral("NORVEL TINTAS"));
    p.menu->pnVersao->setText(QStringLiteral("Versão: 6.8-R4"));
    p.menu->AbreTela(QStringLiteral("frmConsultaItens"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(p.filhos().size(), 1);
    const QImage imagem = p.menu->grab().toImage();
    ASSERT_FALSE(imagem.isNull());
    // The picture is measured in device pixels: at a ratio of 2, a window of 1100 x 700 gives an
    // image of 2200 x 1400.
    EXPECT_EQ(imagem.size(), p.menu->size() * p.menu->devicePixelRatio());
}
