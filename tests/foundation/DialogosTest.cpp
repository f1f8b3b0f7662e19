/*
 * Drives the dialogs without a user: each test puts a function in TScopedDialogs that is called in
 * place of the modal loop, inspects or operates the form and returns the modal result. The cases
 * cover the folder chooser, the record panel, the shortcut help and the message box with its
 * stored layout and font. What a dialog showed is copied into locals and checked after the call
 * returns. The shortcut help reads a shared context of callbacks, which its test fills and then
 * has to clear, because the callbacks refer to local variables.
 */
#include "foundation/LOPanel.h"
#include "foundation/NVFLCDIR.h"
#include "foundation/NVFRVIEW.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/Uteclas.h"
#include "foundation/nvfBigMessage.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "support/TextosCortados.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers the key at once, so its effect is complete on return. It does not take
// ownership of the event, which may therefore live on the stack.
void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Turns the state left by the simulated key into the value the scripted modal call must return;
// anything but Accepted counts as cancel.
int resultado(const QDialog* d) {
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
}

} // namespace

TEST(PastaDialogo, LocalizaChoosesOrKeepsTheFolder) {
    EnsureApp();
    QTemporaryDir tmp;
    // The canonical path resolves symbolic links in the temporary folder's name; the paths below
    // are compared as plain strings.
    const QString base = QDir(tmp.path()).canonicalPath();
    QDir(base).mkpath("relatorios/2026");
    TScopedDialogs dlg;
    QString visto;
    dlg.script.OnModal = [&](QDialog* d) {
        auto* f = static_cast<TfrmDir*>(d);
        visto = f->lbDiretorio->text();
        auto itens = f->DirectoryListBox1->findItems("2026", Qt::MatchExactly);
        // Cancelling here makes the test fail on its expectations and not on reading the first
        // item of an empty list.
        if (itens.isEmpty()) return int(mrCancel);
        // Activating the item enters the folder, and F12 then accepts the folder that is open, so
        // the result is relatorios/2026 and not relatorios.
        emit f->DirectoryListBox1->itemActivated(itens[0]);
        tecla(f->DirectoryListBox1, Qt::Key_F12);
        return resultado(d);
    };
    QString pasta = "  " + base + "\\relatorios  "; // "\" from an ini file counts as a delimiter
    // The argument is both input and output: the starting folder goes in and the chosen one comes
    // back in the same string.
    EXPECT_TRUE(TfrmDir::Localiza(pasta));
    EXPECT_EQ(visto, base + "/relatorios");
    EXPECT_EQ(pasta, base + "/relatorios/2026");

    // Esc: false, the folder only trimmed; a folder that does not exist opens its parent
    dlg.script.OnModal = [&](QDialog* d) {
        visto = static_cast<TfrmDir*>(d)->Diretorio();
        tecla(d, Qt::Key_Escape);
        return resultado(d);
    };
    pasta = " " + base + "/relatorios/nao-existe ";
    EXPECT_FALSE(TfrmDir::Localiza(pasta));
    EXPECT_EQ(pasta, base + "/relatorios/nao-existe");
    EXPECT_EQ(visto, base + "/relatorios");
}

