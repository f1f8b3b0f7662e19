/*
 * Checks how the main window keeps its preferences: reading them from the ini file into the shared
 * Sessao and the menu items, saving them again, and loading the branch's settings from the
 * database. A Janela gives each test its own folder, ini file and window, and frees the session at
 * the end. Tests write the ini file or Sessao, call the window's methods and look at all three
 * places, since a value is right only when file, session and menu agree. The flags of the branch
 * have to be set before the offered document types or the column menu are built, because both are
 * filtered by them. The database tests at the end get those flags from tables instead.
 */
#include "foundation/NVUArquivoIni.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Segredos.h"
#include "shell/NVFPRINC.h"
#include "shell/nvfConfi.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The value is above the int range, so the cast gives a negative number; the session keeps colours
// as int, and the comparison needs the same bits.
constexpr int clAppWorkSpace = int(0xFF00000Cu);

// A private temporary folder (and so a private ini file) and the main window.
struct Janela {
    // The members are destroyed in reverse order, so the folder outlives everything that reads or
    // writes in it.
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    Janela() {
        EnsureApp();
        // The secrets file and both folders are chosen before the window is created, so nothing it
        // reads can come from the real user's settings.
        qputenv("NV_SECRETS_FILE", (dir.path() + QStringLiteral("/segredos.ini")).toUtf8());
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        menu = std::make_unique<TfrmMenu>();
        // The items have to exist before item() can find them and before le() can set their
        // checks.
        menu->CriaMenusPreferencias();
    }
    ~Janela() {
        // The window goes before the session it works on, and the folders are reset only after
        // both are gone.
        menu.reset();
        LiberaSessao();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
        qunsetenv("NV_SECRETS_FILE");
    }
    // A misspelt name is reported here with its text, which a failure at the caller's line would
    // not show.
    QAction* item(const char* nome) const {
        QAction* a = menu->ItemPreferencia(QString::fromLatin1(nome));
        EXPECT_NE(a, nullptr) << nome;
        return a;
    }
    // Order matters: the values are read first, then applied to the window, and the column menu is
    // built last.
    void le() {
        menu->LeIniFile();
        menu->AplicaPreferencias();
        menu->MontaMenuColunas();
    }
    // Each call gives a new object on the same file, so a test sees what the window has written
    // and the other way round.
    static TIniFile ini() { return TIniFile(ArquivoIni()); }
    // The branch allows every document type.
    static void tudoPermitido() {
        // These flags filter the stored document types. With all of them on, "O,S,P," comes back
        // unchanged, so a shorter text would point to the saving or reading.
        Sessao->EmiteDAVNaoFiscal = Sessao->UsaTIPSOFT = Sessao->PermitePreVenda = true;
    }
};

// The parts are joined without separators, so their order must be the one the window uses when it
// checks the stored value. The "O" at the end is the letter the session keeps in Modulo.
QString precoChecado(const QString& filial, const QString& codigo, const QString& filUsu,
                     const QString& codUsu, const QString& senhaOpe, const QString& data,
                     const QString& hora) {
    return ChecagemConfiguracao(filial + codigo + filUsu + codUsu + senhaOpe + data + hora +
                                QStringLiteral("O"));
}

} // namespace

