// Roles of the partner, its activation, the editing state of the form, the colours that mark
// browsing, editing, read-only and required fields, and the rights predicates.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "foundation/TravaContainer.h"
#include "partners/NVFCDPAR.h"
#include "platform/DBControls.h"
#include "platform/TreeCombo.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The role letters of TT_REL in the order the roles are read and written.
struct TPapel {
    QChar Letra;
    // A pointer to member lets one constant table serve any form instance; the box is reached with
    // this->*.
    QCheckBox* TfrmParceiro::*Caixa;
};
// LeTiposParceiro and PapeisParceiro both walk this table, so a role added here is read and
// reported by both. Its enabling is separate, in DireitosPapeis.
const TPapel Papeis[] = {
    {QLatin1Char('F'), &TfrmParceiro::cBoxFornecedor},     {QLatin1Char('M'), &TfrmParceiro::cBoxProdutor},
    {QLatin1Char('T'), &TfrmParceiro::cBoxTransportador},  {QLatin1Char('I'), &TfrmParceiro::cBoxIndicador},
    {QLatin1Char('R'), &TfrmParceiro::cBoxRepresentante},  {QLatin1Char('N'), &TfrmParceiro::cBoxInterno},
    {QLatin1Char('X'), &TfrmParceiro::cBoxExterno},        {QLatin1Char('O'), &TfrmParceiro::cBoxMotorista},
    {QLatin1Char('A'), &TfrmParceiro::cBoxClientesTransp}, {QLatin1Char('C'), &TfrmParceiro::cBoxCartoes},
};

const QString TituloParceiros = QStringLiteral("Parceiros");

} // namespace

// ---- roles ----

void TfrmParceiro::LeTiposParceiro() {
    // Runs one query per role letter; a non-empty result means the partner has that role.
    // TiposCarregados keeps the letters found, in table order, as the stored state against which
    // the boxes are later compared. Rows for F and T give "FT".
    TdmParceiro& d = *dm_;
    TiposCarregados.clear();
    const QString fil = d.Clientes.FieldByName(QStringLiteral("FILCLI"))->AsString();
    const QString cod = d.Clientes.FieldByName(QStringLiteral("CODCLI"))->AsString();
    for (const TPapel& p : Papeis) {
        // Closed on each turn so that Open runs again with the new letter.
        d.Rel.Close();
        d.Rel.ParamByName(QStringLiteral("FILPAR"))->SetAsString(fil);
        d.Rel.ParamByName(QStringLiteral("CODPAR"))->SetAsString(cod);
        d.Rel.ParamByName(QStringLiteral("TIPPAR"))->SetAsString(QString(p.Letra));
        d.Rel.Open();
        const bool tem = !d.Rel.IsEmpty();
        (this->*p.Caixa)->setChecked(tem);
        if (tem) TiposCarregados += p.Letra;
    }
}

// Pairs the stored state of each role with its box, so the caller can tell additions from
// removals. With "FT" loaded, F unticked and M ticked, F comes out true/false, T true/true and M
// false/true.
std::vector<TPapelCadastro> TfrmParceiro::PapeisParceiro() const {
    std::vector<TPapelCadastro> r;
    for (const TPapel& p : Papeis) {
        QCheckBox* caixa = this->*p.Caixa;
        // The ampersand is the keyboard mnemonic of the caption and does not belong in the role's
        // name.
        r.push_back({p.Letra, caixa->text().remove(QLatin1Char('&')), TiposCarregados.contains(p.Letra),
                     caixa->isChecked()});
    }
    return r;
}

// Two levels of right: permission 2 or 152 opens the first five roles, 152 alone opens the other
// five and CB_ATUCUS. Neither counts when the partner may not be altered.
void TfrmParceiro::DireitosPapeis() {
    const bool pode = PodeAlterarParceiro();
    const bool p002ou152 = (Permissao(2) || Permissao(152)) && pode;
    const bool p152 = Permissao(152) && pode;
    for (QCheckBox* c : {cBoxProdutor, cBoxFornecedor, cBoxTransportador, cBoxRepresentante, cBoxIndicador})
        c->setEnabled(p002ou152);
    for (QCheckBox* c : {cBoxClientesTransp, cBoxMotorista, cBoxInterno, cBoxExterno, cBoxCartoes})
        c->setEnabled(p152);
    CB_ATUCUS->setVisible(Permissao(152) && pode);
}

