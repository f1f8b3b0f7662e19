// The addresses tab of the partner form: the controls follow the current address and hand the
// user's actions to the address rules (NVUEnderecosParceiro.h) and the postal-code search.
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUBuscaCep.h"
#include "partners/NVUEnderecosParceiro.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "shell/NVFPRINC.h"
#include "platform/SysUtils.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// The value of the country combo that picks the Brazilian layout in DBCODPAI_ENDCloseUp. It is
// compared as text, so "01058" or a padded "1058 " would count as foreign.
const QString Brasil = QStringLiteral("1058");
} // namespace

// A new address of the partner, numbered in the working branch.
void TfrmParceiro::btIncluiEnderecoClick() {
    // The rules object is built over dm_ for this one call, as in the other handlers here, so
    // nothing it holds in itself outlives the handler; lasting state is in dm_ and the form.
    // Without a session the branch passed is empty.
    TEnderecosParceiro(*dm_).NovoEndereco(UltimoNumeroEndereco, Sessao ? Sessao->FilialAtual : QString());
    // Read after NovoEndereco, so the country comes from the row that is current once the new
    // address exists. The refresh below sets other controls from the same row and has no line for
    // this combo.
    DBCODPAI_END->SetValue(dm_->Enderecos.FieldByName(QStringLiteral("CODPAI"))->AsString());
    gd_EnderecosRowChanged();
    PintaCamposObrigatorios();
}

// Only an address added since the load can be deleted.
void TfrmParceiro::btExcluiEnderecoClick() {
    TEnderecosParceiro(*dm_).ExcluiEndereco();
    PintaCamposObrigatorios();
}

// The sign of SIGNAT tells the state of an address: negative is deactivated, zero or more is
// active. The caption and the type combo are therefore read again after the toggle, not before it.
void TfrmParceiro::bt_desativaendClick() {
    TEnderecosParceiro(*dm_).AlternaAtivacao();
    AtualizaBotaoDesativaEndereco();
    DBDESEND->setEnabled(dm_->Enderecos.FieldByName(QStringLiteral("SIGNAT"))->AsInteger() >= 0);
}

// The controls that follow the current address.
void TfrmParceiro::gd_EnderecosRowChanged() {
    TQuery& e = dm_->Enderecos;
    // Without a current row the controls keep what they last showed; nothing is cleared here.
    if (!e.Active() || e.IsEmpty()) return;
    try {
        // Just the exact text "T" in FLGNAC gives false; "F" or an empty value gives true, the
        // same argument DBCODPAI_ENDCloseUp passes for country 1058.
        Brasileira(2, e.FieldByName(QStringLiteral("FLGNAC"))->AsString() != QLatin1String("T"));
        DBDESEND->SetValue(e.FieldByName(QStringLiteral("TIPEND"))->AsString());
        ed_TIPLOG->setText(e.FieldByName(QStringLiteral("TIPLOG"))->AsString());
        MostraARCEndereco();
        AtualizaBotaoDesativaEndereco();
        // The type of a deactivated address cannot be changed: SIGNAT -1 disables the combo, 0 or
        // 1 enables it. bt_desativaendClick applies the same test after a toggle.
        DBDESEND->setEnabled(e.FieldByName(QStringLiteral("SIGNAT"))->AsInteger() >= 0);
        CarregaDisponibilidade();
    } catch (const std::exception&) {
        // An exception from one step skips the steps after it. The focus then goes to the number
        // editor, provided that it can take it.
        if (DBNUMEROCli->isEnabled() && DBNUMEROCli->isVisible()) DBNUMEROCli->setFocus();
    }
}

// TIPEND is read back after the rules have run, so the combo shows what the row holds even when
// that differs from the item picked.
void TfrmParceiro::DBDESENDCloseUp() {
    TEnderecosParceiro(*dm_).EscolheTipo(DBDESEND->Value());
    DBDESEND->SetValue(dm_->Enderecos.FieldByName(QStringLiteral("TIPEND"))->AsString());
    AtualizaBotaoDesativaEndereco();
}

// Leaving the postal code: region, street type and municipality follow from it.
void TfrmParceiro::PreencheMunicipio() {
    DBCODCEPCLI->UpdateRecord();
    // On false the focus returns to the postal code and ed_TIPLOG keeps its text; the street type
    // is copied from the row on success alone.
    if (!TEnderecosParceiro(*dm_).PreencheMunicipio(DBCODCEPCLI->text())) {
        if (DBCODCEPCLI->isEnabled() && DBCODCEPCLI->isVisible()) DBCODCEPCLI->setFocus();
        return;
    }
    ed_TIPLOG->setText(dm_->Enderecos.FieldByName(QStringLiteral("TIPLOG"))->AsString());
}

