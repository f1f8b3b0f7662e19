// OK (F12), undo (Esc) and closing of the partner form: the form hands its controls to the
// save's rules and shows the form again as they leave it.
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVFRespQuest.h"
#include "partners/NVUGravaCliente.h"
#include "partners/NVUPedidoParceiro.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// The data values of the current row.
std::vector<QVariant> Valores(const TDataSet& ds) {
    std::vector<QVariant> v;
    if (!ds.Active() || ds.IsEmpty()) return v;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->FieldKind == TFieldKind::fkData) v.push_back(ds.Fields(i)->Value());
    return v;
}

bool Iguais(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].isNull() != b[i].isNull() || (!a[i].isNull() && a[i] != b[i])) return false;
    return true;
}

class TFormularioGravacao : public IFormularioGravacao {
  public:
    explicit TFormularioGravacao(TfrmParceiro& f) : f_(f) {}

    TEstadoGravacao LeEstado() override {
        TEstadoGravacao e;
        e.IndiceTipoPessoa = f_.DBFLGTIP->currentIndex();
        e.ValorTipoPessoa = f_.DBFLGTIP->Value();
        if (e.ValorTipoPessoa.isEmpty()) e.ValorTipoPessoa = cli("FLGTIP")->AsString();
        e.IndiceTipoDocumento = f_.EditDoc->currentIndex();
        e.Nome = f_.DBNOMCLI->text();
        e.Sobrenome = f_.DBULTNOM->text();
        e.InscricaoDigitada = f_.DBINSEST->text();
        e.Identificacao = f_.DBNUMDOC->text();
        e.Pais = f_.DBCODPAI->Value().isEmpty() ? cli("CODPAI")->AsString() : f_.DBCODPAI->Value();
        e.FilialConjuge = f_.cb_FilCon->Value();
        e.CodigoConjuge = f_.cd_CodCon->text();
        e.FilialVinculo = f_.edFilVin->Value();
        e.CodigoVinculo = f_.edCodVin->text();
        e.NomeVinculo = f_.edNomVin->text();
        e.FilialFiador = f_.cb_FilFia->Value();
        e.CodigoFiador = f_.cd_CodFia->text();
        e.NomeFiador = f_.ed_fiador->text();
        e.EmProspeccao = f_.ch_FlgPP->isChecked();
        e.UsuarioProspeccao = f_.cb_UsuPP->currentText();
        e.DocumentoBloqueado = f_.FDocumentoBloqueado;
        if (Sessao) {
            e.Permissoes = Sessao->Permissoes;
            e.FilialAtual = Sessao->FilialAtual;
        }
        e.NovoParceiro = f_.NovoParceiro;
        e.Ativo = cli("SIGNAT")->AsInteger() >= 0;
        e.SomenteContato = f_.FSomenteContato;
        e.GrupoConjuge = !f_.grbConjuge->isHidden();
        e.TipoDesconto = f_.cbTipoDesconto->currentText();
        e.Papeis = f_.PapeisParceiro();
        e.NomesUnidos = f_.NomesUnidos;
        TCustomConnection* db = f_.dm()->Conexao();
        e.ObrigaEmail =
            TFabricaParamCfgSistema::CriaNum(db, QStringLiteral("OBRIG_EMAIL"), e.FilialAtual)->AsFloat();
        e.ObrigaCelular =
            TFabricaParamCfgSistema::CriaNum(db, QStringLiteral("OBRIG_CELULAR"), e.FilialAtual)->AsFloat();
        return e;
    }

    void MostraControle(const QString& Pagina, const QString& Controle) override {
        if (auto* p = f_.Fichario->findChild<QWidget*>(Pagina)) {
            const int i = f_.Fichario->indexOf(p);
            if (i >= 0) f_.Fichario->setCurrentIndex(i);
        }
        if (Controle.isEmpty()) return;
        if (auto* c = f_.findChild<QWidget*>(Controle); c && c->isEnabled() && c->isVisible()) c->setFocus();
    }

    void LayoutNomes(bool Unidos) override { f_.LayoutNomes(Unidos); }

    void AposGravar() override {
        TdmParceiro& d = *f_.dm();
        for (TQuery* q : {&d.Parentes, &d.Enderecos, &d.Clientes}) {
            q->Close();
            q->Open();
        }
        for (TQuery* q : {&d.qr_cbp, &d.qr_end, &d.qr_RFC})
            q->Close();
        f_.HabilitaEdicao(false);
        // the credit score is shown again as the save left it; any other page gives way
        if (f_.Fichario->currentWidget() == f_.CreditScore)
            f_.CarregaCreditScore();
        else
            f_.Fichario->setCurrentWidget(f_.Ficha1);
    }

  private:
    TField* cli(const char* c) const { return f_.dm()->Clientes.FieldByName(QString::fromLatin1(c)); }
    TfrmParceiro& f_;
};

} // namespace

// The two layouts of a natural person's names: one field for the full name, or name and surname.
void TfrmParceiro::LayoutNomes(bool Unidos) {
    const bool fisica = DBFLGTIP->currentIndex() <= 0;
    if (Unidos) {
        lblNome->setText(fisica ? QStringLiteral("Nome completo (Nome/Sobrenome):")
                                : QStringLiteral("Razão Social / Nome Fantasia"));
        DBNOMCLI->setMinimumWidth(526);
    } else {
        lblNome->setText(fisica ? QStringLiteral("Nome:") : QStringLiteral("Razão Social:"));
        lblSobrenome->setText(fisica ? QStringLiteral("Sobrenome:") : QStringLiteral("Nome Fantasia:"));
        DBNOMCLI->setMinimumWidth(328);
    }
    DBULTNOM->setVisible(!Unidos);
    lblSobrenome->setVisible(!Unidos);
    NomesUnidos = Unidos && fisica;
}

