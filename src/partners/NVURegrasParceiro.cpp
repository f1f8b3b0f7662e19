/*
 * Answers the questions the partner form asks before it opens, changes page or picks a CNAE code.
 * Most functions take plain values or a context and return a decision, and the page rules fill
 * maps keyed by control name, where a control without an entry means nothing was decided about it.
 * RegraAba dispatches on the page name to the helpers of the unnamed namespace, then reads what
 * they set. LinhasCNAE, MontaArvoreCNAE and AplicaCNAESelecionado form a chain: rows from the
 * database, tree nodes, then the text of the chosen node split again.
 */
#include "partners/NVURegrasParceiro.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "platform/Query.h"

const QString TituloAvisoPermissao = QStringLiteral("Aviso Permissão");

// Positions count from 1, so permission 45 is the character at index 44. The range test comes
// first because QString::at needs a valid index; a short or empty text therefore means "not
// granted". Only a capital S grants.
bool TemPermissaoTexto(const QString& Permissoes, int n) {
    return n >= 1 && n <= Permissoes.size() && Permissoes.at(n - 1) == QLatin1Char('S');
}

// ---- access ----

TAcessoParceiro Prossegue(bool ApenasNovo, const QString& SenhaOperacao, const TPermissoes& Permissoes,
                          const TAcessoParceiro& Atual, const TPedeAutorizacao& Autoriza) {
    // Starting from Atual keeps every field that a path below does not decide: with full access,
    // for instance, AcessoSomenteContato stays as the caller had it. Permissao222 is the
    // exception, reset so that an earlier grant is not carried into this opening.
    TAcessoParceiro r = Atual;
    r.Permissao222 = -1;
    // Anything but "0" leads to the prompt, an empty value included, and the session's permissions
    // are then not consulted at all.
    if (SenhaOperacao != QLatin1String("0")) {
        QString permissoes;
        // Without a prompt to call, the answer counts as cancelled, so access is refused rather
        // than granted.
        const int resposta = Autoriza ? Autoriza(1, permissoes) : 2;
        if (resposta == 0) {
            // The rights come from the user who typed the password, not from the session. 222 is
            // handed back as 1 or 0 so the form can override the session's value in either
            // direction.
            r.PermiteLimiteCC = TemPermissaoTexto(permissoes, 45);
            r.Permissao222 = TemPermissaoTexto(permissoes, 222) ? 1 : 0;
            r.Prossegue = true;
            return r;
        }
        // Contact-only access makes sense only for a partner that exists, so a refused prompt ends
        // here for a new one.
        if (ApenasNovo) {
            r.Prossegue = false;
            return r;
        }
        // a cancelled prompt leaves no permission text
        r.AcessoSomenteContato = resposta == 1 && TemPermissaoTexto(permissoes, 32);
        // A refused user with permission 32 still gets in, limited to the contact data. This path
        // shows no message of its own, unlike the session path below.
        r.Prossegue = r.AcessoSomenteContato;
        return r;
    }
    if (TemPermissao(Permissoes, 1)) {
        r.PermiteLimiteCC = TemPermissao(Permissoes, 45);
        r.Prossegue = true;
        return r;
    }
    // Same fallback as after a refused prompt, decided by the session's permission 32. A new
    // partner skips it and goes straight to the message.
    if (!ApenasNovo) {
        r.AcessoSomenteContato = TemPermissao(Permissoes, 32);
        if (r.AcessoSomenteContato) {
            r.Prossegue = true;
            return r;
        }
    }
    Mensagem(QStringLiteral("Usuário não tem permissão para acessar o cadastro de parceiros!"),
             QStringLiteral("Aviso"), 1);
    r.Prossegue = false;
    return r;
}

bool PodeAlterarParceiro(bool ParceiroCarregado, const QString& FILCLI, const QString& CODCLI,
                         const QString& VC_FILCLI, const QString& VC_CODCLI, const TPermissoes& Permissoes) {
    if (!ParceiroCarregado) return true;
    // Branch and code must both match for the restriction to apply. The comparison is exact text,
    // padding included: "12" and a right-aligned "    12" count as different partners, so both
    // sides must come in the stored form.
    if (FILCLI != VC_FILCLI || CODCLI != VC_CODCLI) return true;
    return TemPermissao(Permissoes, 222);
}

