// The checks of the partner save without a window: the rule texts, the configured fields, the
// identification and its confirmation, the optional-fields question and the defaulted ISENTO.
#include "partners/NVURegrasGravacaoParceiro.h"
#include "Permissoes.h"

#include <gtest/gtest.h>

namespace {

// Exercises the rules of the partner save as plain functions on a state structure, with no window
// or database. Most tests start from pessoa(), a state that passes, change a few fields and
// compare the exact text returned. Rules collect errors and warnings in a TResultadoValidacao and
// may also write defaults back into the state. Where a rule needs the user or stored data, the
// test supplies a callback and counts how often it is asked.
const QString CPF = QStringLiteral("52998224725");
// Valid for a company, and with its 14 digits it doubles as a number of the wrong length for a
// person.
const QString CNPJ = QStringLiteral("11222333000181");

// A natural person that passes every rule.
TEstadoGravacao pessoa() {
    TEstadoGravacao e;
    e.FILCLI = QStringLiteral("001");
    e.CODCLI = QStringLiteral("   501");
    e.FLGTIP = QStringLiteral("0");
    e.ValorTipoPessoa = QStringLiteral("0");
    // With "T" the reseller rules R7 and R8 stay quiet, so a case has to set "F" to reach them.
    e.ISENTO = QStringLiteral("T");
    e.ESTRAN = QStringLiteral("F");
    e.CONTRIBUINTE = QStringLiteral("F");
    e.TIPDOC = QStringLiteral("RG");
    // Index 1 keeps R19 out of play; the cases for that rule set 0, where the typed registration
    // is examined.
    e.IndiceTipoDocumento = 1;
    e.Nome = QStringLiteral("JOSE");
    e.Sobrenome = QStringLiteral("DA SILVA");
    e.Identificacao = CPF;
    e.Pais = QStringLiteral("1058");
    e.USADOC = QStringLiteral("T");
    return e;
}

// Applies the rule groups in a fixed order to one result, so messages of several rules follow each
// other in that order. The state is passed by reference because the rules also fill and clear
// fields in it.
TResultadoValidacao todas(TEstadoGravacao& e) {
    TResultadoValidacao r;
    RegrasIsento(e, r);
    RegrasNomes(e, r);
    RegrasVinculos(e, r);
    RegrasProspeccao(e, r);
    RegrasFinais(e, r);
    return r;
}

} // namespace

TEST(RegrasGravacao, MessagesBeginWithLineFeedThenCarriageReturn) {
    QString erros, avisos;
    // The first argument is the configured demand: "T" gives an error, "D" a warning and "S"
    // neither, so birth date appears in neither text.
    ExigeCampo(QStringLiteral("T"), QStringLiteral("Sexo"), erros, avisos);
    ExigeCampo(QStringLiteral("D"), QStringLiteral("Estado Civil"), erros, avisos);
    ExigeCampo(QStringLiteral("S"), QStringLiteral("Data de Nascimento"), erros, avisos);
    EXPECT_EQ(erros, QStringLiteral("\n\rPreencha Sexo do Parceiro."));
    EXPECT_EQ(avisos, QStringLiteral("\n\rO campo Estado Civil não foi preenchido."));

    TResultadoValidacao r;
    r.Erros = QuebraLinha + QStringLiteral("Preencha o País do parceiro.");
    r.Avisos = avisos;
    // Errors come first, then an empty line, the heading and the warnings. Each message carries
    // its own leading break, so the parts are joined without separators.
    EXPECT_EQ(TextoErros(r),
              QStringLiteral("\n\rPreencha o País do parceiro.\n\r\n\rOs seguintes campos, apesar de "
                             "não obrigatórios, são importantes:\n\rO campo Estado Civil não foi "
                             "preenchido."));
}

