// The partner form offscreen: opening a partner by code, the new partner with its pre-check and
// code, the access with and without the operation password, the rights of roles and pages, the
// consumer-sale and branch partners, activation, CNAE and credit expiry.
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVULCPAR.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVFBuscaEndereco.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVFCNAE.h"
#include "partners/NVFCaraterizacao.h"
#include "foundation/NVFRVIEW.h"
#include "partners/NVFValidaDocumento.h"
#include "partners/NVUPedidoParceiro.h"
#include "partners/NVURegistroParceiros.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "platform/ReportPreview.h"
#include "platform/TreeCombo.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "support/GuiApp.h"
#include "Permissoes.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The tests of missing rights start from this full set and switch off a single permission, so a
// refusal can come from that one only.
TPermissoes todas() {
    TPermissoes p;
    p.fill(true);
    return p;
}

// The scripted handlers must answer with a modal result, as the real dialog would. Anything but
// Accepted counts as Cancel, which includes a dialog whose OK was refused and that would have
// stayed open.
int resultado(const QDialog* d) {
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
}

// Joining all messages lets one comparison check their number, order and wording together; an
// empty result means that nothing was said.
QString textos(const TScriptedDialogs& s) {
    QStringList t;
    for (const auto& m : s.Messages)
        t << m.text;
    return t.join(QStringLiteral(" | "));
}

// Types into a field editor and leaves it, as the user does.
void escreve(TDBEdit* e, const QString& texto) {
    // With the old text selected, the first key replaces it; otherwise the new text would be added
    // to the loaded value.
    e->selectAll();
    QTest::keyClicks(e, texto);
    e->UpdateRecord();
}

// Sent straight to the widget and handled before the call returns, so neither focus nor an active
// window is needed. Only the key press is sent, without a release.
void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Chooses an item of a combo as the user does.
void escolhe(TMapListCombo* c, int indice) {
    // Changing the index from code doesn't emit activated in Qt; that signal is kept for choices
    // by the user. It's emitted by hand so that the form's handlers run as they do after a click.
    c->setCurrentIndex(indice);
    emit c->activated(indice);
}

} // namespace

// Gives each test a session, dialogs answered by script, data modules on their own connection and
// a form opened on demand. The tests act through the form and then read the tables through Db, a
// different connection, so they see what was really committed and not what is still pending in the
// form.
class TelaParceiro : public DbTest {
  protected:
    void SetUp() override {
        // Widgets can't be made before the application object exists, so this comes ahead of
        // everything else.
        EnsureApp();
        DbTest::SetUp();
        // The base class may have skipped the test, for instance without a database; the lines
        // below would then have no connection settings to use.
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path() + QStringLiteral("/"));
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.Connect();
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = QStringLiteral("PostgreSQL");
        dmg.Db.Connect();
        // Sessao is a global pointer. It's turned to the fixture's own session here and must be
        // put back in TearDown, because this session goes away with the fixture.
        sessaoAnterior = Sessao;
        Sessao = &sessao;
        sessao.FilialAtual = QStringLiteral("001");
        // "0" means that no operation password is asked. Together with all rights this gives the
        // plainest opening, and the tests narrow it as needed.
        sessao.SenhaOperacao = QStringLiteral("0");
        sessao.Permissoes = todas();
        // Clears the pending key, which would otherwise make the next form open that partner by
        // itself.
        DefineParceiroSelecionado(QString(), QString());
        // With the counter at 40 the next new partner gets 41, the number many tests expect.
        Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 40 WHERE CODTAB = 'CLI' AND FILCOD = '001'");
        // Switches off the document pre-check and the expiry of credit, so only the tests that
        // turn them on meet them.
        Db.ExecSQL("UPDATE TT_CFG SET CLIENTE_POR_DOC = 'F', LIMDIA = 0");
        // Without rows in TT_IED no table refuses an insertion or a deactivation; the test of that
        // right adds its own row.
        Db.ExecSQL("DELETE FROM TT_IED");
        dm = std::make_unique<TdmParceiro>(&geral);
        dmDoc = std::make_unique<TdmValidaDocumento>(&geral);
    }
    // The form holds plain pointers to both data modules, so it must go first. The modules go
    // before the connections, which are members and are closed after this method.
    void TearDown() override {
        form.reset();
        dm.reset();
        dmDoc.reset();
        Sessao = sessaoAnterior;
        DefinePastaTemporaria(QString());
    }
    // The form as the opener shows it.
    TfrmParceiro& abre() {
        // The new form is built before the assignment destroys the one held until then, and
        // references to the old one are invalid from here on. Tests that need the old form gone
        // before the new one starts reset it first.
        form = std::make_unique<TfrmParceiro>(dm.get(), &dmg.Db, dmDoc.get());
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }
    // A new partner (F10) on the address page of the active form; null when F10 made none.
    TfrmParceiro* novoNoEndereco() {
        TfrmParceiro& f = abre();
        tecla(&f, Qt::Key_F10);
        // A refused insertion leaves the dataset out of dsInsert, and the caller's ASSERT then
        // stops the test instead of letting it type into nothing.
        if (dm->Clientes.State() != TDataSetState::dsInsert) return nullptr;
        f.Fichario->setCurrentWidget(f.Ficha2);
        QCoreApplication::processEvents();
        f.activateWindow();
        // Real clicks and focus changes need an active window. If the window doesn't become active
        // in time, the result is null too.
        return QTest::qWaitForWindowActive(&f) ? &f : nullptr;
    }
    // Types a code and leaves the field, as the user does.
    void digita(const QString& codigo) {
        // Setting the text from code causes no focus change, so the exit handler, which loads the
        // partner, is called by hand. It runs inside Protegido, and the messages end up in the
        // dialog script.
        form->EditCodigo->setText(codigo);
        Protegido(form.get(), [&] { form->EditCodigoExit(); });
    }
    // Looks the field up at each call, so it shows the value of the row that is open at that
    // moment and not of one read earlier.
    TField* cli(const char* campo) { return dm->Clientes.FieldByName(QString::fromLatin1(campo)); }
    // The pre-check answered with a country and a document confirmed with OK (Cancel when empty).
    void preConferencia(const QString& pais, const QString& documento) {
        // The values are captured by copy because the handler stays in the script after this
        // method has returned; references to its arguments would be dangling when the dialog
        // opens.
        dlg.script.OnModal = [pais, documento](QDialog* d) {
            auto* f = dynamic_cast<TfrmValidaDocumento*>(d);
            if (!f) return int(mrCancel);
            if (documento.isEmpty()) return int(mrCancel);
            f->cb_PaisOrigem->SetValue(pais);
            f->edNUMDOC->setText(documento);
            f->bt_OkClick();
            // Read from the dialog after its OK handler ran, so a document that it refuses is
            // reported as Cancel and not as OK.
            return resultado(d);
        };
    }
    // The operation-password prompt answered with a user and password, or cancelled.
    void prompt(const QString& nome, const QString& senha) {
        dlg.script.OnModal = [nome, senha](QDialog* d) {
            auto* f = dynamic_cast<TfrmAutoriza*>(d);
            // An empty name stands for a user who gives up. Dialogs other than the password prompt
            // are cancelled as well, so none can hold up the test.
            if (!f || nome.isEmpty()) return int(mrCancel);
            f->edNome->setText(nome);
            f->edSenha->setText(senha);
            f->btnOk->click();
            return resultado(d);
        };
    }

    // Members are destroyed in reverse order: the form and the modules first, then the session,
    // the connections and the temporary folder last. New members that use a connection belong
    // below it.
    QTemporaryDir tmp;
    TDatabase geral{QStringLiteral("DBGeral")};
    TdmGeral dmg;
    TdmDominio dominio;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs dlg;
    std::unique_ptr<TdmParceiro> dm;
    std::unique_ptr<TdmValidaDocumento> dmDoc;
    std::unique_ptr<TfrmParceiro> form;
};

// Opening by code is the base of most tests below: the code is padded, the partner and its detail
// tables are read, the form goes into editing and the code field is locked until the edit ends.
TEST_F(TelaParceiro, ATypedCodeLoadsThePartnerWithItsDetailsForEditing) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    EXPECT_EQ(f.windowTitle(), "Cadastro de Parceiros");
    EXPECT_FALSE(f.FEmEdicao);
    EXPECT_TRUE(f.BtnNovo->isEnabled());
    EXPECT_FALSE(f.OkBtn->isEnabled());
    digita("12");
    ASSERT_TRUE(dm->Clientes.Active());
    EXPECT_EQ(cli("CODCLI")->AsString(), "    12");
    EXPECT_TRUE(f.FEmEdicao);
    EXPECT_EQ(dm->Clientes.State(), TDataSetState::dsEdit);
    EXPECT_FALSE(f.EditCodigo->isEnabled());
    EXPECT_TRUE(f.OkBtn->isEnabled() && f.BtnDesfaz->isEnabled());
    EXPECT_TRUE(f.cBoxCliente->isChecked()); // a sale not cancelled
    EXPECT_TRUE(f.cBoxIndicador->isChecked());
    // Only the roles kept as letters are listed here. The client box is ticked as well, but that
    // comes from her sales and has no letter in this text.
    EXPECT_EQ(f.TiposCarregados, "I");
    EXPECT_EQ(f.DBNOMCLI->text(), "MARIA DA SILVA");
    EXPECT_EQ(f.ed_DescricaoCNAE->text(), "");
    // isHidden looks at the widget's own flag and not at its page, so the check works even while
    // another page is in front.
    EXPECT_FALSE(f.gb_CodConjuge->isHidden()); // married
    EXPECT_EQ(f.UltimoNumeroEndereco, 1);
    EXPECT_EQ(dm->Enderecos.RecordCount(), 1);
    EXPECT_EQ(dm->SPC.State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
    EXPECT_TRUE(f.lb_spc->isVisible()); // her returned cheque made her a debtor
    // the colours of the editing look and of the configured required fields
    EXPECT_EQ(CorControle(f.DBNOMCLI), CorObrigatorio);
    EXPECT_EQ(CorControle(f.DBNOMTRA), CorJanela);
    EXPECT_EQ(CorControle(f.DBCODSEX), CorObrigatorio); // CLI_CODSEX "T"
    EXPECT_EQ(CorControle(f.DBDATNAS), CorJanela);      // CLI_DATNAS only desired
    EXPECT_EQ(CorControle(f.EditCodigo), CorDesabilitado);
    EXPECT_EQ(f.EditDoc->Value(), "RG");
    EXPECT_TRUE(f.ck_CONTRIBUINTE->isHidden()); // document type RG
    // NV_DOCS_DIR=folder: the picture of the form that the user guide shows is taken here
    if (const QString pasta = qEnvironmentVariable("NV_DOCS_DIR"); !pasta.isEmpty()) {
        f.resize(1240, 800);
        f.grab().save(pasta + QStringLiteral("/partner-registry.png"));
    }

    // leaving the code field again while the partner is open reads nothing anew
    cli("NOMCLI")->SetAsString("ALTERADA");
    digita("13");
    EXPECT_EQ(cli("CODCLI")->AsString(), "    12");
    EXPECT_EQ(cli("NOMCLI")->AsString(), "ALTERADA");
}

TEST_F(TelaParceiro, TheBranchPartnerAnUnknownCodeAndAnInactivePartner) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("0");
    ASSERT_EQ(cli("CODCLI")->AsString(), "     0");
    EXPECT_EQ(cli("FLGTIP")->AsInteger(), 5);
    // The item for type 5 is in the list only while the branch's own partner is open. Further on,
    // the next form answers -1 for the same code, which means not found.
    EXPECT_GE(f.DBFLGTIP->IndexOfCodigo("5"), 0); // "Filial" is offered to this partner only
    EXPECT_EQ(f.DBFLGTIP->Value(), "5");
    EXPECT_FALSE(f.DBNOMCLI->isEnabled()); // the branch partner's data is locked
    EXPECT_TRUE(f.DBVALOR1->isEnabled());  // but for its credit limit and CNAE
    EXPECT_TRUE(f.ed_codcnae->isEnabled());
    EXPECT_EQ(f.ed_DescricaoCNAE->text(), "COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA");
    EXPECT_FALSE(f.btnDesativa->isEnabled());
    // Closing ends the work on this partner; the data module is shared, so the next form must find
    // it free.
    f.close();

    TfrmParceiro& g = abre();
    digita("99");
    EXPECT_EQ(textos(dlg.script), "Código não existe!");
    EXPECT_EQ(dlg.script.Messages[0].title, "Aviso");
    // After an unknown code the form stays in browsing with the code field open, so another code
    // can be typed at once.
    EXPECT_FALSE(g.FEmEdicao);
    EXPECT_TRUE(g.EditCodigo->isEnabled());
    EXPECT_EQ(g.DBFLGTIP->IndexOfCodigo("5"), -1);

    dlg.script.Messages.clear();
    digita("40");
    // An inactive partner still opens for editing; its state shows only in the labels and in the
    // button, which now offers activation.
    EXPECT_TRUE(g.FEmEdicao);
    EXPECT_EQ(g.btnDesativa->text(), "   &Ativa    ");
    EXPECT_EQ(g.lb_Desativa->text(), "(INADIMPLENTE)");
    EXPECT_TRUE(g.DesativadoCli->isVisibleTo(&g));
    EXPECT_TRUE(g.lb_spc->isVisibleTo(&g)); // still registered with the credit bureau
}

TEST_F(TelaParceiro, F10StartsANewPartnerWhileBrowsing) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    // The same event object is sent twice. The first press makes the new partner with code 41; the
    // second finds the button for a new partner disabled and must neither take code 42 nor start
    // over.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &f10);
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    EXPECT_EQ(cli("CODCLI")->AsString(), "    41");
    EXPECT_FALSE(f.BtnNovo->isEnabled()); // editing now: F10 does nothing more
    QCoreApplication::sendEvent(&f, &f10);
    EXPECT_EQ(cli("CODCLI")->AsString(), "    41");
}