bool PodeAlterarRetiraProduto(const TPermissoes& Permissoes) {
    return TemPermissao(Permissoes, 1) && TemPermissao(Permissoes, 32) && TemPermissao(Permissoes, 421);
}

// ---- codes ----

QString CodigoParceiro(const QString& Digitado) {
    const QString t = Digitado.trimmed();
    // Blank input stays empty instead of becoming six blanks, so callers can still test for "no
    // code typed".
    return t.isEmpty() ? QString() : PreencheEsquerda(t, QLatin1Char(' '), 6);
}

qint64 ProximoCodigoParceiro(TQuery& Clientes, TUniConnection* Conexao, const QString& Filial) {
    qint64 codigo = ProximoCodigo(true, QStringLiteral("CLI"), QStringLiteral("Parceiro"), &Clientes,
                                  QStringLiteral("FILCLI"), QStringLiteral("CODCLI"), Filial, 6);
    // Six digits end at 999999. With the counter at 1000000 and 4512 free, 4512 is returned; if no
    // free code is found (livre 0), 1000000 itself goes back, so the caller must still check the
    // size. Results of 0 or less pass through unchanged.
    if (codigo > 999999) {
        const qint64 livre = CodigoParceiroLivre(Conexao, Filial);
        if (livre > 0 && livre < codigo) codigo = livre;
    }
    return codigo;
}

// ---- colours of required fields ----

std::map<QString, TCorPapel> CamposObrigatorios(const TContextoObrigatorios& c) {
    // Required only when the configuration column holds T in either case; a missing Cfg or another
    // value gives the normal editable colour.
    auto chave = [&](const char* coluna) {
        return c.Cfg && c.Cfg(QString::fromLatin1(coluna)).compare(QLatin1String("T"), Qt::CaseInsensitive) ==
                            0
                   ? TCorPapel::Obrigatorio
                   : TCorPapel::Janela;
    };
    std::map<QString, TCorPapel> r;
    // The missing permission wins over the configuration: a field the user cannot edit is never
    // marked as required. The three categories below follow the same rule with permission 160.
    r[QStringLiteral("edCodExt")] =
        TemPermissao(c.Permissoes, 156) ? chave("CLICODEXT") : TCorPapel::Desabilitado;
    r[QStringLiteral("DBCODSEX")] = chave("CLI_CODSEX");
    r[QStringLiteral("DBESTCIV")] = chave("CLI_ESTCIV");
    const bool categorias = TemPermissao(c.Permissoes, 160);
    r[QStringLiteral("DBCATEGORIA1")] = categorias ? chave("CLI_CATEG1") : TCorPapel::Desabilitado;
    r[QStringLiteral("DBCATEGORIA2")] = categorias ? chave("CLI_CATEG2") : TCorPapel::Desabilitado;
    r[QStringLiteral("DBCATEGORIA3")] = categorias ? chave("CLI_CATEG3") : TCorPapel::Desabilitado;
    r[QStringLiteral("DBDATNAS")] = chave("CLI_DATNAS");
    r[QStringLiteral("DBDOCCON")] = chave("CLI_DOCCON");
    r[QStringLiteral("DBNASCONCli")] = chave("CLI_NASCON");
    r[QStringLiteral("DBNUMFON")] = chave("CLI_NUMFON");
    // Only 2 colours the field. A value of 1 merely asks at saving, so the field keeps the normal
    // colour.
    r[QStringLiteral("DBEMAIL")] = c.ObrigaEmail == 2 ? TCorPapel::Obrigatorio : TCorPapel::Janela;
    r[QStringLiteral("DBNUMCEL")] = c.ObrigaCelular == 2 ? TCorPapel::Obrigatorio : TCorPapel::Janela;
    for (const char* n : {"cbUF", "edNOMCID", "DBCODIBG", "cb_isento"})
        r[QString::fromLatin1(n)] = TCorPapel::Obrigatorio;
    // The address colour becomes required only for a country other than BRASIL, compared in
    // capitals, and an empty country counts as other. In that case DBNUMEROCli gets no entry,
    // while the else branch answers for both controls.
    if (c.PaisEndereco.trimmed() != QLatin1String("BRASIL") && chave("CLI_ENDERE") == TCorPapel::Obrigatorio)
        r[QStringLiteral("DBENDERECli")] = TCorPapel::Obrigatorio;
    else {
        r[QStringLiteral("DBENDERECli")] = TCorPapel::Janela;
        r[QStringLiteral("DBNUMEROCli")] = TCorPapel::Janela;
    }
    r[QStringLiteral("DBCONJUGCli")] = chave("CLI_CONJUG");
    for (const char* n : {"DBSexCon", "DBDDTCON", "DBTELCON2", "DBE_MCON", "DBDDCCON", "DBCELCON"})
        r[QString::fromLatin1(n)] = chave("CLI_CONTAT");
    r[QStringLiteral("DBNUMDOC")] = chave("USADOC");
    // A foreign partner is never marked as needing a state registration, whatever CLI_INSEST says.
    r[QStringLiteral("DBINSEST")] = c.ParceiroEstrangeiro ? TCorPapel::Janela : chave("CLI_INSEST");
    r[QStringLiteral("DBCODCEPCLI")] = chave("CLI_CODCEP");
    // DBCODLOGCli has an entry only while the postal code is optional; when CLI_CODCEP is
    // required, the map leaves it out.
    if (chave("CLI_CODCEP") != TCorPapel::Obrigatorio) r[QStringLiteral("DBCODLOGCli")] = TCorPapel::Janela;
    // the three free dates are offered by caption only and never required
    for (const char* n : {"DBDATA01", "DBDATA02", "DBDATA03"})
        r[QString::fromLatin1(n)] = TCorPapel::Janela;
    return r;
}