TEST(Preferencias, AMissingIniFileGivesTheDefaults) {
    Janela j;
    // Makes sure that what follows really comes from defaults and not from a file left behind.
    ASSERT_FALSE(QFile::exists(ArquivoIni()));
    j.le();
    // A reference and not a copy: it shows the session as it is at each check.
    const TSessao& s = *Sessao;
    EXPECT_TRUE(s.OcultarComandas);
    EXPECT_FALSE(s.AbreComanda) << "\"Comanda\" defaults to true but comandas are hidden";
    // The menu item has to follow the corrected session value, not the default of the key.
    EXPECT_FALSE(j.item("miComanda")->isChecked());
    EXPECT_TRUE(s.ConfManual);
    EXPECT_TRUE(s.ProdutoDuplicado);
    EXPECT_FALSE(s.GravaLogAtivo);
    EXPECT_EQ(s.PosicaoPainel, QStringLiteral("I"));
    EXPECT_TRUE(j.item("miPainelInferior")->isChecked());
    EXPECT_FALSE(j.item("miPainelDireita")->isChecked());
    EXPECT_EQ(s.CorFundo, clAppWorkSpace);
    EXPECT_EQ(s.CorFundoCodMul, clAppWorkSpace);
    EXPECT_EQ(s.CorLetra, 0);
    EXPECT_EQ(s.SenhaOperacao, QStringLiteral("0"));
    EXPECT_EQ(s.Transportadora, QStringLiteral("0"));
    EXPECT_EQ(s.PlanoPagamento2, QStringLiteral("0"));
    EXPECT_EQ(s.LocalRela80, QStringLiteral("lpt1:"));
    EXPECT_EQ(s.MensagemBanner, QStringLiteral("Norvel Order"));
    EXPECT_EQ(s.CodigoPreco, QStringLiteral("1"));
    // "XXX" and the crossed date mark a price configuration that was never made; they are not
    // meant as a branch or a date.
    EXPECT_EQ(s.FilialPreco, QStringLiteral("XXX"));
    EXPECT_EQ(s.DataAlteracao, QStringLiteral("XX/XX/XXXX"));
    // With nothing stored there is nothing to match, and that counts as altered.
    EXPECT_TRUE(s.ConfiguracaoPrecoAlterada) << "no integrity value stored";
    EXPECT_EQ(s.CodigosESCP, (QStringList{"chr(27)||'W1'", "chr(27)||'W0'", "chr(27)||chr(15)", "chr(18)",
                                          "chr(27)||'0'", "chr(27)||'2'"}));
    EXPECT_EQ(s.BalancaPorta, QStringLiteral("COM1"));
    EXPECT_EQ(s.BalancaBaudRate, QStringLiteral("2400"));
    EXPECT_EQ(s.BalancaDataBits, QStringLiteral("5"));
    EXPECT_TRUE(s.CamposCbProdutos.isEmpty());
    EXPECT_EQ(s.Modulo, QStringLiteral("O"));
    EXPECT_TRUE(j.item("mi24h")->isChecked());
    EXPECT_FALSE(j.item("mi48h")->isChecked());
    EXPECT_FALSE(j.item("mcREFBAS")->isChecked());
    EXPECT_TRUE(j.item("mcDESCRI")->isChecked());
    // Falling back to defaults must not bother the user with a message.
    EXPECT_TRUE(j.dialogos.script.Messages.empty());
}