// Two partners get a limit of the same type with the same carrier, so nothing but the partner key
// tells their rows apart. Opening one of them must not bring the carriers of the other.
TEST_F(TelaParceiro, TheCarriersOfTheLimitsAreThisPartnersOnly) {
    NV_REQUIRE_DB();
    // The smallest existing codes of the lookup tables satisfy the foreign keys without tying the
    // test to particular demo rows.
    const QVariant tipo = Db.SelectValue("SELECT MIN(CODTAB) FROM TD_CCC");
    const QString filpgt = Db.SelectValue("SELECT MIN(FILPGT) FROM TT_PLA").toString();
    const QString codpgt =
        Db.SelectValue("SELECT MIN(CODPGT) FROM TT_PLA WHERE FILPGT = :F", {{"F", filpgt}}).toString();
    const QString tipcob = Db.SelectValue("SELECT MIN(TIPCOB) FROM TD_COB").toString();
    const QVariant codcob =
        Db.SelectValue("SELECT MIN(CODTAB) FROM TD_COB WHERE TIPCOB = :T", {{"T", tipcob}});
    for (const char* cod : {"    12", "    13"}) {
        Db.ExecSQL("INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, FILPGT, CODPGT, FILCOB, ENDCOB, "
                   "TIPCOB, CODCOB) "
                   "VALUES ('001', :C, :TIPO, 100, :FP, :CP, '001', 1, :TC, :CC)",
                   {{"C", QString::fromLatin1(cod)},
                    {"TIPO", tipo},
                    {"FP", filpgt},
                    {"CP", codpgt},
                    {"TC", tipcob},
                    {"CC", codcob}});
        // The carrier row is derived from the limit just inserted, so both carry the same type and
        // the same carrier code.
        Db.ExecSQL("INSERT INTO TT_LIMXFIL (CODFIL, FILCLI, CODCLI, TIPCCC, CODCOB) "
                   "SELECT '001', FILCLI, CODCLI, TIPCCC, CODCOB FROM TT_LIM WHERE CODCLI = :C",
                   {{"C", QString::fromLatin1(cod)}});
    }
    abre();
    digita("12");
    // A filter on the dataset could hide a foreign row that was read nonetheless. With it off the
    // count covers everything the query fetched: 1 is right, and 2 would mean that the row of
    // partner 13 came along.
    dm->qr_limxfil.SetFiltered(false);
    ASSERT_EQ(dm->qr_limxfil.RecordCount(), 1);
    EXPECT_EQ(dm->qr_limxfil.FieldByName("CODCLI")->AsString(), "    12");
}

TEST_F(TelaParceiro, APendingKeyOpensThePartnerAndStaysPending) {
    NV_REQUIRE_DB();
    // The pending key is set before the form exists, and showing the form loads the partner
    // without any typing.
    DefineParceiroSelecionado("001", "    20");
    TfrmParceiro& f = abre();
    EXPECT_EQ(cli("CODCLI")->AsString(), "    20");
    EXPECT_TRUE(f.FEmEdicao);
    // An existing key remains after the opening, unlike the "NEW" pair, which the registry clears
    // once it has started the new partner.
    EXPECT_EQ(CodigoParceiroSelecionado(), "    20");
    EXPECT_EQ(dm->Enderecos.RecordCount(), 2);
    // Two roles are loaded, F and T; the supplier's notes and the carrier's registration number
    // checked below are open because of them.
    EXPECT_EQ(f.TiposCarregados, "FT");
    EXPECT_TRUE(f.grbObsFornecedor->isVisibleTo(&f));
    EXPECT_TRUE(f.DBCOD_RNTC->isEnabled()); // a carrier
    EXPECT_TRUE(f.DBPOREMP->isVisibleTo(&f));
    EXPECT_EQ(f.lblNome->text(), "Razão Social:");
    // the first free date has a caption in the configuration; the other two are not offered
    EXPECT_EQ(f.DBlblData1->text(), "Aniversário da empresa");
    EXPECT_TRUE(f.grbOutrasDatas->isEnabled() && f.DBDATA01->isEnabled());
    EXPECT_FALSE(f.DBDATA02->isEnabled());
    EXPECT_EQ(f.DBCATEGORIA1->Value(), "2");
}

// F10 in the partner search of an order leaves "NEW","NEW" and opens the registry in the main
// window: a new partner with the counter's code and its defaults.
TEST_F(TelaParceiro, F10InTheOrdersPartnerSearchOpensANewPartnerWithTheCounterCodeAndTheDefaults) {
    NV_REQUIRE_DB();
    // CALL_C of the new partner is expected to be "T" further down, in line with CLI_CALL_C set
    // here.
    Db.ExecSQL("UPDATE TT_CFG SET CLI_CALL_C = 'T', IMP_CF_NF = NULL, CREDIT_SCORE = 'T'");
    // The registry of screens is global to the program. It's emptied before the registration and
    // again at the end, so that no test finds the screens of another.
    LimpaRegistrosTelas();
    auto menu = std::make_unique<TfrmMenu>(); // keeps the test's session
    database_->Configure(menu->DBGeral);
    menu->DBGeral.Connect();
    menu->show();
    RegistraParceiros();
    QWidget pedido; // an order screen is open, not used beside the registry
    // A local widget plays the order screen. The session keeps its address, so the pointer must be
    // cleared before the test returns.
    sessao.FormPedidoAtivo = &pedido;

    TUniConnection uni{QStringLiteral("Db")};
    database_->Configure(uni);
    uni.Connect();
    TdmAchaPar dmBusca(&uni);
    TfrmAchaPar busca(&dmBusca);
    dlg.script.OnModal = [](QDialog* d) {
        if (auto* b = dynamic_cast<TfrmAchaPar*>(d)) {
            // Sets the result to Rejected before F10 is pressed, so the value read afterwards
            // comes from the key's handling and not from an earlier use of the dialog.
            b->setResult(QDialog::Rejected);
            QTest::keyClick(b->edNomeInicia, Qt::Key_F10);
            return b->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        }
        return int(mrCancel);
    };
    QString filial, codigo;
    // False is right although a registry was opened: the search has no partner to hand back, and
    // the new one isn't saved yet.
    EXPECT_FALSE(busca.LocalizaParceiro(filial, codigo, true)); // no partner chosen in the search
    // This form belongs to the main window and not to the fixture, so it's looked up by name. It
    // works on the fixture's data module, which is why dm shows its insertion below.
    auto* tela = qobject_cast<TfrmParceiro*>(menu->BuscaTela("frmParceiro"));
    ASSERT_NE(tela, nullptr);
    TfrmParceiro& f = *tela;
    EXPECT_TRUE(FilialParceiroSelecionado().isEmpty()); // "NEW" is cleared by the registry
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    EXPECT_EQ(f.EditCodigo->text(), "41");
    EXPECT_TRUE(f.NovoParceiro);
    EXPECT_TRUE(f.FEmEdicao);
    // Values are compared trimmed because the code is stored padded to six places. Code 41 and the
    // branch come from the counter and the session, the rest are defaults.
    const std::pair<const char*, QString> padroes[] = {
        {"FILCLI", "001"}, {"CODCLI", "41"}, {"SIGNAT", "2"}, {"EDICRE", "F"}, {"FLGTIP", "0"},
        {"CODSEX", "0"},   {"SEXCON", "0"},  {"REPASE", "0"}, {"ESTCIV", "1"}, {"DENEGA", "1"},
        {"CALL_C", "T"},   {"ICM_CF", "F"},  {"GLOBAL", "I"}, {"SIMPLE", "F"}, {"REGMEI", "F"},
        {"ISECHE", "F"},   {"NAOSPC", "F"},  {"NAODIV", "F"}, {"ATUCUS", "T"}, {"ESTRAN", "F"},
        {"CODPAI", "1058"}};
    for (const auto& [campo, valor] : padroes)
        EXPECT_EQ(cli(campo)->AsString().trimmed(), valor) << campo;
    // No pre-check ran in this test, so the new partner has no document yet; null and not an empty
    // text is expected.
    EXPECT_TRUE(cli("NUMDOC")->IsNull());
    EXPECT_EQ(cli("DATOPE")->AsDateTime().date(), QDate::currentDate());
    for (const char* c : {"CONSPC", "CON_TC", "CON_LT", "CON_LR", "TEM_TC", "TEM_CC", "CARLOJ", "TEMAUT"})
        EXPECT_EQ(dm->SPC.FieldByName(c)->AsString(), "F") << c;
    EXPECT_TRUE(f.TiposCarregados.isEmpty());
    EXPECT_FALSE(f.cBoxCliente->isChecked());
    EXPECT_TRUE(f.CB_ATUCUS->isChecked());
    // the first address of a person: "RESIDÊNCIA" with the three flags set
    ASSERT_EQ(dm->Enderecos.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm->Enderecos.FieldByName("DESEND")->AsString(), "RESIDÊNCIA");
    EXPECT_EQ(dm->Enderecos.FieldByName("NUMEND")->AsInteger(), 1);
    // Two flags are joined into one text to be checked at once; "TT" means that both are set.
    EXPECT_EQ(dm->Enderecos.FieldByName("ENDCOB")->AsString() +
                  dm->Enderecos.FieldByName("USA_NF")->AsString(),
              "TT");
    EXPECT_EQ(dm->Enderecos.FieldByName("NOVO")->AsString(), "T");
    // The counter has already moved although nothing is saved yet. A new partner that is given up
    // therefore leaves a gap in the codes.
    EXPECT_EQ(Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'CLI' AND FILCOD = '001'").toInt(),
              41);
    // Cleared first, while the widget still exists; then the main window goes with its screens,
    // and last the registrations.
    sessao.FormPedidoAtivo = nullptr;
    menu.reset();
    LimpaRegistrosTelas();
}

