#pragma once
// Data of the payment promise: the sale's open, unpaid instalments, and the write of a promise
// date on the partner's open collection calls with the instalment's link to a call, in one
// transaction.

#include "platform/Query.h"

#include <QDate>
#include <QDateTime>

// One promise: the partner searched in the history, the sale (branch and internal number), the
// instalment and the date promised.
struct TPromessa {
    QString FilCli, CodCli;
    QString CodFil, Sequen;
    int NumPar = 0;
    QString SubPar;
    QDate Data;
    QString FilialAtual; // the working branch, written on a new call and on the link
};

enum class TResultadoPromessa {
    Gravada,     // the date is on the calls and the instalment on a call
    ParcelaPaga, // the instalment was paid meanwhile: nothing written
    NaoEmAberto  // the instalment is no longer open: nothing written
};

class TdmDataPromessa {
  public:
    explicit TdmDataPromessa(TCustomConnection* Db = nullptr);
    TdmDataPromessa(const TdmDataPromessa&) = delete;
    TdmDataPromessa& operator=(const TdmDataPromessa&) = delete;

    TCustomConnection* Conexao() const;

    // The sale's open and unpaid instalments (SETAR, CODFIL, SEQUEN, NUMNOT, NUMECF, SERNOT,
    // NUMPAR, SUBPAR, DATVEN, FLGEST, DATPRO, VLRPAR).
    TQuery qrDocumento;
    void AbreDocumento(const QString& CodFil, const QString& Sequen);
    // Positions qrDocumento on an instalment; false when it is not among the open ones.
    bool LocalizaParcela(int NumPar, const QString& SubPar);

    // The instalment is open and unpaid now.
    bool ParcelaEmAberto(const QString& CodFil, const QString& Sequen, int NumPar, const QString& SubPar);
    // The server's date ("today" of the promise).
    QDate Hoje();
    // The collection manager of the configuration (branch and code of a user); both empty when
    // none is configured.
    void GerenteCobranca(QString& Filial, QString& Codigo);

    // Writes the promise in one transaction (joined when one is open): with the instalment on an
    // open call of the partner, every open call of the partner gets the date; otherwise the
    // partner's latest open call (the highest number) gets it and the instalment is linked to
    // that call; without an open call a new one "Cobranca de" + name is opened for the collection
    // manager and the instalment linked to it. Database errors roll back and reach the caller.
    // Refused before anything is written for a user without right 161 and for a date that is
    // empty or before today.
    TResultadoPromessa GravaPromessa(const TPromessa& P);

    void Fecha();
    // The data sets it owns, for the database-error hooks.
    std::vector<TDataSet*> DataSets() { return {&qrDocumento}; }

  private:
    TCustomConnection* db_;
};

extern TdmDataPromessa* dmDataPromessa;