TEST(Preferencias, SaveAndReadGiveBackEveryValue) {
    Janela j;
    j.le();
    Janela::tudoPermitido();
    TSessao& s = *Sessao;
    // setChecked() does not emit triggered, so no click is imitated here; the values reach the
    // file through GravaIniOrder further down.
    for (const char* nome : {"miPesquisaPalavra", "miUsaMontagem", "miUsaBloco", "miUsaFrete", "miUsaImagem",
                             "miPermiteEntrega", "miObservItem", "miUsaBanner", "miUsaSaldo", "miLocalizacao",
                             "miUsoSimultaneo", "miDavConfiguravel"})
        j.item(nome)->setChecked(true);
    // The two items exclude each other, but setting checks directly does not go through a click,
    // so both are set by hand.
    j.item("mi24h")->setChecked(false);
    j.item("mi48h")->setChecked(true);
    s.DiretorioPedidos = QStringLiteral("C:\\NORVEL\\PEDIDOS\\");
    s.UsaPostgreSQL = true;
    s.SenhaOperacao = QStringLiteral("1");
    s.PosicaoPainel = QStringLiteral("D");
    s.CorFundo = 0x00FF00;
    s.CorLetraCodMul = 255;
    s.Separa = 3;
    s.Tabela = s.ControlaAprovacaoCliente = s.GravaLogAtivo = s.FreteApenasOrcamento = s.FilialReserva = true;
    s.ConfManual = s.OcultarComandas = s.ProdutoDuplicado = false;
    s.SempreReserva = s.SempreReservaExcetoApenasOrcamento = s.VandaConsumidor = s.HorarioEntrega = true;
    s.ApenasEstoquesAtivos = s.SugereDescricaoItem = s.UsaBalanca = true;
    s.Transportadora = QStringLiteral("2");
    // Two blanks in a row inside the value: neither may be lost in the file.
    s.PlanoPagamento1 = QStringLiteral("001  7");
    s.CodigosESCP = QStringList{"a", "b", "c", "d", "e", "f"};
    s.UltimaFilial = QStringLiteral("002");
    s.OperacoesDisp = QStringLiteral("O,S,P,");
    // Names with a comma, with quotes, with a blank and with accents, because each can break a
    // list kept on a single line.
    s.CamposCbProdutos =
        QStringList{"Descrição", "Ref.Bás.", "Preço, à vista", "Diz \"sim\"", "Saldo Estoque"};
    // The empty last entry has to come back as an entry; losing it would shorten the list to two.
    s.CamposDisponiveis = QStringList{"Marca", "Desc.Grade", ""};
    s.BalancaModelo = QStringLiteral("balToledo");
    s.BalancaPorta = QStringLiteral("COM3");
    s.BalancaBaudRate = QStringLiteral("9600");
    s.BalancaDataBits = QStringLiteral("8");
    s.BalancaParity = 2;
    s.BalancaStopBits = 1;
    s.BalancaHandshaking = 3;
    s.ImpressaoAutomatica = QStringLiteral("DAV.rtm;HP LaserJet|OS.rtm;Epson|");
    s.LocalRela80 = QStringLiteral("\\\\srv\\imp");
    s.MensagemBanner = QStringLiteral("Promoção de tintas");
    s.FilialPreco = QStringLiteral("001");
    s.CodigoPreco = QStringLiteral("2");
    s.FilialUsuarioPreco = QStringLiteral("001");
    s.CodigoUsuarioPreco = QStringLiteral("3");
    s.DataAlteracao = QStringLiteral("13/12/2026");
    s.HoraAlteracao = QStringLiteral("10:20:30");
    // Built from the same values as the fields above, including the operation password "1". If one
    // of them differed, reading would report an altered price configuration.
    s.SenhaFilial = precoChecado("001", "2", "001", "3", "1", "13/12/2026", "10:20:30");
    // A real copy is needed, because s refers to the live session, which the loop wipes.
    const TSessao gravada = s;

    // Several rounds, because some errors only grow with repetition: a folder that gains a
    // separator at each save, or quotes that are doubled again and again.
    for (int ciclo = 0; ciclo < 3; ++ciclo) {
        j.menu->GravaIniOrder();
        // Only the contents are replaced, so the window goes on using the same session object.
        // Whatever is right after le() must have come from the file.
        s = TSessao();
        // The wipe has also cleared the branch flags, and without them the document types would
        // come back filtered.
        Janela::tudoPermitido();
        // The menu items are not part of the wiped session; switching one off shows that reading
        // puts its check back from the file.
        j.item("miUsaBloco")->setChecked(false);
        j.le();
        SCOPED_TRACE(ciclo);
        EXPECT_EQ(s.DiretorioPedidos, gravada.DiretorioPedidos) << "the folder is written unchanged";
        EXPECT_EQ(s.SenhaOperacao, gravada.SenhaOperacao);
        EXPECT_EQ(s.PosicaoPainel, QStringLiteral("D"));
        EXPECT_EQ(s.CorFundo, gravada.CorFundo);
        EXPECT_EQ(s.CorLetraCodMul, gravada.CorLetraCodMul);
        EXPECT_EQ(s.Separa, 3);
        EXPECT_TRUE(s.Tabela && s.ControlaAprovacaoCliente && s.GravaLogAtivo && s.FreteApenasOrcamento &&
                    s.FilialReserva && s.SempreReserva && s.SempreReservaExcetoApenasOrcamento &&
                    s.VandaConsumidor && s.HorarioEntrega && s.ApenasEstoquesAtivos &&
                    s.SugereDescricaoItem && s.UsaBalanca && s.UsoSimultaneo);
        EXPECT_FALSE(s.ConfManual || s.OcultarComandas || s.ProdutoDuplicado);
        EXPECT_EQ(s.Transportadora, gravada.Transportadora);
        EXPECT_EQ(s.PlanoPagamento1, gravada.PlanoPagamento1);
        EXPECT_EQ(s.PlanoPagamento2, QStringLiteral("0"));
        EXPECT_EQ(s.CodigosESCP, gravada.CodigosESCP);
        EXPECT_EQ(s.UltimaFilial, gravada.UltimaFilial);
        EXPECT_EQ(s.OperacoesDisp, gravada.OperacoesDisp);
        // Not a stored value: it follows from the "S" among the document types.
        EXPECT_TRUE(s.PossuiDAVOS);
        EXPECT_EQ(s.CamposCbProdutos, gravada.CamposCbProdutos);
        EXPECT_EQ(s.CamposDisponiveis, gravada.CamposDisponiveis);
        EXPECT_EQ(s.BalancaModelo, gravada.BalancaModelo);
        EXPECT_EQ(s.BalancaPorta, gravada.BalancaPorta);
        EXPECT_EQ(s.BalancaBaudRate, gravada.BalancaBaudRate);
        EXPECT_EQ(s.BalancaDataBits, gravada.BalancaDataBits);
        EXPECT_EQ(s.BalancaParity, 2);
        EXPECT_EQ(s.BalancaStopBits, 1);
        EXPECT_EQ(s.BalancaHandshaking, 3);
        EXPECT_EQ(s.ImpressaoAutomatica, gravada.ImpressaoAutomatica);
        EXPECT_EQ(s.LocalRela80, gravada.LocalRela80);
        EXPECT_EQ(s.MensagemBanner, gravada.MensagemBanner);
        // The four parts joined: "001", "2", "001" and "3".
        EXPECT_EQ(s.FilialPreco + s.CodigoPreco + s.FilialUsuarioPreco + s.CodigoUsuarioPreco,
                  QStringLiteral("00120013"));
        EXPECT_EQ(s.DataAlteracao + s.HoraAlteracao, gravada.DataAlteracao + gravada.HoraAlteracao);
        EXPECT_FALSE(s.ConfiguracaoPrecoAlterada);
        // Comandas are no longer hidden here, so the item is off because it was saved as off; a
        // missing key would have given true.
        EXPECT_TRUE(s.AbreComanda == false && !j.item("miComanda")->isChecked());
        for (const char* nome :
             {"miPesquisaPalavra", "miUsaMontagem", "miUsaBloco", "miUsaFrete", "miUsaImagem",
              "miPermiteEntrega", "miObservItem", "miUsaBanner", "miUsaSaldo", "miLocalizacao",
              "miUsoSimultaneo", "miDavConfiguravel", "miPainelDireita", "mi48h"})
            EXPECT_TRUE(j.item(nome)->isChecked()) << nome;
        // Checking the search by word has to leave the other search off after reading.
        EXPECT_FALSE(j.item("miPesquisaDescricao")->isChecked());
        EXPECT_FALSE(j.item("mi24h")->isChecked());
    }
    const TIniFile f = Janela::ini();
    // An entry with a comma, a quote or a blank is put in quotes, and quotes inside it are
    // doubled; "Ref.Bás." needs neither and stays bare.
    EXPECT_EQ(f.ReadString("Config", "CamposCbProdutos", ""),
              QStringLiteral("Descrição,Ref.Bás.,\"Preço, à vista\",\"Diz \"\"sim\"\"\",\"Saldo Estoque\""));
    EXPECT_EQ(f.ReadString("Config", "Modulo", ""), QStringLiteral("O"));
    EXPECT_EQ(f.ReadString("Config", "GravacaoConcomitante", ""), QStringLiteral("0"));
    EXPECT_EQ(f.ReadString("Config", "Pesquisa", ""), QStringLiteral("0"));
}

