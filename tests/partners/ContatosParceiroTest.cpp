// The partner's contacts (numbering, unnamed rows, repeated names, e-mail, pick-up right, the
// bank-slip contact), the digit filter of the numeric edits, deactivation reasons, the lines
// added to the observation and the prospecting user.
#include "partners/NVDCDPAR.h"
#include "partners/NVUFiltroDigitos.h"
#include "partners/NVUProspeccaoParceiro.h"
#include "ApoioParceiro.h"
#include "platform/Dialogs.h"
#include "platform/RtfText.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Tests the rules a contact row meets on its way into the partner data module, then several
// helpers of the same form. abreParceiro must run first: it opens the partner and its contacts,
// which also sets ContadorContato; inclui then appends, names and posts a row, and the module
// numbers, drops or refuses it. What the user would be told is recorded in dlg, and textos pulls
// out the message texts for comparison. The digit filter, the deactivation reason and the
// observation text need no database, while the prospecting user is written to the open Clientes
// row.
QStringList textos(const TScriptedDialogs& s) {
    QStringList t;
    for (const auto& m : s.Messages)
        t << m.text;
    return t;
}

} // namespace

class ContatosParceiro : public ParceiroDbTest {
  protected:
    // The partner and its contacts open as the form opens them.
    void abreParceiro(const QString& cod) {
        // Both data sets are opened on the same key because the rules for a contact depend on its
        // partner: a company and a natural person get different messages and rights.
        abre(dm->Clientes, "001", cod);
        abre(dm->Parentes, "001", cod);
    }
    // "Inclui" and a name typed into the new row.
    void inclui(const QString& nome) {
        dm->Parentes.Append();
        campo(dm->Parentes, "CONTAT")->SetAsString(nome);
        // The name is judged here. A blank one raises EAbort, while a repeated one is dropped
        // after a message and the call returns normally.
        dm->Parentes.Post();
    }
    TScopedDialogs dlg;
};

TEST_F(ContatosParceiro, NewContactsTakeTheNumberAfterTheHighestStored) {
    NV_REQUIRE_DB();
    // The gap is deliberate: the next number is 6, neither the free 3 nor the 4 that counting the
    // rows would give.
    for (int n : {1, 2, 5})
        Db.ExecSQL(QStringLiteral("INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT) "
                                  "VALUES ('001', '   101', %1, 'CONTATO %1')")
                       .arg(n));
    abreParceiro("   101");
    EXPECT_EQ(dm->ContadorContato, 5);
    inclui("NOVO CONTATO");
    EXPECT_EQ(campo(dm->Parentes, "NUMCON")->AsInteger(), 6);
    EXPECT_EQ(campo(dm->Parentes, "FILCLI")->AsString() + campo(dm->Parentes, "CODCLI")->AsString(),
              "001   101");
    EXPECT_EQ(campo(dm->Parentes, "SEXCON")->AsInteger(), 0);
    EXPECT_EQ(campo(dm->Parentes, "RETPRO")->AsString(), "F");
    inclui("OUTRO CONTATO");
    EXPECT_EQ(campo(dm->Parentes, "NUMCON")->AsInteger(), 7);

    // a partner without contacts starts from 1
    abreParceiro("   104");
    // Opening another partner sets the counter anew, so the 7 reached above does not carry over.
    EXPECT_EQ(dm->ContadorContato, 0);
    inclui("PRIMEIRO");
    EXPECT_EQ(campo(dm->Parentes, "NUMCON")->AsInteger(), 1);
}