void TfrmParceiro::cBoxClienteClick() {
    Mensagem(QStringLiteral(
                 "O parceiro será considerado como cliente se houverem vendas registradas para o mesmo!"),
             TituloParceiros, 2);
}

void TfrmParceiro::cBoxUsuariosClick() {
    Mensagem(
        QStringLiteral("Para definir ou não um parceiro como sendo usuário do sistema utilize o cadastro de "
                       "usuários!"),
        TituloParceiros, 2);
    // The click has already toggled the box. It is put back to the loaded value with its signals
    // blocked, so that the correction does not set off handlers of its own.
    const QSignalBlocker bloqueio(cBoxUsuarios);
    cBoxUsuarios->setChecked(UsuarioCarregado);
}

// Returns true when the caller may go on: there is nothing to remove, the rows belong to another
// partner, or the user agreed and the rows were deleted. Any answer but yes ticks ck_pedele again
// and returns false.
bool TfrmParceiro::ConfirmaRemocaoMeuCodigo() {
    TQuery& q = dm_->qr_clixfil;
    if (!q.Active() || q.IsEmpty() || !ClientesAberto()) return true;
    // Only the current row's key is compared, so the query is expected to hold rows of a single
    // partner.
    if (q.FieldByName(QStringLiteral("FILCLI"))->AsString() !=
            dm_->Clientes.FieldByName(QStringLiteral("FILCLI"))->AsString() ||
        q.FieldByName(QStringLiteral("CODCLI"))->AsString() !=
            dm_->Clientes.FieldByName(QStringLiteral("CODCLI"))->AsString())
        return true;
    if (Mensagem(QStringLiteral("Existe Meu Código cadastrado para este parceiro. Deseja continuar?"),
                 QStringLiteral("Meu Código"), 3) != mrYes) {
        ck_pedele->setChecked(true);
        return false;
    }
    q.DisableControls();
    q.First();
    // Delete takes the current row out of the set, so the loop ends when the set is empty and
    // needs no Next.
    while (!q.IsEmpty())
        q.Delete();
    q.EnableControls();
    return true;
}

// Unticking the supplier while ck_pedele is ticked needs consent first, because the partner's own
// codes go with it. After that the dependent fields follow the box, which is why other methods
// call this without a click.
void TfrmParceiro::cBoxFornecedorClick() {
    if (!cBoxFornecedor->isChecked() && ck_pedele->isChecked()) {
        // With UsaFarmacia the condition is already met, so the question is not asked and no rows
        // are deleted.
        if ((Sessao && Sessao->UsaFarmacia) || ConfirmaRemocaoMeuCodigo()) {
            ck_pedele->setChecked(false);
            cb_usareferencia->setChecked(false);
        } else {
            // Refused: the role returns and the dependent fields stay as they were.
            cBoxFornecedor->setChecked(true);
            return;
        }
    }
    if (!cBoxFornecedor->isChecked()) DB_REGESP->setChecked(false);
    const bool fornecedor = cBoxFornecedor->isChecked();
    DB_REGESP->setEnabled(fornecedor);
    ck_pedele->setEnabled(fornecedor);
    grbObsFornecedor->setVisible(fornecedor);
}

// Also called by PintaEstadoEdicao when editing starts, so opening a partner without the carrier
// role for editing clears a leftover COD_RNTC.
void TfrmParceiro::cBoxTransportadorClick() {
    if (cBoxTransportador->isChecked()) {
        DBCOD_RNTC->setEnabled(true);
        Pinta(DBCOD_RNTC, TCorPapel::Janela);
        return;
    }
    TQuery& c = dm_->Clientes;
    // A field that is already null is left alone, which avoids putting the row into editing for
    // nothing.
    if (ClientesAberto() && !c.FieldByName(QStringLiteral("COD_RNTC"))->IsNull()) {
        if (c.State() == TDataSetState::dsBrowse) c.Edit();
        c.FieldByName(QStringLiteral("COD_RNTC"))->Clear();
    }
    DBCOD_RNTC->setEnabled(false);
    Pinta(DBCOD_RNTC, TCorPapel::Desabilitado);
}

// ---- activation ----