TEST(PainelRegistro, CaptionFieldsAndTheDataSetState) {
    EnsureApp();
    TRecordPanelDemo viewer;
    TVirtualTable t;
    t.AddField("CODIGO", TFieldType::ftString, 6)->DisplayLabel = "Código";
    t.AddField("NOME", TFieldType::ftString, 40);
    t.AddField("OBS", TFieldType::ftMemo);
    // the rows come with every opening
    t.AfterOpen = [](TDataSet* ds) {
        ds->Append();
        ds->FieldByName("CODIGO")->SetAsString("     7");
        ds->FieldByName("NOME")->SetAsString("Tinta");
        ds->FieldByName("OBS")->SetAsString("{\\rtf1\\ansi Linha {\\b um}\\par}");
        ds->Post();
    };
    TDataSource src(&t);
    TScopedDialogs dlg;
    QStringList visto;
    bool aberto = false, navegador = false;
    dlg.script.OnModal = [&](QDialog* d) {
        auto* f = static_cast<TRecordPanelDemo*>(d);
        visto << f->windowTitle();
        aberto = t.Active();
        // isHidden tells whether the widget itself was hidden, so the answer does not depend on
        // the dialog being on screen.
        navegador = !f->wwDBNavigator1->isHidden();
        TwwRecordViewPanel* p = f->wwRecordViewPanel1;
        EXPECT_EQ(p->FieldNames(), (QStringList{"CODIGO", "NOME", "OBS"}));
        EXPECT_EQ(p->LabelText("CODIGO"), "Código");
        EXPECT_EQ(static_cast<QLineEdit*>(p->Editor("NOME"))->text(), "Tinta");
        // The memo holds RTF, but the editor must show the formatted text without its control
        // words; trimmed() drops the line end that \par may leave.
        auto* obs = qobject_cast<QPlainTextEdit*>(p->Editor("OBS"));
        EXPECT_TRUE(obs && obs->height() == 75);
        // EXPECT does not stop the test, so the pointer is tested again before it is used.
        if (obs) {
            EXPECT_EQ(obs->toPlainText().trimmed(), "Linha um");
        }
        tecla(d, Qt::Key_Escape);
        return resultado(d);
    };
    // The table is closed at this point. The call opens it, which fires AfterOpen and adds the
    // row, and closes it when the dialog ends.
    MostraPainelRegistro(&src, "", true);
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(navegador);
    EXPECT_FALSE(t.Active()); // closed again: it was closed before

    t.Open();
    viewer.wwRecordViewPanel1->Selected.Add("NOME\t10\tNome"); // cleared by the call
    MostraPainelRegistro(&src, "Clientes", false);
    MostraPainelRegistro(&src, "  ", false);
    EXPECT_TRUE(t.Active()); // it was open: it stays open
    EXPECT_FALSE(navegador);
    // An empty caption gives "Detalhe" on the first call, but the blank one in the third call
    // leaves "Clientes" from the call before: the title is kept between calls.
    EXPECT_EQ(visto, (QStringList{"Detalhe", "Clientes", "Clientes"}));

    // the navigator follows the presentation box
    viewer.LayoutPanel1->DoLayout();
    // right() is the last pixel inside the box, so +9 leaves 8 free pixels. With a box from 10 to
    // 109 the navigator starts at 118 and pixels 110 to 117 stay empty.
    EXPECT_EQ(viewer.wwDBNavigator1->x(), viewer.rgApresentacao->geometry().right() + 9);
    EXPECT_EQ(viewer.wwDBNavigator1->geometry().center().y(), viewer.rgApresentacao->geometry().center().y());

    // the presentation switches between the styles
    viewer.rgApresentacaoClick(2);
    EXPECT_EQ(viewer.wwRecordViewPanel1->Style(), TwwRecordViewPanel::rvpsHorizontal);
    viewer.rgApresentacaoClick(1);
    EXPECT_EQ(viewer.wwRecordViewPanel1->Style(), TwwRecordViewPanel::rvpsVertical);
    EXPECT_TRUE(viewer.wwRecordViewPanel1->Stretch());
}

TEST(AjudaTeclas, PageFollowsTheScreenInUse) {
    EnsureApp();
    TFormTeclas ajuda;
    EXPECT_EQ(ajuda.Paginas(),
              (QStringList{"Ficha", "Busca", "Pedidos", "Produtos", "BuscaPedidos", "Grade"}));
    EXPECT_EQ(ajuda.Pagina(), "Pedidos");
    // The help recognises screens by object name, so plain widgets with the right names can stand
    // for the real forms.
    QWidget pedido, parceiro, achaPar, principal;
    pedido.setObjectName("frmOrder");
    parceiro.setObjectName("frmParceiro");
    achaPar.setObjectName("frmAchaPar");
    principal.setObjectName("frmMenu");
    QWidget* ativo = nullptr;
    QWidget* tela = nullptr;
    // Both callbacks capture the pointers by reference, so assigning ativo or tela later changes
    // what the next Mostra sees.
    ContextoTeclas().FormAtivo = [&] { return ativo; };
    ContextoTeclas().TelaAtiva = [&] { return tela; };
    TScopedDialogs dlg;
    dlg.script.OnModal = [](QDialog*) { return int(mrCancel); };

    // only the main window: nothing changes
    ajuda.SetPagina("Grade");
    ativo = &principal;
    ajuda.Mostra();
    EXPECT_EQ(ajuda.Pagina(), "Grade");

    // With the main window as active form, the screen in use decides the page.
    tela = &parceiro;
    ajuda.Mostra();
    EXPECT_EQ(ajuda.Pagina(), "Ficha");
    // tela still points to parceiro, so "Busca" shows that an active form other than the main
    // window goes before the screen.
    ativo = &achaPar;
    ajuda.Mostra();
    EXPECT_EQ(ajuda.Pagina(), "Busca");
    EXPECT_EQ(
        TFormTeclas::Linhas(ajuda.Notebook->currentWidget()),
        (QStringList{"F4|Ativar a pesquisa", "F10|Cadastrar novo cliente", "F7|Editar dados do cliente"}));

    // the order screen without pharmacy data: three tabs, the buttons skip the hidden one
    ativo = &principal;
    tela = &pedido;
    ajuda.Mostra();
    EXPECT_EQ(ajuda.Pagina(), "Pedidos");
    EXPECT_EQ(ajuda.AbasVisiveis(), (QStringList{"Tela Principal", "Itens de Grade", "Geral"}));
    ajuda.tcPedidos->setCurrentIndex(0);
    // Four clicks from tab 0 with three visible tabs must end on 2: the button stops at the last
    // tab. Wrapping round would give 0, 1, 2, 0, 1.
    for (int i = 0; i < 4; ++i)
        ajuda.btnProxima->click();
    EXPECT_EQ(ajuda.tcPedidos->currentIndex(), 2);
    ajuda.btnAnterior->click();
    EXPECT_EQ(ajuda.tcPedidos->currentIndex(), 1);

    // The panel is looked up by name inside the order screen, which owns it. The screen is never
    // shown, so the fourth tab has to depend on whether the panel itself was hidden, not on its
    // being visible on screen.
    auto* farmacia = new QWidget(&pedido);
    farmacia->setObjectName("pnlFarmacia");
    ajuda.Mostra();
    EXPECT_EQ(ajuda.AbasVisiveis().size(), 4);
    EXPECT_EQ(TFormTeclas::Linhas(ajuda.tcPedidos->widget(3)),
              (QStringList{"Alt+U|Quantidade", "Alt+L|Aplicação"}));
    farmacia->hide();
    ajuda.Mostra();
    EXPECT_EQ(ajuda.AbasVisiveis().size(), 3);
    // The context outlives this test while its callbacks refer to local variables, so it has to be
    // emptied before returning.
    ContextoTeclas() = TContextoTeclas{};
}