// A refused street code ends in the message, with no search. An accepted one starts the search
// with both codes kept as search terms, hence the false passed below.
void TfrmParceiro::DBCODLOGCliExit() {
    DBCODLOGCli->UpdateRecord();
    if (!CodigoLogradouroAceito(DBCODLOGCli->text())) {
        Mensagem(QStringLiteral("Informe 3 digitos numéricos."), QStringLiteral("Erro"), 0);
        return;
    }
    BuscaEnderecoPorCep(false);
}

void TfrmParceiro::btnBuscaCEPCliClick() {
    // Text still pending in the five editors goes to the row first, because the search that
    // follows clears the two code editors on the form.
    for (TDBEdit* e : {DBCODCEPCLI, DBCODLOGCli, DBENDERECli, DBCOMPLECli, DBBAIRROCli})
        e->UpdateRecord();
    BuscaEnderecoPorCep(true);
}

// The postal-code search over the address shown; a chosen street fills it.
void TfrmParceiro::BuscaEnderecoPorCep(bool LimpaCep) {
    // With LimpaCep the search gets both codes empty and has the street, complement and district
    // texts to start from; without it the typed codes stay as terms.
    if (LimpaCep) {
        DBCODCEPCLI->clear();
        DBCODLOGCli->clear();
    }
    // The search is given the editors themselves, not their texts, so it can read its terms from
    // them and write the chosen street into them. All five must be set before Executa.
    BuscaCep->Cep = DBCODCEPCLI;
    BuscaCep->CodLog = DBCODLOGCli;
    BuscaCep->Endereco = DBENDERECli;
    BuscaCep->Complemento = DBCOMPLECli;
    BuscaCep->Bairro = DBBAIRROCli;
    BuscaCep->Executa(true, true, true);
    // Runs after each search, as if the postal code had been left, so that the fields derived from
    // it follow a new code. The result of Executa is not consulted.
    PreencheMunicipio();
}

// The state of the address: another state than the IBGE municipality's clears the municipality.
void TfrmParceiro::cbUFChange() {
    TQuery& e = dm_->Enderecos;
    TQuery& ibg = dm_->qr_IBG;
    if (!e.Active() || e.IsEmpty() || !ibg.Active()) return;
    QString estadoIBGE;
    // Rows are read by index, which leaves the current record of qr_IBG where it was. A
    // municipality that is not in the table leaves estadoIBGE empty.
    for (int r = 0; r < ibg.RecordCount(); ++r)
        if (ibg.ValueAt(r, ibg.FieldByName(QStringLiteral("CODIBG"))).toString() ==
            e.FieldByName(QStringLiteral("CODIBG"))->AsString())
            estadoIBGE = ibg.ValueAt(r, ibg.FieldByName(QStringLiteral("ESTADO"))).toString();
    TEnderecosParceiro(*dm_).EstadoAlterado(cbUF->Value(), estadoIBGE);
}

// Fills the municipality combo with "name, tab, code" items. An empty Estado offers every row;
// "SP" keeps the rows whose trimmed ESTADO is "SP". Just the column is trimmed here, so the caller
// must pass the state already trimmed. A closed table gives an empty list.
void TfrmParceiro::CarregaMunicipiosIBGE(const QString& Estado) {
    TQuery& ibg = dm_->qr_IBG;
    QStringList itens;
    if (ibg.Active()) {
        TField* nome = ibg.FieldByName(QStringLiteral("VIRTUAL"));
        TField* codigo = ibg.FieldByName(QStringLiteral("CODIBG"));
        TField* estado = ibg.FieldByName(QStringLiteral("ESTADO"));
        for (int r = 0; r < ibg.RecordCount(); ++r)
            if (Estado.isEmpty() || ibg.ValueAt(r, estado).toString().trimmed() == Estado)
                itens << ibg.ValueAt(r, nome).toString() + QLatin1Char('\t') +
                             ibg.ValueAt(r, codigo).toString();
    }
    DBCODIBG->SetItems(itens);
    TQuery& e = dm_->Enderecos;
    // The items have just been replaced, so the municipality of the current address is selected
    // again from the row.
    if (e.Active() && !e.IsEmpty()) DBCODIBG->SetValue(e.FieldByName(QStringLiteral("CODIBG"))->AsString());
}

// The list offers the municipalities of the address's state.
void TfrmParceiro::DBCODIBGBeforeDropDown() {
    TQuery& e = dm_->Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    CarregaMunicipiosIBGE(e.FieldByName(QStringLiteral("SIGEST"))->AsString().trimmed());
}

