/*
 * Opens the product search and the small look-ups around it. Abre is the common path for
 * statements built by callers: it closes the query, sets the connection, applies the text with its
 * parameters and opens. Marca, CFG and Fornecedor keep the fixed statements given in the
 * constructor and are opened together by AbreFiltros, while Valor borrows qrUso for single values.
 */
#include "lookups/NVDLCPRO.h"

#include "foundation/NVDDB.h"
#include "platform/SysUtils.h"

TdmAchaPro* dmAchaPro = nullptr;

TdmAchaPro::TdmAchaPro(TCustomConnection* Db) : db_(Db) {
    qrDin_Produto.Name = QStringLiteral("qrDin_Produto");
    qrDin_Produto.CachedUpdates = true;
    Marca.Name = QStringLiteral("Marca");
    Marca.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI"), QStringLiteral("FROM TV_MAR"),
                                 QStringLiteral("WHERE FILCLI = :FILMAR"),
                                 QStringLiteral("AND CODCLI = :CODMAR")});
    CFG.Name = QStringLiteral("CFG");
    CFG.SQL.Assign(
        QStringList{QStringLiteral("select Class1, class2, class3, class4 "), QStringLiteral("from tt_cfg")});
    Fornecedor.Name = QStringLiteral("Fornecedor");
    Fornecedor.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM FROM TT_CLI"),
                                      QStringLiteral("WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
    qr_SaldoEstoque.Name = QStringLiteral("qr_SaldoEstoque");
    qr_SaldoOrder.Name = QStringLiteral("qr_SaldoOrder");
    qrUso.Name = QStringLiteral("qrUso");
    for (TUniQuery* q : {&qrDin_Produto, &Marca, &CFG, &Fornecedor, &qr_SaldoEstoque, &qr_SaldoOrder, &qrUso})
        q->SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True")
                           << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False");
    // The first instance registers itself as the global one. A later instance leaves that pointer
    // alone, and the destructor clears it only if it names the object being destroyed.
    if (!dmAchaPro) dmAchaPro = this;
}

TdmAchaPro::~TdmAchaPro() {
    if (dmAchaPro == this) dmAchaPro = nullptr;
}

TCustomConnection* TdmAchaPro::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

// Replaces whatever statement the query held, so passing Marca, CFG or Fornecedor here would lose
// the fixed text that AbreFiltros relies on.
void TdmAchaPro::Abre(TUniQuery& Query, const TComandoSQL& Comando) {
    Query.Close();
    Query.SetConnection(Conexao());
    Comando.AplicaEm(Query);
    Query.Open();
}

// All three are closed before new keys are bound, so no name of an earlier filter remains. A key
// without a match leaves its query open but empty.
void TdmAchaPro::AbreFiltros(const QString& FilMar, const QString& CodMar, const QString& FilFor,
                             const QString& CodFor) {
    for (TUniQuery* q : {&CFG, &Marca, &Fornecedor}) {
        q->Close();
        q->SetConnection(Conexao());
    }
    Marca.ParamByName(QStringLiteral("FILMAR"))->SetValue(FilMar);
    Marca.ParamByName(QStringLiteral("CODMAR"))->SetValue(CodMar);
    Fornecedor.ParamByName(QStringLiteral("FILCLI"))->SetValue(FilFor);
    Fornecedor.ParamByName(QStringLiteral("CODCLI"))->SetValue(CodFor);
    CFG.Open();
    Marca.Open();
    Fornecedor.Open();
}

// The value is taken into a local string before qrUso closes, since the field has no current row
// afterwards. An empty result and an empty value look the same to the caller.
QString TdmAchaPro::Valor(const TComandoSQL& Comando) {
    Abre(qrUso, Comando);
    const QString v = qrUso.IsEmpty() ? QString() : qrUso.Fields(0)->AsString();
    qrUso.Close();
    return v;
}
