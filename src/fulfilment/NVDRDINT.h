#pragma once
// Data of "Controle de Integrações RD Station Marketing": the DAVs invoiced with an authorised
// electronic document (type "A", FLGNFE "1") the filters keep, with the three columns another
// process reads to hand a sale to the marketing platform: RDSINT ("T" integrate), RDSENV (empty
// not sent, "E" sent, "T"/"TC" finished, never written here) and RDSDTI (the time scheduled).
// The program sends nothing itself. On the session's shared connection; every value is bound.

#include "fulfilment/NVDHIORC.h"
#include "fulfilment/NVUEntregaFutura.h"
#include "platform/Query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The filters of the screen; each counts only while ticked.
struct TFiltrosRDInt {
    bool Filial = false;
    QString CodFil;
    bool Periodo = false;
    QDate De, Ate;
    bool Parceiro = false;
    QString FilPar, CodPar; // the branch only when the partner search gave it
    bool Origem = false;
    QString CodOri;
    bool Natureza = false;
    QString CodNat;
    bool Status = false;
    std::optional<QString> RdsEnv; // "" not sent (null or empty), "E", "T", "TC"; none: not chosen
};

// The first refusal in the screen's order (message and the control to focus); then, with nothing
// ticked, "Selecione ao menos uma condição de pesquisa." with no control. Empty: the search may run.
TRecusaFiltro ValidaFiltrosRDInt(const TFiltrosRDInt& Filtros);
TComandoSQL ComandoRDInt(const TFiltrosRDInt& Filtros);
// The text of a send status ("Não Enviado" for null or empty).
QString TextoSituacaoRDS(const QString& RdsEnv);

class TdmRDInt {
  public:
    // Db: the connection (null: the session's shared one, dmGeral->Db).
    explicit TdmRDInt(TCustomConnection* Db = nullptr);
    ~TdmRDInt();
    TdmRDInt(const TdmRDInt&) = delete;
    TdmRDInt& operator=(const TdmRDInt&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qr_integracao, qr_Parceiro;
    TUniUpdateSQL up_integracao;
    TDataSource ds_integracao{&qr_integracao}, ds_Parceiro{&qr_Parceiro};

    // Opens the list ("Replicar" and "Integrar?" writable); false when empty (then closed).
    bool Pesquisa(const TFiltrosRDInt& Filtros);
    void Fecha();
    void AbreParceiro(const QString& FilPar, const QString& CodPar);
    void Marca(TMarcacao Modo);
    // The rows ticked in "Integrar?" (RDSINT "T").
    int Integrados();
    // Every row ticked in "Integrar?" goes to "E" with the time given; the count. Pending until Grava.
    int Agenda(const QDateTime& Quando);
    // Every row ticked in "Integrar?" goes to "E"; the changes are written in one transaction and
    // the list stays open. A database error reaches the caller with the changes pending.
    void Grava();
    bool Alterado() const;

  private:
    void IgualaLinhasDoDAV();
    // RDSENV and RDSDTI writable while Acao runs.
    void ComSituacaoEditavel(const std::function<void()>& Acao);
    TCustomConnection* db_;
    bool igualando_ = false;
};

extern TdmRDInt* dmRDInt;
