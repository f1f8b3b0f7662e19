#pragma once
// Data of the debt summary: the customer, and everything he owes or owed on his current account
// (invoices paid and open with their debits, debits not yet invoiced, cash sales open, settled
// and cancelled, pending and returned cheques, limits per current-account kind) with the total
// of the debt. It only reads.
//
// Whose debts: a foreign customer, one without a document or of an unknown kind, by his partner
// key (a foreign one has no cheques listed); a company (a 14-digit CNPJ) with every branch of
// its CNPJ root unless only its own document is asked for; a person (a CPF) by the whole
// document. Cash sales always go by the partner key.

#include "platform/Query.h"

#include <QDateTime>
#include <vector>

// One row of a date filter: the column, the bounds switched on and their dates (an invalid
// date with its bound on asks for the column to be empty).
struct TFaixaDatas {
    QString Titulo;
    QString Expressao; // DATHOR or DATVEN, from the program
    bool UsaDe = false, UsaAte = false;
    QDateTime De, Ate;
};

struct TPesquisaDebitos {
    bool SoEsteDocumento = false;             // "Ignorar débitos de outras filiais deste cliente"
    bool PorTipo = false;                     // the order "Tipo" (else "Data")
    std::vector<TFaixaDatas> FiltroFaturados; // paid invoices: issue and due date
    std::vector<TFaixaDatas> FiltroAVista;    // settled and cancelled sales: date
};

struct TTotaisDebito {
    double FatAbe = 0, NaoFat = 0, CheDev = 0, ChePend = 0, VenAbe = 0;
    double FatPago = 0, VenQui = 0, VenCan = 0, Limite = 0; // the other footers
    double Total() const { return FatAbe + NaoFat + CheDev + ChePend + VenAbe; }
};

class TdmDebitos {
  public:
    explicit TdmDebitos(TCustomConnection* Db = nullptr);
    TdmDebitos(const TdmDebitos&) = delete;
    TdmDebitos& operator=(const TdmDebitos&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qr_Cliente; // FILCLI, CODCLI, NOMCLI, ULTNOM, ESTRAN, NUMDOC_PAR, NUMDOC
    TDataSource ds_Cliente{&qr_Cliente};
    TQuery qr_FatPago, qr_FatAberto, qr_NaoFat, qr_AVista_A, qr_AVista_Q, qr_AVista_C, qr_Cheques, qr_Limite;
    TDataSource ds_FatPago{&qr_FatPago}, ds_FatAberto{&qr_FatAberto}, ds_NaoFat{&qr_NaoFat},
        ds_AVista_A{&qr_AVista_A}, ds_AVista_Q{&qr_AVista_Q}, ds_AVista_C{&qr_AVista_C},
        ds_Cheques{&qr_Cheques}, ds_Limite{&qr_Limite};
    // the debits of the current paid and open invoices
    TQuery qr_DetFatPago, qr_DetFatAbertos;
    TDataSource ds_DetFatPago{&qr_DetFatPago}, ds_DetFatAbertos{&qr_DetFatAbertos};

    bool AbreCliente(const QString& Filial, const QString& Codigo);
    void FechaCliente();
    // Every list of the customer of qr_Cliente, and the totals. Dates out of order raise.
    TTotaisDebito Pesquisa(const TPesquisaDebitos& P);
    // The debits of the current invoice of Fatura into Itens.
    void MostraItens(TQuery& Fatura, TQuery& Itens);
    void FechaResultados();
    std::vector<TDataSet*> DataSets();

    enum class TCriterio { Chave, Raiz, Documento };
    // How the customer of qr_Cliente is matched, and whether his cheques are listed.
    TCriterio Criterio(bool SoEsteDocumento) const;
    bool Estrangeiro() const;

  private:
    // The customer's condition ("AND ..." or "WHERE ...") and its values.
    QString CondicaoCliente(bool Onde, bool SoEsteDocumento, TValoresSQL& Valores) const;
    void Abre(TQuery& q, const QStringList& sql, const TValoresSQL& valores,
              std::initializer_list<const char*> Valores);
    TCustomConnection* db_;
};

extern TdmDebitos* dmDebitos;