TEST_F(TelaParceiro, ThePreCheckOpensAnExistingPartnerOrGivesTheNewOneItsDocument) {
    NV_REQUIRE_DB();
    // Turns the pre-check on: the document is now asked for before the registry inserts anything.
    Db.ExecSQL("UPDATE TT_CFG SET CLIENTE_POR_DOC = 'T'");
    // Three outcomes are told apart by the last columns: a new partner with its document filled
    // in, an existing partner opened under "codigo", or nothing when both "novo" is false and
    // "codigo" is empty.
    struct Caso {
        const char* nome;
        QString pais, documento;
        QString codigo; // the partner opened
        bool novo;
        QString flgtip, estran;
    } casos[] = {
        {"a CPF of 11 digits", "1058", "12345678909", "", true, "0", "F"},
        {"a CNPJ of 14 digits", "1058", "45678901000175", "", true, "1", "F"},
        {"a foreign document", "2496", "P12345678", "", true, "0", "T"},
        {"the document of a partner", "1058", "52998224725", "    12", false, "", ""},
        {"a document only on an address", "1058", "11222333000262", "    20", false, "", ""},
        {"cancelled", "1058", "", "", false, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with its own form, since the one before it was left in insertion, in
        // editing or untouched.
        TfrmParceiro& f = abre();
        preConferencia(c.pais, c.documento);
        Protegido(&f, [&] { f.BtnNovoClick(); });
        if (c.novo) {
            ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
            EXPECT_EQ(cli("NUMDOC")->AsString(), c.documento);
            // The length of the document settles the type: 11 digits make a person (0) and 14 a
            // company (1). A foreign document gives 0 with ESTRAN "T", and its country goes into
            // CODPAI.
            EXPECT_EQ(cli("FLGTIP")->AsString(), c.flgtip);
            EXPECT_EQ(cli("ESTRAN")->AsString(), c.estran);
            EXPECT_EQ(cli("CODPAI")->AsString(), c.pais);
        } else if (!c.codigo.isEmpty()) {
            // A known document must not create a second partner; the existing one is opened for
            // editing instead, even if only one of its addresses carries the number.
            EXPECT_EQ(dm->Clientes.State(), TDataSetState::dsEdit);
            EXPECT_EQ(cli("CODCLI")->AsString(), c.codigo);
        } else
            EXPECT_FALSE(f.FEmEdicao);
        f.close();
        form.reset();
    }
    // an invalid document keeps the dialog open with its message
    TfrmValidaDocumento& d = FormValidaDocumento(dmDoc.get());
    d.FormShow();
    // The dialog may still hold the result of an earlier confirmation. With 0 set here, a later
    // Accepted could only come from this click.
    d.setResult(0);
    d.edNUMDOC->setText("52998224726");
    d.bt_OkClick();
    EXPECT_EQ(dlg.script.Messages.back().text, "Número de documento inválido.");
    EXPECT_EQ(dlg.script.Messages.back().title, "ERRO!");
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(TelaParceiro, TheTableRightAndTheCounterPastWhatACodeHolds) {
    NV_REQUIRE_DB();
    // The row allows changes but neither insertions nor exclusions for the partner table. It
    // limits the table as a whole, so it applies although the session holds all permissions.
    Db.ExecSQL("INSERT INTO TT_IED (TABELA, INCLUI, ALTERA, EXCLUI) VALUES ('CLI', 'F', 'T', 'F')");
    TfrmParceiro& f = abre();
    Protegido(&f, [&] { f.BtnNovoClick(); });
    EXPECT_EQ(textos(dlg.script), "Não é possível incluir parceiros.");
    EXPECT_EQ(dlg.script.Messages[0].type, TMsgDlgType::mtError);
    EXPECT_FALSE(f.FEmEdicao);
    // The refusal comes before a code is taken: the counter is still 40, and no number is lost on
    // an attempt that can't succeed.
    EXPECT_EQ(Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'CLI' AND FILCOD = '001'").toInt(),
              40);
    // deactivation is refused by the same table
    digita("12");
    dlg.script.Messages.clear();
    // Refused although ALTERA is "T": deactivating a partner isn't treated as an ordinary change
    // of data.
    Protegido(&f, [&] { f.btnDesativaClick(); });
    EXPECT_EQ(textos(dlg.script), "Não é possível desativar parceiros.");
    f.close();

    Db.ExecSQL("DELETE FROM TT_IED");
    // Once the table right is restored, the counter is put at the largest six-digit number. The
    // next one wouldn't fit, so the form takes the first gap instead.
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 999999 WHERE CODTAB = 'CLI' AND FILCOD = '001'");
    TfrmParceiro& g = abre();
    Protegido(&g, [&] { g.BtnNovoClick(); });
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    EXPECT_EQ(cli("CODCLI")->AsString(), "     2"); // the first free code of the branch
}

TEST_F(TelaParceiro, TheOperationPasswordDecidesTheAccessOfThisOpening) {
    NV_REQUIRE_DB();
    sessao.SenhaOperacao = QStringLiteral("1");
    // The session itself holds 1 and 32, but with the operation password on, it is the user who
    // types it that counts.
    sessao.Permissoes = permissoes({1, 32});
    TfrmParceiro& f = abre();

    // a user holding only 032: refused for the partner, but the contacts stay open to him
    prompt("CONTATO", "contato");
    digita("12");
    ASSERT_TRUE(f.FEmEdicao);
    // The partner's own fields are locked while contacts and observations stay open. FEmEdicao is
    // true all the same, because the contacts have to be saved.
    EXPECT_TRUE(f.AcessoSomenteContato);
    EXPECT_FALSE(f.DBNOMCLI->isEnabled());
    EXPECT_TRUE(f.gdParentes->isEnabled());
    EXPECT_TRUE(f.reOBSERV->isEnabled());
    // Only the beginning is compared, since other messages may follow it in the joined text.
    EXPECT_TRUE(textos(dlg.script).startsWith("Você não possui privilégios suficientes para esta operação."));
    f.close();

    // cancelled: nothing opens and nothing is said
    TfrmParceiro& g = abre();
    dlg.script.Messages.clear();
    // An empty name makes the scripted prompt answer Cancel.
    prompt("", "");
    digita("12");
    EXPECT_FALSE(g.FEmEdicao);
    EXPECT_TRUE(dlg.script.Messages.empty());
    g.close();

    // a supervisor's password grants 222 for this opening: the consumer-sale partner opens for
    // editing, and after closing the session has its own rights again
    TfrmParceiro& h = abre();
    prompt("SUPERVISOR", "supervisor");
    digita("1");
    // Permissions are numbered from 1 and stored from index 0, so 221 is permission 222. It's
    // granted to the session only while this partner is open.
    EXPECT_TRUE(sessao.Permissoes[221]);
    EXPECT_TRUE(h.OkBtn->isEnabled());
    EXPECT_TRUE(h.PermiteLimiteCC);
    h.close();
    // The session's own rights must return when the form closes, otherwise one supervisor password
    // would open every later screen of this user.
    EXPECT_FALSE(sessao.Permissoes[221]);
}

// Without 222 the consumer-sale partner is shown but not edited: no OK, no undo, and the code
// field stays open so that the user can go on to another partner.
TEST_F(TelaParceiro, TheConsumerSalePartnerIsReadOnlyWithoutPermission222) {
    NV_REQUIRE_DB();
    QSet<int> semVC;
    sessao.Permissoes = todas();
    sessao.Permissoes[221] = false;
    TfrmParceiro& f = abre();
    digita("1");
    EXPECT_EQ(cli("CODCLI")->AsString(), "     1");
    EXPECT_FALSE(f.OkBtn->isEnabled());
    EXPECT_FALSE(f.BtnDesfaz->isEnabled());
    EXPECT_TRUE(f.EditCodigo->isEnabled());
    // The page control itself remains enabled and only the fields are locked; disabling the whole
    // control would also stop the user from changing pages.
    EXPECT_TRUE(f.Fichario->isEnabled()); // its pages can be browsed
    EXPECT_FALSE(f.DBNOMCLI->isEnabled());
    EXPECT_FALSE(f.DBNUMDOC->isEnabled()); // its document is locked
    EXPECT_TRUE(f.FDocumentoBloqueado);
    // Pages that make no sense for this partner are hidden as tabs and not merely disabled; the
    // widgets still exist and can be looked up.
    EXPECT_FALSE(f.Fichario->isTabVisible(f.Fichario->indexOf(f.tsVeiculoCliente)));
    EXPECT_FALSE(f.Fichario->isTabVisible(f.Fichario->indexOf(f.CreditScore)));
    EXPECT_FALSE(f.cBoxFornecedor->isEnabled());
    EXPECT_EQ(CorControle(f.DBNOMCLI), CorDesabilitado);
}

TEST_F(TelaParceiro, RolesFollowPermissions002And152) {
    NV_REQUIRE_DB();
    struct Caso {
        TPermissoes permissoes;
        bool fornecedor, motorista, atualizaCustos;
    } casos[] = {{permissoes({1, 2}), true, false, false},
                 {permissoes({1, 152}), true, true, true},
                 {permissoes({1}), false, false, false}};
    for (const Caso& c : casos) {
        // The rights are set before the form is made and the partner loaded, and each case opens a
        // fresh form so that no state of the previous rights remains.
        sessao.Permissoes = c.permissoes;
        TfrmParceiro& f = abre();
        digita("20");
        // Permission 2 opens the supplier and carrier roles only; 152 opens these plus driver,
        // cards and the cost-update box. With neither, all of them stay locked.
        EXPECT_EQ(f.cBoxFornecedor->isEnabled(), c.fornecedor);
        EXPECT_EQ(f.cBoxTransportador->isEnabled(), c.fornecedor);
        EXPECT_EQ(f.cBoxMotorista->isEnabled(), c.motorista);
        EXPECT_EQ(f.cBoxCartoes->isEnabled(), c.motorista);
        EXPECT_EQ(f.CB_ATUCUS->isVisibleTo(&f), c.atualizaCustos);
        f.close();
        form.reset();
    }
}

TEST_F(TelaParceiro, RoleBoxesThatTheFormDoesNotSetExplainThemselves) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    // The click first toggles the box as any check box does; the form's handler then puts it back
    // and explains where the role is really decided.
    f.cBoxUsuarios->click();
    EXPECT_FALSE(f.cBoxUsuarios->isChecked()); // back to what the load found
    f.cBoxCliente->click();
    EXPECT_EQ(
        textos(dlg.script),
        "Para definir ou não um parceiro como sendo usuário do sistema utilize o cadastro de usuários! | O "
        "parceiro será considerado como cliente se houverem vendas registradas para o mesmo!");
    EXPECT_EQ(dlg.script.Messages[0].title, "Parceiros");
    for (const auto& m : dlg.script.Messages)
        EXPECT_EQ(m.type, TMsgDlgType::mtInformation); // explanations, not errors
}

TEST_F(TelaParceiro, UntickingTheSupplierWithElectronicOrdersAsksBeforeDroppingTheCodes) {
    NV_REQUIRE_DB();
    // Both things at stake are prepared: the electronic-order flag on the partner and one row with
    // its own code for a branch.
    Db.ExecSQL("UPDATE TT_CLI SET PEDELE = 'T' WHERE CODCLI = '    20'");
    Db.ExecSQL(
        "INSERT INTO TT_CLIXFIL (FILCLI, CODCLI, CODFIL, MEUCOD) VALUES ('001', '    20', '001', 'X1')");
    TfrmParceiro& f = abre();
    digita("20");
    ASSERT_TRUE(f.ck_pedele->isChecked());
    // "Não" must undo the click completely: the box, the electronic orders and the code row stay
    // as they were.
    dlg.script.Answers = {mrNo};
    f.cBoxFornecedor->click();
    EXPECT_EQ(textos(dlg.script), "Existe Meu Código cadastrado para este parceiro. Deseja continuar?");
    EXPECT_TRUE(f.cBoxFornecedor->isChecked());
    EXPECT_TRUE(f.ck_pedele->isChecked());
    EXPECT_EQ(dm->qr_clixfil.RecordCount(), 1);
    // "Sim" takes three things away together: the role, the PEDELE flag and the code rows. Leaving
    // one behind would keep electronic orders for a partner that is no longer a supplier.
    dlg.script.Answers = {mrYes};
    f.cBoxFornecedor->click();
    EXPECT_FALSE(f.cBoxFornecedor->isChecked());
    EXPECT_FALSE(f.ck_pedele->isChecked());
    EXPECT_EQ(cli("PEDELE")->AsString(), "F");
    EXPECT_EQ(dm->qr_clixfil.RecordCount(), 0);
    EXPECT_FALSE(f.grbObsFornecedor->isVisibleTo(&f));
}

TEST_F(TelaParceiro, TheAddressShowsItsAvailabilityAndBankAccountsWantSavedAddresses) {
    NV_REQUIRE_DB();
    // With "2" the region can't be edited by hand. The setting is put back to "0" after the check,
    // before the rest of the test goes on.
    Db.ExecSQL("UPDATE TT_CFG SET CLI_REGIAO = '2'");
    TfrmParceiro& f = abre();
    digita("20");
    // the region follows the postal code only
    f.Fichario->setCurrentWidget(f.Ficha2);
    EXPECT_FALSE(f.DBREGIAO->isEnabled());
    Db.ExecSQL("UPDATE TT_CFG SET CLI_REGIAO = '0'");
    ASSERT_TRUE(dm->Enderecos.Locate("NUMEND", 1));
    // Counts the cells marked "M" in the whole week grid; empty cells may have no item, hence the
    // test for null first.
    const auto marcadas = [&] {
        int n = 0;
        for (int r = 0; r < f.gdHoras->rowCount(); ++r)
            for (int c = 0; c < f.gdHoras->columnCount(); ++c)
                if (f.gdHoras->item(r, c) && f.gdHoras->item(r, c)->text() == "M") ++n;
        return n;
    };
    // Each cell is a quarter of an hour, so 192 marks are 48 hours of availability in the week.
    EXPECT_EQ(marcadas(), 192);
    // Row 32 is 32 times 15 minutes after midnight, that is 480 minutes or 8:00.
    EXPECT_EQ(f.gdHoras->item(32, 1)->text(), "M"); // Monday 8:00 - 8:15
    EXPECT_EQ(f.gdHoras->verticalHeaderItem(32)->text(), "8:00 - 8:15");
    ASSERT_TRUE(dm->Enderecos.Locate("NUMEND", 2));
    // Moving to the second address redraws the grid from its own row; marks of the first one must
    // not remain.
    EXPECT_EQ(marcadas(), 0);
    // The grid only shows the marks. A double click changes nothing and tells the user which
    // screen edits them.
    f.gdHorasDblClick();
    EXPECT_EQ(
        textos(dlg.script),
        "As disponibilidades devem ser marcadas em Principal -> Parceiro -> Disponibilidade de Entrega.");

    // saved addresses: the accounts page opens with them as choices
    dlg.script.Messages.clear();
    f.Fichario->setCurrentWidget(f.Ficha3);
    f.pg_fin->setCurrentWidget(f.tsContas);
    EXPECT_EQ(f.pg_fin->currentWidget(), f.tsContas);
    EXPECT_EQ(f.cb_end->count(), 2);
    f.bt_incluirClick();
    // Choosing the item from code doesn't close a list, so the close-up handler is called by hand
    // to write the address into the account.
    f.cb_end->setCurrentIndex(0);
    f.cb_endCloseUp();
    EXPECT_EQ(dm->qr_cbp.FieldByName("TIPCON")->AsString(), "C");
    EXPECT_TRUE(dlg.script.Messages.empty()) << textos(dlg.script).toStdString();
    form.reset();

    // a new partner has none
    TfrmParceiro& g = abre();
    tecla(&g, Qt::Key_F10);
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    g.Fichario->setCurrentWidget(g.Ficha3);
    g.pg_fin->setCurrentWidget(g.tsContas);
    // An account refers to a saved address, and this partner's only address is still in insertion.
    // The page is refused and the general page comes back to the front.
    EXPECT_EQ(textos(dlg.script),
              "Para informar uma conta bancária cadastre os endereços e confirme as alterações.");
    EXPECT_EQ(g.pg_fin->currentWidget(), g.tsGeral);
}

TEST_F(TelaParceiro, TheCustomPagesAndARequiredAttributeThatStopsTheSaveUntilFilled) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    // no pharmacy: the custom fields and the characterisation are pages 1 and 2
    EXPECT_TRUE(f.Fichario->isTabVisible(f.Fichario->indexOf(f.Personalizado)));
    EXPECT_FALSE(f.pc_Personalizado->isTabVisible(f.pc_Personalizado->indexOf(f.tsFarmacia)));
    EXPECT_EQ(f.pc_Personalizado->tabText(f.pc_Personalizado->indexOf(f.tsCampos)), "&1 - Campos");
    EXPECT_EQ(f.pc_Personalizado->tabText(f.pc_Personalizado->indexOf(f.tsCaracterizacao)),
              "&2 - Caracterização");
    f.Fichario->setCurrentWidget(f.Personalizado);
    ASSERT_TRUE(f.CamposPersonalizadosCarregados);
    // Attributes are found by their code; 4 is the one shown as "Segmento". Column 1 of the item
    // holds the value, and it's empty at the start.
    QTreeWidgetItem* segmento = f.frCaracterizacaoCliente->ItemAtributo(4);
    ASSERT_NE(segmento, nullptr);
    EXPECT_EQ(segmento->text(1), "");

    dlg.script.Messages.clear();
    // The save must stop at the empty required attribute, bring its page to the front and keep the
    // edit open, so the user can fill it and press F12 again.
    tecla(&f, Qt::Key_F12);
    ASSERT_FALSE(dlg.script.Messages.empty());
    EXPECT_EQ(dlg.script.Messages.back().text, "O campo Segmento é obrigatório.\r\n");
    EXPECT_EQ(f.Fichario->currentWidget(), f.Personalizado);
    EXPECT_TRUE(f.FEmEdicao);

    segmento->setText(1, "Revenda"); // typed in the inspector
    dlg.script.Messages.clear();
    tecla(&f, Qt::Key_F12);
    EXPECT_FALSE(f.FEmEdicao) << textos(dlg.script).toStdString();
    // The three parts joined by slashes are the value, its type and its use. A missing row would
    // give an empty text and fail the comparison.
    EXPECT_EQ(Db.SelectValue("SELECT DESCRT || '/' || TIPCRT || '/' || USODET FROM TT_CRTXCLI "
                             "WHERE CODCLI = '    12' AND CODCRT = 4")
                  .toString(),
              "Revenda/C/C");
}

