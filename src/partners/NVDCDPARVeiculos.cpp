// The partner's vehicles: blank rows, the plate and year rules, a plate taken over from another
// partner, the checks before a plate leaves its vehicle (driver notices, traffic records, load
// manifests) and the marking of the flag columns.
#include "foundation/NVUFNGERDocumentos.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVDCDPAR.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QSet>

namespace {

const QString Aviso = QStringLiteral("Aviso");
const QString Quebra = QStringLiteral("\n\r");

TField* campo(TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

// Leaves a row that is being inserted in its insert state; a browsing set alone is switched to
// edit.
void Edita(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

// A plain message box with OK.
void MostraMensagem(const QString& Texto) {
    Dialogs().MessageDlg(Texto, QString(), TMsgDlgType::mtInformation, mbOK);
}

// A national plate: three letters, a digit, a letter or digit, two digits.
bool PlacaNacional(const QString& Placa) {
    return Placa.size() == 7 && ValidaPlaca(Placa);
}

} // namespace

// A pending takeover belongs to the rows loaded before, so reopening the vehicles drops the list.
void TdmParceiro::VeiculoAfterOpen(TDataSet*) {
    PlacasTransferidas.clear();
}

// A row is blank while it holds just what VeiculoAfterInsert writes: the current partner's key,
// TRAFEG F, NACION T, CODTIP and CODCOR 1, with plate, model, make and year still empty. Change
// both methods together, or untouched rows stop being recognised.
bool TdmParceiro::VeiculoEmBranco() {
    TDataSet& v = Veiculo;
    const auto texto = [&](const char* c) { return campo(v, c)->AsString().trimmed(); };
    return texto("PLACAS").isEmpty() &&
           campo(v, "FILCLI")->AsString() == campo(Clientes, "FILCLI")->AsString() &&
           campo(v, "CODCLI")->AsString() == campo(Clientes, "CODCLI")->AsString() &&
           texto("TRAFEG") == "F" && texto("NACION") == "T" && campo(v, "CODTIP")->AsInteger() == 1 &&
           campo(v, "CODCOR")->AsInteger() == 1 && texto("MODVEI").isEmpty() && texto("MARVEI").isEmpty() &&
           campo(v, "ANOVEI")->IsNull();
}

// VeiculoEmBranco reads the current row, hence the move to the last one first. If that row is
// still blank, Abort cancels the insert, so blank rows do not pile up.
void TdmParceiro::VeiculoBeforeInsert(TDataSet* DataSet) {
    DataSet->Last();
    if (!DataSet->IsEmpty() && Clientes.Active() && VeiculoEmBranco()) Abort();
}

void TdmParceiro::VeiculoAfterInsert(TDataSet* DataSet) {
    if (Clientes.Active()) {
        campo(*DataSet, "FILCLI")->SetValue(campo(Clientes, "FILCLI")->Value());
        campo(*DataSet, "CODCLI")->SetValue(campo(Clientes, "CODCLI")->Value());
    }
    campo(*DataSet, "TRAFEG")->SetAsString(QStringLiteral("F"));
    campo(*DataSet, "NACION")->SetAsString(QStringLiteral("T"));
    campo(*DataSet, "CODTIP")->SetAsInteger(1);
    campo(*DataSet, "CODCOR")->SetAsInteger(1);
}

// A row posted with nothing beyond its defaults is removed again. Its empty plate means
// VeiculoBeforeDelete has nothing to ask.
void TdmParceiro::VeiculoAfterPost(TDataSet* DataSet) {
    if (Clientes.Active() && VeiculoEmBranco()) DataSet->Delete();
}

void TdmParceiro::VeiculoBeforeDelete(TDataSet* DataSet) {
    const QString placa = campo(*DataSet, "PLACAS")->AsString().trimmed();
    if (!placa.isEmpty() && !VerificaPlacaLiberada(placa)) Abort();
}

// Works in two steps: a notice in TT_AVI refuses the plate outright, while a record in TT_VXP
// leaves the decision to the user. A plate found in neither passes without a dialog. Both deletion
// and takeover go through here.
bool TdmParceiro::VerificaPlacaLiberada(const QString& Placa) {
    const TValoresSQL placa{{QStringLiteral("PLACAS"), Placa}};
    if (!AbreConsulta(db_, {QStringLiteral("SELECT 1 FROM TT_AVI WHERE PLACAS = :PLACAS")}, placa)
             ->IsEmpty()) {
        Mensagem(QStringLiteral("A placa ") + Placa +
                     QStringLiteral(" não pode ser excluída ou transferida porque possui aviso(s) lançado(s) "
                                    "para o motorista"),
                 Aviso, 1);
        return false;
    }
    if (AbreConsulta(db_, {QStringLiteral("SELECT 1 FROM TT_VXP WHERE PLACAS = :PLACAS")}, placa)->IsEmpty())
        return true;
    return Mensagem(QStringLiteral("A placa ") + Placa +
                        QStringLiteral(
                            " possui registro(s) de tráfego de veículos. Deseja transferí-la mesmo assim?"),
                    Aviso, 3) == mrYes;
}

// Placa serves just for the search in TT_ROM; the row deleted is the current one of Veiculo. The
// caller must therefore stand on the vehicle whose plate it passes. False means that a manifest
// names the plate or that there is no row to delete.
bool TdmParceiro::ExcluiVeiculo(const QString& Placa) {
    const QString placa = Placa.trimmed().toUpper();
    auto q = AbreConsulta(
        db_,
        {QStringLiteral(
            "SELECT CODFIL, SEQUEN FROM TT_ROM WHERE UPPER(PLACAS) = :PLACAS ORDER BY CODFIL, SEQUEN")},
        {{QStringLiteral("PLACAS"), placa}});
    if (!q->IsEmpty()) {
        QString texto = QStringLiteral("Veículo registrado no(s) romaneio(s) de carga:") + Quebra;
        for (q->First(); !q->Eof(); q->Next())
            texto += campo(*q, "CODFIL")->AsString() + QLatin1Char('/') +
                     campo(*q, "SEQUEN")->AsString().trimmed() + QStringLiteral(", ");
        Dialogs().MessageDlg(texto, QStringLiteral("Não é possível excluir"), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    if (!Veiculo.Active() || Veiculo.IsEmpty()) return false;
    Veiculo.Delete();
    return true;
}

// The rules write to the fields themselves, so a change notice raised meanwhile may come back
// here; the flag answers it with Aceito at once. It is reset on the exception path too, otherwise
// a single failure would leave the rules switched off.
TResultadoVeiculo TdmParceiro::VeiculoAlterado(const QString& Campo) {
    TDataSet& v = Veiculo;
    if (alterandoVeiculo_ || !v.Active()) return TResultadoVeiculo::Aceito;
    alterandoVeiculo_ = true;
    try {
        const TResultadoVeiculo r = RegrasVeiculo(Campo.toUpper());
        alterandoVeiculo_ = false;
        return r;
    } catch (...) {
        alterandoVeiculo_ = false;
        throw;
    }
}

// The plate is put in upper case first because the format check, the year message and the owner
// lookup all use that form. The takeover comes last, once the format has been accepted.
TResultadoVeiculo TdmParceiro::RegrasVeiculo(const QString& Campo) {
    TDataSet& v = Veiculo;
    Edita(v);
    TField* placas = campo(v, "PLACAS");
    const QString placa = placas->AsString().toUpper();
    if (placas->AsString() != placa) placas->SetAsString(placa);
    const bool nacional = campo(v, "NACION")->AsString() == QLatin1String("T");
    // Setting NACION to T checks again a plate that was already typed. ABC-1234 has eight
    // characters and fails on its length before ValidaPlaca is called.
    if ((Campo == QLatin1String("PLACAS") || Campo == QLatin1String("NACION")) && nacional &&
        !placa.isEmpty() && !PlacaNacional(placa)) {
        Mensagem(QStringLiteral("Placa fora do formato nacional. ") + Quebra +
                     QStringLiteral("Formatos aceitos: ") + Quebra +
                     QStringLiteral("3 Letras e 4 números (LLL NNNN)") + Quebra +
                     QStringLiteral("4 Letras e 3 números (LLL NLNN)"),
                 Aviso, 1);
        placas->SetValue(campo(v, "OLD_PLACAS")->Value());
        return TResultadoVeiculo::PlacaRecusada;
    }
    if (Campo == QLatin1String("ANOVEI")) {
        // The limit comes from the server's date, not from the workstation clock: a server in 2024
        // accepts 1900 to 2025. A year of 0 skips the check.
        const int limite = DataHoraServidor().date().year() + 1;
        TField* ano = campo(v, "ANOVEI");
        const int valor = ano->AsInteger();
        if (valor > 0 && (valor < 1900 || valor > limite)) {
            Mensagem(
                placa.isEmpty()
                    ? QStringLiteral("É permitido o cadastro de veículos apenas entre os anos de 1900 e %1!")
                          .arg(limite)
                    : QStringLiteral("O ano digitado para o veículo placas %1 é inválido. Deve estar entre "
                                     "1900 e %2!")
                          .arg(placa)
                          .arg(limite),
                Aviso, 1);
            ano->Clear();
            return TResultadoVeiculo::AnoRecusado;
        }
    }
    // SalvaVeiculos may put the earlier plate back or fill the whole row, and the result is Aceito
    // in both cases; a caller that needs the final plate must read the field again.
    if (Campo == QLatin1String("PLACAS") && !placa.isEmpty()) SalvaVeiculos();
    return TResultadoVeiculo::Aceito;
}

// Checks the new plate and the one it replaces, looks up the owner in TT_VEI and, if the user
// agrees, copies that vehicle into the current row. Every refusal restores the earlier plate
// through devolve. The other owner's row is not touched here, just queued for
// ApagaPlacasTransferidas.
void TdmParceiro::SalvaVeiculos() {
    TDataSet& v = Veiculo;
    TField* placas = campo(v, "PLACAS");
    const QVariant anterior = campo(v, "OLD_PLACAS")->Value();
    const QString placa = placas->AsString();
    const QString placaAnterior = anterior.toString().trimmed();
    const auto devolve = [&] { placas->SetValue(anterior); };
    if (!VerificaPlacaLiberada(placa) ||
        (!placaAnterior.isEmpty() && !VerificaPlacaLiberada(placaAnterior))) {
        devolve();
        return;
    }
    auto dono = AbreConsulta(
        db_,
        {QStringLiteral("SELECT VEI.*, CLI.NOMCLI"), QStringLiteral("  FROM TT_VEI VEI"),
         QStringLiteral(" INNER JOIN TT_CLI CLI ON VEI.FILCLI = CLI.FILCLI AND VEI.CODCLI = CLI.CODCLI"),
         QStringLiteral(" WHERE VEI.PLACAS = :PLACAS")},
        {{QStringLiteral("PLACAS"), placa}});
    // A plate that TT_VEI does not hold has no owner to take it from, so the typed row stays as it
    // is.
    if (dono->IsEmpty()) return;
    const QString filial = campo(*dono, "FILCLI")->AsString();
    const QString codigo = campo(*dono, "CODCLI")->AsString();
    if (filial == campo(Clientes, "FILCLI")->AsString() && codigo == campo(Clientes, "CODCLI")->AsString())
        return;
    // A vehicle with a balance in VLRCCC cannot change owner, so this is tested before the user is
    // asked about the transfer.
    if (!campo(*dono, "VLRCCC")->IsNull() && campo(*dono, "VLRCCC")->AsFloat() != 0) {
        MostraMensagem(QStringLiteral("Existe débito para este veículo!") + Quebra +
                       QStringLiteral("Somente é possível trocar o proprietário do veículo") + Quebra +
                       QStringLiteral("após o débito ser saldo!"));
        devolve();
        return;
    }
    if (Mensagem(QStringLiteral("Este veículo já esta cadastrado para outro parceiro (") + filial +
                     QLatin1Char('/') + codigo.trimmed() + QStringLiteral(" - ") +
                     campo(*dono, "NOMCLI")->AsString().trimmed() + QLatin1Char(')') + Quebra +
                     QStringLiteral("Deseja transferí-lo para o parceiro atual?"),
                 Aviso, 3) != mrYes) {
        devolve();
        return;
    }
    Edita(v);
    campo(v, "FILCLI")->SetValue(campo(Clientes, "FILCLI")->Value());
    campo(v, "CODCLI")->SetValue(campo(Clientes, "CODCLI")->Value());
    for (const char* c : {"PLACAS", "CODTIP", "CODCOR", "MODVEI", "MARVEI", "ANOVEI", "TRAFEG", "NACION",
                          "VLRCCC", "FILCCC", "SEQCCC"})
        campo(v, c)->SetValue(campo(*dono, c)->Value());
    // A stored year of 0 becomes null, which is the form VeiculoEmBranco tests for an empty year.
    if (campo(v, "ANOVEI")->AsInteger() == 0) campo(v, "ANOVEI")->Clear();
    // the other owner's row goes when this partner is saved, while a vehicle here holds the plate
    PlacasTransferidas.push_back({placa, filial, codigo});
}

// Deletes the previous owner's row for each plate still present among this partner's vehicles. If
// a plate was taken over and its row then removed from the list, the plate is not in mantidas and
// the other partner keeps the vehicle. The queue is left filled: Grava empties it after its
// commit, so a failed save can run this again.
void TdmParceiro::ApagaPlacasTransferidas() {
    if (PlacasTransferidas.empty() || !Veiculo.Active()) return;
    QSet<QString> mantidas;
    // The walk moves the current row, so the bookmark brings the user's position back, and the
    // bound controls are disabled to keep them from following each step.
    const TBookmark marca = Veiculo.GetBookmark();
    Veiculo.DisableControls();
    for (Veiculo.First(); !Veiculo.Eof(); Veiculo.Next())
        mantidas.insert(campo(Veiculo, "PLACAS")->AsString());
    Veiculo.GotoBookmark(marca);
    Veiculo.EnableControls();
    for (const TPlacaTransferida& t : PlacasTransferidas)
        if (mantidas.contains(t.PLACAS))
            ExecutaSQL(
                db_,
                {QStringLiteral("DELETE FROM TT_VEI WHERE PLACAS = :PLACAS AND FILCLI = :FILCLI AND CODCLI = "
                                ":CODCLI")},
                {{QStringLiteral("PLACAS"), t.PLACAS},
                 {QStringLiteral("FILCLI"), t.FILCLI},
                 {QStringLiteral("CODCLI"), t.CODCLI}});
}

// Edits and posts one row at a time. Inverte turns whatever is not T, an empty value included,
// into T, and a mode other than Marca or Inverte writes F. The set ends on its first row, not on
// the one the user had selected.
void TdmParceiro::MarcaColunaVeiculos(const QString& Coluna, TMarcacaoVeiculo Modo) {
    TDataSet& v = Veiculo;
    if (!v.Active()) return;
    for (v.First(); !v.Eof(); v.Next()) {
        Edita(v);
        TField* f = v.FieldByName(Coluna);
        const bool marcado = Modo == TMarcacaoVeiculo::Marca ||
                             (Modo == TMarcacaoVeiculo::Inverte && f->AsString() != QLatin1String("T"));
        f->SetAsString(marcado ? QStringLiteral("T") : QStringLiteral("F"));
        v.Post();
    }
    v.First();
}