TEST(RegrasGravacao, TheRuleTable) {
    struct Caso {
        // Shown when a case fails, since all cases share one loop.
        const char* nome;
        std::function<void(TEstadoGravacao&)> muda;
        QString mensagem; // empty: passes
    };
    const Caso casos[] = {
        {"valid person", [](TEstadoGravacao&) {}, {}},
        {"R6 reseller question",
         [](TEstadoGravacao& e) {
             // An empty ISENTO is an error here because a state registration with a number is
             // given. With the RG of pessoa() the same empty field is filled with "T" instead, as
             // the test of the defaults shows.
             e.ISENTO.clear();
             e.TIPDOC = QStringLiteral("IE");
             e.INSEST = QStringLiteral("123456");
         },
         QStringLiteral("Preencha o campo \"Revenda/Consumidor Final")},
        {"R7 reseller without registration",
         [](TEstadoGravacao& e) {
             e.ISENTO = QStringLiteral("F");
             e.TIPDOC = QStringLiteral("IE");
             // The word counts as no registration, in lower case too. The taxpayer flag set next
             // makes R9 object to the same value, so two messages are expected.
             e.INSEST = QStringLiteral("isento");
             e.CONTRIBUINTE = QStringLiteral("T");
         },
         // R9 follows for the same registration
         QStringLiteral("Informe uma \"Inscrição Estadual\" válida para \"Revenda\"") + QuebraLinha +
             QStringLiteral("Informe uma \"Inscrição Estadual\" válida ou retire a informação de "
                            "\"Contribuinte de ICMS\"")},
        {"R8 reseller with RG", [](TEstadoGravacao& e) { e.ISENTO = QStringLiteral("F"); },
         QStringLiteral("Tipo de documento para \"Revenda\" deve ser \"IE (Inscrição Estadual)\"")},
        {"R8 off with CLIREVSEMIE",
         [](TEstadoGravacao& e) {
             e.ISENTO = QStringLiteral("F");
             // The same reseller with RG that fails in the case above passes once this setting is
             // on.
             e.CLIREVSEMIE = QStringLiteral("T");
         },
         {}},
        {"R9 taxpayer exempt",
         [](TEstadoGravacao& e) {
             e.CONTRIBUINTE = QStringLiteral("T");
             // The feminine form is recognised as exempt as well. ISENTO stays "T" here, so R7
             // does not join in and R9 speaks alone.
             e.INSEST = QStringLiteral("ISENTA");
         },
         QStringLiteral(
             "Informe uma \"Inscrição Estadual\" válida ou retire a informação de \"Contribuinte de ICMS\"")},
        {"R15 person", [](TEstadoGravacao& e) { e.Nome.clear(); },
         QStringLiteral("Preencha o Nome do Parceiro.")},
        {"R15 company",
         [](TEstadoGravacao& e) {
             // The index alone selects the company wording; the other type fields still describe a
             // person.
             e.IndiceTipoPessoa = 1;
             e.Nome.clear();
         },
         QStringLiteral("Preencha a \"Razão Social\" do Parceiro.")},
        {"R16", [](TEstadoGravacao& e) { e.FLGTIP = QStringLiteral(" "); },
         QStringLiteral("Preencha o Tipo de pessoa.")},
        {"R17 company",
         [](TEstadoGravacao& e) {
             e.IndiceTipoPessoa = 1;
             e.Sobrenome.clear();
         },
         QStringLiteral("Preencha o \"Nome Fantasia\" do Parceiro.")},
        {"R17 off with joined names",
         [](TEstadoGravacao& e) {
             // With the names joined in one field, an empty second name is no longer an error.
             e.UneNomeSobrenome = QStringLiteral("T");
             e.Sobrenome.clear();
         },
         {}},
        {"R18",
         [](TEstadoGravacao& e) {
             e.UneNomeSobrenome = QStringLiteral("T");
             // Blanks only are treated as an empty name, and the joined form has a message of its
             // own.
             e.Nome = QStringLiteral("  ");
         },
         QStringLiteral("Preencha o \"Nome/Sobrenome\" do Parceiro.")},
        {"R19 invalid registration",
         [](TEstadoGravacao& e) {
             // Index 0 switches the check of the typed registration on. The dot makes "12.345"
             // fail although the rest are digits.
             e.IndiceTipoDocumento = 0;
             e.InscricaoDigitada = QStringLiteral("12.345");
         },
         QStringLiteral("O campo Incrição Estadual deve-se preencher somente com números ou Isento.")},
        {"R19 isento accepted",
         [](TEstadoGravacao& e) {
             e.IndiceTipoDocumento = 0;
             // The word passes in mixed case, so the comparison does not depend on capitals.
             e.InscricaoDigitada = QStringLiteral("Isento");
         },
         {}},
        {"R20", [](TEstadoGravacao& e) { e.Identificacao.clear(); },
         QStringLiteral("Preencha a Identificação do parceiro.")},
        {"R20 off with a link",
         [](TEstadoGravacao& e) {
             e.Identificacao.clear();
             // The link is complete only with branch, code and the name found for them. In the R24
             // case a code without a name is reported as a link that cannot be found.
             e.FILVIN = e.FilialVinculo = QStringLiteral("001");
             e.CODVIN = e.CodigoVinculo = QStringLiteral("    12");
             e.NomeVinculo = QStringLiteral("MARIA");
         },
         {}},
        {"R21", [](TEstadoGravacao& e) { e.Pais.clear(); }, QStringLiteral("Preencha o País do parceiro.")},
        {"R22", [](TEstadoGravacao& e) { e.FilialConjuge = QStringLiteral("001"); },
         QStringLiteral("Preencha o código do cônjuge.")},
        {"R23", [](TEstadoGravacao& e) { e.CodigoConjuge = QStringLiteral("13"); },
         QStringLiteral("Preencha a filial do cônjuge.")},
        {"R24", [](TEstadoGravacao& e) { e.CodigoVinculo = QStringLiteral("99"); },
         QStringLiteral("O vinculo não pode ser encontrado!")},
        {"R25", [](TEstadoGravacao& e) { e.FilialFiador = QStringLiteral("001"); },
         QStringLiteral("O Fiador não pode ser encontrado!")},
        {"R26",
         [](TEstadoGravacao& e) {
             // The guarantor is the partner himself only if both branch and code agree. The next
             // case keeps the branch, changes the code and passes.
             e.FILFIA = e.FILCLI;
             e.CODFIA = e.CODCLI;
         },
         QStringLiteral("O Fiador não pode ser o próprio parceiro!")},
        {"R26 another partner of the same branch",
         [](TEstadoGravacao& e) {
             e.FILFIA = e.FILCLI;
             e.CODFIA = QStringLiteral("    99");
         },
         {}},
        {"R28", [](TEstadoGravacao& e) { e.GLOBAL = QStringLiteral("G"); },
         QStringLiteral("A forma de faturamento agrupado só pode ser utilizada pra clientes com vínculo!")},
        {"R29", [](TEstadoGravacao& e) { e.VLRMIN_PEDCOM = -0.01; },
         QStringLiteral("O campo \"Valor Mínimo para Pedido de Compra\" não pode ser negativo!")},
        {"R30 open prospection",
         [](TEstadoGravacao& e) {
             // A prospection needs a start and a user, but a missing end date means it is still
             // open and is not compared with the start.
             e.EmProspeccao = true;
             e.InicioProspeccao = QDate(2026, 12, 1);
             e.UsuarioProspeccao = QStringLiteral("VENDEDOR");
         },
         {}},
        {"R30 end before start",
         [](TEstadoGravacao& e) {
             e.EmProspeccao = true;
             e.InicioProspeccao = QDate(2026, 12, 1);
             // One day before the start, the smallest difference that must be refused.
             e.FimProspeccao = QDate(2026, 11, 30);
             e.UsuarioProspeccao = QStringLiteral("VENDEDOR");
         },
         QStringLiteral("A data de prospecção inicial não pode ser maior que a final!")},
        {"R31",
         [](TEstadoGravacao& e) {
             // Type "2" needs a kind of entity in DETTIP, which pessoa() leaves empty. The
             // identification is changed to a company number to go with the type.
             e.ValorTipoPessoa = QStringLiteral("2");
             e.IndiceTipoPessoa = 2;
             e.Identificacao = CNPJ;
         },
         QStringLiteral("É necessário informar o tipo da entidade.")},
        {"R32", [](TEstadoGravacao& e) { e.CODCLI = QStringLiteral("1000000"); },
         QStringLiteral("Código \"999999\" valor máximo disponível atingido. Entre em contato com suporte.")},
    };
    for (const Caso& c : casos) {
        // Each case gets a fresh state, because the rules write into it and would carry changes
        // over to the next one.
        TEstadoGravacao e = pessoa();
        c.muda(e);
        const TResultadoValidacao r = todas(e);
        // The whole text is compared, not just searched, so a case also fails when a second rule
        // fires unexpectedly.
        EXPECT_EQ(r.Erros, c.mensagem.isEmpty() ? QString() : QuebraLinha + c.mensagem) << c.nome;
    }
}

