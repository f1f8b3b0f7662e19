#pragma once
// Data of the stock balance screen: the balance of a reference per active branch with one group
// of numbered columns per active stock location (today's from TT_SAL, or at the end of an
// earlier day from the daily movements TR_MOV), the product's details, the installation's class
// captions, the grade item's promotions, retail price and purchase orders still to be
// delivered, and the statements and grid layouts of the balance. All read-only, on the main
// window's database.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QDate>
#include <QDateTime>
#include <vector>

// An active stock location; its number n (1, 2, 3 ...) is its position in the list.
struct TLocalEstoque {
    int Codigo = 0;
    QString Descricao;
};

// The main window's database: the one given, else the session's first database.
TCustomConnection* ConexaoPrincipal(TCustomConnection* Geral);

// ---- statements ----

// The empty result of the balance's shape (before the first search).
TComandoSQL MontaSQLSaldoVazio(const std::vector<TLocalEstoque>& Locais);
// Today's balance of the items whose reference, base reference or barcode is Texto. A kit's
// balance comes from its components at Data. ConsideraEntradas: the pending entries are added
// to the real balance (else subtracted when the database counts them).
TComandoSQL MontaSQLSaldoAtual(const QString& Texto, const std::vector<TLocalEstoque>& Locais, bool Kit,
                               const QDate& Data, bool ConsideraEntradas);
// The balance at the end of Data from the last movement day of each branch and location, of
// the items whose reference is Texto.
TComandoSQL MontaSQLSaldoHistorico(const QString& Texto, const std::vector<TLocalEstoque>& Locais,
                                   const QDate& Data);
// The grade item's promotions valid today on active price tables.
TComandoSQL MontaSQLPromocoes(const TChaveGrade& Chave);
// The purchase orders of the grade item still to be delivered.
TComandoSQL MontaSQLEntregasPendentes(const TChaveGrade& Chave);
// Rebuilds one balance row from its movements (ATUALIZAMOV), in the current database's dialect.
TComandoSQL MontaSQLAtualizaMov(const QString& CodFil, const TChaveGrade& Chave, int CodMul);

// ---- grid layouts (field, width, title, read-only, group) ----

QStringList LayoutSaldoInicial(const std::vector<TLocalEstoque>& Locais);
QStringList LayoutSaldo(const std::vector<TLocalEstoque>& Locais, bool ConsideraEntradas,
                        bool ConsideraSaidas);
// The balance columns that get the quantity format and a footer total, in grid order: QTDn,
// RESn, SLDn and, with Pendentes, QTDPEDENTn, SLDTRAn, QTDPEDSAIn of each location; QTDPED last.
QStringList CamposSaldo(const std::vector<TLocalEstoque>& Locais, bool Pendentes);

class TdmSalEst {
  public:
    // Geral: the main window's database (null: the session's first database at each use).
    explicit TdmSalEst(TCustomConnection* Geral = nullptr);
    ~TdmSalEst();
    TdmSalEst(const TdmSalEst&) = delete;
    TdmSalEst& operator=(const TdmSalEst&) = delete;

    TCustomConnection* Conexao() const;
    std::vector<TDataSet*> DataSets();

    TQuery qrDin_Saldo;
    TDataSource SrcSaldo{&qrDin_Saldo};
    TQuery qr_Estoques;
    TQuery Detalhe;
    TDataSource SrcDetalhe{&Detalhe};
    TQuery qr_CFG;
    TDataSource ds_CFG{&qr_CFG};
    TQuery qrDin_Promocoes;
    TDataSource srcPromocoes{&qrDin_Promocoes};
    TQuery qr_Preco;
    TDataSource SrcPreco{&qr_Preco};
    TQuery qr_EntregasPendentes;
    TDataSource ds_EntregasPendentes{&qr_EntregasPendentes};

    // Reopens the stock locations; the active ones, location 0 first, then by code.
    std::vector<TLocalEstoque> AbreEstoques();
    // The server's clock.
    QDateTime DataHoraServidor();
    // A product that uses grades has this base reference (exactly, after trimming).
    bool ReferenciaBasicaComGrade(const QString& Texto);
    // The grade item of this reference is a kit.
    bool EhKit(const QString& Texto);

    void AbreSaldo(const TComandoSQL& Comando);
    void AbreDetalhe(const QString& Texto);
    void AbreConfiguracao();
    void AbrePromocoes(const TChaveGrade& Chave);
    // The retail price of the installation's retail table (0 without one).
    double PrecoVarejo(const TChaveGrade& Chave);
    void AbreEntregasPendentes(const TChaveGrade& Chave);

  private:
    void Abre(TQuery& Query, const TComandoSQL& Comando);
    TCustomConnection* geral_;
};
