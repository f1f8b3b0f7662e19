/*
 * Serves the query of additional services sold. AbrePesquisa opens the result, and AbreLog follows
 * its current row to fetch the change log, so it has to be called again when the row changes.
 * AbreValores prepares an in-memory row for the typed range of values, apart from the database.
 * AbreClienteFiltro is a free function so that other search modules can use it with their own
 * query.
 */
#include "lookups/NVDLCSAV.h"

#include "foundation/NVUFNGER.h"

TdmConsultaServicosAdicionais* dmConsultaServicosAdicionais = nullptr;

void AbreClienteFiltro(TUniQuery& Query, TCustomConnection* Db, const QString& Filial,
                       const QString& Codigo) {
    Query.Close();
    Query.SetConnection(Db);
    // The statement is assigned only the first time; later calls just bind new keys. A query that
    // arrives with its own text keeps it, and that text must have the FILCLI and CODCLI
    // parameters.
    if (Query.SQL.Count() == 0)
        Query.SQL.Assign(QStringList{
            QStringLiteral("SELECT DISTINCT FILCLI, CODCLI, NOMCLI, ULTNOM"), QStringLiteral("  FROM TT_CLI"),
            QStringLiteral(" WHERE FILCLI = :FILCLI"), QStringLiteral("   AND CODCLI = :CODCLI")});
    Query.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    Query.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    Query.Open();
}

TdmConsultaServicosAdicionais::TdmConsultaServicosAdicionais(TCustomConnection* Db) : db_(Db) {
    qrDin_ConsultaSAV.Name = QStringLiteral("qrDin_ConsultaSAV");
    qr_ValorSeguro.Name = QStringLiteral("qr_ValorSeguro");
    qr_LogSAV.Name = QStringLiteral("qr_LogSAV");
    qr_Cliente.Name = QStringLiteral("qr_Cliente");
    // This table has no SELECT to supply columns, so its two fields are created here, before
    // AbreValores opens it and writes to them by name.
    for (const char* nome : {"VALOR1", "VALOR2"}) {
        TField* f = qr_ValorSeguro.AddField(QLatin1String(nome), TFieldType::ftFloat);
        FormataCampoNumerico(f, 12, 2);
    }
    // The left join keeps entries whose user no longer matches a TT_USU row. SEQUEN breaks ties:
    // of two entries with the same DATOPE, numbered 7 and 8, number 8 comes first.
    qr_LogSAV.SQL.Assign(QStringList{
        QStringLiteral("SELECT LSAV.FILSAV, LSAV.SEQSAV, LSAV.DATOPE, USU.NOMUSU, LSAV.MSGLOG"),
        QStringLiteral("  FROM TL_SAV LSAV"),
        QStringLiteral(
            "       LEFT JOIN TT_USU USU ON USU.FILUSU = LSAV.FILUSU AND USU.CODUSU = LSAV.CODUSU"),
        QStringLiteral(" WHERE LSAV.FILSAV = :FILSAV"), QStringLiteral("   AND LSAV.SEQSAV = :SEQSAV"),
        QStringLiteral(" ORDER BY LSAV.DATOPE DESC, LSAV.SEQUEN DESC")});
}

TdmConsultaServicosAdicionais::~TdmConsultaServicosAdicionais() {
    if (dmConsultaServicosAdicionais == this) dmConsultaServicosAdicionais = nullptr;
}

TCustomConnection* TdmConsultaServicosAdicionais::Conexao() const {
    return ConexaoUniDAC(db_);
}

void TdmConsultaServicosAdicionais::AbrePesquisa(const TComandoSQL& Comando) {
    qrDin_ConsultaSAV.Close();
    qrDin_ConsultaSAV.SetConnection(Conexao());
    Comando.AplicaEm(qrDin_ConsultaSAV);
    qrDin_ConsultaSAV.Open();
    // The statement comes from the caller, so either amount column may be absent; FindField then
    // gives null and the formatting is skipped.
    if (TField* f = qrDin_ConsultaSAV.FindField(QStringLiteral("VALSAD"))) FormataCampoNumerico(f, 12, 2);
    if (TField* f = qrDin_ConsultaSAV.FindField(QStringLiteral("VLRCAN"))) FormataCampoNumerico(f, 12, 2);
}

// Posts a row holding zeros, so that the two values start as numbers and not as nulls.
void TdmConsultaServicosAdicionais::AbreValores() {
    qr_ValorSeguro.Close();
    qr_ValorSeguro.Open();
    qr_ValorSeguro.Append();
    qr_ValorSeguro.FieldByName(QStringLiteral("VALOR1"))->SetAsFloat(0);
    qr_ValorSeguro.FieldByName(QStringLiteral("VALOR2"))->SetAsFloat(0);
    qr_ValorSeguro.Post();
}

void TdmConsultaServicosAdicionais::AbreLog() {
    qr_LogSAV.Close();
    // Returning after the Close keeps the log of an earlier service from staying on screen when
    // there is no current one.
    if (!qrDin_ConsultaSAV.Active() || qrDin_ConsultaSAV.IsEmpty()) return;
    qr_LogSAV.SetConnection(Conexao());
    // The names differ between the two sides: the result's CODFIL feeds FILSAV, and its SEQUEN
    // feeds SEQSAV.
    qr_LogSAV.ParamByName(QStringLiteral("FILSAV"))
        ->SetAsString(qrDin_ConsultaSAV.FieldByName(QStringLiteral("CODFIL"))->AsString());
    qr_LogSAV.ParamByName(QStringLiteral("SEQSAV"))
        ->SetAsString(qrDin_ConsultaSAV.FieldByName(QStringLiteral("SEQUEN"))->AsString());
    qr_LogSAV.Open();
}

void TdmConsultaServicosAdicionais::AbreCliente(const QString& Filial, const QString& Codigo) {
    AbreClienteFiltro(qr_Cliente, Conexao(), Filial, Codigo);
}

// The list type is spelled out because the addresses belong to different classes, and a bare
// braced list could not settle on one element type.
void TdmConsultaServicosAdicionais::Fecha() {
    for (TDataSet* ds :
         std::initializer_list<TDataSet*>{&qrDin_ConsultaSAV, &qr_ValorSeguro, &qr_LogSAV, &qr_Cliente})
        ds->Close();
}