TEST(RegrasGravacao, TheDefaultsTheRulesWrite) {
    TEstadoGravacao e = pessoa();
    e.ISENTO.clear();
    // The kind of entity belongs to type "2" only. This state has type "0", so the rule is
    // expected to empty it and set ENTISE to "F".
    e.DETTIP = QStringLiteral("E");
    // With the prospection flag off, the user and the start date set next are leftovers that the
    // rules must clear.
    e.EmProspeccao = false;
    e.UsuarioProspeccao = QStringLiteral("VENDEDOR");
    e.InicioProspeccao = QDate(2026, 1, 1);
    TResultadoValidacao r = todas(e);
    EXPECT_EQ(r.Erros, QString());
    EXPECT_EQ(e.ISENTO, "T");
    // The result remembers that the "T" was filled in by the rule. DesfazIsentoPadrao relies on
    // this mark to tell it from a value that was there before.
    EXPECT_TRUE(r.IsentoPadrao);
    EXPECT_EQ(e.DETTIP, QString());
    EXPECT_EQ(e.ENTISE, "F");
    EXPECT_EQ(e.UsuarioProspeccao, QString());
    EXPECT_FALSE(e.InicioProspeccao.isValid());

    // a save that fails afterwards clears the ISENTO it filled, and only that one
    DesfazIsentoPadrao(e, r);
    EXPECT_EQ(e.ISENTO, QString());
    // Here the "T" comes from pessoa(), so the mark is not set and the undo must leave the field
    // alone.
    TEstadoGravacao f = pessoa();
    TResultadoValidacao s = todas(f);
    DesfazIsentoPadrao(f, s);
    EXPECT_EQ(f.ISENTO, "T");

    // an entity of type "2" other than "E" is never exempt
    TEstadoGravacao g = pessoa();
    g.ValorTipoPessoa = QStringLiteral("2");
    g.DETTIP = QStringLiteral("A");
    g.ENTISE = QStringLiteral("T");
    todas(g);
    // The "T" given above is overwritten without a message, so a caller has to take ENTISE from
    // the state after the rules have run.
    EXPECT_EQ(g.ENTISE, "F");
}

