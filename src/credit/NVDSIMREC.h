#pragma once
// Data of the receivables simulation: a customer's open instalments (neither cheque nor card)
// valued by the server at a chosen date, with a tick per instalment ("CONSIDERAR", overdue ones
// ticked at first) that lives only in memory, and the totals of the ticked ones.

#include "platform/Query.h"

#include <QDate>

class TdmSimulaRec {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmSimulaRec(TCustomConnection* Db = nullptr);
    TdmSimulaRec(const TdmSimulaRec&) = delete;
    TdmSimulaRec& operator=(const TdmSimulaRec&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qr_Parceiro; // NOMCLI
    TDataSource ds_Parceiro{&qr_Parceiro};
    // CONSIDERAR (the tick, the only editable column), VENCIMENTO, VALOR, VALATU (the value on
    // the date), FILIAL, CODFIL, SEQUEN, NUMPAR, SUBPAR, VENDA, PARCELA, DATAVENDA, PLANO,
    // DESANT, OPEREC
    TQuery qr_Parcelas;
    TDataSource ds_Parcelas{&qr_Parcelas};

    // Opens the customer's name; false when there is no such customer.
    bool AbreParceiro(const QString& Filial, const QString& Codigo);
    // Opens the open instalments valued at Data; false (and closed) when there are none.
    bool AbreParcelas(const QString& Filial, const QString& Codigo, const QDate& Data);
    // The face value and the value on the date of the ticked instalments.
    void Totais(double& Valor, double& Corrigido);
    // Ticks or unticks the current instalment.
    void Alterna();
    enum class TMarca { Inverte, Todas, Nenhuma };
    // Changes every tick; the cursor stays on its row.
    void Marca(TMarca Como);

    void Fecha();
    std::vector<TDataSet*> DataSets();

  private:
    TCustomConnection* db_;
};

extern TdmSimulaRec* dmSimulaRec;
