#pragma once
// Data of the ledger-entry dialog: one document's financial entries (with their accounts,
// partner, number and kind), the balance of each account, the document's observation and the
// count of its inconsistent updates; and the server's rebuild of the document's entries.
//
// A document is an origin (one of the nine the financial module keeps: REC, CCC, CHR, FIN, PTR,
// COM, DOP, PAG, TEF), a branch and an internal number (right-aligned text, passed as given).
// Every value goes to the server bound; the origin only picks one of the program's own views.

#include "platform/Query.h"

#include <QStringList>

class TdmVisualisaLctosFinanceiros {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmVisualisaLctosFinanceiros(TCustomConnection* Db = nullptr);
    TdmVisualisaLctosFinanceiros(const TdmVisualisaLctosFinanceiros&) = delete;
    TdmVisualisaLctosFinanceiros& operator=(const TdmVisualisaLctosFinanceiros&) = delete;

    TCustomConnection* Conexao() const;

    // The nine origins and the entry type each one shows.
    static const QStringList& Origens();
    static bool OrigemValida(const QString& Origem);

    // ORIGEM, CONTA, CONTRA, NUMPAR, SUBPAR, DATLAN, VLRLAN, VLRCRT, CODCLI, NOMCLI, ULTNOM,
    // EST_CONTA, EST_CONTRA, DOCUME, TIPLAN, CODINT, ATU_EM
    TQuery qrLancamentos;
    TDataSource dsLancamentos{&qrLancamentos};
    // CONTA, LANCAMENTO, CONTRALANCAMENTO
    TQuery qrResultados;
    TDataSource dsResultados{&qrResultados};
    // OBSERV
    TQuery qrObservacao;
    TDataSource dsObservacao{&qrObservacao};
    // QTD: the document's inconsistent updates
    TQuery qrInconsis;

    // Rebuilds the document's entries on the server in a transaction of its own (a savepoint
    // when one is open); a failure undoes it and reaches the caller.
    void AtualizaDocumento(const QString& Origem, const QString& CodFil, const QString& Sequen);
    // Opens the entries of the document (for COM, PAG and DOP also those of the purchases,
    // payments and documents that settle one another); false when there are none (the listing
    // is then closed).
    bool AbreLancamentos(const QString& Origem, const QString& CodFil, const QString& Sequen);
    // Opens the observation, narrowed to the instalment and sub-instalment when given.
    void AbreObservacao(const QString& Origem, const QString& CodFil, const QString& Sequen,
                        const QString& NumPar, const QString& SubPar);
    // Opens the balance of each account whose debits and credits do not cancel out.
    void AbreResultados(const QString& Origem, const QString& CodFil, const QString& Sequen);
    // The sums of the balances: the entries and the counter-entries (absolute values).
    void Totais(double& Lancamento, double& ContraLancamento);
    // The number of the document's inconsistent updates (qrInconsis stays open).
    int Inconsistencias(const QString& Origem, const QString& CodFil, const QString& Sequen);

    // The statements (with :CODFIL and :SEQUEN) of the listing and of the balances.
    static QStringList SQLLancamentos(const QString& Origem);
    static QStringList SQLResultados(const QString& Origem);

    void Fecha();
    std::vector<TDataSet*> DataSets();

  private:
    void Prepara(TQuery& q, const QStringList& sql);
    TCustomConnection* db_;
};

extern TdmVisualisaLctosFinanceiros* dmVisualisaLctosFinanceiros;