void TfrmParceiro::GuardaLinhaCarregada() {
    linhaCarregada_ = Valores(dm_->Clientes);
}

bool TfrmParceiro::DadosAlterados(bool IncluiBancos) const {
    const TdmParceiro& d = *dm_;
    for (const TQuery* q : {&d.qrdoe, &d.qrdru, &d.qrlim, &d.qrdxc, &d.Veiculo, &d.SPC, &d.Parentes,
                            &d.Enderecos, &d.Clientes, &d.qrBonus, &d.qrEndPref, &d.qrDesCon, &d.qr_clixfil})
        if (q->Active() && q->UpdatesPending()) return true;
    if (IncluiBancos && d.qr_cbp.Active() && d.qr_cbp.UpdatesPending()) return true;
    // the partner row typed on, even when not posted yet
    return EmEdicao(d.Clientes) && !Iguais(Valores(d.Clientes), linhaCarregada_);
}

// OK: the typed text reaches its field, the partner's update statement fits the user's rights,
// and the save runs; a saved partner leaves the form browsing.
void TfrmParceiro::OKBtnClick() {
    if (QWidget* w = QApplication::focusWidget()) {
        if (auto* e = dynamic_cast<TDBEdit*>(w))
            e->UpdateRecord();
        else if (auto* m = dynamic_cast<TDBMemo*>(w))
            m->UpdateRecord();
    }
    TdmParceiro& d = *dm_;
    FSomenteContato = Permissao(32) && !Permissao(1);
    if (FSomenteContato)
        for (TQuery* q : {&d.qrdoe, &d.qrdru, &d.qrlim, &d.qrdxc, &d.Veiculo, &d.SPC, &d.Enderecos,
                          &d.qrBonus, &d.qrEndPref, &d.qrDesCon, &d.qr_clixfil, &d.qr_cbp})
            if (q->Active() && EmEdicao(*q)) q->Cancel();
    TFormularioGravacao formulario(*this);
    TGravaCliente grava(d, formulario);
    grava.PortadoresExcluidos = &PortadoresExcluidos;
    grava.ItensPortadorExcluidos = &ItensPortadorExcluidos;
    // the postal code of each address, as the address page shows it, must exist in the postal base
    BuscaCep->Cep = DBCODCEPCLI;
    BuscaCep->CodLog = DBCODLOGCli;
    BuscaCep->Endereco = DBENDERECli;
    BuscaCep->Complemento = DBCOMPLECli;
    BuscaCep->Bairro = DBBAIRROCli;
    grava.ConfereCep = [this](TDataSet&) { return BuscaCep->Executa(false, true, true); };
    grava.TextosPortador = TextosPortador();
    grava.ConfereCaracterizacao = [this] { return ConfereCaracterizacao(); };
    grava.GravaCaracterizacao = [this] { GravaCaracterizacao(); };
    // after the commit: the registration record and the registration questionnaire
    if (ImprimeAposGravar) grava.ImprimeFicha = [this] { ImprimeFichaCadastral(); };
    grava.AbreQuestionario = [this](const QString& Filial, const QString& Codigo) {
        AbreQuestionario(dm_->Conexao(), Filial, Codigo, QStringLiteral("F"), QStringLiteral("F"),
                         QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("F"),
                         QStringLiteral("F"));
    };
    // the open order takes the saved partner, unless partners are checked by an outside system
    if (Sessao && !Sessao->ValidaClienteExterno && Sessao->FormPedidoAtivo &&
        Sessao->FormPedidoAtivo->isVisible() && LigacaoPedido().AtualizaParceiro)
        grava.AtualizaPedido = LigacaoPedido().AtualizaParceiro;
    if (!grava.Executa()) return;
    PintaEstadoEdicao(false);
    DocumentoNovoParceiro.clear();
}

// Undo: after the abandon question the partner row is cancelled and the form browses again.
void TfrmParceiro::BtnDesfazClick() {
    // only real changes are asked about: an opened partner that was only looked at is left at once
    if (DadosAlterados(true) &&
        Mensagem(QStringLiteral("Foram alterados dados deste parceiro. Deseja abandonar estas alterações?"),
                 QStringLiteral("Abandono de alteração"), 3) != mrYes)
        return;
    if (Cfg(QStringLiteral("UNE_NOME_SOBRENOME")) == QLatin1String("T") && DBFLGTIP->currentIndex() == 0)
        LayoutNomes(false);
    HabilitaEdicao(false);
    if (ClientesAberto()) LeTiposParceiro();
    dm_->Clientes.Cancel();
    PintaEstadoEdicao(false);
    if (!Permissao(1)) {
        lb_aviso->show();
        BtnNovo->setEnabled(false);
    } else
        lb_aviso->hide();
    lb_spc->hide();
}

// Closing with unsaved data asks whether to save it first: "Sim" saves through OK and stays
// open when the save fails; "Cancelar" stays open.
bool TfrmParceiro::FormCloseQuery() {
    if (!OkBtn->isEnabled() || !DadosAlterados(false)) return true;
    const int r =
        Mensagem(QStringLiteral("O arquivo de Clientes foi alterado. Deseja gravá-lo antes de sair da tela?"),
                 QStringLiteral("Aviso"), 4);
    if (r == mrNo) return true;
    if (r != mrYes) return false;
    bool gravou = false;
    Protegido(this, [&] {
        OKBtnClick();
        gravou = !FEmEdicao;
    });
    return gravou;
}
