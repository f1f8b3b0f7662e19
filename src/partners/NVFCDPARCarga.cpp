// Opening the partner form, taking a partner key from other screens, the access check and the
// load of a partner with all its details.
#include "foundation/NVDDOMIN.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUEnderecosParceiro.h"
#include "partners/NVUPedidoParceiro.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Returns the index of the domain with this name, or -1 when none has it. The callers pass the
// result on unchecked, so a misspelt name shows up as a combo loaded with type -1.
int tipoDominio(const QString& nome) {
    for (int t = 0; t < TdmDominio::QuantidadeTipos; ++t)
        if (TdmDominio::NomeTipo(t) == nome) return t;
    return -1;
}

// Fills a combo from a named domain, optionally narrowed by a filter. Combos bound to a field get
// a Show once their list has been replaced.
void carrega(TMapListCombo* combo, const char* dominio, const QString& filtro = QString()) {
    Dominio().CarregaComboDominioFiltro(*combo, tipoDominio(QString::fromLatin1(dominio)), filtro);
    if (auto* ligado = dynamic_cast<TDBComboBox*>(combo)) ligado->Show();
}

// The branch of a branch combo: the chosen item's code, else the typed text.
QString filialDe(const TMapListCombo* combo) {
    // Typed text such as "001 Centro" gives "001", because the branch code is taken from the first
    // three characters.
    const QString v = combo->Value();
    return v.isEmpty() ? combo->currentText().trimmed().left(3) : v;
}

// Runs a query again for one partner. The query must have both parameters, FILCLI and CODCLI, and
// whatever position or unsaved change it held is given up by the Close.
void reabre(TQuery& q, const QString& fil, const QString& cod) {
    q.Close();
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(fil);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(cod);
    q.Open();
}

// Leaves a value in the main menu's TmpDados table. Without the menu form, an active table or the
// named field it does nothing, and the table is left in edit state without a Post.
void escreveTmpDados(const char* campo, const QString& valor) {
    if (!frmMenu) return;
    TVirtualTable& t = frmMenu->TmpDados;
    TField* f = t.Active() ? t.FindField(QString::fromLatin1(campo)) : nullptr;
    if (!f) return;
    if (t.State() != TDataSetState::dsEdit && t.State() != TDataSetState::dsInsert) t.Edit();
    f->SetAsString(valor);
}

} // namespace

// ---- showing ----