TEST_F(TelaParceiro, TheAddressCustomPageShowsWhatTheTablesHold) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("20");
    // Reads the tab through f, the first form. The second form further down is checked directly,
    // because f is gone by then.
    const auto visivel = [&] {
        return f.FicharioEnd->isTabVisible(f.FicharioEnd->indexOf(f.tsPersonalizadoEnd));
    };
    EXPECT_TRUE(visivel());
    ASSERT_TRUE(dm->Enderecos.Locate("NUMEND", 2));
    f.Fichario->setCurrentWidget(f.Ficha2);
    f.FicharioEnd->setCurrentWidget(f.tsPersonalizadoEnd);
    EXPECT_FALSE(f.RecViewEnd->isHidden());
    // Attribute 24 is a yes or no attribute, so its value is the tick in column 1 and not a text.
    QTreeWidgetItem* portao = f.frCaracterizacaoEndereco->ItemAtributo(24);
    ASSERT_NE(portao, nullptr);
    EXPECT_EQ(portao->checkState(1), Qt::Checked);
    // The form goes before the table is altered: in PostgreSQL, ALTER TABLE needs an exclusive
    // lock, which a query still open on TP_END would hold up.
    form.reset();

    // a table without columns beyond its key, and no address attribute: nothing to show
    Db.ExecSQL("ALTER TABLE TP_END DROP COLUMN PORTARIA_24H");
    // Changes the use of all address attributes, so none is left. Together with the dropped column
    // this removes both reasons for showing the page.
    Db.ExecSQL("UPDATE TD_CRT SET USODET = 'P' WHERE USODET = 'E'");
    TfrmParceiro& g = abre();
    digita("20");
    EXPECT_FALSE(g.FicharioEnd->isTabVisible(g.FicharioEnd->indexOf(g.tsPersonalizadoEnd)));
    EXPECT_TRUE(g.RecViewEnd->isHidden());
    form.reset();
    // Puts attributes and column back for later tests; the codes are listed because "E" can no
    // longer be told from "P" after the change above. The new column comes back without values.
    Db.ExecSQL("UPDATE TD_CRT SET USODET = 'E' WHERE CODTAB IN (5, 24, 25)");
    Db.ExecSQL("ALTER TABLE TP_END ADD COLUMN PORTARIA_24H CHAR(1)");
}

TEST_F(TelaParceiro, TheLoyaltyClassAndThePictureOfThePartner) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    ASSERT_EQ(f.fcTreeCombo->NodeCount(), 2);
    EXPECT_TRUE(f.mmCaminhoImagens->text().startsWith("Caminho das imagens não encontrado: "));
    // SelectKey only moves the selection. The change handler is then called by hand, and it is
    // this handler that writes CODFID and the percentage.
    ASSERT_TRUE(f.fcTreeCombo->SelectKey("2"));
    f.fcTreeComboChange();
    EXPECT_EQ(cli("CODFID")->AsString(), "2");
    EXPECT_TRUE(f.edPERFID->text().startsWith("3"));

    // a picture chosen from a file; asked before it is removed
    const QString arquivo = tmp.path() + "/retrato.bmp";
    // Any image that can be loaded will do; it's written into the fixture's temporary folder,
    // which is removed with it.
    QImage retrato(4, 4, QImage::Format_RGB32);
    retrato.fill(Qt::blue);
    ASSERT_TRUE(retrato.save(arquivo));
    QString titulo;
    // The handler takes the place of the file dialog: it notes the title, selects the file and
    // confirms. Any other dialog is cancelled.
    dlg.script.OnModal = [&](QDialog* d) {
        auto* escolha = qobject_cast<QFileDialog*>(d);
        if (!escolha) return int(mrCancel);
        titulo = escolha->windowTitle();
        escolha->selectFile(arquivo);
        return int(mrOk);
    };
    f.IMGCLIDblClick();
    EXPECT_EQ(titulo, "Escolha o arquivo de imagem do cliente");
    // The row keeps the path of the picture and not its content, so the file must stay where it
    // is.
    EXPECT_EQ(cli("NOMIMG")->AsString(), arquivo);
    EXPECT_FALSE(f.IMGCLI->pixmap().isNull());
    dlg.script.Messages.clear();
    dlg.script.Answers = {mrYes};
    // The same double click now finds a picture and offers to remove it, where without one it
    // opens the file choice.
    f.IMGCLIDblClick();
    EXPECT_EQ(textos(dlg.script), "Deseja apagar a imagem do parceiro?");
    EXPECT_TRUE(cli("NOMIMG")->IsNull());
    EXPECT_TRUE(f.IMGCLI->pixmap().isNull());
}

TEST_F(TelaParceiro, EnteringAPageAppliesItsRights) {
    NV_REQUIRE_DB();
    // 158 is missing, so the finance page can't be seen. 45 and 165 are held but are of no use
    // without it, and the message names both.
    sessao.Permissoes = permissoes({1, 45, 165});
    TfrmParceiro& f = abre();
    digita("12");
    f.Fichario->setCurrentWidget(f.Ficha3);
    // The rule runs after the page has changed, and the form then turns back to the first page
    // itself.
    EXPECT_EQ(f.Fichario->currentWidget(), f.Ficha1);
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              "Usuário com as seguintes permissões: \n\r- Alterar plano padrão\n\r- Alterar "
              "limite de CC\n\rporém, sem permissão para visualizar os dados financeiros.");
    EXPECT_EQ(dlg.script.Messages[0].title, "Aviso Permissão");
    f.Fichario->setCurrentWidget(f.tsDescontos);
    EXPECT_EQ(dlg.script.Messages.back().text,
              "Usuário sem permissão \"192 - Alterar desconto por valor de compra\"");
    // Here the page stays in front and only its grid is locked, the milder of the two refusals.
    EXPECT_FALSE(f.gdDesconto->isEnabled());
}

TEST_F(TelaParceiro, TheCnaeCodeAndThePicker) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("20");
    EXPECT_EQ(f.ed_codcnae->text(), "4330404");
    // One digit short of a full code. Both the box and the field must be emptied, so a rejected
    // code can't be saved.
    f.ed_codcnae->setText("474150");
    f.ed_codcnaeExit();
    EXPECT_EQ(textos(dlg.script), "Código Inválido");
    EXPECT_TRUE(f.ed_codcnae->text().isEmpty());
    EXPECT_TRUE(cli("CODNAE")->IsNull());
    f.ed_codcnae->setText("4744099");
    f.ed_codcnaeExit();
    EXPECT_EQ(f.ed_DescricaoCNAE->text(), "COMÉRCIO VAREJISTA DE MATERIAIS DE CONSTRUÇÃO EM GERAL");
    EXPECT_EQ(cli("CODNAE")->AsString(), "4744099");

    // The picker isn't modal: the click returns while it's open, and the test goes on to work in
    // it directly.
    f.bt_codcnaeClick();
    TfrmCNAE& p = FormCNAE(&geral);
    ASSERT_TRUE(p.isVisible());
    // "12" is the key of the combo's item, not a CNAE number; the item it finds is the branch of
    // 47.
    const int nivel47 = p.db_nivel1->IndexOfCodigo("12");
    ASSERT_GE(nivel47, 0);
    p.db_nivel1->setCurrentIndex(nivel47);
    p.db_nivel1CloseUp();
    ASSERT_EQ(p.TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem* grupo = p.TreeView->topLevelItem(0)->child(0);
    p.TreeView->setCurrentItem(grupo); // not of the finest level
    dlg.script.Messages.clear();
    // A group is refused and the picker stays open for another choice. Only a row with a full
    // seven-digit code is accepted.
    p.btOkClick();
    EXPECT_EQ(textos(dlg.script), "Nenhum código de CNAE foi selecionado!");
    EXPECT_TRUE(p.isVisible());
    // Goes down by first children from 474 through 4741 and 47415 to 4741500, one step for each
    // level.
    QTreeWidgetItem* tintas = grupo->child(0)->child(0)->child(0);
    p.TreeView->setCurrentItem(tintas);
    p.btOkClick();
    EXPECT_FALSE(p.isVisible());
    // Choosing a row replaces the code typed before, both in the field and in the description on
    // the form.
    EXPECT_EQ(cli("CODNAE")->AsString(), "4741500");
    EXPECT_EQ(f.ed_DescricaoCNAE->text(), "COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA");
}

TEST_F(TelaParceiro, AnExpiredCreditAnalysisOpensWithoutCredit) {
    NV_REQUIRE_DB();
    // Credit now counts for 30 days after the last purchase. Partner 12 is far beyond that and
    // opens with the credit value at zero.
    Db.ExecSQL("UPDATE TT_CFG SET LIMDIA = 30");
    abre();
    digita("12"); // last purchase 20/11/2025, long before today
    EXPECT_DOUBLE_EQ(cli("VALOR1")->AsFloat(), 0);
    // Five days ago lies within the 30, so partner 13 keeps his 1500. The date is computed from
    // the current time, which keeps the case valid on any day.
    Db.ExecSQL("UPDATE TT_CLI SET ULTCOM = LOCALTIMESTAMP(0) - INTERVAL '5 days' WHERE CODCLI = '    13'");
    form.reset();
    abre();
    digita("13");
    EXPECT_DOUBLE_EQ(cli("VALOR1")->AsFloat(), 1500);
}

// The registry opens by name in the main window; the partner search's "new partner" leaves the
// pending key "NEW","NEW" and opens it.
TEST_F(TelaParceiro, OpenedByNameAndFromThePartnerSearchsNewPartner) {
    NV_REQUIRE_DB();
    LimpaRegistrosTelas();
    auto menu = std::make_unique<TfrmMenu>(); // keeps the test's session
    database_->Configure(menu->DBGeral);
    menu->DBGeral.Connect();
    menu->resize(1200, 800);
    menu->show();
    RegistraParceiros();
    // The factory creates the module and the caller owns it. It's held here only to check that the
    // registered name leads to a module with datasets.
    std::unique_ptr<QObject> modulo(FabricaInicial("TdmParceiro")());
    ASSERT_NE(modulo, nullptr);
    EXPECT_FALSE(DataSetsDe(modulo.get()).empty());

    // what the partner search's "Novo" runs
    ASSERT_TRUE(bool(CadastroParceiroRegistrado()));
    // Must be set before the registry is opened, because the form reads the pending key while it
    // opens.
    DefineParceiroSelecionado("NEW", "NEW");
    CadastroParceiroRegistrado()();
    auto* tela = qobject_cast<TfrmParceiro*>(menu->BuscaTela("frmParceiro"));
    ASSERT_NE(tela, nullptr);
    // The registered function opened exactly one window inside the main one.
    EXPECT_EQ(menu->FilhosMDI().size(), 1);
    EXPECT_TRUE(tela->NovoParceiro);
    EXPECT_EQ(tela->EditCodigo->text(), "41");
    EXPECT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    modulo.reset(); // the module's queries go before the main window's connection
    menu.reset();
    LimpaRegistrosTelas();
}

TEST_F(TelaParceiro, ThePreCheckTakesDigitsByKeyAndAnyTextByPasting) {
    NV_REQUIRE_DB();
    TfrmValidaDocumento& d = FormValidaDocumento(dmDoc.get());
    d.FormShow();
    EXPECT_EQ(d.cb_PaisOrigem->Value(), "1058");
    EXPECT_TRUE(d.bt_ConsultaDocumento->isEnabled());
    // Each character is sent as a key press with its text. The letter and the dash are dropped by
    // the box, so only "12" arrives.
    for (const QString& tecla :
         {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("-")}) {
        QKeyEvent e(QEvent::KeyPress, tecla.at(0).unicode(), Qt::NoModifier, tecla);
        QCoreApplication::sendEvent(d.edNUMDOC, &e);
    }
    EXPECT_EQ(d.edNUMDOC->text(), "12");
    // Pasting isn't filtered, as foreign documents may contain letters and dashes; the pasted text
    // also replaces the "12" typed before.
    QApplication::clipboard()->setText(QStringLiteral("AB-123456"));
    QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(d.edNUMDOC, &colar);
    EXPECT_EQ(d.edNUMDOC->text(), "AB-123456");
    d.cb_PaisOrigem->SetValue("2496");
    EXPECT_FALSE(d.bt_ConsultaDocumento->isEnabled()); // consulted only for Brazil
}

// ---- save (F12), undo and closing ----