TEST(Preferencias, ThePriceConfigurationIsCheckedAgainstItsIntegrityValue) {
    Janela j;
    // Writes a complete price configuration in which only the table code and the integrity value
    // vary, so a changed outcome can only be due to those two.
    auto grava = [](const QString& codigo, const QString& senha) {
        TIniFile f = Janela::ini();
        const QString p = QStringLiteral("Preco");
        f.WriteString(p, "FilialPreco", "001");
        f.WriteString(p, "CodigoPreco", codigo);
        f.WriteString(p, "FilialUsuario", "001");
        f.WriteString(p, "CodigoUsuario", "3");
        f.WriteString(p, "DataAlteracao", "01/12/2026");
        f.WriteString(p, "HoraAlteracao", "08:00:00");
        // The operation password is kept in another section but belongs to the checked text, so it
        // has to be fixed here as well.
        f.WriteString("Config", "SenhaOperacao", "0");
        f.WriteString(p, "SenhaFilial", senha);
    };
    // The arguments repeat what grava writes, with table "1" and password "0".
    const QString valor = precoChecado("001", "1", "001", "3", "0", "01/12/2026", "08:00:00");
    grava(QStringLiteral("1"), valor);
    j.le();
    EXPECT_FALSE(Sessao->ConfiguracaoPrecoAlterada);
    // The checked text now begins with "0012" where the stored value was made from "0011", so the
    // two no longer match.
    grava(QStringLiteral("2"), valor); // another table, the same stamp
    j.le();
    EXPECT_TRUE(Sessao->ConfiguracaoPrecoAlterada);

    // the divisor is a protected setting: another divisor gives another value
    const QString arquivo = ArquivoSegredos();
    // This writes to the private secrets file of the Janela, so the divisor of a real installation
    // is not touched.
    GravaSegredo(QStringLiteral("DivisorConfiguracaoPreco"), QStringLiteral("7.5"));
    const QString comOutro = ChecagemConfiguracao(QStringLiteral("0011"));
    // Without the file the default divisor applies again. The next call has to notice that, so the
    // divisor must not be remembered between calls.
    QFile::remove(arquivo);
    EXPECT_NE(comOutro, ChecagemConfiguracao(QStringLiteral("0011")));
}

TEST(Preferencias, TheIntegrityValueFollowsItsFormula) {
    EnsureApp();
    QTemporaryDir dir;
    // The path points to a file that does not exist, so the built-in divisor is the one in use.
    qputenv("NV_SECRETS_FILE", (dir.path() + QStringLiteral("/s.ini")).toUtf8());
    // "A" is 65: doubled 130, its root over the divisor in the general format, from the fifth character
    const double divisor = 3.14159;
    // With numbers: the root of 130 is about 11.40175, divided by 3.14159 about 3.629294. With a
    // decimal comma that reads "3,629294...", and leaving out the first four characters gives a
    // text starting with "9294".
    const QString esperado = QString::number(std::sqrt(130.0) / divisor, 'g', 15).replace('.', ',').mid(4);
    EXPECT_EQ(ChecagemConfiguracao(QStringLiteral("A")), esperado);
    // over Windows-1252 bytes: "é" is one byte, 233
    EXPECT_EQ(ChecagemConfiguracao(QStringLiteral("é")),
              QString::number(std::sqrt(466.0) / divisor, 'g', 15).replace('.', ',').mid(4));
    // Removed so that later tests do not look for secrets in a folder that is about to be deleted.
    qunsetenv("NV_SECRETS_FILE");
}

