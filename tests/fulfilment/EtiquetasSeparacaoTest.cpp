// The goods separation's labels through its window: the settings dialog and the per-user ini
// keys, the printer choice asked after "I" for the next count only, the labels of a count printed
// on the chosen printer (the print system's PDF printer, when one is set up), the legend of each
// mode, and the report previewed after "Salva e Imprime".

#include "AmbienteSeparacao.h"

#include "foundation/NVUArquivoIni.h"
#include "fulfilment/NVFCFGSEP.h"
#include "fulfilment/NVFSELIMP.h"
#include "fulfilment/NVFSEPLEG.h"
#include "fulfilment/nvdsepme.h"
#include "fulfilment/nvfsepme.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "platform/ReportPreview.h"
#include "shell/RBPOPMEN.h"
#include "support/ImpressoraPdf.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class EtiquetasSeparacao : public AmbienteComDominios {
  protected:
    void SetUp() override {
        AmbienteComDominios::SetUp();
        if (IsSkipped()) return;
        dm = std::make_unique<TdmSeparacaoMer>(&Db);
    }
    void TearDown() override {
        tela.reset();
        dm.reset();
        AmbienteComDominios::TearDown();
    }
    void Abre(bool Conferencia) {
        tela = std::make_unique<TfrmSeparacaoMer>(dm.get());
        tela->show();
        tela->DefineModo(Conferencia);
        QApplication::setActiveWindow(tela.get());
        QCoreApplication::processEvents();
    }
    void Pedido301() {
        Leitura(QStringLiteral("U0000000010"));
        QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F11);
        Leitura(QStringLiteral("separa"));
        QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F8);
        Leitura(QStringLiteral("001O301"));
    }
    void Leitura(const QString& Texto) {
        QTest::keyClicks(tela->ed_EntradaDado, Texto);
        QTest::keyClick(tela->ed_EntradaDado, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString Chave(const char* nome) {
        return TIniFile(ArquivoIni())
            .ReadString(QStringLiteral("Config"), QLatin1String(nome), QStringLiteral("?"));
    }
    // "Con&figurar" with the dialog answered by Trabalho, which returns its result.
    void Configura(const std::function<int(TfrmCfgSeparacaoMer&)>& Trabalho) {
        dialogos.script.OnModal = [Trabalho](QDialog* d) {
            auto* cfg = dynamic_cast<TfrmCfgSeparacaoMer*>(d);
            return cfg ? Trabalho(*cfg) : int(mrCancel);
        };
        QTest::mouseClick(tela->bt_configura, Qt::LeftButton);
        dialogos.script.OnModal = nullptr;
    }

    std::unique_ptr<TdmSeparacaoMer> dm;
    std::unique_ptr<TfrmSeparacaoMer> tela;
};

TEST_F(EtiquetasSeparacao, SettingsAreRefusedWithoutALayoutAndKeptInTheIniFile) {
    NV_REQUIRE_DB();
    ASSERT_FALSE(QFileInfo::exists(ArquivoIni()));
    Abre(false);
    // no ini file: the defaults are written
    EXPECT_EQ(Chave("CFG_SM_IMPRIME"), QStringLiteral("0"));
    EXPECT_EQ(Chave("CFG_SM_FORMATO"), QString());
    EXPECT_FALSE(tela->bt_imprime->isEnabled());

    // printing on without a layout: OK refused, Esc keeps what the dialog shows

    Configura([this](TfrmCfgSeparacaoMer& cfg) {
        EXPECT_FALSE(cfg.cb_Terminais->isChecked());
        QTest::mouseClick(cfg.cb_Terminais, Qt::LeftButton, {}, QPoint(4, cfg.cb_Terminais->height() / 2));
        QTest::mouseClick(cfg.sb_Ok, Qt::LeftButton);
        EXPECT_EQ(cfg.result(), 0);
        EXPECT_EQ(dialogos.script.Messages.back().text,
                  QStringLiteral("Você deve selecionar um formato de Etiqueta"));
        QTest::keyClick(&cfg, Qt::Key_Escape);
        return cfg.result();
    });
    EXPECT_EQ(Chave("CFG_SM_IMPRIME"), QStringLiteral("1"));
    EXPECT_EQ(Chave("CFG_SM_FORMATO"), QString());
    EXPECT_TRUE(tela->bt_imprime->isEnabled());

    // a layout chosen: OK closes; the keys come back into the dialog and into a new screen
    Configura([](TfrmCfgSeparacaoMer& cfg) {
        EXPECT_TRUE(cfg.cb_Terminais->isChecked());
        cfg.cbFormato->setFocus();
        QTest::keyClicks(cfg.cbFormato, QStringLiteral("GÔN"));
        QTest::mouseClick(cfg.sb_Ok, Qt::LeftButton);
        return cfg.result();
    });
    EXPECT_EQ(Chave("CFG_SM_FORMATO"), QStringLiteral("1"));
    Configura([](TfrmCfgSeparacaoMer& cfg) {
        EXPECT_EQ(cfg.cbFormato->Value(), QStringLiteral("1"));
        return int(mrCancel);
    });
    EXPECT_EQ(Chave("CFG_SM_FORMATO"), QStringLiteral("1"));
    tela.reset();
    Abre(false);
    EXPECT_TRUE(tela->Regras().ImprimeEtiqueta);
    EXPECT_EQ(tela->Regras().FormatoEtiqueta, QStringLiteral("1"));
    EXPECT_TRUE(tela->bt_imprime->isEnabled());
}

TEST_F(EtiquetasSeparacao, TheLegendShowsThePageOfTheMode) {
    NV_REQUIRE_DB();
    for (bool conferencia : {false, true}) {
        Abre(conferencia);
        QString pagina;
        dialogos.script.OnModal = [&](QDialog* d) {
            if (auto* l = dynamic_cast<TfrmSepLeg*>(d))
                pagina = l->nbPrincipal->currentWidget()->objectName();
            return int(mrOk);
        };
        QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F1);
        EXPECT_EQ(pagina, conferencia ? QStringLiteral("Conferencia") : QStringLiteral("Default"));
        tela.reset();
    }
}

