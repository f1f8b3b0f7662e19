// The look-up protocol, the search form of typed texts and the filter groups in the ini file.

#include "lookups/NVULookup.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A look-up over a fixed list of keys; the dialog is a script.
class TLookupLista : public TLookup {
  public:
    QList<QStringList> Registros;
    int Dialogos = 0;
    int Acertos = 0;
    std::function<bool(TLookupLista&)> Usuario; // what the user does in the dialog
    TLookupLista() {
        Textos.NadaSelecionado = "Nenhum registro foi selecionado";
        // The lambda holds this object's address, so a TLookupLista must stay where it was built;
        // a copy would go on calling the original. Without a scripted user the dialog counts as
        // cancelled.
        MostraDialogo = [this] {
            ++Dialogos;
            return Usuario && Usuario(*this);
        };
    }

  protected:
    // Counting the attempts lets a test tell a key that was looked up and missed from one that was
    // not tried at all.
    bool AcertoDireto(const QStringList& chave) override {
        ++Acertos;
        return Registros.contains(chave);
    }
};

} // namespace

TEST(ProtocoloLookup, DirectHitDialogChoiceAndCancel) {
    // A direct hit needs both parts of the key. With a blank code or branch the record is not even
    // looked up (acertos is 0) and the dialog opens at once, although the last case carries the
    // code of an existing record.
    struct Caso {
        const char* nome;
        QStringList chave;
        bool escolhe; // the user chooses {"001", "   9"} in the dialog
        bool esperado;
        QStringList chaveFinal; // the caller's key afterwards
        int dialogos;
        int acertos;
    } casos[] = {
        {"key of a record: no window", {"001", "   1"}, false, true, {"001", "   1"}, 0, 1},
        {"unknown key: dialog, choice written back", {"001", "  77"}, true, true, {"001", "   9"}, 1, 1},
        {"unknown key, dialog cancelled: typed key kept",
         {"001", "  77"},
         false,
         false,
         {"001", "  77"},
         1,
         1},
        {"empty code never hits", {"001", "      "}, false, false, {"001", "      "}, 1, 0},
        {"empty branch never hits, even for a record", {"", "   1"}, true, true, {"001", "   9"}, 1, 0},
    };
    for (const Caso& c : casos) {
        // A new look-up for each case starts both counters at zero.
        TLookupLista l;
        l.Registros = {{"001", "   1"}};
        l.Usuario = [&](TLookupLista& self) {
            if (!c.escolhe) return false;
            // The choice is set first and then confirmed; once the dialog answers true, Localiza
            // writes it into the caller's key.
            self.DefineChaveEscolhida({"001", "   9"});
            return self.ConfirmaEscolha();
        };
        // Localiza changes its argument, so it gets a copy and the table keeps the typed key.
        QStringList chave = c.chave;
        EXPECT_EQ(l.Localiza(chave), c.esperado) << c.nome;
        EXPECT_EQ(chave, c.chaveFinal) << c.nome;
        EXPECT_EQ(l.Dialogos, c.dialogos) << c.nome;
        EXPECT_EQ(l.Acertos, c.acertos) << c.nome;
    }
}

TEST(ProtocoloLookup, OkWithoutChoiceShowsTheKindsErrorAndStays) {
    TScopedDialogs d;
    TLookupLista l;
    l.Usuario = [](TLookupLista& self) {
        EXPECT_FALSE(self.ConfirmaEscolha()); // the dialog stays open
        self.DefineChaveEscolhida({"002", "  12"});
        return self.ConfirmaEscolha();
    };
    QStringList chave{"", ""};
    EXPECT_TRUE(l.Localiza(chave));
    EXPECT_EQ(chave, (QStringList{"002", "  12"}));
    // The single message comes from the first confirmation. The second one, with a choice made,
    // adds none.
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum registro foi selecionado");
    EXPECT_EQ(d.script.Messages[0].title, "Erro");
}

TEST(ProtocoloLookup, SearchFormDropsAccentsAndKeepsApostrophes) {
    // Besides losing its accents the text is put in upper case, while the apostrophe stays as
    // typed.
    EXPECT_EQ(FormaBusca("João D'Ávila"), "JOAO D'AVILA");
    EXPECT_EQ(FormaBusca("CONSTRUÇÃO açaí ñ"), "CONSTRUCAO ACAI N");
    EXPECT_EQ(PadraoIniciaCom("JOAO DA"), "JOAO DA%");
    EXPECT_EQ(PadraoContem("SILVA"), "%SILVA%");
    EXPECT_EQ(PrimeiraPalavra("JOAO DA"), "JOAO");
    EXPECT_EQ(PrimeiraPalavra("JOAO"), "JOAO");
}

TEST(GrupoIni, RoundTripKeepsTickedBoxesAndDatesAndNeverUnticks) {
    QTemporaryDir pasta;
    TIniFile ini(pasta.path() + "/NVORDER.INI");
    // The three names are joined without a separator.
    const QString secao = SecaoGrupo("_frmAchaPar", "VENDEDOR", "gb_TipPar");
    EXPECT_EQ(secao, "_frmAchaParVENDEDORgb_TipPar");
    ini.WriteString(secao, "velha", "True"); // erased by the next store

    std::vector<TItemGrupo> gravar{{TItemGrupo::tiCaixa, "ch_Cliente", true, {}},
                                   {TItemGrupo::tiCaixa, "ch_Produtor", false, {}},
                                   {TItemGrupo::tiData, "edInicial", false, QDate(2026, 2, 1)},
                                   {TItemGrupo::tiData, "edFinal", false, QDate()}};
    // An unticked box and a blank date leave no line in the section, and a date is written as
    // day/month/year.
    GravaGrupoIni(ini, secao, gravar);
    EXPECT_EQ(ini.ReadSectionValues(secao), (QStringList{"ch_Cliente=True", "edInicial=01/02/2026"}));

    ini.WriteString(secao, "ch_Usuario", "False"); // a value other than "True" changes nothing
    std::vector<TItemGrupo> ler{{TItemGrupo::tiCaixa, "ch_Cliente", false, {}},
                                {TItemGrupo::tiCaixa, "ch_Produtor", true, {}},
                                {TItemGrupo::tiCaixa, "ch_Usuario", true, {}},
                                {TItemGrupo::tiData, "edInicial", false, {}},
                                {TItemGrupo::tiData, "edFinal", false, QDate(2026, 3, 3)}};
    // A stored "True" ticks a box, but nothing unticks one: ch_Produtor was stored unticked, so it
    // has no line and keeps the tick it had. The blank final date behaves alike and leaves
    // 03/03/2026 in place.
    LeGrupoIni(ini, secao, ler);
    EXPECT_TRUE(ler[0].Marcado);
    EXPECT_TRUE(ler[1].Marcado); // not in the section: stays ticked
    EXPECT_TRUE(ler[2].Marcado);
    EXPECT_EQ(ler[3].Data, QDate(2026, 2, 1));
    EXPECT_EQ(ler[4].Data, QDate(2026, 3, 3));
}