TEST(Preferencias, DocumentTypesOfferedFollowTheBranch) {
    struct Caso {
        const char* gravado;
        bool davNaoFiscal, tipsoft, preVenda;
        const char* esperado;
    };
    // An empty stored text stands for every type; then the flags take letters away. "O,S,P,"
    // without service orders becomes "O,P,", and an empty text without the non-fiscal DAV loses
    // both "O" and "S" and leaves "P,". When nothing is left the result stays empty and does not
    // fall back to all types.
    const Caso casos[] = {
        {"", true, true, true, "O,S,P,"},   {"O,S,P,", true, false, true, "O,P,"},
        {"P,", false, true, false, ""},  // pre-sales not allowed: nothing at all
        {"O,S,", false, true, true, ""}, // no non-fiscal DAV: no "S" although service orders are on
        {"S,P,", true, true, true, "S,P,"}, {"", false, false, true, "P,"},
        {"P", true, true, true, "P,"}, // a stored text without commas still names its letters
    };
    Janela j;
    for (const Caso& c : casos) {
        // One window serves all the cases: each call reads the stored text and the flags afresh,
        // so an earlier case leaves no trace.
        Janela::ini().WriteString("Config", "OperacoesDisp", QString::fromLatin1(c.gravado));
        Sessao->EmiteDAVNaoFiscal = c.davNaoFiscal;
        Sessao->UsaTIPSOFT = c.tipsoft;
        Sessao->PermitePreVenda = c.preVenda;
        j.menu->MontaOperacoesDisp();
        EXPECT_EQ(Sessao->OperacoesDisp, QString::fromLatin1(c.esperado)) << c.gravado;
        // The flag has to follow the filtered text and not the stored one: "O,S,P," without
        // service orders must give false.
        EXPECT_EQ(Sessao->PossuiDAVOS, Sessao->OperacoesDisp.contains('S')) << c.gravado;
    }
}

TEST(Preferencias, TheColumnMenuFollowsPharmacyAndServiceOrders) {
    Janela j;
    TIniFile f = Janela::ini();
    f.WriteString("COLUNAS", "NOMDOU", "1");
    f.WriteString("COLUNAS", "CODEQP", "1");
    f.WriteString("COLUNAS", "REFBAS", "1");
    Sessao->UsaFarmacia = false;
    Sessao->PossuiDAVOS = false;
    // NOMDOU and CODEQP are stored as "1", yet without their feature they have to be shown as off;
    // REFBAS belongs to no such group and keeps its value.
    j.menu->MontaMenuColunas();
    EXPECT_FALSE(j.item("mcNOMDOU")->isChecked());
    EXPECT_FALSE(j.item("mcCODEQP")->isChecked());
    EXPECT_TRUE(j.item("mcREFBAS")->isChecked());
    QMenu* farmacia = j.menu->MenuColunas->findChild<QMenu*>("mcFarmacia");
    QMenu* os = j.menu->MenuColunas->findChild<QMenu*>("mcOrdemServico");
    // Whether a sub-menu is offered in its parent depends on its action, so that is what is
    // checked and not the menu widget.
    EXPECT_FALSE(farmacia->menuAction()->isVisible());
    EXPECT_FALSE(os->menuAction()->isVisible());
    // Without the key in the file, the check further down can tell "not written" from "written as
    // before".
    f.DeleteKey("COLUNAS", "CODEQP");
    // The item is switched on against the rule, to show that saving looks at the pharmacy flag and
    // not only at the check.
    j.item("mcNOMDOU")->setChecked(true);
    j.menu->GravaIniColunas();
    EXPECT_EQ(f.ReadString("COLUNAS", "NOMDOU", ""), QStringLiteral("0"))
        << "pharmacy columns only with pharmacy";
    // The two groups are saved differently: a pharmacy column is written as "0", while a
    // service-order column is left out of the file.
    EXPECT_FALSE(f.ValueExists("COLUNAS", "CODEQP")) << "service-order columns only with service orders";

    Sessao->UsaFarmacia = true;
    Sessao->PossuiDAVOS = true;
    // The save above has stored "0" for this key, so it has to be put back before the menu is
    // built again. CODEQP is still missing and takes its default.
    f.WriteString("COLUNAS", "NOMDOU", "1");
    j.menu->MontaMenuColunas();
    EXPECT_TRUE(farmacia->menuAction()->isVisible());
    EXPECT_TRUE(os->menuAction()->isVisible());
    EXPECT_TRUE(j.item("mcNOMDOU")->isChecked());
    EXPECT_TRUE(j.item("mcCODEQP")->isChecked()) << "default true";
    j.menu->GravaIniColunas();
    EXPECT_EQ(f.ReadString("COLUNAS", "CODEQP", ""), QStringLiteral("1"));
}