void TfrmParceiro::FormShow() {
    // LeCliente copies this document into a new partner, so one left from an earlier showing has
    // to go before BtnNovoClick can run below.
    DocumentoNovoParceiro.clear();
    // These answers are kept by permission number: the group boxes below use 155, 156 and 160, and
    // FicharioChange hands 157, 158, 159 and 193 to the page rules. A permission read from the
    // array elsewhere must be added to this list.
    for (int n : {148, 155, 156, 157, 158, 159, 160, 164, 193, 393})
        PermissoesExibicao[n] = Permissao(n);

    carrega(cb_TipoEntidade, "TipoEntidade");
    for (TMapListCombo* c : {EditFilial, edFilVin, edFilgui, cb_FilCon, cbFilialBonus, cbFilEndPref,
                             cbFilDescon, cb_codfil, DBLIMCODFIL, cb_FilFia})
        carrega(c, "Filial");
    carrega(EditDoc, "TipDoc");
    carrega(cb_UsuPP, "Usuario");
    carrega(cbTipo, "TipoVeiculo");
    carrega(cbCor, "CorVeiculo");
    carrega(cbUF, "UF");
    carrega(DBSIGEST, "UF");
    carrega(DBREGIAO, "Regiao");
    carrega(dbVEICCCPRE, "TipoConta");
    carrega(dbCLICCCPRE, "TipoConta");
    // Index 0 takes the domain "Classe1" and index 3 takes "Classe4", the same in the bonus,
    // discount and plain class combos.
    for (int i = 0; i < 4; ++i) {
        const QByteArray classe = "Classe" + QByteArray::number(i + 1);
        carrega(cbBonusClasse[size_t(i)], classe.constData());
        carrega(cbClaDes[size_t(i)], classe.constData());
        carrega(cbClasse[size_t(i)], classe.constData());
    }
    carrega(DBCATEGORIA1, "Categ1");
    carrega(DBCATEGORIA2, "Categ2");
    carrega(DBCATEGORIA3, "Categ3");
    carrega(DBCODCUS, "CentroCusto");
    carrega(luPORTAD, "Portador");
    carrega(DBCODPAI, "Pais");
    DBCODPAI->SetValue(QStringLiteral("1058"));
    carrega(DBCODPAI_END, "Pais");
    carrega(cbDepto, "Departamento");
    carrega(cbTipoDesconto, "DDesconto");
    carrega(cb_FretePadrao, "PoliticaFrete", QStringLiteral(" (DFRE_TIPCOB in ('V','Q','P','E'))"));
    carrega(cb_FreteEncomendas, "PoliticaFrete", QStringLiteral(" (DFRE_TIPCOB in ('V','Q','P','E'))"));

    EditFilial->SetValue(Sessao ? Sessao->FilialAtual : QString());
    CarregaComboARC();

    // a key left by another screen: "NEW","NEW" asks for a new partner and is cleared here
    if (FilialParceiroSelecionado() == QLatin1String("NEW") &&
        CodigoParceiroSelecionado() == QLatin1String("NEW")) {
        // If the pair stayed, the next test would take "NEW" as a real branch and code and try to
        // load that partner.
        DefineParceiroSelecionado(QString(), QString());
        BtnNovoClick();
    }
    if (!FilialParceiroSelecionado().isEmpty() && !CodigoParceiroSelecionado().isEmpty()) {
        EditFilial->SetValue(FilialParceiroSelecionado());
        EditCodigo->setText(CodigoParceiroSelecionado().trimmed());
        EditCodigoExit();
        if (LigacaoPedido().PedidoEmEdicao && LigacaoPedido().PedidoEmEdicao()) EditCodigoExit();
    }

    move(0, 0);
    LayoutInicial();
    MontaMenuDesativa();
    lb_Desativa->clear();
    // The disabled New button stands for "a partner is being edited". This has to be read before
    // the permission 1 check below, which disables the same button for another reason.
    PintaEstadoEdicao(!BtnNovo->isEnabled());

    const bool pode = PodeAlterarParceiro();
    // The special permission is not enough by itself; the user must also be allowed to change
    // partners.
    grbVinculo->setEnabled(PermissoesExibicao[155] && pode);
    grbCodAlternativoUnico->setEnabled(PermissoesExibicao[156] && pode);
    grbCategorias->setEnabled(PermissoesExibicao[160] && pode);
    for (QWidget* w : std::initializer_list<QWidget*>{edFilVin, edCodVin})
        Pinta(w, grbVinculo->isEnabled() ? TCorPapel::Janela : TCorPapel::Desabilitado);

    Fichario->setTabVisible(Fichario->indexOf(TabMeuCod), Sessao && Sessao->UsaFarmacia);
    ConfiguraPaineisPersonalizados();

    // Without permission 1 the form still opens, with a notice that tells the user whether
    // permission 32 leaves the contacts open to change.
    if (!Permissao(1)) {
        lb_aviso->setText(Permissao(32)
                              ? QStringLiteral("Usuário com permissão 032 - Alterar contato em Cliente.")
                              : QStringLiteral("Usuário sem a permissão 001 - Cadastrar Cliente."));
        lb_aviso->show();
        BtnNovo->setEnabled(false);
    } else
        lb_aviso->hide();

    const bool referencias = Permissao(370);
    gd_RefCredito->SetReadOnly(!referencias);
    tb_NovoRFC->setEnabled(referencias);
    tb_ExcluiRFC->setEnabled(referencias);
    // DATINC and ATU_EM stay closed even for a user with permission 370, who may edit the rest of
    // the grid.
    gd_RefCredito->SetColumnReadOnly(QStringLiteral("DATINC"), true);
    gd_RefCredito->SetColumnReadOnly(QStringLiteral("ATU_EM"), true);

    ImprimeAposGravar = true;
}

// ---- the code field ----

