// The spouse of the partner chosen by its key or through the partner search.
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUConjugeParceiro.h"
#include "platform/MapListCombo.h"

#include <QLineEdit>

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
