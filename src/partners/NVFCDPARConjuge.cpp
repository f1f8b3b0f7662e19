// The spouse of the partner chosen by its key or through the partner search, and the partner
// search of the form itself.
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUConjugeParceiro.h"
#include "platform/MapListCombo.h"

#include <QLineEdit>
#include <QPushButton>

// The partner search (F4): the chosen partner is opened as a typed code opens it.
void TfrmParceiro::btnBuscaClick() {
    btnBusca->setEnabled(false);
    QString filial, codigo;
    bool escolhido = false;
    if (LocalizaParceiro)
        escolhido = LocalizaParceiro(filial, codigo);
    else {
        TdmAchaPar dmBusca(conexao_);
        TfrmAchaPar busca(&dmBusca, this);
        escolhido = busca.LocalizaParceiro(filial, codigo, false);
    }
    if (!escolhido) {
        btnBusca->setEnabled(true);
        if (dm_->Clientes.Active()) CarregaComboFidelizacao();
        return;
    }
    EditFilial->SetValue(filial);
    EditCodigo->setText(codigo.trimmed());
    PintaEstadoEdicao(true);
    PintaCamposObrigatorios();
    EditCodigoExit();
    if (!FEmEdicao) {
        PintaEstadoEdicao(false);
        btnBusca->setEnabled(true);
    }
}

void TfrmParceiro::cd_CodConExit() {
    if (!cd_CodCon->isModified() || !ClientesAberto()) return;
    cd_CodCon->setModified(false);
    VinculaConjuge(cb_FilCon->Value(), CodigoParceiro(cd_CodCon->text()));
}

void TfrmParceiro::VinculaConjuge(const QString& FilialConjuge, const QString& CodigoConjuge) {
    TConjugeParceiro conjuge(*dm_);
    conjuge.Localiza = [this](QString& filial, QString& codigo) {
        TdmAchaPar dmBusca(conexao_);
        TfrmAchaPar busca(&dmBusca, this);
        return busca.LocalizaParceiro(filial, codigo, false);
    };
    conjuge.Foca = [this](const QString& controle) {
        if (auto* w = findChild<QWidget*>(controle); w && w->isEnabled() && w->isVisible()) w->setFocus();
    };
    conjuge.Vincula(FilialConjuge, CodigoConjuge);
    // the spouse key as the row now holds it
    TField* filcon = dm_->Clientes.FieldByName(QStringLiteral("FILCON"));
    TField* codcon = dm_->Clientes.FieldByName(QStringLiteral("CODCON"));
    if (!cb_FilCon->SetValue(filcon->AsString())) cb_FilCon->setCurrentIndex(-1);
    cd_CodCon->setText(codcon->AsString().trimmed());
    cd_CodCon->setModified(false);
}

void TfrmParceiro::LimpaConjuge() {
    TConjugeParceiro(*dm_).Limpa();
    cb_FilCon->setCurrentIndex(-1);
    cd_CodCon->clear();
}
