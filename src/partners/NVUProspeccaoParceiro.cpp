/*
 * Changes single aspects of the partner record: its active state with the reason, the text of its
 * observation and the user behind a prospection. The functions that write fields put a browsing
 * record into edit and leave the posting to the caller. Logins and user keys are translated in
 * both directions through TT_USU.
 */
#include "partners/NVUProspeccaoParceiro.h"
#include "platform/RtfText.h"

namespace {

void Edita(TDataSet& ds) {
    // Only a browsing data set is switched, so an insert or edit under way goes on undisturbed.
    if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

} // namespace

void AplicaMotivoDesativacao(TDataSet& Clientes, const QVariant& Motivo) {
    Edita(Clientes);
    TField* signat = Clientes.FieldByName(QStringLiteral("SIGNAT"));
    // Must come first: the sign tested below is the one after the change. Zero counts as inactive
    // there.
    AtualizaSIGNAT(false, signat);
    TField* motivo = Clientes.FieldByName(QStringLiteral("CODINA"));
    if (signat->AsLargeInt() <= 0)
        motivo->SetValue(Motivo);
    else
        motivo->Clear();
}

QString AcrescentaLinhaObservacao(const QString& Observacao, const QString& Linha) {
    if (Linha.trimmed().isEmpty()) return Observacao;
    return RtfAppendLine(Observacao, Linha);
}

bool DefineUsuarioProspeccao(TdmParceiro& dm, const QString& Login) {
    auto q = AbreConsulta(dm.Conexao(),
                          {QStringLiteral("SELECT FILUSU, CODUSU FROM TT_USU WHERE APEUSU = :APEUSU")},
                          {{QStringLiteral("APEUSU"), Login}});
    const QString filial =
        q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("FILUSU"))->AsString().trimmed();
    const QString codigo =
        q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("CODUSU"))->AsString().trimmed();
    // Tested before Edita, so a failed lookup does not put the record into edit. The trimmed texts
    // serve only this test; the fields receive the values as read.
    if (filial.isEmpty() || codigo.isEmpty()) return false;
    Edita(dm.Clientes);
    dm.Clientes.FieldByName(QStringLiteral("PP_COD"))
        ->SetValue(q->FieldByName(QStringLiteral("CODUSU"))->Value());
    dm.Clientes.FieldByName(QStringLiteral("PP_FIL"))
        ->SetValue(q->FieldByName(QStringLiteral("FILUSU"))->Value());
    return true;
}

void LimpaUsuarioProspeccao(TdmParceiro& dm) {
    Edita(dm.Clientes);
    dm.Clientes.FieldByName(QStringLiteral("PP_COD"))->Clear();
    dm.Clientes.FieldByName(QStringLiteral("PP_FIL"))->Clear();
}

std::optional<QString> LoginUsuario(TdmParceiro& dm, const QString& Filial, const QString& Codigo) {
    auto q = AbreConsulta(
        dm.Conexao(),
        {QStringLiteral("SELECT APEUSU FROM TT_USU WHERE FILUSU = :FILUSU AND CODUSU = :CODUSU")},
        {{QStringLiteral("FILUSU"), Filial}, {QStringLiteral("CODUSU"), Codigo}});
    // Keeps a missing user apart from a user whose login is blank, which gives an empty string.
    if (q->IsEmpty()) return std::nullopt;
    return q->FieldByName(QStringLiteral("APEUSU"))->AsString().trimmed();
}