TEST_F(TelaParceiro, NewPersonAndCompanyTypedSavedWithF12AndReopened) {
    NV_REQUIRE_DB();
    QWidget pedido; // the order screen is showing and takes the saved partner
    pedido.show();
    sessao.FormPedidoAtivo = &pedido;
    QStringList pedidoRecebeu;
    // The link to the order screen is global and captures a local list by reference, so it has to
    // be removed before the test ends.
    LigacaoPedido().AtualizaParceiro = [&](const QString& fil, const QString& cod) {
        pedidoRecebeu << fil + QLatin1Char('/') + cod;
    };
    // The same typing is done for a person and for a company. The second case expects 42, because
    // the first one used 41 and moved the counter.
    struct Caso {
        const char* nome;
        int tipo;
        QString nomcli, ultnom, documento, tipdoc, inscricao, isento;
        QString codigo;
    } casos[] = {
        {"a person", 0, "JOAO", "PEREIRA", "12345678909", "RG", "12345678", "T", "    41"},
        {"a company", 1, "TINTAS MINAS LTDA", "TINTAS MINAS", "45723186000145", "IE", "0623079040081", "F",
         "    42"},
    };
    // the street typed must exist in the postal base
    Db.ExecSQL("INSERT INTO TT_MUN (CODIGO, NOMCID, SIGEST, CODIBG, CEPINI, CODCEP) VALUES "
               "(3106200, 'BELO HORIZONTE', 'MG', 3106200, '30000000', '31999999') ON CONFLICT DO NOTHING");
    // The district ties the street to the municipality: postal code 30160011 leads to district
    // 9001, and that to 3106200. The municipality may exist already, which is why its own
    // insertion ignores conflicts.
    Db.ExecSQL("INSERT INTO TT_BAI (CODBAI, CODMUN, NOMBAI) VALUES (9001, 3106200, 'CENTRO')");
    Db.ExecSQL("INSERT INTO TT_LOG (CODCEP, TIPLOG, NOMLOG, CODBAI) VALUES ('30160011', 'RUA', 'RUA DA "
               "BAHIA', 9001)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TfrmParceiro& f = abre();
        tecla(&f, Qt::Key_F10);
        ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
        ASSERT_EQ(cli("CODCLI")->AsString(), c.codigo);
        // The type comes first, since it decides how the fields typed after it are treated.
        cli("FLGTIP")->SetAsInteger(c.tipo);
        escreve(f.DBNOMCLI, c.nomcli);
        escreve(f.DBULTNOM, c.ultnom);
        escreve(f.DBNUMDOC, c.documento);
        cli("TIPDOC")->SetAsString(c.tipdoc);
        escreve(f.DBINSEST, c.inscricao);
        cli("ISENTO")->SetAsString(c.isento);
        cli("CONTRIBUINTE")->SetAsString(c.tipo == 1 ? "T" : "F");
        cli("CODSEX")->SetAsInteger(c.tipo == 0 ? 1 : 0);
        escreve(f.DBENDERECli, "RUA DA BAHIA");
        escreve(f.DBNUMEROCli, "1200");
        escreve(f.DBBAIRROCli, "CENTRO");
        // The postal code is kept in two fields: the first five digits here and the last three in
        // the box beside it, 30160 and 011.
        escreve(f.DBCODCEPCLI, "30160");
        escreve(f.DBCODLOGCli, "011");
        // The state is needed before the municipality list is opened, because the list is narrowed
        // to it.
        dm->Enderecos.FieldByName("SIGEST")->SetAsString("MG");
        f.DBCODIBGBeforeDropDown();
        escolhe(f.DBCODIBG, f.DBCODIBG->IndexOfCodigo("3106200"));
        if (c.tipo == 1) escreve(f.DBINSESTEND, c.inscricao);
        // Drops whatever was said while typing, so the count below covers the save alone.
        dlg.script.Messages.clear();

        tecla(&f, Qt::Key_F12);

        // the birth or foundation date is only desired: asked once, and "Sim" saves
        ASSERT_EQ(dlg.script.Messages.size(), 1u) << textos(dlg.script).toStdString();
        EXPECT_TRUE(dlg.script.Messages[0].text.startsWith(
            "Os seguintes campos, apesar de não obrigatórios, são importantes.\n\rConfirma a gravação"));
        // The save ended the edit; the buttons go back to the state of browsing and the code field
        // can be used again.
        EXPECT_FALSE(f.FEmEdicao);
        EXPECT_FALSE(f.OkBtn->isEnabled());
        // Reads one value of the saved partner through Db, with the padded code as the parameter.
        const auto linha = [&](const char* sql) {
            return Db.SelectValue(QString::fromLatin1(sql), {{"C", c.codigo}}).toString();
        };
        // In SQL, joining with a null makes the whole text null, so any column left empty would
        // fail this comparison. SIGNAT is 3 in the saved row, while a new partner starts with 2.
        EXPECT_EQ(
            linha("SELECT NOMCLI || '|' || ULTNOM || '|' || NUMDOC || '|' || TIPDOC || '|' || INSEST || "
                  "'|' || ISENTO || '|' || FLGTIP || '|' || SIGNAT FROM TT_CLI WHERE FILCLI = '001' AND "
                  "CODCLI = :C"),
            c.nomcli + "|" + c.ultnom + "|" + c.documento + "|" + c.tipdoc + "|" + c.inscricao + "|" +
                c.isento + "|" + QString::number(c.tipo) + "|3");
        // A company's document is repeated on its address, while for a person that column stays
        // null and shows as "-".
        EXPECT_EQ(
            linha("SELECT ENDERE || '|' || NUMERO || '|' || CODCEP || CODLOG || '|' || SIGEST || '|' || "
                  "COALESCE(NUMDOC, '-') FROM TT_END WHERE FILCLI = '001' AND CODCLI = :C"),
            QStringLiteral("RUA DA BAHIA|1200|30160011|MG|") + (c.tipo == 1 ? c.documento : "-"));
        ASSERT_FALSE(pedidoRecebeu.isEmpty());
        // The open order receives branch and code as "001/    41", with the padding that the
        // tables use.
        EXPECT_EQ(pedidoRecebeu.last(), "001/" + c.codigo);

        // reopened by its code: shown as typed
        digita(c.codigo.trimmed());
        EXPECT_TRUE(f.FEmEdicao);
        EXPECT_EQ(f.DBNOMCLI->text(), c.nomcli);
        EXPECT_EQ(f.DBULTNOM->text(), c.ultnom);
        EXPECT_EQ(f.DBNUMDOC->text(), c.documento);
        EXPECT_EQ(dm->Enderecos.RecordCount(), 1);
        // The form was reopened on this partner; it has to go before the next case inserts a new
        // one.
        form.reset();
    }
    EXPECT_EQ(pedidoRecebeu.size(), 2);
    LigacaoPedido().AtualizaParceiro = nullptr;
    sessao.FormPedidoAtivo = nullptr;
}

TEST_F(TelaParceiro, AFailedSaveKeepsTheEditsShowsEveryErrorAndClearsADefaultedIsento) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    tecla(&f, Qt::Key_F10);
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    const QString codigo = cli("CODCLI")->AsString();
    // Counts the saved rows under the code the form was given; 0 proves that nothing was written,
    // whatever the form shows.
    const auto gravados = [&] {
        return Db
            .SelectValue("SELECT COUNT(*) FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C", {{"C", codigo}})
            .toInt();
    };
    // Surname and address are left out on purpose, so the save has several faults to report at
    // once.
    escreve(f.DBNOMCLI, "JOAO");
    escreve(f.DBNUMDOC, "12345678909");
    cli("CODSEX")->SetAsInteger(1);
    ASSERT_TRUE(cli("ISENTO")->IsNull());
    dlg.script.Messages.clear();
    tecla(&f, Qt::Key_F12);
    // All faults come in a single message: first what prevents the save, then what is merely
    // desired. The user can mend everything in one go.
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    const QString erros = dlg.script.Messages[0].text;
    EXPECT_EQ(dlg.script.Messages[0].title, "Aviso");
    EXPECT_TRUE(erros.startsWith("\n\rPreencha o Sobrenome do Parceiro.")) << erros.toStdString();
    EXPECT_TRUE(erros.contains("\n\rPreencha o endereço \"RESIDÊNCIA\" do Parceiro.")) << erros.toStdString();
    EXPECT_TRUE(erros.contains("apesar de não obrigatórios, são importantes:\n\rO campo Data de Nascimento"));
    // Left at the default, the next attempt would treat ISENTO as chosen by the user, though he
    // never touched it.
    EXPECT_TRUE(cli("ISENTO")->IsNull()); // filled by the save, cleared when it failed
    EXPECT_TRUE(f.FEmEdicao);
    EXPECT_EQ(cli("NOMCLI")->AsString(), "JOAO");
    // The address row is still in editing, so typing can go on where it stopped.
    EXPECT_EQ(dm->Enderecos.State(), TDataSetState::dsEdit);
    EXPECT_EQ(gravados(), 0);

    // closing asks; "Não" closes without saving
    dlg.script.Messages.clear();
    // "Não" closes the form and drops the insertion; the count afterwards is still 0.
    dlg.script.Answers = {mrNo};
    EXPECT_TRUE(f.close());
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              "O arquivo de Clientes foi alterado. Deseja gravá-lo antes de sair da tela?");
    EXPECT_EQ(gravados(), 0);
}

TEST_F(TelaParceiro, ClosingAsksOnlyForTheUsersEditsAndSimSavesThroughOk) {
    NV_REQUIRE_DB();
    // loaded and left alone: the form closes without a question
    TfrmParceiro& f = abre();
    digita("12");
    dlg.script.Messages.clear();
    // Loading puts the partner into editing by itself, so the question must depend on real changes
    // and not on the dataset's state.
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(dlg.script.Messages.empty()) << textos(dlg.script).toStdString();
    form.reset();

    // only the partner row typed on: asked; "Cancelar" stays open, "Sim" saves
    TfrmParceiro& g = abre();
    digita("12");
    escreve(g.DBNOMTRA, "DONA MARIA");
    // close() returns false when the form refuses to go, and the edit is untouched.
    dlg.script.Answers = {mrCancel};
    EXPECT_FALSE(g.close());
    EXPECT_TRUE(g.FEmEdicao);
    dlg.script.Messages.clear();
    dlg.script.Answers = {mrYes};
    // "Sim" runs the same save as OK, and the form closes only if it succeeds. The custom page
    // wasn't entered here, and the save passes without the required Segmento.
    EXPECT_TRUE(g.close()) << textos(dlg.script).toStdString();
    EXPECT_EQ(
        Db.SelectValue("SELECT NOMTRA FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'").toString(),
        "DONA MARIA");
    form.reset();

    // undo asks before dropping the edits; "Não" keeps them
    TfrmParceiro& h = abre();
    digita("12");
    escreve(h.DBNOMTRA, "OUTRO");
    dlg.script.Messages.clear();
    dlg.script.Answers = {mrNo};
    // Esc asks before it undoes. "Não" keeps the typed value, "Sim" returns to browsing.
    tecla(&h, Qt::Key_Escape);
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].title, "Abandono de alteração");
    EXPECT_TRUE(h.FEmEdicao);
    EXPECT_EQ(cli("NOMTRA")->AsString(), "OUTRO");
    dlg.script.Answers = {mrYes};
    tecla(&h, Qt::Key_Escape);
    EXPECT_FALSE(h.FEmEdicao);
    // The table still holds the name saved by the form before, so "OUTRO" never reached it.
    EXPECT_EQ(
        Db.SelectValue("SELECT NOMTRA FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'").toString(),
        "DONA MARIA");
}

// Enter in the code field opens the partner; a partner only looked at, page after page, is left
// with Esc at once; an edit asks before it is dropped.
TEST_F(TelaParceiro, EnterOpensThePartnerAndEscLeavesAnUnchangedOneWithoutAQuestion) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    // The keys below go through real focus handling, and Enter loads the partner only when the
    // code field really has the focus.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.EditCodigo->setFocus();
    QTest::keyClicks(f.EditCodigo, "20");
    QTest::keyClick(f.EditCodigo, Qt::Key_Return);
    ASSERT_TRUE(f.FEmEdicao) << textos(dlg.script).toStdString();
    EXPECT_EQ(cli("CODCLI")->AsString(), "    20");
    // Entering a page runs its handlers, and some of them fill in defaults. Visiting every open
    // page proves that none of this counts as a change made by the user.
    for (QTabWidget* paginas : {f.Fichario, f.FicharioEnd, f.pg_fin})
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->isTabEnabled(i) && paginas->isTabVisible(i)) paginas->setCurrentIndex(i);
    dlg.script.Messages.clear();
    tecla(&f, Qt::Key_Escape);
    EXPECT_TRUE(dlg.script.Messages.empty()) << textos(dlg.script).toStdString();
    EXPECT_FALSE(f.FEmEdicao);

    // After the undo the code field is open again. A click gives it the focus, and the selected
    // old code is replaced by the typed one.
    QTest::mouseClick(f.EditCodigo, Qt::LeftButton);
    f.EditCodigo->selectAll();
    QTest::keyClicks(f.EditCodigo, "20");
    QTest::keyClick(f.EditCodigo, Qt::Key_Return);
    ASSERT_TRUE(f.FEmEdicao);
    escreve(f.DBNOMTRA, "OUTRO");
    dlg.script.Answers = {mrNo};
    tecla(&f, Qt::Key_Escape);
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              "Foram alterados dados deste parceiro. Deseja abandonar estas alterações?");
    EXPECT_TRUE(f.FEmEdicao);
}

// OK on a new partner whose address is still empty lists what is missing; the postal-code search
// is not opened for an address that has no street yet.
TEST_F(TelaParceiro, OkOnAPartnerWithoutAddressListsTheFaultsFirst) {
    NV_REQUIRE_DB();
    // Makes street and postal code required, the setting in which the postal-code search could
    // come up during a save.
    Db.ExecSQL("UPDATE TT_CFG SET CLI_ENDERE = 'T', CLI_CODCEP = 'T'");
    TfrmParceiro& f = abre();
    tecla(&f, Qt::Key_F10);
    ASSERT_EQ(dm->Clientes.State(), TDataSetState::dsInsert);
    escreve(f.DBNOMCLI, "JOAO");
    escreve(f.DBULTNOM, "PEREIRA");
    QStringList ordem;
    // Notes the postal-code search if it opens. Every dialog is cancelled, so the save would
    // continue with its messages.
    dlg.script.OnModal = [&](QDialog* d) {
        if (dynamic_cast<TfrmBuscaEndereco*>(d)) ordem << QStringLiteral("Busca Cep");
        return int(mrCancel);
    };
    dlg.script.Messages.clear();
    tecla(&f, Qt::Key_F12);
    // The messages are added after the dialogs, so the list answers what appeared and not the
    // exact order between the two kinds.
    for (const auto& m : dlg.script.Messages)
        ordem << m.text;
    ASSERT_FALSE(ordem.isEmpty());
    EXPECT_FALSE(ordem.contains("Busca Cep")) << ordem.join('|').toStdString();
    EXPECT_TRUE(ordem.join('|').contains(QStringLiteral("endereço \"RESIDÊNCIA\"")))
        << ordem.join('|').toStdString();
    EXPECT_TRUE(f.FEmEdicao); // nothing saved: the partner stays on screen to be completed
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C",
                             {{"C", cli("CODCLI")->AsString()}})
                  .toInt(),
              0);
}

