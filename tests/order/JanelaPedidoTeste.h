#pragma once
// The order screen's window, offscreen, opened by name from the main window on a fresh demo
// database, and what a user does in it: typing into the focused control, keys, clicks on cells.

#include "foundation/NVDDB.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCGRA.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "TelaPedidoTeste.h"
#include "order/NVRGRORC.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUBuscasPedido.h"
#include "order/NVUDialogosItens.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVURegistroPedido.h"
#include "order/nvforderjanela.h"
#include "shell/RBPOPMEN.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "support/GuiApp.h"
#include "order/NVFAUTORIZACAO.h"
#include "order/NVUPesquisasCliente.h"
#include "support/OrderFixture.h"
#include "support/TestDb.h"
#include "support/UsuarioJanela.h"

#include "platform/DBGrid.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The operations of the trace log, in the order they ran.
inline QStringList PassosDoRastro() {
    QStringList passos;
    for (const QString& l : ReadTextLines(TLogPedido::ArquivoLog(Clock().Now().date())))
        passos << l.section(QStringLiteral(" - "), 1).section(QLatin1Char(' '), 0, -2).trimmed();
    return passos;
}

inline bool Rodou(const QStringList& Passos, const QString& Operacao) {
    return std::any_of(Passos.begin(), Passos.end(),
                       [&](const QString& p) { return p.startsWith(Operacao); });
}

// The main window on a fresh demo database, the order data module on the test's connection
// and the order screen registered with the form opener.
class JanelaPedidoTeste : public DbTest {
  protected:
    QTemporaryDir pasta;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    bool rastro = false; // the screen's trace log, off unless a test turns it on
    TLogPedido log{[this] { return rastro; }};
    std::unique_ptr<TdmOrder> dm;
    std::unique_ptr<TdmGeral> geral; // the searches' connection, on the test's database
    TTipoBanco tipoAnterior = TipoBancoAtual;
    // what the process holds before the test: the item dialogs and the grade search
    TDialogosItens dialogosItensAnteriores;
    TfrmAchaGra* buscaGradeAnterior = nullptr;
    TdmAchaGra* dadosGradeAnteriores = nullptr;