// ---- rules of the pages ----

namespace {

// The unnamed namespace gives this constant internal linkage, so it does not clash at link time
// with the extern QuebraLinha declared for the save rules.
const QString QuebraLinha = QStringLiteral("\n\r");

// Builds the warning of a refused page. With rights in itens it lists them one per line and closes
// with final; with none it returns semPermissao, which names the missing permission instead.
QString listaPermissoes(const QStringList& itens, const QString& final, const QString& semPermissao) {
    if (itens.isEmpty()) return semPermissao;
    QString t = QStringLiteral("Usuário com as seguintes permissões: ") + QuebraLinha;
    for (const QString& i : itens)
        t += i + QuebraLinha;
    return t + final;
}

void contatos(const TContextoAba& c, TDecisaoAba& d) {
    const TPermissoes& p = c.Permissoes;
    // A new partner's contacts can be filled in without permission 32, but PodeAlterar is needed
    // in both cases.
    if ((TemPermissao(p, 32) || c.NovoParceiro) && c.PodeAlterar) {
        d.ParentesEditaveis = 1;
        d.Habilita[QStringLiteral("gdParentes")] = true;
        d.HabilitaComRotulos[QStringLiteral("PnlConjuge")] = true;
        d.HabilitaComRotulos[QStringLiteral("gb_CodConjuge")] = true;
        auto chave = [&](const char* coluna) {
            return c.Cfg && c.Cfg(QString::fromLatin1(coluna)) == QLatin1String("T") ? TCorPapel::Obrigatorio
                                                                                     : TCorPapel::Janela;
        };
        // Document and birth date of the contact can be required only when FLGTIP is 0. Both cases
        // write the two colours, so changing the type clears a mark left by the other.
        if (c.FLGTIP != 0) {
            d.Cores[QStringLiteral("DBDOCCON")] = TCorPapel::Janela;
            d.Cores[QStringLiteral("DBNASCONCli")] = TCorPapel::Janela;
        } else {
            d.Cores[QStringLiteral("DBDOCCON")] = chave("CLI_DOCCON");
            d.Cores[QStringLiteral("DBNASCONCli")] = chave("CLI_NASCON");
            d.Cores[QStringLiteral("cb_FilCon")] = TCorPapel::Janela;
            d.Cores[QStringLiteral("cd_CodCon")] = TCorPapel::Janela;
        }
        // Written only when required; otherwise no entry is made and the control's colour is left
        // to whatever set it before.
        if (chave("CLI_CONJUG") == TCorPapel::Obrigatorio)
            d.Cores[QStringLiteral("DBCONJUGCli")] = TCorPapel::Obrigatorio;
        for (const char* n : {"DBSexCon", "DBDDTCON", "DBTELCON2", "DBE_MCON", "DBDDCCON", "DBCELCON"})
            d.Cores[QString::fromLatin1(n)] = chave("CLI_CONTAT");
        d.Habilita[QStringLiteral("btIncluiParentes")] = c.PodeAlterar;
        d.Habilita[QStringLiteral("btExcluiParentes")] = c.PodeAlterar;
    } else {
        d.ParentesEditaveis = 0;
        d.Habilita[QStringLiteral("gdParentes")] = false;
        d.Habilita[QStringLiteral("PnlConjuge")] = false;
        d.Repinta << QStringLiteral("PnlConjuge");
        d.Habilita[QStringLiteral("btIncluiParentes")] = false;
        d.Habilita[QStringLiteral("btExcluiParentes")] = false;
    }
}

void enderecos(const TContextoAba& c, TDecisaoAba& d) {
    const TPermissoes& p = c.Permissoes;
    // Position 3 is the special-partner type named in the warning. There is no early return: the
    // rights on the grid are still answered, and VoltaPrimeira later keeps RegraAba from setting
    // MostraARC.
    if (c.PosicaoTipoPessoa == 3 && !c.P157) {
        d.VoltaPrimeira = true;
        d.Aviso =
            QStringLiteral("Usuário sem permissão \"157 - Visualizar Endereços de Parceiros Especiais\".");
    }
    const bool preferenciais = TemPermissao(p, 191) && c.PodeAlterar;
    d.SomenteLeitura[QStringLiteral("gdEndPref")] = !preferenciais;
    d.Habilita[QStringLiteral("gdEndPref")] = preferenciais;
    d.Habilita[QStringLiteral("tbEndPref")] = preferenciais;
    // Depends on permission 261 alone; PodeAlterar does not affect it.
    d.Habilita[QStringLiteral("bt_desativaend")] = TemPermissao(p, 261);
}

void financeiro(const TContextoAba& c, TDecisaoAba& d) {
    const TPermissoes& p = c.Permissoes;
    // The rights the user does hold, used only to word the warnings; the controls are decided
    // separately below.
    QStringList itens;
    if (TemPermissao(p, 165)) itens << QStringLiteral("- Alterar plano padrão");
    if (TemPermissao(p, 166)) itens << QStringLiteral("- Alterar portador padrão");
    if (TemPermissao(p, 167)) itens << QStringLiteral("- Alterar vendedor padrão");
    if (TemPermissao(p, 45)) itens << QStringLiteral("- Alterar limite de CC");
    // Three outcomes: without P158 the user is sent back to the first page; with P158 and P159 the
    // controls follow the individual permissions; with P158 alone the page stays open but its
    // panel is disabled and a warning explains why.
    if (!c.P158) {
        d.VoltaPrimeira = true;
        d.Aviso = listaPermissoes(
            itens, QStringLiteral("porém, sem permissão para visualizar os dados financeiros."),
            QStringLiteral("Usuário sem permissão \"158 - Visualizar Dados Financeiros e de Conta "
                           "Corrente\"."));
    } else if (c.P159) {
        // For the branch's own partner no decision is made on the panel or the combos.
        if (!c.Codigo0) {
            d.Habilita[QStringLiteral("PnlFinanceiro")] = c.PodeAlterar;
            auto combo = [&](const char* nome, bool permitido) {
                const bool pode = permitido && c.PodeAlterar;
                d.Habilita[QString::fromLatin1(nome)] = pode;
                d.Cores[QString::fromLatin1(nome)] = pode ? TCorPapel::Janela : TCorPapel::Desabilitado;
            };
            // The plan combo needs two permissions: a user with 165 but not 255 finds it disabled
            // and grey. The other two need one each.
            combo("cmbPlanos", TemPermissao(p, 165) && TemPermissao(p, 255));
            combo("cmbPortador", TemPermissao(p, 166));
            combo("cmbVendedor", TemPermissao(p, 167));
        }
    } else {
        d.Habilita[QStringLiteral("PnlFinanceiro")] = false;
        d.Aviso = listaPermissoes(
            itens, QStringLiteral("porém, sem permissão para alterar os dados financeiros."),
            QStringLiteral("Usuário sem permissão \"159 - Alterar Dados Financeiros e de Conta "
                           "Corrente\"."));
    }
    // Outside the branches above, so the discount type is coloured even when the page is refused
    // or read-only.
    d.Cores[QStringLiteral("cbTipoDesconto")] = c.DESCON != 0 ? TCorPapel::Obrigatorio : TCorPapel::Janela;
}

// Follows the same three outcomes as financeiro, but enables or disables the whole tab and makes
// no exception for the branch's own partner. Permission 45 only changes the wording of the warning
// here.
void contaCorrente(const TContextoAba& c, TDecisaoAba& d) {
    QStringList itens;
    if (TemPermissao(c.Permissoes, 45)) itens << QStringLiteral("- Altera Limite de C/C");
    const QString final = QStringLiteral("porém, sem permissão para alterar os dados de conta corrente.");
    if (!c.P158) {
        d.VoltaPrimeira = true;
        d.Aviso = listaPermissoes(
            itens, final, QStringLiteral("Usuário sem permissão \"045 - Altera Crédito e Limite de C/C\"."));
    } else if (!c.P159) {
        d.Habilita[QStringLiteral("TabContaCorrente")] = false;
        d.Aviso = listaPermissoes(
            itens, final,
            QStringLiteral("Usuário sem permissão \"159 - Alterar Dados Financeiros e de Conta "
                           "Corrente\"."));
    } else
        d.Habilita[QStringLiteral("TabContaCorrente")] = c.PodeAlterar;
}

} // namespace