void TfrmParceiro::AtualizaBotaoAtivacao() {
    if (!dm_->Clientes.Active()) return;
    const QString dica = QStringLiteral("%1 o registro. Via teclado use F6");
    // A negative SIGNAT marks a deactivated partner; CODINA then gives the reason shown in
    // brackets.
    if (ClientesAberto() && dm_->Clientes.FieldByName(QStringLiteral("SIGNAT"))->AsInteger() < 0) {
        CarregaImagem(DesativadoCli, 88, 16);
        DesativadoCli->show();
        lb_Desativa->setText(
            QStringLiteral("(") +
            dm_->DescricaoMotivo(dm_->Clientes.FieldByName(QStringLiteral("CODINA"))->AsInteger()) +
            QStringLiteral(")"));
        btnDesativa->setText(QStringLiteral("   &Ativa    "));
        CarregaGlifo(btnDesativa, 88, 16);
        btnDesativa->setPopupMode(QToolButton::DelayedPopup);
        // Without the menu a click goes straight to reactivation; the other branch attaches the
        // reasons again.
        btnDesativa->setMenu(nullptr);
        btnDesativa->setToolTip(dica.arg(QStringLiteral("Ativa")));
    } else {
        DesativadoCli->hide();
        lb_Desativa->clear();
        // btnDesativaClick compares this exact caption, ampersand included, to choose between
        // deactivating and reactivating. Change both together.
        btnDesativa->setText(QStringLiteral("D&esativa"));
        CarregaGlifo(btnDesativa, 9, 16);
        btnDesativa->setMenu(pm_Desativa);
        btnDesativa->setPopupMode(QToolButton::MenuButtonPopup);
        btnDesativa->setToolTip(dica.arg(QStringLiteral("Desativa")));
    }
}

void TfrmParceiro::btnDesativaClick() {
    TdmParceiro& d = *dm_;
    TDireitosTabela direitos;
    direitos.Existe = d.AbreDireitos();
    // The right is copied into direitos here, so closing the query at the end does not affect the
    // decision. It is consulted only for deactivation.
    if (direitos.Existe) direitos.Exclui = d.qr_IED.FieldByName(QStringLiteral("EXCLUI"))->AsString();
    if (btnDesativa->text() != QLatin1String("D&esativa"))
        ReativaParceiro();
    else if (!direitos.PodeExcluir())
        Mensagem(QStringLiteral("Não é possível desativar parceiros."), QStringLiteral("Aviso"), 0);
    else
        // the chosen reason deactivates the partner (the menu's actions)
        pm_Desativa->popup(QCursor::pos());
    // popup returns at once, so the query is closed while the menu may still be open.
    d.qr_IED.Close();
}

// ---- editing state ----

void TfrmParceiro::HabilitaEdicao(bool Editar) {
    // FEmEdicao records what was asked, while e is what is granted: a partner that may not be
    // altered leaves the controls in the browsing state even with Editar true.
    FEmEdicao = Editar;
    const bool e = Editar && PodeAlterarParceiro();
    if (e && !AcessoSomenteContato) {
        TravaContainer(pnlPai, true);
        HabilitaLimites(PermiteLimiteCC);
    } else
        TravaContainer(pnlPai, false);
    // Set after the container so that these have the last word. With AcessoSomenteContato the
    // panel is passed false, yet the contacts grid and its buttons are enabled here.
    for (QWidget* w : std::initializer_list<QWidget*>{
             gdParentes, DBlblData1, DBlblData2, DBlblData3, DBDATA01, DBDATA02, DBDATA03, reOBSERV, cbSexo,
             lcgrau, btIncluiParentes, btExcluiParentes, BtnDesfaz, OkBtn, btnHistorico})
        w->setEnabled(e);
    btnDesativa->setEnabled(e && Permissao(148));
    // The opposite of the list above: the key and the ways to another partner are closed while a
    // row is being edited.
    for (QWidget* w : std::initializer_list<QWidget*>{EditFilial, EditCodigo, btnBusca, BtnNovo})
        w->setEnabled(!e);
    if (e) {
        if (DBNOMCLI->isEnabled() && DBNOMCLI->isVisible()) DBNOMCLI->setFocus();
    } else {
        if (EditFilial->isEnabled() && EditFilial->isVisible()) EditFilial->setFocus();
        dm_->Veiculo.Close();
    }
    // Same rule as DBNAODIVClick, applied again because the container calls above may have changed
    // the field.
    ed_limiteche->SetReadOnly(!DBNAODIV->isChecked());
}