TEST(Preferencias, EachColumnCaptionSwitchesItsOwnKey) {
    Janela j;
    Sessao->UsaFarmacia = true;
    j.menu->MontaMenuColunas();
    TIniFile f = Janela::ini();
    // A real trigger, because the key is written by the item's click handler.
    auto clica = [&](const char* nome) {
        QAction* a = j.item(nome);
        a->trigger();
    };
    auto porTitulo = [&](const QString& titulo) -> QAction* {
        // findChildren also goes down into the sub-menus, and a column may be offered in more than
        // one group. Comparing the parent's name picks the item of the basic group.
        for (QAction* a : j.menu->MenuColunas->findChildren<QAction*>())
            if (a->text() == titulo && a->parent()->objectName() == QLatin1String("mcBasicos")) return a;
        return nullptr;
    };
    ASSERT_NE(porTitulo(QStringLiteral("Conteúdo da Embalagem")), nullptr);
    porTitulo(QStringLiteral("Conteúdo da Embalagem"))->trigger();
    EXPECT_EQ(f.ReadString("COLUNAS", "QTDEMB", ""), QStringLiteral("0"));
    // Nothing had stored DATINC before, so its "1" shows that a click on one column also writes
    // the others. It also proves that the neighbouring key was not the one switched.
    EXPECT_EQ(f.ReadString("COLUNAS", "DATINC", ""), QStringLiteral("1"));
    porTitulo(QStringLiteral("Data da Inclusão"))->trigger();
    EXPECT_EQ(f.ReadString("COLUNAS", "DATINC", ""), QStringLiteral("0"));
    EXPECT_EQ(f.ReadString("COLUNAS", "QTDEMB", ""), QStringLiteral("0"));
    // the pharmacy group's item of the same key switches it as well
    clica("mcQTDEMB2");
    // The key was "0" after the first click. The second item turns it back to "1", and the basic
    // item has to show the same state.
    EXPECT_EQ(f.ReadString("COLUNAS", "QTDEMB", ""), QStringLiteral("1"));
    EXPECT_TRUE(j.item("mcQTDEMB")->isChecked());
}

TEST(Preferencias, PreferenceItems) {
    Janela j;
    j.le();
    int aplicadas = 0;
    QStringList posicoes;
    QWidget pedido;
    // An order form counts as open while this pointer is set; a plain widget is enough, as the two
    // callbacks below take over the work on the form.
    Sessao->FormPedidoAtivo = &pedido;
    // The two callbacks record that the order form is refreshed and which item caused it.
    j.menu->AplicaConfiguracaoPedido = [&] { ++aplicadas; };
    j.menu->ConfigPosicaoPedido = [&](const QString& n) { posicoes << n; };

    j.item("miPesquisaDescricao")->trigger();
    j.item("miPesquisaPalavra")->trigger();
    EXPECT_FALSE(j.item("miPesquisaDescricao")->isChecked()) << "the two searches exclude each other";
    EXPECT_TRUE(j.item("miPesquisaPalavra")->isChecked());
    j.item("miPainelNaoUsa")->trigger();
    EXPECT_EQ(Sessao->PosicaoPainel, QStringLiteral("N"));
    EXPECT_TRUE(j.item("miPainelNaoUsa")->isChecked());
    EXPECT_FALSE(j.item("miPainelInferior")->isChecked());
    // Each click passes on the name of its own item, in the order of the clicks, so three clicks
    // give three names and three refreshes.
    EXPECT_EQ(posicoes, (QStringList{"miPesquisaDescricao", "miPesquisaPalavra", "miPainelNaoUsa"}));
    EXPECT_EQ(aplicadas, 3);

    // comandas hidden: the item refuses
    j.item("miComanda")->trigger();
    // trigger() has already turned the check on when the handler runs, so refusing means taking it
    // back as well as leaving the session unchanged.
    EXPECT_FALSE(j.item("miComanda")->isChecked());
    EXPECT_FALSE(Sessao->AbreComanda);
    ASSERT_EQ(j.dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(
        j.dialogos.script.Messages[0].text,
        QStringLiteral(
            "Não é permitido marcar esta opção quando Ocultar Comandas está ativa (Tela de Configurações)"));
    EXPECT_EQ(j.dialogos.script.Messages[0].title, QStringLiteral("Aviso"));
    // Once comandas are no longer hidden, the same click has to work.
    Sessao->OcultarComandas = false;
    j.item("miComanda")->trigger();
    EXPECT_TRUE(Sessao->AbreComanda);

    // The item was checked, so this click switches it off and its partner on. Clicking the partner
    // turns the pair back: exactly one of them is checked after each click.
    j.item("mi24h")->trigger();
    EXPECT_TRUE(j.item("mi48h")->isChecked());
    EXPECT_FALSE(j.item("mi24h")->isChecked());
    j.item("mi48h")->trigger();
    EXPECT_TRUE(j.item("mi24h")->isChecked());
    EXPECT_FALSE(j.item("mi48h")->isChecked());

    j.item("miUsoSimultaneo")->trigger();
    EXPECT_TRUE(Sessao->UsoSimultaneo);

    // colours are kept in the Windows encoding (blue, green, red from the high byte down)
    j.dialogos.script.OnModal = [](QDialog* d) {
        // The cast relies on the colour item opening a QColorDialog as its next modal dialog. The
        // colour is set first and then accepted, as a user would do.
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0x11, 0x22, 0x33));
        return int(mrOk);
    };
    j.item("miCorFundoCodMul")->trigger();
    // Red 0x11 lies in the low byte, green 0x22 in the middle and blue 0x33 on top, which is the
    // reverse of the usual RGB notation.
    EXPECT_EQ(Sessao->CorFundoCodMul, 0x332211);
    j.dialogos.script.OnModal = [](QDialog*) { return int(mrCancel); };
    j.item("miCorFundoCodMul")->trigger();
    EXPECT_EQ(Sessao->CorFundoCodMul, 0x332211) << "a cancelled dialog keeps the colour";
    // The widget is a local that dies before the Janela does, so the session must not keep
    // pointing to it.
    Sessao->FormPedidoAtivo = nullptr;
}