void TfrmParceiro::EditCodigoExit() {
    if (EditCodigo->text().trimmed().isEmpty()) return;
    // Prossegue takes both flags as its starting point and writes them back, so they are reset
    // here or the answer for the previous partner would carry over.
    PermiteLimiteCC = Permissao(45);
    AcessoSomenteContato = false;
    // A refused access skips the load, yet the lines after this block still run on whatever row is
    // open.
    if (Prossegue(false)) {
        LeCliente(false);
        if (ClientesAberto()) {
            // Branch and code are joined and compared as one key with the consumer-sale partner of
            // the configuration, which has no vehicle or credit score page.
            const QString chave = dm_->Clientes.FieldByName(QStringLiteral("FILCLI"))->AsString() +
                                  dm_->Clientes.FieldByName(QStringLiteral("CODCLI"))->AsString();
            const bool consumidor =
                chave == Cfg(QStringLiteral("VC_FILCLI")) +
                             dm_->Cfg.FieldByName(QStringLiteral("VC_CODCLI"))->AsString();
            Fichario->setTabVisible(Fichario->indexOf(CreditScore), !consumidor && UsaCreditScore);
            Fichario->setTabVisible(Fichario->indexOf(tsVeiculoCliente), !consumidor);
        }
    }
    if (dm_->Clientes.Active()) CarregaComboFidelizacao();
    cBoxFornecedorClick();
    if (!Permissao(1)) PintaSomenteLeitura();
    btnHistorico->setEnabled(Permissao(323));
}

// ---- access ----

bool TfrmParceiro::Prossegue(bool ApenasNovo) {
    // The decision is made by the global Prossegue, which works on values alone. This method
    // supplies the session's password and permissions, lends it a way to ask for authorization,
    // and stores the resulting flags in the form. Without a session it passes "0" and an empty
    // permission set.
    TAcessoParceiro atual;
    atual.PermiteLimiteCC = PermiteLimiteCC;
    atual.AcessoSomenteContato = AcessoSomenteContato;
    const TAcessoParceiro r = ::Prossegue(
        ApenasNovo, Sessao ? Sessao->SenhaOperacao : QStringLiteral("0"),
        Sessao ? Sessao->Permissoes : TPermissoes{}, atual, [this](int permissao, QString& permissoes) {
            std::unique_ptr<TfrmAutoriza> proprio;
            // An authorization form that already exists is used again; otherwise one is made for
            // this question and destroyed by the unique_ptr when the lambda returns.
            TfrmAutoriza* prompt = frmAutoriza;
            if (!prompt) {
                proprio = std::make_unique<TfrmAutoriza>(this);
                prompt = proprio.get();
            }
            QString filial, codigo;
            return prompt->Autoriza(filial, codigo, false, permissao, permissoes);
        });
    PermiteLimiteCC = r.PermiteLimiteCC;
    AcessoSomenteContato = r.AcessoSomenteContato;
    // A negative Permissao222 means the session stays as it is. The array counts from zero, so
    // permission 222 sits at index 221.
    if (r.Permissao222 >= 0 && Sessao) {
        // The session's own value is noted just before the first change. Later authorizations find
        // it already 0 or 1 and leave it, so the original is not replaced by a temporary grant.
        if (permissao222Original_ < 0) permissao222Original_ = Sessao->Permissoes[221] ? 1 : 0;
        Sessao->Permissoes[221] = r.Permissao222 == 1;
    }
    return r.Prossegue;
}

// ---- the load ----