// Labels on with the built-in layout: "I" makes the next count ask for the printer (the PDF
// printer is chosen), "3X" prints three labels of the product; the count after that prints
// without asking.
TEST_F(EtiquetasSeparacao, ACountPrintsItsLabelsAndAsksThePrinterOnlyAfterI) {
    NV_REQUIRE_DB();
    const QString impressora = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    const QString saida = qEnvironmentVariable("NV_TEST_PDF_PRINTER_DIR");
    if (impressora.isEmpty() || saida.isEmpty()) GTEST_SKIP() << "no PDF printer set up for the tests";
    Abre(false);
    Configura([](TfrmCfgSeparacaoMer& cfg) {
        QTest::mouseClick(cfg.cb_Terminais, Qt::LeftButton, {}, QPoint(4, cfg.cb_Terminais->height() / 2));
        cfg.cbFormato->setFocus();
        QTest::keyClicks(cfg.cbFormato, QStringLiteral("PADR"));
        QTest::mouseClick(cfg.sb_Ok, Qt::LeftButton);
        return cfg.result();
    });
    Pedido301();
    Leitura(QStringLiteral("I"));
    EXPECT_TRUE(tela->bt_imprime->isChecked());

    int perguntas = 0;
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* sel = dynamic_cast<TfrmSelecaoImp*>(d);
        if (!sel) return int(mrCancel);
        ++perguntas;
        sel->FormActivate();
        const auto achados =
            sel->cl_Impressoras->findItems(QStringLiteral(" - ") + impressora, Qt::MatchEndsWith);
        if (!achados.isEmpty()) QTest::keyClicks(sel->cl_Impressoras, achados.first()->text().left(1));
        QTest::keyClick(sel->cl_Impressoras, Qt::Key_Return);
        return sel->result();
    };
    QDir pasta(saida);
    QStringList antes = PdfsImpressos(pasta);
    Leitura(QStringLiteral("3XROLO-23"));
    EXPECT_EQ(perguntas, 1);
    EXPECT_FALSE(tela->bt_imprime->isChecked());
    // the PDF of three labels (other tests may print on the same printer meanwhile)
    const QByteArray pdf = AguardaPdfImpressoQue(pasta, antes, [](const QByteArray& conteudo) {
        const QString t = TextoDoPdf(conteudo);
        return t.isNull() || RepeticoesPrimeiraLinha(t) == 3;
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of three labels printed into " << saida.toStdString();
    antes = PdfsImpressos(pasta);
    Leitura(QStringLiteral("1XROLO-23"));
    EXPECT_EQ(perguntas, 1);
    EXPECT_FALSE(AguardaPdfImpressoQue(pasta, antes, [](const QByteArray& conteudo) {
                     const QString t = TextoDoPdf(conteudo);
                     return t.isNull() || RepeticoesPrimeiraLinha(t) == 1;
                 }).isEmpty());
    TfrmSelecaoImp proxima;
    proxima.FormActivate();
    ASSERT_NE(proxima.cl_Impressoras->currentItem(), nullptr);
    EXPECT_EQ(proxima.Escolhida(), impressora); // preselected the next time
}

// The whole order picked and saved with "Salva e Imprime": the report of its rows with the totals.
TEST_F(EtiquetasSeparacao, SaveAndPrintPreviewsTheReportWithItsTotals) {
    NV_REQUIRE_DB();
    Abre(false);
    Pedido301();
    for (const char* leitura : {"6XACR-BR-18", "4XROLO-23", "10*PINCEL-2", "2XMASSA-25"})
        Leitura(QString::fromLatin1(leitura));
    const QString arquivo = pasta.filePath(QStringLiteral("separacao.pdf"));
    bool previsto = false;
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(d);
        if (!rel) return int(mrCancel);
        previsto = true;
        rel->Report()->DeviceType = QStringLiteral("PDFFile");
        rel->Report()->TextFileName = arquivo;
        rel->Report()->Print();
        return int(mrOk);
    };
    // the OK button's menu: "Salva e Imprime" › "Padrão"
    tela->MenuItemSalvaImprimePadrao->trigger();
    ASSERT_TRUE(previsto);
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT STRING_AGG(FLGEST, '') FROM TT_IVO WHERE NUMPED = '00000301'"
                                      " AND NUMITE < 5"))
            .toString(),
        QStringLiteral("EEEE"));
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString t = TextoDoPdf(pdf.readAll());
    if (t.isNull()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Separação de Mercadorias"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ROLO-23")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total:")));
    EXPECT_TRUE(t.contains(QStringLiteral("22,00"))) << t.toStdString(); // the quantities' sum
    // the choice stays for the next saves
    EXPECT_TRUE(tela->Regras().ImprimeAposSalvar);
    EXPECT_TRUE(tela->MenuItemSalvaImprime->isChecked());
    EXPECT_FALSE(tela->MenuItemSalva->isChecked());
}