// ---- on the server ----

class PreferenciasDb : public DbTest {
  protected:
    // Runs on the fixture's own connection, while the window reads through DBGeral; a change made
    // here is of use only once the other connection can see it.
    void exec(const QString& sql) {
        TQuery q;
        q.SetConnection(&Db);
        q.SQL.Add(sql);
        q.ExecSQL();
    }
};

TEST_F(PreferenciasDb, TheBranchConfigurationIsLoaded) {
    NV_REQUIRE_DB();
    // The flags are spelt in different ways on purpose: "t", "Y" and "T" have to be read as true,
    // while "N", NULL and "x" have to be read as false.
    exec("UPDATE TT_CFG SET TIPFAR = 't', VLDCLIEXT = 'Y', VLDESTEXT = 'N', VALIDA_ESTOQUE_ORDER = NULL, "
         "MULT_VENDEDORES = 'T', TIPSOFT = 'T', PAPHOTO = 'x', VLDORC = 15, TAMCODLOTE = 8, SEMESTLOTE = 1");
    // The two branches differ in being active but both start with PAFECF "F", so the marking
    // checked further down can be told apart.
    exec("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI, UFLOJA, PREVEN, PAFECF) VALUES "
         "('071', 'ATIVA', 'T', 'SC', 'T', 'F'), ('072', 'INATIVA', 'F', 'SP', 'F', 'F')");
    // Only the printer of branch 071 has a software version, which decides whether the state's PAF
    // rule applies.
    exec("INSERT INTO TD_ECF (CODTAB, DESECF, ECFATI, FILECF, VSWECF) VALUES "
         "(9071, 'ECF 1', 'T', '071', '01.00'), (9072, 'ECF 2', 'T', '072', NULL)");
    Janela j;
    database_->Configure(j.menu->DBGeral);
    j.menu->DBGeral.Connect();
    // An empty text offers every type, so whatever is missing later was removed by the branch's
    // flags.
    Janela::ini().WriteString("Config", "OperacoesDisp", "");
    // The branch has to be chosen first, because the load reads the settings of FilialAtual.
    Sessao->FilialAtual = QStringLiteral("071");
    j.menu->CarregaConfiguracoesFilial();
    const TSessao& s = *Sessao;
    EXPECT_EQ(s.ValidadeOrcamento, 15);
    EXPECT_TRUE(s.UsaFarmacia && s.ValidaClienteExterno && s.MultiplosVendedores && s.UsaTIPSOFT);
    EXPECT_FALSE(s.ValidaEstoqueExterno || s.ValidaEstoqueOrder || s.UsaPAPHOTO);
    EXPECT_EQ(s.TamanhoCodigoLote, 8);
    EXPECT_EQ(s.SemEstoqueLote, 1);
    EXPECT_EQ(s.UFFilial, QStringLiteral("SC"));
    EXPECT_TRUE(s.PermitePreVenda);
    EXPECT_TRUE(s.ExigePAF) << "an active printer with its software version in a state of profile 2";
    EXPECT_TRUE(s.EmiteDAVNaoFiscal);
    // Service orders, pre-sales and the non-fiscal DAV are all on for this branch, so no letter is
    // removed.
    EXPECT_EQ(s.OperacoesDisp, QStringLiteral("O,S,P,"));
    EXPECT_TRUE(s.PossuiDAVOS);
    EXPECT_TRUE(j.item("miComanda")->isVisible());
    EXPECT_TRUE(j.menu->MenuColunas->findChild<QMenu*>("mcFarmacia")->menuAction()->isVisible());
    EXPECT_TRUE(j.dialogos.script.Messages.empty());

    // only the active branches still marked "F" are marked
    TQuery q;
    q.SetConnection(&Db);
    q.SQL.Add("SELECT CODFIL, PAFECF FROM TD_FIL WHERE CODFIL IN ('071', '072') ORDER BY CODFIL");
    q.Open();
    EXPECT_EQ(q.FieldByName("PAFECF")->AsString(), QStringLiteral("T"));
    q.Next();
    EXPECT_EQ(q.FieldByName("PAFECF")->AsString(), QStringLiteral("F"));
    q.Close();

    // a printer without version does not count; service orders go with the non-fiscal DAV
    Sessao->FilialAtual = QStringLiteral("072");
    // TO has profile 1, which does demand the PAF, and the branch is now active. The false below
    // can therefore only come from the printer without a version.
    exec("UPDATE TD_FIL SET FILATI = 'T', UFLOJA = 'TO' WHERE CODFIL = '072'");
    exec("UPDATE TT_CFG SET TIPSOFT = 'F'");
    // s refers to the live session, so the checks below see the result of this second load.
    j.menu->CarregaConfiguracoesFilial();
    EXPECT_FALSE(s.ExigePAF);
    EXPECT_FALSE(s.PermitePreVenda);
    // Without TIPSOFT the "S" goes, and without pre-sales the "P" goes; only "O," remains.
    EXPECT_EQ(s.OperacoesDisp, QStringLiteral("O,"));
    j.menu->DBGeral.Disconnect();
}

