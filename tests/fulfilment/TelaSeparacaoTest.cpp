// The goods separation screen offscreen, driven as a scanner drives it: every code typed into the
// real window followed by Enter (the characters typed while another control has the focus go to
// the scan field), the function keys, the buttons, and what the header, the panel and the grid
// show and what reached the database.

#include "AmbienteSeparacao.h"
#include "support/TextosCortados.h"

#include "fulfilment/NVURegistroExpedicao.h"
#include "fulfilment/nvdsepme.h"
#include "fulfilment/nvfsepme.h"
#include "platform/DBGrid.h"
#include "platform/Query.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TelaSeparacao : public AmbienteSeparacao {
  protected:
    void SetUp() override {
        AmbienteSeparacao::SetUp();
        if (IsSkipped()) return;
        dm = std::make_unique<TdmSeparacaoMer>(&Db);
    }
    void TearDown() override {
        tela.reset();
        dm.reset();
        AmbienteSeparacao::TearDown();
    }
    void Abre(bool Conferencia) {
        tela = std::make_unique<TfrmSeparacaoMer>(dm.get());
        tela->setWindowTitle(Conferencia ? QStringLiteral("Conferência de Mercadorias")
                                         : QStringLiteral("Separação de Mercadorias"));
        tela->show();
        tela->DefineModo(Conferencia);
        QApplication::setActiveWindow(tela.get());
        QCoreApplication::processEvents();
    }
    // Types into whatever has the focus, as the scanner does, and ends with Enter; the count
    // writes run when the events are processed.
    void Leitura(const QString& Texto, QWidget* Onde = nullptr) {
        QWidget* w = Onde ? Onde : tela->ed_EntradaDado;
        QTest::keyClicks(w, Texto);
        QTest::keyClick(tela->ed_EntradaDado, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Tecla(Qt::Key k) {
        QTest::keyClick(tela->ed_EntradaDado, k);
        QCoreApplication::processEvents();
    }
    void Identifica() {
        Leitura(QStringLiteral("U0000000010"));
        Tecla(Qt::Key_F11);
        Leitura(QStringLiteral("separa"));
    }
    QString Painel() const { return tela->lb_DesProduto->text(); }
    TwwDBGrid* Grade() const { return qobject_cast<TwwDBGrid*>(tela->pnGrades->currentWidget()); }

    std::unique_ptr<TdmSeparacaoMer> dm;
    std::unique_ptr<TfrmSeparacaoMer> tela;
};

TEST_F(TelaSeparacao, AnOrderIsPickedByScanning) {
    NV_REQUIRE_DB();
    Abre(false);
    EXPECT_FALSE(tela->tbConferir->isVisible());
    EXPECT_TRUE(tela->btFiltrar->isVisible());
    EXPECT_FALSE(tela->bt_Salva->isEnabled());
    Identifica();
    // F8 and the order's key through the entry mask: branch, type and the short number
    Tecla(Qt::Key_F8);
    EXPECT_FALSE(tela->ed_EntradaDado->inputMask().isEmpty());
    Leitura(QStringLiteral("001O301"));
    ASSERT_EQ(tela->lb_LabelCabecalho->text(), QStringLiteral("Pedido:")) << Painel().toStdString();
    EXPECT_EQ(tela->lb_DataCabecalho->text(), QStringLiteral("001 O/00000301"));
    EXPECT_TRUE(tela->ed_EntradaDado->inputMask().isEmpty());
    EXPECT_EQ(Grade(), tela->gd_ItemVolumePed);
    EXPECT_EQ(Grade()->DataSet()->RecordCount(), 4);
    EXPECT_FALSE(tela->bt_Pedido->isEnabled());
    EXPECT_TRUE(tela->bt_Salva->isEnabled());
    EXPECT_FALSE(tela->bt_Cancela->isEnabled());
    EXPECT_GE(Grade()->ColumnIndex(QStringLiteral("CONTEM")), 0);
    EXPECT_LT(Grade()->ColumnIndex(QStringLiteral("CONFERIDO")), 0);
    EXPECT_EQ(Grade()->ColumnTitle(QStringLiteral("REFPRO")), QStringLiteral("Referência"));

    // a count typed while the grid has the focus lands in the scan field
    Grade()->setFocus();
    Leitura(QStringLiteral("4xrolo-23"), Grade());
    EXPECT_EQ(Painel(), QStringLiteral("ROLO DE LÃ 23CM"));
    EXPECT_EQ(tela->lb_Especificacao->text(), QStringLiteral("ROLO DE LÃ DE CARNEIRO"));
    EXPECT_EQ(tela->gb_Mensagem->title(), QStringLiteral("Produto"));
    EXPECT_EQ(dm->qr_ItemVolumePed.FieldByName(QStringLiteral("REFPRO"))->AsString(),
              QStringLiteral("ROLO-23"));
    EXPECT_EQ(dm->qr_ItemVolumePed.FieldByName(QStringLiteral("CONTEM"))->AsFloat(), 4);
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT IVO.CONTEM FROM TT_IVO IVO WHERE IVO.NUMPED = '00000301'"
                                            " AND IVO.NUMITE = 2"))
                  .toDouble(),
              4);
    EXPECT_EQ(Grade()->ColumnFooter(QStringLiteral("CONTEM")), QStringLiteral("4,0000"));
    EXPECT_EQ(Grade()->ColumnFooter(QStringLiteral("QTDITE")), QStringLiteral("22,0000"));
    EXPECT_TRUE(tela->ed_EntradaDado->text().isEmpty());

    // an unknown code: the alert, the beep and the warning
    dialogos.script.Messages.clear();
    Leitura(QStringLiteral("XYZ-999"));
    EXPECT_EQ(Painel(), QStringLiteral("Produto não consta na NF/Pedido!"));
    EXPECT_EQ(tela->gb_Mensagem->title(), QStringLiteral("Mensagem de Alerta"));
    EXPECT_EQ(sons.Avisos, 1);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, QStringLiteral("Produto não consta na NF/Pedido!"));

    // F10: only the open rows; the full roller row goes and comes back
    Tecla(Qt::Key_F10);
    EXPECT_TRUE(tela->btFiltrar->isChecked());
    EXPECT_EQ(Grade()->DataSet()->RecordCount(), 3);
    Tecla(Qt::Key_F10);
    EXPECT_EQ(Grade()->DataSet()->RecordCount(), 4);

    // F3 recount, then "0X" clears the product
    Tecla(Qt::Key_F3);
    EXPECT_TRUE(tela->bt_Recontagem->isChecked());
    Leitura(QStringLiteral("0XROLO-23"));
    EXPECT_FALSE(tela->bt_Recontagem->isChecked());
    EXPECT_TRUE(
        Db.SelectValue(QStringLiteral("SELECT IVO.CONTEM FROM TT_IVO IVO WHERE IVO.NUMPED = '00000301'"
                                      " AND IVO.NUMITE = 2"))
            .isNull());
    EXPECT_TRUE(TextosCortados(tela.get()).isEmpty())
        << TextosCortados(tela.get()).join(QLatin1Char('\n')).toStdString();

    // everything picked, OK saves: the rows are separated and the screen empties
    for (const char* leitura : {"6XACR-BR-18", "4XROLO-23", "10*PINCEL-2", "2XMASSA-25"})
        Leitura(QString::fromLatin1(leitura));
    QTest::mouseClick(tela->bt_Salva, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tela->lb_DataCabecalho->text().isEmpty()) << Painel().toStdString();
    EXPECT_TRUE(tela->bt_Pedido->isEnabled());
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT STRING_AGG(FLGEST, '') FROM TT_IVO WHERE NUMPED = '00000301'"
                                      " AND NUMITE < 5"))
            .toString(),
        QStringLiteral("EEEE"));

    // Esc closes the screen and keeps the filter's state for the next time
    Tecla(Qt::Key_F10);
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    Abre(false);
    EXPECT_TRUE(tela->btFiltrar->isChecked());
}

