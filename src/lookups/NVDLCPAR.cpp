/*
 * Runs the partner search and answers questions about its configuration. AbreAcertoDireto and
 * AbrePesquisa share qrDin_Parceiro, so each call replaces the previous result. The configuration
 * row is opened by the first method that needs it and then stays open until it is closed or
 * reopened.
 */
#include "lookups/NVDLCPAR.h"

#include "foundation/NVDDB.h"
#include "platform/SysUtils.h"

TdmAchaPar* dmAchaPar = nullptr;

TdmAchaPar::TdmAchaPar(TCustomConnection* Db) : db_(Db) {
    qrDin_Parceiro.Name = QStringLiteral("qrDin_Parceiro");
    qrDin_Parceiro.CachedUpdates = true;
    // the first rows on screen at once, the rest as the grid scrolls
    qrDin_Parceiro.LinhasPorPagina = 100;
    qrDin_Comando.Name = QStringLiteral("qrDin_Comando");
    qrCfg.Name = QStringLiteral("qrCfg");
    qrCfg.SQL.Assign(QStringList{QStringLiteral("SELECT UNE_NOME_SOBRENOME, CATEG1, CATEG2, CATEG3"),
                                 QStringLiteral("  FROM TT_CFG")});
    for (TUniQuery* q : {&qrDin_Parceiro, &qrDin_Comando, &qrCfg})
        q->SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True");
}

TdmAchaPar::~TdmAchaPar() {
    if (dmAchaPar == this) dmAchaPar = nullptr;
}

TCustomConnection* TdmAchaPar::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmAchaPar::Prepara(TUniQuery& q) {
    q.SetConnection(Conexao());
}

// The view name is joined into the text because a table name cannot be a bound parameter; the two
// key parts are bound. The check goes through AbrePesquisa, so it discards the current search
// result even when no partner matches.
bool TdmAchaPar::AbreAcertoDireto(const QString& View, const QString& Filial, const QString& Codigo) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT DISTINCT FILCLI,CODCLI,NOMCLI,ULTNOM "));
    c.Add(QStringLiteral("FROM ") + View + QStringLiteral(" WHERE FILCLI = :FILCLI"));
    c.Add(QStringLiteral("   AND CODCLI = :CODCLI"));
    c.Parametro(QStringLiteral("FILCLI"), Filial);
    c.Parametro(QStringLiteral("CODCLI"), Codigo);
    AbrePesquisa(c);
    return !qrDin_Parceiro.IsEmpty();
}

void TdmAchaPar::AbrePesquisa(const TComandoSQL& Comando) {
    qrDin_Parceiro.Close();
    Prepara(qrDin_Parceiro);
    Comando.AplicaEm(qrDin_Parceiro);
    qrDin_Parceiro.Open();
}

void TdmAchaPar::FechaResultado() {
    qrDin_Parceiro.Close();
}

void TdmAchaPar::AbreConfiguracao() {
    qrCfg.Close();
    Prepara(qrCfg);
    qrCfg.Open();
}

void TdmAchaPar::FechaConfiguracao() {
    qrCfg.Close();
}

// Reads the row already open, so a changed setting is seen only after AbreConfiguracao or
// FechaConfiguracao. A missing row counts as off.
bool TdmAchaPar::UneNomeSobrenome() {
    if (!qrCfg.Active()) AbreConfiguracao();
    return !qrCfg.IsEmpty() && qrCfg.FieldByName(QStringLiteral("UNE_NOME_SOBRENOME"))->AsString() == "T";
}

// The number completes the column name, so 2 reads CATEG2. Only 1 to 3 are in the SELECT.
QString TdmAchaPar::NomeCategoria(int Categoria) {
    if (!qrCfg.Active()) AbreConfiguracao();
    if (qrCfg.IsEmpty()) return {};
    return qrCfg.FieldByName(QStringLiteral("CATEG") + QString::number(Categoria))->AsString();
}