TEST(AjudaTeclas, EveryPageShowsItsKeysWhole) {
    EnsureApp();
    TFormTeclas ajuda;
    ajuda.show();
    for (const QString& p : ajuda.Paginas()) {
        ajuda.SetPagina(p);
        // Only the Pedidos page has inner tabs to walk through; the other pages are checked once.
        for (int aba = 0; aba < (p == "Pedidos" ? ajuda.tcPedidos->count() : 1); ++aba) {
            if (p == "Pedidos") ajuda.tcPedidos->setCurrentIndex(aba);
            // Pending layout and show events must run first, or the texts would be measured
            // against old sizes.
            QCoreApplication::processEvents();
            EXPECT_EQ(TextosCortados(&ajuda), QStringList()) << p.toStdString() << " " << aba;
        }
    }
}

// Each test gets a fresh object and so its own directory, which keeps a font stored by one test
// from reaching another. TearDown withdraws the path before tmp removes the directory.
class BigMessage : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApp();
        DefinePastaTemporaria(tmp.path());
    }
    void TearDown() override { DefinePastaTemporaria(QString()); }
    QTemporaryDir tmp;
};

TEST_F(BigMessage, StoredMetricsPlaceTheButtons) {
    TFrmBigMessage f;
    QByteArray guardado = f.pnMensagem->SaveChildMetrics();
    QDataStream ds(guardado);
    // The version fixes how the stream encodes names and numbers and has to match the one used for
    // writing.
    ds.setVersion(QDataStream::Qt_6_0);
    qint32 marcador, entradas;
    ds >> marcador >> entradas;
    EXPECT_EQ(marcador, -10);
    EXPECT_EQ(entradas, 6);
    // per entry: name, S0..S3 as (relative, own, scaled, relative edge, kind, value), 4 limits
    QMap<QString, QList<qint32>> e;
    for (int i = 0; i < entradas; ++i) {
        QString nome;
        ds >> nome;
        // Four sides of six numbers and four limits make 28. Side Sn starts at 6 * n, so mid(6, 6)
        // is S1 and index 4 is the kind of S0.
        QList<qint32> v(28);
        for (qint32& x : v)
            ds >> x;
        e[nome] = v;
    }
    EXPECT_EQ(e["sb1"].mid(6, 6), (QList<qint32>{-1, leBottom, 0, leBottom, lkBefore, 5}));
    EXPECT_EQ(e["sb1"][4], lkDesigned);
    // The left side of sb2 stands 6 after the right edge of the control that 1 refers to, which
    // the geometry below shows to be sb1.
    EXPECT_EQ(e["sb2"].mid(0, 6), (QList<qint32>{1, leLeft, 0, leRight, lkAfter, 6}));
    EXPECT_EQ(e["sb4"].mid(0, 6), (QList<qint32>{3, leLeft, 0, leRight, lkAfter, 6}));

    f.lbMensagem->setText(
        "Uma mensagem bem mais longa do que a largura inicial do rótulo, para quebrar linhas.");
    // AjustaTamanho centres only the visible buttons. Three of 75 with two gaps of 6 take 237
    // pixels, so sb1 starts 118 left of the panel's middle, by integer division.
    f.sb4->hide();
    f.AjustaTamanho();
    // bottom() is the last row inside a button. In a panel 100 high it must be 93, leaving rows 94
    // to 99 free.
    const int fundo = f.pnMensagem->height() - 1 - 6;
    for (QPushButton* b : {f.sb1, f.sb2, f.sb3})
        EXPECT_EQ(b->geometry().bottom(), fundo);
    EXPECT_EQ(f.sb2->x(), f.sb1->geometry().right() + 7);
    EXPECT_EQ(f.sb3->x(), f.sb2->geometry().right() + 7);
    // three buttons centred on the panel
    EXPECT_EQ(f.sb1->x(), f.pnMensagem->width() / 2 - (3 * 75 + 2 * 6) / 2);
    EXPECT_TRUE(f.lbMensagem->wordWrap());
    // bottom() + 1 is the first row under the label, so the form ends exactly 40 rows below the
    // message, however many lines it wraps to.
    EXPECT_EQ(f.height(), f.lbMensagem->geometry().bottom() + 1 + 40);
}