// A page name not tested below returns the default decision: empty maps, no warning, no page
// change. Names are compared exactly, so renaming a page in the form silently switches its rules
// off.
TDecisaoAba RegraAba(const TContextoAba& c) {
    TDecisaoAba d;
    const TPermissoes& p = c.Permissoes;
    const QString& pagina = c.Pagina;
    if (pagina == QLatin1String("Ficha6") && !c.Codigo0) contatos(c, d);
    if (pagina == QLatin1String("Ficha2")) enderecos(c, d);
    if (pagina == QLatin1String("Ficha3")) financeiro(c, d);
    if (pagina == QLatin1String("TabContaCorrente")) contaCorrente(c, d);
    // Must come after enderecos, which may have set VoltaPrimeira.
    if (pagina == QLatin1String("Ficha2") && !d.VoltaPrimeira) d.MostraARC = true;
    if (!c.Codigo0) {
        if (pagina == QLatin1String("tsVeiculoCliente")) {
            const bool pode = c.P193 && c.PodeAlterar;
            // The warning covers only the missing permission. When PodeAlterar is false the grid
            // is locked without a message, as on the bonus and discount pages.
            if (!c.P193) d.Aviso = QStringLiteral("Usuário sem permissão \"193 - Cadastrar veículos\" .");
            d.Cores[QStringLiteral("grVeiculo")] = pode ? TCorPapel::Janela : TCorPapel::Desabilitado;
            d.SomenteLeitura[QStringLiteral("grVeiculo")] = !pode;
            d.Habilita[QStringLiteral("tbgrade")] = pode;
            d.Habilita[QStringLiteral("grVeiculo")] = pode;
        }
        if (pagina == QLatin1String("CreditScore")) {
            const bool pode = TemPermissao(p, 142) && c.PodeAlterar;
            for (const char* n : {"tvPontos", "DBSugestoes"}) {
                d.SomenteLeitura[QString::fromLatin1(n)] = !pode;
                d.Cores[QString::fromLatin1(n)] = pode ? TCorPapel::Janela : TCorPapel::Desabilitado;
            }
            d.Habilita[QStringLiteral("DBEDICRE")] = pode;
        }
    }
    // Unlike the vehicle and score pages, this one and the discounts apply to the branch's own
    // partner too.
    if (pagina == QLatin1String("TabBonus")) {
        const bool pode = TemPermissao(p, 198) && c.PodeAlterar;
        d.SomenteLeitura[QStringLiteral("gridBonus")] = !pode;
        d.Cores[QStringLiteral("gridBonus")] = pode ? TCorPapel::Janela : TCorPapel::Desabilitado;
        d.Habilita[QStringLiteral("tbBonus")] = pode;
        if (!TemPermissao(p, 198)) d.Aviso = QStringLiteral("Usuário sem permissão \"198 - Alterar bônus\".");
        for (int i = 1; i <= 4; ++i) {
            const QString titulo = c.Cfg ? c.Cfg(QStringLiteral("CLASS%1").arg(i)) : QString();
            // An unconfigured class gets a numbered title, such as "Classe 2 " for CLASS2, so no
            // column is left without a heading.
            d.Titulos[QStringLiteral("CLASS%1").arg(i)] =
                titulo.isEmpty() ? QStringLiteral("Classe %1 ").arg(i) : titulo;
        }
    }
    if (pagina == QLatin1String("tsDescontos")) {
        const bool pode = TemPermissao(p, 192) && c.PodeAlterar;
        d.Habilita[QStringLiteral("tbDescontos")] = pode;
        d.Habilita[QStringLiteral("gdDesconto")] = pode;
        if (!TemPermissao(p, 192))
            d.Aviso = QStringLiteral("Usuário sem permissão \"192 - Alterar desconto por valor de compra\"");
    }
    // Requested again on each entry until the caller sets CamposPersonalizadosCarregados.
    if (pagina == QLatin1String("Personalizado") && !c.CamposPersonalizadosCarregados)
        d.CarregaPersonalizados = true;
    return d;
}