void TfrmParceiro::LeCliente(bool Novo) {
    // Loads a partner, or starts a new one, and then its details. While the form is in edit
    // nothing is read, since reopening the queries would throw away the user's changes. The order
    // matters: the Clientes row comes first, because the key and many values used for the details
    // are read back from it, and the locks and colours come last.
    if (FEmEdicao) return;
    TdmParceiro& d = *dm_;
    PortadoresExcluidos.clear();
    ItensPortadorExcluidos.clear();
    // FicharioChange passes this flag to the page rules, so after a load they see the custom
    // fields as still to be read for this partner.
    CamposPersonalizadosCarregados = false;
    CamposPersonalizadosEnderecoCarregados = false;
    // Reopened so that settings changed since the last load count for this one.
    d.Cfg.Close();
    d.Cfg.Open();
    NovoParceiro = false;

    const QString filial = filialDe(EditFilial);
    const QString codigo = CodigoParceiro(EditCodigo->text());
    auto cli = [&](const char* campo) { return d.Clientes.FieldByName(QString::fromLatin1(campo)); };
    if (!codigo.isEmpty()) {
        // the person types: "Filial" only for the branch's own partner
        QString filtro = QStringLiteral("CODARQ = :CODARQ AND NOMCPO = :NOMCPO");
        // The code is compared in its six-character padded form, where partner 0 is five spaces
        // and a zero. For any other code, entry 5 is left out of the list of types.
        if (codigo != QLatin1String("     0")) filtro += QStringLiteral(" AND CODINT <> 5");
        Dominio().CarregaComboDominioFiltro(*DBFLGTIP, tipoDominio(QStringLiteral("DominioCodInt")), filtro,
                                            {{QStringLiteral("CODARQ"), QStringLiteral("CLI")},
                                             {QStringLiteral("NOMCPO"), QStringLiteral("FLGTIP")}});

        if (Novo) {
            NovoParceiro = true;
            NomesUnidos = false;
            // The query has to be open before Insert can start a row, and running it with the new
            // key also drops the previous partner.
            reabre(d.Clientes, filial, codigo);
            d.Clientes.Insert();
            cli("FILCLI")->SetAsString(filial);
            cli("CODCLI")->SetAsString(codigo);
            // EDICRE starts as "F" where credit score is in use and as "T" where it is not; the
            // existing-partner branch and the check near the end follow the same rule.
            cli("EDICRE")->SetAsString(UsaCreditScore ? QStringLiteral("F") : QStringLiteral("T"));
            cli("SIGNAT")->SetAsInteger(2);
            cli("DATOPE")->SetAsDateTime(d.DataHoraServidor());
            cli("CODSEX")->SetAsInteger(0);
            cli("FLGTIP")->SetAsInteger(0);
            cli("ESTCIV")->SetAsInteger(1);
            cli("CALL_C")->SetAsString(QStringLiteral("F"));
            const QString impCF = Cfg(QStringLiteral("IMP_CF_NF"));
            cli("ICM_CF")->SetAsString(impCF.isEmpty() ? QStringLiteral("F") : impCF);
            cli("GLOBAL")->SetAsString(QStringLiteral("I"));
            for (const char* c : {"SIMPLE", "REGMEI", "ISECHE", "NAOSPC"})
                cli(c)->SetAsString(QStringLiteral("F"));
            cli("SEXCON")->SetAsInteger(0);
            cli("REPASE")->SetAsInteger(0);
            cli("DENEGA")->SetAsInteger(1);
            if (!DocumentoNovoParceiro.isEmpty()) cli("NUMDOC")->SetAsString(DocumentoNovoParceiro);
            // A CPF has 11 digits and a CNPJ has 14, so the length picks the type: 0 for a person,
            // 1 for a company. Any other length keeps the 0 set above.
            if (DocumentoNovoParceiro.size() == 11) cli("FLGTIP")->SetAsInteger(0);
            if (DocumentoNovoParceiro.size() == 14) cli("FLGTIP")->SetAsInteger(1);
            IMGCLI->clear();
            TiposCarregados.clear();
        } else {
            NomesUnidos = false;
            reabre(d.Clientes, filial, codigo);
            // Done before the test for an empty result, so an unknown code also clears the CNAE of
            // the partner shown before.
            MostraDescricaoCNAE(d.Clientes.IsEmpty() ? QString() : cli("CODNAE")->AsString());
            if (d.Clientes.IsEmpty()) {
                Mensagem(QStringLiteral("Código não existe!"), QStringLiteral("Aviso"), 1);
                Abort();
            }
            reabre(d.qr_Dev, filial, codigo);
            lb_spc->setVisible(d.qr_Dev.FieldByName(QStringLiteral("CONTAR"))->AsInteger() >= 1);
            d.qr_Dev.Close();
            d.Clientes.Edit();
            // With credit score off, "T" replaces whatever is stored; with it on, a stored value
            // is kept and just a null becomes "F".
            if (cli("EDICRE")->IsNull() || !UsaCreditScore)
                cli("EDICRE")->SetAsString(UsaCreditScore ? QStringLiteral("F") : QStringLiteral("T"));
            if (cli("GLOBAL")->IsNull()) cli("GLOBAL")->SetAsString(QStringLiteral("I"));
            // Null flags become "F", so that the form works with a definite yes or no.
            for (const char* c : {"SIMPLE", "REGMEI", "ISECHE", "NAOSPC"})
                if (cli(c)->IsNull()) cli(c)->SetAsString(QStringLiteral("F"));
            const QString pedele = cli("PEDELE")->AsString();
            cb_usareferencia->setEnabled(!cli("PEDELE")->IsNull() && pedele != QLatin1String("F") &&
                                         PodeAlterarParceiro());
            // Trimmed and in capitals, so "rg " counts as "RG" and brings up the issuer, state and
            // date of the identity document.
            const QString tipdoc = cli("TIPDOC")->AsString().trimmed().toUpper();
            const bool identidade = tipdoc == QLatin1String("ID") || tipdoc == QLatin1String("RG");
            for (QWidget* w :
                 std::initializer_list<QWidget*>{LBID_ORG, LBID_EST, lbID_DAT, DBID_ORG, DBID_EST, DBID_DAT})
                w->setVisible(identidade);
            MostraContribuinte();
        }

        // the partner row stays in edit while it is open; the edit tells whether it has sales
        if (d.Clientes.State() == TDataSetState::dsBrowse) d.Clientes.Edit();
        // A new row gets here through Insert and not through Edit, so the after-edit handler is
        // called by hand.
        if (Novo) d.ClientesAfterEdit(&d.Clientes);
        LeTiposParceiro();
        // From here on the details use the key as it stands in the row, not as it was typed.
        const QString fil = cli("FILCLI")->AsString(), cod = cli("CODCLI")->AsString();
        reabre(d.Veiculo, fil, cod);

        // the names of the linked partner, the indicator and the guarantor
        FILVIN = cli("FILVIN")->AsString();
        CODVIN = cli("CODVIN")->AsString();
        FILGUI = cli("FILGUI")->AsString();
        CODGUI = cli("CODGUI")->AsString();
        FILFIA = cli("FILFIA")->AsString();
        CODFIA = cli("CODFIA")->AsString();
        // Looks up one partner name with a shared query and closes it again. A link that is empty
        // or leads nowhere blanks the name instead of keeping that of the previous partner.
        auto nome = [&](TQuery& q, const QString& f, const QString& c, QLineEdit* destino) {
            reabre(q, f, c);
            destino->setText(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOMCLI"))->AsString());
            q.Close();
        };
        nome(d.Parceiros, FILVIN, CODVIN, edNomVin);
        nome(d.qrIndica, FILGUI, CODGUI, edNomGui);
        nome(d.qrFiador, FILFIA, CODFIA, ed_fiador);

        FormataCampoNumerico(cli("MEDATR"), 10, 2);
        FormataCampoNumerico(cli("PERVDD"), 5, 2);
        FormataCampoNumerico(cli("CMSIND"), 5, 2);
        FormataCampoNumerico(cli("LIMCHE"), 12, 2);
        FormataCampoNumerico(cli("DESCON"), 5, 2, true); // a discount is negative, a surcharge positive
        FormataCampoNumerico(cli("MAXBON"), 12, 2);
        FormataCampoNumerico(cli("VLRMIN_PEDCOM"), 14, 2);

        reabre(d.SPC, fil, cod);
        for (const char* c : {"SALBAC", "SALBAS", "ALUFIN", "VLRRED"})
            FormataCampoNumerico(d.SPC.FieldByName(QString::fromLatin1(c)), 10, 2);
        // A partner without an SPC row gets one started with its key, so the fields of that page
        // have a row to write to in both cases.
        if (d.SPC.IsEmpty()) {
            d.SPC.Append();
            d.SPC.FieldByName(QStringLiteral("FILCLI"))->SetAsString(fil);
            d.SPC.FieldByName(QStringLiteral("CODCLI"))->SetAsString(cod);
        } else
            d.SPC.Edit();

        CarregaComboARC();
        reabre(d.Enderecos, fil, cod);
        // Set before the addresses are examined, because btIncluiEnderecoClick runs with this
        // value when the partner has none; otherwise the last number in use replaces it.
        UltimoNumeroEndereco = 1;
        MostraUsuarioProspeccao();
        if (d.Enderecos.IsEmpty())
            btIncluiEnderecoClick();
        else {
            UltimoNumeroEndereco =
                TEnderecosParceiro(d).UltimoNumero(Sessao ? Sessao->FilialAtual : QString());
            d.Enderecos.Last();
            AtualizaTiposEndereco();
        }
        MontaListaEnderecos();
        escreveTmpDados("DESEND", d.Enderecos.IsEmpty()
                                      ? QString()
                                      : d.Enderecos.FieldByName(QStringLiteral("DESEND"))->AsString());

        reabre(d.Parentes, fil, cod);
        // The page rule in AplicaDecisao keeps CLASSIFICACAO read-only too; the two places have to
        // agree.
        d.Parentes.FieldByName(QStringLiteral("CLASSIFICACAO"))->ReadOnly = true;
        gdParentes->SetReadOnly(!Permissao(32));

        reabre(d.qr_clixfil, fil, cod);
        // Branch and code of the plan are searched as a pair, in the order of the field names
        // given to Locate. The key goes to TmpDados just when the sales plan is found, so a
        // missing plan leaves the old value there.
        const QVariantList plano{cli("FILPLA")->Value(), cli("CODPLA")->Value()};
        d.Planos.Locate(QStringLiteral("FILPGT;CODPGT"), plano);
        if (d.qrPlanoVenda.Locate(QStringLiteral("FILPGT;CODPGT"), plano))
            escreveTmpDados("FILCODPLA",
                            d.qrPlanoVenda.FieldByName(QStringLiteral("FILPGT"))->AsString() +
                                d.qrPlanoVenda.FieldByName(QStringLiteral("CODPGT"))->AsString());
        if (d.Vendedor.Locate(QStringLiteral("FILUSU;CODUSU"),
                              {cli("FILVEN")->Value(), cli("CODVEN")->Value()}))
            escreveTmpDados("FILCODVEN", d.Vendedor.FieldByName(QStringLiteral("FILUSU"))->AsString() +
                                             d.Vendedor.FieldByName(QStringLiteral("CODUSU"))->AsString());

        reabre(d.Usuario, fil, cod);
        {
            // Ticking the box from loaded data is not a click by the user, so its signals are held
            // back until the end of this block.
            const QSignalBlocker bloqueio(cBoxUsuarios);
            cBoxUsuarios->setChecked(!d.Usuario.IsEmpty());
        }
        // Remembers whether a user row existed at load time, apart from what is ticked later.
        UsuarioCarregado = cBoxUsuarios->isChecked();

        HabilitaEdicao(true);

        Brasileira(2,
                   d.Enderecos.IsEmpty() ||
                       d.Enderecos.FieldByName(QStringLiteral("FLGNAC"))->AsString() != QLatin1String("T"));
        AtualizaBotaoAtivacao();
        DBCODPAIExit();
        DBFLGTIPChange();
        // what the person type's layout set (joined names, a defaulted status) is not the user's edit
        if (FEmEdicao) GuardaLinhaCarregada();

        reabre(d.ClienteTP, fil, cod);
        reabre(d.EnderecoTP, fil, cod);
        ConfiguraPaineisPersonalizados();

        reabre(d.qrdoe, filial, codigo);
        reabre(d.qrdru, filial, codigo);
        d.qrdoe.FieldByName(QStringLiteral("DESCID"))->ReadOnly = true;
        d.qrdru.FieldByName(QStringLiteral("DESDRO"))->ReadOnly = true;

        // the carriers per branch of this partner's limits; the grid shows those of the current limit
        d.qrlim.Close();
        // qrlim has its parameters set here but opens last, once the carriers are loaded and their
        // filter is on, so the detail rows are in place before there is a current limit.
        d.qrlim.ParamByName(QStringLiteral("FILCLI"))->SetAsString(fil);
        d.qrlim.ParamByName(QStringLiteral("CODCLI"))->SetAsString(cod);
        d.qr_limxfil.Close();
        reabre(d.qr_limxfil, fil, cod);
        d.qr_limxfil.SetFilter(QStringLiteral("FILCLI=''"));
        d.qr_limxfil.SetFiltered(true);
        d.qrlim.Open();
        d.qrlim.FieldByName(QStringLiteral("VSALDO"))->ReadOnly = true;
        reabre(d.qrdxc, fil, cod);
        reabre(d.qrfxc, fil, cod);

        reabre(d.qrBonus, fil, cod);
        FormataCampoNumerico(d.qrBonus.FieldByName(QStringLiteral("QTDVEN")), 12, 2);
        FormataCampoNumerico(d.qrBonus.FieldByName(QStringLiteral("QTDBON")), 6, 3);
        reabre(d.qrEndPref, fil, cod);
        reabre(d.qrLEndPref, fil, cod);
        CarregaEnderecosPreferenciais();
        TitulosClassesAcordo();

        reabre(d.qrDesCon, fil, cod);
        FormataCampoNumerico(d.qrDesCon.FieldByName(QStringLiteral("VLRVEN")), 12, 2);
        FormataCampoNumerico(d.qrDesCon.FieldByName(QStringLiteral("ACORDO")), 14, 4);
        // Permission 192 opens the agreement columns, except DESMAT, which is closed for everyone.
        const bool acordos = Permissao(192);
        for (int i = 0; i < d.qrDesCon.FieldCount(); ++i) {
            TField* f = d.qrDesCon.Fields(i);
            f->ReadOnly = !acordos || f->FieldName == QLatin1String("DESMAT");
        }

        // the picture, when its file is there
        IMGCLI->clear();
        const QString imagem = cli("NOMIMG")->AsString().trimmed();
        if (!imagem.isEmpty() && QFileInfo::exists(imagem)) IMGCLI->setPixmap(QPixmap(imagem));

        // Prospecting needs the partner's own flag, permission 164 and the right to change
        // partners. The loop can close the three fields but does not open them.
        const bool prospeccao = ch_FlgPP->isChecked() && Permissao(164) && PodeAlterarParceiro();
        for (QWidget* w : std::initializer_list<QWidget*>{dt_DePP, cb_UsuPP, dt_AtePP}) {
            Pinta(w, prospeccao ? TCorPapel::Janela : TCorPapel::Desabilitado);
            if (!prospeccao) w->setEnabled(false);
        }

        const QString estciv = cli("ESTCIV")->AsString(), flgtip = cli("FLGTIP")->AsString();
        // The spouse's code is shown for ESTCIV 2 with any type, and for ESTCIV 5 just when FLGTIP
        // is 0.
        gb_CodConjuge->setVisible(estciv == QLatin1String("2") ||
                                  (estciv == QLatin1String("5") && flgtip == QLatin1String("0")));

        // a credit analysis older than the configured days no longer gives credit
        const int dias = Cfg(QStringLiteral("LIMDIA")).toInt();
        if (dias > 0) {
            const QDateTime agora = d.DataHoraServidor();
            const QDateTime credito = cli("DATA_CREDITO")->AsDateTime();
            if (!credito.isValid() || agora > credito.addDays(dias)) cli("VALOR1")->SetAsFloat(0);
        }

        const bool entidade = flgtip == QLatin1String("2");
        cb_TipoEntidade->setVisible(entidade);
        lb_TipoEntidade->setVisible(entidade);
        ck_IMPISE->setVisible(entidade && cli("DETTIP")->AsString() == QLatin1String("E"));
    }

    // every call, also with an empty code
    const QString fil = ClientesAberto() ? cli("FILCLI")->AsString() : filial;
    const QString cod = ClientesAberto() ? cli("CODCLI")->AsString() : codigo;
    reabre(d.qr_cbp, fil, cod);
    reabre(d.qr_end, fil, cod);
    reabre(d.qr_RFC, fil, cod);

    const bool pode = PodeAlterarParceiro();
    gb_Prospect->setEnabled(Permissao(164) && pode);
    ch_FlgPP->setEnabled(Permissao(164) && pode);
    // Everything below reads or writes the partner row, so without one the load ends here.
    if (!ClientesAberto()) return;
    CarregaFinanceiro();
    // Credit score applies to persons, so the page needs both the setting and FLGTIP 0.
    Fichario->setTabVisible(Fichario->indexOf(CreditScore),
                            UsaCreditScore && cli("FLGTIP")->AsInteger() == 0);
    DireitosPapeis();
    if (cli("EDICRE")->IsNull())
        cli("EDICRE")->SetAsString(UsaCreditScore ? QStringLiteral("F") : QStringLiteral("T"));

    // The two branches run in opposite order. For an ordinary code the lock is lifted before the
    // fields are painted; for partner 0 the lock comes after the painting and so has the last
    // word.
    if (EditCodigo->text().trimmed() != QLatin1String("0")) {
        TravaParceiroFilial(false);
        PintaEstadoEdicao(true);
        PintaCamposObrigatorios();
    } else {
        PintaEstadoEdicao(true);
        TravaParceiroFilial(true);
    }

    // the main address
    const QString principal = cli("CODENDERECO")->AsString();
    if (!d.Enderecos.IsEmpty()) {
        QString texto;
        // Rows are read by index through ValueAt, which spares moving the current address set
        // earlier. If several rows carry the code, the last one gives the text.
        for (int r = 0; r < d.Enderecos.RecordCount(); ++r)
            if (d.Enderecos.ValueAt(r, d.Enderecos.FieldByName(QStringLiteral("CODENDERECO"))).toString() ==
                principal)
                texto =
                    d.Enderecos.ValueAt(r, d.Enderecos.FieldByName(QStringLiteral("ENDCOMPLETO"))).toString();
        // An item is the visible text, a tab and then the code: address code 3 gives "Rua A, 10",
        // a tab and "3". Without a matching address the list is empty, though the value is still
        // set.
        DBENDPRI->SetItems(texto.isEmpty() ? QStringList()
                                           : QStringList{texto + QLatin1Char('\t') + principal});
        DBENDPRI->SetValue(principal);
    }

    // the document of the consumer-sale partner and of the configured partner stays as it is
    d.qrConsumidor.Close();
    d.qrConsumidor.Open();
    auto cfg = [&](const char* c) { return d.qrConsumidor.FieldByName(QString::fromLatin1(c))->AsString(); };
    // Branch and code must both match one of the two configured partners; the same code in another
    // branch stays editable. The flag is kept because it also states why the field is closed.
    FDocumentoBloqueado =
        !d.qrConsumidor.IsEmpty() && ((fil == cfg("VC_FILCLI") && cod == cfg("VC_CODCLI")) ||
                                      (fil == cfg("ENT_FILCLI") && cod == cfg("ENT_CODCLI")));
    d.qrConsumidor.Close();
    DBNUMDOC->setEnabled(!FDocumentoBloqueado);
    Pinta(DBNUMDOC, FDocumentoBloqueado ? TCorPapel::Desabilitado : TCorPapel::Janela);

    // REGMEI depends on SIMPLE. When SIMPLE is off the box is cleared as well as disabled, so no
    // tick stays behind that the user could not remove.
    if (DBSIMPLE->isChecked())
        DBREGMEI->setEnabled(true);
    else {
        DBREGMEI->setChecked(false);
        DBREGMEI->setEnabled(false);
    }
    d.qr_Serie.Locate(QStringLiteral("CODSER"), cli("CLISER")->Value());
    AtualizaBotaoDesativaEndereco();
    // A new partner's notes can be written without permission 393, which is needed once the
    // partner exists.
    HabilitaObservacao(Permissao(393) || NovoParceiro);
    // A new partner did not pass through the earlier call, which belongs to the existing-partner
    // branch.
    MostraContribuinte();
}