// A pick short of goods closed with F12: the question answered yes, the supervisor's release
// cancelled; the counted row partly separated and the lines split.
TEST_F(TelaSeparacao, APartialPickIsSplitOnSave) {
    NV_REQUIRE_DB();
    Db.ExecSQL(
        QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, SIGNAT)"
                       " VALUES ('001', 'O', '00000901', '001', '    12', LOCALTIMESTAMP(0), 'A', 2)"));
    Db.ExecSQL(
        QStringLiteral("INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR,"
                       " CODTAM, QTDITE, QTDENT, FLGEST, VLRITE)"
                       " SELECT '001', '00000901', 'O', N, N, '001', M, 0, 0, Q, 0, 'A', 10"
                       "   FROM (VALUES (1, '  601', 10), (2, '  201', 4)) V (N, M, Q)"));
    Abre(false);
    Identifica();
    Tecla(Qt::Key_F8);
    Leitura(QStringLiteral("001O901"));
    ASSERT_EQ(tela->lb_DataCabecalho->text(), QStringLiteral("001 O/00000901")) << Painel().toStdString();
    Leitura(QStringLiteral("6XPINCEL-2"));
    Leitura(QStringLiteral("F1XROLO-23"));
    dialogos.script.Answers = {mrYes};
    bool liberacao = false;
    dialogos.script.OnModal = [&](QDialog*) {
        liberacao = true; // the supervisor's release, cancelled
        return int(mrCancel);
    };
    Tecla(Qt::Key_F12);
    EXPECT_TRUE(liberacao);
    EXPECT_EQ(Painel(), QStringLiteral("As quantidades não conferem"));
    EXPECT_EQ(Db
                  .SelectValue(QStringLiteral(
                      "SELECT STRING_AGG(IOR.NUMITE || ':' || TO_CHAR(IOR.QTDITE, 'FM990') || ' ' ||"
                      " COALESCE(IOR.ITEORI::TEXT, '-') || IVO.FLGEST, ' ' ORDER BY IOR.NUMITE)"
                      "  FROM TT_IOR IOR JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL"
                      "   AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE"
                      " WHERE IOR.NUMPED = '00000901'"))
                  .toString(),
              QStringLiteral("1:6 -P 2:3 -A 3:4 1A 4:1 2F"));
    EXPECT_EQ(Grade()->DataSet()->RecordCount(), 4);
    EXPECT_EQ(Grade()->ColumnFooter(QStringLiteral("QTDITE")), QStringLiteral("14,0000"));
}

