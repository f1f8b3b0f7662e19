// The CNAE activity of the partner: the code typed, its description, and the picker.
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVFCNAE.h"

#include <QLineEdit>

// Keeps the CNAE code, its description and the CODNAE field of the partner in step. A code arrives
// from the picker through AplicaCNAESelecionado, from typing through ed_codcnaeExit, or from a
// loaded partner through MostraDescricaoCNAE, which fills the two edits and leaves the row alone.
void TfrmParceiro::bt_codcnaeClick() {
    TfrmCNAE& picker = FormCNAE(dm_->Conexao());
    picker.AoEscolher = [this](const QString& texto) { return AplicaCNAESelecionado(texto); };
    picker.show();
    picker.raise();
}

bool TfrmParceiro::AplicaCNAESelecionado(const QString& Texto) {
    QString codigo, descricao;
    // The global function of the same name splits the chosen text; when it refuses, neither the
    // edits nor the row have been touched.
    if (!::AplicaCNAESelecionado(Texto, codigo, descricao)) return false;
    if (ClientesAberto()) {
        // An edit or insert already under way is kept and simply receives the code.
        if (dm_->Clientes.State() == TDataSetState::dsBrowse) dm_->Clientes.Edit();
        dm_->Clientes.FieldByName(QStringLiteral("CODNAE"))->SetAsString(codigo);
    }
    ed_codcnae->setText(codigo);
    ed_DescricaoCNAE->setText(descricao);
    return true;
}

void TfrmParceiro::MostraDescricaoCNAE(const QString& CodigoCNAE) {
    ed_codcnae->setText(CodigoCNAE.trimmed());
    ed_DescricaoCNAE->setText(CodigoCNAE.trimmed().isEmpty() ? QString()
                                                             : dm_->DescricaoCNAE(CodigoCNAE.trimmed()));
}

void TfrmParceiro::ed_codcnaeExit() {
    TQuery& c = dm_->Clientes;
    if (c.State() != TDataSetState::dsEdit && c.State() != TDataSetState::dsInsert) return;
    const QString codigo = ed_codcnae->text().trimmed();
    TField* f = c.FieldByName(QStringLiteral("CODNAE"));
    if (codigo.isEmpty()) {
        ed_DescricaoCNAE->clear();
        f->Clear();
        return;
    }
    // A code that is not seven characters long is not looked up: "12345" gets an empty description
    // and ends in the same refusal as an unknown code, with both edits and the field emptied.
    const QString descricao = codigo.size() == 7 ? dm_->DescricaoCNAE(codigo) : QString();
    if (descricao.isEmpty()) {
        Mensagem(QStringLiteral("Código Inválido"), QStringLiteral("Aviso"), 1);
        ed_DescricaoCNAE->clear();
        ed_codcnae->clear();
        f->Clear();
        return;
    }
    ed_DescricaoCNAE->setText(descricao);
    f->SetAsString(codigo);
}