// ---- finance pages ----

TEST_F(TelaParceiro, TheLimitButtonsTellTheMissingRight) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("101");
    ASSERT_EQ(dm->qrlim.RecordCount(), 2);
    struct Caso {
        int semPermissao;
        const char* mensagem;
    } casos[] = {{45, "Usuário sem permissão 45-Altera Limite de C/C."},
                 {159, "Usuário sem permissão 159-Alterar Dados Financeiros e de Conta Corrente."}};
    for (const Caso& c : casos) {
        sessao.Permissoes = todas();
        // The permission number is one more than its index, hence the subtraction; all other
        // rights are held, so only this one can cause the message.
        sessao.Permissoes[size_t(c.semPermissao - 1)] = false;
        for (QPushButton* b : {f.btIncluiLimite, f.btExcluiLimite}) {
            dlg.script.Messages.clear();
            // click() does nothing on a disabled button, and the buttons may be locked by then.
            // They're enabled again to reach the check inside the handler.
            f.btIncluiLimite->setEnabled(true);
            f.btExcluiLimite->setEnabled(true);
            b->click();
            EXPECT_EQ(textos(dlg.script), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(dm->qrlim.RecordCount(), 2);
            // No pending change either: the refusal comes before a row is added or removed.
            EXPECT_FALSE(dm->qrlim.UpdatesPending());
        }
    }
    // with both rights a limit still showing carriers is kept
    sessao.Permissoes = todas();
    dlg.script.Messages.clear();
    // Rights are complete now, yet the limit stays because carriers depend on it. The carrier grid
    // remains open so that they can be deleted first.
    f.btExcluiLimite->click();
    EXPECT_EQ(textos(dlg.script), "Para excluir o limite primeiro exclua os seus portadores!");
    EXPECT_TRUE(f.grPortadorFil->isEnabled());
    EXPECT_FALSE(dm->qr_limxfil.IsEmpty());
}

TEST_F(TelaParceiro, TheCreditScorePageShowsPointsAndWhatIsAvailable) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_CFG SET CREDIT_SCORE = 'T'");
    TfrmParceiro& f = abre();
    digita("12");
    ASSERT_TRUE(f.Fichario->isTabVisible(f.Fichario->indexOf(f.CreditScore)));
    f.Fichario->setCurrentWidget(f.CreditScore);
    ASSERT_EQ(f.tvPontos->topLevelItemCount(), 3);
    EXPECT_EQ(f.tvPontos->topLevelItem(2)->text(0), "Histórico compras na empresa");
    // The text isn't written out here, since it comes from a database function; the test asks the
    // same function and compares.
    EXPECT_EQ(f.DBSugestoes->toPlainText(),
              Db.SelectValue("SELECT CREDITSCORECADASTRO('001', '    12') FROM DUAL").toString());
    // the open instalment of the sale to her CPF and the two open ones of her boleto sale
    EXPECT_EQ(f.DBLIMCOM->text(), "369,08");
    // Available is the credit value less what is committed, 369.08 here, written with the same
    // formatting as the box uses.
    EXPECT_EQ(f.DBLIMDIS->text(), FormataValorCredito(cli("VALOR1")->AsFloat() - 369.08));
    EXPECT_TRUE(f.DBPREDIS->text().isEmpty()); // the committed instalment has no source
    // typing the maximum marks the credit as set by hand
    cli("EDICRE")->SetAsString("F");
    f.DBLIMMAX->setFocus();
    // Real key presses are needed: only typing marks the credit as set by hand, while a value
    // written from code must not.
    QTest::keyClicks(f.DBLIMMAX, "5");
    EXPECT_EQ(cli("EDICRE")->AsString(), "T");
    EXPECT_TRUE(f.DBEDICRE->isChecked());
    // Puts the setting back to "F", the value without the credit-score page.
    Db.ExecSQL("UPDATE TT_CFG SET CREDIT_SCORE = 'F'");
}

TEST_F(TelaParceiro, ALinkTypedByCodeOrNotFoundThroughTheSearch) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("20");
    // Counts every dialog that opens. With a known code the answer must be found without the
    // search, and with an unknown one it opens once.
    int dialogos = 0;
    dlg.script.OnModal = [&](QDialog*) {
        ++dialogos;
        return int(mrCancel);
    };
    f.edFilVin->SetValue("001");
    f.edCodVin->setText("12");
    // The code is typed as "12" and stored padded. The exit handler looks up the pair of branch
    // and code and shows the name.
    f.edCodVinExit();
    EXPECT_EQ(f.edNomVin->text(), "MARIA DA SILVA");
    EXPECT_EQ(cli("CODVIN")->AsString(), "    12");
    EXPECT_EQ(dialogos, 0);
    // a code nobody has: the search opens, is cancelled, and the pair goes
    f.edCodVin->setText("9999");
    f.edCodVinExit();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(f.edNomVin->text().isEmpty());
    EXPECT_TRUE(f.edCodVin->text().isEmpty());
    EXPECT_EQ(f.edFilVin->currentIndex(), -1);
    // Branch and code go together: half a pair left behind would point to no partner.
    EXPECT_TRUE(cli("FILVIN")->IsNull() && cli("CODVIN")->IsNull());
}

TEST_F(TelaParceiro, TheCreditBureauPageShowsAnUnknownChequeBookAsNone) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    // An empty text is neither yes nor no, and the combo has no item for it. Entering the page
    // turns it into "F", shown as "Não tem".
    dm->SPC.FieldByName("TEM_TC")->SetAsString("");
    f.Fichario->setCurrentWidget(f.Ficha4);
    EXPECT_EQ(dm->SPC.FieldByName("TEM_TC")->AsString(), "F");
    EXPECT_EQ(f.findChild<TDBComboBox*>("DBTEM_TC")->currentText(), "Não tem");
}

// A person's credit-bureau sheet, the default series and the cheque-fee box, typed and clicked,
// reach the partner's rows through "Salva", which gives OK its save-only picture; a company sees
// the bureau page's notice instead.
TEST_F(TelaParceiro, CreditBureauSheetSeriesAndChequeFeeAreSaved) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    // Two copies of the same icon share their cache key, so the keys tell which picture the button
    // carries without comparing pixels.
    const auto imagem = [&](int i) { return DUMMY().img_forms_cor_16.Icon(i).cacheKey(); };
    EXPECT_EQ(f.OkBtn->icon().cacheKey(), imagem(TfrmParceiro::ImagemSalvaImprime));
    digita("20"); // a company
    f.Fichario->setCurrentWidget(f.Ficha4);
    EXPECT_EQ(f.pgSPC->currentWidget(), f.tsSPCJuridica);
    // Nothing was changed on the company, so Esc leaves it without a question and the next code
    // can be typed.
    tecla(&f, Qt::Key_Escape);
    ASSERT_FALSE(f.FEmEdicao);

    digita("12"); // a married woman
    f.Fichario->setCurrentWidget(f.Ficha4);
    // The sheet is looked for inside the page in front, which proves that it's really placed there
    // for a person and not merely present somewhere in the form.
    EXPECT_EQ(f.pgSPC->currentWidget()->findChild<QWidget*>("TelaSPC"), f.TelaSPC);
    EXPECT_TRUE(f.grbSPCConjuge->isVisible());
    const auto campo = [&](const char* nome) { return f.TelaSPC->findChild<TDBEdit*>(nome); };
    for (const char* nome : {"DBFIRANT", "DBANOTRA", "DBMESTRA", "DBNUMDEP"})
        ASSERT_NE(campo(nome), nullptr) << nome;
    escreve(campo("DBFIRANT"), "ACME TINTAS");
    // Years and months of the job are typed separately but saved as months in one column: 2 years
    // and 3 months give 2 * 12 + 3 = 27, the ATUMES expected at the end.
    escreve(campo("DBANOTRA"), "2");
    escreve(campo("DBMESTRA"), "3");
    escreve(campo("DBNUMDEP"), "2");
    auto* residencia = f.TelaSPC->findChild<TDBComboBox*>("DBTIPRES");
    ASSERT_NE(residencia, nullptr);
    escolhe(residencia, residencia->IndexOfCodigo("2"));
    auto* residencia_consultada = f.TelaSPC->findChild<QCheckBox*>("DBCON_LR");
    ASSERT_NE(residencia_consultada, nullptr);
    // The expected value is worked out before the click, as the opposite of the state loaded, so
    // the test doesn't depend on what the sheet held.
    const QString conlr = residencia_consultada->isChecked() ? "F" : "T";
    QTest::mouseClick(residencia_consultada, Qt::LeftButton);

    f.Fichario->setCurrentWidget(f.Ficha3);
    escolhe(f.cb_SeriePadrao, 0); // no series: none is kept
    EXPECT_TRUE(cli("CLISER")->IsNull());
    escolhe(f.cb_SeriePadrao, f.cb_SeriePadrao->IndexOfCodigo("2"));
    EXPECT_EQ(cli("CLISER")->AsString(), "2");
    const bool isenta = f.DBISECHE->isChecked();
    QTest::mouseClick(f.DBISECHE, Qt::LeftButton);
    EXPECT_EQ(cli("ISECHE")->AsString(), isenta ? "F" : "T");

    f.Fichario->setCurrentWidget(f.Personalizado);
    // The custom page has been entered, so its required attribute is checked by the save. It's
    // filled only when empty, which leaves an existing value alone.
    if (QTreeWidgetItem* segmento = f.frCaracterizacaoCliente->ItemAtributo(4);
        segmento && segmento->text(1).isEmpty())
        segmento->setText(1, "Revenda"); // required
    dlg.script.Messages.clear();
    f.MenuItemSalva->trigger();
    EXPECT_FALSE(f.FEmEdicao) << textos(dlg.script).toStdString();
    // The button has changed from the picture for save and print to the one for saving only.
    EXPECT_EQ(f.OkBtn->icon().cacheKey(), imagem(TfrmParceiro::ImagemSalva));
    EXPECT_EQ(Db.SelectValue(
                    "SELECT CLISER || '|' || ISECHE FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'")
                  .toString(),
              QStringLiteral("2|") + (isenta ? "F" : "T"));
    EXPECT_EQ(
        Db.SelectValue("SELECT FIRANT || '|' || ATUMES || '|' || TIPRES || '|' || NUMDEP || '|' || CON_LR "
                       "FROM TT_SPC WHERE FILCLI = '001' AND CODCLI = '    12'")
            .toString(),
        "ACME TINTAS|27|2|2|" + conlr);
}

TEST_F(TelaParceiro, LeavingABranchComboChecksTheIndicatorAgain) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("101"); // indicated by the partner 12 of branch 001
    ASSERT_EQ(f.edCodGui->text(), "12");
    EXPECT_EQ(f.edNomGui->text(), "MARIA DA SILVA");
    int dialogos = 0;
    dlg.script.OnModal = [&](QDialog*) {
        ++dialogos;
        return int(mrCancel);
    };
    // Leaving the combo with the pair unchanged must not look the indicator up again, or every
    // passage through the field could open a dialog.
    f.edFilVinExit(); // nothing changed: nothing asked
    EXPECT_EQ(dialogos, 0);
    f.edFilgui->SetValue("002");
    // The handler of another branch combo is called on purpose: it also checks the indicator pair,
    // finds no partner 002/12 and opens the search.
    f.edFilVinExit(); // the guarantor's or link's combo left: the indicator 002/12 does not exist
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(f.edNomGui->text().isEmpty());
    // The search was cancelled, so the pair is cleared completely rather than put back to branch
    // 001.
    EXPECT_TRUE(cli("FILGUI")->IsNull() && cli("CODGUI")->IsNull());
}

TEST_F(TelaParceiro, EnterDoesNothingInTheLimitNote) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("101");
    TwwDBGrid* g = f.gdlimccc;
    const int observ = g->ColumnIndex("OBSERV"), carenc = g->ColumnIndex("CARENC");
    ASSERT_GE(observ, 0);
    g->setCurrentIndex(g->model()->index(0, observ));
    // In the note column Enter must leave the cell where it is; in the other column below, the
    // same key moves on to the next cell.
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().column(), observ);
    g->setCurrentIndex(g->model()->index(0, carenc));
    tecla(g, Qt::Key_Return);
    EXPECT_NE(g->currentIndex().column(), carenc);
}

TEST_F(TelaParceiro, AReferenceNoteIsKeptAsPlainText) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("20");
    ASSERT_FALSE(dm->qr_RFC.IsEmpty());
    // The field can be written only while the dataset is in editing, so this comes before the exit
    // handler.
    dm->qr_RFC.Edit();
    // Older notes may hold rich text. On leaving, the control codes are removed and only the
    // readable words are kept.
    f.DBOBSERV->setPlainText("{\\rtf1\\ansi Paga em dia.\\par}");
    f.DBOBSERVExit();
    EXPECT_EQ(dm->qr_RFC.FieldByName("OBSERV")->AsString().trimmed(), "Paga em dia.");
    // Gives up the row again, so no change of the reference stays pending when the form is
    // destroyed.
    dm->qr_RFC.Cancel();
}

