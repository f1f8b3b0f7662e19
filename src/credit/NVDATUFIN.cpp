/*
 * Runs the account checks, the pending count and the server procedures of the financial update.
 * Counts go through Conta, which turns a failure into a message and a fallback value; the server
 * runs go through Executa, which wraps a step in a transaction and also reports instead of
 * raising. AbreDiagnosticos has no such net, so a failure to open the diagnostics reaches its
 * caller.
 */
#include "credit/NVDATUFIN.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"

TdmAtualizaFinanc* dmAtualizaFinanc = nullptr;

namespace {
const QString kAviso = QStringLiteral("Aviso");
}

TdmAtualizaFinanc::TdmAtualizaFinanc(TCustomConnection* Db) : db_(Db) {
    qr_Dia.DatabaseName = QStringLiteral("Geral");
    qr_Dia.SQL.Add(QStringLiteral("SELECT MSGERR, TIPDIA, TIPERR, CODFIL, DATOPE, APEUSU"));
    qr_Dia.SQL.Add(QStringLiteral("FROM TV_DIA"));
    qr_Dia.SQL.Add(QStringLiteral("WHERE TIPDIA IN ('02','09')"));
    qr_Dia.SQL.Add(QStringLiteral("ORDER BY DATOPE, CODFIL"));
    qr_Dia.SetConnection(Conexao());
}

TCustomConnection* TdmAtualizaFinanc::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

// Expects a query with one QTD column. The callers pass 0 as Falha, and the checks accept a count
// of 0, so a failed count does not block the processing.
int TdmAtualizaFinanc::Conta(const QStringList& Sql, const QString& Erro, int Falha) {
    try {
        auto q = AbreConsulta(Conexao(), Sql);
        return q->FieldByName(QStringLiteral("QTD"))->AsInteger();
    } catch (const std::exception& e) {
        Mensagem(Erro + QString::fromUtf8(e.what()), kAviso, 0);
        return Falha;
    }
}

bool TdmAtualizaFinanc::VerificaContas() {
    const QString erro = QStringLiteral("Erro verificando contas de cheque-troco. Erro: ");
    const int cheques = Conta({QStringLiteral("SELECT COUNT(*) AS QTD"), QStringLiteral("FROM TT_CTB"),
                               QStringLiteral("WHERE CHETRO = 'T'")},
                              erro, 0);
    // Branches are examined only when some account has CHETRO = 'T'; otherwise a missing
    // change-cheque account makes no difference.
    if (cheques <= 0) return true;
    return Conta({QStringLiteral("SELECT COUNT(*) AS QTD"), QStringLiteral("FROM TD_FIL"),
                  QStringLiteral("WHERE FILATI = 'T'"), QStringLiteral("AND (FIL_CT IS NULL OR"),
                  QStringLiteral("SEQ_CT IS NULL OR"), QStringLiteral("TIP_CT IS NULL)")},
                 erro, 0) <= 0;
}

bool TdmAtualizaFinanc::VerificaTesouraria() {
    return Conta({QStringLiteral("SELECT COUNT(*) AS QTD"), QStringLiteral("FROM TD_FIL"),
                  QStringLiteral("WHERE TESFIL IS NULL"), QStringLiteral("OR TESSEQ IS NULL"),
                  QStringLiteral("OR TESTIP IS NULL")},
                 QStringLiteral("Erro verificando contas de tesouraria. Erro: "), 0) <= 0;
}

int TdmAtualizaFinanc::QuantidadePendentes() {
    return Conta({QStringLiteral("SELECT COUNT(*) AS QTD"), QStringLiteral("FROM TL_FIN"),
                  QStringLiteral("WHERE FLGEST = 'N'")},
                 QStringLiteral("Erro verificando número de atualizações. Erro: "), 0);
}

void TdmAtualizaFinanc::Executa(const QString& Erro, const std::function<void()>& Passo) {
    try {
        TTransactionGuard guarda(Conexao(), TTransactionGuard::TMode::Savepoint);
        Passo();
        // When Passo raises, Commit is skipped and the guard is destroyed before the catch block
        // runs, so the rollback comes before the message.
        guarda.Commit();
    } catch (const std::exception& e) {
        Mensagem(Erro + QString::fromUtf8(e.what()), kAviso, 0);
    }
}

void TdmAtualizaFinanc::ExecutaCriaTEF() {
    Executa(QStringLiteral("Erro criando TEF. Erro: "), [this] {
        ExecutaSQL(Conexao(), {MontaSQLChamadaProcedimento(QStringLiteral("CriaTEF"), QString())});
    });
}

TdmAtualizaFinanc::TAtualizacaoFila TdmAtualizaFinanc::ExecutaAtualizaFinanceiro() {
    // If the query raises, r keeps its defaults of 0 documents and false.
    TAtualizacaoFila r;
    Executa(QStringLiteral("Erro atualizando financeiro. Erro: "), [this, &r] {
        auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT ATUALIZADOS, OUTRA_ESTACAO"),
                                          QStringLiteral("  FROM AtualizaFinanceiroEstacao()")});
        r.Atualizados = q->FieldByName(QStringLiteral("ATUALIZADOS"))->AsInteger();
        r.OutraEstacao = q->FieldByName(QStringLiteral("OUTRA_ESTACAO"))->AsBoolean();
    });
    return r;
}

bool TdmAtualizaFinanc::AbreDiagnosticos() {
    qr_Dia.Close();
    // The connection is set again at each opening because, without a Db, the session's first
    // database may have changed since the constructor ran.
    qr_Dia.SetConnection(Conexao());
    qr_Dia.Open();
    return !qr_Dia.IsEmpty();
}
