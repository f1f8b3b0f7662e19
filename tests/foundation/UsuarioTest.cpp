/*
 * Checks finding a user, checking the password, the older digests, the schema owner, and how
 * permission flags reach menus and toolbars. The fixture adds four users covering the cases that
 * matter: one with an external code, one inactive, one with a quote in the name and one with only
 * the older digests. The permission test needs no database; it builds real Qt menus and reads
 * their state after the flags are applied.
 */
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QMenu>
#include <QToolBar>

class UsuarioTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        Db.ExecSQL("DELETE FROM TT_USU WHERE CODUSU IN ('942','943','944','945')");
        Db.ExecSQL("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, CODEXT, CSENHA, SIGNAT) VALUES "
                   "('001','942','QUARENTA','0000000042', :MD5, 2),"
                   "('001','943','INATIVO', NULL, :MD5, -2),"
                   "('001','944','D''AVILA', NULL, :MD5, 2)",
                   {{"MD5", MD5Hexa("segredo")}});
        // a user still on the older digests
        Db.ExecSQL("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, SENHA1, SENHA2, SIGNAT) VALUES "
                   "('001','945','LEGADO', :S1, :S2, NULL)",
                   {{"S1", CodificaSenha("001", "945", 1, "velha")},
                    {"S2", CodificaSenha("001", "945", 2, "velha")}});
    }
    TDatabase geral{"DBGeral"};
};

TEST_F(UsuarioTest, LookUpByNameOrExternalCode) {
    QString f, c;
    // A short number finds the ten-digit code 0000000042; leading zeros and blanks around it make
    // no difference.
    EXPECT_TRUE(LocalizaUsuario("42", f, c));
    EXPECT_EQ(c, "942");
    EXPECT_TRUE(LocalizaUsuario(" 0042 ", f, c));
    EXPECT_TRUE(LocalizaUsuario("quarenta", f, c));
    // The marker shows that a failed search leaves the output arguments as they were.
    f = c = "intacto";
    EXPECT_FALSE(LocalizaUsuario("INATIVO", f, c));
    EXPECT_EQ(c, "intacto");
    EXPECT_FALSE(LocalizaUsuario("X' OR '1'='1", f, c));
    EXPECT_TRUE(LocalizaUsuario("d'avila", f, c));
    EXPECT_EQ(c, "944");
}

TEST_F(UsuarioTest, Authentication) {
    QString f, c, p;
    // Blanks around the password are dropped, and on success the last argument receives the 1000
    // permission flags.
    EXPECT_TRUE(AutenticaUsuario("0000000042", " segredo ", f, c, p));
    EXPECT_EQ(p.size(), 1000);
    EXPECT_FALSE(AutenticaUsuario("42", "segredo", f, c, p));       // the code must be typed whole
    EXPECT_FALSE(AutenticaUsuario("quarenta", "segredo", f, c, p)); // not upper-cased
    EXPECT_FALSE(AutenticaUsuario("QUARENTA", "errada", f, c, p));
    EXPECT_FALSE(AutenticaUsuario("INATIVO", "segredo", f, c, p)); // an inactive user is refused
    EXPECT_FALSE(AutenticaUsuario("X' OR '1'='1", "segredo", f, c, p));
    EXPECT_TRUE(AutenticaUsuario("D'AVILA", "segredo", f, c, p));
    EXPECT_TRUE(AutenticaUsuario("LEGADO", "velha", f, c, p));
    EXPECT_EQ(c, "945");
    EXPECT_FALSE(AutenticaUsuario("LEGADO", "nova", f, c, p));
    // A password of blanks only is refused for the older digests too.
    EXPECT_FALSE(AutenticaUsuario("LEGADO", "   ", f, c, p));
    EXPECT_TRUE(ValidaSenhaUsuario("VENDEDOR", "vendedor"));
}

