#pragma once
// Data of "Controle de Vendas no E-Commerce": the DAVs of the online store (TT_ORC.FLGECO set)
// the filters keep, one row per DAV, receipt and issued document, with the shipping data and the
// online-store situation the user changes row by row or copies to many rows. The changes stay in
// the list until the save checks every row and writes them in one transaction, touching only
// the DAV's own shipping columns. On the session's shared connection; every value is bound.

#include "fulfilment/NVDHIORC.h"
#include "fulfilment/NVUEntregaFutura.h"
#include "platform/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The filters of the screen; each counts only while ticked.
struct TFiltrosVenECo {
    bool Codigo = false;
    QString CodFil, NumPed;
    bool PedidoEm = false;
    QDate PedidoDe, PedidoAte;
    bool Enviado = false;
    QDate EnviadoDe, EnviadoAte;
    bool Situacao = false;
    QString FlgEco;
    bool TipoRecebimento = false;
    QString TipRdv;
    int Ordem = 0; // an index of OrdensVenECo()
};

// The orders offered: caption and the list's columns.
struct TOrdemVenECo {
    const char* Titulo;
    const char* Colunas;
};
const std::vector<TOrdemVenECo>& OrdensVenECo();

// The first ticked filter left blank, in the screen's order (its message and the control to
// focus; the number is checked before the branch is); then, with nothing ticked, "Selecione pelo
// menos uma condição!" with no control. Empty message: the search may run.
TRecusaFiltro ValidaFiltrosVenECo(const TFiltrosVenECo& Filtros);
// The list's statement (values bound, whole days for the periods).
TComandoSQL ComandoVenECo(const TFiltrosVenECo& Filtros);
// The online-store situations a DAV stored with Atual may move to (itself included).
QStringList SituacoesECOPermitidas(const QString& Atual);

// What the save found: written, stopped by a row's check (the cursor on that row) or by the
// user, or nothing to write.
enum class TGravacaoVenECo { Gravado, Recusado, SemAlteracoes };

class TdmVenECo {
  public:
    // Db: the connection (null: the session's shared one, dmGeral->Db).
    explicit TdmVenECo(TCustomConnection* Db = nullptr);
    ~TdmVenECo();
    TdmVenECo(const TdmVenECo&) = delete;
    TdmVenECo& operator=(const TdmVenECo&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qr_VenECo, qr_DomFLGECO;
    TUniUpdateSQL up_VenECo;
    TDataSource ds_VenECo{&qr_VenECo}, ds_DomFLGECO{&qr_DomFLGECO};

    // Opens the list (the writable columns made so) and the situations; false when empty (then
    // closed).
    bool Pesquisa(const TFiltrosVenECo& Filtros);
    void Fecha();
    // Offers only the situations the current row's stored one may move to.
    void RestringeSituacoes();
    // The current row takes the situation Codigo (and its text).
    void EscolheSituacao(const QString& Codigo);
    // Marks, unmarks or inverts "Replicar" on every row.
    void Marca(TMarcacao Modo);
    // The value of Campo on the current row into every row or the marked ones; false for a field
    // that cannot be copied (nothing changed).
    bool Replica(const QString& Campo, bool Todos);
    // Checks every row in order and writes the changes in one transaction; the questions and
    // refusals go through the dialog service. A database error reaches the caller with the
    // changes still pending.
    TGravacaoVenECo Grava();
    bool Alterado() const;
    // The screen parameter of the history on the current row: branch, type and number.
    QString ChaveDAV() const;

  private:
    // Copies the DAV's shipping columns of the row just posted into the DAV's other rows.
    void IgualaLinhasDoDAV();
    TCustomConnection* db_;
    bool igualando_ = false;
};

// The process-wide instance created at start-up.
extern TdmVenECo* dmVenECo;