TEST(RegrasGravacao, TheDocumentTable) {
    const QString invalido =
        QStringLiteral("Número de Identificação (CPF/CNPJ) %1 inválido. inválido! Aceitar com erro?");
    struct Caso {
        const char* nome;
        int tipoPessoa;
        QString documento;
        QString estrangeiro;
        // A link and a locked document each switch the check off, even for an empty number.
        bool vinculo, bloqueado;
        // Empty when the number is accepted; otherwise the question to put to the user.
        QString pergunta;
    };
    // The length is judged by the type of person: 14 digits fail for a person and 11 for a
    // company, though each number is valid in itself. A wrong digit in a number of the right
    // length gets the short CPF text, as with 52998224724, whose last digit should be 5. For
    // foreigners the check digits do not matter: 20 letters pass, while 21 characters or only 4
    // are questioned and an empty number is accepted.
    const Caso casos[] = {
        {"valid CPF", 0, CPF, "F", false, false, {}},
        {"invalid CPF", 0, QStringLiteral("52998224724"), "F", false, false,
         QStringLiteral("CPF inválido! Aceitar com erro?")},
        {"14 digits for a person", 0, CNPJ, "F", false, false, invalido.arg(CNPJ)},
        {"valid CNPJ", 1, CNPJ, "F", false, false, {}},
        {"11 digits for a company", 1, CPF, "F", false, false, invalido.arg(CPF)},
        {"empty", 0, {}, "F", false, false, invalido.arg(QString())},
        {"a link accepts anything", 0, {}, "F", true, false, {}},
        {"consumer partner", 0, {}, "F", false, true, {}},
        {"foreign 20", 0, QStringLiteral("A").repeated(20), "T", false, false, {}},
        {"foreign 21", 0, QStringLiteral("A").repeated(21), "T", false, false,
         invalido.arg(QStringLiteral("A").repeated(21))},
        {"foreign 4", 0, QStringLiteral("1234"), "T", false, false, invalido.arg(QStringLiteral("1234"))},
        {"foreign empty", 0, {}, "T", false, false, {}},
    };
    for (const Caso& c : casos) {
        TEstadoGravacao e = pessoa();
        e.IndiceTipoPessoa = c.tipoPessoa;
        e.Identificacao = c.documento;
        e.ESTRAN = c.estrangeiro;
        e.DocumentoBloqueado = c.bloqueado;
        // Both halves of the link are filled, as a link is identified by branch and code together.
        if (c.vinculo) {
            e.FILVIN = QStringLiteral("001");
            e.CODVIN = QStringLiteral("    12");
        }
        EXPECT_EQ(VerificaDocumento(e), c.pergunta) << c.nome;
    }
}

