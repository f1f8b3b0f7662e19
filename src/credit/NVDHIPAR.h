#pragma once
// Data of the partner history: the partner searched, its debtor mark, the product of the sales
// filter, the event list built at each search, and the records behind the current event (its
// items or lines, its instalments or attachments, and the record shown by a double-click),
// each loaded through the data dictionary; the financial pages (chart, summary, indicators,
// debts), the print queries, and the e-mails' attachments and their re-sending.

#include "credit/NVUHIPARFIN.h"
#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QDateTime>
#include <functional>

class TdmHistParc {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmHistParc(TCustomConnection* Db = nullptr);
    TdmHistParc(const TdmHistParc&) = delete;
    TdmHistParc& operator=(const TdmHistParc&) = delete;

    TCustomConnection* Conexao() const;

    TQuery Parceiro; // NOMCLI, ULTNOM, NUMDOC, FILCLI, CODCLI of the partner (TV_PAR)
    TDataSource SrcParceiro{&Parceiro};
    TQuery qr_Dev;  // the debtor count
    TQuery Produto; // the grade item of the sales filter (TV_IPR)
    TDataSource ds_Produto{&Produto};
    TQuery DimEventos; // the event list
    TDataSource dsEventos{&DimEventos};
    TQuery Itens, Parcelas, Detalhes; // the current event's records
    TDataSource dsItens{&Itens};
    TDataSource dsParcelas{&Parcelas};
    TDataSource dsDetalhes{&Detalhes};

    TQuery DimGrafico; // VALOR, MESANO, TIPO, DATA of the chart
    TDataSource dsGrafico{&DimGrafico};
    TQuery RFP; // the financial summary of the partner
    TDataSource dsRFP{&RFP};
    TQuery qr_IndCli; // its payment indicators
    TDataSource ds_IndCli{&qr_IndCli};
    TQuery qr_Divida; // the debts under its document
    TDataSource ds_Divida{&qr_Divida};
    TQuery DimHistorico; // the rows of a print
    TDataSource dsHist{&DimHistorico};
    TQuery DimHistoricoItem; // the items of the printed sales
    TDataSource dsHistItem{&DimHistoricoItem};
    TQuery qrContatos; // the partner's contacts
    TDataSource dsContatos{&qrContatos};
    TQuery qr_Anx; // the attachments of an e-mail
    // RBPATH of the configuration: the report folder of the print menu when the screen has no
    // main window to lend its own
    TQuery Configuracao;
    TDataSource SrcConfiguracao{&Configuracao};

    // Opens the partner; false when there is none.
    bool AbreParceiro(const QString& Filial, const QString& Codigo);
    // The partner has a debtor record that was not excluded.
    bool Devedor(const QString& Filial, const QString& Codigo);
    // Opens the grade item of a reference; false when there is none.
    bool AbreProduto(const QString& Referencia);
    // Opens the event list with the statement (its values bound).
    void AbreEventos(const TComandoSQL& Comando);
    // Closes the event list and the detail grids.
    void FechaEventos();
    // Loads a detail query from the data dictionary's table Tabela restricted by Condicao, and
    // formats its numeric columns.
    void AbreDetalhe(TQuery& Query, const QString& Tabela, const QString& Condicao);
    // The chart's months.
    void AbreGrafico(const TFiltroFinanceiro& F);
    // The summary and the indicators of the partner (branch, code as typed).
    // ComValores false (a user without right 147): both open without rows, so that the screen
    // and the prints show the partner without its finances.
    void AbreResumo(const QString& FilCli, const QString& CodCli, bool ComValores = true);
    // Writes the debt query for the partner's document (or key); not opened.
    void PreparaDivida(const QString& NumDoc, const QString& FilCli, const QString& CodCli);
    // Opens a print query (DimHistorico or DimHistoricoItem).
    void AbreImpressao(TQuery& Query, const TComandoSQL& Comando);
    void AbreContatos(const QString& FilCli, const QString& CodCli);

    // One attachment of a queued e-mail: the name the recipient sees, the stored name (relative
    // to the archive root) and the archive file (the root joined with the stored name).
    struct TAnexo {
        QString Nome, Relativo, Arquivo;
    };
    // The attachments of the e-mail (its branch and number), in their order.
    std::vector<TAnexo> AnexosEmail(const QString& CodFil, const QString& SeqMai);
    // Queues a copy of the e-mail under a new number of the working branch, requested now by the
    // user, with a copy of each attachment row; an attachment whose archive file Existe denies
    // is copied without file name (after FaltaAnexo). The message and its attachments are
    // written in one transaction (none on a failure). Returns the new number.
    QString ReenviaEmail(const QString& CodFil, const QString& SeqMai, const QString& FilialAtual,
                         const QString& FilUsu, const QString& CodUsu, const QDateTime& Agora,
                         const std::function<bool(const QString& Arquivo)>& Existe,
                         const std::function<void()>& FaltaAnexo);

    // The data sets the history owns, for the database-error hooks.
    std::vector<TDataSet*> DataSets();

  private:
    std::vector<TQuery*> DataSets2();
    TCustomConnection* db_;
};

extern TdmHistParc* dmHistParc;