// A chosen municipality gives the address its city name, upper case and without accents.
void TfrmParceiro::DBCODIBGCloseUp() {
    TQuery& e = dm_->Enderecos;
    TQuery& ibg = dm_->qr_IBG;
    // Taken before anything else, since the list is rebuilt at the end of this method and the
    // selection is then set from the row.
    const QString codigo = DBCODIBG->Value();
    if (e.Active() && !e.IsEmpty() && ibg.Active() && !codigo.isEmpty()) {
        TField* f = ibg.FieldByName(QStringLiteral("CODIBG"));
        for (int r = 0; r < ibg.RecordCount(); ++r)
            if (ibg.ValueAt(r, f).toString() == codigo) {
                // A row already in edit or insert is left in that state; Edit is called from
                // browse alone.
                if (e.State() == TDataSetState::dsBrowse) e.Edit();
                e.FieldByName(QStringLiteral("NOMCID"))
                    ->SetAsString(
                        ibg.ValueAt(r, ibg.FieldByName(QStringLiteral("NOMCID_SEM_ACENTO"))).toString());
                break;
            }
    }
    // The full list comes back even when nothing was chosen: the drop-down had narrowed it to one
    // state, and an address of another state would not find its municipality there.
    CarregaMunicipiosIBGE(QString());
}

void TfrmParceiro::cbUFExit() {
    TEnderecosParceiro(*dm_).EstadoDeixado(cbUF->Value());
}

void TfrmParceiro::DBCOMPLECliExit() {
    DBCOMPLECli->UpdateRecord();
    TEnderecosParceiro(*dm_).AparaComplemento();
}

void TfrmParceiro::DBREGARCloseUp() {
    // The rules get the text shown, not the code behind it.
    TEnderecosParceiro(*dm_).EscolheARC(DBREGAR->currentText());
}

// The region is derived from the postal code; with "2" it cannot be changed by hand, nor by a
// user without permission 1.
void TfrmParceiro::Ficha2Show() {
    const bool travada = Cfg(QStringLiteral("CLI_REGIAO")) == QLatin1String("2") || !Permissao(1);
    DBREGIAO->setEnabled(!travada);
    Pinta(DBREGIAO, travada ? TCorPapel::Desabilitado : TCorPapel::Janela);
}

// The main address: the active addresses are offered; the one chosen becomes the partner's.
void TfrmParceiro::DBENDPRIBeforeDropDown() {
    if (!dm_->Enderecos.Active() || dm_->Enderecos.IsEmpty()) return;
    // Remembered before the items are replaced and selected again afterwards, so refreshing the
    // list does not change the main address shown.
    const QString principal = dm_->Clientes.FieldByName(QStringLiteral("CODENDERECO"))->AsString();
    QStringList itens;
    for (const TEnderecoPrincipal& p : TEnderecosParceiro(*dm_).EnderecosPrincipais())
        itens << p.ENDCOMPLETO + QLatin1Char('\t') + p.CODENDERECO;
    // Holds back the combo's signals until the method ends, so that replacing the items and
    // setting the value are not taken for a choice by the user.
    const QSignalBlocker bloqueio(DBENDPRI);
    DBENDPRI->SetItems(itens);
    DBENDPRI->SetValue(principal);
}

void TfrmParceiro::DBENDPRICloseUp() {
    TEnderecosParceiro(*dm_).EscolhePrincipal(DBENDPRI->Value());
}

bool TfrmParceiro::ExisteCidadeBairro(const QString& Tipo, const QString& Cidade, const QString& Estado,
                                      const QString& Bairro) {
    // Just the first character of Tipo is used. An empty Tipo becomes a null QChar, because at(0)
    // must not be called on an empty string.
    return TEnderecosParceiro(*dm_).ExisteCidadeBairro(Tipo.isEmpty() ? QChar() : Tipo.at(0), Cidade, Estado,
                                                       Bairro);
}

void TfrmParceiro::btIncluiEndPrefClick() {
    if (dm_->qrEndPref.Active()) dm_->qrEndPref.Append();
}

void TfrmParceiro::btExcluiEndPrefClick() {
    if (dm_->qrEndPref.Active() && !dm_->qrEndPref.IsEmpty()) dm_->qrEndPref.Delete();
}

void TfrmParceiro::cbFilEndPrefCloseUp() {
    TEnderecosParceiro(*dm_).EscolheFilialPreferencial(cbFilEndPref->Value());
}

// The key of each item is branch and address number joined by a slash: branch "001" and number 3
// give "001/3". cbEndPrefCloseUp takes it apart again, so the two must change together. The list
// ends with nothing selected.
void TfrmParceiro::CarregaEnderecosPreferenciais() {
    TQuery& l = dm_->qrLEndPref;
    QStringList itens;
    if (l.Active())
        for (int r = 0; r < l.RecordCount(); ++r)
            itens << l.ValueAt(r, l.FieldByName(QStringLiteral("DESEND"))).toString() + QLatin1Char('\t') +
                         l.ValueAt(r, l.FieldByName(QStringLiteral("CODFIL"))).toString() + QLatin1Char('/') +
                         l.ValueAt(r, l.FieldByName(QStringLiteral("NUMEND"))).toString();
    cbEndPref->SetItems(itens);
    cbEndPref->setCurrentIndex(-1);
}

