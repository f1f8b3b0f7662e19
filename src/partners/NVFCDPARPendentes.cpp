// Operations of the partner form that belong to the groups built after opening and loading
// (person type and names, addresses, custom attributes, credit, limits, terms, contacts,
// prospecting and deactivation, search, undo and save). Each keeps here the part the load and the
// new partner rely on, with its contract; its group replaces it whole when it lands.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "foundation/TravaContainer.h"
#include "partners/NVFCDPAR.h"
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

namespace {
const QString Brasil = QStringLiteral("1058");
}

// ---- person type, names and personal data ----

// Captions and fields follow the person type: a natural person's birth date and names, a
// company's foundation date, corporate and trade names, size and kind.
void TfrmParceiro::DBFLGTIPChange() {
    if (!dm_->Clientes.Active()) return;
    const int posicao = DBFLGTIP->currentIndex();
    const bool fisica = posicao == 0;
    lblDATNAS->setText(fisica ? QStringLiteral("Nascimento:") : QStringLiteral("Fundação:"));
    lblNome->setText(fisica ? QStringLiteral("Nome:") : QStringLiteral("Razão Social:"));
    lblSobrenome->setText(fisica ? QStringLiteral("Sobrenome:") : QStringLiteral("Nome Fantasia:"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblCODSEX, DBCODSEX, lblESTCIV, DBESTCIV})
        w->setVisible(fisica);
    for (QWidget* w : std::initializer_list<QWidget*>{DBPOREMP, DBTIPEMP, lb_PorteEmpresa, lb_TipoEmpresa})
        w->setVisible(posicao == 1);
    grbConjuge->setTitle(
        fisica ? QStringLiteral("Cônjuge:")
               : (posicao == 4 ? QStringLiteral("Proprietário:") : QStringLiteral("Contato Principal:")));
    const bool pode = PodeAlterarParceiro();
    QLabel* legendas[] = {DBlblData1, DBlblData2, DBlblData3};
    TDBDateEdit* datas[] = {DBDATA01, DBDATA02, DBDATA03};
    bool alguma = false;
    for (int i = 0; i < 3; ++i) {
        const QString legenda = Cfg(QStringLiteral("DATA%1").arg(i + 1));
        legendas[i]->setText(legenda);
        const bool oferecida = !legenda.isEmpty() && pode;
        datas[i]->setEnabled(oferecida);
        alguma = alguma || oferecida;
    }
    grbOutrasDatas->setEnabled(alguma);
    AtualizaCaptionContatos();
}

// The country of the partner: another country than Brazil makes it foreign.
void TfrmParceiro::DBCODPAIExit() {
    TQuery& c = dm_->Clientes;
    if (!c.Active() || c.IsEmpty()) return;
    if (c.State() == TDataSetState::dsBrowse) c.Edit();
    const QString pais =
        DBCODPAI->Value().isEmpty() ? c.FieldByName(QStringLiteral("CODPAI"))->AsString() : DBCODPAI->Value();
    c.FieldByName(QStringLiteral("ESTRAN"))
        ->SetAsString(!pais.isEmpty() && pais != Brasil ? QStringLiteral("T") : QStringLiteral("F"));
    bt_ConsultaDocumento->setEnabled(c.FieldByName(QStringLiteral("ESTRAN"))->AsString() ==
                                     QLatin1String("F"));
}

// The address panel in the Brazilian (postal code, state and IBGE city) or foreign layout; any
// mode other than 2 also records the choice in the current address.
void TfrmParceiro::Brasileira(int Modo, bool Nacional) {
    for (QWidget* w : std::initializer_list<QWidget*>{DBCODCEPCLI, ed_TIPLOG, cbUF, DBCODLOGCli, DBCODIBG})
        w->setVisible(Nacional);
    if (Modo == 2) return;
    TQuery& e = dm_->Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    if (e.State() == TDataSetState::dsBrowse) e.Edit();
    e.FieldByName(QStringLiteral("FLGNAC"))
        ->SetAsString(Nacional ? QStringLiteral("F") : QStringLiteral("T"));
    if (!Nacional)
        for (const char* c : {"CODCID", "CODIBG", "CODCEP", "CODLOG", "SIGEST"})
            e.FieldByName(QString::fromLatin1(c))->Clear();
}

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

// The partner search (F4): the key fields and the code exit serve until it is built.
void TfrmParceiro::btnBuscaClick() {
    btnBusca->setEnabled(true);
}

// The partner's history, by name, for users with permission 323.
void TfrmParceiro::btnHistoricoClick() {
    if (!Permissao(323)) {
        Mensagem(QStringLiteral("Usuário sem permissão 323 - Consultar Histórico de Parceiro."),
                 QStringLiteral("Aviso"), 2);
        return;
    }
    if (frmMenu) frmMenu->AbreTela(QStringLiteral("frmHistParc"));
}
