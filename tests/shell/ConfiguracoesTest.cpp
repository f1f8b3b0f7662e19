/*
 * Tests the settings dialog TfrmConfigura from typed values to the global session and the ini
 * file, against a PostgreSQL test database. The fixture builds the main window and the data
 * module, fills Sessao and points the file paths at a temporary folder. Tests open the dialog,
 * call its handlers directly in place of real focus changes and clicks, and compare the scripted
 * message texts, Sessao and the stored preferences. Folders, clock and database type are
 * process-wide, so they are set before the window exists and put back afterwards.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVUArquivoIni.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DialogsQt.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/nvfConfi.h"
#include "support/GuiApp.h"
#include "support/TextosCortados.h"
#include "support/TestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Holds the clock, folders, main window and data module for one test. A null menu means that SetUp
// stopped before changing any global, and TearDown relies on that.
class ConfiguracoesDb : public DbTest {
  protected:
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    // Frozen, so the date and time in the price stamp can be compared as exact text.
    TManualClock relogio{QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15))};
    TClock* relogioAnterior = nullptr;
    std::unique_ptr<TdmGeral> geral;
    std::unique_ptr<TfrmMenu> menu;
    TTipoBanco tipoAnterior = TipoBancoAtual;

    void SetUp() override {
        DbTest::SetUp();
        if (!TestDbConfig::Get().available) return;
        EnsureApp();
        relogioAnterior = SetClock(&relogio);
        tipoAnterior = TipoBancoAtual;
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        qputenv("NV_SECRETS_FILE", (dir.path() + QStringLiteral("/segredos.ini")).toUtf8());
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        // Created after the folders are redirected, because the main window reads the ini file
        // while it is constructed. Sessao is filled further down, once the window has set its
        // starting values.
        menu = std::make_unique<TfrmMenu>();
        menu->CriaMenusPreferencias();
        database_->Configure(menu->DBGeral);
        menu->DBGeral.ProviderName = QStringLiteral("PostgreSQL");
        menu->DBGeral.Connect();
        geral = std::make_unique<TdmGeral>();
        database_->Configure(geral->Db);
        geral->Db.ProviderName = QStringLiteral("PostgreSQL");
        geral->Db.Connect();
        Sessao->FilialAtual = QStringLiteral("001");
        Sessao->UsaTIPSOFT = true;
        Sessao->Modulo = QStringLiteral("O");
        // With this code the dialog opens with DAV as its one ticked operation; ticking DAV-OS
        // instead turns it into "S,", as the confirmation test shows.
        Sessao->OperacoesDisp = QStringLiteral("O,");
    }
    void TearDown() override {
        if (!menu) return;
        // The window goes while the session it uses still exists. The folders are reset after
        // LiberaSessao, so that anything written to the ini file on the way out still lands in the
        // temporary folder.
        menu.reset();
        geral.reset();
        LiberaSessao();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
        qunsetenv("NV_SECRETS_FILE");
        SetClock(relogioAnterior);
        TipoBancoAtual = tipoAnterior;
    }
    void exec(const QString& sql) {
        TQuery q;
        q.SetConnection(&Db);
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    // Shows the dialog without a modal loop, so the test goes on and can call the handlers itself.
    // The caller owns the dialog, and destroying it lets the main window write the preferences.
    std::unique_ptr<TfrmConfigura> abre() {
        auto t = std::make_unique<TfrmConfigura>(menu.get());
        t->show();
        return t;
    }
    // Lists the texts shown since the script was last cleared, in order. Tests clear Messages
    // between steps, or an old text would spoil the next comparison.
    QStringList mensagens() const {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }
    // Setting text in code does not move the focus, so the exit handler of the name is called by
    // hand. Checking the password is left to the caller.
    static void supervisor(TfrmConfigura& t, const QString& nome, const QString& senha) {
        t.edSupervisor->setText(nome);
        t.edSupervisorExit();
        t.edSenhaSup->setText(senha);
    }
};

} // namespace

TEST_F(ConfiguracoesDb, TheDialogFitsTheScreenWithOKAndCancelarInSight) {
    NV_REQUIRE_DB();
    // the test screen is smaller than the dialog's natural size: its settings scroll
    menu->resize(700, 500);
    menu->show();
    auto t = std::make_unique<TfrmConfigura>(menu.get());
    EncaixaNaTela(t.get());
    t->show();
    QCoreApplication::processEvents();
    // availableGeometry leaves out the space taken by system panels and frameGeometry includes
    // title bar and borders, so the whole window has to fit, not just its contents.
    const QRect livre = t->screen()->availableGeometry();
    EXPECT_TRUE(livre.contains(t->frameGeometry())) << t->width() << "x" << t->height();
    for (QPushButton* b : {t->bt_Ok, t->bt_Cancelar}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(t->rect().contains(QRect(b->mapTo(t.get(), QPoint()), b->size())))
            << b->text().toStdString();
    }
    EXPECT_EQ(TextosCortados(t.get()), QStringList());
    // centred on the main window, as far as the screen allows
    const QPoint meio = t->frameGeometry().center() - menu->frameGeometry().center();
    EXPECT_LE(std::abs(meio.x()), 100);
}

TEST_F(ConfiguracoesDb, OnlyASupervisorOrPermission194IsAccepted) {
    NV_REQUIRE_DB();
    // A user of level 1, which the dialog names Operador. The code is padded on the left to three
    // places and the password is kept as an upper-case MD5 digest.
    exec("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CSENHA, NIVUSU, SIGNAT) "
         "VALUES ('001', ' 91', 'OPERADOR', 'OPERADOR DE CAIXA', UPPER(MD5('op')), 1, 0)");
    auto t = abre();
    supervisor(*t, QStringLiteral("OPERADOR"), QString());
    EXPECT_EQ(mensagens(),
              QStringList{"Seu nível de usuário não é administrador\nNível cadastrado: Operador"});
    EXPECT_TRUE(t->edSupervisor->text().isEmpty());
    EXPECT_TRUE(t->edNomSup->text().isEmpty());

    // Permission 194 lets the same user through although the level is still 1. The dialog stays
    // open in between, so the rights are read again when the name is entered again.
    exec("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001', ' 91', 194, 'S')");
    dialogos.script.Messages.clear();
    supervisor(*t, QStringLiteral("OPERADOR"), QStringLiteral("errada"));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(t->edNomSup->text(), QStringLiteral(" OPERADOR DE CAIXA"));
    EXPECT_FALSE(t->edSenhaSupExit());
    EXPECT_EQ(mensagens(), QStringList{"Senha inválida"});
    EXPECT_TRUE(t->edSenhaSup->text().isEmpty());
    t->edSenhaSup->setText(QStringLiteral(" op "));
    EXPECT_TRUE(t->edSenhaSupExit()) << "the password is trimmed";

    // a user without a level is not a supervisor
    exec("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CSENHA, NIVUSU, SIGNAT) "
         "VALUES ('001', ' 92', 'SEMNIVEL', 'SEM NIVEL', UPPER(MD5('sn')), NULL, 0)");
    dialogos.script.Messages.clear();
    supervisor(*t, QStringLiteral("SEMNIVEL"), QStringLiteral("sn"));
    EXPECT_EQ(mensagens(),
              QStringList{"Seu nível de usuário não é administrador\nNível cadastrado: Indefinido"});
    EXPECT_TRUE(t->edSupervisor->text().isEmpty());

    dialogos.script.Messages.clear();
    supervisor(*t, QStringLiteral("NINGUEM"), QString());
    EXPECT_EQ(mensagens(), QStringList{"Usuário inválido!"});
    EXPECT_TRUE(t->edSupervisor->text().isEmpty());
}

// Follows the settings from dialog to session, on to the ini file and back into the session, then
// checks that editing the file by hand is noticed.
TEST_F(ConfiguracoesDb, ConfirmingStoresTheSettingsAndStampsThePriceConfiguration) {
    NV_REQUIRE_DB();
    auto t = abre();
    EXPECT_EQ(t->OperacoesListadas(), (QStringList{"DAV", "DAV-OS", "Pré-Venda"}));
    EXPECT_TRUE(t->OperacaoMarcada(QStringLiteral("DAV")));
    EXPECT_EQ(t->TextoOperacoes(), QStringLiteral("1 itens(s) selecionado(s)"));
    t->MarcaOperacao(QStringLiteral("DAV"), false);
    t->MarcaOperacao(QStringLiteral("DAV-OS"), true);
    ASSERT_TRUE(t->cbTabPreco->SetValue(QStringLiteral("0011")));
    t->ch_SenhaOpe->setChecked(true);
    t->edMensagemVend->setText(QStringLiteral("Boas vendas"));
    // a template without printer keeps the previous automatic printing
    Sessao->ImpressaoAutomatica = QStringLiteral("DAV.rtm;HP|");
    t->vt_ImpressaoAutomatica.Append();
    t->vt_ImpressaoAutomatica.FieldByName("Modelo")->SetAsString("OS.rtm");
    t->vt_ImpressaoAutomatica.Post();
    supervisor(*t, QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"));
    t->bt_OkClick();
    EXPECT_EQ(t->result(), QDialog::Accepted);
    EXPECT_EQ(mensagens(),
              QStringList{"Existem modelos personalizados sem referencia à uma impressora.\n"
                          "As configurações de relatório e impressora padrão não serão salvas."});
    const TSessao& s = *Sessao;
    EXPECT_EQ(s.OperacoesDisp, QStringLiteral("S,"));
    EXPECT_TRUE(s.PossuiDAVOS);
    EXPECT_EQ(s.ImpressaoAutomatica, QStringLiteral("DAV.rtm;HP|"));
    EXPECT_EQ(s.FilialPreco + s.CodigoPreco, QStringLiteral("0011"));
    // The stamp holds branch and user code: 001 followed by a 3 padded on the left to three
    // places.
    EXPECT_EQ(s.FilialUsuarioPreco + s.CodigoUsuarioPreco, QStringLiteral("001  3"));
    EXPECT_EQ(s.DataAlteracao + s.HoraAlteracao, QStringLiteral("13/12/202609:30:15"));
    EXPECT_EQ(s.SenhaOperacao, QStringLiteral("1"));
    EXPECT_EQ(s.DiretorioPedidos, QStringLiteral("C:\\NORVEL\\PEDIDOS\\"));
    EXPECT_FALSE(s.ConfiguracaoPrecoAlterada);
    t.reset(); // the main window writes the preferences

    TIniFile f(ArquivoIni());
    EXPECT_EQ(f.ReadString("Mensagem", "MensagemVendedor", ""), QStringLiteral("Boas vendas"));
    EXPECT_EQ(f.ReadString("Config", "OperacoesDisp", ""), QStringLiteral("S,"));
    menu->LeIniFile();
    menu->AplicaPreferencias();
    EXPECT_FALSE(Sessao->ConfiguracaoPrecoAlterada);
    EXPECT_EQ(Sessao->OperacoesDisp, QStringLiteral("S,"));
    // any input of the stamp changed by hand marks the configuration as altered
    for (const char* chave : {"CodigoPreco", "FilialUsuario", "HoraAlteracao"}) {
        // Appends a 9 to one key at a time, so 09:30:15 becomes 09:30:159, and restores it before
        // the next pass, so that a failure points to a single key.
        const QString antes = f.ReadString("Preco", chave, "");
        f.WriteString("Preco", chave, antes + QStringLiteral("9"));
        menu->LeIniFile();
        menu->AplicaPreferencias();
        EXPECT_TRUE(Sessao->ConfiguracaoPrecoAlterada) << chave;
        f.WriteString("Preco", chave, antes);
    }
    // The stamp also covers a setting outside the Preco section: the box was stored ticked, as 1,
    // and turning it to 0 by hand is detected.
    f.WriteString("Config", "SenhaOperacao", "0");
    menu->LeIniFile();
    menu->AplicaPreferencias();
    EXPECT_TRUE(Sessao->ConfiguracaoPrecoAlterada);
}

TEST_F(ConfiguracoesDb, RefusedConfirmations) {
    NV_REQUIRE_DB();
    exec("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI, UFLOJA, PREVEN, DAVFIS, DAVNFS) "
         "VALUES ('074', 'SEM DAV', 'T', 'SP', 'F', 'F', 'F')");
    {
        // The inner block destroys this dialog before the session moves to branch 074, so the
        // second one opens with the new branch in place.
        auto t = abre();
        ASSERT_TRUE(t->cbTabPreco->SetValue(QStringLiteral("00113")));
        supervisor(*t, QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"));
        t->bt_OkClick();
        EXPECT_EQ(mensagens(),
                  QStringList{"Não é permitido gravar configurações com tabela de preços desativada."});
        EXPECT_NE(t->result(), QDialog::Accepted);
    }
    dialogos.script.Messages.clear();
    Sessao->FilialAtual = QStringLiteral("074");
    auto t = abre();
    EXPECT_TRUE(t->OperacoesListadas().isEmpty());
    // Supervisor and operations are both missing here, yet one message appears: the supervisor is
    // checked first, and that refusal ends the confirmation.
    t->bt_OkClick();
    EXPECT_EQ(mensagens(), QStringList{"O código do administrador não foi informado"});
    dialogos.script.Messages.clear();
    t->ch_TabAtu->setChecked(true);
    supervisor(*t, QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"));
    t->bt_OkClick();
    EXPECT_EQ(mensagens(), QStringList{"As operações disponíveis não foram informadas!"});
    EXPECT_NE(t->result(), QDialog::Accepted);
    EXPECT_FALSE(t->ch_TabAtu->isChecked()) << "the window reloads the boxes kept in the ini file";
}

TEST_F(ConfiguracoesDb, TheMenuItemOpensTheScreenModallyByItsName) {
    NV_REQUIRE_DB();
    RegistraTelasPreferencias();
    QStringList abertas;
    // Runs in place of the modal loop, and its return value stands for the user's answer. The cast
    // holds because this is the one dialog the test opens.
    dialogos.script.OnModal = [&](QDialog* d) {
        abertas << d->objectName();
        auto* t = static_cast<TfrmConfigura*>(d);
        EXPECT_FALSE(t->cbbBalanca->isEnabled()) << "the scale is not in use";
        EXPECT_EQ(t->lstComboDescricao->count(), 7);
        return int(mrCancel);
    };
    Sessao->BalancaPorta = QStringLiteral("COM4");
    menu->ItemPreferencia(QStringLiteral("miConfiguracoes"))->trigger();
    EXPECT_EQ(abertas, QStringList{"frmConfigura"});
    EXPECT_TRUE(menu->FilhosMDI().isEmpty());
    // cancelled, the preferences are written all the same
    EXPECT_EQ(TIniFile(ArquivoIni()).ReadString("Config", "BalancaPorta", ""), QStringLiteral("COM4"));
    RemoveRegistroTela(QStringLiteral("frmConfigura"));
}

TEST_F(ConfiguracoesDb, TheDescriptionComboFields) {
    NV_REQUIRE_DB();
    auto itens = [](QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    {
        auto t = abre(); // first use: nothing stored, nothing available
        EXPECT_EQ(itens(t->lstComboDescricao).first(), QStringLiteral("Descrição"));
        EXPECT_TRUE(itens(t->lstCampos).isEmpty());
    }
    // The stored lists are tidied on opening: the quotes around Preço are dropped, Marca leaves
    // the available fields because the combo already has it, and Desc.Grade, found in neither
    // list, joins the available ones.
    Sessao->CamposCbProdutos = QStringList{"Descrição", "Marca", "'Preço'"};
    Sessao->CamposDisponiveis = QStringList{"Marca", "Ref.Bás.", "Saldo Estoque"};
    auto t = abre();
    EXPECT_EQ(itens(t->lstComboDescricao), (QStringList{"Descrição", "Marca", "Preço"}));
    EXPECT_EQ(itens(t->lstCampos), (QStringList{"Ref.Bás.", "Saldo Estoque", "Desc.Grade"}));

    // the first field stays first
    t->lstComboDescricao->setCurrentRow(1);
    // Row 1 cannot move up, as that would displace row 0. Moving it down swaps Marca with Preço;
    // row 0 cannot be moved down either.
    t->MoveCampo(-1);
    EXPECT_EQ(itens(t->lstComboDescricao), (QStringList{"Descrição", "Marca", "Preço"}));
    t->MoveCampo(1);
    EXPECT_EQ(itens(t->lstComboDescricao), (QStringList{"Descrição", "Preço", "Marca"}));
    t->lstComboDescricao->setCurrentRow(0);
    t->MoveCampo(1);
    EXPECT_EQ(itens(t->lstComboDescricao).first(), QStringLiteral("Descrição"));

    // moving back never empties the combo
    t->lstComboDescricao->selectAll();
    t->MoveParaDisponiveis();
    EXPECT_EQ(t->lstComboDescricao->count(), 1);
    // Fields moved a moment ago may still be selected, so the selection is cut to one row; the
    // count then goes from 1 to exactly 2.
    t->lstCampos->clearSelection();
    t->lstCampos->setCurrentRow(0);
    t->lstCampos->item(0)->setSelected(true);
    t->MoveParaCombo();
    EXPECT_EQ(t->lstComboDescricao->count(), 2);

    supervisor(*t, QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"));
    t->bt_OkClick();
    EXPECT_EQ(Sessao->CamposCbProdutos, itens(t->lstComboDescricao));
    EXPECT_EQ(Sessao->CamposDisponiveis, itens(t->lstCampos));
}