TEST(RegrasGravacao, TheDocumentConfirmation) {
    TEstadoGravacao e = pessoa();
    e.Identificacao = CNPJ; // 14 digits for a person
    const QString pergunta = VerificaDocumento(e);
    // without VALIDA_NUMDOC the user may accept it
    TConfirmacaoDocumento c = ConfirmaDocumento(e, pergunta, true, QStringLiteral("F"));
    // VerificaDocumento only words the doubt; ConfirmaDocumento decides whether to ask, refuse or
    // accept. The third argument says whether the partner is active and the last is the setting
    // VALIDA_NUMDOC.
    EXPECT_EQ(c.Acao, TConfirmacaoDocumento::Pergunta);
    EXPECT_EQ(c.Texto, pergunta);
    // with it an active partner is refused; an inactive one is asked
    c = ConfirmaDocumento(e, pergunta, true, QStringLiteral("T"));
    // The refusal has a text of its own, since there is nothing left for the user to answer.
    EXPECT_EQ(c.Acao, TConfirmacaoDocumento::Recusa);
    EXPECT_EQ(
        c.Texto,
        QStringLiteral("Número de Identificação  (CPF/CNPJ) %1 inválido. inválido. Verifique!").arg(CNPJ));
    EXPECT_EQ(ConfirmaDocumento(e, pergunta, false, QStringLiteral("T")).Acao,
              TConfirmacaoDocumento::Pergunta);
    // the registry without documents asks nothing
    e.USADOC = QStringLiteral("F");
    // The setting and the pending question are the same as in the refusal above, so USADOC "F"
    // takes precedence over both.
    EXPECT_EQ(ConfirmaDocumento(e, pergunta, true, QStringLiteral("T")).Acao, TConfirmacaoDocumento::Aceita);
    // zeros (and a single 1) pass the digit check but are still questioned
    e.USADOC = QStringLiteral("T");
    for (const char* zeros : {"00000000000", "00000000001"}) {
        e.Identificacao = QString::fromLatin1(zeros);
        // An empty question stands for a number that passed the check. The doubt about the zeros
        // is raised here all the same, with "0" as its text.
        c = ConfirmaDocumento(e, QString(), true, QStringLiteral("F"));
        EXPECT_EQ(c.Acao, TConfirmacaoDocumento::Pergunta) << zeros;
        EXPECT_EQ(c.Texto, "0");
    }
    // An ordinary valid number is accepted even under the strict setting, so the question about
    // zeros does not reach it.
    e.Identificacao = CPF;
    EXPECT_EQ(ConfirmaDocumento(e, VerificaDocumento(e), true, QStringLiteral("T")).Acao,
              TConfirmacaoDocumento::Aceita);
}

