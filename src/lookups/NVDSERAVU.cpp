/*
 * Holds the data side of selling an additional service on its own: the service row, the kinds on
 * offer, the customer and the configuration. The constructor sets the statements, calculated
 * fields and update texts once; the Abre methods then pick the connection, bind the key and open.
 * Edits to the service stay cached in qr_ServicoAdicional until Grava writes them in a
 * transaction, TemAlteracoes tells whether some are waiting, and Fecha throws them away.
 * TextoValidade supplies the validity wording for both the service row and the list of kinds.
 */
#include "lookups/NVDSERAVU.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUProximoCodigo.h"
#include "lookups/NVULookup.h"

TdmSERAVU* dmSERAVU = nullptr;

// Unit 2 with count 1 gives "1 mes", unit 3 with count 2 gives "2 anos", and a count of 0 takes
// the plural, as in "0 dias". Units other than 0, 1 and 2 fall through to the year words, while
// DiasValidade gives 0 days for units outside 1 to 3.
QString TextoValidade(int TipVal, int Valida) {
    if (TipVal == 0) return QStringLiteral("Sem Garantia");
    const char* unidade;
    if (Valida == 1)
        unidade = TipVal == 1 ? " dia" : TipVal == 2 ? " mes" : " ano";
    else
        unidade = TipVal == 1 ? " dias" : TipVal == 2 ? " meses" : " anos";
    return QString::number(Valida) + QLatin1String(unidade);
}

// Months and years are fixed lengths, not calendar ones: 3 months give 3 * 30 = 90 days and 2
// years give 730.
int DiasValidade(int TipVal, int Valida) {
    switch (TipVal) {
    case 1:
        return Valida;
    case 2:
        return Valida * 30;
    case 3:
        return Valida * 365;
    default:
        return 0;
    }
}

namespace {

// The slip's barcode of the service row: bank "000" (paid at the store), the kind's receipt
// kind and code, the stand-alone code, the value and the inclusion date as due date.
const QString kArgumentosBoleto =
    QStringLiteral("'000', LPAD(CAST(COALESCE(DSAD.CODRTT, 0) AS VARCHAR(5)), 5, '0'), "
                   "LPAD(CAST(COALESCE(DSAD.CODTAB, 0) AS VARCHAR(5)), 5, '0'), "
                   "SAV.CODAVU, 0, '', 0, SAV.VALSAD, SAV.DATINC, 0, 0, '0'");

void TextosDoTipo(TDataSet* ds) {
    // Runs as the calculation event of qr_TDSAD and fills both of its calculated fields. A kind
    // named "Garantia" with unit 3 and count 1 gets VALIDADE "1 ano" and DESCRICAO "Garantia - 1
    // ano".
    const int tipval = ds->FieldByName(QStringLiteral("TIPVAL"))->AsInteger();
    const int valida = ds->FieldByName(QStringLiteral("VALIDA"))->AsInteger();
    const QString validade = TextoValidade(tipval, valida);
    ds->FieldByName(QStringLiteral("VALIDADE"))->SetAsString(validade);
    ds->FieldByName(QStringLiteral("DESCRICAO"))
        ->SetAsString(ds->FieldByName(QStringLiteral("DESSAD"))->AsString().trimmed() +
                      QStringLiteral(" - ") + validade);
}

} // namespace

