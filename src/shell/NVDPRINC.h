#pragma once
// Data of the main window: the queries it lends to every screen (the configuration, the
// installation's branch, the code table) and the statements the window runs for the session,
// all on the main BDE database given.

#include "platform/Query.h"

class TdmMenu {
  public:
    explicit TdmMenu(TDatabase* Db);
    TdmMenu(const TdmMenu&) = delete;
    TdmMenu& operator=(const TdmMenu&) = delete;

    TwwQuery Configuracao;   // TT_CFG: company, order and stock options
    TwwQuery FilialCorrente; // TT_IDF: the installation's branch
    TwwQuery CodigoNovo;     // TT_COD of one table (:TAB)

    // TT_CFG.LIBERASESSAOMIN: the idle minutes before the session is closed; 0 without a row.
    double MinutosSessaoOciosa();
    // The active branches follow the PAF-ECF rules (TD_FIL.PAFECF = 'T'), under a transaction.
    void MarcaFiliaisPAFECF();
    // What the session keeps of its branch: the state, whether it sells by pre-sale (PREVEN), and
    // how many active fiscal printers with a software version it has.
    struct TDadosFilial {
        QString UF;
        QString PreVenda;
        int ImpressorasFiscais = 0;
    };
    TDadosFilial DadosFilial(const QString& Filial);
    // Active price tables without a category.
    int TabelasPrecoAtivas();
    // The newest active price table of the branch, or of no branch at all (a table without a
    // change date never beats a dated one); empty when there is none.
    QString TabelaPrecoMaisRecente(const QString& Filial);
    // The BI query folder (TT_USU.PATNDB) of a user named by login or, when Usuario is a whole
    // number, by external code.
    QString DiretorioConsultasUsuario(const QString& Usuario);

  private:
    TDatabase* db_;
};