TEST_F(BigMessage, ChosenFontIsKeptPerUser) {
    TScopedDialogs dlg;
    {
        TFrmBigMessage f;
        QFont pedida = f.lbMensagem->font();
        // Fonts differ between machines, so the family is requested only where it is installed.
        if (QFontDatabase::families().contains("DejaVu Sans")) pedida.setFamily("DejaVu Sans");
        pedida.setPointSize(14);
        pedida.setBold(true);
        pedida.setStrikeOut(true);
        QFont escolhida; // what the dialog offers of it on this machine
        dlg.script.OnModal = [&](QDialog* d) {
            auto* fd = static_cast<TFontDialog*>(d);
            EXPECT_EQ(fd->Color(), QColor(Qt::black));
            fd->setCurrentFont(pedida);
            fd->SetColor(QColor(0x12, 0x34, 0x56));
            // The dialog may settle on another font than the requested one, so the expected values
            // are read back from it.
            escolhida = fd->currentFont();
            return int(mrOk);
        };
        f.FonteDaMensagem();
        EXPECT_EQ(f.lbMensagem->font(), escolhida);
        EXPECT_EQ(escolhida.pointSize(), 14);
        if (pedida.family() == "DejaVu Sans") {
            EXPECT_TRUE(escolhida.bold());
        }

        TIniFile ini(ArquivoIni());
        const QString s = "_ConfigBigMessage";
        EXPECT_EQ(ini.ReadString(s, "Fonte", ""), escolhida.family());
        EXPECT_EQ(ini.ReadString(s, "Tamanho", ""), "14");
        // The default is the opposite of the expected value, so a missing key fails the check and
        // does not pass by chance.
        EXPECT_EQ(ini.ReadBool(s, "Negrito", !escolhida.bold()), escolhida.bold());
        EXPECT_EQ(ini.ReadString(s, "Italico", ""), "0");
        EXPECT_EQ(ini.ReadString(s, "Sublinhado", ""), "0");
        EXPECT_EQ(ini.ReadString(s, "Riscado", ""), "1");
        // The colour is stored as $00BBGGRR: red 0x12, green 0x34 and blue 0x56 give 00 56 34 12.
        EXPECT_EQ(ini.ReadString(s, "Cor", ""), "$00563412");

        // a cancelled choice changes nothing
        dlg.script.OnModal = [](QDialog*) { return int(mrCancel); };
        // The label goes back to the default font first, so a save made despite the cancel would
        // put that font's size in place of 14.
        f.lbMensagem->setFont(QFont());
        f.FonteDaMensagem();
        EXPECT_EQ(ini.ReadString(s, "Tamanho", ""), "14");
    }
    TFrmBigMessage outra; // the next box starts with the kept font
    EXPECT_EQ(outra.lbMensagem->font().pointSize(), 14);
    EXPECT_TRUE(outra.lbMensagem->font().strikeOut());
    EXPECT_EQ(outra.lbMensagem->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToString(Qt::red), "clRed");

    // closing only while allowed
    outra.PodeFechar = false;
    EXPECT_FALSE(outra.close());
    outra.PodeFechar = true;
    EXPECT_TRUE(outra.close());
}