void TfrmParceiro::PintaEstadoEdicao(bool Editar) {
    // Taken before anything below touches the row; cBoxTransportadorClick can already clear
    // COD_RNTC.
    if (Editar) GuardaLinhaCarregada();
    const bool navegando = !Editar || !PodeAlterarParceiro();
    // Raised only around the page switch and lowered right after it, so no return may be placed in
    // between.
    mudandoPagina_ = true;
    // The credit page stays in front only while browsing. Every other case, browsing from another
    // page included, goes to the first page.
    if (Fichario->currentWidget() == CreditScore && navegando) {
        for (QWidget* w : std::initializer_list<QWidget*>{DBLIMMAX, DBPREMAX, tvPontos, DBSugestoes})
            Pinta(w, TCorPapel::Desabilitado);
        DBEDICRE->setEnabled(false);
    } else {
        Fichario->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*>{DBLIMMAX, DBPREMAX, tvPontos, DBSugestoes})
            Pinta(w, TCorPapel::Janela);
        DBEDICRE->setEnabled(true);
    }
    mudandoPagina_ = false;
    // Fields that differ between the two states only in colour: disabled when browsing, window
    // when editing. Those with a required or conditional colour are listed in the branches.
    const std::initializer_list<QWidget*> comuns{
        DBNOMTRA, DBESTCIV, DBCODSEX, DBPOREMP,     DBTIPEMP,     DBDATOPE,     DBDATNAS, DBCODCRC,
        DBNUMDOC, EditDoc,  DBINSEST, DBID_DAT,     DBID_ORG,     DBID_EST,     edFilVin, edCodVin,
        dbCONBOL, edCodExt, Panel19,  DBCATEGORIA1, DBCATEGORIA2, DBCATEGORIA3, cbRepas};
    if (navegando) {
        Pinta(EditFilial, TCorPapel::Janela);
        Pinta(EditCodigo, TCorPapel::Janela);
        Fichario->setEnabled(false);
        GroupBox1->setEnabled(false);
        for (QWidget* w : comuns)
            Pinta(w, TCorPapel::Desabilitado);
        for (QWidget* w :
             std::initializer_list<QWidget*>{DBNOMCLI, DBULTNOM, cb_isento, DBFLGTIP, dt_DePP, dt_AtePP,
                                             cb_UsuPP, DBCODPAI, cb_TipoEntidade, DBCOD_RNTC})
            Pinta(w, TCorPapel::Desabilitado);
    } else {
        Pinta(EditFilial, TCorPapel::Desabilitado);
        Pinta(EditCodigo, TCorPapel::Desabilitado);
        Fichario->setEnabled(true);
        Panel10->setEnabled(true);
        GroupBox1->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{cb_TipoEntidade, DBNOMCLI, DBULTNOM, cb_isento,
                                                          DBFLGTIP, DBCODPAI, DBCODPAI_END})
            Pinta(w, TCorPapel::Obrigatorio);
        for (QWidget* w : comuns)
            Pinta(w, TCorPapel::Janela);
        // DBCOD_RNTC is missing from the lists of this branch because its colour depends on the
        // carrier role, which this call applies.
        cBoxTransportadorClick();
        if (ch_FlgPP->isChecked() && Permissao(164))
            for (QWidget* w : std::initializer_list<QWidget*>{dt_DePP, dt_AtePP, cb_UsuPP})
                Pinta(w, TCorPapel::Janela);
    }
    // Placed after both branches, so the street type looks disabled in either state.
    Pinta(ed_TIPLOG, TCorPapel::Desabilitado);
    // a partner that may not be altered can still be browsed page by page
    if (!PodeAlterarParceiro()) Fichario->setEnabled(true);
    Pinta(ed_limiteche, DBNAODIV->isChecked() ? TCorPapel::Janela : TCorPapel::Desabilitado);
}

void TfrmParceiro::PintaSomenteLeitura() {
    // A widget without the Tag property yields 0 and is skipped; the list below adds fields that
    // are painted whatever their Tag.
    for (QWidget* w : pnlPai->findChildren<QWidget*>())
        if (w->property("Tag").toInt() != 0) Pinta(w, TCorPapel::Desabilitado);
    for (QWidget* w :
         std::initializer_list<QWidget*>{fcTreeCombo, edCodVin, edFilVin, cb_UsuPP, tvPontos, DBSugestoes})
        Pinta(w, TCorPapel::Desabilitado);
}