TEST_F(ContatosParceiro, AnUnnamedRowIsCancelledAndARepeatedNameDroppedKeepingTheCounter) {
    NV_REQUIRE_DB();
    abreParceiro("    20");
    ASSERT_EQ(dm->Parentes.RecordCount(), 1);
    // "Inclui" on a row left without a name cancels that row instead of adding a second one
    dm->Parentes.Append();
    // The first Append left an unnamed row open. The second one cancels it and stops with EAbort,
    // so the data set is back in browse with its single stored contact.
    EXPECT_THROW(dm->Parentes.Append(), EAbort);
    EXPECT_EQ(dm->Parentes.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
    // a name of blanks is no name either
    dm->Parentes.Append();
    campo(dm->Parentes, "CONTAT")->SetAsString("   ");
    EXPECT_THROW(dm->Parentes.Post(), EAbort);
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
    // Both refusals are silent; the user sees no message for a row without a name.
    EXPECT_TRUE(dlg.script.Messages.empty());

    // a company's repeated contact
    const int contador = dm->ContadorContato;
    inclui("RENATO D'AVILA");
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
    EXPECT_EQ(textos(dlg.script), QStringList{"Contato já existe! Será apagado."});
    // The dropped row gives its number back, so the next contact takes contador + 1 and no gap
    // appears.
    EXPECT_EQ(dm->ContadorContato, contador);
    inclui("LUCIA D'AVILA");
    EXPECT_EQ(campo(dm->Parentes, "NUMCON")->AsInteger(), contador + 1);

    // a natural person's repeated relative
    dlg.script.Messages.clear();
    abreParceiro("    12");
    inclui("ANA SANTOS");
    EXPECT_EQ(textos(dlg.script), QStringList{"Parente já existe! Será apagado."});
    EXPECT_EQ(dm->Parentes.RecordCount(), 1);
}

TEST_F(ContatosParceiro, EmailNeedsAnAtSignAndOnlyCompaniesContactsCollectGoods) {
    NV_REQUIRE_DB();
    abreParceiro("    20");
    dm->Parentes.Edit();
    // The check runs when the value is set, not at Post: the field is emptied at once and the
    // error shown.
    campo(dm->Parentes, "E_MAIL")->SetAsString("renato.davila.com.br");
    EXPECT_TRUE(campo(dm->Parentes, "E_MAIL")->IsNull());
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "O endereço de e-mail digitado não é válido.");
    EXPECT_EQ(dlg.script.Messages[0].type, TMsgDlgType::mtError);
    campo(dm->Parentes, "E_MAIL")->SetAsString("renato@davila.com.br");
    campo(dm->Parentes, "RETPRO")->SetAsString("T"); // a company's contact may
    dm->Parentes.Post();
    EXPECT_EQ(campo(dm->Parentes, "RETPRO")->AsString(), "T");
    // Still the one message from the bad address, so neither the valid one nor the pick-up mark of
    // a company's contact was objected to.
    EXPECT_EQ(dlg.script.Messages.size(), 1u);

    abreParceiro("    12");
    dm->Parentes.Edit();
    campo(dm->Parentes, "RETPRO")->SetAsString("T");
    // The mark is turned back to F as soon as it is set, with the row still in edit.
    EXPECT_EQ(campo(dm->Parentes, "RETPRO")->AsString(), "F");
    EXPECT_EQ(dlg.script.Messages.back().text,
              "Não é permitido marcar Retira Produto em parentes de pessoa física.");
}

TEST_F(ContatosParceiro, TheBankSlipContactAndTheRelationOfANamelessRow) {
    NV_REQUIRE_DB();
    abreParceiro("    20");
    EXPECT_FALSE(dm->ContatoRecebeBoleto());
    dm->Clientes.Edit();
    // The answer is for the contact the cursor is on. With CONBOL at 1 the stored contact receives
    // the slip; after inclui the cursor is on the new row and the answer is no again.
    campo(dm->Clientes, "CONBOL")->SetAsInteger(1);
    EXPECT_TRUE(dm->ContatoRecebeBoleto());
    inclui("LUCIA D'AVILA");
    EXPECT_FALSE(dm->ContatoRecebeBoleto());

    // the relation, with its class, once the row has a name
    dm->TabParCli.Open();
    ASSERT_TRUE(dm->TabParCli.Locate(QStringLiteral("CODTAB"), 2));
    // inclui has already posted this row, so the call must put it back in edit itself; the Post
    // further down closes that edit before the next Append.
    EXPECT_TRUE(dm->EscolheGrauContato(2, campo(dm->TabParCli, "CLASSIFICACAO")->AsString()));
    EXPECT_EQ(campo(dm->Parentes, "CODREL")->AsInteger(), 2);
    EXPECT_EQ(campo(dm->Parentes, "CLASSIFICACAO")->AsString(),
              campo(dm->TabParCli, "CLASSIFICACAO")->AsString());
    dm->Parentes.Post();
    dm->Parentes.Append();
    // Without a name the choice is refused and nothing is written, so CODREL stays null.
    EXPECT_FALSE(dm->EscolheGrauContato(2, QStringLiteral("Dependentes")));
    EXPECT_EQ(dlg.script.Messages.back().text, "Nome do Contato deve ser preenchido");
    EXPECT_TRUE(campo(dm->Parentes, "CODREL")->IsNull());
}

TEST(FiltroDigitos, OnlyKeysThatTypeTextAreJudged) {
    // texto is what the key would type. An empty text or a control character such as "\b" or "\t"
    // passes, so the keys for moving and deleting keep working; a printable character has to be a
    // digit.
    struct Caso {
        int tecla;
        QString texto;
        bool aceita;
    } casos[] = {
        {Qt::Key_5, "5", true},         {Qt::Key_0, "0", true},      {Qt::Key_A, "a", false},
        {Qt::Key_Space, " ", false},    {Qt::Key_Minus, "-", false}, {Qt::Key_Backspace, "\b", true},
        {Qt::Key_Left, "", true},       {Qt::Key_Right, "", true},   {Qt::Key_Home, "", true},
        {Qt::Key_Delete, "\x7f", true}, {Qt::Key_Tab, "\t", true},   {Qt::Key_F4, "", true},
    };
    EnsureApp();
    QObject editor;
    TFiltroDigitos filtro;
    filtro.Instala(&editor);
    TScopedDialogs dlg;
    int recusadas = 0;
    for (const Caso& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier, c.texto);
        EXPECT_EQ(TeclaNumericaAceita(e), c.aceita) << c.tecla;
        QCoreApplication::sendEvent(&editor, &e);
        if (!c.aceita) ++recusadas;
        // Beeps add up over the loop: 0 after the two digits, then 1, 2 and 3 for the letter, the
        // space and the minus, and still 3 at the end.
        EXPECT_EQ(dlg.script.Beeps, recusadas) << c.tecla;
    }
}