TEST_F(TelaParceiro, TheRegistrationRecordPrintsAfterASaveAndSalvaPrintsNothing) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    const QString pdf = tmp.path() + QStringLiteral("/ficha.pdf");
    QStringList impressos;
    QString texto;
    // The preview is recognised by its class and made to print into a PDF file in the temporary
    // folder. Its printed items are then collected as text; every other dialog is cancelled.
    dlg.script.OnModal = [&](QDialog* d) {
        auto* r = dynamic_cast<TFRMRELATORIOS*>(d);
        if (!r) return int(mrCancel);
        impressos << r->Report()->Name;
        // The device and the file name must be set before Print, which reads both.
        r->Report()->DeviceType = QStringLiteral("PDFFile");
        r->Report()->TextFileName = pdf;
        r->Report()->Print();
        // The items exist only after the report has run, so the pages are read after Print.
        for (const TReportPageContent& p : r->Report()->Document()->Pages)
            for (const TReportItem& i : p.Items)
                texto += i.Text + QLatin1Char('\n');
        return int(mrCancel);
    };
    tecla(&f, Qt::Key_F12);
    ASSERT_EQ(impressos, QStringList{"rpHisParCadastros"}) << textos(dlg.script).toStdString();
    EXPECT_FALSE(f.FEmEdicao);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Today's date in words is taken from the server with its month function, which saves the test
    // from repeating Portuguese month names.
    const QString data =
        Db.SelectValue(
              "SELECT TO_CHAR(AGORA(), 'DD') || ' de ' || INITCAP(NOMEMES(EXTRACT(MONTH FROM AGORA()), 9)) "
              "|| ' de ' || TO_CHAR(AGORA(), 'YYYY')")
            .toString();
    // The credit limit in words comes from the database function too, so the test follows the
    // partner's value if the demo data change.
    const QString limite =
        Db.SelectValue("SELECT EXTENSO(VALOR1) FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'")
            .toString();
    EXPECT_TRUE(texto.contains(data)) << data.toStdString();
    EXPECT_TRUE(texto.contains(limite)) << limite.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("MARIA DA SILVA")));

    // "Salva" saves and prints nothing, from then on
    digita("12");
    escreve(f.DBNOMTRA, "DONA MARIA");
    impressos.clear();
    // This way of saving skips the report and also switches printing off for the next saves of
    // this form.
    f.MenuItemSalvaClick();
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_FALSE(f.FEmEdicao);
    EXPECT_FALSE(f.ImprimeAposGravar);
    EXPECT_EQ(
        Db.SelectValue("SELECT NOMTRA FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '    12'").toString(),
        "DONA MARIA");
}

TEST_F(TelaParceiro, ContactsDigitsReasonsAndObservationLinesOnTheForm) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_CLI SET SIGNAT = 7, CODINA = NULL, OBSERV = 'CLIENTE DESDE 2019' "
               "WHERE FILCLI = '001' AND CODCLI = '    12'");
    TfrmParceiro& f = abre();
    digita("12");
    EXPECT_EQ(f.grbParentes->title(), "Outros Parentes"); // a married natural person

    // the numeric edits take digits; other typing keys beep, moving keys pass
    const int beeps = dlg.script.Beeps;
    f.DBNUMFON->setFocus();
    f.DBNUMFON->setText("3885");
    // Two of the four keys are digits and extend "3885" to "388541"; the letter and the dash are
    // refused with one beep each, which makes two.
    QTest::keyClicks(f.DBNUMFON, "4a1-");
    EXPECT_EQ(f.DBNUMFON->text(), "388541");
    EXPECT_EQ(dlg.script.Beeps, beeps + 2);
    // The cursor key has no text to refuse, so the number of beeps stays the same.
    QTest::keyClick(f.DBNUMFON, Qt::Key_Left);
    EXPECT_EQ(dlg.script.Beeps, beeps + 2);

    // the contact that receives the bank slips stays until another one is chosen
    cli("CONBOL")->SetAsInteger(1);
    f.btExcluiParentes->click();
    EXPECT_EQ(dlg.script.Messages.back().text, "Altere ou exclua seu contato para envio de boleto.");
    // The form goes to the finance page, where the contact for the slips is chosen, so the user
    // can change it at once.
    EXPECT_EQ(f.Fichario->currentWidget(), f.Ficha3);
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
    // With no contact chosen for the slips, the same button removes the row.
    cli("CONBOL")->Clear();
    f.btExcluiParentes->click();
    EXPECT_EQ(dm->Parentes.RecordCount(), 0);

    // a reason of the menu deactivates with its reason; the button reactivates without one
    QAction* motivo = f.pm_Desativa->findChild<QAction*>("miMotivo3");
    ASSERT_NE(motivo, nullptr);
    motivo->trigger();
    // Deactivating turns the sign of SIGNAT: 7 becomes -7. The old value is not lost, so
    // activating again gives exactly 7 back.
    EXPECT_EQ(cli("SIGNAT")->AsInteger(), -7);
    EXPECT_EQ(cli("CODINA")->AsInteger(), 3);
    f.btnDesativa->click();
    EXPECT_EQ(cli("SIGNAT")->AsInteger(), 7);
    EXPECT_TRUE(cli("CODINA")->IsNull());

    // without permission 393 lines are added after the text kept
    sessao.Permissoes[393 - 1] = false;
    // The form was opened while the right was held, so the rule is applied again by hand after the
    // permission is taken away.
    f.HabilitaObservacao(false);
    EXPECT_FALSE(f.tbObs->isHidden());
    dlg.script.OnModal = [](QDialog* d) {
        auto* caixa = qobject_cast<QInputDialog*>(d);
        if (!caixa) return int(mrCancel);
        // Checked inside the handler, because the input box exists only while its question is
        // open.
        EXPECT_EQ(caixa->windowTitle(), "Nova linha de Observação do Parceiro");
        caixa->setTextValue(QStringLiteral("PAGA EM DIA"));
        return int(mrOk);
    };
    f.findChild<QPushButton*>("btAdicionaObs")->click();
    // The new line goes after the old text with a line break between them; without 393 the earlier
    // text itself can't be altered.
    EXPECT_EQ(cli("OBSERV")->AsString(), "CLIENTE DESDE 2019\nPAGA EM DIA");
}

// ---- person type, names, marital status and documents as the user edits them ----

TEST_F(TelaParceiro, APersonMadeACompanyLosesSpouseSexAndStatusAndIsRelabelled) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12"); // a married woman with her spouse linked
    EXPECT_EQ(f.lblNome->text(), "Nome:");
    EXPECT_EQ(f.lblDATNAS->text(), "Nascimento:");
    EXPECT_FALSE(f.grbConjuge->isHidden());
    EXPECT_EQ(f.grbConjuge->title(), "Cônjuge:");
    EXPECT_FALSE(f.DBCODCRC->isHidden());
    EXPECT_TRUE(f.DBNUMDOCEND->isHidden());
    EXPECT_EQ(f.Fichario->tabText(f.Fichario->indexOf(f.Ficha4)), "S&PC");

    // Index 1 is the company. A company has no spouse, sex or marital status, so these values are
    // cleared and not just hidden; otherwise they would be saved unseen.
    escolhe(f.DBFLGTIP, 1);
    EXPECT_EQ(cli("FLGTIP")->AsInteger(), 1);
    EXPECT_TRUE(cli("CONJUG")->IsNull());
    EXPECT_TRUE(cli("CODCON")->IsNull());
    EXPECT_EQ(cli("CODSEX")->AsInteger(), 0);
    EXPECT_EQ(cli("ESTCIV")->AsInteger(), 0);
    EXPECT_EQ(f.lblNome->text(), "Razão Social:");
    EXPECT_EQ(f.lblSobrenome->text(), "Nome Fantasia:");
    EXPECT_EQ(f.lblDATNAS->text(), "Fundação:");
    // The spouse's box isn't hidden for a company but used for its main contact, under another
    // title.
    EXPECT_EQ(f.grbConjuge->title(), "Contato Principal:");
    EXPECT_TRUE(f.DBCODSEX->isHidden());
    EXPECT_TRUE(f.DBESTCIV->isHidden());
    EXPECT_FALSE(f.DBPOREMP->isHidden());
    EXPECT_TRUE(f.DBCODCRC->isHidden());
    // Document of the address and the professional number change places: the first is shown for a
    // company, the second for a person.
    EXPECT_FALSE(f.DBNUMDOCEND->isHidden());
    EXPECT_EQ(f.Fichario->tabText(f.Fichario->indexOf(f.Ficha4)), "&Livre");
    EXPECT_EQ(f.Fichario->tabText(f.Fichario->indexOf(f.Ficha6)), "Cont&atos");

    // an entity defaults its kind; back to a person, "Indefinido" becomes "Solteiro(a)"
    escolhe(f.DBFLGTIP, 2);
    EXPECT_EQ(cli("DETTIP")->AsString(), "O");
    EXPECT_FALSE(f.cb_TipoEntidade->isHidden());
    // Going back must undo what the entity added: DETTIP becomes null again, and ESTCIV moves from
    // 0 to 1, since a person can't stay "Indefinido".
    escolhe(f.DBFLGTIP, 0);
    EXPECT_TRUE(cli("DETTIP")->IsNull());
    EXPECT_TRUE(f.cb_TipoEntidade->isHidden());
    EXPECT_EQ(cli("ESTCIV")->AsInteger(), 1);
    EXPECT_TRUE(f.grbConjuge->isHidden()); // single: no spouse
    EXPECT_EQ(f.grbConjuge->title(), "Cônjuge:");
}

TEST_F(TelaParceiro, JoinedNamesOfAPersonSplitForACompanyAndNamesAreTrimmed) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_CFG SET UNE_NOME_SOBRENOME = 'T'");
    TfrmParceiro& f = abre();
    digita("12");
    // Both names are shown in one box: "MARIA DA SILVA" and "SANTOS" become one text and the
    // surname is emptied while the form is open.
    EXPECT_EQ(cli("NOMCLI")->AsString(), "MARIA DA SILVA SANTOS");
    EXPECT_EQ(cli("ULTNOM")->AsString(), "");
    EXPECT_TRUE(f.DBULTNOM->isHidden());
    EXPECT_EQ(f.lblNome->text(), "Nome completo (Nome/Sobrenome):");
    EXPECT_TRUE(f.NomesUnidos);
    // the joined layout is not an edit of the user's
    dlg.script.Messages.clear();
    EXPECT_FALSE(f.DadosAlterados(true));

    // A company needs two separate names, so the joined text is split again into the same parts it
    // was made from.
    escolhe(f.DBFLGTIP, 1);
    EXPECT_EQ(cli("NOMCLI")->AsString(), "MARIA DA SILVA");
    EXPECT_EQ(cli("ULTNOM")->AsString(), "SANTOS");
    EXPECT_FALSE(f.DBULTNOM->isHidden());
    EXPECT_FALSE(f.NomesUnidos);

    f.DBULTNOM->setText("  SANTOS LTDA  ");
    // The handler serves several name boxes and is told which one was left; it trims the text in
    // the box and in the field.
    f.DBNOMCLIExit(f.DBULTNOM);
    EXPECT_EQ(f.DBULTNOM->text(), "SANTOS LTDA");
    EXPECT_EQ(cli("ULTNOM")->AsString(), "SANTOS LTDA");
}

TEST_F(TelaParceiro, TheMaritalStatusKeepsOrDropsTheSpouseAndRefusesIndefinido) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    // the status already accepted, chosen again: the spouse stays
    escolhe(f.DBESTCIV, 2);
    EXPECT_EQ(cli("CODCON")->AsString(), "    13");
    EXPECT_FALSE(f.gb_CodConjuge->isHidden());

    escolhe(f.DBESTCIV, 4); // divorced
    EXPECT_TRUE(cli("CODCON")->IsNull());
    EXPECT_TRUE(cli("CONJUG")->IsNull());
    EXPECT_EQ(cli("ESTCIV")->AsInteger(), 4);
    // OLDESTCIV keeps the last status accepted. It's what lets the form tell a real change from
    // the same status chosen again, which must not drop the spouse.
    EXPECT_EQ(cli("OLDESTCIV")->AsInteger(), 4);
    EXPECT_EQ(cli("SEXCON")->AsInteger(), 0);
    EXPECT_TRUE(f.grbConjuge->isHidden());
    EXPECT_TRUE(f.gb_CodConjuge->isHidden());

    // A stable union has a partner like a marriage, so the spouse's boxes come back, but empty.
    escolhe(f.DBESTCIV, 5); // stable union
    EXPECT_FALSE(f.grbConjuge->isHidden());
    EXPECT_FALSE(f.gb_CodConjuge->isHidden());

    dlg.script.Messages.clear();
    // A person can't be given status 0; the choice is answered by exactly one error message.
    escolhe(f.DBESTCIV, 0);
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Pessoa Física não pode ter Estado Civil Indefinido!");
    EXPECT_EQ(dlg.script.Messages[0].title, "Erro");
}