void TfrmParceiro::PintaCamposObrigatorios() {
    // Gathers configuration, permissions and the partner's situation into one context;
    // CamposObrigatorios turns it into pairs of field name and colour, painted further down.
    TContextoObrigatorios c;
    c.Cfg = [this](const QString& coluna) { return Cfg(coluna); };
    if (Sessao) c.Permissoes = Sessao->Permissoes;
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    // The number is cut to an integer, so 1.0 becomes 1.
    c.ObrigaEmail = int(
        TFabricaParamCfgSistema::CriaNum(dm_->Conexao(), QStringLiteral("OBRIG_EMAIL"), filial)->AsFloat());
    c.ObrigaCelular = int(
        TFabricaParamCfgSistema::CriaNum(dm_->Conexao(), QStringLiteral("OBRIG_CELULAR"), filial)->AsFloat());
    // This is the text shown in the combo, not the country code.
    c.PaisEndereco = DBCODPAI_END->currentText();
    // the stored partner's foreign flag (a partner not yet stored is not foreign)
    TQuery& e = dm_->qrEstrangeiro;
    e.Close();
    e.ParamByName(QStringLiteral("pfilcli"))->SetAsString(EditFilial->Value());
    e.ParamByName(QStringLiteral("pcodcli"))->SetAsString(CodigoParceiro(EditCodigo->text()));
    e.Open();
    c.ParceiroEstrangeiro =
        !e.IsEmpty() && e.FieldByName(QStringLiteral("estran"))->AsString() == QLatin1String("T");
    e.Close();
    for (const auto& [nome, cor] : CamposObrigatorios(c))
        Pinta(nome, cor);

    // An address flagged foreign cannot keep Brazil as its country: with FLGNAC "T" and CODPAI
    // "1058" the country is emptied, while any other code stays. This painting method can
    // therefore put the address row into editing.
    TQuery& end = dm_->Enderecos;
    if (end.Active() && !end.IsEmpty() &&
        end.FieldByName(QStringLiteral("FLGNAC"))->AsString() == QLatin1String("T") &&
        end.FieldByName(QStringLiteral("CODPAI"))->AsString() == QLatin1String("1058")) {
        if (end.State() == TDataSetState::dsBrowse) end.Edit();
        end.FieldByName(QStringLiteral("CODPAI"))->Clear();
    }
}

// ---- predicates ----

bool TfrmParceiro::PodeAlterarParceiro() const {
    // Without a loaded partner or a configuration row there is nothing to compare, and the answer
    // is true; a form still being filled is thus not locked.
    const bool carregado = ClientesAberto() && dm_->Cfg.Active() && !dm_->Cfg.IsEmpty();
    if (!carregado) return true;
    // The leading :: picks the free function; without it the name would resolve to this method. It
    // receives the partner's key, the VC_ key of the configuration and the permissions, which are
    // empty without a session.
    return ::PodeAlterarParceiro(true, dm_->Clientes.FieldByName(QStringLiteral("FILCLI"))->AsString(),
                                 dm_->Clientes.FieldByName(QStringLiteral("CODCLI"))->AsString(),
                                 dm_->Cfg.FieldByName(QStringLiteral("VC_FILCLI"))->AsString(),
                                 dm_->Cfg.FieldByName(QStringLiteral("VC_CODCLI"))->AsString(),
                                 Sessao ? Sessao->Permissoes : TPermissoes{});
}

bool TfrmParceiro::PodeAlterarRetiraProduto() const {
    return ::PodeAlterarRetiraProduto(Sessao ? Sessao->Permissoes : TPermissoes{});
}

void TfrmParceiro::HabilitaObservacao(bool Permite) {
    // Read-only, context menu and colour change together, and tbObs appears only when the text may
    // not be edited.
    reOBSERV->SetReadOnly(!Permite);
    reOBSERV->setContextMenuPolicy(Permite ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    Pinta(reOBSERV, Permite ? TCorPapel::Janela : TCorPapel::Desabilitado);
    tbObs->setVisible(!Permite);
}

void TfrmParceiro::MostraContribuinte() {
    // Blanks and case are ignored, so " rg " counts as "RG" and hides the box; an empty type hides
    // it too.
    const QString tipo = EditDoc->Value().trimmed().toUpper();
    ck_CONTRIBUINTE->setVisible(tipo != QLatin1String("ID") && tipo != QLatin1String("RG") &&
                                !tipo.isEmpty());
}