TdmSERAVU::TdmSERAVU(TCustomConnection* Db) : db_(Db) {
    qr_ServicoAdicional.Name = QStringLiteral("qr_ServicoAdicional");
    qr_TDSAD.Name = QStringLiteral("qr_TDSAD");
    qr_Cliente.Name = QStringLiteral("qr_Cliente");
    qr_Cfg.Name = QStringLiteral("qr_Cfg");
    qr_Cfg.SQL.Assign(QStringList{QStringLiteral("SELECT RBPATH FROM TT_CFG")});

    // The typeable line is computed from a barcode built with the same argument list as
    // COD_BARRAS, so the two agree; change the arguments in kArgumentosBoleto, not in one call. In
    // that list a code of 12 is padded to "00012" and a null one becomes "00000". Both columns
    // come from the stored row, so a new VALSAD shows in them only once the service is written and
    // opened again. The left joins keep a service that has no customer or kind.
    qr_ServicoAdicional.SQL.Assign(QStringList{
        QStringLiteral("SELECT SAV.*, CLI.NOMCLI, CLI.ULTNOM, DSAD.DESSAD,"),
        QStringLiteral("       CAST('' AS VARCHAR(150)) AS CHAVEREC, CAST('' AS VARCHAR(150)) AS CHAVECCC,"),
        QStringLiteral("       Aux_TrazCodBarra(") + kArgumentosBoleto +
            QStringLiteral(", '') AS COD_BARRAS,"),
        QStringLiteral("       Aux_TrazLinhaDigitavel(") + kArgumentosBoleto + QStringLiteral(", 0,"),
        QStringLiteral("                              Aux_TrazCodBarra(") + kArgumentosBoleto +
            QStringLiteral(", '')) AS LIN_DIGITAVEL"),
        QStringLiteral("  FROM TT_SAV SAV"),
        QStringLiteral("       LEFT JOIN TT_CLI CLI ON SAV.FILCLI = CLI.FILCLI AND SAV.CODCLI = CLI.CODCLI"),
        QStringLiteral("       LEFT JOIN TD_SAD DSAD ON DSAD.CODTAB = SAV.CODSAD"),
        QStringLiteral(" WHERE SAV.CODAVU = :CODAVU")});
    // the validity text of the service's own unit and count (those of its kind)
    qr_ServicoAdicional.AddField(QStringLiteral("VALIDADE"), TFieldType::ftString, 150,
                                 TFieldKind::fkCalculated);
    // A row without a unit yet, such as one just inserted, shows a blank text; "Sem Garantia" is
    // kept for a unit that is really 0.
    qr_ServicoAdicional.OnCalcFields = [](TDataSet* ds) {
        const TField* tipval = ds->FieldByName(QStringLiteral("TIPVAL"));
        ds->FieldByName(QStringLiteral("VALIDADE"))
            ->SetAsString(tipval->IsNull()
                              ? QString()
                              : TextoValidade(tipval->AsInteger(),
                                              ds->FieldByName(QStringLiteral("VALIDA"))->AsInteger()));
    };
    qr_ServicoAdicional.CachedUpdates = true;
    // The select joins other tables and computes columns, so the writes go through the explicit
    // statements of the update object, which touch TT_SAV alone. A new editable column must be
    // added to both statements to be stored.
    qr_ServicoAdicional.SetUpdateObject(&up_ServicoAdicional);
    // SEQUEN, DATINC and NUMSEQ are not in this list, so values set for them on a new row are not
    // sent by the insert.
    up_ServicoAdicional.InsertSQL.Assign(QStringList{
        QStringLiteral(
            "INSERT INTO TT_SAV (CODFIL, CODAVU, TIPVAL, VALIDA, VALSAD, FLGEST, NUMSER, OBSERV, DATINI,"),
        QStringLiteral(
            "                    DATFIM, CODSAD, VALSADORI, SOMTOT, FILCLI, CODCLI, PERIOF, VLRIOF)"),
        QStringLiteral(
            "VALUES (:CODFIL, :CODAVU, :TIPVAL, :VALIDA, :VALSAD, :FLGEST, :NUMSER, :OBSERV, :DATINI,"),
        QStringLiteral(
            "        :DATFIM, :CODSAD, :VALSADORI, :SOMTOT, :FILCLI, :CODCLI, :PERIOF, :VLRIOF)")});
    // The row is found by the CODFIL and SEQUEN it had when read, so the key must be present in
    // the row. CODAVU is not among the written columns: changing it on an existing service has no
    // effect in the table.
    up_ServicoAdicional.ModifySQL.Assign(QStringList{
        QStringLiteral("UPDATE TT_SAV"),
        QStringLiteral("   SET TIPVAL = :TIPVAL, VALIDA = :VALIDA, VALSAD = :VALSAD, FLGEST = :FLGEST,"),
        QStringLiteral("       NUMSER = :NUMSER, NUMSEQ = :NUMSEQ, OBSERV = :OBSERV, DATINI = :DATINI,"),
        QStringLiteral(
            "       DATFIM = :DATFIM, CODSAD = :CODSAD, VALSADORI = :VALSADORI, SOMTOT = :SOMTOT,"),
        QStringLiteral("       FILCLI = :FILCLI, CODCLI = :CODCLI, PERIOF = :PERIOF, VLRIOF = :VLRIOF"),
        QStringLiteral(" WHERE CODFIL = :OLD_CODFIL"), QStringLiteral("   AND SEQUEN = :OLD_SEQUEN")});

    qr_TDSAD.AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 50, TFieldKind::fkCalculated);
    qr_TDSAD.AddField(QStringLiteral("VALIDADE"), TFieldType::ftString, 50, TFieldKind::fkCalculated);
    qr_TDSAD.OnCalcFields = TextosDoTipo;
    // A kind without a price above 0 is not offered, even when marked for stand-alone sale.
    qr_TDSAD.SQL.Assign(
        QStringList{QStringLiteral("SELECT DSAD.*, AGORA() AS DATINI"), QStringLiteral("  FROM TD_SAD DSAD"),
                    QStringLiteral(" WHERE DSAD.VENAVU = 'T'"), QStringLiteral("   AND DSAD.VALSAD > 0"),
                    QStringLiteral(" ORDER BY DSAD.DESSAD")});

    // VENDA joins branch and code into one text, so it compares with FILCLI followed by CODCLI.
    // LIMIT 1 keeps the subquery to a single value.
    qr_Cliente.SQL.Assign(QStringList{
        QStringLiteral("SELECT CLI.*,"),
        QStringLiteral("       (SELECT CFG.VC_FILCLI || CFG.VC_CODCLI FROM TT_CFG CFG LIMIT 1) AS VENDA"),
        QStringLiteral("  FROM TT_CLI CLI"), QStringLiteral(" WHERE CLI.FILCLI = :FILCLI"),
        QStringLiteral("   AND CLI.CODCLI = :CODCLI")});
}

