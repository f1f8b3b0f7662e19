// A new partner: the table right, the access, the optional document pre-check, the next code of
// the working branch and the defaults of the new row.
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVFValidaDocumento.h"
#include "platform/DBControls.h"
#include "platform/TreeCombo.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Country codes are compared as text; equality with this one decides the foreign flag and the
// address layout below.
const QString Brasil = QStringLiteral("1058");
}

// Every check that can refuse or divert the request comes before the row is created. NovoParceiro
// turns true only once a code above zero has been obtained, so each early return leaves the form
// without a half-made partner.
void TfrmParceiro::BtnNovoClick() {
    TdmParceiro& d = *dm_;
    TDireitosTabela direitos;
    direitos.Existe = d.AbreDireitos();
    if (direitos.Existe) direitos.Inclui = d.qr_IED.FieldByName(QStringLiteral("INCLUI"))->AsString();
    if (!direitos.PodeIncluir()) {
        Mensagem(QStringLiteral("Não é possível incluir parceiros."), QStringLiteral("Aviso"), 0);
        d.qr_IED.Close();
        cBoxFornecedorClick();
        return;
    }
    // Results of an earlier pre-check must not reach this partner. With CLIENTE_POR_DOC other than
    // "T" they stay empty and the country falls to Brasil.
    DocumentoNovoParceiro.clear();
    PaisNovoParceiro.clear();
    PreConferenciaFeita = false;

    if (Cfg(QStringLiteral("CLIENTE_POR_DOC")) == QLatin1String("T")) {
        TfrmValidaDocumento& preConferencia = FormValidaDocumento(dmDocumento_);
        QString fil, cod, documento;
        // The call fills its three arguments. An empty document ends the operation, a document
        // with branch and code opens that partner, and a document alone is kept for the new one.
        preConferencia.ValidaDocumento(fil, cod, documento);
        if (documento.isEmpty()) return;
        if (!fil.isEmpty() && !cod.isEmpty()) {
            // the document is already registered: that partner opens instead
            EditFilial->SetValue(fil);
            EditCodigo->setText(cod.trimmed());
            EditCodigoExit();
            return;
        }
        DocumentoNovoParceiro = documento;
        PaisNovoParceiro = preConferencia.PaisOrigem();
        PreConferenciaFeita = true;
    }

    edPERFID->clear();
    fcTreeCombo->SelectNode(QModelIndex());
    NovoParceiro = false;
    PermiteLimiteCC = Permissao(45);
    AcessoSomenteContato = false;
    Fichario->setCurrentWidget(Ficha1);
    if (!Prossegue(true)) return;

    FEmEdicao = false;
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    const qint64 codigo = ProximoCodigoParceiro(d.Clientes, conexao_, filial);
    // no code (the counter could not be read): the form stays as it was
    if (codigo <= 0) return;

    NovoParceiro = true;
    // The key fields are filled first because PintaCamposObrigatorios looks up the stored foreign
    // flag by them.
    EditFilial->SetValue(filial);
    EditCodigo->setText(QString::number(codigo));
    LeCliente(true);
    CB_ATUCUS->setChecked(true);
    PintaEstadoEdicao(true);
    PintaCamposObrigatorios();

    auto cli = [&](const char* campo) { return d.Clientes.FieldByName(QString::fromLatin1(campo)); };
    if (PreConferenciaFeita && PaisNovoParceiro != Brasil) {
        cli("ESTRAN")->SetAsString(QStringLiteral("T"));
        cli("FLGTIP")->SetAsString(QStringLiteral("0"));
        DBCODPAI->SetValue(PaisNovoParceiro);
    } else {
        cli("ESTRAN")->SetAsString(QStringLiteral("F"));
        DBCODPAI->SetValue(Brasil);
    }
    // CODPAI is written before DBCODPAIExit, which falls back on it when the combo has no value,
    // then derives ESTRAN from the country again and sets the document query button.
    cli("CODPAI")->SetAsString(DBCODPAI->Value());
    DBCODPAIExit();
    DBCODPAI_END->SetValue(DBCODPAI->Value());
    if (!d.Enderecos.IsEmpty()) {
        // Only a browsing row needs Edit; one already being inserted or edited keeps its state.
        if (d.Enderecos.State() == TDataSetState::dsBrowse) d.Enderecos.Edit();
        d.Enderecos.FieldByName(QStringLiteral("CODPAI"))->SetAsString(DBCODPAI->Value());
        Brasileira(DBCODPAI_END->currentIndex(), DBCODPAI->Value() == Brasil);
    }
    btnHistorico->setEnabled(Permissao(323));
    for (const char* c : {"CONSPC", "CON_TC", "CON_LT", "CON_LR", "TEM_TC", "TEM_CC", "CARLOJ", "TEMAUT"})
        d.SPC.FieldByName(QString::fromLatin1(c))->SetAsString(QStringLiteral("F"));
    const QString ligacao = Cfg(QStringLiteral("CLI_CALL_C"));
    // Without a configured value the field stays null instead of holding an empty text.
    if (ligacao.isEmpty())
        cli("CALL_C")->Clear();
    else
        cli("CALL_C")->SetAsString(ligacao);
    cli("ATUCUS")->SetAsString(QStringLiteral("T"));
    cli("NAODIV")->SetAsString(QStringLiteral("F"));
    d.qr_IED.Close();
    // Brings the supplier-dependent fields in line with the supplier box, as on the refusal path
    // above.
    cBoxFornecedorClick();
}