TEST(CodificaSenha, OlderDigests) {
    QString d1 = CodificaSenha("001", "  7", 1, "abc");
    EXPECT_FALSE(d1.isEmpty());
    EXPECT_LE(d1.size(), 10);
    // Blanks around the password do not change the digest, but the digest number does.
    EXPECT_EQ(d1, CodificaSenha("001", "  7", 1, " abc "));
    EXPECT_NE(d1, CodificaSenha("001", "  7", 2, "abc"));
    // An empty password or a blank branch gives an empty digest and no error.
    EXPECT_EQ(CodificaSenha("001", "  7", 1, ""), "");
    EXPECT_EQ(CodificaSenha(" ", "  7", 1, "abc"), "");
    // The user code has to convert to a number: blanks in front are accepted, a letter is not.
    EXPECT_THROW(CodificaSenha("001", "X7", 1, "abc"), EConvertError);
}

TEST_F(UsuarioTest, SchemaOwner) {
    EXPECT_EQ(DonoBanco(true).toUpper(), "NORVEL");
    geral.Disconnect(); // a failing owner query falls back to the default owner
    EXPECT_EQ(DonoBanco(true), "NORVEL");
}

TEST(Permissoes, MenusAndToolbarsFollowTheFlags) {
    // Qt needs an application object before any widget is created.
    EnsureApp();
    QMenu menu;
    QAction* a1 = menu.addAction("Parceiros");
    // The Tag property carries the permission number; permission n is read from index n - 1 of the
    // text.
    a1->setProperty("Tag", 1);
    QMenu* sub = menu.addMenu("Vendas");
    QAction* a2 = sub->addAction("DAV");
    a2->setProperty("Tag", 29);
    QAction* semTag = sub->addAction("Sobre");
    QAction* grande = sub->addAction("Fora");
    grande->setProperty("Tag", 1001);
    // 1001 lies beyond the 1000 flags. Disabled beforehand, the item shows that such a number is
    // left alone.
    grande->setEnabled(false);
    QMenu* guardado = menu.addMenu("Guardado");
    guardado->menuAction()->setProperty("Tag", 2);
    QAction* dentro = guardado->addAction("Filho");
    dentro->setProperty("Tag", 3);
    // Starts disabled: permission 3 is granted below, so it would become enabled if the walk went
    // into a refused submenu.
    dentro->setEnabled(false);

    QString texto(1000, 'N');
    texto[28] = 'S'; // permission 29
    texto[2] = 'S';  // permission 3, under a guarded header: never reached
    TPermissoes p = MontaPermissoes(texto, false);
    EXPECT_EQ(AplicaPermissoesMenu(&menu, p), 0);
    EXPECT_FALSE(a1->isEnabled());
    EXPECT_TRUE(a2->isEnabled());
    // An item without a Tag needs no permission and keeps its state.
    EXPECT_TRUE(semTag->isEnabled());
    EXPECT_FALSE(grande->isEnabled());
    EXPECT_FALSE(guardado->menuAction()->isEnabled());
    EXPECT_FALSE(dentro->isEnabled());

    QToolBar barra;
    QAction* b1 = barra.addAction("Parceiro");
    b1->setProperty("Tag", 1);
    QAction* b0 = barra.addAction("Sempre");
    AplicaPermissoesBarra(&barra, p);
    // Toolbar actions are hidden when refused, whereas menu items are greyed out.
    EXPECT_FALSE(b1->isVisible());
    EXPECT_TRUE(b0->isVisible());

    // With true the text does not count: even an empty one grants the permissions.
    TPermissoes mestre = MontaPermissoes(QString(), true);
    AplicaPermissoesMenu(&menu, mestre);
    AplicaPermissoesBarra(&barra, mestre);
    EXPECT_TRUE(a1->isEnabled());
    EXPECT_TRUE(b1->isVisible());
    EXPECT_FALSE(MontaPermissoes("SS", false)[2]); // shorter text denies
}