void TfrmParceiro::cbEndPrefCloseUp() {
    const QString chave = cbEndPref->Value();
    // A value without a slash is no address key, as when nothing is selected. From "001/3" the
    // call below passes branch "001" and number 3.
    if (!chave.contains(QLatin1Char('/'))) return;
    TEnderecosParceiro(*dm_).EscolheEnderecoPreferencial(chave.section(QLatin1Char('/'), 0, 0),
                                                         chave.section(QLatin1Char('/'), 1).toInt(),
                                                         Sessao ? Sessao->FilialAtual : QString());
}

// The country of the address: the panel takes the Brazilian or the foreign layout.
void TfrmParceiro::DBCODPAI_ENDCloseUp() {
    const TDataSetState estado = dm_->Clientes.State();
    // The layout changes while the partner row is in edit or insert; in any other state picking a
    // country has no effect on the panel.
    if (estado != TDataSetState::dsEdit && estado != TDataSetState::dsInsert) return;
    Brasileira(1, DBCODPAI_END->Value() == Brasil);
}

// The type combo of the address page offers the address types.
void TfrmParceiro::AtualizaTiposEndereco() {
    TQuery& t = dm_->Tipo_Endereco;
    if (!t.Active()) return;
    QStringList itens;
    for (int r = 0; r < t.RecordCount(); ++r)
        itens << t.ValueAt(r, t.FieldByName(QStringLiteral("DESEND"))).toString() + QLatin1Char('\t') +
                     t.ValueAt(r, t.FieldByName(QStringLiteral("CODTAB"))).toString();
    DBDESEND->SetItems(itens);
    // Replacing the items can lose the selection, so the type of the current address is set again.
    if (dm_->Enderecos.Active() && !dm_->Enderecos.IsEmpty())
        DBDESEND->SetValue(dm_->Enderecos.FieldByName(QStringLiteral("TIPEND"))->AsString());
}

// The return marks: "<Endereço OK>" first, then the kinds offered for addresses.
void TfrmParceiro::CarregaComboARC() {
    TQuery& q = dm_->qrAR;
    // Opened on first use and left open, so later calls rebuild the combo from the rows already
    // there. MostraARCEndereco relies on the first item being the one for an address without a
    // mark.
    if (!q.Active()) q.Open();
    QStringList itens;
    for (int r = 0; r < q.RecordCount(); ++r)
        itens << q.ValueAt(r, q.FieldByName(QStringLiteral("DESARC"))).toString() + QLatin1Char('\t') +
                     q.ValueAt(r, q.FieldByName(QStringLiteral("CODTAB"))).toString();
    DBREGAR->SetItems(itens);
}

// The return mark of the current address.
void TfrmParceiro::MostraARCEndereco() {
    TQuery& e = dm_->Enderecos;
    // Counts as unmarked: no current row, a blank TIPARC, or "T". In these cases CODARC is not
    // looked at and the first item is shown; a CODARC that the combo does not know ends there too.
    const bool ok = !e.Active() || e.IsEmpty() ||
                    e.FieldByName(QStringLiteral("TIPARC"))->AsString().trimmed().isEmpty() ||
                    e.FieldByName(QStringLiteral("TIPARC"))->AsString() == QLatin1String("T");
    if (ok || !DBREGAR->SetValue(e.FieldByName(QStringLiteral("CODARC"))->AsString()))
        DBREGAR->setCurrentIndex(0);
}

// The address deactivation button follows the current address.
void TfrmParceiro::AtualizaBotaoDesativaEndereco() {
    TQuery& e = dm_->Enderecos;
    // With no current row the address counts as active, so the button reads "Desativar". A row
    // with SIGNAT -1 gives "Ativar", one with 0 gives "Desativar".
    const bool desativado =
        e.Active() && !e.IsEmpty() && e.FieldByName(QStringLiteral("SIGNAT"))->AsInteger() < 0;
    bt_desativaend->setText(desativado ? QStringLiteral("Ativar") : QStringLiteral("Desativar"));
    bt_desativaend->setToolTip(desativado ? QStringLiteral("Ativar Endereço do Parceiro")
                                          : QStringLiteral("Desativar Endereço do Parceiro"));
}

void TfrmParceiro::MontaListaEnderecos() {
    // Also called by gdlimcccEnter on the finance pages before it reads EnderecoLim.
    TEnderecosParceiro(*dm_).MontaListaEnderecos();
}