TdmSERAVU::~TdmSERAVU() {
    // Clears the global pointer only when it points to this object, so destroying a second
    // instance leaves the shared one in place.
    if (dmSERAVU == this) dmSERAVU = nullptr;
}

TCustomConnection* TdmSERAVU::Conexao() const {
    return ConexaoUniDAC(db_);
}

void TdmSERAVU::AbreServico(const QString& CodigoAvulso) {
    qr_ServicoAdicional.Close();
    qr_ServicoAdicional.SetConnection(Conexao());
    qr_ServicoAdicional.ParamByName(QStringLiteral("CODAVU"))->SetAsString(CodigoAvulso.trimmed());
    qr_ServicoAdicional.Open();
    // Runs after the open, when the columns of the select can be looked up.
    FormataCampos();
}

void TdmSERAVU::FormataCampos() {
    // A column the query doesn't have is skipped instead of raising an error.
    for (const char* nome : {"VALSAD", "VALSADORI", "VLRIOF"})
        if (TField* f = qr_ServicoAdicional.FindField(QLatin1String(nome))) FormataCampoNumerico(f, 12, 2);
    if (TField* f = qr_ServicoAdicional.FindField(QStringLiteral("PERIOF"))) FormataCampoNumerico(f, 5, 2);
}

void TdmSERAVU::AbreTipos() {
    qr_TDSAD.Close();
    qr_TDSAD.SetConnection(Conexao());
    qr_TDSAD.Open();
}

bool TdmSERAVU::PosicionaTipo(const QVariant& CodigoTipo) {
    // A closed list or a null code gives false without a search, so AbreTipos must come first.
    if (!qr_TDSAD.Active() || CodigoTipo.isNull()) return false;
    return qr_TDSAD.Locate(QStringLiteral("CODTAB"), CodigoTipo);
}

bool TdmSERAVU::AbreCliente(const QString& Filial, const QString& Codigo) {
    qr_Cliente.Close();
    qr_Cliente.SetConnection(Conexao());
    qr_Cliente.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Cliente.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Cliente.Open();
    // On false the query stays open without rows.
    return !qr_Cliente.IsEmpty();
}

QString TdmSERAVU::ProximoCodigoAvulso(int TipoBanco) {
    // The code comes back trimmed, in the form AbreServico searches for. The cast gives null when
    // the connection is not a TUniConnection.
    return ProximoSQUID(QStringLiteral("TT_SAV_CODAVU"), QString(), dynamic_cast<TUniConnection*>(Conexao()),
                        TipoBanco)
        .trimmed();
}

void TdmSERAVU::Grava() {
    // Ends an edit still open on the row, so that its values enter the cache before ApplyUpdates
    // reads it.
    qr_ServicoAdicional.CheckBrowseMode();
    TTransactionGuard transacao(qr_ServicoAdicional.Connection());
    // An exception here skips the Commit and reaches the caller.
    qr_ServicoAdicional.ApplyUpdates();
    transacao.Commit();
}

bool TdmSERAVU::TemAlteracoes() const {
    if (!qr_ServicoAdicional.Active()) return false;
    const TDataSetState s = qr_ServicoAdicional.State();
    // Two cases count: values typed in a row not yet posted, and posted rows waiting in the cache.
    // An insert just begun, with nothing typed, is not a change.
    return ((s == TDataSetState::dsEdit || s == TDataSetState::dsInsert) && qr_ServicoAdicional.Modified()) ||
           qr_ServicoAdicional.UpdatesPending();
}

void TdmSERAVU::Fecha() {
    // Drops the cached changes before closing; call Grava first to keep them.
    qr_ServicoAdicional.CancelUpdates();
    qr_ServicoAdicional.Close();
    qr_TDSAD.Close();
    qr_Cliente.Close();
    qr_Cfg.Close();
}
