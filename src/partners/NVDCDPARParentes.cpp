// The rows of the partner's contacts and relatives: their numbering within the partner, the
// unnamed row and the e-mail rule, the pick-up right of a natural person's relatives, the
// relation chosen from the list and the contact that receives the bank slips.
#include "foundation/NVUMensagens.h"
#include "partners/NVDCDPAR.h"
#include "platform/SysUtils.h"

namespace {

const QString MsgEmailInvalido = QStringLiteral("O endereço de e-mail digitado não é válido.");

TField* campo(TDataSet* ds, const char* nome) {
    return ds->FieldByName(QString::fromLatin1(nome));
}

// A non-empty address without an at sign.
bool EmailInvalido(const QString& Email) {
    return !Email.trimmed().isEmpty() && !Email.contains(QLatin1Char('@'));
}

// Writes a value into a field the screen keeps read-only, restoring the flag afterwards.
void EscreveSomenteLeitura(TField* f, const QVariant& valor) {
    const bool antes = f->ReadOnly;
    f->ReadOnly = false;
    try {
        f->SetValue(valor);
    } catch (...) {
        f->ReadOnly = antes;
        throw;
    }
    f->ReadOnly = antes;
}

// The current contact cannot be left as it is: without a name its changes are cancelled
// silently, with an e-mail lacking its at sign the user is told; both stop the action.
void RecusaContatoIncompleto(TDataSet& Contato) {
    if (campo(&Contato, "CONTAT")->AsString().trimmed().isEmpty()) {
        Contato.Cancel();
        Abort();
    }
    if (EmailInvalido(campo(&Contato, "E_MAIL")->AsString())) {
        Mensagem(MsgEmailInvalido, QStringLiteral("Aviso"), 1);
        Abort();
    }
}

} // namespace

void TdmParceiro::ParentesAfterOpen(TDataSet* DataSet) {
    DataSet->Last();
    ContadorContato = 0;
    if (!DataSet->IsEmpty()) {
        auto q =
            AbreConsulta(db_,
                         {QStringLiteral("SELECT MAX(NUMCON) AS NUMCON FROM TT_CON"),
                          QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")},
                         {{QStringLiteral("FILCLI"), Parentes.ParamByName(QStringLiteral("FILCLI"))->Value},
                          {QStringLiteral("CODCLI"), Parentes.ParamByName(QStringLiteral("CODCLI"))->Value}});
        ContadorContato = q->FieldByName(QStringLiteral("NUMCON"))->AsInteger();
    }
    // an address typed without an at sign is refused as it is typed
    campo(DataSet, "E_MAIL")->OnChange = [](TField* f) {
        if (!EmailInvalido(f->AsString())) return;
        f->Clear();
        Mensagem(MsgEmailInvalido, QStringLiteral("Aviso"), 0);
    };
    // a natural person's relatives do not collect goods in the store
    campo(DataSet, "RETPRO")->OnChange = [this](TField* f) {
        if (f->AsString() != QLatin1String("T") || !Clientes.Active() ||
            campo(&Clientes, "FLGTIP")->AsString() != QLatin1String("0"))
            return;
        Mensagem(QStringLiteral("Não é permitido marcar Retira Produto em parentes de pessoa física."),
                 QStringLiteral("Aviso"), 1);
        EscreveSomenteLeitura(f, QStringLiteral("F"));
    };
}

void TdmParceiro::ParentesBeforeInsert(TDataSet* DataSet) {
    if (!DataSet->IsEmpty()) RecusaContatoIncompleto(*DataSet);
}

void TdmParceiro::ParentesAfterInsert(TDataSet* DataSet) {
    if (Clientes.Active()) {
        campo(DataSet, "FILCLI")->SetValue(campo(&Clientes, "FILCLI")->Value());
        campo(DataSet, "CODCLI")->SetValue(campo(&Clientes, "CODCLI")->Value());
    }
    campo(DataSet, "SEXCON")->SetAsInteger(0);
    EscreveSomenteLeitura(campo(DataSet, "RETPRO"), QStringLiteral("F"));
}

void TdmParceiro::ParentesBeforePost(TDataSet* DataSet) {
    RecusaContatoIncompleto(*DataSet);
}

void TdmParceiro::ParentesAfterPost(TDataSet* DataSet) {
    if (numerandoContato_ || !campo(DataSet, "NUMCON")->IsNull()) return;
    const bool fisica = Clientes.Active() && campo(&Clientes, "FLGTIP")->AsString() == QLatin1String("0");
    const int antes = DataSet->RecordCount();
    const bool ficou = VerificaDuplicidade(*DataSet, {QStringLiteral("CONTAT")}, {},
                                           fisica ? QStringLiteral("Parente") : QStringLiteral("Contato")) &&
                       DataSet->RecordCount() == antes && campo(DataSet, "NUMCON")->IsNull();
    if (!ficou) return;
    numerandoContato_ = true;
    try {
        ++ContadorContato;
        DataSet->Edit();
        campo(DataSet, "NUMCON")->SetAsInteger(ContadorContato);
        DataSet->Post();
    } catch (...) {
        numerandoContato_ = false;
        throw;
    }
    numerandoContato_ = false;
}

bool TdmParceiro::EscolheGrauContato(const QVariant& CODTAB, const QString& Classificacao) {
    if (campo(&Parentes, "CONTAT")->AsString().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nome do Contato deve ser preenchido"), QStringLiteral("Erro"), 0);
        return false;
    }
    if (Parentes.State() == TDataSetState::dsBrowse) Parentes.Edit();
    campo(&Parentes, "CODREL")->SetValue(CODTAB);
    EscreveSomenteLeitura(campo(&Parentes, "CLASSIFICACAO"), Classificacao);
    return true;
}

bool TdmParceiro::ContatoRecebeBoleto() {
    if (!Clientes.Active() || !Parentes.Active() || Parentes.IsEmpty()) return false;
    const TField* boleto = campo(&Clientes, "CONBOL");
    const TField* numero = campo(&Parentes, "NUMCON");
    return !boleto->IsNull() && !numero->IsNull() && boleto->AsInteger() == numero->AsInteger();
}
