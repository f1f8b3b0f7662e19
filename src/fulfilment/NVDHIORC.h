#pragma once
// Data of "Movimentação de DAV": the DAVs of types "O" and "S" the filters keep, with their total;
// for the current DAV its items (marked for print), the fiscal documents issued from them on three
// levels, the manifests that carry them with their items, and its separation lines; and the data
// sets of its graphic print. One per screen: the screen's data sets run on the main database, the
// print's on the session's shared connection; every value is bound.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The filters of the screen; a filter counts only while ticked (the client: branch and code).
struct TFiltrosHistoricoDAV {
    bool SituacaoOrc = false;
    QString FlgOrc; // "A", "C", "E"
    bool SituacaoRom = false;
    QString FlgRom; // "A", "E", "F"
    bool SituacaoSep = false;
    QString FlgIvo; // the separation line's state
    bool Vendedor = false;
    QString ChaveVendedor; // user key: branch (3) and code (3)
    bool Periodo = false;
    QDate De, Ate;
    QString FilCli, CodCli; // the client, with no box: both filled
    bool Orcamento = false;
    QString FilOrc, NumPed;
    bool Regiao = false;
    QString CodReg;
    bool Titulo = false;
    QString TipPed; // "O", "S"
};

// The first ticked filter left blank, in the screen's order: its message and the name of the
// control to focus. Empty message when every ticked filter has its value.
struct TRecusaFiltro {
    QString Mensagem, Controle;
};
TRecusaFiltro ValidaFiltrosHistoricoDAV(const TFiltrosHistoricoDAV& Filtros);
// Some filter is active (a client needs branch and code).
bool AlgumFiltroAtivo(const TFiltrosHistoricoDAV& Filtros);
// A DAV number as typed, on leaving its field: up to 8 characters left-filled with "0" to 8 (empty
// gives 00000000), a longer one (the 10 digits of the list) becomes its characters 3 to 10.
QString NumeroDAVDigitado(const QString& Texto);
// The list of DAVs the filters keep (values bound, no text of the user in the statement).
TComandoSQL ComandoHistoricoDAV(const TFiltrosHistoricoDAV& Filtros);
// The print's item statement over the marked items (Itens: their numbers).
TComandoSQL ComandoItensImpressao(const QString& CodFil, const QString& TipPed, const QString& NumPed,
                                  const QList<int>& Itens);

class TdmHistoricoOrcamento {
  public:
    // Db: the screen's database (null: the session's first); Uni: the print's shared connection
    // (null: dmGeral->Db, else Db).
    explicit TdmHistoricoOrcamento(TCustomConnection* Db = nullptr, TCustomConnection* Uni = nullptr);
    ~TdmHistoricoOrcamento();
    TdmHistoricoOrcamento(const TdmHistoricoOrcamento&) = delete;
    TdmHistoricoOrcamento& operator=(const TdmHistoricoOrcamento&) = delete;

    TCustomConnection* Conexao() const;
    TCustomConnection* ConexaoImpressao() const;

    // the screen
    TQuery qrOrcamento, qrItensOrcamento, qrNotas, qrRomaneios, qrItemRomaneio, qr_Ivo;
    TDataSource dsOrcamento{&qrOrcamento}, dsItensOrcamento{&qrItensOrcamento}, dsNotas{&qrNotas},
        dsRomaneios{&qrRomaneios}, dsItemRomaneio{&qrItemRomaneio}, ds_Ivo{&qr_Ivo};
    // the graphic print
    TUniQuery qrPedido, qrDocFis, qrdyn_Item, qr_Sug, qr_IndCli, qr_Parentes, qr_Contatos, qr_Tarefas,
        qr_Servicos, qr_SrvAdicionais, qr_MultVendedor;
    TDataSource dsPedido{&qrPedido}, dsDocFis{&qrDocFis}, dsItem{&qrdyn_Item}, ds_Sug{&qr_Sug},
        ds_IndCli{&qr_IndCli}, ds_Parentes{&qr_Parentes}, ds_Contatos{&qr_Contatos}, ds_Tarefas{&qr_Tarefas},
        ds_Servicos{&qr_Servicos}, ds_SrvAdicionais{&qr_SrvAdicionais}, ds_MultVendedor{&qr_MultVendedor};

    // Ties open separation lines to their manifests, in a transaction of its own; raises after
    // the rollback.
    void VinculaRomaneio();
    // Opens the DAVs the filters keep, read-only, with their display formats.
    void Pesquisa(const TFiltrosHistoricoDAV& Filtros);
    // Sum of VLRTOT over the listed DAVs, each DAV once however many regions list it.
    double ValorTotal();
    // (Re)opens the five detail data sets on the current DAV; the items start marked "T".
    void CarregaDetalhes();
    void FechaDetalhes();
    void FechaTudo();
    // Shows only the items of the manifest under the cursor of qrRomaneios.
    void FiltraItensRomaneio();
    // Sets REPLICAR of every item: "T", "F", or the reverse of each (Valor empty).
    void MarcaItens(const QString& Valor);
    // The numbers of the items marked "T", in the order listed.
    QList<int> ItensMarcados();
    // Opens the print's data sets on the current DAV with these items.
    void AbreImpressao(const QList<int>& Itens);
    void FechaImpressao();

    // Every data set of the module by its name (the print binds its pipelines by name).
    TDataSource* FonteDados(const QString& Nome);

  private:
    TCustomConnection* db_;
    TCustomConnection* uni_;
};