// A template of the report folder's SEPARACAO is listed under "Salva e Imprime": chosen, the save
// previews the report through it, and OK (F12) goes on printing through it until "Salva" is
// chosen. An invoice checked with differences stays loaded after each save.
TEST_F(EtiquetasSeparacao, ATemplateOfTheSaveMenuPrintsThroughItUntilSalvaIsChosen) {
    NV_REQUIRE_DB();
    QTemporaryDir relatorios;
    ASSERT_TRUE(QDir(relatorios.path()).mkpath(QStringLiteral("SEPARACAO")));
    ASSERT_TRUE(QDir(relatorios.path()).mkpath(QStringLiteral("bin")));
    QFile origem(QStringLiteral(NV_RELATORIOS_FONTE "/SEPARACAO/SEPARACAO.RTM"));
    ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
    QFile modelo(relatorios.filePath(QStringLiteral("SEPARACAO/DEPOSITO.RTM")));
    ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
    modelo.write(QString::fromUtf8(origem.readAll())
                     .replace(QStringLiteral("Relatório de Separação de Mercadorias"),
                              QStringLiteral("Conferência do Depósito"))
                     .toUtf8());
    modelo.close();
    Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET RBPATH = '%1/'").arg(relatorios.path()));
    // the menu remembers its choice in the ini file beside the executable: a folder of the test's
    SetExecutableDir(relatorios.path() + QStringLiteral("/bin/"));
    struct Volta {
        TCustomConnection& Db;
        ~Volta() {
            SetExecutableDir(QString());
            Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET RBPATH = NULL"));
        }
    } volta{Db};

    Abre(true);
    Leitura(QStringLiteral("U0000000010"));
    QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F11);
    Leitura(QStringLiteral("separa"));
    QTest::keyClicks(tela->ed_EntradaDado, QStringLiteral("N0011 000   301"));
    QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F7);
    Leitura(QStringLiteral("2XROLO-23"));

    QStringList impressos;
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(d);
        if (!rel) return int(mrCancel);
        const QString arquivo = pasta.filePath(QStringLiteral("modelo%1.pdf").arg(impressos.size()));
        rel->Report()->DeviceType = QStringLiteral("PDFFile");
        rel->Report()->TextFileName = arquivo;
        rel->Report()->Print();
        QFile pdf(arquivo);
        impressos << (pdf.open(QIODevice::ReadOnly) ? TextoDoPdf(pdf.readAll()) : QString());
        return int(mrOk);
    };
    // opening the menu lists the folder's templates under "Salva e Imprime"
    tela->PopupMenuPrincipal->Popup();
    QMenu* imprime = tela->MenuItemSalvaImprime->menu();
    ASSERT_NE(imprime, nullptr);
    QAction* deposito = nullptr;
    for (QAction* a : imprime->actions())
        if (a->text() == QStringLiteral("DEPOSITO")) deposito = a;
    ASSERT_NE(deposito, nullptr);
    ASSERT_TRUE(imprime->actions().contains(tela->MenuItemSalvaImprimePadrao));
    deposito->trigger();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(tela->lb_LabelCabecalho->text(), QStringLiteral("Nota Fiscal:"));
    EXPECT_TRUE(tela->MenuItemSalvaImprime->isChecked());
    EXPECT_FALSE(tela->MenuItemSalva->isChecked());
    QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F12);
    ASSERT_EQ(impressos.size(), 2);
    for (const QString& t : impressos) {
        if (t.isNull()) GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_TRUE(t.contains(QStringLiteral("Conferência do Depósito"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("ROLO-23")));
        EXPECT_TRUE(t.contains(QStringLiteral("Total:")));
    }
    // "Salva": the save from now on without the report
    tela->MenuItemSalva->trigger();
    QTest::keyClick(tela->ed_EntradaDado, Qt::Key_F12);
    EXPECT_EQ(impressos.size(), 2);
    EXPECT_TRUE(tela->MenuItemSalva->isChecked());
    EXPECT_FALSE(tela->MenuItemSalvaImprime->isChecked());
    EXPECT_FALSE(tela->Regras().ImprimeAposSalvar);
    EXPECT_TRUE(QFileInfo::exists(relatorios.filePath(QStringLiteral("bin/test_fulfilment.INI"))));
}

} // namespace
