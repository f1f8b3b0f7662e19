#pragma once
// Data of the financial update: the checks of the accounts the processing needs (treasury of
// every branch; change-cheque account of every active branch while change cheques are in use),
// the count of pending documents, the server's card records and queue run (each in its own
// transaction), and the server's diagnostics of operations it could not process.

#include "platform/Query.h"

#include <functional>

class TdmAtualizaFinanc {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmAtualizaFinanc(TCustomConnection* Db = nullptr);
    TdmAtualizaFinanc(const TdmAtualizaFinanc&) = delete;
    TdmAtualizaFinanc& operator=(const TdmAtualizaFinanc&) = delete;

    TCustomConnection* Conexao() const;

    // MSGERR, TIPDIA, TIPERR, CODFIL, DATOPE, APEUSU of the diagnostics of kinds 02 and 09.
    TQuery qr_Dia;
    TDataSource ds_Dia{&qr_Dia};

    // False when change cheques are in use and an active branch lacks its change-cheque
    // account. A failing check says why and counts as passed.
    bool VerificaContas();
    // False when any branch, active or not, lacks its treasury account. A failing check says
    // why and counts as passed.
    bool VerificaTesouraria();
    // The documents waiting in the queue; a failing count says why and gives 0.
    int QuantidadePendentes();
    // The server's card records and queue run, each in a transaction of its own; a failure is
    // rolled back and told, and does not stop the caller.
    void ExecutaCriaTEF();
    // The queue run's answer: the documents it updated, and whether another workstation's run was
    // working the queue when it started (its documents are not waited for: this run leaves them).
    struct TAtualizacaoFila {
        int Atualizados = 0;
        bool OutraEstacao = false;
    };
    TAtualizacaoFila ExecutaAtualizaFinanceiro();
    // Opens the diagnostics; true when there are any.
    bool AbreDiagnosticos();

  private:
    int Conta(const QStringList& Sql, const QString& Erro, int Falha);
    void Executa(const QString& Erro, const std::function<void()>& Passo);
    TCustomConnection* db_;
};

extern TdmAtualizaFinanc* dmAtualizaFinanc;
