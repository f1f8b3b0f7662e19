// The pharmacy rows of the partner: chronic diseases and drugs in use, their defaults, the
// duplicate check after a post and the code typed into a row.
#include "partners/NVDCDPAR.h"
#include "partners/NVDLCFarmacia.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

// Fills the key and user columns of a new pharmacy row, runs the duplicate check after a post, and
// settles the code of the row. A typed code goes through ConfereCodigoFarmacia, which accepts or
// clears it; a code already picked in the search goes through EscolheFarmacia. Both take the
// column names from the search object, so the same code serves either list.
void TdmParceiro::FarmaciaAfterInsert(TDataSet* DataSet) {
    const auto poe = [DataSet](const char* c, const QVariant& v) {
        DataSet->FieldByName(QString::fromLatin1(c))->SetValue(v);
    };
    if (Sessao) {
        poe("CODFIL", Sessao->FilialAtual);
        poe("FILUSU", Sessao->FilialUsuario);
        poe("CODUSU", Sessao->CodigoUsuario);
    }
    if (Clientes.Active()) {
        poe("FILCLI", Clientes.FieldByName(QStringLiteral("FILCLI"))->Value());
        poe("CODCLI", Clientes.FieldByName(QStringLiteral("CODCLI"))->Value());
    }
}

void TdmParceiro::qrdoeAfterPost(TDataSet* DataSet) {
    VerificaDuplicidade(*DataSet, {QStringLiteral("CODCID")}, {}, QStringLiteral("Doenças Crônicas"));
}

void TdmParceiro::qrdruAfterPost(TDataSet* DataSet) {
    VerificaDuplicidade(*DataSet, {QStringLiteral("CODDRO")}, {}, QStringLiteral("Remédios em Uso"));
}

bool TdmParceiro::ConfereCodigoFarmacia(TDataSet& Lista, TdmPesquisaFarmacia& Pesquisa,
                                        const QString& Codigo) {
    // Only a row being edited or inserted can be written, so in any other state the typed code is
    // accepted unchecked, as a blank one is.
    const bool editando = Lista.State() == TDataSetState::dsEdit || Lista.State() == TDataSetState::dsInsert;
    if (!editando || Codigo.trimmed().isEmpty()) return true;
    TField* codigo = Lista.FieldByName(Pesquisa.ColunaCodigo());
    if (Pesquisa.Existe(Codigo)) {
        // Existe leaves its match in the search object, so the code and description stored are the
        // ones found, not the text typed.
        codigo->SetAsString(Pesquisa.CodigoEscolhido);
        Lista.FieldByName(Pesquisa.ColunaDescricao())->SetAsString(Pesquisa.DescricaoEscolhida);
        return true;
    }
    Dialogs().MessageDlg(QStringLiteral("Código não existe!"), QString(), TMsgDlgType::mtInformation, mbOK);
    // The refused code is emptied, while the description column keeps what it held.
    codigo->Clear();
    return false;
}

void TdmParceiro::EscolheFarmacia(TDataSet& Lista, const TdmPesquisaFarmacia& Pesquisa) {
    // A browsing list has to enter an edit state before its fields are set; an empty one has no
    // row to edit, so it gets a new one. The row is left unposted.
    if (Lista.State() == TDataSetState::dsBrowse) {
        if (Lista.IsEmpty())
            Lista.Append();
        else
            Lista.Edit();
    }
    Lista.FieldByName(Pesquisa.ColunaCodigo())->SetAsString(Pesquisa.CodigoEscolhido);
    Lista.FieldByName(Pesquisa.ColunaDescricao())->SetAsString(Pesquisa.DescricaoEscolhida);
}