// ---- CNAE ----

std::vector<TNoCNAE> MontaArvoreCNAE(const std::vector<TLinhaCNAE>& Linhas) {
    // One pass, with each parent taken from the rows already added, so a parent's index is always
    // lower than its child's. Levels 1, 2, 3, 2 give Pai -1, 0, 1, 0. The rows must come in tree
    // order, which LinhasCNAE gets from ordering by code.
    std::vector<TNoCNAE> nos;
    std::map<int, int> ultimoDoNivel; // level -> index of the node added last
    for (const TLinhaCNAE& l : Linhas) {
        TNoCNAE no{l.Nome, l.Codigo.trimmed(), l.Nivel, -1};
        if (l.Nivel > 1) {
            auto it = ultimoDoNivel.find(l.Nivel - 1);
            // When no row of the level above has appeared, the node hangs under the first one:
            // levels 1, 3 give the second row Pai 0. A first row of level 3 becomes a root, as
            // there is nothing to hang it on.
            no.Pai = it != ultimoDoNivel.end() ? it->second : (nos.empty() ? -1 : 0);
        }
        nos.push_back(no);
        ultimoDoNivel[l.Nivel] = int(nos.size()) - 1;
    }
    return nos;
}

std::vector<TLinhaCNAE> LinhasCNAE(TCustomConnection* Conexao, const QString& TextoNivel1) {
    // the two characters are a literal prefix: a wildcard typed in them matches only itself
    QString prefixo = TextoNivel1.left(2);
    // The backslash must be doubled first; done last, it would also double the ones added before %
    // and _. The query has no ESCAPE clause, so it relies on the server taking backslash as the
    // LIKE escape. An empty text leaves the pattern "%", which matches every non-null code.
    prefixo.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    auto q =
        AbreConsulta(Conexao,
                     {QStringLiteral("SELECT CODNAE || ' - ' || NOMNAE AS NOME, NIVNAE, CODNAE FROM TT_NAE"),
                      QStringLiteral(" WHERE CODNAE LIKE :PREFIXO"), QStringLiteral(" ORDER BY CODNAE")},
                     {{QStringLiteral("PREFIXO"), prefixo + QLatin1Char('%')}});
    std::vector<TLinhaCNAE> r;
    // The braces fill TLinhaCNAE by position: Nome, Nivel, Codigo. TNoCNAE has Codigo before
    // Nivel, so the two orders must not be mixed up.
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName(QStringLiteral("NOME"))->AsString(),
                     q->FieldByName(QStringLiteral("NIVNAE"))->AsInteger(),
                     q->FieldByName(QStringLiteral("CODNAE"))->AsString()});
    return r;
}

bool AplicaCNAESelecionado(const QString& Texto, QString& Codigo, QString& Descricao) {
    // In "4741500 - NOME" the hyphen is at index 8, after seven digits and a blank. A shorter code
    // from an upper level, such as "47 - NOME", puts its hyphen earlier and is refused. The size
    // test protects at(8).
    if (!Texto.trimmed().isEmpty() && Texto.size() >= 9 && Texto.at(8) == QLatin1Char('-')) {
        Codigo = Texto.left(7);
        // Takes up to 190 characters from just after the hyphen and trims afterwards, so the
        // separating blank counts towards the limit. The example gives "NOME".
        Descricao = Texto.mid(9, 190).trimmed();
        return true;
    }
    // Codigo and Descricao are left untouched here, so the partner keeps the CNAE it had.
    Mensagem(QStringLiteral("Nenhum código de CNAE foi selecionado!"), QStringLiteral("Aviso"), 1);
    return false;
}