    void SetUp() override {
        DbTest::SetUp();
        dialogosItensAnteriores = DialogosItens();
        buscaGradeAnterior = frmAchaGra;
        dadosGradeAnteriores = dmAchaGra;
        tipoAnterior = TipoBancoAtual;
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        EnsureApp();
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        LimpaRegistrosTelas();
        menu = std::make_unique<TfrmMenu>();
        // the main window's database is the test's, as the login makes it the session's
        database_->Configure(menu->DBGeral);
        menu->DBGeral.Connect();
        geral = std::make_unique<TdmGeral>();
        database_->Configure(geral->Db);
        geral->Db.ProviderName = QStringLiteral("PostgreSQL");
        geral->Db.Connect();
        menu->CriaMenusPreferencias();
        menu->resize(1200, 800);
        menu->show();
        DefineSessaoVendedor(*Sessao);
        dm = std::make_unique<TdmOrder>(&Db, &log);
        dmOrder = dm.get();
        RegistraTelaPedido();
    }
    void TearDown() override {
        if (menu) {
            menu->FechaTodas();
            descarta();
        }
        dmOrder = nullptr;
        menu.reset();
        // the item dialogs a test registered and the grade search it opened stand on this test's
        // connections: they go with them
        DialogosItens() = dialogosItensAnteriores;
        if (frmAchaGra != buscaGradeAnterior) delete frmAchaGra;
        if (dmAchaGra != dadosGradeAnteriores) delete dmAchaGra;
        dm.reset();
        geral.reset();
        LiberaSessao();
        TipoBancoAtual = tipoAnterior;
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    static void descarta() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    void exec(const QString& Sql) { ExecutaSQL(Db, Sql); }
    // The order screen opened from the main window, its type combo filled with a type chosen.
    TJanelaPedido* AbreComTipo(const QString& Tipo) {
        menu->AbreTela(QStringLiteral("frmorder"));
        TJanelaPedido* j = janela();
        if (!j) return nullptr;
        j->Pedido().CarregaComboTipped();
        j->DefineValor(QStringLiteral("cbTipOrc"), Tipo);
        return j;
    }
    // A new document (F10) with one line typed into the item grid: its reference, Enter up to the
    // quantity, the quantity and Enter.
    TJanelaPedido* NovoComUmaLinha(const QString& Referencia, const QString& Quantidade) {
        TJanelaPedido* j = NovoNaCelulaDoCodigo();
        if (j) DigitaLinha(Referencia, Quantidade);
        return j;
    }
    // A new document (F10) on its items page, the code cell of its waiting line clicked.
    TJanelaPedido* NovoNaCelulaDoCodigo() {
        TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
        if (!j) return nullptr;
        Tecla(Qt::Key_F10);
        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
        return j;
    }
    // A line typed into the item grid's current code cell: the reference, Enter up to the quantity,
    // the quantity and Enter.
    void DigitaLinha(const QString& Referencia, const QString& Quantidade) {
        Escreve(Referencia);
        Tecla(Qt::Key_Return);
        TwwDBGrid* g = janela()->Grade(QStringLiteral("gd_Item"));
        for (int i = 0; i < 6 && g->Column(g->currentIndex().column()).FieldName != QLatin1String("QTDITE");
             ++i)
            Tecla(Qt::Key_Return);
        Escreve(Quantidade);
        Tecla(Qt::Key_Return);
    }
    // The screen on its items page showing a stored document of two lines.
    TJanelaPedido* AbreNosItens() {
        menu->AbreTela(QStringLiteral("frmorder"));
        TJanelaPedido* j = janela();
        if (!j) return nullptr;
        j->AtivaPagina(QStringLiteral("FichaItens"));
        TDocumentoTeste d;
        d.Itens = 2;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        return j;
    }
    // A stored document opened by its number typed in the number box as the seller reads it
    // (without its zeros) over the number shown, and Enter; the workstation's price settings
    // regenerated when asked.
    void AbrePorNumeroDigitado(const TChavePedido& k) {
        Clica(QStringLiteral("EditCodigo"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos.script.Answers = {mrYes};
        Escreve(k.NUMPED.mid(k.NUMPED.indexOf(QRegularExpression(QStringLiteral("[1-9]")))));
        Tecla(Qt::Key_Return);
        dialogos.script.Answers.clear();
    }
    // The window closed with its document left unsaved, and opened again for DAVs.
    TJanelaPedido* DeixaEReabre() {
        dialogos.script.Answers = {mrNo}; // not saved
        menu->FechaTodas();
        descarta();
        dialogos.script.Answers.clear();
        dialogos.script.Messages.clear();
        EXPECT_EQ(janela(), nullptr);
        return AbreComTipo(QStringLiteral("O"));
    }
    // ---- what a user does ----
    // The main window active, as on a desktop: the focus and the keys reach its controls.
    void Ativa() {
        Sessao->PedeLogin = false; // the session of SetUp is the logged-in one
        Sessao->LoginEfetuado = true;
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    // Characters typed where the focus is, one at a time (the focus may move between them).
    void Escreve(const QString& Texto) { EscreveNoFoco(Texto, janela()); }
    // A key pressed where the focus is.
    void Tecla(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) { TeclaNoFoco(janela(), Key, Mods); }
    // "Salva DAV e Imprime" > "Impressora Não-fiscal" from the OK button's menu (Alt+F12), by keys.
    void SalvaDAVEImprime() {
        Tecla(Qt::Key_F12, Qt::AltModifier);
        QWidget* menuOk = QApplication::activePopupWidget();
        ASSERT_NE(menuOk, nullptr) << "the save menu opens";
        QTest::keyClick(menuOk, Qt::Key_Down); // Salva DAV
        QTest::keyClick(menuOk, Qt::Key_Down); // Salva DAV e Imprime
        QTest::keyClick(menuOk, Qt::Key_Right);
        QWidget* impressora = QApplication::activePopupWidget();
        ASSERT_NE(impressora, nullptr);
        QTest::keyClick(impressora, Qt::Key_Return); // Impressora Não-fiscal
        QCoreApplication::processEvents();
    }
    // The customer typed on "3 - Geral": the branch 001 and its code, then Tab (not the
    // customer's own plan when asked).
    void DigitaCliente(const QString& Codigo) {
        Tecla(Qt::Key_3, Qt::AltModifier);
        Clica(QStringLiteral("cb_FilCli"));
        Escreve(QStringLiteral("001"));
        Clica(QStringLiteral("cb_CodCli"));
        dialogos.script.Answers = {mrNo};
        Escreve(Codigo);
        Tecla(Qt::Key_Tab);
    }
    // The authorisation screen as the seller keys it: the seller, the supervisor when a request
    // needs him, the password and F10; its answer (Cancel for another dialog).
    int DigitaAutorizacao(QDialog* Janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(Janela);
        if (!f) return int(mrCancel);
        Janela->show();
        Janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Janela));
        auto digita = [&](const char* caixa, const char* texto) {
            f->findChild<QLineEdit*>(QLatin1String(caixa))->setFocus();
            Escreve(QLatin1String(texto));
            Tecla(Qt::Key_Return);
        };
        digita("edVendedor", "VENDEDOR");
        auto* supervisor = f->findChild<QLineEdit*>(QStringLiteral("edSupervisor"));
        const bool comSupervisor = supervisor && supervisor->isVisible();
        if (comSupervisor) digita("edSupervisor", "SUPERVISOR");
        digita("edSenha", comSupervisor ? "supervisor" : "vendedor");
        Tecla(Qt::Key_F10);
        return f->result();
    }
    // A click into a control of the screen (a box takes the focus).
    void Clica(const QString& Controle) {
        ASSERT_TRUE(ClicaControle(janela(), Controle)) << Controle.toStdString();
    }
    // A click on the cell of a grid's line and field.
    void ClicaCelula(const QString& Grade, int Linha, const QString& Campo) {
        ASSERT_TRUE(ClicaCelulaGrade(janela(), Grade, Linha, Campo))
            << Grade.toStdString() << " " << Linha << " " << Campo.toStdString();
    }
    // The messages shown so far, one per line.
    QString Mensagens() const {
        QStringList m;
        for (const auto& x : dialogos.script.Messages)
            m << x.text;
        return m.join(QLatin1Char('\n'));
    }
    TJanelaPedido* janela() const {
        for (QMdiSubWindow* s : menu->FilhosMDI())
            if (auto* j = dynamic_cast<TJanelaPedido*>(s->widget())) return j;
        return nullptr;
    }
};
