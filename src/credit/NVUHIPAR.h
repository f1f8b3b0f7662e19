#pragma once
// The partner history's rules, without widgets: the 29 event kinds with their views and filter
// branches, the ten branches of the filter tree with their state codes, the event query built
// from the screen's choices (text plus bound values), what the details of each event type load,
// the record view of each type, the access check, the screen's state in the per-user ini file
// and the partner of the last search (which the promise dialog reads).

#include "lookups/NVULookup.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TIniFile;

// ---- event kinds ----

struct TTipoEvento {
    int Codigo;      // 1 .. 29
    QString Legenda; // "Vendas"
    QString Alias;   // "EVE_VEN": the view is "TV_" + alias, the alias is also the table alias
};
// The kinds by code (index = code - 1).
const std::vector<TTipoEvento>& TiposEvento();
// The kind of a code; null when there is none.
const TTipoEvento* TipoEvento(int Codigo);
// The items of the kind combo, sorted by caption: caption, tab, two-digit code.
QStringList ItensComboEvento();
// The code of an item of the combo ("Vendas\t02" -> 2); 0 when it holds none.
int CodigoItemEvento(const QString& Item);
// The position of a kind in the sorted combo (1 "Cadastros" is kind 06); -1 for none.
int IndiceComboEvento(int Codigo);

// ---- the filter tree ----

enum TRamo : int {
    rmCheques = 0,
    rmCompra,
    rmVenda,
    rmEntrega,
    rmMontagem,
    rmDAVs,
    rmPagar,
    rmReceber,
    rmWorkflow,
    rmCorrespondencias,
    rmQuantidade
};
struct TFilhoRamo {
    QString Legenda;
    QStringList Codigos; // states compared with the view's FLGEST
};
struct TRamoFiltro {
    QString Legenda;         // the root's caption
    QString Raiz;            // the root's name, "ve_Root"
    QString Prefixo;         // the children's names, "ve_" + position
    QStringList TiposEvento; // the event types it restricts ("VEN"); empty: from the alias
    std::vector<TFilhoRamo> Filhos;
};
const std::vector<TRamoFiltro>& RamosFiltro(); // indexed by TRamo
// The branches the tree of a kind holds, in the order they are built.
std::vector<TRamo> RamosDoTipo(int Codigo);
// The branch whose root has this caption; rmQuantidade when none.
TRamo RamoDaLegenda(const QString& Legenda);

// One named root of the tree as the query reads it: its branch and which of its named
// children are ticked (by position).
struct TRamoMarcado {
    TRamo Ramo;
    std::vector<bool> Marcados;
};

// A branch's ticked states, quoted and joined with "," ("'C','Q'").
QString Codigos(const TRamoMarcado& m);

// ---- the event query ----

struct TParametrosEventos {
    int Tipo = 0;           // the kind's code
    QString FilPar, CodPar; // the partner, the code as typed
    QString FilFil;         // the events' branch ("Filtrar por"); empty: every branch
    bool Periodo = false;   // the period is ticked
    QDate Inicial, Final;
    bool FiltraProduto = false; // kind 02 with a product
    QString FilMat, CodMat;
    int CodCor = 0, CodTam = 0;
    std::vector<TRamoMarcado> Ramos; // the named roots
    int Ordem = 0;                   // 0 date, 1 date desc., 2 event and date, 3 event and id., 4 id.
};
// The statement of the event view of the kind; the partner, the branch and the product are bound
// (:FILPAR, :CODPAR, :FILFIL, :FILMAT, :CODMAT, :CODCOR, :CODTAM), the code right-aligned with
// blanks to 6. Several branch groups (kind 12) are joined by OR, each keeping its type line.
TComandoSQL MontaSQLEventos(const TParametrosEventos& P);

// ---- details of an event ----

enum class TAcaoDetalhe {
    Mantem,  // the grid is left as it is
    Carrega, // loaded with Tabela and Condicao
    Esconde  // hidden (its data set closed)
};
struct TDetalheGrade {
    TAcaoDetalhe Acao = TAcaoDetalhe::Mantem;
    QString Tabela;   // the data dictionary's table code
    QString Condicao; // with the event's values quoted
};
struct TPlanoDetalhes {
    TDetalheGrade Itens, Parcelas;
    std::optional<bool> TextoLongo; // the long-text panel shown or hidden; unset: left as it is
};
// What the details of an event of type TipEve (branch F, key K) load, with the focus on the
// event grid (FocoEventos) or on the items grid (FocoItens).
TPlanoDetalhes PlanoDetalhes(const QString& TipEve, const QString& F, const QString& K, bool FocoEventos,
                             bool FocoItens);

// The record view of a double-clicked event; Tabela empty when the type has none.
struct TRegistroEvento {
    QString Tabela, Condicao, Legenda;
};
TRegistroEvento RegistroEvento(const QString& TipEve, const QString& F, const QString& K);

// ---- access, state and the last partner ----

// With an operation password the supervisor prompt (Solicita answers 0 with the confirmed
// user's permission string, 2 when cancelled); otherwise the session's permission 1 or 32.
// A refusal says "Usuário não tem permissão para acessar as informações dos clientes!".
bool VerificaAcessoHistorico(const QString& SenhaOperacao, bool Permissao1, bool Permissao32,
                             const std::function<int(QString& Permissoes)>& Solicita);

// The screen's state in the per-user ini file (section "_frmHistParc" + login name).
struct TEstadoHistParc {
    int SelEve = 0;       // item of the kind combo (-1: none readable)
    int ComboOrdena = -1; // -1: not stored
    QString EventosTop, ItensTop, ParcelasTop, EventosH, ItensH, ParcelasH;
};
QString SecaoHistParc(const QString& Apelido);
TEstadoHistParc LeEstadoHistParc(const TIniFile& Ini, const QString& Apelido);
// Erases the section and writes the eight keys.
void GravaEstadoHistParc(TIniFile& Ini, const QString& Apelido, const TEstadoHistParc& Estado);

// The partner of the last history search (branch and code as typed); cleared when the screen
// is created and at exit.
void DefineParceiroHistorico(const QString& Filial, const QString& Codigo);
QString FilialParceiroHistorico();
QString CodigoParceiroHistorico();