TEST(RegrasGravacao, ADuplicateRefusesOnlyWhenTheFieldChanged) {
    struct Caso {
        bool alterado, encontrado, novo;
        // The number of the partner found, and the number the field held when the user entered it.
        const char *encontradoDoc, *anterior;
        // Three things must hold for a refusal: the field was changed, a partner was found, and
        // either the partner being saved is new or the number found differs from the earlier one.
        // The third and the last row differ only in novo, which alone turns the refusal into
        // acceptance.
        bool recusa;
    } casos[] = {
        {false, true, true, "52998224725", "", false},
        {true, false, true, "", "", false},
        {true, true, true, "52998224725", "52998224725", true},
        {true, true, false, "52998224725", "11144477735", true},
        // an existing partner that had this number when the user entered the field
        {true, true, false, "52998224725", "52998224725", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DocumentoDuplicado(c.alterado, c.encontrado, c.novo, QString::fromLatin1(c.encontradoDoc),
                                     QString::fromLatin1(c.anterior)),
                  c.recusa)
            << c.alterado << c.encontrado << c.novo << c.anterior;
}

TEST(RegrasGravacao, OptionalFieldsAreAskedOnlyWith001AndNoError) {
    TResultadoValidacao r;
    r.Avisos = QuebraLinha + QStringLiteral("O campo Sexo não foi preenchido.");
    // Permission numbers start at 1 and the helper stores each at its number minus one, so this
    // sets the first entry and nothing else. Number 32 on its own does not bring up the question.
    EXPECT_TRUE(PerguntaAvisos(permissoes({1}), r));
    EXPECT_FALSE(PerguntaAvisos(permissoes({32}), r));
    r.Erros = QuebraLinha + QStringLiteral("Preencha o País do parceiro.");
    // The permission is held and the warnings are still there, so the pending error alone
    // suppresses the question: a save that is going to fail need not be confirmed.
    EXPECT_FALSE(PerguntaAvisos(permissoes({1}), r));
    // The warnings keep their leading break, which after the one that ends the heading gives the
    // empty line in between.
    EXPECT_EQ(
        TextoPerguntaAvisos(r.Avisos),
        QStringLiteral("Os seguintes campos, apesar de não obrigatórios, são importantes.\n\rConfirma a "
                       "gravação mesmo assim?\n\r\n\rO campo Sexo não foi preenchido."));
}

TEST(RegrasGravacao, ParametersAndTheBonusBalance) {
    EXPECT_EQ(ExigenciaParametro(1), TExigencia::Pergunta);
    EXPECT_EQ(ExigenciaParametro(2), TExigencia::Obrigatoria);
    EXPECT_EQ(ExigenciaParametro(0), TExigencia::Nenhuma);
    // The parameter is compared as it stands, neither rounded nor cut: 1.5 does not become 1 or 2.
    EXPECT_EQ(ExigenciaParametro(1.5), TExigencia::Nenhuma);
    EXPECT_EQ(
        MensagemSaldoBonus(7.5),
        QStringLiteral("O campo \"Quantidade máxima de bônus\" deve ser igual ou superior ao saldo atual de "
                       "\"7,50\"!"));
    // The amount is written in the Brazilian way, with a dot for thousands, a comma for decimals
    // and two places, whatever the value passed.
    EXPECT_TRUE(MensagemSaldoBonus(1234567.5).contains(QStringLiteral("\"1.234.567,50\"")));
}

TEST(RegrasGravacao, RoleRemovalAsksOnlyWhenAHeldRoleIsUnticked) {
    int perguntas = 0;
    // Stands in for the lookup of movements and counts its calls. Only the role "T" is reported as
    // used.
    auto movimentado = [&](QChar l) {
        ++perguntas;
        return l == QLatin1Char('T');
    };
    auto papeis = [](bool fornecedorMarcado, bool transportadorCarregado) {
        // The two flags of a role are whether the partner held it when loaded and whether it is
        // ticked now. Only a held role without a tick is being removed.
        return std::vector<TPapelCadastro>{
            {QLatin1Char('F'), QStringLiteral("Fornecedor"), true, fornecedorMarcado},
            {QLatin1Char('T'), QStringLiteral("Transportador"), transportadorCarregado, false}};
    };
    TResultadoValidacao r;
    // The supplier is held and still ticked, and the carrier is unticked but was never held, so
    // there is nothing to look up.
    RegraRemocaoPapeis(true, papeis(true, false), movimentado, r); // nothing held was unticked
    EXPECT_EQ(perguntas, 0);
    // Both roles look removed here, yet a new partner cannot have movements and the lookup is
    // skipped.
    RegraRemocaoPapeis(false, papeis(false, true), movimentado, r); // a new partner
    EXPECT_EQ(perguntas, 0);
    r.Erros = QuebraLinha + QStringLiteral("Preencha o País do parceiro.");
    RegraRemocaoPapeis(true, papeis(false, true), movimentado, r); // another error pending
    EXPECT_EQ(perguntas, 0);
    r.Erros.clear();
    RegraRemocaoPapeis(true, papeis(false, true), movimentado, r);
    // Both removed roles are looked up, and only the carrier has movements. The supplier may go,
    // so the message names one role.
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(r.Erros, QStringLiteral(
                           "\n\rParceiro não pode deixar de ser Transportador\n\r pois já foi movimentado!"));
}

TEST(RegrasGravacao, AMissingEmailOrMobileAsksOrRequires) {
    QStringList perguntas;
    auto responde = [&](bool sim) {
        // The inner lambda is used after responde has returned, so the answer is copied into it,
        // while the list is shared by reference to gather the questions of all calls.
        return [&perguntas, sim](const QString& t) {
            perguntas << t;
            return sim;
        };
    };
    QString erros;
    // OBRIG_EMAIL 1 answered No: the save stops with no message
    EXPECT_FALSE(
        RegraContatoPessoal(TExigencia::Pergunta, true, QStringLiteral("E-mail"), responde(false), erros));
    EXPECT_EQ(perguntas, QStringList{"Confirma gravar cadastro sem campo \"E-mail\" informado?"});
    EXPECT_EQ(erros, QString());
    EXPECT_TRUE(
        RegraContatoPessoal(TExigencia::Pergunta, true, QStringLiteral("Celular"), responde(true), erros));
    // The contact is not missing, so the callback that would answer No is not called and the
    // number of questions stays at two.
    EXPECT_TRUE(
        RegraContatoPessoal(TExigencia::Pergunta, false, QStringLiteral("Celular"), responde(false), erros));
    EXPECT_EQ(perguntas.size(), 2);
    // A required contact is not asked about. The function returns true and the save is stopped by
    // the text added to the errors, so a caller has to look at both.
    EXPECT_TRUE(RegraContatoPessoal(TExigencia::Obrigatoria, true, QStringLiteral("Celular"), responde(false),
                                    erros));
    EXPECT_EQ(erros, QStringLiteral("\n\rPreencha o campo \"Celular\" do Parceiro na aba \"Endereços\"."));
    EXPECT_EQ(perguntas.size(), 2);
}

TEST(RegrasGravacao, TheNameSplitter) {
    struct Caso {
        // The full name, then the expected first part and surname. The last word becomes the
        // surname, but a suffix such as FILHO takes the word before it along: "JOSE SANTOS FILHO"
        // gives "JOSE" and "SANTOS FILHO". Runs of blanks count as one.
        QString nome, nomcli, ultnom;
    } casos[] = {
        {"MARIA DA SILVA", "MARIA DA", "SILVA"},
        {"JOSE SANTOS FILHO", "JOSE", "SANTOS FILHO"},
        {"ANA MARIA DE SOUZA Júnior", "ANA MARIA DE", "SOUZA Júnior"},
        {"CARLOS LIMA JR.", "CARLOS", "LIMA JR."},
        {"PEDRO JUNIOR", "PEDRO JUNIOR", ""}, // a suffix needs a name and a surname before it
        {"ANA", "ANA", ""},
        {"JOAO  PAULO", "JOAO", "PAULO"},
        {"  LUIZ   CARLOS    PRADO  ", "LUIZ CARLOS", "PRADO"},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        QString nomcli, ultnom;
        SeparaNome(c.nome, nomcli, ultnom);
        // The first part is compared without outer blanks, so a space left by the split is
        // tolerated there; the surname must match exactly.
        EXPECT_EQ(nomcli.trimmed(), c.nomcli);
        EXPECT_EQ(ultnom, c.ultnom);
    }
    // the splitter alone: Limpa empties a single word, not a split
    EXPECT_EQ(SeparaNomeSobreNome("ANA", ' ', true, true), "");
    // With the third argument true the call returns the part before the split. A single word has
    // no split, and the last argument decides whether it is kept or emptied.
    EXPECT_EQ(SeparaNomeSobreNome("ANA", ' ', true, false), "ANA");
    // With the third argument false the surname is asked for. A single word has none, so the
    // result is empty even though Limpa is off.
    EXPECT_EQ(SeparaNomeSobreNome("ANA", ' ', false, false), "");
}
