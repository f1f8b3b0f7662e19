// Operations of the partner form that belong to the groups built after opening and loading
// (person type and names, addresses, custom attributes, credit, limits, terms, contacts,
// prospecting and deactivation, search, undo and save). Each keeps here the part the load and the
// new partner rely on, with its contract; its group replaces it whole when it lands.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "foundation/TravaContainer.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUHistoricoParceiro.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// ---- loyalty and custom attributes ----

// The custom-field panels of the partner and of its addresses.
void TfrmParceiro::ConfiguraPaineisPersonalizados() {
    ConfiguraPersonalizado(true);
    ConfiguraPersonalizadoEndereco(true);
}

// The partner's custom fields and characterisation, loaded the first time their page is shown.
void TfrmParceiro::CarregaCamposPersonalizados() {
    ConfiguraPersonalizado(false);
}

// ---- credit ----

// The branch's own partner (code "0"): person type "Filial" and the data locked, but for the
// credit limit, its validity and the CNAE fields where the rules allow.
void TfrmParceiro::TravaParceiroFilial(bool Trava) {
    TQuery& c = dm_->Clientes;
    if (Trava && ClientesAberto()) {
        DBFLGTIP->SetValue(QStringLiteral("5"));
        if (c.State() == TDataSetState::dsBrowse) c.Edit();
        c.FieldByName(QStringLiteral("FLGTIP"))->SetAsInteger(5);
    }
    if (Trava == travadoFilial_) return;
    travadoFilial_ = Trava;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Ficha1, Ficha2, Ficha3, TelaSPC, Panel10, CreditScore, grbConjuge})
        TravaContainer(w, !Trava);
    btnDesativa->setEnabled(!Trava);
    for (QWidget* w : pnlPai->findChildren<QWidget*>())
        if (w->property("Tag").toInt() != 0) {
            if (!w->isEnabled() && Trava)
                Pinta(w, TCorPapel::Desabilitado);
            else if (w->isEnabled())
                Pinta(w, TCorPapel::Janela);
        }
    if (Trava && PodeAlterarParceiro()) {
        if (Cfg(QStringLiteral("LIMCREDITO_SOMALIM")) != QLatin1String("T"))
            for (QWidget* w : std::initializer_list<QWidget*>{DBVALOR1, DBVALLIM}) {
                w->setEnabled(true);
                Pinta(w, TCorPapel::Janela);
            }
        bt_codcnae->setEnabled(true);
        ed_codcnae->setEnabled(true);
        Pinta(ed_codcnae, TCorPapel::Janela);
    }
}

// ---- search, history, undo, save and layout ----

// The inner panels centred in their pages (built with the form's closing and layout).
void TfrmParceiro::LayoutInicial() {}

// The partner's history, on the partner shown, for users with permission 323.
void TfrmParceiro::btnHistoricoClick() {
    if (!Permissao(323)) {
        Mensagem(QStringLiteral("Usuário sem permissão 323 - Consultar Histórico de Parceiro."),
                 QStringLiteral("Aviso"), 2);
        return;
    }
    const QString filial = EditFilial->Value().trimmed();
    const QString codigo = EditCodigo->text().trimmed();
    if (!filial.isEmpty() && !codigo.isEmpty() && AbreHistoricoParceiro(filial, codigo)) return;
    if (frmMenu) frmMenu->AbreTela(QStringLiteral("frmHistParc"));
}