TEST(MotivoDesativacao, TheSignFlipsAndTheReasonFollowsIt) {
    // A negative SIGNAT marks an inactive partner and the flip keeps its size, as in 7 to -7. A
    // null one becomes -2. The reason is kept when the result is negative and cleared when it is
    // positive.
    struct Caso {
        QVariant antes;
        QVariant motivo;
        qint64 depois;
        QVariant codina;
    } casos[] = {
        {7, 3, -7, 3},           // deactivated with its reason
        {-7, QVariant(), 7, {}}, // reactivated: no reason
        {QVariant(), 4, -2, 4},  // never saved
        {-2, 4, 2, {}},          // a reason given to an inactive partner reactivates it
    };
    for (const Caso& c : casos) {
        TVirtualTable t;
        t.AddField(QStringLiteral("SIGNAT"), TFieldType::ftInteger);
        t.AddField(QStringLiteral("CODINA"), TFieldType::ftInteger);
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("SIGNAT"))->SetValue(c.antes);
        // A starting value that no case expects, so a reason left untouched would show up as 9.
        t.FieldByName(QStringLiteral("CODINA"))->SetAsInteger(9);
        t.Post();
        AplicaMotivoDesativacao(t, c.motivo);
        // The row is left in edit: posting it is up to the caller.
        EXPECT_EQ(t.State(), TDataSetState::dsEdit);
        EXPECT_EQ(t.FieldByName(QStringLiteral("SIGNAT"))->AsLargeInt(), c.depois)
            << c.antes.toString().toStdString();
        EXPECT_EQ(t.FieldByName(QStringLiteral("CODINA"))->Value(), c.codina)
            << c.antes.toString().toStdString();
    }
}

TEST(LinhaObservacao, ALineIsAddedAfterTheEarlierTextPlainOrRich) {
    // With no earlier text, no line break is put in front; a line of blanks adds nothing.
    EXPECT_EQ(AcrescentaLinhaObservacao("", "PRIMEIRA"), "PRIMEIRA");
    EXPECT_EQ(AcrescentaLinhaObservacao("CLIENTE ANTIGO", "PAGA EM DIA"), "CLIENTE ANTIGO\nPAGA EM DIA");
    EXPECT_EQ(AcrescentaLinhaObservacao("CLIENTE ANTIGO", "   "), "CLIENTE ANTIGO");

    // Braces and backslashes are control characters in RTF, so they must be escaped on the way in
    // to read the same on the way out.
    const QString rica = PlainTextToRtf(QStringLiteral("Linha {1}\nLinha 2"));
    const QString nova = AcrescentaLinhaObservacao(rica, QStringLiteral("Visita em 14/12: \\ ok"));
    EXPECT_TRUE(IsRtf(nova));
    EXPECT_EQ(RtfToPlainText(nova).trimmed(), "Linha {1}\nLinha 2\nVisita em 14/12: \\ ok");
    // a document whose last paragraph is open and that ends with an escaped brace
    const QString aberta = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Sem fim \\}}");
    EXPECT_EQ(RtfToPlainText(AcrescentaLinhaObservacao(aberta, QStringLiteral("Ação"))).trimmed(),
              "Sem fim }\nAção");
}

TEST_F(ContatosParceiro, TheProspectingUserIsWrittenByLoginAndCleared) {
    NV_REQUIRE_DB();
    abre(dm->Clientes, "001", "    20");
    EXPECT_TRUE(DefineUsuarioProspeccao(*dm, "CAIXA"));
    EXPECT_EQ(campo(dm->Clientes, "PP_FIL")->AsString() + campo(dm->Clientes, "PP_COD")->AsString(),
              "001  4");
    // The way back from the stored key to the login; "?" makes a missing user fail the comparison
    // instead of throwing.
    EXPECT_EQ(LoginUsuario(*dm, "001", "  4").value_or("?"), "CAIXA");
    EXPECT_FALSE(LoginUsuario(*dm, "001", "999").has_value());
    // An unknown login returns false and leaves the earlier user in place.
    EXPECT_FALSE(DefineUsuarioProspeccao(*dm, "NINGUEM"));
    EXPECT_EQ(campo(dm->Clientes, "PP_COD")->AsString(), "  4");
    LimpaUsuarioProspeccao(*dm);
    EXPECT_TRUE(campo(dm->Clientes, "PP_FIL")->IsNull());
    EXPECT_TRUE(campo(dm->Clientes, "PP_COD")->IsNull());
}
