/*
 * Keeps the queries behind the recording of a lost sale: an empty cached set for the new row, the
 * product of a reference and the customer. Each opening method closes its query, gives it the
 * connection of the moment and opens it again, so a late or changed connection is picked up. The
 * row typed into qrVendas stays in memory until Grava writes it through upVendas; Fecha drops it
 * instead. AbreVendas has to run before a row can be appended.
 */
#include "lookups/NVDVENPE.h"

#include "foundation/NVUFNGER.h"
#include "lookups/NVULookup.h"

TdmVendPerd* dmVendPerd = nullptr;

TdmVendPerd::TdmVendPerd(TCustomConnection* Db) : db_(Db) {
    qrVendas.Name = QStringLiteral("qrVendas");
    qrDinProduto.Name = QStringLiteral("qrDinProduto");
    qrDinCliente.Name = QStringLiteral("qrDinCliente");
    // The set is opened for its columns, since rows are appended to it and not looked up.
    qrVendas.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TT_VPE"),
                                    QStringLiteral(" WHERE SEQUEN IS NULL")});
    // With cached updates a posted row waits in memory, so the INSERT happens inside Grava's
    // transaction.
    qrVendas.CachedUpdates = true;
    qrVendas.SetUpdateObject(&upVendas);
    upVendas.InsertSQL().Assign(QStringList{
        QStringLiteral(
            "INSERT INTO TT_VPE (CODFIL, SEQUEN, FILMAT, CODMAT, CODCOR, CODTAM, QTDPER, CODVPE, FILCLI,"),
        QStringLiteral("                    CODCLI, FILVDD, CODVDD, DATVPE, OBSERV, COMPLE, CODCTR)"),
        QStringLiteral(
            "VALUES (:CODFIL, :SEQUEN, :FILMAT, :CODMAT, :CODCOR, :CODTAM, :QTDPER, :CODVPE, :FILCLI,"),
        QStringLiteral("        :CODCLI, :FILVDD, :CODVDD, :DATVPE, :OBSERV, :COMPLE, :CODCTR)")});
    qrDinProduto.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TV_IPR_FAST"),
                                        QStringLiteral(" WHERE REFPRO = :REFPRO")});
}

TdmVendPerd::~TdmVendPerd() {
    // Another instance may have taken the global pointer, and that one must not be cleared.
    if (dmVendPerd == this) dmVendPerd = nullptr;
}

TCustomConnection* TdmVendPerd::Conexao() const {
    return ConexaoBDE(db_);
}

void TdmVendPerd::AbreVendas() {
    qrVendas.Close();
    qrVendas.SetConnection(Conexao());
    qrVendas.Open();
    // Done at every opening, on the field as the newly opened set has it.
    if (TField* f = qrVendas.FindField(QStringLiteral("QTDPER"))) FormataCampoNumerico(f, 12, 4);
}

bool TdmVendPerd::AbreProduto(const QString& Referencia) {
    qrDinProduto.Close();
    qrDinProduto.SetConnection(Conexao());
    qrDinProduto.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    qrDinProduto.Open();
    return !qrDinProduto.IsEmpty();
}

bool TdmVendPerd::AbreCliente(const QString& Filial, const QString& Codigo) {
    qrDinCliente.Close();
    qrDinCliente.SetConnection(Conexao());
    // AbreConsumidor puts another statement in this same query, so the text is assigned before the
    // parameters are filled.
    qrDinCliente.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TT_CLI CLI"),
                                        QStringLiteral(" WHERE CLI.CODCLI = :CODCLI"),
                                        QStringLiteral("   AND CLI.FILCLI = :FILCLI")});
    qrDinCliente.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qrDinCliente.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qrDinCliente.Open();
    return !qrDinCliente.IsEmpty();
}

bool TdmVendPerd::AbreConsumidor() {
    qrDinCliente.Close();
    qrDinCliente.SetConnection(Conexao());
    qrDinCliente.SQL.Assign(QStringList{
        QStringLiteral("SELECT CLI.*, CFG.VC_FILCLI, CFG.VC_CODCLI"), QStringLiteral("  FROM TT_CLI CLI"),
        QStringLiteral(
            "       INNER JOIN TT_CFG CFG ON CLI.CODCLI = CFG.VC_CODCLI AND CLI.FILCLI = CFG.VC_FILCLI")});
    qrDinCliente.Open();
    return !qrDinCliente.IsEmpty();
}

void TdmVendPerd::Grava() {
    // Posts a row still being edited; otherwise it would not be among the updates applied below.
    // If ApplyUpdates throws, Commit is not reached.
    qrVendas.CheckBrowseMode();
    TTransactionGuard transacao(qrVendas.Connection());
    qrVendas.ApplyUpdates();
    transacao.Commit();
}

void TdmVendPerd::Fecha() {
    // A row not yet written is dropped before the sets close.
    qrVendas.CancelUpdates();
    for (TDataSet* ds : std::initializer_list<TDataSet*>{&qrVendas, &qrDinProduto, &qrDinCliente})
        ds->Close();
}