TEST_F(TelaSeparacao, CheckingAnInvoiceAndTheQuickLoad) {
    NV_REQUIRE_DB();
    Abre(true);
    EXPECT_TRUE(tela->tbConferir->isVisible());
    EXPECT_FALSE(tela->btFiltrar->isVisible());
    // a key typed with its letter is taken by F7 at once, identification first
    Leitura(QStringLiteral("U0000000010"));
    Tecla(Qt::Key_F11);
    EXPECT_EQ(tela->ed_EntradaDado->echoMode(), QLineEdit::Password);
    Leitura(QStringLiteral("separa"));
    EXPECT_EQ(tela->ed_EntradaDado->echoMode(), QLineEdit::Normal);
    QTest::keyClicks(tela->ed_EntradaDado, QStringLiteral("N0011 000   301"));
    Tecla(Qt::Key_F7);
    ASSERT_EQ(tela->lb_LabelCabecalho->text(), QStringLiteral("Nota Fiscal:")) << Painel().toStdString();
    EXPECT_EQ(Grade(), tela->gd_ItemVolumeNota);
    EXPECT_EQ(Grade()->DataSet()->RecordCount(), 2);
    // checking counts into "Conferido"
    EXPECT_GE(Grade()->ColumnIndex(QStringLiteral("CONFERIDO")), 0);
    Leitura(QStringLiteral("2XROLO-23"));
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT IVO.CONFERIDO FROM TT_IVO IVO JOIN TT_VEN VEN ON"
                                            " VEN.CODFIL = IVO.FILIVE AND VEN.SEQUEN = IVO.SEQIVE"
                                            " WHERE VEN.NUMNOT = '   301' AND IVO.NUMIVE = 1"))
                  .toDouble(),
              2);
    EXPECT_TRUE(Db.SelectValue(QStringLiteral("SELECT IVO.CONTEM FROM TT_IVO IVO JOIN TT_VEN VEN ON"
                                              " VEN.CODFIL = IVO.FILIVE AND VEN.SEQUEN = IVO.SEQIVE"
                                              " WHERE VEN.NUMNOT = '   301' AND IVO.NUMIVE = 1"))
                    .isNull());
    // F5 compares with the picking (nothing was picked of this invoice)
    Tecla(Qt::Key_F5);
    EXPECT_EQ(Painel(), QStringLiteral("Conferência com diferenças!"));
    EXPECT_GE(Grade()->ColumnIndex(QStringLiteral("CONTEM")), 0);
    Tecla(Qt::Key_F12);
    EXPECT_EQ(Painel(), QStringLiteral("Conferência com diferenças!"));
    EXPECT_EQ(tela->lb_LabelCabecalho->text(), QStringLiteral("Nota Fiscal:"));
}