TEST_F(TelaParceiro, DocumentsFollowTheTypeOfDocumentAndReachTheAddresses) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("20"); // a company with two addresses, the second with its own CNPJ
    TQuery& end = dm->Enderecos;
    // Starts on address 1, so that the move to address 2 below can only come from the document.
    ASSERT_TRUE(end.Locate("NUMEND", 1));

    // the number of the second address brings it, and changes nothing
    cli("NUMDOC")->SetAsString("11222333000262");
    f.DBNUMDOCExit();
    EXPECT_EQ(end.FieldByName("NUMEND")->AsInteger(), 2);
    // Finding an address by its number is only a move; no field may be written by it.
    EXPECT_FALSE(end.UpdatesPending());
    // a number no address carries goes to the current one
    cli("NUMDOC")->SetAsString("11222333000343");
    f.DBNUMDOCExit();
    EXPECT_EQ(end.FieldByName("NUMEND")->AsInteger(), 2);
    EXPECT_EQ(end.FieldByName("NUMDOC")->AsString(), "11222333000343");

    // a company's state registration is copied into its first address
    cli("INSEST")->SetAsString("110042490114");
    f.DBFLGTIPExit();
    // Goes to the first address explicitly, since the previous step left the second one current
    // and the copy concerns the first.
    end.First();
    const int primeiro = end.FieldByName("NUMEND")->AsInteger();
    EXPECT_EQ(end.FieldByName("INSEST")->AsString(), "110042490114");
    // made a person, the addresses lose that copy
    escolhe(f.DBFLGTIP, 0);
    f.DBFLGTIPExit();
    ASSERT_TRUE(end.Locate("NUMEND", primeiro));
    EXPECT_TRUE(end.FieldByName("INSEST")->IsNull());
    EXPECT_EQ(f.lblINSESTEnd->text(), "Inscrição Rural/Outros");

    // an identity card shows its issuing fields and makes no taxpayer; a reseller is one
    cli("CONTRIBUINTE")->SetAsString("T");
    f.EditDoc->SetValue("RG");
    // SetValue moves the combo without the signal of a user's choice, so it's emitted by hand to
    // run the handler.
    emit f.EditDoc->activated(f.EditDoc->currentIndex());
    EXPECT_FALSE(f.DBID_ORG->isHidden());
    EXPECT_EQ(cli("CONTRIBUINTE")->AsString(), "F");
    f.EditDoc->SetValue("IE");
    emit f.EditDoc->activated(f.EditDoc->currentIndex());
    EXPECT_TRUE(f.DBID_ORG->isHidden());
    // Found by its text and not by a fixed position, so the test holds if the items are reordered.
    escolhe(f.cb_isento, f.cb_isento->findText("Revenda"));
    EXPECT_EQ(cli("CONTRIBUINTE")->AsString(), "T");

    // a contact e-mail without "@"
    dlg.script.Messages.clear();
    f.DBE_MCON->setText("maria.gmail.com");
    // The handler only warns: one message for a text without "@".
    f.DBE_MCONExit();
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "O endereço de e-mail digitado não é válido.");
}

TEST_F(TelaParceiro, RegistrationDateCountryAndTheDependentFinanceBoxes) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12");
    dlg.script.Messages.clear();
    // The date is measured against the server's clock and not the computer's; two days ahead is
    // beyond any difference of time zones.
    cli("DATOPE")->SetAsDateTime(dm->DataHoraServidor().addDays(2));
    f.DBDATOPEExit();
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Data de cadastro não pode ser posterior à data atual.");
    EXPECT_FALSE(cli("DATOPE")->IsNull()); // the value stays

    // Any country but Brazil marks the partner as foreign and locks the document query, which
    // exists for Brazilian documents only.
    f.DBCODPAI->SetValue("0639"); // another country
    f.DBCODPAIExit();
    EXPECT_EQ(cli("ESTRAN")->AsString(), "T");
    EXPECT_FALSE(f.bt_ConsultaDocumento->isEnabled());

    cli("NAODIV")->SetAsString("F");
    // A limit is entered first, so the test can see it being removed when NAODIV is "F". With "T"
    // the box can be edited again.
    cli("LIMCHE")->SetAsFloat(300);
    f.DBNAODIVClick();
    EXPECT_TRUE(cli("LIMCHE")->IsNull());
    EXPECT_TRUE(f.ed_limiteche->ReadOnly());
    cli("NAODIV")->SetAsString("T");
    f.DBNAODIVClick();
    EXPECT_FALSE(f.ed_limiteche->ReadOnly());

    cli("SIMPLE")->SetAsString("F");
    cli("REGMEI")->SetAsString("T");
    // The handler runs after the fields were set, as after a click. Without SIMPLE there can be no
    // REGMEI, so it's cleared and its box locked.
    f.DBSIMPLEClick();
    EXPECT_EQ(cli("REGMEI")->AsString(), "F");
    EXPECT_FALSE(f.DBREGMEI->isEnabled());
}

// ---- the municipality of an address and the custom fields ----

TEST_F(TelaParceiro, TheMunicipalityIsChosenAmongThoseOfTheAddressState) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    digita("12"); // an address in São Paulo
    TQuery& end = dm->Enderecos;
    EXPECT_EQ(f.DBCODIBG->currentText(), "São Paulo");
    EXPECT_TRUE(f.edNOMCID->isHidden());

    // Opening the list narrows it to the state of the address. The test calls the handler itself,
    // because no list is really dropped down.
    f.DBCODIBGBeforeDropDown();
    QStringList oferecidos;
    for (int i = 0; i < f.DBCODIBG->count(); ++i)
        oferecidos << f.DBCODIBG->Descricao(i);
    EXPECT_TRUE(oferecidos.contains("Santa Bárbara d'Oeste"));
    EXPECT_FALSE(oferecidos.contains("Niterói"));
    escolhe(f.DBCODIBG, f.DBCODIBG->IndexOfCodigo("3545803"));
    EXPECT_EQ(end.FieldByName("CODIBG")->AsString(), "3545803");
    // The city name is written along with its code, in capitals and without accents, unlike the
    // name shown in the combo.
    EXPECT_EQ(end.FieldByName("NOMCID")->AsString(), "SANTA BARBARA D'OESTE");
    EXPECT_GT(f.DBCODIBG->IndexOfCodigo("3303302"), -1); // the whole list again

    // a foreign address: a free city name, the Brazilian codes cleared
    f.Brasileira(1, false);
    // The combo of Brazilian municipalities gives way to a free text box, and the old code is
    // cleared so it can't contradict the typed city.
    EXPECT_TRUE(f.DBCODIBG->isHidden());
    EXPECT_FALSE(f.edNOMCID->isHidden());
    EXPECT_TRUE(end.FieldByName("CODIBG")->IsNull());
    EXPECT_EQ(end.FieldByName("FLGNAC")->AsString(), "T");
}

TEST_F(TelaParceiro, CustomFieldsAreTypedInTheirPanelsAndSaved) {
    NV_REQUIRE_DB();
    // Removes the custom rows of this partner, so the first typed value has to create them and not
    // merely change them.
    Db.ExecSQL("DELETE FROM TP_CLI WHERE CODCLI = '    12'");
    Db.ExecSQL("DELETE FROM TP_END WHERE CODCLI = '    12'");
    TfrmParceiro& f = abre();
    digita("12");
    f.Fichario->setCurrentWidget(f.Personalizado);
    auto* time = qobject_cast<QLineEdit*>(f.RecViewCliente->Editor("TIME_FUTEBOL"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->isReadOnly());
    // leaving the editor writes the text: the partner had no row, now it has one
    time->setFocus();
    time->setText("PALMEIRAS");
    // A focus-out event sent directly makes the editor write its value, without depending on an
    // active window. The same event object is used again for the address editor.
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(time, &saida);
    EXPECT_EQ(dm->ClienteTP.FieldByName("TIME_FUTEBOL")->AsString(), "PALMEIRAS");
    // The new row has taken over the partner's key; without it the value would belong to nobody.
    EXPECT_EQ(dm->ClienteTP.FieldByName("CODCLI")->AsString(), "    12");

    f.Fichario->setCurrentWidget(f.Ficha2);
    f.FicharioEnd->setCurrentWidget(f.tsPersonalizadoEnd);
    auto* portaria = qobject_cast<QLineEdit*>(f.RecViewEnd->Editor("PORTARIA_24H"));
    ASSERT_NE(portaria, nullptr);
    // The address panel writes to the row of the current address, number 1 here, which the last
    // query names in its condition.
    portaria->setText("S");
    QCoreApplication::sendEvent(portaria, &saida);

    QTreeWidgetItem* segmento = f.frCaracterizacaoCliente->ItemAtributo(4); // required
    ASSERT_NE(segmento, nullptr);
    segmento->setText(1, "Revenda");
    dlg.script.Messages.clear();
    tecla(&f, Qt::Key_F12);
    EXPECT_FALSE(f.FEmEdicao) << textos(dlg.script).toStdString();
    EXPECT_EQ(Db.SelectValue("SELECT TIME_FUTEBOL FROM TP_CLI WHERE FILCLI = '001' AND CODCLI = '    12'")
                  .toString(),
              "PALMEIRAS");
    EXPECT_EQ(Db.SelectValue("SELECT PORTARIA_24H FROM TP_END WHERE FILCLI = '001' AND CODCLI = '    12' "
                             "AND NUMEND = 1")
                  .toString(),
              "S");
}

TEST_F(TelaParceiro, F4OpensThePartnerChosenInTheSearchAndACancelledSearchChangesNothing) {
    NV_REQUIRE_DB();
    TfrmParceiro& f = abre();
    int buscas = 0;
    // The search is replaced by a function that reports a cancelled choice. It counts its calls,
    // which shows whether F4 got through.
    f.LocalizaParceiro = [&](QString&, QString&) {
        ++buscas;
        return false;
    };
    tecla(&f, Qt::Key_F4);
    EXPECT_EQ(buscas, 1);
    EXPECT_FALSE(f.FEmEdicao);
    EXPECT_TRUE(f.btnBusca->isEnabled());

    f.LocalizaParceiro = [&](QString& filial, QString& codigo) {
        ++buscas;
        filial = "001";
        // The search hands back the code already padded, and the form opens it as it is.
        codigo = "    20";
        return true;
    };
    tecla(&f, Qt::Key_F4);
    EXPECT_EQ(buscas, 2);
    EXPECT_TRUE(f.FEmEdicao);
    EXPECT_EQ(cli("CODCLI")->AsString(), "    20");
    EXPECT_EQ(f.DBNOMCLI->text(), "CONSTRUTORA D'AVILA LTDA");
    EXPECT_FALSE(f.btnBusca->isEnabled());
    // The key follows the state of the button: with a partner open, the search isn't called and
    // the count stays at 2.
    tecla(&f, Qt::Key_F4); // disabled while a partner is open
    EXPECT_EQ(buscas, 2);
}

// A box of the new partner's address left by a click on another box keeps what was typed, as one
// left by Tab does.
TEST_F(TelaParceiro, AnAddressBoxLeftByAClickKeepsWhatWasTyped) {
    NV_REQUIRE_DB();
    // Null when the insertion was refused or the window didn't become active; the clicks below
    // would then have no effect.
    TfrmParceiro* novo = novoNoEndereco();
    ASSERT_NE(novo, nullptr);
    TfrmParceiro& f = *novo;
    // Each box is paired with the one clicked next and with the field that must hold the text
    // afterwards. Going back to a box already filled is part of the test, since it must keep its
    // value too.
    const struct {
        TDBEdit* caixa;
        const char* texto;
        TDBEdit* proxima;
        const char* campo;
    } casos[] = {{f.DBENDERECli, "RUA DA BAHIA", f.DBNUMEROCli, "ENDERE"},
                 {f.DBNUMEROCli, "1200", f.DBBAIRROCli, "NUMERO"},
                 {f.DBBAIRROCli, "CENTRO", f.DBENDERECli, "BAIRRO"},
                 {f.DBCOMPLECli, "FUNDOS", f.DBNUMEROCli, "COMPLE"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        ASSERT_TRUE(c.caixa->isVisible() && c.caixa->isEnabled());
        QTest::mouseClick(c.caixa, Qt::LeftButton);
        QTest::keyClicks(c.caixa, QLatin1String(c.texto));
        // A real click moves the focus and so makes the first box write its text; no handler is
        // called by hand here.
        QTest::mouseClick(c.proxima, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Field and box are both checked: the text must have reached the row and must still be
        // shown after the row was refreshed.
        EXPECT_EQ(dm->Enderecos.FieldByName(QLatin1String(c.campo))->AsString().trimmed(),
                  QLatin1String(c.texto))
            << textos(dlg.script).toStdString();
        EXPECT_EQ(c.caixa->text().trimmed(), QLatin1String(c.texto));
    }
}

// The whole postal code typed into its first box: the last 3 digits go on into the box beside it;
// a code pasted with its dash is split between the two. Both reach the address's fields.
TEST_F(TelaParceiro, AWholePostalCodeTypedOrPastedFillsBothBoxes) {
    NV_REQUIRE_DB();
    TfrmParceiro* novo = novoNoEndereco();
    ASSERT_NE(novo, nullptr);
    TfrmParceiro& f = *novo;
    // Reads the two fields of the row and not the boxes, to prove that the digits were really
    // written.
    const auto cep = [&] {
        return dm->Enderecos.FieldByName("CODCEP")->AsString() + QLatin1Char('|') +
               dm->Enderecos.FieldByName("CODLOG")->AsString();
    };
    // The digits are then sent one by one to whichever widget has the focus. After the fifth the
    // focus moves on by itself, so 011 lands in the second box.
    QTest::mouseClick(f.DBCODCEPCLI, Qt::LeftButton);
    for (const QChar c : QStringLiteral("30160011"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    EXPECT_EQ(QApplication::focusWidget(), f.DBCODLOGCli);
    EXPECT_EQ(f.DBCODCEPCLI->text() + QLatin1Char('|') + f.DBCODLOGCli->text(), "30160|011");
    // The second box writes its text only when it's left, so another box is clicked before the
    // fields are read.
    QTest::mouseClick(f.DBNUMEROCli, Qt::LeftButton);
    EXPECT_EQ(cep(), "30160|011") << textos(dlg.script).toStdString();

    QGuiApplication::clipboard()->setText(QStringLiteral("01310-100"));
    QTest::mouseClick(f.DBCODCEPCLI, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.DBCODCEPCLI);
    QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // The paste is caught by the first box: "01310-100" is longer than its five places, the dash
    // is dropped, and the halves 01310 and 100 replace both old values.
    QCoreApplication::sendEvent(f.DBCODCEPCLI, &colar);
    EXPECT_EQ(f.DBCODCEPCLI->text() + QLatin1Char('|') + f.DBCODLOGCli->text(), "01310|100");
    QTest::mouseClick(f.DBNUMEROCli, Qt::LeftButton);
    EXPECT_EQ(cep(), "01310|100") << textos(dlg.script).toStdString();
}
