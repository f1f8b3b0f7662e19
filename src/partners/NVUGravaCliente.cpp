/*
 * Checks the partner row and its detail lists, asks for confirmations and hands the write to
 * TGravacaoParceiro. Executa runs the steps in a fixed order over one TEstadoGravacao, filled from
 * the form and the row, and one TResultadoValidacao, in which the rules gather errors and warnings
 * to be shown together. A rule that returns false stops the save at once instead. The rules also
 * write: they fill blank fields and post rows in the shared data sets, and a refused save does not
 * roll those changes back. What follows the write is caught and reported, because the partner is
 * saved by then.
 */
#include "partners/NVUGravaCliente.h"

#include "foundation/NVUMensagens.h"
#include "foundation/QKUFNGERDocumentos.h"
#include "partners/NVUEnderecosParceiro.h"
#include "partners/NVULimitesParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QSet>
#include <optional>

namespace {

// Compared as text with the country of the partner and of each address; many address rules hold
// only for this value.
const QString Brasil = QStringLiteral("1058");
const QString Aviso = QStringLiteral("Aviso");

// A text of blanks counts as empty.
bool Vazio(const QString& s) {
    return s.trimmed().isEmpty();
}

bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Does nothing in browse state or on a closed set, so it can be called before any walk.
void Posta(TDataSet& ds) {
    if (EmEdicao(ds)) ds.Post();
}

void Edita(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

TField* Campo(const TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

// Each error begins with a line break, so the list is empty exactly when no error was added.
void Adiciona(TResultadoValidacao& r, const QString& Mensagem) {
    r.Erros += QuebraLinha + Mensagem;
}

// Walks every row of an open data set, the cursor left where it was.
template <typename F> void ParaCada(TDataSet& ds, F&& f) {
    // A closed list counts as having nothing to check.
    if (!ds.Active()) return;
    // A row still being typed is posted first, so it is walked like the others.
    Posta(ds);
    const TBookmark marca = ds.GetBookmark();
    // The function returns false to end the walk early. It works on the current row and must post
    // what it edits before returning.
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!f()) break;
    if (ds.BookmarkValid(marca)) ds.GotoBookmark(marca);
}

} // namespace

// A closed or empty set and a missing column all give an empty text, so an absent setting acts
// like one that is off. The text is trimmed, so callers compare it directly.
QString TGravaCliente::Cfg(const char* Coluna) const {
    const TQuery& cfg = dm_.Cfg;
    if (!cfg.Active() || cfg.IsEmpty()) return QString();
    const TField* f = cfg.FindField(QString::fromLatin1(Coluna));
    return f ? f->AsString().trimmed() : QString();
}

TField* TGravaCliente::cli(const char* Campo) const {
    // The scope operator is needed because the parameter has the same name as the helper and hides
    // it.
    return ::Campo(dm_.Clientes, Campo);
}

void TGravaCliente::Mostra(const QString& Pagina, const QString& Controle) {
    form_.MostraControle(Pagina, Controle);
}

// ---- defaults and the rules on the partner's own data ----

void TGravaCliente::PadroesCliente(const TEstadoGravacao& e) {
    // The fields are written in edit state from here on. padrao fills only nulls, so a value the
    // user chose survives each save.
    Edita(dm_.Clientes);
    auto padrao = [&](const char* c, const QVariant& v) {
        if (cli(c)->IsNull()) cli(c)->SetValue(v);
    };
    padrao("CODSEX", 0);
    padrao("ESTCIV", 0);
    padrao("PP_FLG", QStringLiteral("F"));
    padrao("ATUCUS", QStringLiteral("T"));
    // LIMCHE is kept only while NAODIV is "T"; otherwise an old value is removed.
    if (cli("NAODIV")->AsString() != QLatin1String("T")) cli("LIMCHE")->Clear();
    padrao("PEDELE", QStringLiteral("F"));
    padrao("USAREF", QStringLiteral("F"));
    padrao("REGESP", QStringLiteral("F"));
    padrao("DENEGA", 1);
    // Derived anew at each save from the country on the form, not just when null. Executa copies
    // the result into its state afterwards.
    cli("ESTRAN")->SetAsString(e.Pais != Brasil ? QStringLiteral("T") : QStringLiteral("F"));
    // The supplier remark is kept only while the role with letter F is marked; a role listed but
    // not marked does not count.
    bool fornecedor = false;
    for (const TPapelCadastro& p : e.Papeis)
        fornecedor = fornecedor || (p.Letra == QLatin1Char('F') && p.Marcado);
    if (!fornecedor) cli("OBSFOR")->Clear();
}

void TGravaCliente::RegrasLimites(TResultadoValidacao& r) {
    TQuery& lim = dm_.qrlim;
    // Null means no fixed day and passes; 1 and 31 pass, 0 and 32 fail.
    const auto fixoInvalido = [](TField* f) {
        return !f->IsNull() && (f->AsInteger() < 1 || f->AsInteger() > 31);
    };
    ParaCada(lim, [&] {
        // Tested before editing so that complete rows are not put into edit and posted for
        // nothing.
        if (Campo(lim, "CARENC")->IsNull() || Campo(lim, "DESCON")->IsNull()) {
            Edita(lim);
            if (Campo(lim, "CARENC")->IsNull()) Campo(lim, "CARENC")->SetAsInteger(0);
            if (Campo(lim, "DESCON")->IsNull()) Campo(lim, "DESCON")->SetAsInteger(0);
            lim.Post();
        }
        if (fixoInvalido(Campo(lim, "DIAFIX"))) {
            Adiciona(r, QStringLiteral("O Dia Fixo para Vencimento dever estar entre 1 e 31."));
            Mostra(QStringLiteral("TabContaCorrente"), QStringLiteral("spDiafix"));
        }
        if (Campo(lim, "TIPCOB")->IsNull()) {
            Adiciona(r, QStringLiteral("Preencha um Portador em Conta Corrente/Limites da C/C."));
            Mostra(QStringLiteral("TabContaCorrente"), QStringLiteral("gdlimccc"));
        }
        // The walk goes on after a fault, so each faulty row adds its own error.
        return true;
    });
    TQuery& dxc = dm_.qrdxc;
    ParaCada(dxc, [&] {
        // One of the two days is enough. A null reads as 0, so a blank day and a zero day are
        // treated alike.
        if (Campo(dxc, "DIASEM")->AsInteger() == 0 && Campo(dxc, "DIAMES")->AsInteger() == 0) {
            Adiciona(r,
                     QStringLiteral("Preencha o dia da semana ou o dia do mês para a data de vencimento de "
                                    "faturamento."));
            Mostra(QStringLiteral("TabContaCorrente"), QStringLiteral("gddatas"));
        }
        if (fixoInvalido(Campo(dxc, "DIAFIX"))) {
            Adiciona(r,
                     QStringLiteral(
                         "Dia fixo de vencimento deve ser preenchido com um valor válido (entre 1 e 31)."));
            Mostra(QStringLiteral("TabContaCorrente"), QStringLiteral("gddatas"));
        }
        return true;
    });
}

void TGravaCliente::RegrasFinanceiro(const TEstadoGravacao& e, TResultadoValidacao& r) {
    // The alternative code is demanded only when the setting is on and the second document is
    // filled.
    if (Cfg("CLICODEXT") == QLatin1String("T") && !Vazio(e.INSEST) && Vazio(cli("CODEXT")->AsString())) {
        Adiciona(r, QStringLiteral("Preencha Código Alternativo Único"));
        Mostra(QStringLiteral("Ficha1"), QStringLiteral("edCodExt"));
    }
    if (cli("DESCON")->AsFloat() != 0 && Vazio(e.TipoDesconto)) {
        Adiciona(r, QStringLiteral("O campo \"Tipo de Desconto/Acréscimo\" deve ser preenchido quando \"% "
                                   "Desconto/Acréscimo\" for informado"));
        Mostra(QStringLiteral("Ficha3"), QStringLiteral("cbTipoDesconto"));
    }
    TField* maxbon = cli("MAXBON");
    // A null maximum means no limit and ends the method, so a rule that does not concern the bonus
    // has to stand above this line.
    if (maxbon->IsNull()) return;
    if (maxbon->AsFloat() <= 0) {
        Adiciona(r, QStringLiteral("O campo \"Quantidade máxima de bônus\" deve ser \"superior a ZERO\" ou "
                                   "\"vazio\"!"));
        Mostra(QStringLiteral("TabBonus"), QStringLiteral("DBMAXBON"));
    }
    // The maximum may not fall below the balance the partner already has: a balance of 12.5
    // refuses a maximum of 10. A zero balance restricts nothing.
    const double saldo = dm_.SaldoBonus(e.FILCLI, e.CODCLI);
    if (saldo > 0 && maxbon->AsFloat() < saldo) {
        Adiciona(r, MensagemSaldoBonus(saldo));
        Mostra(QStringLiteral("TabBonus"), QStringLiteral("DBMAXBON"));
    }
}

// Runs before the other document rules and stops the save by itself, without adding to the error
// list.
bool TGravaCliente::CodigoAlternativo(const TEstadoGravacao& e) {
    TField* codext = cli("CODEXT");
    const QString codigo = codext->AsString().trimmed();
    if (codigo.isEmpty()) {
        // A code made only of blanks becomes null, so that it is not stored as a value.
        if (!codext->IsNull()) codext->Clear();
        return true;
    }
    // The partner's own key goes along so that its own code is not taken for a duplicate.
    if (!dm_.CodigoExternoUsado(codigo, e.FILCLI, e.CODCLI)) return true;
    Mensagem(QStringLiteral("O código alternativo único digitado já é utilizado por outro parceiro."),
             QStringLiteral("Erro"), 0);
    // The refused code is removed from the row, so the user starts from an empty field.
    codext->Clear();
    return false;
}

void TGravaCliente::CamposConfigurados(const TEstadoGravacao& e, TResultadoValidacao& r) {
    // Called when a field is found blank. The value of the setting goes to ExigeCampo with both
    // the error and the warning list.
    const auto exige = [&](const char* chave, const QString& descricao) {
        ExigeCampo(Cfg(chave), descricao, r.Erros, r.Avisos);
    };
    const bool fisica = cli("FLGTIP")->AsInteger() == 0;
    const int estciv = cli("ESTCIV")->AsInteger();
    // These two marital states count as married; only then are the spouse's document and birth
    // date asked for.
    const bool casado = estciv == 2 || estciv == 5;
    if (cli("CODSEX")->AsInteger() == 0 && fisica) exige("CLI_CODSEX", QStringLiteral("Sexo"));
    if (estciv == 0 && fisica) exige("CLI_ESTCIV", QStringLiteral("Estado Civil"));
    const char* categorias[] = {"CATEG1", "CATEG2", "CATEG3"};
    const char* chaves[] = {"CLI_CATEG1", "CLI_CATEG2", "CLI_CATEG3"};
    // The configuration holds two columns per category: the rule under the CLI_ name and the label
    // shown to the user under the plain one.
    for (int i = 0; i < 3; ++i)
        if (cli(categorias[i])->AsInteger() == 0) exige(chaves[i], Cfg(categorias[i]));
    if (cli("DATNAS")->IsNull() && fisica) exige("CLI_DATNAS", QStringLiteral("Data de Nascimento"));
    if (Vazio(cli("DOCCON")->AsString()) && fisica && casado)
        exige("CLI_DOCCON", QStringLiteral("Doc. do Conjuge"));
    if (cli("NASCON")->IsNull() && fisica && casado)
        exige("CLI_NASCON", QStringLiteral("Nascimento do Conjuge"));
    // The contact fields are judged only while their group is in use. Sex, area code, phone and
    // e-mail share the one setting CLI_CONTAT.
    if (e.GrupoConjuge) {
        if (Vazio(cli("CONJUG")->AsString()))
            exige("CLI_CONJUG",
                  fisica ? QStringLiteral("Nome do Conjuge") : QStringLiteral("Nome do Contato"));
        if (cli("SEXCON")->IsNull() || cli("SEXCON")->AsString().isEmpty())
            exige("CLI_CONTAT", QStringLiteral("Sexo do Contato"));
        if (Vazio(cli("DDTCON")->AsString())) exige("CLI_CONTAT", QStringLiteral("DDD do Contato"));
        if (Vazio(cli("TELCON")->AsString())) exige("CLI_CONTAT", QStringLiteral("Telefone do Contato"));
        const QString email = cli("E_MCON")->AsString();
        // A filled e-mail without "@" is an error whatever the setting says; the setting decides
        // only about a blank one.
        if (!Vazio(email) && !email.contains(QLatin1Char('@')))
            Adiciona(r, QStringLiteral("Email do Contato inválido!"));
        else if (Vazio(email))
            exige("CLI_CONTAT", QStringLiteral("Email do Contato"));
    }
    // C14: the current contact; C15: every contact, up to the first fault
    TQuery& par = dm_.Parentes;
    // A contact being typed counts although the set may still be empty. Its required fields are
    // read here from the current row, before ParaCada posts it.
    if (par.Active() && (EmEdicao(par) || !par.IsEmpty())) {
        const std::pair<const char*, const char*> obrigatorios[] = {
            {"CONTAT", "Nome do Contato Adicional"},
            {"DDDCON", "DDD do Contato Adicional"},
            {"TELCON", "Telefone do Contato Adicional"},
            {"SEXCON", "Sexo do Contato Adicional"},
            {"E_MAIL", "Email do Contato Adicional"}};
        for (const auto& [coluna, descricao] : obrigatorios)
            if (Vazio(Campo(par, coluna)->AsString())) exige("CLI_CONTAT", QString::fromUtf8(descricao));
        ParaCada(par, [&] {
            const QString email = Campo(par, "E_MAIL")->AsString();
            if (!Vazio(email) && !email.contains(QLatin1Char('@'))) {
                Adiciona(r, QStringLiteral("Email do Contato Adicional inválido!"));
                return false;
            }
            // Kept for persons only: the mark RETPRO is refused on their contacts.
            if (e.ValorTipoPessoa == QLatin1String("0") &&
                Campo(par, "RETPRO")->AsString() == QLatin1String("T")) {
                Adiciona(
                    r, QStringLiteral("Não é permitido marcar Retira Produto em parentes de pessoa física."));
                return false;
            }
            return true;
        });
    }
    // The second document is not asked of a partner in prospection or from another country.
    if (Vazio(cli("INSEST")->AsString()) && !e.EmProspeccao && e.Pais == Brasil)
        exige("CLI_INSEST", QStringLiteral("Segundo Documento"));
    // The same column and setting as the birth date above, here for a company. FLGTIP is 0 there
    // and above 0 here, so the two demands do not meet.
    if (cli("DATNAS")->IsNull() && cli("FLGTIP")->AsInteger() > 0)
        exige("CLI_DATNAS", QStringLiteral("Data de Fundação"));
    if (cli("CODEXT")->IsNull()) exige("CLICODEXT", QStringLiteral("Código Alternativo Único"));
}

void TGravaCliente::LimitesObservacao(TResultadoValidacao& r) {
    // Surrounding blanks are not counted: 4000 characters pass, 4001 are refused.
    const int observ = int(cli("OBSERV")->AsString().trimmed().size());
    if (observ > 4000)
        Adiciona(r, QStringLiteral("Campo observação possui %1 caracteres. O limite é 4000!").arg(observ));
    const int obsfor = int(cli("OBSFOR")->AsString().trimmed().size());
    if (obsfor > 4000)
        Adiciona(r,
                 QStringLiteral("Campo \"Observações de Fornecedor\" possui %1 caracteres. O limite é 4000!")
                     .arg(obsfor));
}

// ---- addresses ----

bool TGravaCliente::RegrasEnderecos(const TEstadoGravacao& e, TResultadoValidacao& r) {
    TQuery& end = dm_.Enderecos;
    // A partner without addresses passes.
    if (!end.Active() || end.IsEmpty()) return true;
    Posta(end);
    const auto val = [&](const char* c) { return Campo(end, c)->AsString(); };
    // Moves the real cursor without a bookmark, so the caller finds it on another address
    // afterwards.
    end.First();
    // a first address abroad: only the street of each address is asked for
    if (val("CODPAI") != Brasil) {
        // The first address decides: when it is abroad, the domestic rules below are skipped for
        // all addresses, even those in Brasil.
        for (; !end.Eof(); end.Next())
            if (Vazio(val("ENDERE"))) {
                Mensagem(QStringLiteral("Preencha o Endereço do parceiro!"), Aviso, 1);
                Mostra(QStringLiteral("Ficha2"), QStringLiteral("DBENDERECli"));
                return false;
            }
        return true;
    }
    // The flags gather faults over the walk, so each kind is reported once. The text beside a flag
    // is overwritten by each faulty address, so the message names the last one.
    bool semEndereco = false, semNumero = false, cepInvalido = false, semFone = false;
    QString desEndereco, desNumero, desCep;
    QString arcDesend, arcCodigo;
    for (; !end.Eof(); end.Next()) {
        const QString desend = val("DESEND");
        const bool exterior = val("FLGNAC") == QLatin1String("T");
        // An address abroad has no IBGE code, so its complement is asked for instead. At home the
        // street, the IBGE code and the state must all be filled.
        const bool completo = exterior
                                  ? !Vazio(val("ENDERE")) && !Vazio(val("COMPLE"))
                                  : !Vazio(val("ENDERE")) && !Vazio(val("CODIBG")) && !Vazio(val("SIGEST"));
        if (!completo) {
            semEndereco = true;
            desEndereco = desend;
        } else if (val("ENDERE").trimmed().size() <= 1)
            Adiciona(r, QStringLiteral("Endereço \"") + desend + QStringLiteral("\" inválido! ") +
                            QStringLiteral("Informe, no mínimo, 2 caracteres."));
        if (Vazio(val("NUMERO"))) {
            semNumero = true;
            desNumero = desend;
        }
        if (val("CODPAI") == Brasil) {
            // an incomplete address is a fault already: its postal code is not searched for before
            // the faults are listed
            const bool confirmado = completo && (ConfereCep ? ConfereCep(end) : true);
            // An incomplete address also ends up here as having a faulty postal code. Without a
            // ConfereCep callback a complete address counts as confirmed, and at home the postal
            // and street codes must still be filled.
            if (!confirmado || (!exterior && (Vazio(val("CODCEP")) || Vazio(val("CODLOG"))))) {
                cepInvalido = true;
                desCep = desend;
                if (val("CODLOG").trimmed().size() < 3)
                    Adiciona(r, QStringLiteral("Informe 3 digitos numéricos em código do logradouro."));
            }
        }
        if (Vazio(val("NUMFON")) && !e.SomenteContato) semFone = true;
        // A blank country stops the save at once, as the rules above and below depend on it.
        if (Vazio(val("CODPAI"))) {
            Mensagem(QStringLiteral("Preencha o País no Endereço do parceiro."), Aviso, 1);
            return false;
        }
        // Remembers the last address with a return mark for the question at the end.
        if (!Vazio(val("TIPARC"))) {
            arcDesend = desend;
            arcCodigo = val("CODARC");
        }
    }
    // The loop ended past the rows, so the cursor is put on the last address, which val reads from
    // here on.
    end.Last();
    // the neighbourhood of the last address, against the neighbourhoods of its city
    const QString regraBairro = Cfg("CLI_BAIRRO");
    if (!Vazio(val("BAIRRO")) && val("CODPAI") == Brasil &&
        (regraBairro == QLatin1String("1") || regraBairro == QLatin1String("2")) &&
        !TEnderecosParceiro(dm_).ExisteCidadeBairro(QLatin1Char('B'), val("NOMCID"), val("SIGEST"),
                                                    val("BAIRRO"))) {
        // "1" makes the registered neighbourhood compulsory and stops the save; "2" only tells the
        // user and goes on. Other values do not run the search at all.
        if (regraBairro == QLatin1String("1")) {
            Mensagem(QStringLiteral(
                         "Bairro informado deve estar obrigatoriamente cadastrado para a cidade informada!"),
                     Aviso, 1);
            return false;
        }
        Mensagem(QStringLiteral("Bairro informado não cadastrado para o município!"), Aviso, 1);
    }
    // the configured address fields
    if (val("CODPAI") == Brasil) {
        // Turns each gathered flag into an error or a warning through its setting. This happens
        // only when the last address, where the cursor stands, is in Brasil.
        const auto exige = [&](const char* chave, const QString& descricao) {
            ExigeCampo(Cfg(chave), descricao, r.Erros, r.Avisos);
        };
        if (semFone) exige("CLI_NUMFON", QStringLiteral("o telefone"));
        if (semEndereco)
            exige("CLI_ENDERE", QStringLiteral("o endereço \"") + desEndereco + QStringLiteral("\""));
        if (cepInvalido) {
            if (Cfg("CLI_CODCEP") == QLatin1String("T"))
                exige("CLI_CODCEP", QStringLiteral("com um número válido CEP do endereço \"") + desCep +
                                        QStringLiteral("\""));
            else
                exige("CLI_CODCEP",
                      QStringLiteral("CEP do endereço \"") + desCep + QStringLiteral("\" não existe ou"));
        }
        if (semNumero)
            exige("CLI_ENDERE", QStringLiteral("o número do endereço \"") + desNumero + QStringLiteral("\""));
    }
    // Yes means that the user wants to correct the mark, so the save stops on the address page.
    // Any other answer lets it go on.
    if (!arcDesend.isEmpty() &&
        Mensagem(QStringLiteral("O endereço ") + arcDesend + QStringLiteral(" está marcado como ") +
                     dm_.DescricaoARC(arcCodigo) + QStringLiteral(". Deseja corrigir?"),
                 Aviso, 3) == mrYes) {
        Mostra(QStringLiteral("Ficha2"));
        return false;
    }
    return true;
}

void TGravaCliente::RegrasDocumentosEnderecos(const TEstadoGravacao& e, TResultadoValidacao& r) {
    TQuery& end = dm_.Enderecos;
    if (!end.Active()) return;
    // Posted here so that the document list and the walks below start from the same rows.
    Posta(end);
    const auto val = [&](const char* c) { return Campo(end, c)->AsString(); };
    // A5: the same document on two addresses of a company
    QStringList documentos;
    // All documents are gathered before any is judged, because a repetition shows only in the full
    // list.
    ParaCada(end, [&] {
        if (!Vazio(val("NUMDOC"))) documentos << val("NUMDOC");
        return true;
    });
    // Each address that shares a document reports itself, so two equal ones give two errors.
    // Persons are left out.
    if (e.IndiceTipoPessoa != 0)
        ParaCada(end, [&] {
            if (!Vazio(val("NUMDOC")) && documentos.count(val("NUMDOC")) > 1)
                Adiciona(r, QStringLiteral("Endereço ") + val("DESEND") +
                                QStringLiteral(" está com CNPJ/MF repetido."));
            return true;
        });
    // A6: each active address
    QSet<QString> tiposVistos;
    ParaCada(end, [&] {
        // A deactivated address is not judged, yet its document was gathered above and still
        // counts as used.
        if (Campo(end, "SIGNAT")->AsInteger() < 0) return true;
        if (Campo(end, "TIPEND")->IsNull()) {
            Adiciona(r, QStringLiteral("Informe a descrição do endereço!"));
            Mostra(QStringLiteral("Ficha2"));
            return false;
        }
        // Address number 1 inherits the partner's document when it has none and no other address
        // holds it. A partner whose code is zero is left out.
        if (Campo(end, "NUMEND")->AsInteger() == 1 && CodigoParceiro(e.CODCLI) != QLatin1String("     0")) {
            const QString doc = dm_.Clientes.IsEmpty() ? QString() : cli("NUMDOC")->AsString();
            if (Campo(end, "NUMDOC")->IsNull() && !doc.isEmpty() && !documentos.contains(doc)) {
                Edita(end);
                Campo(end, "NUMDOC")->SetAsString(doc);
                end.Post();
                // Added at once so that another address with number 1, from a different branch,
                // does not receive the same document.
                documentos << doc;
            }
        }
        if (!Vazio(val("INSEST")) && e.TIPDOC == QLatin1String("IE")) {
            const QString m = ValidaInscricaoEstadual(val("INSEST"), val("SIGEST"));
            if (!m.isEmpty())
                Adiciona(r, QStringLiteral("Inscrição Estadual para endereço ") + val("NUMEND") +
                                QStringLiteral(": ") + m);
        }
        if (Vazio(e.TIPDOC) && !Vazio(e.InscricaoDigitada))
            Adiciona(r, QStringLiteral("Informe o Tipo de Documentação"));
        // "J" is for companies and "F" for persons; any other value suits both.
        const QString uso = val("USOEND").trimmed();
        if (e.ValorTipoPessoa == QLatin1String("0") && uso == QLatin1String("J"))
            Adiciona(r, QStringLiteral("Tipo de Endereço ") + val("DESEND") +
                            QStringLiteral(" não permitido para Pessoa Física"));
        if (e.ValorTipoPessoa == QLatin1String("1") && uso == QLatin1String("F"))
            Adiciona(r, QStringLiteral("Tipo de Endereço ") + val("DESEND") +
                            QStringLiteral(" não permitido para Pessoa Jurídica"));
        // A type with DUPEND "F" may appear once among the active addresses: the first is
        // recorded, the second is reported.
        if (val("DUPEND").trimmed() == QLatin1String("F")) {
            if (tiposVistos.contains(val("DESEND")))
                Adiciona(r, QStringLiteral("Tipo de Endereço ") + val("DESEND") +
                                QStringLiteral(" não aceita duplicidade"));
            tiposVistos.insert(val("DESEND"));
        }
        return true;
    });
}

// ---- detail lists ----

void TGravaCliente::RegrasListas(TResultadoValidacao& r) {
    TQuery& vei = dm_.Veiculo;
    // Holds the plates of the rows already passed, so the second of two equal plates is the one
    // reported.
    QSet<QString> placas;
    ParaCada(vei, [&] {
        const QString placa = Campo(vei, "PLACAS")->AsString();
        if (Vazio(placa)) {
            Adiciona(r, QStringLiteral("As Placas para os veículos devem estar preenchidas!"));
            Mostra(QStringLiteral("tsVeiculoCliente"));
            return false;
        }
        // A null mark is stored as "F" so that the column is filled in the rows that are saved.
        if (Campo(vei, "VEIATI")->IsNull()) {
            Edita(vei);
            Campo(vei, "VEIATI")->SetAsString(QStringLiteral("F"));
            vei.Post();
        }
        if (placas.contains(placa)) {
            Adiciona(r, QStringLiteral("Placa ") + placa +
                            QStringLiteral(" está duplicada na lista de veículos"));
            Mostra(QStringLiteral("tsVeiculoCliente"));
            return false;
        }
        placas.insert(placa);
        return true;
    });
    TQuery& bon = dm_.qrBonus;
    ParaCada(bon, [&] {
        TField* ven = Campo(bon, "QTDVEN");
        TField* qtd = Campo(bon, "QTDBON");
        QString m;
        // One message per row, the bought quantity judged first. Zero passes both tests; only null
        // and negative values fail.
        if (ven->IsNull() || ven->AsFloat() < 0)
            m = QStringLiteral("Preencha o valor em \"quantidade comprada até\", com valor positivo.");
        else if (qtd->IsNull() || qtd->AsFloat() < 0)
            m = QStringLiteral("Preencha o valor em \"Bônus\", com valor positivo.");
        if (m.isEmpty()) return true;
        Adiciona(r, m);
        Mostra(QStringLiteral("TabBonus"));
        return false;
    });
    TQuery& pref = dm_.qrEndPref;
    QSet<QString> filiais;
    ParaCada(pref, [&] {
        QString m;
        const QString filial = Campo(pref, "FILPRE")->AsString();
        // Rows without a branch share the key "null", so two of them count as duplicates just as
        // two rows of the same branch do.
        const QString chave = filial.isEmpty() ? QStringLiteral("null") : filial;
        if (Campo(pref, "NUMEND")->IsNull())
            m = QStringLiteral("Existem endereços preferenciais sem endereço definido");
        else if (filiais.contains(chave))
            m = QStringLiteral("Existem filiais duplicadas na lista de endereços preferenciais");
        filiais.insert(chave);
        if (m.isEmpty()) return true;
        Adiciona(r, m);
        Mostra(QStringLiteral("Ficha2"));
        return false;
    });
    TQuery& des = dm_.qrDesCon;
    ParaCada(des, [&] {
        // The missing parts of one agreement are reported together before the walk stops; the
        // lists above stop at a single message.
        bool falhou = false;
        const auto falta = [&](bool condicao, const QString& m) {
            if (!condicao) return;
            Adiciona(r, m);
            falhou = true;
        };
        falta(Campo(des, "VLRVEN")->IsNull(),
              QStringLiteral("Existem acordos comerciais sem um valor mínimo definido para a venda"));
        falta(Vazio(Campo(des, "TIPACO")->AsString()),
              QStringLiteral("Existem acordos comerciais tipo de acordo definido"));
        falta(Campo(des, "ACORDO")->IsNull(),
              QStringLiteral("Existem acordos comerciais sem um valor ou percentual definido"));
        if (falhou) Mostra(QStringLiteral("tsDescontos"));
        return !falhou;
    });
}

// ---- confirmations ----

bool TGravaCliente::ConfirmaDocumentosEnderecos(const TEstadoGravacao& e) {
    // Lists the faulty documents first and decides once at the end, so the user answers one
    // question for all addresses.
    TQuery& end = dm_.Enderecos;
    if (!end.Active()) return true;
    QString lista;
    // The walk moves the cursor, and the suspended controls keep that from showing on the form.
    end.DisableControls();
    ParaCada(end, [&] {
        const QString doc = Campo(end, "NUMDOC")->AsString().trimmed();
        if (doc.isEmpty() || Campo(end, "CODPAI")->AsString() != Brasil) return true;
        QString m;
        // A person needs 11 characters and a company 14; any other pairing, such as a person with
        // 14, is faulty without checking digits. The text in m only tells that there is a fault;
        // the list shows the address type.
        if (e.IndiceTipoPessoa == 0 && doc.size() == 11)
            m = ValidaCPF(doc);
        else if (e.IndiceTipoPessoa < 1 || doc.size() != 14)
            m = QStringLiteral("Número de documento informado é inválido!");
        else
            m = ValidaCNPJ(doc);
        if (!m.isEmpty()) lista += QStringLiteral("- ") + Campo(end, "DESEND")->AsString() + QuebraLinha;
        return true;
    });
    end.EnableControls();
    if (lista.isEmpty()) return true;
    const QString texto = QStringLiteral("Endereço(s) com CNPJ inválido(s):") + QuebraLinha + lista;
    // For an active partner with the setting on, a faulty document refuses the save. Otherwise the
    // user may accept it.
    if (Cfg("VALIDA_NUMDOC") == QLatin1String("T") && e.Ativo) {
        Mensagem(texto, Aviso, 1);
        return false;
    }
    return Mensagem(texto + QuebraLinha + QStringLiteral("Aceitar com erro?"), Aviso, 3) == mrYes;
}

bool TGravaCliente::RegrasContasBancarias(const TEstadoGravacao& e) {
    TQuery& cbp = dm_.qr_cbp;
    QString faltas;
    int n = 0;
    ParaCada(cbp, [&] {
        // Counts the rows in their order, so the number in the message is the position in the
        // grid.
        ++n;
        const auto val = [&](const char* c) { return Campo(cbp, c)->AsString(); };
        // A row added on the form may lack the partner's key. If one of the three is blank all are
        // written, so that they belong together.
        if (Vazio(val("CODFIL")) || Vazio(val("FILCLI")) || Vazio(val("CODCLI"))) {
            Edita(cbp);
            Campo(cbp, "CODFIL")->SetAsString(e.FilialAtual);
            Campo(cbp, "FILCLI")->SetAsString(e.FILCLI);
            Campo(cbp, "CODCLI")->SetAsString(e.CODCLI);
            cbp.Post();
        }
        const std::pair<const char*, const char*> itens[] = {{"DESEND", "Endereço para o item "},
                                                             {"CODBCO", "Código do Banco para o item "},
                                                             {"NUMAGE", "Agência para o item "},
                                                             {"CTACRR", "Número da Conta para o item "}};
        // A second account without a branch number adds "Agência para o item 2". All gaps of all
        // accounts are gathered into one message.
        for (const auto& [coluna, texto] : itens)
            if (Vazio(val(coluna))) faltas += QString::fromUtf8(texto) + QString::number(n) + QuebraLinha;
        return true;
    });
    if (faltas.isEmpty()) return true;
    Mensagem(QStringLiteral("Em Financeiro/ Contas Bancárias deve-se informar o seguintes campos: ") +
                 QuebraLinha + faltas,
             Aviso, 1);
    return false;
}

void UneNomesParceiro(TDataSet& Clientes, bool Unir) {
    // Works in both directions on the current partner row and leaves it in edit state.
    Edita(Clientes);
    TField* nomcli = Campo(Clientes, "NOMCLI");
    TField* ultnom = Campo(Clientes, "ULTNOM");
    if (Unir) {
        // "MARIA" and "SILVA" become "MARIA SILVA". The trim removes the joining blank when there
        // is no last name.
        nomcli->SetAsString((nomcli->AsString() + QLatin1Char(' ') + ultnom->AsString()).trimmed());
        // The last name is emptied, so joining a second time adds nothing.
        ultnom->SetAsString(QString());
        return;
    }
    QString nome, sobrenome;
    SeparaNome(nomcli->AsString(), nome, sobrenome);
    nomcli->SetAsString(nome);
    ultnom->SetAsString(sobrenome);
}

void TGravaCliente::UnirNome(bool Unir) {
    UneNomesParceiro(dm_.Clientes, Unir);
}

// ---- the save ----

bool TGravaCliente::Executa() {
    // Returns true only once the write has gone through. The order of the steps matters, as later
    // rules read what earlier ones wrote into the state and the row.
    TQuery& c = dm_.Clientes;
    if (!c.Active() || (c.IsEmpty() && c.State() != TDataSetState::dsInsert)) return false;
    // A partner already posted but not yet written to the database is new as well, not only one in
    // insert state.
    const bool novo = c.State() == TDataSetState::dsInsert || c.UpdateStatus() == TUpdateStatus::usInserted;
    if (DireitoGravacaoParceiro(novo) == TDireitoGravacao::Nenhum) {
        Mensagem(MsgSemPermissaoCadastro, Aviso, 1);
        return false;
    }
    // Without this the rules would not see the address still being typed.
    if (dm_.Enderecos.Active()) Posta(dm_.Enderecos);

    // the carriers per branch of the limits, before anything else
    const QString portadores =
        ValidaPortadores(dm_, cli("FILCLI")->AsString(), cli("CODCLI")->AsString(), TextosPortador);
    if (!portadores.isEmpty()) {
        Mensagem(portadores, Aviso, 1);
        return false;
    }

    // The right to alter is looked up only for an existing partner that was changed, so one saved
    // without changes of its own row is not refused here.
    if (!novo && c.Modified() && dm_.AbreDireitos() &&
        Campo(dm_.qr_IED, "ALTERA")->AsString() == QLatin1String("F")) {
        Mensagem(QStringLiteral("Não é possível alterar parceiros."), Aviso, 0);
        return false;
    }

    if (!dm_.Cfg.Active()) dm_.Cfg.Open();
    // The form gives what is not in a column; the fields below are then overwritten from the row.
    TEstadoGravacao e = form_.LeEstado();
    // the partner row as typed
    const auto texto = [&](const char* c) { return cli(c)->AsString(); };
    e.FILCLI = texto("FILCLI");
    e.CODCLI = texto("CODCLI");
    e.FLGTIP = texto("FLGTIP");
    e.ISENTO = texto("ISENTO");
    e.TIPDOC = texto("TIPDOC");
    e.INSEST = texto("INSEST");
    e.CONTRIBUINTE = texto("CONTRIBUINTE");
    e.FILFIA = texto("FILFIA");
    e.CODFIA = texto("CODFIA");
    e.FILVIN = texto("FILVIN");
    e.CODVIN = texto("CODVIN");
    e.GLOBAL = texto("GLOBAL");
    e.DETTIP = texto("DETTIP");
    e.ENTISE = texto("ENTISE");
    e.VLRMIN_PEDCOM = cli("VLRMIN_PEDCOM")->AsFloat();
    e.InicioProspeccao = cli("PP_INI")->AsDateTime().date();
    e.FimProspeccao = cli("PP_FIM")->AsDateTime().date();
    // the identification as it was read, and whether the user changed it
    e.DocumentoAnterior = novo ? QString() : cli("NUMDOC")->OldValue().toString().trimmed();
    // For a new partner the former document is empty, so any identification typed counts as
    // changed.
    e.IdentificacaoAlterada = e.Identificacao.trimmed() != e.DocumentoAnterior;
    e.UneNomeSobrenome = Cfg("UNE_NOME_SOBRENOME");
    e.USADOC = Cfg("USADOC");
    e.CLIREVSEMIE = Cfg("CLIREVSEMIE");
    // Needs the country and the roles read from the form above.
    PadroesCliente(e);
    // Read only now, because PadroesCliente has just derived it.
    e.ESTRAN = cli("ESTRAN")->AsString();

    TResultadoValidacao r;
    RegrasLimites(r);
    RegrasFinanceiro(e, r);
    RegrasIsento(e, r);
    // The credit data belong to persons only and are skipped when their set is closed.
    if (e.ValorTipoPessoa == QLatin1String("0") && dm_.SPC.Active()) {
        TQuery& spc = dm_.SPC;
        Edita(spc);
        // Blank marks become "F", so they are written as a clear no.
        for (const char* f : {"CONSPC", "CON_TC", "CON_LT", "CON_LR", "TEM_TC", "TEM_CC", "CARLOJ", "TEMAUT"})
            if (Campo(spc, f)->AsString().isEmpty()) Campo(spc, f)->SetAsString(QStringLiteral("F"));
        if (Campo(spc, "TIPRES")->AsString().isEmpty())
            Campo(spc, "TIPRES")->SetAsString(QStringLiteral("5"));
        const auto pergunta = [](const QString& texto) {
            return Mensagem(texto, QStringLiteral("Confirmação de Cadastro"), 3) == mrYes;
        };
        const std::tuple<double, const char*, QString, const char*> contatos[] = {
            {e.ObrigaEmail, "E_MAIL", QStringLiteral("E-mail"), "DBEMAIL"},
            {e.ObrigaCelular, "NUMCEL", QStringLiteral("Celular"), "DBNUMCEL"}};
        // A false result ends the save at once. An added error is noticed by comparing the list
        // before and after, and then the field concerned is shown.
        for (const auto& [parametro, coluna, nome, controle] : contatos) {
            const QString antes = r.Erros;
            if (!RegraContatoPessoal(ExigenciaParametro(parametro), Vazio(Campo(spc, coluna)->AsString()),
                                     nome, pergunta, r.Erros))
                return false;
            if (r.Erros != antes) Mostra(QStringLiteral("Ficha2"), QString::fromLatin1(controle));
        }
    }
    RegrasNomes(e, r);
    if (!CodigoAlternativo(e)) return false;
    // Only the finding is kept here; what to do about it is decided after the errors are dealt
    // with.
    r.Documento = VerificaDocumento(e);
    RegrasVinculos(e, r);

    // Branch and code of the configured consumer, joined the same way as the partner's key so that
    // the two can be compared.
    const QString consumidor = Cfg("VC_FILCLI") + Cfg("VC_CODCLI");
    // The consumer record, a code of zero and a deactivated partner are spared the configured
    // fields, the address rules and the remark limits. A code without a valid number also reads as
    // 0.
    const bool registroComum = e.FILCLI + e.CODCLI != consumidor && e.CODCLI.trimmed().toLongLong() != 0 &&
                               cli("SIGNAT")->AsInteger() >= 0;
    if (registroComum) {
        CamposConfigurados(e, r);
        if (!RegrasEnderecos(e, r)) return false;
        LimitesObservacao(r);
    }
    RegrasProspeccao(e, r);
    RegrasDocumentosEnderecos(e, r);

    // Loaded at the first role that asks and reused for the others, so a save that removes no role
    // need not pay for it.
    std::optional<std::vector<TDependenciaPapel>> dependencias;
    RegraRemocaoPapeis(
        !novo, e.Papeis,
        [&](QChar letra) {
            if (!dependencias) dependencias = dm_.CarregaDependencias();
            return dm_.PapelMovimentado(*dependencias, e.FILCLI, e.CODCLI, letra);
        },
        r);
    RegrasListas(r);
    if (ConfereCaracterizacao && !ConfereCaracterizacao()) return false;

    // The answer is kept instead of returning at once, so that the final rules and the write-back
    // below still run.
    bool aceitaAvisos = true;
    if (PerguntaAvisos(e.Permissoes, r))
        aceitaAvisos = Mensagem(TextoPerguntaAvisos(r.Avisos), Aviso, 3) == mrYes;
    RegrasFinais(e, r);

    // what the rules decided goes back to the row
    const auto escreve = [&](const char* c, const QString& v) {
        if (v.isEmpty())
            cli(c)->Clear();
        else
            cli(c)->SetAsString(v);
    };
    escreve("ISENTO", e.ISENTO);
    escreve("DETTIP", e.DETTIP);
    escreve("ENTISE", e.ENTISE);
    // Outside prospection its four columns are emptied, so old dates do not stay with the partner.
    if (!e.EmProspeccao)
        for (const char* f : {"PP_FIL", "PP_COD", "PP_INI", "PP_FIM"})
            cli(f)->Clear();

    // Errors are listed even when the warnings were accepted; refused warnings alone end the save
    // without another message.
    if (!r.Erros.isEmpty() || !aceitaAvisos) {
        if (!r.Erros.isEmpty()) Mensagem(TextoErros(r), Aviso, 1);
        // A value set by default and not by the user is taken back, so the next attempt starts
        // from an open choice.
        if (r.IsentoPadrao) cli("ISENTO")->Clear();
        // The walks left the addresses in browse state; the user goes on correcting in edit.
        if (dm_.Enderecos.Active() && !dm_.Enderecos.IsEmpty()) Edita(dm_.Enderecos);
        return false;
    }

    // confirmations
    bool confirmado = true;
    const TConfirmacaoDocumento doc = ConfirmaDocumento(e, r.Documento, e.Ativo, Cfg("VALIDA_NUMDOC"));
    if (doc.Acao == TConfirmacaoDocumento::Recusa) {
        Mensagem(doc.Texto, Aviso, 1);
        confirmado = false;
    } else if (doc.Acao == TConfirmacaoDocumento::Pergunta)
        confirmado = Mensagem(doc.Texto, Aviso, 3) == mrYes;
    // A blank identification is not searched, as it would say nothing about another partner.
    const QString identificacao = e.Identificacao.trimmed();
    if (confirmado && !identificacao.isEmpty()) {
        const std::optional<QString> achado = dm_.DocumentoDeOutroParceiro(identificacao, e.FILCLI, e.CODCLI);
        if (DocumentoDuplicado(e.IdentificacaoAlterada, achado.has_value(), e.NovoParceiro,
                               achado.value_or(QString()), e.DocumentoAnterior)) {
            Mensagem(MsgDocumentoDuplicado, Aviso, 1);
            confirmado = false;
        }
    }
    // Only a spouse linked to a registered partner is checked, and that partner's own key is left
    // out of the search.
    if (confirmado && !cli("FILCON")->IsNull() && !cli("CODCON")->IsNull() &&
        dm_.DocumentoDeOutroParceiro(cli("DOCCON")->AsString(), cli("FILCON")->AsString(),
                                     cli("CODCON")->AsString())) {
        Mensagem(MsgCPFConjugeDuplicado, Aviso, 1);
        confirmado = false;
    }
    bool enderecosRecusados = false;
    if (confirmado) {
        // The branch rows take the key of the partner as it stands in the state, so that they are
        // saved under it.
        ParaCada(dm_.qr_clixfil, [&] {
            Edita(dm_.qr_clixfil);
            Campo(dm_.qr_clixfil, "FILCLI")->SetAsString(e.FILCLI);
            Campo(dm_.qr_clixfil, "CODCLI")->SetAsString(e.CODCLI);
            dm_.qr_clixfil.Post();
            return true;
        });
        // A person's addresses hold no document of their own. Clearing comes before the document
        // check, which then finds nothing to question for a person.
        if (e.ValorTipoPessoa == QLatin1String("0"))
            ParaCada(dm_.Enderecos, [&] {
                if (!Campo(dm_.Enderecos, "NUMDOC")->IsNull()) {
                    Edita(dm_.Enderecos);
                    Campo(dm_.Enderecos, "NUMDOC")->Clear();
                    dm_.Enderecos.Post();
                }
                return true;
            });
        if (e.USADOC == QLatin1String("T") && !ConfirmaDocumentosEnderecos(e)) {
            confirmado = false;
            enderecosRecusados = true;
        }
    }
    if (!confirmado) {
        // The page shown depends on which check refused: the address document or the partner's
        // own.
        if (enderecosRecusados)
            Mostra(QStringLiteral("Ficha2"), QStringLiteral("DBNUMDOCEND"));
        else
            Mostra(QStringLiteral("Ficha1"), QStringLiteral("DBNUMDOC"));
        return false;
    }
    // Last of the checks; its method has already told the user which fields are missing.
    if (!RegrasContasBancarias(e)) return false;

    // the write
    TOpcoesGravacao o;
    // From here the options carry everything the write needs from the form's state and the
    // settings.
    o.PessoaFisica = e.ValorTipoPessoa == QLatin1String("0");
    for (const TPapelCadastro& p : e.Papeis)
        o.Papeis.push_back({p.Letra, p.Marcado});
    o.SomaLimites = Cfg("LIMCREDITO_SOMALIM") == QLatin1String("T");
    o.CreditScore = Cfg("CREDIT_SCORE") == QLatin1String("T") && e.IndiceTipoPessoa == 0;
    o.PortadoresExcluidos = PortadoresExcluidos;
    o.ItensPortadorExcluidos = ItensPortadorExcluidos;
    // A failing role is told to the user through this callback; the text comes from the write.
    o.AoFalharPapel = [](const QString& m) { Mensagem(m, QStringLiteral("Erro"), 0); };
    // the table keeps first names and last name apart
    const bool separa = e.UneNomeSobrenome == QLatin1String("T") && e.NomesUnidos;
    // The row is split just before the write and the form's layout follows it, so both must be
    // turned back if the write fails.
    if (separa) {
        UnirNome(false);
        form_.LayoutNomes(false);
    }
    try {
        TGravacaoParceiro(dm_).Grava(o);
    } catch (...) {
        // After a failed write the form has to be usable again: the partner goes back to edit, the
        // names are joined as the user had them, and the exception goes on to the caller.
        Edita(c);
        if (separa) {
            UnirNome(true);
            form_.LayoutNomes(true);
        }
        if (dm_.SPC.Active() && !dm_.SPC.IsEmpty()) Edita(dm_.SPC);
        throw;
    }

    // committed: what follows is reported and the partner stays saved; the characterisation's
    // values are written on their own, and kept for another save when that fails
    const auto relata = [](const std::function<void()>& passo) {
        // Each step is guarded on its own, so the failure of one does not keep the next from
        // running.
        try {
            passo();
        } catch (const std::exception& ex) {
            Mensagem(QString::fromUtf8(ex.what()), QStringLiteral("Erro"), 0);
        }
    };
    // An unset callback is skipped. The characterisation comes first, before the form's own work
    // after the save.
    if (GravaCaracterizacao) relata(GravaCaracterizacao);
    relata([&] { form_.AposGravar(); });
    if (ImprimeFicha) relata(ImprimeFicha);
    if (AtualizaPedido) relata([&] { AtualizaPedido(e.FILCLI, e.CODCLI); });
    // the registration questionnaire; its failure is told and the partner stays saved
    if (AbreQuestionario) {
        // An abort ends silently, as the user has been told or has chosen it; it is caught before
        // the general case for that reason.
        try {
            AbreQuestionario(e.FILCLI, e.CODCLI);
        } catch (const EAbort&) {
        } catch (const std::exception&) {
            Mensagem(QStringLiteral("Questionário não encontrado!"), QStringLiteral("Aviso"), 1);
        }
    }
    // True even when a step after the write failed.
    return true;
}