// The two menu actions open the one screen, registered by name, each in its mode.
TEST(MenuSeparacao, PickingAndCheckingFromTheMenus) {
    EnsureApp();
    const TestDbConfig& cfg = TestDbConfig::Get();
    if (!cfg.available) GTEST_SKIP() << "no test database";
    TestDatabase banco;
    QTemporaryDir dir;
    qputenv("NV_SECRETS_FILE", (dir.path() + QStringLiteral("/segredos.ini")).toUtf8());
    DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
    SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
    LimpaRegistrosTelas();
    TScopedDialogs dialogos;
    {
        auto menu = std::make_unique<TfrmMenu>();
        banco.Configure(menu->DBGeral);
        menu->DBGeral.Connect();
        menu->resize(1366, 768);
        menu->show();
        Sessao->FilialAtual = QStringLiteral("001");
        Sessao->ApelidoUsuario = QStringLiteral("SUPERVISOR");
        Sessao->Permissoes = TPermissoes{};
        for (int n : {83, 176, 306})
            Sessao->Permissoes[n - 1] = true;
        menu->AplicaPermissoesUsuario();
        RegistraExpedicao();
        std::unique_ptr<QObject> modulo(FabricaInicial(QStringLiteral("TdmSeparacaoMer"))());
        const auto tela = [&] {
            return qobject_cast<TfrmSeparacaoMer*>(menu->BuscaTela(QStringLiteral("frmSeparacaoMer")));
        };

        menu->ExecutaComponente(QStringLiteral("acSepMe"));
        ASSERT_NE(tela(), nullptr);
        EXPECT_EQ(tela()->windowTitle(), QStringLiteral("Separação de Mercadorias"));
        EXPECT_FALSE(tela()->Regras().Conferencia);
        EXPECT_TRUE(tela()->btFiltrar->isVisibleTo(tela()));
        dialogos.script.Answers = {mrOk};
        menu->ExecutaComponente(QStringLiteral("ConfernciadeMercadorias1"));
        ASSERT_NE(tela(), nullptr);
        EXPECT_EQ(tela()->windowTitle(), QStringLiteral("Conferência de Mercadorias"));
        EXPECT_TRUE(tela()->Regras().Conferencia);
        EXPECT_TRUE(tela()->tbConferir->isVisibleTo(tela()));
        EXPECT_FALSE(tela()->btFiltrar->isVisibleTo(tela()));
        dialogos.script.Answers.assign(5, mrNo);
        menu->FechaTodas();
        menu.reset(); // the screens go before the data module they use
    }
    LiberaSessao();
    LimpaRegistrosTelas();
    DefinePastaTemporaria(QString());
    SetExecutableDir(QString());
    qunsetenv("NV_SECRETS_FILE");
}

} // namespace
