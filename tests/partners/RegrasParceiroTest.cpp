// The partner form's rules without a window: access, rights, codes, required colours, page
// rules, the document pre-check and the CNAE tree.
#include "foundation/NVDDB.h"
#include "partners/NVDCDPAR.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Dialogs.h"
#include "Permissoes.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Builds the 1000-character text of rights that the password prompt hands back: one character for
// each permission, 'S' for held and 'N' for not. Permission n sits at index n - 1, so {1, 45} puts
// 'S' at indexes 0 and 44. The numbers must lie between 1 and 1000, or the write falls outside the
// text.
QString textoPermissoes(std::initializer_list<int> numeros) {
    QString t(1000, QLatin1Char('N'));
    for (int n : numeros)
        t[n - 1] = QLatin1Char('S');
    return t;
}

} // namespace

// Runs the access rule over each mix of operation password, session rights and new or existing
// partner. With the password setting "0" the session's own rights decide; with "1" the prompt is
// asked and its answer decides, together with the rights text of the user who typed it.
TEST(AcessoParceiro, TheAccessTable) {
    struct Caso {
        const char* nome;
        QString senhaOperacao;
        TPermissoes sessao;
        bool apenasNovo;
        // -1 marks a case in which the prompt must not appear at all. The other values are what
        // the prompt returns: 0 granted, 1 refused but with a user identified, 2 cancelled.
        int resposta; // of the prompt
        QString permissoesDigitadas;
        bool prossegue, limiteCC, somenteContato;
        // Three states: 1 and 0 say whether the user who was granted access at the prompt holds
        // 222, and -1 that no granted prompt decided it. In "prompt granted without 222" the
        // session itself holds 222 and the result is still 0, so the typed user's rights win.
        int p222;
        bool aviso;
    };
    // Permission 32 alone opens an existing partner for its contacts only and never a new one,
    // since a new partner has no contacts to reach yet. The refusal message belongs to the cases
    // decided without a prompt; after a refused or cancelled prompt this rule adds no message of
    // its own.
    const Caso casos[] = {
        {"001 with 045", "0", permissoes({1, 45}), false, -1, {}, true, true, false, -1, false},
        {"001 without 045", "0", permissoes({1}), true, -1, {}, true, false, false, -1, false},
        {"032 only, load", "0", permissoes({32}), false, -1, {}, true, false, true, -1, false},
        {"032 only, new", "0", permissoes({32}), true, -1, {}, false, false, false, -1, true},
        {"nothing", "0", permissoes({}), false, -1, {}, false, false, false, -1, true},
        {"prompt granted with 045 and 222", "1", permissoes({}), false, 0, textoPermissoes({1, 45, 222}),
         true, true, false, 1, false},
        {"prompt granted without 222", "1", permissoes({222}), true, 0, textoPermissoes({1}), true, false,
         false, 0, false},
        {"prompt refused, typed user with 032", "1", permissoes({1}), false, 1, textoPermissoes({32}), true,
         false, true, -1, false},
        {"prompt refused on a new partner", "1", permissoes({1}), true, 1, textoPermissoes({32}), false,
         false, false, -1, false},
        {"prompt cancelled", "1", permissoes({1}), false, 2, {}, false, false, false, -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Created anew for each case, so the message count checked at the end of the loop starts
        // from zero every time.
        TScopedDialogs dlg;
        int perguntas = 0;
        // The prompt is passed in as a function, which lets the rule run without a window. It
        // fills the rights text through the reference and returns the answer; the counter shows
        // whether it was called.
        const TAcessoParceiro r = Prossegue(c.apenasNovo, c.senhaOperacao, c.sessao, TAcessoParceiro{},
                                            [&](int permissao, QString& p) {
                                                ++perguntas;
                                                EXPECT_EQ(permissao, 1);
                                                p = c.permissoesDigitadas;
                                                return c.resposta;
                                            });
        // Exactly one question when the case has an answer ready, none otherwise. A rule that
        // asked while the setting is "0" would fail here even if its result were right.
        EXPECT_EQ(perguntas, c.resposta >= 0 ? 1 : 0);
        EXPECT_EQ(r.Prossegue, c.prossegue);
        EXPECT_EQ(r.PermiteLimiteCC, c.limiteCC);
        EXPECT_EQ(r.AcessoSomenteContato, c.somenteContato);
        EXPECT_EQ(r.Permissao222, c.p222);
        // Has to be an ASSERT: the lines below index Messages[0], which must not be touched when
        // the list is empty.
        ASSERT_EQ(dlg.script.Messages.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(dlg.script.Messages[0].text,
                      "Usuário não tem permissão para acessar o cadastro de parceiros!");
            EXPECT_EQ(dlg.script.Messages[0].title, "Aviso");
        }
    }
}

// The partner is compared with the consumer-sale partner by branch and by padded code. Code "
// 12" passes without 222, while "     1", equal to the configured code, needs it. With the first
// argument false the same code passes without the right.
TEST(AcessoParceiro, OnlyTheConsumerSalePartnerAsksForPermission222) {
    const TPermissoes sem = permissoes({1}), com = permissoes({1, 222});
    EXPECT_TRUE(PodeAlterarParceiro(true, "001", "    12", "001", "     1", sem));
    EXPECT_FALSE(PodeAlterarParceiro(true, "001", "     1", "001", "     1", sem));
    EXPECT_TRUE(PodeAlterarParceiro(true, "001", "     1", "001", "     1", com));
    EXPECT_TRUE(PodeAlterarParceiro(false, "001", "     1", "001", "     1", sem));
    // Permission 421 counts only together with 32: {1, 32, 421} may change the field and {1, 421}
    // may not.
    EXPECT_TRUE(PodeAlterarRetiraProduto(permissoes({1, 32, 421})));
    EXPECT_FALSE(PodeAlterarRetiraProduto(permissoes({1, 421})));
}

// The typed text is trimmed first and then padded on the left to six characters, the form in which
// codes are stored and compared. " 0 " therefore gives five blanks and a zero. A blank entry stays
// empty instead of becoming six blanks, so it can't be taken for a code.
TEST(CodigoParceiro, ATypedCodeIsRightAlignedToSix) {
    EXPECT_EQ(CodigoParceiro("12"), "    12");
    EXPECT_EQ(CodigoParceiro(" 0 "), "     0");
    EXPECT_EQ(CodigoParceiro("  "), "");
    EXPECT_EQ(CodigoParceiro("123456"), "123456");
}

// Each field's colour comes from two sources, the configuration column and the user's rights. A
// missing right wins over "T" in the configuration and gives the disabled colour; only "T" gives
// the required colour, while "D", "F" or a column without a value leave the plain window colour.
TEST(CamposObrigatorios, TheConfigurationAndTheRightsPaintTheFields) {
    std::map<QString, QString> cfg{{"CLI_CODSEX", "T"}, {"CLI_ESTCIV", "D"}, {"CLI_CATEG1", "T"},
                                   {"USADOC", "T"},     {"CLI_INSEST", "T"}, {"CLI_ENDERE", "T"},
                                   {"CLI_CODCEP", "F"}, {"CLICODEXT", "T"}};
    TContextoObrigatorios c;
    // Columns missing from the map answer with an empty text, like a configuration column that was
    // never filled. The map is captured by reference and so must outlive the context.
    c.Cfg = [&](const QString& col) { return cfg.count(col) ? cfg.at(col) : QString(); };
    c.Permissoes = permissoes({1});
    // The two settings get different values on purpose: 2 paints the e-mail as required, and 1
    // leaves the mobile number in the plain colour.
    c.ObrigaEmail = 2;
    c.ObrigaCelular = 1;
    c.PaisEndereco = "BRASIL";
    auto r = CamposObrigatorios(c);
    EXPECT_EQ(r["DBCODSEX"], TCorPapel::Obrigatorio);
    EXPECT_EQ(r["DBESTCIV"], TCorPapel::Janela);           // "D" is only desired
    EXPECT_EQ(r["DBCATEGORIA1"], TCorPapel::Desabilitado); // without 160
    EXPECT_EQ(r["edCodExt"], TCorPapel::Desabilitado);     // without 156
    EXPECT_EQ(r["DBEMAIL"], TCorPapel::Obrigatorio);
    EXPECT_EQ(r["DBNUMCEL"], TCorPapel::Janela);
    EXPECT_EQ(r["DBNUMDOC"], TCorPapel::Obrigatorio);
    EXPECT_EQ(r["DBINSEST"], TCorPapel::Obrigatorio);
    // CLI_ENDERE is "T", yet the street of an address in BRASIL stays plain while CLI_CODCEP is
    // "F". Further down, the same configuration with a foreign country makes the street required.
    EXPECT_EQ(r["DBENDERECli"], TCorPapel::Janela);
    EXPECT_EQ(r["DBCODLOGCli"], TCorPapel::Janela);
    EXPECT_EQ(r["cb_isento"], TCorPapel::Obrigatorio);
    c.Permissoes = permissoes({1, 156, 160});
    c.PaisEndereco = "ESTADOS UNIDOS";
    c.ParceiroEstrangeiro = true;
    r = CamposObrigatorios(c);
    EXPECT_EQ(r["DBCATEGORIA1"], TCorPapel::Obrigatorio);
    // The right to change categories is held now, but CLI_CATEG2 has no value in the map, so the
    // field is merely open and not required.
    EXPECT_EQ(r["DBCATEGORIA2"], TCorPapel::Janela);
    EXPECT_EQ(r["edCodExt"], TCorPapel::Obrigatorio);
    EXPECT_EQ(r["DBENDERECli"], TCorPapel::Obrigatorio);
    EXPECT_EQ(r["DBINSEST"], TCorPapel::Janela); // a foreign partner has no state registration
}

// Every case describes one page being entered: the rights held, the partner's kind, and the
// expected outcome. The texts are compared whole, with their "\n\r" breaks and trailing blanks, so
// any change of wording in the rule has to be repeated here.
TEST(RegrasAbas, TheRefusalsOfEachPageVerbatim) {
    struct Caso {
        const char* pagina;
        TPermissoes permissoes;
        bool p158, p159, p193;
        // Position of the person type in its list. Position 3 is the one whose address page asks
        // for permission 157; position 1 opens without it.
        int posicaoTipo;
        bool codigo0;
        // True when the page may not even be seen, so the user goes back to the first page. False
        // with a text means that the page opens but can't be changed, as for Ficha3 with 158 and
        // without 159.
        bool voltaPrimeira;
        QString aviso;
    };
    // When the user holds rights that are useless without the missing one, the message lists them
    // first: 165 and 45 give the lines for plan and credit limit, 166 and 167 those for carrier
    // and seller. With none of them the short message naming the missing permission is used.
    const Caso casos[] = {
        {"Ficha3", permissoes({165, 45}), false, false, true, 0, false, true,
         "Usuário com as seguintes permissões: \n\r- Alterar plano padrão\n\r- Alterar limite de "
         "CC\n\rporém, sem "
         "permissão para visualizar os dados financeiros."},
        {"Ficha3", permissoes({}), false, false, true, 0, false, true,
         "Usuário sem permissão \"158 - Visualizar Dados Financeiros e de Conta Corrente\"."},
        {"Ficha3", permissoes({166, 167}), true, false, true, 0, false, false,
         "Usuário com as seguintes permissões: \n\r- Alterar portador padrão\n\r- Alterar vendedor "
         "padrão\n\rporém, "
         "sem permissão para alterar os dados financeiros."},
        {"Ficha3", permissoes({}), true, false, true, 0, false, false,
         "Usuário sem permissão \"159 - Alterar Dados Financeiros e de Conta Corrente\"."},
        {"Ficha3", permissoes({}), true, true, true, 0, false, false, ""},
        {"TabContaCorrente", permissoes({}), false, false, true, 0, false, true,
         "Usuário sem permissão \"045 - Altera Crédito e Limite de C/C\"."},
        {"TabContaCorrente", permissoes({45}), false, false, true, 0, false, true,
         "Usuário com as seguintes permissões: \n\r- Altera Limite de C/C\n\rporém, sem permissão para "
         "alterar os "
         "dados de conta corrente."},
        {"TabContaCorrente", permissoes({}), true, false, true, 0, false, false,
         "Usuário sem permissão \"159 - Alterar Dados Financeiros e de Conta Corrente\"."},
        {"Ficha2", permissoes({}), true, true, true, 3, false, true,
         "Usuário sem permissão \"157 - Visualizar Endereços de Parceiros Especiais\"."},
        {"Ficha2", permissoes({}), true, true, true, 1, false, false, ""},
        {"tsVeiculoCliente", permissoes({}), true, true, false, 0, false, false,
         "Usuário sem permissão \"193 - Cadastrar veículos\" ."},
        {"tsVeiculoCliente", permissoes({}), true, true, false, 0, true, false, ""},
        {"TabBonus", permissoes({}), true, true, true, 0, false, false,
         "Usuário sem permissão \"198 - Alterar bônus\"."},
        {"tsDescontos", permissoes({}), true, true, true, 0, false, false,
         "Usuário sem permissão \"192 - Alterar desconto por valor de compra\""},
        {"tsDescontos", permissoes({192}), true, true, true, 0, false, false, ""},
    };
    for (const Caso& c : casos) {
        // Several cases share a page name, so the trace carries the expected message as well to
        // tell them apart.
        SCOPED_TRACE(std::string(c.pagina) + " " + c.aviso.toStdString());
        TContextoAba ctx;
        ctx.Pagina = c.pagina;
        ctx.Permissoes = c.permissoes;
        ctx.P158 = c.p158;
        ctx.P159 = c.p159;
        ctx.P193 = c.p193;
        ctx.PosicaoTipoPessoa = c.posicaoTipo;
        ctx.Codigo0 = c.codigo0;
        const TDecisaoAba d = RegraAba(ctx);
        EXPECT_EQ(d.VoltaPrimeira, c.voltaPrimeira);
        EXPECT_EQ(d.Aviso, c.aviso);
    }
}

// Looks at what RegraAba decides for single controls rather than at its messages: the maps name a
// control and give its enabled state, colour, read-only state or caption. A control absent from a
// map gets no decision.
TEST(RegrasAbas, RightsOfThePagesFollowThePartnerAndTheUser) {
    TContextoAba c;
    c.Pagina = "Ficha3";
    c.P158 = c.P159 = true;
    c.Permissoes = permissoes({165, 255, 166});
    // A discount other than zero makes its type necessary: -5 turns cbTipoDesconto into a required
    // field below.
    c.DESCON = -5;
    TDecisaoAba d = RegraAba(c);
    EXPECT_TRUE(d.Habilita.at("PnlFinanceiro"));
    EXPECT_TRUE(d.Habilita.at("cmbPlanos"));
    EXPECT_TRUE(d.Habilita.at("cmbPortador"));
    EXPECT_FALSE(d.Habilita.at("cmbVendedor"));
    EXPECT_EQ(d.Cores.at("cmbVendedor"), TCorPapel::Desabilitado);
    EXPECT_EQ(d.Cores.at("cbTipoDesconto"), TCorPapel::Obrigatorio);
    c.PodeAlterar = false; // the consumer-sale partner without 222
    d = RegraAba(c);
    EXPECT_FALSE(d.Habilita.at("PnlFinanceiro"));
    EXPECT_FALSE(d.Habilita.at("cmbPlanos"));
    c.Codigo0 = true; // the branch's own partner keeps the finance page as it is
    d = RegraAba(c);
    // Zero entries, not an entry with false: the rule gives no order for the panel, so whatever
    // state the form has set stays.
    EXPECT_EQ(d.Habilita.count("PnlFinanceiro"), 0u);

    TContextoAba contatos;
    contatos.Pagina = "Ficha6";
    contatos.Permissoes = permissoes({32});
    contatos.Cfg = [](const QString& col) { return col == "CLI_CONTAT" ? QStringLiteral("T") : QString(); };
    d = RegraAba(contatos);
    // ParentesEditaveis has three values: 1 opens the contacts, 0 locks them, and -1 leaves them
    // alone. Permission 32 gives 1 here, PodeAlterar false turns it into 0, and Codigo0 gives -1
    // even though PodeAlterar is still false.
    EXPECT_EQ(d.ParentesEditaveis, 1);
    EXPECT_EQ(d.Cores.at("DBTELCON2"), TCorPapel::Obrigatorio);
    EXPECT_EQ(d.Cores.at("DBDOCCON"), TCorPapel::Janela);
    contatos.PodeAlterar = false;
    d = RegraAba(contatos);
    EXPECT_EQ(d.ParentesEditaveis, 0);
    EXPECT_FALSE(d.Habilita.at("btIncluiParentes"));
    contatos.Codigo0 = true;
    EXPECT_EQ(RegraAba(contatos).ParentesEditaveis, -1);

    TContextoAba bonus;
    bonus.Pagina = "TabBonus";
    bonus.Permissoes = permissoes({198});
    bonus.Cfg = [](const QString& col) { return col == "CLASS2" ? QStringLiteral("Linha") : QString(); };
    d = RegraAba(bonus);
    EXPECT_FALSE(d.SomenteLeitura.at("gridBonus"));
    // A class without a configured name falls back to "Classe n " with its trailing blank; a
    // configured name such as "Linha" is used as it is.
    EXPECT_EQ(d.Titulos.at("CLASS1"), "Classe 1 ");
    EXPECT_EQ(d.Titulos.at("CLASS2"), "Linha");
    EXPECT_EQ(d.Titulos.at("CLASS4"), "Classe 4 ");
}

// The rows come as a flat list in code order, each with its text, level and code. The tree is
// built in one pass by remembering the last node seen at each level, so the order of the rows
// decides the parents.
TEST(CNAE, TheTreeHangsEachRowUnderTheLastNodeOfTheLevelAbove) {
    const std::vector<TLinhaCNAE> linhas{{"47 - A", 1, "47"},           {"474 - B", 2, "474"},
                                         {"4741 - C", 3, "4741"},       {"47415 - D", 4, "47415"},
                                         {"4741500 - E", 5, "4741500"}, {"4744 - F", 3, "4744"},
                                         {"4744001 - G", 5, "4744001"}};
    const auto nos = MontaArvoreCNAE(linhas);
    ASSERT_EQ(nos.size(), 7u);
    // Parents are positions in the list and -1 is the root. Row 5 (4744, level 3) goes back under
    // row 1 (474, level 2). Row 6 is of level 5, and as no level-4 row came after 4744 it hangs
    // under row 3.
    const int pais[] = {-1, 0, 1, 2, 3, 1, 3}; // the last level-4 node is still 47415
    for (size_t i = 0; i < nos.size(); ++i)
        EXPECT_EQ(nos[i].Pai, pais[i]) << i;
    // a row whose level above never came hangs under the first node
    const auto orfao = MontaArvoreCNAE({{"47 - A", 1, "47"}, {"47440 - X", 4, "47440"}});
    // The level-4 row has no level-3 row before it. It gets parent 0 rather than -1, so it stays
    // inside the branch instead of becoming a second root.
    EXPECT_EQ(orfao[1].Pai, 0);

    TScopedDialogs dlg;
    QString codigo, descricao;
    // Only a row of the finest level, with a seven-digit code, can be chosen. The text is divided
    // into code and description at the dash; "4741 - COMÉRCIO" is a group, so it's refused with a
    // message.
    EXPECT_TRUE(AplicaCNAESelecionado("4741500 - COMÉRCIO VAREJISTA DE TINTAS", codigo, descricao));
    EXPECT_EQ(codigo, "4741500");
    EXPECT_EQ(descricao, "COMÉRCIO VAREJISTA DE TINTAS");
    EXPECT_FALSE(AplicaCNAESelecionado("4741 - COMÉRCIO", codigo, descricao));
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Nenhum código de CNAE foi selecionado!");
    EXPECT_EQ(dlg.script.Messages[0].title, "Aviso");
}

// For country 1058 the number must be a CPF of 11 digits or a CNPJ of 14 with correct check
// digits. In 529982247-25 the last weighted sum is 347, which leaves 6 modulo 11, and 11 - 6 = 5;
// ending in 6 it fails. For another country only the length counts: 4 and 21 characters are
// refused, 5 and 20 accepted.
TEST(PreConferencia, DocumentsAreJudgedByCountry) {
    struct Caso {
        const char* pais;
        const char* documento;
        bool valido;
    } casos[] = {{"1058", "52998224725", true},
                 {"1058", "52998224726", false},
                 {"1058", "", false},
                 {"1058", "11222333000181", true},
                 {"1058", "11222333000182", false},
                 {"1058", "1234567890", false},
                 {"1058", "ABCDEFGHIJK", false},
                 {"2496", "X987", false},
                 {"2496", "X9876", true},
                 {"2496", "12345678901234567890", true},
                 {"2496", "123456789012345678901", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(DocumentoValido(c.pais, c.documento), c.valido) << c.pais << " " << c.documento;
}

// The rules that read the database need only the connection of DbTest, without an application
// object or a form.
class RegrasParceiroBanco : public DbTest {};

TEST_F(RegrasParceiroBanco, TheDocumentOfAPartnerOrOfAnAddressFindsIt) {
    NV_REQUIRE_DB();
    TdmValidaDocumento dm(&Db);
    QString fil, cod;
    // Localiza returns whether the document is known and hands the branch and the padded code back
    // through its two references, ready to open the partner.
    EXPECT_TRUE(dm.Localiza("52998224725", fil, cod));
    EXPECT_EQ(cod, "    12");
    EXPECT_TRUE(dm.Localiza("11222333000262", fil, cod)); // only on the company's second address
    EXPECT_EQ(fil, "001");
    EXPECT_EQ(cod, "    20");
    EXPECT_FALSE(dm.Localiza("39147682800", fil, cod));
}

TEST_F(RegrasParceiroBanco, TheCnaeTreeReadsItsBranchInOrder) {
    NV_REQUIRE_DB();
    // The argument is the text of a top-level row, and the rows of its whole branch come back, the
    // top one included.
    const auto linhas = LinhasCNAE(&Db, "47 - COMÉRCIO VAREJISTA");
    QStringList codigos;
    for (const auto& l : linhas)
        codigos << l.Codigo;
    // The order is that of text and not of numbers, so a shorter code comes before the longer ones
    // that begin with it: 47440 precedes 4744001. MontaArvoreCNAE relies on this, since a parent
    // must come before its children.
    EXPECT_EQ(codigos,
              (QStringList{"47", "474", "4741", "47415", "4741500", "4744", "47440", "4744001", "4744099"}));
    const auto arvore = MontaArvoreCNAE(linhas);
    EXPECT_EQ(arvore.back().Pai, 6); // 4744099 under 47440
    // A text that names no branch gives an empty list, even when it contains the wildcard of LIKE.
    EXPECT_TRUE(LinhasCNAE(&Db, "%% qualquer").empty());
    TdmParceiro dm(&Db);
    EXPECT_EQ(dm.DescricaoCNAE("4741500"), "COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA");
    // Six digits match no row, and the answer is an empty description rather than an error.
    EXPECT_EQ(dm.DescricaoCNAE("474150"), "");
}

// The next code is normally the counter plus one, and the counter is moved at once. Two exceptions
// are covered: a counter beyond six digits, and a call made while a transaction is open.
TEST_F(RegrasParceiroBanco, TheNextCodeComesFromTheCounterOrFromTheFirstFreeCode) {
    NV_REQUIRE_DB();
    TdmParceiro dm(&Db);
    // A second connection with the parameters of Db. The counter is moved through it, apart from
    // the queries of the data module.
    TUniConnection uni;
    uni.CopiaParametros(Db);
    uni.Connect();
    // the demo's counter stands past its own partners
    const int seguinte =
        Db.SelectValue("SELECT MAX(CAST(TRIM(CODCLI) AS INTEGER)) + 1 FROM TT_CLI WHERE FILCLI = '001'"
                       " AND TRIM(CODCLI) ~ '^[0-9]+$'")
            .toInt();
    EXPECT_EQ(ProximoCodigoParceiro(dm.Clientes, &uni, "001"), seguinte);
    EXPECT_EQ(Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'CLI' AND FILCOD = '001'").toInt(),
              seguinte);
    // a counter past what a partner code holds gives way to the first free code of the branch
    Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 999999 WHERE CODTAB = 'CLI' AND FILCOD = '001'");
    // 999999 plus one would need seven digits, and a code holds six. The search for a gap then
    // finds 2, because 1 belongs to an existing partner.
    EXPECT_EQ(ProximoCodigoParceiro(dm.Clientes, &uni, "001"), 2);
    // inside a running transaction no code is taken
    TScopedDialogs dlg;
    // Begins a transaction on Db, the connection the data module works on, and the guard ends it
    // when the test leaves. The dialog script is set up before it, so that a message would be
    // caught instead of shown.
    TTransactionGuard transacao(&Db);
    // Any value below 1 means that no code was given; callers must check it before they use the
    // result.
    EXPECT_LT(ProximoCodigoParceiro(dm.Clientes, &uni, "001"), 1);
}