TEST_F(PreferenciasDb, AProfileErrorFallsBackToTheDefaults) {
    NV_REQUIRE_DB();
    // The state "XX" has no profile, so asking for it throws. The branch is otherwise complete,
    // with an active printer that has a version, so the profile really is asked for.
    exec("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI, UFLOJA, PREVEN, DAVNFS) VALUES ('073', 'SEM UF', 'T', "
         "'XX', 'T', 'T')");
    exec("INSERT INTO TD_ECF (CODTAB, DESECF, ECFATI, FILECF, VSWECF) VALUES (9073, 'ECF 3', 'T', '073', "
         "'02')");
    Janela j;
    database_->Configure(j.menu->DBGeral);
    j.menu->DBGeral.Connect();
    Sessao->FilialAtual = QStringLiteral("073");
    j.menu->CarregaConfiguracoesFilial();
    // With no profile to follow, the PAF is demanded and the non-fiscal DAV stays allowed, while
    // pre-sales are refused even though the branch has PREVEN set.
    EXPECT_TRUE(Sessao->ExigePAF);
    EXPECT_TRUE(Sessao->EmiteDAVNaoFiscal);
    EXPECT_FALSE(j.menu->PerfilEmitePreVenda());
    ASSERT_FALSE(j.dialogos.script.Messages.empty());
    // The text of the exception is kept behind the window's own introduction, so the user sees
    // which part of the setup is wrong.
    EXPECT_EQ(j.dialogos.script.Messages[0].text,
              QStringLiteral("Erro ao consultar perfil do estado: \rEstado informado inválido."));
    EXPECT_EQ(j.dialogos.script.Messages[0].title, QStringLiteral("Erro"));
    EXPECT_EQ(j.dialogos.script.Messages[0].type, TMsgDlgType::mtError);
    // asked again at every activation, the same failure is not shown again
    const size_t mostradas = j.dialogos.script.Messages.size();
    j.menu->PerfilEmitePreVenda();
    j.menu->PerfilEmitePreVenda();
    EXPECT_EQ(j.dialogos.script.Messages.size(), mostradas);
    j.menu->DBGeral.Disconnect();
}

TEST(PreferenciasSemBanco, WithoutAWorkingBranchNothingIsLoaded) {
    Janela j;
    Sessao->FilialAtual.clear();
    // A marker value: a load that went ahead without a branch would overwrite or clear it.
    Sessao->UFFilial = QStringLiteral("SP");
    j.menu->CarregaConfiguracoesFilial(); // no query runs: the database is not even connected
    EXPECT_EQ(Sessao->UFFilial, QStringLiteral("SP"));
}
